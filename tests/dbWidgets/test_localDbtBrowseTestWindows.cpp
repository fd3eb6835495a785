// Tests of the windows that scripts open: __TEST of the three database classes (test10's
// four set-ups), __TEST__BROWSE through the settings factory with its failures (28, and 22
// for a connection that does not open), and test09 by table name.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>

#include "dbWidgets/dbWidgetsFixture.h"
#include "dbWidgets/localDbtBrowseTestWindows.h"
#include "engine/localInterpretatorUTF8.h"
#include "support/widgetTestSupport.h"
#include "widgets/localVclQStringListGetItemDialog.h"

using namespace dbWidgetsTest;

namespace {

// Gives the captions in the order of the grid's columns, as UTF-8, so that a whole vector can be
// compared with the Cyrillic literals in one expectation.
std::vector<std::string> captionsOf(const localDbtBrowseWidget200123& grid)
{
    std::vector<std::string> captions;
    for (const localVclGrid200123::column_t* c : *grid.columns) captions.push_back(c->caption.toStdString());
    return captions;
}

// The grid of the area's one sub-window, null when there is none or more.
localDbtBrowseWidget200123* onlyGrid(widgetTest::publishedArea& area, std::string& title)
{
    // title is written only when there is exactly one sub-window. On a null return for none or
    // several it keeps what the caller had in it, so callers must test the pointer before they use
    // the title.
    const QList<QMdiSubWindow*> windows = area.area.subWindowList();
    if (windows.size() != 1) return nullptr;
    title = windows[0]->windowTitle().toStdString();
    // The search goes down through the sub-window's children, so the grid may sit inside other
    // widgets. The result is null when the window holds no such grid.
    return windows[0]->findChild<localDbtBrowseWidget200123*>();
}

// Each test that reuses its area must call this between cases: a window left over would make
// onlyGrid count two and return null. The deferred deletes are run here because closing alone can
// leave the widgets waiting for the event loop.
void windowsClose(widgetTest::publishedArea& area)
{
    area.area.closeAllSubWindows();
    widgetTest::deferredDeletesRun();
}

// Settings of __TEST__BROWSE over Ref03: one alias, two expressions, a column per
// expression sorted by Ref03_DESCR; a mistake is put in by replacing text.
const std::string goodSettings =
    "s = CREATEOBJECT('VALUELIST'); a = CREATEOBJECT('VALUELIST'); a1 = CREATEOBJECT('VALUELIST');"
    " a1.VALUESETBYPRESENTATION('x', 'dbtName'); a1.VALUESETBYPRESENTATION('tov', 'aliasName'); a1.VALUESETBYPRESENTATION('', "
    "'leftJoinCondition'); a.VALUESETBYPRESENTATION(a1, 'a1'); s.VALUESETBYPRESENTATION(a, 'aliases');"
    " e = CREATEOBJECT('VALUELIST'); e1 = CREATEOBJECT('VALUELIST'); e1.VALUESETBYPRESENTATION('tov.code', 'sqlExpression');"
    " e2 = CREATEOBJECT('VALUELIST'); e2.VALUESETBYPRESENTATION('tov.descr', 'sqlExpression');"
    " e.VALUESETBYPRESENTATION(e1, 'e1'); e.VALUESETBYPRESENTATION(e2, 'e2'); s.VALUESETBYPRESENTATION(e, 'sqlExpressions');"
    " s.VALUESETBYPRESENTATION('Ref03_DESCR', 'defaultIdxName');"
    " g = CREATEOBJECT('VALUELIST'); g1 = CREATEOBJECT('VALUELIST'); g1.VALUESETBYPRESENTATION('Наименование', 'caption');"
    " g1.VALUESETBYPRESENTATION(1, 'dataBuferColumn'); g1.VALUESETBYPRESENTATION('', 'description'); g1.VALUESETBYPRESENTATION(120.9, 'width');"
    " g1.VALUESETBYPRESENTATION('Ref03_DESCR', 'idxName'); g.VALUESETBYPRESENTATION(g1, 'g1'); s.VALUESETBYPRESENTATION(g, 'gridColumns');";

// Only the first occurrence of from is replaced, and the start is goodSettings each time, so two
// calls can't be chained to make two changes. For example, replacing 'x' by 'Ref03' changes the
// dbtName entry and nothing else.
std::string settingsWith(const std::string& from, const std::string& to)
{
    std::string s = goodSettings;
    const std::size_t at = s.find(from);
    // An ASSERT can't be used in a function that returns a value. A text that isn't found is
    // therefore recorded as a failure, and the settings come back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

} // namespace

// __TEST(1..4) of each class opens its set-up's window with its columns and sort index; other numbers
// give 0 and open nothing.
TEST(localDbtBrowseTestWindows, testMethodsOpenTheFourSetUps)
{
    fixtureData data;
    widgetTest::publishedArea area;
    // The calls go through the database, table and record objects and through both spellings of
    // the method. The argument 2.9 has to open set-up 2, so a fraction is dropped and not rounded
    // up to 3.
    const struct {
        const char* call;
        std::string result;
        std::vector<std::string> captions; // empty: no window
        std::u16string idxName;
        std::string firstRow; // the first data row's texts, "|" after each
        std::string title = "";
    } cases[] = {
        {"db.__TEST(1)", "1", {"id", "Код", "Наименование", "Родитель", "ЦенаК", "Арт", "Коеф Мин"}, u"Ref03_CODE",
         "4|E04|Ab|3|10.5|A-4|1.5|", "Пробный просмотр: товары"},
        {"t.__TEST(2.9)", "1", {"id", "Код", "Элемент", "Аналог"}, u"Ref05_ID",
         "1|A01|Tea green 100 g|Tea black 100 g|", "Пробный просмотр: аналоги"},
        {"r.__ТЕСТ(3)", "1",
         {"priceEl.id", "priceEl.code", "priceEl.DescriptionFull", "Owner.descr", "Owner.code", "Owner.id"},
         u"Ref01_CODE", "1|P01|Прайс: папка||||", "Пробный просмотр: элементы прайса"},
        {"db.__ТЕСТ(4)", "1",
         {"tov.id", "tov.code", "tov.descr", "tov.Art", "tov.CenaK", "tov.CenaO", "tov.CenaM", "tov.CenaR",
          "tov.isfolder"},
         u"Ref03_DESCR", "6|E06|Aa|A-6|30|31|32|33|0|", "Пробный просмотр: товары по наименованию"},
        {"db.__TEST(5)", "0", {}, u"", ""},
        {"t.__TEST(0)", "0", {}, u"", ""},
        {"r.__TEST(-1)", "0", {}, u"", ""},
    };
    // Context and recorder are new for each case, while the area is shared by all of them. A case
    // that opens a window must therefore close it before the next one starts.
    for (const auto& c : cases) {
        testDialogRecorder boxes;
        std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        shellTest::coutCapture quiet;
        expressionTest::assign(context.get(), u"db", "CREATEOBJECT('DATABASE')");
        // The table and record objects below are taken from db, so a failed connection ends the
        // test here instead of showing up as a wrong result of the call.
        ASSERT_EQ(expressionTest::evaluate("db.CONNECT()", context.get()).shown, "TRUE");
        expressionTest::assign(context.get(), u"t", "db.TABLEGET('Ref03')");
        expressionTest::assign(context.get(), u"r", "db.RECORDGET('Ref03')");
        const expressionTest::outcome o = expressionTest::evaluate(c.call, context.get());
        EXPECT_EQ(o.shown, c.result) << c.call;
        std::string title;
        localDbtBrowseWidget200123* grid = onlyGrid(area, title);
        if (c.captions.empty()) {
            EXPECT_TRUE(area.area.subWindowList().empty()) << c.call;
            // Nothing was opened, so there is nothing to close and no grid to look at.
            continue;
        }
        ASSERT_NE(grid, nullptr) << c.call;
        EXPECT_EQ(title, c.title) << c.call;
        EXPECT_EQ(captionsOf(*grid), c.captions) << c.call;
        EXPECT_EQ(u8(grid->dataSource->idxCurrent->idxName), u8(c.idxName)) << c.call;
        std::string first;
        // cellOf counts data columns from 0, without the fixed column, and row 1 is the first data
        // row. An empty cell still adds its bar: three filled cells and three empty ones end in
        // "||||", as in the third set-up.
        for (unsigned i = 0; i < grid->columns->size(); ++i) first += cellOf(*grid, 1, i) + "|";
        EXPECT_EQ(first, c.firstRow) << c.call;
        windowsClose(area);
    }
}

// Variant 1: Ctrl+1 to Ctrl+4 sort by the four indexes, Ctrl+5 to Ctrl+9 change nothing.
TEST(localDbtBrowseTestWindows, variantOneSortsByItsFourIndexes)
{
    fixtureData data;
    widgetTest::publishedArea area;
    testDialogRecorder boxes;
    shellTest::coutCapture quiet;
    // The set-up is opened by the C++ function directly, so no script context or connected
    // database object is needed here.
    ASSERT_TRUE(test10(1));
    std::string title;
    localDbtBrowseWidget200123* grid = onlyGrid(area, title);
    ASSERT_NE(grid, nullptr);
    // Entry digit - 1 is the index expected after that digit. The presses build on each other:
    // Ctrl+4 leaves Ref03_PDESCR, and the five entries after it repeat that name because Ctrl+5 to
    // Ctrl+9 must leave it alone.
    const char16_t* expected[] = {u"Ref03_ID",    u"Ref03_CODE",   u"Ref03_DESCR",  u"Ref03_PDESCR", u"Ref03_PDESCR",
                                  u"Ref03_PDESCR", u"Ref03_PDESCR", u"Ref03_PDESCR", u"Ref03_PDESCR"};
    for (int digit = 1; digit <= 9; ++digit) {
        QTest::keyClick(grid, static_cast<Qt::Key>(Qt::Key_0 + digit), Qt::ControlModifier);
        EXPECT_EQ(u8(grid->dataSource->idxCurrent->idxName), u8(expected[digit - 1])) << digit;
    }
    windowsClose(area);
}

// A data file without the test tables: the row source's box, no window, state 28.
TEST(localDbtBrowseTestWindows, testMethodWithoutItsTablesFailsWith28)
{
    dataBaseTest::dataFile data; // goods and numbers only
    widgetTest::publishedArea area;
    testDialogRecorder boxes;
    // A box is expected here and no answer is scripted for it, so the recorder's hook for
    // unscripted boxes is taken out.
    boxes.onUnscripted = nullptr; // the row source's box
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    shellTest::coutCapture quiet;
    // Unlike the test of the four set-ups, this one never calls CONNECT. The call must still end
    // in the object creation state and not in the connection one.
    expressionTest::assign(context.get(), u"db", "CREATEOBJECT('DATABASE')");
    const expressionTest::outcome o = expressionTest::evaluate("db.__TEST(1)", context.get());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.state, localReturnStateObjectCreate);
    EXPECT_TRUE(area.area.subWindowList().empty());
    EXPECT_FALSE(boxes.shown.empty()); // the row source said why
}

// __TEST__BROWSE: good settings open "Просмотр таблицы"; settings that build
// nothing, and a source that cannot be set up, fail with 28; a connection that does not
// open with 22.
TEST(localDbtBrowseTestWindows, testBrowseOpensTheSettingsWindowOrFails)
{
    // The table name in goodSettings is 'x', which is itself the missing table case. A case that
    // has to get as far as indexes, expressions or columns of a real table first puts Ref03 in its
    // place.
    const struct {
        const char* name;
        std::string program;
        bool connect;
        localReturnStateType state; // 54: a window
        int boxes;
        // Looked for as a part of the first box's text. An empty string is found in any text, so
        // such a case checks only how many boxes there were.
        const char* inFirstBox; // the driver's text, where a statement failed
    } cases[] = {
        {"good", settingsWith("'x'", "'Ref03'"), true, localReturnStateOk, 0, ""},
        {"no aliases", settingsWith("s.VALUESETBYPRESENTATION(a, 'aliases');", ""), true, localReturnStateObjectCreate, 0, ""},
        {"gridColumns a text", settingsWith("s.VALUESETBYPRESENTATION(g, 'gridColumns');", "s.VALUESETBYPRESENTATION('g', 'gridColumns');"),
         true, localReturnStateObjectCreate, 1, ""},
        {"a missing table", goodSettings, true, localReturnStateObjectCreate, 1, ""},
        {"an unknown default index", settingsWith("'x'", "'Ref03'") + " s.VALUESETBYPRESENTATION('Nope', 'defaultIdxName');", true,
         localReturnStateObjectCreate, 1, ""},
        {"an expression naming a missing column", [] {
             // The second change is made by hand because settingsWith makes only one. The 10 is
             // the length of 'tov.code' with both quotes, 8 + 2, and must follow the searched text
             // if that changes.
             std::string s = settingsWith("'x'", "'Ref03'");
             return s.replace(s.find("'tov.code'"), 10, "'tov.nope'");
         }(), true, localReturnStateObjectCreate, 2,
         "no such column: tov.nope"},
        {"a connection that does not open", settingsWith("'x'", "'Ref03'"), false, localReturnStateDbConnect, 0, ""},
    };
    for (const auto& c : cases) {
        fixtureData data;
        widgetTest::publishedArea area;
        testDialogRecorder boxes;
        boxes.onUnscripted = nullptr;
        std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        shellTest::coutCapture quiet;
        expressionTest::assign(context.get(), u"db", "CREATEOBJECT('DATABASE')");
        if (c.connect) {
            ASSERT_EQ(expressionTest::evaluate("db.CONNECT()", context.get()).shown, "TRUE");
        } else { // objects made in the same second share a connection: point it at no file
            // The connection's name stands between the brackets of this text. With "ab[cd]" the
            // brackets are at 2 and 5, so substr(3, 2) gives "cd".
            const std::string text = expressionTest::evaluate("db.TOSTRING()", context.get()).shown;
            const std::size_t open = text.find('[');
            // The false keeps Qt from opening the connection while looking it up. The returned
            // object is a handle to the shared connection, so what is changed through it also
            // holds for other handles of that name.
            QSqlDatabase connection = QSqlDatabase::database(
                QString::fromStdString(text.substr(open + 1, text.find(']') - open - 1)), false);
            // Closed first, because a new database name has no effect on a connection that is
            // already open.
            connection.close();
            // The folder has to be missing, not just the file: SQLite would create a missing file
            // in an existing folder and open it.
            connection.setDatabaseName(QStringLiteral("/nonexistent/folder/none.sqlite"));
        }
        localReturnStateType state = localReturnStateOk;
        // The program only builds s in the context. Asserting that it runs keeps a mistake in the
        // script text from passing for the failure expected of __TEST__BROWSE.
        ASSERT_TRUE(localInterpretatorUTF8::textExec(state, shellTest::w(c.program), context.get())) << c.name;
        const expressionTest::outcome o = expressionTest::evaluate("db.__TEST__BROWSE(s)", context.get());
        std::string title;
        localDbtBrowseWidget200123* grid = onlyGrid(area, title);
        if (c.state == localReturnStateOk) {
            EXPECT_EQ(o.shown, "TRUE") << c.name;
            ASSERT_NE(grid, nullptr) << c.name;
            EXPECT_EQ(title, "Просмотр таблицы");
            EXPECT_EQ(captionsOf(*grid), std::vector<std::string>{"Наименование"});
            // The settings give 120.9, so the width is cut to a whole number and not rounded to
            // 121.
            EXPECT_EQ((*grid->columns)[0]->width, 120);
            EXPECT_EQ(u8(grid->idxNameOfColumn(0)), "Ref03_DESCR");
            // The settings have two expressions but one column, whose dataBuferColumn is 1. That
            // counts from 0 and so means tov.descr; the row is the first one by Ref03_DESCR.
            EXPECT_EQ(cellOf(*grid, 1, 0), "Aa");
            EXPECT_NE(dynamic_cast<localDbtBrowseWidget200123::columnWithIdx_t*>((*grid->columns)[0]), nullptr);
        } else {
            EXPECT_FALSE(o.ok) << c.name;
            EXPECT_EQ(o.state, c.state) << c.name;
            EXPECT_TRUE(area.area.subWindowList().empty()) << c.name;
        }
        EXPECT_EQ(static_cast<int>(boxes.shown.size()), c.boxes) << c.name;
        if (!boxes.shown.empty()) {
            EXPECT_NE(u8(boxes.shown.front().text).find(c.inFirstBox), std::string::npos) << u8(boxes.shown.front().text);
        }
        windowsClose(area);
    }
}

// The list chooser's answer: the table of that name, or a cancel for an empty name.
localDialogScripted tablePick(const QString& name)
{
    // The name is captured by value because the function runs only when the chooser is shown, long
    // after tablePick has returned.
    return localDialogScripted::run([name](const localDialogRequest& request) {
        // The cast isn't checked, so this answer must be scripted only for the list chooser and
        // never for a message box.
        auto* chooser = static_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog));
        const QList<QListWidgetItem*> items = chooser->list->findItems(name, Qt::MatchExactly);
        // A name that the list lacks cancels just as an empty one does, and test09 then falls back
        // to Ref03. The title expected by the caller is what tells the two apart.
        if (name.isEmpty() || items.isEmpty()) return 0;
        chooser->list->setCurrentItem(items[0]);
        return 1;
    });
}

// test09: the chosen table by names, Ref03 when none is chosen; a table without index shows
// its box; a missing Ref03 prints a line; no window in both cases.
TEST(localDbtBrowseTestWindows, test09OpensTheChosenTable)
{
    widgetTest::publishedArea area;
    {
        // Plain has no index at all: in SQLite an INTEGER PRIMARY KEY is the rowid itself and gets
        // no index of its own.
        fixtureData data("CREATE TABLE Plain (id INTEGER PRIMARY KEY, a TEXT);");
        const struct {
            const char* table;
            bool opened;
            std::size_t columns;
        } cases[] = {{"", true, 12}, {"Ref02", true, 3}, {"Plain", false, 0}};
        for (const auto& c : cases) {
            widgetTest::scriptedRecorder boxes{tablePick(QString::fromUtf8(c.table))};
            // Answers are used in order: the chooser takes the first, and the message about the
            // missing index takes this one. Opened tables show no second box, so they get no
            // second answer.
            if (!c.opened) boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
            shellTest::coutCapture quiet;
            EXPECT_EQ(test09(), c.opened) << c.table;
            std::string title;
            localDbtBrowseWidget200123* grid = onlyGrid(area, title);
            if (!c.opened) {
                EXPECT_TRUE(area.area.subWindowList().empty()) << c.table;
                ASSERT_EQ(boxes.shown.size(), 2u) << c.table;
                EXPECT_EQ(u8(boxes.shown[1].title), "test09");
                // The source line number in the text is masked to N, so that edits to the library
                // don't break the comparison.
                EXPECT_EQ(shellTest::masked(u8(boxes.shown[1].text)),
                          "func: test09<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/><BR/> Для таблицы не задано "
                          "ни одного индексного файла!<BR/><BR/><BR/>");
                continue;
            }
            ASSERT_NE(grid, nullptr) << c.table;
            // An empty name stands for a cancelled chooser, after which the window must be that of
            // Ref03, with its 12 columns.
            EXPECT_EQ(title, std::string("Таблица ") + (*c.table != 0 ? c.table : "Ref03"));
            EXPECT_EQ(captionsOf(*grid).size(), c.columns) << c.table;
            windowsClose(area);
        }
    }
    dataBaseTest::dataFile other; // no Ref03
    widgetTest::scriptedRecorder boxes{tablePick(QString())};
    // The output is kept and not just silenced, because the missing table is reported by a printed
    // line and not by a box.
    shellTest::coutCapture capture;
    localDb::testDbInit(fixtureData::u8w(other.file.path));
    EXPECT_FALSE(test09());
    EXPECT_NE(capture.str().find("Таблица Ref03 не обнаружена! \n"), std::string::npos) << capture.str();
    EXPECT_TRUE(area.area.subWindowList().empty());
}
