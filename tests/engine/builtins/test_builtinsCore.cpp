// Built-in dispatch and the core built-ins: numbers, STRING, STRINGLEN, MESSAGE, CONTEXTGET.
#include "base/localStd.h"
#include "engine/builtins/builtins.h"
#include "support/test_expressionsSupport.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

using namespace expressionTest;

namespace {

// Each test gets a new context built on global(), with a value list in the variable L. Variables
// that a test sets in its context are therefore not carried over to the next one.
class BuiltinsCore : public ::testing::Test {
protected:
    localContextUTF8* context = nullptr;
    void SetUp() override
    {
        // The context comes first because objectCreate needs it to make the list.
        context = new localContextUTF8(global());
        localValueDescription list = objectCreate(context, u"VALUELIST");
        context->varSetValue(u"L", &list);
    }
    void TearDown() override { delete context; }

    void runTable(std::initializer_list<std::pair<const char*, const char*>> cases)
    {
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the
        // expression is printed to identify the row. All rows share the context, so a row that set
        // something would affect those after it.
        for (const auto& c : cases) EXPECT_EQ(evaluate(c.first, context).shown, c.second) << c.first;
    }
};

// In these rows state 31 answers a wrong number of arguments, 33 a wrong type and 32 a number
// outside the accepted range.
TEST_F(BuiltinsCore, Numbers)
{
    // INT cuts towards zero, so -2.7 gives -2, and the result must fit 32 signed bits:
    // 2147483647.5 still does, 3000000000 does not. ROUND takes halves away from zero, and
    // negative digits round left of the point: 1250 with -2 is 12.5 hundreds, so 13 hundreds,
    // 1300. The long fractions are the nearest doubles to 1.23 and 1.3, shown in full.
    runTable({
        {"ABS(-2.5)", "2.5"},
        {"ABS(2)", "2"},
        {"ABS(TRUE)", "state 33"},
        {"INT(-2.7)", "-2"},
        {"INT(2.7)", "2"},
        {"ЦЕЛ(1.5)", "1"},
        {"INT(2147483647.5)", "2147483647"},
        {"INT(3000000000)", "state 32"},
        {"INT(-2147483649)", "state 32"},
        {"INT(\"1\")", "state 33"},
        {"ROUND(2.5)", "3"},
        {"ROUND(-2.5)", "-3"},
        {"ROUND(1.2345, 2)", "1.2299999999999999822"},
        {"ROUND(1250, -2)", "1300"},
        {"ОКР(1.26, 1, \"unused\")", "1.3000000000000000444"},
        {"ROUND(1.5, \"x\")", "2"},
        {"ROUND()", "state 31"},
        {"ROUND(1, 2, 3, 4)", "state 31"},
        {"ROUND(\"1\")", "state 33"},
        {"SQRT(16)", "4"},
        {"SQRT(0)", "0"},
        {"SQRT(-1)", "state 32"},
        {"КОРЕНЬКВАДРАТНЫЙ(2.25)", "1.5"},
        {"PI()", "3.141592653589793116"},
        {"PI(1)", "state 31"},
        {"RAND(1)", "state 31"},
    });
}

TEST_F(BuiltinsCore, ChoosingValues)
{
    // MAX and MIN compare only values of one type. A single argument comes back whatever its type,
    // so MAX(L) works while MAX(L, L) is a type error. IIF wants a real boolean, not 1. NUMBER
    // reads the number a text starts with, so "  12.5abc" gives 12.5 and "abc" gives 0 without an
    // error.
    runTable({
        {"MAX(1, 3, 2)", "3"},          {"MIN(2, 1, 3)", "1"},
        {"MAX(\"b\", \"a\")", "\"b\""}, {"МИН(\"b\", \"a\")", "\"a\""},
        {"MAX(1, \"a\")", "state 33"},  {"MIN(TRUE, FALSE)", "FALSE"},
        {"МАКС(FALSE, TRUE)", "TRUE"},  {"MAX()", "state 31"},
        {"MAX(L)", "<VALUELIST>"},      {"MAX(L, L)", "state 33"},
        {"MAX(\"x\")", "\"x\""},        {"IIF(1, 2, 3)", "state 33"},
        {"IIF(TRUE, 2, 3)", "2"},       {"IIF(FALSE, 2, \"x\")", "\"x\""},
        {"IIF(TRUE, 1)", "state 31"},   {"NUMBER(\"  12.5abc\")", "12.5"},
        {"NUMBER(\"abc\")", "0"},       {"NUMBER(TRUE)", "1"},
        {"NUMBER(FALSE)", "0"},         {"ЧИСЛО(\"1e3\")", "1000"},
        {"NUMBER(\"\")", "0"},          {"NUMBER(7)", "7"},
        {"NUMBER(L)", "state 33"},      {"NUMBER()", "state 31"},
    });
}

TEST_F(BuiltinsCore, RandIsScaledByRandMax)
{
    // The same seed is set twice so that the built-in draws the very number the test drew first.
    // Another rand() call between the second srand and the evaluation would break the match.
    std::srand(7);
    const double expected = static_cast<double>(std::rand()) / RAND_MAX;
    std::srand(7);
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    localValueDescription* result = nullptr;
    // The evaluator is called directly because the check below compares the double itself, not its
    // shown text.
    ASSERT_TRUE(localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, u"СЛУЧАЙНОЕЧИСЛО()", position, result,
                                                                           context, false));
    EXPECT_EQ(result->num, expected);
    EXPECT_GE(result->num, 0);
    EXPECT_LE(result->num, 1);
    // The direct call leaves the result with the caller, which must give up its link.
    result->linkCounterDec();
}

TEST_F(BuiltinsCore, StringAndStringLen)
{
    // STRINGLEN counts characters, not bytes: "ёж" takes four bytes in UTF-8 and gives 2. STRING
    // converts other types, whereas STRINGLEN refuses a number instead of converting it.
    runTable({
        {"STRING(1.5)", "\"1.5\""},
        {"STRING(TRUE)", "\"ИСТИНА\""},
        {"СТРОКА(\"x\")", "\"x\""},
        {"STRING(1, 2)", "state 31"},
        {"STRING()", "state 31"},
        {"STRINGLEN(\"abc\")", "3"},
        {"STRINGLEN(\"\")", "0"},
        {"СТРОКАДЛИНА(\"ёж\")", "2"},
        {"STRINGLEN(1)", "state 33"},
        {"STRINGLEN()", "state 31"},
    });
}

TEST_F(BuiltinsCore, MessageWritesALine)
{
    outcome o = evaluate("MESSAGE(\"hi\")", context);
    EXPECT_EQ(o.shown, "1");
    EXPECT_EQ(o.printed, "hi\n");
    o = evaluate("СООБЩИТЬ(1 = 1)", context);
    // Only the first line is compared. Without a newline, find gives npos, npos + 1 wraps to 0,
    // and the empty text fails the check.
    EXPECT_EQ(o.printed.substr(0, o.printed.find('\n') + 1), "ИСТИНА\n");
    o = evaluate("MESSAGE(1, 2)", context);
    EXPECT_EQ(o.shown, "state 31");
    EXPECT_EQ(o.printed.rfind("\n>> MESSAGE() in ", 0), 0u) << o.printed; // only the evaluator's report
}

TEST_F(BuiltinsCore, DeclaredNamesWithoutImplementationAnswer27)
{
    // A declared name with nothing behind it answers 27, a name that is not known at all 24.
    // V1ALUETOSTRING belongs to the second group as a plain call, though it works on a context
    // value.
    runTable({{"USERDIR()", "state 27"},
              {"ПОЛЬЗОВАТЕЛЬКАТАЛОГ()", "state 27"},
              {"NOSUCH()", "state 24"},
              {"V1ALUETOSTRING()", "state 24"}});
}

TEST_F(BuiltinsCore, DispatchWithoutArgumentVectorIsState16)
{
    localReturnStateType state = localReturnStateOk;
    void* object = context;
    localValueDescription* result = nullptr;
    // Even a failed dispatch must hand back a result, which starts as null here, and the caller
    // has to release it.
    EXPECT_FALSE(localContextUTF8::classImplementationMethodFunction(state, context, object, u"abs", nullptr, result));
    EXPECT_EQ(state, localReturnStateCodeError);
    ASSERT_NE(result, nullptr);
    result->linkCounterDec();
}

TEST_F(BuiltinsCore, ContextGetAndItsHiddenText)
{
    assign(context, u"C", "CONTEXTGET()");
    EXPECT_EQ(evaluate("VALUETYPEASSTRING(C)", context).shown, "\"КОНТЕКСТ\"");
    const outcome o = evaluate("C.V1ALUETOSTRING()", context);
    // The expected address is formatted by a stream from the same pointer, as its text differs
    // from run to run.
    std::ostringstream address;
    address << static_cast<const void*>(context);
    EXPECT_EQ(o.shown, "\"localClassForTest::classImplementationMethodFunction объект класса [КОНТЕКСТ] по адресу [" +
                           address.str() + "]\"");
    EXPECT_EQ(evaluate("C.З1НАЧЕНИЕВСТРОКУ(1)", context).shown, "state 31");
    EXPECT_EQ(evaluate("CONTEXTGET(1)", context).shown, "state 31");
    // X is unknown on the context until it is set. After that C.X reads the variable and C.MAX
    // calls a built-in through the same dot: 3 + 2 gives 5.
    EXPECT_EQ(evaluate("C.X", context).shown, "state 10");
    context->varSetValueNum(u"X", 3);
    EXPECT_EQ(evaluate("C.X + C.MAX(1, 2)", context).shown, "5");
}

} // namespace

// The argument counts each registration declares (which the program check warns by) are the
// ones the built-in keeps: one argument fewer or more than declared is state 31, the fewest and
// the most declared are not (number arguments: built-ins taking texts stop at the type check).
TEST_F(BuiltinsCore, DeclaredArgumentCountsAreKept)
{
    const localBuiltinTable& table = localBuiltinTable::get();
    const std::string keptLog = localStd::logFileNameFull; // LOGWRITE(0) writes a line
    localStd::logFileNameFull = "/dev/null";
    size_t declared = 0;
    // The built-ins really run here with zeros as arguments, so a newly registered one that acts
    // on a plain number will do so during this test.
    for (const std::u16string& name : table.names()) {
        localBuiltinArity arity;
        ASSERT_TRUE(table.arityFind(name, arity)) << u8(name);
        ASSERT_LE(arity.least, arity.most) << u8(name);
        auto call = [&](size_t count) {               // straight to the function: some names no plain call reaches
            std::vector<localValueDescription*> args; // pool values holding the number 0, as calls pass them
            for (size_t i = 0; i < count; ++i) args.push_back(localMemoryManager::getUnusedValueValueDescription());
            localValueDescription* result = localMemoryManager::getUnusedValueValueDescription();
            localReturnStateType state = localReturnStateOk;
            void* object = context;
            // Some built-ins print; their text is captured and dropped to keep the test output
            // readable.
            testing::internal::CaptureStdout();
            const bool ok = table.find(name)(state, context, object, name, &args, result);
            testing::internal::GetCapturedStdout();
            for (localValueDescription* value : args) value->linkCounterDec();
            result->linkCounterDec();
            // A successful call counts as Ok whatever it left in state, so only failures are
            // compared by their state.
            return ok ? localReturnStateOk : state;
        };
        // With a least count of 0 there is no smaller call to try, and 0 - 1 would turn into a
        // huge size_t.
        if (arity.least > 0) {
            EXPECT_EQ(call(arity.least - 1), localReturnStateArgCount) << u8(name);
        }
        if (arity.most != localBuiltinArity::any) {
            EXPECT_EQ(call(arity.most + 1), localReturnStateArgCount) << u8(name);
        }
        EXPECT_NE(call(arity.least), localReturnStateArgCount) << u8(name);
        // Without an upper limit, two more than the least stands in for the most: a least count of
        // 1 is tried with 3 arguments.
        EXPECT_NE(call(arity.most == localBuiltinArity::any ? arity.least + 2 : arity.most), localReturnStateArgCount)
            << u8(name);
        ++declared;
    }
    localStd::logFileNameFull = keptLog;
    // Guards against an empty or nearly empty table, with which the loop would pass without
    // checking much.
    EXPECT_GT(declared, 50u);
}
