// The Stop command in tarvik's console, offscreen: a runaway command stopped by each Stop key
// while the window paints, what was typed meanwhile dropped, the variables kept; a close of the
// window during a command asks to stop it and then closes with a working exit question.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "base/localInterrupt.h"
#include "support/consoleTestSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/localProgramRun.h"

using namespace consoleTest;
using widgetTest::scriptedRecorder;

namespace {

const std::string interruptedLine = "g|" + shellTest::stateText(localReturnStateInterrupted);

class ConsoleStop : public consoleFixture {
protected:
    void SetUp() override
    {
        consoleFixture::SetUp();
        textTest::fileBytesPut(folder / "spin.prg", "x = 1; WHILE TRUE DO x = x + 1; ENDDO;");
    }

    // Enters the line with the steps due at their milliseconds into the run.
    void enterWith(const QString& line, const std::vector<std::pair<int, std::function<void()>>>& steps)
    {
        for (const auto& step : steps) QTimer::singleShot(step.first, console, step.second);
        enter(console, line);
    }

    bool printed(const std::string& line) const
    {
        const std::vector<std::string> lines = linesAll(console);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// A close as the window system asks for it (its button): through the native window, which
// hands the widget a spontaneous close.
void windowSystemClose(QWidget* widget)
{
    QCloseEvent close;
    QApplication::sendEvent(widget->windowHandle(), &close);
}

struct stopKeyCase {
    const char* title;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeKey; // what X sends: Ctrl+Pause comes as the Break keysym, with no Qt key
};

const stopKeyCase stopKeys[] = {
    {"CtrlPause", Qt::Key_Pause, Qt::ControlModifier, 0},
    {"CtrlBreak", Qt::Key_Cancel, Qt::ControlModifier, 0},
    {"CtrlPauseAsXSendsIt", 0, Qt::ControlModifier, 0xff6b},
    {"EscAtTheBusyPrompt", Qt::Key_Escape, Qt::NoModifier, 0},
};

class ConsoleStopKeys : public ConsoleStop, public testing::WithParamInterface<stopKeyCase> {};

TEST_P(ConsoleStopKeys, stopARunawayProgramDroppingWhatWasTypedMeanwhile)
{
    const stopKeyCase& c = GetParam();
    bool busyWhenStopped = false;
    // Stopped once the loop has surely gone round (a loaded machine may take long to start it).
    enterWith(QStringLiteral("do spin.prg"), {{300,
                                               [&] {
                                                   enter(console, QStringLiteral("? 5"));
                                                   keyPress(console, Qt::Key_F2);
                                                   busyWhenStopped = console->busyGet();
                                                   QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, 0,
                                                                   c.nativeKey, 0);
                                                   QApplication::sendEvent(console, &press);
                                               }}});
    EXPECT_TRUE(busyWhenStopped);
    EXPECT_FALSE(console->busyGet());
    EXPECT_TRUE(printed("g|Error " + shellTest::stateText(localReturnStateInterrupted))) << ::testing::PrintToString(linesAll(console));
    EXPECT_EQ(linesLast(console, 1), std::vector<std::string>({promptLine}));
    QCoreApplication::processEvents(); // nothing typed during the run comes back now
    EXPECT_FALSE(printed("g|5"));
    EXPECT_EQ(console->historyGet(), QList<QString>({QStringLiteral("do spin.prg")}));
    enter(console, QStringLiteral("? 1+1"));
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"g|2", promptLine}));
    enter(console, QStringLiteral("? x > 1"));
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"g|ИСТИНА", promptLine}));
}

INSTANTIATE_TEST_SUITE_P(eachKey, ConsoleStopKeys, testing::ValuesIn(stopKeys),
                         [](const testing::TestParamInfo<stopKeyCase>& info) { return info.param.title; });

TEST_F(ConsoleStop, theWindowPaintsWhileACommandRuns)
{
    bool started = false;
    int paintedWhileBusy = 0;
    struct paintCount : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) seen();
            return false;
        }
    } watcher;
    watcher.seen = [&] {
        if (started && console->busyGet()) ++paintedWhileBusy;
    };
    console->viewport()->installEventFilter(&watcher);
    enterWith(QStringLiteral("do spin.prg"), {{50,
                                               [&] {
                                                   started = true;
                                                   console->viewport()->update();
                                               }},
                                              {250, [&] { localProgramRun::stop(); }}});
    console->viewport()->removeEventFilter(&watcher);
    EXPECT_GT(paintedWhileBusy, 0);
}

// A close asked for by the window system while a command runs: the question to stop it, then
// the exit question once the command has ended, which takes keys (a modal dialog stands in for
// the real box and is typed into).
TEST_F(ConsoleStop, aCloseDuringACommandStopsItThenAsksWithAWorkingQuestion)
{
    QString typedIntoTheQuestion;
    scriptedRecorder recorder{
        localDialogScripted::button(localDialogSeam::answerYes),
        localDialogScripted::run([&](const localDialogRequest&) {
            QDialog box(window);
            auto* field = new QLineEdit(&box);
            (new QVBoxLayout(&box))->addWidget(field);
            box.setModal(true);
            box.show();
            field->setFocus();
            type(field, QStringLiteral("ok"));
            typedIntoTheQuestion = field->text();
            return localDialogSeam::answerYes;
        }),
    };
    enterWith(QStringLiteral("do spin.prg"), {{60, [&] {
                                                   windowSystemClose(window);
                                               }}});
    EXPECT_TRUE(printed("g|Error " + shellTest::stateText(localReturnStateInterrupted)));
    EXPECT_TRUE(window->isVisible()); // closed once the command is over, not under it
    for (int i = 0; i < 10 && window && window->isVisible(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(recorder.shown[1].text, u"Вы уверены, что хотите выйти?");
    EXPECT_EQ(typedIntoTheQuestion, QStringLiteral("ok"));
    EXPECT_TRUE(!window || !window->isVisible());
}

// Asked "no", the close is forgotten and the command goes on until stopped.
TEST_F(ConsoleStop, aCloseRefusedLeavesTheCommandRunning)
{
    scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerNo)};
    bool runningAfterTheAnswer = false;
    enterWith(QStringLiteral("do spin.prg"), {{60,
                                               [&] {
                                                   windowSystemClose(window);
                                               }},
                                              {200,
                                               [&] {
                                                   runningAfterTheAnswer = console->busyGet();
                                                   localProgramRun::stop();
                                               }}});
    EXPECT_TRUE(runningAfterTheAnswer);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(recorder.shown.size(), 1u);
}

} // namespace
