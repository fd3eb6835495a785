// Tests of the value choosers as scripts call them (VALUELIST SHOW and ROWCHOOSE, VALUETABLE
// ROWCHOOSE), every dialog answered through the recorder, and of the list chooser itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <thread>

#include "support/shellTestSupport.h"
#include "support/test_builtinsSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localUiHooks.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include "widgets/localVCL.h"
#include "widgets/localValueChoosersQt.h"
#include "widgets/localVclQStringListGetItemDialog.h"

using namespace builtinsTest;
using widgetTest::scriptedRecorder;

namespace {

// Returns the list chooser behind a request, or null after recording a failure when the dialog is
// of another class. Callers have to check for null before touching the list.
localVclQStringListGetItemDialog* chooserOf(const localDialogRequest& request)
{
    auto* chooser = dynamic_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog));
    if (chooser == nullptr) ADD_FAILURE() << "not a list chooser: " << u8(request.title);
    return chooser;
}

QStringList itemsOf(const localVclQStringListGetItemDialog* chooser)
{
    QStringList items;
    // The null test sits in the loop condition, so a missing chooser gives an empty list.
    for (int i = 0; chooser != nullptr && i < chooser->list->count(); ++i) items << chooser->list->item(i)->text();
    return items;
}

// What one chooser showed when it ran.
struct seen {
    QString title;
    QStringList items;
    // -2 means that no chooser ran; Qt itself uses -1 for a list without a current row.
    int currentRow = -2;
    QSize size;
    bool arrowCursor = false;
};

// Records the chooser, makes row current (unless -2) and gives the code.
localDialogScripted chooserAnswer(seen& into, int row, int code)
{
    return localDialogScripted::run([&into, row, code](const localDialogRequest& request) {
        localVclQStringListGetItemDialog* chooser = chooserOf(request);
        if (chooser == nullptr) return 0;
        into.title = chooser->windowTitle();
        EXPECT_EQ(QString::fromStdU16String(request.title), into.title);
        into.items = itemsOf(chooser);
        // Taken before the row is changed below, so it is the row the chooser itself started on.
        into.currentRow = chooser->list->currentRow();
        into.size = chooser->size();
        const QCursor* cursor = QApplication::overrideCursor();
        into.arrowCursor = cursor != nullptr && cursor->shape() == Qt::ArrowCursor;
        if (row != -2) chooser->list->setCurrentRow(row);
        return code;
    });
}

// Half the width and three tenths of the height of the available area. Multiplying before dividing
// matters in whole numbers: a height of 605 gives 1815 / 10 = 181, while 605 / 10 * 3 would give
// 180.
QSize chooserSize()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return QSize(available.width() / 2, available.height() * 3 / 10);
}

// Gives each test a list reachable two ways, as script variable L and as the pointer list, so rows
// added in C++ show up in the script's calls.
class ValueChoosers : public Builtins {
protected:
    localValueList* list = nullptr;

    void SetUp() override
    {
        localValueDescription value = expressionTest::objectCreate(context.get(), u"VALUELIST");
        // The local value ends with SetUp, so this pointer relies on variable L for the object's
        // life; do not assign L anew while using it.
        list = value.valueListGet();
        context->varSetValue(u"L", &value);
    }

    // A failed ASSERT returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void programRun(const std::string& program)
    {
        const shellTest::runOutcome o = shellTest::programRun(program, context.get());
        ASSERT_TRUE(o.ok) << program << "\n" << o.output;
    }
};

} // namespace

TEST_F(ValueChoosers, showItemTextsPerKind)
{
    programRun("L.ValueAdd(5, \"n\"); L.ValueAdd(\"x\", \"s\"); L.ValueAdd(ИСТИНА, \"b\");"
               "T = CreateObject(\"VALUETABLE\"); L.ValueAdd(T, \"t\");"
               "M = CreateObject(\"VALUELIST\"); M.ValueAdd(1, \"inner\"); L.ValueAdd(M, \"m\");");
    // These two go in from C++. The line break cuts the first one's item after "first", which also
    // drops the closing quote and bracket.
    list->valueAdd(u"first\nsecond", u"two");
    list->valueAdd(std::u16string(600, u'щ'), u"long");
    // The type's own text is taken from the value, so the test fixes only the label and the
    // brackets around it. Indexes 2 to 4 are the third to fifth values added.
    const std::u16string boolText = list->elements[2].valueToString();
    const std::u16string tableText = list->elements[3].valueToString();
    const std::u16string nestedText = list->elements[4].valueToString();
    seen shown;
    {
        scriptedRecorder recorder{chooserAnswer(shown, -2, 0)};
        EXPECT_EQ(run("L.SHOW()").shown, "1"); // the Qt build shows it: no state 26
    }
    const QString longStart = QStringLiteral("long [(СТРОКА) \"");
    // The opening part has 16 characters, so 496 of the 600 letters fit into 512, and the three
    // dots make 515. The limit counts characters, not UTF-8 bytes.
    const QString longItem = longStart + QString(512 - longStart.size(), QChar(u'щ')) + "...";
    EXPECT_EQ(shown.items, (QStringList{QStringLiteral("n [(ЧИСЛО) 5]"), QStringLiteral("s [(СТРОКА) \"x\"]"),
                                        QStringLiteral("b [(БУЛЕВО) ") + QString::fromStdU16String(boolText) + "]",
                                        QStringLiteral("t [") + QString::fromStdU16String(tableText) + "]",
                                        QStringLiteral("m [") + QString::fromStdU16String(nestedText) + "]",
                                        QStringLiteral("two [(СТРОКА) \"first"), longItem}));
    EXPECT_EQ(longItem.size(), 515);
    EXPECT_EQ(shown.title, QStringLiteral("Список значений"));
    EXPECT_EQ(shown.currentRow, 0);
    EXPECT_EQ(shown.size, chooserSize());
    EXPECT_TRUE(shown.arrowCursor);
    // The arrow cursor was set only while the chooser ran and is taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// SHOW returns to the list after each OK on a row and ends on a cancel. The rows are the nested
// list (0), the number (1) and the string (2), so the six scripted answers follow the order in
// which the dialogs open.
TEST_F(ValueChoosers, showOpensStringWindowAndNestedList)
{
    programRun(
        "M = CreateObject(\"VALUELIST\"); M.ValueAdd(1, \"inner\"); L.ValueAdd(M, \"m\"); L.ValueAdd(7, \"n\");");
    list->valueAdd(u"first\nsecond", u"two");
    seen outer, nested, again, last;
    QRect chooserGeometry;
    QString stringText, stringTitle;
    QRect stringGeometry;
    scriptedRecorder recorder{
        chooserAnswer(outer, 2, 1), // the string
        localDialogScripted::run([&](const localDialogRequest& request) {
            auto* window = static_cast<QDialog*>(request.dialog);
            stringTitle = window->windowTitle();
            QPlainTextEdit* edit = window->findChild<QPlainTextEdit*>();
            stringText = edit != nullptr ? edit->toPlainText() : QString();
            EXPECT_TRUE(edit != nullptr && edit->isReadOnly());
            // Stored while the window is up; it is compared after SHOW with the place of the last
            // chooser.
            stringGeometry = window->geometry();
            return 0;
        }),
        chooserAnswer(again, 0, 1),   // the nested list
        chooserAnswer(nested, -2, 0), // its own window: left
        chooserAnswer(last, 1, 1),    // a number: nothing opens
        localDialogScripted::run([&](const localDialogRequest& request) {
            chooserGeometry = static_cast<QDialog*>(request.dialog)->geometry();
            return 0;
        }),
    };
    EXPECT_EQ(run("L.SHOW(\"Мой список\")").shown, "1");
    // An empty script proves that all six dialogs were asked for, including the chooser that
    // follows the number, for which no window opens.
    EXPECT_TRUE(recorder.script.empty());
    EXPECT_EQ(outer.title, QStringLiteral("Мой список"));
    EXPECT_EQ(stringTitle, QStringLiteral("Строка"));
    EXPECT_EQ(stringText, QStringLiteral("first\nsecond"));
    EXPECT_EQ(stringGeometry, chooserGeometry);
    // The nested list gets the default title, not the one passed to the outer SHOW.
    EXPECT_EQ(nested.title, QStringLiteral("Список значений"));
    EXPECT_EQ(nested.items, QStringList{QStringLiteral("inner [(ЧИСЛО) 1]")});
}

TEST_F(ValueChoosers, showOfAnEmptyListSelectsNothing)
{
    seen shown;
    scriptedRecorder recorder{chooserAnswer(shown, -2, 1)}; // OK with no row: leaves
    EXPECT_EQ(run("L.SHOW()").shown, "1");
    EXPECT_TRUE(shown.items.isEmpty());
    EXPECT_EQ(shown.currentRow, -1);
}

// Scripts count rows from 1 and the list widget from 0, with 0 as the script's answer for no row.
// In the first case start row 2 is seen as row 1, then row 2 is picked and comes back as 3.
TEST_F(ValueChoosers, listRowChoose)
{
    programRun("L.ValueAdd(1, \"a\"); L.ValueAdd(2, \"b\"); L.ValueAdd(3, \"c\");");
    struct row {
        const char* call;
        // A pick of -2 leaves the start row alone, so OK without a pick returns the start row
        // itself.
        int startSeen, pick, code;
        const char* result;
    };
    const row rows[] = {
        {"L.ROWCHOOSE(\"Выбор\", 2)", 1, 2, 1, "3"},   {"L.ROWCHOOSE(\"Выбор\", 2)", 1, 2, 0, "0"}, // Cancel
        {"L.ROWCHOOSE(\"Выбор\", 0)", -1, -2, 1, "0"},                                   // OK with nothing chosen
        {"L.ROWCHOOSE(\"Выбор\", 3)", 2, 0, 1, "1"},   {"L.ROWCHOOSE()", 0, -2, 1, "1"}, // start row 1 by default
    };
    for (const row& r : rows) {
        seen shown;
        scriptedRecorder recorder{chooserAnswer(shown, r.pick, r.code)};
        EXPECT_EQ(run(r.call).shown, r.result) << r.call;
        EXPECT_EQ(shown.currentRow, r.startSeen) << r.call;
        // The chooser shows just the labels here, without the type and value that SHOW adds.
        EXPECT_EQ(shown.items, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        EXPECT_EQ(shown.size, chooserSize());
        EXPECT_TRUE(shown.arrowCursor);
    }
}

// Each row's text is its cell values with a space after each one, hence the trailing space in "a 5
// ". A known column name, in either letter case, limits the text to that column; an unknown or
// empty name gives all columns.
TEST_F(ValueChoosers, tableRowChoose)
{
    programRun("T = CreateObject(\"VALUETABLE\"); T.ColumnAdd(\"NAME\"); T.ColumnAdd(\"PRICE\");"
               "T.RowAdd(); T.ValueSet(1, \"NAME\", \"a\"); T.ValueSet(1, \"PRICE\", 5);"
               "T.RowAdd(); T.ValueSet(2, \"NAME\", \"b\"); T.ValueSet(2, \"PRICE\", 7.5);");
    struct row {
        const char* call;
        QStringList items;
        int code;
        const char* result;
    };
    const QStringList all{QStringLiteral("a 5 "), QStringLiteral("b 7.5 ")};
    const row rows[] = {
        {"T.ROWCHOOSE(\"price\", \"Цена\")", {QStringLiteral("5 "), QStringLiteral("7.5 ")}, 1, "2"},
        {"T.ROWCHOOSE(\"nope\", \"Цена\")", all, 1, "2"},
        {"T.ROWCHOOSE(\"\", \"Цена\")", all, 0, "0"},
    };
    for (const row& r : rows) {
        seen shown;
        // Row 1 is picked in each case, so OK returns 2 and a cancel returns 0 despite the pick.
        scriptedRecorder recorder{chooserAnswer(shown, 1, r.code)};
        EXPECT_EQ(run(r.call).shown, r.result) << r.call;
        EXPECT_EQ(shown.items, r.items) << r.call;
        EXPECT_EQ(shown.title, QStringLiteral("Цена"));
        EXPECT_EQ(shown.currentRow, 0);
        EXPECT_EQ(shown.size, chooserSize());
        // Unlike the value list's choosers, this one runs without an override cursor.
        EXPECT_FALSE(shown.arrowCursor);
    }
}

TEST(localVclQStringListGetItemDialog, wideEnoughForTheWidestItemWithoutCloseButton)
{
    const QStringList items{QStringLiteral("a"), QString(80, QLatin1Char('W')), QStringLiteral("bb")};
    // The constructor itself prints, so the capture has to start before the dialog is built.
    testing::internal::CaptureStdout();
    localVclQStringListGetItemDialog dialog(nullptr, QStringLiteral("Список"), items, 1);
    const std::string printed = shellTest::masked(testing::internal::GetCapturedStdout());
    // Measured with the list's own font, since the expected width depends on the font in use.
    const int widest = QFontMetrics(dialog.list->font()).boundingRect(items[1]).width();
    EXPECT_EQ(dialog.list->width(), widest + 60);
    // The list is 60 pixels wider than its widest item, and the dialog is another 110 wider than
    // the list.
    EXPECT_EQ(dialog.width(), widest + 170);
    // A find result of 0 means that the output starts with the list's width.
    EXPECT_EQ(printed.find(std::to_string(widest + 60) + " "), 0u) << printed;
    EXPECT_NE(printed.find(" func: localVclQStringListGetItemDialog file: ../lib/localVCL line: N\n"),
              std::string::npos);
    EXPECT_EQ(dialog.list->currentRow(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Список"));
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Qt needs this hint before single title bar parts can be chosen; it is what allows a title
    // without a close button.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    localVclQStringListGetItemDialog narrow(nullptr, QString(), {QStringLiteral("a")}, 5); // past the end
    EXPECT_EQ(narrow.list->width(), 160); // the list's own 100 is wider than "a"
    EXPECT_EQ(narrow.currentRowGet(), -1);
    localVclQStringListGetItemDialog empty(nullptr, QString(), {}, 0);
    EXPECT_EQ(empty.currentRowGet(), -1);
}

// Only code 1 accepts: codes 0 and 5 give -1 although row 1 is current. The index counts from 0,
// unlike the script's ROWCHOOSE, so -1 stands for no choice.
TEST(localVclQStringListGetItemDialog, stringListChooseThroughTheSeam)
{
    const QStringList items{QStringLiteral("a"), QStringLiteral("b")};
    struct row {
        int code, pick;
        qint64 result;
    };
    for (const row r : {row{1, 1, 1}, row{1, -1, -1}, row{0, 1, -1}, row{5, 1, -1}}) {
        scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
            auto* chooser = static_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog));
            EXPECT_EQ(request.title, u"Выбор");
            chooser->list->setCurrentRow(r.pick);
            return r.code;
        })};
        EXPECT_EQ(localVCL::stringListChoose(nullptr, QStringLiteral("Выбор"), items, 0), r.result) << r.code;
    }
}

// Calls the hooks straight from a plain thread: they fall back to printing the title and answer 0,
// no row.
TEST_F(ValueChoosers, offTheGuiThreadNothingIsBuilt)
{
    programRun("L.ValueAdd(1, \"a\"); T = CreateObject(\"VALUETABLE\"); T.ColumnAdd(\"NAME\"); T.RowAdd();");
    testDialogRecorder recorder;
    // Counted before the worker starts, so a widget left over from any of the three calls would
    // change the number.
    const int widgets = QApplication::allWidgets().size();
    std::string printed;
    std::vector<unsigned> results;
    std::thread worker([&] {
        localUiHooks& hooks = localUiHooks::get();
        localValueTable table;
        table.columnAdd(u"NAME");
        table.rowNew(0);
        testing::internal::CaptureStdout();
        // An empty title is replaced by the default one, which is the first line of the expected
        // output.
        hooks.valueListShow(*list, u"");
        results.push_back(hooks.valueListRowNumberChoose(*list, u"Выбор", 1));
        results.push_back(hooks.valueTableRowNumberChoose(table, u"NAME", u"Цена"));
        printed = testing::internal::GetCapturedStdout();
    });
    // While waiting here this thread handles no events, so a hook that waited for the GUI thread
    // would hang the test. The join also makes the worker's results readable without a lock.
    worker.join();
    EXPECT_EQ(results, (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(printed, "Список значений\nВыбор\nЦена\n");
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_TRUE(recorder.shown.empty());
}
