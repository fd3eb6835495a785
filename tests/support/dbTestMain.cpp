// Main of the database layer's test binaries, which link no Qt Widgets or Gui: a
// QCoreApplication, the layer installed, stand-ins behind the widgets' door for the script
// methods that open windows (each builds nothing: state 28), a recorder under every test
// that fails on any dialog request the test did not script, and the global context.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "database/localDatabaseInstall.h"
#include "database/localDbWidgetsHooks.h"
#include "engine/localContextUTF8.h"
#include "support/dialogRecorder.h"

namespace {

bool nothingBuilt(localReturnStateType& state)
{
    state = localReturnStateObjectCreate;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    localDatabaseInstall();
    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    hooks.testWindowByVariant = [](localReturnStateType& state, int) { return nothingBuilt(state); };
    hooks.browseFromSettings = [](localReturnStateType& state, localValueList*) { return nothingBuilt(state); };
    hooks.treeShow = [](localReturnStateType& state, localDataBase*) { return nothingBuilt(state); };
    testDialogRecorder recorder; // beneath the recorders that tests install
    localContextUTF8* global = new localContextUTF8();
    const int result = RUN_ALL_TESTS();
    delete global;
    return result;
}
