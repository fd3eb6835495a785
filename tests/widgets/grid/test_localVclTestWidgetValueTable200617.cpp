// Tests of the value-table grids: binding a script table through a layout, computed
// columns, a missing variable, the current row in script variables and its signal, the
// counted reference to the table, the mouse, and the older grids over a table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "support/gridTestSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localClassDeclaration.h"
#include "values/localValueTable.h"
#include "widgets/grid/localVclGrid200123localValueTable.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"
#include "widgets/grid/localVclWidgetValueTableOldVersion.h"
#include "widgets/localMainWindow.h"

using shellTest::coutCapture;
using widgetTest::scriptedRecorder;

namespace {

// Checks grids that show a script's value table through script variables. A layout names the
// variable to bind; reading a cell loads its table row into variables named after the table's
// columns, then shows the variable of the column's id or the result of its formula. dataSousceId
// holds the number of the loaded row and follows the current cell, with a signal on each move.
// Table and context counters, read before and after a release, show who still holds an object. The
// last tests cover windows opened from a table and two grids that read the table directly.
struct priced {
    const char16_t* name;
    double price;
};

// T in the context: a table NAME, PRICE of three rows.
localValueTable* tableOfThreeMake(localContextUTF8* context, const char16_t* variable = u"T")
{
    localValueTable* table = new localValueTable;
    // The names are given in lower case but come back as NAME and PRICE, the form the layouts and
    // variable lookups below use.
    table->columnAdd(u"name");
    table->columnAdd(u"price");
    for (const priced& p : {priced{u"apple", 10}, priced{u"pear", 20}, priced{u"plum", 35}}) {
        table->rowNew(0);
        // The new row is the last one, and its cells are indexed from 0 here, while the bound grid
        // counts rows and columns from 1.
        table->rows.back()[0].setValString(p.name);
        table->rows.back()[1].setVal(p.price);
    }
    localValueDescription value;
    value.setVal(table, localValueTable::getClassDeclaration());
    context->varSetValue(variable, &value);
    // The variable's counted reference keeps the table alive once the local value is gone, so the
    // returned pointer is good only while the variable or a grid still holds the table.
    return table;
}

// Puts the column list into the text as it stands, so it must already be valid JSON. With no
// columns and the name T the result is {"grid":{"columns":[],"dataSource":{"varName":"T"}}}.
std::u16string layoutOf(const char* columnsJson, const char* varName)
{
    return localString::stdStringMultibyteToStdWstring(std::string(R"({"grid":{"columns":[)") + columnsJson +
                                                       R"(],"dataSource":{"varName":")" + varName + R"("}}})");
}

// The grid of that class shown as a window of its own (the last one found), or null.
template <typename grid_t>
grid_t* gridShown()
{
    grid_t* grid = nullptr;
    // A window left open by an earlier test could be found here as well, so each test that uses
    // this function deletes its window at the end.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<localMainWindow*>(top))
            if (auto* g = qobject_cast<grid_t*>(main->centralWidget())) grid = g;
    return grid;
}

// Gives each test a fresh context and a grid bound to it. The grid works with a plain pointer to
// the context, so it is released first: TearDown resets it, and the context is declared before it.
class ValueTableGrid : public testing::Test {
protected:
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    std::unique_ptr<localVclTestWidgetValueTable200617> grid{new localVclTestWidgetValueTable200617(context.get())};
    std::string printed;

    void SetUp() override { grid->resize(420, 130); }
    void TearDown() override { grid.reset(); }

    // Applies a layout and keeps what was printed meanwhile. Each call replaces the output of the
    // one before, so printed must be checked before the next call.
    void reconfigure(const std::u16string& layout)
    {
        coutCapture capture;
        grid->layoutReconfigureByJson(layout);
        printed = capture.str();
    }
    // Reads a cell the way painting does: slot 0 is the row number and the columns start at slot
    // 1. Reading may load a row into the script variables, so it is not free of side effects.
    std::string shown(unsigned row, unsigned slot)
    {
        coutCapture quiet;
        return grid->text(row, slot).toStdString();
    }
    std::string variable(const char16_t* name)
    {
        const localVariableDescription* v = context->varGetPointerOrNULL(name);
        return v != nullptr ? u8(v->value->toString()) : "<none>";
    }
};

} // namespace

TEST_F(ValueTableGrid, aBoundTableWithoutColumnsGetsOneColumnPerTableColumn)
{
    localValueTable* table = tableOfThreeMake(context.get());
    // With an empty column list the grid makes its columns from the table, taking id and caption
    // from the column name and 100 as the width.
    reconfigure(layoutOf("", "T"));
    EXPECT_NE(printed.find(" varOk!!! [T]  func: layoutReconfigureByJson"), std::string::npos) << printed;
    EXPECT_EQ(grid->dataSource, table);
    EXPECT_EQ(grid->dataSourceVarName, u"T");
    ASSERT_EQ(grid->columns->size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const char16_t* name = k == 0 ? u"NAME" : u"PRICE";
        EXPECT_EQ((*grid->columns)[k]->caption.toStdU16String(), name);
        EXPECT_EQ((*grid->columns)[k]->id, name);
        EXPECT_EQ((*grid->columns)[k]->width, 100);
    }
    // Row 4 lies one past the table: it still gets its number, but its cells are empty.
    const char* rows[][3] = {{"1", "apple", "10"}, {"2", "pear", "20"}, {"3", "plum", "35"}, {"4", "", ""}};
    for (unsigned row = 1; row <= 4; ++row)
        for (unsigned slot = 0; slot < 3; ++slot) EXPECT_EQ(shown(row, slot), rows[row - 1][slot]) << row << slot;
    EXPECT_EQ(grid->dataSousceId, 0u); // restored after each cell
}

TEST_F(ValueTableGrid, computedColumnsAndOtherSlots)
{
    tableOfThreeMake(context.get());
    // These become slots 1 to 5. A formula decides the cell even when an id is given: TOTAL names
    // no table column, yet row 2 shows 20*2 = 40.
    reconfigure(layoutOf(R"({"id":"NAME"},{"id":"TOTAL","formula":"PRICE*2"},{"formula":"PRICE+1"},)"
                         R"({"formula":"NOSUCH+1"},{"id":"NOSUCHVAR_X"})",
                         "T"));
    // The expected text is built from the state itself, so the case for the failing formula does
    // not depend on how that state is worded.
    const std::string unknown = shellTest::stateText(localReturnStateType(10));
    struct cellCase {
        unsigned row, slot;
        std::string text;
    };
    // Past the table a formula gives an empty cell and not 0, as slot 2 of row 4 shows. Slot 5 has
    // only an id without a table column and is empty as well once its row is loaded.
    const cellCase cases[] = {
        {1, 2, "20"}, {2, 2, "40"},    {3, 2, "70"}, {4, 2, ""},
        {2, 3, "21"}, {2, 4, unknown}, {2, 5, ""},   {1, 1, "apple"},
    };
    for (const cellCase& c : cases) EXPECT_EQ(shown(c.row, c.slot), c.text) << c.row << "," << c.slot;
    grid->fixedColumns = 2; // slot 1 is fixed now: " 10*(slot+left)-row"
    EXPECT_EQ(shown(2, 1), " 10-2");
    grid->fixedColumns = 1;
    // With four columns scrolled away slot 2 stands for column 6 of 5, so the cell shows the
    // filler 10*(2+4) = 60 and the row 1.
    grid->leftColumn = 4;
    EXPECT_EQ(shown(1, 2), " 60-1"); // past the last column
}

TEST_F(ValueTableGrid, anIdThatNamesNoVariableShowsUnknownVar)
{
    localVclTestWidgetValueTable200617 bare(context.get());
    auto* column = new localVclGrid200123::column_t;
    column->id = u"NEVERSET";
    bare.columnAttach(column);
    bare.dataSousceId = 1; // row 1 counts as loaded: nothing sets the variable
    coutCapture quiet;
    EXPECT_EQ(bare.text(1, 1).toStdString(), "unknown var!");
}

TEST_F(ValueTableGrid, aMissingVariableBecomesAOneColumnTable)
{
    reconfigure(layoutOf("", "FRESH"));
    const localVariableDescription* fresh = context->varGetPointerOrNULL(u"FRESH");
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->value->isValueTable());
    // The grid and the new variable must share one table object; with a copy, the script's later
    // changes would not reach the grid.
    EXPECT_EQ(grid->dataSource, fresh->value->object);
    ASSERT_EQ(grid->columns->size(), 1u);
    EXPECT_EQ((*grid->columns)[0]->caption, QStringLiteral("КОЛОНКА1"));
    // The new table starts with one row whose cell is 0, so row 2 is already past its end.
    EXPECT_EQ(shown(1, 1), "0");
    EXPECT_EQ(shown(2, 1), "");
}

TEST_F(ValueTableGrid, theLayoutTextNamesTheVariableAfterTheColumns)
{
    tableOfThreeMake(context.get());
    reconfigure(layoutOf("", "T"));
    coutCapture capture;
    const std::u16string text = grid->layoutAsJsonText();
    EXPECT_NE(capture.str().find("   func: layoutAsValueListGet"), std::string::npos);
    const std::size_t columns = text.find(u"\"columns\":["), source = text.find(u"\"dataSource\":{");
    ASSERT_NE(source, std::u16string::npos);
    // npos is the largest value of its type, so this also fails when the column list was not
    // written at all.
    EXPECT_LT(columns, source);
    EXPECT_NE(text.find(u"\"varName\":\"T\""), std::u16string::npos);
    // With the old columns gone, the two counted below can only come from the text that is read
    // next.
    grid->columnsClear();
    reconfigure(text); // the written text binds the same table again
    EXPECT_EQ(grid->columns->size(), 2u);
    EXPECT_EQ(grid->dataSource, context->varGetPointerOrNULL(u"T")->value->object);
}

TEST_F(ValueTableGrid, movingTheCurrentCellLoadsItsRowAndSignals)
{
    tableOfThreeMake(context.get());
    reconfigure(layoutOf("", "T"));
    grid->show();
    // Showing a window only queues its paint, so the events must run before the variables can be
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(variable(u"NAME"), "apple"); // the paint loaded the current row
    // The spy starts after the first paint, so it counts only the moves made by the keys.
    QSignalSpy moved(grid.get(), SIGNAL(dataSousceIdChanged()));
    coutCapture quiet;
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(grid->dataSousceId, 2u);
    EXPECT_EQ(variable(u"NAME"), "pear");
    EXPECT_EQ(variable(u"PRICE"), "20");
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Down); // row 4 lies past the table: empty variables
    EXPECT_EQ(variable(u"NAME"), "");
    // Three key presses give three signals; the step to row 4, past the table, counts like the
    // others.
    EXPECT_EQ(moved.count(), 3);
}

TEST_F(ValueTableGrid, scrollingStopsAtTheTablesLastRow)
{
    tableOfThreeMake(context.get());
    reconfigure(layoutOf("", "T"));
    grid->resize(420, 64); // rows in view 0..2
    coutCapture quiet;
    // Row 2 is the last in view, so the next Down has to scroll instead of moving the current
    // cell.
    grid->currentRow = 2;
    for (int i = 0; i < 4; ++i) QTest::keyClick(grid.get(), Qt::Key_Down);
    // One scroll is enough: view row 2 plus topRow 1 is table row 3, the last one. The remaining
    // presses must not go further.
    EXPECT_EQ(grid->topRow, 1u);
    EXPECT_EQ(grid->dataSousceId, 3u);
}

// The fault mended: the grid keeps the table alive after the script lets go of it.
TEST_F(ValueTableGrid, theTableOutlivesItsVariableWhileTheGridShowsIt)
{
    tableOfThreeMake(context.get());
    reconfigure(layoutOf("", "T"));
    // Counted after binding, so the number includes the table of T and the grid's ownTable.
    const std::uint64_t tables = localValueTable::counterStaticTotal;
    const shellTest::runOutcome assigned = shellTest::statementRun("T = 0", context.get());
    ASSERT_TRUE(assigned.ok) << assigned.output;
    // The assignment took away the variable's reference; an unchanged count means the grid holds
    // one of its own.
    EXPECT_EQ(localValueTable::counterStaticTotal, tables);
    // Paints the whole grid after the script has let go, so that each visible cell is read from
    // the table the grid alone keeps.
    const gridTest::picture p = gridTest::grabWithOutput(*grid);
    EXPECT_EQ(shown(3, 1), "plum");
    EXPECT_EQ(shown(2, 2), "20");
    grid.reset();
    EXPECT_EQ(localValueTable::counterStaticTotal, tables - 2); // the bound table and ownTable
}

TEST_F(ValueTableGrid, rebindingReleasesTheOldTable)
{
    tableOfThreeMake(context.get(), u"T");
    tableOfThreeMake(context.get(), u"U");
    reconfigure(layoutOf("", "T"));
    const std::uint64_t tables = localValueTable::counterStaticTotal;
    // After this the grid is the only holder of the first table, so binding to U must drop the
    // last reference and lower the count by one. The table of U stays, held by its variable.
    shellTest::statementRun("T = 0", context.get());
    EXPECT_EQ(localValueTable::counterStaticTotal, tables);
    reconfigure(layoutOf("", "U"));
    EXPECT_EQ(localValueTable::counterStaticTotal, tables - 1);
    reconfigure(layoutOf("", "")); // an empty name: the grid's own table, no variable made
    EXPECT_EQ(grid->dataSource, &grid->ownTable);
    EXPECT_EQ(context->varGetPointerOrNULL(u""), nullptr);
}

TEST_F(ValueTableGrid, aStoredTextThatDoesNotParseKeepsColumnsAndTable)
{
    localValueTable* table = tableOfThreeMake(context.get());
    reconfigure(layoutOf("", "T"));
    // Only the closing braces are missing, so column X could already be read in full. Nothing of
    // the text may be applied: the old columns and the bound table both stay.
    reconfigure(u"{\"grid\":{\"columns\":[{\"id\":\"X\"}]");
    EXPECT_NE(printed.find("Ошибка разбора формата JSON! func: layoutReconfigureByJson"), std::string::npos);
    EXPECT_EQ(grid->columns->size(), 2u);
    EXPECT_EQ(grid->dataSource, table);
}

TEST_F(ValueTableGrid, leftClickReportsTheRowRightClickEditsTheLayout)
{
    tableOfThreeMake(context.get());
    reconfigure(layoutOf("", "T"));
    grid->show();
    QCoreApplication::processEvents();
    const unsigned row = grid->currentRow;
    {
        coutCapture capture;
        // Rows are 21 pixels high, so y = 3*21+5 = 68 falls into row 3. A click that moved the
        // current cell would change currentRow, which is compared below.
        QTest::mousePress(grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 3 * 21 + 5));
        QTest::mouseRelease(grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 3 * 21 + 5));
        // masked puts N in place of the source line number, so the whole line can be compared
        // exactly.
        EXPECT_EQ(shellTest::masked(capture.str()),
                  "this->dataSousceId=[ 1]  func: mousePressEvent file: ../lib/localVCL line: N\n");
    }
    EXPECT_EQ(grid->currentRow, row);
    QString offered;
    // The dialog opens while the mouse event is being handled, so its answer must be ready before
    // the right button is pressed.
    scriptedRecorder recorder{localDialogScripted::run([&offered](const localDialogRequest& r) {
        auto* dialog = static_cast<QDialog*>(r.dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Раскладка таблицы"));
        offered = dialog->findChild<QPlainTextEdit*>()->toPlainText();
        return 0;
    })};
    coutCapture quiet;
    QTest::mousePress(grid.get(), Qt::RightButton, Qt::NoModifier, QPoint(150, 3 * 21 + 5));
    QTest::mouseRelease(grid.get(), Qt::RightButton, Qt::NoModifier, QPoint(150, 3 * 21 + 5));
    EXPECT_TRUE(offered.contains(QStringLiteral("\"varName\":\"T\""))) << offered.toStdString();
    EXPECT_EQ(grid->currentRow, row);
}

TEST(localVclTestWidgetValueTable200617Life, anOwnContextGoesWithTheGrid)
{
    const std::uint64_t contexts = localContextUTF8::counterStaticTotal;
    {
        localVclTestWidgetValueTable200617 grid;
        EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts + 2); // grid context and its own
        // A grid that has had no layout reads its own table, which has the single column COLUMN
        // and one row.
        EXPECT_EQ(grid.dataSource, &grid.ownTable);
        ASSERT_EQ(grid.ownTable.columnsCount(), 1u);
        EXPECT_EQ(grid.ownTable.columns[0].name, u"COLUMN");
        EXPECT_EQ(grid.ownTable.rowsCount(), 1u);
    }
    // Leaving the block destroys the grid, and both contexts it created must go with it.
    EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts);
}

// A script context that ends before the grid (a function's) is replaced, not read freed.
TEST(localVclTestWidgetValueTable200617Life, aScriptContextThatEndsIsReplaced)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    localVclTestWidgetValueTable200617 grid(context.get());
    grid.columnAdd(QStringLiteral("column"), 100, 1);
    coutCapture quiet;
    EXPECT_EQ(grid.text(1, 0).toStdString(), "1");
    // The context ends while the grid still refers to it, as when a function returns before its
    // window is closed.
    context.reset();
    // No row has the number 0, so the next cell cannot take row 1 as already loaded.
    grid.dataSousceId = 0;
    EXPECT_EQ(grid.text(1, 1).toStdString(), ""); // no id, no formula
    grid.dataSourceRead(1);
    EXPECT_NE(grid.scriptContext, nullptr);
    // The row was loaded into the replacement context: COLUMN comes from the grid's own table and
    // had no other way to get there.
    EXPECT_NE(grid.scriptContext->varGetPointerOrNULL(u"COLUMN"), nullptr);
}

// VALUETABLE._____LOCAL_TEST: a window "test" with a grid of the table's columns over its
// own one-row table; its first paint sets COLUMN to 0 in the calling context.
TEST(localValueTableTestWindows, localTestShowsAGridTitledTest)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    const shellTest::runOutcome run = shellTest::programRun("t = CREATEOBJECT(\"VALUETABLE\");\n"
                                                            "t.COLUMNADD(\"a\");\n"
                                                            "t.COLUMNADD(\"b\");\n"
                                                            "t._____LOCAL_TEST();\n",
                                                            context.get());
    ASSERT_TRUE(run.ok) << run.output;
    // The script gets no handle to the window it opened, so the grid is looked up among the
    // application's windows.
    localVclTestWidgetValueTable200617* grid = gridShown<localVclTestWidgetValueTable200617>();
    ASSERT_NE(grid, nullptr);
    QPointer<QWidget> window = grid->window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Проба таблицы значений"));
    EXPECT_EQ(grid->scriptContext, context.get());
    ASSERT_EQ(grid->columns->size(), 2u);
    EXPECT_EQ((*grid->columns)[1]->caption, QStringLiteral("B"));
    EXPECT_EQ((*grid->columns)[1]->width, 200);
    // Only the columns come from the script's table. The rows are those of the grid's own table
    // until a layout names a variable.
    EXPECT_EQ(grid->dataSource, &grid->ownTable);
    // Painting loads row 1 of the own table, and that is what creates COLUMN in the script's
    // context.
    gridTest::grabWithOutput(*grid);
    ASSERT_NE(context->varGetPointerOrNULL(u"COLUMN"), nullptr);
    EXPECT_EQ(u8(context->varGetPointerOrNULL(u"COLUMN")->value->toString()), "0");
    // The window takes its grid along while the context still exists; deletions that Qt has queued
    // are then run before the test ends.
    delete window;
    widgetTest::deferredDeletesRun();
}

// The script's table shown by _____LOCAL_TEST is bound to its variable through F12.
TEST(localValueTableTestWindows, f12BindsTheTestGridToTheScriptsTable)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    const shellTest::runOutcome run = shellTest::programRun("t = CREATEOBJECT(\"VALUETABLE\");\n"
                                                            "t.COLUMNADD(\"name\");\n"
                                                            "t.ROWADD();\n"
                                                            "t.VALUESET(1, \"name\", \"apple\");\n"
                                                            "t.ROWADD();\n"
                                                            "t.VALUESET(2, \"name\", \"pear\");\n"
                                                            "t._____LOCAL_TEST();\n",
                                                            context.get());
    ASSERT_TRUE(run.ok) << run.output;
    localVclTestWidgetValueTable200617* grid = gridShown<localVclTestWidgetValueTable200617>();
    ASSERT_NE(grid, nullptr);
    QString offered;
    scriptedRecorder recorder{localDialogScripted::run([&offered](const localDialogRequest& r) {
        QPlainTextEdit* editor = static_cast<QDialog*>(r.dialog)->findChild<QPlainTextEdit*>();
        offered = editor->toPlainText();
        // replace changes the string it is called on, so a copy is edited and offered keeps the
        // original text for the check below.
        editor->setPlainText(QString(offered)
                                 .replace(QStringLiteral("\"varName\":\"\""), QStringLiteral("\"varName\":\"t\""))
                                 .replace(QStringLiteral("\"id\":\"\""), QStringLiteral("\"id\":\"name\"")));
        return 1;
    })};
    coutCapture quiet;
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_TRUE(offered.contains(QStringLiteral("\"varName\":\"\""))) << offered.toStdString();
    // The layout says t and the variable is found as T, so case does not matter for binding, while
    // dataSourceVarName keeps the spelling of the layout.
    EXPECT_EQ(grid->dataSource, context->varGetPointerOrNULL(u"T")->value->object);
    EXPECT_EQ(grid->dataSourceVarName, u"t");
    EXPECT_EQ(grid->text(2, 1).toStdString(), "pear");
    delete grid->window();
    widgetTest::deferredDeletesRun();
}

TEST(localValueTableTestWindows, test1ShowsTheOlderGridOverTheTable)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    localValueTable* table = tableOfThreeMake(context.get());
    // Counted before the window opens, so a table made by the older grid itself would show in the
    // comparison below.
    const std::uint64_t tables = localValueTable::counterStaticTotal;
    table->test1();
    localVclWidgetValueTableOldVersion* grid = gridShown<localVclWidgetValueTableOldVersion>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->window()->windowTitle(), QStringLiteral("Проба таблицы значений: старая сетка"));
    EXPECT_EQ(grid->table, table);
    ASSERT_EQ(grid->columns->size(), 2u);
    EXPECT_EQ((*grid->columns)[0]->width, 200);
    struct cellCase {
        unsigned row, slot;
        const char* text;
    };
    // This grid shows row - 1 in slot 0, even past the table: row 5 gives 4. Cells beyond the last
    // row or column are empty.
    for (const cellCase& c : {cellCase{1, 0, "0"}, cellCase{2, 0, "1"}, cellCase{5, 0, "4"}, cellCase{1, 1, "apple"},
                              cellCase{3, 2, "35"}, cellCase{4, 1, ""}, cellCase{1, 3, ""}})
        EXPECT_EQ(grid->text(c.row, c.slot).toStdString(), c.text) << c.row << "," << c.slot;
    shellTest::statementRun("T = 0", context.get());
    EXPECT_EQ(localValueTable::counterStaticTotal, tables); // held by the grid
    grid->resize(300, 64);                                  // rows in view 0..2
    grid->currentRow = 2;
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rowOffset, 1);
    // With rowOffset 1 the first row in view is table row 2.
    EXPECT_EQ(grid->text(1, 1).toStdString(), "pear");
    QTest::keyClick(grid, Qt::Key_Down); // row 2 + offset 1 reaches the table's last row
    EXPECT_EQ(grid->rowOffset, 1);
    // Up scrolls back only from the first data row; from a lower one it would just move the
    // current cell.
    grid->currentRow = 1;
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->rowOffset, 0);
    delete grid->window();
    widgetTest::deferredDeletesRun();
    // The grid held the last reference, so the table goes with the window. Only one is lost,
    // because this older grid has no table of its own.
    EXPECT_EQ(localValueTable::counterStaticTotal, tables - 1);
}

TEST(localVclGrid200123localValueTable, cellsThroughTheCheckedAccess)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    localValueTable* table = tableOfThreeMake(context.get());
    localVclGrid200123localValueTable grid;
    grid.table = table;
    struct cellCase {
        unsigned row, slot;
        const char* text;
    };
    // Row r and slot s read the 1-based cell (r + 1, s + 1).
    for (const cellCase& c : {cellCase{0, 0, "apple"}, cellCase{1, 1, "20"}, cellCase{2, 0, "plum"}, cellCase{3, 0, ""},
                              cellCase{0, 2, ""}, cellCase{4, 0, ""}})
        EXPECT_EQ(grid.text(c.row, c.slot).toStdString(), c.text) << c.row << "," << c.slot;
    // The reads after "plum" all miss the table and must leave cellValue as it was, so "plum" has
    // to stay the last case that hits a cell.
    EXPECT_EQ(u8(grid.cellValue.toString()), "plum");
}
