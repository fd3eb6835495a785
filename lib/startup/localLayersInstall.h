// Start-up of the GUI programs: puts every layer above the engine behind the doors of the
// layers below it. Call once on the GUI thread after the QApplication exists.
#pragma once

void localLayersInstall();
