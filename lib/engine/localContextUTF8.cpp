// localContextUTF8: construction and the global context, variables, script functions,
// texts, and the handles through which CONTEXT values find (or miss) their context.
#include "engine/localContextUTF8.h"

#include "base/localInline.h"
#include "base/localObjectHandles.h"
#include "engine/localLoadableClasses.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/localScriptCall.h"
#include "engine/localValueTemporary.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

// Runs the chain of contexts in which scripts find their variables and functions: a name missing
// in one context is looked for in its parent, up to the global one. Contexts of ended calls can be
// kept as spares and restarted, so ending a life and freeing the object are separate steps.
// Parameter values belong to the context and are reused from call to call, while other variables
// take counted slots from the pool. Look-ups keep their answers together with version numbers, so
// code that changes variables or functions must also raise the matching number. The first context
// constructed becomes the global one, and later ones rely on it as their default parent.
localContextUTF8* localContextUTF8::globalContext = nullptr;
std::uint64_t localContextUTF8::counterStaticTotal = 0;

namespace {
// The contexts' line in the pool listing.
[[maybe_unused]] const bool contextCounterListed =
    (localMemoryManager::counterLineAdd("localContextUTF8::counterStaticTotal", &localContextUTF8::counterStaticTotal,
                                        true),
     true);
} // namespace
std::uint64_t localContextUTF8::stampsGiven = 0;
std::uint64_t localContextUTF8::variablesShape = 1;
// Shared by all contexts: a change of functions in one makes the stored functionsNearestFound of
// the others stale. It starts at 1, so the 0 written by spareKeep stands for no stored answer.
std::uint64_t localContextUTF8::functionsGeneration = 1;

namespace {

const char* const component = "localInterpretatorUTF8";

using contextHandles = localObjectHandles<localContextUTF8>;

std::string pointerText(const void* p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}

// The trace position without its leading " func: ".
std::string traceFromFunc(const char* func, int line) { return localStd::tracePos(func, component, line).substr(7); }

// The built-ins of the CONTEXT class and the classes every program has (steps 5 and 6 of init).
void globalContentAdd(localContextUTF8& context, bool withValueTable, const char* func)
{
    // The list is filled directly below, not through functionEnter, so the generation has to be
    // raised here.
    ++localContextUTF8::functionsGeneration;
    for (localClassMember* member : localContextUTF8::getClassDeclaration()->members)
        if (member->exec != nullptr) context.functions.push_back({member->name, member->exec, nullptr});
    std::vector<localClassDeclaration*> classes{localValueList::getClassDeclaration()};
    if (withValueTable) classes.push_back(localValueTable::getClassDeclaration());
    for (localClassDeclaration* declaration : localLoadableClasses::atGlobalInit()) classes.push_back(declaration);
    for (localClassDeclaration* declaration : classes) {
        // The global context is filled more than once while it is being made, so a class already
        // loaded is passed over.
        if (localContextUTF8::classLoaded(declaration->nameLat)) continue;
        if (!localContextUTF8::classReg(declaration))
            std::cout << "Class [" << localString::wstringToStdStringMultibyte(declaration->nameLat)
                      << "] registration fail! " << traceFromFunc(func, __LINE__) << std::endl;
    }
}

} // namespace

localContextUTF8::localContextUTF8() { construct(nullptr); }

localContextUTF8::localContextUTF8(localContextUTF8* parentGiven)
{
    if (globalContext == nullptr) {
        // The new object is not lost: construct stores it in globalContext, which is then the
        // default parent below.
        localContextUTF8* global = new localContextUTF8();
        std::cout << "глобальным назначен контекст [" << pointerText(global) << "]"
                  << localStd::tracePos("localContextUTF8", component, __LINE__) << std::endl;
    }
    construct(parentGiven != nullptr ? parentGiven : globalContext);
}

localContextUTF8::localContextUTF8(localContextUTF8* parentGiven, callTag) { construct(parentGiven, true); }

void localContextUTF8::construct(localContextUTF8* parentGiven, bool forCall)
{
    lifeEnded = false;
    ++counterStaticTotal;
    // This must come before init, which stops the program while globalContext is null and compares
    // it with this to decide whether to add the built-ins.
    if (globalContext == nullptr)
        globalContext = this;
    else
        parent = parentGiven != nullptr ? parentGiven : globalContext;
    // Contexts made for calls leave the parent's mark alone; only one made outside a call sets it.
    if (parent != nullptr && !forCall) parent->parentOfOthers = true;
    localReturnStateType state = localReturnStateOk;
    init(state);
}

localContextUTF8::~localContextUTF8()
{
    // A spare has already ended its life. Ending it again would release its values and lower the
    // counter a second time.
    if (!lifeEnded) lifeEnd();
}

// Releases what the context holds but does not free it. With 5 variables and 3 stored parameter
// values, kept is 3: variables 0 to 2 go through parametersLetGo, 3 and 4 through variableLetGo.
// The entries stay in the list with their old pointers, so this may run only once per life.
LOCAL_INLINE_ALWAYS void localContextUTF8::lifeEnd()
{
    localExpression::variablesChanging();
    // Stored functionsNearestFound answers may point to this context, but only if it has
    // functions; one without any can end without disturbing them.
    if (!functions.empty()) ++functionsGeneration;
    const std::size_t count = variables.size();
    const std::size_t kept = std::min(count, parameterValues.size());
    parametersLetGo(kept);
    for (std::size_t i = kept; i < count; ++i) variableLetGo(variables[i].value);
    if (handle != 0) contextHandles::forget(handle);
    --counterStaticTotal;
    lifeEnded = true;
}

void localContextUTF8::variableLetGo(localValueDescription* value)
{
    // The count is read again after the release, so this relies on the value's memory staying in
    // place when its count reaches 0.
    value->linkCounterDec();
    if (value->linkCounter != 0) value->linkToObjClearAndSetToNum(); // another holder keeps the slot
}

// ---- contexts of script calls ----

inline void localContextUTF8::callStart(localContextUTF8* parentGiven)
{
    // Repeats for a reused context what construct and init do for a new one. The old variables are
    // left for the caller to clear, and globalContext must be set, as it may become the parent.
    lifeEnded = false;
    ++counterStaticTotal;
    stampRenew();
    parent = parentGiven != nullptr ? parentGiven : globalContext;
    outputHook = consoleOut;
    // Storing the parent's answer under the current generation spares the call's first function
    // look-up a walk up the chain.
    functionsNearestFound = parent->functionsNearest(); // this one has no functions yet
    functionsNearestGeneration = functionsGeneration;
}

// Both lists are indexed without a check, so count must not exceed the size of either.
LOCAL_INLINE_ALWAYS void localContextUTF8::parametersLetGo(std::size_t count)
{
    localVariableDescription* variable = variables.data();
    for (std::size_t i = 0; i < count; ++i) {
        localValueDescription* value = variable[i].value;
        // Positions can drift apart: once variableRemove has dropped variable 0, the new variable
        // 0 holds stored value 1. It is then released through its own pointer, not by position.
        if (value != parameterValues[i].get()) { // a parameter's own value, off the pool, or else a slot
            variableLetGo(value);
            continue;
        }
        // With a single holder and no object there is nothing else to let go, so the value is
        // reset in place. Objects and values with further holders need the full release.
        if (value->linkCounter == 1 && value->type != localValueDescription::typeObject) {
            value->type = localValueDescription::typeNumber; // what the release below leaves
            value->num = 0;
            value->linkCounter = 0;
        } else {
            variableLetGo(value);
        }
        // A text with a capacity of 1024 or less stays in the value; parameterAdd clears it when
        // the value is next bound.
        if (value->wStr.capacity() > 1024 || value->wStr.shared())
            value->wStr.reset(); // a long or shared text is not kept
    }
}

// Expects lifeEnd to have run. It resets fields that callStart does not set or that must not
// linger while the context is idle; variables and parameterValues stay for the next call.
LOCAL_INLINE_ALWAYS void localContextUTF8::spareKeep()
{
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    functionIndexCount = 0;
    // lifeEnd has already forgotten this handle. If the number stayed, the next lifeEnd would
    // forget it again.
    handle = 0;
    caseSensitive = false;
    parentOfOthers = false;
    parent = nullptr;
    functionsNearestGeneration = 0;
    spares().push_back(this);
#endif
}

#ifndef LOCAL_CALL_CONTEXTS_FRESH
localContextUTF8::spareList::~spareList()
{
    // The list owns its contexts. Their lives have ended, so the destructor does not run lifeEnd
    // again.
    for (localContextUTF8* context : list) delete context;
}
#endif

LOCAL_INLINE_ALWAYS localContextUTF8* localContextUTF8::spareTake(localContextUTF8* parent)
{
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    std::vector<localContextUTF8*>& kept = spares();
    // Null tells the caller to construct a context: either no spare is left or there is no global
    // context to fall back on as parent.
    if (kept.empty() || globalContext == nullptr) return nullptr;
    localContextUTF8* context = kept.back();
    kept.pop_back();
    context->callStart(parent);
    return context;
#else
    (void)parent;
    return nullptr;
#endif
}

localContextUTF8* localContextUTF8::callContextNew(localContextUTF8* parent)
{
    localContextUTF8* context = spareTake(parent);
    if (context != nullptr) {
        // parameterAdd takes its position from the size of this list. With 2 old names left in it,
        // the first parameter would land at position 2.
        context->variables.clear(); // the names an ended call left
        context->namesMayRepeat = false;
    } else {
        context = new localContextUTF8(parent, callTag{});
    }
    context->callBegin();
    return context;
}

void localContextUTF8::callExtrasClear()
{
    functions.clear();
    classRegistry.clear();
    functionIndex.clear();
}

// The caller must not use the context afterwards: it is either waiting as a spare or deleted.
void localContextUTF8::callContextEnd(localContextUTF8* context)
{
    context->lifeEnd();
    // If this was the innermost call, the one around it takes that place again; otherwise the
    // record is left as it is.
    if (callInnermost() == context) callInnermost() = context->callOuter;
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    if (spares().size() < spareContextsKept) {
        // The parameters' values stay for the next call (callContextNew clears the names).
        if (context->variables.size() > context->parameterValues.size())
            context->variables.resize(context->parameterValues.size());
        // Functions defined during the call must go, because callStart takes it for granted that a
        // reused context has none.
        if (!context->functions.empty() || !context->classRegistry.empty() || !context->functionIndex.empty())
            context->callExtrasClear();
        context->spareKeep();
        return;
    }
#endif
    delete context;
}

bool localContextUTF8::init(localReturnStateType& state)
{
    static bool randomSeeded = false;
    if (globalContext == nullptr)
        localStd::exit_FAILURE(
            u"localContextUTF8::init() localContextUTF8::globalContext can not be NULL in this moment!");
    // init can run again for the global context, so the flag keeps the random sequence from being
    // restarted.
    if (this == globalContext && !randomSeeded) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        randomSeeded = true;
    }
    state = localReturnStateOk;
    outputHook = consoleOut;
    stampRenew();
    if (!variables.empty()) ++variablesShape; // a new context has none to let go of
    variables.clear();
    namesMayRepeat = false;
    classRegistry.clear();
    // Other contexts get no built-ins of their own; they reach them through the parent chain.
    if (this != globalContext) return true;
    globalContentAdd(*this, true, "init");
    variables.clear();
    return true;
}

// Works only before any context has been constructed, since the first one becomes global; after
// that it stops the program.
bool localContextUTF8::c1reateGlobal(localReturnStateType& state)
{
    if (globalContext != nullptr) localStd::exit_FAILURE(u"Error!!!  localContextUTF8::globalContext cannot be reinit");
    localContextUTF8* global = new localContextUTF8();
    global->parent = nullptr;
    global->init(state);
    std::cout << "localMemoryManager::manager->getReservedCount()= " << localMemoryManager::slotsReservedCount() << " "
              << traceFromFunc("c1reateGlobal", __LINE__) << std::endl;
    globalContentAdd(*global, false, "c1reateGlobal");
    return true;
}

// ---- variables ----

localVariableDescription* localContextUTF8::varGetPointerOrNullByVarName(const std::u16string& name,
                                                                         const std::u16string& nameUpper,
                                                                         localContextUTF8*& foundIn)
{
    // The nearest context wins, so a local variable hides a global one of the same name. Each
    // context chooses by its own caseSensitive which spelling is compared, so one walk may use
    // both.
    for (localContextUTF8* context = this; context != nullptr; context = context->parent) {
        const std::u16string& wanted = context->caseSensitive ? name : nameUpper;
        for (localVariableDescription& variable : context->variables)
            if (localString::equal(variable.name, wanted)) {
                foundIn = context;
                return &variable;
            }
    }
    foundIn = nullptr;
    return nullptr;
}

localVariableDescription* localContextUTF8::varGetPointerOrNullByVarName(const std::u16string& name,
                                                                         const std::u16string& nameUpper)
{
    localContextUTF8* foundIn = nullptr;
    return varGetPointerOrNullByVarName(name, nameUpper, foundIn);
}

localVariableDescription* localContextUTF8::varGetPointerOrNULL(std::u16string name)
{
    const std::u16string upper = localString::wstringToUpper(name);
    return varGetPointerOrNullByVarName(name, upper);
}

// The returned pointer leads into the variables vector and holds only until that list changes. The
// caller passes nameNew as false when the name may already be here.
localVariableDescription* localContextUTF8::varCreateInThisContext(const std::u16string& name, bool nameNew)
{
    localExpression::variablesChanging();
    variableMade();
    // Once names may repeat, a variable at a remembered position need not be the first of its
    // name, so varValueLookUp stops using positions.
    if (!nameNew) namesMayRepeat = true;
    localValueDescription* value = localMemoryManager::getUnusedValueValueDescription();
    localVariableDescription& made = variables.emplace_back();
    made.name = name;
    made.value = value;
    return &made;
}

void localContextUTF8::variableRemove(std::size_t i)
{
    // Saved first because erase destroys the entry. The link is given back after the removal, so
    // the list never shows a released value. The index must be in range.
    localValueDescription* value = variables[i].value;
    variables.erase(variables.begin() + static_cast<std::ptrdiff_t>(i));
    ++variablesShape;
    value->linkCounterDec();
}

void localContextUTF8::parameterAdd(const std::u16string& name, const localValueDescription* value)
{
    localExpression::variablesChanging();
    variableMade();
    const std::size_t index = variables.size();
    // One new value is enough only if parameters are added from an empty list, before other
    // variables: at index 2, values 0 and 1 then already exist.
    if (parameterValues.size() <= index) parameterValues.emplace_back(new localValueTemporary);
    localValueDescription* stored = parameterValues[index].get(); // released by the variable as a slot is
    // A reused value may still carry the text of an earlier call, so all of it is reset. The count
    // of 1 is the variable's own link.
    stored->type = localValueDescription::typeNumber;
    stored->objectClass = nullptr;
    stored->num = 0;
    stored->object = nullptr;
    stored->wStr.clear();
    stored->linkCounter = 1;
    localVariableDescription& added = variables.emplace_back();
    added.name = name;
    added.value = stored;
    // For parameters (A, A) called with 1 and 2, the second pass finds the first A and sets it to
    // 2, while the second A stays 0. Look-ups also stop at the first, so they see 2. The entry
    // just added matches itself, so the loop always finds one.
    for (localVariableDescription& variable : variables) // the first of the name
        if (localString::equal(variable.name, name)) {
            if (&variable != &variables.back()) namesMayRepeat = true;
            variable.value->setVal(value);
            return;
        }
}

localValueDescription* localContextUTF8::varValueLookUp(const std::u16string& name, const std::u16string& nameUpper,
                                                        localVariableCache& cache)
{
    // The field has two meanings: with outer set it is the parent's version, otherwise the
    // variable's position plus one, where 0 means none.
    const std::uint64_t own = cache.outer == nullptr ? cache.outerVersionOrOwn : 0;
    // A position of 2 means variables[1]. The cache may have been filled by another context, so
    // the size and name are checked again, and a mismatch merely leads to the full scan.
    if (own != 0 && own <= variables.size() && !namesMayRepeat && !caseSensitive &&
        localString::equal(variables[own - 1].name, nameUpper)) {
        cache.context = this;
        cache.version = variablesVersion();
        cache.value = variables[own - 1].value;
        return cache.value;
    }
    return varValueScan(name, nameUpper, cache);
}

localValueDescription* localContextUTF8::varValueScan(const std::u16string& name, const std::u16string& nameUpper,
                                                      localVariableCache& cache)
{
    const bool here = !caseSensitive;
    if (here) { // a variable of this context itself (a parameter, a local) is found at once
        const std::size_t count = variables.size();
        for (std::size_t i = 0; i < count; ++i)
            if (localString::equal(variables[i].name, nameUpper)) {
                cache = {this, variablesVersion(), variables[i].value, nullptr, i + 1};
                return cache.value;
            }
        // The name is not among this context's own variables, so the answer depends on the parent
        // alone. If it was found through the same parent at its present version, it is taken over,
        // even when it is null for not found.
        if (parent != nullptr && cache.outer == parent && cache.outerVersionOrOwn == parent->variablesVersion()) {
            cache.context = this;
            cache.version = variablesVersion();
            return cache.value;
        }
    }
    return varValueFind(name, nameUpper, cache, here ? parent : this);
}

localValueDescription* localContextUTF8::varValueFind(const std::u16string& name, const std::u16string& nameUpper,
                                                      localVariableCache& cache, localContextUTF8* from)
{
    bool cacheable = true; // a case-sensitive context on the way compares another name
    localValueDescription* value = nullptr;
    for (localContextUTF8* context = from; context != nullptr && value == nullptr; context = context->parent) {
        const std::u16string* wanted = &nameUpper;
        if (context->caseSensitive) {
            wanted = &name;
            cacheable = false;
        }
        for (localVariableDescription& variable : context->variables)
            if (localString::equal(variable.name, *wanted)) {
                value = variable.value;
                break;
            }
    }
    if (cacheable) {
        // Only an answer found from the parent on can serve another context with that parent. If
        // the search began here, or there is no parent, outer stays null and the number 0, so
        // neither shortcut applies.
        const bool outer = from == parent && from != nullptr;
        cache = {this, variablesVersion(), value, outer ? from : nullptr, outer ? from->variablesVersion() : 0};
    }
    return value;
}

// Sets the variable wherever the chain has it, else creates it here.
void localContextUTF8::varSetValue(std::u16string name, localValueDescription* value)
{
    localExpression::variablesChanging();
    std::u16string upper = localString::wstringToUpper(name);
    localVariableDescription* variable = varGetPointerOrNullByVarName(name, upper);
    // A context that ignores case compares its names with the upper-case form, so the name must be
    // stored that way to be found again.
    if (variable == nullptr) variable = varCreateInThisContext(caseSensitive ? name : upper);
    variable->value->setVal(value);
}

void localContextUTF8::varSetValueNum(std::u16string name, double value)
{
    localValueDescription temporary;
    temporary.setVal(value);
    varSetValue(std::move(name), &temporary);
}

void localContextUTF8::varSetValueWStr(std::u16string name, std::u16string value)
{
    localValueDescription temporary;
    temporary.setValString(value);
    varSetValue(std::move(name), &temporary);
}

// ---- functions ----

localContextUTF8::functionDescription*
localContextUTF8::funcGetPointerByNameInUpperCase(const std::u16string& nameUpper, int& depth)
{
    // Counts the steps up the chain: 0 for this context, 1 for its parent, and -1 when no context
    // has the function.
    depth = 0;
    for (localContextUTF8* context = this; context != nullptr; context = context->parent, ++depth)
        if (!context->functions.empty()) // most contexts of calls define no function
            if (functionDescription* function = context->functionFindHere(nameUpper)) return function;
    depth = -1;
    return nullptr;
}

localContextUTF8::functionDescription* localContextUTF8::functionFind(const std::u16string& nameUpper)
{
    // Jumps straight between contexts that have functions. After a miss the search goes on from
    // the parent of the one just tried, so an inner function hides an outer one.
    for (localContextUTF8* context = functionsNearest(); context != nullptr;
         context = context->parent != nullptr ? context->parent->functionsNearest() : nullptr)
        if (functionDescription* function = context->functionFindHere(nameUpper)) return function;
    return nullptr;
}

localContextUTF8* localContextUTF8::functionsNearestFind()
{
    localContextUTF8* found = this;
    while (found != nullptr && found->functions.empty()) {
        // An ancestor's stored answer ends the walk early if its generation is current. This
        // context's own is not consulted, as it is what is being worked out. The answer may be
        // null when no functions lie further up.
        if (found != this && found->functionsNearestGeneration == functionsGeneration) {
            found = found->functionsNearestFound;
            break;
        }
        found = found->parent;
    }
    functionsNearestFound = found;
    functionsNearestGeneration = functionsGeneration;
    return found;
}

// The pointer leads into the functions vector, so adding a function may invalidate it.
localContextUTF8::functionDescription* localContextUTF8::functionFindHere(const std::u16string& nameUpper)
{
    if (functions.size() < 8) {
        for (functionDescription& function : functions)
            if (function.name == nameUpper) return &function;
        return nullptr;
    }
    // The first pass indexes again only if the number of functions has changed. If the entry found
    // has another name by now, the second pass rebuilds the index regardless.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (functionIndexCount != functions.size() || attempt == 1) {
            functionIndex.clear();
            for (std::size_t i = 0; i < functions.size(); ++i)
                functionIndex.emplace(functions[i].name, i); // the first of a name stays
            functionIndexCount = functions.size();
        }
        const auto found = functionIndex.find(nameUpper);
        if (found == functionIndex.end()) return nullptr;
        if (functions[found->second].name == nameUpper) return &functions[found->second];
        // an entry renamed in place: index again
    }
    return nullptr;
}

bool localContextUTF8::funcExecByNameInUpperCase(localReturnStateType& state, const std::u16string& nameUpper,
                                                 std::vector<localValueDescription*>* arguments,
                                                 localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localContextUTF8::funcExec");
    functionDescription* function = functionFind(nameUpper);
    // An entry with neither a method nor a body counts as unknown, just like a missing one.
    if (function == nullptr || (function->method == nullptr && function->body == nullptr)) {
        state = localReturnStateFunctionUnknown;
        return false;
    }
    const localReturnStateType stateBefore = state;
    if (function->body != nullptr)
        return functionBodyExecute(state, this, function->body, arguments, result, stateBefore);
    void* object = this;
    const bool ok = function->method(state, this, object, nameUpper, arguments, result);
    return callOutcome(state, ok, stateBefore);
}

bool localContextUTF8::functionBodyExecute(localReturnStateType& state, localContextUTF8* context,
                                           const localOperatorCompiled* body,
                                           std::vector<localValueDescription*>* arguments,
                                           localValueDescription*& result, localReturnStateType stateBefore)
{
    localValueTemporary value;
    const bool ok = localScriptCall::bodyCall(state, context, body, arguments, value, stateBefore);
    // The slot is taken only after the body has run, so none is held for the result during nested
    // calls. It is handed over on failure too, without the body's value.
    result = localMemoryManager::getUnusedValueValueDescription();
    if (ok) *result = std::move(value);
    return ok;
}

namespace {

// Enters a function under the upper-cased name, replacing the entry of that name.
void functionEnter(std::vector<localContextUTF8::functionDescription>& functions, const std::u16string& name,
                   classImplementationMethodFunction_t method, localOperatorCompiled* body)
{
    const std::u16string upper = localString::wstringToUpper(name);
    ++localContextUTF8::functionsGeneration;
    // Replacing in place keeps name and position, so functionIndex stays right. Both fields are
    // written, so a script function fully replaces a built-in of that name in the same list.
    for (localContextUTF8::functionDescription& function : functions)
        if (function.name == upper) {
            function.method = method;
            function.body = body;
            return;
        }
    functions.push_back({upper, method, body});
}

} // namespace

bool localContextUTF8::funcAddAsOperatorCompiled(const std::u16string& name, localOperatorCompiled* body)
{
    functionEnter(functions, name, nullptr, body);
    return true;
}

bool localContextUTF8::funcAddAsMethod(const std::u16string& name, classImplementationMethodFunction_t method)
{
    functionEnter(functions, name, method, nullptr);
    return true;
}

void localContextUTF8::creatorSet(void* object)
{
    // A creator can be set only once; a second call stops the program even with the same object.
    if (creatorObject != nullptr) localStd::exit_FAILURE(u"localContextUTF8::ceatorSet() creator already set!");
    creatorObject = object;
}

void localContextUTF8::functionsLoad(localOperatorCompiled const*& program)
{
    // Entries hold only pointers to the bodies, so these must outlive them. If a name occurs
    // twice, the later function replaces the earlier.
    for (const localOperatorCompiled::localFunctionDescription& function : program->functions)
        funcAddAsOperatorCompiled(function.name, function.body);
}

// ---- texts ----

std::u16string localContextUTF8::valuePresentation(localValueDescription& value) { return value.toString(); }

std::u16string localContextUTF8::varPresentation(std::u16string name)
{
    localVariableDescription* variable = varGetPointerOrNULL(name);
    if (variable == nullptr) return u"variable " + name + u" not found!";
    return variable->value->toString();
}

// The default outputHook; its first argument is not used here.
void localContextUTF8::consoleOut(void*, std::u16string text)
{
    std::cout << localString::wstringToStdStringMultibyte(text) << std::endl;
}

std::string localContextUTF8::toStdString() { return "объект класса [КОНТЕКСТ] по адресу [" + pointerText(this) + "]"; }

// ---- handles ----

void* localContextUTF8::objectHandleGet() { return contextHandles::get(this, handle); }

localContextUTF8* localContextUTF8::contextFromObject(const void* object)
{
    // Anything that is not a handle is taken as a plain context pointer, so the caller must know
    // that this context still exists. A handle is looked up instead, and lifeEnd has removed those
    // of ended contexts.
    if (!contextHandles::isHandle(object)) return static_cast<localContextUTF8*>(const_cast<void*>(object));
    return contextHandles::find(object);
}
