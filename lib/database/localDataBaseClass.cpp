// DATABASE: the class declaration and its method table (script methods with their argument
// checks), the method function and the attribute read. TREESHOW, __TEST and __TEST__BROWSE
// open windows through the database widgets' hooks: state 27 while a hook is empty.
#include <QString>

#include "base/localString.h"
#include "database/localDataBase.h"
#include "database/localDataBaseRecord.h"
#include "database/localDataBaseTable.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbWidgetsHooks.h"
#include "engine/localContextUTF8.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using namespace localClassMethodArgs;

localClassDeclaration* localDataBase::classDeclaration = nullptr;

namespace {

typedef std::vector<localValueDescription*> argsType;

// A method on an existing object; result already holds a slot with the number 0.
typedef bool (*dbMethod_t)(localReturnStateType& state, localDataBase* db, argsType& args,
                           localValueDescription* result);

const char* const methodFunction = "classImplementationMethodFunction";

bool noArgs(localReturnStateType& state, const argsType& args)
{
    return args.empty() || fail(state, localReturnStateArgCount);
}

// Exactly one argument, a string.
bool oneString(localReturnStateType& state, const argsType& args)
{
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    return isString(args[0]) || fail(state, localReturnStateArgType);
}

bool dbToString(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (!noArgs(state, args)) return false;
    result->setValString(db->toString());
    return true;
}

// CLEAR never succeeds: 16 without arguments, 31 with.
bool dbClear(localReturnStateType& state, localDataBase*, argsType& args, localValueDescription*)
{
    return fail(state, args.empty() ? localReturnStateCodeError : localReturnStateArgCount);
}

// CONNECT([source]): a file path or a server text; without it the default data source.
bool dbConnect(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (args.size() > 1) return fail(state, localReturnStateArgCount);
    if (args.size() == 1 && !isString(args[0])) return fail(state, localReturnStateArgType);
    bool opened = false;
    if (!db->connect(state, opened, args.empty() ? nullptr : &args[0]->wStr.str())) return false;
    result->setValBool(opened);
    return true;
}

bool dbConnected(localReturnStateType& state, localDataBase*, argsType& args, localValueDescription* result)
{
    if (!noArgs(state, args)) return false;
    result->setValBool(true);
    return true;
}

bool dbDisplay(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (!noArgs(state, args)) return false;
    localDbMessage::linePrint(QStringLiteral("Контекст:") + localDbMessage::traceSuffix(methodFunction, __LINE__));
    db->context->dispMemo(u"");
    result->setValBool(true);
    return true;
}

bool dbTables(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (!noArgs(state, args)) return false;
    localValueList* list = new localValueList;
    if (!db->tablesGet(list)) {
        delete list;
        return true; // the number 0
    }
    result->setVal(list, localValueList::getClassDeclaration());
    return true;
}

bool dbTableGet(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (!oneString(state, args)) return false;
    const std::u16string name = db->tableFind(args[0]->wStr);
    if (!name.empty()) result->setVal(new localDataBaseTable(db, name), localDataBaseTable::getClassDeclaration());
    return true;
}

// "<text>F file: ../lib/localDb line: L": the trace suffix without " func: ".
QString recordTraceLine(const QString& text, int line)
{
    return text + localDbMessage::traceSuffix(methodFunction, line).mid(7);
}

bool dbRecordGet(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (!oneString(state, args)) return false;
    const std::u16string name = db->tableFind(args[0]->wStr);
    if (name.empty()) return true;
    localDataBaseTable* table = new localDataBaseTable(db, name);
    localDataBaseRecord* record = new localDataBaseRecord(table);
    localDbMessage::linePrint(recordTraceLine(
        QStringLiteral("Запись таблицы [") + QString::fromStdU16String(name) + QStringLiteral("] adr [") +
            QString::fromStdU16String(localString::pointerToStdWString(table)) + QStringLiteral("] "),
        __LINE__));
    localDbMessage::linePrint(recordTraceLine(
        QStringLiteral("Запись [") + QString::fromStdU16String(record->toString()) + QStringLiteral("] adr [") +
            QString::fromStdU16String(localString::pointerToStdWString(record)) + QStringLiteral("] "),
        __LINE__));
    result->setVal(record, localDataBaseRecord::getClassDeclaration());
    return true;
}

// TABLEFIELDS (name, VALUETABLE or VALUELIST): the second argument filled.
bool dbTableFields(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!isString(args[0])) return fail(state, localReturnStateArgType);
    localValueTable* valueTable = nullptr;
    localValueList* list = nullptr;
    if (args[1]->isValueTable())
        valueTable = static_cast<localValueTable*>(args[1]->object);
    else if (args[1]->isValueList())
        list = args[1]->valueListGet();
    else
        return fail(state, localReturnStateArgType);
    result->setValBool(db->tableFieldsGet(args[0]->wStr, list, valueTable));
    return true;
}

// QUERYTOVALUETABLE (sql, VALUETABLE)
bool dbQuery(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!isString(args[0]) || !args[1]->isValueTable()) return fail(state, localReturnStateArgType);
    result->setValBool(db->queryExecToValueTable(static_cast<localValueTable*>(args[1]->object), args[0]->wStr));
    return true;
}

bool dbTestDbOpen(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    if (!oneString(state, args)) return false;
    result->setValBool(db->testDbSqliteInit(args[0]->wStr));
    return true;
}

// TREESHOW: the tree window of the connection through the database widgets; the number 1.
bool dbTreeShow(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    const auto treeShow = localDbWidgetsHooksGet().treeShow;
    if (treeShow == nullptr) return fail(state, localReturnStateMethodUnknown);
    if (!noArgs(state, args) || !treeShow(state, db)) return false;
    result->setVal(1.0);
    return true;
}

// __TEST__BROWSE (settings VALUELIST): the object's connection must open (22); a browse
// window over "dbMain" built from the settings (28 when nothing was built).
bool dbTestBrowse(localReturnStateType& state, localDataBase* db, argsType& args, localValueDescription* result)
{
    const localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    if (hooks.browseFromSettings == nullptr) return fail(state, localReturnStateMethodUnknown);
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!args[0]->isValueList()) return fail(state, localReturnStateArgType);
    if (!db->connectionOpen()) return fail(state, localReturnStateDbConnect);
    if (!hooks.browseFromSettings(state, args[0]->valueListGet())) return false;
    result->setValBool(true);
    return true;
}

// The members after "" and "~", in their declared order; СТРОКА, ОЧИСТИТЬ and CONNECTED are reached
// through the class-wide method function only.
const localClassMethodTable<dbMethod_t>& dbMethods()
{
    static const localClassMethodTable<dbMethod_t> table{
        {u"TOSTRING", u"СТРОКА", dbToString, false},
        {u"__TEST", u"__ТЕСТ", localDbTestWindowMethod<localDataBase>},
        {u"__TEST__BROWSE", nullptr, dbTestBrowse},
        {u"__TESTDBOPEN", nullptr, dbTestDbOpen},
        {u"CLEAR", u"ОЧИСТИТЬ", dbClear, false},
        {u"CONNECT", u"ПОДКЛЮЧИТЬ", dbConnect},
        {u"DISPLAY", nullptr, dbDisplay},
        {u"QUERYTOVALUETABLE", u"ЗАПРОСВТАБЛИЦУЗНАЧЕНИЙ", dbQuery},
        {u"RECORDGET", nullptr, dbRecordGet},
        {u"TABLEFIELDS", u"ТАБЛИЦАПОЛЯ", dbTableFields},
        {u"TABLEGET", nullptr, dbTableGet},
        {u"TABLES", u"ТАБЛИЦЫ", dbTables},
        {u"TREESHOW", nullptr, dbTreeShow},
        {u"CONNECTED", nullptr, dbConnected, true, false},
    };
    return table;
}

} // namespace

localClassDeclaration* localDataBase::getClassDeclaration()
{
    if (classDeclaration) return classDeclaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"DATABASE";
    d->nameRus = u"БАЗАДАННЫХ";
    d->description = u"класс БазаДанных";
    d->linkCounterFunction = classImplementationLinkCounterFunction;
    d->methodFunction = classImplementationMethodFunction;
    d->attribGetFunction = classImplementationAttribGetFunction;
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"~", classImplementationMethodFunction);
    dbMethods().membersAdd(d, classImplementationMethodFunction);
    classDeclaration = localClassDeclaration::keepForProcess(d, &classDeclaration);
    return classDeclaration;
}

int localDataBase::classImplementationLinkCounterFunction(void*& object, int delta)
{
    localDataBase* db = static_cast<localDataBase*>(object);
    db->linkCounter += static_cast<std::uint32_t>(delta);
    return static_cast<int>(db->linkCounter);
}

bool localDataBase::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8*, void*& object,
                                                      std::u16string name, argsType* args,
                                                      localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localDataBase::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (!object) {
        if (!name.empty()) return fail(state, localReturnStateStaticCall);
        result->setVal(new localDataBase, getClassDeclaration());
        return true;
    }
    if (!args) return fail(state, localReturnStateCodeError);
    localDataBase* db = static_cast<localDataBase*>(object);
    if (name == u"~") {
        delete db;
        return true;
    }
    const dbMethod_t run = dbMethods().find(name);
    if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
    const localDbDialectScope quoting(db->connection); // names quoted for the object's engine
    return run(state, db, *args, result);
}

bool localDataBase::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                         void const*& object, std::u16string name,
                                                         localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localDataBase::classImplementationMethodFunction");
    state = localReturnStateOk;
    const localDataBase* db = static_cast<const localDataBase*>(object);
    localVariableDescription* variable = db->context->varGetPointerOrNULL(name);
    if (variable == nullptr) return fail(state, localReturnStateAttrUnknown);
    result->setVal(variable->value);
    return true;
}
