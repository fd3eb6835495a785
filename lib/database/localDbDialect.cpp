// The dialect seam's choice by driver, the current dialect of the thread, and the parts the
// engines share.
#include "database/localDbDialect.h"

#include <QSqlDriver>

#include "database/localDbConnection.h"

namespace {

// Null while no localDbDialectScope is alive on this thread; current() then answers SQLite. Being
// thread_local, a scope opened on one thread leaves the choice of the others alone.
thread_local const localDbDialect* currentDialect = nullptr;

} // namespace

const localDbDialect& localDbDialect::of(const QSqlDriver* driver)
{
    if (driver != nullptr && driver->dbmsType() == QSqlDriver::PostgreSQL) return postgresql();
    return sqlite();
}

const localDbDialect& localDbDialect::of(const QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QPSQL")) return postgresql();
    return sqlite();
}

const localDbDialect& localDbDialect::current() { return currentDialect != nullptr ? *currentDialect : sqlite(); }

std::vector<localDbStatement>
localDbDialect::afterCreate(const std::u16string&, const std::vector<std::pair<std::u16string, QString>>&) const
{
    return {};
}

void localDbDialect::keySequenceCatchUp(const QSqlDatabase&, const std::u16string&) const {}

QString localDbDialect::orderDirection(bool forward, bool) const
{
    // The NULL flag is ignored here, since SQLite already sorts NULL first ascending and last
    // descending.
    return forward ? QStringLiteral(" asc ") : QStringLiteral(" desc ");
}

void localDbConnectionLostCheck(QSqlDatabase& db, const QSqlError& error)
{
    // Copies of a QSqlDatabase share one connection, so this closes it for every holder.
    if (db.isOpen() && localDbDialect::of(db).connectionLost(error)) db.close();
}

localDbDialectScope::localDbDialectScope(const QSqlDatabase& db) : before(currentDialect)
{
    currentDialect = &localDbDialect::of(db);
}

localDbDialectScope::localDbDialectScope(const QString& connection)
    : localDbDialectScope(QSqlDatabase::database(connection, false))
{
}

localDbDialectScope::localDbDialectScope(const std::u16string& connection)
    : localDbDialectScope(QString::fromStdU16String(connection))
{
}

// Nested scopes must end in reverse order, or a stale choice comes back.
localDbDialectScope::~localDbDialectScope() { currentDialect = before; }

bool localDbWordIs(const std::u16string& word)
{
    if (word.empty()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        const bool letter = c == u'_' || QChar::isLetter(c);
        const bool digit = c >= u'0' && c <= u'9';
        // "a1" passes and "1a" fails. Testing single UTF-16 units refuses letters stored as
        // surrogate pairs.
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}
