// External connectors start-up: one call per connector.
#include "connectors/localConnectorsInstall.h"

#include "connectors/builtinsNetwork.h"
#include "connectors/localClassV77.h"
#include "engine/builtins/builtins.h"
#include "values/localClassDeclaration.h"

void localConnectorsInstall()
{
    localBuiltinTable::topicAdd(builtinsRegisterNetwork);
    localClassV77::getClassDeclaration()->guiThreadOnly = true; // its automation objects live there
    localClassV77::loadableAdd();
}
