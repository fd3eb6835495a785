// Tests of the self-painted grid: formula columns computed per painted row, the key
// table, mouse presses, header-button resizing, resizing the widget, the search text,
// the painted picture, and painting while a debugged program owns the engine.
#include <gtest/gtest.h>

#include <QSizeGrip>
#include <QTest>
#include <atomic>
#include <thread>

#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "support/gridTestSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localValueDescription.h"

using gridTest::formulaColumnAttach;
using gridTest::grabWithOutput;
using gridTest::linesWith;
using gridTest::recordingGrid;

namespace {

// Rows in view 0..5 (130 / 21), slots 0 (x 0), 1 (x 27), 2 (x 83), 3 (x 139).
class GridTest : public testing::Test {
protected:
    // Records the text of the cells it paints under {row, slot}, where row is the position in view
    // and not the scrolled row number. Entries stay until painted.clear().
    recordingGrid grid;

    void SetUp() override
    {
        // The positions and row counts in the tests follow from this size. At 300 wide, three
        // columns of width 50 fit completely, since slot 3 ends at 193.
        grid.resize(300, 130);
        grid.show();
    }

    // Gives an empty text for a cell that was not painted, but also adds an entry for it. Tests
    // that ask whether a cell was painted use painted.count or painted.empty instead.
    QString shown(unsigned row, unsigned slot) { return grid.painted[{row, slot}]; }
    // Reads a variable of the context the formulas run in. The name must be declared there, since
    // the pointer is used without a check.
    double variable(const char16_t* name) { return grid.gridContext->varGetPointerOrNULL(name)->value->toNum(); }
};

} // namespace

TEST_F(GridTest, newGridHoldsMinusOneAndPaintsWithoutColumns)
{
    // No row has been computed yet, so both variables still hold their start value; painting
    // changes ROWNUMBER.
    EXPECT_EQ(variable(u"ROWNUMBER"), -1);
    EXPECT_EQ(variable(u"COLUMNNUMBER"), -1);
    EXPECT_EQ(grid.layoutAsJsonText(), u"{\n\t\"grid\":{\n\t\t\"columns\":[\n\t\t]\n\t}\n}");
    // Without columns there is nowhere to go. Both numbers are unsigned, so a step below zero
    // would wrap to a huge position instead of stopping.
    for (int key : {Qt::Key_Right, Qt::Key_Left}) {
        QTest::keyClick(&grid, static_cast<Qt::Key>(key));
        EXPECT_EQ(grid.currentColumn, 1u);
        EXPECT_EQ(grid.leftColumn, 0u);
    }
    grabWithOutput(grid);
    // The default text names the slot first and the row second, so row 1 in slot 0 reads " 0-1".
    EXPECT_EQ(shown(1, 0), QStringLiteral(" 0-1")); // the fixed slot's default text
}

TEST_F(GridTest, formulaColumnShowsItsValuePerRowAndScrolls)
{
    formulaColumnAttach(grid, u"A", u"ROWNUMBER*2");
    EXPECT_EQ(variable(u"A"), 1); // its position, declared by columnAttach
    // The formulas run during painting, so the texts exist after a grab and not right after the
    // column is attached.
    grabWithOutput(grid);
    EXPECT_EQ(shown(1, 1), QStringLiteral("2"));
    EXPECT_EQ(shown(2, 1), QStringLiteral("4"));
    EXPECT_EQ(shown(3, 1), QStringLiteral("6"));
    // The row number given to the formula is the top row plus the row in view. After one step, row
    // 1 in view is number 2 and shows 4.
    grid.rowScrollDown();
    EXPECT_EQ(grid.topRow, 1u);
    grabWithOutput(grid);
    EXPECT_EQ(shown(1, 1), QStringLiteral("4"));
    EXPECT_EQ(shown(2, 1), QStringLiteral("6"));
    EXPECT_EQ(shown(3, 1), QStringLiteral("8"));
    // Top row 1 plus row 5 in view, the last of the six rows 0 .. 5.
    EXPECT_EQ(variable(u"ROWNUMBER"), 1 + 5); // the last visible row stays computed
}

// A later column reads this row's A; an earlier one reads the row computed before.
TEST_F(GridTest, formulaReadsTheColumnsComputedBeforeIt)
{
    // The texts expected in column B for the rows 1 to 3 in view.
    struct orderCase {
        bool bFirst;
        const char* expected[3];
    };
    // With A first, row 1 has A = 2 and B = 3. With B first, row 1 still sees A from the header
    // row, 0 * 2 = 0, and shows 1; row 2 sees A = 2 and shows 3.
    for (const orderCase& c : {orderCase{false, {"3", "5", "7"}}, orderCase{true, {"1", "3", "5"}}}) {
        // Both cases share one grid, so the columns of the case before must go first, or B would
        // not be in the slot computed below.
        grid.columnsClear();
        if (c.bFirst) formulaColumnAttach(grid, u"B", u"A+1");
        formulaColumnAttach(grid, u"A", u"ROWNUMBER*2");
        if (!c.bFirst) formulaColumnAttach(grid, u"B", u"A+1");
        // Slot 0 is the fixed band, so the first attached column is in slot 1 and the second in
        // slot 2.
        const unsigned slotB = c.bFirst ? 1 : 2;
        grabWithOutput(grid);
        for (unsigned row = 1; row <= 3; ++row)
            EXPECT_EQ(shown(row, slotB), QString::fromLatin1(c.expected[row - 1])) << "B first: " << c.bFirst;
    }
}

// Per paint: one line per row in view, the header row included; per painted cell of a
// column without id one line of its own.
TEST_F(GridTest, badFormulaWritesOneLinePerRowAndKeepsTheEarlierValue)
{
    formulaColumnAttach(grid, u"A", u"(ROWNUMBER");
    // One grab may paint more than once, so the paints are counted along with the output and the
    // expected number of lines is multiplied by them.
    const gridTest::picture p = grabWithOutput(grid, &grid.paints);
    const int paints = p.paints;
    // With no paint at all, the comparisons below would read 0 == 0 and pass without showing
    // anything.
    ASSERT_GE(paints, 1);
    EXPECT_EQ(linesWith(p.printed, "func: rowCalculate file: ../lib/localVCL"), paints * grid.rowsVisibleCount());
    EXPECT_EQ(linesWith(p.printed, shellTest::stateText(localReturnStateType(37))), paints * grid.rowsVisibleCount());
    // The failed formula leaves A as it was, and that is 1, the position it got when the column
    // was attached.
    for (unsigned row = 1; row <= 3; ++row) EXPECT_EQ(shown(row, 1), QStringLiteral("1"));

    grid.columnsClear();
    formulaColumnAttach(grid, u"", u"(ROWNUMBER"); // no id: the cell evaluates it and falls back
    const gridTest::picture q = grabWithOutput(grid, &grid.paints);
    EXPECT_EQ(shown(1, 1), QStringLiteral(" 1-1"));
    // The header row has no cell text to evaluate, so five of the six rows write a line per paint.
    // Above, the whole row was calculated and the header row counted too.
    EXPECT_EQ(linesWith(q.printed, "func: text file: ../lib/localVCL"), q.paints * (grid.rowsVisibleCount() - 1));
    // A column without an id has no variable to fill, so the calculation per row leaves it out and
    // the error comes from the cell text alone.
    EXPECT_EQ(linesWith(q.printed, "func: rowCalculate"), 0);
}

// Each row: the state before a key, the key, the state after it.
TEST_F(GridTest, keysMoveTheCurrentCellAndScrollAtTheEdges)
{
    grid.resize(170, 130); // slot 3 (x 139..193) is not wholly inside
    for (const char* caption : {"a", "b", "c"}) grid.columnAdd(QString::fromLatin1(caption), 50, 0);
    // Row and column are positions in view; top and left are the scroll offsets added to them.
    // Scrolling therefore changes an offset and leaves the position as it is.
    struct keyCase {
        const char* name;
        unsigned row, column, top, left;
        Qt::Key key;
        unsigned rowAfter, columnAfter, topAfter, leftAfter;
    };
    // At 170 wide, slot 2 ends at 137 and slot 3 at 193, so the last position fully in view is 2.
    // Right from there raises left from 0 to 1 and stays on 2, which now shows the third column. A
    // further Right does nothing, as 1 + 2 is already the number of columns. Down works alike with
    // row 5, while PageUp and PageDown move within the view and leave top unchanged.
    const keyCase cases[] = {
        {"Down inside", 2, 1, 0, 0, Qt::Key_Down, 3, 1, 0, 0},
        {"Down at the bottom scrolls", 5, 1, 0, 0, Qt::Key_Down, 5, 1, 1, 0},
        {"Up inside", 3, 1, 2, 0, Qt::Key_Up, 2, 1, 2, 0},
        {"Up at the top scrolls back", 1, 1, 2, 0, Qt::Key_Up, 1, 1, 1, 0},
        {"Up at the very top does nothing", 1, 1, 0, 0, Qt::Key_Up, 1, 1, 0, 0},
        {"PageDown to the last row", 2, 1, 0, 0, Qt::Key_PageDown, 5, 1, 0, 0},
        {"PageDown on the last row", 5, 1, 0, 0, Qt::Key_PageDown, 5, 1, 0, 0},
        {"PageUp to the first data row", 4, 2, 3, 0, Qt::Key_PageUp, 1, 2, 3, 0},
        {"Right inside", 2, 1, 0, 0, Qt::Key_Right, 2, 2, 0, 0},
        {"Right at the edge scrolls", 2, 2, 0, 0, Qt::Key_Right, 2, 2, 0, 1},
        {"Right at the last column", 2, 2, 0, 1, Qt::Key_Right, 2, 2, 0, 1},
        {"Left inside", 2, 2, 0, 0, Qt::Key_Left, 2, 1, 0, 0},
        {"Left at the first column", 2, 1, 0, 0, Qt::Key_Left, 2, 1, 0, 0},
        {"Left at the left edge scrolls back", 2, 1, 0, 1, Qt::Key_Left, 2, 1, 0, 0},
        {"Home moves nothing", 3, 2, 1, 0, Qt::Key_Home, 3, 2, 1, 0},
    };
    // The state is written straight into the fields, so the cases do not depend on their order.
    for (const keyCase& c : cases) {
        grid.currentRow = c.row;
        grid.currentColumn = c.column;
        grid.topRow = c.top;
        grid.leftColumn = c.left;
        // Setting leftColumn by hand does not move the header buttons. Placing them here keeps the
        // visibility check below from seeing the state of the case before.
        grid.headButtonsPlace();
        QTest::keyClick(&grid, c.key);
        EXPECT_EQ(grid.currentRow, c.rowAfter) << c.name;
        EXPECT_EQ(grid.currentColumn, c.columnAfter) << c.name;
        EXPECT_EQ(grid.topRow, c.topAfter) << c.name;
        EXPECT_EQ(grid.leftColumn, c.leftAfter) << c.name;
        // The first column's button must be hidden exactly while that column is scrolled out to
        // the left, so a key that scrolls has to place the buttons as well.
        EXPECT_EQ((*grid.columns)[0]->headButton->isHidden(), grid.leftColumn > 0) << c.name;
    }
}

TEST_F(GridTest, keysOnAHeaderButtonReachTheGrid)
{
    grid.columnAdd(QStringLiteral("a"), 50, 1);
    grid.currentRow = 2;
    // The key is sent to the button, not to the grid, and must still move the current row from 2
    // to 3.
    QTest::keyClick((*grid.columns)[0]->headButton, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow, 3u);
}

TEST_F(GridTest, typedTextShowsInAHighlightedBoxUntilAnArrow)
{
    grid.columnAdd(QStringLiteral("a"), 50, 1);
    grid.columnAdd(QStringLiteral("b"), 50, 1);
    // The search box belongs to the current column, so it is expected under slot 2 and not under
    // slot 1.
    grid.currentColumn = 2;
    // Taken before typing, to prove that the highlighted pixel comes from the box and not from the
    // current cell.
    const QImage before = grabWithOutput(grid).image;
    QTest::keyClicks(&grid, QStringLiteral("ab"));
    EXPECT_EQ(grid.findFastText, QStringLiteral("ab"));
    const QImage typed = grabWithOutput(grid).image;
    const QRgb highlight = grid.palette().color(QPalette::Highlight).rgb();
    // The box: slot 2 (x 83..137) moved to the bottom (y 109..129); none under slot 1.
    widgetTest::pixelExpect(typed, 130, 112, highlight, true, "searchBox");
    widgetTest::pixelExpect(typed, 60, 112, highlight, false, "searchBoxOtherColumn");
    widgetTest::pixelExpect(before, 130, 112, highlight, false, "searchBoxBefore");
    // Counts the pixels inside the box that are not plain Highlight. The mask drops the alpha
    // byte, and the low limit leaves room for different fonts.
    int textPixels = 0; // "ab" drawn over the Highlight
    for (int x = 84; x < 137; ++x)
        for (int y = 110; y < 129; ++y) textPixels += (typed.pixel(x, y) & 0xffffff) != (highlight & 0xffffff);
    EXPECT_GT(textPixels, 5);
    // An arrow key ends the search: the typed text is dropped, and the next paint has no box.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_TRUE(grid.findFastText.isEmpty());
    widgetTest::pixelExpect(grabWithOutput(grid).image, 130, 112, highlight, false, "searchBoxCleared");
}

TEST_F(GridTest, pressesMoveTheRowOrTheColumnOnly)
{
    for (const char* caption : {"a", "b"}) grid.columnAdd(QString::fromLatin1(caption), 50, 1);
    struct pressCase {
        const char* name;
        QPoint at;
        unsigned rowAfter, columnAfter;
    };
    // Rows are 21 high, so y 10 is the header and y 5 * 21 + 5 = 110 is row 5. A press on the
    // header changes the column alone; one in slot 0 or beyond the end of slot 2, at 137, changes
    // the row alone; one inside a data cell changes both.
    const pressCase cases[] = {
        {"header row over slot 2", QPoint(100, 10), 2, 2},
        {"slot 0 in row 4", QPoint(10, 4 * 21 + 5), 4, 1},
        {"right of the last slot, row 3", QPoint(250, 3 * 21 + 5), 3, 1},
        {"slot 2 in row 5", QPoint(100, 5 * 21 + 5), 5, 2},
    };
    for (const pressCase& c : cases) {
        // Every case starts from row 2, column 1, so a value that should stay can be told from one
        // that was set.
        grid.currentRow = 2;
        grid.currentColumn = 1;
        QTest::mousePress(&grid, Qt::RightButton, Qt::NoModifier, c.at);
        QTest::mouseRelease(&grid, Qt::RightButton, Qt::NoModifier, c.at);
        EXPECT_EQ(grid.currentRow, c.rowAfter) << c.name;
        EXPECT_EQ(grid.currentColumn, c.columnAfter) << c.name;
    }
}

// A row cap: the count, painting, the keys and presses stop at it; none by default.
TEST_F(GridTest, aRowCapBoundsTheRowsInView)
{
    grid.columnAdd(QStringLiteral("a"), 50, 1);
    // Without a cap the count follows the height: 130 / 21 gives 6, with the header row included.
    EXPECT_EQ(grid.rowsVisibleCount(), 6);
    grid.rowsCap = 3;
    EXPECT_EQ(grid.rowsVisibleCount(), 3);
    // Forgets what was recorded so far, since an entry for row 3 from a paint without the cap
    // would fail the check below.
    grid.painted.clear();
    grabWithOutput(grid);
    EXPECT_EQ(grid.painted.count({2, 1}), 1u);
    EXPECT_EQ(grid.painted.count({3, 1}), 0u);
    // A cap of 3 leaves the rows 0 .. 2, so the last data row is 2.
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(grid.currentRow, 2u);
    // Row 4 lies inside the widget but beyond the cap, so the press must change nothing. The press
    // on row 1 after it shows that rows below the cap still react.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(40, 4 * 21 + 5));
    EXPECT_EQ(grid.currentRow, 2u);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(40, 1 * 21 + 5));
    EXPECT_EQ(grid.currentRow, 1u);
}

TEST_F(GridTest, draggingAHeaderGripWidensItsColumnAndMovesTheNext)
{
    for (const char* caption : {"a", "b"}) grid.columnAdd(QString::fromLatin1(caption), 50, 1);
    grid.headButtonsPlace();
    QPushButton* first = (*grid.columns)[0]->headButton;
    QPushButton* second = (*grid.columns)[1]->headButton;
    // The button is 4 wider than the column's width of 50. It starts at 27 and ends before the gap
    // that leads to slot 2 at 83.
    EXPECT_EQ(first->width(), 54);
    EXPECT_EQ(second->x(), 83);
    QSizeGrip* grip = first->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    // The grip is 10 wide and sits at the right edge: 54 - 10 = 44.
    EXPECT_EQ(grip->geometry(), QRect(44, 0, 10, 20));
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
    // Moves 40 to the right of the pressed point. The button grows from 54 to 94, the stored width
    // from 50 to 90, and the grip's place becomes 94 - 10 = 84.
    QTest::mouseMove(grip, QPoint(45, 10));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(45, 10));
    EXPECT_EQ(first->width(), 94);
    EXPECT_EQ((*grid.columns)[0]->width, 90);
    EXPECT_EQ(grip->geometry(), QRect(84, 0, 10, 20)); // kept at the right edge
    // The next button is checked after a paint, which puts it at its new place, 83 + 40 = 123.
    grabWithOutput(grid);
    EXPECT_EQ(second->x(), 123);
}

TEST_F(GridTest, shrinkingPullsTheCurrentCellIntoView)
{
    for (const char* caption : {"a", "b", "c"}) grid.columnAdd(QString::fromLatin1(caption), 50, 1);
    // The buttons get their places for the old size first, so the resize below starts from a
    // complete layout.
    grid.headButtonsPlace();
    grid.currentRow = 5;
    grid.currentColumn = 3;
    // 90 / 21 leaves four rows, so row 5 becomes 3, the last one in view. Column 3 no longer fits
    // and becomes 2; otherwise the current cell would be out of sight.
    grid.resize(150, 90); // rows 0..3; slot 2 ends at 137 < 148, slot 3 at 193
    EXPECT_EQ(grid.currentRow, 3u);
    EXPECT_EQ(grid.currentColumn, 2u);
}

// Frame, grey header band, fixed band 25 wide, pairs of vertical lines after each slot,
// a row line every 21 pixels, the current cell in Highlight framed by a dotted yellow line.
TEST_F(GridTest, pictureOfAGrid)
{
    grid.resize(200, 130);
    for (const char* caption : {"a", "b"}) grid.columnAdd(QString::fromLatin1(caption), 50, 1);
    const QImage image = grabWithOutput(grid).image;
    const QPalette& colors = grid.palette();
    // Colours come from the grid's own palette, so the test does not depend on the style it runs
    // under.
    const QRgb line = colors.color(QPalette::WindowText).rgb(), window = colors.color(QPalette::Window).rgb(),
               base = colors.color(QPalette::Base).rgb(), highlight = colors.color(QPalette::Highlight).rgb();
    // If both colours were the same, the cases for the bands and for the gaps could not tell one
    // from the other.
    ASSERT_NE(window & 0xffffff, base & 0xffffff);
    struct pixelCase {
        const char* name;
        int x, y;
        QRgb colour;
    };
    // Slot 1 starts at 27 and is 54 wide, so its lines are at 81 and 83 with a gap at 82. The row
    // lines are at 21 * n + 1: 43, 64 and 85 for n = 2, 3 and 4. The point 75, 41 is near the
    // lower right corner of the cell in row 1, slot 1.
    const pixelCase cases[] = {
        {"frame left", 0, 100, line},
        {"frame right", 198, 100, line},
        {"frame bottom", 100, 128, line},
        {"header band right of the buttons", 170, 10, window},
        {"header band over the fixed slot", 10, 10, window},
        {"fixed band", 23, 104, window},
        {"fixed band edge", 24, 100, line},
        {"first line after slot 0", 25, 100, line},
        {"gap after slot 0", 26, 100, base},
        {"second line after slot 0", 27, 100, line},
        {"first line after slot 1", 81, 100, line},
        {"gap after slot 1", 82, 100, base},
        {"second line after slot 1", 83, 100, line},
        {"row line 2", 100, 43, line},
        {"row line 3", 100, 64, line},
        {"row line 4", 100, 85, line},
        {"inside a cell", 130, 57, base},
        {"current cell", 75, 41, highlight},
    };
    for (const pixelCase& c : cases) widgetTest::pixelExpect(image, c.x, c.y, c.colour, true, c.name);
    int yellow = 0, other = 0; // the current cell's top edge, x 27..81 at y 22
    // The range leaves out both corners and covers 53 pixels. A dotted line has many of both
    // kinds; a solid one or a missing one would leave one of the counts near zero.
    for (int x = 28; x < 81; ++x) ((image.pixel(x, 22) & 0xffffff) == 0xffff00 ? yellow : other)++;
    EXPECT_GT(yellow, 15);
    EXPECT_GT(other, 15);
    if (yellow <= 15 || other <= 15) widgetTest::imageKeep(image, "currentCellFrame");
}

TEST_F(GridTest, baseOperationsOfTheVirtualSlots)
{
    // The grid keeps this picture and hands out the same pointer for other cells, so a caller must
    // not delete or change it.
    QPixmap* picture = grid.cellPixmap(1, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isNull());
    EXPECT_EQ(grid.cellPixmap(2, 0), picture); // one shared null picture
    // An empty text counts as found, any other is not: the basic grid has no data to search in.
    EXPECT_TRUE(grid.findFast(QString()));
    EXPECT_FALSE(grid.findFast(QStringLiteral("x")));
    shellTest::coutCapture capture;
    grid.cellEdit(3, 2);
    // The source line number is masked as N, so edits above that line do not break the test.
    EXPECT_EQ(shellTest::masked(capture.str()), "cellEdit(3, 2) from func: cellEdit file: lib/localvcl line: N");
    // The top row is already 0 and unsigned; a step without a check would wrap to the largest
    // number.
    grid.rowScrollUp();
    EXPECT_EQ(grid.topRow, 0u);
}

TEST(localVclGrid200123Life, destroyingFreesTheRecordsAndTheContext)
{
    const std::uint64_t contexts = localContextUTF8::counterStaticTotal;
    {
        // The grid lives in a block of its own, so its destructor has run before the last check.
        // The count rises by exactly one, which means the formula column brings no context of its
        // own.
        localVclGrid200123 grid;
        formulaColumnAttach(grid, u"A", u"1");
        EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts + 1);
    }
    EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts);
}

TEST_F(GridTest, whileADebuggedProgramOwnsTheEngineThePaintKeepsTheLastTextsAndKeysWait)
{
    formulaColumnAttach(grid, u"A", u"ROWNUMBER*2");
    const QImage before = grabWithOutput(grid).image;
    EXPECT_EQ(shown(1, 1), QStringLiteral("2"));
    grid.topRow = 1; // what the formulas would give changes, nothing repainted yet
    grid.painted.clear();
    // Kept to show later that the key press had no effect.
    const unsigned rowBefore = grid.currentRow;
    // Steps of the handshake: 0 at the start, 1 once the worker owns the engine, 2 when it may let
    // go. The grab and the key press must fall between 1 and 2, or they would meet a free engine.
    std::atomic<int> phase{0};
    std::thread worker([&] {
        // Held until the lambda returns, thus for as long as the worker waits for phase 2.
        localEngineToken::holder running; // as the step debugger's worker while it runs
        phase.store(1);
        while (phase.load() != 2) std::this_thread::yield();
    });
    while (phase.load() != 1) std::this_thread::yield();
    // This must return without waiting for the engine. The worker is released further down in this
    // same thread, so a paint that waited would hang the test.
    const QImage during = grabWithOutput(grid).image;
    QTest::keyClick(&grid, Qt::Key_Down);
    phase.store(2);
    // After the join the holder is gone, and the grab at the end can own the engine again.
    worker.join();
    EXPECT_TRUE(grid.painted.empty()); // no formula, no text asked for
    EXPECT_TRUE(during == before) << widgetTest::imageKeep(during, "gridDuringDebuggedRun") << " "
                                  << widgetTest::imageKeep(before, "gridBeforeDebuggedRun");
    EXPECT_EQ(grid.currentRow, rowBefore); // the key was ignored
    // With the engine free the formulas run again and take in the new top row: row 1 in view is
    // number 2 and shows 4.
    grabWithOutput(grid);
    EXPECT_EQ(shown(1, 1), QStringLiteral("4"));
}
