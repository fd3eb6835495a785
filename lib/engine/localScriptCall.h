// Script function calls: a call site finds its function (through its cache while no function
// list has changed), the body runs in a context of its own, and RETURN's value goes straight
// to where the caller wants it instead of through pool slots.
#pragma once
#include "base/localReturnStateType.h"
#include "engine/builtins/builtins.h"
#include "engine/localContextUTF8.h"
#include "engine/localValueTemporary.h"
#include <cstdint>
#include <string>
#include <vector>

class localValueDescription;
class localOperatorCompiled;

// What a call site found last, valid while functionsGeneration is unchanged and the call
// starts from a context whose nearest function list is the same.
struct localFunctionCallCache {
    std::uint64_t generation = 0;
    const localContextUTF8* nearest = nullptr;
    localOperatorCompiled* body = nullptr;
    classImplementationMethodFunction_t method = nullptr;
    // For a built-in reached through the CONTEXT dispatcher: what the dispatcher would run, and
    // its traits (localBuiltinTable::trait_t).
    classImplementationMethodFunction_t builtin = nullptr;
    unsigned builtinTraits = 0;
    bool (*builtinPlain)(double, double&) = nullptr;                    // localBuiltinTable::plainOf
    bool (*builtinTextPlain)(const std::u16string&, double&) = nullptr; // localBuiltinTable::textPlainOf
    std::uint64_t builtinGeneration = 0;
    // The name of the call that alone reads this one's value (localNameChainParsed::lastUnitOf), or null.
    const std::u16string* lastUnitOf = nullptr;
};

namespace localScriptCall {

// Calls the function nameUpper found from context (a script function or a built-in) with
// the arguments; on success target (a value holding no object) receives its value. States
// as funcExecByNameInUpperCase gives them: 24 for a name found nowhere, 19 and 20 for BREAK
// and CONTINUE leaving a body. The cache, when given, spares the lookup.
bool call(localReturnStateType& state, localContextUTF8* context, const std::u16string& nameUpper,
          std::vector<localValueDescription*>& arguments, localValueDescription& target, localFunctionCallCache* cache);

// call given its site's cache, where target is a fresh value (the number 0) that no argument is:
// a built-in writes its value there directly (a failure may leave it written).
bool callInto(localReturnStateType& state, localContextUTF8* context, const std::u16string& nameUpper,
              std::vector<localValueDescription*>& arguments, localValueDescription& target,
              localFunctionCallCache& cache);
// callInto where builtinTraits has just found the cache's built-in.
bool builtinInto(localReturnStateType& state, localContextUTF8* context, const std::u16string& nameUpper,
                 std::vector<localValueDescription*>& arguments, localValueDescription& target,
                 const localFunctionCallCache& cache);

// The traits (localBuiltinTable::trait_t) of the built-in the call of nameUpper from context
// reaches; 0 where it reaches none. The lookup fills the cache; builtinTraits makes none where
// the cache holds a built-in still current.
unsigned builtinTraitsFind(localContextUTF8* context, const std::u16string& nameUpper, localFunctionCallCache& cache);
inline unsigned builtinTraits(localContextUTF8* context, const std::u16string& nameUpper, localFunctionCallCache& cache)
{
    if (cache.generation == localContextUTF8::functionsGeneration && cache.nearest == context->functionsNearest()) {
        if (cache.body != nullptr) return 0; // a script function
        if (cache.builtinGeneration == localBuiltinTable::generation) return cache.builtinTraits;
    }
    return builtinTraitsFind(context, nameUpper, cache);
}

// Runs a script function body called from context; on success target receives its value.
// Fewer arguments than parameters: state 31. Success restores stateBefore.
bool bodyCall(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* body,
              std::vector<localValueDescription*>* arguments, localValueDescription& target,
              localReturnStateType stateBefore);

// Where a RETURN of the running body puts its value: the caller's target, or null when the
// running code is a program (textExec, textLoad) or a body run through another hook, whose
// RETURN hands its value over in the result as the hook contract has it.
struct returnFrame {
    localValueDescription* target;
    bool returned;
};
inline returnFrame*& frameRunning()
{
    static thread_local returnFrame* running = nullptr;
    return running;
}
inline returnFrame* frameCurrent() { return frameRunning(); }

// Sets the frame for the code run while it lives (null: none), restoring the one before.
class frameScope {
public:
    explicit frameScope(returnFrame* frame) : before(frameRunning()) { frameRunning() = frame; }
    ~frameScope() { frameRunning() = before; }
    frameScope(const frameScope&) = delete;
    frameScope& operator=(const frameScope&) = delete;

private:
    returnFrame* before;
};

// The end of a body's call: its outcome as callOutcome gives it; on success target holds
// RETURN's value (returned), else the last statement's result, else 0. The result is let go.
inline bool callEnd(localReturnStateType& state, bool ok, localReturnStateType stateBefore, bool returned,
                    localValueDescription* result, localValueDescription& target)
{
    ok = localContextUTF8::callOutcome(state, ok, stateBefore);
    if (ok && !returned) {
        if (result != nullptr)
            slotTake(&target, result);
        else
            target.setVal(0.0);
    } else if (result != nullptr) {
        result->linkCounterDec();
    }
    return ok;
}

} // namespace localScriptCall
