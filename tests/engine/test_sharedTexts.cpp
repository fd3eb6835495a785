// Texts held once: assignment, calls, lists and tables share a text's buffer, and a text
// changed afterwards changes only where it was changed, on the shortcuts and the general way.
#include "support/shellTestSupport.h"

#include "engine/localExpressionParsed.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using namespace shellTest;

namespace {

// Runs small programs that copy a text from one holder to another and then change one side, and
// compares what they print with the values each side should keep. The table test does this twice,
// with the evaluator's shortcuts on and off, because both ways must print the same. The last test
// looks below the output: it compares buffer addresses in the context, which shows sharing that
// printed text cannot. Both put longText in front of the program, so b holds 2 to the power 13, or
// 8192, characters.
struct textCase {
    const char* title;
    const char* program;
    const char* output;
};

// Every program builds a long text too, so the long-argument paths are taken as well.
const char* const longText = "b = 'a'; FOR i = 1 TO 13 DO b = b + b; ENDDO; ";

// In the case of g, the assignment to s inside the function changes the caller's s, so the
// argument must keep the old text: g returns "x|xy" and s is then "xy". Appending one x to b makes
// 8193 characters, which is also where STRINGPARTFIND finds it; p, still without an x, gives 0.
const textCase textCases[] = {
    {"assignment, then each side changed", "s = 'abc'; p = s; p = p + 'd'; s = s + 'e'; ? s; ? p;", "abce\nabcd\n"},
    {"an append to a text another variable shares", "s = 'abc'; p = s; s = s + s; ? p; ? s;", "abc\nabcabc\n"},
    {"a prepend", "s = 'abc'; p = s; s = 'x' + s; ? p; ? s;", "abc\nxabc\n"},
    {"an argument changed inside the function",
     "FUNCTION f(a) a = a + '!'; RETURN a; ENDFUNCTION; s = 'x'; r = f(s); ? s; ? r;", "x\nx!\n"},
    {"the caller's variable changed while the function holds its argument",
     "FUNCTION g(a) s = s + 'y'; RETURN a + '|' + s; ENDFUNCTION; s = 'x'; ? g(s); ? s;", "x|xy\nxy\n"},
    {"a returned text changed by the caller",
     "FUNCTION h() RETURN k; ENDFUNCTION; k = 'kept'; r = h(); r = r + '!'; ? k; ? r;", "kept\nkept!\n"},
    {"a list's elements, with and without presentation",
     "l = CREATEOBJECT('VALUELIST'); s = 'ab'; l.VALUEADD(s); l.VALUEADD(s, 'k'); s = s + 'c'; "
     "t = l.VALUEGET(1); t = t + 'z'; u = l.VALUEGET(2); u = u + 'y'; "
     "? l.VALUEGET(1); ? l.VALUEGET(2); ? t; ? u; ? s;",
     "ab\nab\nabz\naby\nabc\n"},
    {"a list's element replaced",
     "l = CREATEOBJECT('VALUELIST'); s = 'one'; l.VALUEADD(s); l.VALUESET(1, s + '!'); ? l.VALUEGET(1); ? s;",
     "one!\none\n"},
    {"a table's cell",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = t.ROWADD(); s = 'q'; t.VALUESET(r, 1, s); "
     "s = s + 'w'; v = t.VALUEGET(r, 1); v = v + 'e'; ? t.VALUEGET(r, 1); ? v; ? s;",
     "q\nqe\nqw\n"},
    {"long texts read by the built-ins in any argument",
     "p = b; b = b + 'x'; ? STRINGLEN(p); ? STRINGLEN(b); ? STRINGPARTFIND(b, 'x', 1); ? STRINGPARTFIND(p, 'x');"
     "? STRINGLEN(STRINGPARTLEFT(b, 5000)); ? STRINGPARTRIGHT(b, 2); ? b = p; ? b = (p + 'x');",
     "8192\n8193\n8193\n0\n5000\nax\nЛОЖЬ\nИСТИНА\n"},
    {"a long text in a list, then appended to",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(b); b = b + 'x'; ? STRINGLEN(l.VALUEGET(1)); ? STRINGLEN(b);",
     "8192\n8193\n"},
};

TEST(SharedTexts, ChangedOnlyWhereChanged)
{
    for (const bool fast : {true, false}) {
        // The switch is static and outlives this test, so its old value is put back after the
        // cases. The checks in the loop are EXPECT, which do not return early and so cannot skip
        // that step.
        const bool before = localExpression::fastPathsOn();
        localExpression::fastPathsSet(fast);
        for (const textCase& c : textCases) {
            SCOPED_TRACE(std::string(c.title) + (fast ? " (shortcuts)" : " (general way)"));
            // A new context for each case keeps variables and functions of one program out of the
            // next.
            auto context = contextNew();
            const runOutcome outcome = programRun(std::string(longText) + c.program, context.get());
            EXPECT_TRUE(outcome.ok) << outcome.output;
            EXPECT_EQ(outcome.output, c.output);
        }
        localExpression::fastPathsSet(before);
    }
}

// The buffer itself is shared by the variables, the list and the table that took the text,
// and a changed copy holds a buffer of its own.
TEST(SharedTexts, OneBufferUntilChanged)
{
    auto context = contextNew();
    ASSERT_TRUE(programRun(std::string(longText) +
                               "p = b; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(b); l.VALUEADD(b, 'k'); "
                               "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = t.ROWADD(); t.VALUESET(r, 1, b); "
                               "FUNCTION id(a) RETURN a; ENDFUNCTION; q = id(b); c = b; c = c + 'x';",
                           context.get())
                    .ok);
    // The return type is written out because a plain auto lambda would return a copy, and the test
    // needs the text held by the variable itself. The lookup result is used unchecked, which
    // relies on the program above having made the variable.
    auto text = [&](const char16_t* name) -> const localText& {
        return context->varGetPointerOrNULL(name)->value->wStr;
    };
    // Addresses are compared, not contents, since a separate copy with equal characters would pass
    // a comparison of texts.
    const char16_t* buffer = text(u"b").data();
    EXPECT_EQ(text(u"b").size(), 8192u);
    EXPECT_EQ(text(u"p").data(), buffer) << "assignment";
    EXPECT_EQ(text(u"q").data(), buffer) << "passed and returned";
    EXPECT_NE(text(u"c").data(), buffer) << "changed copy";
    localValueList* list = context->varGetPointerOrNULL(u"l")->value->valueListGet();
    ASSERT_NE(list, nullptr);
    // Elements count from 0 here and from 1 in programs, so this is what VALUEGET(1) reads.
    EXPECT_EQ(list->elements[0].valueText().data(), buffer) << "list element";
    EXPECT_EQ(list->elements[1].valueText().data(), buffer) << "list element with presentation";
    auto* table = static_cast<localValueTable*>(context->varGetPointerOrNULL(u"t")->value->object);
    EXPECT_EQ(table->rows[0][0].wStr.data(), buffer) << "table cell";
}

} // namespace
