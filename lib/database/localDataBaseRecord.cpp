// DATABASERECORD: the record object over its own table, its declaration and method table
// (TOSTRING, DISPLAY, FIELDS, NEXT, SELECT, and __TEST through the database widgets' hook),
// the cursor and the attribute read of its column variables.
#include "database/localDataBaseRecord.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include "base/localString.h"
#include "database/localDataBaseTable.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbSql.h"
#include "database/localDbWidgetsHooks.h"
#include "engine/localContextUTF8.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueTable.h"

using namespace localClassMethodArgs;

std::uint64_t localDataBaseRecord::counterStaticTotal = 0;
localClassDeclaration* localDataBaseRecord::classDeclaration = nullptr;

namespace {

typedef std::vector<localValueDescription*> argsType;

typedef bool (*recordMethod_t)(localReturnStateType& state, localDataBaseRecord* record, argsType& args,
                               localValueDescription* result);

bool recordToString(localReturnStateType& state, localDataBaseRecord* record, argsType& args,
                    localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setValString(record->toString());
    return true;
}

bool recordDisplay(localReturnStateType& state, localDataBaseRecord* record, argsType& args,
                   localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    record->context->dispMemo(u"");
    result->setValBool(true);
    return true;
}

// FIELDS: the FIELDS value table of the record's table.
bool recordFields(localReturnStateType& state, localDataBaseRecord* record, argsType& args,
                  localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setVal(record->table->fieldsAsValueTableGet(), localValueTable::getClassDeclaration());
    return true;
}

bool recordNext(localReturnStateType& state, localDataBaseRecord* record, argsType& args, localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setValBool(record->next());
    return true;
}

// SELECT([condition])
bool recordSelect(localReturnStateType& state, localDataBaseRecord* record, argsType& args,
                  localValueDescription* result)
{
    if (args.size() > 1) return fail(state, localReturnStateArgCount);
    if (args.size() == 1 && !isString(args[0])) return fail(state, localReturnStateArgType);
    result->setValBool(record->select(args.empty() ? nullptr : &args[0]->wStr.str()));
    return true;
}

const localClassMethodTable<recordMethod_t>& recordMethods()
{
    static const localClassMethodTable<recordMethod_t> table{
        {u"TOSTRING", nullptr, recordToString}, {u"__TEST", u"__ТЕСТ", localDbTestWindowMethod<localDataBaseRecord>}, {u"DISPLAY", nullptr, recordDisplay},
        {u"FIELDS", nullptr, recordFields},     {u"NEXT", nullptr, recordNext},  {u"SELECT", nullptr, recordSelect},
    };
    return table;
}

// The variable of exactly that name in the record's own context, made when missing; a
// variable of the same name further up is never touched.
void columnSet(localContextUTF8* context, const std::u16string& name, const std::u16string& text)
{
    bool here = false;
    for (const localVariableDescription& v : context->variables) here = here || v.name == name;
    if (!here) context->varCreateInThisContext(name);
    context->varSetValueWStr(name, text); // finds the one here first: names compare as written
}

} // namespace

localDataBaseRecord::localDataBaseRecord(localDataBaseTable* ownTable) : table(ownTable)
{
    ++counterStaticTotal;
    context = new localContextUTF8();
    context->caseSensitive = true;
    const std::unique_ptr<localValueTable> fields(table->fieldsAsValueTableGet());
    for (const std::u16string& name : localDataBaseTable::fieldNamesOf(*fields))
        columnSet(context, name, u"value of [" + name + u"]");
}

localDataBaseRecord::~localDataBaseRecord()
{
    --counterStaticTotal;
    delete context;
    context = nullptr;
    delete table;
    query.reset();
}

std::u16string localDataBaseRecord::toString() const
{
    return u"Запись таблицы [" + table->name + u"] adr [" + localString::pointerToStdWString(table) + u"] ";
}

bool localDataBaseRecord::select(const std::u16string* condition)
{
    // A query of its own each time (one made before its connection was reopened on another
    // file must not run again), on the schema as it is now.
    const QSqlDatabase db = localDbConnection::database(table->connectionName);
    localDbConnection::schemaRefresh(db);
    query.reset(new QSqlQuery(db));
    query->setForwardOnly(true);
    localDbStatement statement; // a condition holding U+0000 refuses it: nothing runs
    statement << QStringLiteral("select * from ");
    statement.name(table->name);
    if (condition != nullptr) statement << QStringLiteral(" where ") << QString::fromStdU16String(*condition);
    statement << QStringLiteral(" ;");
    return statement.run(*query);
}

bool localDataBaseRecord::next()
{
    if (!query || !query->next()) return false;
    const QStringList names = localDbColumnNamesGet(*query); // as written: Qt's field names lose their quotes
    for (int i = 0; i < names.size(); ++i)
        columnSet(context, names[i].toStdU16String(), localDbRows::cellText(query->value(i)).toStdU16String());
    return true;
}

localClassDeclaration* localDataBaseRecord::getClassDeclaration()
{
    if (classDeclaration) return classDeclaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"DATABASERECORD";
    d->nameRus = u"БАЗАДАННЫХЗАПИСЬ";
    d->description = u"класс БазаДанныхЗапись";
    d->linkCounterFunction = classImplementationLinkCounterFunction;
    d->attribGetFunction = classImplementationAttribGetFunction;
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"~", classImplementationMethodFunction);
    recordMethods().membersAdd(d, classImplementationMethodFunction);
    classDeclaration = localClassDeclaration::keepForProcess(d, &classDeclaration);
    return classDeclaration;
}

int localDataBaseRecord::classImplementationLinkCounterFunction(void*& object, int delta)
{
    localDataBaseRecord* record = static_cast<localDataBaseRecord*>(object);
    record->linkCounter += static_cast<std::uint32_t>(delta);
    return static_cast<int>(record->linkCounter);
}

bool localDataBaseRecord::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8*,
                                                            void*& object, std::u16string name, argsType* args,
                                                            localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localDataBaseRecord::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (!object) return fail(state, name.empty() ? localReturnStateObjectCreate : localReturnStateStaticCall);
    if (!args) return fail(state, localReturnStateCodeError);
    localDataBaseRecord* record = static_cast<localDataBaseRecord*>(object);
    if (name == u"~") {
        delete record;
        return true;
    }
    const recordMethod_t run = recordMethods().find(name);
    if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
    const localDbDialectScope quoting(record->table->connectionName); // names quoted for the object's engine
    return run(state, record, *args, result);
}

bool localDataBaseRecord::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                               void const*& object, std::u16string name,
                                                               localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localDataBaseRecord::classImplementationMethodFunction");
    state = localReturnStateOk;
    const localDataBaseRecord* record = static_cast<const localDataBaseRecord*>(object);
    localVariableDescription* variable = record->context->varGetPointerOrNULL(name);
    if (variable == nullptr) return fail(state, localReturnStateAttrUnknown);
    result->setVal(variable->value);
    return true;
}
