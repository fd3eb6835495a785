// Script function calls: the lookup through the call site's cache, the body run with a
// return frame, and the call's outcome (RETURN and a plain end succeed, BREAK and CONTINUE
// leaving the body are 19 and 20).
#include "engine/localScriptCall.h"

#include "base/localInline.h"
#include "base/localStackSegment.h"
#include "engine/builtins/builtins.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/localValueTemporary.h"
#include "engine/machine/localMachine.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

// The built-in giving what the call reading the value keeps (localBuiltinTable::lastUnitOf) in the
// cache's built-in's place, where that call, found from the same context, reaches its built-in.
LOCAL_OUT_OF_LINE void lastUnitFind(localFunctionCallCache& cache, localContextUTF8* context)
{
    const localContextUTF8::functionDescription* outer = context->functionFind(*cache.lastUnitOf);
    if (outer != nullptr && outer->body == nullptr && outer->method == cache.method)
        if (const localBuiltinFunction part =
                localBuiltinTable::lastUnitOf(cache.builtin, localBuiltinTable::get().find(*cache.lastUnitOf)))
            cache.builtin = part;
}

// The built-in the CONTEXT dispatcher runs for the call site's entry, when the entry is one of
// the dispatcher's own (null: the entry's method runs as it is).
classImplementationMethodFunction_t builtinFound(localFunctionCallCache& cache, const std::u16string& nameUpper,
                                                 localContextUTF8* context)
{
    if (cache.method != &localContextUTF8::classImplementationMethodFunction) return nullptr;
    if (cache.builtinGeneration != localBuiltinTable::generation) {
        cache.builtin = localBuiltinTable::get().find(nameUpper);
        cache.builtinTraits = localBuiltinTable::traitsOf(cache.builtin);
        if (cache.lastUnitOf != nullptr) lastUnitFind(cache, context);
        cache.builtinPlain = localBuiltinTable::plainOf(cache.builtin);
        cache.builtinTextPlain = localBuiltinTable::textPlainOf(cache.builtin);
        cache.builtinGeneration = localBuiltinTable::generation;
    }
    return cache.builtin;
}

} // namespace

namespace {

// bodyCall, inlined into call.
LOCAL_INLINE_ALWAYS bool bodyRun(localReturnStateType& state, localContextUTF8* context,
                                 const localOperatorCompiled* body, std::vector<localValueDescription*>* arguments,
                                 localValueDescription& target, localReturnStateType stateBefore)
{
    using namespace localScriptCall;
    const size_t given = arguments != nullptr ? arguments->size() : 0;
    if (given < body->arguments.size()) {
        state = localReturnStateArgCount;
        return localContextUTF8::callOutcome(state, false, stateBefore);
    }
    localValueDescription* result = nullptr;
    bool ok = false;
    bool returned = false;
    if (body->executeFunction == &localOperatorCompiled::execute) {
        if (arguments != nullptr && localExpression::fastPathsOn() &&
            localMachine::frameCall(context, body, *arguments, target)) {
            state = stateBefore; // RETURN's outcome
            return true;
        }
        returnFrame frame{&target, false};
        frameScope scope(&frame);
        ok = localStackSegment::onRoom(
            [&] { return localOperatorCompiled::execute(state, context, body, arguments, result); });
        returned = frame.returned;
    } else { // another hook sees RETURN's value in the result, as its contract has it
        frameScope scope(nullptr);
        ok = localStackSegment::onRoom([&] { return body->executeFunction(state, context, body, arguments, result); });
    }
    return callEnd(state, ok, stateBefore, returned, result, target);
}

} // namespace

bool localScriptCall::bodyCall(localReturnStateType& state, localContextUTF8* context,
                               const localOperatorCompiled* body, std::vector<localValueDescription*>* arguments,
                               localValueDescription& target, localReturnStateType stateBefore)
{
    return bodyRun(state, context, body, arguments, target, stateBefore);
}

namespace {

// The cache still gives what a lookup of its name from context would find.
LOCAL_INLINE_ALWAYS bool cacheCurrent(const localFunctionCallCache& cache, localContextUTF8* context)
{
    return cache.generation == localContextUTF8::functionsGeneration && cache.nearest == context->functionsNearest();
}

// What the call of nameUpper from context finds, into found.
void functionLookUp(localContextUTF8* context, const std::u16string& nameUpper, localFunctionCallCache& found)
{
    const localContextUTF8::functionDescription* function = context->functionFind(nameUpper);
    found.generation = localContextUTF8::functionsGeneration;
    found.nearest = context->functionsNearest();
    found.body = function != nullptr ? function->body : nullptr;
    found.method = function != nullptr ? function->method : nullptr;
    found.builtinGeneration = 0;
}

// The CONTEXT dispatcher's built-in run as the dispatcher runs it, the lookups done, its value in
// cell (fresh), held as a pool slot is while it runs. A built-in may let that value go and take a
// pool slot instead: the slot's value then goes to target (given, on success) and inCell is false.
LOCAL_INLINE_ALWAYS bool builtinRun(localReturnStateType& state, localContextUTF8* context,
                                    const std::u16string& nameUpper, classImplementationMethodFunction_t builtin,
                                    std::vector<localValueDescription*>& arguments, localValueDescription& cell,
                                    localValueDescription* target, bool& inCell)
{
    const localReturnStateType stateBefore = state;
    localValueDescription* result = &cell;
    void* object = context;
    cell.linkCounter = 1;
    state = localReturnStateOk;
    const bool ok = localContextUTF8::callOutcome(state, builtin(state, context, object, nameUpper, &arguments, result),
                                                  stateBefore);
    inCell = result == &cell;
    if (inCell)
        cell.linkCounter = 0;
    else if (result != nullptr)
        slotTake(ok ? target : nullptr, result);
    return ok;
}

// call with the function found; cached: found is the call site's cache, which may also keep
// the built-in the CONTEXT dispatcher runs; fresh: target is as callInto has it.
template <bool fresh>
LOCAL_INLINE_ALWAYS bool foundCall(localReturnStateType& state, localContextUTF8* context,
                                   const std::u16string& nameUpper, std::vector<localValueDescription*>& arguments,
                                   localValueDescription& target, localFunctionCallCache& found, bool cached)
{
    if (found.body == nullptr && found.method == nullptr) {
        state = localReturnStateFunctionUnknown;
        return false;
    }
    const localReturnStateType stateBefore = state;
    if (found.body != nullptr) return bodyRun(state, context, found.body, &arguments, target, stateBefore);
    const classImplementationMethodFunction_t builtin = cached ? builtinFound(found, nameUpper, context) : nullptr;
    bool inCell = false;
    if (builtin != nullptr && fresh)
        return builtinRun(state, context, nameUpper, builtin, arguments, target, &target, inCell);
    if (builtin != nullptr) {
        localValueTemporary value;
        if (target.type == localValueDescription::typeNumber || target.type == localValueDescription::typeBoolean) {
            value.wStr.swap(target.wStr); // a number's text is unread: its room serves the value's
            value.wStr.clear();
        }
        const bool ok = builtinRun(state, context, nameUpper, builtin, arguments, value, &target, inCell);
        if (ok && inCell) target = std::move(value);
        return ok;
    }
    localValueDescription* result = nullptr;
    void* object = context;
    const bool ok = localContextUTF8::callOutcome(
        state, found.method(state, context, object, nameUpper, &arguments, result), stateBefore);
    if (result != nullptr) slotTake(ok ? &target : nullptr, result);
    return ok;
}

// call without a call site's cache.
LOCAL_OUT_OF_LINE bool callUncached(localReturnStateType& state, localContextUTF8* context,
                                    const std::u16string& nameUpper, std::vector<localValueDescription*>& arguments,
                                    localValueDescription& target)
{
    localFunctionCallCache found;
    functionLookUp(context, nameUpper, found);
    return foundCall<false>(state, context, nameUpper, arguments, target, found, false);
}

} // namespace

unsigned localScriptCall::builtinTraitsFind(localContextUTF8* context, const std::u16string& nameUpper,
                                            localFunctionCallCache& cache)
{
    if (!cacheCurrent(cache, context)) functionLookUp(context, nameUpper, cache);
    return cache.body == nullptr && builtinFound(cache, nameUpper, context) != nullptr ? cache.builtinTraits : 0;
}

bool localScriptCall::call(localReturnStateType& state, localContextUTF8* context, const std::u16string& nameUpper,
                           std::vector<localValueDescription*>& arguments, localValueDescription& target,
                           localFunctionCallCache* cache)
{
    if (cache == nullptr) return callUncached(state, context, nameUpper, arguments, target);
    if (!cacheCurrent(*cache, context)) functionLookUp(context, nameUpper, *cache);
    return foundCall<false>(state, context, nameUpper, arguments, target, *cache, true);
}

bool localScriptCall::callInto(localReturnStateType& state, localContextUTF8* context, const std::u16string& nameUpper,
                               std::vector<localValueDescription*>& arguments, localValueDescription& target,
                               localFunctionCallCache& cache)
{
    if (!cacheCurrent(cache, context)) functionLookUp(context, nameUpper, cache);
    return foundCall<true>(state, context, nameUpper, arguments, target, cache, true);
}

bool localScriptCall::builtinInto(localReturnStateType& state, localContextUTF8* context,
                                  const std::u16string& nameUpper, std::vector<localValueDescription*>& arguments,
                                  localValueDescription& target, const localFunctionCallCache& cache)
{
    bool inCell = false;
    return builtinRun(state, context, nameUpper, cache.builtin, arguments, target, &target, inCell);
}
