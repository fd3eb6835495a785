// localMainWindow: the exit question and the forms' own close questions.
#include "widgets/localMainWindow.h"

#include <QCloseEvent>
#include <QIcon>

#include "base/localDialogSeam.h"
#include "widgets/localProgramRun.h"

// A close passes at once when a signal ends the program; otherwise it needs a Yes and then the
// consent of each form found inside. Forms are known only by class name and asked through the
// meta-object, so this code needs no form header.
localMainWindow::localMainWindow() : QMainWindow(nullptr)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/logoMarn_3232.png")));
}

void localMainWindow::closeEvent(QCloseEvent* event)
{
    if (localProgramRun::endingBySignal()) { // SIGINT or SIGTERM: closed as asked, no question
        event->accept();
        return;
    }
    const int answer =
        localDialogSeam::question(u"Выход", u"Вы уверены, что хотите выйти?",
                                  localDialogSeam::answerYes | localDialogSeam::answerNo, localDialogSeam::answerNone);
    if (answer != localDialogSeam::answerYes) {
        event->ignore();
        return;
    }
    // A later refusal does not undo what earlier forms did when they agreed.
    for (QWidget* form : localFormsInside(this)) {
        if (!localFormCloseAgreed(form)) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

QList<QWidget*> localFormsInside(QWidget* widget)
{
    QList<QWidget*> forms;
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->inherits("localForm")) forms.append(child);
    return forms;
}

bool localFormCloseAgreed(QWidget* form)
{
    bool agreed = true;
    // The call fails when the form has no such invokable method; that counts as consent.
    if (!QMetaObject::invokeMethod(form, "closeEventBefor", Qt::DirectConnection, Q_RETURN_ARG(bool, agreed)))
        return true;
    return agreed;
}
