// Widget set start-up: puts the graphical front end behind the doors of the lower
// layers (the real dialogs of the seam, the wait cursor, the graphical built-ins).
// Call once on the GUI thread after the QApplication exists.
#pragma once

void localWidgetsInstall();
