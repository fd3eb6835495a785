// Table structure: descriptions in column order with the key description, index names in
// code-unit order, key columns in index order, and names that need quoting.
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "database/localDb.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::masked;

namespace {

// Reads table and index structure through localDb and compares it with fixed expectations. The
// first two tests share the schema below, which mixes declared types, letter cases and names that
// need quotes. The last two break the connection or the file and follow the error into the message
// boxes. testDialogRecorder answers boxes from script and keeps them in shown, so the successful
// reads must leave shown empty.
const char* const schema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(20), name TEXT, price NUMERIC(10,2),"
    " qty INTEGER);"
    "CREATE INDEX b_idx ON goods (code);"
    "CREATE INDEX A_idx ON goods (name);"
    "CREATE INDEX a ON goods (price);"
    "CREATE INDEX two_cols ON goods (name, code);"
    "CREATE INDEX e_expr ON goods (lower(name));"
    "CREATE TABLE \"my table\" (ID INTEGER, \"the name\" CHAR(10));"
    "CREATE TABLE \"order\" (id INTEGER PRIMARY KEY, \"select\" INT);"
    "CREATE INDEX \"order by\" ON \"order\" (\"select\");"
    "CREATE VIEW cheap AS SELECT * FROM goods WHERE price < 10;";

// The part of a field description compared here; decimals are left out, so NUMERIC(10,2) is
// checked only for its 10.
struct shape {
    std::u16string name;
    std::u16string myType;
    int len;
    std::u16string sqlName;
};

std::vector<shape> shapesOf(const std::vector<localDbFieldDescription>& fds)
{
    std::vector<shape> shapes;
    for (const localDbFieldDescription& fd : fds) shapes.push_back({fd.name, fd.myType, fd.len, fd.sqlName});
    return shapes;
}

// Stands beside shape in the unnamed namespace so that argument-dependent lookup finds it when
// EXPECT_EQ compares the vectors; PrintTo is found the same way.
bool operator==(const shape& a, const shape& b)
{
    return a.name == b.name && a.myType == b.myType && a.len == b.len && a.sqlName == b.sqlName;
}

void PrintTo(const shape& s, std::ostream* os) { *os << u8(s.name) << "/" << u8(s.myType) << "/" << s.len; }

} // namespace

TEST(localDbStructure, descriptionsInColumnOrderWithTheKey)
{
    sqliteFixture db(schema);
    testDialogRecorder boxes;
    // The primary key comes back as INTEGER with length 18 and an empty sqlName, while the plain
    // INTEGER column qty becomes INT with 24. VARCHAR(20) turns into CHAR with 20, and TEXT into
    // an empty type with 255.
    EXPECT_EQ(shapesOf(localDb::dbtFieldsDescriptionsGet(db.connection(), u"goods")),
              (std::vector<shape>{{u"id", u"INTEGER", 18, u""},
                                  {u"code", u"CHAR", 20, u"code"},
                                  {u"name", u"", 255, u"name"},
                                  {u"price", u"NUMERIC", 10, u"price"},
                                  {u"qty", u"INT", 24, u"qty"}}));
    // This ID is no primary key and is expected as an ordinary INT of 24 with its sqlName filled
    // in.
    EXPECT_EQ(shapesOf(localDb::dbtFieldsDescriptionsGet(db.connection(), u"my table")),
              (std::vector<shape>{{u"ID", u"INT", 24, u"ID"}, {u"the name", u"CHAR", 10, u"the name"}}));
    EXPECT_EQ(shapesOf(localDb::dbtFieldsDescriptionsGet(db.connection(), u"order")),
              (std::vector<shape>{{u"id", u"INTEGER", 18, u""}, {u"select", u"INT", 24, u"select"}}));
    EXPECT_EQ(localDb::dbtFieldsDescriptionsGet(db.connection(), u"cheap").size(), 5u); // a view has columns too
    EXPECT_TRUE(localDb::dbtFieldsDescriptionsGet(db.connection(), u"nosuch").empty());
    // Quoted, the name cannot close the statement: unquoted it would read goods' columns.
    EXPECT_TRUE(localDb::dbtFieldsDescriptionsGet(db.connection(), u"goods) --").empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbStructure, indexNamesInCodeUnitOrderAndKeyColumnsInIndexOrder)
{
    sqliteFixture db(schema);
    testDialogRecorder boxes;
    // The schema creates b_idx before A_idx, so creation order would fail. By code units A (65)
    // sorts before a (97).
    EXPECT_EQ(localDb::dbtGetIdxNames(db.connection(), u"goods"),
              (std::vector<std::u16string>{u"A_idx", u"a", u"b_idx", u"e_expr", u"two_cols"}));
    // The index lists name before code, the reverse of the table's columns, so table order would
    // fail here.
    EXPECT_EQ(localDb::idxKeyFieldNamesGet(db.connection(), u"two_cols"),
              (std::vector<std::u16string>{u"name", u"code"}));
    // An expression has no column name; its place in the key is kept as an empty string, so the
    // result has one element and not none.
    EXPECT_EQ(localDb::idxKeyFieldNamesGet(db.connection(), u"e_expr"), (std::vector<std::u16string>{u""}));
    EXPECT_EQ(localDb::idxKeyFieldNamesGet(db.connection(), u"order by"), (std::vector<std::u16string>{u"select"}));
    EXPECT_TRUE(localDb::idxKeyFieldNamesGet(db.connection(), u"nosuch").empty());
    EXPECT_EQ(localDb::dbtGetIdxNames(db.connection(), u"order"), (std::vector<std::u16string>{u"order by"}));
    EXPECT_TRUE(localDb::dbtGetIdxNames(db.connection(), u"my table").empty());
    EXPECT_TRUE(localDb::dbtIdxExist(db.connection(), u"goods", u"A_idx"));
    // SQLite itself ignores letter case in index names, but this lookup does not.
    EXPECT_FALSE(localDb::dbtIdxExist(db.connection(), u"goods", u"a_idx"));
    EXPECT_FALSE(localDb::dbtIdxExist(db.connection(), u"my table", u"A_idx"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbStructure, unregisteredConnectionWarnsTwiceWithTheStatement)
{
    testDialogRecorder boxes;
    // Three calls with two boxes each need six answers: first the missing connection is reported,
    // then the caller reports its statement.
    boxes.script.assign(6, localDialogScripted::button(localDialogSeam::answerOk));
    EXPECT_TRUE(localDb::dbtFieldsDescriptionsGet(u"dbX", u"my table").empty());
    EXPECT_TRUE(localDb::idxKeyFieldNamesGet(u"dbX", u"a").empty());
    EXPECT_TRUE(localDb::dbtGetIdxNames(u"dbX", u"goods").empty());
    // Must stop here on a mismatch, since the loop below indexes all six entries.
    ASSERT_EQ(boxes.shown.size(), 6u);
    const struct {
        std::u16string title;
        std::string text;
    } expected[] = {
        {u"localDb::dbQueryExec()", "dbX not found!"},
        {u"dbtFieldsDescriptionsGet", "func: dbtFieldsDescriptionsGet\n file: ../lib/localDb\n line: N\n\n"
                                      "Ошибка при выполнении запроса: \n\nPRAGMA  table_info(\"my table\");"},
        {u"localDb::dbQueryExec()", "dbX not found!"},
        {u"idxKeyFieldNamesGet", "func: idxKeyFieldNamesGet\n file: ../lib/localDb\n line: N\n\n"
                                 "Ошибка при выполнении запроса: \n\nPRAGMA index_info(a)"},
        {u"localDb::dbQueryExec()", "dbX not found!"},
        {u"dbtGetIdxNames", "func: dbtGetIdxNames\n file: ../lib/localDb\n line: N\n\n"
                            "Ошибка при выполнении запроса: \n\nPRAGMA index_list(goods)"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(boxes.shown[i].kind, localDialogRequest::kindWarning);
        EXPECT_EQ(boxes.shown[i].title, expected[i].title);
        // Line numbers are masked to N, so moving code inside localDb does not break the
        // comparison.
        EXPECT_EQ(masked(u8(boxes.shown[i].text)), expected[i].text);
    }
}

TEST(localDbStructure, failingStatementThenTheCallersWarning)
{
    sqliteFixture db("");
    // The first bytes are no longer an SQLite header. The failure surfaces only when the statement
    // runs, which is why the critical box has the error under Query and leaves both Db texts
    // empty.
    textTest::fileBytesPut(db.path, std::string(4096, 'x')); // not an SQLite file
    testDialogRecorder boxes;
    boxes.script.assign(2, localDialogScripted::button(localDialogSeam::answerOk));
    EXPECT_TRUE(localDb::dbtFieldsDescriptionsGet(db.connection(), u"goods").empty());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(masked(u8(boxes.shown[0].text)), "func: dbQueryExec\n file: ../lib/localDb\n line: N\n\n"
                                               "Unable to execute query \n"
                                               "SQL : PRAGMA  table_info(goods);\n\n"
                                               "Db databaseText   : \n"
                                               "Db driverText     : \n"
                                               "Query databaseText: file is not a database\n"
                                               "Query  driverText : Unable to fetch row\n");
    // The caller adds its own box with the same statement and still returns an empty list.
    EXPECT_EQ(boxes.shown[1].kind, localDialogRequest::kindWarning);
    EXPECT_EQ(masked(u8(boxes.shown[1].text)), "func: dbtFieldsDescriptionsGet\n file: ../lib/localDb\n line: N\n\n"
                                               "Ошибка при выполнении запроса: \n\nPRAGMA  table_info(goods);");
}
