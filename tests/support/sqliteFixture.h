// SQLite fixtures of the database tests: a file made from SQL text by the sqlite3 CLI, a
// QSQLITE connection registered on it, the CLI reading results back, and the statements
// that failure warnings showed. A missing CLI fails the test.
#pragma once
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <string>
#include <vector>

#include "support/dialogRecorder.h"
#include "support/test_stringSupport.h"

class sqliteFixture {
public:
    // Makes the file from sql and registers the connection `name` on it.
    explicit sqliteFixture(const std::string& sql, const QString& name = QStringLiteral("dbTest"))
        : path(folder / "test.sqlite"), connectionName(name)
    {
        cli(sql);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QString::fromStdString(path));
        if (db.open()) QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=OFF")); // no fsync: tests stay fast
    }
    ~sqliteFixture()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    sqliteFixture(const sqliteFixture&) = delete;
    sqliteFixture& operator=(const sqliteFixture&) = delete;

    std::u16string connection() const { return connectionName.toStdU16String(); }
    const QString& connectionQt() const { return connectionName; }

    // Runs sql (dot commands allowed) through the CLI on the file; its standard output.
    // A failing run fails the test.
    std::string cli(const std::string& sql) const
    {
        int status = -1;
        const std::string out =
            textTest::commandRun("sqlite3 -batch -bail '" + path + "'", "PRAGMA synchronous=OFF;\n" + sql, &status);
        EXPECT_EQ(status, 0) << "sqlite3 failed (is the CLI installed?) on: " << sql;
        return out;
    }
    // The file's whole schema and data, as the CLI dumps it.
    std::string dump() const { return cli(".dump\n"); }
    // The stored CREATE statement of a table, view, index or trigger, with a line feed.
    std::string schemaOf(std::string name) const
    {
        for (std::size_t at = name.find('\''); at != std::string::npos; at = name.find('\'', at + 2))
            name.insert(at, 1, '\'');
        return cli("SELECT sql FROM sqlite_master WHERE name = '" + name + "';");
    }

    textTest::tempFolder folder;
    const std::string path;

private:
    const QString connectionName;
};

// The statements of the warnings "Ошибка при выполнении запроса" the boxes showed, in order:
// what a search or refill sent when every statement failed.
inline std::vector<std::string> failedStatementsOf(const testDialogRecorder& boxes)
{
    std::vector<std::string> statements;
    const std::string marker = "Ошибка при выполнении запроса: \n\n";
    for (const localDialogRequest& r : boxes.shown) {
        const std::string text = u8(r.text);
        const std::size_t at = text.find(marker);
        if (r.kind == localDialogRequest::kindWarning && at != std::string::npos)
            statements.push_back(text.substr(at + marker.size()));
    }
    return statements;
}
