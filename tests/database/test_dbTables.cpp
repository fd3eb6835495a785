// Table operations on sqlite3-made files, checked with the CLI: creating (declared types
// kept, names quoted, types checked), the free temporary name, copying in one transaction,
// and dropping and renaming with every box compared.
#include <gtest/gtest.h>

#include "database/localDb.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::coutCapture;
using shellTest::masked;

namespace {

// Calls localDb's table and index operations on a fixture's SQLite file, then checks return
// values, message boxes, printed text and what the file holds. The file is read back through the
// fixture's cli, dump and schemaOf rather than through localDb, so a wrong result cannot hide
// behind the code that made it. Boxes are recorded in call order, so a test's calls and its
// expected list must be changed together. Several failure tests compare dumps taken before and
// after.
const char* const goodsSchema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(20), name TEXT, price NUMERIC(10,2),"
    " qty INTEGER);"
    "INSERT INTO goods (code, name, price, qty) VALUES ('A1', 'Чай', 1234567.89, 3), ('B2', NULL, 0.5, NULL),"
    " ('C3', 'O''Brien', NULL, 3000000000);"
    "CREATE TABLE \"my table\" (x);"
    "CREATE TABLE \"order\" (id INTEGER PRIMARY KEY, \"select\" INT);"
    "CREATE INDEX \"order by\" ON \"order\" (\"select\");";

// typeof is selected beside the values because 3 and '3', or NULL and an empty text, can print
// alike. The rows of goods make use of this: they hold NULLs, a quote in O'Brien, and 3000000000,
// which does not fit a signed 32-bit integer.
const char* const rowsQuery = "SELECT id, code, typeof(code), name, typeof(name), price, typeof(price), qty,"
                              " typeof(qty) FROM %s ORDER BY id;";

// The table name replaces %s as it stands, so a name with a space must arrive already quoted.
std::string rowsOf(const sqliteFixture& db, const std::string& table)
{
    std::string sql = rowsQuery;
    return db.cli(sql.replace(sql.find("%s"), 2, table));
}

// Fields without a length use the two-argument constructor of localDbFieldDescription directly
// instead.
localDbFieldDescription fd(const std::u16string& name, const std::u16string& type, int len, int dec = 0)
{
    return localDbFieldDescription(name, type, len, dec);
}

struct boxSeen {
    localDialogRequest::kind_t kind;
    std::u16string title;
    std::string text; // line numbers masked
};

// The size check comes first because the loop indexes shown by the expected count; a failed ASSERT
// leaves only this helper, not the calling test. Titles are compared as UTF-8 so that a failure
// prints readably.
void boxesExpect(const testDialogRecorder& boxes, const std::vector<boxSeen>& expected)
{
    ASSERT_EQ(boxes.shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Adds the position of the box to a failure message.
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes.shown[i].kind, expected[i].kind);
        EXPECT_EQ(u8(boxes.shown[i].title), u8(expected[i].title));
        EXPECT_EQ(masked(u8(boxes.shown[i].text)), expected[i].text);
    }
}

// Replaces whatever script was set before with n Ok answers.
void okScripted(testDialogRecorder& boxes, std::size_t n)
{
    boxes.script.assign(n, localDialogScripted::button(localDialogSeam::answerOk));
}

// Head of the messages with HTML line breaks; headLf gives the same head with plain line ends. One
// function may use both: idxDelete reports a statement's outcome with plain lines and a missing
// database with BR.
const std::string headBr(const std::string& func)
{
    return "func: " + func + "<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>";
}

const std::string headLf(const std::string& func) { return "func: " + func + "\n file: ../lib/localDb\n line: N\n\n"; }

} // namespace

TEST(localDbTables, createWritesTheKeyQuotedNamesAndTypes)
{
    // The lower-case id field adds no second column, since the key id is written in any case. INT
    // with 5 would give INT(5), but a length of 0 leaves plain INT, and note has no type, so its
    // 255 is dropped too. Decimals appear only when not zero: 12 and 2 give NUMERIC(12,2), while
    // 10 and 0 further down give NUMERIC(10).
    const localDbFieldDescriptions goodsFds = {fd(u"id", u"INT", 5),
                                               fd(u"CODE", u"CHAR", 10),
                                               fd(u"NAME", u"CHAR", 50),
                                               fd(u"PRICE", u"NUMERIC", 12, 2),
                                               fd(u"note", u"", 255),
                                               fd(u"flag", u"INT", 0),
                                               localDbFieldDescription(u"descr", u"TEXT"),
                                               localDbFieldDescription(u"n", u"INTEGER")};
    // An empty field list still gives a table with the key. Cyrillic names stay bare, and a quote
    // inside a name is doubled.
    const struct {
        std::u16string table;
        localDbFieldDescriptions fds;
        std::string schema;
    } cases[] = {
        {u"T", goodsFds,
         "CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT , CODE CHAR(10), NAME CHAR(50), PRICE NUMERIC(12,2),"
         " note, flag INT, descr TEXT, n INTEGER);"},
        {u"E", {}, "CREATE TABLE E (id INTEGER PRIMARY KEY AUTOINCREMENT );"},
        {u"my table",
         {fd(u"the name", u"CHAR", 10), fd(u"order", u"INT", -1)},
         "CREATE TABLE \"my table\" (id INTEGER PRIMARY KEY AUTOINCREMENT , \"the name\" CHAR(10), \"order\" INT);"},
        {u"a\"b",
         {fd(u"q\"uote", u"CHAR", 5)},
         "CREATE TABLE \"a\"\"b\" (id INTEGER PRIMARY KEY AUTOINCREMENT , \"q\"\"uote\" CHAR(5));"},
        {u"товары",
         {fd(u"цена", u"NUMERIC", 10)},
         "CREATE TABLE товары (id INTEGER PRIMARY KEY AUTOINCREMENT , цена NUMERIC(10));"},
    };
    // One file serves all cases and the tables pile up in it, so a new case needs a table name of
    // its own.
    sqliteFixture db("");
    testDialogRecorder boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.table));
        // Made anew for each case, so the comparison sees only this statement.
        coutCapture out;
        EXPECT_TRUE(localDb::dbtCreate(db.connection(), c.table, c.fds));
        EXPECT_EQ(masked(out.str()), "func: dbtCreate file: ../lib/localDb line: N\nsqlCommand= '" + c.schema + "'\n");
        EXPECT_EQ(db.schemaOf(u8(c.table)), c.schema.substr(0, c.schema.size() - 1) + "\n"); // stored without ";"
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbTables, createFailures)
{
    sqliteFixture db(goodsSchema);
    const std::string before = db.dump();
    testDialogRecorder boxes;
    okScripted(boxes, 2);
    coutCapture out;
    EXPECT_FALSE(localDb::dbtCreate(u"dbX", u"T", {}));
    EXPECT_FALSE(localDb::dbtCreate(db.connection(), u"goods", {}));
    EXPECT_EQ(out.str(), ""); // nothing printed before a refused check
    {
        // A capture of its own keeps this call's text apart from the check above.
        coutCapture failed;
        // Only lower-case id is taken for the key. ID is sent as a second column, and SQLite,
        // which ignores letter case in column names, refuses it.
        EXPECT_FALSE(localDb::dbtCreate(db.connection(), u"T", {fd(u"ID", u"INT", 5)})); // id twice
        EXPECT_EQ(masked(failed.str()),
                  "func: dbtCreate file: ../lib/localDb line: N\n"
                  "sqlCommand= 'CREATE TABLE T (id INTEGER PRIMARY KEY AUTOINCREMENT , ID INT(5));'\n"
                  "func: dbtCreate file: ../lib/localDb line: N\n"
                  "dbMain.lastError().databaseText() = ''\n"
                  "dbMain.lastError().driverText() = ''\n"
                  "query.lastError().databaseText() = 'duplicate column name: ID'\n"
                  "query.lastError().driverText() = 'Unable to execute statement'\n");
    }
    // This type text would close the column list and add a DROP. It is checked together with its
    // length, as the (5) in the message shows, and the statement is not sent.
    EXPECT_FALSE(localDb::dbtCreate(db.connection(), u"U", {fd(u"x", u"CHAR); DROP TABLE goods; --", 5)}));
    boxesExpect(boxes, {{localDialogRequest::kindWarning, u"dbtCreate", headBr("dbtCreate") + "БД dbXnot found!"},
                        {localDialogRequest::kindWarning, u"dbtCreate",
                         headBr("dbtCreate") + "Table goods alredy exist in dbTest!"},
                        {localDialogRequest::kindCritical, u"dbtCreate",
                         " Unable to create a table \n\n\nduplicate column name: ID\nUnable to execute statement\n"},
                        {localDialogRequest::kindCritical, u"dbtCreate",
                         " Unable to create a table \n\n\nField x: 'CHAR); DROP TABLE goods; --(5)' is no type\n"
                         "Statement not sent\n"}});
    // Covers all four refusals at once, including the DROP inside the field type: goods must still
    // be there with its rows.
    EXPECT_EQ(db.dump(), before);
}

TEST(localDbTables, temporaryNameFreeInAnyLetterCase)
{
    // The objects block the candidates for T one after another: T1 as a table, t2 in the other
    // letter case, T3 as a view and t4 as an index, so T5 is the first free name.
    sqliteFixture db("CREATE TABLE T (a); CREATE TABLE T1 (a); CREATE TABLE t2 (a); CREATE VIEW T3 AS SELECT 1;"
                     "CREATE INDEX t4 ON T (a); CREATE TABLE tmp1 (a);");
    testDialogRecorder boxes;
    EXPECT_EQ(localDb::dbtTmpNameGet(db.connection(), u"T"), u"T5");
    // A number is added even though x itself is free.
    EXPECT_EQ(localDb::dbtTmpNameGet(db.connection(), u"x"), u"x1");
    // An empty base counts from tmp; tmp1 is taken, which leaves tmp2.
    EXPECT_EQ(localDb::dbtTmpNameGet(db.connection(), u""), u"tmp2");
    EXPECT_TRUE(boxes.shown.empty());
    okScripted(boxes, 1);
    // With an unknown connection the first candidate is still returned, after one warning.
    EXPECT_EQ(localDb::dbtTmpNameGet(u"dbX", u"T"), u"T1");
    boxesExpect(boxes, {{localDialogRequest::kindWarning, u"localDb::dbTableExist", "Db 'dbX' not found!"}});
}

TEST(localDbTables, copyKeepsStructureRowsAndIds)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    coutCapture out;
    ASSERT_TRUE(localDb::dbtCopy(db.connection(), u"goods", u"goods copy"));
    // The copy keeps VARCHAR(20) and TEXT as declared, although the field descriptions report CHAR
    // and an empty type for them. A copy built from those descriptions alone would fail here.
    EXPECT_EQ(db.schemaOf("goods copy"),
              "CREATE TABLE \"goods copy\" (id INTEGER PRIMARY KEY AUTOINCREMENT , code VARCHAR(20), name TEXT,"
              " price NUMERIC(10,2), qty INTEGER)\n");
    // The ids match as well, because the copy statement names id in both column lists.
    EXPECT_EQ(rowsOf(db, "\"goods copy\""), rowsOf(db, "goods"));
    const std::string printed = masked(out.str());
    // The 45 counts bytes, not letters: 43 for the ASCII line with its line end, plus two for the
    // Cyrillic letter in UTF-8.
    EXPECT_EQ(printed.substr(0, 45), "func: dbtCopy file: ../lib/localDb line: N\nс");
    EXPECT_NE(printed.find("func: dbtAppendFromDbt file: ../lib/localDb line: N\n"
                           "sqlCommand= 'INSERT INTO \"goods copy\" (id,code,name,price,qty ) SELECT"
                           " id,code,name,price,qty FROM goods;'\n"),
              std::string::npos);

    // Without an id the target numbers the rows itself.
    ASSERT_TRUE(localDb::dbtCopy(db.connection(), u"my table", u"order 2"));
    // The table was empty when copied, so this row can reach order 2 only through the append
    // below, where it gets the number 1.
    db.cli("INSERT INTO \"my table\" VALUES ('late');");
    // Target first, then source, then the columns to fill.
    EXPECT_TRUE(localDb::dbtAppendFromDbt(db.connection(), u"order 2", u"my table", u"x"));
    EXPECT_EQ(db.cli("SELECT id, x FROM \"order 2\";"), "1|late\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbTables, failedCopyLeavesNoTarget)
{
    // src holds id 1 twice, which its plain INT column allows but the primary key of a copy does
    // not. The ID of twin collides with the key that a copy adds.
    sqliteFixture db("CREATE TABLE src (id INT, x TEXT); INSERT INTO src VALUES (1, 'a'), (1, 'b');"
                     "CREATE TABLE twin (ID INT, x);");
    const std::string before = db.dump();
    testDialogRecorder boxes;
    okScripted(boxes, 7);
    coutCapture out;
    // The target is created before its rows are copied, so dst already exists when this fails. The
    // transaction must take it away again, or the next copy to dst would be refused as existing
    // and the dumps would differ.
    EXPECT_FALSE(localDb::dbtCopy(db.connection(), u"src", u"dst"));  // the copy breaks the key
    // Gives two boxes: dbtCreate reports SQLite's error, then dbtCopy adds that dst was not
    // created. The failed row copy above shows only one.
    EXPECT_FALSE(localDb::dbtCopy(db.connection(), u"twin", u"dst")); // ID beside the key: not created
    EXPECT_FALSE(localDb::dbtCopy(db.connection(), u"src", u"src"));
    EXPECT_FALSE(localDb::dbtCopy(db.connection(), u"nosuch", u"dst"));
    EXPECT_FALSE(localDb::dbtCopy(u"dbX", u"src", u"dst"));
    EXPECT_EQ(db.dump(), before);
    boxesExpect(boxes,
                {{localDialogRequest::kindCritical, u"dbtAppendFromDbt",
                  " Unable to create a table \n\n\nUNIQUE constraint failed: dst.id\nUnable to fetch row\n"},
                 {localDialogRequest::kindCritical, u"dbtCreate",
                  " Unable to create a table \n\n\nduplicate column name: ID\nUnable to execute statement\n"},
                 {localDialogRequest::kindWarning, u"dbtCopy", headBr("dbtCopy") + "Table dst in dbTest not created!"},
                 {localDialogRequest::kindWarning, u"dbtCopy", headBr("dbtCopy") + "Table src alredy exist in dbTest!"},
                 {localDialogRequest::kindWarning, u"dbtCopy", headBr("dbtCopy") + "Table nosuch not found in dbTest!"},
                 {localDialogRequest::kindWarning, u"dbtCopy", headBr("dbtCopy") + "БД dbXnot found!"}});
}

TEST(localDbTables, appendFromDbtChecksItsTables)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    okScripted(boxes, 3);
    // The missing table is the target here and the source in the next call; either one stops the
    // append with a single box that names it.
    EXPECT_FALSE(localDb::dbtAppendFromDbt(db.connection(), u"nosuch", u"goods", u"id"));
    EXPECT_FALSE(localDb::dbtAppendFromDbt(db.connection(), u"goods", u"nosuch", u"id"));
    EXPECT_FALSE(localDb::dbtAppendFromDbt(u"dbX", u"goods", u"goods", u"id"));
    boxesExpect(boxes, {{localDialogRequest::kindWarning, u"dbtAppendFromDbt",
                         headBr("dbtAppendFromDbt") + "Table nosuch not found in dbTest!"},
                        {localDialogRequest::kindWarning, u"dbtAppendFromDbt",
                         headBr("dbtAppendFromDbt") + "Table nosuch not found in dbTest!"},
                        {localDialogRequest::kindWarning, u"dbtAppendFromDbt",
                         headBr("dbtAppendFromDbt") + "БД dbXnot found!"}});
}

TEST(localDbTables, dropAndRenameWithTheirBoxes)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    okScripted(boxes, 14);
    // Success shows a box too, so every call in this test leaves at least one entry in the list
    // below.
    EXPECT_TRUE(localDb::dbtRename(db.connection(), u"my table", u"your table"));
    EXPECT_FALSE(localDb::dbtRename(db.connection(), u"my table", u"x"));
    // The new name is taken by the table itself, and this is refused like any other existing name.
    EXPECT_FALSE(localDb::dbtRename(db.connection(), u"goods", u"goods"));
    EXPECT_TRUE(localDb::dbtDelete(db.connection(), u"your table"));
    // The table name is matched by exact letter case, although SQLite would accept Goods for
    // goods, so goods must survive this call.
    EXPECT_FALSE(localDb::dbtDelete(db.connection(), u"Goods"));
    EXPECT_TRUE(localDb::idxDelete(db.connection(), u"order by"));
    // A missing index is not noticed beforehand as a missing table is: the drop is sent, SQLite
    // refuses it, and two boxes follow instead of one.
    EXPECT_FALSE(localDb::idxDelete(db.connection(), u"order by"));
    EXPECT_FALSE(localDb::dbtDelete(u"dbX", u"goods"));
    EXPECT_FALSE(localDb::idxDelete(u"dbX", u"a"));
    EXPECT_FALSE(localDb::dbtRename(u"dbX", u"goods", u"b"));
    // sqlite_sequence is SQLite's own table, made because goods has an AUTOINCREMENT key.
    EXPECT_EQ(db.cli("SELECT name FROM sqlite_master ORDER BY name;"), "goods\norder\nsqlite_sequence\n");
    boxesExpect(
        boxes,
        {{localDialogRequest::kindInformation, u"dbtRename",
          headBr("dbtRename") + " Table  my table renamed to  your table in dbTest successfully!"},
         {localDialogRequest::kindWarning, u"dbtRename", headBr("dbtRename") + "Table my table not exist in dbTest!"},
         {localDialogRequest::kindWarning, u"dbtRename", headBr("dbtRename") + "Table goods already exist in dbTest!"},
         {localDialogRequest::kindInformation, u"dbtDelete",
          headBr("dbtDelete") + " Table your table from dbTest deleted successfully  !"},
         {localDialogRequest::kindWarning, u"dbtDelete", headBr("dbtDelete") + "Table Goods not exist in dbTest!"},
         {localDialogRequest::kindWarning, u"idxDelete", headLf("idxDelete") + "Индекс order by удалён! "},
         {localDialogRequest::kindCritical, u"dbQueryExec",
          headLf("dbQueryExec") + "Unable to execute query \nSQL : drop index \"order by\";\n\n"
                                  "Db databaseText   : \nDb driverText     : \n"
                                  "Query databaseText: no such index: order by\n"
                                  "Query  driverText : Unable to execute statement\n"},
         {localDialogRequest::kindWarning, u"idxDelete",
          headLf("idxDelete") + "Ошибка при выполнении запроса: \n\ndrop index \"order by\";"},
         {localDialogRequest::kindWarning, u"dbtDelete", headBr("dbtDelete") + "database dbX not found!"},
         {localDialogRequest::kindWarning, u"idxDelete", headBr("idxDelete") + "database dbX not found!"},
         {localDialogRequest::kindWarning, u"dbtRename", headBr("dbtRename") + "database dbX not found!"}});
}

TEST(localDbTables, failedDropAndRenameShowTwoBoxes)
{
    sqliteFixture db("CREATE TABLE a (x); CREATE TABLE b (x);");
    {
        // A second connection to the same file that may only read. The tables are still found
        // through it, so the checks before the statement pass and it is SQLite's refusal that gets
        // reported.
        QSqlDatabase readOnly = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dbReadOnly"));
        readOnly.setDatabaseName(QString::fromStdString(db.path));
        // Connect options count only when the connection is opened, so they are set before its
        // first use.
        readOnly.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        testDialogRecorder boxes;
        okScripted(boxes, 4);
        EXPECT_FALSE(localDb::dbtRename(u"dbReadOnly", u"a", u"c"));
        EXPECT_FALSE(localDb::dbtDelete(u"dbReadOnly", u"b"));
        // Each call gives a pair: the failed query's box first, then the caller's own.
        ASSERT_EQ(boxes.shown.size(), 4u);
        EXPECT_EQ(boxes.shown[0].title, u"dbQueryExec");
        EXPECT_NE(u8(boxes.shown[0].text).find("attempt to write a readonly database"), std::string::npos);
        EXPECT_EQ(boxes.shown[1].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(masked(u8(boxes.shown[1].text)),
                  headBr("dbtRename") + " Unable to rename a table  a to  c in dbReadOnly!");
        EXPECT_EQ(boxes.shown[2].title, u"dbQueryExec");
        EXPECT_EQ(boxes.shown[3].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(masked(u8(boxes.shown[3].text)),
                  headBr("dbtDelete") + " Unable to delete a table  b from dbReadOnly!");
        readOnly.close();
    }
    // Qt expects no QSqlDatabase object of a connection to be alive when it is removed; the block
    // above ends the life of readOnly first.
    QSqlDatabase::removeDatabase(QStringLiteral("dbReadOnly"));
    EXPECT_EQ(db.cli("SELECT name FROM sqlite_master ORDER BY name;"), "a\nb\n");
}

TEST(localDbTables, askingFirstSendsNothingUnlessOk)
{
    sqliteFixture db(goodsSchema);
    const std::string before = db.dump();
    testDialogRecorder boxes;
    // One answer per box. The first three do not agree, answerNone being neither Ok nor Cancel.
    // The fourth accepts the index question and the fifth answers idxDelete's own report, so the
    // last call uses two.
    boxes.script = {localDialogScripted::cancel(), localDialogScripted::button(localDialogSeam::answerNone),
                    localDialogScripted::cancel(), localDialogScripted::button(localDialogSeam::answerOk),
                    localDialogScripted::button(localDialogSeam::answerOk)};
    EXPECT_FALSE(localDb::dbtDeleteAfterAnswer(db.connection(), u"goods"));
    EXPECT_FALSE(localDb::dbtDeleteAfterAnswer(db.connection(), u"goods"));
    EXPECT_FALSE(localDb::idxDeleteAfterAnswer(db.connection(), u"order by"));
    // Compared before the accepted call, since that one changes the file.
    EXPECT_EQ(db.dump(), before);
    EXPECT_TRUE(localDb::idxDeleteAfterAnswer(db.connection(), u"order by"));
    ASSERT_EQ(boxes.shown.size(), 5u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindQuestion);
    EXPECT_EQ(boxes.shown[0].title, u"localDb::dbtDeleteAfterAnswer");
    EXPECT_EQ(boxes.shown[0].text, u"Table \"goods\" will be deleted. <BR/> Are you sure? ");
    // With Cancel as the default, a bare Enter deletes nothing.
    EXPECT_EQ(boxes.shown[0].defaultButton, localDialogSeam::answerCancel);
    EXPECT_EQ(boxes.shown[0].buttons, localDialogSeam::answerOk | localDialogSeam::answerCancel);
    EXPECT_EQ(boxes.shown[2].title, u"localDb::dbtDeleteAfterAnswer");
    EXPECT_EQ(boxes.shown[2].text, u"Index \"order by\" will be deleted. <BR/> Are you sure? ");
    EXPECT_EQ(boxes.shown[4].title, u"idxDelete");
    // goodsSchema makes a single index, so zero means it is gone.
    EXPECT_EQ(db.cli("SELECT count(*) FROM sqlite_master WHERE type='index';"), "0\n");
}
