// Elements of value lists and tables in register code: name.VALUEGET(...) and the counts (SIZE,
// ROWSCOUNT, COLUMNSCOUNT) read into a register and name.VALUESET(...) run in place, the object
// found through the name's variable and its member checked as a method call site checks it.
// Anything the instruction does not take gives up before it changes anything, and the statement
// is run the general way.
#include "engine/evaluatorPrivate.h"
#include "engine/machine/machinePrivate.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using localEvaluator::plainValue;

namespace localMachine {
namespace {

// The direct methods of the two classes the instructions take (their entries in the classes'
// method tables, whichever spelling found them).
struct elementMethods {
    const void* listGet;
    const void* listSet;
    const void* tableGet;
    const void* tableSet;
    const void* listAdd;
    const void* listSize;
    const void* tableRows;
    const void* tableColumns;
};

LOCAL_INLINE_ALWAYS const elementMethods& elementMethodsOf()
{
    static const elementMethods methods = [] {
        const localClassDeclaration* list = localValueList::getClassDeclaration();
        const localClassDeclaration* table = localValueTable::getClassDeclaration();
        return elementMethods{list->methodDirectFind(u"VALUEGET"), list->methodDirectFind(u"VALUESET"),
                              table->methodDirectFind(u"VALUEGET"), table->methodDirectFind(u"VALUESET"),
                              list->methodDirectFind(u"VALUEADD"), list->methodDirectFind(u"SIZE"),
                              table->methodDirectFind(u"ROWSCOUNT"), table->methodDirectFind(u"COLUMNSCOUNT")};
    }();
    return methods;
}

// A register holding a whole number from 1 to count (an element's or a column's number).
bool numberIn(const plainValue& value, std::size_t count, std::size_t& number)
{
    const double d = value.num;
    if (value.boolean || !(d >= 1) || d > static_cast<double>(count)) return false;
    number = static_cast<std::size_t>(d); // in range: the cast truncates, and a fraction shows
    return static_cast<double>(number) == d;
}

// A number or a boolean into the register.
bool plainTake(std::int32_t type, double num, plainValue& target)
{
    if (type != localValueDescription::typeNumber && type != localValueDescription::typeBoolean) return false;
    target.num = num;
    target.boolean = type == localValueDescription::typeBoolean;
    return true;
}

// name.VALUESET(...) through the class's direct method, as a call site runs it: the object
// held by a cell meanwhile (the old element may be its last holder elsewhere), the arguments in
// cells of their own.
bool elementSet(localContextUTF8* context, const registerOp& op, const plainValue* registers,
                const localValueDescription& holder, const void* direct)
{
    using namespace localEvaluator;
    valuesFrame frame;
    localClassDeclaration* objectClass = holder.objectClass;
    void* object = holder.object;
    valueCopyIntoFresh(frame.values.push(), holder);
    localValueTemporary& result = frame.values.push();
    argumentListLease lease;
    const std::uint16_t at[] = {op.left, op.right, op.third};
    for (std::size_t i = 0; i < op.chain->arguments.size(); ++i) {
        localValueTemporary& cell = frame.values.push();
        plainValueStore(cell, registers[at[i]]);
        lease.list.push_back(&cell);
    }
    localReturnStateType state = localReturnStateOk;
    const unsigned int outside = expressionDepthOf();
    ++expressionDepthOf(); // as the statement's method step runs it
    const bool ok = objectClass->methodDirectRun(direct, state, context, object, lease.list, &result);
    expressionDepthOf() = outside;
    return ok;
}

} // namespace

bool elementMethodNamed(const std::u16string& nameUpper, bool set)
{
    const elementMethods& methods = elementMethodsOf();
    const void* list = localValueList::getClassDeclaration()->methodDirectFind(nameUpper);
    const void* table = localValueTable::getClassDeclaration()->methodDirectFind(nameUpper);
    return set ? (list != nullptr && (list == methods.listSet || list == methods.listAdd)) ||
                     (table != nullptr && table == methods.tableSet)
               : (list != nullptr && (list == methods.listGet || list == methods.listSize)) ||
                     (table != nullptr &&
                      (table == methods.tableGet || table == methods.tableRows || table == methods.tableColumns));
}

bool elementRun(localContextUTF8* context, const registerOp& op, plainValue* registers, bool inPlace,
                elementText* text)
{
    const localNameChainParsed& chain = *op.chain;
    if (!localContextUTF8::nameIsPlain(chain.names.front(), &chain.firstPlainCache)) return false;
    const localValueDescription* holder =
        localEvaluator::variableValueOf(context, chain.names.front(), chain.firstUpper, chain.firstVariableCache);
    if (holder == nullptr || holder->type != localValueDescription::typeObject || holder->object == nullptr ||
        holder->objectClass == nullptr)
        return false;
    localClassDeclaration* objectClass = holder->objectClass;
    const localNameChainParsed::methodCache_t& cache = localEvaluator::methodCacheOf(chain, objectClass);
    if (cache.direct == nullptr) return false; // the class's own member, run directly
    const elementMethods& methods = elementMethodsOf();
    const std::size_t count = chain.arguments.size();
    std::size_t row = 0, column = 0;
    if (op.kind == registerOp::opElementSet) {
        if (cache.direct == methods.listSet && count == 2) {
            localValueList& list = *static_cast<localValueList*>(holder->object);
            if (!numberIn(registers[op.left], list.size(), row)) return false;
            localValueList::listElemtnt_t& element = list.elements[row - 1];
            if (element.valueType() != localValueDescription::typeObject) { // no holder to let go of
                if (element.plainSet(registers[op.right].num, registers[op.right].boolean)) return true;
                localValueTemporary value;
                localEvaluator::plainValueStore(value, registers[op.right]);
                element.valueSet(&value);
                return true;
            }
        } else if (cache.direct == methods.tableSet && count == 3) {
            localValueTable& table = *static_cast<localValueTable*>(holder->object);
            if (!numberIn(registers[op.left], table.rowsCount(), row) ||
                !numberIn(registers[op.right], table.columnsCount(), column))
                return false;
            localValueDescription& cell = *table.valueGetAsPointer(row - 1, column - 1);
            if (cell.type != localValueDescription::typeObject) { // no holder to let go of
                localEvaluator::plainValueStore(cell, registers[op.third]);
                return true;
            }
        } else if (cache.direct == methods.listAdd && count == 1) {
            localValueTemporary value; // a number or a boolean: nothing of the list's is let go of
            localEvaluator::plainValueStore(value, registers[op.left]);
            static_cast<localValueList*>(holder->object)->valueAdd(&value, localText());
            return true;
        } else {
            return false;
        }
        return !inPlace && elementSet(context, op, registers, *holder, cache.direct);
    }
    if (count == 0) { // a count, as the class's method gives it
        double counted = 0;
        if (cache.direct == methods.listSize)
            counted = static_cast<double>(static_cast<localValueList*>(holder->object)->size());
        else if (cache.direct == methods.tableRows)
            counted = static_cast<double>(static_cast<localValueTable*>(holder->object)->rowsCount());
        else if (cache.direct == methods.tableColumns)
            counted = static_cast<double>(static_cast<localValueTable*>(holder->object)->columnsCount());
        else
            return false;
        registers[op.target] = plainValue{counted, false};
        return true;
    }
    if (cache.direct == methods.listGet && count == 1) {
        localValueList& list = *static_cast<localValueList*>(holder->object);
        if (!numberIn(registers[op.left], list.size(), row)) return false;
        const localValueList::listElemtnt_t& element = list.elements[row - 1];
        if (text != nullptr && element.valueType() == localValueDescription::typeString) {
            text->element = &element;
            registers[op.target] = plainValue{0, false};
            return true;
        }
        return plainTake(element.valueType(), element.valueNum(), registers[op.target]);
    }
    if (cache.direct == methods.tableGet && count == 2) {
        localValueTable& table = *static_cast<localValueTable*>(holder->object);
        if (!numberIn(registers[op.left], table.rowsCount(), row) ||
            !numberIn(registers[op.right], table.columnsCount(), column))
            return false;
        const localValueDescription& cell = *table.valueGetAsPointer(row - 1, column - 1);
        if (text != nullptr && cell.type == localValueDescription::typeString) {
            text->cell = &cell;
            registers[op.target] = plainValue{0, false};
            return true;
        }
        return plainTake(cell.type, cell.num, registers[op.target]);
    }
    return false;
}

bool elementTextAssign(localContextUTF8* context, const std::u16string& name,
                       localContextUTF8::localVariableCache& cache, const elementText& text)
{
    localValueDescription* target = localEvaluator::plainTargetOf(context, name, cache);
    if (target == nullptr) return false;
    if (text.element != nullptr)
        text.element->valueCopyTo(*target); // as the class's VALUEGET copies it into its value
    else
        target->setVal(text.cell);
    return true;
}

} // namespace localMachine
