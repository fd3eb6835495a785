// Tests of grid layouts: the exact text, reading columns back (defaults, description and
// flags, brackets in texts), stored texts that do not parse, and the "Раскладка таблицы" editor
// answered through the dialog seam.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>

#include "support/gridTestSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localValueList.h"
#include "widgets/editor/localVclWidgetEditor.h"

using gridTest::formulaColumnAttach;
using widgetTest::scriptedRecorder;

namespace {

// Drives a grid's layout text in both directions: columns are built in code or read from JSON,
// written out again, and compared with an exact text or field by field. Reading is checked for the
// gaps it fills and for what stays when a text does not parse. The later tests reach the same
// reading and writing through the layout editor, where a scripted recorder answers each dialog in
// order, so the recorder must exist before the call or key press that opens the dialog.
std::u16string w(const char* utf8) { return localString::stdStringMultibyteToStdWstring(utf8); }

struct columnSeen {
    std::string id, caption, formula, description;
    int width, flags;
};

// Flattens a column into plain UTF-8 strings and numbers, so that a failed comparison prints
// readable text.
columnSeen seen(const localVclGrid200123::column_t* c)
{
    return {u8(c->id), c->caption.toStdString(), u8(c->formula), c->description.toStdString(), c->width, c->flags};
}

// Compares all six fields and also the head button, which must repeat the caption and be 4 pixels
// wider than the column: width 100 needs a button of 104.
void expectColumn(const localVclGrid200123::column_t* c, const columnSeen& e, const std::string& name)
{
    const columnSeen s = seen(c);
    EXPECT_EQ(s.id, e.id) << name;
    EXPECT_EQ(s.caption, e.caption) << name;
    EXPECT_EQ(s.formula, e.formula) << name;
    EXPECT_EQ(s.description, e.description) << name;
    EXPECT_EQ(s.width, e.width) << name;
    EXPECT_EQ(s.flags, e.flags) << name;
    EXPECT_EQ(c->headButton->text().toStdString(), e.caption) << name;
    EXPECT_EQ(c->headButton->width(), e.width + 4) << name;
}

// An editor answer: the code editor in the dialog "Раскладка таблицы" gets the text typed in
// and the dialog is closed.
localDialogScripted editorAnswer(const char* typed)
{
    // The answer runs only when the dialog opens, after this function has returned, so the text is
    // copied into the lambda and not captured by reference.
    const QString text = QString::fromUtf8(typed);
    return localDialogScripted::run([text](const localDialogRequest& r) {
        EXPECT_EQ(r.kind, localDialogRequest::kindExec);
        EXPECT_EQ(r.title, u"Раскладка таблицы");
        auto* dialog = static_cast<QDialog*>(r.dialog);
        localVclWidgetEditor* editor = dialog->findChild<localVclWidgetEditor*>();
        EXPECT_NE(editor, nullptr);
        EXPECT_FALSE(editor->isReadOnly());
        editor->setPlainText(text);
        // The tests below expect the typed text to be taken although the dialog ends with 0, so
        // closing the editor accepts its text.
        return 0;
    });
}

} // namespace

TEST(localVclGridLayout, oneColumnGivesTheFourteenLines)
{
    localVclGrid200123 grid;
    auto* column = new localVclGrid200123::column_t;
    column->id = u"A";
    column->caption = QStringLiteral("Name");
    column->formula = u"ROWNUMBER";
    grid.columnAttach(column);
    // The column sets neither width nor flags, so 50 and 1 are the defaults of a column made in
    // code. A column read from a text without a width gets 100 instead.
    const std::u16string expected = u"{\n"
                                    u"\t\"grid\":{\n"
                                    u"\t\t\"columns\":[\n"
                                    u"\t\t\t{\n"
                                    u"\t\t\t\t\"id\":\"A\",\n"
                                    u"\t\t\t\t\"caption\":\"Name\",\n"
                                    u"\t\t\t\t\"formula\":\"ROWNUMBER\",\n"
                                    u"\t\t\t\t\"description\":\"\",\n"
                                    u"\t\t\t\t\"width\":50,\n"
                                    u"\t\t\t\t\"flags\":1\n"
                                    u"\t\t\t}\n"
                                    u"\t\t]\n"
                                    u"\t}\n"
                                    u"}";
    EXPECT_EQ(u8(grid.layoutAsJsonText()), u8(expected));
}

TEST(localVclGridLayout, readingBackFillsTheGapsAndKeepsEveryField)
{
    localVclGrid200123 grid;
    shellTest::coutCapture quiet;
    // Each of the five elements becomes a column, even the bare 7. Missing fields get defaults,
    // and the unknown key "extra" is passed over.
    grid.layoutReconfigureByJson(w(R"({"grid":{"columns":[
        {"caption":"no width"},
        {"width":80.9},
        7,
        {"id":"A","caption":"A[1]","formula":"ROWNUMBER*2","description":"описание","width":30,"flags":2},
        {"caption":12,"flags":0,"id":5,"extra":"ignored"}
    ]}})"));
    ASSERT_EQ(grid.columns->size(), 5u);
    expectColumn((*grid.columns)[0], {"", "no width", "", "", 100, 1}, "no width");
    // A missing caption becomes the column's 1-based position, here 2, and the width 80.9 loses
    // its fraction.
    expectColumn((*grid.columns)[1], {"", "2", "", "", 80, 1}, "80.9 and no caption");
    expectColumn((*grid.columns)[2], {"", "3", "", "", 100, 1}, "a number element");
    expectColumn((*grid.columns)[3], {"A", "A[1]", "ROWNUMBER*2", "описание", 30, 2}, "every field");
    // A caption that is present but not a text gives an empty caption, not the position 5. The
    // numeric id turns into the text "5", and flags 0 are raised to 1.
    expectColumn((*grid.columns)[4], {"5", "", "", "", 100, 1}, "a number caption, flags 0");
}

TEST(localVclGridLayout, writingAndReadingAgainKeepsTheLayout)
{
    localVclGrid200123 grid;
    shellTest::coutCapture quiet;
    // The caption and formula hold brackets, braces and escaped quotes, which must be read as text
    // and not as the structure of the layout.
    grid.layoutReconfigureByJson(
        w(R"({"grid":{"columns":[{"id":"A","caption":"A[1] {x}","formula":"\"]\"","description":"d","width":30,)"
          R"("flags":132}]}})"));
    const std::u16string first = grid.layoutAsJsonText();
    // Each round reads what the grid has just written, so an error that builds up, such as escapes
    // doubled on each pass, would show against the first text.
    for (int round = 0; round < 3; ++round) grid.layoutReconfigureByJson(grid.layoutAsJsonText());
    EXPECT_EQ(u8(grid.layoutAsJsonText()), u8(first));
    expectColumn((*grid.columns)[0], {"A", "A[1] {x}", "\"]\"", "d", 30, 132}, "after three rounds");
}

TEST(localVclGridLayout, anEmptyTextRebuildsTheCurrentColumns)
{
    localVclGrid200123 grid;
    formulaColumnAttach(grid, u"A", u"ROWNUMBER", QStringLiteral("a"));
    // A QPointer turns null when its object is destroyed, which tells columns that were deleted
    // and built anew from columns left in place.
    QPointer<QPushButton> oldButton = (*grid.columns)[0]->headButton;
    const std::u16string before = grid.layoutAsJsonText();
    grid.layoutReconfigureByJson(u"");
    EXPECT_TRUE(oldButton.isNull());
    ASSERT_EQ(grid.columns->size(), 1u);
    EXPECT_EQ(grid.layoutAsJsonText(), before);
}

TEST(localVclGridLayout, storedTextsWithoutColumns)
{
    // columnsAfter is 2 when the grid must keep its columns and 0 when the text replaces them with
    // none. stateLine tells whether a parse error must be printed.
    struct storedCase {
        const char* name;
        const char* text;
        std::size_t columnsAfter;
        bool stateLine;
    };
    // Only a text that fails to parse leaves the grid alone. One that parses but offers no usable
    // column list counts as a layout without columns and empties the grid, with no error line.
    const storedCase cases[] = {
        {"does not parse: columns kept", R"({"grid":{"columns":[{"caption":"new"})", 2, true},
        {"garbage", "{]", 2, true},
        {"no grid:columns", R"({"grid":{}})", 0, false},
        {"columns not a list", R"({"grid":{"columns":"x"}})", 0, false},
        {"empty columns", R"({"grid":{"columns":[]}})", 0, false},
    };
    for (const storedCase& c : cases) {
        localVclGrid200123 grid;
        grid.columnAdd(QStringLiteral("a"), 40, 1);
        grid.columnAdd(QStringLiteral("b"), 40, 1);
        shellTest::coutCapture capture;
        grid.layoutReconfigureByJson(w(c.text));
        EXPECT_EQ(grid.columns->size(), c.columnsAfter) << c.name;
        // The searched text stops before the source line number, so moving code in the library
        // does not break the test.
        const bool line = capture.str().find("Ошибка разбора формата JSON! func: layoutReconfigureByJson file: "
                                             "../lib/localVCL") != std::string::npos;
        EXPECT_EQ(line, c.stateLine) << c.name << "\n" << capture.str();
        // A count of two could also come from new columns, so the old caption is checked too. The
        // condition keeps the index away from the emptied grids.
        if (c.columnsAfter == 2) {
            EXPECT_EQ((*grid.columns)[1]->caption, QStringLiteral("b")) << c.name;
        }
    }
}

TEST(localVclGridLayout, layoutAsJsonTestSaysWhetherTheTextParses)
{
    localVclGrid200123 grid;
    shellTest::coutCapture capture;
    // Only the syntax is judged: a grid without columns passes.
    EXPECT_TRUE(grid.layoutAsJsonTest(u"{\"grid\":{}}"));
    // This has to come before the failing call, because the capture gathers the output of both.
    EXPECT_EQ(capture.str(), "");
    EXPECT_FALSE(grid.layoutAsJsonTest(u"{]"));
    EXPECT_NE(capture.str().find("Ошибка разбора формата JSON!  func: layoutAsJsonTest"), std::string::npos)
        << capture.str();
}

// "{]" shows "Error!" with the parser's state and the editor again; the fixed text is taken.
TEST(localVclGridLayout, editorReopensOnAnErrorAndTakesTheFix)
{
    localVclGrid200123 grid;
    std::u16string text = u"{\"grid\":{\"columns\":[]}}";
    const char* fixed = "  {\"grid\":{\"columns\":[{\"caption\":\"x\"}]}}\n\t";
    // The three answers are used in this order: the broken text, OK on the error message, then the
    // fixed text in the reopened editor.
    scriptedRecorder recorder{editorAnswer("{]"), localDialogScripted::button(localDialogSeam::answerOk),
                              editorAnswer(fixed)};
    shellTest::coutCapture quiet;
    // The text goes in as the editor's start and comes back changed. The expected result has lost
    // the spaces, newline and tab around the fixed text.
    EXPECT_TRUE(grid.layoutEditDialog(text));
    EXPECT_EQ(u8(text), "{\"grid\":{\"columns\":[{\"caption\":\"x\"}]}}");
    ASSERT_EQ(recorder.shown.size(), 3u);
    EXPECT_EQ(recorder.shown[0].title, u"Раскладка таблицы");
    EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindInformation);
    EXPECT_EQ(recorder.shown[1].title, u"Error!");
    EXPECT_EQ(u8(recorder.shown[1].text), "Ошибка разбора формата JSON!");
    EXPECT_EQ(recorder.shown[1].seconds, 0);
    EXPECT_TRUE(recorder.script.empty());
}

TEST(localVclGridLayout, editorEmptiedKeepsTheText)
{
    localVclGrid200123 grid;
    std::u16string text = u"{\"a\":1}";
    scriptedRecorder recorder{editorAnswer(" \n\t ")};
    // White space alone counts as emptied. The call still returns true, so a caller goes on with
    // the text it passed in.
    EXPECT_TRUE(grid.layoutEditDialog(text));
    EXPECT_EQ(text, u"{\"a\":1}");
}

// F12: the editor starts with the layout text; closing it emptied rebuilds the same
// columns from the unchanged text.
TEST(localVclGridLayout, f12EditsTheLayoutOfTheGrid)
{
    localVclGrid200123 grid;
    grid.resize(300, 100);
    formulaColumnAttach(grid, u"A", u"ROWNUMBER", QStringLiteral("a"));
    const std::u16string before = grid.layoutAsJsonText();
    // Capturing this by reference works because keyClick returns only after the dialog has been
    // answered, while the variable still exists.
    QString offered;
    scriptedRecorder recorder{localDialogScripted::run([&offered](const localDialogRequest& r) {
        auto* dialog = static_cast<QDialog*>(r.dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Раскладка таблицы"));
        QPlainTextEdit* editor = dialog->findChild<localVclWidgetEditor*>();
        offered = editor->toPlainText();
        editor->clear();
        return 0;
    })};
    QPointer<QPushButton> oldButton = (*grid.columns)[0]->headButton;
    QTest::keyClick(&grid, Qt::Key_F12);
    EXPECT_EQ(offered.toStdU16String(), before);
    EXPECT_TRUE(oldButton.isNull()); // rebuilt
    EXPECT_EQ(grid.layoutAsJsonText(), before);

    // A text that parses replaces the columns at once: A gives way to B and C, and one scripted
    // answer is enough because no error message follows.
    scriptedRecorder second{editorAnswer(R"({"grid":{"columns":[{"id":"B"},{"id":"C"}]}})")};
    QTest::keyClick(&grid, Qt::Key_F12);
    ASSERT_EQ(grid.columns->size(), 2u);
    EXPECT_EQ((*grid.columns)[1]->id, u"C");
    EXPECT_TRUE(grid.findFastText.isEmpty()); // F12 ends at the layout
}
