// localConsole's side of the step debugger: DEBUG starts a worker (MyThread) on a program
// and opens its source window, STEP lets the waiting worker go on, and the worker's reports
// move the source window's cursor. One run at a time; the console waits for its end.
#include <QGuiApplication>
#include <QScreen>
#include <iostream>

#include "MyThread.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "localConsole.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVCL.h"

namespace {

constexpr int joinMilliseconds = 5000;

std::string traceSuffix(const char* func, int line)
{
    return std::string(" func: ") + func + " file: localConsole line: " + std::to_string(line);
}

void errorPrint(const std::string& text, const char* func, int line)
{
    std::cout << "Error! " << std::endl << text << traceSuffix(func, line) << std::endl;
}

} // namespace

// A worker that did not end keeps the context it runs in.
localConsole::~localConsole()
{
    if (debugThreadEnd() && context != localContextUTF8::globalContext) delete context;
}

bool localConsole::debugRunning() const { return debugThread != nullptr && !debugThread->isFinished(); }

bool localConsole::debugThreadEnd()
{
    if (debugThread == nullptr) return true;
    debugThread->stop();
    if (!debugThread->join(joinMilliseconds)) {
        std::cout << "Отлаживаемая программа не остановилась; она закончится вместе с процессом."
                  << traceSuffix("debugThreadEnd", __LINE__) << std::endl;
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

    localVclWidgetEditor* editor = new localVclWidgetEditor();
    editor->setPlainText(QString::fromStdU16String(programText));
    debugEditor = editor;
    MyThread* run = debugThread;
    connect(editor, &QObject::destroyed, run, [run] { run->stop(); }); // its window closed: the run ends
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    editor->resize(screen.width() / 2, screen.height() * 95 / 100);
    QWidget* window = localVCL::showWidgetTitled(editor, fileName, false);
    window->move(screen.width() / 2, 10);

    debugThread->start(QThread::InheritPriority);
    ++debugRunsStarted;
    setFocus(Qt::OtherFocusReason);
    activateWindow();
}

// STEP: the waiting worker goes on; the console stays busy until it waits again or ends.
// Without a waiting worker the step is lost.
void localConsole::commandStep(const std::u16string& command)
{
    const bool released = debugThread != nullptr && debugThread->waiting();
    emit commandToThread(command);
    if (!released) promptModeSet(false);
}

void localConsole::debugWaits()
{
    if (busy) promptModeSet(false);
}

// The source window's cursor to the node's place, nothing selected; a closed window is
// left alone.
void localConsole::operChangedSlot(const localOperatorCompiled* node)
{
    if (debugEditor.isNull() || node == nullptr) return;
    QTextCursor cursor = debugEditor->textCursor();
    cursor.setPosition(static_cast<int>(node->position), QTextCursor::MoveAnchor);
    debugEditor->setTextCursor(cursor);
}

void localConsole::fromThread(std::u16string* text)
{
    std::cout << u8(*text) << " fromThread" << traceSuffix("fromThread", __LINE__) << std::endl;
}

void localConsole::fromThreadAsQString(QString text)
{
    std::cout << text.toStdString() << " fromThreadAsQString" << traceSuffix("fromThreadAsQString", __LINE__)
              << std::endl;
}
