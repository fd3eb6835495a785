// Table document start-up: registers TABLEDOCUMENT for the global context's initialisation
// and CLASSLOAD, and shows VALUETABLE SHOW in a sheet. Call once on the GUI thread after the
// QApplication exists and before the first context is made.
#pragma once

void localTableDocumentInstall();
