// Evaluator internals shared by its files: reading text into the parsed form, computing it,
// the call-free path and the readers' conventions.
// Included only by the engine's evaluator*.cpp and executor*.cpp files.
#pragma once
#include "engine/localExpressionParsed.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/localInline.h"
#include "base/localStackBudget.h"
#include "engine/localScriptCall.h"
#include "engine/localValueTemporary.h"
#include "engine/operatorRules.h"
#include "engine/runLimits.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

namespace localMachine {
struct frameAt;
} // namespace localMachine

namespace localEvaluator {

extern const char* const component;
extern const char* const chainFunction;

extern bool fastPaths;

using localRunLimits::expressionDepthOf;
extern thread_local bool readStackShort; // a read stopped at the stack budget

struct depthGuard {
    depthGuard() { ++expressionDepthOf(); }
    ~depthGuard() { --expressionDepthOf(); }
    depthGuard(const depthGuard&) = delete;
    depthGuard& operator=(const depthGuard&) = delete;
};

inline std::string number(unsigned int n) { return std::to_string(n); }

std::unique_ptr<localExpressionError> errorMake(localReturnStateType state, unsigned int position,
                                                std::string message = std::string());

// Nesting deeper than the limit, or past the stack budget, at an operand: reading stops
// there, computing fails there.
bool depthExceeded();
std::unique_ptr<localExpressionError> depthErrorMake(unsigned int position);

// ---- reading (evaluatorReading.cpp) ----

// expression := [ prefix ] operand { binaryOperator operand | "?" expression ":" expression }
bool expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed);
// argumentList := { expression [ "," ] }, up to ")" or the end of the text (left unread).
bool argumentsRead(const std::u16string& text, unsigned int& position, localNameChainParsed& chain);
// nameChain := word { "." word } [ "(" argumentList ")" ]   (no blank before "." or "(")
bool chainRead(const std::u16string& text, unsigned int& position, localNameChainParsed& chain);
// operand := number | string | nameChain | "(" expression ")"
bool operandRead(const std::u16string& text, unsigned int& position, localOperandParsed& operand);

// ---- computing (evaluatorComputing.cpp) ----

struct computeRun {
    localReturnStateType& state;
    const std::u16string& text;
    unsigned int& position;
    localContextUTF8* context;
    // In a frame: its calls are made through it, and a failure writes nothing (the frame gives up).
    const localMachine::frameAt* frame = nullptr;

    // Reports an error kept by reading: its text (outside a frame), state and position; false.
    bool fail(const localExpressionError& error);
};

// Copies source into a fresh cell (the number 0, empty text) as setVal does: an object's
// reference is taken for the cell.
LOCAL_INLINE_ALWAYS void valueCopyIntoFresh(localValueDescription& cell, const localValueDescription& source)
{
    cell.type = source.type;
    cell.objectClass = source.objectClass;
    cell.num = source.num;
    cell.object = source.object;
    if (!source.wStr.empty()) cell.wStr = source.wStr;
    if (cell.type == localValueDescription::typeObject && cell.object != nullptr && cell.objectClass != nullptr &&
        !cell.objectClass->linkCountTake(cell.object) && cell.objectClass->linkCounterFunction != nullptr) {
        void* counted = cell.object;
        cell.objectClass->linkCounterFunction(counted, +1);
    }
}

inline bool isPlainName(const localNameChainParsed& chain)
{
    return !chain.call && chain.names.size() == 1 && !chain.wordError;
}

struct chainCaches; // below

// The value of the first name of "name = name + ..." (an append's form) when it holds a text,
// else null: the append shortcut's commonest refusal, made inline.
inline const localValueDescription* appendTextOf(const localExpressionCompiled& compiled, localContextUTF8* context,
                                                 localContextUTF8::localVariableCache& cache)
{
    if (context == nullptr) return nullptr;
    const localNameChainParsed& chain = *compiled.parsed.first.chain;
    const localValueDescription* found = context->varValueGetCached(chain.names[0], chain.nameUpper, cache);
    return found != nullptr && found->type == localValueDescription::typeString ? found : nullptr;
}
// expressionAppend past its name's refusals (found: what appendTextOf gave; caches: the name's).
localExpression::localAppendOutcome appendTake(localReturnStateType& state, const localExpressionCompiled& compiled,
                                               localContextUTF8* context, const std::u16string& targetName,
                                               localValueDescription*& result, const localValueDescription* found,
                                               const localMachine::valueCode* code, chainCaches& caches);

// An empty argument list for one call, kept with its capacity for later calls on this thread.
class argumentListLease {
public:
    argumentListLease() : list(listTake()) {}
    ~argumentListLease()
    {
        list.clear();
        --lists().used;
    }
    argumentListLease(const argumentListLease&) = delete;
    argumentListLease& operator=(const argumentListLease&) = delete;

    std::vector<localValueDescription*>& list;

private:
    // This thread's lists (their count in use first), kept until the thread ends.
    struct lists_t {
        std::size_t used = 0;
        std::vector<std::unique_ptr<std::vector<localValueDescription*>>> kept;
    };
    static lists_t& listsMake();
    static lists_t& lists()
    {
        static thread_local lists_t* made = nullptr;
        if (made == nullptr) made = &listsMake();
        return *made;
    }
    static std::vector<localValueDescription*>& listTake()
    {
        lists_t& all = lists();
        if (all.used == all.kept.size()) all.kept.emplace_back(new std::vector<localValueDescription*>);
        return *all.kept[all.used++];
    }
};
// Reads the attribute name of the current object: the context itself at the top of a chain.
// A current value that is no object gives state 51.
bool attributeRead(computeRun& run, const localValueDescription* current, const std::u16string& name,
                   localValueDescription*& result);
// True for an object with a class; otherwise false with state 51 (writing the chain's line
// for a value that is no object) or 14.
bool objectCheckReported(computeRun& run, const localValueDescription& current, const std::u16string& name);

// The line of a call that failed (its name, where in the text, the state's text).
void callFailureWrite(const computeRun& run, const std::u16string& name);

// The chain's value into result, written only on success; a call's arguments and value take
// no pool slot.
bool chainCompute(computeRun& run, const localNameChainParsed& chain, localValueDescription& result, bool onlyCheck);
bool operandCompute(computeRun& run, const localOperandParsed& operand, localValueDescription& result, bool onlyCheck);
// By the value code lent for the form where the instruction in progress lends it
// (localMachine::valuesTake), else the general way.
bool expressionCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result,
                       bool onlyCheck);
// expressionTruth past its checks.
bool truthComputed(localReturnStateType& state, const localExpressionCompiled& compiled, localContextUTF8* context,
                   bool& holds);
// The kept expression into target (defined below).
inline bool valueComputed(localReturnStateType& state, const localExpressionCompiled& compiled,
                          localContextUTF8* context, localValueDescription& target);

// A stack of values that never move, in blocks kept for the next computations: the values
// are made once with their block; a push hands one out as a fresh value (the number 0), a pop
// lets go of what it held, as destroying it would. The engine's own temporaries: not counted
// among the live values.
class valueStack {
public:
    valueStack() = default;
    valueStack(const valueStack&) = delete;
    valueStack& operator=(const valueStack&) = delete;
    ~valueStack()
    {
        for (std::unique_ptr<block>& b : blocks)
            for (std::size_t i = 0; i < blockSize; ++i) b->at(i)->~localValueTemporary();
    }
    std::size_t size() const { return used; }
    bool empty() const { return used == 0; }
    localValueTemporary& operator[](std::size_t i) { return *place[i]; }
    localValueTemporary& back() { return *place[used - 1]; }
    LOCAL_INLINE_ALWAYS localValueTemporary& push()
    {
        if (used == placeCount) blockAdd();
        localValueTemporary& value = *place[used++];
        value.type = localValueDescription::typeNumber;
        value.objectClass = nullptr;
        value.num = 0;
        value.object = nullptr;
        value.wStr.clear();
        return value;
    }
    LOCAL_INLINE_ALWAYS void pop_back()
    {
        localValueTemporary& value = *place[--used];
        if (value.type == localValueDescription::typeObject) referenceLetGo(value);
        if (value.wStr.capacity() > keptTextCapacity || value.wStr.shared()) value.wStr.reset();
    }

private:
    // linkToObjClearAndSetToNum, inline while the object has other holders.
    static void referenceLetGo(localValueTemporary& value)
    {
        localClassDeclaration* objectClass = value.objectClass;
        void* counted = value.object;
        if (counted != nullptr && objectClass != nullptr && objectClass->linkCountDropShared(counted)) {
            value.type = localValueDescription::typeNumber;
            value.num = 0;
            return;
        }
        if (counted != nullptr && objectClass != nullptr && objectClass->linkCounterFunction != nullptr &&
            static_cast<unsigned>(objectClass->linkCounterFunction(counted, 0)) > 1) {
            value.type = localValueDescription::typeNumber;
            value.num = 0;
            counted = value.object;
            objectClass->linkCounterFunction(counted, -1);
            return;
        }
        value.linkToObjClearAndSetToNum(); // the last holder lets go: the object goes
    }
    static constexpr std::size_t blockSize = 64;
    static constexpr std::size_t keptTextCapacity = 1024; // a longer text is freed on pop
    struct block {
        alignas(localValueTemporary) unsigned char bytes[blockSize * sizeof(localValueTemporary)];
        localValueTemporary* at(std::size_t i) { return reinterpret_cast<localValueTemporary*>(bytes) + i; }
    };
    void blockAdd()
    {
        blocks.emplace_back(new block);
        for (std::size_t i = 0; i < blockSize; ++i) places.push_back(new (blocks.back()->at(i)) localValueTemporary());
        place = places.data();
        placeCount = places.size();
    }
    std::vector<std::unique_ptr<block>> blocks;
    std::vector<localValueTemporary*> places; // one per value of the blocks
    localValueTemporary** place = nullptr;    // places' data and size, read on every push and pop
    std::size_t placeCount = 0;
    std::size_t used = 0;
};

// The operand and operator stacks of the computations in progress on this thread; each
// computation uses the part above where it began.
struct computeStacks {
    valueStack values;
    std::vector<localPossibleBinaryOperation> operations;
};

// This thread's stacks, made on first use and freed when the thread ends (unless a fatal stop
// left values on them: those stay untouched, no object's "~" runs during the stop).
computeStacks* computeStacksMake();
inline computeStacks& computeStacksOf()
{
    static thread_local computeStacks* stacks = nullptr;
    if (stacks == nullptr) stacks = computeStacksMake();
    return *stacks;
}

// One computation's part of the stacks, given back on every way out.
class stackFrame {
public:
    stackFrame() : stacks(computeStacksOf()), valuesBase(stacks.values.size()), operationsBase(stacks.operations.size())
    {
    }
    ~stackFrame()
    {
        while (stacks.values.size() > valuesBase) stacks.values.pop_back();
        stacks.operations.resize(operationsBase);
    }
    stackFrame(const stackFrame&) = delete;
    stackFrame& operator=(const stackFrame&) = delete;

    localValueDescription& push() { return stacks.values.push(); }
    localValueDescription& bottom() { return stacks.values[valuesBase]; }
    bool operationsEmpty() const { return stacks.operations.size() == operationsBase; }

    computeStacks& stacks;

private:
    const size_t valuesBase;
    const size_t operationsBase;
};

// Pops the top operator and applies it to the two top values; the outcome takes the left's
// place and the right one goes afterwards.
bool reduce(computeRun& run, computeStacks& stacks, bool onlyCheck);

// valuesReduce of two numbers.
LOCAL_INLINE_ALWAYS bool numbersReduce(computeRun& run, localValueDescription& left, const localValueDescription& right,
                                       localPossibleBinaryOperation operation)
{
    double out = 0;
    bool boolean = false;
    if (!numbersOperate(run.state, operation, left.num, right.num, out, boolean)) return false;
    if (boolean) left.type = localValueDescription::typeBoolean; // as setValBool on a number
    left.num = out;
    return true;
}

// A binary operator on two values; the outcome replaces the left one. Two numbers are the
// general operator's case computed here.
LOCAL_INLINE_ALWAYS bool valuesReduce(computeRun& run, localValueDescription& left, localValueDescription& right,
                                      localPossibleBinaryOperation operation)
{
    if (fastPaths && left.type == localValueDescription::typeString &&
        right.type == localValueDescription::typeString && textsOperate(left, right.wStr, operation))
        return true;
    if (!fastPaths || left.type != localValueDescription::typeNumber || right.type != localValueDescription::typeNumber)
        return localInterpretatorUTF8::binaryOperationByEnumEvaluate(run.state, left, operation, left, right);
    return numbersReduce(run, left, right, operation);
}

// ---- plain values (numbers and booleans) read and written ----

// A plain name: TRUE or FALSE, or a variable holding a number or boolean and nothing else.
inline bool plainNameCompute(localContextUTF8* context, const localNameChainParsed& chain,
                             localContextUTF8::localVariableCache& cache, plainValue& result)
{
    if (chain.constant != localNameChainParsed::constantNone) {
        result.num = chain.constant == localNameChainParsed::constantTrue ? 1 : 0;
        result.boolean = true;
        return true;
    }
    const localValueDescription* value = context->varValueGetCached(chain.names.back(), chain.nameUpper, cache);
    return value != nullptr && plainOf(*value, result);
}

// Writes a plain value over a value holding no object, as copying a computed value would.
inline void plainValueStore(localValueDescription& target, const plainValue& value)
{
    target.type = value.boolean ? localValueDescription::typeBoolean : localValueDescription::typeNumber;
    target.objectClass = nullptr;
    target.num = value.num;
    target.object = nullptr;
    target.wStr.clear();
}
// The variable an assignment (no declaration) writes once its value is computed: found by its
// cache, else made in context, as the general way makes it where it is found nowhere.
inline localValueDescription* variableTargetOf(localContextUTF8* context, const std::u16string& name,
                                               localContextUTF8::localVariableCache& cache)
{
    if (localValueDescription* target = context->varValueGetCached(name, name, cache)) return target;
    return context->varCreateInThisContext(name, true)->value;
}
// variableTargetOf for name = value, the result unread: null (nothing done) where it holds an object.
inline localValueDescription* plainTargetOf(localContextUTF8* context, const std::u16string& name,
                                            localContextUTF8::localVariableCache& cache)
{
    localValueDescription* target = variableTargetOf(context, name, cache);
    return target->type == localValueDescription::typeObject ? nullptr : target;
}
// name = value into plainTargetOf's variable; false (nothing done) where it holds an object.
inline bool plainAssign(localContextUTF8* context, const std::u16string& name,
                        localContextUTF8::localVariableCache& cache, const plainValue& value)
{
    localValueDescription* target = plainTargetOf(context, name, cache);
    if (target == nullptr) return false;
    plainValueStore(*target, value);
    return true;
}

// ---- the value stack and the method caches of the value code (machine/values.cpp) ----

// The part of the value stack a computation uses above where it stood, given back when it goes.
struct valuesFrame {
    valueStack& values = computeStacksOf().values;
    const std::size_t base = values.size();
    valuesFrame() = default;
    valuesFrame(const valuesFrame&) = delete;
    valuesFrame& operator=(const valuesFrame&) = delete;
    LOCAL_INLINE_ALWAYS ~valuesFrame()
    {
        while (values.size() > base) values.pop_back();
    }
};

// The reference a call in place held on its object let go, as popping a cell holding it would.
LOCAL_INLINE_ALWAYS void objectLetGo(valueStack& cells, localClassDeclaration* objectClass, void* object)
{
    if (objectClass->linkCountDropShared(object)) return;
    localValueTemporary& cell = cells.push(); // the last holder: the object goes as a cell's would
    cell.type = localValueDescription::typeObject;
    cell.objectClass = objectClass;
    cell.object = object;
    cells.pop_back();
}

// expressionCompute of a kept expression.
inline bool valueComputed(localReturnStateType& state, const localExpressionCompiled& compiled,
                          localContextUTF8* context, localValueDescription& target)
{
    unsigned int position = 0;
    computeRun run{state, compiled.text, position, context};
    return expressionCompute(run, compiled.parsed, target, false);
}

// ---- elements of value lists and tables read and written in place (evaluatorElements.cpp) ----

// The methods of the two classes the fast way runs without a call, known by the direct entry a
// call site found (whichever spelling found it).
enum class elementMethod : unsigned char {
    other,
    listGet,
    listSet,
    listAdd,
    listSize,
    tableGet,
    tableSet,
    tableRows,
    tableColumns,
    tableRowAdd
};
elementMethod elementMethodOf(const void* direct);

// The function a call on a value found through the value's class (while its members stay).
struct methodCache {
    const localClassDeclaration* declaration = nullptr;
    std::size_t memberCount = 0;
    classImplementationMethodFunction_t function = nullptr; // the member's
    const void* direct = nullptr;                           // the class's direct method, for an object
    bool inPlace = false;                                   // direct, and methodDirectInPlace holds for it
    elementMethod element{};                                // direct, as elementMethodOf knows it
};
// The cache filled for the class, for the method named (upper case).
void methodCacheFill(methodCache& cache, const std::u16string& nameUpper, const localClassDeclaration* declaration);
// The cache, current for the class.
LOCAL_INLINE_ALWAYS const methodCache& methodCacheOf(methodCache& cache, const std::u16string& nameUpper,
                                                     const localClassDeclaration* declaration)
{
    if (cache.declaration != declaration || cache.memberCount != declaration->members.size())
        methodCacheFill(cache, nameUpper, declaration);
    return cache;
}

// What the reads and calls of one name chain found last, kept by the code that reads the chain
// (an instruction's register and value code share one for each chain), for that chain only:
// each is checked against the context and the variables or members it was found among.
struct chainCaches {
    localContextUTF8::localNamePlainCache plain;        // the last name's kind
    localContextUTF8::localVariableCache variable;      // the variable the last name found
    localFunctionCallCache call;                        // the function a plain call found
    localContextUTF8::localNamePlainCache firstPlain;   // name.method(...): the first name's kind
    localContextUTF8::localVariableCache firstVariable; // and the variable it found
    methodCache method;                                 // the method a call on the value found
};

// VALUEGET or a count: the methods elementFind takes.
LOCAL_INLINE_ALWAYS bool elementMethodReads(elementMethod method)
{
    return method == elementMethod::listGet || method == elementMethod::tableGet || method == elementMethod::listSize ||
           method == elementMethod::tableRows || method == elementMethod::tableColumns;
}

// The whole number from 1 to count a value holds (an element's or a column's number).
LOCAL_INLINE_ALWAYS bool numberIn(const plainValue& value, std::size_t count, std::size_t& number)
{
    const double d = value.num;
    if (value.boolean || !(d >= 1) || d > static_cast<double>(count)) return false;
    number = static_cast<std::size_t>(d); // in range: the cast truncates, and a fraction shows
    return static_cast<double>(number) == d;
}

// The column value names in table: its number, else, where named (a text) is given, the column of
// that name (value then is no column's number); false where neither names one.
template <typename name_t>
LOCAL_INLINE_ALWAYS bool columnIn(localValueTable& table, const plainValue& value, const name_t* named,
                                  std::size_t& column)
{
    return numberIn(value, table.columnsCount(), column) ||
           (named != nullptr && (column = table.getColumnParameters(*named)) != 0);
}

// What VALUEGET or a count of object gives for its count arguments (first, second; a table's
// column by its name where second is no column's number and named is given), found where the
// class's method finds it: a list's element, a table's cell, else the count. False where the
// method itself must run: another method or number of arguments, a boolean, a number not whole
// or out of range, a name no column has.
struct elementFound {
    const localValueList::listElemtnt_t* element = nullptr;
    const localValueDescription* cell = nullptr;
    double count = 0;
};
LOCAL_INLINE_ALWAYS bool elementFind(elementMethod method, void* object, std::size_t count, const plainValue& first,
                                     const plainValue& second, elementFound& found, const localText* named = nullptr)
{
    std::size_t row = 0, column = 0;
    switch (method) {
    case elementMethod::listGet: {
        const localValueList& list = *static_cast<const localValueList*>(object);
        if (count != 1 || !numberIn(first, list.size(), row)) return false;
        found.element = &list.elements[row - 1];
        return true;
    }
    case elementMethod::tableGet: {
        localValueTable& table = *static_cast<localValueTable*>(object);
        if (count != 2 || !numberIn(first, table.rowsCount(), row) || !columnIn(table, second, named, column))
            return false;
        found.cell = table.valueGetAsPointer(row - 1, column - 1);
        return true;
    }
    case elementMethod::listSize:
        found.count = static_cast<double>(static_cast<const localValueList*>(object)->size());
        return count == 0;
    case elementMethod::tableRows:
        found.count = static_cast<double>(static_cast<const localValueTable*>(object)->rowsCount());
        return count == 0;
    case elementMethod::tableColumns:
        found.count = static_cast<double>(static_cast<const localValueTable*>(object)->columnsCount());
        return count == 0;
    default: return false;
    }
}

// ---- the readers' conventions (evaluatorReaders.cpp) ----

// A null context outside check mode is a fatal stop.
void contextCheck(localContextUTF8* context, bool onlyCheck, const char16_t* reader);
// The result convention of the readers: a non-null result on entry is a fatal stop.
void resultNullCheck(localValueDescription* result, const char16_t* reader);
// Computes the parsed form of text (read from position) into a new pool value.
bool resultCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                   const localExpressionParsed& parsed, localValueDescription*& result, localContextUTF8* context,
                   bool onlyCheck);

} // namespace localEvaluator
