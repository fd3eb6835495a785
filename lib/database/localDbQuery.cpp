// Query execution on named connections: dbQueryExec with its boxes, the user-table test and
// the list of user tables.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"

namespace {

std::function<void(const QString&)>& statementObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

} // namespace

bool localDb::dbQueryExec(const std::u16string& connection, const std::u16string& sql, QSqlQuery& query)
{
    localDbStatement statement;
    statement << QString::fromStdU16String(sql);
    return localDbStatementExec(connection, statement, query);
}

namespace {

bool connectionCheck(const QString& name)
{
    if (QSqlDatabase::contains(name)) return true;
    localDbBox::warning(QStringLiteral("localDb::dbQueryExec()"), name + QStringLiteral(" not found!"));
    return false;
}

void failureShow(const QSqlDatabase& db, const QSqlQuery& query, const localDbStatement& statement)
{
    const localDbErrors errors =
        statement.refusal().isEmpty() ? localDbErrors::of(db, query) : localDbErrors::refused(db, statement.refusal());
    localDbBox::critical(QStringLiteral("dbQueryExec"), localDbMessage::headLf("dbQueryExec", __LINE__) +
                                                            QStringLiteral("Unable to execute query \n") +
                                                            QStringLiteral("SQL : ") + statement.shown() +
                                                            QStringLiteral("\n\n") +
                                                            localDbMessage::errorLines(errors) + QStringLiteral("\n"));
}

void observe(const localDbStatement& statement)
{
    if (statementObserver()) statementObserver()(statement.shown());
}

} // namespace

// Unregistered: warning, query untouched. Else the query is replaced by one on the
// connection (opened when closed) and the statement run; a failure shows the critical box.
bool localDbStatementExec(const std::u16string& connection, const localDbStatement& statement, QSqlQuery& query,
                          bool forwardOnly)
{
    const QString name = QString::fromStdU16String(connection);
    if (!connectionCheck(name)) return false;
    QSqlDatabase db = localDbConnection::database(name);
    query = QSqlQuery(db);
    query.setForwardOnly(forwardOnly);
    observe(statement);
    if (statement.run(query)) return true;
    failureShow(db, query, statement);
    localDbConnectionLostCheck(db, query.lastError());
    return false;
}

namespace {

// False once the connection was closed: Qt then finalized the statement behind the query.
bool statementPrepared(const QSqlQuery& query)
{
    const QVariant handle = query.result() != nullptr ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return true; // cannot tell
    return *static_cast<void* const*>(handle.constData()) != nullptr;
}

} // namespace

// A kept statement is reused while it belongs to the connection's driver and is still
// prepared; at most 16 are kept. Rows are read directly where the driver allows it.
localDbRows* localDbPreparedStatements::exec(const std::u16string& connection, const localDbStatement& statement)
{
    const QString name = QString::fromStdU16String(connection);
    if (!connectionCheck(name)) return nullptr;
    QSqlDatabase db = localDbConnection::database(name);
    auto found = kept.begin();
    while (found != kept.end() && !(found->sent == statement.sent() && found->query.driver() == db.driver())) ++found;
    if (found != kept.end() && !statementPrepared(found->query)) {
        kept.erase(found);
        found = kept.end();
    }
    observe(statement);
    bool prepared = true;
    if (found != kept.end()) {
        kept.splice(kept.begin(), kept, found);
    } else {
        kept.emplace_front(statement.sent(), db);
        if (kept.size() > 16) kept.pop_back();
        kept.front().query.setForwardOnly(true);
        prepared = statement.refusal().isEmpty() && kept.front().query.prepare(statement.sent());
    }
    kept_t& k = kept.front();
    const bool ran = prepared && ((directRead && k.rows.directStart(statement)) || k.rows.qtRun(statement));
    if (ran) return &k.rows;
    failureShow(db, k.query, statement);
    const QSqlError error = k.query.lastError();
    kept.pop_front(); // a failed statement is prepared afresh next time
    if (localDbDialect::of(db).connectionLost(error)) kept.clear(); // prepared on the lost session
    localDbConnectionLostCheck(db, error);
    return nullptr;
}

void localDbStatementObserverSet(std::function<void(const QString&)> observer)
{
    statementObserver() = std::move(observer);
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
    return userTableNamesGet(localDbConnection::database(name)).contains(wanted, Qt::CaseSensitive);
}

QStringList localDb::userTableNamesGet(const QSqlDatabase& db) { return localDbDialect::of(db).userTableNamesGet(db); }
