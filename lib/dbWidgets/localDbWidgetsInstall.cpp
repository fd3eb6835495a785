// Database widgets start-up: the layer's pictures and the hooks the DATABASE classes call
// to open windows.
#include "dbWidgets/localDbWidgetsInstall.h"

#include <QtGlobal>

#include "database/localDbWidgetsHooks.h"
#include "dbWidgets/localDbTree.h"

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void resourcesInit() { Q_INIT_RESOURCE(dbWidgets); }

void localDbWidgetsInstall()
{
    resourcesInit();
    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    hooks.treeShow = localDbTreeShow;
}
