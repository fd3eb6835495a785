// Tests of the graphical built-ins as Lumra calls: the message box and the date chooser
// through the seam, the text and picture windows, colours, pictures from files and parts,
// folder listings, and the text-browser tests.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <filesystem>

#include "support/test_builtinsSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localValueList.h"
#include "widgets/localMainWindow.h"
#include "widgets/localVCL.h"
#include "widgets/localVclTextBrowser.h"

using namespace builtinsTest;
using widgetTest::scriptedRecorder;

namespace {

// The top-level localMainWindow titled so, or null.
localMainWindow* mainWindowTitled(const QString& title)
{
    // Takes the first match, so a window left open under the same title could be found by a later
    // test. The tests delete their windows for that reason.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<localMainWindow*>(w); m != nullptr && m->windowTitle() == title) return m;
    return nullptr;
}

// Gives every test a fresh picture in P and two helpers that look into results which a plain text
// comparison cannot check: the size of a picture and the strings of a list.
class BuiltinsWidgets : public Builtins {
protected:
    // A 10 × 10 picture, as Base64 PNG text, in the variable P.
    void SetUp() override
    {
        // The side of 10 is what the limits in pixmapPartGet are worked out from. A new QImage has
        // undefined pixels, so it is filled before use.
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        context->varSetValueWStr(u"P", localVCL::pixmapToBase64(QPixmap::fromImage(image), u"PNG"));
    }

    // The size of the picture that the expression gives as Base64 text.
    QSize pictureSize(const std::string& expression)
    {
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        localValueDescription* result = nullptr;
        // A failed evaluation gives -1 × -1, which differs from the 0 × 0 of a null pixmap, so a
        // comparison tells an error from an empty picture.
        const bool ok = localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, u16(expression), position,
                                                                                   result, context.get(), false);
        const QSize size = ok ? localVCL::pixmapFromBase64(result->wStr).size() : QSize(-1, -1);
        // The result carries a reference that the caller must give back, even after a failure that
        // left a value. The size has been read by then.
        if (result != nullptr) result->linkCounterDec();
        return size;
    }

    // The strings of the list that FILES gives for the arguments.
    std::vector<std::u16string> filesGet(std::vector<std::u16string> arguments)
    {
        // Sized once, before any pointer is taken: args points into this vector, and growing it in
        // the loop would leave those pointers dangling.
        std::vector<localValueDescription> values(arguments.size());
        std::vector<localValueDescription*> args;
        for (size_t i = 0; i < arguments.size(); ++i) {
            values[i].setValString(arguments[i]);
            args.push_back(&values[i]);
        }
        localReturnStateType state = localReturnStateOk;
        localValueDescription* result = nullptr;
        std::vector<std::u16string> names;
        // Calls the function directly with values, so patterns and paths need no quoting as they
        // would inside an expression.
        EXPECT_TRUE(context->funcExecByNameInUpperCase(state, u"FILES", &args, result));
        localValueList* list = result->valueListGet();
        EXPECT_NE(list, nullptr);
        // Positions in the list start at 1, so the last one equals size().
        for (unsigned i = 1; list != nullptr && i <= list->size(); ++i) {
            EXPECT_EQ(list->valueGetPresentation(i), u"");
            names.push_back(list->valueGetAsPointer(i)->wStr);
        }
        // Released only after the names have been copied, since the list belongs to the result.
        result->linkCounterDec();
        return names;
    }
};

} // namespace

TEST_F(BuiltinsWidgets, messageBoxThroughTheSeam)
{
    // Three answers for the three valid calls; the five calls with wrong arguments must fail
    // before any box is asked for.
    scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerOk),
                              localDialogScripted::button(localDialogSeam::answerOk),
                              localDialogScripted::button(localDialogSeam::answerOk)};
    // The second argument is the number of seconds: 2.9 is cut to 2, and leaving it out gives 0. A
    // number given as text is a type error, while 9999999999 has the right type but does not fit a
    // 32-bit integer, so it is a value error.
    expectAll({
        {"MESSAGEBOX(\"x\", 2)", "1"},
        {"ПРЕДУПРЕЖДЕНИЕ(\"Привет\")", "1"},
        {"messagebox(\"y\", 2.9)", "1"},
        {"MESSAGEBOX(5)", state(localReturnStateArgType)},
        {"MESSAGEBOX(\"x\", \"2\")", state(localReturnStateArgType)},
        {"MESSAGEBOX()", state(localReturnStateArgCount)},
        {"MESSAGEBOX(\"x\", 1, 2)", state(localReturnStateArgCount)},
        {"MESSAGEBOX(\"x\", 9999999999)", state(localReturnStateArgValue)},
    });
    // The count shows that no refused call opened a box, and it guards the indexing below.
    ASSERT_EQ(recorder.shown.size(), 3u);
    const std::vector<std::pair<std::u16string, int>> boxes = {{u"x", 2}, {u"Привет", 0}, {u"y", 2}};
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(recorder.shown[i].kind, localDialogRequest::kindInformation);
        EXPECT_EQ(recorder.shown[i].title, u"Сообщение");
        EXPECT_EQ(recorder.shown[i].text, boxes[i].first);
        EXPECT_EQ(recorder.shown[i].seconds, boxes[i].second);
    }
}

TEST_F(BuiltinsWidgets, color)
{
    // Red is the highest byte of the number, 255 × 65536 = 16711680, and blue the lowest, 255. An
    // unknown colour name gives 0 and no error.
    expectAll({
        {"COLOR(\"red\")", "16711680"},
        {"ЦВЕТ(\"Синий\")", "255"},
        {"COLOR(\"nothing\")", "0"},
        {"COLOR(1)", state(localReturnStateArgType)},
        {"COLOR()", state(localReturnStateArgCount)},
    });
}

TEST_F(BuiltinsWidgets, pixmapPartGet)
{
    struct partCase {
        const char* call;
        QSize size;
    };
    // P is 10 × 10, and a part is cut at its edges: from 8, only 10 - 8 = 2 pixels remain, even
    // when 5 are asked for. Fractions are dropped, so a start of 1.9, 2.5 becomes 1, 2 and leaves
    // 9 × 8. A missing width or height means up to the edge, as in 3 × 10.
    const std::vector<partCase> sizes = {
        {"PIXMAPASBASE64PARTGET(P, 8, 8)", QSize(2, 2)},
        {"PIXMAPASBASE64PARTGET(P, 8, 8, 5)", QSize(2, 2)},
        {"PIXMAPASBASE64PARTGET(P, 0, 0, 3, 4)", QSize(3, 4)},
        {"PIXMAPASBASE64PARTGET(P, 1.9, 2.5)", QSize(9, 8)},
        {"PIXMAPASBASE64PARTGET(P, 0, 0, 3.7)", QSize(3, 10)},
        {"PIXMAPASBASE64PARTGET(P, 0, 0, 10, 20)", QSize(10, 10)},
    };
    for (const partCase& c : sizes) EXPECT_EQ(pictureSize(c.call), c.size) << c.call;
    // A start of 10 is still allowed and leaves nothing, while 11 lies past the edge and is an
    // error. Negative starts and sizes are errors too, but a width of 0 gives an empty text. A
    // text that is no picture also gives an empty text, whereas a number in its place is a type
    // error.
    expectAll({
        {"PIXMAPASBASE64PARTGET(P, 11, 0)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, 0, 11)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, -1, 0)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, 0, -1)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, 0, 0, -1)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, 0, 0, 1, -1)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, 9999999999, 0)", state(localReturnStateArgValue)},
        {"PIXMAPASBASE64PARTGET(P, 10, 10)", "\"\""}, // an empty part, not the whole picture
        {"PIXMAPASBASE64PARTGET(P, 0, 0, 0)", "\"\""},
        {"PIXMAPASBASE64PARTGET(\"no picture\", 0, 0)", "\"\""},
        {"PIXMAPASBASE64PARTGET(P, 1)", state(localReturnStateArgCount)},
        {"PIXMAPASBASE64PARTGET(1, 1, 1)", state(localReturnStateArgType)},
        {"PIXMAPASBASE64PARTGET(P, \"1\", 1)", state(localReturnStateArgType)},
    });
}

TEST_F(BuiltinsWidgets, pixmapFromFileGet)
{
    textTest::tempFolder folder;
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // Stops here if the picture cannot be written, since the size check below would then fail for
    // the wrong reason.
    ASSERT_TRUE(image.save(QString::fromStdString(folder / "p.png")));
    textTest::fileBytesPut(folder / "t.txt", "text");
    EXPECT_EQ(pictureSize("PIXMAPASBASE64FROMFILEGET(\"" + folder / "p.png" + "\")"), QSize(4, 3));
    // A readable file that is no picture gives an empty text. A missing file, a folder and a
    // device all count as not found; /dev/zero in particular has no end, so reading it whole would
    // never finish.
    expectAll({
        {"PIXMAPASBASE64FROMFILEGET(\"" + folder / "t.txt" + "\")", "\"\""},
        {"PIXMAPASBASE64FROMFILEGET(\"" + folder / "none.png" + "\")", state(localReturnStateFileNotFound)},
        {"PIXMAPASBASE64FROMFILEGET(\"" + folder.path + "\")", state(localReturnStateFileNotFound)},
        {"PIXMAPASBASE64FROMFILEGET(\"/dev/zero\")", state(localReturnStateFileNotFound)},
        {"PIXMAPASBASE64FROMFILEGET(1)", state(localReturnStateArgType)},
    });
}

TEST_F(BuiltinsWidgets, filesListsTheFolder)
{
    textTest::tempFolder folder;
    // Created out of order, so the sorted result cannot come from the order of creation.
    for (const char* name : {"b.prg", "A.prg", "c.txt", "Пример.prg"}) textTest::fileBytesPut(folder / name, "");
    // A folder whose name fits the pattern is listed along with the files.
    std::filesystem::create_directory(folder / "d.prg");
    EXPECT_EQ(filesGet({u"*.prg", u16(folder.path)}),
              (std::vector<std::u16string>{u"A.prg", u"b.prg", u"d.prg", u"Пример.prg"}));
    // A missing folder and a pattern without matches both give an empty list, not an error.
    EXPECT_EQ(filesGet({u"*.prg", u16(folder / "missing")}), std::vector<std::u16string>{});
    EXPECT_EQ(filesGet({u"*.log", u16(folder.path)}), std::vector<std::u16string>{});
    // The working directory belongs to the whole process, so it is remembered here and put back
    // before other tests run and before the temporary folder goes out of scope.
    const std::string old = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    EXPECT_EQ(filesGet({u"*.txt"}), std::vector<std::u16string>{u"c.txt"}); // the folder "."
    std::filesystem::current_path(old);
    expectAll({
        {"ФАЙЛЫ(\"*.prg\", \"/nonexistent\")", "<VALUELIST>"},
        {"FILES(1)", state(localReturnStateArgType)},
        {"FILES()", state(localReturnStateArgCount)},
    });
}

TEST_F(BuiltinsWidgets, stringShowOpensATextWindow)
{
    // A number is accepted and shown as its text. No area is published in this test, so the text
    // gets a top-level window of its own.
    expectAll({{"STRINGSHOW(12.5)", "1"}});
    localMainWindow* window = mainWindowTitled(QStringLiteral("Текст"));
    ASSERT_NE(window, nullptr);
    auto* edit = qobject_cast<QTextEdit*>(window->centralWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("12.5"));
    EXPECT_FALSE(edit->acceptRichText());
    // Another test looks for a window with this same title, so this one must not outlive the test.
    delete window;
    expectAll({{"STRINGSHOW()", state(localReturnStateArgCount)}});
}

TEST_F(BuiltinsWidgets, inAnAreaStringShowAndPictureShowOpenSubWindows)
{
    // Must be in place before the calls: with a published area the windows open inside it instead
    // of on the top level.
    widgetTest::publishedArea published;
    expectAll({{"СТРОКАПОКАЗАТЬ(\"<b>x</b>\")", "1"}, {"PIXMAPASBASE64SHOW(P)", "1"}});
    // The list is in order of creation, so the text window comes first and the picture second, as
    // in the calls above.
    const QList<QMdiSubWindow*> subs = published.area.subWindowList();
    ASSERT_EQ(subs.size(), 2);
    EXPECT_EQ(subs[0]->windowTitle(), QStringLiteral("Текст"));
    QTextEdit* edit = subs[0]->findChild<QTextEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(subs[1]->windowTitle(), QStringLiteral("Картинка"));
    QLabel* label = subs[1]->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().size(), QSize(10, 10));
    expectAll({{"PIXMAPASBASE64SHOW(1)", state(localReturnStateArgType)}});
    qDeleteAll(subs);
}

TEST_F(BuiltinsWidgets, dateChooseAsStringThroughTheSeam)
{
    // Declared before the recorder because the scripted answers write to it by reference. The key
    // is captured by value, since the parameter is gone by the time the script runs.
    QDate opened;
    auto answer = [&opened](Qt::Key key) {
        return localDialogScripted::run([&opened, key](const localDialogRequest& request) {
            auto* dialog = static_cast<QDialog*>(request.dialog);
            QCalendarWidget* calendar = dialog->findChild<QCalendarWidget*>();
            // Read before any key is pressed, because the keys move the selection.
            opened = calendar->selectedDate();
            // The keys go to the table of days inside the calendar. Down moves one week, from 20
            // to 27 March; then Return accepts that day and Escape gives an empty text.
            QTest::keyClick(calendar->findChild<QTableView*>(), Qt::Key_Down);
            QTest::keyClick(calendar->findChild<QTableView*>(), key);
            return dialog->result();
        });
    };
    scriptedRecorder recorder{answer(Qt::Key_Return), answer(Qt::Key_Escape)};
    expectAll({
        {"ДАТАВЫБРАТЬКАКСТРОКА(\"20210320\")", "\"20210327\""},
        {"DATECHOOSEASSTRING(\"20210320\")", "\"\""},
        {"DATECHOOSEASSTRING(1)", state(localReturnStateArgType)},
        {"DATECHOOSEASSTRING(\"a\", \"b\")", state(localReturnStateArgCount)},
    });
    // Holds the date seen by the last dialog, the one closed with Escape; both calls pass the same
    // text.
    EXPECT_EQ(opened, QDate(2021, 3, 20));
    EXPECT_EQ(recorder.shown.size(), 2u);
}

TEST_F(BuiltinsWidgets, testShowsTheTextInATextBrowser)
{
    const expressionTest::outcome o = run("___TEST(\"<b>1</b>\")");
    EXPECT_EQ(o.shown, "1");
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the line and leaves its varying end open.
    EXPECT_EQ(o.printed.rfind(" метод ___test() func: classImplementationMethodFunction file: ../lib/", 0), 0u)
        << o.printed;
    localMainWindow* window = mainWindowTitled(QStringLiteral("Текст"));
    ASSERT_NE(window, nullptr);
    auto* browser = qobject_cast<localVclTextBrowser*>(window->centralWidget());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("<b>1</b>")); // plain text, markup shown as written
    delete window;
    const expressionTest::outcome none = run("___TEST()");
    EXPECT_EQ(none.shown, state(localReturnStateArgCount));
    EXPECT_NE(none.printed.find(" метод ___test()"), std::string::npos); // the line comes first
}

TEST_F(BuiltinsWidgets, testTextBrowserOpensTheListAsHelp)
{
    localValueDescription list;
    list.setVal(new localValueList, localValueList::getClassDeclaration());
    // The first argument is the page's text, the second its name. The mixed case of "Main.htm"
    // matters: the checks below expect it in capitals among the pages and in small letters in the
    // history, so finding a page must not depend on case.
    list.valueListGet()->valueAdd(u"<p>Главная</p><a href=\"syntax\">s</a>", u"Main.htm");
    list.valueListGet()->valueAdd(u"<p>Синтаксис</p>", u"syntax");
    context->varSetValue(u"L", &list);
    expectAll({{"___TEST__TEXTBROWSER(L)", "1"}});
    localMainWindow* window = mainWindowTitled(QStringLiteral("Справка"));
    ASSERT_NE(window, nullptr);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The order of the integer arithmetic counts: a width of 1366 gives 4098 / 4 = 1024, but
    // dividing first would give 341 × 3 = 1023.
    EXPECT_EQ(window->size(), QSize(available.width() * 3 / 4, available.height() * 3 / 4));
    EXPECT_FALSE(window->windowIcon().isNull());
    auto* browser = qobject_cast<localVclTextBrowser*>(window->centralWidget());
    ASSERT_NE(browser, nullptr);
    // The paragraph ends in a line break, and of the link only its visible text "s" remains.
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Главная\ns"));
    ASSERT_EQ(browser->pages.size(), 2u);
    EXPECT_EQ(browser->pages[0].name, u"MAIN.HTM");
    EXPECT_EQ(browser->history, std::vector<std::u16string>{u"main.htm"});
    // Calls the handler directly with the link's address, so the test needs no mouse position.
    browser->onAnchorClicked(QUrl(QStringLiteral("syntax")));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Синтаксис"));
    QTest::keyClick(browser, Qt::Key_Backspace); // back to the start page, which is in the history here
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Главная\ns"));
    delete window;
    expectAll({
        {"___TEST__TEXTBROWSER(1)", state(localReturnStateArgType)},
        {"___TEST__TEXTBROWSER()", state(localReturnStateArgCount)},
    });
}
