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
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

struct indexKey_t {
    int cid = 0; // -2 for an expression
    QString name;
    bool desc = false;
    QString collation;
};

struct index_t {
    QString name;
    bool unique = false;
    bool partial = false;
    QString origin; // "c" made by CREATE INDEX, "u" and "pk" by constraints
    QString sql;
    std::vector<indexKey_t> keys;
    qlonglong created = 0; // rowid in sqlite_master: indexes come back in the order they were made
};

struct trigger_t {
    QString name;
    QString sql;
};

// What the rebuild must carry over from the old table.
struct oldTable_t {
    QStringList columns;
    std::vector<index_t> indexes;
    std::vector<trigger_t> triggers;
    QVariant sequence; // its AUTOINCREMENT counter, when it has one

    bool hasColumn(const QString& name) const { return columns.contains(name, Qt::CaseInsensitive); }
};

QSqlQuery rowsGet(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& v : values) query.addBindValue(v);
    query.exec();
    return query;
}

std::vector<indexKey_t> indexKeysGet(const QSqlDatabase& db, const QString& index)
{
    std::vector<indexKey_t> keys;
    QSqlQuery query = rowsGet(db, QStringLiteral("PRAGMA index_xinfo(") + localDb::sqlName(index.toStdU16String()) +
                                      QStringLiteral(")"));
    while (query.next()) {
        if (query.value(QStringLiteral("key")).toInt() == 0) continue;
        keys.push_back({query.value(QStringLiteral("cid")).toInt(), query.value(QStringLiteral("name")).toString(),
                        query.value(QStringLiteral("desc")).toInt() != 0,
                        query.value(QStringLiteral("coll")).toString()});
    }
    return keys;
}

oldTable_t oldTableRead(const QSqlDatabase& db, const std::u16string& table)
{
    oldTable_t old;
    const QString name = localDb::sqlName(table);
    QSqlQuery query = rowsGet(db, QStringLiteral("PRAGMA table_info(") + name + QStringLiteral(")"));
    while (query.next()) old.columns << query.value(QStringLiteral("name")).toString();
    query = rowsGet(db, QStringLiteral("PRAGMA index_list(") + name + QStringLiteral(")"));
    while (query.next()) {
        index_t index;
        index.name = query.value(QStringLiteral("name")).toString();
        index.unique = query.value(QStringLiteral("unique")).toInt() != 0;
        index.partial = query.value(QStringLiteral("partial")).toInt() != 0;
        index.origin = query.value(QStringLiteral("origin")).toString();
        old.indexes.push_back(index);
    }
    for (index_t& index : old.indexes) {
        QSqlQuery sql = rowsGet(
            db, QStringLiteral("SELECT sql, rowid FROM sqlite_master WHERE type = 'index' AND name = ?"), {index.name});
        if (sql.next()) {
            index.sql = sql.value(0).toString();
            index.created = sql.value(1).toLongLong();
        }
        index.keys = indexKeysGet(db, index.name);
    }
    std::sort(old.indexes.begin(), old.indexes.end(),
              [](const index_t& a, const index_t& b) { return a.created < b.created; });
    query = rowsGet(db,
                    QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"
                                   " AND tbl_name = ? COLLATE NOCASE ORDER BY rowid"),
                    {qs(table)});
    while (query.next()) old.triggers.push_back({query.value(0).toString(), query.value(1).toString()});
    query = rowsGet(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {qs(table)});
    if (query.next()) old.sequence = query.value(0);
    return old;
}

// The old column a description is filled from: its sqlName; for the key description
// without one, the old id when the table has it. Empty when SQLite numbers the rows.
QString sourceColumnOf(const localDbFieldDescription& fd, const oldTable_t& old)
{
    if (!fd.sqlName.empty() || fd.name != localDbFieldDescription::PrimaryKeyName) return qs(fd.sqlName);
    return old.hasColumn(qs(fd.name)) ? qs(fd.name) : QString();
}

// INSERT INTO  Tn(targets) SELECT sources FROM T; a key description with nothing to copy
// from is left out, so that SQLite numbers the rows.
localDbStatement copyStatement(const std::u16string& table, const std::u16string& tmp,
                               const std::vector<localDbFieldDescription>& fds, const oldTable_t& old)
{
    QString targets;
    QString sources;
    for (const localDbFieldDescription& fd : fds) {
        const QString source = sourceColumnOf(fd, old);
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
QString newNameOf(const QString& oldColumn, const std::vector<localDbFieldDescription>& fds, const oldTable_t& old)
{
    for (const localDbFieldDescription& fd : fds)
        if (sourceColumnOf(fd, old).compare(oldColumn, Qt::CaseInsensitive) == 0) return qs(fd.name);
    return QString();
}

// The statement that re-creates an index on the rebuilt table, or the reason it cannot be.
// Plain indexes are written over the new column names; others run their stored SQL.
QString indexStatement(const index_t& index, const std::u16string& table,
                       const std::vector<localDbFieldDescription>& fds, const oldTable_t& old, QString& reason)
{
    if (index.origin != QStringLiteral("c") || index.sql.isEmpty()) {
        reason = QStringLiteral("it belongs to a constraint of the table's declaration");
        return QString();
    }
    bool plain = !index.partial;
    for (const indexKey_t& key : index.keys) plain = plain && key.cid >= 0;
    if (!plain) return index.sql;
    QString columns;
    for (const indexKey_t& key : index.keys) {
        const QString column = newNameOf(key.name, fds, old);
        if (column.isEmpty()) {
            reason = QStringLiteral("its column ") + key.name + QStringLiteral(" is removed");
            return QString();
        }
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + localDb::sqlName(column.toStdU16String());
        if (key.collation.compare(QStringLiteral("BINARY"), Qt::CaseInsensitive) != 0)
            columns += QStringLiteral(" COLLATE ") + localDb::sqlName(key.collation.toStdU16String());
        if (key.desc) columns += QStringLiteral(" DESC");
    }
    return QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString()) +
           QStringLiteral("INDEX ") + localDb::sqlName(index.name.toStdU16String()) + QStringLiteral(" ON ") +
           localDb::sqlName(table) + QStringLiteral(" (") + columns + QStringLiteral(");");
}

// What cannot be carried over, as the text of the rollback's warning; empty when all was.
QString indexesAndTriggersRecreate(const QSqlDatabase& db, const std::u16string& table,
                                   const std::vector<localDbFieldDescription>& fds, const oldTable_t& old)
{
    for (const index_t& index : old.indexes) {
        QString reason;
        const QString sql = indexStatement(index, table, fds, old, reason);
        QSqlQuery query(db);
        if (reason.isEmpty() && query.exec(sql)) continue;
        if (reason.isEmpty()) reason = query.lastError().databaseText() + QStringLiteral("<BR/>") + sql;
        return QStringLiteral("Index ") + index.name + QStringLiteral(" cannot be re-created on ") + qs(table) +
               QStringLiteral(": ") + reason;
    }
    for (const trigger_t& trigger : old.triggers) {
        QSqlQuery query(db);
        if (query.exec(trigger.sql)) continue;
        return QStringLiteral("Trigger ") + trigger.name + QStringLiteral(" cannot be re-created on ") + qs(table) +
               QStringLiteral(": ") + query.lastError().databaseText() + QStringLiteral("<BR/>") + trigger.sql;
    }
    return QString();
}

// The old AUTOINCREMENT counter, so that ids of deleted rows are not given out again.
void sequenceKeep(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence)
{
    if (!sequence.isValid()) return;
    rowsGet(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {sequence, qs(table)});
    rowsGet(db,
            QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ?"
                           " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
            {qs(table), sequence, qs(table)});
}

// The rename under legacy_alter_table: otherwise SQLite refuses it while a view names the
// dropped table.
bool renameLegacy(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& from,
                  const std::u16string& to)
{
    QSqlQuery query = rowsGet(db, QStringLiteral("PRAGMA legacy_alter_table"));
    const QString before = query.next() ? query.value(0).toString() : QStringLiteral("0");
    query = QSqlQuery();
    localDbQuietExec(db, QStringLiteral("PRAGMA legacy_alter_table=ON"));
    const bool renamed = localDb::dbtRename(connection, from, to);
    localDbQuietExec(db, QStringLiteral("PRAGMA legacy_alter_table=") + before);
    return renamed;
}

} // namespace

bool localDb::dbtAlter(const std::u16string& connection, const std::u16string& table,
                       const std::vector<localDbFieldDescription>& fds)
{
    const std::u16string tmp = dbtTmpNameGet(connection, table);
    if (!QSqlDatabase::contains(qs(connection))) return dbtCreate(connection, tmp, fds); // its warning
    const QSqlDatabase db = localDbConnection::database(qs(connection));
    const oldTable_t old = oldTableRead(db, table);
    const localDbStatement copy = copyStatement(table, tmp, fds, old);
    localDbBox::about(QStringLiteral("dbtAlter"), localDbMessage::headBr("dbtAlter", __LINE__) + copy.shown());

    localDbTransaction transaction(db);
    if (!transaction.begun()) {
        transaction.failureShow(QStringLiteral("dbtAlter"));
        return false;
    }
    if (!dbtCreate(connection, tmp, fds)) return false; // rolled back, its boxes after
    QSqlQuery query;
    if (!localDbStatementExec(connection, copy, query)) {
        transaction.rollback();
        localDbBox::warning(QStringLiteral("dbtAlter"),
                            localDbMessage::queryFailedText("dbtAlter", __LINE__, copy.shown()));
        return false;
    }
    query = QSqlQuery();
    if (!dbtDelete(connection, table) || !renameLegacy(db, connection, tmp, table)) return false;
    sequenceKeep(db, table, old.sequence);
    const QString lost = indexesAndTriggersRecreate(db, table, fds, old);
    if (!lost.isEmpty()) {
        transaction.rollback();
        localDbBox::warning(QStringLiteral("dbtAlter"), localDbMessage::headBr("dbtAlter", __LINE__) + lost +
                                                            QStringLiteral("<BR/><BR/>The table is left unchanged."));
        return false;
    }
    return transaction.commit(QStringLiteral("dbtAlter"));
}
