// Tests of the designer's own save: the file holds exactly the document without module, the
// "formSave" boxes, Ctrl+S from the canvas and from an element's control, a cancelled dialog,
// and failed writes that keep the old file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "base/localString.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "support/fileWriteFaults.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"

namespace {

using element_t = localFormLayoutDesignerElementWidget;

// A designer with an Edit and enough Labels for a document of several kilobytes.
std::unique_ptr<localFormLayoutDesigner> designerFilled()
{
    auto designer = std::make_unique<localFormLayoutDesigner>();
    designer->resize(400, 300);
    designer->addEdit(u"QTY", 10, 10, 80, 20);
    // The captions run from "Метка 0" to "Метка 29", each label one pixel below the one before (y
    // 40 to 69). The first save test searches the file for "Метка 29" and expects more than 2000
    // bytes, so fewer labels or other captions would fail it.
    for (int i = 0; i < 30; ++i) designer->addLabel(u"Метка " + u16(std::to_string(i)), 10, 40 + i, 60, 20);
    return designer;
}

// The head of a "formSave" box before its line number, and what follows it.
void reportExpect(const localDialogRequest& box, localDialogRequest::kind_t kind, const std::string& outcome)
{
    EXPECT_EQ(box.kind, kind);
    EXPECT_EQ(u8(box.title), "formSave");
    // The head is compared on the masked text, where the line number reads N, so moving code
    // inside formSave does not break the tests. A text shorter than the head gives a shorter
    // substr and a plain mismatch.
    EXPECT_EQ(shellTest::masked(u8(box.text)).substr(0, std::string("func: formSave\n file: ../lib/localForm\n line: N\n").size()),
              "func: formSave\n file: ../lib/localForm\n line: N\n");
    const std::string text = u8(box.text);
    // The rest is taken from the unmasked text, so a path in the outcome is compared as it stands.
    // Without a " line: " both finds give npos, npos + 1 wraps to 0, and the whole text is
    // compared: the check fails and prints it, with no exception.
    EXPECT_EQ(text.substr(text.find("\n", text.find(" line: ")) + 1), outcome) << text;
}

TEST(localFormLayoutDesignerSave, theFileHoldsTheDocumentWithoutModule)
{
    textTest::tempFolder folder;
    const std::string path = folder / "форма.xml";
    // Bytes of the old file left behind the new text would show as a tail of x and break the
    // comparison with formToXml below.
    textTest::fileBytesPut(path, std::string(20000, 'x')); // longer than the new text
    shellTest::coutCapture quiet;
    const std::unique_ptr<localFormLayoutDesigner> designer = designerFilled();
    // The remembered folder belongs to the class, not to one designer, so a save in an earlier
    // test of the same process could have set it. Emptying it makes the first dialog open in
    // formsFolderGet, as checked below.
    localFormLayoutDesigner::dialogFolderRemember(u""); // no folder used yet
    // The answers are used in order across two saves: the name and OK serve the file dialog and
    // the success box of the first, the cancel serves the file dialog of the second.
    widgetTest::scriptedRecorder recorder{localDialogScripted::name(u16(path)),
                                          localDialogScripted::button(localDialogSeam::answerOk),
                                          localDialogScripted::cancel()};
    EXPECT_TRUE(designer->formSave());
    // An assertion, not an expectation, because the next lines index into shown and would read
    // past its end.
    ASSERT_EQ(recorder.shown.size(), 2u);
    const localDialogRequest& ask = recorder.shown[0];
    EXPECT_EQ(ask.kind, localDialogRequest::kindFileSave);
    EXPECT_EQ(u8(ask.title), "Сохранить макет формы");
    EXPECT_EQ(u8(ask.filter), "*.xml *.xml");
    EXPECT_EQ(ask.directory, localFormLayoutDesigner::formsFolderGet());
    reportExpect(recorder.shown[1], localDialogRequest::kindAbout, "Успешно записан файла " + path + "\n\n");
    const std::string written = textTest::fileBytesGet(path);
    EXPECT_EQ(written, designer->formToXml());
    EXPECT_GT(written.size(), 2000u);
    EXPECT_EQ(written.find("<Module"), std::string::npos);
    EXPECT_NE(written.find("Caption=\"Метка 29\""), std::string::npos);
    // The cancel makes this save return false, yet its request is recorded, which is enough to see
    // the starting folder: the one that held форма.xml, no longer formsFolderGet.
    EXPECT_FALSE(designer->formSave()); // the next save asks in the folder used last
    ASSERT_EQ(recorder.shown.size(), 3u);
    EXPECT_EQ(u8(recorder.shown[2].directory), folder.path);
}

TEST(localFormLayoutDesignerSave, aCancelledDialogWritesAndShowsNothing)
{
    const std::unique_ptr<localFormLayoutDesigner> designer = designerFilled();
    widgetTest::scriptedRecorder recorder{localDialogScripted::cancel()};
    EXPECT_FALSE(designer->formSave());
    // One request is the file dialog itself; a second would mean that a success or error box
    // followed the cancel.
    EXPECT_EQ(recorder.shown.size(), 1u);
}

TEST(localFormLayoutDesignerSave, aFullDeviceShowsTheCriticalBox)
{
    const std::unique_ptr<localFormLayoutDesigner> designer = designerFilled();
    // On Linux /dev/full can be opened, but writing to it fails with "no space left", so the
    // failure comes from the write and not from the open. The script holds the name alone; the
    // critical box that follows has no scripted answer.
    widgetTest::scriptedRecorder recorder{localDialogScripted::name(u"/dev/full")};
    EXPECT_FALSE(designer->formSave());
    ASSERT_EQ(recorder.shown.size(), 2u);
    reportExpect(recorder.shown[1], localDialogRequest::kindCritical, "ошибка записи файла /dev/full\n\n");
}

// Saving over a file under a size limit, into a pipe or onto /dev/full: false, the old
// bytes kept, nothing left behind.
TEST(localFormLayoutDesignerSave, failedWritesKeepTheOldFile)
{
    // The second parameter, the bytes to write, stays unnamed because the designer writes its own
    // document. A new designer and recorder for each call keep one fault's boxes out of the next
    // one's count.
    const fileWriteFaults::writer save = [](const std::string& path, const std::string&) {
        const std::unique_ptr<localFormLayoutDesigner> designer = designerFilled();
        localDialogRecorder recorder; // the critical box answers itself
        recorder.script.push_back(localDialogScripted::name(u16(path)));
        const bool written = designer->formSave();
        // The size is tested first, so shown[1] is not read when the box is absent. ADD_FAILURE is
        // used because the ASSERT macros return without a value and do not compile in a lambda
        // that returns bool.
        if (recorder.shown.size() != 2 || recorder.shown[1].kind != localDialogRequest::kindCritical)
            ADD_FAILURE() << "no critical box";
        return written;
    };
    fileWriteFaults::sizeLimitCheck(save);
    fileWriteFaults::pipeAndDeviceCheck(save);
}

// One key press and whether it must start a save. The name labels a failure through SCOPED_TRACE,
// and the table below fills the fields by position, so their order matters.
struct saveKey {
    const char* name;
    bool onControl; // pressed on the Edit's line edit, else on the canvas
    Qt::KeyboardModifiers modifiers;
    bool saves;
};

TEST(localFormLayoutDesignerSave, ctrlSSavesFromTheCanvasAndFromAControl)
{
    // Control decides: adding Shift or Alt still saves, while S with no modifier or with Shift
    // alone does not.
    const saveKey keys[] = {
        {"Ctrl+S on the canvas", false, Qt::ControlModifier, true},
        {"Ctrl+Shift+S on the canvas", false, Qt::ControlModifier | Qt::ShiftModifier, true},
        {"Ctrl+S on a control", true, Qt::ControlModifier, true},
        {"Ctrl+Alt+S on a control", true, Qt::ControlModifier | Qt::AltModifier, true},
        {"S alone", false, Qt::NoModifier, false},
        {"Shift+S on a control", true, Qt::ShiftModifier, false},
    };
    const std::unique_ptr<localFormLayoutDesigner> designer = designerFilled();
    QLineEdit* edit = designer->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    for (const saveKey& k : keys) {
        SCOPED_TRACE(k.name);
        // A new folder for each key, so a file written for one row cannot pass for the result of
        // the next.
        textTest::tempFolder folder;
        const std::string path = folder / "f.xml";
        widgetTest::scriptedRecorder recorder{};
        // Rows that must not save get an empty script and expect no request at all.
        if (k.saves) {
            recorder.script.push_back(localDialogScripted::name(u16(path)));
            recorder.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        }
        // The cast gives both arms of the conditional one type; QLineEdit and the designer are
        // unrelated pointer types that meet in QWidget.
        QTest::keyClick(k.onControl ? static_cast<QWidget*>(edit) : designer.get(), Qt::Key_S, k.modifiers);
        EXPECT_EQ(recorder.shown.size(), k.saves ? 2u : 0u);
        // For a key that does not save, the file was never made and its bytes are expected to read
        // as an empty string.
        EXPECT_EQ(textTest::fileBytesGet(path), k.saves ? designer->formToXml() : std::string());
        // This holds for Shift+S on the control too, where nothing is saved: the letter must not
        // be typed into the line edit on the canvas.
        EXPECT_EQ(edit->text(), QStringLiteral("QTY")) << "the control saw the key";
    }
}

// The layout alone saved over a form file that holds a module would lose every procedure:
// the designer asks first, No the default, and No keeps the file. A file without a module,
// or one that is no form, is replaced unasked.
TEST(localFormLayoutDesignerSave, overAFileWithAModuleItAsksFirstDefaultNo)
{
    textTest::tempFolder folder;
    const std::string path = folder / "m.xml";
    const std::string withModule = "<FormMd><Form w=\"90\" h=\"60\"/><Module>PROCEDURE P() ENDPROCEDURE;</Module></FormMd>";
    textTest::fileBytesPut(path, withModule);
    shellTest::coutCapture quiet;
    const std::unique_ptr<localFormLayoutDesigner> designer = designerFilled();
    {
        // The dialog's name is answered first, then the question. With No the save returns false
        // after two requests, and the file must still hold its module byte for byte.
        widgetTest::scriptedRecorder recorder{localDialogScripted::name(u16(path)),
                                              localDialogScripted::button(localDialogSeam::answerNo)};
        EXPECT_FALSE(designer->formSave());
        ASSERT_EQ(recorder.shown.size(), 2u);
        const localDialogRequest& question = recorder.shown[1];
        EXPECT_EQ(question.kind, localDialogRequest::kindQuestion);
        EXPECT_EQ(question.defaultButton, localDialogSeam::answerNo);
        EXPECT_EQ(question.buttons, localDialogSeam::answerYes | localDialogSeam::answerNo);
        EXPECT_NE(u8(question.text).find(path), std::string::npos) << u8(question.text);
        EXPECT_EQ(textTest::fileBytesGet(path), withModule);
    }
    {
        // This block needs the module left in place by the No above, or there would be no
        // question. Yes leads on to the write and its success box: three requests in all.
        widgetTest::scriptedRecorder recorder{localDialogScripted::name(u16(path)),
                                              localDialogScripted::button(localDialogSeam::answerYes),
                                              localDialogScripted::button(localDialogSeam::answerOk)};
        EXPECT_TRUE(designer->formSave());
        EXPECT_EQ(recorder.shown.size(), 3u);
        EXPECT_EQ(textTest::fileBytesGet(path), designer->formToXml());
    }
    // An empty Module element counts as no module, and text that is not XML has none to lose. Two
    // requests, the file dialog and the success box, show that no question came between them.
    for (const char* held : {"<FormMd><Module></Module></FormMd>", "not a form"}) {
        // Written anew in each round, because the save before it has replaced the file with the
        // layout.
        textTest::fileBytesPut(path, held);
        widgetTest::scriptedRecorder recorder{localDialogScripted::name(u16(path)),
                                              localDialogScripted::button(localDialogSeam::answerOk)};
        EXPECT_TRUE(designer->formSave()) << held;
        EXPECT_EQ(recorder.shown.size(), 2u) << held;
        EXPECT_EQ(textTest::fileBytesGet(path), designer->formToXml()) << held;
    }
}

TEST(localFormLayoutDesignerSave, formsFolderIsTheProgramsOrTheWorkingDirectory)
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/prgTest/forms");
    // Where the folder already exists, the fallback to the working directory cannot be tried
    // without removing it, so the test checks this one case and leaves the folder alone.
    if (QFileInfo(beside).isDir()) {
        EXPECT_EQ(localFormLayoutDesigner::formsFolderGet(), beside.toStdU16String());
        return;
    }
    EXPECT_EQ(localFormLayoutDesigner::formsFolderGet(), QDir::currentPath().toStdU16String());
    // Noted before mkpath, which makes both levels; asked afterwards, prgTest would exist in
    // either case and the cleanup could not tell whether the test made it.
    const bool prgTestMade = !QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/prgTest"));
    ASSERT_TRUE(QDir().mkpath(beside));
    EXPECT_EQ(localFormLayoutDesigner::formsFolderGet(), beside.toStdU16String());
    // The inner folder goes first, since rmdir removes only an empty directory.
    QDir().rmdir(beside);
    if (prgTestMade) QDir().rmdir(QCoreApplication::applicationDirPath() + QStringLiteral("/prgTest"));
}

} // namespace
