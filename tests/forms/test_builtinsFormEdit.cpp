// Tests of FORMEDIT / ФОРМАРЕДАКТИРОВАТЬ from statements: its states, the constructor window
// it opens (or not), and a file that is no readable form left as it was; the shipped sample
// form run by FORMOPEN.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "engine/localContextUTF8.h"
#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localVclWidgetEdit.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "support/test_expressionsSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/editor/localVclWidgetEditor.h"

namespace {

// The constructor windows open now.
std::vector<localFormConstructor*> constructorsOpen()
{
    std::vector<localFormConstructor*> open;
    // findChild() looks at descendants and gives at most one per top-level window, so this counts
    // the windows that hold a constructor, not the constructors themselves.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = w->findChild<localFormConstructor*>()) open.push_back(c);
    return open;
}

// One row: the statement, the file it finds and what must come out. In a row with elements -1 no
// window may open, and its module text is then not compared.
struct formEditCase {
    const char* name;
    const char* call;  // "%" stands for the file's path
    const char* bytes; // written as f.xml when not null
    // The result as text: "1" when the window opened, "state N" when the call failed.
    const char* shown;
    int elements; // in the window's designer; -1: no window
    const char* module;
};

// A readable form with two labels and a one-line module, so a designer that loaded it holds 2
// elements and the module editor shows "M = 1;".
const char* const twoLabels = "<FormMd><Form w=\"200\" h=\"120\"><Widgets>"
                              "<Widget WidgetType=\"Label\" Caption=\"a\" x=\"1\" y=\"1\" w=\"20\" h=\"20\"/>"
                              "<Widget WidgetType=\"Label\" Caption=\"b\" x=\"1\" y=\"30\" w=\"20\" h=\"20\"/>"
                              "</Widgets></Form><Module>M = 1;</Module></FormMd>";

TEST(builtinsFormEdit, statesAndWindows)
{
    formTest::formFolder folder;
    const std::string path = u8(folder.path("f.xml"));
    // The rows go from no file, through unreadable files and wrong arguments, to the two that open
    // a window. The blank-file row puts two spaces before the path; the window must still carry
    // the path without them.
    const formEditCase cases[] = {
        {"missing", "FORMEDIT('%')", nullptr, "state 23", -1, ""},
        {"bad XML", "FORMEDIT('%')", "<FormMd><Form></FormMd>", "state 28", -1, ""},
        {"foreign root", "ФОРМАРЕДАКТИРОВАТЬ('%')", "<Other/>", "state 28", -1, ""},
        {"not a string", "FORMEDIT(5)", nullptr, "state 33", -1, ""},
        {"none", "FORMEDIT()", nullptr, "state 31", -1, ""},
        {"too many", "FORMEDIT('%', '%')", twoLabels, "state 31", -1, ""},
        {"blank file opens as a new form", "FORMEDIT('  %')", "\n", "1", 0, ""},
        {"a form with its module", "ФОРМАРЕДАКТИРОВАТЬ('%')", twoLabels, "1", 2, "M = 1;"},
    };
    for (const formEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row uses the same path, so the file of the row before has to go; otherwise a row
        // with null bytes would find it.
        QFile::remove(QString::fromStdString(path));
        if (c.bytes != nullptr) folder.write("f.xml", c.bytes);
        std::string call = c.call;
        // Replaces each "%", as the row with two arguments has two. The search starts again from
        // the beginning after a replacement, so it relies on a path that holds no "%" itself.
        for (size_t at = call.find('%'); at != std::string::npos; at = call.find('%')) call.replace(at, 1, path);
        const std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        const expressionTest::outcome o = expressionTest::evaluate(call, context.get());
        EXPECT_EQ(o.shown, c.shown);
        const std::vector<localFormConstructor*> open = constructorsOpen();
        // An ASSERT, because the checks below take open[0]; it also shows that no window is left
        // from an earlier row.
        ASSERT_EQ(open.size(), c.elements < 0 ? 0u : 1u);
        if (std::string(c.shown) == "state 28") {
            // State 28 alone does not tell which file was unreadable; the printed message must
            // name it, as path and colon.
            EXPECT_NE(o.printed.find(path + ": "), std::string::npos) << o.printed;
            EXPECT_EQ(textTest::fileBytesGet(path), c.bytes); // the file is left as it was
        }
        if (open.empty()) continue;
        localFormConstructor* window = open[0];
        EXPECT_EQ(u8(window->fileName), path);
        EXPECT_EQ(window->designer->findChildren<localFormLayoutDesignerElementWidget*>().size(), c.elements);
        EXPECT_EQ(window->moduleEditor->toPlainText().toStdString(), c.module);
        EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("f.xml")); // the file's name, no folder
        EXPECT_TRUE(window->window()->isVisible());
        EXPECT_FALSE(window->window()->isModal());
        // Deleting the top-level window deletes the constructor inside it. Left open, it would be
        // counted by constructorsOpen() in the next row.
        delete window->window();
    }
}

// In an MDI area the window is a sub-window; closing it deletes the constructor.
TEST(builtinsFormEdit, inAnAreaTheWindowIsASubWindowThatCloses)
{
    formTest::formFolder folder;
    const std::string path = u8(folder.write("f.xml", twoLabels));
    // The area has to exist before the statement runs, since FORMEDIT chooses between a sub-window
    // and a window of its own while opening.
    widgetTest::publishedArea area;
    const std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    EXPECT_EQ(expressionTest::evaluate("FORMEDIT('" + path + "')", context.get()).shown, "1");
    ASSERT_EQ(area.area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.area.subWindowList()[0];
    // A QPointer turns null when its object is destroyed, which is how the test sees the deletion
    // after the close.
    const QPointer<localFormConstructor> window = sub->findChild<localFormConstructor*>();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(sub->close());
    // The deletion is only queued by the close, so the pending deletes are run before the pointer
    // is checked.
    widgetTest::deferredDeletesRun();
    EXPECT_TRUE(window.isNull());
}

// The sample form shipped in prgTest/forms opens with FORMOPEN: its module runs, and its
// button counts and shows the note typed into its field.
TEST(builtinsFormEdit, theShippedSampleFormOpensAndItsButtonWorks)
{
    widgetTest::publishedArea area;
    const std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    const expressionTest::outcome o = expressionTest::evaluate(
        "FORMOPEN('" + std::string(LOCAL_SOURCE_DIR) + "/prgTest/forms/testMemory.xml')", context.get());
    ASSERT_EQ(o.shown, "1");
    EXPECT_NE(o.printed.find("testMemory opened\n"), std::string::npos) << o.printed;
    ASSERT_EQ(area.area.subWindowList().size(), 1);
    localForm* form = area.area.subWindowList()[0]->findChild<localForm*>();
    ASSERT_NE(form, nullptr);
    // The labels are kept in the order findChildren() gives them: the first shows the count of
    // clicks, the second the note.
    std::vector<QLabel*> labels;
    QPushButton* button = nullptr;
    for (auto* e : form->findChildren<localFormLayoutDesignerElementWidget*>()) {
        if (e->widgetType == localFormMetadata::typeLabel) labels.push_back(qobject_cast<QLabel*>(e->innerWidget));
        if (e->widgetType == localFormMetadata::typeButton) button = qobject_cast<QPushButton*>(e->innerWidget);
    }
    localVclWidgetEdit* note = form->findChild<localVclWidgetEdit*>();
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(note, nullptr);
    // Keyboard focus takes effect only in an active window, so the test waits for activation
    // before it moves the focus to the field.
    area.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area.area));
    note->innerWidget->setFocus(); // an unfocused field shows its variable
    QTest::keyClicks(note->innerWidget, QStringLiteral("milk"));
    // The text is typed into the inner widget, but Return goes to the outer field, which then
    // hands the typed text to the variable NOTE.
    QTest::keyClick(note, Qt::Key_Return);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // Painting the form brings the label texts up to date, so it comes after the two clicks and
    // before the labels are read.
    form->grab();
    // Evaluated in the form's own module context, where the module's variables live. A string is
    // shown with its quotes here, while the label below shows the bare text.
    EXPECT_EQ(expressionTest::evaluate("NOTE", form->moduleContext).shown, "\"milk\"");
    EXPECT_EQ(expressionTest::evaluate("LAST", form->moduleContext).shown, "\"milk\"");
    EXPECT_EQ(labels[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("milk"));
    // Removes the form together with its sub-window now, while the context and the area still
    // exist.
    delete area.area.subWindowList()[0];
}

} // namespace
