// Rebuilding a table to a new structure: a new table under a free name, the rows copied,
// the old table dropped, the new one renamed and the old indexes and triggers re-created,
// all in one transaction that a failure rolls back.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// The old column a description is filled from: its sqlName; for the key description
// without one, the old id when the table has it. Empty when SQLite numbers the rows.
QString sourceColumnOf(const localDbFieldDescription& fd, const localDbDialect::tableShape_t& old)
{
    if (!fd.sqlName.empty() || fd.name != localDbFieldDescription::PrimaryKeyName) return qs(fd.sqlName);
    // When the old table has the key column, its values are copied, so the rows keep their ids.
    // The look-up comes first because the copy would otherwise select a column that the old table
    // may lack.
    return old.hasColumn(qs(fd.name)) ? qs(fd.name) : QString();
}

// INSERT INTO  Tn(targets) SELECT sources FROM T; a key description with nothing to copy
// from is left out, so that SQLite numbers the rows.
localDbStatement copyStatement(const std::u16string& table, const std::u16string& tmp,
                               const std::vector<localDbFieldDescription>& fds, const localDbDialect::tableShape_t& old)
{
    QString targets;
    QString sources;
    for (const localDbFieldDescription& fd : fds) {
        const QString source = sourceColumnOf(fd, old);
        // The key is skipped in both lists together, so the n-th target still lines up with the
        // n-th source. Example: a key with no source and a title filled from name give the target
        // list "title" and the source list "name", and the new rows get fresh ids.
        if (source.isEmpty() && fd.sqlName.empty() && fd.name == localDbFieldDescription::PrimaryKeyName) continue;
        const QString separator = targets.isEmpty() && sources.isEmpty() ? QString() : QStringLiteral(", ");
        targets += separator + localDb::sqlName(fd.name);
        sources += separator + (source.isEmpty() ? QString() : localDb::sqlColumnRef(table, source.toStdU16String()));
    }
    localDbStatement statement;
    statement << QStringLiteral("INSERT INTO  ");
    statement.name(tmp) << QStringLiteral("(") << targets << QStringLiteral(")") << QStringLiteral(" SELECT ")
                        << sources << QStringLiteral(" FROM ");
    statement.name(table) << QStringLiteral(";");
    return statement;
}

// The new name of an old column, empty when no description is filled from it.
QString newNameOf(const QString& oldColumn, const std::vector<localDbFieldDescription>& fds, const localDbDialect::tableShape_t& old)
{
    // This runs sourceColumnOf() backwards: it looks for the description whose source is the given
    // old column, ignoring case as SQLite does for column names. If two descriptions copy the same
    // column, the first one in fds gives the name.
    for (const localDbFieldDescription& fd : fds)
        if (sourceColumnOf(fd, old).compare(oldColumn, Qt::CaseInsensitive) == 0) return qs(fd.name);
    return QString();
}

// The statement that re-creates an index on the rebuilt table, or the reason it cannot be.
// Plain indexes are written over the new column names; others run their stored SQL.
QString indexStatement(const localDbDialect::index_t& index, const std::u16string& table,
                       const std::vector<localDbFieldDescription>& fds, const localDbDialect::tableShape_t& old, QString& reason)
{
    // SQLite stores no SQL text for the indexes it makes itself for PRIMARY KEY and UNIQUE
    // constraints, so there is nothing to run again for them. The reason set here makes dbtAlter()
    // roll back.
    if (index.origin != QStringLiteral("c") || index.sql.isEmpty()) {
        reason = QStringLiteral("it belongs to a constraint of the table's declaration");
        return QString();
    }
    // A negative cid marks a key that is an expression or the rowid, which has no column name to
    // translate. Such indexes and partial ones run their stored text, which still uses the old
    // column names.
    bool plain = !index.partial;
    for (const localDbDialect::indexKey_t& key : index.keys) plain = plain && key.cid >= 0;
    if (!plain) return index.sql;
    QString columns;
    for (const localDbDialect::indexKey_t& key : index.keys) {
        const QString column = newNameOf(key.name, fds, old);
        // An index that loses one of its columns is not narrowed to the others, since that would
        // change its meaning, above all for a UNIQUE one. It is reported instead.
        if (column.isEmpty()) {
            reason = QStringLiteral("its column ") + key.name + QStringLiteral(" is removed");
            return QString();
        }
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + localDb::sqlName(column.toStdU16String());
        if (!key.collation.isEmpty() && key.collation.compare(QStringLiteral("BINARY"), Qt::CaseInsensitive) != 0)
            columns += QStringLiteral(" COLLATE ") + localDb::sqlName(key.collation.toStdU16String());
        if (key.desc) columns += QStringLiteral(" DESC");
    }
    // Example: a unique index byName on the old column name, descending, with name now called
    // title, becomes CREATE UNIQUE INDEX byName ON the table (title DESC), with the names quoted
    // by sqlName().
    return QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + localDb::sqlName(index.name.toStdU16String()) + QStringLiteral(" ON ") +
           localDb::sqlName(table) + QStringLiteral(" (") + columns + QStringLiteral(");");
}

// What cannot be carried over, as the text of the rollback's warning; empty when all was.
QString indexesAndTriggersRecreate(const QSqlDatabase& db, const std::u16string& table,
                                   const std::vector<localDbFieldDescription>& fds, const localDbDialect::tableShape_t& old)
{
    // The first index that fails ends the work, because the caller then undoes the whole rebuild
    // and further attempts would be wasted. The order of old.indexes is kept.
    for (const localDbDialect::index_t& index : old.indexes) {
        QString reason;
        const QString sql = indexStatement(index, table, fds, old, reason);
        QSqlQuery query(db);
        // The statement runs only when indexStatement() gave no reason. An empty reason after this
        // line therefore means that the database itself refused the SQL, and its error text is
        // used.
        if (reason.isEmpty() && query.exec(sql)) continue;
        if (reason.isEmpty()) reason = query.lastError().databaseText() + QStringLiteral("<BR/>") + sql;
        return QStringLiteral("Index ") + index.name + QStringLiteral(" cannot be re-created on ") + qs(table) +
               QStringLiteral(": ") + reason;
    }
    // Triggers run from their stored text without any translation of column names. One that the
    // database refuses stops the alteration just as an index does.
    for (const localDbDialect::trigger_t& trigger : old.triggers) {
        QSqlQuery query(db);
        if (query.exec(trigger.sql)) continue;
        return QStringLiteral("Trigger ") + trigger.name + QStringLiteral(" cannot be re-created on ") + qs(table) +
               QStringLiteral(": ") + query.lastError().databaseText() + QStringLiteral("<BR/>") + trigger.sql;
    }
    return QString();
}

} // namespace

bool localDb::dbtAlter(const std::u16string& connection, const std::u16string& table,
                       const std::vector<localDbFieldDescription>& fds)
{
    // sqlName() is given no connection, so this object has to live as long as the method builds
    // statements.
    const localDbDialectScope quoting(connection);
    const std::u16string tmp = dbtTmpNameGet(connection, table);
    if (!QSqlDatabase::contains(qs(connection))) return dbtCreate(connection, tmp, fds); // its warning
    const QSqlDatabase db = localDbConnection::database(qs(connection));
    const localDbDialect& dialectOfDb = localDbDialect::of(db);
    // The shape has to be read while the old table still exists: dropping it also removes its
    // indexes and triggers, and their texts could not be found afterwards.
    const localDbDialect::tableShape_t old = dialectOfDb.tableShapeRead(db, table);
    const localDbStatement copy = copyStatement(table, tmp, fds, old);
    localDbBox::about(QStringLiteral("dbtAlter"), localDbMessage::headBr("dbtAlter", __LINE__) + copy.shown());

    localDbTransaction transaction(db);
    if (!transaction.begun()) {
        transaction.failureShow(QStringLiteral("dbtAlter"));
        return false;
    }
    // The new table is created inside the transaction, so a later failure takes it away again
    // together with the copied rows.
    if (!dbtCreate(connection, tmp, fds)) return false; // rolled back, its boxes after
    QSqlQuery query;
    if (!localDbStatementExec(connection, copy, query)) {
        transaction.rollback();
        localDbBox::warning(QStringLiteral("dbtAlter"),
                            localDbMessage::queryFailedText("dbtAlter", __LINE__, copy.shown()));
        return false;
    }
    // Assigning an empty query ends the copy statement. SQLite refuses to drop a table while a
    // statement on it is still open.
    query = QSqlQuery();
    // The rename is tried only after the drop has succeeded, because the table's name must be free
    // before the new table can take it.
    if (!dbtDelete(connection, table) || !dialectOfDb.rebuiltRename(db, connection, tmp, table)) return false;
    dialectOfDb.sequenceKeep(db, table, old.sequence);
    // Index names are unique within an SQLite database, so the old names become available only now
    // that the old table and its indexes are gone.
    const QString lost = indexesAndTriggersRecreate(db, table, fds, old);
    if (!lost.isEmpty()) {
        // The rollback comes before the box, so the table is already back in its old state when
        // the text says that it is unchanged.
        transaction.rollback();
        localDbBox::warning(QStringLiteral("dbtAlter"), localDbMessage::headBr("dbtAlter", __LINE__) + lost +
                                                            QStringLiteral("<BR/><BR/>The table is left unchanged."));
        return false;
    }
    return transaction.commit(QStringLiteral("dbtAlter"));
}

namespace {

// Runs sql quietly; false with the database's text as reason.
bool stepRun(const QSqlDatabase& db, const QString& sql, QString& reason)
{
    QSqlQuery query(db);
    if (query.exec(sql)) return true;
    reason = query.lastError().databaseText() + QStringLiteral("<BR/>") + sql;
    return false;
}

} // namespace

// Renames come first, then the new types, then a check of the foreign keys, all in one
// transaction. In a change an empty newName keeps the name and an empty newType keeps the type.
// The result is true only after a successful commit.
bool localDb::dbtColumnsChange(const std::u16string& connection, const std::u16string& table,
                               const std::vector<columnChange_t>& changes)
{
    const localDbDialectScope quoting(connection);
    // The types are listed under the names the columns will have after the renames, because
    // columnsRetype() runs later and looks for those. Example: name a, newName b, newType TEXT
    // gives the pair (b, TEXT).
    std::vector<std::pair<QString, QString>> newTypes;
    for (const columnChange_t& c : changes)
        if (!c.newType.empty()) newTypes.emplace_back(qs(c.newName.empty() ? c.name : c.newName), qs(c.newType));
    const QString title = QStringLiteral("dbtColumnsChange");
    if (!QSqlDatabase::contains(qs(connection))) {
        localDbBox::warning(title, qs(connection) + QStringLiteral(" not found!"));
        return false;
    }
    const QSqlDatabase db = localDbConnection::database(qs(connection));
    const localDbDialect& dialectOfDb = localDbDialect::of(db);
    const bool keysOn = dialectOfDb.foreignKeysSuspend(db);
    QString reason;
    bool done = false;
    {
        // The enclosing block ends the transaction object's life before the foreign keys are
        // switched on again below.
        localDbTransaction transaction(db);
        if (!transaction.begun()) {
            transaction.failureShow(title);
        } else {
            bool ok = true;
            // The renames run in the order given and each sees the result of those before it, so a
            // new name must be free at its turn. After the first failure ok skips the rest and
            // reason keeps that error.
            for (const columnChange_t& c : changes)
                if (ok && !c.newName.empty() && c.newName != c.name)
                    ok = stepRun(db, QStringLiteral("ALTER TABLE ") + sqlName(table) + QStringLiteral(" RENAME COLUMN ") +
                                         sqlName(c.name) + QStringLiteral(" TO ") + sqlName(c.newName),
                                 reason);
            if (ok && !newTypes.empty()) ok = dialectOfDb.columnsRetype(db, connection, table, newTypes, reason);
            if (ok) {
                // Enforcement is off during the changes, so a broken reference would raise no
                // error by itself. This check before the commit is what finds it, and its text
                // becomes the reason for the rollback.
                reason = dialectOfDb.foreignKeyViolation(db);
                ok = reason.isEmpty();
            }
            if (ok) {
                done = transaction.commit(title);
            } else {
                transaction.rollback();
            }
        }
    }
    // This is reached after success and failure alike, but keys that were off before the call stay
    // off.
    if (keysOn) dialectOfDb.foreignKeysResume(db);
    // When the transaction could not begin, reason is still empty and failureShow() has been
    // called already, so no second box appears.
    if (!done && !reason.isEmpty())
        localDbBox::warning(title, localDbMessage::headBr("dbtColumnsChange", __LINE__) + QStringLiteral("Table ") +
                                       qs(table) + QStringLiteral(" is left unchanged: ") + reason);
    return done;
}
