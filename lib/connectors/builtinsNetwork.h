// The network built-in NETWORKREQUESTEXECSYNC of the graphical programs, a topic that
// replaces the engine's notice (installed by localConnectorsInstall).
#pragma once

class localBuiltinTable;

void builtinsRegisterNetwork(localBuiltinTable& table);
