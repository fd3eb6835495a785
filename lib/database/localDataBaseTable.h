// localDataBaseTable: the script class DATABASETABLE (БАЗАДАННЫХТАБЛИЦА): one table of a
// DATABASE's connection. It keeps the connection's name and its owner's address text, never
// a pointer to the owner, so it outlives the DATABASE safely. Qt build only; GUI thread.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"

class localContextUTF8;
class localDataBase;
class localValueDescription;
class localValueTable;

class localDataBaseTable {
public:
    std::uint32_t linkCounter = 0;
    QString connectionName;   // the owner's connection when the table was made
    std::u16string ownerText; // the owner's address as its text shows it
    QString nameQt;           // the table name
    std::u16string name;      // the same, as given

    static std::uint64_t counterStaticTotal; // live objects

    localDataBaseTable(const localDataBase* owner, const std::u16string& tableName);
    localDataBaseTable(const localDataBaseTable&) = delete;
    localDataBaseTable& operator=(const localDataBaseTable&) = delete;
    virtual ~localDataBaseTable();

    static localClassDeclaration* getClassDeclaration();
    static const classImplementationLinkCounterFunction_t classImplementationLinkCounterFunction;
    // "" without object: state 28, nothing made (tables come from DATABASE methods only).
    // States: 29, 16, 27, 31 as DATABASE's.
    static const classImplementationMethodFunction_t classImplementationMethodFunction;

    // "Таблица базы данных [name] adr [address] in [connection] adr [owner address]".
    std::u16string toString() const;
    // FIELDS: a new value table (Name, Type, Length, Precision), one row per column
    // description; no rows when the connection does not open or there is no such table.
    localValueTable* fieldsAsValueTableGet() const;
    // The Name column of a FIELDS value table, row by row.
    static std::vector<std::u16string> fieldNamesOf(localValueTable& fields);
};
