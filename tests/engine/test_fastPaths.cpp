// The executor's and evaluator's shortcuts against the general way: the same programs print
// the same bytes (pool listings included) and end in the same state either way. Run with
// LOCAL_ENGINE_PLAIN_PATHS set, the whole binary takes the general way.
#include <cstdlib>

#include "support/shellTestSupport.h"

#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "values/localValueDescription.h"

using namespace shellTest;

namespace {

const bool plainPathsFromEnvironment = [] {
    if (std::getenv("LOCAL_ENGINE_PLAIN_PATHS") != nullptr) localExpression::fastPathsSet(false);
    return true;
}();

// Restores the switch as the binary was started.
class fastPathsScope {
public:
    explicit fastPathsScope(bool on) : before(localExpression::fastPathsOn()) { localExpression::fastPathsSet(on); }
    ~fastPathsScope() { localExpression::fastPathsSet(before); }
    fastPathsScope(const fastPathsScope&) = delete;
    fastPathsScope& operator=(const fastPathsScope&) = delete;

private:
    bool before;
};

runOutcome runWith(bool fast, const std::string& program)
{
    fastPathsScope scope(fast);
    auto context = contextNew();
    return programRun(program, context.get());
}

struct differentialCase {
    const char* title;
    const char* program;
    const char* printed; // a line the program must print (either way)
};

const differentialCase differentialCases[] = {
    {"numbers in a loop, pool listed from the condition",
     "i = 0; s = 0; WHILE i < 3 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; s = s + (i % 7) * 2 - i / 2; ENDDO; ? s;",
     "\n9\n"},
    {"append in a loop, the result of the last statement listed by the condition",
     "s = 'ab'; i = 0; WHILE i < 3 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; s = s + STRING(i); ENDDO; ? s;",
     "ab123\n"},
    {"append whose operand reassigns the variable",
     "FUNCTION f() s = 'zz'; RETURN 'c'; ENDFUNCTION; s = 'ab'; s = s + f(); ? s; ? 1;", "abc\n"},
    {"append whose operand reads the variable",
     "FUNCTION g() RETURN STRINGLEN(s); ENDFUNCTION; s = 'ab'; s = s + STRING(g()); s = s + s; ? s; ? 1;", "ab2ab2\n"},
    {"append whose operand creates a nearer variable of the name",
     "FUNCTION h() VAR s = 'local'; RETURN s; ENDFUNCTION; s = 'ab'; s = s + h(); ? s; ? 1;", "ablocal\n"},
    {"append whose operand lists the pool", "s = 'ab'; s = s + STRING(MEMORYDISPLAYDATA()); ? s; ? 1;", "ab0\n"},
    {"append onto a number, a boolean and a missing variable", "n = 1; n = n + 2; ? n; b = TRUE; b = b + 'x'; ? 2;",
     "3\n"},
    {"append of a number onto a string", "s = 'ab'; s = s + 1; ? s;", ""},
    {"append onto a missing variable", "q = q + 'x'; ? q;", ""},
    {"append as the last statement of a function without RETURN",
     "FUNCTION k(t) t = t + 'k'; ENDFUNCTION; ? k('a'); s = 'x'; s = s + 'y'; s = s + 'z';", ""},
    {"a variable read in the same statement it is written", "x = 5; x = x * x + x; ? x; y = 'q'; y = y + y + y; ? y;",
     "30\nqqq\n"},
    {"constants, prefixes and conditionals", "? NOT TRUE; ? -(2 + 3); ? ЛОЖЬ ? 'a' : 'b'; ? ЛОЖЬ = FALSE;",
     "ЛОЖЬ\n-5\nb\nИСТИНА\n"},
    {"division, remainder and comparison errors", "? 7 % 2; ? 1 / 0;", "1\n"},
    {"an unknown name in a condition", "IF zz > 1 THEN ? 1; ENDIF;", ""},
    {"recursion through expressions",
     "FUNCTION fib(n) IF n < 2 THEN RETURN n; ENDIF; RETURN fib(n - 1) + fib(n - 2); ENDFUNCTION; ? fib(12);", "144\n"},
    {"recursion through parentheses past the expression nesting limit",
     "FUNCTION r(n) RETURN ((((((((((((r(n + 1))))))))))))); ENDFUNCTION; x = r(1);",
     "Превышена предельная глубина вложенности выражения"},
    {"recursion 150 calls deep inside an expression",
     "FUNCTION r(n) IF n > 0 THEN RETURN r(n - 1) + 1; ENDIF; RETURN 0; ENDFUNCTION; ? r(150);", "150\n"},
    {"plain recursion past the call depth limit", "FUNCTION r(n) RETURN r(n + 1); ENDFUNCTION; x = r(1);",
     "Превышен предел глубины вызова функций: 200"},
    {"the same node read again after a failure", "i = 0; WHILE i < 2 DO i = i + 1; IF i = 2 THEN ? nope; ENDIF; ENDDO;",
     ""},
    {"pool listed from inside a call inside an expression",
     "FUNCTION m(a) x = MEMORYDISPLAYDATA(); RETURN a * 2; ENDFUNCTION; y = 1 + m(2) * 3; ? y;", "13\n"},
    {"numbers written over strings and booleans, pool listed afterwards",
     "x = 'abc'; x = 5; y = x + 1; b = TRUE; b = 2 * y; t = 1 < 2; t = NOT t OR (x >= 5); ? y; ? b; ? t;"
     "z = MEMORYDISPLAYDATA();",
     "6\n12\nИСТИНА\n"},
    {"a boolean from comparing strings keeps their text through later operators, pool listed afterwards",
     "b = 'a' = 'a'; c = b AND TRUE; d = NOT c; z = MEMORYDISPLAYDATA(); ? d;", "ЛОЖЬ\n"},
    {"the last statement of a loop body, pool listed after the loop",
     "i = 0; s = 0; WHILE i < 4 DO i = i + 1; IF (i % 2) = 0 THEN s = s + i; ENDIF; ENDDO; z = MEMORYDISPLAYDATA(); ? "
     "s;",
     "\n6\n"},
    {"an append as the last statement of a loop body, pool listed after the loop",
     "s = 'ab'; i = 0; WHILE i < 3 DO i = i + 1; s = s + 'x'; ENDDO; z = MEMORYDISPLAYDATA(); ? s;", "abxxx\n"},
    {"the last statement of a loop body, pool listed by a call in the condition of an outer loop",
     "j = 0; WHILE j < 2 AND MEMORYDISPLAYDATA() = 0 DO j = j + 1; i = 0; WHILE i < 2 DO i = i + 1; ENDDO; ENDDO; ? j;",
     "\n2\n"},
    {"type errors and an object in arithmetic fall back to the general report",
     "? 1 + TRUE; ? -TRUE; ? NOT 1; l = CREATEOBJECT('VALUELIST'); ? l + 1;", ""},
    {"a number written over an object releases it",
     "l = CREATEOBJECT('VALUELIST'); l = 3; z = MEMORYDISPLAYDATA(); ? l;", "\n3\n"},
    {"a nearer variable of the name created between two runs of the same node",
     "FUNCTION f() i = 0; WHILE i < 2 DO i = i + 1; y = x * 10; ? y; IF i = 1 THEN VAR x = 7; ENDIF; ENDDO;"
     " RETURN 0; ENDFUNCTION; x = 1; ? f(); ? x;",
     "10\n70\n0\n1\n"},
    {"a variable deleted between two runs of the same node",
     "i = 0; x = 4; y = 0; WHILE i < 3 DO i = i + 1; y = x + i; ? y; IF i = 2 THEN CLEAR MEMORY X; ENDIF; ENDDO;",
     "5\n6\n"},
    {"recursion with shadowing parameters and dynamic scoping",
     "FUNCTION g() RETURN v * 2; ENDFUNCTION;"
     "FUNCTION r(n) VAR v = n; IF n > 0 THEN w = r(n - 1); ENDIF; RETURN g() + n; ENDFUNCTION; v = 100; ? r(3);",
     "9\n"},
    {"nested parentheses and the order of operators",
     "a = 3; b = 4; c = ((a + b) * (a - b) - (0 - a)) / 2 % 3 - a * b; ? c;", "-14\n"},
};

} // namespace

TEST(FastPaths, ProgramsPrintTheSameBytesEitherWay)
{
    for (const differentialCase& c : differentialCases) {
        SCOPED_TRACE(c.title);
        const runOutcome general = runWith(false, c.program);
        const runOutcome fast = runWith(true, c.program);
        EXPECT_EQ(fast.ok, general.ok);
        EXPECT_EQ(fast.state, general.state);
        EXPECT_EQ(fast.output, general.output);
        EXPECT_NE(fast.output.find(c.printed), std::string::npos) << fast.output;
    }
}

TEST(FastPaths, AppendKeepsTheValueTheOperandSaw)
{
    // The operand changes s and reads it back: the sum takes s as it was before the operand ran.
    const char* program = "FUNCTION f() s = s + 'x'; RETURN s; ENDFUNCTION;"
                          "s = 'a'; s = s + f(); ? s; s = 'b'; s = s + 'c'; s = s + 'd'; ? s;";
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        const runOutcome outcome = runWith(fast, program);
        EXPECT_EQ(outcome.output, "aax\nbcd\n");
    }
}

TEST(FastPaths, KeptFormFollowsAChangedText)
{
    fastPathsScope scope(true);
    auto context = contextNew();
    localOperatorCompiled node;
    node.expression = u"1 + 2";
    localReturnStateType state = localReturnStateOk;
    localValueDescription* value = nullptr;
    std::shared_ptr<const localExpressionCompiled> transient;
    ASSERT_TRUE(
        localExpression::expressionEvaluate(state, node.expressionCompiledGet(transient), value, context.get(), false));
    EXPECT_EQ(value->num, 3);
    value->linkCounterDec();
    value = nullptr;
    node.expression = u"10 - 2";
    ASSERT_TRUE(
        localExpression::expressionEvaluate(state, node.expressionCompiledGet(transient), value, context.get(), false));
    EXPECT_EQ(value->num, 8);
    EXPECT_EQ(transient, nullptr) << "read whole: kept in the node";
    value->linkCounterDec();
}
