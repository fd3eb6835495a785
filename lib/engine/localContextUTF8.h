// localContextUTF8: an execution context (parent, variables, script functions);
// the global one also holds the class registry and the built-in functions (class CONTEXT).
// Owned by the thread that runs the engine (one thread at a time); no locks.
#pragma once
#include "base/localReturnStateType.h"
#include "base/localString.h"
#include "engine/localValueTemporary.h"
#include "values/localClassDeclaration.h"
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class localValueDescription;
class localOperatorCompiled;
struct argDeclaration;

// The sanitizer build allocates every call context afresh (no storage kept for reuse).
#if defined(__SANITIZE_ADDRESS__)
#define LOCAL_CALL_CONTEXTS_FRESH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOCAL_CALL_CONTEXTS_FRESH 1
#endif
#endif

// A script variable; the context owns one count of its pool slot, whose address never moves.
struct localVariableDescription {
    std::u16string name; // upper case, or as written in a case-sensitive context
    localValueDescription* value = nullptr;
};

class localContextUTF8 {
public:
    // A script function (body) or a built-in (method) known by name in a context.
    struct functionDescription {
        std::u16string name; // upper case
        classImplementationMethodFunction_t method = nullptr;
        localOperatorCompiled* body = nullptr; // not owned: bodies live until the process ends
    };

    void (*outputHook)(void*, std::u16string) = nullptr;
    localContextUTF8* parent = nullptr;
    std::vector<localClassDeclaration*> classRegistry; // used in the global context only
    // The registry's class last found by name, its place there and the name as asked: the same
    // name finds it again while the registry holds it at that place.
    localClassDeclaration* classFound = nullptr;
    std::size_t classFoundAt = 0;
    std::u16string classFoundName;
    // Changed through funcAddAsOperatorCompiled (and init), which bump functionsGeneration.
    std::vector<functionDescription> functions;
    std::vector<localVariableDescription> variables;
    bool caseSensitive = false; // variable names kept and compared as written; set before any variable

    static localContextUTF8* globalContext;
    static std::uint64_t counterStaticTotal; // live contexts, listed by the memory display
    static localClassDeclaration* classDeclaration;
    // Bumped whenever a variable is removed, or made in a context that another context alive may
    // look for names through (any but the innermost call's, or one without children); a context
    // that ends is no such context. The variables a context's names found stay the ones they
    // find while this and the context's stamp are unchanged.
    static std::uint64_t variablesShape;
    // Given anew, larger than any given before, as the context begins a life and as a variable is
    // made here.
    std::uint64_t stamp = 0;
    // Bumped whenever any context's function list changes or a context holding functions
    // ends: what a call site's function cache found stays valid while it is unchanged.
    static std::uint64_t functionsGeneration;

    // The first context of the process becomes the global one; later ones are its children.
    localContextUTF8();
    // A child of parent (of the global context when null); makes the global context first
    // when none exists.
    explicit localContextUTF8(localContextUTF8* parent);
    localContextUTF8(const localContextUTF8&) = delete;
    localContextUTF8& operator=(const localContextUTF8&) = delete;
    virtual ~localContextUTF8();

    bool init(localReturnStateType& state);

    // The context of a script call, a child of parent: in the normal build the storage of an
    // ended call is taken again (its vectors keep their capacity); the sanitizer build
    // allocates each afresh, so a use after the end stays visible there.
    static localContextUTF8* callContextNew(localContextUTF8* parent);
    // Ends a context made by callContextNew, as deleting it would.
    static void callContextEnd(localContextUTF8* context);
    static bool c1reateGlobal(localReturnStateType& state);

    // Variables. Lookups walk this context and its parents; the first match wins.
    localVariableDescription* varGetPointerOrNullByVarName(const std::u16string& name, const std::u16string& nameUpper,
                                                           localContextUTF8*& foundIn);
    localVariableDescription* varGetPointerOrNullByVarName(const std::u16string& name, const std::u16string& nameUpper);
    localVariableDescription* varGetPointerOrNULL(std::u16string name);
    // varGetPointerOrNullByVarName with the value found kept in the cache for the next lookup
    // from this context; null when found nowhere.
    struct localVariableCache {
        const localContextUTF8* context = nullptr;
        std::uint64_t version = 0; // variablesVersion() then
        localValueDescription* value = nullptr;
        // Where the value was found past the context's own variables: the parent the search
        // went on from and its variablesVersion() then. It holds for the next context of that
        // parent (a call's next one) that has no variable of the name itself.
        const localContextUTF8* outer = nullptr;
        // Without outer: 1 + the index of the context's own variable found (0: none). The
        // variable at that index in the next context looked up from (a call's next one) is the
        // one found there while it has the name and the context's names do not repeat.
        std::uint64_t outerVersionOrOwn = 0;
    };
    // variablesShape plus the stamp: both only grow, so the sum changes with either. While it
    // stands, what this context's names found is what they find.
    std::uint64_t variablesVersion() const { return stamp + variablesShape; }
    // Grows as any context begins a life and as any variable is made or removed: while it stands,
    // no script code ran and no variable came or went.
    static std::uint64_t livesVersion() { return stampsGiven + variablesShape; }
    bool variableCacheHolds(const localVariableCache& cache) const
    {
        return cache.context == this && cache.version == variablesVersion();
    }
    localValueDescription* varValueGetCached(const std::u16string& name, const std::u16string& nameUpper,
                                             localVariableCache& cache)
    {
        if (variableCacheHolds(cache)) return cache.value;
        return varValueLookUp(name, nameUpper, cache);
    }
    // varValueGetCached past its cache (out of line: the callers' hit stays small).
    localValueDescription* varValueLookUp(const std::u16string& name, const std::u16string& nameUpper,
                                          localVariableCache& cache);
    // Removes variable i of this context, then lets go of its value (an object's "~" may look
    // at the context). Variables are removed only through this.
    void variableRemove(std::size_t i);
    // nameNew: the caller found no variable of the name here (else the names may repeat, which
    // lookups then allow for).
    localVariableDescription* varCreateInThisContext(const std::u16string& name, bool nameNew = false);
    // Adds a parameter of a script call (in order, before any other variable of this call's
    // context): a variable holding a copy of value, which of a repeated name goes to the first
    // one. Its value lives with the context's storage, outside the pool.
    void parameterAdd(const std::u16string& name, const localValueDescription* value);
    void varSetValue(std::u16string name, localValueDescription* value);
    void varSetValueNum(std::u16string name, double value);
    void varSetValueWStr(std::u16string name, std::u16string value);

    // Functions. depth: 0 here, 1 in the parent...; -1 and null when found nowhere.
    functionDescription* funcGetPointerByNameInUpperCase(const std::u16string& nameUpper, int& depth);
    // The same function, found by going from one function list to the next (so as fast from a
    // deep call as from the top).
    functionDescription* functionFind(const std::u16string& nameUpper);
    // The nearest context from this one up (itself included) whose function list is not
    // empty, or null: a lookup of a function from here finds what a lookup from there finds.
    localContextUTF8* functionsNearest()
    {
        if (functionsNearestGeneration == functionsGeneration) return functionsNearestFound;
        return functionsNearestFind();
    }
    // Runs a script function or built-in; state 24 for an unknown name, 19/20 for a BREAK or
    // CONTINUE leaving the body.
    bool funcExecByNameInUpperCase(localReturnStateType& state, const std::u16string& nameUpper,
                                   std::vector<localValueDescription*>* arguments, localValueDescription*& result);
    // Runs a script function body called with the arguments: fewer arguments than parameters
    // is state 31; RETURN and a plain end restore stateBefore, BREAK and CONTINUE become 19 and
    // 20, and a failing body stays a failure. The result holds a pool value afterwards.
    static bool functionBodyExecute(localReturnStateType& state, localContextUTF8* context,
                                    const localOperatorCompiled* body, std::vector<localValueDescription*>* arguments,
                                    localValueDescription*& result, localReturnStateType stateBefore);
    // Where a body's outcome becomes a call's (script functions, built-ins, modules): the
    // executor's signals 55-58 never leave. Success restores stateBefore; BREAK and CONTINUE
    // that left the body are 19 and 20; a failure carrying a signal, or none, is 16.
    static bool callOutcome(localReturnStateType& state, bool ok, localReturnStateType stateBefore)
    {
        switch (state) {
        case localReturnStateBreak: state = localReturnStateBreakOutsideLoop; return false;
        case localReturnStateContinue: state = localReturnStateContinueOutsideLoop; return false;
        case localReturnStateOk:
        case localReturnStateReturn:
        case localReturnStateProgramResult:
            if (ok) {
                state = stateBefore;
                return true;
            }
            state = localReturnStateCodeError;
            return false;
        default: return false; // a failure (or QUIT travelling up) keeps its state
        }
    }
    bool funcAddAsOperatorCompiled(const std::u16string& name, localOperatorCompiled* body);
    // Enters a built-in implementation under the upper-cased name as a script function of this
    // context, replacing a function of that name.
    bool funcAddAsMethod(const std::u16string& name, classImplementationMethodFunction_t method);

    // The object that owns this context (a running form owns its module context), null at first.
    void* creator() const { return creatorObject; }
    // Sets the creator once; a second time is a fatal stop.
    void creatorSet(void* object);
    void functionsLoad(localOperatorCompiled const*& program);

    // Texts and output.
    static std::u16string valuePresentation(localValueDescription& value);
    std::u16string varPresentation(std::u16string name);
    static void consoleOut(void* unused, std::u16string text);
    std::string toStdString();

    // Displays (contextDisplays.cpp): functions, variables and classes on standard output; a mask
    // holds "?" for one character and "*" for the rest of a name, empty for all.
    void dispFunc(std::u16string mask);
    void dispMemo(std::ostream* out, std::u16string mask); // null: standard output
    void dispMemo(std::u16string mask);
    void dispClasses(std::u16string mask);
    void dispCont();
    void dispMemoToLog(std::u16string mask);
    std::u16string varCoutStdWString(std::u16string name);
    void varCout(std::u16string name);
    void varCout();

    // Class registry (classRegistry.cpp); always the global context's.
    static bool classReg(localClassDeclaration* declaration);
    static bool classLoaded(const std::u16string& name);
    static localClassDeclaration* getClassDeclarationByName(const std::u16string& name);
    bool createObj(localReturnStateType& state, const std::u16string& className, localValueDescription*& result);
    // A new object of the class into target when its constructor succeeds with state 0 (target
    // untouched otherwise): state 14 for an unknown class, else the constructor's own state.
    bool objectMake(localReturnStateType& state, const std::u16string& className, localValueDescription& target);

    // Class CONTEXT (contextClass.cpp): its declaration, attribute read and the dispatch of
    // built-in functions.
    static localClassDeclaration* getClassDeclaration();
    static bool classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8* context,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription*& result);
    // A plain name read on the context, as the attribute read of CONTEXT does it, with the
    // upper-cased name given.
    static bool nameRead(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                         const std::u16string& upper, localValueDescription*& result);
    // True when a plain name is read by attribLookUp: it is no member of CONTEXT, or one that reads as
    // a plain name does (TRUE, FALSE). The cache, when given, keeps the answer while the members of
    // CONTEXT stay as they are.
    struct localNamePlainCache {
        const localClassDeclaration* declaration = nullptr;
        std::size_t memberCount = 0;
        bool plain = false;
    };
    static bool nameIsPlain(const std::u16string& name, localNamePlainCache* cache = nullptr)
    {
        if (cache != nullptr && plainCacheHolds(*cache)) return cache->plain;
        return nameIsPlainLookUp(name, cache);
    }
    // Whether the cache (of one name or of several) still answers: the members of CONTEXT are as
    // they were when it was filled.
    static bool plainCacheHolds(const localNamePlainCache& cache)
    {
        const localClassDeclaration* declaration = classDeclaration;
        return declaration != nullptr && cache.declaration == declaration &&
               cache.memberCount == declaration->members.size() &&
               declaration->attribGetFunction == classImplementationAttribGetFunction;
    }
    static bool nameIsPlainLookUp(const std::u16string& name, localNamePlainCache* cache);
    // What a plain name reads on the object context, without a pool slot: TRUE and FALSE give
    // constant (variableValue untouched), a variable its value; false with state 18 or 10.
    static bool attribLookUp(localReturnStateType& state, const void* object, const std::u16string& name,
                             const std::u16string& upper, const localValueDescription*& variableValue, bool& constant);
    static bool classImplementationMethodFunction(localReturnStateType& state, localContextUTF8* context, void*& object,
                                                  const std::u16string& name, std::vector<localValueDescription*>* args,
                                                  localValueDescription*& result);

    // The object of a CONTEXT value: either a context pointer, or the handle that CONTEXTGET
    // hands to scripts, which stops resolving when its context is deleted.
    void* objectHandleGet();
    // The context behind a CONTEXT object, or null for a handle whose context has ended.
    static localContextUTF8* contextFromObject(const void* object);

private:
    localContextUTF8* functionsNearestFind();
    // Ends the context's life: its variables are released and the counters follow.
    void lifeEnd();
    // An ended context's variable lets go of its value; another holder keeps it as a number.
    static void variableLetGo(localValueDescription* value);
    // The storage of an ended call taken again for a child of parent; null when none is kept.
    static localContextUTF8* spareTake(localContextUTF8* parent);
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    // Ended call contexts kept for the next calls on this thread, up to spareContextsKept.
    struct spareList {
        std::vector<localContextUTF8*> list;
        spareList() = default;
        spareList(const spareList&) = delete;
        spareList& operator=(const spareList&) = delete;
        ~spareList();
    };
    static std::vector<localContextUTF8*>& spares()
    {
        static thread_local spareList kept;
        return kept.list;
    }
    static constexpr std::size_t spareContextsKept = 256;
#endif
    // Kept storage begins a call's life as a child of parent (construct() and init() on it).
    inline void callStart(localContextUTF8* parent);
    // The values of the first count parameters let go, as lifeEnd lets go of them.
    inline void parametersLetGo(std::size_t count);
    // An ended call's storage reset and kept for the next call.
    inline void spareKeep();
    // The functions, classes and function index of an ended call let go (rarely any).
    void callExtrasClear();
    localContextUTF8* functionsNearestFound = nullptr;
    std::uint64_t functionsNearestGeneration = 0; // 0: not found yet
    bool lifeEnded = false;                       // a call context kept for reuse
    // The innermost call context alive (calls end in the order opposite to their starts, on
    // whichever thread runs the engine at the time), and the one innermost before this call began.
    static localContextUTF8*& callInnermost()
    {
        static localContextUTF8* innermost = nullptr;
        return innermost;
    }
    localContextUTF8* callOuter = nullptr;
    bool parentOfOthers = false; // a context other than a call's was made as its child
    bool namesMayRepeat = false; // a variable may have the name of one before it
    // Whether a context alive may look for names through this one: a call's not innermost, or
    // any with a child not of a call.
    bool childrenMayLook() const { return parentOfOthers || (callInnermost() != nullptr && callInnermost() != this); }
    // A variable made here (see variablesShape).
    void variableMade()
    {
        if (childrenMayLook()) ++variablesShape;
        stampRenew();
    }
    static std::uint64_t stampsGiven;
    void stampRenew() { stamp = ++stampsGiven; }
    // A call's life begun on this context, the innermost call now.
    void callBegin()
    {
        callOuter = callInnermost();
        callInnermost() = this;
    }
    // The values of the parameters, kept with the storage for the next call (not counted
    // among the live values).
    std::vector<std::unique_ptr<localValueTemporary>> parameterValues;
    // varValueLookUp past the place its cache keeps.
    localValueDescription* varValueScan(const std::u16string& name, const std::u16string& nameUpper,
                                        localVariableCache& cache);
    // varValueGetCached past this context's own variables when from is its parent.
    localValueDescription* varValueFind(const std::u16string& name, const std::u16string& nameUpper,
                                        localVariableCache& cache, localContextUTF8* from);
    // The first function of a name in this context, or null.
    functionDescription* functionFindHere(const std::u16string& nameUpper);
    // Positions of the first function of each name, rebuilt when the list has changed.
    std::unordered_map<std::u16string, std::size_t, localNameHash> functionIndex;
    std::size_t functionIndexCount = 0;

    // The attribute read of classImplementationAttribGetFunction past its result check.
    static bool attribGetUpperCased(localReturnStateType& state, const void* object, const std::u16string& name,
                                    const std::u16string& upper, localValueDescription*& result);
    void construct(localContextUTF8* parentGiven, bool forCall = false);
    // A call's context (callContextNew).
    struct callTag {};
    localContextUTF8(localContextUTF8* parent, callTag);
    std::uint64_t handle = 0; // 0 until CONTEXTGET asks for one
    void* creatorObject = nullptr;
};
