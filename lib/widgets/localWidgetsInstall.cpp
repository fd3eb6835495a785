// Widget set start-up: the real dialog handler and the wait cursor.
#include "widgets/localWidgetsInstall.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "base/localDialogSeam.h"
#include "values/localUiHooks.h"

namespace {

// True on the GUI thread of a QApplication.
bool onGuiThread()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

// A person can answer only on the GUI thread on a real display.
bool guiAvailable()
{
    if (!onGuiThread()) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
           platform != QLatin1String("minimalegl");
}

localDialogAnswer boxShow(const localDialogRequest& request)
{
    localDialogAnswer answer = localDialogSeam::answerDefault(request);
    if (request.kind != localDialogRequest::kindCritical || !guiAvailable()) return answer;
    if (request.arrowCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Critical, QString::fromStdU16String(request.title),
                    QString::fromStdU16String(request.text), QMessageBox::NoButton);
    const int button = box.exec();
    if (request.arrowCursor) QApplication::restoreOverrideCursor();
    answer.shown = true;
    answer.button = button != localDialogSeam::answerNone ? button : localDialogSeam::answerOk;
    return answer;
}

// The wait cursor, on the GUI thread only; an "off" matches an earlier "on".
void waitCursor(bool on)
{
    thread_local int shown = 0;
    if (on) {
        if (!onGuiThread()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++shown;
    } else if (shown > 0) {
        QApplication::restoreOverrideCursor();
        --shown;
    }
}

} // namespace

void localWidgetsInstall()
{
    localDialogSeam::handlerSet(boxShow);
    localUiHooks::get().waitCursor = waitCursor;
}
