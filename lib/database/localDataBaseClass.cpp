// DATABASE: the class declaration and its method table (script methods with their argument
// checks), the method function and the attribute read. TREESHOW, __TEST and __TEST__BROWSE
// open windows through the database widgets' hooks: state 27 while a hook is empty.
#include <QString>

#include "base/localString.h"
#include "database/localDataBase.h"
#include "database/localDataBaseRecord.h"
#include "database/localDataBaseTable.h"
#include "database/localDbMessages.h"
#include "database/localDbScriptClass.h"
#include "database/localDbWidgetsHooks.h"
#include "engine/localContextUTF8.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using namespace localClassMethodArgs;

namespace {

using call_t = localMethodCall<localDataBase>;
using method_t = bool (*)(call_t&);

// Binds the script class DATABASE to localDataBase. A call is looked up in the dbMethods table and
// lands in one of the small functions here, which checks the arguments in c.args, calls the object
// c.self and puts the answer in c.result. Their bool tells whether the call itself worked: false
// leaves a state behind, while a failed database operation is often a successful call whose result
// is false or untouched. dataBaseClass gathers the names, flags and table that the shared
// templates turn into the class declaration and the static function members at the end.
const char* const methodFunction = "classImplementationMethodFunction";

// Exactly one argument, a string.
bool oneString(call_t& c) { return c.argsCount(1, 1) && (isString(c.args[0]) || c.fail(localReturnStateArgType)); }

// CLEAR never succeeds: 16 without arguments, 31 with.
bool dbClear(call_t& c) { return c.fail(c.args.empty() ? localReturnStateCodeError : localReturnStateArgCount); }

// CONNECT([source]): a file path or a server text; without it the default data source.
bool dbConnect(call_t& c)
{
    if (!c.argsCount(0, 1)) return false;
    if (c.args.size() == 1 && !isString(c.args[0])) return c.fail(localReturnStateArgType);
    bool opened = false;
    // Two outcomes are kept apart: a false from connect fails the script call through c.state,
    // whereas opened is the value the script receives. A null source pointer stands for the
    // omitted argument.
    if (!c.self.connect(c.state, opened, c.args.empty() ? nullptr : &c.args[0]->wStr.str())) return false;
    c.result->setValBool(opened);
    return true;
}

bool dbConnected(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.result->setValBool(true);
    return true;
}

bool dbDisplay(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    // __LINE__ goes into the printed text, so moving this statement changes the output.
    localDbMessage::linePrint(QStringLiteral("Контекст:") + localDbMessage::traceSuffix(methodFunction, __LINE__));
    c.self.context->dispMemo(u"");
    c.result->setValBool(true);
    return true;
}

bool dbTables(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    localValueList* list = new localValueList;
    // The list belongs to this function until setVal receives it, so the failing path must delete
    // it. That path still returns true, since the call itself was valid.
    if (!c.self.tablesGet(list)) {
        delete list;
        return true; // the number 0
    }
    c.result->setVal(list, localValueList::getClassDeclaration());
    return true;
}

bool dbTableGet(call_t& c)
{
    if (!oneString(c)) return false;
    const std::u16string name = c.self.tableFind(c.args[0]->wStr);
    // An empty name means that nothing matched: the result stays as it was and the call succeeds.
    // The object is built from the name tableFind returned, not from the script's argument.
    if (!name.empty()) c.result->setVal(new localDataBaseTable(&c.self, name), localDataBaseTable::getClassDeclaration());
    return true;
}

// "<text>F file: ../lib/localDb line: L": the trace suffix without " func: ".
QString recordTraceLine(const QString& text, int line)
{
    // The text " func: " is 7 characters long, counting both blanks, so mid(7) starts right at the
    // "F" of the function part.
    return text + localDbMessage::traceSuffix(methodFunction, line).mid(7);
}

bool dbRecordGet(call_t& c)
{
    if (!oneString(c)) return false;
    const std::u16string name = c.self.tableFind(c.args[0]->wStr);
    if (name.empty()) return true;
    // The record takes this table over and deletes it in its destructor, so it must not be deleted
    // here or shared with a second record.
    localDataBaseTable* table = new localDataBaseTable(&c.self, name);
    localDataBaseRecord* record = new localDataBaseRecord(table);
    localDbMessage::linePrint(recordTraceLine(
        QStringLiteral("Запись таблицы [") + QString::fromStdU16String(name) + QStringLiteral("] adr [") +
            QString::fromStdU16String(localString::pointerToStdWString(table)) + QStringLiteral("] "),
        __LINE__));
    // The record's toString already names its table, so the brackets nest: for table T at address
    // A and record address R the line starts "Запись [Запись таблицы [T] adr [A] ] adr [R] ".
    localDbMessage::linePrint(recordTraceLine(
        QStringLiteral("Запись [") + QString::fromStdU16String(record->toString()) + QStringLiteral("] adr [") +
            QString::fromStdU16String(localString::pointerToStdWString(record)) + QStringLiteral("] "),
        __LINE__));
    c.result->setVal(record, localDataBaseRecord::getClassDeclaration());
    return true;
}

// TABLEFIELDS (name, VALUETABLE or VALUELIST): the second argument filled.
bool dbTableFields(call_t& c)
{
    if (!c.argsCount(2, 2)) return false;
    if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
    // Exactly one of the two pointers is set by the time tableFieldsGet is called; the null one
    // tells it which kind of container to fill.
    localValueTable* valueTable = nullptr;
    localValueList* list = nullptr;
    if (c.args[1]->isValueTable())
        valueTable = static_cast<localValueTable*>(c.args[1]->object);
    else if (c.args[1]->isValueList())
        list = c.args[1]->valueListGet();
    else
        return c.fail(localReturnStateArgType);
    c.result->setValBool(c.self.tableFieldsGet(c.args[0]->wStr, list, valueTable));
    return true;
}

// QUERYTOVALUETABLE (sql, VALUETABLE)
bool dbQuery(call_t& c)
{
    if (!c.argsCount(2, 2)) return false;
    if (!isString(c.args[0]) || !c.args[1]->isValueTable()) return c.fail(localReturnStateArgType);
    // The script passes the statement first and the table second, the reverse of the C++ order. A
    // failed statement gives the result false, not a failed call, and the table then holds the
    // error rows. The cast relies on the isValueTable test above.
    c.result->setValBool(
        c.self.queryExecToValueTable(static_cast<localValueTable*>(c.args[1]->object), c.args[0]->wStr));
    return true;
}

bool dbTestDbOpen(call_t& c)
{
    if (!oneString(c)) return false;
    c.result->setValBool(c.self.testDbSqliteInit(c.args[0]->wStr));
    return true;
}

// TREESHOW: the tree window of the connection through the database widgets; the number 1.
bool dbTreeShow(call_t& c)
{
    // The hook is tested before the arguments, so without the widgets even a call with wrong
    // arguments reports the unknown method.
    const auto treeShow = localDbWidgetsHooksGet().treeShow;
    if (treeShow == nullptr) return c.fail(localReturnStateMethodUnknown);
    if (!c.argsCount(0, 0) || !treeShow(c.state, &c.self)) return false;
    c.result->setVal(1.0);
    return true;
}

// __TEST__BROWSE (settings VALUELIST): the object's connection must open (22); a browse
// window over "dbMain" built from the settings (28 when nothing was built).
bool dbTestBrowse(call_t& c)
{
    const localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    if (hooks.browseFromSettings == nullptr) return c.fail(localReturnStateMethodUnknown);
    if (!c.argsCount(1, 1)) return false;
    if (!c.args[0]->isValueList()) return c.fail(localReturnStateArgType);
    // The connection is tried only after the hook and the argument have passed, so a malformed
    // call does not open anything.
    if (!c.self.connectionOpen()) return c.fail(localReturnStateDbConnect);
    if (!hooks.browseFromSettings(c.state, c.args[0]->valueListGet())) return false;
    c.result->setValBool(true);
    return true;
}

// Declared ahead because the definitions form a circle: dbClass needs the name as a template
// argument, dbMethods needs dbClass::toStringMethod, and the struct's own methods() returns
// dbMethods().
struct dataBaseClass;
using dbClass = localDbScriptClass<dataBaseClass, localDataBase>;

// The members after "" and "~", in their declared order; СТРОКА, ОЧИСТИТЬ and CONNECTED are reached
// through the class-wide method function only.
const localClassMethodTable<method_t>& dbMethods()
{
    // A function-local static is built on the first call, so the table is ready even when another
    // file's static initialisation asks for it. A null second name means there is no Russian one.
    // The false in fourth place concerns the Russian name, the one in fifth place the Latin name.
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", u"СТРОКА", dbClass::toStringMethod, false},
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

// The templates read these members by name at compile time, so renaming one breaks the binding.
// constructsNew and catchAll are set here but not in the table and record classes, whose objects
// come from DATABASE methods.
struct dataBaseClass : dbClass {
    static constexpr const char16_t* nameLat = u"DATABASE";
    static constexpr const char16_t* nameRus = u"БАЗАДАННЫХ";
    static constexpr const char16_t* description = u"класс БазаДанных";
    static constexpr const char16_t* slotOwner = u"localDataBase::classImplementationMethodFunction";
    static constexpr bool constructsNew = true;
    static constexpr bool catchAll = true;
    static constexpr classImplementationAttribGetFunction_t attribGet = contextAttribGet;
    static const table_t& methods() { return dbMethods(); }
    // Hands out the connection object itself, where the table and record classes give a connection
    // name; code using connectionOf has to accept both types.
    static const QSqlDatabase& connectionOf(const localDataBase& db) { return db.connection; }
};

} // namespace

localClassDeclaration* localDataBase::getClassDeclaration() { return localScriptClass<dataBaseClass>::declaration(); }

const classImplementationMethodFunction_t localDataBase::classImplementationMethodFunction =
    localScriptClass<dataBaseClass>::methodFunction;
const classImplementationLinkCounterFunction_t localDataBase::classImplementationLinkCounterFunction =
    localScriptClass<dataBaseClass>::linkCounter;

// Taken from dataBaseClass directly, unlike the two members above, which come from
// localScriptClass.
const classImplementationAttribGetFunction_t localDataBase::classImplementationAttribGetFunction =
    dataBaseClass::attribGet;
