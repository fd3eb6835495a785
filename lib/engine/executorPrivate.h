// Executor internals shared by its files: the checks every node passes before it runs, and
// the compact plans of function bodies. Included only by the engine's executor*.cpp files
// and the script calls.
#pragma once
#include "engine/localOperatorCompiled.h"

#include <memory>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "base/localStackBudget.h"
#include "engine/localContextCalls.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "values/localValueDescription.h"

class localValueDescription;
struct localExpressionCompiled;

namespace localExecutor {

extern const unsigned int executeDepthLimit; // nodes running inside one another, calls included
// Per thread (a debugged program's worker and the GUI thread each have their own limits);
// a function's own thread-locals, reached without the wrapper an extern one needs.
inline unsigned int& executeDepthOf()
{
    static thread_local unsigned int depth = 0;
    return depth;
}
inline unsigned int& callDepthOf()
{
    static thread_local unsigned int depth = 0;
    return depth;
}

// The line and state 16 of a node that may not run: past the nesting limit or the stack budget.
bool nodeRefused(localReturnStateType& state);

// What execute() checks before a node runs: the nesting and the stack budget (false with
// state 16 and a line naming the limit); then the node counts as running until nodeLeave.
inline bool nodeEnter(localReturnStateType& state)
{
    state = localReturnStateOk;
    if (executeDepthOf() >= executeDepthLimit || !localStackBudget::enough()) return nodeRefused(state);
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

// A node whose level was entered as nodeEnter enters it: its run by its type, as execute()
// runs it past those checks (the caller catches std::bad_alloc).
bool nodeRunEntered(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                    std::vector<localValueDescription*>* arguments, localValueDescription*& result);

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
    // With the parameters of a function body bound to the arguments (at least as many); the
    // storage's commonest take and end inline (fast paths).
    callContext(localContextUTF8* parent, const std::vector<argDeclaration>& parameters,
                const std::vector<localValueDescription*>& arguments)
        : context(localContextUTF8::callContextOfBodyQuick(parent, parameters, arguments)), quick(true)
    {
    }
    ~callContext()
    {
        if (quick)
            localContextUTF8::callContextEndQuick(context);
        else
            localContextUTF8::callContextEnd(context);
    }
    callContext(const callContext&) = delete;
    callContext& operator=(const callContext&) = delete;
    localContextUTF8* get() const { return context; }
    localContextUTF8* operator->() const { return context; }

private:
    localContextUTF8* context;
    const bool quick = false;
};

inline void resultRelease(localValueDescription*& value)
{
    if (value) {
        value->linkCounterDec();
        value = nullptr;
    }
}
// The diagnostic of a failed assignment or condition.
void evaluationErrorWrite(localReturnStateType state, const localOperatorCompiled* node);

// An assignment, declaration or expression statement; kept: its expression's kept form when
// the caller has it (fast paths).
bool assignmentRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                   localValueDescription*& result, const localExpressionCompiled* kept = nullptr);

// Runs a WHILE node (past execute()'s checks) from its plan, as loopRun would. False: no plan
// can be made now (nothing done).
bool loopPlanRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool& ok);

// execute() of a script function body. With the fast paths on, execute()'s checks and the
// call's are made in one frame and the parameters bound as the call's context is made.
bool bodyExecute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result);

// Runs a function body's statements from its plan (fast paths, every hook the standard one):
// as running them through their hooks would. False: the body has no plan (nothing done).
bool bodyPlanRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool& ok);

} // namespace localExecutor
