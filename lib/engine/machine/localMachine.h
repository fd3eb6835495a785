// The instruction form: a body (a program, a function or procedure body, a loop run on its
// own) lowered once into a flat array of instructions and run by one loop. Included by the
// executor; everything else of the form stays inside this folder.
#pragma once
#include <cstdint>
#include <vector>

#include "base/localReturnStateType.h"

class localContextUTF8;
class localOperatorCompiled;
class localValueDescription;
struct localExpressionParsed;
namespace localEvaluator {
struct computeRun;
class valueStack;
struct chainCaches;
} // namespace localEvaluator

namespace localMachine {

// The statements of a block or a function body (its level entered, its context made), as the
// tree walker runs its children: lastUnused tells whether the last statement's result is read.
bool statementsRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* block,
                   std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool lastUnused);

// A WHILE node past its own entry, as the tree walker runs it.
bool loopRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* loop,
             std::vector<localValueDescription*>* arguments, localValueDescription*& result);

// A call of a script function body with plain arguments (numbers, booleans) in frames of
// registers, when the body and every body it calls only compute: true with its value in target
// (which holds no object); false, nothing changed, where the call is to be made the general way.
bool frameCall(localContextUTF8* context, const localOperatorCompiled* body,
               const std::vector<localValueDescription*>& arguments, localValueDescription& target);
void framesForget();

// The value code of a kept expression (values.cpp): the general computation on values of every
// kind, flattened once.
struct valueCode;
// The value code the instruction in progress lends for its kept expression (parsed), taken by
// the first computation of that form; null where none is lent for it.
const valueCode* valuesTake(const localExpressionParsed& parsed);
// Runs the code, its value left on top of cells (true), or fails as the general computation
// fails.
bool valuesRun(localEvaluator::computeRun& run, const valueCode& code, localEvaluator::valueStack& cells);
// The code's value into result (holding no object): by the register code it keeps for the
// whole expression where it has some that takes the values, else by its steps (valuesRun);
// false as the general computation fails, result unchanged.
bool valuesInto(localEvaluator::computeRun& run, const valueCode& code, localValueDescription& result);
// The code of the operand k after the name of name + operand + ... (an append's), where the
// code has one for it; valuesOperandPush pushes its value onto cells.
const valueCode* valuesOperand(const valueCode& code, std::size_t k);
// The caches of the name such code starts with (its first step's).
localEvaluator::chainCaches& valuesNameCaches(const valueCode& code);
bool valuesOperandPush(localEvaluator::computeRun& run, const valueCode& operand, localEvaluator::valueStack& cells);

// What the statements' register code did on this thread so far: values computed, and tries it
// refused (the statement then ran the general way).
struct codeCounts {
    std::uint64_t computed = 0;
    std::uint64_t refused = 0;
};
codeCounts statementCodeCounts();

// Drops the lowered forms this thread keeps (none may be running).
void forgetAll();

} // namespace localMachine
