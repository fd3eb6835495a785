// External connectors start-up: installs what the connectors add behind the engine's
// doors (the network built-in through the built-in topics). Call once on the GUI thread
// at start-up, after the QApplication exists.
#pragma once

void localConnectorsInstall();
