// Executor, pure calls (a fast path): a compiled body that only computes on its parameters and
// calls only such bodies has no effect but its value, so a call of it from a compiled call step
// runs on plain values alone: no context, no frame, no pool slot. The run counts the depths as
// the general way counts them and gives up where a limit would refuse (execute, call and
// expression depth; the stack left; the pool's room), or where a value is not plain; nothing
// has changed by then, and the caller makes the call the general way, which meets the same
// thing in the same place.
#include "engine/executorCompiledPrivate.h"

#include <algorithm>

#include "base/localStackBudget.h"

namespace localExecutor {

namespace {

using code_t = localExpressionCode::step_t;
using plainStep_t = localPlainCompiled::step_t;

// ---- what is pure ----

bool plainPure(const localPlainCompiled& compiled, localBodyCompiled& body)
{
    for (const plainStep_t& step : compiled.steps)
        if (step.kind == plainStep_t::kindName && step.chain->constant == localNameChainParsed::constantNone)
            return false;
    body.plainForms.push_back(compiled.parsed->plain.get());
    return true;
}

bool stepsPure(const localCompiledOperation& operation, localBodyCompiled& body)
{
    const std::vector<code_t>& steps = operation.code->steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i].kind) {
        case code_t::kindNumber:
        case code_t::kindCallOpen:
        case code_t::kindCheck:
        case code_t::kindCall:
        case code_t::kindUnary:
        case code_t::kindBinary: break;
        case code_t::kindName: {
            const plainStep_t& name = operation.plainSteps[i].steps[0];
            if (name.kind != plainStep_t::kindSlot && name.chain->constant == localNameChainParsed::constantNone)
                return false;
            body.stepNames.push_back(steps[i].chain);
            break;
        }
        case code_t::kindPlainTry:
            if (!plainPure(operation.plainSteps[i], body)) return false;
            i += steps[i].count;
            break;
        default: return false;
        }
    }
    return true;
}

bool operationsPure(const std::vector<localCompiledOperation>& operations, localBodyCompiled& body)
{
    for (const localCompiledOperation& operation : operations) {
        switch (operation.kind) {
        case localCompiledOperation::kindIf:
            for (const localCompiledBranch& branch : operation.branches)
                if ((branch.condition && !plainPure(*branch.condition, body)) ||
                    !operationsPure(branch.operations, body))
                    return false;
            break;
        case localCompiledOperation::kindReturnPlain:
            if (!plainPure(*operation.value, body)) return false;
            break;
        case localCompiledOperation::kindReturnSteps:
            if (!stepsPure(operation, body)) return false;
            break;
        case localCompiledOperation::kindAssignPlain:
            if (operation.slot < 0 || !plainPure(*operation.value, body)) return false;
            break;
        default: return false;
        }
    }
    return true;
}

// ---- running ----

// What every frame of one pure run shares: the function list the calls are found in (no frame
// has functions of its own, so each finds its caller's).
struct pureRun {
    const localContextUTF8* nearest;
};

// The depths a statement of a frame runs at, as the general way counts them.
struct pureDepths {
    unsigned int execute;    // executeDepthOf()
    unsigned int call;       // callDepthOf()
    unsigned int expression; // expressionDepthOf()
};

enum pureOutcome : unsigned char { pureOn, pureReturned, pureRefused };

// No name a frame reads is a member of CONTEXT (each is read as the frame's parameter).
bool namesPlain(const localBodyCompiled& body)
{
    const localClassDeclaration* declaration = localContextUTF8::classDeclaration != nullptr
                                                   ? localContextUTF8::classDeclaration
                                                   : localContextUTF8::getClassDeclaration();
    localContextUTF8::localNamePlainCache& cache = body.namesPlain;
    const bool kept = declaration->attribGetFunction == localContextUTF8::classImplementationAttribGetFunction;
    if (kept && cache.declaration == declaration && cache.memberCount == declaration->members.size())
        return cache.plain;
    bool plain = true;
    for (const localExpressionPlain* form : body.plainForms)
        if (form->readsName && !localEvaluator::plainNamesCheck(*form)) plain = false;
    for (const localNameChainParsed* chain : body.stepNames)
        if (!localContextUTF8::nameIsPlain(chain->names.back(), &chain->plainCache)) plain = false;
    if (kept) cache = localContextUTF8::localNamePlainCache{declaration, declaration->members.size(), plain};
    return plain;
}

LOCAL_INLINE_ALWAYS bool binaryPlain(plainValue& left, const plainValue& right, localPossibleBinaryOperation operation)
{
    return localEvaluator::plainArithmetic(left, right, operation) ||
           localEvaluator::plainReduce(left, right, operation);
}

LOCAL_INLINE_ALWAYS bool unaryPlain(plainValue& operand, localPossibleUnaryOperation operation)
{
    if (operand.boolean != (operation == localPossibleUnaryOperationNOT)) return false;
    operand.num = operation == localPossibleUnaryOperationMINUS ? 0 - operand.num : (operand.num > 0 ? 0 : 1);
    return true;
}

// A name step of a pure form: a parameter, or TRUE or FALSE.
LOCAL_INLINE_ALWAYS plainValue nameValue(const plainStep_t& step, const plainValue* slots)
{
    if (step.kind == plainStep_t::kindSlot) return slots[step.slot];
    return plainValue{step.chain->constant == localNameChainParsed::constantTrue ? 1.0 : 0.0, true};
}

// plainRun of a pure form on the frame's parameters.
bool pureCompute(const localPlainCompiled& compiled, const plainValue* slots, unsigned int expression,
                 plainValue& result)
{
    if (expression + compiled.parsed->plain->depth > localInterpretatorUTF8::expressionDepthLimit) return false;
    const std::vector<plainStep_t>& steps = compiled.steps;
    if (compiled.shape == localPlainCompiled::shapeName) {
        result = nameValue(steps[0], slots);
        return true;
    }
    if (compiled.shape == localPlainCompiled::shapeNameNumber) {
        result = nameValue(steps[0], slots);
        return binaryPlain(result, plainValue{steps[1].number, false}, steps[1].binary);
    }
    plainValue stack[localExpressionPlain::stackSize];
    std::size_t top = 0;
    for (const plainStep_t& step : steps) {
        switch (step.kind) {
        case plainStep_t::kindNumber: stack[top++] = plainValue{step.number, false}; break;
        case plainStep_t::kindSlot:
        case plainStep_t::kindName: stack[top++] = nameValue(step, slots); break;
        case plainStep_t::kindUnary:
            if (!unaryPlain(stack[top - 1], step.unary)) return false;
            break;
        case plainStep_t::kindBinary:
            --top;
            if (!binaryPlain(stack[top - 1], stack[top], step.binary)) return false;
            break;
        case plainStep_t::kindBinaryNumber:
            if (!binaryPlain(stack[top - 1], plainValue{step.number, false}, step.binary)) return false;
            break;
        }
    }
    result = stack[0];
    return true;
}

bool pureCall(const pureRun& run, const localOperatorCompiled* body, const localBodyCompiled& compiled,
              const plainValue* arguments, const pureDepths& at, plainValue& value);

// stepsInto of a pure RETURN.
bool pureSteps(const pureRun& run, const localCompiledOperation& operation, const plainValue* slots,
               const pureDepths& at, plainValue& value)
{
    const localExpressionCode& code = *operation.code;
    if (at.expression + code.levelMax > localInterpretatorUTF8::expressionDepthLimit) return false;
    plainValue stack[stackHeight];
    std::size_t top = 0;
    const std::size_t count = code.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        const code_t& step = code.steps[i];
        switch (step.kind) {
        case code_t::kindNumber: stack[top++] = plainValue{step.number, false}; break;
        case code_t::kindCallOpen: stack[top++] = plainValue{0, false}; break;
        case code_t::kindCheck: break;
        case code_t::kindName: stack[top++] = nameValue(operation.plainSteps[i].steps[0], slots); break;
        case code_t::kindPlainTry:
            if (!pureCompute(operation.plainSteps[i], slots, at.expression, stack[top])) return false;
            ++top;
            i += step.count;
            break;
        case code_t::kindCall: {
            const localBodyCompiled* callee =
                step.count <= argumentsDirect ? calleeCompiled(step.chain->callCache, run.nearest, step.count)
                                              : nullptr;
            if (callee == nullptr || !callee->pure) return false;
            top -= step.count;
            const pureDepths inner{at.execute, at.call, at.expression + step.level};
            if (!pureCall(run, step.chain->callCache.body, *callee, stack + top, inner, stack[top - 1])) return false;
            break;
        }
        case code_t::kindUnary:
            if (!unaryPlain(stack[top - 1], step.unary)) return false;
            break;
        case code_t::kindBinary:
            --top;
            if (!binaryPlain(stack[top - 1], stack[top], step.binary)) return false;
            break;
        default: return false;
        }
    }
    value = stack[0];
    return true;
}

// operationsRun of a pure frame's statements.
pureOutcome pureOperations(const pureRun& run, const std::vector<localCompiledOperation>& operations,
                           plainValue* slots, const pureDepths& at, plainValue& value)
{
    for (const localCompiledOperation& operation : operations) {
        if (!textsCurrent(*operation.plan)) return pureRefused;
        switch (operation.kind) {
        case localCompiledOperation::kindIf:
            for (const localCompiledBranch& branch : operation.branches) {
                if (branch.condition) {
                    plainValue holds;
                    if (!pureCompute(*branch.condition, slots, at.expression, holds)) return pureRefused;
                    if (!(holds.num > 0)) continue;
                }
                if (at.execute >= executeDepthLimit) return pureRefused; // conditionalRun's nodeEnter
                const pureDepths inside{at.execute + 2, at.call, at.expression};
                const pureOutcome outcome = pureOperations(run, branch.operations, slots, inside, value);
                if (outcome != pureOn) return outcome;
                break;
            }
            break;
        case localCompiledOperation::kindReturnPlain:
            return pureCompute(*operation.value, slots, at.expression, value) ? pureReturned : pureRefused;
        case localCompiledOperation::kindReturnSteps:
            return pureSteps(run, operation, slots, at, value) ? pureReturned : pureRefused;
        case localCompiledOperation::kindAssignPlain:
            if (!pureCompute(*operation.value, slots, at.expression, slots[operation.slot])) return pureRefused;
            break;
        default: return pureRefused;
        }
    }
    return pureOn; // at a body's end, no RETURN: the general way gives its value (pureCall)
}

// compiledBodyRun of a pure body: its node entered, the call counted, the statements' level.
bool pureCall(const pureRun& run, const localOperatorCompiled* body, const localBodyCompiled& compiled,
              const plainValue* arguments, const pureDepths& at, plainValue& value)
{
    if (at.execute >= executeDepthLimit || at.call >= localOperatorCompiled::callDepthLimit ||
        !localStackBudget::enough() || !namesPlain(compiled))
        return false;
    plainValue slots[argumentsDirect];
    std::copy(arguments, arguments + body->arguments.size(), slots);
    const pureDepths inside{at.execute + 2, at.call + 1, at.expression};
    return pureOperations(run, compiled.operations, slots, inside, value) == pureReturned;
}

} // namespace

bool bodyPure(localBodyCompiled& body)
{
    if (operationsPure(body.operations, body)) return true;
    body.plainForms.clear();
    body.stepNames.clear();
    return false;
}

bool pureCallRun(localContextUTF8* context, const localOperatorCompiled* body, const localBodyCompiled& compiled,
                 const plainValue* arguments, unsigned int expressionDepth, plainValue& value)
{
    // The general way takes pool slots for each call level: a pure run goes only where there
    // is room for as many levels as the call-depth limit lets it make.
    if (!localMemoryManager::slotsFreeAtLeast(localOperatorCompiled::callDepthLimit * 32 + 2)) return false;
    const pureRun run{context->functionsNearest()};
    const pureDepths at{executeDepthOf(), callDepthOf(), expressionDepth};
    return pureCall(run, body, compiled, arguments, at, value);
}

} // namespace localExecutor
