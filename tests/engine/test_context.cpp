// Execution contexts: the global context, variable and function lookup along the chain,
// the dispatch of script functions, the class registry and CONTEXT values.
#include "base/localGuiThread.h"
#include "engine/localOperatorCompiled.h"
#include "support/test_expressionsSupport.h"
#include "values/localScriptClass.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <sstream>

using namespace expressionTest;

namespace {

// A fresh process (a forked child) without a global context.
void noGlobalContext() { localContextUTF8::globalContext = nullptr; }

// The check runs in the child process that EXPECT_EXIT starts, so clearing the global pointer
// there leaves this process as it was. The answer has to travel as the exit code. The first
// context takes the two classes and the functions; the second only gets a parent, and reaches them
// through it.
TEST(ContextGlobal, FirstContextIsGlobalAndLaterOnesAreItsChildren)
{
    EXPECT_EXIT(
        {
            noGlobalContext();
            localContextUTF8* first = new localContextUTF8();
            localContextUTF8* second = new localContextUTF8();
            const bool ok = localContextUTF8::globalContext == first && first->parent == nullptr &&
                            second->parent == first && first->classRegistry.size() == 2 &&
                            second->classRegistry.empty() && second->functions.empty() && !first->functions.empty();
            std::_Exit(ok ? 0 : 1); // no exit handlers: the old global context is left behind
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ContextGlobal, ChildConstructorMakesTheGlobalContextFirst)
{
    EXPECT_EXIT(
        {
            noGlobalContext();
            const auto before = localContextUTF8::counterStaticTotal;
            testing::internal::CaptureStdout();
            localContextUTF8* child = new localContextUTF8(nullptr);
            const std::string printed = testing::internal::GetCapturedStdout();
            localContextUTF8* global = localContextUTF8::globalContext;
            const bool ok = global != nullptr && global != child && child->parent == global &&
                            localContextUTF8::counterStaticTotal == before + 2 &&
                            printed.rfind("глобальным назначен контекст [", 0) == 0 &&
                            printed.find("] func: localContextUTF8 file: ../lib/localInterpretatorUTF8 line: ") !=
                                std::string::npos;
            std::_Exit(ok ? 0 : 1); // no exit handlers: the old global context is left behind
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs in a forked child without a global context.
bool createGlobalMakesOneWithTheBuiltInsAndClasses()
{
    noGlobalContext();
    // Starts as an error, so that finding Ok afterwards proves the call wrote the state itself.
    localReturnStateType state = localReturnStateArgType;
    testing::internal::CaptureStdout();
    const bool ok = localContextUTF8::c1reateGlobal(state);
    const std::string printed = testing::internal::GetCapturedStdout();
    localContextUTF8* global = localContextUTF8::globalContext;
    size_t methods = 0;
    // Counts just the members with a call function; attributes such as TRUE have none and get no
    // entry among the functions. The size expected below is three times this count.
    for (const localClassMember* m : localContextUTF8::getClassDeclaration()->members) methods += m->exec != nullptr;
    return ok && state == localReturnStateOk && global != nullptr && global->parent == nullptr &&
           global->functions.size() == 3 * methods && global->classRegistry.size() == 2 &&
           printed.rfind("localMemoryManager::manager->getReservedCount()= ", 0) == 0 &&
           printed.find(" c1reateGlobal file: ../lib/localInterpretatorUTF8 line: ") != std::string::npos;
}

TEST(ContextGlobal, CreateGlobalMakesTheGlobalContext)
{
    EXPECT_EXIT(std::_Exit(createGlobalMakesOneWithTheBuiltInsAndClasses() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(ContextGlobal, SecondCreateGlobalIsAFatalStop)
{
    // Makes sure a global context exists before the fork, so the call in the child process is a
    // second one on any order of tests.
    global();
    localReturnStateType state = localReturnStateOk;
    EXPECT_EXIT(localContextUTF8::c1reateGlobal(state), ::testing::ExitedWithCode(1), "");
}

TEST(ContextGlobal, InitWithoutGlobalContextIsAFatalStop)
{
    // Made while the global context is still there, since constructing it after the pointer is
    // cleared would make a new global one and init would have nothing to stop at. Only the child
    // process loses the pointer, so the delete at the end runs normally.
    localContextUTF8* context = new localContextUTF8(global());
    EXPECT_EXIT(
        {
            noGlobalContext();
            localReturnStateType state = localReturnStateOk;
            context->init(state);
        },
        ::testing::ExitedWithCode(1), "");
    delete context;
}

// Gives each test a fresh chain of three: child, then parent, then the global context shared by
// the whole process. Names set in child or parent vanish with them, while anything changed in the
// global context stays for later tests unless put back.
class ContextVariables : public ::testing::Test {
protected:
    localContextUTF8* parent = new localContextUTF8(global());
    // Has to be declared after parent, because members are initialised in the order of declaration
    // and this one takes the parent's pointer. TearDown goes the other way round, so that no
    // context outlives the one it points to.
    localContextUTF8* child = new localContextUTF8(parent);
    void TearDown() override
    {
        delete child;
        delete parent;
    }
};

TEST_F(ContextVariables, SettingANameTheParentHoldsChangesTheParent)
{
    parent->varSetValueNum(u"a", 1);
    // The name is found in the parent first, so its value is changed from 1 to 2 there and the
    // child gets no variable. Names are stored in upper case, which is why "a" and "A" are one.
    child->varSetValueNum(u"A", 2);
    EXPECT_TRUE(child->variables.empty());
    ASSERT_EQ(parent->variables.size(), 1u);
    EXPECT_EQ(parent->variables[0].name, u"A");
    EXPECT_EQ(parent->variables[0].value->num, 2);
    localContextUTF8* foundIn = nullptr;
    EXPECT_NE(child->varGetPointerOrNullByVarName(u"a", u"A", foundIn), nullptr);
    EXPECT_EQ(foundIn, parent);
    // foundIn still holds the parent from the call before, so the null expected next shows that a
    // miss clears it.
    EXPECT_EQ(child->varGetPointerOrNullByVarName(u"b", u"B", foundIn), nullptr);
    EXPECT_EQ(foundIn, nullptr);
}

TEST_F(ContextVariables, CaseSensitiveContextsKeepNamesAsWritten)
{
    child->varSetValueNum(u"abc", 1);
    child->varSetValueNum(u"ABC", 2);
    ASSERT_EQ(child->variables.size(), 1u);
    EXPECT_EQ(child->variables[0].value->num, 2);

    localContextUTF8* sensitive = new localContextUTF8(child);
    // Set before any variable is made, so that both names below are stored as written.
    sensitive->caseSensitive = true;
    sensitive->varSetValueNum(u"xy", 1);
    sensitive->varSetValueNum(u"XY", 2);
    EXPECT_EQ(sensitive->variables.size(), 2u);
    // The upper-cased form of "Xy" is "XY", which this context does hold. The null shows that a
    // case-sensitive context compares the written name only and does not fall back to the
    // upper-cased one for its own variables.
    EXPECT_EQ(sensitive->varGetPointerOrNULL(u"Xy"), nullptr);
    EXPECT_EQ(sensitive->varGetPointerOrNULL(u"xy")->value->num, 1);
    // the parent's upper-case variable is still found through the upper-cased name
    EXPECT_EQ(sensitive->varGetPointerOrNULL(u"abc")->value->num, 2);
    delete sensitive;
}

TEST_F(ContextVariables, SameNameCreatedTwiceFindsTheFirst)
{
    // Creating does not look for an existing name, it adds another entry. Lookup stops at the
    // first, so the later write of text goes to entry 0 and entry 1 keeps its 2.
    child->varCreateInThisContext(u"V")->value->setVal(1.0);
    child->varCreateInThisContext(u"V")->value->setVal(2.0);
    EXPECT_EQ(child->varGetPointerOrNULL(u"v")->value->num, 1);
    child->varSetValueWStr(u"v", u"text");
    EXPECT_EQ(child->variables[0].value->wStr, u"text");
    EXPECT_EQ(child->variables[1].value->num, 2);
}

// A variable made changes the variables' shape only where a context alive may look for names
// through the context it is made in; elsewhere only that context's stamp changes.
TEST(ContextShape, AVariableMadeChangesTheShapeOnlyWhereAContextBelowMayLookThroughIt)
{
    // Reads the counter afresh at each call; it belongs to all contexts, so each step below takes
    // a new "before" and compares only across one change.
    const auto shape = [] { return localContextUTF8::variablesShape; };
    localContextUTF8* program = new localContextUTF8(global());
    std::uint64_t before = shape();
    const std::uint64_t stamp = program->stamp;
    program->varCreateInThisContext(u"A"); // no context below
    EXPECT_EQ(shape(), before);
    EXPECT_NE(program->stamp, stamp);

    // Builds the chain program, call, inner. A variable made in inner can be looked through by
    // nobody, one made in call by inner, and one made in program by both, so the last two must
    // change the shape.
    localContextUTF8* call = localContextUTF8::callContextNew(program);
    localContextUTF8* inner = localContextUTF8::callContextNew(call);
    before = shape();
    inner->varCreateInThisContext(u"B"); // the innermost call's
    EXPECT_EQ(shape(), before);
    call->varCreateInThisContext(u"C"); // a call below it
    EXPECT_GT(shape(), before);
    before = shape();
    program->varCreateInThisContext(u"D"); // calls below it
    EXPECT_GT(shape(), before);
    // Calls are ended innermost first. Once inner is gone nothing looks through call any more, and
    // a variable made there leaves the shape alone again.
    localContextUTF8::callContextEnd(inner);
    before = shape();
    call->varCreateInThisContext(u"E"); // the innermost again
    EXPECT_EQ(shape(), before);
    localContextUTF8::callContextEnd(call);
    program->varCreateInThisContext(u"F"); // the calls ended
    EXPECT_EQ(shape(), before);

    // An ordinary child counts as a context below just as a call does, and taking a variable away
    // changes the shape like adding one.
    localContextUTF8* other = new localContextUTF8(program); // a child not of a call
    before = shape();
    program->varCreateInThisContext(u"G");
    EXPECT_GT(shape(), before);
    before = shape();
    program->variableRemove(0);
    EXPECT_GT(shape(), before);
    delete other;
    delete program;
}

// A name's cache made in a context holds for that context's life only: the next call on the
// same storage (its caller's parameters in other places) or a context made where an ended one
// was finds the name afresh.
TEST(ContextShape, ACacheOfAnEndedCallHoldsNotForTheNextOnItsStorage)
{
    localContextUTF8* program = new localContextUTF8(global());
    localValueDescription one, two;
    one.setVal(1.0);
    two.setVal(2.0);
    // One cache is used for both calls and for the contexts made in the buffer further down, so an
    // answer kept from an earlier round would show up as a wrong number.
    localContextUTF8::localVariableCache cache;
    const struct {
        const char16_t *first, *second;
        double x;
    } calls[] = {{u"X", u"Y", 1}, {u"Y", u"X", 2}};
    // The callee has no variables, so X is found in its caller. In round one X is the first
    // parameter and gives 1; in round two the first place belongs to Y and X is the second, giving
    // 2. Reusing the remembered place would give 1 again.
    for (const auto& call : calls) {
        localContextUTF8* caller = localContextUTF8::callContextNew(program);
        caller->parameterAdd(call.first, &one);
        caller->parameterAdd(call.second, &two);
        localContextUTF8* callee = localContextUTF8::callContextNew(caller); // no variables of its own
        const localValueDescription* found = callee->varValueGetCached(u"X", u"X", cache);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->num, call.x);
        localContextUTF8::callContextEnd(callee);
        localContextUTF8::callContextEnd(caller);
    }
    // A context made where an ended one was, under another parent.
    localContextUTF8* other = new localContextUTF8(global());
    program->varSetValueNum(u"x", 1);
    other->varSetValueNum(u"x", 2);
    // A buffer of its own makes the two contexts share an address for certain, which new could not
    // promise. The alignment is needed for placement new, and such an object is ended by calling
    // its destructor, never by delete.
    alignas(localContextUTF8) unsigned char storage[sizeof(localContextUTF8)];
    for (localContextUTF8* parent : {program, other}) {
        localContextUTF8* child = new (storage) localContextUTF8(parent);
        const localValueDescription* found = child->varValueGetCached(u"X", u"X", cache);
        ASSERT_NE(found, nullptr);
        // Both rounds ask for the same name at the same address, and just the parent differs: 1
        // through program, then 2 through other. An address alone is therefore not enough to tell
        // that the cache still holds.
        EXPECT_EQ(found->num, parent == program ? 1 : 2);
        child->~localContextUTF8();
    }
    delete other;
    delete program;
}

// A call site's cache keeps where a name was among the call's own variables; the next call's
// context takes that place only when the name is there and is its first: the parameters may
// come in another order, and a name may repeat (a repeated parameter, a variable made
// unchecked), where the first of it is the one found.
TEST(ContextShape, ThePlaceOfAVariableFoundInOneCallServesTheNextOnlyWhereItIsTheFirstOfTheName)
{
    localContextUTF8* program = new localContextUTF8(global());
    localValueDescription values[2];
    values[0].setVal(1.0);
    values[1].setVal(2.0);
    // Lives across all rows, so each row starts with the place the row before it left.
    localContextUTF8::localVariableCache cache;
    const struct {
        std::vector<const char16_t*> parameters; // holding 1, 2 in order
        const char16_t* made;                    // then made unchecked (holding 0), or null
        // The value expected for A. In the second row A has moved from the first place to the
        // second, so 2 is right and the old place would give B's 1. With parameter A and another A
        // made after it, the parameter comes first and gives 1. With parameter B and A made after
        // it, A is the new variable and gives 0.
        double a;
    } calls[] = {
        {{u"A", u"B"}, nullptr, 1}, {{u"B", u"A"}, nullptr, 2}, {{u"A", u"A"}, nullptr, 2},
        {{u"B", u"A"}, nullptr, 2}, {{u"A"}, u"A", 1},          {{u"B"}, u"A", 0},
    };
    for (const auto& call : calls) {
        localContextUTF8* context = localContextUTF8::callContextNew(program);
        for (std::size_t i = 0; i < call.parameters.size(); ++i) context->parameterAdd(call.parameters[i], &values[i]);
        if (call.made != nullptr) context->varCreateInThisContext(call.made);
        const localValueDescription* found = context->varValueGetCached(u"A", u"A", cache);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->num, call.a);
        localContextUTF8::callContextEnd(context);
    }
    delete program;
}

TEST_F(ContextVariables, PresentationOfVariables)
{
    child->varSetValueWStr(u"s", u"hello");
    EXPECT_EQ(child->varPresentation(u"s"), u"hello");
    // A missing variable is answered with a message in place of its value; the caller gets no
    // error state.
    EXPECT_EQ(child->varPresentation(u"nope"), u"variable nope not found!");
}

TEST_F(ContextVariables, DeletingAContextReleasesItsVariablesAndObjects)
{
    // Both counts are taken before the scratch context exists, so they must come back to exactly
    // these numbers once it is deleted.
    const size_t slots = localMemoryManager::slotsUsedCount();
    const auto lists = localValueList::counterStaticTotal;
    localContextUTF8* scratch = new localContextUTF8(child);
    scratch->varSetValueNum(u"n", 1);
    localValueDescription list = objectCreate(scratch, u"VALUELIST");
    scratch->varSetValue(u"l", &list);
    // Lets go of the link held by the local variable, leaving the context's variable "l" as the
    // only holder. Otherwise the list would outlive the context and the count after the delete
    // would stay one too high.
    list.linkToObjClearAndSetToNum();
    EXPECT_EQ(localValueList::counterStaticTotal, lists + 1);
    delete scratch;
    EXPECT_EQ(localValueList::counterStaticTotal, lists);
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), slots);
}

// A script function body whose run is scripted by the test.
struct bodyScript {
    // What bodyHook will report and leave behind on its next run, and what it noted about that
    // run. The defaults stand for a body that succeeds and gives a result.
    localReturnStateType state = localReturnStateOk;
    bool ok = true;
    bool leaveResult = true;
    int calls = 0;
    localContextUTF8* context = nullptr;
};
// The hook is a plain function and cannot carry data of its own, so it talks to the tests through
// this one shared object.
bodyScript script;

// Notes the call and its context, then answers as scripted. The arguments and the operator are
// ignored, so a result of 42 always means that this body ran. With leaveResult off the result is
// left untouched, as by a body that returns nothing.
bool bodyHook(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled*,
              std::vector<localValueDescription*>*, localValueDescription*& result)
{
    ++script.calls;
    script.context = context;
    state = script.state;
    if (script.leaveResult) {
        // The slot passes to the caller, which has to release it with linkCounterDec when it calls
        // without evaluate.
        result = localMemoryManager::getUnusedValueValueDescription();
        result->setVal(42.0);
    }
    return script.ok;
}

class ContextFunctions : public ContextVariables {
protected:
    // Contexts keep a pointer to this body, not a copy. As a member of the fixture it lives until
    // after TearDown has deleted child and parent.
    localOperatorCompiled body{bodyHook};
    // The script is shared by all tests, so counts and settings of the test before must be wiped
    // here.
    void SetUp() override { script = bodyScript(); }
};

TEST_F(ContextFunctions, ScriptFunctionShadowsABuiltInInItsContextOnly)
{
    // Starts at a value that no lookup below gives. The depth is the number of steps up the chain:
    // 0 for the context itself, 1 for its parent, 2 for the global context from child, and -1 when
    // the name is found nowhere.
    int depth = -2;
    const localContextUTF8::functionDescription* builtin = child->funcGetPointerByNameInUpperCase(u"ABS", depth);
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(builtin->body, nullptr);

    // Entered in lower case and found as ABS, so names are upper-cased on entry. The entry lands
    // in child only: ABS(-1) gives the hook's 42 there, while parent still reaches the built-in
    // and gives 1.
    child->funcAddAsOperatorCompiled(u"abs", &body);
    EXPECT_EQ(child->funcGetPointerByNameInUpperCase(u"ABS", depth)->body, &body);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(parent->funcGetPointerByNameInUpperCase(u"ABS", depth), builtin);
    EXPECT_EQ(evaluate("ABS(-1)", child).shown, "42");
    EXPECT_EQ(script.context, child);
    EXPECT_EQ(evaluate("ABS(-1)", parent).shown, "1");

    localOperatorCompiled other{bodyHook};
    child->funcAddAsOperatorCompiled(u"ABS", &other); // the entry of this context is replaced
    EXPECT_EQ(child->functions.size(), 1u);
    EXPECT_EQ(child->functions[0].body, &other);
    EXPECT_EQ(child->funcGetPointerByNameInUpperCase(u"NOSUCH", depth), nullptr);
    EXPECT_EQ(depth, -1);
}

// A built-in entered as a method is called by name from the context (its result slot empty,
// as for a class's method function), with a context to find its owner by; entering it replaces a body of the name.
bool doubledArgument(localReturnStateType&, localContextUTF8* context, void*&, const std::u16string&,
                     std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    script.context = context;
    localMemoryManager::resultSlotTake(result, u"doubledArgument");
    // Reads the first argument without counting, so it must be called with at least one. TWICE(4)
    // gives 4 * 2 = 8.
    result->setVal((*args)[0]->num * 2);
    return true;
}

TEST_F(ContextFunctions, FunctionsAddedAsMethodsAndTheCreator)
{
    // Both additions have to move the generation, the new entry and the replacement alike. That is
    // why more than generation + 1 is asked for; one step would mean that a change went unnoticed.
    const std::uint64_t generation = localContextUTF8::functionsGeneration;
    child->funcAddAsOperatorCompiled(u"twice", &body);
    child->funcAddAsMethod(u"twice", doubledArgument);
    EXPECT_GT(localContextUTF8::functionsGeneration, generation + 1);
    ASSERT_EQ(child->functions.size(), 1u);
    EXPECT_EQ(child->functions[0].body, nullptr);
    EXPECT_EQ(evaluate("TWICE(4)", child).shown, "8");
    EXPECT_EQ(script.context, child);
    // The function was entered in child, and lookup goes up the chain only, so from parent the
    // name is unknown and the call ends in an error state.
    EXPECT_EQ(evaluate("TWICE(4)", parent).shown, "state 24");

    // Only the address of this variable matters; the context hands back the pointer it was given.
    int owner = 0;
    EXPECT_EQ(child->creator(), nullptr);
    child->creatorSet(&owner);
    EXPECT_EQ(child->creator(), &owner);
    // The creator can be set once. Giving it again stops the process even when the pointer is the
    // same one, so this runs in a child process.
    EXPECT_EXIT(child->creatorSet(&owner), ::testing::ExitedWithCode(1), ""); // the fatal stop
}

TEST_F(ContextFunctions, InTheGlobalContextAScriptFunctionReplacesTheBuiltIn)
{
    localContextUTF8* globalContext = global();
    int depth = 0;
    localContextUTF8::functionDescription* entry = globalContext->funcGetPointerByNameInUpperCase(u"PI", depth);
    // The global context outlives this test, so the built-in is copied here and put back at the
    // end, or PI would give 42 in later tests. The entry pointer stays good in between because the
    // replacement happens in place, as the unchanged count shows.
    const localContextUTF8::functionDescription saved = *entry;
    const size_t count = globalContext->functions.size();
    globalContext->funcAddAsOperatorCompiled(u"pi", &body);
    EXPECT_EQ(globalContext->functions.size(), count);
    EXPECT_EQ(entry->body, &body);
    // An entry holds either a body or a method. Replacing a built-in must clear its method, or it
    // would be unclear which of the two to run.
    EXPECT_EQ(entry->method, nullptr);
    EXPECT_EQ(evaluate("PI()", child).shown, "42");
    *entry = saved;
}

// The first two fields are what the body reports, the last two what the caller of the function
// must see for it.
struct execCase {
    localReturnStateType bodyState;
    bool bodyOk;
    bool ok;
    localReturnStateType state;
};

TEST_F(ContextFunctions, ExecutorSignalsBecomeTheCallersStates)
{
    child->funcAddAsOperatorCompiled(u"F", &body);
    // Return and Ok both end a body normally, so the call succeeds and leaves the caller's state
    // alone. Break and Continue that reach the function's edge have no loop to act on and become
    // errors, though the body reported success. An error state fails the call whatever the body
    // returned, and a failure with state Ok is given CodeError, so that no failure comes back
    // without an error state.
    const execCase cases[] = {
        {localReturnStateReturn, true, true, localReturnStateArgValue}, // the state held on entry
        {localReturnStateOk, true, true, localReturnStateArgValue},
        {localReturnStateBreak, true, false, localReturnStateBreakOutsideLoop},
        {localReturnStateContinue, true, false, localReturnStateContinueOutsideLoop},
        {localReturnStateOk, false, false, localReturnStateCodeError}, // a failure stays a failure
        {localReturnStateArgType, false, false, localReturnStateArgType},
        {localReturnStateArgType, true, false, localReturnStateArgType},
    };
    for (const execCase& c : cases) {
        script.state = c.bodyState;
        script.ok = c.bodyOk;
        // Set to a value the first two rows must find unchanged. Starting with Ok would not show
        // whether the call had overwritten it.
        localReturnStateType state = localReturnStateArgValue;
        localValueDescription* result = nullptr;
        std::vector<localValueDescription*> args;
        EXPECT_EQ(child->funcExecByNameInUpperCase(state, u"F", &args, result), c.ok) << c.bodyState;
        EXPECT_EQ(state, c.state) << c.bodyState;
        // A result slot is handed back after failed runs too, and has to be released in each
        // round.
        ASSERT_NE(result, nullptr);
        result->linkCounterDec();
    }
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // An unknown name fails before anything is run: a null argument list is accepted here and no
    // result slot is made, so there is nothing to release.
    EXPECT_FALSE(child->funcExecByNameInUpperCase(state, u"NOSUCH", nullptr, result));
    EXPECT_EQ(state, localReturnStateFunctionUnknown);
    EXPECT_EQ(result, nullptr);
}

TEST_F(ContextFunctions, BuiltInsRunThroughTheFunctionList)
{
    localValueDescription minus;
    minus.setVal(-3.0);
    std::vector<localValueDescription*> args{&minus};
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // The same call that ran a script body above runs a built-in here; the lookup climbs to the
    // global context for it. The argument is a local value that the test keeps, and only the
    // result slot is released.
    EXPECT_TRUE(child->funcExecByNameInUpperCase(state, u"ABS", &args, result));
    EXPECT_EQ(result->num, 3);
    result->linkCounterDec();
}

TEST_F(ContextFunctions, FewerArgumentsThanParametersIsState31)
{
    // The number of entries is the number of parameters the function declares. TWO(1) gives one
    // argument for two parameters and is refused before the body runs, so the call count stays 0;
    // three arguments are accepted.
    body.arguments.resize(2);
    child->funcAddAsOperatorCompiled(u"TWO", &body);
    EXPECT_EQ(evaluate("TWO(1)", child).shown, "state 31");
    EXPECT_EQ(script.calls, 0);
    EXPECT_EQ(evaluate("TWO(1, 2, 3)", child).shown, "42"); // extra arguments are ignored
    EXPECT_EQ(script.calls, 1);
}

TEST_F(ContextFunctions, BodyWithoutResultStillHandsBackAValue)
{
    script.leaveResult = false;
    script.state = localReturnStateOk;
    child->funcAddAsOperatorCompiled(u"P", &body);
    // The missing result is replaced by a value that adds as 0, so the expression gives 0 + 1 = 1.
    EXPECT_EQ(evaluate("P() + 1", child).shown, "1");
}

TEST_F(ContextFunctions, MethodCallOnAContextValueFindsItsScriptFunctions)
{
    parent->funcAddAsOperatorCompiled(u"ABS", &body);
    assign(child, u"C", "CONTEXTGET()"); // the child: its lookup reaches the parent's ABS
    EXPECT_EQ(evaluate("C.ABS(-1)", child).shown, "42");
    // Hangs below the global context and not below parent, so its own ABS(-1) is the built-in and
    // gives 1. C.ABS(-1) is looked up from the context that C holds and reaches parent's script
    // function, which gives 42.
    localContextUTF8* sibling = new localContextUTF8(global());
    localValueDescription c;
    c.setVal(child->varGetPointerOrNULL(u"C")->value);
    sibling->varSetValue(u"C", &c);
    EXPECT_EQ(evaluate("C.ABS(-1)", sibling).shown, "42");
    EXPECT_EQ(evaluate("ABS(-1)", sibling).shown, "1");
    delete sibling;
}

TEST_F(ContextVariables, ContextValueOutlivingItsContextGivesState18)
{
    localContextUTF8* inner = new localContextUTF8(child);
    inner->varSetValueNum(u"only", 7);
    // Makes C in child beforehand with a plain number, so the value set later replaces it in a
    // variable that outlives inner.
    assign(child, u"C", "1");
    {
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        localValueDescription* handle = nullptr;
        // Evaluated in inner, so CONTEXTGET() gives a value for inner while C lives one level up.
        // That lets the value survive the context it names.
        ASSERT_TRUE(localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, u"CONTEXTGET()", position, handle,
                                                                               inner, false));
        child->varSetValue(u"C", handle);
        // Drops the test's own link to the result; the variable C was given the value before this.
        handle->linkCounterDec();
    }
    EXPECT_EQ(evaluate("C.ONLY", child).shown, "7");
    EXPECT_EQ(evaluate("C.ABS(-1)", child).shown, "1");
    // The value line (DISPLAY MEMORY) shows the context's address while it lives, 0 after.
    const localValueDescription* c = child->varGetPointerOrNULL(u"C")->value;
    std::ostringstream address;
    // Printed as a pointer through a stream, the form the value line is searched for below.
    address << static_cast<const void*>(inner);
    EXPECT_NE(u8(c->coutStdWString()).find(" pointer: [" + address.str() + "] "), std::string::npos)
        << u8(c->coutStdWString());
    delete inner;
    EXPECT_NE(u8(c->coutStdWString()).find(" pointer: [0] "), std::string::npos) << u8(c->coutStdWString());
    // If the new context lands at the old address, comparing addresses would take it for the one
    // that is gone. The value must still answer with state 18 for variables and functions.
    localContextUTF8* reuse = new localContextUTF8(child); // likely to take the freed memory
    EXPECT_EQ(evaluate("C.ONLY", child).shown, "state 18");
    EXPECT_EQ(evaluate("C.ABS(-1)", child).shown, "state 18");
    EXPECT_EQ(evaluate("C.TRUE", child).shown, "TRUE"); // constants need no context
    EXPECT_EQ(evaluate("STRING(C)", child).shown, "\"\"");
    delete reuse;
}

// Pins the order of the names as well as their number, because the global context's function list
// is checked against the same order further down.
TEST(ContextClass, DeclarationListsEveryBuiltInNameInOrder)
{
    localClassDeclaration* d = localContextUTF8::getClassDeclaration();
    // The declaration is made once, and later calls give the same pointer, so it can serve as the
    // identity of the class.
    EXPECT_EQ(d, localContextUTF8::getClassDeclaration());
    EXPECT_EQ(d->nameLat, u"CONTEXT");
    EXPECT_EQ(d->nameRus, u"КОНТЕКСТ");
    EXPECT_EQ(d->description, u"это контекст");
    EXPECT_EQ(d->linkCounterFunction, nullptr);
#ifdef LOCAL_QT
    // The Qt build declares five members more than the other one. A built-in added or removed
    // changes the number on both branches, or on this one alone if it needs Qt.
    EXPECT_EQ(d->members.size(), 136u);
#else
    EXPECT_EQ(d->members.size(), 131u);
#endif
    const char16_t* firstNames[] = {u"___TEST",        u"___TEST__TEXTBROWSER", u"ABS",           u"BASE64APPENDTOFILE",
                                    u"BASE64FROMFILE", u"BINARYPATH",           u"ПРОГРАММАПУТЬ", u"CWD"};
    for (size_t i = 0; i < std::size(firstNames); ++i) EXPECT_EQ(d->members[i]->name, firstNames[i]);
    EXPECT_EQ(d->members.back()->name, u"ЗНАЧЕНИЕТИППОЛУЧИТЬКАКСТРОКА");
    size_t attributes = 0;
    // A member is either an attribute with a getter or a method with a call function, not both.
    // All methods share one call function. The attributes are the two logical constants in two
    // languages, which makes 4.
    for (const localClassMember* m : d->members) {
        if (m->get != nullptr) {
            ++attributes;
            EXPECT_EQ(m->exec, nullptr);
            EXPECT_TRUE(m->name == u"TRUE" || m->name == u"ИСТИНА" || m->name == u"FALSE" || m->name == u"ЛОЖЬ");
        } else {
            EXPECT_EQ(m->exec, &localContextUTF8::classImplementationMethodFunction);
        }
    }
    EXPECT_EQ(attributes, 4u);
    // the global context holds the methods as its first functions, in the same order
    const std::vector<localContextUTF8::functionDescription>& functions = global()->functions;
    // Runs over the functions separately from the members, since attributes are skipped and the
    // two positions drift apart after each of them. The ASSERT stops the test before an index past
    // the end is read.
    size_t f = 0;
    for (const localClassMember* m : d->members)
        if (m->exec != nullptr) {
            ASSERT_LT(f, functions.size());
            EXPECT_EQ(functions[f++].name, m->name);
        }
}

TEST(ContextClass, ConstantsWinOverVariablesOfTheSameName)
{
    localContextUTF8* context = new localContextUTF8(global());
    // Setting a variable with a constant's name is accepted, but a later use of the name still
    // gives the constant and not 5.
    context->varSetValueNum(u"TRUE", 5);
    context->varSetValueNum(u"ЛОЖЬ", 5);
    EXPECT_EQ(evaluate("true", context).shown, "TRUE");
    EXPECT_EQ(evaluate("Истина", context).shown, "TRUE");
    EXPECT_EQ(evaluate("FALSE", context).shown, "FALSE");
    EXPECT_EQ(evaluate("ложь", context).shown, "FALSE");
    delete context;
}

TEST(ClassRegistry, LookupsByName)
{
    global();
    // classLoaded skips white space before the name but not after it, and a name of spaces alone
    // is no class. getClassDeclarationByName skips none, so the same text with two leading spaces
    // is not found. Both ignore case, for Cyrillic letters too, and know both names of a class.
    EXPECT_TRUE(localContextUTF8::classLoaded(u"  valuelist"));
    EXPECT_TRUE(localContextUTF8::classLoaded(u"\t\nValueTable"));
    EXPECT_TRUE(localContextUTF8::classLoaded(u"СПИСОКЗНАЧЕНИЙ"));
    EXPECT_TRUE(localContextUTF8::classLoaded(u"списокзначений"));
    EXPECT_FALSE(localContextUTF8::classLoaded(u"valuelist "));
    EXPECT_FALSE(localContextUTF8::classLoaded(u"   "));
    // The context class has a declaration but is not in the registry, which holds the two value
    // classes.
    EXPECT_FALSE(localContextUTF8::classLoaded(u"CONTEXT"));
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"  valuelist"), nullptr);
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"valuelist"), localValueList::getClassDeclaration());
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"таблицазначений"), localValueTable::getClassDeclaration());
}

// Runs in a forked child: the registrations stay out of the test process.
bool registrationRefusesEqualNames()
{
    global();
    std::vector<localClassDeclaration*>& registry = localContextUTF8::globalContext->classRegistry;
    const size_t count = registry.size();
    // Registering the same declaration again succeeds without adding an entry; the size check
    // further down relies on that.
    bool ok = localContextUTF8::classReg(localValueList::getClassDeclaration()); // the same pointer
    // Shares only the Latin name with a registered class, and the next one only the Russian name.
    // Either is enough for a refusal, so both names must be new.
    localClassDeclaration sameLatin;
    sameLatin.nameLat = u"VALUELIST";
    sameLatin.nameRus = u"НОВЫЙ";
    localClassDeclaration sameRussian;
    sameRussian.nameLat = u"NEWLIST";
    sameRussian.nameRus = u"СПИСОКЗНАЧЕНИЙ";
    localClassDeclaration fresh;
    fresh.nameLat = u"FRESH";
    fresh.nameRus = u"СВЕЖИЙ";
    ok = ok && !localContextUTF8::classReg(&sameLatin) && !localContextUTF8::classReg(&sameRussian) &&
         registry.size() == count && localContextUTF8::classReg(&fresh) && registry.size() == count + 1;
    // a registered class without a constructor member
    localContextUTF8* context = new localContextUTF8();
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // The object cannot be made without a constructor member, yet the result is a slot of number
    // type, which the caller would have to release as after success.
    return ok && !context->createObj(state, u"fresh", result) && state == localReturnStateNoConstructor &&
           result != nullptr && result->type == localValueDescription::typeNumber;
}

TEST(ClassRegistry, RegistrationRefusesEqualNames)
{
    EXPECT_EXIT(std::_Exit(registrationRefusesEqualNames() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(ClassRegistry, CreateObjectOfARegisteredClass)
{
    localContextUTF8* context = new localContextUTF8(global());
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    EXPECT_FALSE(context->createObj(state, u"NOSUCH", result));
    EXPECT_EQ(state, localReturnStateClassUnknown);
    ASSERT_NE(result, nullptr); // a slot to release all the same
    EXPECT_EQ(result->type, localValueDescription::typeNumber);
    result->linkCounterDec();

    result = nullptr;
    state = localReturnStateOk;
    // The Russian name in lower case finds the list class. The one link to the new list is in the
    // result slot, so releasing the slot destroys the list and the count falls by one.
    EXPECT_TRUE(context->createObj(state, u"списокзначений", result));
    EXPECT_TRUE(result->isValueList());
    const auto lists = localValueList::counterStaticTotal;
    result->linkCounterDec(); // the only holder: the list goes
    EXPECT_EQ(localValueList::counterStaticTotal, lists - 1);
    delete context;
}

// Objects of the probe classes: the live ones counted.
struct probeObject {
    // The tests compare this with a count taken earlier, so an object released twice or not at all
    // shows as a difference.
    static inline int live = 0;
    // Counts the values that hold the object. The test below expects 1 while a single value keeps
    // it.
    std::uint32_t linkCounter = 0;
    probeObject() { ++live; }
    ~probeObject() { --live; }
};
int probeReleases = 0; // runs of a probe class's own release

// The probe classes' names: plain, its own release, GUI-thread, GUI-thread made so after its
// declaration (as install code does), given a "~" member of its own after its declaration.
constexpr const char16_t* probeNames[][2] = {{u"PROBEPLAIN", u"ПРОБАПРОСТАЯ"},
                                             {u"PROBEOWN", u"ПРОБАСВОЯ"},
                                             {u"PROBEGUI", u"ПРОБАОКНА"},
                                             {u"PROBEGUILATER", u"ПРОБАОКНАПОЗЖЕ"},
                                             {u"PROBEDESTRUCTORLATER", u"ПРОБАДЕСТРУКТОРПОЗЖЕ"}};

// A probe class as declared by default: counted objects made with new, no methods.
template <int index>
struct probeClass : localScriptClassBase<probeObject> {
    static constexpr const char16_t* nameLat = probeNames[index][0];
    static constexpr const char16_t* nameRus = probeNames[index][1];
    static constexpr const char16_t* description = u"проба";
    static constexpr const char16_t* slotOwner = u"probeClass";
    static constexpr bool counted = true;
    static constexpr bool constructsNew = true;
    // An empty table shared by all uses of one index. Each index gives a class of its own with its
    // own pair of names, so the probe classes can be registered side by side.
    static const table_t& methods()
    {
        static const table_t table{};
        return table;
    }
};
struct probeOwnRelease : probeClass<1> {
    // Hides the default release of the base, so it has to delete the object itself. Counting the
    // run tells it apart from the default, which also lowers the live count.
    static bool release(call_t& call)
    {
        ++probeReleases;
        delete &call.self;
        return true;
    }
};
struct probeGui : probeClass<2> {
    static constexpr bool guiThreadOnly = true;
};
bool probeDestructor(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&,
                     std::vector<localValueDescription*>*, localValueDescription*& result)
{
    // A member function is expected to leave a result slot and a state, even for a "~" member
    // whose result nobody uses.
    result = localMemoryManager::getUnusedValueValueDescription();
    state = localReturnStateOk;
    ++probeReleases;
    // The object comes as a void pointer, so the cast must name the very type it was made as;
    // otherwise the live count would not fall.
    delete static_cast<probeObject*>(object);
    return true;
}

// Registers the declarations for a scope; the registry is as before afterwards.
struct registeredForScope {
    std::vector<localClassDeclaration*>& registry = global()->classRegistry;
    // A copy taken before the constructor body registers anything. It must stay declared after the
    // reference, which it is initialised from.
    const std::vector<localClassDeclaration*> before = registry;
    explicit registeredForScope(std::initializer_list<localClassDeclaration*> declarations)
    {
        for (localClassDeclaration* declaration : declarations) EXPECT_TRUE(localContextUTF8::classReg(declaration));
    }
    // Puts the whole list back, so classes registered by other means during the scope disappear
    // too.
    ~registeredForScope() { registry = before; }
};

// Objects made by CREATEOBJECT and let go of with their last value: each class's own release,
// a "~" member given later and a GUI-thread class (also one made so after its declaration)
// still run their own code, on the GUI thread where the class belongs there.
TEST(ClassRegistry, ObjectsAreMadeAndLetGoOfThroughTheirClassesCode)
{
    localClassDeclaration* guiLater = localScriptClass<probeClass<3>>::declaration();
    // Set after the declaration is built, so the direct hooks are already in place and stay there,
    // as the table expects. The flag therefore has to be looked at when an object is made or
    // released, not only when the class is declared.
    guiLater->guiThreadOnly = true;
    localClassDeclaration* destructorLater = localScriptClass<probeClass<4>>::declaration();
    // Adding the "~" member takes the direct release away, while direct making stays. Without
    // that, objects would be released past the member and its run would not be counted.
    destructorLater->memberAdd(u"~", probeDestructor);
    const struct {
        localClassDeclaration* declaration;
        bool madeDirectly, releasedDirectly; // the class's hooks
        int releases;                        // runs of its own release or "~" member per object
        int handOffs;                        // works handed to the GUI thread per object
    } cases[] = {
        {localScriptClass<probeClass<0>>::declaration(), true, true, 0, 0},
        {localScriptClass<probeOwnRelease>::declaration(), true, false, 1, 0},
        {localScriptClass<probeGui>::declaration(), false, false, 0, 2},
        {guiLater, true, true, 0, 2},
        {destructorLater, true, false, 1, 0},
    };
    bool onGuiThread = false;
    int handOffs = 0;
    // Plays the GUI thread inside the test's own thread: work runs at once, and the flag is up
    // while it does, so code asking from within work is told it is already there. Both functions
    // refer to locals of this test and must be removed before it ends.
    localGuiThread::install(
        [&](const localGuiThread::work_t& work) {
            ++handOffs;
            onGuiThread = true;
            work();
            onGuiThread = false;
        },
        [&] { return onGuiThread; });
    for (const auto& c : cases) {
        // Registers one class for one round, and the registry is as before when the round ends.
        registeredForScope registered{c.declaration};
        const std::string name = u8(c.declaration->nameLat);
        SCOPED_TRACE(name);
        EXPECT_EQ(c.declaration->makeDirect != nullptr, c.madeDirectly);
        EXPECT_EQ(c.declaration->releaseDirect != nullptr, c.releasedDirectly);
        localContextUTF8* context = new localContextUTF8(global());
        const int live = probeObject::live, releases = probeReleases;
        handOffs = 0;
        // Made once by the Latin name and once by the Russian one; both are shown under the Latin
        // name. These objects are gone when evaluate returns, as the live count below confirms.
        for (const std::string& asked : {name, u8(c.declaration->nameRus)})
            EXPECT_EQ(evaluate("CREATEOBJECT('" + asked + "')", context).shown, "<" + name + ">");
        {
            // The third object of the round, held by this value alone. The inner scope ends it, so
            // the release has run before the counts are compared.
            const localValueDescription kept = objectCreate(context, c.declaration->nameLat);
            EXPECT_EQ(kept.objectClass, c.declaration);
            EXPECT_EQ(probeObject::live, live + 1);
            EXPECT_EQ(static_cast<probeObject*>(kept.object)->linkCounter, 1u);
        }
        EXPECT_EQ(probeObject::live, live);
        // Three objects were made and released in the round: two by evaluate and one kept. A class
        // with its own release therefore counts 3 * 1 = 3 runs, and a GUI-thread class 3 * 2 = 6
        // pieces of work handed over.
        EXPECT_EQ(probeReleases - releases, 3 * c.releases);
        EXPECT_EQ(handOffs, 3 * c.handOffs);
        delete context;
    }
    // Must come before the lambdas' locals go out of scope, and keeps later tests from handing
    // work to this one.
    localGuiThread::install(nullptr, nullptr);
}

// A name looked up and missed finds a class registered later; a registry cleared and built again
// answers from what it holds now, also for the name found last; a class taken out before the one
// found last moves it.
TEST(ClassRegistry, LookupsFollowTheRegistryAsItChanges)
{
    // Two classes with the same names, told apart by address only, so the test sees which of them
    // a lookup found. They are declared before the scope object, which takes them out of the
    // registry before they are destroyed.
    localClassDeclaration first, second;
    for (localClassDeclaration* declaration : {&first, &second}) {
        declaration->nameLat = u"LATER";
        declaration->nameRus = u"ПОЗЖЕ";
    }
    // Registers nothing itself; it is here for its copy of the registry, used in the middle of the
    // test and put back at the end.
    registeredForScope registered{};
    std::vector<localClassDeclaration*>& registry = registered.registry;
    // Asked before registration on purpose: a miss that was remembered must not hide the class
    // registered next.
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"later"), nullptr);
    EXPECT_FALSE(localContextUTF8::classLoaded(u"later"));
    ASSERT_TRUE(localContextUTF8::classReg(&first));
    // The second round may be answered from what the first one remembered and must give the same
    // class.
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"later"), &first);
        EXPECT_TRUE(localContextUTF8::classLoaded(u" Later"));
    }
    // Changes the list directly, without any call that could tell the lookup about it. The name
    // found last must still be checked against what the list holds now.
    registry.clear();
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"later"), nullptr);
    EXPECT_FALSE(localContextUTF8::classLoaded(u"later"));
    registry = registered.before;
    ASSERT_TRUE(localContextUTF8::classReg(&second)); // at the place first had
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"later"), &second);
    ASSERT_FALSE(registry.empty());
    localClassDeclaration* const front = registry.front();
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(front->nameLat), front);
    // Everything after the first entry moves down by one. The removed class must no longer be
    // found, and "later", found last at its old position, must be found at the new one under both
    // names.
    registry.erase(registry.begin());
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(front->nameLat), nullptr);
    EXPECT_FALSE(localContextUTF8::classLoaded(front->nameLat));
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"later"), &second);
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"позже"), &second);
    // Goes around classReg, which would refuse the equal names. With two matches in the list the
    // earlier one is the answer, so the place remembered for the second class must give way.
    registry.insert(registry.begin(), &first); // an equal class put before it
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"later"), &first);
}

} // namespace
