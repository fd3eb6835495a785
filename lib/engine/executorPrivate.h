// Executor internals shared by its files: the checks every node passes before it runs, and
// the compact plans of function bodies. Included only by the engine's executor*.cpp files
// and the script calls.
#pragma once
#include "engine/localOperatorCompiled.h"

#include <memory>
#include <string>
#include <vector>

#include "base/localInterrupt.h"
#include "base/localReturnStateType.h"
#include "base/localStackBudget.h"
#include "engine/localContextCalls.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/runLimits.h"
#include "values/localValueDescription.h"

class localValueDescription;
struct localExpressionCompiled;
struct localExpressionCode;
struct localBodyCompiled;

// What one node's run needs.
struct localNodePlan {
    enum kind_t : unsigned char { kindGeneral, kindBlock, kindConditional, kindReturn, kindAssignment, kindLoop };
    kind_t kind = kindGeneral;
    bool conditionCallFree = false; // a loop's condition calls nothing
    // The kept expression has no call-free form: the plain shortcut is not tried on it (an
    // assignment goes straight to its steps).
    bool notPlain = false;
    bool appendsToItself = false; // an assignment name = name + ... (the append shortcut may take it)
    // A block's, loop's or body's statements all run through the standard hook: their level is
    // entered once for all of them, and each but the last has its result unused for good.
    bool childrenEntered = false;
    bool body = false; // a function body's plan (made by bodyPlanMake)
    // A loop's plan: every plan in its tree that keeps an expression, whose texts are checked
    // once as the loop starts.
    std::vector<const localNodePlan*> texts;
    const localOperatorCompiled* node = nullptr;
    // The kept expression (a RETURN's value, a branch's condition) and the text it was read
    // from: a node whose text has been replaced since runs the general way.
    std::shared_ptr<const localExpressionCompiled> expression;
    const char16_t* textData = nullptr;
    std::size_t textSize = 0;
    std::vector<localNodePlan> children;       // a block's statements, a conditional's branches, a loop's body
    const localExpressionCode* code = nullptr; // an assignment's steps, when usable
    // A body's statements compiled (executorCompiled.cpp), null when they have no such form.
    std::shared_ptr<const localBodyCompiled> compiled;
};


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

// A node whose level was entered as nodeEnter enters it: its run by its type, as execute()
// runs it past those checks (the caller catches std::bad_alloc).
bool nodeRunEntered(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                    std::vector<localValueDescription*>* arguments, localValueDescription*& result);

// The executor's own shortcuts (plans, compiled statements, pure calls, rounds): with the
// shortcuts on and the instruction form off.
inline bool planPathsOn() { return false; }

// A condition of an IF branch or of a loop (loop) as the tree walker computes it: holds, or
// false with the line that node writes on failure.
// kept: the node's kept expression when the caller has it (fast paths).
bool conditionRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                  bool& holds, bool loop, const localExpressionCompiled* kept = nullptr);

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
    // With the parameters of a function body bound to the arguments (at least as many); the
    // storage's commonest take and end inline (fast paths).
    callContext(localContextUTF8* parent, const std::vector<argDeclaration>& parameters,
                const std::vector<localValueDescription*>& arguments)
        : context(localContextUTF8::callContextOfBodyQuick(parent, parameters, arguments)), quick(true)
    {
    }
    // A context made elsewhere; quick: its storage's commonest end inline.
    callContext(localContextUTF8* made, bool quick) : context(made), quick(quick) {}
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
// A call of a body that only computes (executorPure.cpp) run on plain values: true with its
// value in target (which holds no object); false, nothing changed, where the general way is to
// make the call.
bool pureBodyRun(localContextUTF8* context, const localOperatorCompiled* body,
                 const std::vector<localValueDescription*>& arguments, localValueDescription& target);

// Runs a function body's statements from its plan (fast paths, every hook the standard one):
// as running them through their hooks would. False: the body has no plan (nothing done).
bool bodyPlanRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool& ok);

// The node's kept expression was read from the text it has now.
inline bool textCurrent(const localNodePlan& plan)
{
    return !plan.expression ||
           (plan.node->expression.data() == plan.textData && plan.node->expression.size() == plan.textSize);
}

// Every text the node's own run reads (a conditional's: its branches') is the one planned.
inline bool textsCurrent(const localNodePlan& plan)
{
    if (plan.kind != localNodePlan::kindConditional) return textCurrent(plan);
    for (const localNodePlan& branch : plan.children)
        if (!textCurrent(branch)) return false;
    return true;
}

// A statement of a planned body run by its plan, as a block's statements run (its level
// entered, its state and the variables' change marked).
bool planStatementRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                      std::vector<localValueDescription*>* arguments, localValueDescription*& result);
// A conditional's plan run as a block runs it (its texts current).
bool planConditionalRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                        std::vector<localValueDescription*>* arguments, localValueDescription*& result);
// The end of a RETURN whose value was computed (ok) or failed: its state, or its line written.
bool returnEnd(localReturnStateType& state, const localNodePlan& plan, bool ok);

// A loop's condition the general way once the plain path declined: holds, or false with its
// line written.
bool loopConditionComputed(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                           bool& holds);
// The compiled form of a WHILE's plan, or null; run past execute()'s checks as loopRun runs it.
std::shared_ptr<const localBodyCompiled> loopCompile(const localNodePlan& loop);
bool compiledLoopRun(localReturnStateType& state, localContextUTF8* context, const localBodyCompiled& loop,
                     std::vector<localValueDescription*>* arguments, localValueDescription*& result);
// The compiled form of a body's plan (executorCompiled.cpp), or null when it has none.
std::shared_ptr<const localBodyCompiled> bodyCompile(const localNodePlan& body);
// A compiled body's statements, their level entered (levelEnter), as statementsEnteredRun runs
// the plan's; its level left on the way out.
bool compiledStatementsRun(localReturnStateType& state, localContextUTF8* context, const localBodyCompiled& body,
                           std::vector<localValueDescription*>* arguments, localValueDescription*& result);

} // namespace localExecutor
