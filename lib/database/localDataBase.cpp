// localDataBase: the DATABASE object (its connection and context), CONNECT, the table list,
// the field list of a table, and "dbMain" for __TESTDBOPEN and localDb::testDbInit.
#include "database/localDataBase.h"

#include <QSqlDatabase>
#include <iostream>
#include <memory>

#include "base/localDataFile.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "database/localDataBaseTable.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbMessages.h"
#include "engine/localContextUTF8.h"
#include "values/localDateTime.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

// Gives a script object its own Qt SQL connection and turns the user tables found there into
// script variables and lists. connect settles on a source, opens it and fills a fresh context with
// one table object per user table. The listing methods open the connection on demand through
// connectionOpen and read the table names anew on each call. The two test entries share
// dbMainOpen, which works on the handle from mainGet instead of the object's own.
std::uint64_t localDataBase::counterStaticTotal = 0;

namespace {

const char* const methodFunction = "classImplementationMethodFunction";

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

void linePrint(const QString& text) { localDbMessage::linePrint(text); }

// The data source "localDb.ini" names, else the data file.
QString defaultSourceGet()
{
    const QString source = localDbConnection::defaultSourceGet();
    return source.isEmpty() ? localDataFileNameGet() : source;
}

// "dbMain" opened on fileName, or on the data file when there is no such file; func names
// the caller in its lines and as its box's title.
bool dbMainOpen(QSqlDatabase& db, const std::u16string& fileName, const char* func)
{
    // Assigned before anything can fail, so the caller holds this handle even when false comes
    // back.
    db = localDbConnection::mainGet();
    // A server text is no file and needs its own test. A mistyped path matches neither and falls
    // back to the default source instead of failing.
    const QString name = localStd::fileExist(fileName) || localDbConnection::serverTextIs(qs(fileName))
                             ? qs(fileName)
                             : defaultSourceGet();
    const QString shown = localDbConnection::sourceShown(name);
    linePrint(QStringLiteral("fileNameForOpenQString=[") + shown + QStringLiteral("]") +
              localDbMessage::location(func, __LINE__));
    std::cout << u8((QStringLiteral("localDb::testDbInit выбран файл [") + shown + QStringLiteral("]")).toStdU16String())
              << std::endl;
    if (!localDbConnection::sourceOpen(db, name, QString::fromUtf8(func))) return false;
    localDbMessage::locationLinePrint(func, __LINE__);
    linePrint(QStringLiteral("база данных по адресу [") + shown + QStringLiteral("] открыта успешно."));
    linePrint(QString());
    return true;
}

} // namespace

localDataBase::localDataBase()
{
    ++counterStaticTotal;
    // The name changes once a second. Adding a name Qt already knows would replace the earlier
    // connection, so a second object made in the same second takes a handle to the existing one.
    const QString name = QStringLiteral("db-") + QString::fromStdString(localDateTime().toStdString());
    connection = QSqlDatabase::contains(name) ? localDbConnection::database(name)
                                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    contextRenew();
}

localDataBase::~localDataBase()
{
    --counterStaticTotal;
    // Runs in the destructor body, while the connection member still exists, because the table
    // variables in the context were built on this object.
    delete context;
    context = nullptr;
}

// Pointers to the old context or its variables are dead after this call. The first call, from the
// constructor, deletes a null pointer, which does nothing.
void localDataBase::contextRenew()
{
    delete context;
    context = new localContextUTF8();
    context->caseSensitive = true;
}

std::u16string localDataBase::connectionNameGet() const { return connection.connectionName().toStdU16String(); }

std::u16string localDataBase::toString() const
{
    return u"База данных [" + connectionNameGet() + u"] adr [" + localString::pointerToStdWString(this) + u"]";
}

bool localDataBase::connectionOpen() { return localDbConnection::open(connection); }

// opened is written only once the source passes the existence test, so read it only when the
// result is true. A missing file gives false with the state set; a file that exists but does not
// open gives true with opened false.
bool localDataBase::connect(localReturnStateType& state, bool& opened, const std::u16string* source)
{
    const QString name = source != nullptr ? qs(*source) : defaultSourceGet();
    const QString shown = localDbConnection::sourceShown(name);
    // The default source passes through this test too. SQLite by default creates a missing file on
    // opening, so a wrong path could otherwise yield a new empty database.
    if (!localDbConnection::serverTextIs(name) && !localStd::fileExist(name.toStdU16String())) {
        linePrint(QStringLiteral("CONNECT() file ") + shown + QStringLiteral("not found!") +
                  localDbMessage::traceSuffix(methodFunction, __LINE__));
        state = localReturnStateFileNotFound;
        return false;
    }
    linePrint(QStringLiteral("CONNECT() try to connect fileNameForOpenQString=[") + shown + QStringLiteral("]") +
              localDbMessage::location(methodFunction, __LINE__));
    opened = localDbConnection::sourceOpen(connection, name, QString::fromUtf8(methodFunction));
    // Leaves before contextRenew, so table variables from an earlier CONNECT stay in place.
    if (!opened) return true;
    linePrint(QStringLiteral("база данных по адресу [") + shown + QStringLiteral("] открыта успешно.") +
              localDbMessage::location(methodFunction, __LINE__));
    contextRenew(); // CONNECT again replaces the table variables
    for (const QString& table : localDb::userTableNamesGet(connection)) {
        const std::u16string tableName = table.toStdU16String();
        localVariableDescription* variable = context->varCreateInThisContext(tableName);
        variable->value->setVal(new localDataBaseTable(this, tableName), localDataBaseTable::getClassDeclaration());
    }
    return true;
}

bool localDataBase::tablesGet(localValueList* list)
{
    // Cleared before the connection is tried, so a failure leaves an empty list; unlike in
    // tableFieldsGet, list must not be null.
    list->clear();
    if (!connectionOpen()) return false;
    for (const QString& table : localDb::userTableNamesGet(connection))
        list->valueAdd(table.toStdU16String(), table.toStdU16String());
    return true;
}

// An empty result means either no such table or a connection that did not open. The name comes
// back trimmed: " goods " finds "goods" but not "Goods".
std::u16string localDataBase::tableFind(const std::u16string& name)
{
    const std::u16string trimmed = localString::trimL(localString::trimR(name));
    if (!connectionOpen()) return std::u16string();
    for (const QString& table : localDb::userTableNamesGet(connection))
        if (table.toStdU16String() == trimmed) return trimmed;
    return std::u16string();
}

bool localDataBase::tableFieldsGet(const std::u16string& table, localValueList* list, localValueTable* valueTable)
{
    if (valueTable != nullptr) {
        valueTable->rows.clear();
        valueTable->columns.clear();
    }
    // Both targets are emptied before the fields are read, so a false result leaves no old content
    // in them.
    if (list != nullptr) list->clear();
    const localDataBaseTable tableObject(this, table);
    // The table returned is ours to delete; null means the fields could not be read.
    const std::unique_ptr<localValueTable> fields(tableObject.fieldsAsValueTableGet());
    if (!fields) return false;
    if (valueTable != nullptr) {
        valueTable->columnsAdd(*fields);
        valueTable->rowsCopy(*fields, 1, -1);
    }
    if (list != nullptr)
        for (const std::u16string& fieldName : localDataBaseTable::fieldNamesOf(*fields))
            list->valueAdd(fieldName, fieldName);
    return true;
}

bool localDataBase::testDbSqliteInit(const std::u16string& fileName)
{
    // The member is passed by reference, so the object's handle itself is replaced. The context is
    // left alone: no table variables are made here.
    return dbMainOpen(connection, fileName, "testDbSqliteInit");
}

QSqlDatabase localDb::testDbInit(const std::u16string& fileName)
{
    QSqlDatabase db;
    // The result is dropped, so callers have to ask the returned handle whether it is open.
    dbMainOpen(db, fileName, "testDbInit");
    return db;
}

// The caller owns the new table, which has columns but no rows yet.
localValueTable* localDb::fieldsValueTableNew()
{
    localValueTable* table = new localValueTable;
    for (const char16_t* column : {u"Name", u"Type", u"Length", u"Precision"}) table->columnAdd(column);
    return table;
}
