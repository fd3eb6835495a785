// The expression table: texts evaluated in a fresh context (a child of a child of the global
// context) with their value or return state; then check mode, positions and messages.
#include "support/test_expressionsSupport.h"
#include <gtest/gtest.h>

using namespace expressionTest;

namespace {

// parent: P = 1, X = 100;  child: X = 5, S = "abc", T = TRUE, F = FALSE, names that start like
// letter operators, L = VALUELIST (10 "a", "z" "b"), TB = VALUETABLE (NAME: "Ann"),
// C = the parent as a CONTEXT value.
class Expressions : public ::testing::Test {
protected:
    // Both contexts are owned by the fixture and rebuilt for each test, so variables set by one
    // test do not reach the next. global() stays outside this ownership: it is the parent's parent
    // and is not deleted here.
    localContextUTF8* parent = nullptr;
    localContextUTF8* context = nullptr;

    void SetUp() override
    {
        parent = new localContextUTF8(global());
        context = new localContextUTF8(parent);
        parent->varSetValueNum(u"P", 1);
        parent->varSetValueNum(u"X", 100);
        // Creates X in the child itself, so that it hides the parent's X instead of replacing it.
        // Later tables rely on both values: X reads 5 in the child, while C.X and X evaluated in
        // the parent read 100.
        context->varCreateInThisContext(u"X")->value->setVal(5.0);
        context->varSetValueWStr(u"S", u"abc");
        assign(context, u"T", "TRUE");
        assign(context, u"F", "FALSE");
        // These names begin with the letter operators NOT, НЕ, И, OR and AND. If the reader
        // matched a prefix of a word instead of the whole word, NOTE + 1 would be cut into NOT and
        // E; with whole words it is 3 + 1 = 4.
        for (const char16_t* name : {u"NOTE", u"НЕДЕЛЯ", u"ИВАН", u"ORDER", u"ANDY", u"НЕТ"})
            context->varSetValueNum(name, 3);
        localValueDescription list = objectCreate(context, u"VALUELIST");
        context->varSetValue(u"L", &list);
        // The method is run through an assignment just for its effect on L; DUMMY receives the
        // result and no test reads it. After the two calls L.SIZE() is 2, and VALUEGET, counting
        // from 1, returns the first arguments: 10, then "z".
        assign(context, u"DUMMY", "L.VALUEADD(10, \"a\")");
        assign(context, u"DUMMY", "L.VALUEADD(\"z\", \"b\")");
        localValueDescription table = objectCreate(context, u"VALUETABLE");
        context->varSetValue(u"TB", &table);
        assign(context, u"DUMMY", "TB.COLUMNADD(\"NAME\")");
        assign(context, u"DUMMY", "TB.ROWADD()");
        assign(context, u"DUMMY", "TB.VALUESET(1, 1, \"Ann\")");
        // TB.NAME in the method table names a column but no row, so a row has to be chosen
        // beforehand. The row must exist and hold its value first, hence the order column, row,
        // value, choice.
        assign(context, u"DUMMY", "TB.ROWACTUALSET(1)");
        // CONTEXTGET() is evaluated in the parent, so PC stands for the parent. The child then
        // finds PC by name through its parent and keeps it as C. Evaluated in the child, the call
        // would give the child, and C.X would be 5 instead of 100.
        assign(parent, u"PC", "CONTEXTGET()");
        assign(context, u"C", "PC");
    }

    void TearDown() override
    {
        // The child goes first, because it was built on a pointer to the parent and its C also
        // refers to the parent.
        delete context;
        delete parent;
    }
};

struct expressionCase {
    const char* text;
    // The result as evaluate() shows it: a plain number, a string in double quotes, TRUE or FALSE,
    // an object's type in angle brackets, or "state N" when the evaluation fails with return state
    // N.
    const char* expected;
};

// Runs the rows in order in one shared context, so a row that changed a variable would affect
// those after it. EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed text
// tells which row failed.
void runTable(const expressionCase* begin, const expressionCase* end, localContextUTF8* context)
{
    for (const expressionCase* c = begin; c != end; ++c)
        EXPECT_EQ(evaluate(c->text, context).shown, c->expected) << c->text;
}

// Works only where `context` is in scope, as in the fixture's tests, and needs a real array, since
// std::begin and std::end take the bounds from its type. A new row therefore needs no count to be
// updated.
#define RUN_TABLE(cases) runTable(std::begin(cases), std::end(cases), context)

// Operators do not share levels as they do in C: + binds tighter than -, and * tighter than / and
// %. So 10 - 2 + 3 is 10 - 5 = 5, 8 / 2 * 2 is 8 / 4 = 2 and 7 % 3 * 2 is 7 % 6 = 1. Repeats of
// one operator go left to right: 8 / 4 / 2 is 1.
TEST_F(Expressions, PrecedenceIsTheOperatorNumber)
{
    // The comparison = binds tighter than +, so x + 1 = 6 adds the boolean 1 = 6 to a number and
    // ends in state 50. OR in turn binds tighter than =, so x = 1 OR x = 5 first tries 1 OR x on
    // two numbers, state 16. With < and > around AND no brackets are needed.
    const expressionCase cases[] = {
        {"2 + 3 * 4", "14"},
        {"2 * 3 + 4", "10"},
        {"10 - 2 + 3", "5"},
        {"8 / 2 * 2", "2"},
        {"7 % 3 * 2", "1"},
        {"2 * 3 % 4", "2"},
        {"8 / 4 / 2", "1"},
        {"10 - 4 - 3", "3"},
        {"(10 - 2) + 3", "11"},
        {"1.5 + .5", "2"},
        {"x * 2", "10"},
        {"x + 1 = 6", "state 50"},
        {"(x + 1) = 6", "TRUE"},
        {"x > 1 AND x < 9", "TRUE"},
        {"x = 1 OR x = 5", "state 16"},
        {"(x = 1) OR (x = 5)", "TRUE"},
        {"2*3+4 // comment", "10"},
        {"1 +\n 2", "3"},
    };
    RUN_TABLE(cases);
}

// A prefix is accepted just at the start of an expression, a bracket or an argument, and applies
// to that one operand: -x + 1 is -5 + 1 = -4, not -(5 + 1), and NOT T AND F is (NOT T) AND F.
// After a binary operator or another prefix it is a syntax error, state 37, so a negative right
// operand has to be bracketed.
TEST_F(Expressions, PrefixesBindToTheFirstOperandOnly)
{
    // The operand's type must fit the prefix: minus takes numbers and NOT takes booleans,
    // otherwise the state is 50. A bracket ends the word as a space does, so not(F) is the
    // operator.
    const expressionCase cases[] = {
        {"-2 * 3", "-6"},
        {"- (2 + 3)", "-5"},
        {"2 * -3", "state 37"},
        {"-x + 1", "-4"},
        {"!T", "FALSE"},
        {"NOT TRUE", "FALSE"},
        {"not(F)", "TRUE"},
        {"НЕ ложь", "TRUE"},
        {"NOT T AND F", "FALSE"},
        {"NOT 1", "state 50"},
        {"-T", "state 50"},
        {"-\"a\"", "state 50"},
        {"- -1", "state 37"},
        // letter prefixes are whole words
        {"NOTE + 1", "4"},
        {"неделя", "3"},
        {"Нет", "3"},
    };
    RUN_TABLE(cases);
}

// The question mark takes the single operand before it, ahead of + and >. So 1 + T ? 2 : 3 is 1 +
// 2 = 3, and x > 3 ? "big" : "small" compares x with the string "big", state 50. A compound
// condition needs brackets.
TEST_F(Expressions, Conditional)
{
    // The branch not taken is read for syntax but not computed: F ? NOSUCH : 7 gives 7 although
    // NOSUCH alone is state 10, while T ? 1 : (2 still fails with state 41. As conditions, the
    // number 0 and the string "yes" both choose the second branch.
    const expressionCase cases[] = {
        {"(1 > 0) ? 5 : 6", "5"},
        {"0 ? 5 : 6", "6"},
        {"1 ? 5 6", "state 38"},
        {"1 + T ? 2 : 3", "3"},
        {"F ? NOSUCH : 7", "7"},
        {"T ? 7 : NOSUCH(1)", "7"},
        {"T ? 1 : (2", "state 41"},
        {"\"yes\" ? 1 : 2", "2"},
        {"T ? F ? 1 : 2 : 3", "2"},
        {"x > 3 ? \"big\" : \"small\"", "state 50"},
        {"(x > 3) ? \"big\" : \"small\"", "\"big\""},
    };
    RUN_TABLE(cases);
}

// Two kinds of type error are kept apart. State 16 means the operator is not defined for the left
// operand's type, as in "a" - "b", T < F or 1 AND 1. State 50 means the right operand has another
// type than the left, as in "1" = 1; nothing is converted.
TEST_F(Expressions, StringsComparisonsAndBooleans)
{
    // Strings are compared by character code, so "B" (66) is less than "a" (97), and a string that
    // is the beginning of another is the smaller one.
    const expressionCase cases[] = {
        {"\"a\" + \"b\"", "\"ab\""},
        {"'a' + \"b\" + S", "\"ababc\""},
        {"\"a\" - \"b\"", "state 16"},
        {"\"b\" > \"a\"", "TRUE"},
        {"\"B\" > \"a\"", "FALSE"},
        {"\"1\" = 1", "state 50"},
        {"S = \"abc\"", "TRUE"},
        {"S <> \"abc\"", "FALSE"},
        {"\"ab\" <= \"abc\"", "TRUE"},
        {"\"abc", "state 37"},
        {"TRUE AND FALSE", "FALSE"},
        {"T OR F", "TRUE"},
        {"T = F", "FALSE"},
        {"T <> F", "TRUE"},
        {"T < F", "state 16"},
        {"T + T", "state 16"},
        {"1 AND 1", "state 16"},
        {"true", "TRUE"},
        {"Истина", "TRUE"},
        {"ЛОЖЬ И T", "FALSE"},
        {"F ИЛИ T", "TRUE"},
        {"2 >= 2", "TRUE"},
        {"2 < 1", "FALSE"},
    };
    RUN_TABLE(cases);
}

// The left operand decides which error is reported: L + 1 is state 16, because an object has no
// operators, not even =, while 1 + L is state 50, a number meeting another type.
TEST_F(Expressions, ArithmeticAndTypeErrors)
{
    // The remainder works on whole parts: 7.9 % 3 is 7 % 3 = 1, and 7 % 0.5 becomes 7 % 0, hence
    // the division state 21, although 7 / 0.5 is a plain 14. The sign follows the left operand. A
    // literal of 17 digits is refused with state 36; the 16-digit ones further down are accepted.
    const expressionCase cases[] = {
        {"7 / 0", "state 21"},
        {"7 % 0", "state 21"},
        {"7 % 0.5", "state 21"},
        {"7 / 0.5", "14"},
        {"7.9 % 3", "1"},
        {"-7 % 3", "-1"},
        {"x + \"a\"", "state 50"},
        {"x + T", "state 50"},
        {"L + 1", "state 16"},
        {"1 + L", "state 50"},
        {"L = L", "state 16"},
        {"12345678901234567", "state 36"},
        {"1 + 12345678901234567", "state 36"},
    };
    RUN_TABLE(cases);
}

// The remainder truncates both operands toward zero; only values whose truncation fits a
// 64-bit integer are taken (-2^63 is, 2^63 is not).
TEST_F(Expressions, RemainderTruncatesWithinTheIntegerRange)
{
    // 1024 to the sixth power times 8 is 2^60 * 2^3 = 2^63, written as a product because so long a
    // literal is refused. As 8 leaves 1 when divided by 7, so does 2^63, and -2^63 % 7 is -1.
    // Doubles just below 2^63 are 1024 apart and those above it 2048 apart, so 2^63 - 1024 is the
    // largest accepted value, and subtracting 4096 from -2^63 really leaves the range.
    const expressionCase cases[] = {
        {"-7.5 % 2", "-1"},
        {"7 % (0 - 2.9)", "1"},
        {"-0.5 % 3", "0"},
        {"(0 - 1024 * 1024 * 1024 * 1024 * 1024 * 1024 * 8) % 7", "-1"},
        {"(1024 * 1024 * 1024 * 1024 * 1024 * 1024 * 8) % 7", "state 32"},
        {"(0 - 1024 * 1024 * 1024 * 1024 * 1024 * 1024 * 8 - 4096) % 7", "state 32"},
        {"7 % (1024 * 1024 * 1024 * 1024 * 1024 * 1024 * 8 - 1024)", "7"},
    };
    RUN_TABLE(cases);
}

// Comparisons of numbers as IEEE has them: a NaN (made from infinities) equals nothing and
// differs from everything.
TEST_F(Expressions, ComparisonsWithANaNHoldOnlyForNotEqual)
{
    // Twenty factors of 1e15 make 1e300, which a double still holds; one more gives 1e315, above
    // the maximum of about 1.8e308, so the product becomes infinity. Infinity minus infinity is
    // the NaN of the first six rows. The last two rows show that infinity itself compares
    // normally: it is greater than 1 and equal to itself.
    const expressionCase cases[] = {
        {"((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000)) = ((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000))", "FALSE"},
        {"((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000)) <> ((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000))", "TRUE"},
        {"((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000)) < 1", "FALSE"},
        {"((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000)) >= 1", "FALSE"},
        {"1 <= ((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000))", "FALSE"},
        {"1 > ((1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) - (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000))", "FALSE"},
        {"(1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) > 1", "TRUE"},
        {"(1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000) = (1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000 * 1000000000000000)", "TRUE"},
    };
    RUN_TABLE(cases);
}

// Arguments may be separated by a comma or just by space, so ABS(1 2) passes two arguments and
// fails on their number, state 31, not on syntax. An empty place beside a comma is state 37, but
// text that ends before the closing bracket is state 41, even right after a comma.
TEST_F(Expressions, CallsAndTheirArguments)
{
    // The opening bracket must touch the name; with a space between them ABS is no longer read as
    // a call. An error inside an argument is passed on with its own state: ABS(NOSUCH) is 10 and
    // ABS(1 / 0) is 21, not the parameter type error 33.
    const expressionCase cases[] = {
        {"ABS(-2.5)", "2.5"},        {"abs(0 - 2)", "2"},           {"ABS(ABS(-1) - 3)", "2"},
        {"MAX(1 3 2)", "3"},         {"ABS(1 2)", "state 31"},      {"ABS()", "state 31"},
        {"ABS(\"a\")", "state 33"},  {"ABS(1,)", "state 37"},       {"ABS(,1)", "state 37"},
        {"ABS(1,,2)", "state 37"},   {"ABS(1", "state 41"},         {"ABS(1,", "state 41"},
        {"ABS (1)", "state 8"},      {"NOSUCHFUNC(1)", "state 24"}, {"STRINGLEN(S) + 1", "4"},
        {"ABS(NOSUCH)", "state 10"}, {"ABS(1 / 0)", "state 21"},
    };
    RUN_TABLE(cases);
}

// The states tell what failed around the dot: 51 when the value before it is not an object, 27 for
// an unknown method, 10 for an unknown attribute or an unknown name before the dot.
TEST_F(Expressions, MethodCallsAndAttributeReads)
{
    // Through a CONTEXT value the variables, functions and constants of that context are reached:
    // C.P, C.ABS(-3), C.TRUE. An unknown call there gives the method state 27, not the 24 of a
    // plain NOSUCHFUNC(1).
    const expressionCase cases[] = {
        {"L.SIZE()", "2"},
        {"l.size() * 3", "6"},
        {"L.VALUEGET(1) * 2", "20"},
        {"L.VALUEGET(2) + \"!\"", "\"z!\""},
        {"L.NOSUCH()", "state 27"},
        {"C.NOSUCH()", "state 27"},
        {"C.VALUETOSTRING()", "state 27"},
        {"X.SIZE()", "state 51"},
        {"S.SIZE()", "state 51"},
        {"L", "<VALUELIST>"},
        {"TB.NAME", "\"Ann\""},
        {"TB.NAME + \"!\"", "\"Ann!\""},
        {"L.FOO", "state 10"},
        {"X.Y", "state 51"},
        {"S.LENGTH", "state 51"},
        {"C.P", "1"},
        {"C.X", "100"},
        {"C.NOSUCH", "state 10"},
        {"C.ABS(-3)", "3"},
        {"C.TRUE", "TRUE"},
        {"NOSUCH.X", "state 10"},
    };
    RUN_TABLE(cases);
}

TEST_F(Expressions, NamesResolveThroughParentContexts)
{
    // p + x takes 1 from the parent and 5 from the child, and the letter case of a name does not
    // matter. A dot must be followed by a name whether or not the value before it is an object, so
    // x. and L. are both syntax errors.
    const expressionCase cases[] = {
        {"P", "1"}, {"X", "5"}, {"p + x", "6"}, {"NOSUCH", "state 10"}, {"x.", "state 37"}, {"L.", "state 37"},
    };
    RUN_TABLE(cases);
    EXPECT_EQ(evaluate("X", parent).shown, "100");
    EXPECT_EQ(evaluate("S", parent).shown, "state 10"); // a parent does not see its children
}

TEST_F(Expressions, CharactersThatStartNothingAreSyntaxErrors)
{
    // Typographic quotes do not open a string, and a no-break space (bytes C2 A0) is not skipped
    // like a space. Its literal is split before the 1 because a hex escape takes in all hex digits
    // that follow, and \xA01 would be a different escape.
    const expressionCase cases[] = {
        {"", "state 37"},
        {"   ", "state 37"},
        {"1 +", "state 37"},
        {"@", "state 37"},
        {"“a”", "state 37"},
        {"\xC2\xA0"
         "1",
         "state 37"},
        {"1 + @", "state 37"},
        {"\x01", "state 37"},
        {")", "state 37"},
        {"(1", "state 41"},
        {"[1]", "state 37"},
        {"#", "state 37"},
        {"x + ;", "state 37"},
    };
    RUN_TABLE(cases);
}

struct positionCase {
    const char* text;
    // Offset from 0 of the first character that does not belong to the expression: 1 + 2 fills
    // offsets 0 to 4, so the position is 5.
    unsigned position;
};

// Text left over after a complete expression is not an error; the caller continues from the
// position. Blanks and a comment after the last operand are not consumed, so "1 // c" stops at 1.
TEST_F(Expressions, PositionStopsRightAfterTheExpression)
{
    // A number takes one decimal point, so 12.5.3 stops after 12.5. A doubled quote is not an
    // escape: 'It''s' ends at the second quote, offset 4. Иван and ANDY are not taken for the
    // operators И and AND, so reading stops right after x.
    const positionCase cases[] = {
        {"1 + 2  ;", 5}, {"x Иван", 1}, {"x ANDY", 1},   {"(1))", 3},   {"12.5.3", 4},
        {"'It''s'", 4},  {"X (1)", 1},  {"ABS(1) x", 6}, {"1 // c", 1}, {"x?1:2 ", 5},
    };
    for (const positionCase& c : cases) {
        const outcome o = evaluate(c.text, context);
        EXPECT_TRUE(o.ok) << c.text;
        EXPECT_EQ(o.position, c.position) << c.text;
    }
}

// The third argument of evaluate() switches to check mode, which needs no context, hence the null
// pointer and a plain TEST without the fixture.
TEST(ExpressionsCheckMode, ReadsEverythingAndComputesNothing)
{
    // Names, calls and binary operations stand for the number 1, so 7 / 0 gives 1 instead of state
    // 21 and unknown names pass. A prefix leaves its operand as it is: -"a" is still "a". Syntax
    // errors and the literal length limit are reported as in a normal run.
    const expressionCase cases[] = {
        {"NOSUCH + f(1, 2) * a.b.c(d)", "1"},
        {"\"a\" - 2", "1"},
        {"7 / 0", "1"},
        {"-\"a\"", "\"a\""},
        {"NOT 1", "1"},
        {"0 ? x : y", "1"},
        {"1 +", "state 37"},
        {"\"abc", "state 37"},
        {"f(1,)", "state 37"},
        {"(1", "state 41"},
        {"f(1", "state 41"},
        {"1 ? 2 3", "state 38"},
        {"@", "state 37"},
        {"note", "1"},
        {"12345678901234567", "state 36"},
        {"x.", "state 37"},
    };
    for (const expressionCase& c : cases) EXPECT_EQ(evaluate(c.text, nullptr, true).shown, c.expected) << c.text;
}

TEST_F(Expressions, MessagesOfFailingReads)
{
    struct messageCase {
        const char* text;
        const char* printed; // a part of what is written
    };
    // The fragments that reach "line: " stop there, because the number printed next follows the
    // interpreter's source lines. Positions count from 0: in ABS(1,) the missing parameter is
    // noticed at the closing bracket, offset 6. ABS("a") has two rows to check two parts of the
    // same output.
    const messageCase cases[] = {
        {"\"abc", "ОШИБКА при сборке СТРОКОВОЙ костанты . Ожидается символ '\"'\n"},
        {"ABS(1,)", "Error scanStringGetNameTokenAndEvaluete() ожидается  параметр в позиции 6\n"},
        {"ABS(1", "ожидается  ')' в позиции 5 func: scanStringGetNameTokenAndEvaluete file: "
                  "../lib/localInterpretatorUTF8 line: "},
        {"X.SIZE()", "ERROR в scanStringGetNameTokenAndEvaluete() (variable [SIZE] is not OBJECT ) position: 7 func: "},
        {"ABS(\"a\")", "\n>> ABS() in pos :7( line:1, pos: 7) func: scanStringGetNameTokenAndEvaluete"},
        {"ABS(\"a\")", "ERROR!!! Неверный тип параметра (-ов)! scanStringGetNameTokenAndEvaluete file: "
                       "../lib/localInterpretatorUTF8 line: "},
        {"L + 1", "Не могу выполниить операцию номер [2]"},
    };
    for (const messageCase& c : cases) {
        const outcome o = evaluate(c.text, context);
        EXPECT_FALSE(o.ok) << c.text;
        EXPECT_NE(o.printed.find(c.printed), std::string::npos) << c.text << "\n" << o.printed;
    }
    EXPECT_EQ(evaluate("NOSUCH + 1", context).printed, ""); // an unknown name prints nothing here
}

// Calls run while reading goes on: a call before a syntax error still happens, and its
// output comes before the error's message.
TEST_F(Expressions, OutputKeepsTheOrderOfReading)
{
    // The call on the left runs as soon as it is read, before the open bracket on the right is
    // found to lack its end. That error adds no text of its own here.
    const outcome o = evaluate("MESSAGE(\"first\") + (2", context);
    EXPECT_EQ(o.shown, "state 41");
    EXPECT_EQ(o.printed, "first\n");
    // The quote before c opens a string that is not closed, so the arguments of the second MESSAGE
    // fail and it does not run: "b" is not printed.
    const outcome p = evaluate("MESSAGE(\"a\") + MESSAGE(\"b\" + \"c) + 1", context);
    EXPECT_EQ(p.shown, "state 37");
    EXPECT_EQ(p.printed, "a\nОШИБКА при сборке СТРОКОВОЙ костанты . Ожидается символ '\"'\n");
    // MESSAGE(3) stands in the branch not taken; it is read without being run, so its output is
    // missing.
    const outcome q = evaluate("MESSAGE(1) ? MESSAGE(2) : MESSAGE(3)", context); // number 1 is true
    EXPECT_EQ(q.printed, "1\n2\n");
}

TEST_F(Expressions, NestingHasALimit)
{
    // The lengths below are taken from the limit, so the test follows a change of the constant. It
    // tries twice the limit and half of it and leaves the exact edge open.
    const unsigned limit = localInterpretatorUTF8::expressionDepthLimit;
    std::string deep(limit * 2, '(');
    // The brackets are balanced, so depth is the one reason left to fail; a missing bracket would
    // give state 41 instead.
    deep += "1" + std::string(limit * 2, ')');
    const outcome o = evaluate(deep, context);
    EXPECT_EQ(o.shown, "state 16");
    EXPECT_NE(o.printed.find(std::to_string(limit)), std::string::npos) << o.printed;

    std::string fits(limit / 2, '(');
    fits += "1" + std::string(limit / 2, ')');
    EXPECT_EQ(evaluate(fits, context).shown, "1");

    // Nested calls have to count toward the limit like brackets, in check mode too, since that
    // mode reads the same nesting.
    std::string calls;
    for (unsigned i = 0; i < limit * 2; ++i) calls += "ABS(";
    calls += "-1" + std::string(limit * 2, ')');
    EXPECT_EQ(evaluate(calls, context).shown, "state 16");
    EXPECT_EQ(evaluate(calls, nullptr, true).shown, "state 16");
}

TEST_F(Expressions, ResultsLeaveNoPoolSlotsTaken)
{
    // Taken after SetUp, so the slots held by the fixture's own variables are part of the base
    // count. It is not renewed inside the loop: if a text kept a slot, the texts after it would
    // fail as well, and the first one reported is the cause.
    const size_t before = localMemoryManager::slotsUsedCount();
    // The texts mix successes with failures at different stages: in an argument, in an operator,
    // on a value that is not an object, at a missing bracket, and after a call that has already
    // run. Values made before the error must be released on those paths too.
    for (const char* text : {"ABS(1) + L.SIZE()", "ABS(1,)", "L + 1", "X.SIZE()", "T ? MAX(1, 2) : 3", "(1", "C.X",
                             "MESSAGE(1) + (2", "ABS(1 / 0)"}) {
        testing::internal::CaptureStdout();
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        // The interpreter is called directly to make the ownership visible. A result that is not
        // null carries one link belonging to the caller, which has to give it back before the
        // slots are counted; after a failure the pointer may still be null.
        localValueDescription* result = nullptr;
        localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, u16(text), position, result, context, false);
        testing::internal::GetCapturedStdout();
        if (result != nullptr) result->linkCounterDec();
        EXPECT_EQ(localMemoryManager::slotsUsedCount(), before) << text;
    }
}

TEST(ExpressionsOperators, BinaryOperatorReplacesTheLeftOperand)
{
    localValueDescription left, right;
    left.setVal(7.0);
    right.setVal(2.0);
    localReturnStateType state = localReturnStateOk;
    // The left operand is passed both as the place for the result and as an input, so the operator
    // must read it before writing: 7 % 2 leaves 1 in left.
    EXPECT_TRUE(localInterpretatorUTF8::binaryOperationByEnumEvaluate(state, left, localPossibleBinaryOperationMOD,
                                                                      left, right));
    EXPECT_EQ(left.num, 1);
    left.setVal(1e300);
    EXPECT_FALSE(localInterpretatorUTF8::binaryOperationByEnumEvaluate(state, left, localPossibleBinaryOperationMOD,
                                                                       left, right));
    EXPECT_EQ(state, localReturnStateArgValue); // out of the 64-bit range
    // As a double, 9223372036854775807.0 rounds to 2^63, and taking 1 more away rounds back, so
    // left is exactly -2^63, the lowest accepted value.
    left.setVal(-9223372036854775807.0 - 1);
    // Dividing the lowest 64-bit integer by -1 gives 2^63, which does not fit, so the plain C++
    // remainder is undefined for this pair and needs its own handling. The mathematical remainder
    // is 0. The state still holds the previous error, so success is judged by the return value.
    right.setVal(-1.0);
    EXPECT_TRUE(localInterpretatorUTF8::binaryOperationByEnumEvaluate(state, left, localPossibleBinaryOperationMOD,
                                                                      left, right));
    EXPECT_EQ(left.num, 0);
}

TEST(ExpressionsOperators, UnknownOperatorsAreCodeErrors)
{
    localValueDescription value;
    value.setVal(1.0);
    localReturnStateType state = localReturnStateOk;
    testing::internal::CaptureStdout();
    // The value 9 is cast past the type check to reach the branch for an operator that is not
    // handled. It must return false, set the code error state and print the number, so that the
    // wrong value can be traced.
    EXPECT_FALSE(localInterpretatorUTF8::unaryOperationByEnumEvaluate(
        state, value, static_cast<localPossibleUnaryOperation>(9), value));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Не могу выполниить операцию номер [9]"), std::string::npos);
    EXPECT_EQ(state, localReturnStateCodeError);
}

} // namespace
