// Evaluator, the postfix code of kept expressions (a fast path): the parsed form flattened
// once into steps and run on the value stack, a plain call going straight through its call
// site's cache. Each step checks, computes and fails as the general computation does there.
#include "engine/evaluatorPrivate.h"

#include <memory>

#include "base/localStackBudget.h"
#include "engine/localContextUTF8.h"
#include "engine/localScriptCall.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace localEvaluator {

namespace {

using step_t = localExpressionCode::step_t;

// The top form has level 1, so level 64 is still flattened and level 65 makes stepsAdd refuse. A
// refusal gives up the whole form, not only its deep part. The limit also bounds how deep the
// functions below call one another.
const unsigned int codeNestingLimit = 64; // a form nested deeper is computed the general way

// stepsAdd, operandAdd and subexpressionAdd call each other as the form nests. When one returns
// false, the steps added so far stay in code until codeGet clears them.
bool stepsAdd(const localExpressionParsed& parsed, unsigned int level, localExpressionCode& code);
bool subexpressionAdd(const localExpressionParsed& parsed, unsigned int level, localExpressionCode& code);

// An argument or a parenthesis's inside: as expressionCompute computes it, first by the plain
// path when its form has one, else by its steps.
bool subexpressionAdd(const localExpressionParsed& parsed, unsigned int level, localExpressionCode& code)
{
    if (!plainGet(parsed).usable) return stepsAdd(parsed, level, code);
    // An index is kept rather than a reference, because the steps added next can make the vector
    // move its elements.
    const std::size_t at = code.steps.size();
    step_t step;
    step.kind = step_t::kindPlainTry;
    step.level = level;
    step.parsed = &parsed;
    code.steps.push_back(step);
    if (!stepsAdd(parsed, level, code)) return false;
    // The count covers only the steps after the try. With the try at index 3 and the part in steps
    // 4 to 6, the size is 7 and the count 7 - 3 - 1 = 3; stepsRun adds it to i, giving 6, and its
    // loop goes on at 7.
    code.steps[at].count = static_cast<unsigned int>(code.steps.size() - at - 1);
    return true;
}

// operand := number | string | nameChain | "(" expression ")", at the nesting level given.
bool operandAdd(const localOperandParsed& operand, unsigned int level, localExpressionCode& code)
{
    step_t step;
    step.level = level;
    step.position = operand.positionStart;
    step.operand = &operand;
    // A form the switch finds no special step for stays kindOperand, and operandCompute then does
    // all of it when the step runs, errors included.
    step.kind = step_t::kindOperand;
    switch (operand.kind) {
    case localOperandParsed::kindNumber:
        step.kind = step_t::kindNumber;
        step.number = operand.number;
        break;
    case localOperandParsed::kindString:
        step.kind = step_t::kindString;
        step.text = &operand.text;
        break;
    case localOperandParsed::kindParenthesis:
        // With an error after the inside, the general computation must still compute the inside
        // first and only then fail, so the parenthesis is left to operandCompute.
        if (operand.error) break;
        // The parenthesis is checked at its own level before anything inside it at level + 1. The
        // check pushes no cell: the value left by the inside is the value of the parenthesis.
        step.kind = step_t::kindCheck;
        code.steps.push_back(step);
        return subexpressionAdd(*operand.inner, level + 1, code);
    case localOperandParsed::kindChain: {
        const localNameChainParsed& chain = *operand.chain;
        step.chain = &chain;
        if (isPlainName(chain)) {
            step.kind = step_t::kindName;
        } else if (chain.call && chain.names.size() == 1 && !chain.wordError && !chain.listError) {
            // For f(a, b) the steps are: open, a, b, call with count 2. The open step reserves the
            // cell for the result below the arguments, where callCompute expects it. A call with a
            // word or list error does not come here, since chainCompute decides when that error is
            // reported.
            step.kind = step_t::kindCallOpen;
            code.steps.push_back(step);
            for (const localExpressionParsed& argument : chain.arguments)
                if (!subexpressionAdd(argument, level + 1, code)) return false;
            // The same step is used again, as push_back stored a copy. Chain and level carry over;
            // the position becomes that of the closing parenthesis, where a failed call is
            // reported.
            step.kind = step_t::kindCall;
            step.count = static_cast<unsigned int>(chain.arguments.size());
            step.position = chain.positionClose;
        }
        break;
    }
    case localOperandParsed::kindError: break;
    }
    code.steps.push_back(step);
    return true;
}

void binaryAdd(localPossibleBinaryOperation operation, unsigned int level, unsigned int position,
               localExpressionCode& code)
{
    // The step names no cells: when run it takes the two on top, the left operand below the right.
    // Its position is used only if the operation fails.
    step_t step;
    step.kind = step_t::kindBinary;
    step.binary = operation;
    step.level = level;
    step.position = position;
    code.steps.push_back(step);
}

// The steps of expressionCompute's precedence reduction: an operator applies when the next
// one binds no tighter, before the next operand is computed.
bool stepsAdd(const localExpressionParsed& parsed, unsigned int level, localExpressionCode& code)
{
    if (level > codeNestingLimit) return false;
    // A conditional needs its untaken branch checked but not computed, and the steps have no such
    // mode. One conditional at any depth therefore sends the whole form the general way.
    for (const localExpressionParsed::tail_t& tail : parsed.tails)
        if (tail.conditional) return false;
    if (!operandAdd(parsed.first, level, code)) return false;
    // The prefix belongs to the first operand alone, so its step comes before any binary one: -a +
    // b negates a and then adds.
    if (parsed.prefix != localPossibleUnaryOperationNONE) {
        step_t step;
        step.kind = step_t::kindUnary;
        step.unary = parsed.prefix;
        step.level = level;
        step.position = parsed.first.positionEnd;
        code.steps.push_back(step);
    }
    // Operators waiting for their right operand, each with a larger number than the one below it.
    // If * has a larger number than +, 1 + 2 * 3 becomes 1, 2, 3, *, +. In a - b - c the equal
    // number makes the first minus apply before c is computed.
    std::vector<localPossibleBinaryOperation> pending;
    for (const localExpressionParsed::tail_t& tail : parsed.tails) {
        for (; !pending.empty() && tail.operation <= pending.back(); pending.pop_back())
            binaryAdd(pending.back(), level, tail.positionAfterOperator, code);
        if (!operandAdd(tail.operand, level, code)) return false;
        pending.push_back(tail.operation);
    }
    for (; !pending.empty(); pending.pop_back()) binaryAdd(pending.back(), level, parsed.positionEnd, code);
    return true;
}

const localExpressionCode& codeGet(const localExpressionParsed& parsed)
{
    // The steps are built on first use and kept with the form. A refusal is kept too, as an
    // unusable code without steps, so the form is not walked again. The steps point into the
    // parsed form, so its operands, chains and texts must neither move nor change while the code
    // exists.
    if (!parsed.code) {
        parsed.code = std::make_unique<localExpressionCode>();
        parsed.code->usable = stepsAdd(parsed, 1, *parsed.code);
        if (!parsed.code->usable) parsed.code->steps.clear();
    }
    return *parsed.code;
}

// The check operandCompute makes before each operand, at the nesting the operand is at.
inline bool operandCheck(computeRun& run, unsigned int depth, unsigned int position)
{
    if (depth <= localInterpretatorUTF8::expressionDepthLimit && localStackBudget::enough()) return true;
    // The depth is set before the error is made, so that the error belongs to the operand's
    // nesting. It is not put back here; codeCompute does that when it returns.
    expressionDepth = depth;
    return run.fail(*depthErrorMake(position));
}

// A plain name as plainNameRead reads it (the general read, at the nesting given, where that
// one declines).
bool nameCompute(computeRun& run, const localNameChainParsed& chain, localValueDescription& cell, unsigned int depth)
{
    const std::u16string& name = chain.names.back();
    // The general read uses two pool slots. Asking for the same room here, though none is taken,
    // leaves the case of a full pool to chainCompute, which stops as the pool requires.
    if (!localMemoryManager::slotsFreeAtLeast(2) || !localContextUTF8::nameIsPlain(name, &chain.plainCache)) {
        const unsigned int outside = expressionDepth;
        expressionDepth = depth;
        const bool ok = chainCompute(run, chain, cell, false);
        expressionDepth = outside;
        return ok;
    }
    run.state = localReturnStateOk;
    if (chain.constant != localNameChainParsed::constantNone) {
        cell.setValBool(chain.constant == localNameChainParsed::constantTrue);
        return true;
    }
    const localValueDescription* value = run.context->varValueGetCached(name, chain.nameUpper, chain.variableCache);
    if (value == nullptr) {
        run.state = localReturnStateAttrUnknown;
        run.position = chain.positionAfterName;
        return false;
    }
    // Only the fields that matter are copied, and wStr is left alone. That is right only for a
    // cell just pushed: one used before would keep its old text. Objects and values with text take
    // the full setVal.
    if (value->type != localValueDescription::typeObject && value->wStr.empty()) { // the cell is fresh
        cell.type = value->type;
        cell.objectClass = value->objectClass;
        cell.num = value->num;
        cell.object = value->object;
    } else {
        cell.setVal(value);
    }
    return true;
}

// A plain call: the cells above its own are its arguments, given back after the call.
bool callCompute(computeRun& run, const step_t& step, valueStack& cells)
{
    // With 5 cells and 2 arguments, first is 3: the arguments are cells 3 and 4, and the result
    // goes into cell 2, reserved by the open step.
    const std::size_t first = cells.size() - step.count;
    argumentListLease lease;
    for (std::size_t i = first; i < cells.size(); ++i) lease.list.push_back(&cells[i]);
    run.position = step.position;
    const localNameChainParsed& chain = *step.chain;
    // The arguments are popped only after the call, as the list holds their addresses, and before
    // ok is looked at, so success and failure leave the same cells.
    const bool ok =
        localScriptCall::call(run.state, run.context, chain.nameUpper, lease.list, cells[first - 1], &chain.callCache);
    while (cells.size() > first) cells.pop_back();
    if (ok) {
        ++run.position;
        return true;
    }
    if (run.state != localReturnStateQuit) callFailureWrite(run, chain.names.back());
    return false;
}

// Runs the steps; expressionDepth is the nesting in progress outside, and each step sees it
// as the general computation would at its place.
bool stepsRun(computeRun& run, const localExpressionCode& code, valueStack& cells)
{
    // Levels count from 1 on top of this base. Steps that raise expressionDepth for a call put the
    // base back before the next step.
    const unsigned int base = expressionDepth;
    const std::size_t count = code.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        const step_t& step = code.steps[i];
        switch (step.kind) {
        case step_t::kindNumber:
            if (!operandCheck(run, base + step.level, step.position)) return false;
            // Only num is written, so this relies on a fresh cell already being a number.
            cells.push().num = step.number;
            break;
        case step_t::kindString:
            if (!operandCheck(run, base + step.level, step.position)) return false;
            cells.push().setValString(*step.text);
            break;
        case step_t::kindName:
            // The cell is pushed only once the check has passed, because || stops at the first
            // failure.
            if (!operandCheck(run, base + step.level, step.position) ||
                !nameCompute(run, *step.chain, cells.push(), base + step.level))
                return false;
            break;
        case step_t::kindPlainTry: {
            expressionDepth = base + step.level - 1; // as expressionCompute of the part starts
            const bool done = plainInto(run.state, run.context, *step.parsed, cells.push());
            expressionDepth = base;
            // When the plain path succeeds, its cell is the value of the part and the part's steps
            // are skipped. Otherwise the cell is dropped, since those steps push their own.
            if (done)
                i += step.count;
            else
                cells.pop_back();
            break;
        }
        case step_t::kindCallOpen:
            if (!operandCheck(run, base + step.level, step.position)) return false;
            cells.push();
            break;
        case step_t::kindCheck:
            if (!operandCheck(run, base + step.level, step.position)) return false;
            break;
        case step_t::kindCall: {
            // The depth stays raised during the call, so that expressions computed by the called
            // function count their nesting from here.
            expressionDepth = base + step.level;
            const bool ok = callCompute(run, step, cells);
            expressionDepth = base;
            if (!ok) return false;
            break;
        }
        // No operandCheck is made, because operandCompute starts with its own depth check.
        case step_t::kindOperand: {
            expressionDepth = base + step.level;
            const bool ok = operandCompute(run, *step.operand, cells.push(), false);
            expressionDepth = base;
            if (!ok) return false;
            break;
        }
        case step_t::kindUnary:
            if (!localInterpretatorUTF8::unaryOperationByEnumEvaluate(run.state, cells.back(), step.unary,
                                                                      cells.back())) {
                run.position = step.position;
                return false;
            }
            break;
        case step_t::kindBinary: {
            // The result replaces the left operand, so dropping the top cell leaves exactly one
            // value for the two.
            const bool ok = valuesReduce(run, cells[cells.size() - 2], cells.back(), step.binary);
            cells.pop_back();
            if (!ok) {
                run.position = step.position;
                return false;
            }
            break;
        }
        }
    }
    return true;
}

} // namespace

// On notTaken nothing has been run and the caller must compute the form the general way. On
// failed, run holds the state and position, and result has not been written.
codeOutcome codeCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result)
{
    const localExpressionCode& code = codeGet(parsed);
    if (!code.usable) return codeOutcome::notTaken;
    // Restoring in a destructor covers each way out, including a failed operandCheck, which leaves
    // expressionDepth changed.
    struct depthRestore {
        const unsigned int outside = expressionDepth;
        ~depthRestore() { expressionDepth = outside; }
    } restore;
    stackFrame frame;
    if (!stepsRun(run, code, frame.stacks.values)) return codeOutcome::failed;
    // The steps leave one value on top. It is moved out while the frame still holds its cell.
    valueMoveInto(result, frame.stacks.values.back());
    run.position = parsed.positionEnd;
    return codeOutcome::done;
}

} // namespace localEvaluator
