// The data file of a run: the SQLite file that "dbMain" and the DATABASE objects open when
// nothing else is named. Qt build only (an application property holds it).
#pragma once
#ifdef LOCAL_QT
#include <QString>

// The stored name while its file exists, else the default "../lib/Holvind200215.sqlite"
// when it exists, else the name asked for through the dialog seam (the default when
// cancelled); stored in the application property "dataFileName". Prints the default's line.
QString localDataFileNameGet();
#endif
