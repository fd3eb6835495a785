// Connectors start-up: makes the connector classes and built-ins known to the engine.
// Call once on the GUI thread at start-up of the GUI programs, before scripts run.
#pragma once

void localConnectorsInstall();
