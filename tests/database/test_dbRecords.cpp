// Records on sqlite3-made files, checked with the CLI: literals as boxes show them, values
// bound (quotes, Cyrillic, NULL, exact decimals, 64-bit ids) or refused before sending,
// updates that must change a row, and names that cannot change a statement.
#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QVariant>

#include "database/localDb.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::coutCapture;
using shellTest::masked;

namespace {

// The second id does not fit in 32 bits, so an id cut short on its way would miss the row.
// AUTOINCREMENT goes on from the largest id used, which makes 3000000001 the next one. Big has no
// price, to have a NULL among the numbers.
const char* const goodsSchema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(50), price NUMERIC(10,2), qty INTEGER);"
    "INSERT INTO goods (id, name, price, qty) VALUES (1, 'Tea', 12.5, 3), (3000000000, 'Big', NULL, 1);";

// The CLI prints NULL and empty text alike, as nothing. The typeof columns tell them apart and
// also show whether a number was stored as a number or as text.
const char* const rowsQuery = "SELECT id, name, typeof(name), price, typeof(price), qty, typeof(qty) FROM goods"
                              " ORDER BY id;";

// The value is a std::string, which has no null state, so for these fields an empty value has to
// stand for a missing number. With dec left at 0 numbers are not rounded.
localDbFieldDescription fd(const std::u16string& name, const std::u16string& type, const std::string& value,
                           int dec = 0)
{
    localDbFieldDescription d(name, type, 10, dec);
    d.valueAsStdString = value;
    return d;
}

// Unlike the helper above, the value is a QString, which can be null as well as empty; the tests
// rely on that difference.
localDb::fieldValue_t fv(const std::u16string& name, const std::u16string& type, const QString& value, int dec = 0)
{
    return {name, type, 255, dec, value};
}

std::string text8(const QString& s) { return s.toStdString(); }

} // namespace

TEST(localDbRecords, literalsAsStatementsShowThem)
{
    // CHAR text keeps its blanks, and empty text stays ''. Numbers are trimmed, and an empty one
    // becomes NULL. With decimals given the number is rounded and padded, so " 12.5 " with two
    // gives 12.50; without them it keeps its own digits. A value that does not fit its type is
    // shown as quoted text, so the box tells what was passed in.
    const struct {
        localDbFieldDescription field;
        std::string literal;
    } descriptions[] = {
        {fd(u"n", u"CHAR", "it's"), "'it''s'"},
        {fd(u"n", u"CHAR", ""), "''"},
        {fd(u"n", u"CHAR", " ab "), "' ab '"},
        {fd(u"n", u"CHAR", "Чай"), "'Чай'"},
        {fd(u"n", u"NUMERIC", " 12.5 ", 2), "12.50"},
        {fd(u"n", u"NUME", "7"), "7"},
        {fd(u"n", u"NUMERIC", "1234567.89", 2), "1234567.89"},
        {fd(u"n", u"NUMERIC", "12.5"), "12.5"}, // not rounded without decimals
        {fd(u"n", u"NUMERIC", "1e6"), "1000000"},
        {fd(u"n", u"NUMERIC", ""), "NULL"},
        {fd(u"n", u"NUMERIC", "abc", 2), "'abc'"}, // refused: shown as text, never 0.00
        {fd(u"n", u"INT", " 42 "), "42"},
        {fd(u"n", u"INTEGER", "9223372036854775807"), "9223372036854775807"},
        {fd(u"n", u"INTEGER", "4.5"), "'4.5'"}, // refused, never 0
        {fd(u"n", u"INT", ""), "NULL"},
        {fd(u"n", u"VARCHAR", "x"), "'x'"}, // refused, never the word Error
    };
    for (const auto& c : descriptions)
        EXPECT_EQ(text8(localDb::fieldDescriptionSqlLiteralGet(c.field)), c.literal) << c.field.valueAsStdString;

    // A null CHAR gives NULL and an empty one ''. For NUME an empty value is NULL and only whole
    // numbers fit, so 5.5 is refused and shown in quotes. The type unkn takes decimals and rounds
    // to the given count: 2.555 with two becomes 2.56. The lower-case char works like CHAR.
    const struct {
        localDb::fieldValue_t field;
        std::string literal;
    } values[] = {
        {fv(u"n", u"CHAR", QStringLiteral("it's")), "'it''s'"}, {fv(u"n", u"CHAR", QString()), "NULL"},
        {fv(u"n", u"CHAR", QStringLiteral("")), "''"},          {fv(u"n", u"NUME", QStringLiteral("5")), "5"},
        {fv(u"n", u"NUME", QStringLiteral("")), "NULL"},        {fv(u"n", u"NUME", QStringLiteral("5.5")), "'5.5'"},
        {fv(u"n", u"unkn", QStringLiteral("2.5")), "2.5"},      {fv(u"n", u"unkn", QStringLiteral("2.555"), 2), "2.56"},
        {fv(u"n", u"char", QStringLiteral("x")), "'x'"},
    };
    for (const auto& c : values)
        EXPECT_EQ(text8(localDb::fieldValueSqlLiteralGet(c.field)), c.literal) << text8(c.field.value);

    // Only single quotes are doubled, three becoming six. Double quotes and backslashes have no
    // special meaning inside an SQLite string literal, and escaping them would change the text.
    EXPECT_EQ(localDb::sqlStringEscape(QStringLiteral("'''")), QStringLiteral("''''''"));
    EXPECT_EQ(localDb::sqlStringEscape(QStringLiteral("a\"b\\c")), QStringLiteral("a\"b\\c"));
    // The list starts with a blank and has a comma and a blank between items, which is why the
    // INSERT statements in the boxes read "VALUES ( 'Tea'". An empty list gives an empty string.
    EXPECT_EQ(localDb::fieldValueSqlLiteralListGet(
                  {fv(u"a", u"CHAR", QStringLiteral("Tea")), fv(u"b", u"NUME", QStringLiteral("12"))}),
              QStringLiteral(" 'Tea', 12"));
    EXPECT_EQ(localDb::fieldDescriptionSqlLiteralListGet({}), QString());
}

TEST(localDbRecords, appendBindsEveryValue)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    coutCapture out;
    // No id is given, so SQLite assigns 3000000001, one more than the largest so far. The empty
    // qty is bound as NULL.
    EXPECT_TRUE(localDb::dbtRecordAppend(db.connection(), u"goods",
                                         std::vector<localDbFieldDescription>{fd(u"name", u"CHAR", "O'Brien"),
                                                                              fd(u"price", u"NUMERIC", "1234567.89", 2),
                                                                              fd(u"qty", u"INT", "")}));
    // The given id is kept and raises the number from which AUTOINCREMENT goes on, so the next
    // record gets 4000000001. The name would end its literal and add SQL if it were pasted into
    // the statement; bound, it is stored as plain text.
    EXPECT_TRUE(localDb::dbtRecordAppend(
        db.connectionQt(), QStringLiteral("goods"),
        std::vector<localDb::fieldValue_t>{fv(u"id", u"NUME", QStringLiteral("4000000000")),
                                           fv(u"name", u"CHAR", QStringLiteral("x', name=(select name from goods)--")),
                                           fv(u"price", u"unkn", QString()),
                                           fv(u"qty", u"NUME", QStringLiteral("7"))}));
    // Columns left out of the list, price and qty here, are filled with NULL by SQLite.
    EXPECT_TRUE(
        localDb::dbtRecordAppend(db.connectionQt(), QStringLiteral("goods"),
                                 std::vector<localDb::fieldValue_t>{fv(u"name", u"CHAR", QStringLiteral("Чай"))}));
    EXPECT_EQ(db.cli(rowsQuery), "1|Tea|text|12.5|real|3|integer\n"
                                 "3000000000|Big|text||null|1|integer\n"
                                 "3000000001|O'Brien|text|1234567.89|real||null\n"
                                 "4000000000|x', name=(select name from goods)--|text||null|7|integer\n"
                                 "4000000001|Чай|text||null||null\n");
    // A successful append prints nothing and shows no box; only failures are reported.
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbRecords, appendRefusesValuesThatDoNotFitAndShowsItsBox)
{
    sqliteFixture db(goodsSchema);
    // The dump is taken before the refused appends and compared after all six, so a partly written
    // record would be noticed.
    const std::string before = db.dump();
    testDialogRecorder boxes;
    coutCapture out;
    // One value that does not fit refuses the whole record: the name Tea is valid but is not
    // stored either.
    EXPECT_FALSE(localDb::dbtRecordAppend(
        db.connection(), u"goods",
        std::vector<localDbFieldDescription>{fd(u"name", u"CHAR", "Tea"), fd(u"price", u"NUMERIC", "abc", 2)}));
    EXPECT_FALSE(localDb::dbtRecordAppend(db.connection(), u"goods",
                                          std::vector<localDbFieldDescription>{fd(u"qty", u"INT", "4.5")}));
    // The type decides before the value is looked at: 4 would be a fine whole number, but VARCHAR
    // is not among the types known here.
    EXPECT_FALSE(localDb::dbtRecordAppend(db.connection(), u"goods",
                                          std::vector<localDbFieldDescription>{fd(u"qty", u"VARCHAR", "4")}));
    EXPECT_FALSE(
        localDb::dbtRecordAppend(db.connectionQt(), QStringLiteral("goods"),
                                 std::vector<localDb::fieldValue_t>{fv(u"qty", u"NUME", QStringLiteral("x"))}));
    // With no fields the statement has empty brackets, which SQLite does not accept, so the append
    // fails like any other bad statement.
    EXPECT_FALSE(localDb::dbtRecordAppend(db.connection(), u"goods", std::vector<localDbFieldDescription>{}));
    // Both the connection and the field list are unusable here, and the box names the connection.
    EXPECT_FALSE(localDb::dbtRecordAppend(u"dbX", u"goods", std::vector<localDbFieldDescription>{}));
    EXPECT_EQ(db.dump(), before);
    ASSERT_EQ(boxes.shown.size(), 6u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(boxes.shown[0].title, u"localDb::dbtRecordAppend");
    // The reason for the refusal stands in the query's lines, in the place of an SQLite error, and
    // the connection's lines stay empty. The SQL line shows literals for the reader, though values
    // are bound when a statement is sent.
    EXPECT_EQ(u8(boxes.shown[0].text), " Unable to append record \n"
                                       "Db databaseText   : \n"
                                       "Db driverText     : \n"
                                       "Query databaseText: Field price: 'abc' is not a number\n"
                                       "Query  driverText : Statement not sent\n"
                                       ")\n"
                                       ")SQL : INSERT INTO goods (name,price) VALUES ( 'Tea', 'abc');\n"
                                       ")");
    EXPECT_NE(u8(boxes.shown[1].text).find("Field qty: '4.5' is not a whole number"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[2].text).find("Field qty: type 'VARCHAR' unknown"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[3].text).find("Field qty: 'x' is not a whole number"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[4].text).find("SQL : INSERT INTO goods () VALUES ();"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[5].text).find("Connection dbX not found"), std::string::npos);
    // The same failure also goes to cout under a head of its own. Only the first lines are
    // compared, since the later failures add their output after them.
    const std::string firstLines = "func: dbtRecordAppend file: ../lib/localDb line: N\n"
                                   "ERROR!!! \n"
                                   "SQL : INSERT INTO goods (name,price) VALUES ( 'Tea', 'abc');\n"
                                   "Db databaseText   : \n"
                                   "Db driverText     : \n"
                                   "Query databaseText: Field price: 'abc' is not a number\n"
                                   "Query  driverText : Statement not sent\n"
                                   "\n";
    EXPECT_EQ(masked(out.str()).substr(0, firstLines.size()), firstLines);
}

TEST(localDbRecords, updateChangesExactlyTheKeyedRow)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    // The list holds the key field too. Its value goes into the WHERE clause and it is left out of
    // the SET list. The price is rounded to two decimals, so 12.345 is stored as 12.35, and the
    // empty qty becomes NULL.
    const std::vector<localDbFieldDescription> tea = {fd(u"id", u"INTEGER", "1"), fd(u"name", u"CHAR", "it's"),
                                                      fd(u"price", u"NUMERIC", "12.345", 2), fd(u"qty", u"INT", "")};
    EXPECT_TRUE(localDb::dbtRecordUpdate(db.connection(), u"goods", tea, u"id"));
    // SQLite counts the rows an UPDATE matches, even when the new values equal the old ones, so a
    // repeated save does not fail for lack of a changed row.
    EXPECT_TRUE(localDb::dbtRecordUpdate(db.connection(), u"goods", tea, u"id")); // same values: the row still matches
    // The key field is found by its name and may stand anywhere in the list. The null name clears
    // the column, and the id goes beyond 32 bits.
    EXPECT_TRUE(localDb::d1btRecordUpdate(
        db.connectionQt(), QStringLiteral("goods"),
        {fv(u"name", u"CHAR", QString()), fv(u"id", u"NUME", QStringLiteral("3000000000"))}, u"id"));
    // Each update touched its own row only: the second row keeps its qty of 1, and the first keeps
    // its id.
    EXPECT_EQ(db.cli(rowsQuery), "1|it's|text|12.35|real||null\n3000000000||null||null|1|integer\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbRecords, updateFailuresShowTheirBox)
{
    sqliteFixture db(goodsSchema);
    const std::string before = db.dump();
    testDialogRecorder boxes;
    // There is no row with id 2. SQLite reports no error for that, but the update counts as failed
    // because no row changed.
    EXPECT_FALSE(localDb::dbtRecordUpdate(db.connection(), u"goods",
                                          {fd(u"id", u"INTEGER", "2"), fd(u"name", u"CHAR", "gone")}, u"id"));
    // The key name is compared with its case, so ID is not taken for id. Without a key value the
    // condition becomes 0=1, which matches nothing; an update without any condition would change
    // the whole table.
    EXPECT_FALSE(localDb::dbtRecordUpdate(db.connection(), u"goods",
                                          {fd(u"ID", u"INTEGER", "1"), fd(u"name", u"CHAR", "x")}, u"id"));
    EXPECT_FALSE(localDb::d1btRecordUpdate(
        db.connectionQt(), QStringLiteral("goods"),
        {fv(u"id", u"NUME", QStringLiteral("1")), fv(u"qty", u"NUME", QStringLiteral("abc"))}, u"id"));
    // With the key as the only field nothing is left to set, and the statement with its empty SET
    // list is refused by SQLite.
    EXPECT_FALSE(localDb::dbtRecordUpdate(db.connection(), u"goods", {fd(u"id", u"INTEGER", "1")}, u"id"));
    // The table name is quoted as a whole, so the dashes belong to the name and do not start a
    // comment. SQLite then looks for a table called "goods --" and finds none.
    EXPECT_FALSE(localDb::dbtRecordUpdate(db.connection(), u"goods --",
                                          {fd(u"id", u"INTEGER", "1"), fd(u"name", u"CHAR", "x")}, u"id"));
    EXPECT_EQ(db.dump(), before);
    ASSERT_EQ(boxes.shown.size(), 5u);
    EXPECT_EQ(boxes.shown[0].title, u"dbtRecordUpdate");
    // The first box is compared whole, with the line number masked; for the other four only the
    // part that tells the reason is looked up.
    EXPECT_EQ(masked(u8(boxes.shown[0].text)), "func: dbtRecordUpdate\n file: ../lib/localDb\n line: N\n\n"
                                               " Unable to UPDATE a table \n"
                                               "Db databaseText   : \n"
                                               "Db driverText     : \n"
                                               "Query databaseText: No row changed\n"
                                               "Query  driverText : Statement not sent\n"
                                               ")\n"
                                               ")SQL : UPDATE goods SET name='gone' WHERE id=2;\n"
                                               ")");
    EXPECT_NE(u8(boxes.shown[1].text).find("No field named id"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[1].text).find("SQL : UPDATE goods SET ID=1,name='x' WHERE  0=1;"), std::string::npos);
    EXPECT_EQ(boxes.shown[2].title, u"d1btRecordUpdate");
    EXPECT_NE(u8(boxes.shown[2].text).find("Field qty: 'abc' is not a whole number"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[3].text).find("SQL : UPDATE goods SET  WHERE id=1;"), std::string::npos);
    EXPECT_NE(u8(boxes.shown[4].text).find("no such table: goods --"), std::string::npos);
}

TEST(localDbRecords, readCountDeleteAndMaximum)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    coutCapture out;
    QSqlRecord record;
    ASSERT_TRUE(localDb::dbtRecordGetById(db.connectionQt(), QStringLiteral("goods"), 3000000000LL, record));
    EXPECT_EQ(record.value(QStringLiteral("name")).toString(), QStringLiteral("Big"));
    EXPECT_TRUE(record.value(QStringLiteral("price")).isNull());
    // When no row has the id, the result is false and the record passed in keeps its earlier
    // content. A caller that reuses a record must therefore check the result and not the record.
    EXPECT_FALSE(localDb::dbtRecordGetById(db.connectionQt(), QStringLiteral("goods"), -5, record));
    EXPECT_EQ(record.value(QStringLiteral("name")).toString(), QStringLiteral("Big")); // untouched
    // A missing table gives false without a box, as the check for no boxes further down confirms.
    EXPECT_FALSE(localDb::dbtRecordGetById(db.connectionQt(), QStringLiteral("nosuch"), 1, record));
    // The log line carries the current date and time, which differ from run to run, so they are
    // replaced before comparing. Each read writes its line, whether or not it finds a row.
    static const std::regex time("\\] [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} func");
    EXPECT_EQ(std::regex_replace(masked(out.str()), time, "] TIME func"),
              "SqlCommand=[select * from goods where id=3000000000 ;] TIME func: dbtRecordGetById file: ../lib/localDb"
              " line: N\n"
              "SqlCommand=[select * from goods where id=-5 ;] TIME func: dbtRecordGetById file: ../lib/localDb"
              " line: N\n"
              "SqlCommand=[select * from nosuch where id=1 ;] TIME func: dbtRecordGetById file: ../lib/localDb"
              " line: N\n");

    EXPECT_EQ(localDb::dbtRecordCount(db.connectionQt(), QStringLiteral("goods")), 2);
    // The column's case does not matter to SQLite, so NAME works. Text is compared as text, which
    // puts Tea after Big, and the NULL price is skipped, leaving 12.5. An unknown column gives an
    // empty string and no box.
    const struct {
        std::u16string column;
        std::u16string max;
    } maxima[] = {{u"id", u"3000000000"}, {u"NAME", u"Tea"}, {u"price", u"12.5"}, {u"nosuch", u""}, {u"no such", u""}};
    for (const auto& m : maxima) EXPECT_EQ(localDb::dbtFieldGetMaxVal(db.connection(), u"goods", m.column), m.max);
    // Table and column names with blanks work because they are quoted in the statement.
    db.cli("CREATE TABLE \"my table\" (\"the value\" INT);");
    // An empty result may thus mean an empty table as well as a failed read; the caller can't tell
    // them apart by the value.
    EXPECT_EQ(localDb::dbtFieldGetMaxVal(db.connection(), u"my table", u"the value"), u""); // empty table: NULL
    db.cli("INSERT INTO \"my table\" VALUES (4), (9);");
    EXPECT_EQ(localDb::dbtFieldGetMaxVal(db.connection(), u"my table", u"the value"), u"9");
    EXPECT_TRUE(boxes.shown.empty());

    // Five answers for four deletions: the first question is cancelled, the second deletion needs
    // one for its question and one for its error box, and the last two need one each.
    boxes.script = {localDialogScripted::cancel()};
    for (int i = 0; i < 4; ++i) boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
    // Cancelling the question returns false, just as a failed deletion does, and the row stays.
    EXPECT_FALSE(localDb::dbtRecordDelete(db.connectionQt(), QStringLiteral("goods"), 1));
    EXPECT_FALSE(localDb::dbtRecordDelete(db.connectionQt(), QStringLiteral("goods --"), 1)); // unquoted: all gone
    EXPECT_TRUE(localDb::dbtRecordDelete(db.connectionQt(), QStringLiteral("goods"), 3000000000LL));
    // Deleting a row that is not there succeeds, unlike updating one: what counts is that the
    // statement ran.
    EXPECT_TRUE(localDb::dbtRecordDelete(db.connectionQt(), QStringLiteral("goods"), 3000000000LL)); // already gone
    EXPECT_EQ(db.cli("SELECT id FROM goods;"), "1\n");
    ASSERT_EQ(boxes.shown.size(), 5u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindQuestion);
    EXPECT_EQ(boxes.shown[0].title, u"localDb::dbtRecordDelete()");
    EXPECT_EQ(boxes.shown[0].text, u"Record will be deleted. <BR/> Are you sure? ");
    // Box 1 is the question of the second deletion, so its error box has index 2.
    EXPECT_EQ(boxes.shown[2].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(boxes.shown[2].title, u"");
    EXPECT_EQ(boxes.shown[2].text, u" Unable to delete record from table \n");
}

TEST(localDbRecords, unregisteredConnectionsAndFailedCounts)
{
    sqliteFixture db(goodsSchema);
    testDialogRecorder boxes;
    boxes.script.assign(4, localDialogScripted::button(localDialogSeam::answerOk));
    QSqlRecord record;
    EXPECT_FALSE(localDb::dbtRecordGetById(QStringLiteral("dbX"), QStringLiteral("goods"), 1, record));
    EXPECT_FALSE(localDb::dbtRecordDelete(QStringLiteral("dbX"), QStringLiteral("goods"), 1));
    // A failed count returns 0, the same number as for an empty table, so only the box tells the
    // two apart.
    EXPECT_EQ(localDb::dbtRecordCount(QStringLiteral("dbX"), QStringLiteral("goods")), 0);
    EXPECT_EQ(localDb::dbtFieldGetMaxVal(u"dbX", u"goods", u"id"), u"");
    // The connection is good here and the statement itself fails, so the box is a critical one
    // with the SQL and not a warning.
    EXPECT_EQ(localDb::dbtRecordCount(db.connectionQt(), QStringLiteral("no such")), 0);
    ASSERT_EQ(boxes.shown.size(), 5u);
    // Titles and texts are compared as exact strings, in the order of the four calls on dbX.
    const std::u16string titles[] = {u"localDb::dbTableRecordGetById", u"localDb::dbTableRecordDelete() ",
                                     u"localDb::dbtRecordCount", u"localDb::dbtFieldGetMaxVal"};
    const std::u16string texts[] = {u"dbXnot found!", u"dbX not found!", u"dbXnot found!", u"dbXnot found!"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes.shown[i].kind, localDialogRequest::kindWarning);
        EXPECT_EQ(boxes.shown[i].title, titles[i]);
        EXPECT_EQ(boxes.shown[i].text, texts[i]);
    }
    EXPECT_EQ(boxes.shown[4].kind, localDialogRequest::kindCritical);
    // The SQL line shows the table name in double quotes, as it was sent; that is why SQLite
    // reports the whole name, blank included, as missing.
    EXPECT_EQ(u8(boxes.shown[4].text), " Unable to count records of table \n"
                                       "Db databaseText   : \n"
                                       "Db driverText     : \n"
                                       "Query databaseText: no such table: no such\n"
                                       "Query  driverText : Unable to execute statement\n"
                                       ")\n"
                                       ")SQL : SELECT COUNT (*) FROM \"no such\" ;\n"
                                       ")");
}
