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
#include "database/localDbScriptClass.h"
#include "database/localDbWidgetsHooks.h"
#include "values/localValueTable.h"

// Describes one database table to scripts and lists its columns as a value table. An object copies
// the connection name and the owner's address text when it is made, and looks the connection up
// again by name whenever FIELDS is asked for. fieldsAsValueTableGet builds the list, tableFields
// hands it to a script, and the record class passes it to fieldNamesOf to name its variables. The
// counter goes up in the constructor and down in the destructor, and the pool listing reads it
// through its address.
std::uint64_t localDataBaseTable::counterStaticTotal = 0;

namespace {

using call_t = localMethodCall<localDataBaseTable>;
using method_t = bool (*)(call_t&);

bool tableFields(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    // No null test is needed, because fieldsAsValueTableGet returns a table on each of its paths.
    // The new object is the caller's, and here it goes to the result.
    c.result->setVal(c.self.fieldsAsValueTableGet(), localValueTable::getClassDeclaration());
    return true;
}

struct tableClass;
using dbClass = localDbScriptClass<tableClass, localDataBaseTable>;

const localClassMethodTable<method_t>& tableMethods()
{
    // Built on first use, so it does not depend on the order of static initialisation between
    // files.
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", nullptr, dbClass::toStringMethod},
        {u"__TEST", u"__ТЕСТ", localDbTestWindowMethod<localDataBaseTable>},
        {u"FIELDS", nullptr, tableFields},
    };
    return table;
}

struct tableClass : dbClass {
    static constexpr const char16_t* nameLat = u"DATABASETABLE";
    static constexpr const char16_t* nameRus = u"БАЗАДАННЫХТАБЛИЦА";
    static constexpr const char16_t* description = u"класс БазаДанныхТаблица";
    static constexpr const char16_t* slotOwner = u"localDataBaseTable::classImplementationMethodFunction";
    static const table_t& methods() { return tableMethods(); }
    // Gives the name rather than a connection object, since the table may outlive the DATABASE
    // that made it.
    static const QString& connectionOf(const localDataBaseTable& table) { return table.connectionName; }
};

void cellSet(localValueTable* table, unsigned row, unsigned column, const std::u16string& text)
{
    localValueDescription value;
    value.setValString(text);
    table->setValueByIdx(row, column, value);
}

// Integer arguments convert to double and choose this overload, so lengths, decimals and type
// codes are stored as numbers, not texts.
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
    // Copying is deleted, so this constructor is the one way to make an object and the count stays
    // matched with the destructor.
    ++counterStaticTotal;
}

localDataBaseTable::~localDataBaseTable() { --counterStaticTotal; }

std::u16string localDataBaseTable::toString() const
{
    // The last address is the text saved at construction; it is not checked against a live owner.
    return u"Таблица базы данных [" + name + u"] adr [" + localString::pointerToStdWString(this) + u"] in [" +
           connectionName.toStdU16String() + u"] adr [" + ownerText + u"]";
}

// With QSQLITE or QPSQL one row per column description (name, declared type, length, decimals);
// with another driver one per field of the table's record (name, type code, length,
// precision).
localValueTable* localDataBaseTable::fieldsAsValueTableGet() const
{
    // Made before the connection is tested, so that an unknown or closed connection still yields
    // the four columns with no rows.
    localValueTable* fields = localDb::fieldsValueTableNew();
    if (!QSqlDatabase::contains(connectionName)) return fields;
    const QSqlDatabase db = localDbConnection::database(connectionName);
    if (!db.isOpen()) return fields;
    // Column positions count from 1 while setValueByIdx counts from 0: position 1 becomes index 0.
    // The subtraction is unsigned, so these names must match the columns fieldsValueTableNew
    // creates.
    const unsigned nameColumn = fields->getColumnParameters(u"Name") - 1;
    const unsigned typeColumn = fields->getColumnParameters(u"Type") - 1;
    const unsigned lengthColumn = fields->getColumnParameters(u"Length") - 1;
    const unsigned precisionColumn = fields->getColumnParameters(u"Precision") - 1;
    if (db.driverName() == QLatin1String("QSQLITE") || db.driverName() == QLatin1String("QPSQL")) {
        for (const localDbFieldDescription& d :
             localDb::dbtFieldsDescriptionsGet(connectionName.toStdU16String(), name)) {
            // rowNew's answer counts from 1 as well: the first row gives 1 and is written at index
            // 0.
            const unsigned row = fields->rowNew(0) - 1;
            cellSet(fields, row, nameColumn, d.name);
            cellSet(fields, row, typeColumn, d.sqlType);
            cellSet(fields, row, lengthColumn, d.sqlLen);
            cellSet(fields, row, precisionColumn, d.sqlDec);
        }
        return fields;
    }
    // Qt returns an empty record for a table it does not know, so the loop adds no rows.
    const QSqlRecord record = db.record(nameQt);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const unsigned row = fields->rowNew(0) - 1;
        cellSet(fields, row, nameColumn, field.name().toStdU16String());
        // Here Type holds a Qt type id as a number, for instance 10 for QString, while the branch
        // above stores the declared type as text.
        cellSet(fields, row, typeColumn, field.metaType().id());
        // Qt reports a negative length or precision when the driver cannot tell, and it is stored
        // unchanged.
        cellSet(fields, row, lengthColumn, field.length());
        cellSet(fields, row, precisionColumn, field.precision());
    }
    return fields;
}

std::vector<std::u16string> localDataBaseTable::fieldNamesOf(localValueTable& fields)
{
    std::vector<std::u16string> names;
    // Position 0 means that there is no such column. The loop condition tests it, so nameColumn -
    // 1 is never computed from 0 and the answer is then empty.
    const unsigned nameColumn = fields.columnNumberByNameInUpperCase(u"NAME");
    for (std::size_t r = 0; r < fields.rowsCount() && nameColumn > 0; ++r)
        names.push_back(fields.valueGetAsPointer(static_cast<unsigned>(r), nameColumn - 1)->toString());
    return names;
}

// localDatabaseInstall sets guiThreadOnly through this pointer and later asks for it again when
// the class is loaded, so each call must return the same object.
localClassDeclaration* localDataBaseTable::getClassDeclaration() { return localScriptClass<tableClass>::declaration(); }

const classImplementationMethodFunction_t localDataBaseTable::classImplementationMethodFunction =
    localScriptClass<tableClass>::methodFunction;
const classImplementationLinkCounterFunction_t localDataBaseTable::classImplementationLinkCounterFunction =
    localScriptClass<tableClass>::linkCounter;
