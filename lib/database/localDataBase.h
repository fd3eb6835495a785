// localDataBase: the script class DATABASE (БАЗАДАННЫХ): an object with its own named Qt
// SQL connection and its own case-sensitive context, which after CONNECT holds one
// DATABASETABLE variable per table. Qt build only; GUI thread.
#pragma once
#include <QSqlDatabase>
#include <cstdint>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"

class localContextUTF8;
class localValueDescription;
class localValueList;
class localValueTable;

class localDataBase {
public:
    std::uint32_t linkCounter = 0;
    localContextUTF8* context = nullptr; // owned; a child of the global context, names as written
    QSqlDatabase connection;

    static std::uint64_t counterStaticTotal; // live objects

    // Connection "db-" + the local time as YYYYMMDD:HH:MM:SS, taken when it exists (an
    // object made in the same second), else added for QSQLITE; a new context.
    localDataBase();
    localDataBase(const localDataBase&) = delete;
    localDataBase& operator=(const localDataBase&) = delete;
    // Deletes the context; the connection stays registered.
    virtual ~localDataBase();

    // The DATABASE declaration, built on the first call and kept for the process.
    static localClassDeclaration* getClassDeclaration();
    static const classImplementationLinkCounterFunction_t classImplementationLinkCounterFunction;
    // "" without object creates; every method by its upper-case name. States: 29 a method
    // without object, 16 no argument vector (and CLEAR), 27 unknown or not yet wired, 31
    // argument count, 33 argument type, 23 CONNECT of a missing data file.
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    // A copy of the variable of that name, found from the object's context (as written)
    // and then its parents (upper-cased); state 10 when there is none.
    static const classImplementationAttribGetFunction_t classImplementationAttribGetFunction;

    std::u16string connectionNameGet() const;
    // "База данных [connection] adr [address]".
    std::u16string toString() const;

    // CONNECT: source is a file or a server text (null: the data source of "localDb.ini",
    // else the data file). False with state 23 when a file does not exist; else true, opened
    // telling whether it opened (after the box when not); once open, the table variables
    // are made anew.
    bool connect(localReturnStateType& state, bool& opened, const std::u16string* source = nullptr);
    // The user table names as elements (presentation and string value); false when the
    // connection does not open.
    bool tablesGet(localValueList* list);
    // The name when it is a user table (letter case counts), else empty.
    std::u16string tableFind(const std::u16string& name);
    // The table's fields into the value table (emptied first: FIELDS' columns and rows) and
    // into the list (cleared first: one element per field name); either may be null.
    bool tableFieldsGet(const std::u16string& table, localValueList* list, localValueTable* valueTable);
    // __TESTDBOPEN: this object's connection becomes "dbMain", opened on the file or server
    // text (when no such file exists, the data source of "localDb.ini", else the data file);
    // false after the box when it does not open.
    bool testDbSqliteInit(const std::u16string& fileName);
    // QUERYTOVALUETABLE: runs sql and fills the value table with at most 100 rows of texts;
    // false with the error table after the box when the statement fails or is not run (the
    // connection has no open file, or the text holds U+0000).
    bool queryExecToValueTable(localValueTable* table, const std::u16string& sql);

    // The connection, opened when it is not and has a file (an open one is not reopened, so
    // that record cursors on it stay valid); false when it is not open.
    bool connectionOpen();

private:
    void contextRenew();
};
