// A progress check on a connection: SQLite calls it while a statement runs, so that a long
// statement can be stopped (the program's Stop) and the windows repaint meanwhile. GUI thread.
#pragma once
#include <QSqlDatabase>

// Installs check on the connection's SQLite handle, called every few thousand steps of the
// statement running; true from it interrupts the statement, which then fails. Null removes
// it. False when the driver is no SQLite of this program's library (nothing installed).
bool localDbProgressCheckSet(const QSqlDatabase& db, bool (*check)());
