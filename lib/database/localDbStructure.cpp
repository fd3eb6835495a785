// Table structure through the dialect's reads: column descriptions, the key columns of an
// index, the index names of a table, the row identity.
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

// The value of the result column named exactly name, as text; empty when there is none.
QString columnText(const QSqlQuery& query, const QString& name)
{
    const QSqlRecord record = query.record();
    const int i = record.indexOf(name);
    // QSqlRecord::indexOf ignores case, so asking for "name" may land on a column "NAME"; the
    // second test turns that down. The test for -1, a column that is not there, has to come first,
    // since fieldName needs a valid index.
    if (i < 0 || record.fieldName(i) != name) return QString();
    return query.value(i).toString();
}

// The false asks QSqlDatabase for the registered connection without opening it: here the handle
// serves only to pick the dialect. The opening is left to the calls that run statements.
const localDbDialect& dialectOf(const std::u16string& connection)
{
    return localDbDialect::of(QSqlDatabase::database(QString::fromStdU16String(connection), false));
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
    // An empty list has two meanings for the callers: the statement gave no rows, or it failed and
    // the boxes have been shown. The return value does not tell them apart.
    std::vector<std::u16string> names;
    QSqlQuery query;
    if (!pragmaExec(connection, statement, func, line, query)) return names;
    while (query.next()) names.push_back(columnText(query, QStringLiteral("name")).toStdU16String());
    return names;
}

} // namespace

// Turns each row of the dialect's column statement into a description and keeps the order of the
// rows, so dbtCopy creates the target's columns in the order read from the source. A failed
// statement gives an empty list.
std::vector<localDbFieldDescription> localDb::dbtFieldsDescriptionsGet(const std::u16string& connection,
                                                                       const std::u16string& table)
{
    const localDbDialectScope quoting(connection);
    std::vector<localDbFieldDescription> fds;
    const localDbStatement statement = dialectOf(connection).columnsStatement(table);
    QSqlQuery query;
    if (!pragmaExec(connection, statement, "dbtFieldsDescriptionsGet", __LINE__, query)) return fds;
    while (query.next()) {
        const std::u16string name = columnText(query, QStringLiteral("name")).toStdU16String();
        // The key column is known by its exact name alone: it gets the ready-made description, and
        // the type reported for it is not read. createStatement goes by the same name when it
        // leaves this column out of its loop.
        if (name == localDbFieldDescription::PrimaryKeyName)
            fds.push_back(localDbFieldDescription::primaryKeyDescriptionGet());
        else
            fds.emplace_back(name, columnText(query, QStringLiteral("type")).toStdU16String());
    }
    return fds;
}

// The names stay in the order of the statement's rows. They are not sorted as in dbtGetIdxNames,
// because the position of a column in an index key matters.
std::vector<std::u16string> localDb::idxKeyFieldNamesGet(const std::u16string& connection, const std::u16string& index)
{
    const localDbDialectScope quoting(connection);
    return pragmaNamesGet(connection, dialectOf(connection).indexColumnsStatement(index),
                          "idxKeyFieldNamesGet", __LINE__);
}

std::vector<std::u16string> localDb::dbtGetIdxNames(const std::u16string& connection, const std::u16string& table)
{
    const localDbDialectScope quoting(connection);
    std::vector<std::u16string> names =
        pragmaNamesGet(connection, dialectOf(connection).indexNamesStatement(table), "dbtGetIdxNames", __LINE__);
    // Makes the order independent of the one the database answers in. Capitals come before small
    // letters: "Z1" (0x5A) stands before "a1" (0x61).
    std::sort(names.begin(), names.end()); // by UTF-16 code unit
    return names;
}

// Reads all the index names of the table and compares exactly, case included. A failed read leaves
// the list empty and so also gives false, after its boxes.
bool localDb::dbtIdxExist(const std::u16string& connection, const std::u16string& table, const std::u16string& index)
{
    const localDbDialectScope quoting(connection);
    const std::vector<std::u16string> names = dbtGetIdxNames(connection, table);
    return std::find(names.begin(), names.end(), index) != names.end();
}

// The dialect works out the identity by itself and needs the database for that, so the handle
// comes from localDbConnection::database and not from dialectOf, which asks for an unopened one.
std::vector<std::u16string> localDb::dbtRowIdentityGet(const std::u16string& connection, const std::u16string& table)
{
    const localDbDialectScope quoting(connection);
    const QSqlDatabase db = localDbConnection::database(QString::fromStdU16String(connection));
    return localDbDialect::of(db).rowIdentityGet(db, table);
}
