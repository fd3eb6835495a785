// localConsole: the output pane, the input line, the dispatcher of typed lines and start-up
// of tarvik's console.
#include "localConsole.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QVariant>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localVCL.h"

localConsole::localConsole() : output(new QPlainTextEdit()), line(new QLineEdit()), context(new localContextUTF8())
{
    output->setReadOnly(true);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addWidget(line);
    connect(line, &QLineEdit::returnPressed, this, &localConsole::lineRun);
    line->setFocus();
    resize(720, 480);
}

void localConsole::COUT(const QString& text) { output->appendPlainText(text); }

// Return: the typed line goes to cmdExec unless a command is still running.
void localConsole::lineRun()
{
    if (busy) return;
    const QString command = line->text().trimmed();
    line->clear();
    output->appendPlainText(command);
    promptModeSet(true);
    cmdExec(command);
}

void localConsole::promptModeSet(bool busyNow)
{
    busy = busyNow;
    line->setReadOnly(busyNow);
    line->setPlaceholderText(busyNow ? QStringLiteral("Wait!!!") : QString());
}

// The console's words that the step debugger adds; every other line is one statement.
// DEBUG and STEP match as whole words.
void localConsole::cmdExec(QString command)
{
    const std::u16string w = command.toStdU16String();
    unsigned position = 0;
    const std::u16string first =
        QString::fromStdU16String(localString::scanStringGetWordToken(w, position)).toUpper().toStdU16String();
    ++position; // past the word and one separating character
    if (first == u"DEBUG") {
        const unsigned runsBefore = debugRunsStarted;
        commandDebug(position < w.size() ? w.substr(position) : std::u16string());
        if (debugRunsStarted != runsBefore) return; // busy until the worker waits or ends
    } else if (first == u"STEP") {
        commandStep(w);
        if (debugRunning() && busy) return;
    } else {
        statementRun(w);
    }
    promptModeSet(false);
}

// One statement in the console's context, only with the engine token: while a debugged
// program runs the line is refused. QUIT closes the window (which asks first).
void localConsole::statementRun(const std::u16string& text)
{
    localEngineToken::tryHolder entry;
    if (!entry.taken) {
        std::cout << "Error! Выполняется отлаживаемая программа: строка не выполнена." << std::endl;
        return;
    }
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    const bool ok = localInterpretatorUTF8::scanStringGetOperatorAndExec(state, text, position, context, false);
    if (state == localReturnStateQuit) {
        window()->close();
        return;
    }
    if (!ok) std::cout << "Error " << u8(localString::returnStateAsString(state)) << std::endl;
}

void localConsole::startUp(localCoutBuffer* buffer)
{
    localConsole* console = new localConsole();
    qApp->setProperty("localGlobalContext",
                      QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(console->context))));
    QObject::connect(buffer, &localCoutBuffer::COUT, console, &localConsole::COUT);
    std::cout.rdbuf(buffer);
    std::cout << "This is the high-level language Lumra interpreter.\n"
              << "Интерпретатор языка Лумра.\n\n"
              << " Press F1 or input HELP command for brief manual\n"
              << " Press Ctrl+F1, Shift+F1, Alt+F1, or input MANUAL command for full manual\n"
              << " Input QUIT command for exit." << std::endl;
    if (localStd::cwdAsStdString() == localStd::binaryPathAsStdString()) {
        const std::u16string folder =
            localStd::binaryPathAsStdWString() + localStd::pathSeparatorAsStdWString + u"prgTest";
        if (localStd::cwdSet(folder)) std::cout << "CWD is set to  " << u8(folder) << std::endl;
    }
    QWidget* window = localVCL::showWidgetTitled(console, u"console()", false);
    window->activateWindow();
    console->line->setFocus();
    std::cout << std::endl;
}
