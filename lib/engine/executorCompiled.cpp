// Executor, compiled bodies (a fast path): a planned body's IFs and RETURNs compiled once into
// operations that run on plain numbers, a RETURN's steps on a stack of plain values, a call of
// another compiled body binding its arguments straight into the callee's parameters. Whatever
// does not fit (a text, an object, an error, a statement of another kind) goes on the plan's
// way from where it stands: a statement from its start, a RETURN's steps from the step that
// declined, with the values the steps before it left.
#include "engine/executorCompiledPrivate.h"

#include "base/localStackSegment.h"

#include <new>

#include "engine/localScriptCall.h"
#include "engine/localValueTemporary.h"

namespace localExecutor {

namespace {

using step_t = localExpressionCode::step_t;

// ---- compiling ----

// The node and every node below it run through the standard hook and none is a function body.
bool argumentsUnreadBy(const localOperatorCompiled& node)
{
    if (node.executeFunction != &localOperatorCompiled::execute) return false;
    if (node.type == localCompiledOperatorTypeBLOCK && !node.name.empty()) return false;
    for (const localOperatorCompiled& child : node.children)
        if (!argumentsUnreadBy(child)) return false;
    return true;
}

// The most plain values the steps hold at once, as the machine below runs them; above
// stackHeight when they do not fit.
unsigned int heightOf(const localExpressionCode& code)
{
    int height = 0;
    int highest = 0;
    for (const step_t& step : code.steps) {
        switch (step.kind) {
        case step_t::kindMethodOpen: height += 2; break;
        case step_t::kindCall: height -= static_cast<int>(step.count); break;
        case step_t::kindMethod: height -= static_cast<int>(step.count) + 1; break;
        case step_t::kindBinary: --height; break;
        case step_t::kindCheck:
        case step_t::kindUnary:
        case step_t::kindTextBinary: break;
        default: ++height; break; // a plain try's own steps leave one value, as it does
        }
        if (height > highest) highest = height;
    }
    return static_cast<unsigned int>(highest);
}

// The body being compiled (compiling runs on one thread at a time: the engine's).
thread_local const localBodyCompiled* bodyCompiling = nullptr;

// The place of the parameter a plain name reads, or -1.
int slotOf(const localNameChainParsed& chain, const std::vector<argDeclaration>& parameters)
{
    if (chain.constant != localNameChainParsed::constantNone) return -1;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (localString::equal(parameters[i].name, chain.nameUpper)) return static_cast<int>(i);
    return -1;
}

// A plain name's step: from its slot when it names a parameter.
localPlainCompiled::step_t nameStep(const localNameChainParsed& chain, const std::vector<argDeclaration>& parameters)
{
    localPlainCompiled::step_t step;
    step.kind = localPlainCompiled::step_t::kindName;
    step.chain = &chain;
    const int slot = slotOf(chain, parameters);
    if (slot >= 0) {
        step.kind = localPlainCompiled::step_t::kindSlot;
        step.slot = static_cast<unsigned int>(slot);
    }
    return step;
}

// The plain form of parsed (usable) with its names resolved.
void plainCompile(const localExpressionParsed& parsed, const std::vector<argDeclaration>& parameters,
                  localPlainCompiled& compiled)
{
    using plainStep = localExpressionPlain::step_t;
    using step_t = localPlainCompiled::step_t;
    compiled.parsed = &parsed;
    compiled.body = bodyCompiling;
    for (const plainStep& from : localEvaluator::plainGet(parsed).steps) {
        step_t step;
        switch (from.kind) {
        case plainStep::kindNumber: step.number = from.number; break;
        case plainStep::kindName: step = nameStep(*from.chain, parameters); break;
        case plainStep::kindUnary:
            step.kind = step_t::kindUnary;
            step.unary = from.unary;
            break;
        case plainStep::kindBinary:
            step.kind = step_t::kindBinary;
            step.binary = from.binary;
            break;
        case plainStep::kindBinaryNumber:
            step.kind = step_t::kindBinaryNumber;
            step.binary = from.binary;
            step.number = from.number;
            break;
        }
        compiled.steps.push_back(step);
    }
    const std::vector<step_t>& steps = compiled.steps;
    const bool name = !steps.empty() && (steps[0].kind == step_t::kindSlot || steps[0].kind == step_t::kindName);
    if (name && steps.size() == 1) compiled.shape = localPlainCompiled::shapeName;
    if (name && steps.size() == 2 && steps[1].kind == step_t::kindBinaryNumber)
        compiled.shape = localPlainCompiled::shapeNameNumber;
}

std::unique_ptr<localPlainCompiled> plainCompiled(const localExpressionParsed& parsed,
                                                  const std::vector<argDeclaration>& parameters)
{
    auto compiled = std::make_unique<localPlainCompiled>();
    plainCompile(parsed, parameters, *compiled);
    return compiled;
}

// The plain tries and names of a RETURN's steps, by step.
void stepsPlainCompile(const localExpressionCode& code, const std::vector<argDeclaration>& parameters,
                       std::vector<localPlainCompiled>& plainSteps)
{
    plainSteps.resize(code.steps.size());
    for (std::size_t i = 0; i < code.steps.size(); ++i) {
        const step_t& step = code.steps[i];
        if (step.kind == step_t::kindPlainTry) plainCompile(*step.parsed, parameters, plainSteps[i]);
        if (step.kind == step_t::kindName) {
            plainSteps[i].body = bodyCompiling;
            plainSteps[i].steps.push_back(nameStep(*step.chain, parameters));
        }
    }
}

bool operationsCompile(const std::vector<localNodePlan>& plans, std::vector<localCompiledOperation>& operations,
                       const std::vector<argDeclaration>& parameters, bool& argumentsUnread);
bool loopCompile(const localNodePlan& plan, localCompiledOperation& operation,
                 const std::vector<argDeclaration>& parameters, bool& argumentsUnread);

// An IF whose conditions are all call-free and whose branches are blocks of statements.
bool conditionalCompile(const localNodePlan& plan, localCompiledOperation& operation,
                        const std::vector<argDeclaration>& parameters, bool& argumentsUnread)
{
    operation.branches.resize(plan.children.size());
    for (std::size_t i = 0; i < plan.children.size(); ++i) {
        const localNodePlan& branch = plan.children[i];
        localCompiledBranch& compiled = operation.branches[i];
        if (branch.expression && branch.notPlain) return false;
        if (branch.kind != localNodePlan::kindBlock || !branch.childrenEntered || branch.children.empty()) return false;
        compiled.plan = &branch;
        if (branch.expression) compiled.condition = plainCompiled(branch.expression->parsed, parameters);
        if (!operationsCompile(branch.children, compiled.operations, parameters, argumentsUnread)) return false;
    }
    return true;
}

// A WHILE with a call-free condition whose statements run at one level (not one block alone).
bool loopCompile(const localNodePlan& plan, localCompiledOperation& operation,
                 const std::vector<argDeclaration>& parameters, bool& argumentsUnread)
{
    if (plan.notPlain || !plan.childrenEntered || plan.children.empty()) return false;
    const localNodePlan& first = plan.children.front();
    const bool alone = plan.children.size() == 1 && first.kind == localNodePlan::kindBlock && first.childrenEntered &&
                       !first.children.empty(); // one block alone: its statements
    operation.value = plainCompiled(plan.expression->parsed, parameters);
    operation.branches.resize(1);
    operation.branches[0].plan = alone ? &first : &plan;
    operationsCompile(alone ? first.children : plan.children, operation.branches[0].operations, parameters,
                      argumentsUnread);
    operation.rounds = roundsCompile(operation);
    return true;
}

// One statement: compiled when it fits, else run by its plan. False when nothing in it fits.
bool operationCompile(const localNodePlan& plan, localCompiledOperation& operation,
                      const std::vector<argDeclaration>& parameters, bool& argumentsUnread)
{
    operation.plan = &plan;
    switch (plan.kind) {
    case localNodePlan::kindReturn:
        if (!plan.notPlain) {
            operation.kind = localCompiledOperation::kindReturnPlain;
            operation.value = plainCompiled(plan.expression->parsed, parameters);
            return true;
        }
        if (plan.expression->parsed.kept)
            if (const localExpressionCode* code = localEvaluator::statementCode(plan.expression->parsed))
                if (heightOf(*code) <= stackHeight) {
                    operation.kind = localCompiledOperation::kindReturnSteps;
                    operation.code = code;
                    stepsPlainCompile(*code, parameters, operation.plainSteps);
                    return true;
                }
        break;
    case localNodePlan::kindAssignment:
        if (!plan.notPlain && !plan.node->declaration && !plan.node->name.empty()) {
            operation.kind = localCompiledOperation::kindAssignPlain;
            operation.value = plainCompiled(plan.expression->parsed, parameters);
            localNameChainParsed assigned;
            assigned.nameUpper = plan.node->name;
            operation.slot = slotOf(assigned, parameters);
            return true;
        }
        break;
    case localNodePlan::kindLoop:
    case localNodePlan::kindConditional: {
        const bool loop = plan.kind == localNodePlan::kindLoop;
        bool unread = true;
        if (loop ? loopCompile(plan, operation, parameters, unread)
                 : conditionalCompile(plan, operation, parameters, unread)) {
            operation.kind = loop ? localCompiledOperation::kindLoop : localCompiledOperation::kindIf;
            argumentsUnread = argumentsUnread && unread;
            return true;
        }
        operation.branches.clear();
        break;
    }
    default: break;
    }
    operation.kind = localCompiledOperation::kindPlan;
    if (!argumentsUnreadBy(*plan.node)) argumentsUnread = false;
    return false;
}

// The statements of a block; false when none of them fits.
bool operationsCompile(const std::vector<localNodePlan>& plans, std::vector<localCompiledOperation>& operations,
                       const std::vector<argDeclaration>& parameters, bool& argumentsUnread)
{
    operations.resize(plans.size());
    bool any = false;
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (operationCompile(plans[i], operations[i], parameters, argumentsUnread)) any = true;
    return any;
}

// ---- running ----

std::vector<localValueDescription*>& argumentsNone()
{
    static thread_local std::vector<localValueDescription*> none;
    return none;
}

LOCAL_INLINE_ALWAYS bool operationsRun(localReturnStateType& state, localContextUTF8* context,
                                       const std::vector<localCompiledOperation>& operations,
                                       std::vector<localValueDescription*>* arguments, localValueDescription*& result,
                                       bool lastUnused);

// The statements of a level entered by the caller (levelEnter), left on the way out.
LOCAL_INLINE_ALWAYS bool levelRun(localReturnStateType& state, localContextUTF8* context,
                                  const std::vector<localCompiledOperation>& operations,
                                  std::vector<localValueDescription*>* arguments, localValueDescription*& result,
                                  bool lastUnused)
{
    nodeLeaving leaving;
    try {
        return operationsRun(state, context, operations, arguments, result, lastUnused);
    } catch (const std::bad_alloc&) {
        return interpretatorOutOfMemory(state, "execute", __LINE__);
    }
}

// A call's context with its parameters bound to plain arguments: kept storage bound in place,
// or else fresh.
callContext plainCallContext(localContextUTF8* parent, const std::vector<argDeclaration>& parameters,
                             const plainValue* arguments)
{
    localContextUTF8* kept = localContextUTF8::callContextKeptBound(
        parent, parameters,
        [arguments](std::size_t i, localValueDescription& stored) { localEvaluator::plainValueStore(stored, arguments[i]); });
    if (kept != nullptr) return callContext(kept, true);
    const std::size_t count = parameters.size();
    std::unique_ptr<localValueTemporary[]> values(new localValueTemporary[count]);
    std::vector<localValueDescription*> list(count);
    for (std::size_t i = 0; i < count; ++i) {
        localEvaluator::plainValueStore(values[i], arguments[i]);
        list[i] = &values[i];
    }
    return callContext(localContextUTF8::callContextOfBody(parent, parameters, list), false);
}

// bodyExecute of a compiled body whose arguments are plain values (at least as many as its
// parameters), the frame set by the caller.
LOCAL_OUT_OF_LINE bool compiledBodyRun(localReturnStateType& state, localContextUTF8* context,
                                       const localOperatorCompiled* body, const localBodyCompiled& compiled,
                                       const plainValue* arguments, localValueDescription*& result)
{
    if (!nodeEnter(state)) return false;
    nodeLeaving leaving;
    try {
        if (!localRunLimits::callRoom(callDepthOf())) return callDepthRefused(state);
        depthGuard call(callDepthOf());
        const localRunLimits::callExpressionDepth expressionOwn;
        const callContext local = plainCallContext(context, body->arguments, arguments);
        if (compiled.shape == nullptr) compiled.shape = local.get()->shapeOfVariables();
        ++executeDepthOf(); // the statements' level
        return levelRun(state, local.get(), compiled.operations, &argumentsNone(), result, false);
    } catch (const std::bad_alloc&) {
        return interpretatorOutOfMemory(state, "execute", __LINE__);
    }
}

// bodyRun of a compiled body with plain arguments: its value in plain (plainGiven), or else in
// target.
bool compiledCall(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
                  const localBodyCompiled& compiled, const plainValue* arguments, localValueDescription& target,
                  plainValue& plain, bool& plainGiven)
{
    const localReturnStateType stateBefore = state;
    localValueDescription* result = nullptr;
    localScriptCall::returnFrame frame{&target, false, &plain, false};
    bool ok = false;
    {
        localScriptCall::frameScope scope(&frame);
        ok = localStackSegment::onRoom([&] { return compiledBodyRun(state, context, body, compiled, arguments, result); });
    }
    plainGiven = frame.plainGiven;
    return localScriptCall::callEnd(state, ok, stateBefore, frame.returned, result, target);
}

// A RETURN's plain value into the frame: its plain place when it has one.
LOCAL_INLINE_ALWAYS void frameStore(localScriptCall::returnFrame& frame, const plainValue& value)
{
    if (frame.plain != nullptr) {
        *frame.plain = value;
        frame.plainGiven = true;
    } else {
        localEvaluator::plainValueStore(*frame.target, value);
    }
}

// The steps' run from step start on, the general way, with the plain values below it (the
// call's value in called, for a start just past a call).
LOCAL_OUT_OF_LINE bool stepsResume(localEvaluator::computeRun& run, const localExpressionCode& code,
                                   const plainValue* stack, std::size_t top, std::size_t start,
                                   localValueDescription* called, localValueDescription& target)
{
    localEvaluator::valuesFrame frame;
    for (std::size_t k = 0; k < top; ++k) {
        localValueTemporary& cell = frame.values.push();
        if (called != nullptr && k + 1 == top)
            cell = std::move(*called);
        else
            localEvaluator::plainValueStore(cell, stack[k]);
    }
    if (!localEvaluator::statementResume(run, code, frame.values, start)) return false;
    target = std::move(frame.values.back());
    return true;
}

// A call step by compiledCall, its value on the stack (true, done false when the value is no
// plain one and left in called); false when it failed. fresh: called holds nothing since it was
// made or last reset (a value handed back plainly leaves it so).
LOCAL_INLINE_ALWAYS bool callStepRun(localEvaluator::computeRun& run, const step_t& step,
                                     const localBodyCompiled& compiled, plainValue* stack, std::size_t& top,
                                     unsigned int base, localValueTemporary& called, bool& fresh, bool& done)
{
    const localNameChainParsed& chain = *step.chain;
    top -= step.count;
    if (compiled.pureCode && pureCallRun(run.context, compiled, stack + top, stack[top - 1])) {
        run.position = step.position + 1;
        done = true;
        return true;
    }
    if (!fresh) { // a fresh cell, as the call's own
        called.type = localValueDescription::typeNumber;
        called.num = 0;
        called.wStr.clear();
    }
    run.position = step.position;
    localEvaluator::expressionDepthOf() = base + step.level;
    bool plainGiven = false;
    const bool ok = compiledCall(run.state, run.context, chain.callCache.body, compiled, stack + top, called,
                                 stack[top - 1], plainGiven);
    localEvaluator::expressionDepthOf() = base;
    if (!ok) {
        if (run.state != localReturnStateQuit) localEvaluator::callFailureWrite(run, chain.names.back());
        return false;
    }
    ++run.position;
    fresh = plainGiven;
    done = plainGiven || plainOf(called, stack[top - 1]);
    return true;
}

// The steps on plain values into the frame; where a step declines, the rest the general way
// into its target.
bool stepsInto(localReturnStateType& state, localContextUTF8* context, const localExpressionCompiled& compiled,
               const localCompiledOperation& operation, localScriptCall::returnFrame& frame)
{
    localValueDescription& target = *frame.target;
    const localExpressionCode& code = *operation.code;
    unsigned int position = 0;
    localEvaluator::computeRun run{state, compiled.text, position, context};
    const unsigned int base = localEvaluator::expressionDepthOf();
    if (localEvaluator::codeChecksNeeded(code, base)) return stepsResume(run, code, nullptr, 0, 0, nullptr, target);
    plainValue stack[stackHeight];
    std::size_t top = 0;
    localValueTemporary called;
    bool calledFresh = true;
    const std::size_t count = code.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        const step_t& step = code.steps[i];
        switch (step.kind) {
        case step_t::kindNumber: stack[top++] = plainValue{step.number, false}; continue;
        case step_t::kindCallOpen: stack[top++] = plainValue{0, false}; continue;
        case step_t::kindCheck: continue; // no check needed (codeChecksNeeded)
        case step_t::kindName:
            if (!localRunLimits::poolRoomForRead() ||
                !localContextUTF8::nameIsPlain(step.chain->names.back(), &step.chain->plainCache) ||
                !nameRead(context, operation.plainSteps[i], operation.plainSteps[i].steps[0], stack[top]))
                break;
            state = localReturnStateOk;
            ++top;
            continue;
        case step_t::kindPlainTry:
            if (!plainRun(context, operation.plainSteps[i], stack[top])) break;
            if (step.parsed->plain->readsName) state = localReturnStateOk;
            ++top;
            i += step.count;
            continue;
        case step_t::kindCall: {
            const localBodyCompiled* callee =
                step.count <= argumentsDirect && localExpression::fastPathsOn()
                    ? calleeCompiled(step.chain->callCache, context->functionsNearest(), step.count)
                    : nullptr;
            if (callee == nullptr) break;
            bool done = false;
            if (!callStepRun(run, step, *callee, stack, top, base, called, calledFresh, done)) return false;
            if (!done) return stepsResume(run, code, stack, top, i + 1, &called, target);
            continue;
        }
        case step_t::kindUnary: {
            if (!localEvaluator::plainUnary(stack[top - 1], step.unary)) break;
            continue;
        }
        case step_t::kindBinary: {
            plainValue left = stack[top - 2];
            if (!localEvaluator::plainBinary(left, stack[top - 1], step.binary)) break;
            stack[top - 2] = left;
            --top;
            continue;
        }
        default: break;
        }
        return stepsResume(run, code, stack, top, i, nullptr, target);
    }
    frameStore(frame, stack[0]);
    return true;
}

// RETURN of a call-free expression into the running call's frame.
bool returnPlainRun(localReturnStateType& state, localContextUTF8* context, const localCompiledOperation& operation,
                    std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localNodePlan& plan = *operation.plan;
    localScriptCall::returnFrame* frame = localScriptCall::frameCurrent();
    plainValue value;
    if (frame == nullptr || frame->returned || frame->target->type == localValueDescription::typeObject ||
        !plainRun(context, *operation.value, value))
        return planStatementRun(state, context, plan, arguments, result);
    if (plan.expression->parsed.plain->readsName) state = localReturnStateOk;
    frameStore(*frame, value);
    frame->returned = true;
    state = localReturnStateReturn;
    return true;
}

// RETURN of an expression with calls, by its steps, into the running call's frame.
LOCAL_OUT_OF_LINE bool returnStepsRun(localReturnStateType& state, localContextUTF8* context,
                                      const localCompiledOperation& operation,
                                      std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localNodePlan& plan = *operation.plan;
    localScriptCall::returnFrame* frame = localScriptCall::frameCurrent();
    if (frame == nullptr || frame->returned || frame->target->type == localValueDescription::typeObject)
        return planStatementRun(state, context, plan, arguments, result);
    const bool ok = stepsInto(state, context, *plan.expression, operation, *frame);
    frame->returned = ok;
    return returnEnd(state, plan, ok);
}

// IF: the first branch whose condition holds, its block's statements at their level.
LOCAL_OUT_OF_LINE bool conditionalRun(localReturnStateType& state, localContextUTF8* context,
                                      const localCompiledOperation& operation,
                                      std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localNodePlan& plan = *operation.plan;
    for (const localCompiledBranch& branch : operation.branches) {
        if (branch.condition) {
            plainValue value;
            if (!plainRun(context, *branch.condition, value))
                return planConditionalRun(state, context, plan, arguments, result); // conditions read only
            if (branch.condition->parsed->plain->readsName) state = localReturnStateOk;
            if (!localEvaluator::truthOf(value.num)) continue;
        }
        branch.plan->node->resultUnused = plan.node->resultUnused;
        if (!nodeEnter(state)) return false;
        nodeLeaving leaving;
        ++executeDepthOf();
        return levelRun(state, context, branch.operations, arguments, result, plan.node->resultUnused);
    }
    return true;
}

// An assignment whose value nobody reads, as expressionAssignFast makes it (the parameter's
// variable from its slot); the plan's way where that declines.
LOCAL_OUT_OF_LINE bool assignPlainRun(localReturnStateType& state, localContextUTF8* context,
                                      const localCompiledOperation& operation,
                                      std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localOperatorCompiled* node = operation.plan->node;
    plainValue value;
    if (!node->resultUnused || !plainRun(context, *operation.value, value))
        return planStatementRun(state, context, *operation.plan, arguments, result);
    localValueDescription* target = nullptr;
    const localVariablesShape* shape = operation.value->body->shape;
    if (operation.slot >= 0 && shape != nullptr && context->shapeOfVariables() == shape)
        target = context->variables[static_cast<std::size_t>(operation.slot)].value;
    else
        target = context->varValueGetCached(node->name, node->name, node->variableCache);
    if (target == nullptr) // found nowhere: made here, as the general way makes it
        target = context->varCreateInThisContext(node->name)->value;
    else if (target->type == localValueDescription::typeObject)
        return planStatementRun(state, context, *operation.plan, arguments, result);
    localEvaluator::plainValueStore(*target, value);
    return true;
}

// WHILE, as the plan's loopRun: its statements at one level entered for each round.
LOCAL_OUT_OF_LINE bool loopCompiledRun(localReturnStateType& state, localContextUTF8* context,
                                       const localCompiledOperation& operation,
                                       std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localNodePlan& plan = *operation.plan;
    const bool lastUnused = plan.node->resultUnused && plan.conditionCallFree;
    const std::vector<localCompiledOperation>& body = operation.branches[0].operations;
    const localNodePlan* block = operation.branches[0].plan;
    if (operation.rounds && roundsRun(state, context, operation, result)) return true;
    for (;;) {
        bool holds = false;
        plainValue value;
        if (plainRun(context, *operation.value, value)) {
            if (plan.expression->parsed.plain->readsName) state = localReturnStateOk;
            holds = localEvaluator::truthOf(value.num);
        } else if (!loopConditionComputed(state, context, plan, holds)) {
            return false;
        }
        if (!holds) return true;
        if (!nodeEnter(state)) return false;
        if (block != &plan) { // one block alone: its level and its statements', as statementsLevelRun
            nodeLeaving leaving;
            block->node->resultUnused = lastUnused;
            resultRelease(result);
            localExpression::variablesChanging();
            ++executeDepthOf();
            if (!levelRun(state, context, body, arguments, result, lastUnused)) return false;
        } else if (!levelRun(state, context, body, arguments, result, lastUnused)) {
            return false;
        }
        if (state == localReturnStateBreak) {
            state = localReturnStateOk;
            return true;
        }
        if (state == localReturnStateReturn || state == localReturnStateQuit) return true;
    }
}

LOCAL_INLINE_ALWAYS bool operationRun(localReturnStateType& state, localContextUTF8* context,
                                      const localCompiledOperation& operation,
                                      std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (operation.kind == localCompiledOperation::kindPlan || !textsCurrent(*operation.plan))
        return planStatementRun(state, context, *operation.plan, arguments, result);
    switch (operation.kind) {
    case localCompiledOperation::kindReturnPlain: return returnPlainRun(state, context, operation, arguments, result);
    case localCompiledOperation::kindReturnSteps: return returnStepsRun(state, context, operation, arguments, result);
    case localCompiledOperation::kindIf: return conditionalRun(state, context, operation, arguments, result);
    case localCompiledOperation::kindAssignPlain: return assignPlainRun(state, context, operation, arguments, result);
    case localCompiledOperation::kindLoop: return loopCompiledRun(state, context, operation, arguments, result);
    case localCompiledOperation::kindPlan: break;
    }
    return planStatementRun(state, context, *operation.plan, arguments, result);
}

// The statements in order, as statementsEnteredRun runs a block's.
LOCAL_INLINE_ALWAYS bool operationsRun(localReturnStateType& state, localContextUTF8* context,
                   const std::vector<localCompiledOperation>& operations,
                   std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool lastUnused)
{
    operations.back().plan->node->resultUnused = lastUnused;
    for (const localCompiledOperation& operation : operations) {
        resultRelease(result);
        state = localReturnStateOk;
        localExpression::variablesChanging();
        if (interrupted(state)) return false;
        if (!operationRun(state, context, operation, arguments, result)) return false;
        if (state == localReturnStateBreak || state == localReturnStateReturn || state == localReturnStateQuit)
            return true;
    }
    return true;
}

} // namespace

// plainRun's steps in order.
bool plainStepsRun(localContextUTF8* context, const localPlainCompiled& compiled, plainValue& result)
{
    using step_t = localPlainCompiled::step_t;
    plainValue stack[localExpressionPlain::stackSize];
    std::size_t top = 0;
    for (const step_t& step : compiled.steps) {
        switch (step.kind) {
        case step_t::kindNumber: stack[top++] = plainValue{step.number, false}; break;
        case step_t::kindSlot:
        case step_t::kindName:
            if (!nameRead(context, compiled, step, stack[top++])) return false;
            break;
        case step_t::kindUnary: {
            if (!localEvaluator::plainUnary(stack[top - 1], step.unary)) return false;
            break;
        }
        case step_t::kindBinary:
            --top;
            if (!localEvaluator::plainBinary(stack[top - 1], stack[top], step.binary)) return false;
            break;
        case step_t::kindBinaryNumber: {
            const plainValue right{step.number, false};
            if (!localEvaluator::plainBinary(stack[top - 1], right, step.binary)) return false;
            break;
        }
        }
    }
    result = stack[0];
    return true;
}

std::shared_ptr<const localBodyCompiled> bodyCompile(const localNodePlan& body)
{
    if (!body.childrenEntered || body.children.empty() || !body.node->functions.empty()) return nullptr;
    auto compiled = std::make_shared<localBodyCompiled>();
    const std::vector<argDeclaration>& parameters = body.node->arguments;
    static const std::vector<argDeclaration> none;
    bool distinct = true; // else a name's variable is the first of its name: no slots
    for (std::size_t i = 0; i < parameters.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (localString::equal(parameters[i].name, parameters[j].name)) distinct = false;
    bodyCompiling = compiled.get();
    const bool any =
        operationsCompile(body.children, compiled->operations, distinct ? parameters : none, compiled->argumentsUnread);
    bodyCompiling = nullptr;
    if (!any) return nullptr;
    if (distinct && parameters.size() <= argumentsDirect) bodyPure(*compiled, parameters.size());
    return compiled;
}

std::shared_ptr<const localBodyCompiled> loopCompile(const localNodePlan& loop)
{
    auto compiled = std::make_shared<localBodyCompiled>();
    static const std::vector<argDeclaration> none;
    compiled->operations.resize(1);
    compiled->operations[0].plan = &loop;
    bodyCompiling = compiled.get();
    const bool made = loopCompile(loop, compiled->operations[0], none, compiled->argumentsUnread);
    bodyCompiling = nullptr;
    if (!made) return nullptr;
    compiled->operations[0].kind = localCompiledOperation::kindLoop;
    return compiled;
}

bool compiledLoopRun(localReturnStateType& state, localContextUTF8* context, const localBodyCompiled& loop,
                     std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    return loopCompiledRun(state, context, loop.operations[0], arguments, result);
}

bool compiledStatementsRun(localReturnStateType& state, localContextUTF8* context, const localBodyCompiled& body,
                           std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (body.shape == nullptr) body.shape = context->shapeOfVariables(); // as the call bound its parameters
    return levelRun(state, context, body.operations, arguments, result, false);
}

} // namespace localExecutor
