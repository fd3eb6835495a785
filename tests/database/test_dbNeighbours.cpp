// Neighbour rows by key: the joiners and key conditions as statements show them (quotes,
// NULL, numbers), the worked example's passes, and the search's results on a small table.
#include <gtest/gtest.h>

#include "database/localDb.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

using shellTest::masked;

namespace {

typedef std::vector<std::u16string> texts;

// The ids run in key order: sorted by parentid and code, rows 1 to 6 keep their places, because
// SQLite puts NULL before text and so row 5 before row 6. The expected results below can be
// counted off this list. Parentid 9 holds both a NULL and an empty code to keep the two apart, and
// the doubled quote stores O'Brien.
const char* const codesSchema = "CREATE TABLE Ref03 (id INTEGER PRIMARY KEY, parentid INTEGER, code TEXT, descr TEXT);"
                                "INSERT INTO Ref03 VALUES (1, 7, 'A10', 'ten'), (2, 7, 'A12', 'twelve'),"
                                " (3, 7, 'A14', 'fourteen'), (4, 8, 'B01', 'O''Brien'), (5, 9, NULL, 'none'),"
                                " (6, 9, '', 'empty');"
                                "CREATE UNIQUE INDEX byParent ON Ref03 (parentid, code);";

// In a list of key values this mark stands for NULL. An empty string can't do so, since it is a
// value that a text column may hold.
std::u16string nul() { return localDb::nullMark; }

} // namespace

TEST(localDbNeighbours, joinersAndConditionsAsShown)
{
    // Each item is followed by a blank and then the suffix, and a comma with a blank goes between
    // items. So a and b with " asc " give "a", " ", " asc ", ", ", and the same for b without the
    // comma, which explains the double blanks in the statements expected further down.
    EXPECT_EQ(localDb::wstringVectorJoin({}, u" asc "), u"");
    EXPECT_EQ(localDb::wstringVectorJoin({u"a"}, u""), u"a ");
    EXPECT_EQ(localDb::wstringVectorJoin({u"a", u"b"}, u""), u"a , b ");
    EXPECT_EQ(localDb::wstringVectorJoin({u"a", u"b"}, u" asc "), u"a  asc , b  asc ");
    EXPECT_EQ(localDb::fieldValueNamesJoin({{u"name", u"CHAR", 0, 0, QString()}, {u"price", u"NUME", 0, 0, QString()}}),
              u"name,price");

    // The first n fields are compared for equality, field n with the given comparison, and later
    // fields are left out; with n equal to the field count the comparison goes unused. A field
    // named exactly id is written as a number: the value is trimmed and gets a leading 0, so " 15
    // " becomes 015 and an empty value 0. Other names, tov.id too, get quoted text. For NULL,
    // equality turns into IS NULL and > into IS NOT NULL, as NULL sorts first; <NULL stays and
    // matches no row.
    const struct {
        texts fields;
        texts values;
        int n;
        std::u16string comparison;
        std::u16string condition;
    } cases[] = {
        {{u"parentid", u"code"}, {u"7", u"A12"}, 1, u">", u" (parentid='7')  and (code>'A12') "},
        {{u"parentid", u"code"}, {u"7", u"A12"}, 2, u">", u" (parentid='7')  and (code='A12') "},
        {{u"parentid", u"code"}, {u"7", u"A12"}, 0, u"<", u" (parentid<'7') "},
        {{u"id"}, {u" 15 "}, 1, u">", u" (id=015) "},
        {{u"id"}, {u""}, 0, u">", u" (id>0) "},
        {{u"tov.id"}, {u"15"}, 0, u">", u" (tov.id>'15') "},
        {{u"code"}, {}, 0, u">", u""},
        {{u"code"}, {u"O'Brien"}, 0, u">=", u" (code>='O''Brien') "},
        {{u"my code"}, {u"x"}, 1, u">", u" (\"my code\"='x') "},
        {{u"code", u"id"}, {nul(), u"3"}, 1, u">", u" (code IS NULL)  and (id>03) "},
        {{u"code"}, {nul()}, 0, u">", u" (code IS NOT NULL) "},
        {{u"code"}, {nul()}, 0, u"<", u" (code<NULL) "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(localDb::keyConditionGet(c.fields, c.values, c.n, c.comparison)), u8(c.condition));

    // This variant goes by the declared type and not by the name: the INTEGER key is trimmed and
    // gets the leading 0, while the VARCHAR key is quoted with its blanks kept. The list holds
    // pointers to these two locals, so they must outlive the calls.
    localDbFieldDescription parentid(u"parentid", u"INTEGER");
    localDbFieldDescription code(u"code", u"VARCHAR(10)");
    const std::vector<localDbFieldDescription*> keys = {&parentid, &code};
    EXPECT_EQ(localDb::keyConditionForAliasGet(u"t", keys, {u" 7 ", u"A12"}, 1, u">"),
              u"(t.parentid=07) and (t.code>'A12')");
    // An empty alias drops the dot as well. The count of 2 makes both keys equalities, so the
    // comparison passed in does not appear.
    EXPECT_EQ(localDb::keyConditionForAliasGet(u"", keys, {u"7", u" it's "}, 2, u">"),
              u"(parentid=07) and (code=' it''s ')");
    EXPECT_EQ(localDb::keyConditionForAliasGet(u"t", keys, {nul(), nul()}, 1, u">"),
              u"(t.parentid IS NULL) and (t.code IS NOT NULL)");
}

TEST(localDbNeighbours, workedExampleSendsItsThreePasses)
{
    // Ref03 is left out on purpose: each pass fails, and its box records the statement that was
    // sent.
    sqliteFixture db("CREATE TABLE other (x);");
    testDialogRecorder boxes;
    // Eight passes at two boxes each need sixteen answers.
    boxes.script.assign(16, localDialogScripted::button(localDialogSeam::answerOk));
    // Offset 2 asks for three rows, the key row and two after it. The passes go from the exact key
    // to ever shorter equal prefixes: code equal, code greater within parentid 7, then parentid
    // greater.
    EXPECT_TRUE(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03 tov", {u"code", u"descr"},
                                                                     {u"parentid", u"code"}, 0, {u"7", u"A12"}, 2,
                                                                     false)
                    .empty());
    // A negative offset turns the sort order round and asks for four rows, three before the key
    // and the key itself. It needs two more passes than the forward search: a < condition does not
    // match NULL, so the rows with NULL, which come last in descending order, are fetched by IS
    // NULL after each < pass.
    EXPECT_TRUE(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03 tov", {u"code", u"descr"},
                                                                     {u"parentid", u"code"}, 0, {u"7", u"A12"}, -3,
                                                                     false)
                    .empty());
    EXPECT_EQ(
        failedStatementsOf(boxes),
        (std::vector<std::string>{
            "select code , descr  from Ref03 tov where  (parentid='7')  and (code='A12')   order by  parentid  asc"
            " , code  asc  limit 3;",
            "select code , descr  from Ref03 tov where  (parentid='7')  and (code>'A12')   order by  parentid  asc"
            " , code  asc  limit 3;",
            "select code , descr  from Ref03 tov where  (parentid>'7')   order by  parentid  asc , code  asc "
            " limit 3;",
            "select code , descr  from Ref03 tov where  (parentid='7')  and (code='A12')   order by  parentid "
            " desc , code  desc  limit 4;",
            "select code , descr  from Ref03 tov where  (parentid='7')  and (code<'A12')   order by  parentid "
            " desc , code  desc  limit 4;",
            "select code , descr  from Ref03 tov where  (parentid='7')  and (code IS NULL)   order by  parentid "
            " desc , code  desc  limit 4;",
            "select code , descr  from Ref03 tov where  (parentid<'7')   order by  parentid  desc , code  desc "
            " limit 4;",
            "select code , descr  from Ref03 tov where  (parentid IS NULL)   order by  parentid  desc , code "
            " desc  limit 4;",
        }));
    EXPECT_EQ(boxes.shown.size(), 16u); // each failed pass: dbQueryExec's box, then the search's
    const std::string head = "func: dbtRecordGetRelativelyByKeyAsVectorOfValues\n file: ../lib/localDb\n line: N\n\n";
    EXPECT_EQ(masked(u8(boxes.shown[1].text)).substr(0, head.size()), head);
}

TEST(localDbNeighbours, passesAndFixedCounts)
{
    sqliteFixture db("CREATE TABLE other (x);");
    testDialogRecorder boxes;
    boxes.script.assign(8, localDialogScripted::button(localDialogSeam::answerOk));
    const texts fields = {u"parentid", u"code"};
    // One value against two fields makes a single key pair, and two fixed fields can't be met by
    // one pair.
    EXPECT_TRUE(
        localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03", fields, 2, {u"7"}, 0, false)
            .empty()); // fixed count above the key pairs: nothing sent
    EXPECT_TRUE(
        localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03", fields, 1, {u"7"}, 0, false)
            .empty()); // equal to them: the exact-key pass alone
    // Without key values there is no where clause, and the default offset of 0 gives limit 1, so
    // this asks for the first row in key order.
    EXPECT_TRUE(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03", fields, {}).empty());
    EXPECT_EQ(failedStatementsOf(boxes),
              (std::vector<std::string>{
                  "select parentid , code  from Ref03 where  (parentid='7')   order by  parentid  asc , code  asc "
                  " limit 1;",
                  "select parentid , code  from Ref03  order by  parentid  asc , code  asc  limit 1;"}));
}

TEST(localDbNeighbours, searchResults)
{
    sqliteFixture db(codesSchema);
    testDialogRecorder boxes;
    const texts fields = {u"parentid", u"code"};
    // The fixed count comes last here so that most calls can omit it, though the function takes it
    // before the values.
    auto search = [&](const texts& values, int offset, bool strict, std::uint32_t fixed = 0) {
        return localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03 tov", fields, fixed,
                                                                    values, offset, strict);
    };
    EXPECT_EQ(search({u"7", u"A12"}, 0, false), (texts{u"7", u"A12"})); // the key row
    EXPECT_EQ(search({u"7", u"A11"}, 0, false), (texts{u"7", u"A12"})); // the next one
    EXPECT_EQ(search({u"9", u"Z"}, 0, false), (texts{}));               // nothing after it
    EXPECT_EQ(search({u"7", u"A14"}, 1, false), (texts{u"8", u"B01"}));
    // Only two rows follow B01, those of parentid 9. Without strict the farthest row reached is
    // returned; with strict the same search gives an empty list.
    EXPECT_EQ(search({u"8", u"B01"}, 5, false), (texts{u"9", u""})); // too few forward: the last one
    EXPECT_EQ(search({u"8", u"B01"}, 5, true), (texts{}));
    EXPECT_EQ(search({u"8", u"B01"}, 2, true), (texts{u"9", u""})); // strict: exactly enough rows after it
    EXPECT_EQ(search({u"8", u"B01"}, 3, true), (texts{}));           // one row too few after it
    EXPECT_EQ(search({u"7", u"A12"}, -1, true), (texts{u"7", u"A10"}));
    EXPECT_EQ(search({u"7", u"A12"}, -2, true), (texts{})); // one row too few before it
    // Counting back from B01, A14 is the first row and A12 the second.
    EXPECT_EQ(search({u"8", u"B01"}, -2, false), (texts{u"7", u"A12"}));
    EXPECT_EQ(search({u"8", u"B01"}, -9, false), (texts{u"7", u"A10"})); // fewer: the first of the range
    EXPECT_EQ(search({u"8", u"B01"}, -9, true), (texts{}));
    // B sorts after A14, so the rows before it are A14, A12 and A10. Nine are asked for and three
    // exist, which leaves A10 as the farthest.
    EXPECT_EQ(search({u"7", u"B"}, -9, false, 1), (texts{u"7", u"A10"})); // never leaves parentid 7
    EXPECT_EQ(search({u"9", nul()}, -1, false), (texts{u"8", u"B01"}));   // NULL is a value of its own
    EXPECT_EQ(search({u"9", u""}, -1, false), (texts{u"9", nul()}));      // empty text sorts after NULL
    EXPECT_EQ(search({u"9", nul()}, 1, false), (texts{u"9", u""}));
    EXPECT_EQ(search({u"9", nul()}, 0, false), (texts{u"9", nul()}));
    // This overload takes the key values before the key fields and the wanted columns last. Those
    // columns need not belong to the key, and the numeric id comes back as text.
    EXPECT_EQ(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03 tov", {u"8", u"B01"},
                                                                   fields, {u"descr", u"id"}),
              (texts{u"O'Brien", u"4"}));
    EXPECT_EQ(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03", {u"code"}, {u"B01"}),
              (texts{u"B01"}));
    EXPECT_EQ(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(db.connection(), u"Ref03", {u"descr"}, 0,
                                                                   {u"O'Brien"}, 0, true),
              (texts{u"O'Brien"})); // a quote in the search text finds its row
    // Searches that found nothing returned an empty list without a box; only failed statements
    // show one.
    EXPECT_TRUE(boxes.shown.empty());
}
