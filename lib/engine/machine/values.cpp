// Value code: a kept expression flattened once into steps on values of every kind, run on the
// value stack, a plain call going straight through its call site's cache. Each step checks,
// computes and fails as the general computation does there. A frame's code runs as operations
// on the frame's cells instead.
#include <algorithm>
#include <memory>

#include "base/localStackBudget.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localContextUTF8.h"
#include "engine/localScriptCall.h"
#include "engine/machine/machinePrivate.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace localMachine {

using namespace localEvaluator;

namespace {

using step_t = valueCode::step_t;

const unsigned int codeNestingLimit = 64; // a form nested deeper is computed the general way
// A literal text at most this long is copied into a cell's own room rather than shared, so an
// operation growing it grows that room in place.
const std::size_t textCopiedMost = 64;

bool stepsAdd(const localExpressionParsed& parsed, unsigned int level, valueCode& code);
bool subexpressionAdd(const localExpressionParsed& parsed, unsigned int level, valueCode& code);

// The caches of a chain the code reads, kept with it.
chainCaches* cachesNew(valueCode& code, const localNameChainParsed& chain)
{
    code.caches.push_back(chainCachesFor(code.made, chain));
    return code.caches.back().get();
}

// The register code of a plain part, kept with the code, or null.
const statementCode* plainPartLower(const localExpressionParsed& parsed, valueCode& code)
{
    std::unique_ptr<const statementCode> plain = plainLower(parsed, code.stackShort, code.made);
    if (!plain) return nullptr;
    code.plains.push_back(std::move(plain));
    return code.plains.back().get();
}

// An argument or a parenthesis's inside: first by its register code where it is plain, else by
// its steps.
bool subexpressionAdd(const localExpressionParsed& parsed, unsigned int level, valueCode& code)
{
    const bool single = parsed.tails.empty() && parsed.prefix == localPossibleUnaryOperationNONE; // one operand
    const statementCode* plain = single || code.slotNames != nullptr ? nullptr : plainPartLower(parsed, code);
    if (plain == nullptr) return stepsAdd(parsed, level, code);
    const std::size_t at = code.steps.size();
    step_t step;
    step.kind = step_t::kindPlainTry;
    step.level = level;
    step.plain = plain;
    code.steps.push_back(step);
    if (!stepsAdd(parsed, level, code)) return false;
    code.steps[at].count = static_cast<unsigned int>(code.steps.size() - at - 1);
    return true;
}

// A number, a text or a plain name alone, computed in place by kindMethodName.
bool argumentOperandOnly(const localExpressionParsed& argument)
{
    const localOperandParsed& operand = argument.first;
    if (!argument.tails.empty() || argument.prefix != localPossibleUnaryOperationNONE) return false;
    return operand.kind == localOperandParsed::kindNumber || operand.kind == localOperandParsed::kindString ||
           (operand.kind == localOperandParsed::kindChain && isPlainName(*operand.chain));
}

// The value of a literal argument, kept with the step's arguments for a method that reads it
// in place.
const localValueDescription* literalKeep(valueCode::methodArguments& method, const localOperandParsed& operand)
{
    method.literals.push_back(std::make_unique<localValueTemporary>());
    localValueTemporary& value = *method.literals.back();
    if (operand.kind == localOperandParsed::kindNumber)
        value.num = operand.number;
    else if (operand.kind == localOperandParsed::kindString)
        value.setValString(operand.text);
    else // TRUE or FALSE, lent only while the name reads as plain (stepNamesPlain)
        value.setValBool(operand.chain->constant == localNameChainParsed::constantTrue);
    return &value;
}

// The arguments of a kindMethodName step, where each is an operand alone (a number, a text or a
// plain name) or plain (computed by its register code): false, nothing kept, where one is neither.
bool argumentsList(const localNameChainParsed& chain, step_t& step, valueCode& code)
{
    using argument_t = valueCode::methodArguments::argument_t;
    auto method = std::make_unique<valueCode::methodArguments>();
    const std::size_t plains = code.plains.size(), caches = code.caches.size();
    for (const localExpressionParsed& parsed : chain.arguments) {
        const localOperandParsed& operand = parsed.first;
        argument_t argument;
        if (!argumentOperandOnly(parsed)) {
            argument.kind = argument_t::kindComputed;
            argument.plain = plainPartLower(parsed, code);
            if (argument.plain == nullptr) { // nothing of the arguments kept
                code.plains.resize(plains);
                code.caches.resize(caches);
                return false;
            }
        } else if (operand.kind != localOperandParsed::kindChain) { // a number or a text
            argument.literal = literalKeep(*method, operand);
        } else {
            argument.kind = argument_t::kindName;
            argument.chain = operand.chain.get();
            argument.caches = cachesNew(code, *argument.chain);
            method->names.push_back(argument.chain);
            if (argument.chain->constant != localNameChainParsed::constantNone)
                argument.literal = literalKeep(*method, operand);
        }
        method->arguments.push_back(argument);
    }
    code.methods.push_back(std::move(method));
    step.method = code.methods.back().get();
    return true;
}

// operand := number | string | nameChain | "(" expression ")", at the nesting level given.
bool operandAdd(const localOperandParsed& operand, unsigned int level, valueCode& code)
{
    step_t step;
    step.level = level;
    step.position = operand.positionStart;
    step.operand = &operand;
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
        if (operand.error) break;
        step.kind = step_t::kindCheck;
        code.steps.push_back(step);
        return subexpressionAdd(*operand.inner, level + 1, code);
    case localOperandParsed::kindChain: {
        const localNameChainParsed& chain = *operand.chain;
        step.chain = &chain;
        step.caches = cachesNew(code, chain);
        const bool called = chain.call && !chain.wordError && !chain.listError;
        const bool method = chain.names.size() == 2;
        if (code.slotNames != nullptr && isPlainName(chain) && chain.constant == localNameChainParsed::constantNone) {
            const auto& names = *code.slotNames;
            const auto found = std::find(names.begin(), names.end(), chain.nameUpper);
            step.kind = found == names.end() ? step_t::kindName : step_t::kindSlot; // kindName: the caller's
            step.count = static_cast<unsigned int>(found - names.begin());
        } else if (code.slotNames != nullptr && called && method) { // an element of a cell's list or table
            const auto& names = *code.slotNames;
            const auto found = std::find(names.begin(), names.end(), chain.firstUpper);
            // A write (ROWADD too) where valuesSlotsLower takes it.
            const bool writes = elementMethodNamed(chain.nameUpper, true) || elementMethodChanges(chain.nameUpper);
            if (found == names.end() || chain.firstConstant != localNameChainParsed::constantNone ||
                !(writes || elementMethodNamed(chain.nameUpper, false)) || chain.arguments.size() > (writes ? 3u : 2u))
                return false;
            for (const localExpressionParsed& argument : chain.arguments)
                if (!subexpressionAdd(argument, level + 1, code)) return false;
            step.kind = writes ? step_t::kindElementSet : step_t::kindElement;
            step.holder = static_cast<unsigned int>(found - names.begin());
            step.count = static_cast<unsigned int>(chain.arguments.size());
        } else if (code.slotNames != nullptr && !isPlainName(chain) && !(called && chain.names.size() == 1)) {
            return false;
        } else if (isPlainName(chain)) {
            step.kind = step_t::kindName;
        } else if (called && (method || chain.names.size() == 1)) { // its cell, its arguments, the call
            const std::size_t at = code.steps.size();
            if (method && argumentsList(chain, step, code)) { // tried first, skipping the steps after it
                step.kind = step_t::kindMethodName;
                step.position = chain.positionClose; // where the call fails; the operand's start is step.operand's
                code.steps.push_back(step);
                step.method = nullptr;
            }
            step.kind = method ? step_t::kindMethodOpen : step_t::kindCallOpen;
            code.steps.push_back(step);
            for (const localExpressionParsed& argument : chain.arguments)
                if (!subexpressionAdd(argument, level + 1, code)) return false;
            step.kind = method ? step_t::kindMethod : step_t::kindCall;
            step.count = static_cast<unsigned int>(chain.arguments.size());
            step.position = chain.positionClose;
            if (code.steps[at].kind == step_t::kindMethodName) // the steps after it, the call pushed below
                code.steps[at].count = static_cast<unsigned int>(code.steps.size() - at);
        }
        break;
    }
    case localOperandParsed::kindError: break;
    }
    code.steps.push_back(step);
    return true;
}

void binaryAdd(localPossibleBinaryOperation operation, unsigned int level, unsigned int position, valueCode& code)
{
    if (!code.steps.empty() && code.steps.back().kind == step_t::kindString) { // its right operand
        step_t& text = code.steps.back();
        text.kind = step_t::kindTextBinary;
        text.binary = operation;
        text.position = position;
        return;
    }
    step_t step;
    step.kind = step_t::kindBinary;
    step.binary = operation;
    step.level = level;
    step.position = position;
    code.steps.push_back(step);
}

// The steps of expressionCompute's precedence reduction: an operator applies when the next
// one binds no tighter, before the next operand is computed.
bool stepsAdd(const localExpressionParsed& parsed, unsigned int level, valueCode& code)
{
    if (level > codeNestingLimit) return false;
    if (!localStackBudget::enough()) return !(code.stackShort = true);
    if (level > code.levelMax) code.levelMax = level;
    for (const localExpressionParsed::tail_t& tail : parsed.tails)
        if (tail.conditional) return false;
    if (!operandAdd(parsed.first, level, code)) return false;
    if (parsed.prefix != localPossibleUnaryOperationNONE) {
        step_t step;
        step.kind = step_t::kindUnary;
        step.unary = parsed.prefix;
        step.level = level;
        step.position = parsed.first.positionEnd;
        code.steps.push_back(step);
    }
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

// The check operandCompute makes before each operand, at the nesting the operand is at.
inline bool operandCheck(computeRun& run, unsigned int depth, unsigned int position)
{
    if (localRunLimits::expressionRoom(depth) && localRunLimits::stackRoom()) return true;
    expressionDepthOf() = depth;
    return run.fail(*depthErrorMake(position));
}

// The value of a name known to be plain (TRUE or FALSE by constant) into the fresh cell, as
// plainNameRead reads it; position: where its read fails.
LOCAL_INLINE_ALWAYS bool plainNameCopy(computeRun& run, const std::u16string& name, const std::u16string& nameUpper,
                                       localNameChainParsed::constant_t constant,
                                       localContextUTF8::localVariableCache& cache, localValueDescription& cell,
                                       unsigned int position)
{
    run.state = localReturnStateOk;
    if (constant != localNameChainParsed::constantNone) {
        cell.setValBool(constant == localNameChainParsed::constantTrue);
        return true;
    }
    const localValueDescription* value = run.context->varValueGetCached(name, nameUpper, cache);
    if (value == nullptr) {
        run.state = localReturnStateAttrUnknown;
        run.position = position;
        return false;
    }
    valueCopyIntoFresh(cell, *value);
    return true;
}

// A plain chain's value into the cell, for a name known to be plain.
LOCAL_INLINE_ALWAYS bool namePlainCompute(computeRun& run, const localNameChainParsed& chain, chainCaches& caches,
                                          localValueDescription& cell)
{
    return plainNameCopy(run, chain.names.back(), chain.nameUpper, chain.constant, caches.variable, cell,
                         chain.positionAfterName);
}

// A plain name as plainNameRead reads it (the general read, at the nesting given, where that
// one declines).
LOCAL_INLINE_ALWAYS bool nameCompute(computeRun& run, const localNameChainParsed& chain, chainCaches& caches,
                                     localValueDescription& cell, unsigned int depth)
{
    const std::u16string& name = chain.names.back();
    if (!localRunLimits::poolRoomForRead() || !localContextUTF8::nameIsPlain(name, &caches.plain)) {
        const unsigned int outside = expressionDepthOf();
        expressionDepthOf() = depth;
        const bool ok = chainCompute(run, chain, cell, false);
        expressionDepthOf() = outside;
        return ok;
    }
    return namePlainCompute(run, chain, caches, cell);
}

// A plain call: the cells above its own are its arguments, given back after the call.
LOCAL_INLINE_ALWAYS bool callCompute(computeRun& run, const step_t& step, valueStack& cells)
{
    const std::size_t first = cells.size() - step.count;
    argumentListLease lease;
    for (std::size_t i = first; i < cells.size(); ++i) lease.list.push_back(&cells[i]);
    run.position = step.position;
    const localNameChainParsed& chain = *step.chain;
    const bool ok = localScriptCall::callInto(run.state, run.context, chain.nameUpper, lease.list, cells[first - 1],
                                              step.caches->call);
    while (cells.size() > first) cells.pop_back();
    if (ok) {
        ++run.position;
        return true;
    }
    if (run.state != localReturnStateQuit) callFailureWrite(run, chain.names.back());
    return false;
}

// A kindTextBinary step past its nesting check: a string on top meets the literal in place,
// any other value meets it in a cell of its own, as kindString and kindBinary would.
LOCAL_INLINE_ALWAYS bool textBinaryCompute(computeRun& run, const step_t& step, valueStack& cells)
{
    localValueTemporary& left = cells.back();
    if (fastPaths && left.type == localValueDescription::typeString && textsOperate(left, *step.text, step.binary))
        return true;
    localValueTemporary& right = cells.push();
    right.type = localValueDescription::typeString;
    right.wStr = *step.text;
    const bool ok = valuesReduce(run, left, right, step.binary);
    cells.pop_back();
    if (!ok) run.position = step.position;
    return ok;
}

// textBinaryCompute out of line, for the steps' loop.
LOCAL_OUT_OF_LINE bool textBinaryRun(computeRun& run, const step_t& step, valueStack& cells)
{
    return textBinaryCompute(run, step, cells);
}

// The first name of name.method(...) into the cell, as attributeRead reads it on the context.
LOCAL_INLINE_ALWAYS bool valueOpen(computeRun& run, const localNameChainParsed& chain, chainCaches& caches,
                                   localValueDescription& cell, unsigned int position)
{
    const std::u16string& name = chain.names.front();
    if (localRunLimits::poolRoomForRead() && localContextUTF8::nameIsPlain(name, &caches.firstPlain))
        return plainNameCopy(run, name, chain.firstUpper, chain.firstConstant, caches.firstVariable, cell, position);
    localValueDescription* attribute = nullptr;
    const bool ok = attributeRead(run, nullptr, name, attribute);
    if (ok && attribute != nullptr) cell.setVal(attribute);
    if (attribute != nullptr) attribute->linkCounterDec();
    if (!ok) run.position = position;
    return ok;
}

// The function the value's class runs for the method, as methodExec finds it; null with the
// state methodExec gives when there is none.
LOCAL_INLINE_ALWAYS classImplementationMethodFunction_t methodFind(computeRun& run, const localNameChainParsed& chain,
                                                                   methodCache& method,
                                                                   const localValueDescription& current)
{
    const localClassDeclaration* declaration = current.objectClass;
    const methodCache& cache = methodCacheOf(method, chain.nameUpper, declaration);
    if (cache.function != nullptr) return cache.function;
    if (current.object == nullptr)
        run.state = chain.names.back().empty() ? localReturnStateNoConstructor : localReturnStateNoStaticMethod;
    else if (declaration->methodFunction == nullptr)
        run.state = localReturnStateMethodUnknown;
    return current.object == nullptr ? nullptr : declaration->methodFunction;
}

// A call on the value in the cell below the `count` argument cells, the call's cell below it.
LOCAL_INLINE_ALWAYS bool methodCompute(computeRun& run, const step_t& step, valueStack& cells)
{
    const std::size_t first = cells.size() - step.count;
    const localValueDescription& current = cells[first - 1];
    const localNameChainParsed& chain = *step.chain;
    run.position = step.position;
    bool ok = false;
    if ((current.type == localValueDescription::typeObject && current.objectClass != nullptr) ||
        objectCheckReported(run, current, chain.names.back())) {
        if (current.objectClass->guiThreadOnly) { // methodExec takes it to the GUI thread
            argumentListLease lease;
            for (std::size_t i = first; i < cells.size(); ++i) lease.list.push_back(&cells[i]);
            localValueDescription* called = nullptr;
            ok = current.objectClass->methodExec(run.state, run.context, current.object, chain.names.back(),
                                                 &lease.list, called);
            if (called != nullptr) slotTake(ok ? &cells[first - 2] : nullptr, called);
        } else if (classImplementationMethodFunction_t function =
                       methodFind(run, chain, step.caches->method, current)) {
            argumentListLease lease;
            for (std::size_t i = first; i < cells.size(); ++i) lease.list.push_back(&cells[i]);
            void* object = current.object;
            const void* direct = step.caches->method.direct;
            if (direct != nullptr && object != nullptr) { // as the method function runs it, its value
                run.state = localReturnStateOk;           // straight in the cell
                ok = current.objectClass->methodDirectRun(direct, run.state, run.context, object, lease.list,
                                                          &cells[first - 2]);
            } else {
                localValueDescription* called = nullptr;
                ok = function(run.state, run.context, object, chain.nameUpper, &lease.list, called);
                if (called != nullptr) slotTake(ok ? &cells[first - 2] : nullptr, called);
            }
        }
        if (!ok && run.state != localReturnStateQuit) callFailureWrite(run, chain.names.back());
    }
    while (cells.size() >= first) cells.pop_back();
    if (ok) ++run.position;
    return ok;
}

// True when every name the step reads is plain and the pool has room for the general read's
// slots: valueOpen and nameCompute would then take their plain branch for each.
LOCAL_INLINE_ALWAYS bool stepNamesPlain(const step_t& step)
{
    if (!localRunLimits::poolRoomForRead()) return false;
    localContextUTF8::localNamePlainCache& cache = step.method->namesPlain;
    if (localContextUTF8::plainCacheHolds(cache)) return cache.plain;
    namesLookUp(step.method->names, cache); // the arguments', then the object's with them
    return cache.plain = cache.plain && localContextUTF8::nameIsPlain(step.chain->names.front());
}

// A plain part into the fresh cell by its register code, as its general computation would
// compute it; false: nothing done.
LOCAL_INLINE_ALWAYS bool plainPartInto(computeRun& run, const statementCode& code, localValueDescription& cell)
{
    plainValue value;
    if (!statementValue(code, run.context, value)) return false;
    if (code.readsName) run.state = localReturnStateOk;
    plainValueStore(cell, value);
    return true;
}

// The arguments of a call in place onto the list, in order: a literal's kept value and a
// variable's own value (one holding no object) read in place, any other into a new cell as its
// own steps would compute it (they all call nothing). False with the failure reported, or with
// declined set where a computed argument's register code declined (nothing observable done).
LOCAL_INLINE_ALWAYS bool argumentsLend(computeRun& run, const step_t& step, valueStack& cells, unsigned int base,
                                       std::vector<localValueDescription*>& list, bool& declined)
{
    using argument_t = valueCode::methodArguments::argument_t;
    for (const argument_t& argument : step.method->arguments) {
        if (argument.literal != nullptr) {
            list.push_back(const_cast<localValueDescription*>(argument.literal)); // read only
            continue;
        }
        if (argument.kind == argument_t::kindComputed) {
            localValueTemporary& cell = cells.push();
            expressionDepthOf() = base + step.level;
            const bool ok = plainPartInto(run, *argument.plain, cell);
            expressionDepthOf() = base;
            if (!ok) return !(declined = true); // its general computation may take pool slots
            list.push_back(&cell);
            continue;
        }
        const localNameChainParsed& chain = *argument.chain;
        run.state = localReturnStateOk;
        localValueDescription* value =
            run.context->varValueGetCached(chain.names.back(), chain.nameUpper, argument.caches->variable);
        if (value != nullptr && value->type != localValueDescription::typeObject) {
            list.push_back(value); // read only, and nothing the method does reaches a variable
            continue;
        }
        localValueTemporary& cell = cells.push();
        if (!namePlainCompute(run, chain, *argument.caches, cell)) return false;
        list.push_back(&cell);
    }
    return true;
}

// VALUEGET or a count of the value list or table holder holds, copied into the call's cell as
// the class's method copies it, where its arguments are numbers (elementFind); false: nothing
// observable done.
LOCAL_INLINE_ALWAYS bool elementReadInto(computeRun& run, const step_t& step, unsigned int base,
                                         const localValueDescription& holder, elementMethod method,
                                         localValueTemporary& cell)
{
    using argument_t = valueCode::methodArguments::argument_t;
    const std::vector<argument_t>& arguments = step.method->arguments;
    if (!elementMethodReads(method) || arguments.size() > 2) return false;
    plainValue numbers[2];
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const argument_t& argument = arguments[i];
        const localValueDescription* value = argument.literal;
        if (argument.kind == argument_t::kindComputed) {
            expressionDepthOf() = base + step.level; // as the argument's plain computation runs it
            const bool computed = statementValue(*argument.plain, run.context, numbers[i]);
            expressionDepthOf() = base;
            if (!computed) return false;
            continue;
        }
        if (value == nullptr && argument.kind == argument_t::kindName)
            value = run.context->varValueGetCached(argument.chain->names.back(), argument.chain->nameUpper,
                                                   argument.caches->variable);
        if (value == nullptr || value->type != localValueDescription::typeNumber) return false;
        numbers[i] = plainValue{value->num, false};
    }
    elementFound found;
    if (!elementFind(method, holder.object, arguments.size(), numbers[0], numbers[1], found)) return false;
    run.state = localReturnStateOk;
    if (found.element != nullptr)
        found.element->valueCopyTo(cell);
    else if (found.cell != nullptr)
        cell.setVal(found.cell);
    else
        cell.num = found.count; // the cell is a fresh number
    return true;
}

// A kindMethodName step whose method runs in place (cache.inPlace) on the object the plain name
// holds, the call's cell on top: the object held by its count instead of a cell, the arguments
// lent; declined: nothing observable done. Out of line, for the steps' loop.
enum class inPlaceOutcome { declined, failed, succeeded };
LOCAL_OUT_OF_LINE inPlaceOutcome methodInPlaceRun(computeRun& run, const step_t& step, valueStack& cells,
                                                  unsigned int base)
{
    const localNameChainParsed& chain = *step.chain;
    if (chain.firstConstant != localNameChainParsed::constantNone || !stepNamesPlain(step))
        return inPlaceOutcome::declined;
    const localValueDescription* holder =
        run.context->varValueGetCached(chain.names.front(), chain.firstUpper, step.caches->firstVariable);
    if (holder == nullptr || holder->type != localValueDescription::typeObject || holder->object == nullptr ||
        holder->objectClass == nullptr)
        return inPlaceOutcome::declined;
    localClassDeclaration* objectClass = holder->objectClass;
    const methodCache& cache = methodCacheOf(step.caches->method, chain.nameUpper, objectClass);
    if (!cache.inPlace) return inPlaceOutcome::declined;
    if (elementReadInto(run, step, base, *holder, cache.element, cells.back())) {
        run.position = step.position + 1; // as after the call
        return inPlaceOutcome::succeeded;
    }
    void* object = holder->object;
    objectClass->linkCountTake(object);
    const std::size_t first = cells.size();
    argumentListLease lease;
    bool declined = false;
    bool ok = argumentsLend(run, step, cells, base, lease.list, declined);
    if (ok) {
        expressionDepthOf() = base + step.level;
        run.position = step.position;
        run.state = localReturnStateOk;
        ok = objectClass->methodDirectRun(cache.direct, run.state, run.context, object, lease.list, &cells[first - 1]);
        expressionDepthOf() = base;
        if (!ok && run.state != localReturnStateQuit) callFailureWrite(run, chain.names.back());
    }
    while (cells.size() > first) cells.pop_back();
    objectLetGo(cells, objectClass, object);
    if (declined) return inPlaceOutcome::declined;
    if (!ok) return inPlaceOutcome::failed;
    ++run.position;
    return inPlaceOutcome::succeeded;
}

// A literal text into a fresh cell: copied into the cell's own room where it is short
// (textCopiedMost) and the room holds it, else shared (localText::copyInto).
LOCAL_INLINE_ALWAYS void literalTextSet(localValueDescription& cell, const localText& text)
{
    if (text.size() <= textCopiedMost)
        cell.wStr.copyInto(text);
    else
        cell.wStr = text;
}

// valueCopyIntoFresh of a value holding a text, as literalTextSet copies it.
LOCAL_OUT_OF_LINE void textCopyIntoFresh(localValueDescription& cell, const localValueDescription& text)
{
    cell.type = localValueDescription::typeString;
    cell.num = text.num;
    literalTextSet(cell, text.wStr);
}

// Runs the steps; expressionDepthOf() is the nesting in progress outside, and each step sees it
// as the general computation would at its place. The check before each operand is made once
// when no step can fail it (the steps run in one frame: the stack left is the same for all).
LOCAL_INLINE_ALWAYS bool stepsRun(computeRun& run, const valueCode& code, valueStack& cells)
{
    const unsigned int base = expressionDepthOf();
    // The nesting and the stack budget checked once for all the steps, else before each operand.
    const bool checks = !localRunLimits::expressionRoom(base + code.levelMax) || !localRunLimits::stackRoom();
    const std::size_t count = code.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        const step_t& step = code.steps[i];
        switch (step.kind) {
        case step_t::kindNumber:
            if (checks && !operandCheck(run, base + step.level, step.position)) return false;
            cells.push().num = step.number;
            break;
        case step_t::kindString:
            if (checks && !operandCheck(run, base + step.level, step.position)) return false;
            {
                localValueTemporary& cell = cells.push(); // fresh: setValString on it is this
                cell.type = localValueDescription::typeString;
                literalTextSet(cell, *step.text);
            }
            break;
        case step_t::kindName:
            if (checks && !operandCheck(run, base + step.level, step.position)) return false;
            if (!nameCompute(run, *step.chain, *step.caches, cells.push(), base + step.level)) return false;
            break;
        case step_t::kindSlot:
        case step_t::kindElement:
        case step_t::kindElementSet: return false; // run by the code on a frame's cells
        case step_t::kindPlainTry: {
            expressionDepthOf() = base + step.level - 1; // as expressionCompute of the part starts
            const bool done = plainPartInto(run, *step.plain, cells.push());
            expressionDepthOf() = base;
            if (done)
                i += step.count;
            else
                cells.pop_back();
            break;
        }
        case step_t::kindMethodName: { // in place where it may run so, else by the steps after it
            if (checks || !fastPaths) break;
            cells.push(); // the call's
            const inPlaceOutcome outcome = methodInPlaceRun(run, step, cells, base);
            if (outcome == inPlaceOutcome::failed) return false;
            if (outcome == inPlaceOutcome::succeeded)
                i += step.count;
            else
                cells.pop_back();
            break;
        }
        case step_t::kindMethodOpen:
            if (checks && !operandCheck(run, base + step.level, step.operand->positionStart)) return false;
            cells.push();
            if (!valueOpen(run, *step.chain, *step.caches, cells.push(), step.chain->positionsAfterDot[0]))
                return false;
            break;
        case step_t::kindMethod: {
            expressionDepthOf() = base + step.level;
            const bool ok = methodCompute(run, step, cells);
            expressionDepthOf() = base;
            if (!ok) return false;
            break;
        }
        case step_t::kindCallOpen:
            if (checks && !operandCheck(run, base + step.level, step.position)) return false;
            cells.push();
            break;
        case step_t::kindCheck:
            if (checks && !operandCheck(run, base + step.level, step.position)) return false;
            break;
        case step_t::kindCall: {
            expressionDepthOf() = base + step.level;
            const bool ok = callCompute(run, step, cells);
            expressionDepthOf() = base;
            if (!ok) return false;
            break;
        }
        case step_t::kindOperand: {
            expressionDepthOf() = base + step.level;
            const bool ok = operandCompute(run, *step.operand, cells.push(), false);
            expressionDepthOf() = base;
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
        case step_t::kindTextBinary:
            if (checks && !operandCheck(run, base + step.level, step.operand->positionStart)) return false;
            if (!textBinaryRun(run, step, cells)) return false;
            break;
        case step_t::kindBinary: {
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

// The nesting in progress outside a computation, given back when it ends.
struct depthRestore {
    const unsigned int outside = expressionDepthOf();
    ~depthRestore() { expressionDepthOf() = outside; }
};

// What the steps' run reads of them once they are all added.
void codeFinish(valueCode& code)
{
    for (const step_t& step : code.steps)
        if (step.kind == step_t::kindCall)
            code.calls.push_back(&step);
        else if (step.kind == step_t::kindMethodOpen || step.kind == step_t::kindMethod ||
                 step.kind == step_t::kindMethodName || step.kind == step_t::kindOperand)
            code.pureShape = false;
}

// ---- the code on a frame's cells ----

using cellOp = valueCode::cellOp;

// A constant cell of the code's holding the step's literal.
std::uint16_t cellConstantAdd(valueCode& code, const step_t& step)
{
    code.cellConstants.push_back(std::make_unique<localValueTemporary>());
    localValueTemporary& cell = *code.cellConstants.back();
    if (step.kind == step_t::kindNumber)
        cell.num = step.number;
    else
        cell.setValString(*step.text);
    return static_cast<std::uint16_t>(valueCode::cellConstant | (code.cellConstants.size() - 1));
}

// The computed cells the operations use numbered again from cellsFrom on, in the order first met:
// a height the steps' stack holds only slots and literals at takes no cell.
void cellsPack(valueCode& code)
{
    std::vector<std::uint16_t> packed(code.cellsComputed, 0);
    std::uint16_t used = 0;
    const auto pack = [&](std::uint16_t& cell) {
        if (cell & valueCode::cellConstant || cell < code.cellsFrom) return;
        std::uint16_t& to = packed[cell - code.cellsFrom];
        if (to == 0) to = static_cast<std::uint16_t>(code.cellsFrom + ++used); // 0: not met yet
        cell = static_cast<std::uint16_t>(to - 1);
    };
    for (valueCode::cellOp& op : code.cellOps) {
        pack(op.target);
        const valueCode::step_t::kind_t kind = op.step->kind;
        if (kind == valueCode::step_t::kindUnary || kind == valueCode::step_t::kindBinary ||
            kind == valueCode::step_t::kindTextBinary) {
            pack(op.left);
            if (kind != valueCode::step_t::kindUnary) pack(op.right);
        }
    }
    for (std::uint16_t& cell : code.cellArguments) pack(cell);
    pack(code.cellValue);
    code.cellsComputed = used;
}

// The steps as operations on cells: a literal or a slot read where it stands, each value computed
// into the cell of its height on the steps' stack. into: the slot the value is assigned to, where
// one is; an expression that reads that slot once (s + t, s * 2 + 1, '0' + s) computes each binary
// operation on it in the slot itself, so a text grows where it is.
bool cellsLower(valueCode& code, int into)
{
    std::vector<std::uint16_t> stack; // where each value the steps push is
    const auto computed = [&](std::size_t height) { return static_cast<std::uint16_t>(code.cellsFrom + height); };
    const auto readsInto = [&](const step_t& step) {
        return (step.kind == step_t::kindSlot && static_cast<int>(step.count) == into) ||
               (step.kind == step_t::kindElement && static_cast<int>(step.holder) == into);
    };
    const bool inPlace = into >= 0 && std::count_if(code.steps.begin(), code.steps.end(), readsInto) == 1;
    const auto own = [&](const cellOp& op) { return inPlace && (op.left == into || op.right == into); };
    for (const step_t& step : code.steps) {
        const std::size_t height = stack.size();
        if (height + 1 > code.cellsComputed) code.cellsComputed = static_cast<unsigned int>(height + 1);
        cellOp op;
        op.step = &step;
        switch (step.kind) {
        case step_t::kindNumber:
        case step_t::kindString: stack.push_back(cellConstantAdd(code, step)); continue;
        case step_t::kindSlot: stack.push_back(static_cast<std::uint16_t>(step.count)); continue;
        case step_t::kindCheck: continue; // made once for the whole code
        case step_t::kindCallOpen: stack.push_back(computed(height)); continue;
        case step_t::kindName: stack.push_back(op.target = computed(height)); break;
        case step_t::kindCall: {
            if (step.count > valueCode::callArgumentsMost) return false;
            const std::size_t first = height - step.count;
            op.target = stack[first - 1];
            op.given.resize(step.count);
            op.left = static_cast<std::uint16_t>(code.cellArguments.size());
            code.cellArguments.insert(code.cellArguments.end(), stack.begin() + first, stack.end());
            stack.resize(first);
            break;
        }
        case step_t::kindElement: // its value where its first argument was: the arguments are read first
        case step_t::kindElementSet: {
            const std::size_t first = height - step.count;
            op.target = computed(first);
            op.left = static_cast<std::uint16_t>(code.cellArguments.size());
            code.cellArguments.insert(code.cellArguments.end(), stack.begin() + first, stack.end());
            stack.resize(first);
            stack.push_back(op.target);
            break;
        }
        case step_t::kindUnary:
            op.left = stack.back();
            stack.back() = op.target = computed(height - 1);
            break;
        case step_t::kindTextBinary: // the literal, then the operator
        case step_t::kindBinary: {
            if (step.kind == step_t::kindTextBinary) stack.push_back(cellConstantAdd(code, step));
            op.right = stack.back();
            stack.pop_back();
            op.left = stack.back();
            stack.back() = op.target = own(op) ? static_cast<std::uint16_t>(into) : computed(stack.size() - 1);
            op.onRight = op.target == op.right;
            break;
        }
        default: return false;
        }
        code.cellOps.push_back(op);
    }
    if (stack.size() != 1) return false;
    // A call giving the value alone, its arguments not reading the slot: its value straight into the slot.
    if (into >= 0 && !code.cellOps.empty() && code.cellOps.back().step->kind == step_t::kindCall &&
        code.cellOps.back().target == stack.back() && std::none_of(code.steps.begin(), code.steps.end(), readsInto))
        stack.back() = code.cellOps.back().target = static_cast<std::uint16_t>(into);
    code.cellValue = stack.back();
    cellsPack(code);
    if (code.cellOps.size() == 1) {
        const cellOp& op = code.cellOps.front();
        const step_t& step = *op.step;
        if (step.kind == step_t::kindBinary && numbersGiveBoolean(step.binary) &&
            !(op.left & valueCode::cellConstant) && op.left < code.cellsFrom && (op.right & valueCode::cellConstant)) {
            const localValueDescription& with = *code.cellConstants[op.right & ~valueCode::cellConstant];
            if (with.type == localValueDescription::typeNumber) {
                code.compareSlot = op.left;
                code.compareOperation = step.binary;
                code.compareWith = with.num;
            }
        }
    }
    return true;
}

// left op right into right: a text put before the text right holds where it stands, anything else
// computed beside it.
LOCAL_OUT_OF_LINE bool rightReduce(computeRun& run, const localValueDescription& left, localValueDescription& right,
                                   localPossibleBinaryOperation binary)
{
    if (binary == localPossibleBinaryOperationPLUS && left.type == localValueDescription::typeString &&
        right.type == localValueDescription::typeString) {
        right.wStr.prepend(left.wStr);
        return true;
    }
    localValueTemporary computed;
    valueCopyIntoFresh(computed, left);
    if (!localInterpretatorUTF8::binaryOperationByEnumEvaluate(run.state, computed, binary, computed, right))
        return false;
    right = std::move(computed);
    return true;
}

// The operations, as stepsRun runs the steps: the value's cell, or null where one fails. The frame's
// call has made stepsRun's checks for every statement (callMayRun): each starts at the same nesting
// and native stack.
LOCAL_INLINE_ALWAYS localValueDescription* cellsRun(computeRun& run, const valueCode& code,
                                                    localValueDescription* cells)
{
    const unsigned int base = expressionDepthOf();
    const auto cell = [&](std::uint16_t at) -> localValueDescription& {
        return at & valueCode::cellConstant ? *code.cellConstants[at & ~valueCode::cellConstant] : cells[at];
    };
    for (const cellOp& op : code.cellOps) {
        const step_t& step = *op.step;
        localValueDescription& target = cells[op.target];
        switch (step.kind) {
        case step_t::kindName:
            cellFresh(target);
            if (!nameCompute(run, *step.chain, *step.caches, target, base + step.level)) return nullptr;
            break;
        case step_t::kindCall: { // given the cells themselves: nothing a call runs sees a frame's
            localValueDescription* given[valueCode::callArgumentsMost];
            for (unsigned int i = 0; i < step.count; ++i) given[i] = &cell(code.cellArguments[op.left + i]);
            cellFresh(target);
            expressionDepthOf() = base + step.level;
            run.position = step.position;
            const bool ok = frameStepCall(run, op, given, target);
            expressionDepthOf() = base;
            if (!ok) return nullptr;
            break;
        }
        case step_t::kindElement:
        case step_t::kindElementSet: {
            const bool write = step.kind == step_t::kindElementSet;
            const unsigned int count = write && step.count != 0 ? step.count - 1 : step.count; // the value written last
            plainValue index[2] = {{0, false}, {0, false}};
            const std::u16string* column = nullptr; // a table's column by its name
            for (unsigned int i = 0; i < count; ++i) {
                const localValueDescription& argument = cell(code.cellArguments[op.left + i]);
                if (i == 1 && argument.type == localValueDescription::typeString)
                    column = &argument.wStr.str();
                else if (!plainOf(argument, index[i]))
                    return nullptr;
            }
            if (write) {
                plainValue result{0, false};
                if (!elementCellWrite(cells[step.holder], *step.chain, *step.caches, count, index, column,
                                      count != step.count ? &cell(code.cellArguments[op.left + count]) : nullptr,
                                      result))
                    return nullptr;
                cellFresh(target); // the value is written
                plainValueStore(target, result);
                break;
            }
            cellFresh(target); // as a cell pushed is: the arguments are read (a column's name is in another cell)
            if (!elementCellRead(cells[step.holder], *step.chain, *step.caches, step.count, index, column, target))
                return nullptr;
            break;
        }
        default: {
            localValueDescription& left = cell(op.left);
            if (step.kind != step_t::kindUnary && left.type == localValueDescription::typeNumber &&
                cell(op.right).type == localValueDescription::typeNumber) { // in place, whichever cell is the target
                double out = 0;
                bool boolean = false;
                if (!numbersOperate(run.state, step.binary, left.num, cell(op.right).num, out, boolean)) return nullptr;
                if (&left != &target) cellFresh(target);
                if (boolean) target.type = localValueDescription::typeBoolean;
                target.num = out;
                break;
            }
            if (step.kind != step_t::kindUnary && (step.binary == localPossibleBinaryOperationEQUAL ||
                                                   step.binary == localPossibleBinaryOperationNOTEQUAL)) {
                const localValueDescription& right = cell(op.right); // two texts compared where they stand
                if (left.type == localValueDescription::typeString && right.type == localValueDescription::typeString) {
                    const bool same = textsSame(left.wStr, right.wStr.str());
                    if (&left != &target) cellFresh(target);
                    // a text computed into it stays, as textsOperate has it
                    target.type = localValueDescription::typeBoolean;
                    target.num = same == (step.binary == localPossibleBinaryOperationEQUAL) ? 1 : 0;
                    break;
                }
            }
            // An object on the left: the general operator writes its refusal, which only the general way may.
            if (step.kind != step_t::kindUnary && left.type == localValueDescription::typeObject) return nullptr;
            if (op.onRight) {
                if (!rightReduce(run, left, target, step.binary)) return nullptr;
                break;
            }
            if (&left != &target) {
                cellFresh(target);
                if (left.type == localValueDescription::typeString)
                    textCopyIntoFresh(target, left);
                else
                    valueCopyIntoFresh(target, left);
            }
            if (step.kind == step_t::kindUnary) {
                if (!localInterpretatorUTF8::unaryOperationByEnumEvaluate(run.state, target, step.unary, target))
                    return nullptr;
                break;
            }
            localValueDescription& right = cell(op.right); // valuesReduce's first cases, inline
            if (target.type == localValueDescription::typeString && right.type == localValueDescription::typeString &&
                textsOperate(target, right.wStr, step.binary))
                break;
            if (!valuesReduce(run, target, right, step.binary)) return nullptr; // two numbers met above
            break;
        }
        }
    }
    return &cell(code.cellValue);
}

} // namespace

std::unique_ptr<const valueCode> valuesLower(const localExpressionParsed& parsed, bool plainFirst, bool& stackShort,
                                             chainCachesMade* made)
{
    auto code = std::make_unique<valueCode>();
    code->made = made;
    const bool added = stepsAdd(parsed, 1, *code);
    if (code->stackShort) stackShort = true;
    if (!added) return nullptr;
    if (plainFirst) code->plain = plainPartLower(parsed, *code);
    const bool appends = parsed.prefix == localPossibleUnaryOperationNONE &&
                         parsed.first.kind == localOperandParsed::kindChain && !parsed.tails.empty() &&
                         std::all_of(parsed.tails.begin(), parsed.tails.end(), [](const auto& tail) {
                             return !tail.conditional && tail.operation == localPossibleBinaryOperationPLUS;
                         });
    for (std::size_t k = 0; appends && k < parsed.tails.size(); ++k) { // a literal: none
        auto operand = std::make_unique<valueCode>();
        operand->made = made;
        const bool operandAdded = operandAdd(parsed.tails[k].operand, 1, *operand);
        operand->made = nullptr;
        if (operand->stackShort) stackShort = true;
        if (!operandAdded) break;
        const step_t::kind_t first = operand->steps[0].kind;
        const bool alone = operand->steps.size() == 1 && (first == step_t::kindNumber || first == step_t::kindString);
        codeFinish(*operand);
        code->operands.push_back(alone ? nullptr : std::move(operand));
    }
    codeFinish(*code);
    code->made = nullptr;
    if (code->stackShort) stackShort = true;
    return code;
}

std::unique_ptr<const valueCode> valuesSlotsLower(const localExpressionParsed& parsed,
                                                  const std::vector<std::u16string>& names, unsigned int computed,
                                                  bool& stackShort, int into, bool write)
{
    auto code = std::make_unique<valueCode>();
    code->slotNames = &names;
    code->cellsFrom = static_cast<std::uint16_t>(computed);
    const bool added = stepsAdd(parsed, 1, *code);
    if (code->stackShort) stackShort = true;
    const auto writes = [](const step_t& step) { return step.kind == step_t::kindElementSet; };
    const std::ptrdiff_t written = std::count_if(code->steps.begin(), code->steps.end(), writes);
    if (!added || written > 1 || (write && written == 0) ||
        (written != 0 && (!writes(code->steps.back()) || code->steps.back().level != 1 || !parsed.tails.empty() ||
                          parsed.prefix != localPossibleUnaryOperationNONE)))
        return nullptr;
    codeFinish(*code);
    code->slotNames = nullptr;
    if (!code->pureShape || !cellsLower(*code, into)) return nullptr;
    return code;
}

bool valuesCellsInto(computeRun& run, const valueCode& code, localValueDescription* cells,
                     localValueDescription& target)
{
    localValueDescription* value = cellsRun(run, code, cells);
    if (value == nullptr) return false;
    if (value == &target) return true;
    if (code.cellValue >= code.cellsFrom && !(code.cellValue & valueCode::cellConstant))
        target.moveSwapping(*value); // a value computed: its cell is written again before it is read
    else
        target.setVal(value);
    return true;
}

const localValueDescription* valuesCellsValue(computeRun& run, const valueCode& code, localValueDescription* cells)
{
    return cellsRun(run, code, cells);
}

const valueCode* valuesTake(const localExpressionParsed& parsed)
{
    valuesLent& lent = valuesLentOf();
    if (lent.parsed != &parsed) return nullptr;
    const valueCode* code = lent.code;
    lent = {};
    return code;
}

bool valuesInto(computeRun& run, const valueCode& code, localValueDescription& result)
{
    if (code.plain != nullptr && result.type != localValueDescription::typeObject &&
        plainPartInto(run, *code.plain, result))
        return true;
    valuesFrame frame; // the steps use no operator stack
    if (!valuesRun(run, code, frame.values)) return false;
    result = std::move(frame.values.back());
    return true;
}

bool valuesCallsFind(const valueCode& code, localContextUTF8* context)
{
    valueCode::callsFound& found = code.known; // what the calls reach changes with the lists only
    for (const step_t* call : code.calls) {
        localFunctionCallCache& cache = call->caches->call;
        if (!(localScriptCall::builtinTraits(context, call->chain->nameUpper, cache) & localBuiltinTable::traitPure) &&
            (cache.body == nullptr || cache.body->executeFunction != &localOperatorCompiled::execute))
            return false;
    }
    found = {localContextUTF8::functionsGeneration, localBuiltinTable::generation, context->functionsNearest()};
    return true;
}

chainCaches& valuesNameCaches(const valueCode& code)
{
    return *code.steps.front().caches; // the name's kindName step: an append's form starts with it
}

const valueCode* valuesOperand(const valueCode& code, std::size_t k)
{
    return k < code.operands.size() ? code.operands[k].get() : nullptr;
}

bool valuesOperandPush(computeRun& run, const valueCode& operand, valueStack& cells)
{
    depthRestore restore; // the operand's nesting; the steps count from outside it
    --expressionDepthOf();
    return valuesRun(run, operand, cells);
}

bool valuesRun(computeRun& run, const valueCode& code, valueStack& cells)
{
    depthRestore restore;
    return stepsRun(run, code, cells);
}

} // namespace localMachine
