// Tests of the form constructor window: its pages and sizes, open and save with the module
// (the keys of the designer and of the module editor), the refused close, a form file that
// is no readable form, failing writes, and the shipped sample form.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "base/localStd.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "support/fileWriteFaults.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/editor/localVclWidgetEditor.h"

using widgetTest::scriptedRecorder;

namespace {

// A form of four element types and a module of two lines.
const char* const handWritten =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n<FormMd>\n"
    " <Form Name=\"x\" w=\"360\" h=\"220\">\n  <Widgets>\n"
    "   <Widget WidgetType=\"Frame\" Identifier=\"F\" Caption=\"Рамка\" x=\"5\" y=\"5\" w=\"300\" h=\"150\"/>\n"
    "   <Widget WidgetType=\"Label\" Identifier=\"L\" Caption=\"Итог\" fontFamily=\"Serif\" "
    "fontPointSizeF=\"12.50000\" "
    "fontBold=\"1\" fontItalic=\"0\" fontColor=\"#ff0000\" Formula=\"TOTAL\" x=\"10\" y=\"20\" w=\"100\" h=\"30\"/>\n"
    "   <Widget WidgetType=\"Edit\" Type=\"Число\" Len=\"12\" Dec=\"3\" Unlimited=\"0\" Multiline=\"0\" "
    "Identifier=\"QTY\" Formula=\"\" x=\"10\" y=\"60\" w=\"120\" h=\"24\"/>\n"
    "   <Widget WidgetType=\"Button\" Identifier=\"B\" Caption=\"Пуск\" fontFamily=\"Sans\" "
    "fontPointSizeF=\"10.00000\" "
    "fontBold=\"0\" fontItalic=\"1\" fontColor=\"#0000ff\" Formula=\"TOTAL = QTY * 2\" x=\"10\" y=\"100\" w=\"80\" "
    "h=\"26\"/>\n"
    "  </Widgets>\n </Form>\n <Module>TOTAL = 0;\nQTY = \"Ж\"; // &lt;&amp;&gt;\n</Module>\n</FormMd>\n";

// A constructor window, quiet, with a folder for its files.
struct constructorFixture : testing::Test {
    formTest::formFolder folder;
    shellTest::coutCapture printed;
    localFormConstructor window;

    constructorFixture() { localFormLayoutDesigner::dialogFolderRemember(u""); } // no folder used yet

    std::string bytes(const std::u16string& path) const { return textTest::fileBytesGet(u8(path)); }
    // The elements of the current designer in child order.
    QList<localFormLayoutDesignerElementWidget*> elements() const
    {
        return window.designer->findChildren<localFormLayoutDesignerElementWidget*>();
    }
};

std::unique_ptr<localFormMetadata> modelOf(const std::u16string& path)
{
    std::unique_ptr<localFormMetadata> form(new localFormMetadata(path));
    EXPECT_EQ(u8(form->failure), "");
    return form;
}

localDialogScripted aboutAnswer() { return localDialogScripted::button(localDialogSeam::answerOk); }

} // namespace

TEST_F(constructorFixture, aNewWindowHoldsTheEmptyDesignerAndThreePages)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.parent(), nullptr);
    ASSERT_EQ(window.count(), 3);
    EXPECT_EQ(window.tabText(0), QStringLiteral("Диалог"));
    EXPECT_EQ(window.tabText(1), QStringLiteral("Модуль"));
    EXPECT_EQ(window.tabText(2), QStringLiteral("Таблица"));
    EXPECT_EQ(window.widget(0), window.scrollArea);
    EXPECT_EQ(window.widget(1), window.moduleEditor);
    EXPECT_TRUE(window.widget(2)->children().isEmpty());
    EXPECT_EQ(window.tabPosition(), QTabWidget::South);
    EXPECT_EQ(window.currentIndex(), 0);
    EXPECT_EQ(window.scrollArea->widget(), window.subWindow);
    EXPECT_EQ(window.subWindow->widget(), window.designer);
    EXPECT_TRUE(elements().isEmpty());
    EXPECT_EQ(window.subWindow->size(),
              QSize(static_cast<int>(available.width() * 0.6), static_cast<int>(available.height() * 0.6)));
    EXPECT_EQ(window.size(), QSize(available.width() * 75 / 100, available.height() * 75 / 100));
    EXPECT_FALSE(window.subWindow->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.subWindow->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(window.subWindow->testOption(QMdiSubWindow::RubberBandMove));
    EXPECT_TRUE(window.fileName.empty());
    EXPECT_TRUE(window.moduleEditor->toPlainText().isEmpty());
}

// Without a name Ctrl+S asks (the document, then the file dialog); with one it writes at
// once; the file read back is the window's form, module included.
TEST_F(constructorFixture, ctrlSWithoutANameAsksThenWritesWithoutDialogs)
{
    const std::unique_ptr<localFormMetadata> read = modelOf(folder.write("hand.xml", handWritten));
    window.designerCreate(read.get());
    EXPECT_EQ(window.designer->size(), QSize(360, 220));
    EXPECT_EQ(elements().size(), 4);
    const std::u16string saved = folder.path("saved.xml");
    {
        scriptedRecorder dialogs({aboutAnswer(), localDialogScripted::name(saved)});
        QTest::keyClick(window.designer, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[0].kind, localDialogRequest::kindAbout);
        EXPECT_EQ(dialogs.shown[0].title, u"XML");
        EXPECT_EQ(dialogs.shown[0].text, window.formToXml());
        EXPECT_EQ(dialogs.shown[1].kind, localDialogRequest::kindFileSave);
        EXPECT_EQ(dialogs.shown[1].title, u"Сохранить форму как");
        EXPECT_EQ(dialogs.shown[1].directory, localFormLayoutDesigner::formsFolderGet());
        EXPECT_EQ(dialogs.shown[1].filter, u"*.xml");
    }
    EXPECT_EQ(window.fileName, saved);
    {
        // The next window without a file asks in the folder used last.
        localFormConstructor next;
        scriptedRecorder dialogs({aboutAnswer(), localDialogScripted::cancel()});
        EXPECT_FALSE(next.formSave());
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].directory, folder.dir.path().toStdU16String());
        EXPECT_NE(folder.dir.path().toStdU16String(), localFormLayoutDesigner::formsFolderGet());
    }
    EXPECT_EQ(bytes(saved), u8(window.formToXml()));

    const std::unique_ptr<localFormMetadata> back = modelOf(saved);
    EXPECT_EQ(u8(back->moduleText), "TOTAL = 0;\nQTY = \"Ж\"; // <&>\n");
    EXPECT_EQ(QSize(back->width, back->height), QSize(360, 220));
    ASSERT_EQ(back->widgets.size(), 4u);
    localFormLayoutDesigner rebuilt(back.get());
    EXPECT_EQ(rebuilt.formToXmlWithModule(back->moduleText), window.formToXml());
    EXPECT_EQ(rebuilt.formToXml(), localFormLayoutDesigner(read.get()).formToXml());

    elements()[1]->move(40, 40);
    window.moduleEditor->setPlainText(QStringLiteral("TOTAL = 7;"));
    {
        scriptedRecorder none({});
        QTest::keyClick(window.designer, Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(window.fileName, saved);
    const std::unique_ptr<localFormMetadata> again = modelOf(saved);
    EXPECT_EQ(u8(again->moduleText), "TOTAL = 7;");
    EXPECT_EQ(again->widgets[1]->x, 45);
}

// Alt+S always asks, also with a name; a cancelled dialog keeps the name and the file.
TEST_F(constructorFixture, altSAsksEvenWithANameAndCancelledKeepsIt)
{
    const std::u16string path = folder.write("hand.xml", handWritten);
    window.formOpen(path);
    EXPECT_EQ(window.fileName, path);
    const Qt::KeyboardModifiers saveAsKeys[] = {Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier,
                                                Qt::AltModifier | Qt::ControlModifier};
    for (Qt::KeyboardModifiers modifiers : saveAsKeys) {
        scriptedRecorder dialogs({aboutAnswer(), localDialogScripted::cancel()});
        QTest::keyClick(window.designer, Qt::Key_S, modifiers);
        ASSERT_EQ(dialogs.shown.size(), 2u) << modifiers;
        EXPECT_EQ(dialogs.shown[0].title, u"XML");
        EXPECT_EQ(dialogs.shown[1].kind, localDialogRequest::kindFileSave);
    }
    EXPECT_EQ(window.fileName, path);
    EXPECT_EQ(bytes(path), handWritten);
    const std::u16string other = folder.path("other.xml");
    scriptedRecorder dialogs({aboutAnswer(), localDialogScripted::name(other)});
    EXPECT_TRUE(window.formSaveAs(u"/tmp"));
    EXPECT_EQ(dialogs.shown[1].directory, u"/tmp");
    EXPECT_EQ(window.fileName, other);
}

// In the module editor the window takes Ctrl+S and Alt+S; Ctrl+O and the editor's own
// Ctrl+Shift+S stay the editor's.
TEST_F(constructorFixture, theModuleEditorKeepsItsKeysButCtrlSAndAltS)
{
    const std::u16string path = folder.write("hand.xml", handWritten);
    window.formOpen(path);
    QTest::keyClicks(window.moduleEditor, QStringLiteral("X = 1;"));
    {
        scriptedRecorder none({});
        QTest::keyClick(window.moduleEditor, Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(u8(modelOf(path)->moduleText).rfind("X = 1;TOTAL = 0;", 0), 0u);
    {
        scriptedRecorder dialogs({aboutAnswer(), localDialogScripted::cancel()});
        QTest::keyClick(window.moduleEditor, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(dialogs.shown.size(), 2u);
    }
    {
        scriptedRecorder editorsOpen({localDialogScripted::cancel()});
        QTest::keyClick(window.moduleEditor, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(editorsOpen.shown.size(), 1u);
        EXPECT_EQ(editorsOpen.shown[0].filter, u"*.prg *.prg"); // the editor's own dialog
    }
    {
        scriptedRecorder editorsSaveAs({localDialogScripted::cancel()});
        QTest::keyClick(window.moduleEditor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(editorsSaveAs.shown.size(), 1u);
        EXPECT_EQ(editorsSaveAs.shown[0].title, u"SaveAs");
    }
    EXPECT_EQ(window.fileName, path);
}

// Ctrl+O on the designer asks for a form; Ctrl+Alt+O does nothing; a second form replaces
// the designer, its sub-window and the module.
TEST_F(constructorFixture, ctrlOOnTheDesignerOpensAnotherForm)
{
    const std::u16string first = folder.write("hand.xml", handWritten);
    const std::u16string second =
        folder.write("second.xml", "<FormMd><Form w=\"150\" h=\"90\"><Widgets><Widget WidgetType=\"Label\" "
                                   "Caption=\"c\" x=\"1\" y=\"1\" w=\"20\" h=\"20\"/></Widgets></Form>"
                                   "<Module>M = 2;</Module></FormMd>");
    window.formOpen(first);
    const QPointer<localFormLayoutDesigner> oldDesigner = window.designer;
    const QPointer<QMdiSubWindow> oldSubWindow = window.subWindow;
    {
        scriptedRecorder none({});
        QTest::keyClick(window.designer, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    }
    EXPECT_EQ(window.designer, oldDesigner.data());
    {
        scriptedRecorder dialog({localDialogScripted::name(second)});
        QTest::keyClick(window.designer, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(dialog.shown.size(), 1u);
        EXPECT_EQ(dialog.shown[0].kind, localDialogRequest::kindFileOpen);
        EXPECT_EQ(dialog.shown[0].title, u"Открыть форму");
        EXPECT_EQ(dialog.shown[0].directory, folder.dir.path().toStdU16String()); // the folder of the window's file
        EXPECT_EQ(dialog.shown[0].filter, u"*.xml *.xml");
    }
    EXPECT_TRUE(oldDesigner.isNull());
    EXPECT_TRUE(oldSubWindow.isNull());
    EXPECT_EQ(window.fileName, second);
    EXPECT_EQ(window.moduleEditor->toPlainText(), QStringLiteral("M = 2;"));
    EXPECT_EQ(window.designer->size(), QSize(150, 90));
    EXPECT_EQ(elements().size(), 1);
    EXPECT_NE(shellTest::masked(printed.str()).find("QEvent::KeyPress  "), std::string::npos);

    scriptedRecorder cancelled({localDialogScripted::cancel()});
    window.formOpen(u"");
    EXPECT_EQ(window.fileName, second);
}

// A file that is no readable form is shown with its reason and changes nothing; a blank
// file is a new form under its name.
TEST_F(constructorFixture, openingNoReadableFormChangesNothing)
{
    const std::u16string good = folder.write("hand.xml", handWritten);
    window.formOpen(good);
    const std::u16string before = window.formToXml();
    localFormLayoutDesigner* designer = window.designer;
    struct badCase {
        const char* name;
        const char* bytes;
        const char* reason;
    };
    const badCase cases[] = {
        {"bad.xml", "<FormMd><Form></FormMd>", "XML error at line 1"},
        {"root.xml", "<Other/>", "the root element is not FormMd"},
    };
    for (const badCase& c : cases) {
        const std::u16string bad = folder.write(c.name, c.bytes);
        scriptedRecorder dialogs({localDialogScripted::name(bad), aboutAnswer()});
        QTest::keyClick(window.designer, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(dialogs.shown.size(), 2u) << c.name;
        EXPECT_EQ(dialogs.shown[1].kind, localDialogRequest::kindWarning);
        EXPECT_EQ(u8(dialogs.shown[1].text).rfind(u8(bad) + ": " + c.reason, 0), 0u) << u8(dialogs.shown[1].text);
        EXPECT_EQ(window.designer, designer);
        EXPECT_EQ(window.fileName, good);
        EXPECT_EQ(window.formToXml(), before);
        EXPECT_EQ(bytes(bad), c.bytes);
    }
    const std::u16string blank = folder.write("blank.xml", " \n");
    window.formOpen(blank);
    EXPECT_EQ(window.fileName, blank);
    EXPECT_TRUE(elements().isEmpty());
    EXPECT_TRUE(window.moduleEditor->toPlainText().isEmpty());
}

// The scroll area, the designer and so the sub-window refuse to close, each with three
// trace lines.
TEST_F(constructorFixture, theDesignersSubWindowRefusesToClose)
{
    EXPECT_FALSE(window.subWindow->close());
    EXPECT_FALSE(window.designer->close());
    EXPECT_FALSE(window.scrollArea->close());
    const std::string lines = shellTest::masked(printed.str());
    const std::string end = " func: eventFilter file: ../lib/localForm line: N\n";
    EXPECT_NE(lines.find("event->type()=19 "), std::string::npos) << lines;
    EXPECT_NE(lines.find(end + "this=0xADDR "), std::string::npos) << lines;
    EXPECT_NE(lines.find(end + "obj=0xADDR "), std::string::npos) << lines;
    size_t count = 0;
    for (size_t at = lines.find("event->type()=19"); at != std::string::npos;
         at = lines.find("event->type()=19", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(window.scrollArea->widget(), window.subWindow);
}

// A save that cannot write reports false through the critical box and keeps the name.
TEST_F(constructorFixture, aFailingWriteIsFalseAndKeepsTheName)
{
    fileWriteFaults::pipeAndDeviceCheck([this](const std::string& path, const std::string&) {
        window.fileName = localString::stdStringMultibyteToStdWstring(path);
        scriptedRecorder box({});
        const bool written = window.formSave();
        EXPECT_EQ(box.shown.size(), 1u);
        if (!box.shown.empty()) {
            EXPECT_EQ(box.shown[0].kind, localDialogRequest::kindCritical);
        }
        EXPECT_EQ(u8(window.fileName), path);
        return written;
    });
}

// The shipped sample form is written as the constructor writes it, module included.
TEST_F(constructorFixture, theSampleFormIsReadAndWrittenBackUnchanged)
{
    const std::u16string sample =
        localString::stdStringMultibyteToStdWstring(LOCAL_SOURCE_DIR) + u"/prgTest/forms/testMemory.xml";
    window.formOpen(sample);
    EXPECT_EQ(window.fileName, sample);
    EXPECT_EQ(elements().size(), 5);
    EXPECT_FALSE(window.moduleEditor->toPlainText().isEmpty());
    EXPECT_EQ(u8(window.formToXml()), bytes(sample));
}

// Every save key of the window writes form and module to the window's file: Ctrl+S on the
// canvas, Ctrl+Shift+S there, Ctrl+S with the focus on an element's control (which once ran
// the designer's own save and dropped every procedure); Esc asks the sub-window to close,
// which is refused.
TEST_F(constructorFixture, everySaveKeyWritesFormAndModule)
{
    const std::u16string path = folder.write("hand.xml", handWritten);
    window.formOpen(path);
    struct keyCase {
        const char* name;
        bool onControl;
        Qt::KeyboardModifiers modifiers;
    };
    const keyCase cases[] = {
        {"Ctrl+S on the canvas", false, Qt::ControlModifier},
        {"Ctrl+Shift+S on the canvas", false, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+S on an element's control", true, Qt::ControlModifier},
        {"Ctrl+Alt+S on an element's control", true, Qt::ControlModifier | Qt::AltModifier},
    };
    int step = 0;
    for (const keyCase& c : cases) {
        SCOPED_TRACE(c.name);
        window.moduleEditor->setPlainText(QStringLiteral("PROCEDURE P%1() ENDPROCEDURE;").arg(++step));
        elements()[1]->move(10 + step, 20);
        scriptedRecorder none({});
        QWidget* target = c.onControl ? elements()[2]->innerWidget : static_cast<QWidget*>(window.designer);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_S, c.modifiers);
        EXPECT_EQ(bytes(path), u8(window.formToXml()));
        EXPECT_EQ(u8(modelOf(path)->moduleText), "PROCEDURE P" + std::to_string(step) + "() ENDPROCEDURE;");
        EXPECT_EQ(window.fileName, path);
    }

    localFormLayoutDesigner* designer = window.designer;
    QTest::keyClick(designer, Qt::Key_Escape);
    EXPECT_EQ(window.designer, designer);
    EXPECT_EQ(window.scrollArea->widget(), window.subWindow);
    EXPECT_NE(shellTest::masked(printed.str()).find("event->type()=19 "), std::string::npos);
}

// Without a name, Ctrl+S on an element's control asks for one as the window's Ctrl+S does.
TEST_F(constructorFixture, ctrlSOnAControlWithoutANameAsksForOne)
{
    const std::unique_ptr<localFormMetadata> read = modelOf(folder.write("hand.xml", handWritten));
    window.designerCreate(read.get());
    const std::u16string saved = folder.path("saved.xml");
    scriptedRecorder dialogs({aboutAnswer(), localDialogScripted::name(saved)});
    QTest::keyClick(elements()[2]->innerWidget, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, u"Сохранить форму как");
    EXPECT_EQ(window.fileName, saved);
    EXPECT_EQ(u8(modelOf(saved)->moduleText), "TOTAL = 0;\nQTY = \"Ж\"; // <&>\n");
}

// A save key on an element's control onto a full device: the critical box, the name kept.
TEST_F(constructorFixture, aSaveKeyOnAControlOntoAFullDeviceShowsTheCriticalBox)
{
    const std::u16string path = folder.write("hand.xml", handWritten);
    window.formOpen(path);
    window.fileName = u"/dev/full";
    scriptedRecorder dialogs({});
    QTest::keyClick(elements()[2]->innerWidget, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(window.fileName, u"/dev/full");
    EXPECT_EQ(bytes(path), handWritten);
}
