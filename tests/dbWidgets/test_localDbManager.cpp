// Tests of the database manager on files made by the sqlite3 CLI: the catalogue in its four
// columns, an unknown connection, Delete answered Ok and Cancel (tables and indexes; other
// kinds ask nothing) on the model's own connection, opening a table in an MDI area or a
// window of its own, index rows opening nothing, and Shift+F4's structure dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>

#include "database/localDb.h"
#include "dbWidgets/dbViewsTestSupport.h"
#include "dbWidgets/localDbManagerTableModel.h"
#include "dbWidgets/localDbManagerTableView.h"
#include "dbWidgets/localDbtQTableView.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"
#include "support/widgetTestSupport.h"

using dbViewsTest::fileSha256;
using dbViewsTest::windowsOpened;
using shellTest::coutCapture;
using widgetTest::scriptedRecorder;

namespace {

// A table with an explicit and an automatic index, a view, a trigger, and a second table.
const char* const schema = "CREATE TABLE goods (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT);"
                           "CREATE INDEX byName ON goods (name);"
                           "CREATE VIEW cheap AS SELECT name FROM goods;"
                           "CREATE TRIGGER goodsAdded AFTER INSERT ON goods BEGIN SELECT 1; END;"
                           "INSERT INTO goods VALUES (1, 'A', 'Tea'), (2, 'B', 'Coffee');"
                           "CREATE TABLE log (what TEXT);";

// Rows of the list for the schema above, in catalogue order: the automatic index of the UNIQUE
// column comes right after its table. The numbers hold until a row is deleted.
enum catalogueRow { rowGoods, rowAutoIndex, rowByName, rowCheap, rowTrigger, rowLog };

localDialogScripted ok() { return localDialogScripted::button(localDialogSeam::answerOk); }
localDialogScripted cancel() { return localDialogScripted::button(localDialogSeam::answerCancel); }

// Every record's four columns, "|" between them.
std::vector<std::string> modelRows(const QAbstractItemModel& model)
{
    // Reads through index() and data(), the way a view does, whereas modelNames looks at the
    // stored rows directly.
    std::vector<std::string> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::string line;
        // A cell without a value turns into an empty text, so the automatic index, which has no
        // SQL, ends in "|".
        for (int c = 0; c < 4; ++c) line += (c ? "|" : "") + model.index(r, c).data().toString().toStdString();
        rows.push_back(line);
    }
    return rows;
}

// Names in list order, to see which records are left after a deletion.
std::vector<std::string> modelNames(const localDbManagerTableModel& model)
{
    std::vector<std::string> names;
    for (const localDbManagerTableModel::row_t& row : model.rows) names.push_back(row.name.toStdString());
    return names;
}

// One line per box shown: the number of its kind, its title and its text. Comparing the whole
// string checks the number and order of the boxes as well as their words.
std::string boxesText(const testDialogRecorder& boxes)
{
    std::string text;
    for (const localDialogRequest& r : boxes.shown)
        text += std::to_string(r.kind) + " " + u8(r.title) + ": " + u8(r.text) + "\n";
    // The expected texts have "line: N" where a message quotes a source line, so they stay valid
    // when that code moves.
    return shellTest::masked(text);
}

// "dbMain" opened on a file for the length of a test, closed at its end.
struct dbMainOn {
    // Declare the object after the fixture whose file it opens: locals are destroyed in reverse
    // order, so dbMain is closed before the fixture goes.
    explicit dbMainOn(const std::string& path)
    {
        coutCapture quiet;
        localDb::testDbInit(QString::fromStdString(path).toStdU16String());
    }
    // false asks for the registered connection without opening it. The connection is closed but
    // stays registered under its name.
    ~dbMainOn() { QSqlDatabase::database(QStringLiteral("dbMain"), false).close(); }
};

// Makes the name cell of a row current and sends the key to the view. The column matters: the
// window of an opened table is placed by the current cell, and the activation test expects it at
// column 1.
void keyOn(QAbstractItemView* view, int row, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    view->setCurrentIndex(view->model()->index(row, 1));
    QTest::keyClick(view, key, modifiers);
}

// The first manager view found anywhere below the given windows, or null when none holds one;
// callers assert on that.
localDbManagerTableView* managerIn(const std::vector<QWidget*>& windows)
{
    for (QWidget* w : windows)
        if (auto* view = w->findChild<localDbManagerTableView*>()) return view;
    return nullptr;
}

// The question in the form boxesText gives it: 4 is the kind of the box, and the line end is added
// by boxesText.
const std::string tableQuestion = "4 localDb::dbtDeleteAfterAnswer: Table \"goods\" will be deleted. <BR/> Are you sure? \n";

} // namespace

// The model read without a view: records, both headers, roles, and the lookups of name and type by
// index.
TEST(localDbManagerTableModel, listsTheCatalogueUnderFourHeaders)
{
    sqliteFixture db(schema, QStringLiteral("mgrTest"));
    testDialogRecorder boxes;
    localDbManagerTableModel model(u"mgrTest");
    EXPECT_EQ(model.dbNameGet(), QStringLiteral("mgrTest"));
    // The third column is 0 for all records, also for goods, which has two rows. SQLite stores no
    // SQL for an automatic index, so its fourth column is empty.
    EXPECT_EQ(modelRows(model),
              std::vector<std::string>(
                  {"table|goods|0|CREATE TABLE goods (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT)",
                   "index|sqlite_autoindex_goods_1|0|",
                   "index|byName|0|CREATE INDEX byName ON goods (name)",
                   "view|cheap|0|CREATE VIEW cheap AS SELECT name FROM goods",
                   "trigger|goodsAdded|0|CREATE TRIGGER goodsAdded AFTER INSERT ON goods BEGIN SELECT 1; END",
                   "table|log|0|CREATE TABLE log (what TEXT)"}));
    EXPECT_EQ(model.columnCount(), 4);
    std::vector<std::string> headers;
    // Asks for one section past the four columns; as text it comes out empty, and the next check
    // makes sure that it is an invalid value and not an empty string.
    for (int s = 0; s < 5; ++s) headers.push_back(model.headerData(s, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(headers, std::vector<std::string>({"objType", "objName", "rowCount", "tabComment", ""}));
    EXPECT_FALSE(model.headerData(4, Qt::Horizontal).isValid());
    // Rows are numbered from 1 on screen, so section 5 shows "6".
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    EXPECT_EQ(model.headerData(5, Qt::Vertical).toString(), QStringLiteral("6"));
    // Roles other than the display role get no value, neither from the header nor from a cell.
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::EditRole).isValid());
    // Name and type depend on the row of the index alone, so an index in column 3 or column 0
    // serves as well as one in the name column.
    EXPECT_EQ(model.rowNameGet(model.index(rowByName, 3)), QStringLiteral("byName"));
    EXPECT_EQ(model.rowTypeGet(model.index(rowCheap, 0)), QStringLiteral("view"));
}

// Two failures told apart: a name that is no connection brings a warning, while a catalogue query
// that fails leaves an empty list without a box.
TEST(localDbManagerTableModel, unknownConnectionWarnsAndAFailingCatalogueSaysNothing)
{
    {
        scriptedRecorder boxes{ok()};
        localDbManagerTableModel model(u"noSuchConnection");
        EXPECT_EQ(boxesText(boxes),
                  "2 localDbManagerTableModel::localDbManagerTableModel: DB [noSuchConnection] not found!\n");
        EXPECT_EQ(model.rowCount(), 0);
        // The rejected name is not kept, so an empty dbNameGet() marks a model without a database.
        EXPECT_TRUE(model.dbNameGet().isEmpty());
    }
    sqliteFixture db("", QStringLiteral("mgrBroken"));
    {
        // WriteOnly truncates the file, so nothing of the former database is left under the bytes
        // written.
        QFile file(QString::fromStdString(db.path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x')); // no SQLite file: the catalogue query fails
    }
    // The connection was opened before the file was overwritten. It is closed so that nothing it
    // had read by then can answer the catalogue query.
    QSqlDatabase::database(QStringLiteral("mgrBroken"), false).close();
    testDialogRecorder boxes;
    localDbManagerTableModel model(u"mgrBroken");
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(boxes.shown.empty());
}

// Delete pressed on each kind of record. Three things are compared: the boxes, the object in the
// file, and the list in the model.
TEST(localDbManagerTableView, deleteAsksForTablesAndIndexesOnly)
{
    struct deleteCase {
        int row;
        // Whether a question is expected, and so whether an answer is scripted; a view and a
        // trigger ask nothing.
        bool answered;
        // Ok to the question. A deletion then reports its success in a second box, which needs an
        // answer too.
        bool confirmed;
        std::string boxes;
        const char* objectAfter; // the CLI's count of the object
        std::vector<std::string> namesAfter;
    };
    // All names in the order of catalogueRow, so that a case's row also finds its name here.
    const std::vector<std::string> all{"goods", "sqlite_autoindex_goods_1", "byName", "cheap", "goodsAdded", "log"};
    // A deletion takes one record out of the list. Dropping goods makes SQLite drop its indexes
    // and its trigger as well, yet byName and goodsAdded are still expected in the model: the list
    // is not read again.
    const std::vector<deleteCase> cases{
        {rowGoods, true, true,
         tableQuestion + "1 dbtDelete: func: dbtDelete<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/> Table goods "
                         "from mgrTest deleted successfully  !\n",
         "0\n", // its index records stay in the list
         {"sqlite_autoindex_goods_1", "byName", "cheap", "goodsAdded", "log"}},
        {rowGoods, true, false, tableQuestion, "1\n", all},
        {rowByName, true, true,
         "4 localDb::dbtDeleteAfterAnswer: Index \"byName\" will be deleted. <BR/> Are you sure? \n"
         "2 idxDelete: func: idxDelete\n file: ../lib/localDb\n line: N\n\nИндекс byName удалён! \n",
         "0\n",
         {"goods", "sqlite_autoindex_goods_1", "cheap", "goodsAdded", "log"}},
        {rowCheap, false, false, "", "1\n", all},
        {rowTrigger, false, false, "", "1\n", all},
    };
    for (const deleteCase& c : cases) {
        // A new file for each case, because a confirmed deletion changes the catalogue on which
        // the row numbers rest.
        sqliteFixture db(schema, QStringLiteral("mgrTest"));
        testDialogRecorder boxes;
        // Answers are taken in order: first the question, then the success message when the
        // question was confirmed.
        if (c.answered) boxes.script.push_back(c.confirmed ? ok() : cancel());
        if (c.confirmed) boxes.script.push_back(ok());
        localDbManagerTableView view(u"mgrTest", nullptr);
        const std::string name = all[static_cast<std::size_t>(c.row)];
        keyOn(&view, c.row, Qt::Key_Delete);
        EXPECT_EQ(boxesText(boxes), c.boxes) << name;
        // Asks the file itself through the CLI, independently of what the model shows.
        EXPECT_EQ(db.cli("SELECT count(*) FROM sqlite_master WHERE name = '" + name + "';"), c.objectAfter) << name;
        EXPECT_EQ(modelNames(*static_cast<localDbManagerTableModel*>(view.model())), c.namesAfter) << name;
    }
}

// Both files have a table goods and dbMain is open on the first, so a deletion sent to dbMain
// instead of the view's connection would remove the wrong table without any error.
TEST(localDbManagerTableView, deleteRunsOnTheModelsOwnConnection)
{
    sqliteFixture main(schema, QStringLiteral("mgrMainFile"));
    sqliteFixture second(schema, QStringLiteral("mgrSecond"));
    dbMainOn dbMain(main.path);
    // The question and the success message.
    scriptedRecorder boxes{ok(), ok()};
    localDbManagerTableView view(u"mgrSecond", nullptr);
    keyOn(&view, rowGoods, Qt::Key_Delete);
    EXPECT_EQ(second.cli("SELECT count(*) FROM sqlite_master WHERE name = 'goods';"), "0\n");
    EXPECT_EQ(main.cli("SELECT count(*) FROM sqlite_master WHERE name = 'goods';"), "1\n");
}

// F4, Shift+F4 and Delete all act on the current row. Without one they must open no window and
// leave the six records in the list.
TEST(localDbManagerTableView, withoutACurrentRowTheKeysDoNothing)
{
    sqliteFixture db(schema, QStringLiteral("mgrTest"));
    testDialogRecorder boxes;
    windowsOpened windows;
    localDbManagerTableView view(u"mgrTest", nullptr);
    // The precondition of this test: a new view has no current row by itself.
    ASSERT_FALSE(view.currentIndex().isValid());
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)})
        QTest::keyClick(&view, Qt::Key_F4, modifiers);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_TRUE(windows.windows().empty());
    EXPECT_EQ(view.model()->rowCount(), 6);
}

// With an MDI area published, the manager and the tables opened from it become subwindows of that
// area. Return and F4 both open a table; on an index or a view they do nothing.
TEST(localDbManagerTableView, activationOpensATableAtTheCellInThePublishedArea)
{
    sqliteFixture db(schema, QStringLiteral("mgrTest"));
    dbMainOn dbMain(db.path);
    widgetTest::publishedArea area;
    testDialogRecorder boxes;
    {
        coutCapture quiet;
        dbManage(QString::fromStdString(db.path).toStdU16String());
    }
    // Stops here when no subwindow was made, because the next lines take the first one.
    ASSERT_EQ(area.area.subWindowList().size(), 1);
    EXPECT_EQ(area.area.subWindowList()[0]->windowTitle(), QStringLiteral("Таблицы базы данных"));
    auto* view = area.area.subWindowList()[0]->findChild<localDbManagerTableView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mdiArea, &area.area);
    struct openCase {
        int row;
        Qt::Key key;
        bool opens;
    };
    for (const openCase& c : {openCase{rowGoods, Qt::Key_Return, true}, openCase{rowLog, Qt::Key_F4, true},
                              openCase{rowByName, Qt::Key_F4, false}, openCase{rowAutoIndex, Qt::Key_Return, false},
                              openCase{rowCheap, Qt::Key_F4, false}}) {
        // Counted anew for each case, since windows opened by earlier cases stay in the area.
        const int before = static_cast<int>(area.area.subWindowList().size());
        keyOn(view, c.row, c.key);
        ASSERT_EQ(area.area.subWindowList().size(), before + (c.opens ? 1 : 0)) << c.row;
        if (!c.opens) continue;
        // subWindowList() gives the order of creation by default, so the last one is the window
        // just opened.
        QMdiSubWindow* sub = area.area.subWindowList().last();
        const QString table = view->model()->index(c.row, 1).data().toString();
        EXPECT_EQ(sub->windowTitle(), QStringLiteral("dbMain.") + table);
        // The window's corner goes to the lower left of the name cell. QRect::bottom() is top +
        // height - 1, so a cell with top 30 and height 30 gives 59, not 60.
        const QRect cell = view->visualRect(view->model()->index(c.row, 1));
        EXPECT_EQ(sub->pos(), QPoint(cell.left(), cell.bottom()));
        auto* rows = qobject_cast<localDbtQTableView*>(sub->widget());
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->dbtName, table);
        EXPECT_EQ(rows->dbName, QStringLiteral("dbMain"));
    }
    // The list is a copy, so deleting its windows does not disturb the loop. They go while dbMain
    // is still open, since the tables shown read from it.
    for (QMdiSubWindow* sub : area.area.subWindowList()) delete sub;
}

// Without a published area the manager gets a top-level window, and a table opened from it gets
// another, with the rows as central widget and no title.
TEST(localDbManagerTableView, withoutAreaATableOpensInAnUntitledWindow)
{
    sqliteFixture db(schema, QStringLiteral("mgrTest"));
    dbMainOn dbMain(db.path);
    testDialogRecorder boxes;
    windowsOpened windows;
    {
        coutCapture quiet;
        dbManage(QString::fromStdString(db.path).toStdU16String());
    }
    ASSERT_EQ(windows.windows().size(), 1u);
    EXPECT_EQ(windows.windows()[0]->windowTitle(), QStringLiteral("Таблицы базы данных"));
    localDbManagerTableView* view = managerIn(windows.windows());
    ASSERT_NE(view, nullptr);
    // Null is what sends a table to a window of its own instead of a subwindow.
    EXPECT_EQ(view->mdiArea, nullptr);
    keyOn(view, rowGoods, Qt::Key_F4);
    ASSERT_EQ(windows.windows().size(), 2u);
    // Does not rely on the order of the two windows: the one that is not the manager's must be the
    // table's.
    QWidget* opened = windows.windows()[0] == view->window() ? windows.windows()[1] : windows.windows()[0];
    auto* window = qobject_cast<QMainWindow*>(opened);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().isEmpty());
    auto* rows = qobject_cast<localDbtQTableView*>(window->centralWidget());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->dbtName, QStringLiteral("goods"));
    // The two rows of goods, which shows that the view has really read the table.
    EXPECT_EQ(rows->model()->rowCount(), 2);
}

TEST(localDbManagerTableView, columnThreeTakesThreeQuartersOfTheWidth)
{
    sqliteFixture db(schema, QStringLiteral("mgrTest"));
    localDbManagerTableView view(u"mgrTest", nullptr);
    // The product is cut to a whole number: a width of 641 gives 480.75 and a column of 480.
    EXPECT_EQ(view.columnWidth(3), static_cast<int>(view.width() * 0.75));
    EXPECT_TRUE(view.slotsConnect());
}

// Shift+F4 opens the structure dialog for a table and also for an index, where F4 alone opens
// nothing. Neither cancelling it nor pressing OK without an edit may change a byte of the file.
TEST(localDbManagerTableView, shiftF4OpensTheStructureDialogAlsoOnAnIndex)
{
    sqliteFixture db(schema, QStringLiteral("mgrTest"));
    // Taken before the view exists, so the comparison also covers what building the view does to
    // the file.
    const std::string before = fileSha256(db.path);
    localDbManagerTableView view(u"mgrTest", nullptr);
    struct struCase {
        int row;
        int code;
        std::vector<std::string> titles; // the dialog's, then any box after it
    };
    // An index has no columns to edit: OK without edits changes nothing.
    for (const struCase& c : {struCase{rowGoods, QDialog::Rejected, {"[ * ] goods"}},
                              struCase{rowByName, QDialog::Accepted, {"byName"}}}) {
        testDialogRecorder boxes;
        // The code is returned without touching the dialog, so no field is edited even when the
        // answer is Accepted.
        boxes.script.push_back(localDialogScripted::run([&c](const localDialogRequest&) { return c.code; }));
        // The first title belongs to the dialog; each further title of a case would be a box that
        // needs its own Ok.
        for (std::size_t i = 1; i < c.titles.size(); ++i) boxes.script.push_back(ok());
        coutCapture quiet;
        keyOn(&view, c.row, Qt::Key_F4, Qt::ShiftModifier);
        std::vector<std::string> titles;
        for (const localDialogRequest& r : boxes.shown) titles.push_back(u8(r.title));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(fileSha256(db.path), before) << c.titles[0];
    }
}
