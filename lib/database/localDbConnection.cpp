// Opening SQLite files: the login from "localDb.ini", the URI that never creates a file,
// the check that the file is an SQLite database, its failure box, and "dbMain".
#include "database/localDbConnection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include "base/localStd.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "values/localValueList.h"

namespace localDbConnection {

namespace {

// The string element of that presentation, or an empty text.
QString elementText(localValueList& list, const std::u16string& presentation)
{
    // A number or a list under that name counts as missing, so a password of digits stored as a
    // number reads as empty.
    const localValueDescription* value = list.valueGetByPresentationAsPointer(presentation);
    if (value == nullptr || value->type != localValueDescription::typeString) return QString();
    return QString::fromStdU16String(value->wStr);
}

// The box of a file that did not open, with the error texts that tell why.
void failureShow(const QString& title, const QString& fileName, const QSqlError& error)
{
    localDbBox::critical(title, QStringLiteral("Ошибка открытия базы\n") + QStringLiteral("fileName = ") + fileName +
                                    QStringLiteral("\n") + QStringLiteral("databaseText() = ") + error.databaseText() +
                                    QStringLiteral("\n") + QStringLiteral("driverText()   = ") + error.driverText() +
                                    QStringLiteral("\n"));
}

// Opens db and checks that it is a database of its driver's engine; false, db closed, with
// the error that tells why.
bool sessionOpen(QSqlDatabase& db, QSqlError& error)
{
    if (!db.open()) {
        error = db.lastError();
        return false;
    }
    // For SQLite a successful open() proves little, since the file's content is not read until a
    // statement needs it. The session check must pass too before db counts as open.
    if (localDbDialect::of(db).sessionStart(db, error)) return true;
    db.close();
    return false;
}

} // namespace

login_t loginRead(const std::u16string& folder)
{
    // The order of the keys fixes the indexes used in the next line.
    const QStringList texts = iniTextsRead(folder, {u"host", u"user", u"password"});
    return {texts[0], texts[1], texts[2]};
}

QStringList iniTextsRead(const std::u16string& folder, const std::vector<std::u16string>& keys)
{
    // The result has one entry for each key, in key order, with or without the file. The callers
    // index it without checking its size.
    QStringList texts;
    const std::u16string path = folder + u"/localDb.ini";
    if (!localStd::fileExist(path)) {
        for (std::size_t i = 0; i < keys.size(); ++i) texts.append(QString());
        return texts;
    }
    localValueList* list = localValueList::getFromFile(path);
    localValueDescription holder; // lets the list go at the end, however getFromFile counted it
    holder.setVal(list, localValueList::getClassDeclaration());
    // A count above 1 means a link besides the holder's. It is given back here so that the list
    // goes with holder; giving back the only link would end the list before the loop below reads
    // it.
    if (list->linkCounter > 1) {
        void* object = list;
        localValueList::classImplementationLinkCounterFunction(object, -1);
    }
    for (const std::u16string& key : keys) texts.append(elementText(*list, key));
    return texts;
}

// "localDb.ini" beside the program (or in the user's settings folder where it keeps its
// files), else the installed template.
std::u16string iniFolder()
{
    const std::u16string own =
        localStd::userFilePathGet(localStd::binaryPathAsStdWString(), u"localDb.ini", localStd::userFileKind::settings);
    // The path is cut before its last slash, because the callers append "/localDb.ini" themselves.
    if (localStd::fileExist(own)) return own.substr(0, own.rfind(u'/'));
    return localStd::runtimeFolderGet();
}

login_t login() { return loginRead(iniFolder()); }

QString defaultSourceGet() { return iniTextsRead(iniFolder(), {u"dataSource"})[0]; }

QString uriOf(const QString& fileName)
{
    return QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

void driverSet(QSqlDatabase& db, const QString& driver)
{
    if (db.driverName() == driver) return;
    // The name is saved first, since the emptied handle no longer knows it.
    const QString name = db.connectionName();
    db.close();
    // Qt expects no handle to be left on a connection when it is removed, so db is emptied before
    // removeDatabase. Other handles to the same connection stop working, and its settings are lost
    // with it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    db = QSqlDatabase::addDatabase(driver, name);
}

bool serverTextIs(const QString& text)
{
    return text.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

QString sourceShown(const QString& text)
{
    if (!serverTextIs(text)) return text;
    static const QRegularExpression userPassword(QStringLiteral("^([^:/]+://[^/@?]*?):[^/@?]*@"));
    static const QRegularExpression passwordItem(QStringLiteral("([?&])password=[^&]*"));
    QString shown = text;
    shown.replace(userPassword, QStringLiteral("\\1@"));
    return shown.replace(passwordItem, QStringLiteral("\\1password=***"));
}

bool serverParse(const QString& text, server_t& server, QString& reason)
{
    server = server_t();
    // Relies on serverTextIs having accepted the text: without "://" the position -1 would become
    // 2 and cut into the text.
    const QString rest = text.mid(text.indexOf(QStringLiteral("://")) + 3);
    const qsizetype question = rest.indexOf(u'?');
    const QString main = question < 0 ? rest : rest.left(question);
    const QString query = question < 0 ? QString() : rest.mid(question + 1);
    const qsizetype slash = main.indexOf(u'/');
    QString authority = slash < 0 ? main : main.left(slash);
    server.database = QUrl::fromPercentEncoding((slash < 0 ? QString() : main.mid(slash + 1)).toUtf8());
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        const QString user = authority.left(at);
        // Tested before decoding, so a user name may contain a colon when it is written as %3A.
        if (user.contains(u':')) {
            reason = QStringLiteral("A password in the connection text is refused: it belongs in localDb.ini, "
                                    "PGPASSWORD or ~/.pgpass");
            return false;
        }
        server.user = QUrl::fromPercentEncoding(user.toUtf8());
        authority = authority.mid(at + 1);
    }
    const qsizetype colon = authority.lastIndexOf(u':');
    // A bracketed address without a port, such as "[::1]", ends in "]", and its last colon belongs
    // to the address. In "[::1]:5432" the last colon does start the port.
    if (colon >= 0 && !authority.endsWith(u']')) {
        bool ok = false;
        server.port = authority.mid(colon + 1).toInt(&ok);
        // ok catches texts such as "5432x" and the empty port of "host:", for which toInt gives 0.
        if (!ok || server.port <= 0 || server.port > 65535) {
            reason = QStringLiteral("The port is no number from 1 to 65535");
            return false;
        }
        authority = authority.left(colon);
    }
    // Decoding turns "%2Fvar%2Frun%2Fpostgresql" into a socket folder. Written raw, its first
    // slash would have ended the host above.
    server.host = QUrl::fromPercentEncoding(authority.toUtf8());
    // Values matching these patterns hold no semicolon, quote or space, which matters because
    // serverOpen pastes them into the connect options, where such characters separate entries.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_-]+$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (const QString& item : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        // Without "=" the position is -1 and left() gives the whole item as the key, with an empty
        // value. The pattern tests then refuse it; only host takes an empty value.
        const QString key = item.left(equals);
        const QString value = equals < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
        if (key == QLatin1String("host")) {
            // Replaces the host written before the slash, if there was one.
            server.host = value;
        } else if (key == QLatin1String("port") && digits.match(value).hasMatch()) {
            server.port = value.toInt();
        } else if (key == QLatin1String("sslmode") && word.match(value).hasMatch()) {
            server.sslmode = value;
        } else if (key == QLatin1String("connect_timeout") && digits.match(value).hasMatch()) {
            server.connectTimeout = value.toInt();
        } else if (key == QLatin1String("lock_timeout") && digits.match(value).hasMatch()) {
            server.lockTimeout = value.toInt();
        } else if (key == QLatin1String("statement_timeout") && digits.match(value).hasMatch()) {
            server.statementTimeout = value.toInt();
        } else {
            reason = key == QLatin1String("password") ? QStringLiteral("A password in the connection text is refused")
                                                      : QStringLiteral("Unknown or malformed parameter ") + key;
            return false;
        }
    }
    // Tested last, so a bad parameter is reported before a missing database.
    if (server.database.isEmpty()) {
        reason = QStringLiteral("No database named after the host");
        return false;
    }
    if (server.host.isEmpty()) server.host = QStringLiteral("localhost");
    return true;
}

QString serverTextMake(const server_t& server)
{
    // Encodes ":", "/", "@" and "?" too, so a user "a@b" is written "a%40b" and does not shift
    // where serverParse cuts. The time limits are not written, so parsing the text again gives
    // their defaults.
    const auto encoded = [](const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); };
    QString text = QStringLiteral("postgresql://");
    if (!server.user.isEmpty()) text += encoded(server.user) + u'@';
    text += encoded(server.host);
    if (server.port > 0) text += u':' + QString::number(server.port);
    text += u'/' + encoded(server.database);
    if (!server.sslmode.isEmpty()) text += QStringLiteral("?sslmode=") + encoded(server.sslmode);
    return text;
}

QString serverPasswordGet(const QString& host)
{
    const std::u16string folder = iniFolder();
    const QFileInfo ini(QString::fromStdU16String(folder + u"/localDb.ini"));
    if (!ini.exists()) return QString();
    // One read bit for group or others is enough to refuse: mode 0600 passes, 0640 does not.
    if ((ini.permissions() & (QFile::ReadGroup | QFile::ReadOther)) != 0) {
        localDbMessage::linePrint(QStringLiteral("localDb.ini may be read by others: its server passwords are not used"));
        return QString();
    }
    // host is used as serverParse left it, decoded, so the element for a socket is
    // "password:/var/run/postgresql".
    return iniTextsRead(folder, {u"password:" + host.toStdU16String()})[0];
}

bool serverOpen(QSqlDatabase& db, const QString& text, const QString& title, const QString& password)
{
    server_t server;
    QString reason;
    // reason doubles as the failure flag. serverParse sets it on each path that returns false, so
    // its result need not be looked at.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        reason = QStringLiteral("The PostgreSQL driver QPSQL is not installed (libqt6sql6-psql)");
    else
        serverParse(text, server, reason);
    if (!reason.isEmpty()) {
        failureShow(title, sourceShown(text), QSqlError(reason, QString()));
        return false;
    }
    // Qt separates connect options by semicolons, and the quotes hold the two "-c" settings
    // together as one value. With the defaults and no sslmode the text is
    // "connect_timeout=10;options='-c lock_timeout=5000 -c statement_timeout=0'".
    QString options = QStringLiteral("connect_timeout=") + QString::number(server.connectTimeout);
    if (!server.sslmode.isEmpty()) options += QStringLiteral(";sslmode=") + server.sslmode;
    options += QStringLiteral(";options='-c lock_timeout=") + QString::number(server.lockTimeout) +
               QStringLiteral(" -c statement_timeout=") + QString::number(server.statementTimeout) + QStringLiteral("'");
    // Must come before the comparison and the setters: changing the driver registers a new
    // connection, and whatever was set on the old one is gone.
    driverSet(db, QStringLiteral("QPSQL"));
    // isOpen() can stay true after the server has dropped the session, so a matching connection is
    // kept only if it still answers. The query comes last and runs only when all settings match.
    if (db.isOpen() && db.hostName() == server.host && db.port() == server.port &&
        db.databaseName() == server.database && db.userName() == server.user && db.connectOptions() == options &&
        QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
        return true;
    // Qt applies these settings only when a connection opens, so db is closed before they are set.
    db.close();
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    // empty: libpq's PGPASSWORD or ~/.pgpass
    db.setPassword(password.isEmpty() ? serverPasswordGet(server.host) : password);
    db.setConnectOptions(options);
    QSqlError error;
    if (sessionOpen(db, error)) return true;
    db.setDatabaseName(QString()); // a failed server open is never retried on its own
    db.setPassword(QString());
    failureShow(title, sourceShown(text), error);
    return false;
}

bool sourceOpen(QSqlDatabase& db, const QString& text, const QString& title)
{
    return serverTextIs(text) ? serverOpen(db, text, title) : fileOpen(db, text, title);
}

bool fileOpen(QSqlDatabase& db, const QString& fileName, const QString& title)
{
    driverSet(db, QStringLiteral("QSQLITE"));
    const QString uri = uriOf(fileName);
    // The URI holds the absolute path, so a relative name and the full path of the same file count
    // as the same database.
    if (db.isOpen() && db.databaseName() == uri) return true;
    const QFileInfo file(fileName);
    // A missing file passes this test and fails in sessionOpen, where mode=rw keeps SQLite from
    // creating it.
    if (file.exists() && !file.isFile()) { // a pipe or a device would block or feed the driver
        db.close();
        db.setDatabaseName(QString());
        failureShow(title, fileName, QSqlError(QStringLiteral("Not a regular file"), QString()));
        return false;
    }
    const login_t l = login();
    db.close();
    // Without this option the driver would take the whole URI as a plain file name, and mode=rw
    // would have no effect.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(uri);
    db.setHostName(l.host);
    db.setUserName(l.user);
    db.setPassword(l.password);
    QSqlError error;
    if (sessionOpen(db, error)) return true;
    db.setDatabaseName(QString()); // open() leaves a connection without a file closed
    failureShow(title, fileName, error);
    return false;
}

bool open(QSqlDatabase& db)
{
    if (db.isOpen()) return true;
    // This test is what keeps a connection closed after fileOpen or serverOpen has failed and
    // cleared its database name.
    if (db.databaseName().isEmpty()) return false;
    return db.open();
}

QSqlDatabase database(const QString& name)
{
    // false keeps Qt from opening the connection by itself, which would bypass the empty-name test
    // in open(). The result of open() is not passed on; a caller learns it from db.isOpen().
    QSqlDatabase db = QSqlDatabase::database(name, false);
    open(db);
    return db;
}

void schemaRefresh(const QSqlDatabase& db)
{
    localDbDialect::of(db).schemaRefresh(db);
}

QSqlDatabase mainGet()
{
    const QString name = QStringLiteral("dbMain");
    // Asked first, because addDatabase with a name already in use replaces that connection.
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

} // namespace localDbConnection
