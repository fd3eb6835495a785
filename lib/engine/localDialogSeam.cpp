// localDialogSeam: routes modal message boxes to Qt, or to an installed recorder.
#include "localDialogSeam.h"

#ifdef LOCAL_QT
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#endif

namespace {

#ifdef LOCAL_QT
// A person can answer only on the GUI thread of a QApplication on a real display.
bool guiAvailable()
{
    // The cast gives null both when no application object exists and when it is a plain
    // QCoreApplication, which cannot show widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
           platform != QLatin1String("minimalegl");
}

// Returns answerNone only when no box could be shown, which critical() reports as false.
int defaultShow(const localDialogRequest& request)
{
    if (!guiAvailable()) return localDialogSeam::answerNone;
    // Qt stacks override cursors, so this push needs the matching restore after exec().
    if (request.arrowCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Critical, QString::fromStdU16String(request.title),
                    QString::fromStdU16String(request.text), QMessageBox::NoButton);
    const int answer = box.exec();
    if (request.arrowCursor) QApplication::restoreOverrideCursor();
    // The box was shown, so a result equal to answerNone becomes answerOk and still counts as
    // answered.
    return answer != localDialogSeam::answerNone ? answer : localDialogSeam::answerOk;
}
#else
int defaultShow(const localDialogRequest&)
{
    return localDialogSeam::answerNone;
}
#endif

// Function-local, so that a fatal stop during static initialisation finds it.
localDialogSeam::handler_t& handler()
{
    static localDialogSeam::handler_t h = defaultShow;
    return h;
}

} // namespace

localDialogSeam::handler_t localDialogSeam::handlerSet(handler_t h)
{
    handler_t old = std::move(handler());
    // An empty handler reinstates defaultShow, so critical() can call the stored handler without
    // testing it.
    handler() = h ? std::move(h) : handler_t(defaultShow);
    return old;
}

bool localDialogSeam::critical(const std::u16string& title, const std::u16string& text, bool arrowCursor)
{
    localDialogRequest request;
    request.kind = localDialogRequest::kindCritical;
    request.title = title;
    request.text = text;
    request.arrowCursor = arrowCursor;
    return handler()(request) != answerNone;
}

// The installed handler captures this, so the recorder must stay at its address until its
// destructor puts the previous handler back. Nested recorders must end in reverse order.
localDialogRecorder::localDialogRecorder()
{
    previous = localDialogSeam::handlerSet([this](const localDialogRequest& request) {
        shown.push_back(request);
        // Scripted answers are used up front to back; with one queued, the second dialog already
        // gets answerOk.
        if (answers.empty()) return localDialogSeam::answerOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

localDialogRecorder::~localDialogRecorder()
{
    localDialogSeam::handlerSet(std::move(previous));
}
