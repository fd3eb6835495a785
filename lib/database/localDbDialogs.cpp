// The table chooser and the record editor: the rows they show and what the editor writes
// back (only what changed), with the windows behind the widgets' door (localDbWidgetsHooks).
#include <QObject>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"
#include "database/localDbWidgetsHooks.h"

namespace {

// The type text the editor and the update agree on: "NUME" for whole numbers, "CHAR" for
// text, "unkn" for anything else.
std::u16string typeTextOf(const QMetaType& type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return u"NUME";
    case QMetaType::QString: return u"CHAR";
    default: return u"unkn";
    }
}

// One field record per column of the record, in column order; a BLOB is shown by its size
// and typed "BLOB", which nothing writes back.
void fieldsFill(const QSqlRecord& record, std::vector<localDb::fieldValue_t>& fields)
{
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const bool blob = !field.isNull() && field.value().typeId() == QMetaType::QByteArray;
        const std::u16string type = blob ? u"BLOB" : typeTextOf(field.metaType());
        const QString value = field.isNull() ? QString()
                              : blob         ? localDbRows::blobShown(field.value().toByteArray().size())
                                             : field.value().toString();
        fields.push_back({field.name().toStdU16String(), type, 255, 0, value});
    }
}

// The critical box of a window the widgets' door does not offer; nothing is shown or written.
void windowMissingShow(const char* func, int line, const QString& window)
{
    localDbBox::critical(QString::fromUtf8(func), localDbMessage::headLf(func, line) + window +
                                                      QStringLiteral(" is not available: the database widgets are "
                                                                     "not installed."));
}

const QString editTitle = QStringLiteral("dbtRecordEditById");

// The update of the editor on a server, where another desk may have changed the row since it
// was shown: the row is read again and locked (FOR UPDATE; a lock held elsewhere is waited
// for no longer than the session's lock_timeout), and only when the changed fields still
// hold what the dialog showed is the update sent, all in one transaction. A row changed or
// deleted meanwhile, or still locked, writes nothing and says so in its box.
bool serverRecordUpdate(const QString& connection, const QString& table, const std::u16string& key, std::int64_t id,
                        const std::vector<localDb::fieldValue_t>& changed,
                        const std::vector<localDb::fieldValue_t>& shown)
{
    const QSqlDatabase db = localDbConnection::database(connection);
    localDbTransaction transaction(db);
    if (!transaction.begun()) {
        transaction.failureShow(editTitle);
        return false;
    }
    localDbStatement read;
    read << QStringLiteral("select * from ");
    read.name(table.toStdU16String()) << QStringLiteral(" where ");
    read.name(key) << QStringLiteral("=");
    read.value(localDbValue::ofField({key, u"NUME", 255, 0, QString::number(id)})) << QStringLiteral(" for update");
    QSqlQuery query(db);
    if (!read.run(query)) {
        const localDbErrors errors = localDbErrors::of(db, query);
        transaction.rollback(); // before the query lets its statement go, which an aborted transaction refuses
        localDbBox::critical(editTitle, localDbMessage::headLf("dbtRecordEditById", __LINE__) +
                                            QObject::tr(" Unable to UPDATE a table \n") +
                                            localDbMessage::errorBlockWithSql(errors, read.shown()));
        return false;
    }
    QString why;
    if (!query.next()) {
        why = QStringLiteral("The row was deleted by another connection: nothing is written.");
    } else {
        std::vector<localDb::fieldValue_t> now;
        fieldsFill(query.record(), now);
        for (const localDb::fieldValue_t& field : changed)
            for (std::size_t i = 0; i < now.size() && i < shown.size() && why.isEmpty(); ++i)
                if (now[i].name == field.name &&
                    (now[i].value != shown[i].value || now[i].value.isNull() != shown[i].value.isNull()))
                    why = QStringLiteral("The row was changed by another connection since it was shown (field ") +
                          QString::fromStdU16String(field.name) + QStringLiteral("): nothing is written.");
    }
    query = QSqlQuery();
    if (!why.isEmpty()) {
        transaction.rollback();
        localDbBox::critical(editTitle, localDbMessage::headLf("dbtRecordEditById", __LINE__) + why);
        return false;
    }
    std::vector<localDb::fieldValue_t> update = changed;
    update.push_back({key, u"NUME", 255, 0, QString::number(id)});
    if (!localDb::d1btRecordUpdate(connection, table, update, key)) return false; // rolled back
    return transaction.commit(editTitle);
}

} // namespace

// The chosen row's table; the chooser preselects the first.
std::u16string localDb::dbtChooseFromList(const std::u16string& connection)
{
    const localDbDialectScope quoting(connection);
    const QString name = QString::fromStdU16String(connection);
    const auto choose = localDbWidgetsHooksGet().tableChoose;
    if (choose == nullptr) {
        windowMissingShow("dbtChooseFromList", __LINE__, QStringLiteral("The table chooser"));
        return std::u16string();
    }
    const QSqlDatabase db = localDbConnection::database(name);
    const QStringList tables = db.isOpen() ? userTableNamesGet(db) : QStringList();
    const qint64 row = choose(QObject::tr("Выбор таблицы из БД ") + name, tables, 0);
    if (row < 0 || row >= tables.size()) return std::u16string();
    return tables.at(static_cast<int>(row)).toStdU16String();
}

// Reads the row, shows it, and after OK updates the fields whose text changed (the key
// column never, a BLOB never) in the row of that id. A row that is gone by then changes
// nothing: the update's box, false. A table without record ids: its box, false.
bool localDb::dbtRecordEditById(const QString& connection, const QString& table, std::int64_t id)
{
    const localDbDialectScope quoting(connection);
    const auto edit = localDbWidgetsHooksGet().recordEdit;
    if (edit == nullptr) {
        windowMissingShow("dbtRecordEditById", __LINE__, QStringLiteral("The record editor"));
        return false;
    }
    const std::u16string key = dbtRecordKeyGet(connection, table);
    if (key.empty()) {
        localDbBox::warning(QStringLiteral("dbtRecordEditById"),
                            QStringLiteral("Table [") + table +
                                QStringLiteral("] has no column id and no rowid: its records cannot be edited here."));
        return false;
    }
    QSqlRecord record;
    dbtRecordGetById(connection, table, id, record);
    std::vector<fieldValue_t> fields;
    fieldsFill(record, fields);
    std::vector<fieldValue_t> rows = fields;
    if (!edit(rows) || rows.size() != fields.size()) return false;
    std::vector<fieldValue_t> changed;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString& edited = rows[i].value;
        if (fields[i].name == key || fields[i].type == u"BLOB" || edited == fields[i].value) continue;
        fieldValue_t field = fields[i];
        field.value = edited;
        changed.push_back(field);
    }
    if (changed.empty()) return false;
    if (localDbDialect::of(localDbConnection::database(connection)).server())
        return serverRecordUpdate(connection, table, key, id, changed, fields);
    changed.push_back({key, u"NUME", 255, 0, QString::number(id)});
    return d1btRecordUpdate(connection, table, changed, key);
}

bool localDb::dbtRecordEditById(const std::u16string& connection, const std::u16string& table, std::int64_t id)
{
    const localDbDialectScope quoting(connection);
    return dbtRecordEditById(QString::fromStdU16String(connection), QString::fromStdU16String(table), id);
}
