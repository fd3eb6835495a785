// Tests of unsaved work in morvane: the "*" titles, the question on closing a code editor
// or a constructor window (layout and module) answered Save, Discard and Cancel, the whole
// program's close and Ctrl+Q stopped by Cancel, the recovery copies written, offered at the
// next start and removed, and a running form's mark on its sub-window.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QTest>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "support/morvaneTestSupport.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localUnsavedWork.h"

using namespace morvaneTest;
using widgetTest::scriptedRecorder;

namespace {

const char* const formText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n<FormMd>\n"
    " <Form Name=\"x\" w=\"300\" h=\"200\">\n  <Widgets>\n"
    "   <Widget WidgetType=\"Button\" Identifier=\"B\" Caption=\"Пуск\" Formula=\"\" x=\"10\" y=\"10\" w=\"80\" "
    "h=\"26\"/>\n"
    "  </Widgets>\n </Form>\n <Module>TOTAL = 0;\n</Module>\n</FormMd>\n";

enum class kind_t { text, formLayout, formModule };

class MainWindowUnsaved : public morvaneFixture {
protected:
    std::string file;

    // Opens a file of the kind in its window and changes it; the sub-window and its document.
    std::pair<QMdiSubWindow*, localUnsavedDocument*> openChanged(kind_t kind, const std::string& name)
    {
        window->show();
        if (kind == kind_t::text) {
            file = programPut(name, "? 1;\n");
            EXPECT_TRUE(mainWindow::fileOpenByRegim(w(file), u"TextEdit"));
        } else {
            file = programPut(name, formText);
            EXPECT_TRUE(mainWindow::fileOpenByRegim(w(file), u"FormEdit"));
        }
        QMdiSubWindow* sub = subWindows().back();
        QWidget* shown = static_cast<QScrollArea*>(sub->widget())->widget();
        localUnsavedDocument* document = dynamic_cast<localUnsavedDocument*>(shown);
        EXPECT_NE(document, nullptr);
        if (document == nullptr) return {sub, nullptr};
        EXPECT_FALSE(document->documentModified());
        const QString plainTitle = sub->windowTitle();
        EXPECT_FALSE(plainTitle.endsWith(QLatin1Char('*')));
        if (kind == kind_t::text) {
            static_cast<localVclWidgetEditor*>(shown)->insertPlainText(QStringLiteral("// правка\n"));
        } else if (kind == kind_t::formModule) {
            static_cast<localFormConstructor*>(shown)->moduleEditor->insertPlainText(QStringLiteral("// правка\n"));
        } else {
            localFormLayoutDesigner* designer = static_cast<localFormConstructor*>(shown)->designer;
            designer->addLabel(u"новая", 50, 60, 80, 20)->show();
            designer->changeCheck();
        }
        EXPECT_TRUE(document->documentModified());
        EXPECT_EQ(sub->windowTitle(), plainTitle + QLatin1Char('*'));
        return {sub, document};
    }

    static bool questionIsTheSaveQuestion(const localDialogRequest& r)
    {
        return r.kind == localDialogRequest::kindQuestion && r.text == u"Сохранить изменения?" &&
               r.buttons == (localDialogSeam::answerSave | localDialogSeam::answerDiscard |
                             localDialogSeam::answerCancel);
    }
};

// Each kind of window, closed with each answer: Save writes and closes, Discard closes and
// keeps the file, Cancel keeps the window, its changes and its mark.
TEST_F(MainWindowUnsaved, closingAChangedWindowAsksSaveDiscardOrCancel)
{
    struct row {
        kind_t kind;
        int answer;
        bool closed;
        bool written;
    };
    const row rows[] = {
        {kind_t::text, localDialogSeam::answerSave, true, true},
        {kind_t::text, localDialogSeam::answerDiscard, true, false},
        {kind_t::text, localDialogSeam::answerCancel, false, false},
        {kind_t::formLayout, localDialogSeam::answerSave, true, true},
        {kind_t::formLayout, localDialogSeam::answerDiscard, true, false},
        {kind_t::formLayout, localDialogSeam::answerCancel, false, false},
        {kind_t::formModule, localDialogSeam::answerSave, true, true},
        {kind_t::formModule, localDialogSeam::answerDiscard, true, false},
        {kind_t::formModule, localDialogSeam::answerCancel, false, false},
    };
    int n = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(n);
        auto [sub, document] = openChanged(r.kind, "f" + std::to_string(n++) + (r.kind == kind_t::text ? ".prg" : ".xml"));
        ASSERT_NE(document, nullptr);
        const std::string before = textTest::fileBytesGet(file);
        scriptedRecorder recorder{localDialogScripted::button(r.answer)};
        sub->close();
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_TRUE(questionIsTheSaveQuestion(recorder.shown[0]));
        widgetTest::deferredDeletesRun();
        const std::vector<QMdiSubWindow*> open = subWindows();
        const bool stillOpen = std::find(open.begin(), open.end(), sub) != open.end();
        EXPECT_EQ(stillOpen, !r.closed);
        const std::string after = textTest::fileBytesGet(file);
        EXPECT_EQ(after != before, r.written);
        if (r.written) {
            EXPECT_NE(after.find(r.kind == kind_t::formLayout ? "новая" : "// правка"), std::string::npos);
        }
        if (stillOpen) {
            EXPECT_TRUE(document->documentModified());
            EXPECT_TRUE(sub->windowTitle().endsWith(QLatin1Char('*')));
            localDialogScripted discard = localDialogScripted::button(localDialogSeam::answerDiscard);
            scriptedRecorder closing{discard};
            sub->close();
        }
    }
    EXPECT_TRUE(subWindows().empty());
}

// An unchanged window closes without a question; a saved one drops its mark.
TEST_F(MainWindowUnsaved, anUnchangedOrSavedWindowClosesUnasked)
{
    auto [sub, document] = openChanged(kind_t::text, "a.prg");
    ASSERT_NE(document, nullptr);
    QTest::keyClick(static_cast<QWidget*>(document->documentWidget()), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(sub->windowTitle().endsWith(QLatin1Char('*')));
    EXPECT_EQ(sub->windowTitle().toStdString(), file);
    scriptedRecorder none{};
    EXPECT_TRUE(sub->close());
    EXPECT_TRUE(none.shown.empty());
}

// Closing morvane (and Ctrl+Q) asks for each changed window; Cancel stops the whole close
// with every window and change kept; answered for all, the program closes.
TEST_F(MainWindowUnsaved, cancelStopsTheWholeCloseAndCtrlQ)
{
    auto [textSub, text] = openChanged(kind_t::text, "a.prg");
    auto [formSub, form] = openChanged(kind_t::formLayout, "b.xml");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(form, nullptr);
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerCancel)};
        EXPECT_FALSE(window->close());
        EXPECT_EQ(recorder.shown.size(), 1u); // the second window is not asked
    }
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerDiscard),
                                  localDialogScripted::button(localDialogSeam::answerCancel)};
        window->exitAct->trigger(); // Ctrl+Q
        EXPECT_EQ(recorder.shown.size(), 2u);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(subWindows().size(), 2u);
    EXPECT_FALSE(text->documentModified()); // discarded
    EXPECT_TRUE(form->documentModified());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini()))); // nothing saved yet
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerSave)};
        EXPECT_TRUE(window->close());
        EXPECT_EQ(recorder.shown.size(), 1u);
    }
    EXPECT_NE(textTest::fileBytesGet(folder / "b.xml").find("новая"), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(ini())));
}

// ---- recovery copies ----

// The pid of a process that has ended: its copies are an earlier run's.
pid_t endedPid()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

class MainWindowRecovery : public MainWindowUnsaved {
protected:
    std::u16string savedFolder;
    void SetUp() override
    {
        MainWindowUnsaved::SetUp();
        savedFolder = localUnsavedWork::recoveryFolder;
        localUnsavedWork::recoveryFolder = w(folder / "recovery");
    }
    void TearDown() override
    {
        localUnsavedWork::recoveryFolder = savedFolder;
        MainWindowUnsaved::TearDown();
    }
    static QStringList copies()
    {
        return QDir(QString::fromStdU16String(localUnsavedWork::recoveryFolder))
            .entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
    }
    // A copy as an ended run leaves it.
    std::string copyPut(const std::string& kind, const std::string& name, const std::string& text)
    {
        QDir().mkpath(QString::fromStdU16String(localUnsavedWork::recoveryFolder));
        const std::string path = u8(localUnsavedWork::recoveryFolder) + "/" + std::to_string(endedPid()) + "-1.recovery";
        textTest::fileBytesPut(path, "lumra recovery 1\n" + kind + "\n" +
                                         QByteArray::fromStdString(name).toPercentEncoding().toStdString() + "\n" + text);
        return path;
    }
};

// A changed editor's copy holds its text, follows later typing, and goes with the save.
TEST_F(MainWindowRecovery, aCopyIsWrittenWhileChangedAndRemovedBySave)
{
    auto [sub, document] = openChanged(kind_t::text, "a b.prg");
    ASSERT_NE(document, nullptr);
    localUnsavedWork* guard = localUnsavedWork::get();
    EXPECT_TRUE(copies().isEmpty());
    guard->recoveryWriteDue();
    const std::string copy = guard->recoveryPathOf(document);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copies().size(), 1);
    EXPECT_EQ(textTest::fileBytesGet(copy), "lumra recovery 1\ntext\n" +
                                                QByteArray::fromStdString(file).toPercentEncoding().toStdString() +
                                                "\n// правка\n? 1;\n");
    static_cast<localVclWidgetEditor*>(document->documentWidget())->insertPlainText(QStringLiteral("x"));
    guard->recoveryWriteDue();
    EXPECT_NE(textTest::fileBytesGet(copy).find("// правка\nx? 1;\n"), std::string::npos);
    EXPECT_EQ(guard->recoveryPathOf(document), copy); // one copy per window
    QTest::keyClick(static_cast<QWidget*>(document->documentWidget()), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(textTest::fileBytesGet(file), "// правка\nx? 1;\n");
    guard->recoveryWriteDue();
    EXPECT_TRUE(copies().isEmpty());
}

// A discard removes the copy; a window gone while changed leaves it for the next start.
TEST_F(MainWindowRecovery, discardRemovesTheCopyAndALostWindowKeepsIt)
{
    {
        auto [sub, document] = openChanged(kind_t::formModule, "a.xml");
        ASSERT_NE(document, nullptr);
        localUnsavedWork::get()->recoveryWriteDue();
        EXPECT_EQ(copies().size(), 1);
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerDiscard)};
        sub->close();
        EXPECT_TRUE(copies().isEmpty());
    }
    auto [sub, document] = openChanged(kind_t::formLayout, "b.xml");
    ASSERT_NE(document, nullptr);
    localUnsavedWork::get()->recoveryWriteDue();
    delete sub; // as a crash would leave it
    EXPECT_EQ(copies().size(), 1);
}

// At start each copy of an ended run is offered: Yes opens it changed (the copy now its
// own, gone with a discard), No deletes it, a closed box keeps it; a live run's copies
// and our own are not offered.
TEST_F(MainWindowRecovery, copiesAreOfferedAtStart)
{
    const std::string text = copyPut("text", folder / "t.prg", "? \"восстановлено\";\n");
    const std::string form = copyPut("form", "", formText);
    const std::string refused = copyPut("text", "", "no");
    const std::string live = u8(localUnsavedWork::recoveryFolder) + "/" + std::to_string(getppid()) + "-1.recovery";
    textTest::fileBytesPut(live, "lumra recovery 1\ntext\n\nlive\n");
    const std::string kept = copyPut("text", "", "kept");
    std::vector<std::string> order;
    for (const localRecoveryCopy& c : localUnsavedWork::recoveryCopiesFind()) order.push_back(c.path);
    ASSERT_EQ(order.size(), 4u);
    std::map<std::string, int> answers = {{text, localDialogSeam::answerYes},
                                          {form, localDialogSeam::answerYes},
                                          {refused, localDialogSeam::answerNo},
                                          {kept, localDialogSeam::answerNone}};
    scriptedRecorder recorder{};
    for (const std::string& path : order) recorder.script.push_back(localDialogScripted::button(answers[path]));
    window->show();
    window->recoveryOffer();
    EXPECT_EQ(recorder.shown.size(), 4u);
    EXPECT_EQ(recorder.shown[0].title, u"Восстановление");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(refused)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(kept)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(live)));
    ASSERT_EQ(subWindows().size(), 2u);
    for (QMdiSubWindow* sub : subWindows()) {
        auto* document = dynamic_cast<localUnsavedDocument*>(static_cast<QScrollArea*>(sub->widget())->widget());
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->documentModified());
        EXPECT_TRUE(sub->windowTitle().endsWith(QLatin1Char('*')));
        const std::string own = localUnsavedWork::get()->recoveryPathOf(document);
        if (document->documentKind() == u"text") {
            EXPECT_EQ(own, text);
            EXPECT_EQ(u8(document->documentName()), folder / "t.prg");
            EXPECT_EQ(u8(document->documentText()), "? \"восстановлено\";\n");
        } else {
            EXPECT_EQ(own, form);
            EXPECT_NE(u8(document->documentText()).find("<Module>TOTAL = 0;\n</Module>"), std::string::npos);
        }
        scriptedRecorder closing{localDialogScripted::button(localDialogSeam::answerDiscard)};
        sub->close();
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(own)));
    }
}

} // namespace
