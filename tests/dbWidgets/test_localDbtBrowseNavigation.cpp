// Tests of the keyed browse grid's keys on the fixture database, on both engines: moves at the
// edges of the view, the buffer and the table with their beeps, the pages, the jump to the
// start, the sort change by Ctrl and a digit, Enter's modifiers, select mode in an MDI area,
// whole walks through 2,000 rows in each index and through NULL keys, ids past 2^53 and a
// quoted name with capitals, and the incremental search.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include "dbWidgets/dbWidgetsFixture.h"
#include "support/widgetTestSupport.h"
#include "widgets/localVCL.h"

using namespace dbWidgetsTest;

namespace {

const std::vector<const char16_t*> bigExpressions = {u"t.id", u"t.code", u"t.descr"};
const std::vector<columnSpec> bigColumns = {
    {u"id", 0, u""}, {u"code", 1, u"Big_CODE"}, {u"descr", 2, u"Big_DESCR"}};
const std::vector<const char16_t*> refExpressions = {u"t.id", u"t.code", u"t.descr"};
const std::vector<columnSpec> refColumns = {
    {u"id", 0, u"Ref03_ID"}, {u"code", 1, u"Ref03_CODE"}, {u"descr", 2, u"Ref03_DESCR"}};

struct keyed {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// Presses the keys with the output captured; what they printed.
std::string press(QWidget& grid, const std::vector<keyed>& keys)
{
    shellTest::coutCapture capture;
    for (const keyed& k : keys) QTest::keyClick(&grid, k.key, k.mods);
    return capture.str();
}

std::string idUnderCursor(localDbtBrowseWidget200123& grid) { return cellOf(grid, grid.currentRow, 0); }

// The fixture on the engine of the test's parameter, with "dbMain" open on it.
class localDbtBrowseNavigation : public engineTest::engines {
protected:
    void SetUp() override
    {
        engineTest::engines::SetUp();
        if (IsSkipped()) return;
        data = std::make_unique<engineFixtureData>(GetParam(), oddSql);
        ASSERT_TRUE(data->ready());
    }
    void TearDown() override { data.reset(); }

    // 300 rows of a name with quotes and capitals: ids on both sides of 2^53 (each past it
    // stands for no double of its own), every fifth code NULL, the others repeating.
    static constexpr const char* oddSql =
        "CREATE TABLE \"Odd \"\"Q\"\" Names\" (id BIGINT PRIMARY KEY, code VARCHAR(10), descr VARCHAR(30));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
        " INSERT INTO \"Odd \"\"Q\"\" Names\" SELECT 9007199254740900 + i,"
        " CASE WHEN i % 5 = 0 THEN NULL ELSE 'k' || CAST(i % 40 AS TEXT) END, 'x' FROM n;"
        "CREATE INDEX \"Odd code\" ON \"Odd \"\"Q\"\" Names\" (code);";

    std::unique_ptr<engineFixtureData> data;
};

// The cursor cell, mRec1, the first data row's id and the beeps of one start and keys.
struct navigationCase {
    const char* name;
    const char16_t* table;
    const char16_t* idxName;
    int rows; // in view, header included
    std::vector<keyed> keys;
    unsigned currentRow;
    unsigned mRec1;
    std::string firstId;
    int beeps;
};

} // namespace

TEST_P(localDbtBrowseNavigation, keysAtTheEdgesOfViewBufferAndTable)
{
    const std::vector<keyed> down4(4, keyed{Qt::Key_Down});
    std::vector<keyed> toBufferEnd(255, keyed{Qt::Key_Down}); // 9-row pages: the last buffered record
    std::vector<keyed> toTableEnd(9, keyed{Qt::Key_Down});
    const navigationCase cases[] = {
        {"start", u"Big", u"Big_DESCR", 10, {}, 1, 0, "37", 1},
        {"down in the view", u"Ref03", u"Ref03_ID", 10, down4, 5, 0, "1", 1},
        {"down past the view moves the view", u"Ref03", u"Ref03_ID", 4, down4, 3, 2, "3", 1},
        {"down on the table's last record: two beeps, nothing moves", u"Ref03", u"Ref03_ID", 20,
         [&] { auto k = toTableEnd; k.push_back({Qt::Key_Down}); return k; }(), 10, 0, "1", 3},
        {"down on the last buffered record refills, the view moves one on", u"Big", u"Big_CODE", 10,
         [&] { auto k = toBufferEnd; k.push_back({Qt::Key_Down}); return k; }(), 9, 1, "1752", 3},
        {"up on the table's first record refills, nothing moves", u"Big", u"Big_CODE", 10, {{Qt::Key_Up}}, 1, 0,
         "2000", 2},
        {"up in the view", u"Ref03", u"Ref03_ID", 10, {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Up}}, 2, 0, "1", 1},
        {"pageDown goes to the last row first", u"Big", u"Big_CODE", 10, {{Qt::Key_PageDown}}, 9, 0, "2000", 1},
        {"pageDown then pages", u"Big", u"Big_CODE", 10, {{Qt::Key_PageDown}, {Qt::Key_PageDown}}, 9, 8, "1992", 1},
        {"pageDown on a short table leaves the cursor below the last record", u"Ref03", u"Ref03_ID", 20,
         {{Qt::Key_PageDown}}, 19, 0, "1", 1},
        {"then Down brings it back onto the last record", u"Ref03", u"Ref03_ID", 20,
         {{Qt::Key_PageDown}, {Qt::Key_Down}}, 10, 0, "1", 3},
        {"pageDown near the end shows the last page, cursor on the last record", u"Ref03", u"Ref03_ID", 5,
         {{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageDown}}, 4, 6, "7", 2},
        {"pageUp goes to the first data row first", u"Big", u"Big_CODE", 10,
         {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_PageUp}}, 1, 0, "2000", 1},
        {"pageUp with the top row one page into the buffer, reached by Down, shows the first record", u"Big",
         u"Big_CODE", 10,
         [] { std::vector<keyed> k(17, keyed{Qt::Key_Down}); k.push_back({Qt::Key_PageUp}); k.push_back({Qt::Key_PageUp});
              return k; }(),
         1, 0, "2000", 1},
        {"pageUp near the start shows the first page", u"Big", u"Big_CODE", 10,
         {{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageUp}, {Qt::Key_PageUp}}, 1, 0, "2000", 2},
        {"ctrl+pageUp: back to the start", u"Big", u"Big_CODE", 10,
         {{Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageUp, Qt::ControlModifier}}, 1, 0, "2000", 2},
        {"ctrl+pageUp on an empty table: the cursor on row 0", u"Empty", u"Empty_CODE", 10,
         {{Qt::Key_PageUp, Qt::ControlModifier}}, 0, 0, "", 2},
        {"keys on an empty table take no key", u"Empty", u"Empty_CODE", 10,
         {{Qt::Key_Down}, {Qt::Key_Up}, {Qt::Key_PageDown}, {Qt::Key_PageDown}, {Qt::Key_PageUp}}, 1, 0, "", 1},
    };
    for (const navigationCase& c : cases) {
        testDialogRecorder boxes;
        const std::vector<const char16_t*> expressions =
            std::u16string(c.table) == u"Empty" ? std::vector<const char16_t*>{u"t.id", u"t.code"} : bigExpressions;
        auto grid = gridNew(c.table, expressions, c.idxName, {}, c.rows);
        press(*grid, c.keys);
        EXPECT_EQ(grid->currentRow, c.currentRow) << c.name;
        EXPECT_EQ(grid->mRec1, c.mRec1) << c.name;
        EXPECT_EQ(cellOf(*grid, 1, 0), c.firstId) << c.name;
        EXPECT_EQ(boxes.beeps, c.beeps) << c.name;
        EXPECT_LE(grid->bufferSize(), 256u) << c.name;
    }
}

// Down at the bottom of the view on the last buffered record of a longer table: the record
// after it comes under the cursor, and the top record of the view stays one above.
TEST_P(localDbtBrowseNavigation, downPastTheBufferShowsTheNextRecord)
{
    testDialogRecorder boxes;
    auto grid = gridNew(u"Big", bigExpressions, u"Big_CODE", {}, 10);
    press(*grid, std::vector<keyed>(255, keyed{Qt::Key_Down}));
    ASSERT_EQ(idUnderCursor(*grid), "1745"); // code order is id order reversed
    const std::string top = cellOf(*grid, 1, 0);
    press(*grid, {{Qt::Key_Down}});
    EXPECT_EQ(idUnderCursor(*grid), "1744");
    EXPECT_EQ(std::stoll(cellOf(*grid, 1, 0)), std::stoll(top) - 1);
}

// Every id once and in index order, down to the end and back up, never more than 256 rows
// in the buffer; in each index, NULL keys first.
TEST_P(localDbtBrowseNavigation, everyRowWalkedDownAndBackInEachIndex)
{
    const struct {
        const char16_t* table;
        const char16_t* idxName;
        const char* order;
    } indexes[] = {{u"Big", u"Big_CODE", "SELECT id FROM \"Big\" ORDER BY code, id"},
                   {u"Big", u"Big_DESCR", "SELECT id FROM \"Big\" ORDER BY descr, id"},
                   {u"Odd \"Q\" Names", u"Odd code",
                    "SELECT id FROM \"Odd \"\"Q\"\" Names\" ORDER BY code NULLS FIRST, id"}};
    for (const auto& index : indexes) {
        testDialogRecorder boxes;
        const std::vector<long long> expected = idsOf(*data, std::string(index.order) + ";");
        ASSERT_GE(expected.size(), 300u);
        auto grid = gridNew(index.table, bigExpressions, index.idxName, {}, 12);
        std::vector<long long> down{std::stoll(idUnderCursor(*grid))};
        std::size_t most = grid->bufferSize();
        shellTest::coutCapture quiet;
        for (int i = 0; i < 2005; ++i) {
            QTest::keyClick(grid.get(), Qt::Key_Down);
            most = std::max(most, grid->bufferSize());
            const long long id = std::stoll(idUnderCursor(*grid));
            if (id != down.back()) down.push_back(id);
        }
        std::vector<long long> up{down.back()};
        for (int i = 0; i < 2005; ++i) {
            QTest::keyClick(grid.get(), Qt::Key_Up);
            most = std::max(most, grid->bufferSize());
            const long long id = std::stoll(idUnderCursor(*grid));
            if (id != up.back()) up.push_back(id);
        }
        std::reverse(up.begin(), up.end());
        EXPECT_EQ(down, expected) << u8(index.idxName);
        EXPECT_EQ(up, expected) << u8(index.idxName);
        EXPECT_LE(most, 256u);
    }
}

// Ctrl+1 takes list position 0 and Ctrl+0 position 9 whatever the horizontal scroll; a
// column without index changes nothing; the record under the cursor stays.
TEST_P(localDbtBrowseNavigation, ctrlDigitSortsByTheListPositionsIndex)
{
    testDialogRecorder boxes;
    std::vector<columnSpec> columns = {{u"id", 0, u"Ref03_ID"}};
    for (int i = 1; i < 9; ++i) columns.push_back({u"x", 1, u""});
    columns.push_back({u"descr", 2, u"Ref03_DESCR"});
    auto grid = gridNew(u"Ref03", refExpressions, u"Ref03_CODE", columns, 10);
    press(*grid, {{Qt::Key_Down}, {Qt::Key_Down}});
    ASSERT_EQ(idUnderCursor(*grid), "6"); // codes E04.. come before F01..
    grid->leftColumn = 3;
    press(*grid, {{Qt::Key_0, Qt::ControlModifier}});
    EXPECT_EQ(grid->dataSource->idxCurrent->idxName, u"Ref03_DESCR");
    EXPECT_EQ(idUnderCursor(*grid), "6"); // Aa: first by descr, so the cursor moved up to it
    EXPECT_EQ(grid->currentRow, 1u);
    press(*grid, {{Qt::Key_5, Qt::ControlModifier}});
    EXPECT_EQ(grid->dataSource->idxCurrent->idxName, u"Ref03_DESCR");
    const std::string printed = press(*grid, {{Qt::Key_1, Qt::ControlModifier}});
    EXPECT_EQ(grid->dataSource->idxCurrent->idxName, u"Ref03_ID");
    EXPECT_NE(printed.find("colWithIndexWichSelect=0 "), std::string::npos) << printed;
    EXPECT_EQ(idUnderCursor(*grid), "6");
    EXPECT_EQ(grid->mRec1, 5u);
}

// Ctrl with a digit on an empty buffer changes the index and fills from the start.
TEST_P(localDbtBrowseNavigation, ctrlDigitOnAnEmptyBufferChangesTheIndex)
{
    testDialogRecorder boxes;
    auto grid = gridNew(u"Ref03", refExpressions, u"Ref03_CODE", refColumns, 10);
    grid->dataSource->dataBufer->clear();
    press(*grid, {{Qt::Key_3, Qt::ControlModifier}});
    EXPECT_EQ(grid->dataSource->idxCurrent->idxName, u"Ref03_DESCR");
    EXPECT_EQ(cellOf(*grid, 1, 2), "Aa");
}

// Return edits; keypad Enter edits only with Shift; F4 without modifiers edits.
TEST_P(localDbtBrowseNavigation, enterEditsByItsModifiers)
{
    testDialogRecorder boxes;
    auto grid = gridNew(u"Ref03", refExpressions, u"Ref03_ID", refColumns, 10);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool edits;
    } keys[] = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, true},
        {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_Enter, Qt::KeypadModifier, false},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, true},
        {Qt::Key_F4, Qt::NoModifier, true},
        {Qt::Key_F4, Qt::AltModifier, false},
    };
    for (const auto& k : keys) {
        const std::string printed = press(*grid, {{k.key, k.mods}});
        EXPECT_EQ(printed.find("cellEdit(1, 1) from func: cellEdit") != std::string::npos, k.edits)
            << k.key << " " << k.mods << "\n" << printed;
    }
}

// Select mode in an MDI area: Return closes the sub-window first, then hands over the id;
// a record without id (the cursor below the last record) is handled as without select mode.
TEST_P(localDbtBrowseNavigation, selectModeClosesTheSubWindowAndEmitsTheId)
{
    testDialogRecorder boxes;
    widgetTest::publishedArea area;
    auto owned = gridNew(u"Ref03", refExpressions, u"Ref03_ID", refColumns, 20, true);
    localDbtBrowseWidget200123* grid = owned.release(); // the sub-window owns it
    QPointer<QWidget> window = localVCL::showWidgetTitled(grid, u"select", false);
    QSignalSpy spy(grid, &localDbtBrowseWidget200123::idSelectedSignal);
    bool closedFirst = false;
    QObject::connect(grid, &localDbtBrowseWidget200123::idSelectedSignal,
                     [&] { closedFirst = window.isNull() || !window->isVisible(); });
    grid->currentCellSet(15, 1); // below the last record: no id
    std::string printed = press(*grid, {{Qt::Key_Return}});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_NE(printed.find("cellEdit(15, 1)"), std::string::npos) << printed;
    EXPECT_FALSE(window.isNull());
    grid->currentCellSet(2, 1);
    printed = press(*grid, {{Qt::Key_Return}});
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), 2);
    EXPECT_TRUE(closedFirst);
    EXPECT_NE(printed.find("emit this->idSelectedSignal(2)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("EMITED "), std::string::npos);
    widgetTest::deferredDeletesRun();
    EXPECT_TRUE(window.isNull());
}

// Ab finds Ab, Abc the next record starting with it (Abcd), ab nothing; a column of another
// index finds its record and keeps the order; a quote is only text.
TEST_P(localDbtBrowseNavigation, searchFindsByPrefixCaseSensitively)
{
    const struct {
        const char* typed;
        unsigned position; // the column typed in
        bool found;
        std::string idUnder;
    } cases[] = {
        {"Ab", 2, true, "4"},     {"Abc", 2, true, "5"}, {"ab", 2, false, "1"},
        {"O'B", 2, true, "8"},    {"E09", 1, true, "9"}, {"Zz", 2, false, "1"},
    };
    for (const auto& c : cases) {
        testDialogRecorder boxes;
        auto grid = gridNew(u"Ref03", refExpressions, u"Ref03_ID", refColumns, 20);
        grid->currentCellSet(1, c.position + grid->fixedColumns);
        shellTest::coutCapture capture;
        for (const char* ch = c.typed; *ch != 0; ++ch) QTest::keyClick(grid.get(), *ch);
        EXPECT_EQ(grid->findFastText.toStdString(), c.typed) << c.typed;
        EXPECT_EQ(idUnderCursor(*grid), c.idUnder) << c.typed;
        EXPECT_EQ(grid->dataSource->idxCurrent->idxName, u"Ref03_ID") << c.typed << ": the order stays";
        EXPECT_NE(capture.str().find(std::string("tmpWordForFind=[") + c.typed + "]"), std::string::npos);
        EXPECT_EQ(grid->findFast(QString::fromUtf8(c.typed)), c.found) << c.typed;
    }
}

// A column outside the list, or without index, finds nothing.
TEST_P(localDbtBrowseNavigation, searchOutsideIndexedColumnsIsFalse)
{
    testDialogRecorder boxes;
    auto grid = gridNew(u"Ref03", refExpressions, u"Ref03_ID", {{u"id", 0, u""}}, 10);
    shellTest::coutCapture quiet;
    EXPECT_FALSE(grid->findFast(QStringLiteral("1")));
    grid->currentCellSet(1, 5);
    EXPECT_FALSE(grid->findFast(QStringLiteral("1")));
    EXPECT_EQ(boxes.beeps, 1);
}

// keyLocate keeps the cursor row where enough records precede the key; a key after every
// buffered record takes the last one.
TEST_P(localDbtBrowseNavigation, keyLocatePutsTheRecordUnderTheCursor)
{
    testDialogRecorder boxes;
    auto grid = gridNew(u"Ref03", refExpressions, u"Ref03_ID", refColumns, 5);
    const struct {
        const char16_t* key;
        unsigned rowBefore;
        unsigned rowAfter;
        unsigned mRec1;
        const char* idUnder;
    } cases[] = {{u"99", 3, 3, 7, "10"}, {u"2", 3, 2, 0, "2"}, {u"5", 4, 4, 1, "5"}, {u"0", 2, 1, 0, "1"}};
    for (const auto& c : cases) {
        grid->currentCellSet(c.rowBefore, 1);
        grid->keyLocate({c.key});
        EXPECT_EQ(grid->currentRow, c.rowAfter) << u8(c.key);
        EXPECT_EQ(grid->mRec1, c.mRec1) << u8(c.key);
        EXPECT_EQ(idUnderCursor(*grid), c.idUnder) << u8(c.key);
    }
}

INSTANTIATE_TEST_SUITE_P(engine, localDbtBrowseNavigation,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);
