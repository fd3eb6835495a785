// Browse settings read from a value list as a table of cases (missing keys, other letter
// case, "!gridColumnsVL", truncated numbers), and the row source built on "dbMain".
#include <gtest/gtest.h>

#include <functional>

#include "database/localDbBrowseSettings.h"
#include "support/dialogRecorder.h"
#include "support/sqliteFixture.h"
#include "support/test_valueHelpers.h"

using valueTest::listNew;
using valueTest::listOf;
using valueTest::num;
using valueTest::str;

namespace {

// Serves both to build lists and, in the cases, to put another value under a key that is already
// there. The value is a parameter of its own, so its address can be passed without touching the
// caller's.
void put(localValueDescription& list, const char16_t* key, localValueDescription value)
{
    listOf(list)->valueSetByPresentation(&value, key);
}

// The order of the pairs matters: it gives the positions, counted from 1, by which the cases later
// remove or rename entries.
localValueDescription listOfPairs(std::initializer_list<std::pair<const char16_t*, localValueDescription>> pairs)
{
    localValueDescription list = listNew();
    for (const auto& p : pairs) put(list, p.first, p.second);
    return list;
}

// Elements are found by position, not by key, so their presentation stays empty. Inserting at
// size() + 1 appends, the first at 1. The loop copies each element because those of an
// initializer_list are const, while the address of a changeable value is passed on.
localValueDescription listOfLists(std::initializer_list<localValueDescription> elements)
{
    localValueDescription list = listNew();
    for (localValueDescription e : elements) listOf(list)->valueInsert(listOf(list)->size() + 1, &e, u"");
    return list;
}

// Settings for table t with one alias, two expressions and two columns; a change edits them.
localValueDescription settingsMake(const std::function<void(localValueDescription&)>& change)
{
    // Top-level positions are aliases 1, sqlExpressions 2, defaultIdxName 3 and gridColumns 4. The
    // first expression has no aliasName on purpose, as that key may be missing. The numbers 1.5,
    // 120.9 and -0.5 have fractions so that the reading test can see how they are cut to integers.
    localValueDescription settings = listOfPairs({
        {u"aliases", listOfLists({listOfPairs(
                         {{u"dbtName", str(u"t")}, {u"aliasName", str(u"t")}, {u"leftJoinCondition", str(u"")}})})},
        {u"sqlExpressions", listOfLists({listOfPairs({{u"sqlExpression", str(u"t.code")}}),
                                         listOfPairs({{u"sqlExpression", str(u"t.id")}, {u"aliasName", str(u"n")}})})},
        {u"defaultIdxName", str(u"")},
        {u"gridColumns", listOfLists({listOfPairs({{u"caption", str(u"Код")},
                                                   {u"dataBuferColumn", num(1.5)},
                                                   {u"description", str(u"code")},
                                                   {u"width", num(120.9)},
                                                   {u"idxName", str(u"byCode")}}),
                                      listOfPairs({{u"caption", str(u"n")},
                                                   {u"dataBuferColumn", num(0)},
                                                   {u"description", str(u"")},
                                                   {u"width", num(-0.5)},
                                                   {u"idxName", str(u"")}})})},
    });
    // Runs last, on a complete list, so a case differs from readable settings only by what its
    // change does.
    change(settings);
    return settings;
}

// Goes from the settings to the list under key, then to its element n, counted from 1, and returns
// that element's own list. The reference leads into settings, so edits made through it change
// them. Nothing is checked on the way: the key must exist and the element must itself be a list.
localValueList& elementList(localValueDescription& settings, const char16_t* key, unsigned n)
{
    return *listOf(*listOf(*listOf(settings)->valueGetByPresentationAsPointer(key))->valueGetAsPointer(n));
}

} // namespace

// First runs the table of damaged settings, looking only at the result and the box, then reads the
// complete settings once more to check the values themselves.
TEST(localDbBrowseSettings, readsEverySettingOrStops)
{
    // Keys are matched with their letter case. ALIASES therefore counts as missing and stops the
    // read, while ALIASNAME merely leaves the optional alias empty. An empty aliases list is
    // refused but an empty gridColumns is accepted. Only a gridColumns that is missing or not a
    // list shows a box; the other failures just return false.
    const struct {
        const char* what;
        std::function<void(localValueDescription&)> change;
        bool read;
        bool gridColumnsBox;
    } cases[] = {
        {"complete", [](localValueDescription&) {}, true, false},
        {"no aliases", [](localValueDescription& s) { listOf(s)->valueRemove(1); }, false, false},
        {"aliases empty", [](localValueDescription& s) { put(s, u"aliases", listNew()); }, false, false},
        {"ALIASES", [](localValueDescription& s) { listOf(s)->valuePresentationSet(1, u"ALIASES"); }, false, false},
        {"alias without join", [](localValueDescription& s) { elementList(s, u"aliases", 1).valueRemove(3); }, false,
         false},
        {"expression not a list",
         [](localValueDescription& s) { put(s, u"sqlExpressions", listOfLists({str(u"t.code")})); }, false, false},
        {"expression's ALIASNAME absent",
         [](localValueDescription& s) { elementList(s, u"sqlExpressions", 2).valuePresentationSet(2, u"ALIASNAME"); },
         true, false},
        {"no defaultIdxName", [](localValueDescription& s) { listOf(s)->valueRemove(3); }, false, false},
        {"no gridColumns", [](localValueDescription& s) { listOf(s)->valueRemove(4); }, false, true},
        {"gridColumns a text", [](localValueDescription& s) { put(s, u"gridColumns", str(u"x")); }, false, true},
        {"gridColumns empty", [](localValueDescription& s) { put(s, u"gridColumns", listNew()); }, true, false},
        {"column without width", [](localValueDescription& s) { elementList(s, u"gridColumns", 2).valueRemove(4); },
         false, false},
        {"width beyond 32 bits",
         [](localValueDescription& s) {
             // 1e12 is far above 2147483647, the largest 32-bit signed integer, so the width
             // cannot be cut to size like 120.9 and the read has to fail.
             localValueDescription big = num(1e12);
             elementList(s, u"gridColumns", 2).valueSetByPresentation(&big, u"width");
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        localValueDescription settings = settingsMake(c.change);
        testDialogRecorder boxes;
        // An answer is scripted only where a box is expected; the size check below also proves
        // that the other cases stay silent.
        if (c.gridColumnsBox) boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        localDbBrowseSettings read;
        EXPECT_EQ(read.read(*listOf(settings)), c.read);
        // Asserts because the checks that follow read the first box.
        ASSERT_EQ(boxes.shown.size(), c.gridColumnsBox ? 1u : 0u);
        if (c.gridColumnsBox) {
            EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindInformation);
            EXPECT_EQ(boxes.shown[0].title, u"");
            EXPECT_EQ(boxes.shown[0].text, u"!gridColumnsVL");
        }
    }

    localValueDescription settings = settingsMake([](localValueDescription&) {});
    localDbBrowseSettings read;
    ASSERT_TRUE(read.read(*listOf(settings)));
    ASSERT_EQ(read.aliases.size(), 1u);
    EXPECT_EQ(read.aliases[0].dbtName, u"t");
    ASSERT_EQ(read.sqlExpressions.size(), 2u);
    // The missing aliasName is read as an empty text and not as an error.
    EXPECT_EQ(read.sqlExpressions[0].aliasName, u"");
    EXPECT_EQ(read.sqlExpressions[1].aliasName, u"n");
    ASSERT_EQ(read.gridColumns.size(), 2u);
    EXPECT_EQ(read.gridColumns[0].caption, QStringLiteral("Код"));
    // Fractions are dropped toward zero: 1.5 gives 1, 120.9 gives 120 where rounding would give
    // 121, and -0.5 gives 0, not -1.
    EXPECT_EQ(read.gridColumns[0].dataBuferColumn, 1);
    EXPECT_EQ(read.gridColumns[0].width, 120);
    EXPECT_EQ(read.gridColumns[0].idxName, u"byCode");
    EXPECT_EQ(read.gridColumns[1].width, 0);
}

// Builds the row source from the same settings three times: without a connection, with a usable
// table, and with a table that has no index.
TEST(localDbBrowseSettings, rowSourceOnDbMainOrNone)
{
    localValueDescription settings = settingsMake([](localValueDescription&) {});
    localDbBrowseSettings read;
    ASSERT_TRUE(read.read(*listOf(settings)));
    {
        // The fixture that opens "dbMain" is made only after this block, so no such connection
        // exists yet. The block also ends this recorder before the next one is created.
        testDialogRecorder boxes;
        boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        EXPECT_EQ(read.rowSourceNew(), nullptr); // no "dbMain": its box, and the process lives on
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(u8(boxes.shown[0].text).find("database dbMain not found!"), std::string::npos);
    }
    // The fixture is opened under the name "dbMain", which the settings do not mention. Codes run
    // against the ids ('b' has 1, 'a' has 2), so the order of the rows shows whether the index was
    // used.
    sqliteFixture db("CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT); INSERT INTO t VALUES (1, 'b'), (2, 'a');"
                     "CREATE TABLE bare (id INTEGER PRIMARY KEY);"
                     "CREATE UNIQUE INDEX byCode ON t (code);",
                     QStringLiteral("dbMain"));
    testDialogRecorder boxes;
    // The caller owns the source. It is declared after the fixture and so is destroyed before it,
    // while the connection is still there.
    const std::unique_ptr<localDbDataSource200123> source = read.rowSourceNew();
    ASSERT_NE(source, nullptr);
    // defaultIdxName is empty, so the table's only index is taken.
    EXPECT_EQ(source->idxCurrent->idxName, u"byCode");
    ASSERT_EQ(source->dataBufer->size(), 2u);
    // Row 0 is code 'a' by the index, and column 1 is the second expression, t.id, hence 2; in id
    // order it would be 1.
    EXPECT_EQ(source->cellGet(0, 1), QStringLiteral("2"));
    // INTEGER PRIMARY KEY is the rowid itself in SQLite and makes no index, so bare has none to
    // offer.
    read.aliases[0].dbtName = u"bare";
    boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
    EXPECT_EQ(read.rowSourceNew(), nullptr); // a table without index builds nothing
    // The recorder has been in place since before the successful build, so a count of one also
    // shows that that build brought up no box.
    EXPECT_EQ(boxes.shown.size(), 1u);
}
