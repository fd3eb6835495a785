// External connectors start-up: one call per connector.
#include "connectors/localConnectorsInstall.h"

#include "connectors/builtinsNetwork.h"
#include "connectors/localClassV77.h"
#include "engine/builtins/builtins.h"

void localConnectorsInstall()
{
    localBuiltinTable::topicAdd(builtinsRegisterNetwork);
    localClassV77::loadableAdd();
}
