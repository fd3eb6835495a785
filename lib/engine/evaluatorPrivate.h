// Evaluator internals shared by its files: reading text into the parsed form, computing it,
// the call-free path, the operators on numbers and booleans and the readers' conventions.
// Included only by the engine's evaluator*.cpp files.
#pragma once
#include "engine/localExpressionParsed.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "values/localValueDescription.h"

namespace localEvaluator {

extern const char* const component;
extern const char* const chainFunction;

extern bool fastPaths;

// Nesting of expressions being read or computed on this thread, over every evaluation in
// progress (a call inside an expression starts its own evaluation on top of it).
extern thread_local unsigned int expressionDepth;
extern thread_local bool readStackShort; // a read stopped at the stack budget

struct depthGuard {
    depthGuard() { ++expressionDepth; }
    ~depthGuard() { --expressionDepth; }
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

    // Reports an error kept by reading: its text (if any), state and position; false.
    bool fail(const localExpressionError& error);
};

// Releases a pool slot, its value first going to target (when given): moved when the slot has
// no other holder, copied otherwise.
void slotTake(localValueDescription* target, localValueDescription* slot);

inline bool isPlainName(const localNameChainParsed& chain)
{
    return !chain.call && chain.names.size() == 1 && !chain.wordError;
}

// The result slot is taken first and left to the caller on every outcome.
bool chainCompute(computeRun& run, const localNameChainParsed& chain, localValueDescription*& result, bool onlyCheck);
bool operandCompute(computeRun& run, const localOperandParsed& operand, localValueDescription& result, bool onlyCheck);
bool expressionCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result,
                       bool onlyCheck);

// A stack of values that never move: made on push and destroyed on pop, as locals would be,
// in blocks that are kept for the next computation.
class valueStack {
public:
    std::size_t size() const { return used; }
    bool empty() const { return used == 0; }
    localValueDescription& operator[](std::size_t i) { return *at(i); }
    localValueDescription& back() { return *at(used - 1); }
    localValueDescription& push()
    {
        if (used == places.size()) {
            blocks.emplace_back(new block);
            auto* first = reinterpret_cast<localValueDescription*>(blocks.back()->bytes);
            for (std::size_t i = 0; i < blockSize; ++i) places.push_back(first + i);
        }
        return *new (places[used++]) localValueDescription();
    }
    void pop_back() { places[--used]->~localValueDescription(); }

private:
    static constexpr std::size_t blockSize = 64;
    struct block {
        alignas(localValueDescription) unsigned char bytes[blockSize * sizeof(localValueDescription)];
    };
    localValueDescription* at(std::size_t i) { return places[i]; }
    std::vector<std::unique_ptr<block>> blocks;
    std::vector<localValueDescription*> places; // one per value of the blocks
    std::size_t used = 0;
};

// The operand and operator stacks of the computations in progress on this thread; each
// computation uses the part above where it began.
struct computeStacks {
    valueStack values;
    std::vector<localPossibleBinaryOperation> operations;
};

// Frees the stacks when the thread ends, unless a fatal stop left values on them: those stay
// untouched (no object's "~" runs during the stop).
struct computeStacksHolder {
    computeStacks* stacks = new computeStacks;
    ~computeStacksHolder()
    {
        if (stacks->values.empty()) delete stacks;
    }
};
extern thread_local computeStacksHolder stacksHolder;

// One computation's part of the stacks, given back on every way out.
class stackFrame {
public:
    stackFrame()
        : stacks(*stacksHolder.stacks), valuesBase(stacks.values.size()), operationsBase(stacks.operations.size())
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

// ---- the call-free fast path (evaluatorPlainPath.cpp) ----

struct plainValue {
    double num;
    bool boolean;
};

// Runs the steps at the nesting in progress; false (nothing done) where they do not apply.
bool plainExpressionCompute(localContextUTF8* context, const localExpressionParsed& parsed, plainValue& result);
// Writes a plain value over a value holding no object, as copying a computed value would.
void plainValueStore(localValueDescription& target, const plainValue& value);
// The whole expression by the fast path into result (which holds no object); false: nothing
// done. A pool too full for the general read's slots is left to the general path.
bool plainCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result);

// ---- operators on numbers and booleans, inline for both paths (on values: evaluatorOperators.cpp) ----

inline bool compare(localPossibleBinaryOperation operation, int order, bool& outcome)
{
    switch (operation) {
    case localPossibleBinaryOperationEQUAL: outcome = order == 0; return true;
    case localPossibleBinaryOperationNOTEQUAL: outcome = order != 0; return true;
    case localPossibleBinaryOperationGREATEROREQUAL: outcome = order >= 0; return true;
    case localPossibleBinaryOperationGREATER: outcome = order > 0; return true;
    case localPossibleBinaryOperationLESSOREQUAL: outcome = order <= 0; return true;
    case localPossibleBinaryOperationLESS: outcome = order < 0; return true;
    default: return false;
    }
}

// Truncation to a 64-bit integer; false for NaN, infinities and values out of range.
inline bool toInteger(double d, std::int64_t& out)
{
    const double truncated = std::trunc(d);
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) return false;
    out = static_cast<std::int64_t>(truncated);
    return true;
}

// A binary operator on two numbers giving a number, or for a comparison a boolean (out 1 or 0).
inline bool numbersOperate(localReturnStateType& state, localPossibleBinaryOperation operation, double a, double b,
                           double& out, bool& boolean)
{
    boolean = false;
    switch (operation) {
    case localPossibleBinaryOperationMINUS: out = a - b; return true;
    case localPossibleBinaryOperationPLUS: out = a + b; return true;
    case localPossibleBinaryOperationMULT: out = a * b; return true;
    case localPossibleBinaryOperationDIV:
        if (b == 0) {
            state = localReturnStateDivisionByZero;
            return false;
        }
        out = a / b;
        return true;
    case localPossibleBinaryOperationMOD: {
        std::int64_t dividend = 0, divisor = 0;
        if (!toInteger(a, dividend) || !toInteger(b, divisor)) {
            state = localReturnStateArgValue;
            return false;
        }
        if (divisor == 0) {
            state = localReturnStateDivisionByZero;
            return false;
        }
        out = divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor);
        return true;
    }
    default: break;
    }
    bool outcome = false;
    if (!compare(operation, a < b ? -1 : (a > b ? 1 : 0), outcome)) {
        state = localReturnStateCodeError;
        return false;
    }
    if (std::isnan(a) || std::isnan(b)) outcome = operation == localPossibleBinaryOperationNOTEQUAL;
    out = outcome ? 1 : 0;
    boolean = true;
    return true;
}

// AND, OR, = and <> on two booleans; false for any other operator.
inline bool booleansOperate(localPossibleBinaryOperation operation, double a, double b, bool& outcome)
{
    switch (operation) {
    case localPossibleBinaryOperationAND: outcome = a != 0 && b != 0; return true;
    case localPossibleBinaryOperationOR: outcome = a != 0 || b != 0; return true;
    case localPossibleBinaryOperationEQUAL: outcome = a == b; return true;
    case localPossibleBinaryOperationNOTEQUAL: outcome = a != b; return true;
    default: return false;
    }
}

// A binary operator on two numbers into result.
inline bool numbersApply(localReturnStateType& state, localValueDescription& result,
                         localPossibleBinaryOperation operation, double a, double b)
{
    double out = 0;
    bool boolean = false;
    if (!numbersOperate(state, operation, a, b, out, boolean)) return false;
    if (boolean)
        result.setValBool(out != 0);
    else
        result.setVal(out);
    return true;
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
