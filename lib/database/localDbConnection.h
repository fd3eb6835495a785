// Opening data sources on named connections: SQLite files without ever creating one, and
// PostgreSQL servers named by "postgresql://[user@]host[:port]/database[?sslmode=...]"; the
// login texts and server passwords read from "localDb.ini" beside the program, the open that
// shows the failure box "Ошибка открытия базы", and the process-wide "dbMain". GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <string>
#include <vector>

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
// The string elements of those presentations in "localDb.ini" of folder, empty when missing.
QStringList iniTextsRead(const std::u16string& folder, const std::vector<std::u16string>& keys);
// The folder whose "localDb.ini" login() reads.
std::u16string iniFolder();
// The element "dataSource" of that "localDb.ini": the run's default data source (a file or
// a server text), or empty for the data file.
QString defaultSourceGet();

// A PostgreSQL server as a connection text names it. Times in milliseconds (0: none).
struct server_t {
    QString host; // a name, an address or a Unix socket folder
    int port = -1;
    QString user; // empty: libpq's default
    QString database;
    QString sslmode;
    int connectTimeout = 10; // seconds
    int lockTimeout = 5000;
    int statementTimeout = 0;
};
// The text as lines and boxes show it: a server text without any password in it.
QString sourceShown(const QString& text);
// True for a text that names a server ("postgresql://" or "postgres://").
bool serverTextIs(const QString& text);
// The server of "postgresql://[user@]host[:port]/database[?key=value&...]" (host may be a
// percent-encoded socket folder or the parameter host; parameters port, sslmode,
// connect_timeout, lock_timeout, statement_timeout); false with the reason for a password in
// the text, an unknown or malformed parameter, a bad port or no database.
bool serverParse(const QString& text, server_t& server, QString& reason);
// The text "postgresql://[user@]host[:port]/database[?sslmode=...]" of the server's host,
// port (none when not above 0), user, database and sslmode, each percent-encoded, so that
// serverParse gives them back.
QString serverTextMake(const server_t& server);
// The password of "localDb.ini" for host (its element "password:" + host), read only while
// the file is readable by its owner alone; empty otherwise (libpq then reads PGPASSWORD or
// ~/.pgpass). Never printed.
QString serverPasswordGet(const QString& host);
// Makes db a connection of that driver under its own name (a no-op when it is one already).
void driverSet(QSqlDatabase& db, const QString& driver);
// Opens db on the server the text names, with the session's lock and statement time
// limits, and password when not empty (else serverPasswordGet's); db already open on that
// server, user and options, and answering, is kept as it is. A text that does not parse, a
// missing driver or a refused connection shows the box "Ошибка открытия базы" with the text
// (never a password) and the driver's words, leaves db closed without a database (never
// retried on its own), and gives false.
bool serverOpen(QSqlDatabase& db, const QString& text, const QString& title, const QString& password = QString());
// serverOpen for a server text, else fileOpen.
bool sourceOpen(QSqlDatabase& db, const QString& text, const QString& title);

// The name db gets for fileName: a "file:" URI with mode=rw, so that opening never
// creates the file.
QString uriOf(const QString& fileName);

// Opens db on fileName (kept as it is when already open on that file) with the login, as a
// QSQLITE connection under its own name. A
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
