// Tests of the TEST script class (construction, methods, attributes, SELF) and of the
// byte-code translation of an expression start with its dump.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/builtins/localClassForTest.h"
#include "engine/localByteCode.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"

namespace {

// A TEST object held by a local value, with method and attribute helpers.
struct testObject {
    // The helpers work through this value's own methodExec and setAttr, so they also cover the
    // lookup of member names and not just the class functions behind it.
    localValueDescription value;

    // An empty method name together with a null object pointer asks the class function for a new
    // object. It comes back in a slot on which the caller holds a link.
    testObject()
    {
        localReturnStateType state = localReturnStateOk;
        void* none = nullptr;
        localValueDescription* made = nullptr;
        EXPECT_TRUE(localClassForTest::classImplementationMethodFunction(state, nullptr, none, u"", nullptr, made));
        // The value has to take over the object before the slot's link is given back, because made
        // must not be used after that.
        value.setVal(made);
        made->linkCounterDec();
    }

    // Calls a method through the value; state and result number (or text) come back.
    bool call(localReturnStateType& state, const std::u16string& name, std::vector<localValueDescription*>* args,
              localValueDescription& out)
    {
        // Clearing the state first keeps the failure of an earlier call from being taken for this
        // one's.
        state = localReturnStateOk;
        localValueDescription* result = nullptr;
        const bool ok = value.methodExec(state, nullptr, name, args, result);
        // A failing call can hand back a slot too, so the result is copied and its link given back
        // whatever ok says. When no slot comes back, out keeps what it held before.
        if (result) {
            out.setVal(result);
            result->linkCounterDec();
        }
        return ok;
    }

    double getInt()
    {
        localReturnStateType state;
        localValueDescription out;
        std::vector<localValueDescription*> none;
        EXPECT_TRUE(call(state, u"getInt", &none, out));
        return out.num;
    }

    // The value is taken as a copy, so setAttr never works on the caller's own variable.
    bool attribIntSet(localReturnStateType& state, localValueDescription v)
    {
        return value.setAttr(state, nullptr, u"attribInt", v);
    }
};

localValueDescription numberValue(double d)
{
    localValueDescription v;
    v.setVal(d);
    return v;
}

} // namespace

TEST(localClassForTest, newObjectAnswersItsMethods)
{
    testObject t;
    ASSERT_EQ(t.value.type, localValueDescription::typeObject);
    EXPECT_EQ(t.value.objectClass, localClassForTest::getClassDeclaration());
    EXPECT_EQ(t.value.getTypeName(), u"ТЕСТ");
    // A new object starts with the number 12121212, and the expected results of later tests are
    // counted from it.
    EXPECT_EQ(t.getInt(), 12121212);
    EXPECT_EQ(t.value.toString(), u"объект тестового класса [ТЕСТ] c числом 12121212");

    localReturnStateType state;
    localValueDescription out;
    std::vector<localValueDescription*> none;
    // The method writes a trace line to standard output, so the output is captured around the
    // call.
    testing::internal::CaptureStdout();
    // The name is given in mixed case and still finds the member, which the trace names in
    // capitals.
    EXPECT_TRUE(t.call(state, u"GetIntPlusOne", &none, out));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.num, 12121213);
    // Calling rfind with position 0 tests only whether the text begins this way. The source line
    // number that follows is left out, since it changes with each edit of the class.
    EXPECT_EQ(printed.rfind(" метод GETINTPLUSONE() thisObj->attribInt=12121212 func: "
                            "classImplementationMethodFunction file: ../lib/localInterpretatorUTF8 line: ",
                            0),
              0u)
        << printed;
}

TEST(localClassForTest, attribIntTruncatesAndRefusesWhatNoIntegerHolds)
{
    struct row {
        double set;
        bool ok;
        double got;
    };
    // The accepted range is that of a 32-bit integer, both ends included, and fractions are cut
    // toward zero, so -2.9 becomes -2.
    const row rows[] = {
        {2.9, true, 2},
        {-2.9, true, -2},
        {2147483647.0, true, 2147483647.0},
        {-2147483648.0, true, -2147483648.0},
        {2147483648.0, false, -7},
        {1e300, false, -7},
        {std::numeric_limits<double>::quiet_NaN(), false, -7},
        {std::numeric_limits<double>::infinity(), false, -7},
    };
    // Each row starts with a new object set to -7, a number that no accepted row gives. Reading -7
    // afterwards proves that a refused assignment left the old number alone.
    for (const row& r : rows) {
        testObject t;
        localReturnStateType state = localReturnStateOk;
        ASSERT_TRUE(t.attribIntSet(state, numberValue(-7)));
        EXPECT_EQ(t.attribIntSet(state, numberValue(r.set)), r.ok) << r.set;
        EXPECT_EQ(state, r.ok ? localReturnStateOk : localReturnStateArgValue) << r.set;
        EXPECT_EQ(t.getInt(), r.got) << r.set;
    }
    // The type is not checked: a string gives its number part, a boolean 1 or 0.
    testObject t;
    localReturnStateType state;
    localValueDescription text;
    text.setValString(u"41abc");
    EXPECT_TRUE(t.attribIntSet(state, text));
    EXPECT_EQ(t.getInt(), 0); // the number part of a string value is its num field
    localValueDescription yes;
    yes.setValBool(true);
    // A boolean is stored through its number as well, which is 1 for true.
    EXPECT_TRUE(t.attribIntSet(state, yes));
    EXPECT_EQ(t.getInt(), 1);
}

TEST(localClassForTest, selfIsTheSameObject)
{
    testObject t;
    localReturnStateType state = localReturnStateOk;
    localValueDescription* self = nullptr;
    // SELF is found in lower case too, and it hands out a slot whose link the caller must give
    // back.
    ASSERT_TRUE(t.value.getAttr(state, nullptr, u"self", self));
    ASSERT_NE(self, nullptr);
    // The pointers are compared, since a copy of the object would hold the same number and pass a
    // comparison by content.
    EXPECT_EQ(self->object, t.value.object);
    localValueDescription five = numberValue(5);
    // The number is set through self and read through t, so it can only arrive if both reach one
    // object.
    ASSERT_TRUE(self->setAttr(state, nullptr, u"ATTRIBINT", five));
    // This gives back the link from getAttr, so self must not be used below.
    self->linkCounterDec();
    EXPECT_EQ(t.getInt(), 5);

    localValueDescription* read = nullptr;
    ASSERT_TRUE(t.value.getAttr(state, nullptr, u"attribint", read));
    EXPECT_EQ(read->num, 5);
    read->linkCounterDec();
}

TEST(localClassForTest, getIntPlusChecksItsArgument)
{
    testObject t;
    localValueDescription five = numberValue(5), text, out;
    text.setValString(u"5");
    // The vectors only borrow pointers to the local values, so nothing in them needs releasing,
    // and two can simply hold the same value twice.
    std::vector<localValueDescription*> one{&five}, oneText{&text}, two{&five, &five};
    localReturnStateType state;

    testing::internal::CaptureStdout();
    EXPECT_TRUE(t.call(state, u"GETINTPLUS", &one, out));
    std::string printed = testing::internal::GetCapturedStdout();
    // 12121212 + 5 makes 12121217.
    EXPECT_EQ(out.num, 12121217);
    EXPECT_NE(printed.find(" метод GETINTPLUS() количество параметров=1 func: "), std::string::npos) << printed;

    testing::internal::CaptureStdout();
    // A text that looks like a number is not converted: "5" gives the type state.
    EXPECT_FALSE(t.call(state, u"GETINTPLUS", &oneText, out));
    printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(state, localReturnStateArgType);
    // Both trace lines are expected although the call fails, so they have to be written before the
    // argument's type is refused.
    EXPECT_NE(printed.find(" метод GETINTPLUS() thisObj->attribInt=12121212 func: "), std::string::npos);
    EXPECT_NE(printed.find(" метод GETINTPLUS() количество параметров=1 func: "), std::string::npos);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(t.call(state, u"GETINTPLUS", &two, out));
    EXPECT_EQ(state, localReturnStateArgCount);
    // A null argument vector must count as a wrong number of arguments and not be read.
    EXPECT_FALSE(t.call(state, u"GETINTPLUS", nullptr, out));
    EXPECT_EQ(state, localReturnStateArgCount);
    printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("количество параметров=2"), std::string::npos);
}

TEST(localClassForTest, failuresKeepTheirStatesAndHandBackASlot)
{
    testObject t;
    localValueDescription five = numberValue(5), out;
    std::vector<localValueDescription*> one{&five};
    localReturnStateType state;

    struct row {
        std::u16string name;
        bool withArg;
        localReturnStateType expected;
    };
    // The first two rows give an argument to methods that take none. The last two are refused by
    // the lookup through the value, which accepts declared members only.
    const row rows[] = {
        {u"TOSTRING", true, localReturnStateArgCount},
        {u"GETINT", true, localReturnStateArgCount},
        {u"NOSUCHMETHOD", false, localReturnStateMethodUnknown},
        {u"ПОЛУЧИТЬЦЕЛОЕ", false, localReturnStateMethodUnknown}, // accepted by the function, not a member
    };
    std::vector<localValueDescription*> none;
    // The capture only keeps the traces of these calls out of the test output, and its text is
    // dropped after the loop.
    testing::internal::CaptureStdout();
    for (const row& r : rows) {
        EXPECT_FALSE(t.call(state, r.name, r.withArg ? &one : &none, out)) << u8(r.name);
        EXPECT_EQ(state, r.expected) << u8(r.name);
    }
    testing::internal::GetCapturedStdout();

    // Called directly, the function knows the Russian names and refuses static calls.
    void* object = t.value.object;
    localValueDescription* result = nullptr;
    // The direct call skips the lookup of declared members that refused the same Russian name in
    // the table above.
    EXPECT_TRUE(
        localClassForTest::classImplementationMethodFunction(state, nullptr, object, u"ПОЛУЧИТЬЦЕЛОЕ", &none, result));
    EXPECT_EQ(result->num, 12121212);
    result->linkCounterDec();
    // Cleared first, so that a slot found after the next call must come from that failing call
    // itself.
    result = nullptr;
    void* none0 = nullptr;
    // A named method with a null object pointer is a static call, whereas the empty name in the
    // constructor of testObject is allowed to come with null.
    EXPECT_FALSE(localClassForTest::classImplementationMethodFunction(state, nullptr, none0, u"GETINT", &none, result));
    EXPECT_EQ(state, localReturnStateStaticCall);
    ASSERT_NE(result, nullptr);
    result->linkCounterDec();

    result = nullptr;
    const void* constObject = t.value.object;
    EXPECT_FALSE(
        localClassForTest::classImplementationAttribGetFunction(state, nullptr, constObject, u"PRICE", result));
    EXPECT_EQ(state, localReturnStateAttrUnknown);
    // The slot of a failed read carries the error as text, and its link has to be given back like
    // that of a good result.
    EXPECT_EQ(result->wStr, u"localErrorTypeATTRIBUTEunknown");
    result->linkCounterDec();
    // Setting hands back no slot, so the result and the state are all that tell of the failure.
    EXPECT_FALSE(localClassForTest::classImplementationAttribSetFunction(state, nullptr, constObject, u"PRICE", five));
    EXPECT_EQ(state, localReturnStateAttrUnknown);
}

TEST(localClassForTest, declaredMembersInOrder)
{
    const localClassDeclaration* d = localClassForTest::getClassDeclaration();
    struct row {
        std::u16string name;
        bool exec, set, get;
    };
    // The order is part of what is tested, because members are compared by index. The empty name
    // is the construction, SELF can only be read, and ATTRIBINT can be both read and set.
    const row rows[] = {
        {u"", true, false, false},
        {u"SELF", false, false, true},
        {u"ATTRIBINT", false, true, true},
        {u"TOSTRING", true, false, false},
        {u"GETINT", true, false, false},
        {u"GETINTPLUS", true, false, false},
        {u"GETINTPLUSONE", true, false, false},
    };
    // ASSERT is needed here, as the loop below indexes members by the size of rows.
    ASSERT_EQ(d->members.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const localClassMember* m = d->members[i];
        EXPECT_TRUE(m->name == rows[i].name) << "member " << i;
        EXPECT_EQ(m->exec != nullptr, rows[i].exec) << "member " << i;
        EXPECT_EQ(m->set != nullptr, rows[i].set) << "member " << i;
        EXPECT_EQ(m->get != nullptr, rows[i].get) << "member " << i;
    }
    EXPECT_EQ(d->methodFunction, nullptr); // the Russian method names are no members
}

TEST(localClassForTest, declarationIsBuiltOnce)
{
    localClassDeclaration* d = localClassForTest::getClassDeclaration();
    EXPECT_EQ(d->nameLat, u"TEST");
    EXPECT_EQ(d->nameRus, u"ТЕСТ");
    testing::internal::CaptureStdout();
    // A second creation must return the pointer already in use, since values are matched to their
    // class by comparing declaration pointers, as the first test does with objectClass.
    EXPECT_EQ(localClassForTest::createClassDeclaration(), d);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind(" func: createClassDeclaration file: ../lib/localInterpretatorUTF8 line: ", 0), 0u)
        << printed;
}

TEST(localByteCode, numberLiteralBecomesALoad)
{
    localByteCode code;
    localReturnStateType state = localReturnStateOk;
    unsigned pos = 0;
    ASSERT_TRUE(localInterpretatorUTF8::scanStringGetExpressionByteCode(state, u" 12.5 + x", pos, code));
    ASSERT_EQ(code.data.size(), 1u);
    EXPECT_EQ(code.data[0].type, localValueDescription::typeNumber);
    EXPECT_EQ(code.data[0].num, 12.5);
    ASSERT_EQ(code.code.size(), 1u);
    // Operation 1 is the load, and its operand is an index into data, here 0 for the 12.5 just
    // stored.
    EXPECT_EQ(code.code[0].operation, 1u);
    EXPECT_EQ(code.code[0].operand, 0u);
    EXPECT_EQ(code.code[0].text, u"localByteCode::LOAD number 12.5");
    EXPECT_EQ(pos, 5u); // nothing after the number is read

    const std::u16string dump = code.documentStdWString();
    // The dump contains addresses, which differ from run to run, so its beginning, its end and the
    // heading of the data part are checked separately.
    EXPECT_EQ(dump.rfind(u"ByteCode [0x", 0), 0u);
    // A code line shows its index, then the operation and the operand in brackets, then the text.
    const std::u16string tail = u"** CODE **\n0 [1] [0] localByteCode::LOAD number 12.5\n";
    EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail);
    EXPECT_NE(dump.find(u"]\n** DATA **\n0  address: ["), std::u16string::npos) << u8(dump);

    // dataPush returns the index of the new entry, which is 1 because the literal already took 0.
    EXPECT_EQ(code.dataPush(numberValue(7)), 1u);
    EXPECT_EQ(code.dataGetPointer(1)->num, 7);
}

TEST(localByteCode, otherStarts)
{
    struct row {
        std::u16string text;
        bool ok;
        localReturnStateType state;
    };
    // Names, quoted texts and parentheses are accepted as starts but add no code. A sign, an empty
    // text or a lone comment is a syntax error, and a literal of 17 digits is refused for its
    // precision.
    const row rows[] = {
        {u"name", true, localReturnStateOk},
        {u"'s'", true, localReturnStateOk},
        {u"\"s\"", true, localReturnStateOk},
        {u"(1)", true, localReturnStateOk},
        {u"Имя", true, localReturnStateOk},
        {u"-5", false, localReturnStateSyntax},
        {u"+5", false, localReturnStateSyntax},
        {u"", false, localReturnStateSyntax},
        {u"  // only a comment", false, localReturnStateSyntax},
        {u"12345678901234567", false, localReturnStatePrecision},
    };
    for (const row& r : rows) {
        localByteCode code;
        localReturnStateType state = localReturnStateOk;
        unsigned pos = 0;
        EXPECT_EQ(localInterpretatorUTF8::scanStringGetExpressionByteCode(state, r.text, pos, code), r.ok)
            << u8(r.text);
        EXPECT_EQ(state, r.state) << u8(r.text);
        // This holds for accepted and refused starts alike: a refused one must not leave half of
        // an entry behind.
        EXPECT_TRUE(code.code.empty() && code.data.empty()) << u8(r.text);
    }
}

TEST(localByteCodeDeathTest, badDataIndexStops)
{
    localByteCode code;
    // The statement runs in a child process that has to end with exit code 1. The empty pattern
    // accepts whatever it writes to the error output.
    EXPECT_EXIT(code.dataGetPointer(0), testing::ExitedWithCode(1), "");
}
