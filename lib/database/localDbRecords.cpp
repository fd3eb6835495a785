// Records: reading one by id, deleting after a question, counting, a column's maximum,
// appending and updating with bound values, and the SQL literals that boxes show.
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// These two overloads let the templates below take either field type: each calls valueOf on a
// field and gets a localDbValue with the bound value and the shown literal. A third field type
// needs its own overload here and a member called name.
localDbValue valueOf(const localDb::fieldValue_t& f) { return localDbValue::ofField(f); }
localDbValue valueOf(const localDbFieldDescription& f) { return localDbValue::ofDescription(f); }

// Fills both halves of the value by hand, as there is no field to convert: bound is what the
// statement sends, literal is what logs and boxes show. Both must come from the same id, or the
// shown SQL would differ from the one run.
localDbValue idValue(std::int64_t id)
{
    localDbValue v;
    v.bound = static_cast<qlonglong>(id);
    v.literal = QString::number(id);
    return v;
}

// The value list: " lit1, lit2" as the statements show it.
template <class field_t>
QString literalListGet(const std::vector<field_t>& values)
{
    // Literals 5 and 7 give " 5, 7": a blank before the first, a comma and a blank before each
    // later one. An empty vector gives an empty string. recordAppend uses the same separators for
    // its VALUES list, so keep the two alike.
    QString list;
    for (std::size_t i = 0; i < values.size(); ++i)
        list += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + valueOf(values[i]).literal;
    return list;
}

// The statement on a connection that is not registered is not sent: Qt would run it on
// its default connection instead.
bool connectionRun(const QString& connection, const localDbStatement& statement, QSqlDatabase& db, QSqlQuery& query,
                   localDbErrors& errors)
{
    if (!QSqlDatabase::contains(connection)) {
        // db is still the caller's default-constructed object at this point, as no connection of
        // that name can be looked up; the error text therefore carries the name itself.
        errors = localDbErrors::refused(db, QStringLiteral("Connection ") + connection + QStringLiteral(" not found"));
        return false;
    }
    // db and query belong to the caller, so that after success it can still ask the query for its
    // result, as recordUpdate does for the number of changed rows.
    db = localDbConnection::database(connection);
    query = QSqlQuery(db);
    if (statement.run(query)) return true;
    // A refused statement has its own reason, and the driver has no error to report for it; only
    // without a refusal are the errors read from the connection and the query.
    errors =
        statement.refusal().isEmpty() ? localDbErrors::of(db, query) : localDbErrors::refused(db, statement.refusal());
    return false;
}

// INSERT INTO T (c1,c2) VALUES ( v1, v2); false after the failure box (and, for
// descriptions, the failure lines).
template <class field_t>
bool recordAppend(const QString& connection, const QString& table, const std::vector<field_t>& values, bool linesPrint)
{
    localDbStatement statement;
    statement << QStringLiteral("INSERT INTO ");
    statement.name(table.toStdU16String()) << QStringLiteral(" (");
    // Column names and values are written by two loops over the same vector in the same order,
    // which is what pairs the i-th value with the i-th column. Skipping a field in one loop means
    // skipping it in the other.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) statement << QStringLiteral(",");
        statement.name(values[i].name);
    }
    statement << QStringLiteral(") VALUES (");
    for (std::size_t i = 0; i < values.size(); ++i)
        statement << (i == 0 ? QStringLiteral(" ") : QStringLiteral(", "))
                  << localDbStatement().value(valueOf(values[i]));
    statement << QStringLiteral(");");
    QSqlDatabase db;
    QSqlQuery query;
    localDbErrors errors;
    if (connectionRun(connection, statement, db, query, errors)) return true;
    localDbBox::critical(QStringLiteral("localDb::dbtRecordAppend"),
                         QStringLiteral(" Unable to append record \n") +
                             localDbMessage::errorBlockWithSql(errors, statement.shown()));
    // The box is shown for both field types; the printed lines follow only for callers that pass
    // linesPrint, which here is the overload taking descriptions.
    if (!linesPrint) return false;
    localDbMessage::locationLinePrint("dbtRecordAppend", __LINE__);
    localDbMessage::linePrint(QStringLiteral("ERROR!!! "));
    localDbMessage::linePrint(QStringLiteral("SQL : ") + statement.shown());
    localDbMessage::linePrint(localDbMessage::errorLines(errors));
    localDbMessage::linePrint(QString());
    return false;
}

// UPDATE T SET a=v,b=v WHERE key=v; the last field named key selects the row and is never
// assigned. No key field, a refused value, a failed statement or no row changed: false
// after the failure box.
template <class field_t>
bool recordUpdate(const char* shortName, const QString& connection, const QString& table,
                  const std::vector<field_t>& fields, const std::u16string& keyField)
{
    localDbStatement assignments;
    localDbStatement condition;
    // The condition starts as one that matches no row, so a field list without the key can never
    // produce an UPDATE of the whole table. The failure box then shows this text as the WHERE
    // part.
    condition << QStringLiteral(" 0=1");
    bool keyFound = false;
    for (const field_t& field : fields) {
        localDbStatement piece;
        piece.name(field.name) << QStringLiteral("=");
        piece.value(valueOf(field));
        // Assigning instead of appending makes the last key field win: with id=1, name=x, id=2 the
        // result is SET name=x WHERE id=2. The continue keeps the key out of the SET list,
        // including the earlier id=1, which is dropped.
        if (field.name == keyField) {
            condition = piece;
            keyFound = true;
            continue;
        }
        // The text built so far tells whether a comma is due, not the loop index, because the key
        // field may come first and adds nothing to the list.
        if (!assignments.sent().isEmpty()) assignments << QStringLiteral(",");
        assignments << piece;
    }
    localDbStatement statement;
    statement << QStringLiteral("UPDATE ");
    // The assignments go in before the condition because bound values are matched to their places
    // by position: the key's value has to come last, as its place in the text does.
    statement.name(table.toStdU16String())
        << QStringLiteral(" SET ") << assignments << QStringLiteral(" WHERE ") << condition << QStringLiteral(";");
    QSqlDatabase db;
    QSqlQuery query;
    localDbErrors errors;
    // Tested before connectionRun, so a call without a key field sends nothing to the database;
    // the statement built above serves only the box.
    if (!keyFound) {
        errors = localDbErrors::refused(db, QStringLiteral("No field named ") + qs(keyField));
    } else if (connectionRun(connection, statement, db, query, errors)) {
        // An UPDATE that matches nothing succeeds in SQL, so the row count decides. The test is
        // for more than 0 since Qt gives -1 when the count is unknown, and that counts as a
        // failure here too.
        if (query.numRowsAffected() > 0) return true;
        errors = localDbErrors::refused(db, QStringLiteral("No row changed"));
    }
    localDbBox::critical(QString::fromUtf8(shortName),
                         localDbMessage::headLf(shortName, __LINE__) + QObject::tr(" Unable to UPDATE a table \n") +
                             localDbMessage::errorBlockWithSql(errors, statement.shown()));
    return false;
}

} // namespace

// Finds the column that a whole-number id can select a row by. A column named exactly "id" wins at
// once; otherwise the table's identity is used if it is a single column of an integer type, or a
// name the column list doesn't contain, such as a rowid. In other cases, a key of several columns
// among them, the result is empty, and callers have to handle that.
std::u16string localDb::dbtRecordKeyGet(const QString& connection, const QString& table)
{
    // Declared first and kept to the end of the method, so that it is in force before any table or
    // column name is written into a statement. The other methods here that take a connection begin
    // the same way.
    const localDbDialectScope quoting(connection);
    const std::vector<std::u16string> identity = dbtRowIdentityGet(connection.toStdU16String(), table.toStdU16String());
    const QSqlDatabase db = localDbConnection::database(connection);
    QSqlQuery info(db);
    localDbDialect::of(db).columnsStatement(table.toStdU16String()).run(info);
    bool wholeNumbers = identity.size() == 1; // a rowid unless a column of that name says otherwise
    while (info.next()) {
        const QString name = info.value(QStringLiteral("name")).toString();
        if (name == QStringLiteral("id")) return localDbFieldDescription::PrimaryKeyName;
        // With the single identity column code, a declared type BIGINT contains INT and keeps code
        // as the key, while VARCHAR(10) clears the flag and the result is empty. The loop goes on
        // after a match, since a later column may still be called id.
        if (identity.size() == 1 && name == qs(identity[0]))
            wholeNumbers = info.value(QStringLiteral("type")).toString().contains(QStringLiteral("INT"), Qt::CaseInsensitive);
    }
    // identity[0] is read only when the flag is set, and the flag can be set only when identity
    // holds exactly one name, so an empty identity never gets indexed.
    return wholeNumbers ? identity[0] : std::u16string();
}

// Reads one row into record. An unregistered connection shows a warning; a failed statement and an
// id without a row both return false with no box, and the caller can't tell them apart. record is
// written only on success.
bool localDb::dbtRecordGetById(const QString& connection, const QString& table, std::int64_t id, QSqlRecord& record)
{
    const localDbDialectScope quoting(connection);
    if (!QSqlDatabase::contains(connection)) {
        localDbBox::warning(QStringLiteral("localDb::dbTableRecordGetById"), connection + QStringLiteral("not found!"));
        return false;
    }
    QSqlDatabase db = localDbConnection::database(connection);
    const std::u16string key = dbtRecordKeyGet(connection, table);
    localDbStatement statement;
    statement << QStringLiteral("select * from ");
    statement.name(table.toStdU16String()) << QStringLiteral(" where ");
    statement.name(key.empty() ? localDbFieldDescription::PrimaryKeyName : key) << QStringLiteral("=");
    statement.value(idValue(id)) << QStringLiteral(" ;");
    // Printed before the statement runs, so the line is there for failing statements as well. It
    // shows the literal of the id, whereas the statement sent binds it.
    localDbMessage::timedLinePrint(QStringLiteral("SqlCommand=[") + statement.shown() + QStringLiteral("]"),
                                   "dbtRecordGetById", __LINE__);
    QSqlQuery query(db);
    if (!statement.run(query) || !query.next()) return false;
    record = query.record();
    return true;
}

// Deletes the row with this id once the user agrees. Cancel returns false just as a failure does.
// True means that the statement ran: the number of deleted rows is not looked at, so an id that
// matches nothing also gives true.
bool localDb::dbtRecordDelete(const QString& connection, const QString& table, std::int64_t id)
{
    const localDbDialectScope quoting(connection);
    if (!QSqlDatabase::contains(connection)) {
        localDbBox::warning(QStringLiteral("localDb::dbTableRecordDelete() "),
                            connection + QStringLiteral(" not found!"));
        return false;
    }
    // Asked after the connection check and before any database work, so Cancel leaves the database
    // untouched and the user is not questioned about a connection that doesn't exist.
    if (!localDbBox::questionOkCancel(QStringLiteral("localDb::dbtRecordDelete()"),
                                      QStringLiteral("Record will be deleted. <BR/> Are you sure? ")))
        return false;
    QSqlDatabase db = localDbConnection::database(connection);
    const std::u16string key = dbtRecordKeyGet(connection, table);
    localDbStatement statement;
    statement << QStringLiteral("delete from ");
    statement.name(table.toStdU16String()) << QStringLiteral(" where ");
    statement.name(key.empty() ? localDbFieldDescription::PrimaryKeyName : key) << QStringLiteral("=");
    statement.value(idValue(id)) << QStringLiteral(" ;");
    QSqlQuery query(db);
    if (statement.run(query)) return true;
    localDbBox::critical(QString(),
                         QStringLiteral(" Unable to delete record from table \n") + db.lastError().databaseText());
    return false;
}

// Returns 0 for an unregistered connection and for a failed statement, after a box in both cases,
// as well as for an empty table. A caller must not take 0 as proof that the table exists and is
// empty.
std::int64_t localDb::dbtRecordCount(const QString& connection, const QString& table)
{
    const localDbDialectScope quoting(connection);
    const QString title = QStringLiteral("localDb::dbtRecordCount");
    if (!QSqlDatabase::contains(connection)) {
        localDbBox::warning(title, connection + QStringLiteral("not found!"));
        return 0;
    }
    QSqlDatabase db = localDbConnection::database(connection);
    localDbStatement statement;
    statement << QStringLiteral("SELECT COUNT (*) FROM ");
    statement.name(table.toStdU16String()) << QStringLiteral(" ;");
    QSqlQuery query(db);
    if (!statement.run(query)) {
        localDbBox::critical(title,
                             QObject::tr(" Unable to count records of table \n") +
                                 localDbMessage::errorBlockWithSql(localDbErrors::of(db, query), statement.shown()));
        return 0;
    }
    if (!query.next()) return 0;
    return query.value(0).toLongLong();
}

// MAX(F) of table T, read from the result column named after the expression; a column T
// lacks is an error, never a string.
std::u16string localDb::dbtFieldGetMaxVal(const std::u16string& connection, const std::u16string& table,
                                          const std::u16string& column)
{
    const localDbDialectScope quoting(connection);
    const QString name = qs(connection);
    if (!QSqlDatabase::contains(name)) {
        localDbBox::warning(QStringLiteral("localDb::dbtFieldGetMaxVal"), name + QStringLiteral("not found!"));
        return std::u16string();
    }
    QSqlDatabase db = localDbConnection::database(name);
    // Kept in a variable because it is needed twice: as the selected expression and, with its
    // quotes removed, as the result column's name to look for. Changing how it is written changes
    // both together.
    const QString expression = QStringLiteral("MAX(") + sqlColumnRef(table, column) + QStringLiteral(")");
    localDbStatement statement;
    statement << QStringLiteral("select ") << expression << QStringLiteral(" from ");
    statement.name(table) << QStringLiteral(" ;");
    QSqlQuery query(db);
    // On an empty table MAX still returns one row, holding NULL, which ends up as an empty string
    // below. An empty result thus means no rows, only NULLs or a failed statement alike, and no
    // box is shown for the failure.
    if (!statement.run(query) || !query.next()) return std::u16string();
    const QSqlRecord record = query.record();
    // For example MAX("price") is looked up as MAX(price). Without the removal no field name would
    // match a quoted expression, and the method would return an empty string for a column that has
    // values.
    const QString reported = QString(expression).remove(QLatin1Char('"')); // Qt drops the quotes of result names
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i) == reported) return query.value(i).toString().toStdU16String();
    return std::u16string();
}

// Appends from plain field values; failures show the box and print no lines. It differs from the
// overload for descriptions in this and in the string types it takes.
bool localDb::dbtRecordAppend(const QString& connection, const QString& table, const std::vector<fieldValue_t>& values)
{
    const localDbDialectScope quoting(connection);
    return recordAppend(connection, table, values, false);
}

// Appends from field descriptions and, on failure, prints the location, the SQL and the errors in
// addition to the box.
bool localDb::dbtRecordAppend(const std::u16string& connection, const std::u16string& table,
                              const std::vector<localDbFieldDescription>& values)
{
    const localDbDialectScope quoting(connection);
    return recordAppend(qs(connection), qs(table), values, true);
}

// Text for display only: the append and update methods bind their values and don't go through this
// list.
QString localDb::fieldValueSqlLiteralListGet(const std::vector<fieldValue_t>& values) { return literalListGet(values); }

QString localDb::fieldDescriptionSqlLiteralListGet(const std::vector<localDbFieldDescription>& values)
{
    return literalListGet(values);
}

QString localDb::fieldValueSqlLiteralGet(const fieldValue_t& field) { return localDbValue::ofField(field).literal; }

QString localDb::fieldDescriptionSqlLiteralGet(const localDbFieldDescription& field)
{
    return localDbValue::ofDescription(field).literal;
}

// Shares recordUpdate with dbtRecordUpdate; the name passed first appears in the failure box and
// tells the user which of the two failed.
bool localDb::d1btRecordUpdate(const QString& connection, const QString& table, const std::vector<fieldValue_t>& fields,
                               const std::u16string& keyField)
{
    const localDbDialectScope quoting(connection);
    return recordUpdate("d1btRecordUpdate", connection, table, fields, keyField);
}

bool localDb::dbtRecordUpdate(const std::u16string& connection, const std::u16string& table,
                              const std::vector<localDbFieldDescription>& fields, const std::u16string& keyField)
{
    const localDbDialectScope quoting(connection);
    return recordUpdate("dbtRecordUpdate", qs(connection), qs(table), fields, keyField);
}

// Only builds the text and runs nothing. It takes no connection and opens no dialect scope of its
// own, so a caller that needs the names written for a certain engine must hold such a scope around
// the call.
QString localDb::dbtSelectAllSql(const std::u16string& table)
{
    return QStringLiteral("select * from ") + sqlName(table) + QStringLiteral(";");
}
