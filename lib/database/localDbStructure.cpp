// Table structure through SQLite's PRAGMA statements: column descriptions, the key
// columns of an index, the index names of a table.
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "database/localDb.h"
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

} // namespace

std::vector<localDbFieldDescription> localDb::dbtFieldsDescriptionsGet(const std::u16string& connection,
                                                                       const std::u16string& table)
{
    std::vector<localDbFieldDescription> fds;
    localDbStatement statement;
    statement << QStringLiteral("PRAGMA  table_info(") << sqlName(table) << QStringLiteral(");");
    QSqlQuery query;
    if (!localDbStatementExec(connection, statement, query)) {
        localDbBox::warning(QStringLiteral("dbtFieldsDescriptionsGet"),
                            localDbMessage::queryFailedText("dbtFieldsDescriptionsGet", __LINE__, statement.shown()));
        return fds;
    }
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
    std::vector<std::u16string> names;
    localDbStatement statement;
    statement << QStringLiteral("PRAGMA index_info(") << sqlName(index) << QStringLiteral(")");
    QSqlQuery query;
    if (!localDbStatementExec(connection, statement, query)) {
        localDbBox::warning(QStringLiteral("idxKeyFieldNamesGet"),
                            localDbMessage::queryFailedText("idxKeyFieldNamesGet", __LINE__, statement.shown()));
        return names;
    }
    while (query.next()) names.push_back(columnText(query, QStringLiteral("name")).toStdU16String());
    return names;
}

std::vector<std::u16string> localDb::dbtGetIdxNames(const std::u16string& connection, const std::u16string& table)
{
    std::vector<std::u16string> names;
    localDbStatement statement;
    statement << QStringLiteral("PRAGMA index_list(") << sqlName(table) << QStringLiteral(")");
    QSqlQuery query;
    if (!localDbStatementExec(connection, statement, query)) {
        localDbBox::warning(QStringLiteral("dbtGetIdxNames"),
                            localDbMessage::queryFailedText("dbtGetIdxNames", __LINE__, statement.shown()));
        return names;
    }
    while (query.next()) names.push_back(columnText(query, QStringLiteral("name")).toStdU16String());
    std::sort(names.begin(), names.end()); // by UTF-16 code unit
    return names;
}

bool localDb::dbtIdxExist(const std::u16string& connection, const std::u16string& table, const std::u16string& index)
{
    const std::vector<std::u16string> names = dbtGetIdxNames(connection, table);
    return std::find(names.begin(), names.end(), index) != names.end();
}
