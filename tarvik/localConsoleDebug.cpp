// localConsole's side of the step debugger: DEBUG starts a worker (MyThread) on a program
// and opens its source window, STEP lets the waiting worker go on, and the console stays
// busy until the worker waits again or ends. One run at a time; the console joins it.
#include <QPlainTextEdit>
#include <iostream>

#include "MyThread.h"
#include "base/localInterrupt.h"
#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "localConsole.h"
#include "localProcess.h"

namespace {

constexpr int joinMilliseconds = 5000;

void errorPrint(const std::string& text, const char* func, int line)
{
    std::cout << "Error! " << std::endl << text << localConsoleTrace(func, line) << std::endl;
}

} // namespace

bool localConsole::debugRunning() const { return debugThread != nullptr && !debugThread->isFinished(); }

bool localConsole::debugThreadEnd()
{
    if (debugThread == nullptr) return true;
    debugThread->stop();
    if (!debugThread->join(joinMilliseconds)) {
        std::cout << "Отлаживаемая программа не остановилась; она закончится вместе с процессом."
                  << localConsoleTrace("debugThreadEnd", __LINE__) << std::endl;
        debugThread = nullptr; // still running: left to the end of the process
        return false;
    }
    delete debugThread;
    debugThread = nullptr;
    return true;
}

// DEBUG file: reads the program (UTF-8), starts its worker, which waits before its first
// statement, and shows the text in a source window beside the console. Refused while an
// earlier run goes on.
void localConsole::commandDebug(std::u16string arguments)
{
    unsigned position = 0;
    localInterpretatorUTF8::scanStringSkipVoidChars(arguments, position);
    localReturnStateType state = localReturnStateOk;
    const std::u16string fileName = localInterpretatorUTF8::scanStringGetFilenameToken(state, arguments, position);
    if (fileName.empty()) {
        if (state == localReturnStateOk) state = localReturnStateSyntax;
        errorPrint(u8(localString::returnStateAsString(state)), "commandDebug", __LINE__);
        return;
    }
    if (debugRunning()) {
        errorPrint("Уже отлаживается программа: закройте её окно, чтобы начать новую отладку.", "commandDebug",
                   __LINE__);
        return;
    }
    std::u16string programText;
    if (!localString::readFromFile(state, fileName, programText, localString::possibleCodePageUtf8)) {
        errorPrint(u8(localString::returnStateAsString(state)), "commandDebug", __LINE__);
        return;
    }
    debugThreadEnd(); // the last run has ended: its thread goes
    debugThread = new MyThread(programText, context);
    connect(debugThread, &MyThread::toConsole, this, &localConsole::fromThread);
    connect(debugThread, &MyThread::operChanged, this, &localConsole::operChangedSlot);
    connect(debugThread, &MyThread::waitingStarted, this, &localConsole::debugWaits);
    connect(debugThread, &QThread::finished, this, &localConsole::debugWaits);
    connect(this, SIGNAL(commandToThread(std::u16string)), debugThread, SLOT(fromConsole(std::u16string)));

    debugEditor = localProcess::sourceWindowNew(fileName, programText);
    MyThread* run = debugThread;
    connect(debugEditor.data(), &QObject::destroyed, run, [run] { run->stop(); }); // its window closed: the run ends

    debugThread->start(QThread::InheritPriority);
    ++debugRunsStarted;
    setFocus(Qt::OtherFocusReason);
    window()->activateWindow();
}

// STEP: emits the line for the worker; without a waiting worker the step is lost.
bool localConsole::commandStep(const std::u16string& command)
{
    const bool released = debugThread != nullptr && debugThread->waiting();
    emit commandToThread(command);
    return released;
}

// The end of a DEBUG or STEP command: the normal prompt comes back.
void localConsole::debugWaits()
{
    if (!debugRunning()) localInterrupt::clear(); // a Stop the ended run did not see goes with it
    if (!busy) return;
    promptModeSet(false);
    promptInsert(false, std::u16string());
}
