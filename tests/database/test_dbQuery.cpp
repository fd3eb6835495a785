// Query execution on named connections: dbQueryExec's boxes (compared whole), the query
// left untouched on an unregistered connection, and which tables dbTableExist sees.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "database/localDb.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::masked;

namespace {

// AUTOINCREMENT makes SQLite create its own table sqlite_sequence, which the last test needs. The
// view, the name with a blank and the Cyrillic name are there for the same test.
const char* const schema = "CREATE TABLE Clients (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
                           "INSERT INTO Clients (name) VALUES ('Ann'), ('Bob');"
                           "CREATE TABLE \"my table\" (x);"
                           "CREATE TABLE товары (цена NUMERIC);"
                           "CREATE VIEW clientNames AS SELECT name FROM Clients;";

std::string text8(const std::u16string& s) { return u8(s); }

} // namespace

TEST(localDbQuery, runsOnTheNamedConnection)
{
    sqliteFixture db(schema);
    testDialogRecorder boxes;
    QSqlQuery query;
    ASSERT_TRUE(localDb::dbQueryExec(db.connection(), u"SELECT name FROM Clients ORDER BY id", query));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("Ann"));
    // An update that matches no row still counts as executed. It reuses the query, whose earlier
    // rows are gone afterwards, so next() finds nothing.
    EXPECT_TRUE(localDb::dbQueryExec(db.connection(), u"UPDATE Clients SET name='x' WHERE id=99", query));
    EXPECT_FALSE(query.next());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbQuery, unregisteredConnectionWarnsAndLeavesTheQuery)
{
    sqliteFixture db(schema);
    QSqlQuery query;
    // The query holds an open result before the failing calls; only that way can the test see
    // whether they touch it.
    ASSERT_TRUE(localDb::dbQueryExec(db.connection(), u"SELECT name FROM Clients ORDER BY id", query));
    testDialogRecorder boxes;
    boxes.script = {localDialogScripted::button(localDialogSeam::answerOk),
                    localDialogScripted::button(localDialogSeam::answerOk)};
    EXPECT_FALSE(localDb::dbQueryExec(u"dbX", u"DELETE FROM Clients", query));
    // dbTableExist checks the connection itself and shows its own box, with another title and text
    // than dbQueryExec. Two boxes in total show that it does not go on to run a statement through
    // dbQueryExec as well.
    EXPECT_FALSE(localDb::dbTableExist(u"dbX", u"Clients"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindWarning);
    EXPECT_EQ(boxes.shown[0].title, u"localDb::dbQueryExec()");
    EXPECT_EQ(boxes.shown[0].text, u"dbX not found!");
    EXPECT_EQ(boxes.shown[1].kind, localDialogRequest::kindWarning);
    EXPECT_EQ(boxes.shown[1].title, u"localDb::dbTableExist");
    EXPECT_EQ(boxes.shown[1].text, u"Db 'dbX' not found!");
    ASSERT_TRUE(query.next()); // still the earlier result
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("Ann"));
    // Both rows are still in the file, so the DELETE was not run on some other open connection
    // instead.
    EXPECT_EQ(db.cli("SELECT count(*) FROM Clients;"), "2\n");
}

TEST(localDbQuery, failingStatementShowsItsBoxWhole)
{
    sqliteFixture db(schema);
    testDialogRecorder boxes;
    QSqlQuery query;
    EXPECT_FALSE(localDb::dbQueryExec(db.connection(), u"SELECT * FROM nosuch", query));
    // An empty statement is a failure too, not a call that does nothing.
    EXPECT_FALSE(localDb::dbQueryExec(db.connection(), u"", query));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(boxes.shown[0].title, u"dbQueryExec");
    // The line number is masked so that edits to the library don't break the comparison. The two
    // Db lines are empty because the error belongs to the query and not to the connection.
    EXPECT_EQ(masked(text8(boxes.shown[0].text)), "func: dbQueryExec\n"
                                                  " file: ../lib/localDb\n"
                                                  " line: N\n"
                                                  "\n"
                                                  "Unable to execute query \n"
                                                  "SQL : SELECT * FROM nosuch\n"
                                                  "\n"
                                                  "Db databaseText   : \n"
                                                  "Db driverText     : \n"
                                                  "Query databaseText: no such table: nosuch\n"
                                                  "Query  driverText : Unable to execute statement\n");
    // With an empty statement the SQL line stays in the box with nothing after its colon.
    EXPECT_NE(text8(boxes.shown[1].text).find("\nSQL : \n\n"), std::string::npos);
}

TEST(localDbQuery, tableExistSeesUserTablesOnly)
{
    sqliteFixture db(schema);
    testDialogRecorder boxes;
    // Names must match in case, although SQLite itself would accept clients for Clients in a
    // statement. Views and SQLite's own tables count as absent.
    const struct {
        std::u16string name;
        bool exists;
    } cases[] = {
        {u"Clients", true},          {u"clients", false},       {u"CLIENTS", false},
        {u"my table", true},         {u"товары", true},         {u"clientNames", false}, // a view
        {u"sqlite_sequence", false}, {u"sqlite_master", false}, {u"nosuch", false},
    };
    for (const auto& c : cases) EXPECT_EQ(localDb::dbTableExist(db.connection(), c.name), c.exists) << u8(c.name);
    // This shows that sqlite_sequence really is in the file, so the false expected for it above
    // comes from leaving out SQLite's own tables and not from a missing one.
    EXPECT_EQ(db.cli("SELECT count(*) FROM sqlite_master WHERE name='sqlite_sequence';"), "1\n");
    EXPECT_TRUE(boxes.shown.empty());
}
