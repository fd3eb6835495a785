// The step debugger on the offscreen console: DEBUG, STEP and lines typed between steps,
// the busy console while the worker runs, refusals, closing the source window or the console
// mid-run, boxes of the debugged program answered on the GUI thread, and functions the
// debugged program leaves behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <fstream>
#include <iostream>

#include "MyThread.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "localConsole.h"
#include "support/widgetTestSupport.h"
#include "widgets/localCoutBuffer.h"

using widgetTest::scriptedRecorder;

namespace {

class ConsoleDebug : public testing::Test {
protected:
    QTemporaryDir folder;
    localCoutBuffer buffer;
    std::streambuf* entry = nullptr;
    localConsole* console = nullptr;

    void SetUp() override
    {
        console = new localConsole();
        QObject::connect(&buffer, &localCoutBuffer::COUT, console, &localConsole::COUT);
        entry = std::cout.rdbuf(&buffer);
    }

    void TearDown() override
    {
        delete console;
        std::cout.rdbuf(entry);
        for (QWidget* window : QApplication::topLevelWidgets()) delete window;
    }

    // A program file in the test's folder; its path as UTF-8.
    std::string programFile(const std::string& text, const std::string& name = "p.prg")
    {
        const std::string path = folder.path().toStdString() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Types the line into the console's input line and presses Return.
    void type(const QString& text)
    {
        QTest::keyClicks(console->lineGet(), text);
        QTest::keyClick(console->lineGet(), Qt::Key_Return);
    }

    // Waits until the console takes lines again (the worker waits or has ended).
    bool idle()
    {
        return QTest::qWaitFor([&] { return !console->busyGet(); }, 5000);
    }

    int cursorAt() const { return console->debugEditorGet()->textCursor().position(); }

    QStringList outputLines() const { return console->outputGet()->toPlainText().split(QLatin1Char('\n')); }

    bool ended() const { return console->debugThreadGet() != nullptr && console->debugThreadGet()->isFinished(); }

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
    type(QString::fromStdString("debug " + programFile("a = 1;\nb = a + 1;\n? b;")));
    ASSERT_TRUE(idle());
    ASSERT_NE(console->debugEditorGet(), nullptr);
    EXPECT_EQ(console->debugEditorGet()->toPlainText(), QStringLiteral("a = 1;\nb = a + 1;\n? b;"));
    EXPECT_EQ(cursorAt(), 0);
    type(QStringLiteral("step"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(cursorAt(), 7);
    type(QStringLiteral("a = 10")); // runs while the worker waits
    EXPECT_FALSE(console->busyGet());
    type(QStringLiteral("step"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(cursorAt(), 18);
    EXPECT_FALSE(ended());
    type(QStringLiteral("step"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return outputLines().contains(QStringLiteral("11")); }, 5000))
        << console->outputGet()->toPlainText().toStdString();
    EXPECT_EQ(cursorAt(), 18); // the program's own final RETURN is not shown
}

TEST_F(ConsoleDebug, LinesTypedWhileTheWorkerRunsAreIgnored)
{
    type(QString::fromStdString("debug " + programFile("a = 1;\n? a;")));
    ASSERT_TRUE(idle());
    type(QStringLiteral("step"));
    EXPECT_TRUE(console->busyGet()); // until the worker waits again
    type(QStringLiteral("ignored = 5"));
    EXPECT_TRUE(console->lineGet()->text().isEmpty() || console->lineGet()->isReadOnly());
    ASSERT_TRUE(idle());
    type(QStringLiteral("step"));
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
    const refusal refusals[] = {
        {"debug", localReturnStateSyntax},
        {"debug    ", localReturnStateSyntax},
        {"debug " + folder.path().toStdString() + "/missing.prg", localReturnStateFileNotFound}};
    for (const refusal& r : refusals) {
        console->outputGet()->clear();
        type(QString::fromStdString(r.line));
        EXPECT_FALSE(console->busyGet()) << r.line;
        EXPECT_EQ(console->debugThreadGet(), nullptr) << r.line;
        EXPECT_EQ(console->debugEditorGet(), nullptr) << r.line;
        const QStringList lines = outputLines();
        const int error = static_cast<int>(lines.indexOf(QStringLiteral("Error! ")));
        ASSERT_GE(error, 0) << r.line << ": " << lines.join('|').toStdString();
        ASSERT_LT(error + 1, lines.size());
        EXPECT_TRUE(lines[error + 1].startsWith(QString::fromStdString(stateText(r.state) + " func: commandDebug")))
            << lines[error + 1].toStdString();
    }
}

TEST_F(ConsoleDebug, ASecondDebugIsRefusedWhileOneRuns)
{
    const std::string path = programFile("a = 1;");
    type(QString::fromStdString("debug " + path));
    ASSERT_TRUE(idle());
    MyThread* first = console->debugThreadGet();
    localVclWidgetEditor* editor = console->debugEditorGet();
    type(QString::fromStdString("debug " + path));
    EXPECT_FALSE(console->busyGet());
    EXPECT_EQ(console->debugThreadGet(), first);
    EXPECT_EQ(console->debugEditorGet(), editor);
    EXPECT_TRUE(outputLines().join('|').contains(QStringLiteral("Error! |Уже отлаживается программа")));
    EXPECT_TRUE(first->waiting());
}

TEST_F(ConsoleDebug, ClosingTheSourceWindowEndsTheRunQuietly)
{
    // Stopped inside a call: the call and the assignment around it end without a word.
    type(QString::fromStdString("debug " + programFile("FUNCTION f() x = 1; RETURN 2; ENDFUNCTION;\ny = f();")));
    ASSERT_TRUE(idle());
    type(QStringLiteral("step"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(cursorAt(), 13); // x = 1, inside f
    MyThread* run = console->debugThreadGet();
    console->outputGet()->clear();
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerYes)}; // the exit question
        console->debugEditorGet()->window()->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isFinished(); }, 5000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(console->debugEditorGet(), nullptr);
    EXPECT_EQ(console->outputGet()->toPlainText(), QString());
    EXPECT_FALSE(variableExists(u"X"));
    EXPECT_FALSE(variableExists(u"Y"));
}

TEST_F(ConsoleDebug, ClosingTheConsoleJoinsTheWaitingWorker)
{
    type(QString::fromStdString("debug " + programFile("a = 1;\nb = 2;")));
    ASSERT_TRUE(idle());
    QPointer<MyThread> run = console->debugThreadGet();
    QSignalSpy finished(run.data(), &QThread::finished);
    ASSERT_TRUE(run->waiting());
    delete console;
    console = nullptr;
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(run.isNull()); // joined and deleted
}

TEST_F(ConsoleDebug, AMessageBoxOfTheDebuggedProgramIsAnsweredOnTheGuiThread)
{
    QThread* answeredOn = nullptr;
    bool busyMeanwhile = false;
    scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
        answeredOn = QThread::currentThread();
        busyMeanwhile = console->busyGet();
        type(QStringLiteral("typed = 1")); // the worker runs: ignored
        EXPECT_EQ(request.text, u"from the program");
        return localDialogSeam::answerOk;
    })};
    type(QString::fromStdString("debug " + programFile("MESSAGEBOX(\"from the program\");")));
    ASSERT_TRUE(idle());
    type(QStringLiteral("step"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    EXPECT_EQ(answeredOn, qApp->thread());
    EXPECT_TRUE(busyMeanwhile);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(variableExists(u"TYPED"));
}

TEST_F(ConsoleDebug, AFunctionLeftByTheDebuggedProgramRunsWithoutPausing)
{
    type(QString::fromStdString("debug " + programFile("FUNCTION twice(n) RETURN n * 2; ENDFUNCTION;\n? 1;")));
    ASSERT_TRUE(idle());
    const int shownAt = cursorAt();
    type(QStringLiteral("step"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000));
    ASSERT_TRUE(idle());
    type(QStringLiteral("? twice(21)"));
    EXPECT_FALSE(console->busyGet());
    EXPECT_TRUE(outputLines().contains(QStringLiteral("42"))) << console->outputGet()->toPlainText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(cursorAt(), shownAt); // nothing reported
}

TEST_F(ConsoleDebug, FailuresEndTheRunWithTheirStateAndQuitEndsItQuietly)
{
    struct ending {
        const char* program;
        int steps;                 // STEPs before the run ends
        const char* stateLineHead; // the worker's last line, or null when it prints none
    };
    const std::string compileError = stateText(localReturnStateSyntax) + " func: call";
    const std::string divisionByZero = stateText(localReturnStateDivisionByZero) + " func: call";
    const ending endings[] = {
        {"a = ;", 0, compileError.c_str()}, {"a = 1 / 0;", 1, divisionByZero.c_str()}, {"QUIT;\n? 2;", 1, nullptr}};
    for (const ending& e : endings) {
        console->outputGet()->clear();
        type(QString::fromStdString("debug " + programFile(e.program)));
        for (int i = 0; i < e.steps; ++i) {
            ASSERT_TRUE(idle()) << e.program;
            type(QStringLiteral("step"));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended(); }, 5000)) << e.program;
        ASSERT_TRUE(idle());
        QCoreApplication::processEvents();
        const QString output = console->outputGet()->toPlainText();
        if (e.stateLineHead != nullptr)
            EXPECT_TRUE(output.contains(QString::fromStdString(e.stateLineHead))) << output.toStdString();
        else
            EXPECT_FALSE(output.contains(QStringLiteral("func: call"))) << output.toStdString();
        EXPECT_FALSE(outputLines().contains(QStringLiteral("2")));
        EXPECT_NE(console->debugEditorGet(), nullptr) << e.program; // the source window stays
        EXPECT_FALSE(output.contains(QStringLiteral("Good bye!"))); // the program's QUIT ends its run only
    }
}
