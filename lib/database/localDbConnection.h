// Opening SQLite files on named connections without ever creating one: the login texts
// read from "localDb.ini" beside the program, the open that refuses a missing file or one
// that is no SQLite database with its failure box, and the process-wide "dbMain". GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <string>

namespace localDbConnection {

// Host, user and password of every connection the layer opens (SQLite ignores them).
// Never printed.
struct login_t {
    QString host;
    QString user;
    QString password;
};

// The login of "localDb.ini" in folder: a typed JSON value list whose string elements
// "host", "user" and "password" give the three texts; a missing file or element, or one
// that is no string, gives an empty text.
login_t loginRead(const std::u16string& folder);
// loginRead of the program's folder, the user's settings folder or the installed template.
login_t login();

// The name db gets for fileName: a "file:" URI with mode=rw, so that opening never
// creates the file.
QString uriOf(const QString& fileName);

// Opens db on fileName (kept as it is when already open on that file) with the login. A
// file that does not exist, is no regular file (a pipe, a device, a folder), does not open
// or is no SQLite database shows the critical box
// "Ошибка открытия базы" titled title, leaves db closed and without a file (so that nothing
// opens it until a later fileOpen succeeds), and gives false.
bool fileOpen(QSqlDatabase& db, const QString& fileName, const QString& title);

// db opened when it is closed and has a file; a connection without one (never opened, or
// whose open failed) stays closed, since SQLite makes an empty name a private temporary
// database where writes report success and vanish. True when db is open.
bool open(QSqlDatabase& db);
// The registered connection of that name, opened as open() does (an invalid handle for an
// unregistered name). Every use of a connection by name goes through here.
QSqlDatabase database(const QString& name);

// Makes the connection read the schema again when another connection changed it, so that
// a statement prepared next sees the table's columns as they are now (Qt's driver reads a
// result's columns wrongly, or crashes, when a column appears between prepare and step).
void schemaRefresh(const QSqlDatabase& db);

// The connection "dbMain", registered with the QSQLITE driver on first use.
QSqlDatabase mainGet();

} // namespace localDbConnection
