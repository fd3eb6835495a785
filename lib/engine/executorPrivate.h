// Executor internals shared by its files: the checks every node passes before it runs, and
// the pieces of a node's run the instruction form calls. Included only by the executor, the
// script calls and the instruction form.
#pragma once
#include "engine/localOperatorCompiled.h"

#include <memory>
#include <string>
#include <vector>

#include "base/localInterrupt.h"
#include "base/localReturnStateType.h"
#include "base/localStackBudget.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/machine/localMachine.h"
#include "engine/runLimits.h"
#include "values/localValueDescription.h"

class localValueDescription;
struct localExpressionCompiled;
namespace localScriptCall {
struct returnFrame;
}

namespace localExecutor {

using localRunLimits::callDepthOf;
using localRunLimits::executeDepthLimit;
using localRunLimits::executeDepthOf;

// The line and state 16 of a node that may not run: past the nesting limit or the stack budget.
bool nodeRefused(localReturnStateType& state);

// The slow path of interrupted: a pending poll served; true with state 59 and its line
// written when a stop was asked for.
bool interruptTaken(localReturnStateType& state);
// The interrupt check at a statement boundary, call or round: true (stop here, state 59) when
// a stop was asked for. One relaxed load on the way on.
inline bool interrupted(localReturnStateType& state)
{
    return __builtin_expect(localInterrupt::pending(), 0) && interruptTaken(state);
}

// What execute() checks before a node runs: the nesting and the stack budget (false with
// state 16 and a line naming the limit) and an interrupt (state 59); then the node counts as
// running until nodeLeave.
inline bool nodeEnter(localReturnStateType& state)
{
    state = localReturnStateOk;
    if (!localRunLimits::executeRoom(executeDepthOf()) || !localRunLimits::stackRoom()) return nodeRefused(state);
    if (interrupted(state)) return false;
    ++executeDepthOf();
    localExpression::variablesChanging();
    return true;
}
inline void nodeLeave() { --executeDepthOf(); }
// nodeLeave on every way out of the scope of a node entered.
struct nodeLeaving {
    nodeLeaving() = default;
    nodeLeaving(const nodeLeaving&) = delete;
    nodeLeaving& operator=(const nodeLeaving&) = delete;
    ~nodeLeaving() { nodeLeave(); }
};

// A condition of an IF branch or of a loop (loop) as the tree walker computes it: holds, or
// false with the line that node writes on failure.
// kept: the node's kept expression when the caller has it (fast paths).
bool conditionRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                  bool& holds, bool loop, const localExpressionCompiled* kept = nullptr);

// conditionRun of a kept expression past the executor's checks (fast paths on, a context): its
// truth computed straight away.
bool conditionComputedRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                          bool& holds, bool loop, const localExpressionCompiled& kept);

// What execute() does when memory runs out while a node runs: its line and state 16.
bool executeOutOfMemory(localReturnStateType& state);

// The line and state 16 of a call past the call-depth limit.
bool callDepthRefused(localReturnStateType& state);

// One more level of a depth counter while it lives.
class depthGuard {
public:
    explicit depthGuard(unsigned int& depth) : depth(depth) { ++depth; }
    ~depthGuard() { --depth; }
    depthGuard(const depthGuard&) = delete;
    depthGuard& operator=(const depthGuard&) = delete;

private:
    unsigned int& depth;
};

// The context of one script call, ended on every way out.
class callContext {
public:
    explicit callContext(localContextUTF8* parent) : context(localContextUTF8::callContextNew(parent)) {}
    ~callContext() { localContextUTF8::callContextEnd(context); }
    callContext(const callContext&) = delete;
    callContext& operator=(const callContext&) = delete;
    localContextUTF8* get() const { return context; }
    localContextUTF8* operator->() const { return context; }

private:
    localContextUTF8* context;
};

inline void resultRelease(localValueDescription*& value)
{
    if (value) {
        value->linkCounterDec();
        value = nullptr;
    }
}
// An assignment, declaration or expression statement; kept: its expression's kept form, and
// cache: the variable it assigns as the caller found it last, when the caller has them (fast paths).
bool assignmentRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                   localValueDescription*& result, const localExpressionCompiled* kept = nullptr,
                   localContextUTF8::localVariableCache* cache = nullptr);
// assignmentRun for an unread statement, no declaration (fast paths on, a context): the append
// in place where it is name = name + ..., else its value computed straight away, by code (the
// kept expression's value code) where it has some, and moved into the variable. texts: the
// variable may hold a text (false: no append is tried).
bool assignmentComputedRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                           const localExpressionCompiled& kept, const localMachine::valueCode* code,
                           localContextUTF8::localVariableCache& variable, localValueDescription*& result,
                           bool texts = true);
// RETURN from a body called with a frame (fast paths on, a context): its value computed straight
// into the frame's target by code (the kept expression's value code), as the node would.
bool returnComputedRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                       const localExpressionCompiled& kept, const localMachine::valueCode& code,
                       localScriptCall::returnFrame& frame);
// The node's value computed by code (the kept expression's value code) into value, which holds no
// object: false with the node's failure line written, as an assignment's general run fails.
bool valueComputedRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                      const localExpressionCompiled& kept, const localMachine::valueCode& code,
                      localValueDescription& value);
// A declaration whose value nobody reads (fast paths on, a context): its value computed by code
// (the kept expression's value code) into a new variable of the context, as assignmentRun makes it.
bool declarationComputedRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                            const localExpressionCompiled& kept, const localMachine::valueCode& code);
// The diagnostic of a failed assignment or condition.
void evaluationErrorWrite(localReturnStateType state, const localOperatorCompiled* node);

} // namespace localExecutor
