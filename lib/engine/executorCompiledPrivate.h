// Executor, compiled bodies: the compiled forms of a planned body's statements, and the plain
// computation of their expressions, shared by the statements' runners.
#pragma once
#include "engine/executorPrivate.h"

#include <memory>
#include <vector>

#include "base/localInline.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localScriptCall.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

struct localCompiledOperation;
struct localPureCode;
// The tight form of a WHILE whose rounds are plain assignments and IFs (executorRounds.cpp).
struct localRoundCompiled;
struct localRoundDelete {
    void operator()(localRoundCompiled* rounds) const;
};

// A call-free expression's plain steps with the body's parameters read from their slots.
struct localPlainCompiled {
    struct step_t {
        enum kind_t : unsigned char { kindNumber, kindSlot, kindName, kindUnary, kindBinary, kindBinaryNumber };
        kind_t kind = kindNumber;
        localPossibleUnaryOperation unary = localPossibleUnaryOperationNONE;
        localPossibleBinaryOperation binary = localPossibleBinaryOperationNONE;
        unsigned int slot = 0; // kindSlot: the parameter's place among the variables
        double number = 0;
        const localNameChainParsed* chain = nullptr; // kindSlot, kindName
    };
    const localExpressionParsed* parsed = nullptr; // its plain form's checks
    const localBodyCompiled* body = nullptr;       // whose shape the slots are places in
    std::vector<step_t> steps;
    // The commonest steps run without the loop: a name alone, a name and an operator on a number.
    enum shape_t : unsigned char { shapeSteps, shapeName, shapeNameNumber };
    shape_t shape = shapeSteps;
};

// A branch of a compiled IF: its condition (none for ELSE) and its block's statements.
struct localCompiledBranch {
    const localNodePlan* plan = nullptr;
    std::unique_ptr<localPlainCompiled> condition;
    std::vector<localCompiledOperation> operations;
};

struct localCompiledOperation {
    enum kind_t : unsigned char { kindPlan, kindIf, kindReturnPlain, kindReturnSteps, kindAssignPlain, kindLoop };
    kind_t kind = kindPlan;
    const localNodePlan* plan = nullptr;
    std::vector<localCompiledBranch> branches; // kindIf; kindLoop: one, its body
    // kindReturnPlain, kindAssignPlain: the value; kindLoop: the condition
    std::unique_ptr<localPlainCompiled> value;
    int slot = -1;                               // kindAssignPlain: the parameter assigned, or -1
    const localExpressionCode* code = nullptr;   // kindReturnSteps
    std::vector<localPlainCompiled> plainSteps; // kindReturnSteps: a plain try's or a name's, by step
    std::unique_ptr<localRoundCompiled, localRoundDelete> rounds; // kindLoop: its tight form, or null
};

struct localBodyCompiled {
    std::vector<localCompiledOperation> operations;
    // No statement reads the running call's arguments (none is a function body or runs through
    // another hook): a call may run it without an argument list.
    bool argumentsUnread = true;
    // The shape of the variables as the parameters are bound (taken on the first call): while a
    // context has it, parameter i is its variable i.
    mutable const localVariablesShape* shape = nullptr;
    // When the body only computes (bodyPure): its statements are IFs, RETURNs and assignments
    // of parameters in plain form, every name they read is a parameter or TRUE or FALSE, and
    // they call nothing but compiled bodies, so a call of it changes nothing but gives its
    // value: its register form.
    std::shared_ptr<const localPureCode> pureCode;
    // What a pure run checks of the names: every plain form and every name step read.
    std::vector<const localExpressionPlain*> plainForms;
    std::vector<const localNameChainParsed*> stepNames;
    mutable localContextUTF8::localNamePlainCache namesPlain;
};

namespace localExecutor {

using localEvaluator::plainValue;

const unsigned int stackHeight = 16;    // plain values a RETURN's steps may hold at once
const unsigned int argumentsDirect = 8; // a call with more goes the plan's way

// The call's function when it is a compiled body callable with plain arguments from a context
// whose nearest function list is nearest, else null.
LOCAL_INLINE_ALWAYS const localBodyCompiled* calleeCompiled(const localFunctionCallCache& cache,
                                                            const localContextUTF8* nearest, unsigned int given)
{
    if (cache.generation != localContextUTF8::functionsGeneration || cache.nearest != nearest) return nullptr;
    const localOperatorCompiled* body = cache.body;
    if (body == nullptr || body->executeFunction != &localOperatorCompiled::execute || given < body->arguments.size())
        return nullptr;
    const localNodePlan* plan = body->plan.get();
    if (plan == nullptr || plan->node != body || !plan->body || !plan->compiled) return nullptr;
    const localBodyCompiled* compiled = plan->compiled.get();
    return compiled->argumentsUnread && body->functions.empty() ? compiled : nullptr;
}

// Whether a compiled body only computes, its register form made (localBodyCompiled::pureCode).
bool bodyPure(localBodyCompiled& body, std::size_t parameters);

// A call of a pure body with plain arguments, from a call step whose statement runs at the
// depths in progress: true with its value when the call runs to a RETURN without meeting
// anything the plain values or the limits refuse, else false with nothing changed (the caller
// then makes the call the general way, which meets it as it would have).
bool pureCallRun(localContextUTF8* context, const localBodyCompiled& compiled, const plainValue* arguments,
                 plainValue& value);

using localEvaluator::plainOf;

// A name step's value: a parameter's from its slot while the context has the body's shape.
LOCAL_INLINE_ALWAYS bool nameRead(localContextUTF8* context, const localPlainCompiled& compiled,
                                  const localPlainCompiled::step_t& step, plainValue& value)
{
    if (step.kind == localPlainCompiled::step_t::kindSlot) {
        const localVariablesShape* shape = compiled.body->shape;
        if (shape != nullptr && context->shapeOfVariables() == shape)
            return plainOf(*context->variables[step.slot].value, value);
    }
    return localEvaluator::plainNameCompute(context, *step.chain, value);
}

// plainRun's steps in order.
bool plainStepsRun(localContextUTF8* context, const localPlainCompiled& compiled, plainValue& result);

// plainExpressionRun of the compiled form, with the pool's room checked as plainInto checks it.
LOCAL_INLINE_ALWAYS bool plainRun(localContextUTF8* context, const localPlainCompiled& compiled, plainValue& result)
{
    using step_t = localPlainCompiled::step_t;
    const localExpressionPlain& plain = *compiled.parsed->plain;
    if (!localRunLimits::poolRoomForRead() ||
        !localRunLimits::expressionRoom(localEvaluator::expressionDepthOf() + plain.depth) ||
        (plain.readsName && !localEvaluator::plainNamesCheck(plain)))
        return false;
    switch (compiled.shape) {
    case localPlainCompiled::shapeName: return nameRead(context, compiled, compiled.steps[0], result);
    case localPlainCompiled::shapeNameNumber: {
        const step_t& step = compiled.steps[1];
        const plainValue right{step.number, false};
        return nameRead(context, compiled, compiled.steps[0], result) &&
               localEvaluator::plainBinary(result, right, step.binary);
    }
    case localPlainCompiled::shapeSteps: break;
    }
    return plainStepsRun(context, compiled, result);
}

// The tight form of a compiled WHILE (its condition and body compiled), or null when a
// round may run anything but plain assignments to names and IFs with plain conditions.
std::unique_ptr<localRoundCompiled, localRoundDelete> roundsCompile(const localCompiledOperation& loop);
// Runs the loop's rounds by its tight form, as loopCompiledRun would: true when the loop ended
// there. False when it declined (binding it failed, or an operator of a round refused its
// values): everything is as it was before the condition of that round, which the compiled
// way runs next.
bool roundsRun(localReturnStateType& state, localContextUTF8* context, const localCompiledOperation& loop,
               const localValueDescription* result);

} // namespace localExecutor
