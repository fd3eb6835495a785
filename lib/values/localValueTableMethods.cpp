// Value table: the VALUETABLE method dispatcher and the attribute read that gives
// the current row's cell of a column.
#include "base/localStd.h"
#include "base/localString.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueTable.h"
#include <iostream>

using namespace localClassMethodArgs;

namespace {

typedef std::vector<localValueDescription*> argsType;

// A column given as a number or as a name (0 when there is no such column).
bool columnArg(localReturnStateType& state, localValueTable* table, const localValueDescription* v, unsigned& n)
{
    if (isString(v)) {
        n = table->getColumnParameters(v->wStr);
        return true;
    }
    return indexArg(state, v, n);
}

bool tableMethodRun(localReturnStateType& state, localContextUTF8* context, localValueTable* table,
                    const std::u16string& name, argsType& args, localValueDescription* result)
{
    const std::size_t argc = args.size();
    if (nameIs(name, u"TOSTRING", u"СТРОКА")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        result->setValString(table->toString());
        return true;
    }
    if (nameIs(name, u"_____LOCAL_TEST")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        std::cout << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
                  << std::endl;
        table->test(context);
        result->setVal(0);
        return true;
    }
    if (nameIs(name, u"CLEAR", u"ОЧИСТИТЬ")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        std::vector<std::vector<localValueDescription>> old;
        old.swap(table->rows); // the current row keeps its number
        old.clear();
        table->columns.clear();
        result->setVal(0);
        return true;
    }
    if (nameIs(name, u"COLUMNADD", u"КОЛОНКАДОБАВИТЬ")) {
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!isString(args[0])) return fail(state, localReturnStateArgType);
        result->setVal(static_cast<double>(table->columnAdd(args[0]->wStr)));
        return true;
    }
    if (nameIs(name, u"COLUMNNAMEGET", u"КОЛОНКАИМЯПОЛУЧИТЬ")) {
        unsigned n = 0;
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!indexArgInRange(state, args[0], table->columnsCount(), n)) return false;
        result->setValString(table->getColumnParameters(n));
        return true;
    }
    if (nameIs(name, u"COLUMNNUMBERGET", u"КОЛОНКАНОМЕРПОЛУЧИТЬ")) {
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!isString(args[0])) return fail(state, localReturnStateArgType);
        result->setVal(static_cast<double>(table->getColumnParameters(args[0]->wStr)));
        return true;
    }
    if (nameIs(name, u"COLUMNPARAMETERSGET", u"КОЛОНКАПАРАМЕТРЫПОЛУЧИТЬ")) {
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (isString(args[0])) {
            result->setVal(static_cast<double>(table->getColumnParameters(args[0]->wStr)));
            return true;
        }
        unsigned n = 0;
        if (!indexArg(state, args[0], n)) return false;
        result->setValString(table->getColumnParameters(n)); // "" out of range
        return true;
    }
    if (nameIs(name, u"COLUMNSCOUNT", u"КОЛОНКИКОЛИЧЕСТВО")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        result->setVal(static_cast<double>(table->columnsCount()));
        return true;
    }
    if (nameIs(name, u"ROWADD", u"РЯДДОБАВИТЬ")) {
        unsigned position = 0;
        if (argc > 1) return fail(state, localReturnStateArgCount);
        if (argc == 1) {
            if (!indexArg(state, args[0], position)) return false;
        }
        table->rowNew(position);
        result->setVal(static_cast<double>(table->rowsCount()));
        return true;
    }
    if (nameIs(name, u"ROWACTUALGET", u"РЯДТЕКУЩИЙПОЛУЧИТЬ")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        result->setVal(static_cast<double>(table->rowActual));
        return true;
    }
    if (nameIs(name, u"ROWACTUALSET", u"РЯДТЕКУЩИЙУСТАНОВИТЬ")) {
        unsigned n = 0;
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!indexArgInRange(state, args[0], table->rowsCount(), n)) return false;
        table->rowActual = n;
        result->setVal(static_cast<double>(n));
        return true;
    }
    if (nameIs(name, u"ROWCHOOSE", u"РЯДВЫБРАТЬ")) {
        if (argc != 2) return fail(state, localReturnStateArgCount);
        if (!isString(args[0]) || !isString(args[1])) return fail(state, localReturnStateArgType);
        unsigned row = 0;
        if (!table->rowNumberChoose(args[0]->wStr, args[1]->wStr, row))
            return fail(state, localReturnStateGuiOnly); // the chooser needs the widget set
        result->setVal(static_cast<double>(row));
        return true;
    }
    if (nameIs(name, u"ROWSCOUNT", u"РЯДЫКОЛИЧЕСТВО")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        result->setVal(static_cast<double>(table->rowsCount()));
        return true;
    }
    if (nameIs(name, u"SHOW", u"ПОКАЗАТЬ")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        table->show();
        result->setVal(1);
        return true;
    }
    if (nameIs(name, u"SORT", u"СОРТИРОВАТЬ")) {
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!isString(args[0])) return fail(state, localReturnStateArgType);
        result->setValBool(table->sort(args[0]->wStr));
        return true;
    }
    if (nameIs(name, u"VALUEGET", u"ЗНАЧЕНИЕПОЛУЧИТЬ")) {
        unsigned row = 0, column = 0;
        if (argc != 2) return fail(state, localReturnStateArgCount);
        if (!isNumber(args[0])) return fail(state, localReturnStateArgType);
        if (!numberArg(state, args[0], row) || !columnArg(state, table, args[1], column)) return false;
        localValueDescription* cell = nullptr;
        bool ok = table->valueGet(state, row, column, cell);
        result->setVal(cell);
        cell->linkCounterDec();
        return ok;
    }
    if (nameIs(name, u"VALUESET", u"ЗНАЧЕНИЕУСТАНОВИТЬ")) {
        unsigned row = 0, column = 0;
        if (argc != 3) return fail(state, localReturnStateArgCount);
        if (!isNumber(args[0])) return fail(state, localReturnStateArgType);
        if (!numberArg(state, args[0], row) || !columnArg(state, table, args[1], column)) return false;
        result->setValBool(true);
        return table->setValue(state, row, column, args[2]);
    }
    return fail(state, localReturnStateMethodUnknown); // FILLFROMJSON included
}

} // namespace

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
    return tableMethodRun(state, context, table, name, *args, result);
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
