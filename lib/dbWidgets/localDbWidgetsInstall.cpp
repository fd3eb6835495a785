// Database widgets start-up: the layer's pictures and the hooks the DATABASE classes and
// localDb call to open windows.
#include "dbWidgets/localDbWidgetsInstall.h"

#include <QtGlobal>

#include "database/localDbWidgetsHooks.h"
#include "dbWidgets/localDbDialogWindows.h"
#include "dbWidgets/localDbTree.h"
#include "dbWidgets/localDbtBrowseTestWindows.h"
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void resourcesInit() { Q_INIT_RESOURCE(dbWidgets); }

namespace {

// A builder that built nothing is an object that could not be made.
bool built(localReturnStateType& state, bool done)
{
    if (!done) state = localReturnStateObjectCreate;
    return done;
}

bool testWindowByVariant(localReturnStateType& state, int variant) { return built(state, test10(variant)); }

bool browseFromSettings(localReturnStateType& state, localValueList* settings)
{
    return built(state, newLocalDbtBrowseWidget200123(settings));
}

} // namespace

void localDbWidgetsInstall()
{
    resourcesInit();
    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    hooks.testWindowByVariant = testWindowByVariant;
    hooks.browseFromSettings = browseFromSettings;
    hooks.treeShow = localDbTreeShow;
    hooks.tableChoose = localDbTableChoose;
    hooks.recordEdit = localDbRecordEdit;
}
