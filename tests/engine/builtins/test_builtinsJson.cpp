// Tests of the JSON built-ins: VALUEFROMJSON(VALUETOJSON(v)) for every kind of value,
// PARSEJSON of plain JSON, and the states of texts that cannot be read.
#include "engine/localExpressionParsed.h"
#include "support/test_builtinsSupport.h"
#include "support/test_jsonSupport.h"
#include <cmath>
#include <cstring>
#include <limits>

using namespace builtinsTest;

// Each value is kept in V and its restored copy in W, so both can be taken from the context and
// compared: first the type, then the jsonTest::dump text, which also covers what nested lists
// hold.
TEST_F(Builtins, JsonRoundTripKeepsEveryKind)
{
    expressionTest::assign(context.get(), u"L", "CREATEOBJECT('VALUELIST')");
    expressionTest::assign(context.get(), u"INNER", "CREATEOBJECT('VALUELIST')");
    // INNER gets a text and a boolean, and L a number, a text with quote, slash and brackets, a
    // boolean, INNER itself and one empty list added without a name. ASSERT ends the test at the
    // first call that fails, as the values below would otherwise be compared on half-built lists.
    for (const char* add : {"INNER.VALUEADD('{x}', 'p[1]')", "INNER.VALUEADD(FALSE)", "L.VALUEADD(1.5, 'n')",
                            "L.VALUEADD('q\" b/ [s]', 's')", "L.VALUEADD(TRUE, 'b')", "L.VALUEADD(INNER, 'inner')",
                            "L.VALUEADD(CREATEOBJECT('VALUELIST'))"})
        ASSERT_TRUE(run(add).ok) << add;

    for (const char* value : {"0", "-2.5", "0.1", "12345678.125", "''", "'Привет, мир'", "'a\"b\\c/d'",
                              "'[1] {2} \\[3\\]'", "TRUE", "FALSE", "L", "INNER", "CREATEOBJECT('VALUELIST')"}) {
        expressionTest::assign(context.get(), u"V", value);
        // The expression runs once for its outcome, so that a failure can show what was printed,
        // and again through assign, which leaves the result in W.
        const expressionTest::outcome back = run("VALUEFROMJSON(VALUETOJSON(V))");
        ASSERT_TRUE(back.ok) << value << "\n" << back.printed;
        expressionTest::assign(context.get(), u"W", "VALUEFROMJSON(VALUETOJSON(V))");
        const localValueDescription* v = context->varGetPointerOrNULL(u"V")->value;
        const localValueDescription* w = context->varGetPointerOrNULL(u"W")->value;
        EXPECT_EQ(w->type, v->type) << value;
        EXPECT_EQ(jsonTest::dump(*w), jsonTest::dump(*v)) << value;
        if (v->type == localValueDescription::typeObject) {
            EXPECT_NE(w->object, v->object) << value; // a new list, not the same one
        }
    }
}

TEST_F(Builtins, JsonCallsAndTheirStates)
{
    // Each row pairs a call with the text it must show, either the printed value or a failure
    // state. Text after the document is refused unless it is white space of JSON: a trailing space
    // passes, while the form feed from CHR(12) is a parse error. Well-formed JSON that describes
    // no value, such as an object without "t", gives the restore state instead, and a "STR"
    // without "v" is read as an empty string.
    expectAll({
        {"VALUETOJSON(5)", "\"{\"t\": \"NUM\",\"vP\": \"5\",\"v\": \"5\"}\""},
        {"ЗНАЧЕНИЕВJSON(TRUE)", "\"{\"t\": \"BOO\",\"vP\": \"ИСТИНА\",\"v\": \"true\"}\""},
        {"VALUETOJSON()", state(localReturnStateArgCount)},
        {"PARSEJSON('[7, 8]')", "<VALUELIST>"},
        {"PARSEJSON('[1,]')", state(localReturnStateJsonParse)},
        {"PARSEJSON('[12345678901234567]')", "<VALUELIST>"},
        {"PARSEJSON('1.5e3')", "1500"},
        {"PARSEJSON(' \"x\" ')", "\"x\""},
        {"PARSEJSON('true')", "TRUE"},
        {"PARSEJSON('[1]]')", state(localReturnStateJsonParse)},
        {"PARSEJSON('[1] [2]')", state(localReturnStateJsonParse)},
        {"VALUEFROMJSON(VALUETOJSON(5) + 'x')", state(localReturnStateJsonParse)},
        {"VALUEFROMJSON(VALUETOJSON(5) + ' ')", "5"},
        {"VALUEFROMJSON(VALUETOJSON(5) + CHR(12))", state(localReturnStateJsonParse)},
        {"PARSEJSON(1)", state(localReturnStateArgType)},
        {"PARSEJSON('[]', 1)", state(localReturnStateArgCount)},
        {"VALUEFROMJSON('{\"t\": \"NUM\", \"v\": \"12.5\"}')", "12.5"},
        {"ЗНАЧЕНИЕИЗJSON('{\"t\": \"STR\"}')", "\"\""},
        {"VALUEFROMJSON('{\"a\": 1}')", state(localReturnStateJsonRestore)},
        {"VALUEFROMJSON('[')", state(localReturnStateJsonParse)},
        {"VALUEFROMJSON('{\"t\": \"OBJ\", \"tN\": \"NOSUCH\", \"v\": []}')", state(localReturnStateClassUnknown)},
        {"VALUEFROMJSON(TRUE)", state(localReturnStateArgType)},
    });
}

TEST_F(Builtins, ParseJsonGivesListsOfMembers)
{
    expressionTest::assign(context.get(), u"P", "РАЗОБРАТЬJSON('{\"a\": [1, \"x\", true, null], \"b\": {}}')");
    // In the dump an element is written as name=value, with n before a number and b before a
    // boolean. Array elements have no name, null arrives as the number 0, and an empty object
    // becomes an empty list.
    EXPECT_EQ(jsonTest::dump(*context->varGetPointerOrNULL(u"P")->value), "[a=[=n1,=\"x\",=b1,=n0],b=[]]");
}

TEST_F(Builtins, JsonOfAListThatHoldsItselfFails)
{
    expressionTest::assign(context.get(), u"L", "CREATEOBJECT('VALUELIST')");
    ASSERT_TRUE(run("L.VALUEADD(L)").ok);
    // Written out, such a list would have no end, so the writer has to stop with the argument
    // value state.
    EXPECT_EQ(run("VALUETOJSON(L)").shown, state(localReturnStateArgValue));
    ASSERT_TRUE(run("L.CLEAR()").ok); // break the cycle so the list can go
}

// Whatever VALUETOJSON writes, VALUEFROMJSON reads back: both count nested JSON objects and
// arrays against one limit, so the writer refuses (32) exactly what the reader would.
TEST_F(Builtins, JsonNestingCountsTheSameLevelsWrittenAndRead)
{
    // 1000 is the deepest nesting that is written, and 1001 the first that is refused.
    for (int depth : {1, 300, 334, 1000, 1001}) {
        expressionTest::assign(context.get(), u"L", "CREATEOBJECT('VALUELIST')");
        // Builds the nesting from the inside out: each turn wraps the current L in a new list M.
        // Depth 1 is therefore a single empty list, and depth 300 takes 299 turns.
        for (int i = 1; i < depth; ++i) {
            expressionTest::assign(context.get(), u"M", "CREATEOBJECT('VALUELIST')");
            ASSERT_TRUE(run("M.VALUEADD(L)").ok);
            expressionTest::assign(context.get(), u"L", "M");
        }
        // A failure of the inner VALUETOJSON must come out as the state of the whole expression,
        // which is why the state can be checked on the STRINGLEN call.
        const expressionTest::outcome written = run("STRINGLEN(VALUETOJSON(L))");
        const bool deepest = depth <= 1000; // as deep as PARSEJSON makes lists
        EXPECT_EQ(written.ok, deepest) << depth << "\n" << written.printed;
        if (!written.ok) {
            EXPECT_EQ(written.shown, state(localReturnStateArgValue)) << depth;
            // At 1001 there is no text to restore, so the reading back is left out.
            continue;
        }
        expressionTest::assign(context.get(), u"BACK", "VALUEFROMJSON(VALUETOJSON(L))");
        const localValueDescription* back = context->varGetPointerOrNULL(u"BACK")->value;
        int levels = 0;
        // Goes down through the first elements and counts the lists. The innermost list is empty,
        // so v becomes null there, but the increment still runs after that turn: for depth 1 the
        // body runs once and levels ends at 1.
        for (const localValueDescription* v = back; v != nullptr && v->isValueList(); ++levels) {
            localValueList* list = v->valueListGet();
            v = list->size() > 0 ? list->valueGetAsPointer(1) : nullptr;
        }
        EXPECT_EQ(levels, depth);
    }
    // What PARSEJSON reads at its deepest, VALUETOJSON writes.
    for (int depth : {1000, 1001}) {
        // Depth 2 would give "[[]]". At 1001 the expression has to fail as a whole, whichever of
        // the two calls refuses it.
        const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
        const expressionTest::outcome written = run("STRINGLEN(VALUETOJSON(PARSEJSON('" + arrays + "')))");
        EXPECT_EQ(written.ok, depth == 1000) << depth << "\n" << written.printed;
    }
}

// Numbers of every size and the special ones, held compact in a list, come back from
// VALUEFROMJSON(VALUETOJSON(L)) bit for bit (a NaN as a NaN), by the typed reading and by the
// general one.
TEST_F(Builtins, JsonRoundTripOfBigAndSpecialNumbers)
{
    // The values sit at the edges of what a double can hold: 4.9e-324 is the smallest positive
    // one, and 12345678901234567890 lies above 2^53, where not every integer has a double of its
    // own.
    const double numbers[] = {0.0,
                              -0.0,
                              7,
                              -123456789012345,
                              1234567890123456,
                              12345678901234567890.0,
                              0.1,
                              -1e-300,
                              1e300,
                              4.9e-324,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    expressionTest::assign(context.get(), u"L", "CREATEOBJECT('VALUELIST')");
    // The numbers are added directly to the list, so that negative zero, the infinities and the
    // NaN go in as exact doubles without passing through the reading of an expression.
    localValueList* list = context->varGetPointerOrNULL(u"L")->value->valueListGet();
    for (double d : numbers) list->valueAdd(d, std::u16string());
    list->valueAdd(5.0, u"named");
    // The switch belongs to localExpression and not to this context, so its setting is kept here
    // and put back at the end for the tests that follow.
    const bool fastBefore = localExpression::fastPathsOn();
    for (bool fast : {true, false}) {
        localExpression::fastPathsSet(fast);
        // Writing and reading both run under the current setting, so each of the two ways has to
        // restore the same list.
        expressionTest::assign(context.get(), u"BACK", "VALUEFROMJSON(VALUETOJSON(L))");
        localValueList* back = context->varGetPointerOrNULL(u"BACK")->value->valueListGet();
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->size(), list->size());
        for (unsigned n = 1; n <= back->size(); ++n) {
            const localValueList::listElemtnt_t& e = back->elements[n - 1];
            EXPECT_EQ(e.valueType(), localValueDescription::typeNumber) << n;
            const double got = e.valueNum(), want = list->elements[n - 1].valueNum();
            // A NaN is unequal even to itself and its bits may differ after the trip, so only its
            // being a NaN is checked.
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got)) << n << " fast " << fast << ": " << got;
            } else {
                // Comparing the bytes tells -0.0 from 0.0, which the == operator treats as equal.
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << n << " fast " << fast << ": " << got;
            }
            EXPECT_EQ(e.presentation(), list->elements[n - 1].presentation()) << n;
            EXPECT_EQ(e.valueFull(), nullptr) << n; // a number is held compact, named or not
        }
    }
    localExpression::fastPathsSet(fastBefore);
}
