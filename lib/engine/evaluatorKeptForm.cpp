// Evaluator, the kept form: an expression read once and computed again, with the executor's
// shortcuts (string append in place, assignment and truth by the call-free path).
#include "engine/evaluatorPrivate.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/localStackSegment.h"
#include "engine/localContextUTF8.h"
#include "engine/machine/localMachine.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

using namespace localEvaluator;

// ---- the parsed form ----

void localExpression::expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed)
{
    localEvaluator::expressionRead(text, position, parsed);
}

bool localExpression::expressionCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                                        const localExpressionParsed& parsed, localValueDescription& result,
                                        localContextUTF8* context, bool onlyCheck)
{
    computeRun run{state, text, position, context};
    return localEvaluator::expressionCompute(run, parsed, result, onlyCheck);
}

std::shared_ptr<const localExpressionCompiled> localExpression::expressionCompile(const std::u16string& expression)
{
    auto compiled = std::make_shared<localExpressionCompiled>();
    compiled->text = expression + u";";
    const unsigned int depthOutside = expressionDepthOf();
    expressionDepthOf() = 0;
    readStackShort = false;
    unsigned int position = 0;
    localEvaluator::expressionRead(compiled->text, position, compiled->parsed);
    expressionDepthOf() = depthOutside;
    compiled->stackShort = readStackShort;
    const localExpressionParsed& parsed = compiled->parsed;
    if (parsed.prefix == localPossibleUnaryOperationNONE && parsed.first.kind == localOperandParsed::kindChain &&
        !parsed.first.error && isPlainName(*parsed.first.chain) && !parsed.tails.empty() &&
        std::all_of(parsed.tails.begin(), parsed.tails.end(), [](const localExpressionParsed::tail_t& tail) {
            return !tail.conditional && tail.operation == localPossibleBinaryOperationPLUS;
        }))
        compiled->appendName = parsed.first.chain->nameUpper;
    return compiled;
}

// An append in progress: the variable whose copy its computation still owes to its first value.
struct localEvaluator::appendPending {
    const localValueDescription* variable;
    localValueDescription* snapshot;
};

void localEvaluator::appendSnapshotTake()
{
    appendInProgressOf()->snapshot->setVal(appendInProgressOf()->variable);
    appendInProgressOf() = nullptr;
}

namespace {

// name + operand + ... with the copy of the variable made only when something changes variables
// while the operands are computed; text operands then go straight onto the variable, joined
// first (texts join in any grouping). At the first other operand the rest runs the general way.
bool appendCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription* variable,
                   localValueDescription& result, bool& appended, const localMachine::valueCode* code)
{
    depthGuard guard;
    stackFrame frame;
    const auto operandNext = [&](std::size_t k) { // its value pushed
        const localMachine::valueCode* own = code != nullptr ? localMachine::valuesOperand(*code, k) : nullptr;
        return own != nullptr ? localMachine::valuesOperandPush(run, *own, frame.stacks.values)
                              : operandCompute(run, parsed.tails[k].operand, frame.push(), false);
    };
    localValueDescription& first = frame.push();
    run.state = localReturnStateOk; // as the read of the name sets it
    appendPending pending{variable, &first};
    struct pendingScope { // the mark goes with the frame, also when an operand throws
        const appendPending* pending;
        ~pendingScope()
        {
            if (appendInProgressOf() == pending) appendInProgressOf() = nullptr;
        }
    } scope{&pending};
    appendInProgressOf() = &pending;
    if (!operandNext(0)) return false;
    localValueDescription* head = &frame.stacks.values.back(); // the first operand, in its cell
    bool textsOnly = head->type == localValueDescription::typeString && appendInProgressOf() == &pending;
    if (textsOnly && parsed.tails.size() == 1) { // the commonest: one text
        appendInProgressOf() = nullptr;
        variable->wStr += head->wStr;
        run.position = parsed.positionEnd;
        appended = true;
        return true;
    }
    std::u16string texts; // the text operands after the first, joined
    size_t next = 1;
    while (textsOnly && next < parsed.tails.size()) {
        if (!operandNext(next++)) return false;
        const localValueDescription& value = frame.stacks.values.back();
        textsOnly = value.type == localValueDescription::typeString && appendInProgressOf() == &pending;
        if (!textsOnly) break;
        texts += value.wStr;
        frame.stacks.values.pop_back();
    }
    const bool intact = appendInProgressOf() == &pending;
    if (intact) appendInProgressOf() = nullptr;
    if (textsOnly) { // room made first: the variable changes whole or not at all
        std::u16string& text = variable->wStr.own();
        text.reserve(text.size() + head->wStr.size() + texts.size());
        text += head->wStr;
        text += texts;
        run.position = parsed.positionEnd;
        appended = true;
        return true;
    }
    if (next == 1) head = nullptr; // the first operand ended the texts: it is no text to join
    if (intact) first.setVal(variable);
    if (head != nullptr) { // the variable's text and the text operands before this one joined
        first.wStr += head->wStr;
        first.wStr += texts;
        *head = std::move(frame.stacks.values.back()); // the operand that ended them, next above
        frame.stacks.values.pop_back();
    }
    frame.stacks.operations.push_back(localPossibleBinaryOperationPLUS);
    for (; next < parsed.tails.size(); ++next) {
        if (!reduce(run, frame.stacks, false)) {
            run.position = parsed.tails[next].positionAfterOperator;
            return false;
        }
        if (!operandNext(next)) return false;
        frame.stacks.operations.push_back(localPossibleBinaryOperationPLUS);
    }
    run.position = parsed.positionEnd;
    if (!reduce(run, frame.stacks, false)) return false;
    result = std::move(first);
    return true;
}

} // namespace

void localExpression::fastPathsSet(bool on) { fastPaths = on; }

localExpression::localAppendOutcome
localEvaluator::appendTake(localReturnStateType& state, const localExpressionCompiled& compiled,
                           localContextUTF8* context, const std::u16string& targetName, localValueDescription*& result,
                           const localValueDescription* found, const localMachine::valueCode* code, chainCaches& caches)
{
    using localExpression::localAppendOutcome;
    if (result != nullptr || !localRunLimits::expressionRoom(expressionDepthOf() + 1) ||
        appendInProgressOf() != nullptr || found->linkCounter != 1)
        return localAppendOutcome::notTaken;
    const localNameChainParsed& chain = *compiled.parsed.first.chain;
    if (!localRunLimits::poolRoomForRead() || !localContextUTF8::nameIsPlain(chain.names[0], &caches.plain))
        return localAppendOutcome::notTaken;
    if (chain.constant != localNameChainParsed::constantNone) return localAppendOutcome::notTaken;
    localVariableDescription* target = context->varGetPointerOrNullByVarName(targetName, targetName);
    if (target == nullptr || target->value != found) return localAppendOutcome::notTaken;

    localValueTemporary value;
    unsigned int position = 0;
    computeRun run{state, compiled.text, position, context};
    bool appended = false;
    if (!appendCompute(run, compiled.parsed, target->value, value, appended, code)) return localAppendOutcome::failed;
    result = localMemoryManager::getUnusedValueValueDescription();
    if (appended) return localAppendOutcome::appended;
    *result = std::move(value);
    return localAppendOutcome::computed;
}

localExpression::localAppendOutcome
localExpression::expressionAppend(localReturnStateType& state, const localExpressionCompiled& compiled,
                                  localContextUTF8* context, const std::u16string& targetName,
                                  localValueDescription*& result, const localMachine::valueCode* code)
{
    if (compiled.appendName.empty() || !localString::equal(compiled.appendName, targetName))
        return localAppendOutcome::notTaken; // another name's text + ...: computed as a value
    const auto append = [&](chainCaches& caches) {
        const localValueDescription* found = appendTextOf(compiled, context, caches.variable);
        return found != nullptr ? appendTake(state, compiled, context, targetName, result, found, code, caches)
                                : localAppendOutcome::notTaken;
    };
    if (code != nullptr) return append(localMachine::valuesNameCaches(*code));
    chainCaches none; // without code: the name found afresh
    return append(none);
}

namespace {

bool operandCallFree(const localOperandParsed& operand)
{
    switch (operand.kind) {
    case localOperandParsed::kindChain: // a name of CONTEXT reads through the class: counted as a call
        return !operand.chain->call && operand.chain->names.size() == 1 &&
               localContextUTF8::nameIsPlain(operand.chain->names[0]);
    case localOperandParsed::kindParenthesis:
        return localStackSegment::onRoom([&] { return localExpression::expressionCallFree(*operand.inner); });
    default: return true;
    }
}

} // namespace

bool localExpression::expressionCallFree(const localExpressionParsed& parsed)
{
    if (!operandCallFree(parsed.first)) return false;
    for (const localExpressionParsed::tail_t& tail : parsed.tails)
        if (tail.conditional
                ? !expressionCallFree(*tail.whenTrue) || (tail.whenFalse && !expressionCallFree(*tail.whenFalse))
                : !operandCallFree(tail.operand))
            return false;
    return true;
}

bool localExpression::expressionEvaluate(localReturnStateType& state, const localExpressionCompiled& compiled,
                                         localValueDescription*& result, localContextUTF8* context, bool onlyCheck)
{
    unsigned int position = 0;
    return resultCompute(state, compiled.text, position, compiled.parsed, result, context, onlyCheck);
}

bool localExpression::expressionTruth(localReturnStateType& state, const localExpressionCompiled& compiled,
                                      localContextUTF8* context, bool& holds)
{
    contextCheck(context, false, u"scanStringGetExpressionAndEvaluete");
    return truthComputed(state, compiled, context, holds);
}

namespace {

// The truth of a condition's value, past the check of the slot a result would take.
bool truthTake(const localValueDescription& value, bool& holds)
{
    if (!localRunLimits::poolRoom(1)) // a full pool stops here
        localMemoryManager::getUnusedValueValueDescription()->linkCounterDec();
    holds = truthOf(value.num);
    return true;
}

} // namespace

bool localEvaluator::truthComputed(localReturnStateType& state, const localExpressionCompiled& compiled,
                                   localContextUTF8* context, bool& holds)
{
    if (const localMachine::valueCode* code = localMachine::valuesTake(compiled.parsed)) { // its value read in place
        valuesFrame frame;
        unsigned int position = 0;
        computeRun run{state, compiled.text, position, context};
        if (!localMachine::valuesRun(run, *code, frame.values)) return false;
        return truthTake(frame.values.back(), holds);
    }
    localValueTemporary value;
    if (!valueComputed(state, compiled, context, value)) return false;
    return truthTake(value, holds);
}
