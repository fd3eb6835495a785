// What the database benchmarks share: a table of goods made by the sqlite3 CLI, wall times,
// percentiles, resident memory, and replaying recorded statements through the CLI.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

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

// The table of `rows` rows (at least `least`) in a temporary file, registered as the
// connection "dbBench"; false after a message when the CLI could not make it.
struct benchTable {
    QTemporaryDir folder;
    std::string path;
    std::string script; // where statements are recorded for the replay

    bool make(long rows, long least)
    {
        path = folder.filePath(QStringLiteral("bench.sqlite")).toStdString();
        script = folder.filePath(QStringLiteral("statements.sql")).toStdString();
        std::cout << "making " << rows << " rows with the sqlite3 CLI..." << std::endl;
        if (rows < least || !tableMake(path, rows)) {
            std::cerr << "the sqlite3 CLI could not make the table (at least " << least << " rows)" << std::endl;
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dbBench"));
        db.setDatabaseName(QString::fromStdString(path));
        return true;
    }
};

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

// The fastest of three CLI runs of the script on the file, its start-up subtracted.
inline replay_t cliReplay(const std::string& path, const std::string& script)
{
    const std::string cli = "sqlite3 -batch '" + path + "'";
    double startup = 1e9;
    double replay = 1e9;
    for (int round = 0; round < 3; ++round) {
        startup = std::min(startup, commandTimed(cli + " </dev/null >/dev/null"));
        replay = std::min(replay, commandTimed(cli + " <'" + script + "' >/dev/null"));
    }
    return {replay - startup, startup};
}

} // namespace benchDb
