// Evaluator, the call-free fast path: numbers and booleans computed on the C++ stack for
// expressions of literals, plain names holding them, parentheses and operators. False: nothing
// done here (anything else, or an error); the general path then computes and reports it.
#include "engine/evaluatorPrivate.h"

#include <memory>

#include "base/localStackSegment.h"
#include "engine/localContextUTF8.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace localEvaluator {

namespace {

// Translates a parsed expression into postfix steps once, keeps them in the parsed form, and runs
// them on a small array of plain values. plainGet starts the translation; plainStepsAdd orders the
// operators, and it and plainOperandAdd call each other for parentheses, hence this declaration
// ahead. An expression that does not fit is remembered as unusable with no steps. plainCompute
// stores the value in a script value, while plainArgumentCompute hands it back as a plain one.
bool plainStepsAdd(const localExpressionParsed& parsed, unsigned int depth, unsigned int& height,
                   localExpressionPlain& plain);

void plainStepPush(localExpressionPlain& plain, localExpressionPlain::step_t step, unsigned int& height)
{
    using step_t = localExpressionPlain::step_t;
    // A literal as the last step is the whole right operand, so it is merged into the operator.
    // For A + 2 the steps name, 2, + become name, +2, and the height goes from 2 back to 1. A
    // binary step comes after both its operands, so back() has a step to look at.
    if (step.kind == step_t::kindBinary && plain.steps.back().kind == step_t::kindNumber) { // the right operand
        step.kind = step_t::kindBinaryNumber;
        step.number = plain.steps.back().number;
        plain.steps.pop_back();
        --height;
        plain.steps.push_back(step);
        return;
    }
    if (step.kind == step_t::kindNumber || step.kind == step_t::kindName)
        ++height;
    else if (step.kind == step_t::kindBinary)
        --height;
    // The height is checked at its peak, before a literal is merged into its operator. Once
    // cleared here, usable is not set again, though steps are still added.
    if (height > localExpressionPlain::stackSize) plain.usable = false;
    plain.steps.push_back(step);
}

bool plainOperandAdd(const localOperandParsed& operand, unsigned int depth, unsigned int& height,
                     localExpressionPlain& plain)
{
    // Keeps the deepest nesting met, which is compared with the room left for expressions when the
    // steps are run.
    if (depth > plain.depth) plain.depth = depth;
    localExpressionPlain::step_t step;
    switch (operand.kind) {
    // The kind is not set here, so a new step_t has to start as kindNumber.
    case localOperandParsed::kindNumber: step.number = operand.number; break;
    case localOperandParsed::kindParenthesis: // as deep as the reader went, on a fresh segment where it did
        return !operand.error &&
               localStackSegment::onRoom([&] { return plainStepsAdd(*operand.inner, depth + 1, height, plain); });
    case localOperandParsed::kindChain:
        if (!isPlainName(*operand.chain)) return false;
        step.kind = localExpressionPlain::step_t::kindName;
        // A bare pointer into the parsed form, which must therefore outlive the steps.
        step.chain = operand.chain.get();
        plain.readsName = true;
        break;
    default: return false;
    }
    plainStepPush(plain, step, height);
    return true;
}

// The postfix steps of expressionCompute's precedence reduction (depth: the expression's
// nesting, 1 at the top; height: values on the stack).
bool plainStepsAdd(const localExpressionParsed& parsed, unsigned int depth, unsigned int& height,
                   localExpressionPlain& plain)
{
    if (!plainOperandAdd(parsed.first, depth, height, plain)) return false;
    localExpressionPlain::step_t step;
    // The prefix belongs to the first operand alone and is pushed before the tails are read: -2 +
    // 3 gives 1, not -5.
    if (parsed.prefix != localPossibleUnaryOperationNONE) {
        if (parsed.prefix != localPossibleUnaryOperationMINUS && parsed.prefix != localPossibleUnaryOperationNOT)
            return false;
        step.kind = localExpressionPlain::step_t::kindUnary;
        step.unary = parsed.prefix;
        plainStepPush(plain, step, height);
    }
    step.kind = localExpressionPlain::step_t::kindBinary;
    std::vector<localPossibleBinaryOperation> pending;
    for (const localExpressionParsed::tail_t& tail : parsed.tails) {
        if (tail.conditional) return false;
        // The order of the enum values serves as precedence: a greater value binds tighter. Equal
        // operators are reduced at once, from left to right, so 10 - 4 - 3 is 6 - 3 = 3, not 10 -
        // 1 = 9.
        while (!pending.empty() && tail.operation <= pending.back()) {
            step.binary = pending.back();
            pending.pop_back();
            plainStepPush(plain, step, height);
        }
        if (!plainOperandAdd(tail.operand, depth, height, plain)) return false;
        pending.push_back(tail.operation);
    }
    // The operators still waiting rise in precedence, so they are taken from the end, the tightest
    // first.
    for (; !pending.empty(); pending.pop_back()) {
        step.binary = pending.back();
        plainStepPush(plain, step, height);
    }
    return true;
}

} // namespace

// The steps in order on a stack of plain values.
bool plainStepsCompute(localContextUTF8* context, const localExpressionPlain& plain, plainValue& result)
{
    // The array has a fixed size and top is not checked in the loop. The limit is kept while the
    // steps are built, so only the steps of a usable expression may be run here.
    plainValue stack[localExpressionPlain::stackSize];
    std::size_t top = 0;
    for (const localExpressionPlain::step_t& step : plain.steps) {
        switch (step.kind) {
        case localExpressionPlain::step_t::kindNumber:
            stack[top].num = step.number;
            stack[top++].boolean = false;
            break;
        case localExpressionPlain::step_t::kindName:
            if (!plainNameCompute(context, *step.chain, stack[top++])) return false;
            break;
        case localExpressionPlain::step_t::kindUnary: {
            if (!plainUnary(stack[top - 1], step.unary)) return false;
            break;
        }
        case localExpressionPlain::step_t::kindBinary:
            --top;
            // The left operand lies below the right one and is overwritten by the outcome: with 8
            // and 3 on the stack, a minus leaves 5 in the cell of the 8.
            if (!plainBinary(stack[top - 1], stack[top], step.binary)) return false;
            break;
        case localExpressionPlain::step_t::kindBinaryNumber: {
            const plainValue right{step.number, false};
            if (!plainBinary(stack[top - 1], right, step.binary)) return false;
            break;
        }
        }
    }
    result = stack[0];
    return true;
}

const localExpressionPlain& plainGet(const localExpressionParsed& parsed)
{
    // Refusals are kept as well, so an expression that does not fit is translated only once.
    if (!parsed.plain) {
        parsed.plain = std::make_unique<localExpressionPlain>();
        unsigned int height = 0;
        parsed.plain->usable = true;
        if (!plainStepsAdd(parsed, 1, height, *parsed.plain)) parsed.plain->usable = false;
        // Drops a half-built list, so none of the shapes below can match it.
        if (!parsed.plain->usable) parsed.plain->steps.clear();
        const std::vector<localExpressionPlain::step_t>& steps = parsed.plain->steps;
        if (steps.size() == 1 && steps[0].kind == localExpressionPlain::step_t::kindName)
            parsed.plain->shape = localExpressionPlain::shapeName;
        if (steps.size() == 2 && steps[0].kind == localExpressionPlain::step_t::kindName &&
            steps[1].kind == localExpressionPlain::step_t::kindBinaryNumber)
            parsed.plain->shape = localExpressionPlain::shapeNameNumber;
        // For example (A + 1) * 2, which becomes name, +1, *2. The order of the steps is already
        // the order of computation, so no stack is needed.
        if (steps.size() == 3 && steps[0].kind == localExpressionPlain::step_t::kindName &&
            steps[1].kind == localExpressionPlain::step_t::kindBinaryNumber &&
            steps[2].kind == localExpressionPlain::step_t::kindBinaryNumber)
            parsed.plain->shape = localExpressionPlain::shapeNameNumbers;
        if (steps.size() == 3 && steps[0].kind == localExpressionPlain::step_t::kindName &&
            steps[1].kind == localExpressionPlain::step_t::kindName &&
            steps[2].kind == localExpressionPlain::step_t::kindBinary)
            parsed.plain->shape = localExpressionPlain::shapeNameName;
    }
    return *parsed.plain;
}

bool plainNamesLookUp(const localExpressionPlain& plain, const localClassDeclaration* declaration)
{
    bool plainNames = true;
    // The loop does not stop at a name that fails, so the remaining names are still looked up with
    // their own caches.
    for (const localExpressionPlain::step_t& step : plain.steps)
        if (step.kind == localExpressionPlain::step_t::kindName &&
            !localContextUTF8::nameIsPlain(step.chain->names.back(), &step.chain->plainCache))
            plainNames = false;
    // The answer is stored with the declaration and member count it was found for, as it may not
    // hold for others.
    plain.namesPlain = {declaration, declaration->members.size(), plainNames};
    return plainNames;
}

bool plainExpressionCompute(localContextUTF8* context, const localExpressionParsed& parsed, plainValue& result)
{
    return plainExpressionRun(context, parsed, result);
}

bool plainArgumentCompute(localContextUTF8* context, const localExpressionParsed& parsed, plainValue& result)
{
    const localExpressionPlain& plain = parsed.plain ? *parsed.plain : plainGet(parsed);
    // Only a name followed by two literal operators is computed here; other shapes take the common
    // run.
    if (plain.shape != localExpressionPlain::shapeNameNumbers) return plainExpressionRun(context, parsed, result);
    // The nesting outside this expression and its own depth must fit together, although nothing
    // recurses here.
    if (!localRunLimits::expressionRoom(expressionDepthOf() + plain.depth) || !plainNamesCheck(plain)) return false;
    // result carries the running value: with A = 5, (A + 1) * 2 goes 5, 6, 12. After a false it
    // may hold a partial value and must not be used.
    return plainNameCompute(context, *plain.steps[0].chain, result) &&
           plainReduce(result, plainValue{plain.steps[1].number, false}, plain.steps[1].binary) &&
           plainReduce(result, plainValue{plain.steps[2].number, false}, plain.steps[2].binary);
}

bool plainCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result)
{
    if (run.context == nullptr || result.type == localValueDescription::typeObject ||
        !localRunLimits::poolRoomForRead())
        return false;
    // Computed into a local first, so a failure leaves result and the position as they were for
    // the general path.
    plainValue value;
    if (!plainExpressionCompute(run.context, parsed, value)) return false;
    // Reading a name sets the state to Ok; an expression of literals alone leaves the state as it
    // was.
    if (parsed.plain->readsName) run.state = localReturnStateOk;
    plainValueStore(result, value);
    run.position = parsed.positionEnd;
    return true;
}

} // namespace localEvaluator
