// Widget set start-up: puts the graphical front end behind the doors of the lower
// layers (the real message boxes of the dialog seam, the wait cursor of the UI hooks).
// Call once on the GUI thread after the QApplication exists.
#pragma once

void localWidgetsInstall();
