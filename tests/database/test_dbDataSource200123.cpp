// The keyed row source on sqlite3-made files: its statements as shown against the worked
// example, every row reached exactly once paging down and up (unique, two-column, equal,
// NULL and numeric keys, a WHERE condition), positions, ids, and its boxes without exits.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "database/localDb.h"
#include "database/localDbDataSource200123.h"
#include "support/dialogRecorder.h"
#include "support/rowSourceSupport.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::coutCapture;
using shellTest::masked;

namespace {

using rowSourceTest::bufferIds;
using rowSourceTest::idsOf;
using rowSourceTest::pagedDown;
using rowSourceTest::pagedUp;
using rowSourceTest::source_t;
using rowSourceTest::texts;

// 10007 is prime and i stays below it, so the codes are all different yet out of id order: i = 1
// gives C07919, i = 2 gives C05831. The 1,000 rows with grp 5, the 1,428 with NULL opt and the 780
// with empty opt each fill more than one buffer of 256, so paging has to cross pages inside equal
// keys. num takes 0 to 19, which sorts differently as text.
const char* const bigSchema =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT, parentid INTEGER, grp INTEGER, opt TEXT, num INTEGER,"
    " flag INTEGER);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
    " INSERT INTO t SELECT i, printf('C%05d', (i * 7919) % 10007), i / 100, CASE WHEN i <= 1000 THEN 5 ELSE i END,"
    " CASE WHEN i % 7 = 0 THEN NULL WHEN i % 11 = 0 THEN '' ELSE printf('o%03d', i % 500) END, i % 20, i % 3 FROM n;"
    "CREATE UNIQUE INDEX byCode ON t (code);"
    "CREATE UNIQUE INDEX byParent ON t (parentid, code);"
    "CREATE INDEX byGrp ON t (grp);"
    "CREATE INDEX byOpt ON t (opt);"
    "CREATE INDEX byNum ON t (num);";

} // namespace

// Reads the generated SQL out of the error boxes, so the test needs no rows.
TEST(localDbDataSource200123, refillStatementsAsTheWorkedExample)
{
    // No isfolder column: every statement fails and shows itself; the first fill's failure
    // leaves the source without index, set again here to show the refill's passes.
    sqliteFixture db("CREATE TABLE Ref03 (id INTEGER PRIMARY KEY, parentid INTEGER, code VARCHAR(20), descr TEXT);"
                     "CREATE UNIQUE INDEX byParent ON Ref03 (parentid, code);");
    testDialogRecorder boxes;
    boxes.script.assign(8, localDialogScripted::button(localDialogSeam::answerOk));
    source_t source(db.connection(), {{u"t", u"Ref03", u""}}, {{u"t.code", u""}, {u"t.descr", u"name"}},
                    {u"t.isfolder=1"}, u"", {});
    ASSERT_FALSE(source.indexed());
    // An empty name picks the default index again. Without this call the refill would stop at the
    // missing index and show no statements.
    ASSERT_TRUE(source.idxInit(u""));
    // The key (7, A12) is searched in three passes: rows equal in both columns, then the same
    // parentid with a greater code, then a greater parentid. Together they give the rows from the
    // key onward in index order. The number is written 07, which SQLite reads as 7, while the text
    // is quoted.
    source.fillFromKeyVal({u"7", u"A12"});
    // The first statement is the constructor's own fill, which has no key and so no key condition.
    // Key columns are put before the select list, which is why t.code stands there twice.
    EXPECT_EQ(failedStatementsOf(boxes),
              (std::vector<std::string>{
                  "select t.parentid, t.code,t.code,t.descr as name from Ref03 t where  (t.isfolder=1)  order by "
                  " t.parentid, t.code limit 256;",
                  "select t.parentid, t.code,t.code,t.descr as name from Ref03 t where (t.parentid=07) and"
                  " (t.code='A12') and (t.isfolder=1)  order by  t.parentid, t.code limit 256;",
                  "select t.parentid, t.code,t.code,t.descr as name from Ref03 t where (t.parentid=07) and"
                  " (t.code>'A12') and (t.isfolder=1)  order by  t.parentid, t.code limit 256;",
                  "select t.parentid, t.code,t.code,t.descr as name from Ref03 t where (t.parentid>07) and"
                  " (t.isfolder=1)  order by  t.parentid, t.code limit 256;"}));
    // One beep per fill and not per statement: the constructor's fill and the refill with its
    // three passes.
    EXPECT_EQ(boxes.beeps, 2);
    EXPECT_EQ(source.selectListGet(), u"t.code,t.descr as name");
    EXPECT_TRUE(source.dataBufer->empty());
}

// Compares the ids reached by paging with those from a plain ORDER BY run on the same file, so a
// row skipped, repeated or out of place at a page border shows up.
TEST(localDbDataSource200123, pagingReachesEveryRowOnceInOrder)
{
    sqliteFixture db(bigSchema);
    // For the indexes that are not unique the expected order ends with id, because the source adds
    // id to such keys to tell equal rows apart. The last case checks that a WHERE condition holds
    // on every page.
    const struct {
        std::u16string index;
        std::u16string where;
        std::string oracle;
    } cases[] = {
        {u"byCode", u"", "SELECT id FROM t ORDER BY code;"},
        {u"byParent", u"", "SELECT id FROM t ORDER BY parentid, code;"},
        {u"byGrp", u"", "SELECT id FROM t ORDER BY grp, id;"}, // 1,000 equal keys
        {u"byOpt", u"", "SELECT id FROM t ORDER BY opt, id;"}, // NULL and empty text
        {u"byNum", u"", "SELECT id FROM t ORDER BY num, id;"}, // 9 before 10
        {u"byCode", u"t.flag = 1", "SELECT id FROM t WHERE flag = 1 ORDER BY code;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.index) + " " + u8(c.where));
        testDialogRecorder boxes;
        source_t source(db.connection(), {{u"t", u"t", u""}}, {{u"t.id", u""}},
                        c.where.empty() ? texts{} : texts{c.where}, c.index, {});
        ASSERT_TRUE(source.indexed());
        ASSERT_EQ(source.dataBufer->size(), 256u);
        // Starts from the key of a row in the middle, with far more than 256 rows after it, so the
        // limit ends the fill while rows are still waiting.
        source.fillFromKeyVal(source.rowAsStdWStringsGet(100)); // its last pass stops before its rows end,
        // The exclusive lock can be had only when no other connection is reading, so a query left
        // unfinished would show here.
        db.cli("BEGIN EXCLUSIVE; ROLLBACK;");                   // and leaves no read open on the file
        source.fillFromKeyVal({});
        // Three fills have run so far: the constructor's, the one from row 100 and the one from
        // the start. The paging helpers are handed the count to go on with it, and it must equal
        // the beeps at the end.
        int fills = 3;
        const std::vector<QString> expected = idsOf(db.cli(c.oracle));
        EXPECT_EQ(pagedDown(source, fills), expected);
        // Paging up starts from where paging down has ended, so the order of these two calls
        // matters.
        EXPECT_EQ(pagedUp(source, fills), expected);
        EXPECT_EQ(boxes.beeps, fills);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// Works on five rows small enough to follow by hand: which indexes are offered, how keys compare,
// and how a row's id is found. The alias is empty, so columns and the FROM text appear without a
// prefix.
TEST(localDbDataSource200123, indexesKeysAndPositions)
{
    sqliteFixture db("CREATE TABLE u (id INTEGER PRIMARY KEY, a TEXT, b INTEGER, note TEXT);"
                     "INSERT INTO u VALUES (1, 'A', 5, 'x'), (2, 'B', 1, 'it''s'), (3, 'B', 9, NULL),"
                     " (4, NULL, 10, ''), (5, 'B', 10, 'y');"
                     "CREATE UNIQUE INDEX ab ON u (a, b);"
                     "CREATE INDEX b ON u (b);"
                     "CREATE INDEX lowerA ON u (lower(a));");
    testDialogRecorder boxes;
    source_t source(db.connection(), {{u"", u"u", u""}}, {{u"note", u""}, {u"id", u"n"}}, {}, u"", {});
    ASSERT_TRUE(source.indexed());
    ASSERT_EQ(source.idxList.size(), 2u); // the expression index is left out
    EXPECT_EQ(source.idxCurrent->idxName, u"ab");
    EXPECT_EQ(source.idxCurrent->keyFieldNames, (texts{u"a", u"b"})); // UNIQUE: no id added
    // b alone is not unique: rows 4 and 5 both hold 10. With id added the key names exactly one
    // row.
    EXPECT_EQ(source.idxList[1]->keyFieldNames, (texts{u"b", u"id"}));
    EXPECT_EQ(source.sqlFromGet(), u"u ");
    ASSERT_EQ(source.dataBufer->size(), 5u);
    // The key of the first row comes back as texts, with NULL given by nullMark so that it can be
    // passed on as a key again. cellGet counts only the requested expressions, so its column 0 is
    // note and not the key's a.
    EXPECT_EQ(source.rowAsStdWStringsGet(0), (texts{localDb::nullMark, u"10"}));
    EXPECT_EQ(source.cellGet(0, 0), QStringLiteral(""));
    EXPECT_FALSE(source.cellGet(0, 0).isNull());
    EXPECT_TRUE(source.cellGet(3, 0).isNull()); // NULL stays apart from empty text
    EXPECT_EQ(source.cellGet(0, 2), QStringLiteral(" illegal column!"));

    // Rows (NULL,10) (A,5) (B,1) (B,9) (B,10): the first row not below each key.
    const std::vector<std::pair<texts, std::int32_t>> cases = {
        {{u"A", u"7"}, 2},   {{u"B", u"9"}, 3}, {{u"B", u"10"}, 4},
        {{u"B", u"11"}, -1}, {{u"A"}, 1},       {{localDb::nullMark}, 0},
        {{u""}, 1},          {{}, 0},           {{u"C"}, -1}};
    // (A,7) lies above (A,5), so the first row not below it is (B,1), row 2. A shorter key
    // compares only the columns it has: A alone gives row 1. Empty text sorts after NULL but
    // before A, so it gives row 1 too. An empty key gives row 0, and a key above all rows gives
    // -1. The message tests for an empty key before it reads its first part.
    for (const auto& c : cases)
        EXPECT_EQ(source.rowNumberGetByKey(c.first), c.second) << u8(c.first.empty() ? u"" : c.first[0]);

    // idxCurrent only points at an index that idxList owns. The buffer is still in the order of ab
    // after the switch, so it must be filled again before keys are looked up.
    source.idxCurrent = source.idxList[1].get(); // by b, then id: numbers as numbers
    source.fillFromKeyVal({});
    // By b, then id, the rows are (1,2) (5,1) (9,3) (10,4) (10,5).
    EXPECT_EQ(source.rowAsStdWStringsGet(3), (texts{u"10", u"4"}));
    EXPECT_EQ(source.rowNumberGetByKey({u"10"}), 3); // as text "10" < "9" would give row 1
    // (9,3) is below (9,4) because of its id, so the answer is the next row, (10,4).
    EXPECT_EQ(source.rowNumberGetByKey({u"9", u"4"}), 3);

    coutCapture out;
    EXPECT_EQ(source.getId(3), 4);
    // Row 9 is past the five rows: the result is 0 and nothing is printed, so the two lines
    // expected below both come from the first call.
    EXPECT_EQ(source.getId(9), 0);
    // Takes out the date and time, which differ on every run; the line numbers are already masked.
    static const std::regex time("\\] [0-9.]{10} [0-9:]{8} func");
    EXPECT_EQ(std::regex_replace(masked(out.str()), time, "] TIME func"),
              "idColumn=[1] TIME func: getId file: ../lib/localDb line: N\n"
              "idQString=[4] TIME func: getId file: ../lib/localDb line: N\n");
    // The row starts with the current key, b and id, followed by the requested note and id, so the
    // id 2 appears twice.
    EXPECT_EQ(source.getTmpRowById(2),
              (source_t::row_t{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("it's"), QStringLiteral("2")}));
    EXPECT_TRUE(source.getTmpRowById(99).empty());
    // Only the constructor's fill and the refill by b beep; the lookups do not.
    EXPECT_EQ(boxes.beeps, 2);
    EXPECT_TRUE(boxes.shown.empty());
}

// A refill whose rows come from more than one pass stops at the buffer's limit: from (A, 5)
// the key row, nothing more under A, then the rows under B, of which only two fit.
TEST(localDbDataSource200123, aRefillOfSeveralPassesKeepsToTheLimit)
{
    sqliteFixture db("CREATE TABLE u (id INTEGER PRIMARY KEY, a TEXT, b INTEGER);"
                     "INSERT INTO u VALUES (1, 'A', 1), (2, 'A', 5), (3, 'B', 1), (4, 'B', 9), (5, 'B', 10);"
                     "CREATE UNIQUE INDEX ab ON u (a, b);");
    testDialogRecorder boxes;
    source_t source(db.connection(), {{u"", u"u", u""}}, {{u"id", u""}}, {}, u"", {});
    ASSERT_TRUE(source.indexed());
    // Lowered only after the constructor has filled the buffer, so the limit applies to the next
    // fill alone.
    source.dataBuferLimit = 3;
    source.fillFromKeyVal({u"A", u"5"});
    EXPECT_EQ(bufferIds(source, 0, source.dataBufer->size()),
              (std::vector<QString>{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_TRUE(boxes.shown.empty());
}

// Checks the joins, and finding a row by the main table's id when no requested column reads that
// id.
TEST(localDbDataSource200123, joinsAndIdsThroughAliases)
{
    // Parent 2 exists in Ref01 and parent 9 does not, so the left join must keep the second row
    // with NULL in it.
    sqliteFixture db("CREATE TABLE Ref03 (id INTEGER PRIMARY KEY, code TEXT, parentid INTEGER);"
                     "CREATE TABLE Ref01 (id INTEGER PRIMARY KEY, descr TEXT);"
                     "INSERT INTO Ref03 VALUES (1, 'a', 2), (2, 'b', 9); INSERT INTO Ref01 VALUES (2, 'two');"
                     "CREATE UNIQUE INDEX byCode ON Ref03 (code);");
    testDialogRecorder boxes;
    source_t source(db.connection(),
                    {{u"tov", u"Ref03", u""}, {u"p", u"Ref01", u"p.id = tov.parentid"}, {u"q", u"Ref01", u""}},
                    {{u"tov.code", u""}, {u"p.descr", u""}, {u"q.descr", u""}}, {}, u"", {});
    ASSERT_TRUE(source.indexed());
    // An alias without a join condition gets 0=1. It matches nothing, so its columns are NULL and
    // the number of rows stays the same.
    EXPECT_EQ(source.sqlFromGet(), u"Ref03 tov left join Ref01 p on p.id = tov.parentid left join Ref01 q on 0=1 ");
    ASSERT_EQ(source.dataBufer->size(), 2u);
    EXPECT_EQ(source.cellGet(0, 1), QStringLiteral("two"));
    EXPECT_TRUE(source.cellGet(0, 2).isNull());
    EXPECT_TRUE(source.cellGet(1, 1).isNull());
    coutCapture out;
    // id is looked for among the requested columns. Ref01 has an id as well, but only tov.id would
    // count; 65535 in the output marks that none was found, and the result is 0.
    EXPECT_EQ(source.getId(0), 0); // no column reads tov.id
    static const std::regex time("\\] [0-9.]{10} [0-9:]{8} func");
    EXPECT_EQ(std::regex_replace(masked(out.str()), time, "] TIME func"),
              "idColumn=[65535] TIME func: getId file: ../lib/localDb line: N\n");
    // The row is still found by id through a query of its own. It holds the key code, then the
    // three expressions; the null QStrings stand for NULL and not for empty text.
    EXPECT_EQ(source.getTmpRowById(2),
              (source_t::row_t{QStringLiteral("b"), QStringLiteral("b"), QString(), QString()}));
    EXPECT_TRUE(boxes.shown.empty());
}

// The constructor cannot return a failure, so a source that could not be set up is known by its
// box and by indexed() being false. Its methods must still be callable after that.
TEST(localDbDataSource200123, setUpFailuresShowTheirBoxAndLeaveNoIndex)
{
    sqliteFixture db("CREATE TABLE plain (id INTEGER PRIMARY KEY, x); CREATE TABLE t (id INTEGER PRIMARY KEY, x);"
                     "CREATE INDEX byX ON t (x);");
    // The three cases are an unknown connection, a table whose only key is the rowid and so has no
    // index, and an index asked for as byx while it is named byX, which shows that index names are
    // matched with their letter case.
    const struct {
        std::u16string connection;
        std::u16string table;
        std::u16string index;
        localDialogRequest::kind_t kind;
        std::string text;
    } cases[] = {
        {u"dbX", u"t", u"", localDialogRequest::kindCritical,
         "func: localDbDataSource200123<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>database dbX not found!<BR/>"},
        {db.connection(), u"plain", u"", localDialogRequest::kindWarning,
         "func: localDbDataSource200123<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/><BR/> Для таблицы plain из БД"
         " dbTest не задано ни одного индексного файла!<BR/><BR/><BR/>"},
        {db.connection(), u"t", u"byx", localDialogRequest::kindCritical,
         "func: localDbDataSource200123\n file: ../lib/localDb\n line: N\n\nНе удалось установить индекс byx\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testDialogRecorder boxes;
        boxes.script.assign(3, localDialogScripted::button(localDialogSeam::answerOk));
        source_t source(c.connection, {{u"", c.table, u""}}, {{u"x", u""}}, {}, c.index, {});
        EXPECT_FALSE(source.indexed());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, c.kind);
        EXPECT_EQ(boxes.shown[0].title, u"localDbDataSource200123");
        EXPECT_EQ(masked(u8(boxes.shown[0].text)), c.text);
        // A row put in by hand shows that a fill without an index returns before it empties the
        // buffer.
        source.dataBufer->push_back({QStringLiteral("kept")});
        source.fillFromKeyVal({});
        // The single beep belongs to the call above: the failed constructor did not get as far as
        // filling.
        EXPECT_EQ(boxes.beeps, 1);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(masked(u8(boxes.shown[1].text)),
                  "func: fillFromKeyVal<BR/> file: ../lib/localDb<BR/> line: N <BR/><BR/> Для данного виджета (таблицы)"
                  " не задано ни одного индексного поля.  <BR/><BR/> Информация отображаться не будет.  <BR/><BR/>"
                  "database: unkbown table: unkbown<BR/>");
        EXPECT_EQ(source.dataBufer->size(), 1u); // the old rows stay
        EXPECT_TRUE(source.rowsGetRelativelyByKey({u"1"}, -128, false).empty());
        // With an index an empty key gives row 0; without one the result is -1 even though the
        // buffer holds a row.
        EXPECT_EQ(source.rowNumberGetByKey({}), -1);
        EXPECT_TRUE(source.getTmpRowById(1).empty());
    }
}

// A join holding U+0000 is refused (SQLite would read the statement up to it and drop the
// rest, the order and limit too): nothing runs, the buffer stays empty, the box says why.
TEST(localDbDataSource200123, joinHoldingNulIsRefused)
{
    sqliteFixture db("CREATE TABLE Ref03 (id INTEGER PRIMARY KEY, code TEXT, parentid INTEGER);"
                     "CREATE TABLE Ref01 (id INTEGER PRIMARY KEY, descr TEXT);"
                     "INSERT INTO Ref03 VALUES (1, 'a', 2), (2, 'b', 9); INSERT INTO Ref01 VALUES (2, 'two');"
                     "CREATE UNIQUE INDEX byCode ON Ref03 (code);");
    testDialogRecorder boxes;
    boxes.script.assign(2, localDialogScripted::button(localDialogSeam::answerOk)); // the failure and the warning
    coutCapture out;
    // The length 26 is given because the text would otherwise end at the U+0000: 19 characters
    // before it, the character itself and 6 after it. The part before it is a complete condition,
    // so a cut statement would still make sense to SQLite.
    source_t source(db.connection(),
                    {{u"tov", u"Ref03", u""}, {u"p", u"Ref01", std::u16string(u"p.id = tov.parentid\0 AND 0", 26)}},
                    {{u"tov.code", u""}, {u"p.descr", u""}}, {}, u"", {});
    // Without the U+0000 the same join would give two rows.
    EXPECT_EQ(source.dataBufer->size(), 0u);
    bool said = false;
    // Searches all boxes, as it does not matter which of them names the character.
    for (const localDialogRequest& box : boxes.shown) said = said || u8(box.text).find("U+0000") != std::string::npos;
    EXPECT_TRUE(said);
}
