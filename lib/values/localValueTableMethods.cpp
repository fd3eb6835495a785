// Value table: the VALUETABLE class declaration, its method table and the attribute read
// that gives the current row's cell of a column.
#include "base/localInterrupt.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localScriptClass.h"
#include "values/localValueTable.h"
#include <iostream>

using namespace localClassMethodArgs;

namespace {

using call_t = localScriptClassBase<localValueTable>::call_t;
using method_t = localScriptClassBase<localValueTable>::method_t;

// A column given as a number or as a name (0 when there is no such column).
bool columnArg(localReturnStateType& state, localValueTable* table, const localValueDescription* v, unsigned& n)
{
    // A text takes the name path and succeeds even for an unknown name: n becomes 0 and the caller
    // has to deal with it, as VALUEGET does with its column < 1 test. Any other value goes to
    // indexArg, which can fail the call through state.
    if (isString(v)) {
        n = table->getColumnParameters(v->wStr);
        return true;
    }
    return indexArg(state, v, n);
}

bool tableToString(call_t& c)
{
    // The argument count is tested before c.args is indexed or the table is touched, here and in
    // the other methods of the table, so a call with the wrong count changes nothing.
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.result->setValString(c.self.toString());
    return true;
}

bool tableLocalTest(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    std::cout << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    // test() returns nothing, so the script gets 0 whether a front end's hook ran or none was
    // installed.
    c.self.test(c.context);
    c.result->setVal(0);
    return true;
}

// Because rowActual is kept, it can lie past the end afterwards: with row 5 current, an attribute
// read after CLEAR fails its rowActual > rowsCount() test until the table has five rows again.
bool tableClear(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    // The rows move into a local vector first, so the table already has zero rows while the old
    // cells are destroyed. Code that looks at the table during that destruction finds no
    // half-destroyed row.
    std::vector<std::vector<localValueDescription>> old;
    old.swap(c.self.rows); // the current row keeps its number
    old.clear();
    c.self.columns.clear();
    c.result->setVal(0);
    return true;
}

bool tableColumnAdd(call_t& c)
{
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
    c.result->setVal(static_cast<double>(c.self.columnAdd(c.args[0]->wStr)));
    return true;
}

bool tableColumnNameGet(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    // A number outside the columns fails the call here, whereas COLUMNPARAMETERSGET answers the
    // same number with an empty name.
    if (!indexArgInRange(c.state, c.args[0], c.self.columnsCount(), n)) return false;
    c.result->setValString(c.self.getColumnParameters(n));
    return true;
}

bool tableColumnNumberGet(call_t& c)
{
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
    // An unknown name is no error: the script gets 0, which cannot be mistaken for a column
    // because columns count from 1.
    c.result->setVal(static_cast<double>(c.self.getColumnParameters(c.args[0]->wStr)));
    return true;
}

// A column name gives its number, a number its name ("" out of range).
bool tableColumnParametersGet(call_t& c)
{
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    // The argument's type picks the getColumnParameters overload, and with it the type of the
    // result: a text yields a number, a number yields a text.
    if (isString(c.args[0])) {
        c.result->setVal(static_cast<double>(c.self.getColumnParameters(c.args[0]->wStr)));
        return true;
    }
    unsigned n = 0;
    if (!indexArg(c.state, c.args[0], n)) return false;
    c.result->setValString(c.self.getColumnParameters(n));
    return true;
}

bool tableColumnsCount(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.result->setVal(static_cast<double>(c.self.columnsCount()));
    return true;
}

bool tableRowActualGet(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    // Rows count from 1 and 0 means no current row. The number is reported as stored, without
    // comparing it with rowsCount().
    c.result->setVal(static_cast<double>(c.self.rowActual));
    return true;
}

bool tableRowActualSet(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    // The number goes into the local n first, so a refused argument leaves the current row as it
    // was.
    if (!indexArgInRange(c.state, c.args[0], c.self.rowsCount(), n)) return false;
    c.self.rowActual = n;
    c.result->setVal(static_cast<double>(n));
    return true;
}

// ROWADD([position])
bool tableRowAdd(call_t& c)
{
    // Without an argument position stays 0, and rowNew receives that 0.
    unsigned position = 0;
    if (c.args.size() > 1) return c.fail(localReturnStateArgCount);
    if (c.args.size() == 1) {
        if (!indexArg(c.state, c.args[0], position)) return false;
    }
    c.self.rowNew(position);
    // The result is the row count after the insertion, not the position of the new row.
    c.result->setVal(static_cast<double>(c.self.rowsCount()));
    return true;
}

// ROWCHOOSE(title, columns)
bool tableRowChoose(call_t& c)
{
    if (c.args.size() != 2) return c.fail(localReturnStateArgCount);
    if (!isString(c.args[0]) || !isString(c.args[1])) return c.fail(localReturnStateArgType);
    // rowNumberChoose writes row only when a chooser hook is installed. Its false therefore means
    // that there is no front end, and the call fails instead of returning a row number.
    unsigned row = 0;
    if (!c.self.rowNumberChoose(c.args[0]->wStr, c.args[1]->wStr, row))
        return c.fail(localReturnStateGuiOnly); // the chooser needs the widget set
    c.result->setVal(static_cast<double>(row));
    return true;
}

bool tableRowsCount(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.result->setVal(static_cast<double>(c.self.rowsCount()));
    return true;
}

bool tableShow(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.self.show();
    // The result is 1 also when show() could only print its notice, so a script cannot tell from
    // it whether a window appeared.
    c.result->setVal(1);
    return true;
}

bool tableSort(call_t& c)
{
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
    // A false from sort has two meanings. After a stop request the whole call fails; otherwise the
    // script simply receives false and goes on.
    const bool sorted = c.self.sort(c.args[0]->wStr);
    if (!sorted && localInterrupt::stopTaken(c.state)) return false; // stopped: the rows as they were
    c.result->setValBool(sorted);
    return true;
}

// VALUEGET(row, column as number or name)
bool tableValueGet(call_t& c)
{
    unsigned row = 0, column = 0;
    if (c.args.size() != 2) return c.fail(localReturnStateArgCount);
    // The row must be a real number, while the column may also be a name. The row is converted
    // first, so when both arguments are bad the row's error is the one reported.
    if (!isNumber(c.args[0])) return c.fail(localReturnStateArgType);
    if (!numberArg(c.state, c.args[0], row) || !columnArg(c.state, &c.self, c.args[1], column)) return false;
    // Both numbers are unsigned and count from 1, so 0 has to be refused before the subtraction
    // below, where it would wrap to a huge index. With 3 rows and 2 columns, VALUEGET(3, 2) reads
    // cell [2][1], while an unknown column name arrives as 0 and ends here.
    if (row < 1 || row > c.self.rowsCount() || column < 1 || column > c.self.columns.size())
        return c.fail(localReturnStateOutOfRange);            // valueGet's test; the c.result stays the number 0
    c.result->setVal(c.self.valueGetAsPointer(row - 1, column - 1)); // a copy of the cell, as valueGet gives
    return true;
}

// VALUESET(row, column as number or name, value)
bool tableValueSet(call_t& c)
{
    unsigned row = 0, column = 0;
    if (c.args.size() != 3) return c.fail(localReturnStateArgCount);
    if (!isNumber(c.args[0])) return c.fail(localReturnStateArgType);
    if (!numberArg(c.state, c.args[0], row) || !columnArg(c.state, &c.self, c.args[1], column)) return false;
    // The result is set to true before the write, and setValue's own return value then decides
    // whether the call succeeds. Row and column are passed on counting from 1, an unknown name as
    // 0.
    c.result->setValBool(true);
    return c.self.setValue(c.state, row, column, c.args[2]);
}

// The members after "" and "~", in their declared order. СТРОКА is reached through the class's
// catch-all method function; FILLFROMJSON is declared without a method (state 27).
const localClassMethodTable<method_t>& tableMethods()
{
    // Built once, on the first call, and shared from then on. The order of the entries is the
    // declared order of the members, so a new method's place in the list matters.
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", u"СТРОКА", tableToString, false},
        {u"_____LOCAL_TEST", nullptr, tableLocalTest},
        {u"CLEAR", u"ОЧИСТИТЬ", tableClear},
        {u"COLUMNADD", u"КОЛОНКАДОБАВИТЬ", tableColumnAdd},
        {u"COLUMNNAMEGET", u"КОЛОНКАИМЯПОЛУЧИТЬ", tableColumnNameGet},
        {u"COLUMNNUMBERGET", u"КОЛОНКАНОМЕРПОЛУЧИТЬ", tableColumnNumberGet},
        {u"COLUMNPARAMETERSGET", u"КОЛОНКАПАРАМЕТРЫПОЛУЧИТЬ", tableColumnParametersGet},
        {u"COLUMNSCOUNT", u"КОЛОНКИКОЛИЧЕСТВО", tableColumnsCount},
        {u"FILLFROMJSON"},
        {u"ROWACTUALGET", u"РЯДТЕКУЩИЙПОЛУЧИТЬ", tableRowActualGet},
        {u"ROWACTUALSET", u"РЯДТЕКУЩИЙУСТАНОВИТЬ", tableRowActualSet},
        {u"ROWADD", u"РЯДДОБАВИТЬ", tableRowAdd},
        {u"ROWCHOOSE", u"РЯДВЫБРАТЬ", tableRowChoose},
        {u"ROWSCOUNT", u"РЯДЫКОЛИЧЕСТВО", tableRowsCount},
        {u"SHOW", u"ПОКАЗАТЬ", tableShow},
        {u"SORT", u"СОРТИРОВАТЬ", tableSort},
        {u"VALUEGET", u"ЗНАЧЕНИЕПОЛУЧИТЬ", tableValueGet},
        {u"VALUESET", u"ЗНАЧЕНИЕУСТАНОВИТЬ", tableValueSet},
    };
    return table;
}

// The methods that only read their arguments and the table (or add to it) and call no
// script code (methodDirectInPlace).
bool methodReadsOnly(method_t run)
{
    // Functions are compared by address, and one not named here, such as CLEAR or SORT, counts as
    // not qualifying. A method that comes to call script code has to leave this list.
    return run == tableColumnAdd || run == tableColumnNameGet || run == tableColumnNumberGet ||
           run == tableColumnsCount || run == tableRowActualGet || run == tableRowAdd || run == tableRowsCount ||
           run == tableValueGet || run == tableValueSet;
}

// Compile-time description of the class for localScriptClass, which takes the names, switches,
// attribute reader and method table from here. An instance is never needed, as the members are all
// static.
struct tableClass : localScriptClassBase<localValueTable> {
    static constexpr const char16_t* nameLat = u"VALUETABLE";
    static constexpr const char16_t* nameRus = u"ТАБЛИЦАЗНАЧЕНИЙ";
    static constexpr const char16_t* description = u"класс ТаблицаЗначений";
    static constexpr const char16_t* slotOwner = u"localValueTable::classImplementationMethodFunction";
    static constexpr bool counted = true;
    static constexpr bool constructsNew = true;
    static constexpr bool catchAll = true;
    static constexpr bool directCalls = true;
    static constexpr classImplementationAttribGetFunction_t attribGet =
        localValueTable::classImplementationAttribGetFunction;
    static const table_t& methods() { return tableMethods(); }
    static bool readsOnly(method_t run) { return methodReadsOnly(run); }
};

} // namespace

// The declaration, the method function and the link counter all come from the same
// localScriptClass<tableClass> instantiation, so they agree on one description of the class.
localClassDeclaration* localValueTable::getClassDeclaration() { return localScriptClass<tableClass>::declaration(); }
const classImplementationMethodFunction_t localValueTable::classImplementationMethodFunction =
    localScriptClass<tableClass>::methodFunction;
const classImplementationLinkCounterFunction_t localValueTable::classImplementationLinkCounterFunction =
    localScriptClass<tableClass>::linkCounter;

// Reading an attribute of a table reads that column in the current row.
bool localValueTable::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                           void const*& object, const std::u16string& name,
                                                           localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localContextUTF8::classImplementationMethodFunction");
    state = localReturnStateOk;
    // The fresh value is taken before the checks, so the caller holds a result to release even
    // when the read fails.
    result = localMemoryManager::getUnusedValueValueDescription();
    localValueTable* table = const_cast<localValueTable*>(static_cast<const localValueTable*>(object));
    // The attribute name is looked up as a column name, so a script reads a cell of the current
    // row by writing the column's name after the table.
    unsigned column = table->getColumnParameters(name);
    // rowActual has to be checked on each read, since CLEAR empties the rows without resetting it.
    if (column == 0 || table->rowActual == 0 || table->rowActual > table->rowsCount())
        return fail(state, localReturnStateOutOfRange);
    // Both numbers count from 1 and the vectors from 0: current row 2 and column 3 give
    // rows[1][2]. Only the column list was consulted for the column, so each row must hold a cell
    // for each column.
    result->setVal(&table->rows[table->rowActual - 1][column - 1]);
    return true;
}
