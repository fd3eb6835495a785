// Rebuilding tables on sqlite3-made files: the rows, ids, declared types, indexes, triggers,
// views and AUTOINCREMENT counter survive; any failure rolls back to a byte-identical dump.
#include <gtest/gtest.h>

#include "database/localDb.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::coutCapture;
using shellTest::masked;

namespace {

// The schema gathers what a rebuild could lose. Rows hold NULLs, a quote, Cyrillic text and a qty
// of 3000000000, which does not fit in 32 bits. D4 takes id 4 and is then deleted, so the
// AUTOINCREMENT counter (4) stands above the largest id left (3). The indexes cover a plain
// column, a quoted name with COLLATE and DESC, an expression and a WHERE part. The trigger comes
// after the inserts, so log starts out empty.
const char* const goodsSchema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(20), name TEXT, price NUMERIC(10,2),"
    " qty INTEGER);"
    "INSERT INTO goods (code, name, price, qty) VALUES ('A1', 'Чай', 1234567.89, 3), ('B2', NULL, 0.5, NULL),"
    " ('C3', 'O''Brien', NULL, 3000000000), ('D4', 'x', 1, 1);"
    "DELETE FROM goods WHERE code = 'D4';"
    "CREATE UNIQUE INDEX byCode ON goods (code);"
    "CREATE INDEX \"by name\" ON goods (name COLLATE NOCASE, price DESC);"
    "CREATE INDEX byLower ON goods (lower(code));"
    "CREATE INDEX cheap ON goods (price) WHERE price < 10;"
    "CREATE TABLE log (what TEXT);"
    "CREATE TRIGGER goodsAdded AFTER INSERT ON goods BEGIN INSERT INTO log VALUES (new.code); END;"
    "CREATE VIEW coded AS SELECT id, code FROM goods WHERE code > 'B';";

// Reads the same columns in the same order as the query run before the rebuild, with title in the
// place of name, so the two outputs can be compared as plain text. The typeof columns reveal a
// value that kept its look but changed its storage class, such as a number turned into text.
const char* const rowsQuery = "SELECT id, code, title, typeof(title), price, typeof(price), qty, typeof(qty)"
                              " FROM goods ORDER BY id;";

// Starts from the descriptions read from the file and changes only the new name of the third
// field. The column to copy from stays name, which is why the expected statements insert into
// title but select name.
std::vector<localDbFieldDescription> goodsRenamed(const sqliteFixture& db)
{
    std::vector<localDbFieldDescription> fds = localDb::dbtFieldsDescriptionsGet(db.connection(), u"goods");
    fds[2].name = u"title"; // from name
    return fds;
}

// Puts the boxes shown into one text, a line each of kind number, title and text, so a single
// comparison checks their number, order and wording. Masking runs on the joined text, hence the
// "line: N" in the expected strings.
std::string boxesText(const testDialogRecorder& boxes)
{
    std::string text;
    for (const localDialogRequest& r : boxes.shown)
        text += std::to_string(r.kind) + " " + u8(r.title) + ": " + u8(r.text) + "\n";
    return masked(text);
}

const std::string headBr = "func: dbtAlter<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>";

// Answers n boxes with OK, each after checking that no transaction holds the file then:
// another process can take the write lock at once.
void fileFreeAtEveryBox(testDialogRecorder& boxes, const sqliteFixture& db, int n)
{
    // The lambda holds db by reference, so the fixture has to outlive the scripted answers.
    // ROLLBACK gives the write lock back at once; otherwise the rebuild could not write after the
    // box is answered.
    for (int i = 0; i < n; ++i)
        boxes.script.push_back(localDialogScripted::run([&db](const localDialogRequest&) {
            db.cli("BEGIN IMMEDIATE; ROLLBACK;");
            return localDialogSeam::answerOk;
        }));
}

} // namespace

// Follows one successful rebuild to its end: the copy goes into goods1, the old table is dropped,
// and goods1 is renamed to goods. Only name changes, to title, so everything else must read as
// before.
TEST(localDbAlter, rebuildKeepsRowsTypesIndexesTriggersAndViews)
{
    sqliteFixture db(goodsSchema);
    const std::string rowsBefore = db.cli("SELECT id, code, name, typeof(name), price, typeof(price), qty, typeof(qty)"
                                          " FROM goods ORDER BY id;");
    testDialogRecorder boxes;
    // Success shows three boxes: the one with the INSERT before the work, then the reports of
    // dbtDelete and dbtRename. As these answers take the write lock, the two reports can come only
    // once the transaction has ended.
    fileFreeAtEveryBox(boxes, db, 3);
    coutCapture out;
    ASSERT_TRUE(localDb::dbtAlter(db.connection(), u"goods", goodsRenamed(db))) << boxesText(boxes);
    EXPECT_EQ(boxesText(boxes), "3 dbtAlter: " + headBr +
                                    "INSERT INTO  goods1(id, code, title, price, qty) SELECT id, code, name,"
                                    " price, qty FROM goods;\n"
                                    "1 dbtDelete: func: dbtDelete<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>"
                                    " Table goods from dbTest deleted successfully  !\n"
                                    "1 dbtRename: func: dbtRename<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>"
                                    " Table  goods1 renamed to  goods in dbTest successfully!\n");
    EXPECT_EQ(db.cli(rowsQuery), rowsBefore);
    // The quotes around goods come from SQLite, which writes the new name quoted when it renames a
    // table. The declared lengths and AUTOINCREMENT must come through the field descriptions
    // unchanged.
    EXPECT_EQ(db.schemaOf("goods"), "CREATE TABLE \"goods\" (id INTEGER PRIMARY KEY AUTOINCREMENT , code VARCHAR(20),"
                                    " title TEXT, price NUMERIC(10,2), qty INTEGER)\n");
    EXPECT_EQ(db.schemaOf("byCode"), "CREATE UNIQUE INDEX byCode ON goods (code)\n");
    // This index names the renamed column, so its text has to follow from name to title while
    // COLLATE NOCASE and DESC stay. The other three indexes use only code and price and must keep
    // their text exactly.
    EXPECT_EQ(db.schemaOf("by name"), "CREATE INDEX \"by name\" ON goods (title COLLATE NOCASE, price DESC)\n");
    EXPECT_EQ(db.schemaOf("byLower"), "CREATE INDEX byLower ON goods (lower(code))\n");
    EXPECT_EQ(db.schemaOf("cheap"), "CREATE INDEX cheap ON goods (price) WHERE price < 10\n");
    EXPECT_EQ(db.cli("SELECT seq FROM sqlite_sequence WHERE name = 'goods';"), "4\n"); // D4's id is not given again
    db.cli("INSERT INTO goods (code) VALUES ('E5');");
    // Id 5 follows from the kept counter of 4. The single E5 in log shows two things: the trigger
    // works on the new table, and copying the three old rows did not fire it.
    EXPECT_EQ(db.cli("SELECT id FROM goods WHERE code = 'E5'; SELECT what FROM log;"), "5\nE5\n");
    // The pattern also catches indexes or triggers named after the working table, not just goods1
    // itself.
    EXPECT_EQ(db.cli("SELECT count(*) FROM sqlite_master WHERE name LIKE 'goods1%';"), "0\n");
    EXPECT_EQ(db.cli("SELECT * FROM coded;"), "2|B2\n3|C3\n5|E5\n"); // the view reads the new table
    EXPECT_NE(out.str().find("sqlCommand= 'CREATE TABLE goods1 (id INTEGER PRIMARY KEY AUTOINCREMENT , code"
                             " VARCHAR(20), title TEXT, price NUMERIC(10,2), qty INTEGER);'"),
              std::string::npos);
}

// Covers names that need quoting, a key the old table does not have, changed types and a dropped
// column in one rebuild.
TEST(localDbAlter, changedColumnsGetOwnTypesAndTheKeyIsNumberedWhenMissing)
{
    // The two extra tables occupy working names. SQLite compares table names without regard to
    // letter case, so "MY TABLE2" also blocks "my table2", and the first free name is "my table3".
    sqliteFixture db("CREATE TABLE \"my table\" (\"the name\" TEXT, n INTEGER, t1 INT);"
                     "INSERT INTO \"my table\" VALUES ('a', 1, 7), ('b', 2, 8);"
                     "CREATE TABLE \"my table1\" (x); CREATE TABLE \"MY TABLE2\" (x);");
    std::vector<localDbFieldDescription> fds = localDb::dbtFieldsDescriptionsGet(db.connection(), u"my table");
    // Putting the key in front moves the others up by one: from here fds[1] is "the name", fds[2]
    // is n and fds[3] is t1.
    fds.insert(fds.begin(), localDbFieldDescription::primaryKeyDescriptionGet());
    fds[1].myType = u"CHAR";
    fds[1].len = 30;
    fds[2].myType = u"NUMERIC";
    // Only the decimals are set here; the 24 in the expected NUMERIC(24,2) is not given by the
    // test.
    fds[2].dec = 2;
    fds.pop_back(); // t1 goes
    testDialogRecorder boxes;
    boxes.script.assign(3, localDialogScripted::button(localDialogSeam::answerOk));
    coutCapture out;
    ASSERT_TRUE(localDb::dbtAlter(db.connection(), u"my table", fds)) << boxesText(boxes);
    // The new id has no column to be copied from, so it is left out of both lists and SQLite
    // numbers the rows 1 and 2. The quoted source column carries its table's name because SQLite
    // may take a lone double-quoted word that matches no column for a text, whereas a qualified
    // one is an error.
    EXPECT_EQ(masked(u8(boxes.shown[0].text)),
              headBr + "INSERT INTO  \"my table3\"(\"the name\", n) SELECT \"my table\".\"the name\", n"
                       " FROM \"my table\";");
    EXPECT_EQ(db.schemaOf("my table"), "CREATE TABLE \"my table\" (id INTEGER PRIMARY KEY AUTOINCREMENT ,"
                                       " \"the name\" CHAR(30), n NUMERIC(24,2))\n");
    EXPECT_EQ(db.cli("SELECT * FROM \"my table\" ORDER BY id;"), "1|a|1\n2|b|2\n");
}

// Makes the rebuild fail at different steps: creating the table, copying the rows and re-creating
// the indexes. In each case the dump must be the same as before and the boxes must match word for
// word.
TEST(localDbAlter, failuresRollBackToTheSameDump)
{
    // The change is applied on top of the rename of name to title, so fds[2] is already title when
    // it runs.
    struct failCase {
        const char* what;
        std::function<void(std::vector<localDbFieldDescription>&)> change;
        std::string boxes;
    };
    // Removing code stops at byCode, the first index that needs it, and byLower is not reported as
    // well. Renaming code to kode stops only at byLower: a plain index column can follow the
    // rename, but the text lower(code) still names the old column. The unknown sqlName gives an
    // SQL error, not a column filled with the text "no such". Title clashes with title because
    // SQLite ignores letter case in column names.
    const failCase cases[] = {
        {"indexed column removed", [](std::vector<localDbFieldDescription>& fds) { fds.erase(fds.begin() + 1); },
         "3 dbtAlter: " + headBr +
             "INSERT INTO  goods1(id, title, price, qty) SELECT id, name, price, qty FROM goods;\n"
             "2 dbtAlter: " +
             headBr +
             "Index byCode cannot be re-created on goods: its column code is removed"
             "<BR/><BR/>The table is left unchanged.\n"},
        {"expression over a renamed column", [](std::vector<localDbFieldDescription>& fds) { fds[1].name = u"kode"; },
         "3 dbtAlter: " + headBr +
             "INSERT INTO  goods1(id, kode, title, price, qty) SELECT id, code, name, price, qty"
             " FROM goods;\n"
             "2 dbtAlter: " +
             headBr +
             "Index byLower cannot be re-created on goods: no such column: code<BR/>"
             "CREATE INDEX byLower ON goods (lower(code))<BR/><BR/>The table is left unchanged.\n"},
        {"sqlName naming no column", [](std::vector<localDbFieldDescription>& fds) { fds[4].sqlName = u"no such"; },
         "3 dbtAlter: " + headBr +
             "INSERT INTO  goods1(id, code, title, price, qty) SELECT id, code, name, price,"
             " goods.\"no such\" FROM goods;\n"
             "0 dbQueryExec: func: dbQueryExec\n file: ../lib/localDb\n line: N\n\nUnable to execute query \n"
             "SQL : INSERT INTO  goods1(id, code, title, price, qty) SELECT id, code, name, price, goods.\"no such\""
             " FROM goods;\n\nDb databaseText   : \nDb driverText     : \n"
             "Query databaseText: no such column: goods.no such\nQuery  driverText : Unable to execute statement\n\n"
             "2 dbtAlter: func: dbtAlter\n file: ../lib/localDb\n line: N\n\nОшибка при выполнении запроса: \n\n"
             "INSERT INTO  goods1(id, code, title, price, qty) SELECT id, code, name, price, goods.\"no such\" FROM"
             " goods;\n"},
        {"column declared twice", [](std::vector<localDbFieldDescription>& fds) { fds[3].name = u"Title"; },
         "3 dbtAlter: " + headBr +
             "INSERT INTO  goods1(id, code, title, Title, qty) SELECT id, code, name, price, qty"
             " FROM goods;\n"
             "0 dbtCreate:  Unable to create a table \n\n\nduplicate column name: Title\nUnable to execute "
             "statement\n\n"},
    };
    for (const failCase& c : cases) {
        SCOPED_TRACE(c.what);
        sqliteFixture db(goodsSchema);
        std::vector<localDbFieldDescription> fds = goodsRenamed(db);
        c.change(fds);
        const std::string before = db.dump();
        testDialogRecorder boxes;
        // The longest case shows three boxes, so four answers are enough. Since the answers also
        // take the write lock, a failure box shown before the rollback would be noticed.
        fileFreeAtEveryBox(boxes, db, 4);
        coutCapture out;
        EXPECT_FALSE(localDb::dbtAlter(db.connection(), u"goods", fds));
        EXPECT_EQ(db.dump(), before);
        EXPECT_EQ(boxesText(boxes), c.boxes);
    }
}

// A UNIQUE inside the declaration makes SQLite create an index that has no CREATE INDEX text of
// its own to run again. The rebuild therefore refuses the table even though its descriptions are
// passed back unchanged.
TEST(localDbAlter, constraintIndexesAndMissingConnections)
{
    sqliteFixture db("CREATE TABLE t (code TEXT UNIQUE); INSERT INTO t VALUES ('a');");
    const std::string before = db.dump();
    testDialogRecorder boxes;
    boxes.script.assign(4, localDialogScripted::button(localDialogSeam::answerOk));
    coutCapture out;
    EXPECT_FALSE(localDb::dbtAlter(db.connection(), u"t", localDb::dbtFieldsDescriptionsGet(db.connection(), u"t")));
    EXPECT_EQ(db.dump(), before);
    // Must stop the test on a mismatch, as the next check reads the second box.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(masked(u8(boxes.shown[1].text)),
              headBr + "Index sqlite_autoindex_t_1 cannot be re-created on t: it belongs to a constraint of the"
                       " table's declaration<BR/><BR/>The table is left unchanged.");
    // Only the list of shown boxes is emptied. Two of the four scripted answers are still left,
    // one for each box the unknown connection brings.
    boxes.shown.clear();
    // With an unknown connection the call ends before the box with the INSERT; the checks for the
    // table and its creation each report dbX.
    EXPECT_FALSE(localDb::dbtAlter(u"dbX", u"t", {}));
    EXPECT_EQ(boxesText(boxes), "2 localDb::dbTableExist: Db 'dbX' not found!\n"
                                "2 dbtCreate: func: dbtCreate<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>"
                                "БД dbXnot found!\n");
}
