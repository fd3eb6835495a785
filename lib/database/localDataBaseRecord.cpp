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
#include "database/localDbScriptClass.h"
#include "database/localDbSql.h"
#include "database/localDbWidgetsHooks.h"
#include "engine/localContextUTF8.h"
#include "values/classMethodArgs.h"
#include "values/localMemoryManager.h"
#include "values/localValueTable.h"

using namespace localClassMethodArgs;

std::uint64_t localDataBaseRecord::counterStaticTotal = 0;

namespace {

using call_t = localMethodCall<localDataBaseRecord>;
using method_t = bool (*)(call_t&);

bool recordDisplay(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.self.context->dispMemo(u"");
    c.result->setValBool(true);
    return true;
}

// FIELDS: the FIELDS value table of the record's table.
bool recordFields(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.result->setVal(c.self.table->fieldsAsValueTableGet(), localValueTable::getClassDeclaration());
    return true;
}

bool recordNext(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.result->setValBool(c.self.next());
    return true;
}

// SELECT([condition])
bool recordSelect(call_t& c)
{
    if (!c.argsCount(0, 1)) return false;
    if (c.args.size() == 1 && !isString(c.args[0])) return c.fail(localReturnStateArgType);
    c.result->setValBool(c.self.select(c.args.empty() ? nullptr : &c.args[0]->wStr.str()));
    return true;
}

struct recordClass;
using dbClass = localDbScriptClass<recordClass, localDataBaseRecord>;

const localClassMethodTable<method_t>& recordMethods()
{
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", nullptr, dbClass::toStringMethod},
        {u"__TEST", u"__ТЕСТ", localDbTestWindowMethod<localDataBaseRecord>},
        {u"DISPLAY", nullptr, recordDisplay},
        {u"FIELDS", nullptr, recordFields},
        {u"NEXT", nullptr, recordNext},
        {u"SELECT", nullptr, recordSelect},
    };
    return table;
}

struct recordClass : dbClass {
    static constexpr const char16_t* nameLat = u"DATABASERECORD";
    static constexpr const char16_t* nameRus = u"БАЗАДАННЫХЗАПИСЬ";
    static constexpr const char16_t* description = u"класс БазаДанныхЗапись";
    static constexpr const char16_t* slotOwner = u"localDataBaseRecord::classImplementationMethodFunction";
    static constexpr classImplementationAttribGetFunction_t attribGet = contextAttribGet;
    static const table_t& methods() { return recordMethods(); }
    static const QString& connectionOf(const localDataBaseRecord& record) { return record.table->connectionName; }
};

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

localClassDeclaration* localDataBaseRecord::getClassDeclaration() { return localScriptClass<recordClass>::declaration(); }

const classImplementationMethodFunction_t localDataBaseRecord::classImplementationMethodFunction =
    localScriptClass<recordClass>::methodFunction;
const classImplementationLinkCounterFunction_t localDataBaseRecord::classImplementationLinkCounterFunction =
    localScriptClass<recordClass>::linkCounter;

const classImplementationAttribGetFunction_t localDataBaseRecord::classImplementationAttribGetFunction =
    recordClass::attribGet;
