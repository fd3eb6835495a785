// Executor, the plans of function bodies (a fast path): a body's blocks, conditionals and
// RETURNs resolved once into what their runs need (the kept expressions, the branches), and
// run with the checks and outcomes execute() gives each node. Any other statement, and any
// node whose hook is not the standard one, runs through its hook as before.
#include "engine/executorPrivate.h"

#include <new>

#include "base/localInline.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localScriptCall.h"
#include "engine/localValueTemporary.h"
#include "values/localValueDescription.h"

namespace localExecutor {

namespace {

// The node's kept expression, or false when reading it stopped at the stack budget (such a
// form is not kept, so no plan is made now).
bool expressionTake(const localOperatorCompiled& node, localNodePlan& plan)
{
    std::shared_ptr<const localExpressionCompiled> transient;
    node.expressionCompiledGet(transient);
    if (transient) return false;
    plan.expression = node.expressionCompiled;
    plan.textData = node.expression.data();
    plan.textSize = node.expression.size();
    plan.notPlain = !localEvaluator::plainGet(plan.expression->parsed).usable;
    return true;
}

bool planMake(const localOperatorCompiled& node, localNodePlan& plan);
void textsCollect(const localNodePlan& plan, std::vector<const localNodePlan*>& texts);

bool childrenPlanMake(const localOperatorCompiled& node, localNodePlan& plan)
{
    plan.children.resize(node.children.size());
    for (std::size_t i = 0; i < node.children.size(); ++i)
        if (!planMake(node.children[i], plan.children[i])) return false;
    return true;
}

// The plans of a block's, loop's or body's statements, which run in order.
bool statementsPlanMake(const localOperatorCompiled& node, localNodePlan& plan)
{
    if (!childrenPlanMake(node, plan)) return false;
    plan.childrenEntered = true;
    for (const localOperatorCompiled& child : node.children)
        if (child.executeFunction != &localOperatorCompiled::execute) plan.childrenEntered = false;
    if (plan.childrenEntered) // a later statement follows each of these whenever they run
        for (std::size_t i = 0; i + 1 < node.children.size(); ++i) node.children[i].resultUnused = true;
    return true;
}

bool planMake(const localOperatorCompiled& node, localNodePlan& plan)
{
    plan.node = &node;
    if (node.executeFunction != &localOperatorCompiled::execute) return true; // through its own hook
    switch (node.type) {
    case localCompiledOperatorTypeBLOCK:
        if (!node.name.empty() || !node.functions.empty()) return true;
        plan.kind = localNodePlan::kindBlock;
        return statementsPlanMake(node, plan);
    case localCompiledOperatorTypeIF:
        plan.kind = localNodePlan::kindConditional;
        if (!childrenPlanMake(node, plan)) return false;
        for (localNodePlan& branch : plan.children)
            if (!branch.node->expression.empty() && !expressionTake(*branch.node, branch)) return false;
        return true;
    case localCompiledOperatorTypeRENURN: plan.kind = localNodePlan::kindReturn; return expressionTake(node, plan);
    case localCompiledOperatorTypeASSIGNMENT:
        plan.kind = localNodePlan::kindAssignment;
        if (!expressionTake(node, plan)) return false;
        plan.appendsToItself = !node.name.empty() && localString::equal(plan.expression->appendName, node.name);
        if (plan.expression->parsed.kept && !node.declaration)
            plan.code = localEvaluator::statementCode(plan.expression->parsed);
        return true;
    case localCompiledOperatorTypeWHILE:
        plan.kind = localNodePlan::kindLoop;
        if (!expressionTake(node, plan) || !statementsPlanMake(node, plan)) return false;
        plan.conditionCallFree = localExpression::expressionCallFree(plan.expression->parsed);
        textsCollect(plan, plan.texts);
        return true;
    default: return true;
    }
}

// The plans of the tree below plan (itself included) that keep an expression.
void textsCollect(const localNodePlan& plan, std::vector<const localNodePlan*>& texts)
{
    if (plan.expression) texts.push_back(&plan);
    for (const localNodePlan& child : plan.children) textsCollect(child, texts);
}

// The plan of a function body, made now; null when none can be made now.
LOCAL_OUT_OF_LINE const localNodePlan* bodyPlanMake(const localOperatorCompiled* body)
{
    auto plan = std::make_shared<localNodePlan>();
    plan->kind = localNodePlan::kindBlock;
    plan->node = body;
    plan->body = true;
    if (!statementsPlanMake(*body, *plan)) return nullptr;
    plan->compiled = bodyCompile(*plan);
    body->plan = plan;
    return body->plan.get();
}

// The plan of a function body, made on its first run; null when none can be made now.
inline const localNodePlan* bodyPlanGet(const localOperatorCompiled* body)
{
    const localNodePlan* plan = body->plan.get();
    return plan != nullptr && plan->node == body ? plan : bodyPlanMake(body);
}

// Every text a loop's run reads, in all its statements, is the one planned.
bool loopTextsCurrent(const localNodePlan& loop)
{
    for (const localNodePlan* plan : loop.texts)
        if (!textCurrent(*plan)) return false;
    return true;
}

// The value of the variable an assignment writes, made in this context when it has none.
inline localValueDescription* assignedValue(localContextUTF8* context, const localOperatorCompiled* node)
{
    localValueDescription* target = context->varValueGetCached(node->name, node->name, node->variableCache);
    return target != nullptr ? target : context->varCreateInThisContext(node->name)->value;
}

// The end of stepsAssignmentRun for a statement with steps: they run on the value stack, their
// value moved into the variable or dropped.
LOCAL_OUT_OF_LINE bool codeAssignmentRun(localReturnStateType& state, localContextUTF8* context,
                                         const localNodePlan& plan)
{
    const localOperatorCompiled* node = plan.node;
    localEvaluator::valuesFrame frame;
    unsigned int position = 0;
    localEvaluator::computeRun run{state, plan.expression->text, position, context};
    const localExpressionCode& code = *plan.code;
    if (!(code.shape == localExpressionCode::shapeMethod ? localEvaluator::methodStatementRun(run, code, frame.values)
                                                         : localEvaluator::statementRun(run, code, frame.values))) {
        if (state != localReturnStateQuit) evaluationErrorWrite(state, node);
        return false;
    }
    if (node->name.empty()) return true;
    localValueDescription* target = assignedValue(context, node);
    *target = std::move(frame.values.back());
    return true;
}

// An assignment or expression statement whose value nobody reads, when the plain shortcut
// declines it (notPlain, or tried and declined): what assignmentRun does for it past that.
bool stepsAssignmentRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                        localValueDescription*& result)
{
    const localOperatorCompiled* node = plan.node;
    using localExpression::localAppendOutcome;
    localAppendOutcome outcome = localAppendOutcome::notTaken;
    if (plan.appendsToItself) // name = name + ...
        if (const localValueDescription* text = localEvaluator::appendTextOf(*plan.expression, context))
            outcome = localEvaluator::appendTake(state, *plan.expression, context, node->name, result, text);
    if (outcome == localAppendOutcome::appended) return true;
    if (outcome == localAppendOutcome::failed) {
        if (state != localReturnStateQuit) evaluationErrorWrite(state, node);
        return false;
    }
    if (outcome == localAppendOutcome::computed) { // the value in result, which stays the statement's
        assignedValue(context, node)->setVal(result);
        return true;
    }
    if (plan.code != nullptr) return codeAssignmentRun(state, context, plan);
    localValueTemporary value;
    if (!localEvaluator::valueComputed(state, *plan.expression, context, value)) {
        if (state != localReturnStateQuit) evaluationErrorWrite(state, node);
        return false;
    }
    if (node->name.empty()) return true;
    localValueDescription* target = assignedValue(context, node);
    *target = std::move(value);
    return true;
}

// An assignment or expression statement, as assignmentRun runs it with its shortcuts (the
// commonest statement: kept out of the runners' frames).
LOCAL_OUT_OF_LINE bool assignmentPlanRun(localReturnStateType& state, localContextUTF8* context,
                                         const localNodePlan& plan, localValueDescription*& result)
{
    const localOperatorCompiled* node = plan.node;
    if (node->resultUnused && !node->declaration) {
        if (plan.notPlain)
            return !plan.appendsToItself && plan.code != nullptr ? codeAssignmentRun(state, context, plan)
                                                                 : stepsAssignmentRun(state, context, plan, result);
        if (!node->name.empty()) { // assignmentRun's first shortcut, then the steps if it declines
            if (localExpression::expressionAssignFast(*plan.expression, context, node->name, node->variableCache))
                return true;
            return stepsAssignmentRun(state, context, plan, result);
        }
    }
    return assignmentRun(state, context, node, result, plan.expression.get());
}

// The runners below take `checked`: the texts of the statements they run were all found
// current as their loop started (nothing a run does replaces a node's text), so they are not
// checked again node by node; otherwise each node's are, and one whose text was replaced runs
// by its type as execute() runs it.

template <bool checked>
bool planRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
             std::vector<localValueDescription*>* arguments, localValueDescription*& result);
template <bool checked>
bool enteredRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                std::vector<localValueDescription*>* arguments, localValueDescription*& result);
template <bool checked>
bool conditionalRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                    std::vector<localValueDescription*>* arguments, localValueDescription*& result);

// A block's statements in order, each through its own checks, as childrenRun runs them.
template <bool checked>
LOCAL_OUT_OF_LINE bool
statementsEachRun(localReturnStateType& state, localContextUTF8* context, const std::vector<localNodePlan>& children,
                  std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool lastUnused)
{
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count; ++i) {
        const localNodePlan& child = children[i];
        resultRelease(result);
        child.node->resultUnused = i + 1 != count || lastUnused;
        if (!planRun<checked>(state, context, child, arguments, result)) return false;
        if (state == localReturnStateBreak || state == localReturnStateReturn || state == localReturnStateQuit)
            return true;
    }
    return true;
}

// RETURN, as returnRun: into the running call's frame, or into the result (released before
// each statement, so empty here).
LOCAL_OUT_OF_LINE bool returnRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                                 localValueDescription*& result)
{
    const localExpressionCompiled& compiled = *plan.expression;
    localScriptCall::returnFrame* frame = localScriptCall::frameCurrent();
    bool ok = false;
    if (frame != nullptr && !frame->returned) {
        ok = (!plan.notPlain && localEvaluator::plainInto(state, context, compiled.parsed, *frame->target)) ||
             localEvaluator::valueComputed(state, compiled, context, *frame->target);
        frame->returned = ok;
    } else {
        ok = localExpression::expressionEvaluate(state, compiled, result, context, false);
    }
    return returnEnd(state, plan, ok);
}

// enteredRun with the commonest statements' runners called directly.
template <bool checked>
LOCAL_INLINE_ALWAYS bool childRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                                  std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    switch (plan.kind) {
    case localNodePlan::kindAssignment:
        if (checked || textCurrent(plan)) return assignmentPlanRun(state, context, plan, result);
        break;
    case localNodePlan::kindReturn:
        if (checked || textCurrent(plan)) return returnRun(state, context, plan, result);
        break;
    case localNodePlan::kindConditional:
        if (checked || textsCurrent(plan)) return conditionalRun<checked>(state, context, plan, arguments, result);
        break;
    default: break;
    }
    return enteredRun<checked>(state, context, plan, arguments, result);
}

// The statements of a block whose level is entered, in order, as childrenRun runs them: the
// statements of one block share execute()'s nesting and stack checks; the state each starts
// with, and variables changing, are set again for each.
template <bool checked>
LOCAL_INLINE_ALWAYS bool
statementsEnteredRun(localReturnStateType& state, localContextUTF8* context, const std::vector<localNodePlan>& children,
                     std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool lastUnused)
{
    nodeLeaving leaving;
    try {
        children.back().node->resultUnused = lastUnused;
        for (const localNodePlan& child : children) {
            resultRelease(result);
            state = localReturnStateOk;
            localExpression::variablesChanging();
            if (interrupted(state)) return false;
            if (!childRun<checked>(state, context, child, arguments, result)) return false;
            if (state == localReturnStateBreak || state == localReturnStateReturn || state == localReturnStateQuit)
                return true;
        }
        return true;
    } catch (const std::bad_alloc&) {
        return interpretatorOutOfMemory(state, "execute", __LINE__);
    }
}

// The level of a block's statements, entered right after the block's own nodeEnter. Code runs
// at even depths only (0, or a statement's: each IF, WHILE, call and program adds its node and
// its block), so a block stands at an odd depth below the limit and its statements' level is
// within it: nothing is left to check.
LOCAL_INLINE_ALWAYS void levelEnter() { ++executeDepthOf(); }

// A block's statements in order, as childrenRun runs them.
template <bool checked>
LOCAL_INLINE_ALWAYS bool statementsLevelRun(localReturnStateType& state, localContextUTF8* context,
                                            const localNodePlan& block, std::vector<localValueDescription*>* arguments,
                                            localValueDescription*& result, bool lastUnused)
{
    const std::vector<localNodePlan>& children = block.children;
    if (!block.childrenEntered)
        return statementsEachRun<checked>(state, context, children, arguments, result, lastUnused);
    if (children.empty()) return true;
    if (!nodeEnter(state)) return false;
    const localNodePlan& first = children.front();
    if (children.size() != 1 || first.kind != localNodePlan::kindBlock || !first.childrenEntered ||
        first.children.empty())
        return statementsEnteredRun<checked>(state, context, children, arguments, result, lastUnused);
    // one block alone (a loop's body): its level and its statements' entered here
    nodeLeaving leaving;
    first.node->resultUnused = lastUnused;
    resultRelease(result);
    localExpression::variablesChanging();
    levelEnter();
    return statementsEnteredRun<checked>(state, context, first.children, arguments, result, lastUnused);
}

template <bool checked>
bool statementsRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& block,
                   std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool lastUnused)
{
    return statementsLevelRun<checked>(state, context, block, arguments, result, lastUnused);
}

// The first branch whose condition holds (a branch without one always does), as conditionalRun.
// The branches' texts are current (checked with the conditional's).
template <bool checked>
LOCAL_OUT_OF_LINE bool conditionalRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                                      std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    for (const localNodePlan& branch : plan.children) {
        bool holds = true;
        if (branch.expression &&
            (branch.notPlain || !localEvaluator::plainTruth(state, context, branch.expression->parsed, holds)) &&
            !localEvaluator::truthComputed(state, *branch.expression, context, holds)) {
            if (state != localReturnStateQuit) evaluationErrorWrite(state, branch.node);
            return false;
        }
        if (!holds) continue;
        branch.node->resultUnused = plan.node->resultUnused;
        if (branch.kind != localNodePlan::kindBlock || !branch.childrenEntered || branch.children.empty())
            return planRun<checked>(state, context, branch, arguments, result);
        // its level and its statements'
        if (!nodeEnter(state)) return false;
        nodeLeaving leaving;
        levelEnter();
        return statementsEnteredRun<checked>(state, context, branch.children, arguments, result,
                                             plan.node->resultUnused);
    }
    return true;
}

// WHILE, as loopRun: the last statement's result is held while the condition runs, so it is
// unread only when the condition calls nothing. Its texts are checked once as it starts.
template <bool checked>
LOCAL_OUT_OF_LINE bool loopRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                               std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (!checked && loopTextsCurrent(plan)) return loopRun<true>(state, context, plan, arguments, result);
    const bool lastUnused = plan.node->resultUnused && plan.conditionCallFree;
    const localExpressionCompiled& condition = *plan.expression;
    for (;;) {
        bool holds = false;
        if ((plan.notPlain || !localEvaluator::plainTruth(state, context, condition.parsed, holds)) &&
            !loopConditionComputed(state, context, plan, holds))
            return false;
        if (!holds) return true;
        if (!statementsLevelRun<checked>(state, context, plan, arguments, result, lastUnused)) return false;
        if (state == localReturnStateBreak) {
            state = localReturnStateOk;
            return true;
        }
        if (state == localReturnStateReturn || state == localReturnStateQuit) return true;
    }
}

// The node's run past execute()'s checks: by its plan, or by its type as execute() runs it.
template <bool checked>
LOCAL_OUT_OF_LINE bool enteredRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                                  std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (plan.kind == localNodePlan::kindGeneral || (!checked && !textsCurrent(plan)))
        return nodeRunEntered(state, context, plan.node, arguments, result);
    switch (plan.kind) {
    case localNodePlan::kindBlock:
        return statementsRun<checked>(state, context, plan, arguments, result, plan.node->resultUnused);
    case localNodePlan::kindConditional: return conditionalRun<checked>(state, context, plan, arguments, result);
    case localNodePlan::kindReturn: return returnRun(state, context, plan, result);
    case localNodePlan::kindLoop: return loopRun<checked>(state, context, plan, arguments, result);
    case localNodePlan::kindAssignment: return assignmentPlanRun(state, context, plan, result);
    case localNodePlan::kindGeneral: break;
    }
    return false;
}

// The node's run with execute()'s checks (through its hook when it has no plan).
template <bool checked>
bool planRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
             std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (plan.kind == localNodePlan::kindGeneral || (!checked && !textsCurrent(plan)))
        return plan.node->executeFunction(state, context, plan.node, arguments, result);
    if (!nodeEnter(state)) return false;
    nodeLeaving leaving;
    try {
        return enteredRun<checked>(state, context, plan, arguments, result);
    } catch (const std::bad_alloc&) {
        return interpretatorOutOfMemory(state, "execute", __LINE__);
    }
}

} // namespace

bool planStatementRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                      std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    return childRun<false>(state, context, plan, arguments, result);
}

bool planConditionalRun(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                        std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    return conditionalRun<false>(state, context, plan, arguments, result);
}

bool returnEnd(localReturnStateType& state, const localNodePlan& plan, bool ok)
{
    if (ok)
        state = localReturnStateReturn;
    else if (state != localReturnStateQuit)
        interpretatorLineWrite(plan.node->expression, "execute", __LINE__);
    return ok;
}

bool loopConditionComputed(localReturnStateType& state, localContextUTF8* context, const localNodePlan& plan,
                           bool& holds)
{
    if (localEvaluator::truthComputed(state, *plan.expression, context, holds)) return true;
    if (state != localReturnStateQuit)
        interpretatorLineWrite(u"while " + plan.node->expression + u" ERROR!!! " + localString::returnStateAsString(state),
                               "execute", __LINE__);
    return false;
}

bool loopPlanRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool& ok)
{
    if (node->executeFunction != &localOperatorCompiled::execute) return false;
    if (!node->plan || node->plan->node != node || !loopTextsCurrent(*node->plan)) {
        auto plan = std::make_shared<localNodePlan>();
        if (!planMake(*node, *plan)) return false;
        plan->compiled = loopCompile(*plan);
        node->plan = plan;
    }
    const std::shared_ptr<const localNodePlan> plan = node->plan; // kept should a run within replace it
    if (plan->compiled && !plan->body) {
        ok = compiledLoopRun(state, context, *plan->compiled, arguments, result);
        return true;
    }
    ok = loopRun<true>(state, context, *plan, arguments, result);
    return true;
}

bool bodyPlanRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool& ok)
{
    const localNodePlan* plan = bodyPlanGet(body);
    if (plan == nullptr) return false;
    ok = statementsRun<false>(state, context, *plan, arguments, result, false);
    return true;
}

// execute() of a function body with the fast paths on and a plan: execute()'s checks and
// functionBodyRun's in one frame, the parameters bound as the call's context is made.
bool bodyExecute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localNodePlan* plan = body->plan.get();
    if (plan == nullptr || plan->node != body || !plan->body) { // not yet made, or not a body's
        if (!planPathsOn() || body->type != localCompiledOperatorTypeBLOCK || body->name.empty() ||
            arguments == nullptr || result != nullptr || (plan = bodyPlanGet(body)) == nullptr)
            return localOperatorCompiled::execute(state, context, body, arguments, result);
    } else if (!planPathsOn() || arguments == nullptr || result != nullptr) {
        return localOperatorCompiled::execute(state, context, body, arguments, result);
    }
    if (!nodeEnter(state)) return false;
    nodeLeaving leaving;
    try {
        if (!localRunLimits::callRoom(callDepthOf())) return callDepthRefused(state);
        if (arguments->size() < body->arguments.size()) {
            state = localReturnStateArgCount;
            return false;
        }
        depthGuard call(callDepthOf());
        const localRunLimits::callExpressionDepth expressionOwn;
        callContext local(context, body->arguments, *arguments);
        if (!body->functions.empty()) {
            const localOperatorCompiled* program = body;
            local->functionsLoad(program);
        }
        if (!plan->childrenEntered || plan->children.empty())
            return statementsRun<false>(state, local.get(), *plan, arguments, result, false);
        levelEnter();
        if (plan->compiled) return compiledStatementsRun(state, local.get(), *plan->compiled, arguments, result);
        return statementsEnteredRun<false>(state, local.get(), plan->children, arguments, result, false);
    } catch (const std::bad_alloc&) {
        return interpretatorOutOfMemory(state, "execute", __LINE__);
    }
}

} // namespace localExecutor
