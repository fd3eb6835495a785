// localMdiMainWindow: the MDI area, the message panel with its input line, and the
// application properties that publish them.
#include "localMdiMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariant>
#include <iostream>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "startup/localProgramContext.h"

namespace {

QVariant addressOf(const void* p) { return QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(p))); }

} // namespace

localMdiMainWindow::localMdiMainWindow()
    : area(new QMdiArea()), panel(new QTextEdit()), line(new QLineEdit()), dock(new QDockWidget())
{
    setCentralWidget(area);
    panel->setReadOnly(true);
    QWidget* bottom = new QWidget();
    QVBoxLayout* layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(line);
    dock->setWidget(bottom);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    connect(line, &QLineEdit::returnPressed, this, &localMdiMainWindow::lineRun);
    qApp->setProperty("localMdiArea", addressOf(area));
    qApp->setProperty("localMessagePanel", addressOf(panel));
    line->setFocus();
}

void localMdiMainWindow::COUT(const QString& text)
{
    panel->append(text);
    dock->show();
}

void localMdiMainWindow::closeEvent(QCloseEvent* event) { event->accept(); }

// Runs the typed line as one statement in the context kept in "localGlobalContext".
void localMdiMainWindow::lineRun()
{
    localContextUTF8* context = programContextGet();
    const std::u16string text = line->text().toStdU16String();
    line->clear();
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    const bool ok = localInterpretatorUTF8::scanStringGetOperatorAndExec(state, text, position, context, false);
    if (state == localReturnStateQuit) {
        close();
        return;
    }
    if (!ok) std::cout << "Error " << u8(localString::returnStateAsString(state)) << std::endl;
}
