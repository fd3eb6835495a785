// Table structure through SQLite's PRAGMA statements: column descriptions, the key
// columns of an index, the index names of a table.
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

// The value of the result column named exactly name, as text; empty when there is none.
QString columnText(const QSqlQuery& query, const QString& name)
{
    const QSqlRecord record = query.record();
    const int i = record.indexOf(name);
    if (i < 0 || record.fieldName(i) != name) return QString();
    return query.value(i).toString();
}

// "<head><object as sqlName><tail>", a PRAGMA on one table or index.
localDbStatement pragmaStatement(const QString& head, const std::u16string& object, const QString& tail)
{
    localDbStatement statement;
    statement << head << localDb::sqlName(object) << tail;
    return statement;
}

// Runs the PRAGMA into query; false after dbQueryExec's box and the warning of func.
bool pragmaExec(const std::u16string& connection, const localDbStatement& statement, const char* func, int line,
                QSqlQuery& query)
{
    if (localDbStatementExec(connection, statement, query)) return true;
    localDbBox::warning(QString::fromUtf8(func), localDbMessage::queryFailedText(func, line, statement.shown()));
    return false;
}

// The "name" column of the PRAGMA's rows; empty after pragmaExec's boxes.
std::vector<std::u16string> pragmaNamesGet(const std::u16string& connection, const localDbStatement& statement,
                                           const char* func, int line)
{
    std::vector<std::u16string> names;
    QSqlQuery query;
    if (!pragmaExec(connection, statement, func, line, query)) return names;
    while (query.next()) names.push_back(columnText(query, QStringLiteral("name")).toStdU16String());
    return names;
}

} // namespace

std::vector<localDbFieldDescription> localDb::dbtFieldsDescriptionsGet(const std::u16string& connection,
                                                                       const std::u16string& table)
{
    std::vector<localDbFieldDescription> fds;
    const localDbStatement statement =
        pragmaStatement(QStringLiteral("PRAGMA  table_info("), table, QStringLiteral(");"));
    QSqlQuery query;
    if (!pragmaExec(connection, statement, "dbtFieldsDescriptionsGet", __LINE__, query)) return fds;
    while (query.next()) {
        const std::u16string name = columnText(query, QStringLiteral("name")).toStdU16String();
        if (name == localDbFieldDescription::PrimaryKeyName)
            fds.push_back(localDbFieldDescription::primaryKeyDescriptionGet());
        else
            fds.emplace_back(name, columnText(query, QStringLiteral("type")).toStdU16String());
    }
    return fds;
}

std::vector<std::u16string> localDb::idxKeyFieldNamesGet(const std::u16string& connection, const std::u16string& index)
{
    return pragmaNamesGet(connection, pragmaStatement(QStringLiteral("PRAGMA index_info("), index, QStringLiteral(")")),
                          "idxKeyFieldNamesGet", __LINE__);
}

std::vector<std::u16string> localDb::dbtGetIdxNames(const std::u16string& connection, const std::u16string& table)
{
    std::vector<std::u16string> names =
        pragmaNamesGet(connection, pragmaStatement(QStringLiteral("PRAGMA index_list("), table, QStringLiteral(")")),
                       "dbtGetIdxNames", __LINE__);
    std::sort(names.begin(), names.end()); // by UTF-16 code unit
    return names;
}

bool localDb::dbtIdxExist(const std::u16string& connection, const std::u16string& table, const std::u16string& index)
{
    const std::vector<std::u16string> names = dbtGetIdxNames(connection, table);
    return std::find(names.begin(), names.end(), index) != names.end();
}

// SQLite's own: PRAGMA table_list tells a WITHOUT ROWID table, table_info the primary key.
std::vector<std::u16string> localDb::dbtRowIdentityGet(const std::u16string& connection, const std::u16string& table)
{
    const QSqlDatabase db = localDbConnection::database(QString::fromStdU16String(connection));
    const QString name = sqlName(table);
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("PRAGMA table_list(") + name + QStringLiteral(")")) || !list.next() ||
        list.value(QStringLiteral("type")).toString() != QStringLiteral("table"))
        return {};
    const bool withoutRowid = list.value(QStringLiteral("wr")).toInt() != 0;
    list.finish();
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(") + name + QStringLiteral(")"))) return {};
    std::map<int, std::u16string> primaryKey;
    QString primaryType;
    QStringList columns;
    while (info.next()) {
        const QString column = info.value(QStringLiteral("name")).toString();
        columns.append(column);
        const int position = info.value(QStringLiteral("pk")).toInt();
        if (position <= 0) continue;
        primaryKey[position] = column.toStdU16String();
        primaryType = info.value(QStringLiteral("type")).toString();
    }
    std::vector<std::u16string> identity;
    if (withoutRowid) {
        for (const auto& [position, column] : primaryKey) identity.push_back(column);
        return identity;
    }
    if (primaryKey.size() == 1 && primaryType.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0)
        return {primaryKey.begin()->second};
    for (const char16_t* rowid : {u"rowid", u"oid", u"_rowid_"})
        if (!columns.contains(QString::fromUtf16(rowid), Qt::CaseInsensitive)) return {rowid};
    return identity;
}
