// Tests of the sheet widget: painting checked on grab() pixels, the key map and mouse in a
// window of its own and in an MDI sub-window, cell activation, find and the width dialog
// through the dialog seam, and the event filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>
#include <memory>

#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "support/dialogRecorder.h"
#include "support/test_expressionsSupport.h"
#include "tableDocument/localSxl.h"
#include "widgets/localVCL.h"

namespace {

// The colour at (x, y); the picture is kept as a PNG in the working folder when a check fails.
struct picture {
    // Grabbed once in the constructor, so it shows the widget as it was then; make the picture
    // after the last setting under test.
    QImage image;
    explicit picture(QWidget* w) : image(w->grab().toImage()) {}
    // The mask drops the alpha byte, so results compare directly with 0xRRGGBB constants.
    QRgb at(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    void keepWhen(bool failed, const char* name) const
    {
        if (failed) image.save(QString::fromLatin1(name) + QStringLiteral(".png"));
    }
};

// A context whose activation procedure records the row and column it gets.
std::unique_ptr<localContextUTF8> creatorMake(const std::string& procedureName)
{
    // The new context hangs under the shared global one, so what a test sets here stays out of the
    // global context.
    std::unique_ptr<localContextUTF8> context(new localContextUTF8(expressionTest::global()));
    // The zeros tell "never called" from a call, since the cells activated in these tests have row
    // and column 1 or more. They also make sure that variable() finds something to read.
    context->varSetValueNum(u"GOTROW", 0);
    context->varSetValueNum(u"GOTCOL", 0);
    localReturnStateType state = localReturnStateOk;
    // Google Test allows one stdout capture at a time, so this helper must not be called inside a
    // step given to run().
    testing::internal::CaptureStdout();
    // Executing the text defines the procedure under the given name. When it is called later it
    // stores r and c and writes 'hit' into the cell, which shows that its first argument is a
    // usable sheet.
    localInterpretatorUTF8::textExec(
        state,
        u16("FUNCTION " + procedureName + "(t, r, c) gotRow = r; gotCol = c; t.CELLTEXTSET(r, c, 'hit'); ENDFUNCTION;"),
        context.get());
    testing::internal::GetCapturedStdout();
    return context;
}

// The name must already exist in the context, because the pointer is used unchecked; creatorMake()
// sets both names read here.
double variable(localContextUTF8* context, const char16_t* name)
{
    return context->varGetPointerOrNULL(name)->value->num;
}

// Where the view stands: first visible row, current row in view, first visible column, current column.
std::vector<std::uint32_t> view(const localSxl* s)
{
    // The current positions count from 1 inside the view, so the sheet row is first + current - 1:
    // {2, 13, 1, 1} means row 14, column 1.
    return {s->rowFirstVisible, s->rowCurrentInView, s->columnFirstVisible, s->columnCurrentInView};
}

// The target is fixed for the whole series, even if the focus moves between the clicks.
void keys(QWidget* target, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i) QTest::keyClick(target, key, modifiers);
}

// Each test gets a fresh recorder, context and sheet. The sheet starts without a parent;
// ownWindowShow() or a test of its own puts it into a window, and TearDown() deletes whichever
// top-level widget then holds it.
class SheetWidget : public testing::Test {
protected:
    // Declared first, so it is in place before the sheet is made and is destroyed after the other
    // members.
    testDialogRecorder recorder;
    std::unique_ptr<localContextUTF8> creator = creatorMake("СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ");
    // Must follow creator, whose pointer it takes. QPointer does not own the sheet; it turns null
    // when a window deletes it.
    QPointer<localSxl> sheet = new localSxl(creator.get());

    // Runs before the members are destroyed, so the sheet goes while its creator context is still
    // alive. The condition covers a sheet that never got a window as well as a window with a sheet
    // inside.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<localSxl*>(w) != nullptr || w->findChild<localSxl*>() != nullptr) delete w;
        // An answer still in the script means that a dialog the test counted on did not open.
        EXPECT_TRUE(recorder.script.empty()) << "scripted answers left over";
    }

    // The sheet 400 x 300 in a window of its own, active, with the focus.
    void ownWindowShow()
    {
        sheet->resize(400, 300);
        QWidget* window = localVCL::showWidgetTitled(sheet, u"t", false);
        ASSERT_NE(window, sheet.data());
        // The window grows by what the sheet lacks: if the sheet came out 400 x 270, the window
        // gets 30 pixels more height. The row and column counts in the tests depend on exactly 400
        // x 300.
        window->resize(window->size() + QSize(400, 300) - sheet->size()); // room for the toolbar
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Lets the pending resize and layout events arrive before the size is checked.
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->size(), QSize(400, 300));
        sheet->setFocus();
    }

    // Keys go to whatever has the focus, as typed keys do.
    QWidget* focused() const { return QApplication::focusWidget(); }

    // Returns what the step printed. Captures cannot nest, so the step must not call run() or
    // creatorMake().
    std::string run(const std::function<void()>& step)
    {
        testing::internal::CaptureStdout();
        step();
        return testing::internal::GetCapturedStdout();
    }
};

} // namespace

// The sheet is never shown: grab() renders a hidden widget too, so the pixels depend on the size
// set here and not on a window.
TEST_F(SheetWidget, PaintsTheGridTheCurrentCellColoursAndPictures)
{
    sheet->resize(400, 300);
    // The second colour is the fill and the third the border, as the pixel table checks; -1 leaves
    // the last one unset.
    sheet->cellColorSet(2, 2, 0x0000FF, 0x00FF00, 0xFF0000, -1);
    // Larger than the 85 x 20 cell on purpose, so that it must run over the neighbours to the
    // right and below.
    QPixmap big(150, 30);
    big.fill(QColor(0xFF, 0x80, 0x00));
    sheet->cellPixmapSet(3, 1, big);
    const picture p(sheet);
    bool failed = false;
    const struct {
        // The lines at x = 31 and x = 117 are 86 apart: width 85 plus one pixel of line. So column
        // 2 starts at 118, and at 21 pixels a row y = 50 falls in row 2, 70 in row 3 and 90 in row
        // 4.
        int x, y;
        QRgb colour;
        const char* what;
    } pixels[] = {
        {33, 22, 0x000000, "current cell (1, 1): complemented fill"},
        {32, 30, 0xFFFFFF, "current cell: complemented outline"},
        {40, 30, 0xFFFFFF, "current cell: inner rectangle"},
        {35, 30, 0xFFFFFF, "current cell: inner outline in the text colour's complement"},
        {31, 10, 0x000000, "vertical line after the header column"},
        {117, 30, 0x000000, "vertical line after column 1"},
        {150, 50, 0x00FF00, "cell (2, 2) fill"},
        {118, 50, 0xFF0000, "cell (2, 2) border"},
        {160, 70, 0xFF8000, "the picture of (3, 1) over (3, 2)"},
        {60, 90, 0xFF8000, "and over (4, 1)"},
        {300, 120, 0xFFFFFF, "an empty cell"},
    };
    // Goes through the whole table before saving, so one run reports each wrong pixel and keeps
    // one picture.
    for (const auto& px : pixels) {
        EXPECT_EQ(p.at(px.x, px.y), px.colour) << px.what << " at " << px.x << "," << px.y;
        failed = failed || p.at(px.x, px.y) != px.colour;
    }
    p.keepWhen(failed, "sheetPaint-failed");
}

// Mostly a check that grab() returns: filling the view must come to an end even when rows or
// columns have no extent.
TEST_F(SheetWidget, PaintingOddSizesEnds)
{
    // From nothing at all, through a view that stops just before the line at x = 31, to one far
    // wider than its height.
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(31, 21), QSize(2000, 40)}) {
        sheet->resize(size);
        sheet->rowHeightSet(1, 0);
        sheet->columnWidthSet(1, 0);
        sheet->columnWidthSet(2, -7); // only C++ callers can: painted as 0
        sheet->grab();
        // The other extreme: a single row much taller than any of the views.
        sheet->rowHeightSet(1, 65535);
        sheet->grab();
    }
    // A huge font draws within its cell.
    sheet->resize(400, 300);
    // The loop leaves the height at 65535; a normal one is needed before the font check.
    sheet->rowHeightSet(1, 20);
    sheet->cellFontSet(2, 2, u"", 2000000, 1);
    sheet->cellTextSet(2, 2, u"WWW");
    // The point lies well away from cell (2, 2), so it stays white unless the huge text spills.
    EXPECT_EQ(picture(sheet).at(300, 120), 0xFFFFFFu);
}

TEST_F(SheetWidget, KeyMapInAWindowOfItsOwn)
{
    ownWindowShow();
    ASSERT_EQ(focused(), sheet.data());
    // At 21 pixels a row, 300 pixels hold the header and 13 whole rows (14 x 21 = 294). Twelve
    // steps from row 1 reach row 13 without scrolling; the next one moves the view instead.
    keys(focused(), Qt::Key_Down, 12);
    EXPECT_EQ(view(sheet), std::vector<std::uint32_t>({1, 13, 1, 1}));
    keys(focused(), Qt::Key_Down, 1);
    EXPECT_EQ(view(sheet), std::vector<std::uint32_t>({2, 13, 1, 1})) << "the last whole row scrolls";
    const std::string printed = run([&] { QTest::keyClick(focused(), Qt::Key_Return); });
    // First visible row 2 and current row 13 in view give 2 + 13 - 1 = 14.
    EXPECT_EQ(variable(creator.get(), u"GOTROW"), 14);
    EXPECT_EQ(variable(creator.get(), u"GOTCOL"), 1);
    EXPECT_EQ(sheet->text(14, 1), "hit") << "the procedure gets the sheet";
    EXPECT_NE(printed.find(" func: gridEventCellActivate file: ../lib/localSxl"), std::string::npos) << printed;

    // Sequences from the top-left: where the view stands afterwards.
    const struct {
        const char* what;
        std::function<void(QWidget*)> press;
        // In the order of view(): first row, current row in view, first column, current column in
        // view.
        std::vector<std::uint32_t> after;
    } cases[] = {
        {"Up at the top", [](QWidget* w) { keys(w, Qt::Key_Up, 1); }, {1, 1, 1, 1}},
        {"Page Down twice", [](QWidget* w) { keys(w, Qt::Key_PageDown, 2); }, {13, 13, 1, 1}},
        {"Page Down twice, Page Up twice",
         [](QWidget* w) {
             // Two pages down end at row 13 + 13 - 1 = 25, and two pages up must undo them
             // exactly.
             keys(w, Qt::Key_PageDown, 2);
             keys(w, Qt::Key_PageUp, 2);
         },
         {1, 1, 1, 1}},
        {"Down 20, Up 14",
         [](QWidget* w) {
             // Down 20 reaches row 21 with row 9 on top. Twelve steps up bring the current row to
             // the top of the view and the last two scroll it to row 7.
             keys(w, Qt::Key_Down, 20);
             keys(w, Qt::Key_Up, 14);
         },
         {7, 1, 1, 1}},
        {"Right 3", [](QWidget* w) { keys(w, Qt::Key_Right, 3); }, {1, 1, 1, 4}},
        {"Right 4 scrolls", [](QWidget* w) { keys(w, Qt::Key_Right, 4); }, {1, 1, 2, 4}},
        {"Right 6, Left 5",
         [](QWidget* w) {
             // Four whole columns fit, so Right 6 reaches column 7 with column 4 first. Three
             // steps left get to the view's edge and two more scroll it to column 2.
             keys(w, Qt::Key_Right, 6);
             keys(w, Qt::Key_Left, 5);
         },
         {1, 1, 2, 1}},
        {"Ctrl+Home",
         [](QWidget* w) {
             keys(w, Qt::Key_Down, 30);
             keys(w, Qt::Key_Home, 1, Qt::ControlModifier);
         },
         {1, 1, 1, 1}},
        {"Home without Ctrl",
         [](QWidget* w) {
             keys(w, Qt::Key_Down, 2);
             keys(w, Qt::Key_Home, 1);
         },
         {1, 3, 1, 1}},
    };
    for (const auto& c : cases) {
        // Each case starts from the top-left cell whatever the previous one left, which makes the
        // table independent of its order.
        QTest::keyClick(focused(), Qt::Key_Home, Qt::ControlModifier);
        c.press(focused());
        EXPECT_EQ(view(sheet), c.after) << c.what;
    }

    // Ctrl+End: row 200 the last whole row, current; the column stays.
    sheet->cellTextSet(200, 3, u"end");
    // The last case left column 1 current; moving to column 2 shows that Ctrl+End keeps the
    // column. The new view ends at 188 + 13 - 1 = 200.
    keys(focused(), Qt::Key_Right, 1);
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view(sheet), std::vector<std::uint32_t>({188, 13, 1, 2}));

    // Alt+F10 maximises the window and restores it.
    QTest::keyClick(focused(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(sheet->window()->isMaximized());
    QTest::keyClick(focused(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(sheet->window()->isMaximized());
}

// In an MDI area a key could reach the sheet by more than one route, so the test starts with a
// single press and an exact count.
TEST_F(SheetWidget, KeysInAnMdiSubWindowAreHandledOnce)
{
    QMainWindow* main = new QMainWindow;
    QMdiArea* area = new QMdiArea;
    main->setCentralWidget(area);
    main->resize(700, 500);
    main->show();
    // The area's address travels as an integer in an application property; it must be set before
    // showWidgetTitled() for the sheet to land in a sub-window.
    qApp->setProperty("localMdiArea", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(area))));
    sheet->resize(400, 300);
    QWidget* sub = localVCL::showWidgetTitled(sheet, u"in the area", false);
    // Cleared at once, so that later tests do not find the address of an area that is deleted
    // below.
    qApp->setProperty("localMdiArea", QVariant());
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(sub) != nullptr);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    sub->resize(sub->size() + QSize(400, 300) - sheet->size());
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet->size(), QSize(400, 300));
    ASSERT_EQ(focused(), sheet.data());

    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(sheet->rowCurrentInView, 2u) << "one key, one step";
    // Thirteen presses in all lead from row 1 to row 14, seen as 2 + 13 - 1.
    keys(focused(), Qt::Key_Down, 12);
    EXPECT_EQ(view(sheet), std::vector<std::uint32_t>({2, 13, 1, 1}));
    // Key_Enter is the keypad key; the test of the own window uses Key_Return.
    run([&] { QTest::keyClick(focused(), Qt::Key_Enter); });
    EXPECT_EQ(variable(creator.get(), u"GOTROW"), 14);
    EXPECT_EQ(variable(creator.get(), u"GOTCOL"), 1);
    // Deletes the area, the sub-window and the sheet with it, so TearDown() finds nothing left of
    // them.
    delete main;
}

TEST_F(SheetWidget, ActivationFindsItsProcedureByTheRules)
{
    // EVENTCELLACTIVATE counts only in the creator context itself; no creator finds nothing.
    std::unique_ptr<localContextUTF8> parent = creatorMake("EVENTCELLACTIVATE");
    std::unique_ptr<localContextUTF8> child(new localContextUTF8(parent.get()));
    // The sheets are declared after their contexts and so are destroyed before them.
    std::unique_ptr<localSxl> childSheet(new localSxl(child.get()));
    std::unique_ptr<localSxl> ownSheet(new localSxl(parent.get()));
    std::unique_ptr<localSxl> orphan(new localSxl(nullptr));
    run([&] { childSheet->gridEventCellActivate(); });
    EXPECT_EQ(variable(parent.get(), u"GOTROW"), 0);
    const std::string printed = run([&] { ownSheet->gridEventCellActivate(); });
    // A new sheet has cell (1, 1) current, so a call stores 1 where a missed one leaves 0.
    EXPECT_EQ(variable(parent.get(), u"GOTROW"), 1);
    std::size_t lines = 0;
    // Counts how often the name occurs in the output; starting again at + 1 keeps the same hit
    // from being found twice.
    for (std::size_t at = printed.find("gridEventCellActivate"); at != std::string::npos;
         at = printed.find("gridEventCellActivate", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << printed;
    // Passes when the call returns: without a creator there is no context to look in.
    run([&] { orphan->gridEventCellActivate(); });

    // СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ is found at any depth.
    std::unique_ptr<localContextUTF8> below(new localContextUTF8(creator.get()));
    std::unique_ptr<localSxl> deep(new localSxl(below.get()));
    run([&] { deep->gridEventCellActivate(); });
    EXPECT_EQ(variable(creator.get(), u"GOTROW"), 1);

    // A creator that has ended is forgotten, not read.
    std::unique_ptr<localContextUTF8> ending = creatorMake("СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ");
    std::unique_ptr<localSxl> late(new localSxl(ending.get()));
    ending.reset();
    EXPECT_EQ(late->creatorContextGet(), nullptr);
    run([&] { late->gridEventCellActivate(); });
}

TEST_F(SheetWidget, FindMakesTheFirstMatchCurrent)
{
    ownWindowShow();
    // The later match is set first, so the result must follow the order of positions and not the
    // order of setting. The text in (3, 1) also shows that a part of the text is enough.
    sheet->cellTextSet(9, 2, u"abc");
    sheet->cellTextSet(3, 1, u"xxabcx");
    sheet->cellTextSet(0, 0, u"abc"); // the default cell is skipped
    // Moves to row 11, column 3, away from the matches, so that a search that does nothing is
    // noticed.
    keys(focused(), Qt::Key_Down, 10);
    keys(focused(), Qt::Key_Right, 2);
    auto answer = [](const QString& text, bool caseSensitive, int code) {
        // Captures by copy, because the step runs when the dialog opens, after answer() has
        // returned. The code 1 accepts the dialog and 0 closes it.
        return localDialogScripted::run([=](const localDialogRequest& r) {
            QDialog* dialog = static_cast<QDialog*>(r.dialog);
            dialog->findChild<QComboBox*>()->setEditText(text);
            dialog->findChild<QCheckBox*>()->setChecked(caseSensitive);
            return code;
        });
    };
    // No cell holds the trailing blanks, so the match depends on their being dropped.
    recorder.script.push_back(answer(QStringLiteral("abc \t\n"), false, 1));
    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    // Compares the position in the sheet, not the scroll state: first + current - 1.
    EXPECT_EQ(sheet->rowFirstVisible + sheet->rowCurrentInView - 1, 3u);
    EXPECT_EQ(sheet->columnFirstVisible + sheet->columnCurrentInView - 1, 1u);

    recorder.script.push_back(answer(QStringLiteral("ABC"), false, 1));
    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view(sheet), std::vector<std::uint32_t>({1, 3, 1, 1})) << "case ignored";

    // Two answers in the order of use: the first fills the find dialog, the second closes the
    // message about the failed search.
    recorder.script.push_back(answer(QStringLiteral("ABC"), true, 1));
    recorder.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
    const std::string printed = run([&] { QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier); });
    ASSERT_EQ(recorder.shown.back().kind, localDialogRequest::kindInformation);
    EXPECT_EQ(recorder.shown.back().text, u"Не нашел \"ABC\"");
    EXPECT_EQ(recorder.shown.back().title, u"Поиск");
    EXPECT_NE(printed.find("Не нашел... [ABC] "), std::string::npos) << printed;
    EXPECT_NE(printed.find(" func: findString file: ../lib/localSxl"), std::string::npos) << printed;

    recorder.script.push_back(answer(QStringLiteral("xx"), false, 0)); // closed: nothing happens
    keys(focused(), Qt::Key_Down, 5);
    const std::vector<std::uint32_t> before = view(sheet);
    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view(sheet), before);
}

TEST_F(SheetWidget, MouseMakesCurrentAndDoubleClickAsksTheWidth)
{
    ownWindowShow();
    // x = 150 lies in column 2, which covers 118 to 202, and y = 50 in row 2.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(view(sheet), std::vector<std::uint32_t>({1, 2, 1, 2}));
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(150, 299));
    EXPECT_EQ(sheet->rowCurrentInView, 13u) << "below the last whole row: the last whole row";

    recorder.script.push_back(localDialogScripted::number(120));
    // Column 3 starts at 118 + 86 = 204, so x = 210 is just inside it.
    QTest::mouseDClick(sheet, Qt::LeftButton, {}, QPoint(210, 50));
    ASSERT_FALSE(recorder.shown.empty());
    // Refers into the recorder's list, so it is read before the next dialog is recorded.
    const localDialogRequest& asked = recorder.shown.back();
    EXPECT_EQ(asked.kind, localDialogRequest::kindInteger);
    EXPECT_EQ(asked.title, u"Колонка 3 (3) :");
    EXPECT_EQ(asked.text, u"Введите ширину:");
    EXPECT_EQ(asked.number, 85);
    EXPECT_EQ(asked.minimum, 0);
    EXPECT_EQ(asked.maximum, 65535);
    EXPECT_EQ(sheet->columnWidthGet(3), 120);

    recorder.script.push_back(localDialogScripted::cancel());
    QTest::mouseDClick(sheet, Qt::LeftButton, {}, QPoint(10, 50));
    EXPECT_EQ(recorder.shown.back().title, u"Колонка 0 (0) :") << "the header column asks for column 0";
    // The one record is that of column 3, set above; column 0 got none.
    EXPECT_EQ(sheet->model.columns.size(), 1u) << "cancelled: nothing set";
}

TEST_F(SheetWidget, EventFilterHandlesKeyPressesOnly)
{
    // The sheet is not shown here, but the key step still needs a view with room for rows.
    sheet->resize(400, 300);
    QObject watched;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QEvent other(QEvent::Resize);
    bool consumed = false, passed = true;
    const std::string printed = run([&] {
        // A true result tells Qt that the event is dealt with and goes no further; false lets the
        // watched object have it.
        consumed = sheet->eventFilter(&watched, &down);
        passed = sheet->eventFilter(&watched, &other);
    });
    EXPECT_TRUE(consumed);
    EXPECT_FALSE(passed);
    EXPECT_EQ(sheet->rowCurrentInView, 2u);
    EXPECT_NE(printed.find(" func: eventFilter file: ../lib/localSxl"), std::string::npos);
}
