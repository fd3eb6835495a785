// Tests of script values: reference counting of objects, assignment that survives
// its own source, conversions, type names and forwarding to the object's class.
#include "support/test_valueHelpers.h"
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace valueTest;

namespace {

// Gives each test a new object that no value holds yet. The test must hand it to a value, because
// the release of the last link is what deletes it; the fixture has no cleanup of its own.
struct countedFixture : ::testing::Test {
    countedObject* obj = nullptr;
    int deletesBefore = 0;
    void SetUp() override
    {
        // The static counter runs on across tests, so its starting value is kept and deletes()
        // gives only what this test caused.
        deletesBefore = countedObject::deletes;
        obj = new countedObject;
    }
    int deletes() const { return countedObject::deletes - deletesBefore; }
};

} // namespace

TEST_F(countedFixture, CopiesCountAndLastHolderRunsDestructor)
{
    {
        localValueDescription a;
        a.setVal(obj, countedClass());
        EXPECT_EQ(obj->links, 1);
        {
            // Copy construction and setVal from another value each add a link, giving 2 and then
            // 3. Overwriting c with a number gives one back at once, and leaving the block gives
            // back that of b.
            localValueDescription b(a);
            EXPECT_EQ(obj->links, 2);
            localValueDescription c;
            c.setVal(&b);
            EXPECT_EQ(obj->links, 3);
            c.setVal(7.0);
            EXPECT_EQ(obj->links, 2);
            EXPECT_EQ(c.type, localValueDescription::typeNumber);
            EXPECT_EQ(c.num, 7);
        }
        EXPECT_EQ(obj->links, 1);
        EXPECT_EQ(deletes(), 0);
    }
    EXPECT_EQ(deletes(), 1); // the last holder ran "~" once
}

// A move that swaps texts: the target takes the value, the source keeps the target's old text
// room; with an object on either side it is the move, the counts right.
TEST_F(countedFixture, MoveSwappingKeepsTheOldTextInTheSource)
{
    localValueDescription target, source;
    target.setValString(u"the variable's old text");
    // The text is long enough that a string normally keeps it on the heap, so after a swap the
    // same address must turn up in the other value. Copying the characters would leave the address
    // with target.
    const char16_t* oldRoom = target.wStr.data();
    source.setValString(u"computed");
    target.moveSwapping(source);
    EXPECT_EQ(target.type, localValueDescription::typeString);
    EXPECT_EQ(target.wStr, u"computed");
    // Only the text room stays with source; its type is a number again, so the old text left there
    // is not its value.
    EXPECT_EQ(source.type, localValueDescription::typeNumber);
    EXPECT_EQ(source.wStr.data(), oldRoom);

    // Now an object is on the source side and a text on the target side. The link must move along:
    // a count of 2 would mean source kept its link, 0 that it was lost.
    source.setVal(obj, countedClass());
    target.moveSwapping(source);
    EXPECT_EQ(target.type, localValueDescription::typeObject);
    EXPECT_EQ(obj->links, 1);
    source.setValString(u"text");
    source.moveSwapping(target); // an object given up for a text
    EXPECT_EQ(source.type, localValueDescription::typeObject);
    // The object goes back to target, so the link has passed through three moves and must still be
    // a single one; setting a number then deletes the object once.
    target.moveSwapping(source);
    EXPECT_EQ(obj->links, 1);
    target.setVal(0.0);
    EXPECT_EQ(deletes(), 1);
}

TEST_F(countedFixture, SameObjectWithAnotherClassOnlyChangesClass)
{
    // other gets nothing but the link counter function, the same one the usual class is tested
    // with, so both classes count on the same field of obj.
    localClassDeclaration other;
    other.linkCounterFunction = countedLinks;
    localValueDescription a;
    a.setVal(obj, countedClass());
    // The object is unchanged, so its one link must stay one. Releasing the old value first would
    // bring the count to 0 and delete the object that is about to be held again.
    a.setVal(obj, &other);
    EXPECT_EQ(a.objectClass, &other);
    EXPECT_EQ(obj->links, 1);
    // The usual class is put back before the release, because the delete counted at the end runs
    // through that class, and other was given no member for it.
    a.setVal(obj, countedClass());
    EXPECT_EQ(obj->links, 1);
    a.setVal(0);
    EXPECT_EQ(deletes(), 1);
}

TEST_F(countedFixture, SelfAssignmentKeepsTheOnlyReference)
{
    localValueDescription a;
    a.setVal(obj, countedClass());
    // Source and target are the same value with the only link. Releasing the old content before
    // reading the source would delete obj, so the count must never touch 0 here.
    a.setVal(&a);
    // The reference lets operator= meet the same value on both sides, as the call above does for
    // setVal.
    localValueDescription& alias = a;
    a = alias;
    EXPECT_EQ(deletes(), 0);
    EXPECT_EQ(obj->links, 1);
    EXPECT_EQ(a.object, obj);
    a.setVal(0);
    EXPECT_EQ(deletes(), 1);
}

TEST_F(countedFixture, AssignFromInsideTheReleasedObject)
{
    // a holds the only reference to a list whose element holds the only reference to obj.
    localValueDescription a = listNew();
    localValueDescription held;
    held.setVal(obj, countedClass());
    listOf(a)->valueAdd(&held, u"x");
    // After this the list's element is the only holder of obj, so whatever happens to the list
    // decides whether obj lives.
    held.setVal(0);
    // The next call passes a pointer into the list that a itself keeps alive. setVal has to secure
    // the element's value before it lets the list go, or it would read freed memory; one list
    // fewer and no delete show that order.
    std::uint64_t lists = localValueList::counterStaticTotal;
    a.setVal(listOf(a)->valueGetAsPointer(1)); // the list goes, its element's object stays
    EXPECT_EQ(localValueList::counterStaticTotal, lists - 1);
    EXPECT_EQ(a.object, obj);
    EXPECT_EQ(obj->links, 1);
    EXPECT_EQ(deletes(), 0);
    a.setValString(u"done");
    EXPECT_EQ(deletes(), 1);
}

TEST_F(countedFixture, NewObjectHeldOnlyByTheOldOneSurvivesSetVal)
{
    localValueDescription a = listNew();
    localValueDescription held;
    held.setVal(obj, countedClass());
    listOf(a)->valueAdd(&held, u"x");
    held.setVal(0);
    // Here the new object comes as a bare pointer, and its one link sits inside the list being
    // replaced. Linking it first takes the count from 1 to 2 and the list's end back to 1; the
    // other order would delete obj in between.
    a.setVal(obj, countedClass());
    EXPECT_EQ(deletes(), 0);
    EXPECT_EQ(obj->links, 1);
    a.setVal(0);
    EXPECT_EQ(deletes(), 1);
}

TEST_F(countedFixture, VectorMovesKeepCountsRight)
{
    {
        std::vector<localValueDescription> values;
        localValueDescription a;
        a.setVal(obj, countedClass());
        for (int i = 0; i < 100; ++i) values.push_back(a); // reallocations move the values
        // 100 elements and a itself make 101 links, however often the vector grew meanwhile.
        // Erasing 50 shifts the rest down and must leave 50 + 1 = 51.
        EXPECT_EQ(obj->links, 101);
        values.erase(values.begin(), values.begin() + 50);
        EXPECT_EQ(obj->links, 51);
    }
    EXPECT_EQ(deletes(), 1);
}

TEST(value, ToNumOfEveryKind)
{
    // A text gives the number it begins with: leading blanks are skipped, an exponent is read and
    // the rest is ignored, so -3.5e1x gives -35. A text that starts with no number gives 0, and so
    // does a list.
    struct row {
        localValueDescription v;
        double expected;
    } rows[] = {
        {num(2.5), 2.5}, {str(u"12abc"), 12}, {str(u"  -3.5e1x"), -35}, {str(u"abc"), 0},
        {str(u""), 0},   {boo(true), 1},      {boo(false), 0},          {listNew(), 0},
    };
    for (const row& r : rows) EXPECT_EQ(r.v.toNum(), r.expected) << u8s(r.v.toString());
    // num is set directly to reach a boolean that is neither 0 nor 1. NaN compares unequal to 0,
    // so it counts as true in both conversions.
    localValueDescription b;
    b.type = localValueDescription::typeBoolean;
    b.num = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(b.toNum(), 1); // any num other than 0 is true
    EXPECT_EQ(b.toString(), u"ИСТИНА");
}

TEST(value, ToStringAndTypeName)
{
    EXPECT_EQ(num(15).toString(), u"15");
    // A fraction is written with 20 decimals, which shows the double nearest to 0.1 and not the
    // short decimal; whole numbers such as 15 get no decimal point.
    EXPECT_EQ(num(0.1).toString(), u"0.10000000000000000555");
    EXPECT_EQ(boo(true).toString(), u"ИСТИНА");
    EXPECT_EQ(boo(false).toString(), u"ЛОЖЬ");
    EXPECT_EQ(str(u"текст").toString(), u"текст");
    localValueDescription odd;
    odd.type = 9;
    EXPECT_EQ(odd.toString(), u" **** Error *** при вызове метода toString() ");
    EXPECT_EQ(odd.getTypeName(), u"неизвестный тип");
    EXPECT_EQ(num(1).getTypeName(), u"ЧИСЛО");
    EXPECT_EQ(str(u"").getTypeName(), u"СТРОКА");
    EXPECT_EQ(boo(true).getTypeName(), u"БУЛЕВО");
    EXPECT_EQ(listNew().getTypeName(), u"СПИСОКЗНАЧЕНИЙ");
    EXPECT_EQ(tableNew().getTypeName(), u"ТАБЛИЦАЗНАЧЕНИЙ");
    localValueDescription classless;
    classless.type = localValueDescription::typeObject;
    EXPECT_EQ(classless.getTypeName(), u"ОБЪЕКТ");
}

TEST(value, ToStringOfObjectWithoutToStringIsEmpty)
{
    // bare and anObject are declared before v because v points to both: locals are destroyed in
    // reverse order, so they are still there when v ends.
    localClassDeclaration bare;
    int anObject = 0;
    localValueDescription v;
    v.setVal(&anObject, &bare);
    EXPECT_EQ(v.toString(), u"");
    // The presentation of a counted object comes from a call of its TOSTRING method, which uses a
    // pool slot for the result. The count taken here must be reached again after that call.
    std::size_t used = localMemoryManager::slotsUsedCount();
    EXPECT_EQ(countedClass()->nameLat, u"COUNTED");
    localValueDescription c;
    countedObject* o = new countedObject;
    c.setVal(o, countedClass());
    EXPECT_EQ(c.toString(), u"counted");
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), used); // the TOSTRING result was released
}

TEST(value, ValueListAndTableTests)
{
    localValueDescription list = listNew(), table = tableNew();
    EXPECT_TRUE(list.isValueList());
    EXPECT_FALSE(list.isValueTable());
    EXPECT_TRUE(table.isValueTable());
    EXPECT_FALSE(num(1).isValueList());
    localValueDescription classless;
    classless.type = localValueDescription::typeObject;
    // The pointer is a real list but is written straight into the field, so no link is counted and
    // no class is set. The answer must come from the class, not from the pointer.
    classless.object = list.object;
    EXPECT_FALSE(classless.isValueList());
    EXPECT_EQ(list.valueListGet(), listOf(list));
    EXPECT_EQ(table.valueListGet(), nullptr);
}

TEST(value, ToIndexRefusesWhatIsNoIndex)
{
    // The fraction is cut towards 0 before the range matters, so -0.5 is index 0 while -1 is
    // refused. At the top 4294967295 still fits 32 unsigned bits and 4294967296 does not; NaN and
    // the infinities are refused too.
    struct row {
        double d;
        bool ok;
        unsigned index;
    } rows[] = {
        {3.9, true, 3},
        {-0.5, true, 0},
        {0, true, 0},
        {4294967295.0, true, 4294967295u},
        {4294967296.0, false, 0},
        {-1, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0},
        {-std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const row& r : rows) {
        // The start value differs from every expected index, so a row expecting 0 passes only if
        // toIndex wrote it. On a refusal the index is not looked at.
        unsigned index = 12345;
        EXPECT_EQ(num(r.d).toIndex(index), r.ok) << r.d;
        if (r.ok) {
            EXPECT_EQ(index, r.index) << r.d;
        }
    }
}

// A method call, attribute read or attribute write on a value that is not an object with a
// class fails with 51 (no object) or 14 (an object without class); only the read hands back
// a slot, and only for a value that is no object.
TEST(value, ForwardingErrorsAreStates)
{
    localValueDescription classless;
    classless.type = localValueDescription::typeObject;
    localValueDescription boolean;
    boolean.setValBool(true);
    struct row {
        const char* what;
        localValueDescription value;
        localReturnStateType state;
    };
    const row rows[] = {
        {"number", num(1), localReturnStateNotObject},
        {"string", str(u"x"), localReturnStateNotObject},
        {"boolean", boolean, localReturnStateNotObject},
        {"object without class", classless, localReturnStateClassUnknown},
    };
    std::vector<localValueDescription*> noArgs;
    for (const row& r : rows) {
        localReturnStateType state = localReturnStateOk;
        EXPECT_FALSE(r.value.objectClassCheck(state)) << r.what;
        EXPECT_EQ(state, r.state) << r.what;

        // The state is reset before each call, so an error left by the call before cannot pass for
        // this one's.
        state = localReturnStateOk;
        localValueDescription* result = nullptr;
        EXPECT_FALSE(r.value.methodExec(state, nullptr, u"size", &noArgs, result)) << r.what;
        EXPECT_EQ(state, r.state) << r.what;
        EXPECT_EQ(result, nullptr) << r.what;

        state = localReturnStateOk;
        // result is still null from the failed method call, which getAttr requires: a pointer
        // already set would end the process.
        EXPECT_FALSE(r.value.getAttr(state, nullptr, u"a", result)) << r.what;
        EXPECT_EQ(state, r.state) << r.what;
        if (r.state == localReturnStateNotObject) {
            ASSERT_NE(result, nullptr) << r.what; // a fresh slot with the number 0
            EXPECT_EQ(result->linkCounter, 1u);
            EXPECT_EQ(result->type, localValueDescription::typeNumber);
            result->linkCounterDec();
        } else {
            EXPECT_EQ(result, nullptr) << r.what;
        }

        state = localReturnStateOk;
        localValueDescription v = num(3);
        EXPECT_FALSE(r.value.setAttr(state, nullptr, u"a", v)) << r.what;
        EXPECT_EQ(state, r.state) << r.what;
    }

    // The start value is an error code on purpose: had the check written Ok on success, that would
    // show.
    localReturnStateType state = localReturnStateCodeError;
    EXPECT_TRUE(listNew().objectClassCheck(state));
    EXPECT_EQ(state, localReturnStateCodeError) << "a pass leaves the state alone";
}

TEST(value, MethodNamesAreUpperCased)
{
    // The method is called by its Russian name in mixed case and then by a Latin one, so the
    // upper-casing has to cover both alphabets. The size of 1 shows that the first call really
    // added the element.
    localValueDescription list = listNew();
    callResult r = call(list, u"значениеДобавить", {str(u"a")});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(call(list, u"Size").value.num, 1);
}

TEST(valueDeath, GetAttrWithResultIsFatal)
{
    // result must come in as null, because getAttr puts its own slot there. In the message the
    // context name runs straight into the function name, and stdout is sent to stderr so that
    // EXPECT_EXIT can see it.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            localValueDescription list = listNew();
            localReturnStateType state = localReturnStateOk;
            localValueDescription other;
            localValueDescription* result = &other;
            list.getAttr(state, nullptr, u"a", result);
        },
        ::testing::ExitedWithCode(1), "localContextUTF8localValueDescription::getAttr\\(\\) result must be NULL!");
}
