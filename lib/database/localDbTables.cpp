// Table operations: the free temporary name, creating, copying and appending tables,
// dropping tables and indexes (also after a question) and renaming tables.
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "base/localString.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// Looks the name up among the registered connections and opens nothing. The operations below ask
// this before connectionOpen, so an unknown name ends in a message and not in an attempt to
// connect.
bool connectionKnown(const std::u16string& connection) { return QSqlDatabase::contains(qs(connection)); }

QSqlDatabase connectionOpen(const std::u16string& connection) { return localDbConnection::database(qs(connection)); }

// The type a new column is declared with: the declared text while the description is what
// the parser made of it, else own type(len[,dec]); no type for an empty own type.
QString columnTypeText(const localDbFieldDescription& fd)
{
    // Keeps the wording of the source column when a table is copied; the parts are put together
    // below only when the declared text no longer matches the description.
    if (fd.declaredTypeHolds()) return qs(fd.sqlDeclared);
    QString type = qs(fd.myType);
    // With own type NUMERIC, len 10 and dec 2 give NUMERIC(10,2), len 10 and dec 0 give
    // NUMERIC(10), and len 0 gives NUMERIC alone, whatever dec is.
    if (type.isEmpty() || fd.len <= 0) return type;
    type += QStringLiteral("(") + QString::number(fd.len);
    if (fd.dec > 0) type += QStringLiteral(",") + QString::number(fd.dec);
    return type + QStringLiteral(")");
}

// A type goes into the CREATE statement as plain SQL text, not through statement.name, so its form
// is checked here: words, then at most one bracket with one or two whole numbers, then nothing
// more. "DOUBLE PRECISION" and "DECIMAL(10, 2)" pass; "VARCHAR(10) NOT NULL" fails because text
// follows the bracket. An empty type passes and means a column declared without one.
bool typeNameIs(const QString& type)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*(\\( *[0-9]+ *(, *[0-9]+ *)?\\))?$"));
    return type.isEmpty() || word.match(type).hasMatch();
}

// CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT , c1 t1, ...) in the dialect's words;
// the refusal when a type is no type name; the declared (column, type) pairs into declared.
localDbStatement createStatement(const localDbDialect& dialect, const std::u16string& table,
                                 const std::vector<localDbFieldDescription>& fds, QString& refusal,
                                 std::vector<std::pair<std::u16string, QString>>& declared)
{
    // The statement is built to its end even when a type is refused, so that the caller can still
    // print it. The caller must look at refusal before running it.
    localDbStatement statement;
    statement << QStringLiteral("CREATE TABLE ");
    statement.name(table) << QStringLiteral(" (") << qs(localDbFieldDescription::PrimaryKeyName) << QStringLiteral(" ")
                          << dialect.keyColumnDeclaration();
    for (const localDbFieldDescription& fd : fds) {
        // The key column has already been written with the dialect's own declaration. Descriptions
        // read from an existing table contain it as well, and without this skip it would be
        // declared twice.
        if (fd.name == localDbFieldDescription::PrimaryKeyName) continue;
        const QString type = columnTypeText(fd);
        // The test on refusal keeps the first bad field's message; later bad fields do not
        // overwrite it.
        if (!typeNameIs(type) && refusal.isEmpty())
            refusal =
                QStringLiteral("Field ") + qs(fd.name) + QStringLiteral(": '") + type + QStringLiteral("' is no type");
        // The dialect may send another type than the one asked for. The declared list gets the
        // asked one, from before this translation, and dbtCreate hands it to afterCreate.
        const QString sent = dialect.columnTypeDeclaration(type);
        statement << QStringLiteral(", ");
        // The space belongs to the type, so a column without a type is written as its name alone.
        statement.name(fd.name) << (sent.isEmpty() ? QString() : QStringLiteral(" ") + sent);
        declared.emplace_back(fd.name, type);
    }
    statement << QStringLiteral(");");
    return statement;
}

void sqlCommandPrint(const QString& sql) { localDbMessage::linePrint(QStringLiteral("sqlCommand= '") + sql + "'"); }

} // namespace

// Tries stem1, stem2 and so on and returns the first one the dialect calls free: with tmp1 and
// tmp2 taken the answer is tmp3. Nothing is created or reserved, so the same call gives the same
// name again until a table of that name is made.
std::u16string localDb::dbtTmpNameGet(const std::u16string& connection, const std::u16string& prefix)
{
    const localDbDialectScope quoting(connection);
    const std::u16string stem = prefix.empty() ? std::u16string(u"tmp") : prefix;
    // An unknown connection still yields a name, the stem with 1, which was not checked against
    // any database. The call of dbTableExist is made for its message; its result is dropped.
    if (!connectionKnown(connection)) {
        dbTableExist(connection, stem + u"1"); // its warning
        return stem + u"1";
    }
    const QSqlDatabase db = connectionOpen(connection);
    for (std::uint64_t n = 1;; ++n) {
        const std::u16string candidate = stem + u16(std::to_string(n));
        if (localDbDialect::of(db).nameFree(db, qs(candidate))) return candidate;
    }
}

// Refuses an unknown connection or a name already in use, then runs the CREATE and after it
// whatever statements the dialect wants for a new table. It starts no transaction of its own;
// dbtCopy calls it inside one, so there both steps are undone together. A failure at any step
// gives false after a box.
bool localDb::dbtCreate(const std::u16string& connection, const std::u16string& table,
                        const std::vector<localDbFieldDescription>& fds)
{
    const localDbDialectScope quoting(connection);
    if (!connectionKnown(connection)) {
        localDbBox::warning(QStringLiteral("dbtCreate"), localDbMessage::headBr("dbtCreate", __LINE__) +
                                                             QStringLiteral("БД ") + qs(connection) +
                                                             QStringLiteral("not found!"));
        return false;
    }
    QSqlDatabase db = connectionOpen(connection);
    if (dbTableExist(connection, table)) {
        localDbBox::warning(QStringLiteral("dbtCreate"),
                            localDbMessage::headBr("dbtCreate", __LINE__) + QStringLiteral("Table ") + qs(table) +
                                QStringLiteral(" alredy exist in ") + qs(connection) + QStringLiteral("!"));
        return false;
    }
    QString refusal;
    const localDbDialect& dialect = localDbDialect::of(db);
    // Filled by createStatement and used only after the CREATE has succeeded, as the input of
    // afterCreate.
    std::vector<std::pair<std::u16string, QString>> declared;
    const localDbStatement statement = createStatement(dialect, table, fds, refusal, declared);
    localDbMessage::locationLinePrint("dbtCreate", __LINE__);
    sqlCommandPrint(statement.shown());
    QSqlQuery query(db);
    // A refusal stops the condition before run, so a statement with a bad type is printed but not
    // sent to the database.
    if (refusal.isEmpty() && statement.run(query)) {
        bool described = true;
        // Once one statement fails, described stays false and the rest are not run. The query
        // therefore still holds the error of the failed statement when the errors are collected
        // below.
        for (const localDbStatement& after : dialect.afterCreate(table, declared)) described = described && after.run(query);
        if (described) return true;
    }
    localDbMessage::locationLinePrint("dbtCreate", __LINE__);
    // After a refusal the query has run nothing and has no error to give, so the report is made
    // from the refusal text instead.
    const localDbErrors errors = refusal.isEmpty() ? localDbErrors::of(db, query) : localDbErrors::refused(db, refusal);
    localDbMessage::errorTracePrint(errors);
    localDbBox::critical(QStringLiteral("dbtCreate"),
                         QStringLiteral(" Unable to create a table \n") + localDbMessage::errorTexts(errors));
    return false;
}

// Copies source into a new table target of the same structure, in one transaction: a
// failure leaves no target.
bool localDb::dbtCopy(const std::u16string& connection, const std::u16string& source, const std::u16string& target)
{
    // The checks of both names come before the transaction begins, so their early returns have
    // nothing to undo.
    const localDbDialectScope quoting(connection);
    const QString where = qs(connection);
    if (!connectionKnown(connection)) {
        localDbBox::warning(QStringLiteral("dbtCopy"), localDbMessage::headBr("dbtCopy", __LINE__) +
                                                           QStringLiteral("БД ") + where +
                                                           QStringLiteral("not found!"));
        return false;
    }
    if (!dbTableExist(connection, source)) {
        localDbBox::warning(QStringLiteral("dbtCopy"), localDbMessage::headBr("dbtCopy", __LINE__) +
                                                           QStringLiteral("Table ") + qs(source) +
                                                           QStringLiteral(" not found in ") + where + "!");
        return false;
    }
    if (dbTableExist(connection, target)) {
        localDbBox::warning(QStringLiteral("dbtCopy"), localDbMessage::headBr("dbtCopy", __LINE__) +
                                                           QStringLiteral("Table ") + qs(target) +
                                                           QStringLiteral(" alredy exist in ") + where + "!");
        return false;
    }
    // The descriptions serve twice: dbtCreate builds the target from them, and the column list of
    // the INSERT is made from their names further down.
    const std::vector<localDbFieldDescription> fds = dbtFieldsDescriptionsGet(connection, source);
    localDbMessage::locationLinePrint("dbtCopy", __LINE__);
    FieldsDescriptionsCOUT(fds);
    // dbtCreate and dbtAppendFromDbt look up the connection by the same name, so their statements
    // fall within this transaction. The object has to live until the commit on the last line.
    localDbTransaction transaction(connectionOpen(connection));
    if (!transaction.begun()) {
        transaction.failureShow(QStringLiteral("dbtCopy"));
        return false;
    }
    if (!dbtCreate(connection, target, fds)) {
        // Rolled back by hand and ahead of the box, so the transaction has ended before this
        // message is shown.
        transaction.rollback();
        localDbBox::warning(QStringLiteral("dbtCopy"),
                            localDbMessage::headBr("dbtCopy", __LINE__) + QStringLiteral("Table ") + qs(target) +
                                QStringLiteral(" in ") + where + QStringLiteral(" not created!"));
        return false;
    }
    // Fields id, a and b give the three names joined as id,a,b, each passed through sqlName. The
    // list names the key column too when the source has it, so the rows keep their key values in
    // the copy.
    QString columns;
    for (std::size_t i = 0; i < fds.size(); ++i)
        columns += (i == 0 ? QString() : QStringLiteral(",")) + sqlName(fds[i].name);
    if (!dbtAppendFromDbt(connection, target, source, columns.toStdU16String())) return false; // rolled back
    // The copy counts as made only when the commit succeeds; until then the new table and its rows
    // can still be undone.
    return transaction.commit(QStringLiteral("dbtCopy"));
}

// INSERT INTO target (columns ) SELECT columns FROM source; the column list is SQL text.
bool localDb::dbtAppendFromDbt(const std::u16string& connection, const std::u16string& target,
                               const std::u16string& source, const std::u16string& columns)
{
    // The text in columns goes unchanged into both the INSERT and the SELECT list. Values are thus
    // paired by column name, whatever order the two tables have, and each name must exist in both.
    // Names that need quoting must arrive already quoted, as dbtCopy does with sqlName.
    const localDbDialectScope quoting(connection);
    const QString where = qs(connection);
    if (!connectionKnown(connection)) {
        localDbBox::warning(QStringLiteral("dbtAppendFromDbt"), localDbMessage::headBr("dbtAppendFromDbt", __LINE__) +
                                                                    QStringLiteral("БД ") + where +
                                                                    QStringLiteral("not found!"));
        return false;
    }
    QSqlDatabase db = connectionOpen(connection);
    // The source is looked up first, and the first table that is missing ends the call with its
    // name in the box. The loop goes over pointers so that the two strings are not copied.
    for (const std::u16string* table : {&source, &target}) {
        if (dbTableExist(connection, *table)) continue;
        localDbBox::warning(QStringLiteral("dbtAppendFromDbt"), localDbMessage::headBr("dbtAppendFromDbt", __LINE__) +
                                                                    QStringLiteral("Table ") + qs(*table) +
                                                                    QStringLiteral(" not found in ") + where + "!");
        return false;
    }
    localDbStatement statement;
    statement << QStringLiteral("INSERT INTO ");
    statement.name(target) << QStringLiteral(" (") << qs(columns) << QStringLiteral(" )") << QStringLiteral(" SELECT ")
                           << qs(columns) << QStringLiteral(" FROM ");
    statement.name(source) << QStringLiteral(";");
    localDbMessage::locationLinePrint("dbtAppendFromDbt", __LINE__);
    sqlCommandPrint(statement.shown());
    QSqlQuery query(db);
    if (statement.run(query)) {
        // The rows may have brought their own key values, as they do when dbtCopy lists the key
        // column. On a server that numbers keys from a separate sequence such values do not move
        // the sequence: after rows 1 to 5 it could hand out 1 again. Hence this step after the
        // INSERT, once the rows are in.
        localDbDialect::of(db).keySequenceCatchUp(db, target);
        return true;
    }
    localDbMessage::locationLinePrint("dbtAppendFromDbt", __LINE__);
    // Taken from the same database and query that ran the INSERT, before anything else uses them,
    // so the report describes this failure.
    const localDbErrors errors = localDbErrors::of(db, query);
    localDbMessage::errorTracePrint(errors);
    localDbBox::critical(QStringLiteral("dbtAppendFromDbt"),
                         QStringLiteral(" Unable to create a table \n") + localDbMessage::errorTexts(errors));
    return false;
}

// Drops the table without asking; dbtDeleteAfterAnswer is the variant that puts the question
// first. Success is reported by a box as well, so every way out of this method shows a message.
bool localDb::dbtDelete(const std::u16string& connection, const std::u16string& table)
{
    const localDbDialectScope quoting(connection);
    const QString where = qs(connection);
    const QString title = QStringLiteral("dbtDelete");
    if (!connectionKnown(connection)) {
        localDbBox::warning(title, localDbMessage::headBr("dbtDelete", __LINE__) + QStringLiteral("database ") + where +
                                       QStringLiteral(" not found!"));
        return false;
    }
    // The returned handle is not needed, because the calls below go by the connection's name. The
    // call stands here so that the connection is obtained before the first look at its tables.
    connectionOpen(connection);
    if (!dbTableExist(connection, table)) {
        localDbBox::warning(title, localDbMessage::headBr("dbtDelete", __LINE__) + QStringLiteral("Table ") +
                                       qs(table) + QStringLiteral(" not exist in ") + where + "!");
        return false;
    }
    localDbStatement statement;
    statement << QStringLiteral("DROP TABLE ");
    statement.name(table) << QStringLiteral(";");
    // Not tied to a connection here: localDbStatementExec receives the connection's name along
    // with the query.
    QSqlQuery query;
    if (!localDbStatementExec(connection, statement, query)) {
        localDbBox::critical(title, localDbMessage::headBr("dbtDelete", __LINE__) +
                                        QStringLiteral(" Unable to delete a table  ") + qs(table) +
                                        QStringLiteral(" from ") + where + "!");
        return false;
    }
    localDbBox::information(title, localDbMessage::headBr("dbtDelete", __LINE__) + QStringLiteral(" Table ") +
                                       qs(table) + QStringLiteral(" from ") + where +
                                       QStringLiteral(" deleted successfully  !"));
    return true;
}

// The question comes before any check, so an OK for a table that does not exist ends in the
// warning of dbtDelete. False means Cancel as well as a failed drop; the caller cannot tell which.
bool localDb::dbtDeleteAfterAnswer(const std::u16string& connection, const std::u16string& table)
{
    const localDbDialectScope quoting(connection);
    if (!localDbBox::questionOkCancel(QStringLiteral("localDb::dbtDeleteAfterAnswer"),
                                      QStringLiteral("Table \"") + qs(table) +
                                          QStringLiteral("\" will be deleted. <BR/> Are you sure? ")))
        return false;
    return dbtDelete(connection, table);
}

// Unlike dbtDelete this does not look whether the object exists: a missing index shows up as a
// failed statement, and the box then quotes the SQL. The index is named alone, without its table.
bool localDb::idxDelete(const std::u16string& connection, const std::u16string& index)
{
    const localDbDialectScope quoting(connection);
    const QString title = QStringLiteral("idxDelete");
    if (!connectionKnown(connection)) {
        localDbBox::warning(title, localDbMessage::headBr("idxDelete", __LINE__) + QStringLiteral("database ") +
                                       qs(connection) + QStringLiteral(" not found!"));
        return false;
    }
    localDbStatement statement;
    statement << QStringLiteral("drop index ");
    statement.name(index) << QStringLiteral(";");
    QSqlQuery query;
    if (!localDbStatementExec(connection, statement, query)) {
        localDbBox::warning(title, localDbMessage::queryFailedText("idxDelete", __LINE__, statement.shown()));
        return false;
    }
    localDbBox::warning(title, localDbMessage::headLf("idxDelete", __LINE__) + QStringLiteral("Индекс ") + qs(index) +
                                   QStringLiteral(" удалён! "));
    return true;
}

// Asks first and leaves the check of the connection to idxDelete. As with tables, false stands for
// Cancel and for failure alike.
bool localDb::idxDeleteAfterAnswer(const std::u16string& connection, const std::u16string& index)
{
    const localDbDialectScope quoting(connection);
    if (!localDbBox::questionOkCancel(QStringLiteral("localDb::dbtDeleteAfterAnswer"),
                                      QStringLiteral("Index \"") + qs(index) +
                                          QStringLiteral("\" will be deleted. <BR/> Are you sure? ")))
        return false;
    return idxDelete(connection, index);
}

// The old name must exist and the new one must be unused, and both are checked before the ALTER so
// that each case has its own message. Renaming a table to its present name passes the first check
// and is refused by the second.
bool localDb::dbtRename(const std::u16string& connection, const std::u16string& from, const std::u16string& to)
{
    const localDbDialectScope quoting(connection);
    const QString where = qs(connection);
    const QString title = QStringLiteral("dbtRename");
    if (!connectionKnown(connection)) {
        localDbBox::warning(title, localDbMessage::headBr("dbtRename", __LINE__) + QStringLiteral("database ") + where +
                                       QStringLiteral(" not found!"));
        return false;
    }
    // Called for the connection itself, as in dbtDelete; the statements below find it by name.
    connectionOpen(connection);
    if (!dbTableExist(connection, from)) {
        localDbBox::warning(title, localDbMessage::headBr("dbtRename", __LINE__) + QStringLiteral("Table ") + qs(from) +
                                       QStringLiteral(" not exist in ") + where + "!");
        return false;
    }
    if (dbTableExist(connection, to)) {
        localDbBox::warning(title, localDbMessage::headBr("dbtRename", __LINE__) + QStringLiteral("Table ") + qs(to) +
                                       QStringLiteral(" already exist in ") + where + "!");
        return false;
    }
    localDbStatement statement;
    statement << QStringLiteral("ALTER TABLE ");
    statement.name(from) << QStringLiteral(" RENAME TO ");
    statement.name(to) << QStringLiteral(";");
    QSqlQuery query;
    if (!localDbStatementExec(connection, statement, query)) {
        localDbBox::critical(title, localDbMessage::headBr("dbtRename", __LINE__) +
                                        QStringLiteral(" Unable to rename a table  ") + qs(from) +
                                        QStringLiteral(" to  ") + qs(to) + QStringLiteral(" in ") + where + "!");
        return false;
    }
    // Reached only after the ALTER has run, so both names in the message are those the database
    // accepted.
    localDbBox::information(title, localDbMessage::headBr("dbtRename", __LINE__) + QStringLiteral(" Table  ") +
                                       qs(from) + QStringLiteral(" renamed to  ") + qs(to) + QStringLiteral(" in ") +
                                       where + QStringLiteral(" successfully!"));
    return true;
}
