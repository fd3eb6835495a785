// Tests of class descriptors: which function a method or attribute reaches, the
// states when none is there, member lookup and deletion through "~".
#include "support/test_valueHelpers.h"
#include <gtest/gtest.h>
#include <unistd.h>

using namespace valueTest;

namespace {

// Records which role was called and with what.
struct calls {
    // Each recorder overwrites this with a prefix for its role and the name it was given. A test
    // clears it before a call, so an empty value afterwards proves that no recorder ran.
    static std::u16string last;
    static localContextUTF8* context;
};
// Static members that are not inline need one definition outside the struct, or the link fails.
std::u16string calls::last;
localContextUTF8* calls::context = nullptr;

// The recorded name is the one the dispatcher passes on, not the one the test wrote. That is how
// the upper-casing shows: a call of "run" is recorded as "member:RUN".
bool memberExec(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string& name,
                std::vector<localValueDescription*>*, localValueDescription*& result)
{
    // The result put in place here is given back by the fixture's run() through linkCounterDec().
    localMemoryManager::resultSlotTake(result, u"memberExec");
    calls::last = u"member:" + name;
    state = localReturnStateOk;
    return true;
}

// Differs from memberExec in its prefix, so that a name registered twice tells which registration
// was reached.
bool memberExecLater(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string& name,
                     std::vector<localValueDescription*>*, localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"memberExecLater");
    calls::last = u"later:" + name;
    state = localReturnStateOk;
    return true;
}

// Serves as the descriptor's methodFunction, the fallback for names that no member can execute.
bool classExec(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string& name,
               std::vector<localValueDescription*>*, localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"classExec");
    calls::last = u"class:" + name;
    object = nullptr; // a change to the copy must not reach the caller
    state = localReturnStateOk;
    return true;
}

bool memberGet(localReturnStateType& state, localContextUTF8* context, void const*&, const std::u16string& name,
               localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"memberGet");
    calls::last = u"get:" + name;
    calls::context = context;
    state = localReturnStateOk;
    return true;
}

bool classGet(localReturnStateType& state, localContextUTF8*, void const*&, const std::u16string& name,
              localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"classGet");
    calls::last = u"classGet:" + name;
    state = localReturnStateOk;
    return true;
}

// Joins name and value into one text, so a single comparison checks both: writing 4 to ATTR gives
// "set:ATTR=4".
bool memberSet(localReturnStateType& state, localContextUTF8*, void const*&, const std::u16string& name,
               localValueDescription& value)
{
    calls::last = u"set:" + name + u"=" + value.toString();
    state = localReturnStateOk;
    return true;
}

// Builds a descriptor with a constructor, methods, a readable and writable attribute and a
// read-only one. GoogleTest makes a new fixture for each test, so d starts without these members
// every time.
struct dispatchFixture : ::testing::Test {
    localClassDeclaration d;
    int anObject = 0;
    void SetUp() override
    {
        // The empty name stands for the constructor. Calling it with a null object is recorded as
        // "member:" with nothing after the colon.
        d.memberAdd(u"", memberExec);
        d.memberAdd(u"RUN", memberExec);
        // The functions are given in the order execute, write, read; a null marks what the member
        // cannot do.
        d.memberAdd(u"ATTR", nullptr, memberSet, memberGet);
        d.memberAdd(u"READONLY", nullptr, nullptr, memberGet);
        d.memberAdd(u"TWICE", memberExec);
        // The second registration of a name must win: the TWICE row expects "later:TWICE", not
        // "member:TWICE".
        d.memberAdd(u"TWICE", memberExecLater);
        d.memberAdd(u"ДАННЫЕ", memberExec);
        // The record is static and outlives the fixture, so text from an earlier test has to go.
        calls::last.clear();
    }
    void TearDown() override
    {
        // The vector holds raw pointers and frees no member itself. GoogleTest calls TearDown()
        // before the fixture is destroyed, so d.members still exists here.
        for (localClassMember* m : d.members) delete m;
    }
    // methodExec with the given object; returns the state, or 54 after a successful call.
    localReturnStateType run(void* object, const std::u16string& name)
    {
        // Starting from the success state lets the check below catch a dispatcher that returns
        // false without setting a state.
        localReturnStateType state = localReturnStateOk;
        localValueDescription* result = nullptr;
        std::vector<localValueDescription*> noArgs;
        bool ok = d.methodExec(state, nullptr, object, name, &noArgs, result);
        // A failed dispatch can leave the result null, so it is released only when present.
        if (result) result->linkCounterDec();
        EXPECT_EQ(ok, state == localReturnStateOk);
        return state;
    }
    // Does for attrGet() what run() does for methodExec(): it releases the result and checks that
    // the return value and the state agree.
    localReturnStateType get(void* object, const std::u16string& name)
    {
        localReturnStateType state = localReturnStateOk;
        localValueDescription* result = nullptr;
        bool ok = d.attrGet(state, nullptr, object, name, result);
        if (result) result->linkCounterDec();
        EXPECT_EQ(ok, state == localReturnStateOk);
        return state;
    }
};

} // namespace

TEST_F(dispatchFixture, MethodsReachMemberOrClassFunction)
{
    struct row {
        bool withObject;
        bool classFunction;
        const char16_t* name;
        localReturnStateType state;
        const char16_t* called;
    } rows[] = {
        {true, false, u"run", localReturnStateOk, u"member:RUN"},
        {true, false, u"данные", localReturnStateOk, u"member:ДАННЫЕ"},
        {false, false, u"RUN", localReturnStateOk, u"member:RUN"},
        {false, false, u"", localReturnStateOk, u"member:"},
        {true, false, u"TWICE", localReturnStateOk, u"later:TWICE"},
        {true, false, u"OTHER", localReturnStateMethodUnknown, u""},
        {true, true, u"OTHER", localReturnStateOk, u"class:OTHER"},
        {true, true, u"ATTR", localReturnStateOk, u"class:ATTR"},     // member without EXEC
        {false, true, u"OTHER", localReturnStateNoStaticMethod, u""}, // class function not tried
        {false, true, u"ATTR", localReturnStateNoStaticMethod, u""},
    };
    for (const row& r : rows) {
        // Set anew for each row, since the descriptor is shared by all rows. With an object, ATTR
        // is found but has no execute function, so the call goes on to classExec. With a null
        // object the same name ends in NoStaticMethod and the record stays empty.
        d.methodFunction = r.classFunction ? classExec : nullptr;
        calls::last.clear();
        EXPECT_EQ(run(r.withObject ? &anObject : nullptr, r.name), r.state) << u8s(r.name);
        EXPECT_EQ(calls::last, r.called) << u8s(r.name);
    }
}

TEST_F(dispatchFixture, ConstructorMissingIsState11)
{
    localClassDeclaration bare;
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // The same null object gives two different states: the empty name reports a missing
    // constructor, any other name a missing static method. The null argument list does no harm, as
    // no function is reached.
    EXPECT_FALSE(bare.methodExec(state, nullptr, nullptr, u"", nullptr, result));
    EXPECT_EQ(state, localReturnStateNoConstructor);
    EXPECT_FALSE(bare.methodExec(state, nullptr, nullptr, u"X", nullptr, result));
    EXPECT_EQ(state, localReturnStateNoStaticMethod);
    // Both failures left the result untouched, so there is nothing to release.
    EXPECT_EQ(result, nullptr);
}

// Attribute lookup is case-sensitive where method lookup is not: "run" reaches RUN, but "attr"
// does not reach ATTR. A caller has to upper-case the name first.
TEST_F(dispatchFixture, AttributesReachReadFunctionsOrFail)
{
    struct row {
        bool withObject;
        bool classFunction;
        const char16_t* name;
        localReturnStateType state;
        const char16_t* called;
    } rows[] = {
        {true, false, u"ATTR", localReturnStateOk, u"get:ATTR"},
        {false, false, u"ATTR", localReturnStateOk, u"get:ATTR"}, // read whether or not an object is given
        {true, false, u"RUN", localReturnStateAttrNoGet, u""},
        {true, false, u"NONE", localReturnStateAttrUnknown, u""},
        {false, false, u"NONE", localReturnStateNoStaticAttr, u""},
        {true, true, u"NONE", localReturnStateOk, u"classGet:NONE"},
        {false, true, u"NONE", localReturnStateNoStaticAttr, u""},
        {true, false, u"attr", localReturnStateAttrUnknown, u""}, // names are not upper-cased here
    };
    for (const row& r : rows) {
        // The class read function is tried for an unknown name only when an object is given; with
        // a null object NONE ends in NoStaticAttr even though classGet is set.
        d.attribGetFunction = r.classFunction ? classGet : nullptr;
        calls::last.clear();
        EXPECT_EQ(get(r.withObject ? &anObject : nullptr, r.name), r.state) << u8s(r.name);
        EXPECT_EQ(calls::last, r.called) << u8s(r.name);
    }
}

TEST_F(dispatchFixture, AttributeWrites)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription v = num(4);
    EXPECT_TRUE(d.attrSet(state, nullptr, &anObject, u"ATTR", v));
    EXPECT_EQ(calls::last, u"set:ATTR=4");
    // A known member without a write function and an unknown name must stay distinguishable by
    // their states.
    EXPECT_FALSE(d.attrSet(state, nullptr, &anObject, u"READONLY", v));
    EXPECT_EQ(state, localReturnStateAttrNoSet);
    EXPECT_FALSE(d.attrSet(state, nullptr, &anObject, u"NONE", v));
    EXPECT_EQ(state, localReturnStateAttrUnknown);
}

TEST(classDeclaration, ObjDeleteWithoutDestructorLeavesTheObject)
{
    localClassDeclaration bare;
    bare.linkCounterFunction = countedLinks;
    countedObject* obj = new countedObject;
    // The count is static and shared with other tests, so only its change is compared.
    int deletesBefore = countedObject::deletes;
    localReturnStateType state = localReturnStateOk;
    EXPECT_FALSE(bare.objDelete(state, obj));
    EXPECT_EQ(state, localReturnStateMethodUnknown);
    {
        localValueDescription v;
        v.setVal(obj, &bare); // released below: "~" is asked for and not found
    }
    EXPECT_EQ(countedObject::deletes, deletesBefore);
    EXPECT_EQ(obj->links, 1); // a last release never counts down
    // Neither objDelete() nor the release of v freed the object, so the test still owns it.
    delete obj;
}

TEST(classDeclaration, DefaultsAndCounter)
{
    // Other descriptors alive in the process are counted too, so the test compares with the value
    // before, not with zero.
    std::uint64_t before = localClassDeclaration::counterStaticTotal;
    {
        localClassDeclaration d;
        EXPECT_EQ(localClassDeclaration::counterStaticTotal, before + 1);
        EXPECT_EQ(d.nameLat, u"новый класс");
        EXPECT_EQ(d.nameRus, u"new class");
        EXPECT_TRUE(d.namePresentation.empty());
        EXPECT_TRUE(d.description.empty());
        EXPECT_EQ(d.getMember(u""), nullptr);
    }
    EXPECT_EQ(localClassDeclaration::counterStaticTotal, before);
}

TEST(classDeclarationDeath, NonNullResultIsFatal)
{
    // The statement runs in a child process, and GoogleTest matches the pattern against standard
    // error alone. Descriptor 1 is therefore pointed at descriptor 2, which makes text written to
    // standard output visible as well. The descriptor has no constructor, yet the process must end
    // instead of returning NoConstructor.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            localClassDeclaration d;
            localReturnStateType state = localReturnStateOk;
            localValueDescription other;
            localValueDescription* result = &other;
            d.methodExec(state, nullptr, nullptr, u"", nullptr, result);
        },
        ::testing::ExitedWithCode(1), "localClassDeclaration::methodExec\\(\\) result must be NULL!");
    // attrGet() keeps the same rule: a result already set ends the process, although the attribute
    // does not exist either.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            localClassDeclaration d;
            localReturnStateType state = localReturnStateOk;
            localValueDescription other;
            localValueDescription* result = &other;
            d.attrGet(state, nullptr, nullptr, u"A", result);
        },
        ::testing::ExitedWithCode(1), "localClassDeclaration::attrGet\\(\\) result must be NULL!");
}
