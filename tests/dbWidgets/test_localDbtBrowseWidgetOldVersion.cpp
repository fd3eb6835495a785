// The older browse widget on files made by the sqlite3 CLI: geometry and key look-up as
// tables, paging keys (Ctrl+PageUp, Up at the top, Down at the end), Return with 64-bit
// ids and in select mode, the current cell in grab() pixels, and the inert widget that an
// unknown connection or index or a failing index statement leaves.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <algorithm>
#include <QTest>

#include "dbWidgets/oldBrowseTestSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/localVCL.h"

using oldBrowseTest::cells;
using oldBrowseTest::numbered;
using oldBrowseTest::statementsSeen;
using oldBrowseTest::widgetOn;
using shellTest::masked;
using widgetTest::pixelExpect;
using widgetTest::scriptedRecorder;
using widget_t = localDbtBrowseWidgetOldVersion;

namespace {

typedef std::vector<std::u16string> texts;

// The capture ends with the call, so what the key handler prints stays out of the test log. A test
// that compares that output calls QTest::keyClick itself, as the Return and F4 test does.
void keyPress(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    shellTest::coutCapture quiet;
    QTest::keyClick(&w, key, modifiers);
}

QRgb colourOf(const QWidget& w, QPalette::ColorRole role) { return w.palette().color(QPalette::Active, role).rgb(); }

// Yellow pixels on the top edge of a data cell of the first display column (x 17 to 102).
int yellowOnTopEdge(const QImage& image, int row)
{
    int yellow = 0;
    // Rows are 20 pixels high and the header is row 0, so row 5 has its top edge at y 100. The
    // mask drops the alpha byte, which would otherwise make the comparison with plain yellow fail.
    for (int x = 17; x <= 102; ++x) yellow += (image.pixel(x, row * 20) & 0xffffff) == 0xffff00 ? 1 : 0;
    return yellow;
}

// Twenty rows with ids 3000000001 to 3000000020 and codes c001 to c020. The ids are above
// 2147483647, so one that passed through a 32-bit int would change: 3000000005 would become
// -1294967291.
const char* const bigIds = "CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)"
                           " INSERT INTO t SELECT 3000000000 + i, printf('c%03d', i) FROM n;"
                           "CREATE UNIQUE INDEX byCode ON t (code);";

} // namespace

TEST(localDbtBrowseWidgetOldVersion, columnGeometryAndWidthKeys)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byCode");
    w->columnAdd(u"code");
    w->columnAdd(u"title", u"Title", 40);
    w->columnAdd(u"missing"); // the table has no such column: nothing added
    ASSERT_EQ(w->columns.size(), 2u);
    EXPECT_EQ(w->fields.size(), 3u); // the key, then the two columns (code a second time)
    // fieldNumber is a position in fields, not in columns: 0 is the key, 1 is code again, 2 is
    // title.
    EXPECT_EQ(w->columns[1].fieldNumber, 2);
    // Column 0 is the fixed one at the left edge. The offsets fit a step of width plus 12 pixels:
    // the fixed width 5 gives 17, and title's width 40 takes 104 to 156.
    for (const std::pair<unsigned, int>& c : {std::pair<unsigned, int>{0, 0}, {1, 17}, {2, 104}, {3, 156}})
        EXPECT_EQ(w->columnLeftGet(c.first), c.second) << c.first;
    struct widthCase {
        int before;
        Qt::Key key;
        int after;
    };
    // The width moves by one per key press and stops at both ends: 32759 goes to 32760 and stays
    // there, 1 goes to 0 and never below. Starting next to each limit saves thousands of key
    // presses.
    for (const widthCase& c : {widthCase{32759, Qt::Key_Right, 32760}, widthCase{32760, Qt::Key_Right, 32760},
                               widthCase{1, Qt::Key_Left, 0}, widthCase{0, Qt::Key_Left, 0}}) {
        // The keys act on the current column. That is columns[0] here although currentColumn was
        // not set, because currentColumn counts the fixed column as 0 and the first display column
        // as 1.
        w->columns[0].width = c.before;
        keyPress(*w, c.key, Qt::ControlModifier);
        EXPECT_EQ(w->columns[0].width, c.after) << c.before;
    }
    w->currentColumn = 0; // a fixed column keeps its width
    keyPress(*w, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(w->fixedColumnWidth, 5);
}

TEST(localDbtBrowseWidgetOldVersion, keyLookUpIsALowerBoundInIndexOrder)
{
    sqliteFixture db(std::string(numbered) + "CREATE TABLE n (id INTEGER PRIMARY KEY, num INTEGER);"
                                             "CREATE INDEX byNum ON n (num);");
    // The rows are put straight into the buffer, so found is a buffer position counted from 0, or
    // -1 when each buffered row sorts before the key.
    struct lookUpCase {
        std::u16string table;
        std::u16string index;
        std::vector<std::vector<QString>> rows;
        texts key;
        int found;
    };
    // The buffer holds texts even for numbers, so the look-up has to take the kind of comparison
    // from the field and not from the buffered value.
    const std::vector<std::vector<QString>> numbers{{"8"}, {"9"}, {"10"}, {"11"}};
    // Rows in the order of an index with two fields, with three rows sharing the first value, so
    // that a key of one text and a key of two texts lead to different rows.
    const std::vector<std::vector<QString>> grouped{
        {"a", "c001"}, {"b", "c020"}, {"b", "c021"}, {"b", "c022"}, {"c", "c023"}};
    // A key that is absent gives the first row after it: c between b and d gives row 2. With two
    // fields the second decides only among equal first ones: c0215 sorts after c021 and before
    // c022, so row 3, while b with d is beyond the last b row and gives row 4, the first of group
    // c. A key of b alone stops at the first b row, 1.
    const lookUpCase cases[] = {
        {u"n", u"byNum", numbers, {u"10"}, 2}, // as text "10" would be found at the 8
        {u"n", u"byNum", numbers, {u"7"}, 0},
        {u"n", u"byNum", numbers, {u"12"}, -1},
        {u"t", u"byId", numbers, {u"10"}, 2},
        {u"t", u"byCode", {{"a"}, {"b"}, {"d"}}, {u"c"}, 2},
        {u"t", u"byCode", {{"a"}, {"b"}, {"d"}}, {u"b"}, 1},
        {u"t", u"byCode", {{"a"}, {"b"}, {"d"}}, {u"e"}, -1},
        {u"t", u"byCode", {}, {u"a"}, -1},
        {u"t", u"byGrp", grouped, {u"b"}, 1},
        {u"t", u"byGrp", grouped, {u"b", u"c021"}, 2},
        {u"t", u"byGrp", grouped, {u"b", u"c0215"}, 3},
        {u"t", u"byGrp", grouped, {u"b", u"d"}, 4},
    };
    for (const lookUpCase& c : cases) {
        shellTest::coutCapture quiet;
        // No columns are added and no fill is run: the look-up has to work from the index fields
        // and the assigned buffer alone.
        widget_t w(false, db.connection(), c.table, c.index);
        w.buffer = c.rows;
        EXPECT_EQ(w.rowNumberGetByKey(c.key), c.found) << u8(c.index) << " " << u8(c.key[0]);
    }
}

TEST(localDbtBrowseWidgetOldVersion, indexStatementListsTheKeyFields)
{
    // Neither field of this index is the table's id, and they do not follow a display column, so
    // the two names can only come from the index itself.
    sqliteFixture db(std::string(numbered) + "CREATE INDEX byAB ON t (grp, title);");
    statementsSeen seen;
    auto w = widgetOn(db, u"byAB");
    ASSERT_FALSE(seen.shown.empty());
    EXPECT_EQ(seen.shown.back(), "create index if not exists  byAB on t(grp , title );");
    EXPECT_EQ(w->idxFields, (texts{u"grp", u"title"}));
    // The key fields are entered in fields by the constructor, before any display column is added;
    // columnAdd appends after them.
    EXPECT_EQ(w->fields.size(), 2u);
    EXPECT_EQ(w->focusPolicy(), Qt::StrongFocus);
}

TEST(localDbtBrowseWidgetOldVersion, ctrlPageUpKeepsTheCurrentRecordOnItsScreenRow)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byId", {u"code"});
    w->resize(300, 200);
    // Ctrl+End buffers the last 100 of the 200 rows, ids 101 to 200. A screen row r shows buffer
    // position topRow + r - 1, so with topRow 0 row 5 is position 4, id 105.
    keyPress(*w, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(w->buffer.size(), 100u);
    EXPECT_EQ(w->text(5, 1), QStringLiteral("c105"));
    // The key handler shows a box during the paging, so an OK has to be waiting before the key is
    // sent.
    scriptedRecorder boxes{localDialogScripted::button(localDialogSeam::answerOk)};
    keyPress(*w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(cells(*w, 0).substr(0, 6), "56 57 "); // 50 rows before the anchor 106
    // The new buffer starts at 56, so id 105 is at position 49. To stay on screen row 5 it needs
    // topRow 45, since 45 + 5 - 1 is 49.
    EXPECT_EQ(w->topRow, 45);
    EXPECT_EQ(w->currentRow, 5u);
    EXPECT_EQ(w->text(5, 1), QStringLiteral("c105"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(masked(u8(boxes.shown[0].text)),
              "func: keyPressEvent\n file: ../lib/localDbVcl\n line: N newSelectedInd= 50\n\n");
}

TEST(localDbtBrowseWidgetOldVersion, upAtTheTopRefillsAndDownAtTheEndReloads)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byId", {u"code"});
    w->resize(300, 200); // ten screen rows
    testDialogRecorder beeps;
    // The cursor is placed on the first screen row by hand, because the refill happens only when
    // Up has no row above it on the screen or in the buffer.
    w->BufferFillFromKeyVal({u"150"});
    w->currentRow = 1;
    keyPress(*w, Qt::Key_Up);
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(w->text(1, 1), QStringLiteral("c149")); // the row above 150, one row scrolled
    // The refill is anchored on the row after the cursor, 151, and brings the 50 rows before it,
    // 101 to 150. Id 150 is then at position 49, and scrolling one row up puts position 48, id
    // 149, on top.
    EXPECT_EQ(w->topRow, 48);

    w->BufferFillFromKeyVal({u"1"});
    // The step before left topRow at 48; this case needs the view at the very start of the buffer.
    w->topRow = 0;
    keyPress(*w, Qt::Key_Up); // the table's first row: refilled, nothing moves
    // The beep count runs on through the test: one per refill or reload, none for a plain scroll.
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_EQ(w->currentRow, 1u);
    EXPECT_EQ(w->text(1, 1), QStringLiteral("c001"));

    // Ids 190 to 200 are positions 0 to 10. The header takes one of the ten screen rows, so rows 1
    // to 9 hold data and row 9 shows 198 at first.
    w->BufferFillFromKeyVal({u"190"}); // 11 rows
    w->currentRow = 9;
    // One row further is still inside the buffer: topRow becomes 1 and row 9 shows position 9, id
    // 199, without a reload.
    keyPress(*w, Qt::Key_Down);
    EXPECT_EQ(w->text(9, 1), QStringLiteral("c199"));
    EXPECT_EQ(beeps.beeps, 2);
    keyPress(*w, Qt::Key_Down); // onto the last buffered row: reload from the first shown
    EXPECT_EQ(beeps.beeps, 3);
    // The first row shown was 191, so the reload gives 191 to 200, ten rows. With topRow back at
    // 0, row 9 is position 8, again 199.
    EXPECT_EQ(w->buffer.size(), 10u);
    EXPECT_EQ(w->topRow, 0);
    EXPECT_EQ(w->text(9, 1), QStringLiteral("c199"));
    EXPECT_EQ(w->buffer.back()[1], QStringLiteral("c200")); // buffered, never shown
}

TEST(localDbtBrowseWidgetOldVersion, keysNeedingAMissingRowDoNothing)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byId", {u"code"});
    w->resize(300, 200);
    testDialogRecorder boxes;
    statementsSeen seen;
    // Nothing has been filled yet, so each of these keys meets an empty buffer and has to stop
    // before it reads a row.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete, Qt::Key_Return}) keyPress(*w, key);
    keyPress(*w, Qt::Key_PageUp, Qt::ControlModifier);
    w->BufferFillFromKeyVal({u"200"}); // one row: Up at the top has no row after the cursor
    // Drops the statements of the fill, so that the check below speaks for the keys that follow.
    // The box and beep checks cover the whole test.
    seen.shown.clear();
    w->currentRow = 1;
    keyPress(*w, Qt::Key_Up);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) keyPress(*w, key, Qt::ControlModifier);
    EXPECT_TRUE(seen.shown.empty());
    EXPECT_EQ(boxes.beeps, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(w->currentRow, 1u);
}

TEST(localDbtBrowseWidgetOldVersion, returnAndF4OpenTheEditorForIdsAbove2To31)
{
    sqliteFixture db(bigIds);
    auto w = widgetOn(db, u"byCode", {u"id", u"code"});
    w->resize(300, 200);
    // The cursor is not set: a new widget stands on screen row 5, which after this fill is c005
    // with id 3000000005.
    w->BufferFillFromKeyVal({u"c001"});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_F4}) {
        // A new recorder for each key, so that an editor opened by Return cannot count for F4.
        localDialogRecorder boxes; // the editor's number boxes answer OK, the editor is cancelled
        shellTest::coutCapture out;
        QTest::keyClick(w.get(), key);
        // The number boxes are recorded as well, so the editor is recognised by its kind, a dialog
        // run by exec, and not by the number of boxes.
        const bool editorOpened = std::any_of(boxes.shown.begin(), boxes.shown.end(), [](const localDialogRequest& r) {
            return r.kind == localDialogRequest::kindExec;
        });
        EXPECT_TRUE(editorOpened) << key;
        if (key == Qt::Key_Return) {
            // The compared part is 67 characters long and ends with the first line break; what the
            // editor prints afterwards is left out. masked() puts N in place of the source line
            // number.
            EXPECT_EQ(masked(out.str()).substr(0, 67),
                      "Id = 3000000005func: keyPressEvent file: ../lib/localDbVcl line: N\n");
        }
    }
}

TEST(localDbtBrowseWidgetOldVersion, selectModeClosesTheSubWindowBeforeTheSignal)
{
    sqliteFixture db(bigIds);
    widgetTest::publishedArea area;
    // release() hands the widget over: the sub-window that shows it becomes its owner and deletes
    // it, so a unique_ptr kept here would delete it twice.
    auto* w = widgetOn(db, u"byCode", {u"code", u"id"}, true).release();
    w->resize(300, 200);
    localVCL::showWidgetTitled(w, u"select", false);
    // value(0) gives a null pointer for an empty list, where at(0) would fail before the assertion
    // can report it.
    QMdiSubWindow* sub = area.area.subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    area.area.setActiveSubWindow(sub);
    w->BufferFillFromKeyVal({u"c001"});
    long long selected = 0;
    // Both variables start with the wrong answer, so a signal that never comes fails the two
    // checks below.
    bool visibleAtSignal = true;
    QObject::connect(w, &widget_t::idSelectedSignal, [&](long long id) {
        selected = id;
        // The sub-window must still exist here, though hidden. Closing it only schedules its
        // deletion, which is why the list is checked for emptiness after the deferred deletes have
        // run.
        visibleAtSignal = sub->isVisible();
    });
    keyPress(*w, Qt::Key_Return);
    EXPECT_EQ(selected, 3000000005LL);
    EXPECT_FALSE(visibleAtSignal);
    widgetTest::deferredDeletesRun();
    EXPECT_TRUE(area.area.subWindowList().isEmpty());
}

TEST(localDbtBrowseWidgetOldVersion, downMovesTheHighlightAndItsDottedBorderOneRowLower)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byCode", {u"code"});
    w->resize(300, 200);
    // Fills the buffer to 100 rows and leaves the cursor on row 5, so Down has a row below it and
    // needs no scrolling.
    keyPress(*w, Qt::Key_End, Qt::ControlModifier);
    const QRgb highlight = colourOf(*w, QPalette::Highlight);
    const QRgb base = colourOf(*w, QPalette::Base);
    QImage before = w->grab().toImage();
    // Row 5 covers y 100 to 119 and row 6 starts at 120, so y 103 and 123 lie just inside them. x
    // 95 is near the right end of the cell, away from its short text.
    pixelExpect(before, 95, 103, highlight, true, "oldBrowseBeforeDown");
    pixelExpect(before, 95, 123, base, true, "oldBrowseBeforeDown");
    // The border is dotted, so just a part of the 86 pixels is yellow. The limit of 20 tells a
    // border from none without fixing the dot pattern.
    EXPECT_GT(yellowOnTopEdge(before, 5), 20);
    keyPress(*w, Qt::Key_Down);
    EXPECT_EQ(w->currentRow, 6u);
    QImage after = w->grab().toImage();
    pixelExpect(after, 95, 103, base, true, "oldBrowseAfterDown");
    pixelExpect(after, 95, 123, highlight, true, "oldBrowseAfterDown");
    EXPECT_EQ(yellowOnTopEdge(after, 5), 0);
    EXPECT_GT(yellowOnTopEdge(after, 6), 20);
}

// The paint events' regions while the object lives on a widget.
struct paintRegions : QObject {
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Adds up the regions, since Qt may deliver one change in several paint events. The
            // cast is valid because the type was tested first.
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // False lets the event go on to the widget; true would keep it from painting.
        return false;
    }
};

TEST(localDbtBrowseWidgetOldVersion, aMoveWithinTheViewRepaintsTheTwoCellsOnly)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byCode", {u"code", u"title"});
    w->resize(300, 200);
    // Qt sends no paint events for updates of a hidden widget, so without this the filter would
    // see nothing.
    w->show();
    keyPress(*w, Qt::Key_End, Qt::ControlModifier);
    // Uses up the full repaints caused by show and Ctrl+End before the filter is installed; they
    // would otherwise cover the whole widget.
    QCoreApplication::processEvents();
    paintRegions seen;
    w->installEventFilter(&seen);
    keyPress(*w, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_GE(seen.paints, 1);
    // Each cell with its outline's right and bottom edges, where the dotted border is drawn.
    EXPECT_EQ(seen.painted, QRegion(QRect(17, 100, 86, 21)) + QRegion(QRect(104, 100, 86, 21)));
    seen.painted = QRegion();
    keyPress(*w, Qt::Key_Down); // scrolls nothing either
    QCoreApplication::processEvents();
    // The cursor is now in the second column, which starts at x 104. The two rectangles share the
    // line y 120, the bottom edge of row 5 and the top edge of row 6, and the region union counts
    // it once.
    EXPECT_EQ(seen.painted, QRegion(QRect(104, 100, 86, 21)) + QRegion(QRect(104, 120, 86, 21)));
    w->removeEventFilter(&seen);
}

TEST(localDbtBrowseWidgetOldVersion, withoutDisplayColumnsOnlyFrameAndHeaderArePainted)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byCode");
    w->resize(300, 200);
    // The rows exist in the table and a key is given, so an empty picture below comes from the
    // missing columns and not from missing data.
    w->BufferFillFromKeyVal({u"c001"});
    statementsSeen seen;
    keyPress(*w, Qt::Key_End, Qt::ControlModifier);
    keyPress(*w, Qt::Key_Down);
    EXPECT_TRUE(seen.shown.empty());
    const QImage image = w->grab().toImage();
    pixelExpect(image, 5, 10, colourOf(*w, QPalette::Window), true, "oldBrowseNoColumns"); // fixed header cell
    // y 110 is in the middle of row 5, where the cursor of a new widget stands, so a highlight
    // drawn there would show.
    pixelExpect(image, 5, 110, colourOf(*w, QPalette::Base), true, "oldBrowseNoColumns");  // no data rows
    pixelExpect(image, 299, 110, colourOf(*w, QPalette::WindowText), true, "oldBrowseNoColumns"); // the frame
}

// An unknown connection or index, or an index statement that fails (a constraint's own index
// cannot be named in CREATE INDEX): a box, then a widget that paints its frame and ignores keys.
TEST(localDbtBrowseWidgetOldVersion, aWidgetThatCannotBeSetUpStaysInert)
{
    // SQLite makes an index of its own for the UNIQUE column and names it sqlite_autoindex_t_1,
    // the name used by the cases below.
    sqliteFixture db("CREATE TABLE t (id INTEGER PRIMARY KEY, code TEXT UNIQUE);"
                     "INSERT INTO t VALUES (1, 'a'), (2, 'b');");
    struct inertCase {
        std::u16string connection;
        std::u16string index;
        std::vector<std::pair<localDialogRequest::kind_t, std::string>> boxes;
    };
    // The cases stop one step later each time: no connection, then a connection without the index,
    // then an index that is found but whose statement fails. The first names an existing index, so
    // that its box can come only from the connection.
    const inertCase cases[] = {
        {u"noSuchConnection",
         u"sqlite_autoindex_t_1",
         {{localDialogRequest::kindCritical, "func: localDbtBrowseWidgetOldVersion<BR/> file: ../lib/localDbVcl<BR/> "
                                             "line: N<BR/><BR/>database noSuchConnection not found!<BR/>"}}},
        {u"dbTest",
         u"noSuchIndex",
         {{localDialogRequest::kindCritical, "func: localDbtBrowseWidgetOldVersion\n file: ../lib/localDbVcl\n line: "
                                             "N\n\nНе удалось установить индекс noSuchIndex\n\n"}}},
        {u"dbTest",
         u"sqlite_autoindex_t_1",
         {{localDialogRequest::kindCritical, ""},
          {localDialogRequest::kindWarning, "func: idxSet\n file: ../lib/localDbVcl\n line: N\n\nОшибка при выполнении "
                                            "запроса: \n\ncreate index if not exists  sqlite_autoindex_t_1 on t(code );"}}},
    };
    for (const inertCase& c : cases) {
        localDialogRecorder boxes; // the warning of a failing statement is expected here
        shellTest::coutCapture quiet;
        widget_t w(false, c.connection, u"t", c.index);
        // ASSERT and not EXPECT, because the loop below indexes boxes.shown by the number of
        // expected boxes.
        ASSERT_EQ(boxes.shown.size(), c.boxes.size()) << u8(c.index);
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(boxes.shown[i].kind, c.boxes[i].first);
            // A box given without a text is compared by its kind alone.
            if (!c.boxes[i].second.empty()) {
                EXPECT_EQ(masked(u8(boxes.shown[i].text)), c.boxes[i].second);
            }
        }
        w.columnsAddAll();
        EXPECT_TRUE(w.columns.empty());
        w.resize(200, 100);
        // Created after the constructor, so the statements of the set-up are not counted against
        // the keys.
        statementsSeen seen;
        for (Qt::Key key : {Qt::Key_End, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Return})
            QTest::keyClick(&w, key, Qt::ControlModifier);
        EXPECT_TRUE(seen.shown.empty());
        EXPECT_TRUE(w.buffer.empty());
        const QImage image = w.grab().toImage();
        pixelExpect(image, 0, 50, colourOf(w, QPalette::WindowText), true, "oldBrowseInert");
        pixelExpect(image, 15, 50, colourOf(w, QPalette::Base), true, "oldBrowseInert"); // no column line
        pixelExpect(image, 5, 10, colourOf(w, QPalette::Base), true, "oldBrowseInert");  // no header
    }
}

TEST(localDbtBrowseWidgetOldVersion, doubleClickShowsItsAboutBox)
{
    sqliteFixture db(numbered);
    auto w = widgetOn(db, u"byCode", {u"code"});
    // One answer for one box: the double click has to end after it, without opening a record.
    scriptedRecorder boxes{localDialogScripted::button(localDialogSeam::answerOk)};
    QTest::mouseDClick(w.get(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, u"mouseDoubleClickEvent");
    EXPECT_EQ(masked(u8(boxes.shown[0].text)),
              "func: mouseDoubleClickEvent\n file: ../lib/localDbVcl\n line: N\n\n");
}
