// localConsole: the output pane, the input line and start-up of tarvik's console.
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

// Runs the typed line as one statement; QUIT closes the window (which asks first).
void localConsole::lineRun()
{
    const std::u16string text = line->text().toStdU16String();
    line->clear();
    output->appendPlainText(QString::fromStdU16String(text));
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
