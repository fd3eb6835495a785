// Tests of QUERYTOVALUETABLE: columns named from the result (trimmed, upper-cased, FIELDn
// for a blank name), every cell a string, the 100-row cut, a statement without rows, the
// error table with its box, and a text of two statements refused whole.
#include <gtest/gtest.h>

#include "support/dataBaseScriptSupport.h"

using namespace dataBaseTest;

TEST(localDataBaseQuery, resultsAsTablesOfStrings)
{
    // In the first query the sixth column is named by two spaces, which trim to nothing, so it
    // becomes FIELD6 after its position; its cells keep both spaces. The repeated id stays as a
    // second ID column, and the empty price and qty of row 2 become empty strings. The cut leaves
    // 100 of the 250 rows, and the last one holds 200, as n is twice the id. An empty result drops
    // the columns too, yet ROWACTUALGET still answers 2.
    programsExpect({
        {"columns and cells",
         vtShow + connected +
             "t = CREATEOBJECT('VALUETABLE'); ? db.ЗАПРОСВТАБЛИЦУЗНАЧЕНИЙ('select id, 1+1, name,"
             " price, qty, \"  \", id as id from goods order by id', t); vtShow(t);",
         connectLines + "ИСТИНА\n"
                        "ID|1+1|NAME|PRICE|QTY|FIELD6|ID|\n"
                        "СТРОКА:1|СТРОКА:2|СТРОКА:Tea|СТРОКА:12.5|СТРОКА:3|СТРОКА:  |СТРОКА:1|\n"
                        "СТРОКА:2|СТРОКА:2|СТРОКА:O'Brien|СТРОКА:|СТРОКА:|СТРОКА:  |СТРОКА:2|\n"
                        "СТРОКА:3|СТРОКА:2|СТРОКА:Кофе|СТРОКА:7.25|СТРОКА:10|СТРОКА:  |СТРОКА:3|\n"},
        {"the 100-row cut",
         connected + "t = CREATEOBJECT('VALUETABLE'); ? db.QUERYTOVALUETABLE('select * from numbers', t);"
                     " ? t.ROWSCOUNT(); ? t.VALUEGET(100, 2);",
         connectLines + "ИСТИНА\n"
                        "100\n"
                        "200\n"},
        {"no rows: no columns; the old content gone, the current row kept",
         connected + "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('old'); t.ROWADD(); t.ROWADD(); t.ROWACTUALSET(2);"
                     " ? db.QUERYTOVALUETABLE('select * from goods where id > 5', t); ? t.COLUMNSCOUNT();"
                     " ? t.ROWSCOUNT(); ? t.ROWACTUALGET(); ? db.QUERYTOVALUETABLE('update goods set qty = qty', t);"
                     " ? t.COLUMNSCOUNT();",
         connectLines + "ИСТИНА\n"
                        "0\n"
                        "0\n"
                        "2\n"
                        "ИСТИНА\n"
                        "0\n"},
    });
}

TEST(localDataBaseQuery, aFailedStatementShowsItsBoxAndLeavesTheErrorTable)
{
    // The two statements fail at different levels. SQLite rejects the first as a syntax error. The
    // second is turned down by the driver for holding more than one statement, so SQLite itself
    // has no error to report and its text reads "not an error".
    const struct {
        const char* sql;
        std::string queryDatabaseText;
        std::string queryDriverText;
    } cases[] = {
        {"selec * from goods", "near \"selec\": syntax error", "Unable to execute statement"},
        {"select 1; drop table goods", "not an error", "Unable to execute multiple statements at a time"},
    };
    for (const auto& c : cases) {
        // Each case gets its own data file, so damage done by one statement could not reach the
        // next case.
        dataFile data;
        testDialogRecorder boxes;
        const scriptOutcome o =
            programRun(vtShow + connected + "t = CREATEOBJECT('VALUETABLE'); ? db.QUERYTOVALUETABLE('" + c.sql +
                           "', t); vtShow(t);",
                       data);
        // The error table has a fixed layout of six rows. The first TEXT cell is the number 0 and
        // the others are strings. Both Db texts are empty because the failure belongs to the
        // query, not to the connection.
        EXPECT_EQ(o.output, connectLines +
                                "ЛОЖЬ\n"
                                "TYPE|TEXT|\n"
                                "СТРОКА:Unable to execute query|ЧИСЛО:0|\n"
                                "СТРОКА:SQL : |СТРОКА:" +
                                std::string(c.sql) +
                                "|\n"
                                "СТРОКА:Db databaseText: |СТРОКА:|\n"
                                "СТРОКА:Db driverText: |СТРОКА:|\n"
                                "СТРОКА:Query databaseText: |СТРОКА:" +
                                c.queryDatabaseText +
                                "|\n"
                                "СТРОКА:Query  driverText: |СТРОКА:" +
                                c.queryDriverText + "|\n")
            << c.sql;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(boxes.shown[0].title, u"queryExecToValueTable");
        EXPECT_EQ(masked(shellTest::masked(u8(boxes.shown[0].text))),
                  "func: queryExecToValueTable\n file: ../lib/localDb\n line: N\n\nUnable to execute query \nSQL : '" +
                      std::string(c.sql) + "'\n\nDb databaseText   : \nDb driverText     : \nQuery databaseText: " +
                      c.queryDatabaseText + "\nQuery  driverText : " + c.queryDriverText + "\n");
        // All 3 rows must still be there: this fails if the DROP after the semicolon was run.
        EXPECT_EQ(data.file.cli("SELECT count(*) FROM goods;"), "3\n");
    }
}

// Guards against column lists remembered from an earlier run of the same query text on a
// connection that stays open.
TEST(localDataBaseQuery, seesAColumnThatAnotherConnectionAdded)
{
    dataFile data;
    testDialogRecorder boxes;
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    shellTest::coutCapture quiet;
    expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
    expressionTest::assign(context.get(), u"T", "CREATEOBJECT('VALUETABLE')");
    const char* const query = "DB.QUERYTOVALUETABLE('select * from goods where id = 3', T)";
    ASSERT_EQ(expressionTest::evaluate("DB.CONNECT()", context.get()).shown, "TRUE");
    // This first run matters: it lets the connection read the old layout of goods before the CLI,
    // a separate process, changes it.
    ASSERT_EQ(expressionTest::evaluate(query, context.get()).shown, "TRUE");
    data.file.cli("ALTER TABLE goods ADD COLUMN extra TEXT; UPDATE goods SET extra = 'new';");
    ASSERT_EQ(expressionTest::evaluate(query, context.get()).shown, "TRUE");
    // The five columns are id, name, price, qty and the new extra. The condition id = 3 leaves one
    // row, so its cells are read from row 1 under their upper-cased names.
    EXPECT_EQ(expressionTest::evaluate("T.COLUMNSCOUNT()", context.get()).shown, "5");
    EXPECT_EQ(expressionTest::evaluate("T.VALUEGET(1, 'EXTRA')", context.get()).shown, "\"new\"");
    EXPECT_EQ(expressionTest::evaluate("T.VALUEGET(1, 'NAME')", context.get()).shown, "\"Кофе\"");
}
