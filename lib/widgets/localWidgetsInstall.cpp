// Widget set start-up: the hand-off to the GUI thread, the real dialogs behind the seam,
// the wait cursor, the resources and built-in pictures, the font substitutions, the
// graphical built-ins, the value choosers and the editor of EDIT COMMAND.
#include "widgets/localWidgetsInstall.h"

#include <QApplication>
#include <QThread>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "engine/builtins/builtins.h"
#include "platform/launcher.h"
#include "values/localUiHooks.h"
#include "widgets/builtinsWidgets.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/grid/valueTableTestWindows.h"
#include "widgets/localDialogsQt.h"
#include "widgets/localGuiThreadHandOff.h"
#include "widgets/localVCL.h"
#include "widgets/localValueChoosersQt.h"

namespace {

// The wait cursor, on the GUI thread only; an "off" matches an earlier "on".
void waitCursor(bool on)
{
    thread_local int shown = 0;
    if (on) {
        if (!localVCL::guiThreadIs()) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++shown;
    } else if (shown > 0) {
        QApplication::restoreOverrideCursor();
        --shown;
    }
}

// EDIT COMMAND: the built-in editor on the file in the named code page; it shows itself
// and belongs to its window. Off the GUI thread (a program being debugged) no widget may
// be built there: the external editor of the launcher opens the file instead.
void editorOpen(const std::u16string& fileName, const std::u16string& codePage)
{
    if (localVCL::guiThreadIs())
        new localVclWidgetEditor(fileName, localString::codePageByName(codePage));
    else
        localLauncher::fileEdit(localStd::fileNameAsStdStringForOsOperations(fileName));
}

} // namespace

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void resourcesInit() { Q_INIT_RESOURCE(widgets); }

void localWidgetsInstall()
{
    resourcesInit();
    localVCL::picturesLoad();
    localVCL::fontSubstitutionsInstall();
    localGuiThreadHandOff::install();
    localDialogSeam::handlerSet(localDialogsQt::handle);
    localUiHooks::get().waitCursor = waitCursor;
    localUiHooks::get().editorOpen = editorOpen;
    localValueChoosersQt::install();
    valueTableGridsInstall();
    localBuiltinTable::topicAdd(builtinsRegisterWidgets);
}
