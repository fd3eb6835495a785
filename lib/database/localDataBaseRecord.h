// localDataBaseRecord: the script class DATABASERECORD (БАЗАДАННЫХЗАПИСЬ): a forward-only
// cursor over one table whose column values are variables of its own case-sensitive
// context, read as the object's attributes. Qt build only; GUI thread.
#pragma once
#include <QSqlQuery>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"

class localContextUTF8;
class localDataBaseTable;
class localValueDescription;

class localDataBaseRecord {
public:
    std::uint32_t linkCounter = 0;
    localContextUTF8* context = nullptr; // owned: one variable per column
    localDataBaseTable* table = nullptr; // owned
    std::unique_ptr<QSqlQuery> query;    // null until the first SELECT

    static std::uint64_t counterStaticTotal; // live objects

    // Takes the table; one variable per column of its FIELDS, holding "value of [name]".
    explicit localDataBaseRecord(localDataBaseTable* ownTable);
    localDataBaseRecord(const localDataBaseRecord&) = delete;
    localDataBaseRecord& operator=(const localDataBaseRecord&) = delete;
    virtual ~localDataBaseRecord();

    static localClassDeclaration* getClassDeclaration();
    static const classImplementationLinkCounterFunction_t classImplementationLinkCounterFunction;
    // "" without object: state 28, nothing made. States: 29, 16, 27, 31, 33 as DATABASE's.
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    // A copy of the column variable (or of a variable of the parents); state 10 when none.
    static const classImplementationAttribGetFunction_t classImplementationAttribGetFunction;

    // "Запись таблицы [table] adr [table address] ".
    std::u16string toString() const;
    // SELECT: "select * from T" with " where " and the condition when one is given; true
    // when it ran. A failed one prints nothing and keeps the variables.
    bool select(const std::u16string* condition);
    // NEXT: the next row into the variables; false past the end, before any SELECT, or
    // after a failed one.
    bool next();
};
