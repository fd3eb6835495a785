// The step debugger on the offscreen console: DEBUG, STEP and lines typed between steps,
// the busy console while the worker runs, refusals, closing the source window or the console
// mid-run, boxes of the debugged program answered on the GUI thread, and functions the
// debugged program leaves behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "MyThread.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "support/consoleTestSupport.h"
#include "support/widgetTestSupport.h"

using namespace consoleTest;
using widgetTest::scriptedRecorder;

namespace {

class ConsoleDebug : public consoleFixture {
protected:
    void TearDown() override
    {
        consoleFixture::TearDown();
        for (QWidget* sourceWindow : QApplication::topLevelWidgets()) delete sourceWindow;
    }

    // A program file in the working directory; its name.
    std::string programFile(const std::string& text, const std::string& name = "p.prg")
    {
        textTest::fileBytesPut(folder / name, text);
        return name;
    }

    void typed(const std::string& line) { enter(console, QString::fromStdString(line)); }

    // Waits until the console takes lines again (the worker waits or has ended).
    bool idle()
    {
        return QTest::qWaitFor([&] { return !console->busyGet(); }, 5000);
    }

    int cursorAt() const { return console->debugEditorGet()->textCursor().position(); }

    bool ended() const { return console->debugThreadGet() != nullptr && console->debugThreadGet()->isFinished(); }

    // Whether a transcript line reads so (colour mark included); waits for queued output.
    bool shown(const std::string& line)
    {
        return QTest::qWaitFor(
            [&] {
                const std::vector<std::string> lines = linesAll(console);
                return std::find(lines.begin(), lines.end(), line) != lines.end();
            },
            2000);
    }

    std::string transcript() const
    {
        std::string all;
        for (const std::string& line : linesAll(console)) all += line + "\n";
        return all;
    }

    // Whether the console's context has the variable (read with the engine token).
    bool variableExists(const std::u16string& nameUpper) const
    {
        localEngineToken::holder reading;
        return console->contextGet()->varGetPointerOrNullByVarName(nameUpper, nameUpper) != nullptr;
    }
};

std::string stateText(localReturnStateType state) { return u8(localString::returnStateAsString(state)); }

} // namespace

TEST_F(ConsoleDebug, StepsThroughAProgramWhileALineChangesAVariable)
{
    typed("debug " + programFile("a = 1;\nb = a + 1;\n? b;"));
    EXPECT_TRUE(console->busyGet()); // until the worker waits
    ASSERT_TRUE(idle());
    ASSERT_NE(console->debugEditorGet(), nullptr);
    EXPECT_EQ(console->debugEditorGet()->toPlainText(), QStringLiteral("a = 1;\nb = a + 1;\n? b;"));
    EXPECT_EQ(linesLast(console, 1).back(), promptLine);
    EXPECT_EQ(cursorAt(), 0);
    typed("step");
    ASSERT_TRUE(idle());
    EXPECT_EQ(cursorAt(), 7);
    typed("a = 10"); // runs while the worker waits
    EXPECT_FALSE(console->busyGet());
    typed("step");
    ASSERT_TRUE(idle());
    EXPECT_EQ(cursorAt(), 18);
    EXPECT_FALSE(ended());
    typed("step");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(shown("g|11")) << transcript();
    EXPECT_EQ(cursorAt(), 18); // the program's own final RETURN is not shown
    EXPECT_EQ(linesLast(console, 1).back(), promptLine);
}

TEST_F(ConsoleDebug, LinesTypedWhileTheWorkerRunsAreIgnored)
{
    typed("debug " + programFile("a = 1;\n? a;"));
    ASSERT_TRUE(idle());
    typed("step");
    EXPECT_TRUE(console->busyGet()); // until the worker waits again
    typed("ignored = 5");
    EXPECT_EQ(inputGet(console), QString());
    ASSERT_TRUE(idle());
    typed("step");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(variableExists(u"IGNORED"));
    EXPECT_TRUE(variableExists(u"A"));
}

TEST_F(ConsoleDebug, DebugWithoutAFileOrWithAMissingOneStartsNothing)
{
    struct refusal {
        std::string line;
        localReturnStateType state;
    };
    const refusal refusals[] = {{"debug", localReturnStateSyntax},
                                {"debug    ", localReturnStateSyntax},
                                {"debug missing.prg", localReturnStateFileNotFound}};
    for (const refusal& r : refusals) {
        typed(r.line);
        EXPECT_FALSE(console->busyGet()) << r.line;
        EXPECT_EQ(console->debugThreadGet(), nullptr) << r.line;
        EXPECT_EQ(console->debugEditorGet(), nullptr) << r.line;
        const std::vector<std::string> last = linesLast(console, 3);
        EXPECT_EQ(last[0], "g|Error! ") << r.line;
        EXPECT_EQ(last[1], "g|" + stateText(r.state) + " func: commandDebug file: localConsole line: N") << r.line;
        EXPECT_EQ(last[2], promptLine) << r.line;
    }
}

TEST_F(ConsoleDebug, ASecondDebugIsRefusedWhileOneRuns)
{
    const std::string name = programFile("a = 1;");
    typed("debug " + name);
    ASSERT_TRUE(idle());
    MyThread* first = console->debugThreadGet();
    QPlainTextEdit* editor = console->debugEditorGet();
    typed("debug " + name);
    EXPECT_FALSE(console->busyGet());
    EXPECT_EQ(console->debugThreadGet(), first);
    EXPECT_EQ(console->debugEditorGet(), editor);
    const std::vector<std::string> last = linesLast(console, 3);
    EXPECT_EQ(last[0], "g|Error! ");
    EXPECT_EQ(last[1], "g|Уже отлаживается программа: закройте её окно, чтобы начать новую отладку. func: "
                       "commandDebug file: localConsole line: N");
    EXPECT_TRUE(first->waiting());
}

TEST_F(ConsoleDebug, ClosingTheSourceWindowEndsTheRunQuietly)
{
    // Stopped inside a call: the call and the assignment around it end without a word.
    typed("debug " + programFile("FUNCTION f() x = 1; RETURN 2; ENDFUNCTION;\ny = f();"));
    ASSERT_TRUE(idle());
    typed("step");
    ASSERT_TRUE(idle());
    EXPECT_EQ(cursorAt(), 13); // x = 1, inside f
    MyThread* run = console->debugThreadGet();
    const int blocks = console->document()->blockCount();
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerYes)}; // the exit question
        console->debugEditorGet()->window()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 5000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(console->debugEditorGet(), nullptr);
    EXPECT_EQ(console->document()->blockCount(), blocks) << transcript();
    EXPECT_FALSE(variableExists(u"X"));
    EXPECT_FALSE(variableExists(u"Y"));
    typed("step"); // nothing waits: the step is lost, the prompt comes back
    EXPECT_FALSE(console->busyGet());
}

TEST_F(ConsoleDebug, ClosingTheConsoleJoinsTheWaitingWorker)
{
    typed("debug " + programFile("a = 1;\nb = 2;"));
    ASSERT_TRUE(idle());
    QPointer<MyThread> run = console->debugThreadGet();
    QSignalSpy finished(run.data(), &QThread::finished);
    ASSERT_TRUE(run->waiting());
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerYes)}; // the exit question
        window->close();
        widgetTest::deferredDeletesRun();
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(run.isNull()); // joined and deleted with the console
}

TEST_F(ConsoleDebug, AMessageBoxOfTheDebuggedProgramIsAnsweredOnTheGuiThread)
{
    QThread* answeredOn = nullptr;
    bool busyMeanwhile = false;
    scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
        answeredOn = QThread::currentThread();
        busyMeanwhile = console->busyGet();
        typed("typed = 1"); // the worker runs: ignored
        EXPECT_EQ(request.text, u"from the program");
        return localDialogSeam::answerOk;
    })};
    typed("debug " + programFile("MESSAGEBOX(\"from the program\");"));
    ASSERT_TRUE(idle());
    typed("step");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    EXPECT_EQ(answeredOn, qApp->thread());
    EXPECT_TRUE(busyMeanwhile);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(variableExists(u"TYPED"));
}

TEST_F(ConsoleDebug, AFunctionLeftByTheDebuggedProgramRunsWithoutPausing)
{
    typed("debug " + programFile("FUNCTION twice(n) RETURN n * 2; ENDFUNCTION;\n? 1;"));
    ASSERT_TRUE(idle());
    const int shownAt = cursorAt();
    typed("step");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    ASSERT_TRUE(idle());
    typed("? twice(21)");
    EXPECT_FALSE(console->busyGet());
    EXPECT_TRUE(shown("g|42")) << transcript();
    EXPECT_EQ(cursorAt(), shownAt); // nothing reported
}

TEST_F(ConsoleDebug, FailuresEndTheRunWithTheirStateAndQuitEndsItQuietly)
{
    struct ending {
        const char* program;
        int steps;                 // STEPs before the run ends
        const char* stateLineHead; // the worker's last line, or null when it prints none
    };
    const std::string compileError = "g|" + stateText(localReturnStateSyntax) + " func: call";
    const std::string divisionByZero = "g|" + stateText(localReturnStateDivisionByZero) + " func: call";
    const ending endings[] = {
        {"a = ;", 0, compileError.c_str()}, {"a = 1 / 0;", 1, divisionByZero.c_str()}, {"QUIT;\n? 2;", 1, nullptr}};
    for (const ending& e : endings) {
        const size_t before = transcript().size();
        typed("debug " + programFile(e.program));
        for (int i = 0; i < e.steps; ++i) {
            ASSERT_TRUE(idle()) << e.program;
            typed("step");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000)) << e.program;
        ASSERT_TRUE(idle());
        QCoreApplication::processEvents();
        const std::string all = transcript().substr(before);
        if (e.stateLineHead != nullptr)
            EXPECT_NE(all.find(e.stateLineHead), std::string::npos) << all;
        else
            EXPECT_EQ(all.find("func: call"), std::string::npos) << all;
        EXPECT_EQ(all.find("g|2\n"), std::string::npos) << all;
        EXPECT_EQ(all.find("Good bye!"), std::string::npos) << all; // the program's QUIT ends its run only
        EXPECT_NE(console->debugEditorGet(), nullptr) << e.program; // the source window stays
        EXPECT_FALSE(window.isNull());
    }
}

// Stop (Ctrl+Break) ends a debugged run waiting for its step: what ran stays, nothing more runs.
TEST_F(ConsoleDebug, StopEndsTheRunWaitingForAStep)
{
    typed("debug " + programFile("a = 1;\nb = 2;\nc = 3;"));
    ASSERT_TRUE(idle());
    typed("step");
    ASSERT_TRUE(idle());
    keyPress(console, Qt::Key_Cancel, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(variableExists(u"A"));
    EXPECT_FALSE(variableExists(u"B"));
    typed("? 1 + 1");
    EXPECT_TRUE(shown("g|2")) << transcript();
}
