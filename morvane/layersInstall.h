// The layers that morvane plugs in behind the library's doors at start-up.
#pragma once

// Installs every layer, one line each; call once after the QApplication exists.
void layersInstall();
