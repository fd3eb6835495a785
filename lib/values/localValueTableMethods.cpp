// Value table: the VALUETABLE class declaration, its method table and the attribute read
// that gives the current row's cell of a column.
#include "base/localInterrupt.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueTable.h"
#include <cstddef>
#include <iostream>
#include <type_traits>

static_assert(std::is_standard_layout<localValueTable>::value, "the link count is found by its offset");

using namespace localClassMethodArgs;

namespace {

typedef std::vector<localValueDescription*> argsType;

// A method on an existing table; result already holds a slot with the number 0.
typedef bool (*tableMethod_t)(localReturnStateType& state, localContextUTF8* context, localValueTable* table,
                              argsType& args, localValueDescription* result);

// A column given as a number or as a name (0 when there is no such column).
bool columnArg(localReturnStateType& state, localValueTable* table, const localValueDescription* v, unsigned& n)
{
    if (isString(v)) {
        n = table->getColumnParameters(v->wStr);
        return true;
    }
    return indexArg(state, v, n);
}

bool tableToString(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                   localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setValString(table->toString());
    return true;
}

bool tableLocalTest(localReturnStateType& state, localContextUTF8* context, localValueTable* table, argsType& args,
                    localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    std::cout << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    table->test(context);
    result->setVal(0);
    return true;
}

bool tableClear(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    std::vector<std::vector<localValueDescription>> old;
    old.swap(table->rows); // the current row keeps its number
    old.clear();
    table->columns.clear();
    result->setVal(0);
    return true;
}

bool tableColumnAdd(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                    localValueDescription* result)
{
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!isString(args[0])) return fail(state, localReturnStateArgType);
    result->setVal(static_cast<double>(table->columnAdd(args[0]->wStr)));
    return true;
}

bool tableColumnNameGet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                        localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!indexArgInRange(state, args[0], table->columnsCount(), n)) return false;
    result->setValString(table->getColumnParameters(n));
    return true;
}

bool tableColumnNumberGet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                          localValueDescription* result)
{
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!isString(args[0])) return fail(state, localReturnStateArgType);
    result->setVal(static_cast<double>(table->getColumnParameters(args[0]->wStr)));
    return true;
}

// A column name gives its number, a number its name ("" out of range).
bool tableColumnParametersGet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                              localValueDescription* result)
{
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (isString(args[0])) {
        result->setVal(static_cast<double>(table->getColumnParameters(args[0]->wStr)));
        return true;
    }
    unsigned n = 0;
    if (!indexArg(state, args[0], n)) return false;
    result->setValString(table->getColumnParameters(n));
    return true;
}

bool tableColumnsCount(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                       localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setVal(static_cast<double>(table->columnsCount()));
    return true;
}

bool tableRowActualGet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                       localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setVal(static_cast<double>(table->rowActual));
    return true;
}

bool tableRowActualSet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                       localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!indexArgInRange(state, args[0], table->rowsCount(), n)) return false;
    table->rowActual = n;
    result->setVal(static_cast<double>(n));
    return true;
}

// ROWADD([position])
bool tableRowAdd(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                 localValueDescription* result)
{
    unsigned position = 0;
    if (args.size() > 1) return fail(state, localReturnStateArgCount);
    if (args.size() == 1) {
        if (!indexArg(state, args[0], position)) return false;
    }
    table->rowNew(position);
    result->setVal(static_cast<double>(table->rowsCount()));
    return true;
}

// ROWCHOOSE(title, columns)
bool tableRowChoose(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                    localValueDescription* result)
{
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!isString(args[0]) || !isString(args[1])) return fail(state, localReturnStateArgType);
    unsigned row = 0;
    if (!table->rowNumberChoose(args[0]->wStr, args[1]->wStr, row))
        return fail(state, localReturnStateGuiOnly); // the chooser needs the widget set
    result->setVal(static_cast<double>(row));
    return true;
}

bool tableRowsCount(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                    localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setVal(static_cast<double>(table->rowsCount()));
    return true;
}

bool tableShow(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
               localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    table->show();
    result->setVal(1);
    return true;
}

bool tableSort(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
               localValueDescription* result)
{
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!isString(args[0])) return fail(state, localReturnStateArgType);
    const bool sorted = table->sort(args[0]->wStr);
    if (!sorted && localInterrupt::stopTaken(state)) return false; // stopped: the rows as they were
    result->setValBool(sorted);
    return true;
}

// VALUEGET(row, column as number or name)
bool tableValueGet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                   localValueDescription* result)
{
    unsigned row = 0, column = 0;
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!isNumber(args[0])) return fail(state, localReturnStateArgType);
    if (!numberArg(state, args[0], row) || !columnArg(state, table, args[1], column)) return false;
    if (row < 1 || row > table->rowsCount() || column < 1 || column > table->columns.size())
        return fail(state, localReturnStateOutOfRange);            // valueGet's test; the result stays the number 0
    result->setVal(table->valueGetAsPointer(row - 1, column - 1)); // a copy of the cell, as valueGet gives
    return true;
}

// VALUESET(row, column as number or name, value)
bool tableValueSet(localReturnStateType& state, localContextUTF8*, localValueTable* table, argsType& args,
                   localValueDescription* result)
{
    unsigned row = 0, column = 0;
    if (args.size() != 3) return fail(state, localReturnStateArgCount);
    if (!isNumber(args[0])) return fail(state, localReturnStateArgType);
    if (!numberArg(state, args[0], row) || !columnArg(state, table, args[1], column)) return false;
    result->setValBool(true);
    return table->setValue(state, row, column, args[2]);
}

// The members after "" and "~", in their declared order. СТРОКА is reached through the class's
// catch-all method function; FILLFROMJSON is declared without a method (state 27).
const localClassMethodTable<tableMethod_t>& tableMethods()
{
    static const localClassMethodTable<tableMethod_t> table{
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
// script code (methodDirectInPlace; method is where a function is kept).
bool methodReadsOnly(const void* method)
{
    const tableMethod_t run = *static_cast<const tableMethod_t*>(method);
    return run == tableColumnAdd || run == tableColumnNameGet || run == tableColumnNumberGet ||
           run == tableColumnsCount || run == tableRowActualGet || run == tableRowAdd || run == tableRowsCount ||
           run == tableValueGet || run == tableValueSet;
}

} // namespace

localClassDeclaration* localValueTable::getClassDeclaration()
{
    if (classDeclaration) return classDeclaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"VALUETABLE";
    d->nameRus = u"ТАБЛИЦАЗНАЧЕНИЙ";
    d->description = u"класс ТаблицаЗначений";
    d->linkCounterFunction = classImplementationLinkCounterFunction;
    d->linkCounterOffset = offsetof(localValueTable, linkCounter);
    d->methodFunction = classImplementationMethodFunction;
    d->attribGetFunction = classImplementationAttribGetFunction;
    d->methodDirectFor = classImplementationMethodFunction;
    d->methodDirectFind = [](const std::u16string& name) -> const void* { return tableMethods().findKept(name); };
    d->methodDirectRun = [](const void* method, localReturnStateType& state, localContextUTF8* context, void* object,
                            argsType& args, localValueDescription* result) {
        return (*static_cast<const tableMethod_t*>(method))(state, context, static_cast<localValueTable*>(object), args,
                                                            result);
    };
    d->methodDirectInPlace = [](const void* method) { return methodReadsOnly(method); };
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"~", classImplementationMethodFunction);
    tableMethods().membersAdd(d, classImplementationMethodFunction);
    classDeclaration = localClassDeclaration::keepForProcess(d, &classDeclaration);
    return classDeclaration;
}

bool localValueTable::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8* context,
                                                        void*& object, std::u16string name, argsType* args,
                                                        localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localValueTable::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (!object) {
        if (!name.empty()) return fail(state, localReturnStateStaticCall);
        result->setVal(new localValueTable, getClassDeclaration());
        return true;
    }
    if (!args) return fail(state, localReturnStateCodeError);
    localValueTable* table = static_cast<localValueTable*>(object);
    if (name == u"~") {
        delete table;
        return true;
    }
    const tableMethod_t run = tableMethods().find(name);
    if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
    return run(state, context, table, *args, result);
}

// Reading an attribute of a table reads that column in the current row.
bool localValueTable::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                           void const*& object, std::u16string name,
                                                           localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localContextUTF8::classImplementationMethodFunction");
    state = localReturnStateOk;
    result = localMemoryManager::getUnusedValueValueDescription();
    localValueTable* table = const_cast<localValueTable*>(static_cast<const localValueTable*>(object));
    unsigned column = table->getColumnParameters(name);
    if (column == 0 || table->rowActual == 0 || table->rowActual > table->rowsCount())
        return fail(state, localReturnStateOutOfRange);
    result->setVal(&table->rows[table->rowActual - 1][column - 1]);
    return true;
}
