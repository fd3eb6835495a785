// Widget set start-up: the real dialogs behind the seam, the wait cursor, the resources
// and built-in pictures, the font substitutions and the graphical built-ins.
#include "widgets/localWidgetsInstall.h"

#include <QApplication>
#include <QThread>

#include "base/localDialogSeam.h"
#include "engine/builtins/builtins.h"
#include "values/localUiHooks.h"
#include "widgets/builtinsWidgets.h"
#include "widgets/grid/valueTableTestWindows.h"
#include "widgets/localDialogsQt.h"
#include "widgets/localVCL.h"

namespace {

// True on the GUI thread of a QApplication.
bool onGuiThread()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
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

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void resourcesInit() { Q_INIT_RESOURCE(widgets); }

void localWidgetsInstall()
{
    resourcesInit();
    localVCL::picturesLoad();
    localVCL::fontSubstitutionsInstall();
    localDialogSeam::handlerSet(localDialogsQt::handle);
    localUiHooks::get().waitCursor = waitCursor;
    valueTableGridsInstall();
    localBuiltinTable::topicAdd(builtinsRegisterWidgets);
}
