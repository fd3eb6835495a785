// The parsed form of one Lumra expression: what reading found, kept apart from computing so
// that a text read once can be computed again. Reading writes nothing; where it stopped is kept
// as an error that computing reports when it gets there, in the order a one-pass reader would.
#pragma once
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localValueTemporary.h"
#include <memory>
#include <string>
#include <vector>

// Reading stopped here: the state, the position, and the text written when it is reached.
struct localExpressionError {
    localReturnStateType state = localReturnStateSyntax;
    unsigned int position = 0;
    std::string message; // UTF-8, may be empty
};

struct localExpressionParsed;

// nameChain := word { "." word } [ "(" argumentList ")" ]
struct localNameChainParsed {
    std::vector<std::u16string> names; // the last one is read or called; the others precede a "."
    std::u16string nameUpper;          // the last name upper-cased
    std::u16string firstUpper;         // the first of two names (name.method(...)) upper-cased
    enum constant_t { constantNone, constantFalse, constantTrue };
    constant_t constant = constantNone;          // the last name is TRUE or FALSE
    constant_t firstConstant = constantNone;     // the first of several names is
    std::vector<unsigned int> positionsAfterDot; // one per "." read
    unsigned int positionAfterName = 0;          // after the last word
    bool call = false;
    std::vector<localExpressionParsed> arguments;
    unsigned int positionClose = 0; // on the ")"
    // A call alone as the first argument of X(this, 1): X's name, where the call's value is read by it
    // alone (a built-in may then give only what X keeps of it).
    const std::u16string* lastUnitOf = nullptr;
    std::unique_ptr<localExpressionError> wordError; // an empty word: every name read precedes a "."
    std::unique_ptr<localExpressionError> listError; // after the arguments: a comma before ")", or no ")"
};

// operand := number | string | nameChain | "(" expression ")"
struct localOperandParsed {
    enum kind_t { kindNumber, kindString, kindChain, kindParenthesis, kindError };
    kind_t kind = kindError;
    double number = 0;
    localText text; // shared by every value made from the literal
    std::unique_ptr<localNameChainParsed> chain;
    std::unique_ptr<localExpressionParsed> inner; // in parentheses
    std::unique_ptr<localExpressionError> error;  // kindError, or a parenthesis left open
    unsigned int positionStart = 0;               // after the blanks before the operand
    unsigned int positionEnd = 0;
};

// expression := [ prefix ] operand { binaryOperator operand | "?" expression ":" expression }
struct localExpressionParsed {
    struct tail_t {
        bool conditional = false;
        localPossibleBinaryOperation operation = localPossibleBinaryOperationNONE;
        unsigned int positionAfterOperator = 0;
        localOperandParsed operand;
        std::unique_ptr<localExpressionParsed> whenTrue, whenFalse;
        std::unique_ptr<localExpressionError> colonError; // no ":" after the first branch
    };
    localPossibleUnaryOperation prefix = localPossibleUnaryOperationNONE;
    localOperandParsed first;
    std::vector<tail_t> tails;
    unsigned int positionEnd = 0; // after the last construct; trailing blanks stay unread

    localExpressionParsed() = default;
    localExpressionParsed(localExpressionParsed&&) = default;
    localExpressionParsed& operator=(localExpressionParsed&&) = default;
    // Takes the forms inside apart one by one: a form may nest deeper than the stack it is
    // dropped on.
    ~localExpressionParsed();
};

// An expression text (with the ";" that ends it) read once and kept for every run.
struct localExpressionCompiled {
    std::u16string text;
    localExpressionParsed parsed;
    std::u16string appendName; // upper case: the expression is appendName + operand + ..., else empty
    bool stackShort = false;   // reading stopped at the stack budget: not to be kept
};

namespace localMachine {
struct valueCode;
}

namespace localEvaluator {
extern bool fastPaths;
// An append in progress (evaluatorKeptForm.cpp), and the copy of its variable taken when
// something is about to change variables.
struct appendPending;
inline appendPending*& appendInProgressOf()
{
    static thread_local appendPending* pending = nullptr;
    return pending;
}
void appendSnapshotTake();
} // namespace localEvaluator

namespace localExpression {

// Reads expression + ";" into a kept form. Reading does not depend on the nesting in progress:
// computing checks the nesting limit where reading would have stopped. Only the stack budget
// may stop it early (stackShort): such a form serves the run in progress and is not kept.
std::shared_ptr<const localExpressionCompiled> expressionCompile(const std::u16string& expression);

// Computes a kept expression from its start into a new pool value (result must be null), as
// scanStringGetExpressionAndEvaluete does for its text.
bool expressionEvaluate(localReturnStateType& state, const localExpressionCompiled& compiled,
                        localValueDescription*& result, localContextUTF8* context, bool onlyCheck);

// The assignment name = name + operand + ... whose result nobody reads, for a string variable
// held only by the variable. notTaken: nothing done, use expressionEvaluate. appended: the
// operands changed no variable and gave strings, which went onto the variable in place (result is a
// new pool value holding the number 0). Otherwise computed as expressionEvaluate computes it:
// computed (result set) or failed.
enum class localAppendOutcome { notTaken, failed, computed, appended };
// code: the expression's value code, whose operand codes compute the operands, where given.
localAppendOutcome expressionAppend(localReturnStateType& state, const localExpressionCompiled& compiled,
                                    localContextUTF8* context, const std::u16string& targetName,
                                    localValueDescription*& result, const localMachine::valueCode* code = nullptr);

// The fast way is on unless switched off: bodies and loops run in the instruction form
// (engine/machine), expressions by its register and value code, from their kept parsed forms
// with the evaluator's shortcuts (plain name reads, number arithmetic, assignments without a
// result slot, in-place appends, conditions off the pool). Off, the tree walker runs
// every node and every expression is read again on each run and computed the general way.
// Tests compare the two.
void fastPathsSet(bool on);
inline bool fastPathsOn() { return localEvaluator::fastPaths; }

// Called before anything changes script variables or runs script code: an append in
// progress takes its copy of the variable first.
inline void variablesChanging()
{
    if (localEvaluator::appendInProgressOf() != nullptr) localEvaluator::appendSnapshotTake();
}

// expressionEvaluate for a condition: holds is whether the value's num is above 0. The value
// stays off the pool.
bool expressionTruth(localReturnStateType& state, const localExpressionCompiled& compiled, localContextUTF8* context,
                     bool& holds);

// True when the expression calls nothing (no function, method or attribute chain).
bool expressionCallFree(const localExpressionParsed& parsed);

// Reading: never fails as such; a failure is kept in the parsed form.
void expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed);

// Computing in the context (or only checking); the value is written into result. On failure
// the state is set, any message written and the position left where reading stopped.
bool expressionCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                       const localExpressionParsed& parsed, localValueDescription& result, localContextUTF8* context,
                       bool onlyCheck);

} // namespace localExpression
