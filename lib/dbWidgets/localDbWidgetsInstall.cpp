// Database widgets start-up: the hooks the DATABASE classes call to open windows.
#include "dbWidgets/localDbWidgetsInstall.h"

#include "database/localDbWidgetsHooks.h"
#include "dbWidgets/localDbtBrowseTestWindows.h"
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"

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
    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    hooks.testWindowByVariant = testWindowByVariant;
    hooks.browseFromSettings = browseFromSettings;
}
