// Database widgets start-up: the hooks the DATABASE classes call to open windows.
#include "dbWidgets/localDbWidgetsInstall.h"

#include "database/localDbWidgetsHooks.h"
#include "dbWidgets/localDbTree.h"

void localDbWidgetsInstall()
{
    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    hooks.treeShow = localDbTreeShow;
}
