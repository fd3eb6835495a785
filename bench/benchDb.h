// What the database benchmarks share: a table of goods made by the sqlite3 CLI or by a
// private PostgreSQL server, wall times, percentiles, resident memory, and replaying recorded
// statements through the engine's own CLI (sqlite3 or psql).
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "database/localDbConnection.h"
#include "database/localDbSql.h"

namespace benchDb {

typedef std::chrono::steady_clock clock_t_;

inline double secondsSince(clock_t_::time_point start)
{
    return std::chrono::duration<double>(clock_t_::now() - start).count();
}

// Resident memory in kB, from /proc/self/status.
inline long residentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs a shell command; its wall time in seconds, or -1 when it failed.
inline double commandTimed(const std::string& command)
{
    const clock_t_::time_point start = clock_t_::now();
    if (std::system(command.c_str()) != 0) return -1;
    return secondsSince(start);
}

// goods (id, parentid, code, descr) with `rows` rows and the index byParentCode, whose
// order is the order of the ids.
inline bool tableMake(const std::string& path, long rows)
{
    const std::string sql = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                            " CREATE TABLE goods (id INTEGER PRIMARY KEY, parentid INTEGER, code TEXT, descr TEXT);"
                            " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(rows) +
                            ") INSERT INTO goods SELECT i, i / 1000, printf('C%07d', i), 'item ' || i FROM n;"
                            " CREATE INDEX byParentCode ON goods (parentid, code); COMMIT;";
    return std::system(("sqlite3 -batch '" + path + "' \"" + sql + "\" >/dev/null").c_str()) == 0;
}

// The same table made by the server itself; psql is the server's CLI, run as the superuser
// "lumra" on the cluster's socket in folder.
inline std::string psqlOf(const std::string& folder, const std::string& database)
{
    return "psql -X -q -h '" + folder + "' -U lumra -d " + database;
}

inline bool serverTableMake(const std::string& folder, long rows)
{
    const std::string code = "'C' || lpad(i::text, greatest(7, length(i::text)), '0')"; // printf's %07d
    const std::string sql = "CREATE TABLE goods (id bigint PRIMARY KEY, parentid bigint, code text, descr text);"
                            " INSERT INTO goods SELECT i, i / 1000, " +
                            code + ", 'item ' || i FROM generate_series(1, " + std::to_string(rows) +
                            ") AS i; CREATE INDEX \\\"byParentCode\\\" ON goods (parentid, code); ANALYZE goods;";
    return std::system((psqlOf(folder, "postgres") + " -v ON_ERROR_STOP=1 -c 'CREATE DATABASE bench' >/dev/null").c_str()) == 0 &&
           std::system((psqlOf(folder, "bench") + " -v ON_ERROR_STOP=1 -c \"" + sql + "\" >/dev/null").c_str()) == 0;
}

// The table of `rows` rows (at least `least`) in a temporary SQLite file, or with server in a
// private PostgreSQL cluster that lives as long as this, registered as the connection
// "dbBench"; false after a message when it could not be made.
struct benchTable {
    QTemporaryDir folder;
    bool server = false;
    std::string path;   // the SQLite file, or the cluster's folder
    std::string script; // where statements are recorded for the replay
    std::string cli;    // the engine's CLI on the table, reading statements from its input

    benchTable() = default;
    benchTable(const benchTable&) = delete;
    benchTable& operator=(const benchTable&) = delete;
    ~benchTable()
    {
        if (server) std::system(("bash '" + clusterScript() + "' stop '" + path + "' >/dev/null").c_str());
    }

    bool make(long rows, long least, bool onServer)
    {
        script = folder.filePath(QStringLiteral("statements.sql")).toStdString();
        if (rows < least) {
            std::cerr << "at least " << least << " rows" << std::endl;
            return false;
        }
        if (onServer) return serverMake(rows);
        path = folder.filePath(QStringLiteral("bench.sqlite")).toStdString();
        cli = "sqlite3 -batch '" + path + "'";
        std::cout << "making " << rows << " rows with the sqlite3 CLI..." << std::endl;
        if (!tableMake(path, rows)) {
            std::cerr << "the sqlite3 CLI could not make the table" << std::endl;
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dbBench"));
        db.setDatabaseName(QString::fromStdString(path));
        return true;
    }

private:
    static std::string clusterScript() { return LOCAL_SOURCE_DIR "/tests/database/pgCluster.sh"; }

    bool serverMake(long rows)
    {
        path = "/tmp/lumra-pgbench-" + std::to_string(getpid()); // a short socket path
        server = true;
        cli = psqlOf(path, "bench");
        std::cout << "starting a private PostgreSQL cluster and making " << rows << " rows with generate_series..."
                  << std::endl;
        if (std::system(("bash '" + clusterScript() + "' start '" + path + "' >/dev/null").c_str()) != 0 ||
            !serverTableMake(path, rows)) {
            std::cerr << "the server could not make the table" << std::endl;
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("dbBench"));
        const QString text = QStringLiteral("postgresql://lumra@") +
                             QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(path))) +
                             QStringLiteral("/bench");
        return localDbConnection::serverOpen(db, text, QStringLiteral("bench"));
    }
};

// The engine the arguments name ("pg" first: the server) and the rows (the argument after it,
// else fallback).
inline bool serverArgument(int& argc, char**& argv)
{
    if (argc < 2 || std::string(argv[1]) != "pg") return false;
    --argc;
    ++argv;
    return true;
}

inline double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Writes every statement the database layer sends to a script file while it lives.
class statementRecorder {
public:
    explicit statementRecorder(const std::string& script) : out(script)
    {
        localDbStatementObserverSet([this](const QString& sql) {
            out << sql.toStdString() << (sql.endsWith(QLatin1Char(';')) ? "\n" : ";\n");
        });
    }
    ~statementRecorder() { localDbStatementObserverSet(nullptr); }
    statementRecorder(const statementRecorder&) = delete;
    statementRecorder& operator=(const statementRecorder&) = delete;

private:
    std::ofstream out;
};

struct replay_t {
    double seconds = 0; // the statements alone
    double startup = 0;
};

// The fastest of three CLI runs of the script, its start-up subtracted.
inline replay_t cliReplay(const benchTable& table)
{
    double startup = 1e9;
    double replay = 1e9;
    for (int round = 0; round < 3; ++round) {
        startup = std::min(startup, commandTimed(table.cli + " </dev/null >/dev/null"));
        replay = std::min(replay, commandTimed(table.cli + " <'" + table.script + "' >/dev/null"));
    }
    return {replay - startup, startup};
}

} // namespace benchDb
