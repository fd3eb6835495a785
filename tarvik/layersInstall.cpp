// The layers that tarvik plugs in at start-up: add a layer's install function here.
#include "layersInstall.h"

#include "widgets/localWidgetsInstall.h"

void layersInstall() { localWidgetsInstall(); }
