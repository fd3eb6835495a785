// DATABASETABLE: the table object, its declaration and method table (TOSTRING, FIELDS, and
// __TEST through the database widgets' hook), and its FIELDS value table.
#include "database/localDataBaseTable.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>

#include "base/localString.h"
#include "database/localDataBase.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbWidgetsHooks.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueTable.h"

using namespace localClassMethodArgs;

std::uint64_t localDataBaseTable::counterStaticTotal = 0;
localClassDeclaration* localDataBaseTable::classDeclaration = nullptr;

namespace {

typedef std::vector<localValueDescription*> argsType;

typedef bool (*tableMethod_t)(localReturnStateType& state, localDataBaseTable* table, argsType& args,
                              localValueDescription* result);

bool tableToString(localReturnStateType& state, localDataBaseTable* table, argsType& args,
                   localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setValString(table->toString());
    return true;
}

bool tableFields(localReturnStateType& state, localDataBaseTable* table, argsType& args, localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setVal(table->fieldsAsValueTableGet(), localValueTable::getClassDeclaration());
    return true;
}

const localClassMethodTable<tableMethod_t>& tableMethods()
{
    static const localClassMethodTable<tableMethod_t> table{
        {u"TOSTRING", nullptr, tableToString},
        {u"__TEST", u"__ТЕСТ", localDbTestWindowMethod<localDataBaseTable>},
        {u"FIELDS", nullptr, tableFields},
    };
    return table;
}

void cellSet(localValueTable* table, unsigned row, unsigned column, const std::u16string& text)
{
    localValueDescription value;
    value.setValString(text);
    table->setValueByIdx(row, column, value);
}

void cellSet(localValueTable* table, unsigned row, unsigned column, double number)
{
    localValueDescription value;
    value.setVal(number);
    table->setValueByIdx(row, column, value);
}

} // namespace

localDataBaseTable::localDataBaseTable(const localDataBase* owner, const std::u16string& tableName)
    : connectionName(owner->connection.connectionName()), ownerText(localString::pointerToStdWString(owner)),
      nameQt(QString::fromStdU16String(tableName)), name(tableName)
{
    ++counterStaticTotal;
}

localDataBaseTable::~localDataBaseTable() { --counterStaticTotal; }

std::u16string localDataBaseTable::toString() const
{
    return u"Таблица базы данных [" + name + u"] adr [" + localString::pointerToStdWString(this) + u"] in [" +
           connectionName.toStdU16String() + u"] adr [" + ownerText + u"]";
}

// With QSQLITE or QPSQL one row per column description (name, declared type, length, decimals);
// with another driver one per field of the table's record (name, type code, length,
// precision).
localValueTable* localDataBaseTable::fieldsAsValueTableGet() const
{
    localValueTable* fields = localDb::fieldsValueTableNew();
    if (!QSqlDatabase::contains(connectionName)) return fields;
    const QSqlDatabase db = localDbConnection::database(connectionName);
    if (!db.isOpen()) return fields;
    const unsigned nameColumn = fields->getColumnParameters(u"Name") - 1;
    const unsigned typeColumn = fields->getColumnParameters(u"Type") - 1;
    const unsigned lengthColumn = fields->getColumnParameters(u"Length") - 1;
    const unsigned precisionColumn = fields->getColumnParameters(u"Precision") - 1;
    if (db.driverName() == QLatin1String("QSQLITE") || db.driverName() == QLatin1String("QPSQL")) {
        for (const localDbFieldDescription& d :
             localDb::dbtFieldsDescriptionsGet(connectionName.toStdU16String(), name)) {
            const unsigned row = fields->rowNew(0) - 1;
            cellSet(fields, row, nameColumn, d.name);
            cellSet(fields, row, typeColumn, d.sqlType);
            cellSet(fields, row, lengthColumn, d.sqlLen);
            cellSet(fields, row, precisionColumn, d.sqlDec);
        }
        return fields;
    }
    const QSqlRecord record = db.record(nameQt);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const unsigned row = fields->rowNew(0) - 1;
        cellSet(fields, row, nameColumn, field.name().toStdU16String());
        cellSet(fields, row, typeColumn, field.metaType().id());
        cellSet(fields, row, lengthColumn, field.length());
        cellSet(fields, row, precisionColumn, field.precision());
    }
    return fields;
}

std::vector<std::u16string> localDataBaseTable::fieldNamesOf(localValueTable& fields)
{
    std::vector<std::u16string> names;
    const unsigned nameColumn = fields.columnNumberByNameInUpperCase(u"NAME");
    for (std::size_t r = 0; r < fields.rowsCount() && nameColumn > 0; ++r)
        names.push_back(fields.valueGetAsPointer(static_cast<unsigned>(r), nameColumn - 1)->toString());
    return names;
}

localClassDeclaration* localDataBaseTable::getClassDeclaration()
{
    if (classDeclaration) return classDeclaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"DATABASETABLE";
    d->nameRus = u"БАЗАДАННЫХТАБЛИЦА";
    d->description = u"класс БазаДанныхТаблица";
    d->linkCounterFunction = classImplementationLinkCounterFunction;
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"~", classImplementationMethodFunction);
    tableMethods().membersAdd(d, classImplementationMethodFunction);
    classDeclaration = localClassDeclaration::keepForProcess(d, &classDeclaration);
    return classDeclaration;
}

int localDataBaseTable::classImplementationLinkCounterFunction(void*& object, int delta)
{
    localDataBaseTable* table = static_cast<localDataBaseTable*>(object);
    table->linkCounter += static_cast<std::uint32_t>(delta);
    return static_cast<int>(table->linkCounter);
}

bool localDataBaseTable::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8*,
                                                           void*& object, std::u16string name, argsType* args,
                                                           localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localDataBaseTable::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (!object) return fail(state, name.empty() ? localReturnStateObjectCreate : localReturnStateStaticCall);
    if (!args) return fail(state, localReturnStateCodeError);
    localDataBaseTable* table = static_cast<localDataBaseTable*>(object);
    if (name == u"~") {
        delete table;
        return true;
    }
    const tableMethod_t run = tableMethods().find(name);
    if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
    const localDbDialectScope quoting(table->connectionName); // names quoted for the object's engine
    return run(state, table, *args, result);
}
