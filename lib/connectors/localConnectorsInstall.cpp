// Connectors start-up: one call per connector.
#include "connectors/localConnectorsInstall.h"

#include "connectors/localClassV77.h"

void localConnectorsInstall() { localClassV77::loadableAdd(); }
