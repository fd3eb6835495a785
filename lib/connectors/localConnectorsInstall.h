// External connectors start-up: makes the connector classes and built-ins known to the
// engine (the network built-in, the V77 class). Call once on the GUI thread at start-up,
// after the QApplication exists and before scripts run.
#pragma once

void localConnectorsInstall();
