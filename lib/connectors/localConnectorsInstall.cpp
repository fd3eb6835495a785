// External connectors start-up: one call per door the connectors use.
#include "connectors/localConnectorsInstall.h"

#include "connectors/builtinsNetwork.h"
#include "engine/builtins/builtins.h"

void localConnectorsInstall() { localBuiltinTable::topicAdd(builtinsRegisterNetwork); }
