// Evaluator, computing: the parsed form computed in a context (or only checked) by
// operator-precedence reduction, the operator's number being its precedence.
#include "engine/evaluatorPrivate.h"

#include <iostream>
#include <memory>

#include "base/localStackSegment.h"
#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "engine/localScriptCall.h"
#include "engine/machine/localMachine.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace localEvaluator {

// While this is false, plainNameRead declines each name and chainCompute reads it instead.
bool fastPaths = true;

computeStacks* computeStacksMake()
{
    // The stacks are deleted at the end of the thread only if no values are left on them;
    // otherwise they are left in place, so that cells still in use are not destroyed.
    struct holder {
        computeStacks* stacks = new computeStacks;
        ~holder()
        {
            if (stacks->values.empty()) delete stacks;
        }
    };
    thread_local holder made;
    // The holder keeps ownership: a caller must not delete the stacks or use them after the thread
    // has ended.
    return made.stacks;
}

argumentListLease::lists_t& argumentListLease::listsMake()
{
    // Each thread has its own lists, so argument lists on different threads need no locking.
    thread_local lists_t made;
    return made;
}

void callFailureWrite(const computeRun& run, const std::u16string& name)
{
    // The trace has to contain " file: ", because the last line prints it from there on; substr
    // would throw if find came back with npos.
    const std::string trace = localStd::tracePos(chainFunction, component, __LINE__);
    std::cout << "\n>> " << localString::wstringToStdStringMultibyte(name) << "() in "
              << localString::wstringToStdStringMultibyte(localString::aboutPosInString(run.text, run.position))
              << trace << "\nERROR!!! "
              << localString::wstringToStdStringMultibyte(localString::returnStateAsString(run.state)) << " "
              << chainFunction << trace.substr(trace.find(" file: ")) << std::endl;
}

bool computeRun::fail(const localExpressionError& error)
{
    // The message is written only when run.frame is null and there is a text. State and position
    // are set either way, and the constant false lets callers return the call itself.
    if (frame == nullptr && !error.message.empty()) std::cout << error.message << std::flush;
    state = error.state;
    position = error.position;
    return false;
}

bool attributeRead(computeRun& run, const localValueDescription* current, const std::u16string& name,
                   localValueDescription*& result)
{
    // Without a current value the name is looked up in the context, which serves as both context
    // and object. What arrives in result carries a link the caller has to give back, as
    // chainCompute does even after a failure.
    if (current == nullptr)
        return localContextUTF8::getClassDeclaration()->attrGet(run.state, run.context, run.context, name, result);
    if (!current->objectClassCheck(run.state)) return false;
    return current->objectClass->attrGet(run.state, run.context, current->object, name, result);
}

bool objectCheckReported(computeRun& run, const localValueDescription& current, const std::u16string& name)
{
    // The check writes to a local state, so run.state changes only on failure. Only the state for
    // a value that is not an object is printed; other states are passed on silently.
    localReturnStateType classState = localReturnStateOk;
    if (current.objectClassCheck(classState)) return true;
    if (classState == localReturnStateNotObject)
        std::cout << "ERROR в scanStringGetNameTokenAndEvaluete() (variable ["
                  << localString::wstringToStdStringMultibyte(name) << "] is not OBJECT ) position: " << run.position
                  << localStd::tracePos(chainFunction, component, __LINE__) << std::endl;
    run.state = classState;
    return false;
}

bool chainCompute(computeRun& run, const localNameChainParsed& chain, localValueDescription& result, bool onlyCheck)
{
    localValueTemporary currentValue;
    const localValueDescription* current = nullptr; // null: the context
    // There is one position for each dot. For a.b.c the loop reads a from the context and b from
    // a; the last name, c, is read or called after the loop.
    for (size_t i = 0; i < chain.positionsAfterDot.size(); ++i) {
        if (onlyCheck) continue;
        localValueDescription* attribute = nullptr;
        const bool ok = attributeRead(run, current, chain.names[i], attribute);
        // The value is copied before its link is given back, as the attribute may not outlive
        // that. The link is given back on failure too, whenever an attribute was returned.
        if (ok && attribute != nullptr) currentValue.setVal(attribute);
        if (attribute != nullptr) attribute->linkCounterDec();
        if (!ok) {
            run.position = chain.positionsAfterDot[i];
            return false;
        }
        // current points at the same temporary on each round. That works because attributeRead has
        // finished with the old value before setVal replaces it.
        current = &currentValue;
    }
    // Reported only after the names before it have been read, so an unknown name earlier in the
    // chain fails first.
    if (chain.wordError) return run.fail(*chain.wordError);
    const std::u16string& name = chain.names.back();
    if (!chain.call) {
        if (onlyCheck) {
            // When only checking, a name gives the number 1 without being looked up, so an unknown
            // name is no error here.
            result.setVal(1.0);
            return true;
        }
        localValueDescription* attribute = nullptr;
        const bool ok = current == nullptr
                            ? localContextUTF8::nameRead(run.state, run.context, name, chain.nameUpper, attribute)
                            : attributeRead(run, current, name, attribute);
        // A returned attribute must be taken over even on failure, but result is passed along only
        // when the read succeeded.
        if (attribute != nullptr) slotTake(ok ? &result : nullptr, attribute);
        if (!ok) run.position = chain.positionAfterName;
        return ok;
    }
    // The arguments stay on the value stack, outside the pool, until the call is over.
    argumentListLease lease;
    std::vector<localValueDescription*>& arguments = lease.list;
    stackFrame frame;
    for (const localExpressionParsed& argument : chain.arguments) {
        localValueDescription& value = frame.push();
        if (!expressionCompute(run, argument, value, onlyCheck)) return false;
        // The list keeps the address of each cell while later arguments push more, so the value
        // stack must not move its cells as it grows.
        arguments.push_back(&value);
    }
    // The arguments already read are computed before the list error is reported, so a failure
    // inside one of them comes first.
    if (chain.listError) return run.fail(*chain.listError);
    run.position = chain.positionClose;
    if (onlyCheck) {
        result.setVal(1.0);
        ++run.position;
        return true;
    }
    // The object is checked after the arguments: their effects have happened, and their errors
    // have been reported, before a value without methods is refused.
    if (current != nullptr && !objectCheckReported(run, *current, name)) return false;
    // A plain call goes through the function list of the context (state 24 for a name found
    // nowhere); a call on a value through the value's class.
    bool ok = false;
    if (current == nullptr) {
        // This cache lives for one call and is passed only when lastUnitOf is set; otherwise the
        // call gets none.
        localFunctionCallCache once; // where a built-in may give only what its reader keeps
        once.lastUnitOf = chain.lastUnitOf;
        ok = localScriptCall::call(run.state, run.context, chain.nameUpper, arguments, result,
                                   chain.lastUnitOf != nullptr ? &once : nullptr);
    } else {
        localValueDescription* called = nullptr;
        ok = current->objectClass->methodExec(run.state, run.context, current->object, name, &arguments, called);
        if (called != nullptr) slotTake(ok ? &result : nullptr, called);
    }
    if (ok) {
        ++run.position;
        return true;
    }
    if (run.state != localReturnStateQuit) callFailureWrite(run, name); // QUIT travels up silently
    return false;
}

namespace {

// A plain name read straight into result, as chainCompute reads it but without its two pool
// slots: false (nothing done) when the general read is needed, for a name of CONTEXT or a pool
// too full to give both slots (the general read then stops as the pool requires).
bool plainNameRead(computeRun& run, const localNameChainParsed& chain, localValueDescription& result)
{
    // True means the name was dealt with, not that it was found: operandCompute looks at run.state
    // for that. A false return leaves both run and result untouched.
    if (!fastPaths || !isPlainName(chain)) return false;
    const std::u16string& name = chain.names.back();
    if (!localRunLimits::poolRoomForRead() || !localContextUTF8::nameIsPlain(name)) return false;
    run.state = localReturnStateOk;
    const localValueDescription* variable = nullptr;
    bool constant = false;
    // A failed lookup still returns true, with the state set by the lookup. Returning false would
    // make chainCompute look the name up a second time.
    if (!localContextUTF8::attribLookUp(run.state, run.context, name, chain.nameUpper, variable, constant)) {
        run.position = chain.positionAfterName;
        return true;
    }
    if (variable != nullptr)
        result.setVal(variable);
    else
        result.setValBool(constant);
    return true;
}

} // namespace

bool operandCompute(computeRun& run, const localOperandParsed& operand, localValueDescription& result, bool onlyCheck)
{
    // A kept form was read outside any nesting: fail where reading at this depth would have stopped.
    if (depthExceeded()) return run.fail(*depthErrorMake(operand.positionStart));
    switch (operand.kind) {
    case localOperandParsed::kindNumber: result.setVal(operand.number); return true;
    case localOperandParsed::kindString: result.setValString(operand.text); return true;
    case localOperandParsed::kindParenthesis:
        // Nested parentheses recurse on the native stack, so the inside is computed through
        // onRoom. The lambda captures by reference, which holds because its answer is used before
        // this function goes on.
        if (!localStackSegment::onRoom([&] { return expressionCompute(run, *operand.inner, result, onlyCheck); }))
            return false;
        if (operand.error) return run.fail(*operand.error);
        return true;
    case localOperandParsed::kindChain:
        if (!onlyCheck && plainNameRead(run, *operand.chain, result)) return run.state == localReturnStateOk;
        return chainCompute(run, *operand.chain, result, onlyCheck);
    case localOperandParsed::kindError: break;
    }
    // Only an operand of kindError gets here, and it must carry an error, since the pointer is
    // dereferenced unchecked.
    return run.fail(*operand.error);
}

bool reduce(computeRun& run, computeStacks& stacks, bool onlyCheck)
{
    const localPossibleBinaryOperation operation = stacks.operations.back();
    stacks.operations.pop_back();
    // At least two values and one operator must be on the stacks. The result is written into the
    // left cell and the right one is popped, on failure as well.
    localValueDescription& right = stacks.values.back();
    localValueDescription& left = stacks.values[stacks.values.size() - 2];
    bool ok = true;
    if (onlyCheck)
        left.setVal(1.0);
    else
        ok = valuesReduce(run, left, right, operation);
    stacks.values.pop_back();
    return ok;
}

bool expressionCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result,
                       bool onlyCheck)
{
    // Compiled code, where there is any, takes the place of the reduction below, but not for a
    // check, which must compute nothing. It leaves the same end position.
    if (const localMachine::valueCode* code = onlyCheck ? nullptr : localMachine::valuesTake(parsed)) {
        if (!localMachine::valuesInto(run, *code, result)) return false;
        run.position = parsed.positionEnd;
        return true;
    }
    depthGuard guard;
    stackFrame frame;
    if (!operandCompute(run, parsed.first, frame.push(), onlyCheck)) return false;
    // The bottom cell of the frame. Each reduction writes into its left operand, so the final
    // value ends up here. If * has the larger number, 2 + 3 * 4 goes from cells 2, 3, 4 to 2, 12
    // and then to 14.
    localValueDescription& first = frame.bottom();
    if (!onlyCheck && parsed.prefix != localPossibleUnaryOperationNONE &&
        !localInterpretatorUTF8::unaryOperationByEnumEvaluate(run.state, first, parsed.prefix, first)) {
        run.position = parsed.first.positionEnd;
        return false;
    }
    for (const localExpressionParsed::tail_t& tail : parsed.tails) {
        if (tail.conditional) {
            // The condition is the top cell alone; operators still waiting are not applied first,
            // and the chosen value takes that cell's place.
            localValueDescription& top = frame.stacks.values.back();
            const bool condition = truthOf(top.num);
            localValueTemporary whenTrue, whenFalse;
            // Both branches are always walked, the untaken one only as a check, so an error in its
            // form is still found but its calls are not made.
            if (!expressionCompute(run, *tail.whenTrue, whenTrue, onlyCheck || !condition)) return false;
            if (tail.colonError) return run.fail(*tail.colonError);
            if (!expressionCompute(run, *tail.whenFalse, whenFalse, onlyCheck || condition)) return false;
            top = std::move(condition ? whenTrue : whenFalse);
            continue;
        }
        // Reducing before the next operand is computed makes a failure on the left come before one
        // on the right. Emptiness is asked of the frame, because the shared stack may hold
        // operators of an expression in progress outside.
        while (!frame.operationsEmpty() && tail.operation <= frame.stacks.operations.back())
            if (!reduce(run, frame.stacks, onlyCheck)) {
                run.position = tail.positionAfterOperator;
                return false;
            }
        if (!operandCompute(run, tail.operand, frame.push(), onlyCheck)) return false;
        frame.stacks.operations.push_back(tail.operation);
    }
    while (!frame.operationsEmpty())
        if (!reduce(run, frame.stacks, onlyCheck)) {
            run.position = parsed.positionEnd;
            return false;
        }
    // On this path result is written only here, so a failed computation leaves it as it was.
    result = std::move(first);
    run.position = parsed.positionEnd;
    return true;
}

} // namespace localEvaluator
