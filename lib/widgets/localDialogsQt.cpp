// The real dialogs behind the dialog seam, one short function per kind of request.
#include "widgets/localDialogsQt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <iostream>

#include "base/localString.h"
#include "widgets/localVCL.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// A request's title or label as the user reads it: its translation in the context
// "localDialogSeam", else as written. Requests carry the source text, which the headless
// handler prints whatever the locale.
QString shown(const std::u16string& s)
{
    return QCoreApplication::translate("localDialogSeam", QString::fromStdU16String(s).toUtf8().constData());
}

// The title a shown dialog takes: the user's words where the printed title is a name from
// the code, else the printed title, translated either way.
QString titleShown(const localDialogRequest& request)
{
    return shown(request.titleShown.empty() ? request.title : request.titleShown);
}

// Runs the box modally, under the arrow cursor when asked; the button pressed.
int boxExec(QMessageBox& box, bool arrowCursor)
{
    if (arrowCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int button = box.exec();
    if (arrowCursor) QApplication::restoreOverrideCursor();
    return button;
}

localDialogAnswer answerOf(int button)
{
    localDialogAnswer answer;
    answer.shown = true;
    answer.button = button;
    answer.accepted = button != localDialogSeam::answerNone && button != localDialogSeam::answerCancel;
    return answer;
}

localDialogAnswer criticalShow(const localDialogRequest& request)
{
    QMessageBox box(QMessageBox::Critical, titleShown(request), qs(request.text), QMessageBox::NoButton);
    const int button = boxExec(box, request.arrowCursor);
    return answerOf(button != localDialogSeam::answerNone ? button : localDialogSeam::answerOk);
}

// The timed information box: Information icon, Qt's own OK, a fixed-size dialog; with a
// detail text the size grip; seconds above 0 accept it at the first time-out.
localDialogAnswer informationShow(const localDialogRequest& request)
{
    QMessageBox box(QMessageBox::Information, titleShown(request), qs(request.text), QMessageBox::NoButton, nullptr,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (!request.detail.empty()) {
        box.setDetailedText(qs(request.detail));
        box.setSizeGripEnabled(true);
    }
    QTimer timer;
    if (request.seconds > 0) {
        QObject::connect(&timer, &QTimer::timeout, &box, &QMessageBox::accept);
        timer.start(static_cast<int>(std::min<qint64>(qint64(request.seconds) * 1000, INT_MAX)));
    }
    boxExec(box, request.arrowCursor);
    return answerOf(localDialogSeam::answerOk);
}

localDialogAnswer plainBoxShow(const localDialogRequest& request, QMessageBox::Icon icon)
{
    QMessageBox box(icon, titleShown(request), qs(request.text), QMessageBox::Ok);
    boxExec(box, request.arrowCursor);
    return answerOf(localDialogSeam::answerOk);
}

localDialogAnswer aboutShow(const localDialogRequest& request)
{
    QMessageBox::about(nullptr, titleShown(request), qs(request.text));
    return answerOf(localDialogSeam::answerOk);
}

localDialogAnswer questionShow(const localDialogRequest& request)
{
    QMessageBox box(QMessageBox::Question, titleShown(request), qs(request.text),
                    QMessageBox::StandardButtons(request.buttons));
    if (request.defaultButton != 0)
        box.setDefaultButton(static_cast<QMessageBox::StandardButton>(request.defaultButton));
    return answerOf(boxExec(box, request.arrowCursor));
}

// The file dialog, started on the request's selected filter; the answer names the one chosen.
localDialogAnswer fileNameShow(const localDialogRequest& request)
{
    QString selected = qs(request.selectedFilter);
    const QString name = request.kind == localDialogRequest::kindFileSave
                             ? QFileDialog::getSaveFileName(nullptr, titleShown(request), qs(request.directory),
                                                            qs(request.filter), &selected)
                             : QFileDialog::getOpenFileName(nullptr, titleShown(request), qs(request.directory),
                                                            qs(request.filter), &selected);
    localDialogAnswer answer;
    answer.shown = true;
    answer.text = name.toStdU16String();
    answer.filter = selected.toStdU16String();
    answer.accepted = !name.isEmpty();
    return answer;
}

localDialogAnswer integerShow(const localDialogRequest& request)
{
    bool ok = false;
    const int value = QInputDialog::getInt(nullptr, titleShown(request), shown(request.text), request.number,
                                           request.minimum, request.maximum, request.step, &ok);
    localDialogAnswer answer;
    answer.shown = true;
    answer.number = ok ? value : request.number;
    answer.accepted = ok;
    return answer;
}

localDialogAnswer execShow(const localDialogRequest& request)
{
    if (request.dialog == nullptr) return localDialogSeam::answerDefault(request);
    QDialog* dialog = static_cast<QDialog*>(request.dialog);
    if (!request.title.empty()) dialog->setWindowTitle(titleShown(request));
    const int code = dialog->exec();
    localDialogAnswer answer;
    answer.shown = true;
    answer.button = code;
    answer.accepted = code != 0;
    return answer;
}

} // namespace

bool localDialogsQt::displayAvailable()
{
    if (!localVCL::guiThreadIs()) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
           platform != QLatin1String("minimalegl");
}

localDialogAnswer localDialogsQt::handle(const localDialogRequest& request)
{
    return displayAvailable() ? show(request) : headless(request);
}

localDialogAnswer localDialogsQt::show(const localDialogRequest& request)
{
    switch (request.kind) {
    case localDialogRequest::kindCritical: return criticalShow(request);
    case localDialogRequest::kindInformation: return informationShow(request);
    case localDialogRequest::kindWarning: return plainBoxShow(request, QMessageBox::Warning);
    case localDialogRequest::kindAbout: return aboutShow(request);
    case localDialogRequest::kindQuestion: return questionShow(request);
    case localDialogRequest::kindFileOpen:
    case localDialogRequest::kindFileSave: return fileNameShow(request);
    case localDialogRequest::kindInteger: return integerShow(request);
    case localDialogRequest::kindExec: return execShow(request);
    case localDialogRequest::kindBeep: QApplication::beep(); return answerOf(localDialogSeam::answerNone);
    }
    return localDialogSeam::answerDefault(request);
}

localDialogAnswer localDialogsQt::headless(const localDialogRequest& request)
{
    localDialogAnswer answer = localDialogSeam::answerDefault(request);
    if (request.kind == localDialogRequest::kindBeep) return answer;
    std::cout << u8(request.title) << '\n' << u8(request.text) << std::endl;
    return answer; // not shown: callers may add their own line
}
