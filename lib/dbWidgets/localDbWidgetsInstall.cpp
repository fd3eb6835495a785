// Database widgets start-up: the hooks the DATABASE classes call to open windows, and the
// layer's resources.
#include "dbWidgets/localDbWidgetsInstall.h"

#include <QtGlobal>

#include "database/localDbWidgetsHooks.h"
#include "dbWidgets/localDbTree.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void resourcesInit() { Q_INIT_RESOURCE(dbWidgets); }

void localDbWidgetsInstall()
{
    resourcesInit();
    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    hooks.treeShow = localDbTreeShow;
}
