// Opening SQLite files: the login from "localDb.ini", the URI that never creates a file,
// the check that the file is an SQLite database, its failure box, and "dbMain".
#include "database/localDbConnection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include "base/localStd.h"
#include "database/localDbMessages.h"
#include "values/localValueList.h"

namespace localDbConnection {

namespace {

// The string element of that presentation, or an empty text.
QString elementText(localValueList& list, const std::u16string& presentation)
{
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

// True when the open file reads as an SQLite database (SQLite opens any file lazily).
bool sqliteFileIs(const QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next()) return true;
    error = query.lastError();
    return false;
}

} // namespace

login_t loginRead(const std::u16string& folder)
{
    const std::u16string path = folder + u"/localDb.ini";
    if (!localStd::fileExist(path)) return login_t();
    localValueList* list = localValueList::getFromFile(path);
    localValueDescription holder; // lets the list go at the end, however getFromFile counted it
    holder.setVal(list, localValueList::getClassDeclaration());
    if (list->linkCounter > 1) {
        void* object = list;
        localValueList::classImplementationLinkCounterFunction(object, -1);
    }
    return {elementText(*list, u"host"), elementText(*list, u"user"), elementText(*list, u"password")};
}

// "localDb.ini" beside the program (or in the user's settings folder where it keeps its
// files), else the installed template.
login_t login()
{
    const std::u16string own =
        localStd::userFilePathGet(localStd::binaryPathAsStdWString(), u"localDb.ini", localStd::userFileKind::settings);
    if (localStd::fileExist(own)) return loginRead(own.substr(0, own.rfind(u'/')));
    return loginRead(localStd::runtimeFolderGet());
}

QString uriOf(const QString& fileName)
{
    return QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

bool fileOpen(QSqlDatabase& db, const QString& fileName, const QString& title)
{
    const QString uri = uriOf(fileName);
    if (db.isOpen() && db.databaseName() == uri) return true;
    const QFileInfo file(fileName);
    if (file.exists() && !file.isFile()) { // a pipe or a device would block or feed the driver
        db.close();
        db.setDatabaseName(QString());
        failureShow(title, fileName, QSqlError(QStringLiteral("Not a regular file"), QString()));
        return false;
    }
    const login_t l = login();
    db.close();
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(uri);
    db.setHostName(l.host);
    db.setUserName(l.user);
    db.setPassword(l.password);
    QSqlError error;
    if (db.open()) {
        if (sqliteFileIs(db, error)) return true;
        db.close();
    } else {
        error = db.lastError();
    }
    db.setDatabaseName(QString()); // open() leaves a connection without a file closed
    failureShow(title, fileName, error);
    return false;
}

bool open(QSqlDatabase& db)
{
    if (db.isOpen()) return true;
    if (db.databaseName().isEmpty()) return false;
    return db.open();
}

QSqlDatabase database(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    open(db);
    return db;
}

void schemaRefresh(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")); // checks the schema cookie
}

QSqlDatabase mainGet()
{
    const QString name = QStringLiteral("dbMain");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
}

} // namespace localDbConnection
