// Query execution on named connections: dbQueryExec with its boxes, and the user-table test.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include "database/localDb.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

// sqlite_ tables belong to SQLite (sequence, statistics), in any letter case.
bool systemTableIs(const QString& name) { return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive); }

} // namespace

bool localDb::dbQueryExec(const std::u16string& connection, const std::u16string& sql, QSqlQuery& query)
{
    localDbStatement statement;
    statement << QString::fromStdU16String(sql);
    return localDbStatementExec(connection, statement, query);
}

// Unregistered: warning, query untouched. Else the query is replaced by one on the
// connection (opened when closed) and the statement run; a failure shows the critical box.
bool localDbStatementExec(const std::u16string& connection, const localDbStatement& statement, QSqlQuery& query)
{
    const QString name = QString::fromStdU16String(connection);
    if (!QSqlDatabase::contains(name)) {
        localDbBox::warning(QStringLiteral("localDb::dbQueryExec()"), name + QStringLiteral(" not found!"));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(name, true);
    query = QSqlQuery(db);
    if (statement.run(query)) return true;
    const localDbErrors errors =
        statement.refusal().isEmpty() ? localDbErrors::of(db, query) : localDbErrors::refused(db, statement.refusal());
    localDbBox::critical(QStringLiteral("dbQueryExec"), localDbMessage::headLf("dbQueryExec", __LINE__) +
                                                            QStringLiteral("Unable to execute query \n") +
                                                            QStringLiteral("SQL : ") + statement.shown() +
                                                            QStringLiteral("\n\n") +
                                                            localDbMessage::errorLines(errors) + QStringLiteral("\n"));
    return false;
}

bool localDb::dbTableExist(const std::u16string& connection, const std::u16string& table)
{
    const QString name = QString::fromStdU16String(connection);
    if (!QSqlDatabase::contains(name)) {
        localDbBox::warning(QStringLiteral("localDb::dbTableExist"),
                            QStringLiteral("Db '") + name + QStringLiteral("' not found!"));
        return false;
    }
    const QString wanted = QString::fromStdU16String(table);
    if (systemTableIs(wanted)) return false;
    return QSqlDatabase::database(name, true).tables(QSql::Tables).contains(wanted, Qt::CaseSensitive);
}
