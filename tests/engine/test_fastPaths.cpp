// The fast way (the instruction form and the evaluator's shortcuts) against the general way:
// the same programs print the same bytes (pool listings included) and end in the same state
// both ways. Run with LOCAL_ENGINE_PLAIN_PATHS set, the whole binary takes the general way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "support/allocationLimit.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"

#include "base/localGuiThread.h"
#include "base/localStackBudget.h"
#include "engine/builtins/builtins.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/machine/localMachine.h"
#include "engine/runLimits.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using namespace shellTest;

namespace {

const bool plainPathsFromEnvironment = [] {
    if (std::getenv("LOCAL_ENGINE_PLAIN_PATHS") != nullptr) localExpression::fastPathsSet(false);
    return true;
}();

// The depth limits the runs below take: lowered to 200 calls and 1,000 nodes running, so that a
// run to a limit stays short the general way (whose name look-ups walk every call's context
// on the way); the tests of the engine's own limits set them back meanwhile.
struct depthLimits {
    unsigned int calls = 200;
    unsigned int nodes = 1000;
};
depthLimits& depthLimitsForRuns()
{
    static depthLimits limits;
    return limits;
}

// The limits the engine has outside the scopes below.
depthLimits depthLimitsOfEngine() { return {localOperatorCompiled::callDepthLimit, localRunLimits::executeDepthLimit}; }

// Sets the depth limits while it lives.
class depthLimitsScope {
public:
    explicit depthLimitsScope(const depthLimits& limits)
        : calls(localOperatorCompiled::callDepthLimit), nodes(localRunLimits::executeDepthLimit)
    {
        localOperatorCompiled::callDepthLimit = limits.calls;
        localRunLimits::executeDepthLimit = limits.nodes;
    }
    ~depthLimitsScope()
    {
        localOperatorCompiled::callDepthLimit = calls;
        localRunLimits::executeDepthLimit = nodes;
    }
    depthLimitsScope(const depthLimitsScope&) = delete;
    depthLimitsScope& operator=(const depthLimitsScope&) = delete;

private:
    unsigned int calls, nodes;
};

// The switch set while it lives (restored as the binary was started), with the depth limits
// for these runs.
class fastPathsScope {
public:
    explicit fastPathsScope(bool on) : before(localExpression::fastPathsOn()), limits(depthLimitsForRuns())
    {
        localExpression::fastPathsSet(on);
    }
    ~fastPathsScope() { localExpression::fastPathsSet(before); }
    fastPathsScope(const fastPathsScope&) = delete;
    fastPathsScope& operator=(const fastPathsScope&) = delete;

private:
    bool before;
    depthLimitsScope limits;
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

// check given a new context each way: the general way, the fast way.
template <typename checkFn>
void everyWayCheck(checkFn&& check)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope scope(fast);
        auto context = contextNew();
        check(context.get());
    }
}

// Each case run both ways by run: the same outcome, state and bytes, with the line expected.
template <std::size_t N>
void casesCompare(const differentialCase (&cases)[N], runOutcome (*run)(bool, const std::string&))
{
    for (const differentialCase& c : cases) {
        SCOPED_TRACE(c.title);
        const runOutcome general = run(false, c.program);
        const runOutcome fast = run(true, c.program);
        EXPECT_EQ(fast.ok, general.ok);
        EXPECT_EQ(fast.state, general.state);
        EXPECT_EQ(fast.output, general.output);
        EXPECT_NE(fast.output.find(c.printed), std::string::npos) << fast.output;
    }
}

const differentialCase differentialCases[] = {
    {"loops inside a loop whose code cannot run (a variable holding a list, then a text): BREAK, a bound from"
     " the loop around, a variable the loop around assigns",
     "m = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 3 DO r = CREATEOBJECT('VALUELIST'); FOR j = 1 TO 3 DO"
     " r.VALUEADD(i * 10 + j); ENDDO; m.VALUEADD(r); ENDDO; s = 0; FOR i = 1 TO 3 DO row = m.VALUEGET(i);"
     " FOR j = 1 TO 3 DO s = s + row.VALUEGET(j); IF j = i THEN BREAK; ENDIF; ENDDO; FOR j = i TO 3 DO"
     " s = s + j * i; ENDDO; ENDDO; ? s; t = 'a'; k = 0; WHILE k < 3 DO k = k + 1; t = t + 'b'; j = 0;"
     " WHILE j < k DO j = j + 1; s = s + j * k; ENDDO; ENDDO; ? t; ? s; ? j;",
     "175\nabbb\n200\n3\n"},
    {"IIF, MAX and MIN on numbers and booleans in loops and frames; a name's text given, a condition no boolean",
     "s = 0; t = 'b'; FOR i = 1 TO 6 DO s = s + IIF((i % 2) = 0, i, 100) + MAX(i, 3) - MIN(i, 4, 2);"
     " IF IIF(i > 3, TRUE, FALSE) THEN s = s + 1000; ENDIF; ENDDO; ? s; FUNCTION cl(x) RETURN MAX(MIN(x, 10), 0) +"
     " IIF(x > 5, 1, 0); ENDFUNCTION; ? cl(7); ? cl(-3); ? cl(50); k = 'a'; FOR i = 1 TO 3 DO u = MAX(k, t);"
     " w = IIF(i > 1, k, i); ENDDO; ? u; ? w; b = IIF(TRUE, TRUE, 1); ? b; ? s;"
     " FOR i = 1 TO 2 DO s = s + IIF(i, 1, 2); ENDDO; ? s;",
     "3325\n8\n0\n11\nb\na\n"},
    {"numbers in a loop, pool listed from the condition",
     "i = 0; s = 0; WHILE i < 3 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; s = s + (i % 7) * 2 - i / 2; ENDDO; ? s;",
     "\n9\n"},
    {"results of assignments held while a calling condition runs: numbers, booleans, texts, a new variable",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); i = 0;"
     " WHILE i < 3 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; t = l.VALUEGET(1); n = i * 2; ENDDO; ? n;"
     " FOR j = 1 TO STRINGLEN('abc') + MEMORYDISPLAYDATA() DO b = j > 1; ENDDO; ? b; ? j;",
     "\n6\n"},
    {"declarations: a result held while a calling condition lists the pool, a text one in a callee, one made twice",
     "i = 0; WHILE i < 1 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; VAR z = 'v' + STRING(i); ENDDO; ? z;"
     " FUNCTION f(n) VAR t = 'a' + STRING(n); RETURN t; ENDFUNCTION; ? f(2); ? f(3);"
     " FUNCTION r() VAR q = 'x'; VAR q = 'y'; RETURN q; ENDFUNCTION; ? r();",
     "\na3\n"},
    {"a callee reads a name of its caller's from call to call: its own in one call, another caller's in the next",
     "FUNCTION f(d) IF d = 1 THEN VAR x = 'own'; ENDIF; RETURN x; ENDFUNCTION; x = 'top';"
     " FUNCTION g(k) VAR x = 'mid' + STRING(k); RETURN f(k) + f(0); ENDFUNCTION;"
     " s = ''; FOR i = 0 TO 2 DO s = s + f(i) + g(i) + f(0); ENDDO; ? s;",
     "topmid0mid0topownownmid1toptopmid2mid2top\n"},
    {"a loop's text assignments: made in the first round, over an object, reading the loop's numbers, to a name"
     " it counts with, one held for a condition that lists the pool, failing in a later round",
     "s = 'ab'; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); o = l; k = 0;"
     " FOR i = 1 TO 3 DO u = s + 'x'; o = 'was ' + s; v = (s = 'ab') AND (i = 3); w = s + STRING(i);"
     " k = k + l.VALUEGET(1); ENDDO; ? u + o + w; ? v; ? k;"
     " FOR i = 1 TO 2 DO n = i * 2; IF i = 2 THEN n = s + 'n'; ENDIF; ENDDO; ? n;"
     " i = 0; WHILE i < 2 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; h = s + 'h'; ENDDO; ? h;"
     " FUNCTION f(m) FOR j = 1 TO m DO c = 'c' + s; q = c + c; ENDDO; RETURN q; ENDFUNCTION; c = 0; ? f(2) + c;"
     " e = ''; i = 0; WHILE i < 3 DO i = i + 1; IF i = 2 THEN e = 'q' - i; ELSE e = 'q' + s; ENDIF; ENDDO;",
     "\nabh\ncabcabcab\n"},
    {"a loop's text assignment calling a built-in: one whose object's toString runs script code that counts with"
     " the loop's number, one failing in the built-in, one failing after it",
     "FUNCTION toString() n = n + 100; RETURN 'ctx'; ENDFUNCTION; c = CONTEXTGET(); n = 0; k = 0; t = '';"
     " FOR i = 1 TO 3 DO n = n + 1; t = STRING(c) + STRING(n); k = k + n; ENDDO; ? t; ? k;"
     " e = 0; FOR i = 1 TO 2 DO IF i = 2 THEN e = STRINGLEN(i); ENDIF; e = 'e'; ENDDO; ? e;",
     "ctx303\n606\n"},
    {"a loop's text assignment failing after its built-in's call",
     "e = 0; FOR i = 1 TO 2 DO IF i = 2 THEN e = STRING(i) - 1; ENDIF; e = 'e'; ENDDO; ? e;", "E=STRING(i) - 1;"},
    {"a loop's text conditions: a WHILE's and an IF's, one whose object's toString runs script code that counts with"
     " the loop's number, one failing",
     "s = ''; c = 0; WHILE s <> 'aaaa' DO s = s + 'a';"
     " IF s = 'aa' THEN c = c + 10; ELSEIF s = 'aaa' THEN c = c + 100; ELSE c = c + 1; ENDIF; ENDDO; ? s; ? c;"
     " FUNCTION toString() IF m = 1 THEN n = 'text'; ELSE n = n + 100; ENDIF; RETURN 'ctx'; ENDFUNCTION;"
     " x = CONTEXTGET(); n = 0; m = 0; FOR i = 1 TO 3 DO n = n + 1; IF STRING(x) = 'ctx' THEN n = n + 1; ENDIF; ENDDO;"
     " ? n; m = 1; FOR i = 1 TO 2 DO n = i; IF STRING(x) = 'no' THEN ? 'not so'; ENDIF; ENDDO; ? n;"
     " k = 0; FOR i = 1 TO 3 DO k = k + 1; IF i = 2 THEN IF 'a' > i THEN k = 0; ENDIF; ENDIF; ENDDO;",
     "aaaa\n112\n306\ntext\n"},
    {"a held result listed by a condition in the next round's body, and one let go of before a listing",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(2);"
     " FOR j = 1 TO l.SIZE() DO IF MEMORYDISPLAYDATA() = 0 THEN y = j; ENDIF; n = j * 2; ENDDO;"
     " FOR j = 1 TO l.SIZE() DO n = j; IF j > 1 THEN ELSE z = MEMORYDISPLAYDATA(); ENDIF; ENDDO; ? n;",
     "\n2\n"},
    {"a count-bounded loop's step result held for the calling condition around it: after rounds, none, BREAK",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(5); e = CREATEOBJECT('VALUELIST');"
     " k = 0; WHILE k < 2 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1; FOR i = 1 TO l.SIZE() DO ENDDO; ENDDO;"
     " k = 0; WHILE k < 2 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1; FOR i = 1 TO e.SIZE() DO ENDDO; ENDDO;"
     " k = 0; WHILE k < 2 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1;"
     " FOR i = 0 TO l.SIZE() DO IF i = 1 THEN BREAK; ENDIF; ENDDO; ENDDO; ? k + i;",
     "\n3\n"},
    {"results held on registers for the condition: assignments and element writes last in a round, in an IF's"
     " branches or none, listed where the condition meets a method of script code",
     "FUNCTION SIZE() z = MEMORYDISPLAYDATA(); RETURN 3; ENDFUNCTION;"
     " m = CREATEOBJECT('VALUELIST'); m.VALUEADD(1); m.VALUEADD(1); m.VALUEADD(1);"
     " n = m; i = 0; WHILE i < n.SIZE() DO i = i + 1; IF i = 2 THEN n = CONTEXTGET(); m.VALUESET(1, i); ENDIF; ENDDO;"
     " n = m; i = 0; WHILE i < n.SIZE() DO i = i + 1; IF i = 2 THEN n = CONTEXTGET(); m.VALUEADD(i); ENDIF; ENDDO;"
     " t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.ROWADD(); n = m; i = 0; WHILE i < n.SIZE() DO i = i + 1;"
     " IF i = 2 THEN n = CONTEXTGET(); t.VALUESET(1, 1, i); ELSE t.VALUESET(1, 1, 0); ENDIF; ENDDO;"
     " n = m; i = 0; c = 0; WHILE i < n.SIZE() DO i = i + 1; IF i = 2 THEN n = CONTEXTGET(); ENDIF;"
     " IF i > 1 THEN c = c + i; ENDIF; ENDDO; n = m; i = 0; d = 0; WHILE i < n.SIZE() DO i = i + 1;"
     " IF i = 2 THEN n = CONTEXTGET(); ENDIF; IF i = 1 THEN d = d + 1; ENDIF; ENDDO;"
     " ? m.VALUEGET(1) + m.SIZE() + t.VALUEGET(1, 1) + c + d;",
     "\n12\n"},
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
    {"append of several operands: a later one reads the variable, a call changes it, in a loop",
     "FUNCTION f() s = s + 'x'; RETURN s; ENDFUNCTION; s = 'a'; s = s + 'b' + s; ? s; s = s + 'c' + f() + s; ? s;"
     " s = ''; FOR i = 1 TO 3 DO s = s + STRING(i) + ',' + 'и'; ENDDO; ? s;",
     "aba\nabacabaxabax\n1,и2,и3,и\n"},
    {"append of several operands meeting a boolean after texts", "s = 'd'; s = s + 'e' + TRUE + 'f'; ? s;", ""},
    {"append of several operands meeting a number first", "s = 'n'; s = s + 1 + 'y'; ? s;", ""},
    {"append of several operands, the last one missing", "s = 'n'; s = s + 'y' + z; ? s;", ""},
    {"append operands each computed by code of its own: a method's value, numbers in parentheses, a call that"
     " fails in a later round, a conditional",
     "FUNCTION g(k) RETURN 4 / (2 - k); ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); l.VALUEADD('v'); s = '';"
     " FOR i = 1 TO 3 DO s = s + l.VALUEGET(1) + STRING((i + 1) * 2) + ((i > 1) ? '>' : '<') + STRING(g(i));"
     " ? s; ENDDO; ? s;",
     "v4<4\n"},
    {"RETURN, a print and a declaration of numbers and booleans, a type error among them",
     "FUNCTION f(n) VAR a = n * 2 + 1; ? a > 4; RETURN a * 2 - n; ENDFUNCTION; FOR i = 1 TO 3 DO ? f(i); ENDDO;"
     " FUNCTION h(n) RETURN -(n > 1); ENDFUNCTION; ? h(0);",
     "ЛОЖЬ\n5\nИСТИНА\n8\nИСТИНА\n11\n"},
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
    {"recursion through parentheses: each call's nesting its own, the call-depth limit stops it",
     "FUNCTION r(n) RETURN ((((((((((((r(n + 1))))))))))))); ENDFUNCTION; x = r(1);",
     "Превышен предел глубины вызова функций: 200"},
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
    {"texts compared and joined by the steps: lengths, prefixes, empty texts, Cyrillic, the text a boolean keeps",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD(''); l.VALUEADD('абв');"
     "? l.VALUEGET(1) = 'ab'; ? l.VALUEGET(1) = 'abc'; ? l.VALUEGET(1) <> 'a'; ? l.VALUEGET(2) = '';"
     "? l.VALUEGET(3) = 'абв'; ? l.VALUEGET(3) < 'абг'; ? l.VALUEGET(1) + l.VALUEGET(3) + STRING(l.SIZE());"
     "b = l.VALUEGET(1) = 'ab'; c = b + 'x'; ? l.VALUEGET(1) = 1;",
     "ИСТИНА\nЛОЖЬ\nИСТИНА\nИСТИНА\nИСТИНА\nИСТИНА\nabабв3\n"},
    {"a long text given to the JSON readers stays the caller's",
     "l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 300 DO i = i + 1; l.VALUEADD(i, 'k'); ENDDO;"
     " t = VALUETOJSON(l); b = VALUEFROMJSON(t); c = PARSEJSON(t); t2 = t; t = VALUEFROMJSON(t);"
     " ? b.SIZE(); ? c.SIZE(); ? STRINGLEN(t2); ? t.SIZE(); z = MEMORYDISPLAYDATA();",
     "300\n4\n"},
    {"a script function of a JSON reader's name gets a copy of a long text",
     "FUNCTION VALUEFROMJSON(s) s = 'short'; RETURN STRINGLEN(s); ENDFUNCTION;"
     " t = 'x'; i = 0; WHILE i < 13 DO i = i + 1; t = t + t; ENDDO; ? VALUEFROMJSON(t); ? STRINGLEN(t);",
     "5\n8192\n"},
    {"a long text that is no JSON fails in the readers as the general way does",
     "t = '{'; i = 0; WHILE i < 13 DO i = i + 1; t = t + t; ENDDO; ? STRINGLEN(t); b = VALUEFROMJSON(t);", "8192\n"},
    {"a long text lent to the string built-ins stays the caller's",
     "t = 'ab '; i = 0; WHILE i < 12 DO i = i + 1; t = t + t; ENDDO; u = STRINGTOUPPER(t); v = STRINGTRIMR(t);"
     " ? STRINGLEN(t); ? STRINGLEN(v); ? STRINGPARTLEFT(u, 4); ? FIND('b', t); ? STRINGPARTFIND('ab', t);"
     " r = STRINGPARTREPLACE('x', 'x', t); ? STRINGLEN(r); ? STRINGPARTLEFT(t, 4) + '|';",
     "12288\n12287\nAB A\n0\n0\n12288\nab a|\n"},
    {"loops left by BREAK as the last statement of a function, of a branch and of the program",
     "FUNCTION f() i = 0; WHILE 1 DO i = i + 1; IF i > 2 THEN BREAK; ENDIF; ENDDO; ENDFUNCTION; ? f();"
     " FUNCTION g(n) IF n > 0 THEN WHILE 1 DO BREAK; ENDDO; ENDIF; ENDFUNCTION; ? g(1); ? 4;"
     " j = 0; WHILE j < 5 DO j = j + 1; IF j = 3 THEN BREAK; ENDIF; ENDDO;",
     "4\n"},
    {"a program whose last statement assigns 1, inside a loop and a branch",
     "x = 0; i = 0; WHILE i < 2 DO i = i + 1; IF i = 2 THEN x = 1; ENDIF; ENDDO; IF x = 1 THEN y = 1; ENDIF;", ""},
    {"a literal's text, changed in place after it is assigned, passed and stored, stays as written",
     "FUNCTION f(a) a = a + 'z'; RETURN a; ENDFUNCTION;"
     " l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 3 DO s = 'ab'; s = s + 'c' + STRING(i); l.VALUEADD('xy');"
     " v = l.VALUEGET(i); v = v + '!'; l.VALUESET(i, l.VALUEGET(i) + 'w'); ? s + v + 'ab' + f('q'); ENDDO;"
     " ? l.VALUEGET(1) + l.VALUEGET(3);",
     "abc1xy!abqz\nabc2xy!abqz\nabc3xy!abqz\nxywxyw\n"},
    {"elements read inside expressions with texts: every value kind, computed numbers, column names, counts",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(2); l.VALUEADD('b'); l.VALUEADD(TRUE);"
     " m = CREATEOBJECT('VALUELIST'); l.VALUEADD(m);"
     " t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('n'); r = t.ROWADD(); t.VALUESET(r, 1, 'c'); i = 1;"
     " ? STRING(l.VALUEGET(i)) + l.VALUEGET(i + 1) + STRING(l.VALUEGET(3)) + STRING(l.SIZE());"
     " ? 'x' + STRING(l.VALUEGET(4)); ? VALUETYPEASSTRING(l.VALUEGET(4)) + 'x';"
     " ? t.VALUEGET(i, 1) + t.VALUEGET(1, 'n') + STRING(t.ROWSCOUNT() * 10 + t.COLUMNSCOUNT());"
     " ? 'x' + l.VALUEGET(1.5);",
     "2bИСТИНА4\n"},
    {"an element read with a boolean inside an expression with a text",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('a'); ? 'x' + l.VALUEGET(TRUE);", ""},
    {"an element read with a computed boolean inside an expression with a text",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('a'); ? 'x' + l.VALUEGET(1 = 1);", ""},
    {"an element read past the end inside an expression with a text",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('n'); t.ROWADD(); ? 'x' + t.VALUEGET(1, 2);", ""},
    {"a count given an argument inside an expression with a text",
     "l = CREATEOBJECT('VALUELIST'); ? 'x' + STRING(l.SIZE(1));", ""},
    {"a long text after other arguments, and a long number text",
     "t = '1'; i = 0; WHILE i < 13 DO i = i + 1; t = t + t; ENDDO; ? VALUEFROMJSON(1, t); ? VALUEFROMJSON(t);", ""},
};

} // namespace

TEST(FastPaths, ProgramsPrintTheSameBytesEitherWay) { casesCompare(differentialCases, runWith); }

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

namespace {

// A stand-in MESSAGEBOX that runs out of memory.
bool memoryOut(localReturnStateType&, localContextUTF8*, void*&, const std::u16string&,
               std::vector<localValueDescription*>*, localValueDescription*&)
{
    throw std::bad_alloc();
}
void memoryOutTopic(localBuiltinTable& table) { table.add(u"MESSAGEBOX", u"ПРЕДУПРЕЖДЕНИЕ", memoryOut, 1, 2); }
void memoryOutTopicUndo(localBuiltinTable& table) { table.add(u"MESSAGEBOX", u"ПРЕДУПРЕЖДЕНИЕ", nullptr, 0, 0); }

} // namespace

TEST(FastPaths, AnAppendWhoseOperandRunsOutOfMemoryLeavesNoMarkBehind)
{
    localBuiltinTable::topicAdd(memoryOutTopic);
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        const runOutcome failed = runWith(fast, "s = 'a'; s = s + (MESSAGEBOX(1));");
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(localEvaluator::appendInProgressOf(), nullptr);
        EXPECT_EQ(runWith(fast, "s = 'a'; t = 1; s = s + 'b'; s = s + (s + 'c'); ? s;").output, "ababc\n");
    }
    localBuiltinTable::topicAdd(memoryOutTopicUndo);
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

namespace {

// Script calls, calls on values and built-ins by the call paths: function caches, lowered
// bodies, values passed outside the pool, contexts reused.
const differentialCase callCases[] = {
    {"recursion whose parameters shadow the caller's variables",
     "FUNCTION f(n, x) VAR y = n * 10; IF n > 0 THEN x = f(n - 1, x + y); ENDIF; RETURN x + n; ENDFUNCTION;"
     "x = 1000; y = 5; ? f(3, 0); ? x; ? y;",
     "66\n1000\n5\n"},
    {"recursion reading a shadowed name through the chain of calls",
     "FUNCTION g() RETURN n * 2; ENDFUNCTION;"
     "FUNCTION r(n) IF n > 0 THEN RETURN r(n - 1) + g(); ENDIF; RETURN g(); ENDFUNCTION; n = 100; ? r(3); ? n;",
     "12\n100\n"},
    {"a function defined, then gone, between calls from the same call site",
     "FUNCTION h() RETURN 1; ENDFUNCTION; FUNCTION call() RETURN h(); ENDFUNCTION;"
     "FUNCTION inner() FUNCTION h() RETURN 2; ENDFUNCTION; RETURN call(); ENDFUNCTION;"
     "? call(); ? inner(); ? call();",
     "1\n2\n1\n"},
    {"a function of the same context replaced between calls from the same call site",
     "FUNCTION h() RETURN 1; ENDFUNCTION; FUNCTION call() RETURN h(); ENDFUNCTION; ? call();"
     "|FUNCTION h() RETURN 2; ENDFUNCTION; ? call();|FUNCTION ABS(v) RETURN 3; ENDFUNCTION; ? ABS(-1);",
     "1\n2\n3\n"},
    {"a built-in shadowed by a script function between calls from the same call site",
     "FUNCTION a() RETURN ABS(-3); ENDFUNCTION; FUNCTION s() FUNCTION ABS(x) RETURN 99; ENDFUNCTION; RETURN a();"
     " ENDFUNCTION; ? a(); ? s(); ? a();",
     "3\n99\n3\n"},
    {"a function missing at the call site, then defined, then gone",
     "FUNCTION c() RETURN later(2); ENDFUNCTION; FUNCTION d() FUNCTION later(v) RETURN v * 7; ENDFUNCTION;"
     " RETURN c(); ENDFUNCTION; x = c();|? d();|x = c();",
     "14\n"},
    {"RETURN of objects and of list elements, pool listed afterwards",
     "FUNCTION mk(n) VAR l = CREATEOBJECT('VALUELIST'); VAR i = 0; WHILE i < n DO i = i + 1; l.VALUEADD(i * i);"
     " ENDDO; RETURN l; ENDFUNCTION; FUNCTION second(l) RETURN l.VALUEGET(2); ENDFUNCTION;"
     "FUNCTION nested() VAR o = mk(2); o.VALUEADD(mk(3)); RETURN o.VALUEGET(3); ENDFUNCTION;"
     "a = mk(3); ? a.SIZE(); ? second(a); ? second(mk(4)); w = nested(); ? w.SIZE(); z = MEMORYDISPLAYDATA();",
     "3\n4\n4\n3\n"},
    {"BREAK leaving a function body, directly and from a conditional",
     "FUNCTION b() BREAK; RETURN 1; ENDFUNCTION; FUNCTION c(v) IF v THEN BREAK; ENDIF; RETURN 2; ENDFUNCTION;"
     "? c(FALSE); x = c(TRUE);",
     "2\n"},
    {"BREAK inside a loop of a function body ends the loop only",
     "FUNCTION w() VAR i = 0; WHILE TRUE DO i = i + 1; IF i > 3 THEN BREAK; ENDIF; ENDDO; RETURN i; ENDFUNCTION;"
     "? w(); x = b(); FUNCTION b() BREAK; ENDFUNCTION;",
     "4\n"},
    {"the call-depth limit reached from a condition",
     "FUNCTION r(n) IF r(n + 1) > 0 THEN RETURN 1; ENDIF; RETURN 0; ENDFUNCTION; ? r(1);",
     "Превышен предел глубины вызова функций: 200"},
    {"the call-depth limit reached from a loop in a statement",
     "FUNCTION r(n) VAR i = 0; WHILE i < 2 DO i = i + 1; x = r(n + 1); ENDDO; RETURN 1; ENDFUNCTION; ? r(1);",
     "Превышен предел глубины вызова функций: 200"},
    {"CONTEXTGET inside a callee, and after the call has ended",
     "FUNCTION f(a) VAR b = a * 2; c = CONTEXTGET(); RETURN c.b + c.a; ENDFUNCTION;"
     "FUNCTION g() RETURN CONTEXTGET(); ENDFUNCTION; ? f(5); k = g(); m = g(); ? f(1); ? k.a;",
     "15\n3\n"},
    {"a script function called through a CONTEXT value inside a callee",
     "FUNCTION twice(v) RETURN v * 2; ENDFUNCTION; FUNCTION f(a) c = CONTEXTGET(); RETURN c.twice(a) + 1;"
     " ENDFUNCTION; ? f(20);",
     "41\n"},
    {"the pool and the variables listed inside callees within an expression",
     "FUNCTION d(a, b) x = MEMORYDISPLAYDATA(); v = MEMORYDISPLAYVARS(); RETURN a + b; ENDFUNCTION;"
     "y = d(1, 2) * d(3, 4); ? y;",
     "\n21\n"},
    {"the pool listed inside a callee of a callee with strings and objects on the way",
     "FUNCTION in(s) x = MEMORYDISPLAYDATA(); RETURN s + '!'; ENDFUNCTION;"
     "FUNCTION out(l, s) RETURN STRINGLEN(in(s + STRING(l.SIZE()))) + l.SIZE(); ENDFUNCTION;"
     "q = CREATEOBJECT('VALUELIST'); q.VALUEADD(1); ? out(q, 'ab');",
     "\n5\n"},
    {"built-ins of one number or one text in a frame on value cells, each given a value it takes and one it"
     " refuses",
     "FUNCTION w(s, n) IF STRINGLEN(s) < ABS(n) THEN RETURN s + STRING(SQRT(n)); ENDIF; RETURN s + STRING(INT(n));"
     " ENDFUNCTION; ? w('ab', 16.5); ? w('abc', -2); ? w('ab', TRUE);|FUNCTION w(s, n) RETURN STRINGLEN(s) + 1;"
     " ENDFUNCTION; ? w('ab', 1); ? w(5, 1);|FUNCTION w(s, n) RETURN s + STRING(SQRT(n)); ENDFUNCTION; ? w('a', -4);",
     "abc-2\n"},
    {"calls on values: results, wrong arguments, no object, unknown methods",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = t.ROWADD(); ? t.VALUESET(r, 1, 'x');"
     "? t.VALUEGET(r, 'a');|? t.VALUEGET(r, 9);|n = 5; ? n.SIZE();|? t.NOPE();|l = CREATEOBJECT('VALUELIST');"
     "? l.VALUEADD(1, 2);|? l.VALUEGET('1');|? l.SIZE();|? t.VALUEGET(r, 1, 2);|? n.x;",
     "ИСТИНА\nx\n"},
    {"a call on a value whose variable its argument replaces",
     "FUNCTION swap() l = 7; RETURN 1; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); ? l.VALUEADD(swap()); ? l;",
     "1\n7\n"},
    {"built-ins through a call site: results, failures, the pool listing's own slot",
     "FUNCTION f(v) RETURN STRING(v) + STRINGPARTLEFT('abc', v); ENDFUNCTION; ? f(2); ? f(5);|x = SQRT(-1);"
     "|? MEMORYDISPLAYDATA();|? USERDIR();|? f('x');",
     "2ab\n5abc\n"},
    {"arguments: fewer than parameters, more than parameters, repeated parameter names",
     "FUNCTION p(a, b) RETURN a + b; ENDFUNCTION; FUNCTION q(a, a) RETURN a; ENDFUNCTION; ? p(1, 2, 3); ? q(1, 2);"
     "x = p(1);",
     "3\n2\n"},
    {"a callee that fails, then the same call site succeeding",
     "FUNCTION f(v) RETURN 10 / v; ENDFUNCTION; FUNCTION g(v) RETURN f(v) + 1; ENDFUNCTION;"
     "i = 5; WHILE i > 0 - 10 DO ? g(i); i = i - 5; ENDDO;|i = 2; WHILE i > 0 DO ? g(i); i = i - 1; ENDDO;",
     "6\n11\n"},
    {"appends in a loop of a function body whose operand changes the variable",
     "FUNCTION f() s = 'zz'; RETURN 'c'; ENDFUNCTION; FUNCTION g() VAR s = 'ab'; VAR i = 0;"
     " WHILE i < 2 DO i = i + 1; s = s + f(); s = s + STRING(i); ENDDO; RETURN s; ENDFUNCTION; ? g();"
     "FUNCTION h() VAR s = 'ab'; WHILE TRUE DO s = s + f(); t = s + 1; ENDDO; ENDFUNCTION; x = h();",
     "abc1c2\n"},
    {"two names and an operator: numbers, booleans, mixed, a text, an unknown name",
     "a = 3; b = 4; t = TRUE; f = FALSE; s = 'x'; ? a < b; ? a * b; ? b % a; ? t = f; ? t OR f; i = 0;"
     "WHILE i < b DO i = i + 1; ENDDO; ? i;|? a = t;|? s = s;|? a / f;|? a + zz;",
     "ИСТИНА\n12\n1\nЛОЖЬ\nИСТИНА\n4\n"},
    {"name.method() with operand arguments: numbers, texts, names, call-free expressions, pool listed afterwards",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); s = 'txt'; i = 0;"
     "WHILE i < 3 DO i = i + 1; r = t.ROWADD(); t.VALUESET(r, 1, i * 2 - 1); t.VALUESET(r, 'b', s); ENDDO;"
     "? t.VALUEGET(2, 1) + t.VALUEGET(i, 'a') * t.ROWSCOUNT(); ? t.VALUEGET(r, 2); b = t.VALUESET(1, 2, TRUE);"
     "? t.VALUEGET(1, 2) = b; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(-i); l.VALUEADD((i + 1) % 3, 'k');"
     "? l.VALUEGET(1) + l.VALUEGET(2); z = MEMORYDISPLAYDATA();",
     "18\ntxt\nИСТИНА\n-2\n"},
    {"name.method() failing in its arguments: unknown names, division by zero, operators on texts and booleans",
     "l = CREATEOBJECT('VALUELIST'); ? l.VALUEADD(zz);|? l.VALUEADD(1 / 0);|? l.VALUEADD(7 % 0);|s = 'ab';"
     "? l.VALUEADD(s * 2);|? l.VALUEADD(-TRUE);|? l.VALUEADD(1, 2, q);|? l.SIZE();",
     "0\n"},
    {"name.method() on no object or an unknown method: numbers, texts, constants, unknown names",
     "n = 5; ? n.SIZE(1);|s = 'abc'; ? s.VALUEGET(1, 'x');|? TRUE.SIZE(2);|? ЛОЖЬ.X();|? nothing.SIZE(n);"
     "|l = CREATEOBJECT('VALUELIST'); ? l.NOPE(1, 'a', n);|? l.VALUEGET(9);|? l.VALUEGET('x');|? l.SIZE(n);",
     ""},
    {"name.method() whose object variable changes or goes between two runs of the same node",
     "l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 3 DO i = i + 1; ? l.VALUEADD(i); IF i = 1 THEN"
     " l = CREATEOBJECT('VALUETABLE'); ENDIF; ENDDO;|l = CREATEOBJECT('VALUELIST'); i = 0;"
     "WHILE i < 3 DO i = i + 1; ? l.VALUEADD(i); IF i = 2 THEN CLEAR MEMORY L; ENDIF; ENDDO;|? i;",
     "\n3\n"},
    {"name.method() on an object held by a local variable only, and after an argument replaced the variable",
     "FUNCTION f() VAR l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(2, 'a'); RETURN l.SIZE(); ENDFUNCTION;"
     "FUNCTION swap() l = 7; RETURN 1; ENDFUNCTION; ? f(); l = CREATEOBJECT('VALUELIST'); ? l.VALUEADD(2, swap());"
     "? l.SIZE(1); ? l; z = MEMORYDISPLAYDATA();",
     "2\n"},
    {"name.method() nested in arguments and operators, and past the expression nesting limit",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(4); l.VALUEADD(6); k = CREATEOBJECT('VALUELIST');"
     "k.VALUEADD(l.VALUEGET(l.SIZE()) + l.VALUEGET(1)); ? k.VALUEGET(k.SIZE()) * (l.VALUEGET(2) - l.SIZE());"
     "|FUNCTION r(n) RETURN ((((((((((l.VALUEGET(n, 'x')))))))))) + r(n + 1); ENDFUNCTION; x = r(1);"
     "|FUNCTION d(n) RETURN (((((((((((((((((((((l.VALUEGET(n % 2 + 1))))))))))))))))))))) + d(n + 1);"
     " ENDFUNCTION; x = d(1);",
     "40\n"},
    {"name.method() as a statement and as an assignment in loops and bodies: argument kinds, new variables",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); s = 'txt'; i = 0;"
     "WHILE i < 3 DO i = i + 1; r = t.ROWADD(); t.VALUESET(r, 1, i); t.VALUESET(r, 2, s + STRING(i % 2));"
     " t.VALUESET(r, 'a', (i % 100) * 3); t.ROWSCOUNT(); ENDDO; ? t.VALUEGET(3, 1) + t.VALUEGET(2, 'a');"
     "? t.VALUEGET(r, 2); FUNCTION f(l) l.VALUEADD(TRUE); l.VALUEADD('x', 'k'); n = l.SIZE(); fresh = l.VALUEGET(2);"
     " RETURN fresh + STRING(n); ENDFUNCTION; ? f(CREATEOBJECT('VALUELIST')); ? fresh; z = MEMORYDISPLAYDATA();",
     "15\ntxt1\nx2\n"},
    {"name.method() statements failing: arguments, no object, constants, unknown methods and names",
     "l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 2 DO i = i + 1; l.VALUEADD(zz); ENDDO;"
     "|WHILE i < 4 DO i = i + 1; l.VALUEADD(1 / 0); ENDDO;|WHILE i < 6 DO i = i + 1; x = l.VALUEGET(9); ENDDO;"
     "|n = 5; WHILE i < 8 DO i = i + 1; n.SIZE(i); ENDDO;|WHILE i < 9 DO i = i + 1; TRUE.SIZE(); ENDDO;"
     "|WHILE i < 10 DO i = i + 1; l.NOPE(i, 'a'); ENDDO;|WHILE i < 11 DO i = i + 1; nothing.SIZE(i); ENDDO;"
     "|WHILE i < 12 DO i = i + 1; y = s.VALUEGET(1); ENDDO;|FUNCTION g() l.VALUEADD(1, 2, 3); ENDFUNCTION; x = g();"
     "|? l.SIZE(); ? i;",
     "\n1\n8\n"},
    {"name.method() statements whose object variable an argument replaces, or changes between two runs",
     "FUNCTION swap() l = 7; RETURN 1; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); i = 0;"
     "WHILE i < 2 DO i = i + 1; l.VALUEADD(swap()); ENDDO;|? l; l = CREATEOBJECT('VALUELIST'); i = 0;"
     "WHILE i < 3 DO i = i + 1; l.VALUEADD(i); x = l.SIZE(); IF i = 1 THEN l = CREATEOBJECT('VALUETABLE'); ENDIF; "
     "ENDDO;"
     "|l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 3 DO i = i + 1; l.VALUEADD(i); IF i = 2 THEN CLEAR MEMORY L;"
     " ENDIF; ENDDO;|l = CREATEOBJECT('VALUELIST'); l.VALUEADD(MEMORYDISPLAYDATA()); ? l.SIZE(); ? i;",
     "\n1\n3\n"},
    {"conditions made of name.method(): true, false, failing, in IF and WHILE",
     "l = CREATEOBJECT('VALUELIST'); i = 0; WHILE l.SIZE() < 4 DO i = i + 1; l.VALUEADD(i * 2);"
     " IF l.VALUEGET(i) = 4 THEN ? 'four'; ELSE ? l.VALUEGET(i); ENDIF; ENDDO; ? l.SIZE();"
     "|WHILE i < 6 DO i = i + 1; IF l.VALUEGET(i) = 1 THEN ? 'no'; ENDIF; ENDDO;|WHILE n.SIZE() DO ENDDO;|? i;",
     "2\nfour\n6\n8\n4\n"},
    {"name.method() statements in recursion past the expression nesting limit",
     "l = CREATEOBJECT('VALUELIST'); FUNCTION d(n) l.VALUEADD(n); l.VALUEADD(n % 3, 'k'); x = l.SIZE();"
     " RETURN d(n + 1); ENDFUNCTION; x = d(1);|? l.SIZE() > 10;",
     "ИСТИНА\n"},
    {"parameters of functions with other names and counts bound in turn on reused call storage, listed inside",
     "FUNCTION a(x, y, z) VAR l = x; v = MEMORYDISPLAYVARS(); RETURN x + y + z + l; ENDFUNCTION;"
     "FUNCTION b(y) VAR q = y * 2; VAR r = q; v = MEMORYDISPLAYVARS(); RETURN q + r; ENDFUNCTION;"
     "FUNCTION c(z, z) v = MEMORYDISPLAYVARS(); x = MEMORYDISPLAYDATA(); RETURN z; ENDFUNCTION;"
     "FUNCTION e() RETURN 9; ENDFUNCTION; ? a(1, 2, 3); ? b(5); ? c(7, 8); ? e(); ? b(1); ? a(b(1), c(2, 3), e());"
     "? c('s', 't'); ? b(c(4, 6));",
     "24\n"},
    {"a local of the callee named as a parameter, and a parameter named as the last call's local",
     "FUNCTION p(k) VAR m = k; RETURN m; ENDFUNCTION; FUNCTION q(m) RETURN m * 2; ENDFUNCTION;"
     "FUNCTION s(a) a = a + 1; RETURN a; ENDFUNCTION; ? p(1); ? q(4); ? p(2); ? s(1); ? s(s(5));"
     "|FUNCTION f(a) VAR a = 5; RETURN a; ENDFUNCTION; ? f(1);|FUNCTION g(a) CLEAR MEMORY A; VAR a = 3;"
     " RETURN a; ENDFUNCTION; ? g(1); ? g(2); ? q(3);",
     "1\n8\n2\n2\n7\n"},
    {"too few arguments in a nested call, and a body reached again after its context ended in a failure",
     "FUNCTION p(a, b) RETURN a + b; ENDFUNCTION; FUNCTION r(n) RETURN p(n) + 1; ENDFUNCTION; x = r(1);"
     "|? p(1, 2);|x = p(p(1, 2));|? p(3, 4);",
     "7\n"},
    {"a name read in a callee before and after a local of that name is made, an outer variable of it beside",
     "FUNCTION f(n) ? n + b; VAR b = n * 3; ? b; IF n > 0 THEN RETURN f(n - 1) + b; ENDIF; RETURN b + n;"
     " ENDFUNCTION; b = 100; ? f(2); ? b; ? f(1);",
     "102\n6\n7\n3\n3\n0\n9\n100\n101\n3\n3\n0\n3\n"},
    {"CLEAR MEMORY of the first parameter in a loop of the callee: an outer variable shows through",
     "FUNCTION g(n, k) WHILE k > 0 DO ? n * 10 + k; k = k - 1; IF k = 1 THEN CLEAR MEMORY N; ENDIF; ENDDO;"
     " RETURN k; ENDFUNCTION; n = 7; ? g(1, 3); ? g(2, 2); ? n;",
     "13\n12\n71\n0\n22\n71\n0\n7\n"},
    {"the same names in other orders and counts, bound in turn on the same call storage",
     "FUNCTION p(a, b) RETURN a * 10 + b; ENDFUNCTION; FUNCTION q(b, a) RETURN a * 10 + b; ENDFUNCTION;"
     "FUNCTION r(a) RETURN a * 10 + 9; ENDFUNCTION; FUNCTION s(b, a, c) RETURN a * 10 + b + c; ENDFUNCTION;"
     "i = 0; WHILE i < 2 DO i = i + 1; ? p(1, 2) + q(3, 4) * 100 + r(5) * 10000 + s(6, 7, i) * 1000000; ENDDO;",
     "77594312\n78594312\n"},
    {"locals of a callee gone at its next call on the same storage, a parameter made an object in between",
     "FUNCTION f(a, b) ? c; VAR c = a + b; a = CREATEOBJECT('VALUELIST'); a.VALUEADD(c); RETURN c + a.SIZE();"
     " ENDFUNCTION; c = 'outer'; i = 0; WHILE i < 3 DO i = i + 1; ? f(i, 10); ENDDO; ? c;",
     "outer\n12\nouter\n13\nouter\n14\nouter\n"},
    {"a repeated parameter name and a parameter removed, each called again from the same call site",
     "FUNCTION d(a, a) RETURN a; ENDFUNCTION; FUNCTION e(n) CLEAR MEMORY N; RETURN n; ENDFUNCTION;"
     "n = 'o'; i = 0; WHILE i < 2 DO i = i + 1; ? d(i, i * 2); ? e(i); ENDDO;",
     "2\no\n4\no\n"},
    {"a parameter holding a long text, a list and a boolean, and CLEAR MEMORY of a parameter",
     "FUNCTION f(s, l, b) CLEAR MEMORY S; s = 'again'; RETURN STRING(l.SIZE()) + s + STRING(b); ENDFUNCTION;"
     "t = 'x'; i = 0; WHILE i < 11 DO t = t + t; i = i + 1; ENDDO; l = CREATEOBJECT('VALUELIST');"
     "? f(t, l, TRUE); ? STRINGLEN(t);",
     "0againИСТИНА\n2048\n"},
    {"RETURN of a name from a body making a list: its own list, the caller's, a parameter, TRUE, a long text,"
     " a name not there",
     "FUNCTION mk(a) VAR r = CREATEOBJECT('VALUELIST'); r.VALUEADD(a); RETURN r; ENDFUNCTION;"
     " FUNCTION up(a) VAR r = CREATEOBJECT('VALUELIST'); r.VALUEADD(a); RETURN top; ENDFUNCTION;"
     " FUNCTION par(a) VAR r = CREATEOBJECT('VALUELIST'); RETURN a; ENDFUNCTION;"
     " FUNCTION yes(a) VAR r = CREATEOBJECT('VALUELIST'); RETURN TRUE; ENDFUNCTION;"
     " FUNCTION no(a) VAR r = CREATEOBJECT('VALUELIST'); RETURN nothere; ENDFUNCTION;"
     " top = CREATEOBJECT('VALUELIST'); x = mk(1); y = mk(2); x.VALUEADD(3); x = mk(x); ? x.SIZE();"
     " ? y.SIZE(); ? y.VALUEGET(1); z = up(0); z.VALUEADD(5); ? top.SIZE(); ? yes(0);"
     " t = 'ab'; FOR i = 1 TO 10 DO t = t + t; ENDDO; ? STRINGLEN(par(t)) + par(4);|? no(1);|w = x.VALUEGET(1); ? 'after' + STRING(w.SIZE());",
     "1\n1\n2\n1\nИСТИНА\n2052\n"},
};

} // namespace

// Runs the programs separated by "|" one after another in one context: each part stops at its
// own failure. The outcome is the last part's; the output is every part's.
runOutcome partsRunWith(bool fast, const std::string& programs)
{
    fastPathsScope scope(fast);
    auto context = contextNew();
    runOutcome outcome{true, localReturnStateOk, std::string()};
    std::string output;
    std::size_t start = 0;
    for (std::size_t bar = programs.find('|'); start <= programs.size(); bar = programs.find('|', start)) {
        const std::size_t end = bar == std::string::npos ? programs.size() : bar;
        outcome = programRun(programs.substr(start, end - start), context.get());
        output += outcome.output;
        start = end + 1;
    }
    outcome.output = output;
    return outcome;
}

TEST(FastPaths, CallsPrintTheSameBytesEitherWay) { casesCompare(callCases, partsRunWith); }

// One call site reached from two contexts that each define the function it calls: every
// call runs the function of its own context, whatever the site found for the other one.
TEST(FastPaths, OneCallSiteFromTwoContextsCallsEachOnesFunction)
{
    const char* const callers[] = {
        "FUNCTION f() RETURN g(); ENDFUNCTION;",
        "FUNCTION f() VAR x = 0; VAR i = 0; WHILE i < 1 DO i = i + 1; x = g() + 0; ENDDO; RETURN x; ENDFUNCTION;",
    };
    for (bool fast : {false, true})
        for (const char* caller : callers) {
            SCOPED_TRACE(std::string(fast ? "fast " : "general ") + caller);
            fastPathsScope scope(fast);
            auto shared = contextNew();
            ASSERT_TRUE(programRun(caller, shared.get()).ok);
            localContextUTF8 a(shared.get());
            localContextUTF8 b(shared.get());
            ASSERT_TRUE(programRun("FUNCTION g() RETURN 1; ENDFUNCTION;", &a).ok);
            ASSERT_TRUE(programRun("FUNCTION g() RETURN 2; ENDFUNCTION;", &b).ok);
            std::string printed;
            for (localContextUTF8* c : {&a, &b, &a}) printed += programRun("? f();", c).output;
            EXPECT_EQ(printed, "1\n2\n1\n");
        }
}

// A DO inside a callee removes a parameter and makes variables; a case-sensitive caller
// holds two variables whose names differ in case only.
TEST(FastPaths, CalleesUnderDoAndACaseSensitiveCaller)
{
    textTest::tempFolder folder;
    const std::string file = folder / "inside.prg";
    std::ofstream(file) << "CLEAR MEMORY N; k = k * 10; m = 5;";
    struct variant {
        bool caseSensitive;
        std::string program;
        const char* printed;
    };
    const variant variants[] = {
        {false,
         "FUNCTION f(n, k) ? n + k; DO \"" + file +
             "\"; ? n + k + m; RETURN n; ENDFUNCTION; n = 100; ? f(1, 2); ? f(3, 4);",
         "3\n125\n100\n7\n145\n100\n"},
        {false, "x = 5; X = 7; FUNCTION h(n) RETURN n * 100 + x * 10 + X; ENDFUNCTION; ? h(1); ? h(2);", "177\n277\n"},
        {true, "FUNCTION h(n) RETURN n * 100 + x * 10 + X; ENDFUNCTION; ? h(1); ? h(2);", "157\n257\n"},
    };
    for (const variant& v : variants) {
        SCOPED_TRACE(v.program);
        runOutcome outcomes[2];
        for (bool fast : {false, true}) {
            fastPathsScope scope(fast);
            auto context = contextNew();
            if (v.caseSensitive) { // variables named as written (a script's assignment upper-cases)
                context->caseSensitive = true;
                context->varSetValueNum(u"x", 5);
                context->varSetValueNum(u"X", 7);
            }
            outcomes[fast] = programRun(v.program, context.get());
        }
        EXPECT_TRUE(outcomes[1].ok);
        EXPECT_EQ(outcomes[1].output, outcomes[0].output);
        EXPECT_NE(outcomes[1].output.find(v.printed), std::string::npos) << outcomes[1].output;
    }
}

namespace {

// Recursion through e(n) (three calls deep) whose RETURN nests inner in `parentheses`
// parentheses beside a call nested 20 deep, both inside parentheses that bring them close to
// the expression limit (or, inLoop, whose loop before the RETURN nests inner so), for each
// count from first to last: the nesting reaches the limit at each place in turn, in the first
// call (a call's nesting counts from its own start), and the fast way stops where the general
// way does. Some counts stay within the limit, some pass it.
void nestingLimitCompare(const std::string& setup, const std::string& inner, int first, int last,
                         bool inLoop = false, bool inCondition = false)
{
    const unsigned int around = localInterpretatorUTF8::expressionDepthLimit - 40;
    const std::string open(around, '('), close(around, ')');
    const std::string call = std::string(20, '(') + "e(n + 1)" + std::string(20, ')');
    bool within = false, past = false;
    for (int parentheses = first; parentheses <= last; ++parentheses) {
        SCOPED_TRACE(inner + " " + std::to_string(parentheses));
        const std::string nested = std::string(parentheses, '(') + inner + std::string(parentheses, ')');
        const std::string body =
            inCondition ? "VAR i = 0; WHILE i < " + open + nested + close + " DO i = i + 1; ENDDO; RETURN i + " + open +
                              call + close
            : inLoop    ? "VAR i = 0; WHILE i < 2 DO i = i + " + open + nested + close + "; ENDDO; RETURN i + " + open +
                           call + close
                        : "RETURN " + open + nested + " + " + call + close;
        const std::string program =
            setup + "FUNCTION e(n) IF n > 3 THEN RETURN 0; ENDIF; " + body + "; ENDFUNCTION; x = e(1);";
        const runOutcome general = partsRunWith(false, program);
        const runOutcome fast = partsRunWith(true, program);
        EXPECT_EQ(fast.ok, general.ok);
        EXPECT_EQ(fast.state, general.state);
        EXPECT_EQ(fast.output, general.output);
        (fast.output.find("Превышена предельная глубина вложенности выражения") != std::string::npos ? past : within) =
            true;
    }
    EXPECT_TRUE(within);
    EXPECT_TRUE(past);
}

const char* const oneRowTable =
    "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = t.ROWADD(); t.VALUESET(r, 1, 5); one = 1;";

} // namespace

// The arguments of name.method(...) are checked one level deeper than the call (the method
// nested deeper than the call).
TEST(FastPaths, MethodArgumentsMeetTheNestingLimitWhereTheGeneralWayDoes)
{
    nestingLimitCompare(oneRowTable, "t.VALUEGET(one, 'a')", 21, 42);
}

// The same with an argument the method step computes by the call-free path (a name and one or
// two numbers): its own nesting check fails where the general way's does.
TEST(FastPaths, ComputedMethodArgumentsMeetTheNestingLimitWhereTheGeneralWayDoes)
{
    for (const char* column : {"(one % 2) * 1", "one * 1"})
        nestingLimitCompare(oneRowTable, std::string("t.VALUEGET(one, ") + column + ")", 21, 42);
}

// CONTINUE leaving a function body is state 20 (no program text makes the node: it is put in
// by hand), BREAK is 19, both ways.
TEST(FastPaths, BreakAndContinueLeavingABodyAreFailures)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope scope(fast);
        auto context = contextNew();
        ASSERT_TRUE(
            programRun("FUNCTION c() RETURN 1; ENDFUNCTION; FUNCTION b() BREAK; ENDFUNCTION;", context.get()).ok);
        int depth = 0;
        localOperatorCompiled* body = context->funcGetPointerByNameInUpperCase(u"C", depth)->body;
        localOperatorCompiled next(body->executeFunction);
        next.type = localCompiledOperatorTypeCONTINUE;
        body->children.assign(1, next); // the body ends with the CONTINUE
        for (const char* call : {"x = c();", "x = b();"}) {
            const runOutcome outcome = programRun(call, context.get());
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.state,
                      call[4] == 'c' ? localReturnStateContinueOutsideLoop : localReturnStateBreakOutsideLoop);
        }
    }
}

namespace {

// A hook that runs each node as the engine does: the instruction form opens up none of the
// nodes of a program so compiled, and runs each whole through it.
bool passingHook(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    return localOperatorCompiled::execute(state, context, node, arguments, result);
}

} // namespace

// BREAK run whole through a hook ends its own loop only: the loop around it goes on, and so do
// the statements after each loop, both ways.
TEST(FastPaths, BreakRunThroughAHookEndsItsOwnLoopOnly)
{
    const char* const program = "s = 0; FOR i = 1 TO 3 DO j = 0; WHILE TRUE DO j = j + 1; IF j = 2 THEN BREAK; ENDIF;"
                                " ENDDO; s = s + j; ENDDO; ? i; ? s; k = 0; WHILE 1 DO k = k + 1; BREAK; ENDDO; ? k;";
    everyWayCheck([&](localContextUTF8* context) {
        localOperatorCompiled root(passingHook);
        localOperatorCompiled* rootPointer = &root;
        localReturnStateType state = localReturnStateOk;
        unsigned int position = 0;
        ASSERT_TRUE(localInterpretatorUTF8::textCompile(state, w(program), position, rootPointer));
        std::vector<localValueDescription*> arguments;
        localValueDescription* result = nullptr;
        coutCapture printed;
        EXPECT_TRUE(root.executeFunction(state, context, &root, &arguments, result)) << printed.str();
        if (result != nullptr) result->linkCounterDec();
        EXPECT_EQ(state, localReturnStateReturn);
        EXPECT_EQ(printed.str(), "4\n6\n1\n");
    });
}

// ROWADD adds one row however its statement ends: assigned, into a variable holding an object, in
// a loop on registers, and before an operator that fails (the context kept to count the rows).
TEST(FastPaths, RowAddAddsOneRowWhateverFollowsIt)
{
    everyWayCheck([&](localContextUTF8* context) {
        EXPECT_EQ(programRun("t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('n'); r = t.ROWADD(); ? r;"
                             " r = t; r = t.ROWADD(); ? r; FOR i = 1 TO 3 DO r = t.ROWADD(); ENDDO; ? r;",
                             context)
                      .output,
                  "1\n2\n5\n");
        for (const char* failing : {"s = 'a'; x = t.ROWADD() + s;", "s = 'a'; IF t.ROWADD() = s THEN ENDIF;",
                                    "z = 0; x = 0; FOR i = 1 TO 2 DO x = t.ROWADD() % z; ENDDO;",
                                    "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(l); l.VALUESET(1, t.ROWADD());"}) {
            SCOPED_TRACE(failing);
            const std::string before = programRun("? t.ROWSCOUNT();", context).output;
            programRun(failing, context);
            EXPECT_EQ(std::stoi(programRun("? t.ROWSCOUNT();", context).output), std::stoi(before) + 1);
        }
    });
}

// VALUEFROMJSON reads the typed text VALUETOJSON writes without the tree; any other text, and
// every failure, reads and reports as the general reading does.
TEST(FastPaths, TypedJsonReadsTheSameEitherWay)
{
    const std::u16string number = u"{\"t\": \"NUM\",\"vP\": \"-2.5\",\"v\": \"-2.5\"}";
    const std::u16string text = u"{\"t\": \"STR\",\"vP\": \"a\\\"b\\]\\n\",\"v\": \"a\\\"b\\]\\n\"}";
    const std::u16string list =
        u"{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"L\",\"v\": [\n{\"p\": \"one\",\"v\": " + number +
        u"}\n,{\"p\": \"\",\"v\": " + text + u"}\n]}";
    // Items as the writer writes them, read by matching its form, and near misses of that form.
    const std::u16string head = u"{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"L\",\"v\": [\n";
    const std::u16string plainItems =
        head + u"{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"3\",\"v\": \"3\"}}\n" +
        u",{\"p\": \"k ä\",\"v\": {\"t\": \"NUM\",\"vP\": \"x\",\"v\": \"-0\"}}\n" +
        u",{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"\",\"v\": \"123456789012345\"}}\n" +
        u",{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"\",\"v\": \"1234567890123456\"}}\n" +
        u",{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"\",\"v\": \"-\"}}\n" +
        u",{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"a\\\"\",\"v\": \"8\"}}\n" +
        u",{\"p\": \"s\",\"v\": {\"t\": \"STR\",\"vP\": \"x\",\"v\": \"plain text\"}}\n" +
        u",{\"p\": \"\",\"v\": {\"t\": \"STR\",\"vP\": \"\",\"v\": \"\"}}\n" +
        u",{\"p\": \"q\\/\",\"v\": {\"t\": \"STR\",\"vP\": \"\",\"v\": \"e\"}}\n" +
        u", {\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"1\"}}\n" +
        u",{\"p\": \"\",\"v\":{\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"2\"}}\n" +
        u",{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"4\"} }\n]}";
    std::u16string deep = number;
    for (int i = 0; i < 340; ++i)
        deep = u"{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"\",\"v\": [{\"p\": \"\",\"v\": " + deep + u"}]}";
    const std::u16string texts[] = {
        number,
        u"{\"t\": \"NUM\",\"vP\": \"7\",\"v\": \"007\"}",
        u"{\"t\": \"NUM\",\"vP\": \"x\",\"v\": \"12abc\"}",
        u"{\"t\": \"NUM\",\"vP\": \"x\",\"v\": \"\"}",
        u"{\"t\": \"NUM\",\"vP\": \"x\",\"v\": 42}",
        text,
        list,
        u"{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"\",\"v\": [ ]}",
        u"  // comment\n { \"t\" : \"NUM\" , \"vP\" : \"1\" , \"v\" : \"1\" }  trailing",
        u"{\"vP\": \"1\",\"t\": \"NUM\",\"v\": \"1\"}",
        u"{\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"1\",\"v\": \"2\"}",
        u"{\"t\": \"NUM\",\"t\": \"STR\",\"vP\": \"1\",\"v\": \"1\"}",
        u"{\"t\": \"BOO\",\"vP\": \"ИСТИНА\",\"v\": \"true\"}",
        u"{\"t\": \"XYZ\",\"vP\": \"1\",\"v\": \"1\"}",
        u"{\"t\": \"OBJ\",\"tN\": \"VALUETABLE\",\"vP\": \"\",\"v\": []}",
        u"{\"t\": \"OBJ\",\"tN\": \"NOSUCH\",\"vP\": \"\",\"v\": []}",
        u"{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"\",\"v\": [{\"p\": \"\",\"v\": 5}]}",
        u"{\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"1\"",
        u"{\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"1",
        list.substr(0, list.size() - 3),
        u"[1, 2]",
        u"",
        deep,
        plainItems,
        plainItems.substr(0, plainItems.size() - 3) +
            u",{\"p\": \"\",\"v\": {\"t\": \"BOO\",\"vP\": \"1\",\"v\": \"true\"}}\n]}",
        plainItems.substr(0, head.size() + 40),
        plainItems.substr(0, head.size() + 54),
        head + u"{\"p\": \"\",\"v\": {\"t\": \"NUM\",\"vP\": \"3\",\"v\": \"3\"}}\n,\n]}",
    };
    for (const std::u16string& json : texts) {
        SCOPED_TRACE(localString::wstringToStdStringMultibyte(json.substr(0, 80)));
        runOutcome outcomes[2];
        for (bool fast : {false, true}) {
            fastPathsScope scope(fast);
            auto context = contextNew();
            context->varSetValueWStr(u"T", json);
            outcomes[fast] =
                programRun("v = VALUEFROMJSON(t); ? VALUETYPEASSTRING(v); ? VALUETOJSON(v);", context.get());
        }
        EXPECT_EQ(outcomes[1].ok, outcomes[0].ok);
        EXPECT_EQ(outcomes[1].state, outcomes[0].state);
        EXPECT_EQ(outcomes[1].output, outcomes[0].output);
    }
}

// A large list of numbers, strings and nested lists written by VALUETOJSON comes back the same
// read either way, and its text is the same written again.
TEST(FastPaths, TypedJsonRoundTripOfALargeList)
{
    const char* program =
        "l = CREATEOBJECT('VALUELIST'); i = 0;"
        "WHILE i < 3000 DO i = i + 1; l.VALUEADD(i * 7 - 10000, 'p' + STRING(i)); l.VALUEADD(i / 8);"
        " l.VALUEADD('s' + STRING(i)); ENDDO;"
        "m = CREATEOBJECT('VALUELIST'); m.VALUEADD(-1, '[x]'); m.VALUEADD('a\\b'); l.VALUEADD(m, 'm');"
        "t = VALUETOJSON(l); b = VALUEFROMJSON(t); ? b.SIZE(); ? b.VALUEGET(1);"
        "? b.VALUEPRESENTATIONGET(1); ? b.VALUEGET(2); ? b.VALUEGET(9000); n = b.VALUEGET(9001);"
        "? n.VALUEPRESENTATIONGET(1); ? n.VALUEGET(2); ? STRINGLEN(t);";
    runOutcome outcomes[2];
    for (bool fast : {false, true}) {
        fastPathsScope scope(fast);
        auto context = contextNew();
        outcomes[fast] = programRun(program, context.get());
        EXPECT_TRUE(outcomes[fast].ok) << outcomes[fast].output;
    }
    EXPECT_EQ(outcomes[1].output, outcomes[0].output);
    EXPECT_NE(outcomes[1].output.find("9001\n-9993\np1\n0.125\ns3000\n[x]\na\\b\n"), std::string::npos)
        << outcomes[1].output;
}

namespace {

// A class whose methods belong to the GUI thread: "" makes an object, PING answers 42.
int guiProbeObject = 0;
bool guiProbeMethod(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string& name,
                    std::vector<localValueDescription*>*, localValueDescription*& result)
{
    result = localMemoryManager::getUnusedValueValueDescription();
    state = localReturnStateOk;
    if (object == nullptr) result->setVal(&guiProbeObject, localContextUTF8::getClassDeclarationByName(u"GUIPROBE"));
    if (name == u"PING") result->setVal(42.0);
    return true;
}

// Runs the program both ways with GUIPROBE, a GUI-thread class, registered and a hand-off that
// runs the work in place as the GUI thread; both ways must print `printed` and hand off the
// same calls. Gives the number of hand-offs.
int guiHandOffsBothWays(const char* program, const std::string& printed)
{
    if (localContextUTF8::getClassDeclarationByName(u"GUIPROBE") == nullptr) {
        auto* declaration = new localClassDeclaration();
        declaration->nameLat = u"GUIPROBE";
        declaration->nameRus = u"ПРОБАГИП";
        declaration->methodFunction = guiProbeMethod;
        declaration->memberAdd(u"", guiProbeMethod);
        declaration->memberAdd(u"PING", guiProbeMethod);
        declaration->guiThreadOnly = true;
        EXPECT_TRUE(localContextUTF8::classReg(localClassDeclaration::keepForProcess(declaration)));
    }
    int handOffs[2] = {0, 0};
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        bool onGuiThread = false;
        localGuiThread::install(
            [&](const localGuiThread::work_t& work) {
                ++handOffs[fast];
                onGuiThread = true;
                work();
                onGuiThread = false;
            },
            [&] { return onGuiThread; });
        const runOutcome outcome = runWith(fast, program);
        localGuiThread::install(nullptr, nullptr);
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.output, printed);
    }
    EXPECT_EQ(handOffs[1], handOffs[0]);
    return handOffs[0];
}

} // namespace

// A call on a value of a GUI-thread class goes through the hand-off to the GUI thread, also
// from the value code: both ways hand off the same calls.
TEST(FastPaths, CallsOnGuiThreadValuesAreHandedOff)
{
    auto context = contextNew(); // the global context, which holds the registry, exists
    EXPECT_GE(guiHandOffsBothWays("g = CREATEOBJECT('GUIPROBE'); i = 0; WHILE i < 2 DO i = i + 1; ? g.PING(); ENDDO;",
                                  "42\n42\n"),
              2);
    // arguments of every kind the single method step computes in place, and a call whose
    // argument is itself such a call: each call reaches the hand-off either way
    EXPECT_GE(guiHandOffsBothWays("g = CREATEOBJECT('GUIPROBE'); i = 0; s = 'x';"
                                  "WHILE i < 2 DO i = i + 1; ? g.PING(i, 'a', s, i * 2, TRUE);"
                                  "? g.PING(g.PING(1)) + g.NOPE(i); ENDDO;",
                                  "42\n42\n42\n42\n"),
              8);
    // the same calls as statements, assignments and conditions
    EXPECT_GE(guiHandOffsBothWays("g = CREATEOBJECT('GUIPROBE'); i = 0; s = 'x';"
                                  "WHILE i < 2 DO i = i + 1; g.PING(i, s); x = g.PING(); IF g.PING(i * 2) = 42 THEN"
                                  " ? x; ENDIF; ENDDO;",
                                  "42\n42\n"),
              6);
    // the same calls after a name and before a text
    EXPECT_GE(
        guiHandOffsBothWays("g = CREATEOBJECT('GUIPROBE'); i = 0; s = 'x';"
                            "WHILE i < 2 DO i = i + 1; x = i + g.PING(s); IF (STRING(g.PING()) + 'x') = '42x' THEN"
                            " ? x; ENDIF; ENDDO;",
                            "43\n44\n"),
        4);
}

namespace {

// Planned statements: their nesting checks made once per block, BREAK, RETURN and QUIT
// leaving nested blocks and loops, results that are read.
const differentialCase statementCases[] = {
    {"RETURN from conditionals nested in a loop of a body",
     "FUNCTION f(n) VAR i = 0; WHILE i < 5 DO i = i + 1; IF i = n THEN IF TRUE THEN RETURN i * 10; ENDIF; ENDIF;"
     " ENDDO; RETURN -1; ENDFUNCTION; ? f(3); ? f(9); ? f(1) + f(5);",
     "30\n-1\n60\n"},
    {"BREAK from a conditional leaves the inner loop only",
     "FUNCTION g() VAR i = 0; VAR j = 0; WHILE TRUE DO j = 0; WHILE TRUE DO j = j + 1; i = i + 1;"
     " IF j > 2 THEN BREAK; ENDIF; ENDDO; i = i + 100; IF i > 300 THEN BREAK; ENDIF; ENDDO; RETURN i; ENDFUNCTION;"
     " ? g();",
     "309\n"},
    {"QUIT from a conditional in a loop of a body",
     "FUNCTION q() VAR i = 0; WHILE TRUE DO i = i + 1; IF i = 2 THEN ? 'bye'; QUIT; ENDIF; ENDDO; ENDFUNCTION;"
     " x = q(); ? 'not here';",
     "bye\n"},
    {"a failing statement in a nested block of a loop stops the body",
     "FUNCTION e() VAR i = 0; WHILE i < 3 DO i = i + 1; IF i = 2 THEN x = 1 / nothing; ENDIF; ? i; ENDDO;"
     " RETURN i; ENDFUNCTION; ? e();",
     "1\n"},
    {"a loop's last statement is the program's value (1)", "i = 0; WHILE i < 2 DO i = i + 1; i - 1; ENDDO;", ""},
    {"a loop's last statement is the program's value (not 1)", "i = 0; WHILE i < 3 DO i = i + 1; i * 5; ENDDO;", ""},
    {"a loop whose condition lists the pool, the last statement's value held meanwhile",
     "i = 0; WHILE i < 2 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; IF TRUE THEN 'kept' + STRING(i); ENDIF; ENDDO;", ""},
    {"a conditional's last statement is the program's value", "x = 2; IF x > 1 THEN y = 3; 1; ELSE 2; ENDIF;", ""},
    {"a nested block alone in a loop, its last statement the value",
     "i = 0; WHILE i < 2 DO IF TRUE THEN IF TRUE THEN i = i + 1; i / 2; ENDIF; ENDIF; ENDDO;", ""},
    // A block that defines a function runs whole: the flag of its last statement comes from
    // whoever runs the block.
    {"a block defining a function last in a loop whose condition lists the pool: its value held",
     "i = 0; WHILE i < 2 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1;"
     " IF TRUE THEN FUNCTION g() RETURN 1; ENDFUNCTION; s = 'kept' + STRING(i); ENDIF; ENDDO;",
     "[kept1]"},
    {"a block defining a function last in a loop whose condition lists the pool: a number held",
     "i = 0; WHILE i < 2 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1;"
     " IF TRUE THEN FUNCTION g() RETURN 1; ENDFUNCTION; n = i * 10; ENDIF; ENDDO;",
     "Val: [10]"},
    {"a block defining a function before another statement: its last value made off the pool",
     "IF TRUE THEN FUNCTION g() RETURN 1; ENDFUNCTION; s = 'kept' + 'x'; ENDIF; t = MEMORYDISPLAYDATA();",
     "[keptx]"},
};

// A recursion whose nesting reaches the execute-depth limit: the levels a call adds are
// blocks (conditionals or loops) wrapped `levels` times around the call, each counting the
// statements run at its level; the first call is made `outer` levels deep. The count before
// the limit is printed afterwards.
std::string depthProgram(int levels, bool loops, int outer)
{
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += loops ? "WHILE n > 0 DO c = c + 1; " : "IF n > 0 THEN c = c + 1; ";
        close = (loops ? " BREAK; ENDDO;" : " ENDIF;") + close;
    }
    // a loop around the first call puts it an odd number of levels deeper, a conditional an even one
    const std::string first = std::string(outer > 1 ? "IF TRUE THEN " : "") + (outer > 0 ? "WHILE TRUE DO " : "") +
                              "x = r(1);" + (outer > 0 ? " BREAK; ENDDO;" : "") + (outer > 1 ? " ENDIF;" : "");
    return "c = 0; FUNCTION r(n) c = c + 1; " + open + "x = r(n + 1);" + close + " RETURN n; ENDFUNCTION; " + first +
           "|? c;";
}

} // namespace

TEST(FastPaths, StatementsPrintTheSameBytesEitherWay) { casesCompare(statementCases, runWith); }

namespace {

// A list holding a text, a number, a boolean and NaN, for the cases below.
#define LIST_OF_KINDS                                                                                                  \
    "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD(3); l.VALUEADD(TRUE); x = 9; i = 0;"                  \
    "WHILE i < 9 DO x = x * x; i = i + 1; ENDDO; l.VALUEADD(x - x);"

// A text literal as an operator's right operand, and the statements and conditions whose steps
// are "name operator name.method(...)" or "name.method(...) operator text".
const differentialCase shapeCases[] = {
    {"a text literal met by a text: joined and compared in place, other operators the general way",
     LIST_OF_KINDS "? l.VALUEGET(1) + 'c'; ? l.VALUEGET(1) = 'ab'; ? l.VALUEGET(1) <> 'ab'; ? l.VALUEGET(1) = 'a';"
                   "? l.VALUEGET(1) < 'b'; ? l.VALUEGET(1) >= ''; ? (l.VALUEGET(1) + '') = 'ab'; s = 'а';"
                   "? s + 'бв' + 'г'; ? 'x' + ('y') + s; ? ('p' + 'q') = 'pq'; b = s = 'а'; c = b + 'z'; ? c;",
     "abc\nИСТИНА\nЛОЖЬ\nЛОЖЬ\nИСТИНА\nИСТИНА\nИСТИНА\nабвг\nxyа\nИСТИНА\n"},
    {"a text literal met by a number, a boolean, NaN, an object and a text under other operators",
     LIST_OF_KINDS "? l.VALUEGET(2) + 'a';|? l.VALUEGET(2) = '3';|? l.VALUEGET(3) = 'x';|? l.VALUEGET(4) = 'nan';"
                   "|? l.VALUEGET(4) <> '';|? l = 'x';|? l.VALUEGET(1) * 'x';|? l.VALUEGET(1) - 'x';"
                   "|? l.VALUEGET(1) AND 'x';|? 1 + 'x';|? l.VALUEGET(1) + 'x' = 'abx';",
     ""},
    {"conditions of a method's value and a text, in loops and bodies",
     LIST_OF_KINDS "k = CREATEOBJECT('VALUELIST'); k.VALUEADD('go'); k.VALUEADD('go'); k.VALUEADD('stop'); i = 1;"
                   "WHILE k.VALUEGET(i) <> 'stop' DO i = i + 1; ENDDO; ? i; IF l.VALUEGET(1) = 'ab' THEN ? 'yes';"
                   " ENDIF; FUNCTION f(n) IF k.VALUEGET(n) = 'go' THEN RETURN 1; ENDIF; RETURN 0; ENDFUNCTION;"
                   "? f(1) + f(2) + f(3);|IF l.VALUEGET(2) = 'ab' THEN ? 'no'; ENDIF;|WHILE l.VALUEGET(9) = 'x' DO"
                   " ENDDO;|IF n.SIZE() = 'x' THEN ENDIF;|IF l.NOPE() = 'x' THEN ENDIF;|IF zz.SIZE() = 'x' THEN ENDIF;"
                   "|IF l.VALUEGET(4) = 'x' THEN ENDIF;",
     "3\nyes\n2\n"},
    {"name operator name.method(...): numbers, texts, the append, failures of each part",
     LIST_OF_KINDS
     "t = 0; i = 0; WHILE i < 3 DO i = i + 1; t = t + l.VALUEGET(2) * 1; t = t + l.VALUEGET(2); ENDDO;"
     "? t; s = 'x'; s = s + l.VALUEGET(1); ? s; u = s + l.VALUEGET(1); ? u; w = t - l.SIZE(); ? w;"
     "v = t < l.VALUEGET(4); ? v; z = MEMORYDISPLAYDATA();|y = zz + l.VALUEGET(1);|n = 5; y = t + n.SIZE();"
     "|y = t + l.NOPE(1);|y = t + l.VALUEGET(99);|y = t + l.VALUEGET(1);|y = t / l.VALUEGET(2, 'k');"
     "|y = l + l.SIZE();|y = t + nothing.SIZE();|y = t + TRUE.SIZE();|? y;",
     "18\nxab\nxabab\n14\nЛОЖЬ\n"},
    {"a method's argument of a name and two numbers: values, failures, names that are no number",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); r = t.ROWADD(); i = 0; WHILE i < 3 DO i = i "
     "+ 1;"
     " t.VALUESET(r, 1, (i % 100) * 3); ? t.VALUEGET(r, (i % 2) + 1); ENDDO; b = TRUE; s = 'x'; x = 9; i = 0;"
     "WHILE i < 9 DO x = x * x; i = i + 1; ENDDO; t.VALUESET(r, 1, (x - x) * 2 + 1); ? t.VALUEGET(r, 1);"
     "|t.VALUESET(r, 1, (i % 0) * 2);|t.VALUESET(r, 1, (i / 0) * 2);|t.VALUESET(r, 1, (b % 2) * 3);"
     "|t.VALUESET(r, 1, (s % 2) * 3);|t.VALUESET(r, 1, (zz % 2) * 3);|t.VALUESET(r, 1, (x % 2) * 3);"
     "|t.VALUESET(r, 1, (2.5 % 2) * 3); ? t.VALUEGET(r, 1);|t.VALUESET(r, 1, (r > 0) * 3);|t.VALUESET(r, 1, (r > 0) OR "
     "3);",
     "0\n6\n0\n"},
    {"the object variable reassigned or cleared inside an argument, and between two runs",
     "FUNCTION swap() l = 7; RETURN 1; ENDFUNCTION; t = 0; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(5);"
     "t = t + l.VALUEGET(swap()); ? t; ? l;|l = CREATEOBJECT('VALUELIST'); l.VALUEADD(5); i = 0; WHILE i < 3 DO"
     " i = i + 1; t = t + l.VALUEGET(1); IF l.VALUEGET(1) = 'x' THEN ENDIF; IF i = 2 THEN CLEAR MEMORY L; ENDIF;"
     " ENDDO;|? t;",
     "5\n7\n"},
    {"a name compared with a text literal: in IFs, loops, assignments and larger conditions, then meeting no text",
     "c = 0; i = 0; WHILE i < 6 DO i = i + 1; w = 'ab' + STRING(i % 3); IF w = 'ab1' THEN c = c + 1; ELSEIF w <> 'ab2'"
     " THEN c = c + 10; ENDIF; IF w = 'ab' THEN c = c + 100; ENDIF; IF (w = 'ab0') AND (i > 2) THEN c = c + 1000;"
     " ENDIF; ENDDO; ? c; b = w = 'ab0'; ? b; e = ''; IF e = '' THEN ? 'empty'; ENDIF; IF e <> 'x' THEN ? 'other';"
     " ENDIF; FUNCTION f(s) IF s = 'go' THEN RETURN 1; ENDIF; RETURN 0; ENDFUNCTION; ? f('go') + f('gone') + f('g');"
     " w = 'go'; WHILE w <> 'gogogo' DO w = w + 'go'; ENDDO; ? w; v = (w = 'gogogo'); u = v AND (w <> 'x');"
     " z = MEMORYDISPLAYDATA();|w = 5; IF w = 'x' THEN ENDIF;|w = TRUE;"
     " WHILE w <> 'x' DO ENDDO;|IF nothing = 'x' THEN ENDIF;|? f(3);|w = CREATEOBJECT('VALUELIST'); IF w = 'x' THEN"
     " ENDIF;|? 'end';",
     "2022\nИСТИНА\nempty\nother\n1\ngogogo\n"},
    {"a loop's text comparisons in its register code: the name turned into a number, a boolean, an object or"
     " nothing by a callee, one the loop holds in a register, the loop's own condition",
     "FUNCTION g(v) w = v; RETURN 0; ENDFUNCTION; c = 0; i = 0; w = 'a'; b = 0; x = 0; WHILE i < 6 DO i = i + 1;"
     " IF w = 'a' THEN c = c + 1; ELSEIF w <> 'b' THEN c = c + 10; ENDIF; IF i = 2 THEN x = g('b'); ENDIF;"
     " IF i = 4 THEN x = g('c'); ENDIF; b = w = 'b'; ENDDO; ? c; n = 0; w = 'x';"
     " WHILE w <> 'xxxx' DO w = w + 'x'; n = n + 1; IF w = 'xxx' THEN n = n + 10; ENDIF; ENDDO; ? n;"
     " z = MEMORYDISPLAYDATA(); c = 0;"
     " w = 0; FOR i = 1 TO 5 DO IF i = 3 THEN w = 'q'; ELSE w = i; ENDIF; IF w = 'q' THEN c = c + 100; ENDIF;"
     " c = c + i; ENDDO;"
     "|w = 'a'; FOR i = 1 TO 3 DO IF i = 2 THEN x = g(7); ENDIF; IF w = 'a' THEN ? i; ENDIF; ENDDO;"
     "|w = 'a'; FOR i = 1 TO 3 DO IF i = 2 THEN x = g(TRUE); ENDIF; IF w <> 'a' THEN ? i; ENDIF; ENDDO;"
     "|w = 'a'; FOR i = 1 TO 3 DO IF i = 2 THEN CLEAR MEMORY W; ENDIF; IF w = 'a' THEN ? i; ENDIF; ENDDO;"
     "|w = 'a'; FOR i = 1 TO 3 DO IF i = 2 THEN x = g(CREATEOBJECT('VALUELIST')); ENDIF; IF w = 'a' THEN ? i;"
     " ENDIF; ENDDO;|? 'end';",
     "22\n13\n"},
    {"a loop's statements calling script functions by their value code: callees in frames, one that changes the"
     " loop's variables, appends to a number and a text, a callee failing, one letting go of the variable appended to",
     "FUNCTION score(s, n) IF s = 'x' THEN RETURN n * 2; ENDIF; RETURN n + 1; ENDFUNCTION;"
     " FUNCTION bump(n) c = c + 1000; i = i + 1; RETURN n; ENDFUNCTION; FUNCTION tail(s) RETURN s + STRING(k);"
     " ENDFUNCTION; FUNCTION drop(n) CLEAR MEMORY C; RETURN n; ENDFUNCTION; c = 0; t = ''; k = 0;"
     " FOR i = 1 TO 8 DO k = k + 1; IF (i % 2) = 0 THEN c = c + score('x', i); ELSE c = c + score('y', i); ENDIF;"
     " IF i = 3 THEN c = c + bump(i) + STRINGLEN('ab'); ENDIF; t = t + tail('k'); ENDDO; ? c; ? t; ? k;"
     " z = MEMORYDISPLAYDATA();|FOR i = 1 TO 3 DO c = c + score(i, i); ENDDO;|? c;"
     "|FOR i = 1 TO 3 DO IF i = 2 THEN c = c + drop(i); ENDIF; k = k + c; ENDDO;|? c; ? k;"
     "|FUNCTION skip(n) IF n = 2 THEN i = i + 1; ENDIF; RETURN 'y'; ENDFUNCTION; k = 0; FOR i = 1 TO 6 DO"
     " IF skip(i) = 'y' THEN k = k + 1; ENDIF; ENDDO; ? k; ? i;",
     "57\nk1k2k3k4k5k6k7\n7\n"},
    {"a loop's code refused in a recursion (its variable holds a text there) while an outer run of it goes on",
     "FUNCTION lab(d, k) IF d = 0 THEN RETURN 'v' + STRING(k); ENDIF; RETURN r(d - 1) + k; ENDFUNCTION;"
     " FUNCTION r(d) VAR n = 0; VAR x = 0; IF d = 0 THEN x = 'q'; ENDIF; FOR k = 1 TO 2 DO x = lab(d, k);"
     " n = n + 1; ENDDO; ? x; RETURN n; ENDFUNCTION; ? r(2);",
     "v2\nv2\n5\nv2\nv2\n5\n5\n2\n"},
    {"a loop assigning a function's call alone that gives texts: numbers and texts in turn, nested loops, the call"
     " last in the body, the variant made in a recursion while an outer run of the first code goes on",
     "FUNCTION f(n) IF (n % 3) = 0 THEN RETURN n; ENDIF; RETURN 'a' + STRING(n); ENDFUNCTION; c = 0; t = 0;"
     " FOR i = 1 TO 7 DO t = f(i); c = c + STRINGLEN(STRING(t)); ENDDO; ? c; ? t; FOR i = 1 TO 3 DO"
     " FOR j = 1 TO 3 DO c = c + j; t = f(i * j); ENDDO; c = c + 1; ENDDO; ? c; ? t;"
     " FUNCTION lab(d, k) IF d = 0 THEN RETURN 'v' + STRING(k); ENDIF; RETURN r(d - 1) + k; ENDFUNCTION;"
     " FUNCTION r(d) VAR n = 0; VAR x = 0; IF d = 0 THEN x = 'q'; ENDIF; FOR k = 1 TO 2 DO x = lab(d, k);"
     " n = n + 1; ENDDO; ? x; RETURN n; ENDFUNCTION;"
     " FUNCTION s(d) VAR n = 0; VAR x = 0; IF d = 0 THEN x = 'q'; ENDIF; FOR k = 1 TO 2 DO n = n + 1;"
     " x = lab(d, k); ENDDO; RETURN x; ENDFUNCTION; ? s(1); ? s(0);|i = 0; WHILE i < 3 DO i = i + 1;"
     " t = f(i + 5); ENDDO; ? t;|FOR i = 1 TO 3 DO t = f(TRUE); ENDDO;|? t;|c = 0; t = 0; u = 0;"
     " FOR i = 1 TO 4 DO t = f(i); u = 'x'; u = i; FOR j = 1 TO 2 DO c = c + u * j; ENDDO; ENDDO; ? c; ? t;",
     "12\na7\n33\n9\n"},
    {"a loop's call alone whose value goes into its variable: a variable the loop makes, one holding an object, one"
     " the loop holds in a register, a callee on numbers, a boolean and an extra argument, a callee failing, one"
     " given too few arguments",
     "FUNCTION f(n) IF (n % 3) = 0 THEN RETURN n; ENDIF; RETURN 'a' + STRING(n); ENDFUNCTION;"
     " FUNCTION sq(n) RETURN n * n; ENDFUNCTION; FUNCTION k(x) IF x THEN RETURN 'yes'; ENDIF; RETURN 'no'; ENDFUNCTION;"
     " c = 0; FOR i = 1 TO 5 DO w = f(i); c = c + STRINGLEN(STRING(w)); ENDDO; ? c; ? w;"
     " o = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 3 DO o = f(i + 3); ENDDO; ? o;"
     " c = 0; FOR i = 1 TO 4 DO t = f(i); u = sq(i); v = sq(i + 1); c = c + u; ENDDO; ? c; ? t; ? u; ? v;"
     " FOR i = 1 TO 3 DO t = f(i, 9); b = k(i > 1); ENDDO; ? t; ? b;"
     "|FUNCTION bad(n) IF n > 2 THEN RETURN 'b' - n; ENDIF; RETURN 'ok' + STRING(n); ENDFUNCTION; t = 0;"
     " FOR i = 1 TO 4 DO t = bad(i); ENDDO;|? t; ? i;"
     "|FUNCTION two(a, b) RETURN 'p' + STRING(a + b); ENDFUNCTION; t = 0; FOR i = 1 TO 2 DO t = two(i); ENDDO;|? t;",
     "9\na5\n6\n30\na4\n16\n25\n3\nyes\n"},
    {"pure built-ins giving numbers called from register code: texts and numbers by name, a variable the loop holds"
     " in a register, a loop's own condition, a statement whose result the condition reads, a body, a name turned"
     " into a number or an object, a built-in failing, one a script function stands for, a name that is not there",
     "s = 'abcdefgh'; t = 'de'; n = 0; c = 0; FOR i = 1 TO STRINGLEN(s) DO c = c + STRINGLEN(s) - i;"
     " IF FIND(s, t) > i THEN n = n + 1; ENDIF; n = n + ABS(i - 5) + ROUND(i / 3, 1); ENDDO; ? c; ? n;"
     " i = 0; WHILE i < STRINGLEN(s) DO i = i + 1; k = STRINGLEN(s) - i; ENDDO; ? i; ? k;"
     " m = -3; FOR i = 1 TO 3 DO m = ABS(m) + FIND(s, t, i); ENDDO; ? m; x = STRINGLEN(s) + 1; ? x;"
     " ? FIND(s, 'q') + NUMBER('12'); FUNCTION g(a) RETURN STRINGLEN(a) * 2; ENDFUNCTION; ? g('xyz');"
     " w = 0; FOR i = 1 TO 4 DO IF i = 3 THEN s = 12; ENDIF; w = w + STRINGLEN(s); ENDDO;|? w; ? i;"
     "|o = CREATEOBJECT('VALUELIST'); q = 'ab'; FOR i = 1 TO 3 DO IF i = 2 THEN q = o; ENDIF; r = STRINGLEN(q) + i;"
     " ENDDO;|? r;|FUNCTION ABS(v) k = k + 1; RETURN 100 + v; ENDFUNCTION; z = 0; k = 0; FOR i = 1 TO 3 DO"
     " z = z + ABS(i); k = k + 10; ENDDO; ? z; ? k;"
     " q = 'a'; r = 0; FOR i = 1 TO 3 DO r = r + ROUND(q); ENDDO;|? r;|FOR i = 1 TO 2 DO y = STRINGLEN(nothere) + i;"
     " ENDDO;|? i;",
     "28\n31\n8\n0\n15\n9\n12\n6\n"},
    {"ABS, INT and SQRT of numbers in a loop's code and in bodies on numbers: of names and of computed values,"
     " at INT's 32-bit edge, negative and NaN, a boolean and a text given, a script function taking the name",
     "FUNCTION f(x) RETURN INT(x / 2) + ABS(x - 7) + SQRT(x * x); ENDFUNCTION; s = 0; FOR i = 1 TO 9 DO"
     " v = i - 5; s = s + INT(v / 2) + ABS(v) + SQRT(i) + f(i); ENDDO; ? s; ? INT(-2.5); ? INT(2147483647.9);"
     " ? SQRT(0); FOR i = 1 TO 3 DO w = SQRT(i * 16); ENDDO; ? w;|k = 0; FOR i = 1 TO 3 DO k = k + INT(2147483646 + i); ENDDO;|? k;|k = 0; FOR i = 1 TO 3 DO"
     " k = k + SQRT(2 - i); ENDDO;|? k;|h = 1; FOR i = 1 TO 400 DO h = h * 10; ENDDO; n = h - h; ? INT(n);"
     "|b = TRUE; FOR i = 1 TO 2 DO k = ABS(b); ENDDO;|t = '4'; FOR i = 1 TO 2 DO k = SQRT(t); ENDDO;"
     "|? f(-3);|FUNCTION INT(x) RETURN 1000; ENDFUNCTION; k = 0; FOR i = 1 TO 3 DO k = k + INT(i); ENDDO; ? k;"
     " ? f(4);",
     "3000\n"},
    {"variables a loop's first round makes by assigning them: in a function called again and again, listed after"
     " the loop in the order made, a loop of no rounds, a round stopped before or after them (an operator"
     " refusing), one a name of the caller's already holds, one read before it is assigned, a recursion"
     " whose deeper loop runs no round",
     "FUNCTION fibi(n) a = 0; b = 1; FOR k = 1 TO n DO t = a + b; u = t * 2; a = b; b = t; ENDDO; RETURN a + u;"
     " ENDFUNCTION; s = 0; FOR i = 1 TO 12 DO s = s + fibi(i % 7 + 1); ENDDO; ? s; FUNCTION order(n) a = 1;"
     " WHILE a < n DO q = a * 2; p = q + 1; a = p; ENDDO; v = MEMORYDISPLAYVARS(); RETURN a; ENDFUNCTION;"
     " ? order(5); u = 100; ? fibi(3); ? u; FUNCTION zero(n) WHILE n > 0 DO t = n; n = n - 1; ENDDO; RETURN t;"
     " ENDFUNCTION; ? zero(3);|? zero(0);|k = 0; WHILE k < 1 DO z1 = TRUE + 1; z2 = 5; k = 1; ENDDO;|? z2;|? z1;"
     "|k = 0; WHILE k < 2 DO y1 = k * 3; y2 = y1 + TRUE; k = k + 1; ENDDO;|? y1;|? y2;"
     "|k = 0; WHILE k < 3 DO w = w + 1; k = k + 1; ENDDO;|? w;|k = 0; WHILE k < 3 DO r1 = k; k = k + 1; ENDDO; ? r1;"
     "|FUNCTION f(n) VAR k = 0; VAR r = 0; WHILE k < n DO t = k + 1; r = f(n - 1); k = k + 1; ENDDO; IF n > 0 THEN"
     " v = t; ENDIF; RETURN 'z' + STRING(n); ENDFUNCTION; ? f(1); ? f(2);",
     "220\n"},
    {"a loop's first round making its variables past built-in calls and element reads: a binary search in a"
     " function, an element holding a text, a built-in's argument or an element's holder assigned later in the"
     " round, a script function taking a built-in's name reading the variable its call's statement assigns",
     "FUNCTION bf(l, x) lo = 1; hi = l.SIZE(); WHILE lo <= hi DO mid = INT((lo + hi) / 2); v = l.VALUEGET(mid);"
     " IF v = x THEN RETURN mid; ENDIF; IF v < x THEN lo = mid + 1; ELSE hi = mid - 1; ENDIF; ENDDO;"
     " RETURN 0 - lo; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 20 DO l.VALUEADD(i * 3); ENDDO;"
     " s = 0; FOR i = 1 TO 70 DO s = s + bf(l, i); ENDDO; ? s; ? bf(l, 0); ? bf(l, 61);|l.VALUESET(20, 'abc');"
     " ? bf(l, 3);|? bf(l, 60);|l.VALUESET(10, 'abc'); ? bf(l, 3);|k = 0; WHILE k < 2 DO a1 = ABS(b1); b1 = 5;"
     " k = k + 1; ENDDO;|? a1;"
     "|k = 0; WHILE k < 2 DO a2 = o2.VALUEGET(1); o2 = 7; k = k + 1; ENDDO;|? a2;|FUNCTION g(n) k = 0;"
     " WHILE k < n DO m2 = INT(k / 2) + 1; k = k + m2; ENDDO; RETURN k; ENDFUNCTION; ? g(5);"
     "|FUNCTION INT(x) ? m2; RETURN 1; ENDFUNCTION; ? g(3);|? m2;",
     "-420\n-1\n-21\n1\n"},
    {"element writes of a name holding a text: VALUESET of a list's and a table's, VALUEADD, in a loop, a text"
     " grown after it was written, one read back from the list, over an element holding a list, a number, past"
     " the end, an unknown name",
     "l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 4 DO l.VALUEADD(i); ENDDO; t = 'ab'; l.VALUESET(2, t);"
     " t = t + 'c'; l.VALUESET(3, t); l.VALUESET(1, l.VALUEGET(3)); ? l.VALUEGET(1) + l.VALUEGET(2) +"
     " l.VALUEGET(3); ? l.VALUEGET(4); FOR i = 1 TO 3 DO w = 'w' + STRING(i); l.VALUEADD(w); ENDDO; ? l.SIZE();"
     " ? l.VALUEGET(7); u = l.VALUEGET(2); l.VALUESET(4, u); ? l.VALUEGET(4); tb = CREATEOBJECT('VALUETABLE');"
     " tb.COLUMNADD('a'); tb.COLUMNADD('b'); r = tb.ROWADD(); tb.VALUESET(r, 2, t); tb.VALUESET(r, 'a', u);"
     " ? tb.VALUEGET(1, 1) + tb.VALUEGET(1, 2); n = 5; l.VALUESET(1, n); ? l.VALUEGET(1) + 1;"
     " k = CREATEOBJECT('VALUELIST'); l.VALUESET(2, k); l.VALUESET(2, t); ? l.VALUEGET(2);"
     " FOR i = 1 TO 6 DO IF (i % 2) = 0 THEN l.VALUESET(i, t); ENDIF; ENDDO; ? l.VALUEGET(6);|l.VALUESET(9, t);"
     " ? l.SIZE();|l.VALUESET(1, zz);|? l.VALUEGET(1);|l.VALUESET(l.VALUEGET(2) + 1, t);|? l.VALUEGET(1);",
     "abcababc\n4\n7\nw3\nab\nababc\n6\nabc\nabc\n7\n"},
};

#undef LIST_OF_KINDS

} // namespace

TEST(FastPaths, MethodShapesAndTextLiteralsPrintTheSameBytesEitherWay) { casesCompare(shapeCases, partsRunWith); }

namespace {

// Faults a faster way could make where booleans, numbers and constants meet.
const differentialCase constantCases[] = {
    {"a body giving the literal TRUE in one branch and 1 in another never shares the two",
     "FUNCTION t(n) IF n > 0 THEN RETURN TRUE; ENDIF; RETURN 1; ENDFUNCTION; FUNCTION u(n) IF n > 0 THEN RETURN 1;"
     " ENDIF; RETURN true; ENDFUNCTION; i = 0; WHILE i < 4 DO ? t(i % 2); ? u(i % 2); i = i + 1; ENDDO;"
     " ? t(1) = u(0); ? t(0) = u(1);",
     "1\nИСТИНА\nИСТИНА\n1\n1\nИСТИНА\nИСТИНА\n1\nИСТИНА\nИСТИНА\n"},
    {"a numeric condition holds only above 0: negative and zero fail, in loops and bodies",
     "c = 0; i = 0; WHILE i < 4 DO i = i + 1; IF 0 - i THEN c = c + 1; ENDIF; IF i - 2 THEN c = c + 10; ENDIF;"
     " IF (i - 3) * 0.5 THEN c = c + 100; ENDIF; ENDDO; ? c; FUNCTION p(n) IF n THEN RETURN 1; ENDIF; RETURN 0;"
     " ENDFUNCTION; ? p(-1) + p(0) + p(0.1) * 2 + p(-0.1) * 4; j = -3; WHILE j DO j = j + 1; ENDDO; ? j;",
     "120\n2\n-3\n"},
    {"a unary operator meeting a call's value of the wrong kind, from the second and later calls",
     "FUNCTION f(n) RETURN n > 0; ENDFUNCTION; FUNCTION g(n) RETURN 0 + n; ENDFUNCTION; FUNCTION h(n) RETURN"
     " -f(n); ENDFUNCTION; FUNCTION k(n) RETURN NOT g(n); ENDFUNCTION; ? f(1); ? NOT f(1); ? -g(1);|? -f(1);"
     "|? -f(2);|? h(1);|? h(2);|? h(3);|? k(1);|? k(2);|? k(3);|i = 0; WHILE i < 3 DO i = i + 1; x = h(i); ENDDO;"
     "|? i;|j = 0; WHILE j < 3 DO j = j + 1; x = k(j); ENDDO;|? j; ? 5;",
     "ИСТИНА\nЛОЖЬ\n-1\n"},
    {"TRUE and FALSE spelled every way, in arithmetic, conditions and method arguments",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(TRUE); l.VALUEADD(true); l.VALUEADD(Истина); l.VALUEADD(истина);"
     " l.VALUEADD(FALSE); l.VALUEADD(false); l.VALUEADD(Ложь); l.VALUEADD(ЛОЖЬ); ? l.VALUEGET(2) = l.VALUEGET(4);"
     " ? l.VALUEGET(3); ? l.VALUEGET(6); l.VALUESET(1, ложь); l.VALUEINSERT(1, Истина); ? l.VALUEGET(1);"
     " ? l.VALUEGET(2); IF true THEN ? 'y'; ENDIF;"
     " IF Ложь THEN ? 'n'; ENDIF; IF NOT False THEN ? 'z'; ENDIF; ? true AND Истина; ? TRUE = 1;"
     "|? 1 + true;|? Истина * 2;|? -false;|? 'a' + ложь;|? TRUE + TRUE;|i = 0; WHILE i < 2 DO i = i + 1; x = i + true;"
     " ENDDO;|? i;",
     "ИСТИНА\nИСТИНА\nЛОЖЬ\nИСТИНА\nЛОЖЬ\ny\nz\nИСТИНА\n"},
};

} // namespace

TEST(FastPaths, ConstantsAndKindsMeetAsTheGeneralWayHasIt) { casesCompare(constantCases, partsRunWith); }

// A text literal after a text: the check stays with the literal.
TEST(FastPaths, TextLiteralsMeetTheNestingLimitWhereTheGeneralWayDoes)
{
    nestingLimitCompare("s = 'a';", "s + ('x')", 19, 42);
}

// More distinct constants in one expression than a register's number holds apart from its
// marks: assigned, in a loop, in a condition, as an element's value, the same sum either way.
TEST(FastPaths, ExpressionsOfManyConstantsComputeTheWholeSum)
{
    std::string sum = "0";
    for (int i = 1; i <= 40000; ++i) sum += " + " + std::to_string(i);
    const std::string program = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); x = " + sum + "; ? x;" +
                                "i = 0; y = 0; WHILE i < 2 DO i = i + 1; y = " + sum + "; l.VALUESET(1, " + sum +
                                "); ENDDO; ? y; ? l.VALUEGET(1);" + "IF (" + sum + ") = 800020000 THEN ? 'held'; ENDIF;";
    const runOutcome general = runWith(false, program);
    const runOutcome fast = runWith(true, program);
    EXPECT_EQ(general.output, "800020000\n800020000\n800020000\nheld\n");
    EXPECT_EQ(fast.output, general.output);
}

// The execute-depth limit stops a recursion at the same statement either way, whether the
// levels come from conditionals or loops and wherever the limit falls among them.
TEST(FastPaths, ExecuteDepthLimitStopsWhereTheGeneralWayStops)
{
    for (bool loops : {false, true})
        for (int levels = 3; levels <= 5; ++levels)
            for (int outer = 0; outer <= 2; ++outer) {
                const std::string program = depthProgram(levels, loops, outer);
                SCOPED_TRACE(program);
                const runOutcome general = partsRunWith(false, program);
                const runOutcome fast = partsRunWith(true, program);
                EXPECT_EQ(fast.output, general.output);
                EXPECT_NE(fast.output.find("Превышен предел вложенности исполнения: 1000"), std::string::npos);
            }
}

// The nesting limit refuses a node at exactly its depth on every way: the general way and
// the planned one, statements nested in IF or WHILE and in calls, reached from a program
// (the call's statement at depth 2) and from one typed statement (run at depth 0). Each
// IF, WHILE or call puts its statements two levels deeper (the node, then its block), and
// every second level runs a "c = c + 1": c counts those at a depth within the limit.
TEST(FastPaths, ExecuteDepthLimitRefusesAtExactlyItsDepth)
{
    const int limit = 1000;
    for (bool fast : {false, true})
        for (bool loops : {false, true})
            for (int levels = 2; levels <= 5; ++levels)
                for (bool program : {true, false}) {
                    const std::string definition = depthProgram(levels, loops, 0);
                    SCOPED_TRACE(std::string(fast ? "planned " : "general ") + (program ? "program " : "statement ") +
                                 definition);
                    fastPathsScope scope(fast);
                    auto context = contextNew();
                    ASSERT_TRUE(programRun(definition.substr(0, definition.find("x = r(1);")), context.get()).ok);
                    const runOutcome run = program ? programRun("x = r(1);", context.get())
                                                   : statementRun("x = r(1)", context.get());
                    EXPECT_NE(run.output.find("Превышен предел вложенности исполнения: 1000"), std::string::npos);
                    const int firstDepth = program ? 4 : 2; // the body's statements: two below the call's
                    EXPECT_EQ(programRun("? c;", context.get()).output,
                              std::to_string((limit - firstDepth) / 2 + 1) + "\n");
                }
}

// Lists grown by loops on registers hold what the general way adds, in order; a growth that runs
// out of memory stops the run with every variable as the general way leaves it.
TEST(FastPaths, ListsGrownByLoopsOnRegistersHoldWhatTheGeneralWayAdds)
{
    const std::string grow = "l = CREATEOBJECT('VALUELIST'); k = 0; FOR i = 1 TO 3000 DO l.VALUEADD(i % 7);"
                             "IF (i % 500) = 0 THEN l.VALUEADD(i > 2000); k = k + 1; ENDIF; ENDDO;";
    const std::string look = "? l.SIZE(); ? k; ? l.VALUEGET(7); ? l.VALUEGET(501); ? l.VALUEGET(3006);";
    const std::string exhaust = "m = CREATEOBJECT('VALUELIST'); j = 0; WHILE j < 10000000 DO j = j + 1; "
                                "m.VALUEADD(j); ENDDO;";
    std::string outputs[2];
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope scope(fast);
        auto context = contextNew();
        ASSERT_TRUE(programRun(grow, context.get()).ok);
        std::string& output = outputs[fast];
        output = programRun(look, context.get()).output;
        {
            allocationLimit::scope limit(std::size_t(1) << 20);
            const runOutcome stopped = programRun(exhaust, context.get());
            EXPECT_FALSE(stopped.ok);
            output += stopped.output;
        }
        output += programRun("? j; ? m.SIZE() + 1;", context.get()).output;
    }
    EXPECT_EQ(outputs[true], outputs[false]);
    EXPECT_EQ(outputs[false].rfind("3006\n6\n0\nЛОЖЬ\nИСТИНА\n", 0), 0u) << outputs[false];
    EXPECT_NE(outputs[false].find("\n131073\n131073\n"), std::string::npos) << outputs[false];
}

// setup run, then failing under an allocation limit of 1 MB, then after, the same bytes either way;
// the general way's output holds expected.
void outOfMemoryCompare(const std::string& setup, const std::string& failing, const std::string& after,
                        const std::string& expected)
{
    std::string outputs[2];
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope scope(fast);
        auto context = contextNew();
        ASSERT_TRUE(programRun("s = 'x'; i = 0; WHILE i < 19 DO i = i + 1; s = s + s; ENDDO; t = s; s = s + s;" + setup,
                               context.get())
                        .ok);
        {
            allocationLimit::scope limit(std::size_t(1) << 20);
            const runOutcome stopped = programRun(failing, context.get());
            EXPECT_FALSE(stopped.ok);
            outputs[fast] = stopped.output;
        }
        outputs[fast] += programRun(after, context.get()).output;
    }
    EXPECT_EQ(outputs[true], outputs[false]);
    EXPECT_NE(outputs[false].find(expected), std::string::npos) << outputs[false];
}

// An append of several texts that runs out of memory leaves the variable's text as it was.
TEST(FastPaths, AnAppendOutOfMemoryLeavesTheTextWhole)
{
    outOfMemoryCompare("", "s = s + t + t + t;", "? STRINGLEN(s); ? STRINGPARTRIGHT(s, 2);", "1048576\nxx\n");
}

// The same in a body on value cells, whose name grows in its own cell: the call fails, the
// caller's text is whole.
TEST(FastPaths, AnAppendOutOfMemoryInABodyLeavesTheCallersTextWhole)
{
    outOfMemoryCompare(" FUNCTION g(a, b) a = a + b + b + b; RETURN STRINGLEN(a); ENDFUNCTION; ? g('a', 'b');",
                       "n = g(s, t);", "? STRINGLEN(s); ? g('c', 'd');", "1048576\n4\n");
}

// The same in a body that assigned a name of its caller's first: the name is put back before
// the general way runs the call again, which assigns it once.
TEST(FastPaths, AnAppendOutOfMemoryInABodyAssignsTheCallersNameOnce)
{
    outOfMemoryCompare(" FUNCTION h(a, b) k = k + 1; a = a + b + b + b; RETURN STRINGLEN(a); ENDFUNCTION; k = 0;"
                       " ? h('a', 'b');",
                       "n = h(s, t);", "? k; ? STRINGLEN(s); ? h('c', 'd');", "2\n1048576\n4\n");
}

// A text replaced in a lowered body (its loop's condition, a statement in the loop, a
// conditional's condition) runs as replaced on the next call, as the general way reads it.
TEST(FastPaths, ReplacedTextsInALoweredBodyRunAsReplaced)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope scope(fast);
        auto context = contextNew();
        ASSERT_TRUE(programRun("FUNCTION f() VAR i = 0; VAR s = 0; WHILE i < 3 DO i = i + 1; s = s + i; ENDDO;"
                               " IF s > 5 THEN s = s + 1000; ENDIF; RETURN s; ENDFUNCTION;",
                               context.get())
                        .ok);
        EXPECT_EQ(programRun("? f();", context.get()).output, "1006\n");
        int depth = 0;
        localOperatorCompiled* body = context->funcGetPointerByNameInUpperCase(u"F", depth)->body;
        localOperatorCompiled* loop = nullptr;
        localOperatorCompiled* conditional = nullptr;
        for (localOperatorCompiled& child : body->children) {
            if (child.type == localCompiledOperatorTypeWHILE) loop = &child;
            if (child.type == localCompiledOperatorTypeIF) conditional = &child;
        }
        ASSERT_NE(loop, nullptr);
        ASSERT_NE(conditional, nullptr);
        ASSERT_EQ(loop->children.size(), 1u);
        ASSERT_EQ(loop->children[0].children.size(), 2u);
        loop->children[0].children[1].expression = u"s + i * 100 + 0 * 1234567"; // in the loop
        EXPECT_EQ(programRun("? f();", context.get()).output, "1600\n");
        loop->expression = u"(i < (2 + 0 * 1234567))"; // the loop's own condition
        EXPECT_EQ(programRun("? f();", context.get()).output, "1300\n");
        conditional->children[0].expression = u"s > (5000 + 0 * 1234567)"; // a branch's condition
        EXPECT_EQ(programRun("? f();", context.get()).output, "300\n");

        // A body that only computes (the instruction form calls it in frames), called from another.
        ASSERT_TRUE(programRun("FUNCTION g(n) VAR a = n * 2; IF a > 5 THEN RETURN a + 1000; ENDIF; RETURN a;"
                               " ENDFUNCTION; FUNCTION h(n) RETURN g(n) + 1; ENDFUNCTION;",
                               context.get())
                        .ok);
        EXPECT_EQ(programRun("? h(3); ? g(3);", context.get()).output, "1007\n1006\n");
        body = context->funcGetPointerByNameInUpperCase(u"G", depth)->body;
        ASSERT_EQ(body->children.size(), 4u); // and the RETURN every body ends with
        body->children[0].expression = u"n * 3 + 0 * 1234567"; // a local's declaration
        EXPECT_EQ(programRun("? h(3); ? g(3);", context.get()).output, "1010\n1009\n");
        body->children[1].children[0].children[0].expression = u"a + 2000 + 0 * 1234567"; // a RETURN in a branch
        EXPECT_EQ(programRun("? h(3); ? g(3);", context.get()).output, "2010\n2009\n");

        // An element written in a loop on registers.
        ASSERT_TRUE(programRun("FUNCTION e() l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); l.VALUEADD(0); i = 0;"
                               " WHILE i < 2 DO i = i + 1; l.VALUESET(i, i * 2); ENDDO;"
                               " RETURN l.VALUEGET(1) * 10 + l.VALUEGET(2); ENDFUNCTION;",
                               context.get())
                        .ok);
        EXPECT_EQ(programRun("? e(); ? e();", context.get()).output, "24\n24\n");
        body = context->funcGetPointerByNameInUpperCase(u"E", depth)->body;
        loop = nullptr;
        for (localOperatorCompiled& child : body->children)
            if (child.type == localCompiledOperatorTypeWHILE) loop = &child;
        ASSERT_NE(loop, nullptr);
        ASSERT_EQ(loop->children[0].children.size(), 2u);
        loop->children[0].children[1].expression = u"l.VALUESET(i, i * 3 + 0 * 1234567)";
        EXPECT_EQ(programRun("? e();", context.get()).output, "36\n");
    }
}

namespace {

// Call frames: the locals a callee makes keep their places across calls, and every way of
// finding a name by its text still sees them as they are.
const differentialCase frameCases[] = {
    {"a local made in one branch only, read where it may be missing",
     "FUNCTION f(c) IF c THEN y = 1; ENDIF; s = y + 1; RETURN s; ENDFUNCTION; ? f(TRUE); x = f(FALSE);"
     "|? f(TRUE);|y = 10; ? f(FALSE); ? f(TRUE); ? y;",
     "2\n11\n2\n1\n"},
    {"locals made in another order on each call, listed inside the callee",
     "FUNCTION g(c) IF c THEN a = 1; b = 2; ELSE b = 3; a = 4; ENDIF; v = MEMORYDISPLAYVARS(); RETURN a * 10 + b;"
     " ENDFUNCTION; ? g(TRUE); ? g(FALSE); ? g(TRUE); ? g(FALSE);",
     "43\n"},
    {"a local gone with its call, then found as a variable of the caller",
     "FUNCTION f(n) t = n * 2; RETURN t; ENDFUNCTION; ? f(1);|? t;|t = 7; ? f(2); ? t;",
     "4\n4\n"},
    {"CLEAR MEMORY and DISPLAY MEMORY of locals inside a callee",
     "FUNCTION f(a) b = a + 1; c = b * 2; CLEAR MEMORY B; b = 7; d = c + b; DISPLAY MEMORY B*; RETURN b + c + d;"
     " ENDFUNCTION; ? f(1); ? f(2);",
     "26\n"},
    {"CONTEXTGET of a callee's context reads its locals, and misses them once it has ended",
     "FUNCTION f(a) b = a * 2; c = CONTEXTGET(); d = b + 1; RETURN c.d + c.b + c.a; ENDFUNCTION;"
     "FUNCTION g(a) b = a; RETURN CONTEXTGET(); ENDFUNCTION; ? f(5); ? f(6); k = g(1);|x = k.b;",
     "26\n31\n"},
    {"recursion whose declared locals shadow the callers'",
     "FUNCTION r(n) VAR t = n * 10; IF n > 0 THEN VAR u = r(n - 1); t = t + u; ENDIF; RETURN t; ENDFUNCTION;"
     "? r(3); t = 5; ? r(2); ? t;|FUNCTION g() RETURN t; ENDFUNCTION; FUNCTION q(n) VAR t = n; IF n > 0 THEN"
     " RETURN q(n - 1) + g(); ENDIF; RETURN g(); ENDFUNCTION; ? q(3);",
     "60\n30\n5\n6\n"},
    {"recursion whose assigned names reach the outermost call's, then the caller's",
     "FUNCTION r(n) t = n * 10; IF n > 0 THEN u = r(n - 1); t = t + u; ENDIF; RETURN t + n; ENDFUNCTION; ? r(3);"
     "|t = 5; ? r(3); ? t;",
     "7\n7\n4\n"},
    {"locals of a body without parameters, and a local named like the caller's parameter",
     "FUNCTION z() k = 3; m = k + 1; RETURN m; ENDFUNCTION; FUNCTION p(k) RETURN z() + k; ENDFUNCTION;"
     "? z(); ? p(10); ? p(20); ? z();",
     "4\n7\n7\n4\n"},
    {"a function replaced while a call of it is running",
     "FUNCTION f(n) a = n + 1; IF n > 0 THEN FUNCTION f(n) b = n * 100; RETURN b; ENDFUNCTION; c = f(n);"
     " RETURN a + c; ENDIF; RETURN a; ENDFUNCTION; ? f(1); ? f(2); ? f(0);",
     "102\n203\n1\n"},
    {"callees reading names of their caller's: a loop's variables held in registers, changing between calls, from"
     " statements, in a recursion, from a callee below whose frame (on registers or cells) has a cell of the name,"
     " before a local of it",
     "FUNCTION addb(n) RETURN n + b; ENDFUNCTION; FUNCTION gi() RETURN i * 2; ENDFUNCTION;"
     " b = 1; s = 0; FOR i = 1 TO 4 DO b = b * 2; s = s + addb(i) + gi(); ENDDO; ? s; ? addb(10);"
     " FUNCTION rec(n) IF n < 1 THEN RETURN b; ENDIF; RETURN rec(n - 1) + 1; ENDFUNCTION; ? rec(3);"
     " FUNCTION outer(b) RETURN addb(1) + gi(); ENDFUNCTION; ? outer(100);"
     " FUNCTION late(n) VAR r = n + b; VAR b = 5; RETURN r + b; ENDFUNCTION; ? late(1);"
     " FUNCTION twice(n) RETURN addb(n) + addb(n); ENDFUNCTION; ? twice(1); k = 0; WHILE k < 2 DO k = k + 1;"
     " b = twice(k); ENDDO; ? b; FUNCTION tx(s, b) RETURN s + STRING(addb(1)); ENDFUNCTION; ? tx('a', 5);"
     " FUNCTION mid(n) RETURN addb(n); ENDFUNCTION; FUNCTION top(b) RETURN mid(1); ENDFUNCTION; ? top(50);"
     " FUNCTION recb(n) IF n < 1 THEN RETURN b; ENDIF; RETURN recb(n - 1) + b; ENDFUNCTION; ? recb(3);"
     " FUNCTION late2(n) VAR r = n + b; VAR b = 5; RETURN r + addb(1); ENDFUNCTION; ? late2(1);",
     "60\n26\n19\n111\n22\n34\n72\na6\n51\n288\n79\n"},
    {"a name of the caller's read by a callee holding a text, TRUE, an object, or missing",
     "FUNCTION addb(n) RETURN n + b; ENDFUNCTION; b = TRUE; ? addb(1);|b = 'x'; ? addb(1);"
     "|b = CREATEOBJECT('VALUELIST'); ? addb(1);|FUNCTION addc(n) RETURN n + c; ENDFUNCTION; ? addc(1);"
     "|c = 2; ? addc(1);",
     "\n3\n"},
    {"bodies calling built-ins on numbers: nested in a callee, from a loop, in a recursion, failing, and a"
     " built-in's name taken by a script function",
     "FUNCTION sq(x) RETURN x * x; ENDFUNCTION; FUNCTION hyp(a, b) RETURN SQRT(sq(a) + sq(b)); ENDFUNCTION;"
     " ? hyp(3, 4); s = 0; FOR i = 1 TO 5 DO s = s + INT(hyp(i, 2) * 100) + ABS(0 - i) + INT(i / 2); ENDDO; ? s;"
     " FUNCTION r(n) IF n < 1 THEN RETURN ROUND(PI() * 100, 0); ENDIF; RETURN r(n - 1) + ABS(n - 10); ENDFUNCTION;"
     " ? r(4); FUNCTION half(x) RETURN INT(x) + ABS(x); ENDFUNCTION; x = 100; ? half(-7.5);"
     "|FUNCTION bad(n) RETURN STRINGLEN(n) + ABS(TRUE); ENDFUNCTION; ? bad(3);"
     "|FUNCTION ABS(x) RETURN 1000; ENDFUNCTION; FUNCTION useabs(n) RETURN ABS(n) + 1; ENDFUNCTION; ? useabs(-5);",
     "5\n1871\n344\n"},
    {"callees reading elements of lists and tables their parameters or their caller's names hold: changed"
     " between calls of a loop, counts, a recursion, below a frame with a cell of the name, meeting a text, a"
     " parameter assigned before its element is read, an index out of range, a name holding no object (from a"
     " statement's code)",
     "FUNCTION gm(k) RETURN m.VALUEGET(k) * 2; ENDFUNCTION; m = CREATEOBJECT('VALUELIST'); m.VALUEADD(1);"
     " m.VALUEADD(2); m.VALUEADD(3); s = 0; FOR i = 1 TO 6 DO m.VALUESET(2, i); s = s + gm(2) + gm(i % 3 + 1);"
     " ENDDO; ? s; FUNCTION cnt(l, t) RETURN l.SIZE() * 100 + t.ROWSCOUNT() * 10 + t.COLUMNSCOUNT() +"
     " t.VALUEGET(1, 2); ENDFUNCTION; t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b');"
     " r = t.ROWADD(); t.VALUESET(r, 2, 7); ? cnt(m, t); FOR i = 1 TO 2 DO s = s + cnt(m, t); ENDDO; ? s;"
     " FUNCTION rs(n) IF n < 1 THEN RETURN 0; ENDIF; RETURN rs(n - 1) + m.VALUEGET(n); ENDFUNCTION; ? rs(3);"
     " FUNCTION shadow(m) RETURN gm(1) + m.SIZE(); ENDFUNCTION; w = CREATEOBJECT('VALUELIST'); w.VALUEADD(50);"
     " ? shadow(w);|m.VALUESET(1, 'x'); ? gm(1);|FUNCTION re(l) l = 5; RETURN l.SIZE(); ENDFUNCTION; ? re(m);"
     "|? gm(9);|m = 5; ? gm(1);|y = cnt(m, m) + 1;",
     "68\n319\n706\n10\n101\n"},
    {"callees writing elements of lists and tables: a memo in a recursion, writes put back where the frame gives"
     " up after them (in a callee, twice to one element, values added, a table's cell), an element holding a"
     " text written over, callees writing called from a loop's code and from a statement's code that gives up after"
     " the call",
     "FUNCTION fibm(n) IF n < 3 THEN RETURN 1; ENDIF; IF memo.VALUEGET(n) > 0 THEN RETURN memo.VALUEGET(n);"
     " ENDIF; VAR v = fibm(n - 1) + fibm(n - 2); memo.VALUESET(n, v); RETURN v; ENDFUNCTION;"
     " memo = CREATEOBJECT('VALUELIST'); FOR j = 1 TO 40 DO memo.VALUEADD(0); ENDDO; ? fibm(40);"
     " ? memo.VALUEGET(39);|FUNCTION w1() g.VALUESET(1, g.VALUEGET(1) + 1); RETURN 0; ENDFUNCTION;"
     " FUNCTION w2() VAR a = w1(); g.VALUESET(1, g.VALUEGET(1) * 10); RETURN STRINGLEN(g.VALUEGET(2)) + 1;"
     " ENDFUNCTION; g = CREATEOBJECT('VALUELIST'); g.VALUEADD(5); g.VALUEADD('a'); ? w2(); ? g.VALUEGET(1);"
     "|FUNCTION add2(l) l.VALUEADD(1); l.VALUEADD(TRUE); RETURN STRINGLEN(l.VALUEGET(2)); ENDFUNCTION;"
     " ? add2(g); ? g.SIZE(); ? g.VALUEGET(4);|FUNCTION tset(t) t.VALUESET(1, 1, t.VALUEGET(1, 1) + 1);"
     " RETURN STRINGLEN(t.VALUEGET(1, 2)); ENDFUNCTION; t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a');"
     " t.COLUMNADD('b'); r = t.ROWADD(); t.VALUESET(1, 1, 3); t.VALUESET(1, 2, 'b'); ? tset(t);"
     " ? t.VALUEGET(1, 1);|FUNCTION over(l) l.VALUESET(2, 7); RETURN 1; ENDFUNCTION; ? over(g); ? g.VALUEGET(2);"
     "|FUNCTION bump(l, k) l.VALUESET(1, l.VALUEGET(1) + k); RETURN l.VALUEGET(1); ENDFUNCTION; s = 0;"
     " FOR i = 1 TO 3 DO s = s + bump(g, i); ENDDO; ? s; FUNCTION gb(k) g.VALUEADD(k); RETURN g.SIZE();"
     " ENDFUNCTION; FOR i = 1 TO 3 DO s = s + gb(i); ENDDO; ? s; ? g.SIZE();|h = CREATEOBJECT('VALUELIST');"
     " h.VALUEADD('q'); FUNCTION hb() h.VALUEADD(1); RETURN 1; ENDFUNCTION; x = hb() + h.VALUEGET(1);|? h.SIZE();",
     "102334155\n63245986\n2\n60\n1\n4\n"},
    {"callees assigning names of their caller's: from a loop, then calling a callee that reads the name, below a"
     " frame that read it, from a loop that holds it in a register, in a recursion, put back where the frame gives"
     " up after it, a boolean, the name holding a text, the name missing",
     "FUNCTION bump(n) count = count + n; RETURN 0; ENDFUNCTION; count = 0; FOR i = 1 TO 5 DO x = bump(i); ENDDO;"
     " ? count; FUNCTION rd() RETURN count; ENDFUNCTION; FUNCTION wr(n) count = count + n; RETURN rd() * 10 +"
     " count; ENDFUNCTION; ? wr(1); ? count; FUNCTION outer(n) VAR a = count; VAR b = wr(n); RETURN a + b + count;"
     " ENDFUNCTION; ? outer(2); ? count; FOR i = 1 TO 3 DO count = count + 1; x = STRING(bump(1)); ENDDO; ? count;"
     " FUNCTION rw(n) count = count + 1; IF n > 0 THEN VAR z = rw(n - 1); ENDIF; RETURN 0; ENDFUNCTION; x = rw(3);"
     " ? count; l = CREATEOBJECT('VALUELIST'); l.VALUEADD('abc'); FUNCTION wg(n) count = count + n;"
     " RETURN STRINGLEN(l.VALUEGET(1)); ENDFUNCTION; ? wg(100); ? count; flag = FALSE; FUNCTION flip()"
     " flag = NOT flag; RETURN 1; ENDFUNCTION; x = flip(); ? flag;|count = 'a'; ? wr(1);|? count;"
     "|CLEAR MEMORY COUNT; x = bump(1);|? count;",
     "15\n176\n16\n232\n18\n24\n28\n3\n128\n"},
    {"the call-depth limit reached by a callee with locals",
     "FUNCTION r(n) t = n + 1; x = r(t); RETURN x; ENDFUNCTION; ? r(1);",
     "Превышен предел глубины вызова функций: 200"},
    {"calls alone as statements, in a recursion assigning its caller's name: callees assigning a name their"
     " caller's frame holds as a local (declared after assigning it), only reads, or assigns too (mutually), a call alone giving a text,"
     " failing",
     "FUNCTION hanoi(n, a, b, c) IF n = 0 THEN RETURN 0; ENDIF; hanoi(n - 1, a, c, b); moves = moves + 1;"
     " hanoi(n - 1, c, b, a); RETURN 0; ENDFUNCTION; moves = 0; hanoi(6, 1, 2, 3); ? moves;"
     " FUNCTION inc(n) moves = moves + n; RETURN moves; ENDFUNCTION; FUNCTION own(n) VAR moves = 1000; inc(n);"
     " RETURN moves; ENDFUNCTION; ? own(1); ? moves; FUNCTION rd(n) VAR k = moves; inc(n); RETURN k * 1000 + moves;"
     " ENDFUNCTION; ? rd(2); ? moves; FUNCTION put(n) moves = n * 3; RETURN 0; ENDFUNCTION; FUNCTION late(n)"
     " moves = moves + 1; VAR moves = 500; put(n); RETURN moves; ENDFUNCTION; ? late(7); ? moves; FUNCTION pa(n) IF n < 1 THEN RETURN moves; ENDIF; moves = moves * 2;"
     " pb(n - 1); RETURN moves; ENDFUNCTION; FUNCTION pb(n) moves = moves + 1; pa(n); RETURN moves; ENDFUNCTION;"
     " ? pa(4); ? moves; FUNCTION tx(n) RETURN 'x' + STRING(n); ENDFUNCTION; FUNCTION ct(n) tx(n); moves = moves + 1;"
     " RETURN n; ENDFUNCTION; ? ct(5); ? moves;|FUNCTION dv(a, b) RETURN a / b; ENDFUNCTION;"
     " FUNCTION bad(n) moves = moves + 1; dv(n, 0); RETURN n; ENDFUNCTION; FUNCTION wb(n) moves = moves + 1; bad(n); RETURN n; ENDFUNCTION; ? wb(1);|? moves;",
     "63\n"},
    {"procedures called alone in loops, writing names of their caller's and elements: a name the loop does not"
     " hold, one it holds (read and assigned by the loop too), one read as the loop's counter, a write put back"
     " where the callee gives up after it (an element holding a text), elements, a writer calling a writer, a"
     " function giving a text called alone, one assigned to a variable holding a text, and an error after a write",
     "PROCEDURE addto(x) total = total + x * 2; ENDPROCEDURE; total = 0; FOR i = 1 TO 50 DO addto(i % 7); ENDDO;"
     " ? total; FOR i = 1 TO 20 DO addto(i); IF total > 100 THEN total = total - 100; ENDIF; ENDDO; ? total;"
     " FOR i = 1 TO 10 DO total = total + 1; addto(1); ENDDO; ? total; PROCEDURE tick() seen = seen + i;"
     " ENDPROCEDURE; seen = 0; FOR i = 1 TO 10 DO tick(); ENDDO; ? seen; lst = CREATEOBJECT('VALUELIST');"
     " lst.VALUEADD(1); lst.VALUEADD('abc'); lst.VALUEADD(2); m = 0; PROCEDURE wt(n) total = total + 1;"
     " m = m + lst.VALUEGET(n); ENDPROCEDURE; total = 0; FOR i = 1 TO 3 DO IF i <> 2 THEN wt(i); ENDIF; ENDDO;"
     " ? total; ? m; PROCEDURE wl(n) total = total + 1; w = STRINGLEN(lst.VALUEGET(n)); ENDPROCEDURE; w = 0;"
     " FOR i = 2 TO 3 DO wl(2); ENDDO; ? total; ? w; cnt = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 5 DO"
     " cnt.VALUEADD(0); ENDDO; PROCEDURE mark(k) cnt.VALUESET(k, cnt.VALUEGET(k) + 1); marks = marks + 1;"
     " ENDPROCEDURE; marks = 0; FOR i = 1 TO 23 DO mark((i % 5) + 1); ENDDO; ? cnt.VALUEGET(1);"
     " ? cnt.VALUEGET(4); ? marks; PROCEDURE outer(n) total = total + n; addto(n); ENDPROCEDURE; total = 0;"
     " FOR i = 1 TO 4 DO outer(i); ENDDO; ? total; FUNCTION tg(n) total = total + n; RETURN 'x' + STRING(n);"
     " ENDFUNCTION; FOR i = 1 TO 5 DO tg(i); ENDDO; ? total; FUNCTION wz(n) total = total + 1; IF n = 3 THEN"
     " RETURN lst.VALUEGET(2); ENDIF; RETURN n; ENDFUNCTION; total = 0; x = 'a'; FOR i = 1 TO 4 DO x = wz(i);"
     " ENDDO; ? total; ? x;|PROCEDURE bad(n) total = total + 1; q = 10 / n;"
     " ENDPROCEDURE; q = 0; total = 0; FOR i = 1 TO 3 DO bad(2 - i); ENDDO;|? total; ? q;",
     "296\n16\n46\n55\n2\n3\n4\n3\n4\n5\n23\n30\n45\n4\n4\n"},
    {"a tree recursion writing one element, a table's cell and its caller's names at every call, and other elements"
     " once each, kept, then given up at its last call (a text met) and run again the general way",
     "FUNCTION t(n) c.VALUESET(1, c.VALUEGET(1) + 1); tb.VALUESET(1, 1, tb.VALUEGET(1, 1) + n); hits = hits + 1;"
     " c.VALUESET(n + 2, c.VALUEGET(n + 2) + 1); IF n = 0 THEN left = left - 1; IF left = 0 THEN RETURN STRINGLEN(w.VALUEGET(1));"
     " ENDIF; RETURN 1; ENDIF; RETURN t(n - 1) + t(n - 1); ENDFUNCTION; c = CREATEOBJECT('VALUELIST');"
     " FOR i = 1 TO 12 DO c.VALUEADD(0); ENDDO; w = CREATEOBJECT('VALUELIST'); w.VALUEADD('abc');"
     " tb = CREATEOBJECT('VALUETABLE'); tb.COLUMNADD('a'); r = tb.ROWADD(); tb.VALUESET(1, 1, 0); hits = 0;"
     " left = -1; ? t(8); ? c.VALUEGET(1); ? tb.VALUEGET(1, 1); ? hits; ? c.VALUEGET(9); ? left; left = 512;"
     " ? t(9); ? c.VALUEGET(1); ? tb.VALUEGET(1, 1); ? hits; ? c.VALUEGET(11); ? left;",
     "256\n511\n"},
    {"lists and tables passed on by callees to callees: a recursion summing, writing a memo, two swapped, one"
     " passed where a number is read, a number passed where a list is read, passed on by a callee that reads"
     " no element, a table, writes put back where the frame gives up after them",
     "FUNCTION lsum(l, i) IF i > l.SIZE() THEN RETURN 0; ENDIF; RETURN l.VALUEGET(i) + lsum(l, i + 1);"
     " ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 50 DO l.VALUEADD(i); ENDDO; ? lsum(l, 1);"
     " t = 0; FOR k = 1 TO 3 DO t = t + lsum(l, k); ENDDO; ? t; FUNCTION fm(m, n) IF n < 3 THEN RETURN 1; ENDIF;"
     " IF m.VALUEGET(n) > 0 THEN RETURN m.VALUEGET(n); ENDIF; VAR v = fm(m, n - 1) + fm(m, n - 2);"
     " m.VALUESET(n, v); RETURN v; ENDFUNCTION; m = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 30 DO m.VALUEADD(0);"
     " ENDDO; ? fm(m, 30); ? m.VALUEGET(29); FUNCTION d(a, b) RETURN a.VALUEGET(1) * 10 + b.VALUEGET(1);"
     " ENDFUNCTION; FUNCTION sw(a, b, n) IF n < 1 THEN RETURN d(a, b); ENDIF;"
     " RETURN sw(b, a, n - 1) + a.SIZE() * 0 + b.SIZE() * 0; ENDFUNCTION;"
     " ? sw(l, m, 3); ? sw(l, m, 2); FUNCTION fw(a, i) RETURN lsum(a, i); ENDFUNCTION; ? fw(l, 49);"
     " FUNCTION tc(t, r) IF r > t.ROWSCOUNT() THEN RETURN 0; ENDIF; RETURN t.VALUEGET(r, 1) + tc(t, r + 1);"
     " ENDFUNCTION; tb = CREATEOBJECT('VALUETABLE'); tb.COLUMNADD('a'); FOR i = 1 TO 4 DO r = tb.ROWADD();"
     " tb.VALUESET(r, 1, i * i); ENDDO; ? tc(tb, 1); FUNCTION num(x) RETURN x + 1; ENDFUNCTION;"
     " FUNCTION asnum(a) RETURN a.SIZE() + num(a); ENDFUNCTION; ? asnum(l);|FUNCTION aslist(n, a)"
     " RETURN lsum(n, 1) + a.SIZE(); ENDFUNCTION; ? aslist(5, l);|FUNCTION top(a) RETURN aslist(5, a) + a.SIZE(); ENDFUNCTION;"
     " ? top(l);|FUNCTION wr(a, n) a.VALUESET(1, 99);"
     " IF n > 0 THEN RETURN wr(a, n - 1); ENDIF; RETURN STRINGLEN(a.VALUEGET(2)); ENDFUNCTION; g ="
     " CREATEOBJECT('VALUELIST'); g.VALUEADD(1); g.VALUEADD('ab'); ? wr(g, 2); ? g.VALUEGET(1);",
     "1275\n"},
    {"values no register takes passed on by frames on registers: texts through a tree recursion, a text and a number"
     " by turns in one parameter, a parameter never read, a list and a boolean passed on, a text passed to one"
     " reading it as a text and to one reading a number (the error), a list passed to one reading its element and to"
     " one reading a number, texts given by a body on value cells, a division by zero and the call depth met below, a"
     " parameter read as a number passed on beside a text",
     "FUNCTION hn(n, a, b, c) IF n = 0 THEN RETURN 0; ENDIF; RETURN hn(n - 1, a, c, b) + 1 + hn(n - 1, c, b, a);"
     " ENDFUNCTION; ? hn(10, 'A', 'B', 'C'); FUNCTION leaf(s) RETURN STRINGLEN(s); ENDFUNCTION; FUNCTION mid(n, s, t)"
     " IF n = 0 THEN RETURN leaf(s); ENDIF; RETURN mid(n - 1, t, s); ENDFUNCTION; ? mid(3, 'ab', 'xyz');"
     " ? mid(4, 'ab', 'xyz'); ? mid(4, 'ab', 'xyz'); FUNCTION sel(k, v) IF k = 0 THEN RETURN 0; ENDIF;"
     " RETURN sel(k - 1, v) + 1; ENDFUNCTION; x = 0; FOR i = 1 TO 6 DO IF (i % 2) = 0 THEN v = 't'; ELSE v = i;"
     " ENDIF; x = x + sel(3, v); ENDDO; ? x; FUNCTION un(n, s) IF n < 1 THEN RETURN 0; ENDIF;"
     " RETURN 1 + un(n - 1, n); ENDFUNCTION; ? un(5, 'z'); FUNCTION lp(n, l) IF n = 0 THEN RETURN 1; ENDIF;"
     " RETURN lp(n - 1, l) * 2; ENDFUNCTION; lst = CREATEOBJECT('VALUELIST'); ? lp(5, lst); ? lp(3, TRUE);"
     " FUNCTION first(l) RETURN l.VALUEGET(1); ENDFUNCTION; FUNCTION via(n, l) IF n = 0 THEN RETURN first(l);"
     " ENDIF; RETURN via(n - 1, l); ENDFUNCTION; lst.VALUEADD(42); ? via(3, lst); FUNCTION ap(s) RETURN s + '!';"
     " ENDFUNCTION; FUNCTION pa(n, s) IF n = 0 THEN RETURN STRINGLEN(ap(s)); ENDIF; RETURN pa(n - 1, s);"
     " ENDFUNCTION; ? pa(4, 'abc'); FUNCTION wrap(s) VAR t = s + 'x'; RETURN hn(3, t, s, 'c') + STRINGLEN(t);"
     " ENDFUNCTION; ? wrap('p'); FUNCTION dbl(x) RETURN x * 2; ENDFUNCTION; FUNCTION pd(n, x) IF n = 0 THEN"
     " RETURN dbl(x); ENDIF; RETURN pd(n - 1, x); ENDFUNCTION; ? pd(2, 5);|? pd(2, 'k');|? pd(2, lst);|"
     "FUNCTION dz(n, s) IF n = 0 THEN RETURN 1 / n; ENDIF; RETURN dz(n - 1, s); ENDFUNCTION; ? dz(3, 'w');|"
     "FUNCTION deep(n, s) IF n = 0 THEN RETURN 0; ENDIF; RETURN deep(n - 1, s) + 1; ENDFUNCTION; ? deep(20, 'x');"
     " ? deep(100000, 'x');|FUNCTION g(n, s) IF n = 0 THEN RETURN 0; ENDIF; RETURN g(n - 1, s) + 1; ENDFUNCTION;"
     " FUNCTION f(n, s) IF n = 0 THEN RETURN 0; ENDIF; RETURN g(n, s) + f(n - 1, s); ENDFUNCTION; ? f(30, 'x');",
     "1023\n3\n2\n2\n18\n5\n32\n8\n42\n4\n9\n10\n"},
    {"element writes of bodies on value cells: an insertion sort of texts, a table's cells by column names, texts"
     " added, put back where the body fails after writing (a division by zero, the call depth met), a write over an"
     " element holding a list, a list written, an index past the end, a column no table has, a boolean index, rows"
     " added to a table and taken away where the body fails after",
     "PROCEDURE isort(l) VAR i = 2; VAR j = 0; VAR v = ''; WHILE i <= l.SIZE() DO v = l.VALUEGET(i); j = i - 1;"
     " WHILE j >= 1 DO IF l.VALUEGET(j) <= v THEN BREAK; ENDIF; l.VALUESET(j + 1, l.VALUEGET(j)); j = j - 1;"
     " ENDDO; l.VALUESET(j + 1, v); i = i + 1; ENDDO; RETURN 0; ENDPROCEDURE; l = CREATEOBJECT('VALUELIST');"
     " FOR i = 1 TO 12 DO l.VALUEADD('k' + STRING((i * 7) % 12)); ENDDO; isort(l); s = '';"
     " FOR i = 1 TO 12 DO s = s + l.VALUEGET(i) + ','; ENDDO; ? s; FUNCTION tag(t, n) VAR r = 0;"
     " FOR r = 1 TO n DO t.VALUESET(r, 'Name', t.VALUEGET(r, 'name') + '!'); t.VALUESET(r, 2, r * 10); ENDDO;"
     " RETURN t.ROWSCOUNT(); ENDFUNCTION; t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('name'); t.COLUMNADD('qty');"
     " FOR i = 1 TO 3 DO r = t.ROWADD(); t.VALUESET(r, 1, 'n' + STRING(i)); t.VALUESET(r, 2, TRUE); ENDDO;"
     " ? tag(t, 3); ? t.VALUEGET(2, 1) + STRING(t.VALUEGET(3, 2)); FUNCTION adds(l, n) VAR k = 0;"
     " FOR k = 1 TO n DO l.VALUEADD('a' + STRING(k)); ENDDO; RETURN l.SIZE(); ENDFUNCTION;"
     " m = CREATEOBJECT('VALUELIST'); ? adds(m, 4); ? m.VALUEGET(4); FUNCTION pres(l) l.VALUEADD(5, 'p');"
     " RETURN STRING(l.VALUEGET(l.SIZE())); ENDFUNCTION; ? pres(m); FUNCTION bad(l, n)"
     " l.VALUESET(1, l.VALUEGET(1) + 'x'); l.VALUEADD('y'); l.VALUESET(2, 7); RETURN 1 / n; ENDFUNCTION;"
     " b = CREATEOBJECT('VALUELIST'); b.VALUEADD('a'); b.VALUEADD(TRUE); ? bad(b, 2);|? bad(b, 0);|"
     "? b.VALUEGET(1); ? b.SIZE(); ? b.VALUEGET(2); FUNCTION deep(l, n) l.VALUESET(1, l.VALUEGET(1) + 'd');"
     " IF n = 0 THEN RETURN 0; ENDIF; RETURN deep(l, n - 1) + 1; ENDFUNCTION; e = CREATEOBJECT('VALUELIST');"
     " e.VALUEADD('s'); ? deep(e, 5); ? e.VALUEGET(1);|? deep(e, 100000);|? STRINGLEN(e.VALUEGET(1));"
     " FUNCTION ow(l) l.VALUESET(1, 'z'); RETURN 1; ENDFUNCTION; o = CREATEOBJECT('VALUELIST');"
     " o.VALUEADD(CREATEOBJECT('VALUELIST')); ? ow(o); ? o.VALUEGET(1); FUNCTION wl(l, x) l.VALUESET(1, x);"
     " RETURN 2; ENDFUNCTION; ? wl(b, m); x = b.VALUEGET(1); ? x.SIZE(); PROCEDURE past(l) l.VALUESET(9, 'q');"
     " RETURN 0; ENDPROCEDURE; past(b); ? b.SIZE();|FUNCTION nc(t) t.VALUESET(1, 'none', 'q'); RETURN 1;"
     " ENDFUNCTION; ? nc(t);|FUNCTION bi(l) l.VALUESET(TRUE, 'q'); RETURN 1; ENDFUNCTION; ? bi(m);|"
     "FUNCTION bump(t, w) VAR r = 0; FOR r = 1 TO t.ROWSCOUNT() DO IF t.VALUEGET(r, 1) = w THEN"
     " t.VALUESET(r, 2, t.VALUEGET(r, 2) + 1); RETURN r; ENDIF; ENDDO; r = t.ROWADD(); t.VALUESET(r, 1, w);"
     " t.VALUESET(r, 'n', 1); RETURN r; ENDFUNCTION; u = CREATEOBJECT('VALUETABLE'); u.COLUMNADD('word');"
     " u.COLUMNADD('n'); FOR i = 1 TO 40 DO bump(u, 'w' + STRING(i % 7)); ENDDO; ? u.ROWSCOUNT();"
     " ? u.VALUEGET(3, 'n'); FUNCTION grow(t, n) VAR r = t.ROWADD(); t.VALUESET(r, 1, 'g'); RETURN r / n;"
     " ENDFUNCTION; ? grow(u, 2);|? grow(u, 0);|? u.ROWSCOUNT(); ? u.VALUEGET(u.ROWSCOUNT(), 1);"
     " FUNCTION ra(t) RETURN t.ROWADD(); ENDFUNCTION; ? ra(u); PROCEDURE rw(t) t.ROWADD(); RETURN 0; ENDPROCEDURE;"
     " rw(u); ? u.ROWSCOUNT(); FUNCTION mix(t) VAR x = t.ROWADD() + 1; RETURN x; ENDFUNCTION; ? mix(u);",
     "k0,k1,k10,k11,k2,k3,k4,k5,k6,k7,k8,k9,\n3\nn2!30\n4\na4\n5\n0.5\n"},
    {"a body writing more elements than a run notes without looking, each twice, then failing: every element put"
     " back before the general way runs it, numbers on registers and texts on value cells",
     "FUNCTION inc(l, n) VAR i = 0; FOR i = 1 TO l.SIZE() DO l.VALUESET(i, l.VALUEGET(i) + 1);"
     " l.VALUESET(i, l.VALUEGET(i) + 1); ENDDO; RETURN 1 / n; ENDFUNCTION; FUNCTION app(l, n) VAR i = 0;"
     " FOR i = 1 TO l.SIZE() DO l.VALUESET(i, l.VALUEGET(i) + 'x'); l.VALUESET(i, l.VALUEGET(i) + 'y'); ENDDO;"
     " RETURN 1 / n; ENDFUNCTION; a = CREATEOBJECT('VALUELIST'); b = CREATEOBJECT('VALUELIST');"
     " FOR i = 1 TO 1500 DO a.VALUEADD(0); b.VALUEADD('s'); ENDDO; ? inc(a, 1); ? app(b, 2);|? inc(a, 0);|"
     "? app(b, 0);|? a.VALUEGET(1) + a.VALUEGET(1500); ? b.VALUEGET(1) + b.VALUEGET(1500);",
     "1\n0.5\n"},
    {"loops in bodies on numbers: FOR and WHILE nested, BREAK from an inner loop and from an IF, TRUE as a"
     " condition, a caller's name as the counter, a parameter halved, given a boolean and a text",
     "FUNCTION sq(x) RETURN x * x; ENDFUNCTION; FUNCTION tri(n) VAR s = 0; VAR i = 0; VAR j = 0;"
     " FOR i = 1 TO n DO j = 0; WHILE TRUE DO j = j + 1; IF j > i THEN BREAK; ENDIF; s = s + sq(j); ENDDO;"
     " ENDDO; RETURN s; ENDFUNCTION; ? tri(4); ? tri(0); FUNCTION fd(n) VAR d = 2; WHILE (d * d) <= n DO"
     " IF (n % d) = 0 THEN RETURN d; ENDIF; d = d + 1; ENDDO; RETURN n; ENDFUNCTION; c = 0;"
     " FOR k = 2 TO 50 DO c = c + fd(k); ENDDO; ? c; FUNCTION cnt(n) VAR i = 0; WHILE i < n DO i = i + 1;"
     " IF i = 3 THEN BREAK; ENDIF; ENDDO; RETURN i; ENDFUNCTION; ? cnt(10); ? cnt(2); ? cnt(-1);"
     " FUNCTION gl(n) FOR q = 1 TO n DO ENDDO; RETURN q; ENDFUNCTION; q = 0; ? gl(3); ? q; FUNCTION half(n)"
     " VAR k = 0; WHILE n > 1 DO n = n / 2; k = k + 1; ENDDO; RETURN k; ENDFUNCTION; ? half(1024);"
     "|? half(TRUE);|? half('a');|FUNCTION nq(n) VAR k = 0; FOR k = 1 TO n DO ENDDO; RETURN k; ENDFUNCTION;"
     " ? nq(3); ? nq(3 = 3);",
     "50\n0\n414\n3\n2\n0\n4\n4\n10\n"},
    {"a body's loop writing its parameter's list, given up at a late round where an element holds a text:"
     " the rounds before it written once",
     "FUNCTION acc(l, n) VAR s = 0; VAR i = 0; FOR i = 1 TO n DO l.VALUESET(i, l.VALUEGET(i) + 1);"
     " s = s + l.VALUEGET(i); ENDDO; RETURN s; ENDFUNCTION; l = CREATEOBJECT('VALUELIST');"
     " FOR k = 1 TO 5 DO l.VALUEADD(k); ENDDO; ? acc(l, 5); ? l.VALUEGET(5); l.VALUESET(4, 'x');|? acc(l, 5);|"
     "? l.VALUEGET(1); ? l.VALUEGET(3); ? l.VALUEGET(4); ? l.VALUEGET(5);",
     "3\n5\nx\n6\n"},
    {"names a body assigns without VAR, made in the call's context where its caller has none: a FOR's counter,"
     " a loop's temporaries, one its caller holds, one a callee reads, a recursion's, one read past its block",
     "FUNCTION fi(n) a = 0; b = 1; FOR k = 1 TO n DO t = a + b; a = b; b = t; ENDDO; RETURN a; ENDFUNCTION;"
     " s = 0; FOR i = 1 TO 30 DO s = s + fi(i); ENDDO; ? s; ? fi(10); FUNCTION bs(l, x) lo = 1; hi = l.SIZE();"
     " WHILE lo <= hi DO mid = INT((lo + hi) / 2); v = l.VALUEGET(mid); IF v = x THEN RETURN mid;"
     " ELSEIF v < x THEN lo = mid + 1; ELSE hi = mid - 1; ENDIF; ENDDO; RETURN -1; ENDFUNCTION;"
     " l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 20 DO l.VALUEADD(i * 3); ENDDO; c = 0;"
     " FOR i = 1 TO 70 DO c = c + bs(l, i); ENDDO; ? c; mid = 100; ? bs(l, 9); ? mid; FUNCTION rd() RETURN tt + 1;"
     " ENDFUNCTION; FUNCTION cl(n) tt = n; RETURN rd(); ENDFUNCTION; ? cl(5); FUNCTION rec(n) u = n;"
     " IF n > 0 THEN RETURN rec(n - 1) + u; ENDIF; RETURN u; ENDFUNCTION; ? rec(4); FUNCTION af(n) IF n > 0 THEN"
     " w = n; ENDIF; RETURN w; ENDFUNCTION; ? af(3);|? af(0);|FUNCTION past(n) WHILE n > 0 DO z = n; n = n - 1;"
     " ENDDO; RETURN z; ENDFUNCTION; ? past(4);|? past(0);|FUNCTION sw(n) q = q + n; RETURN q; ENDFUNCTION;"
     " ? sw(1);|? tt;|? k;|? cl(2);",
     "2178308\n55\n160\n3\n3\n6\n0\n3\n"},
    {"a loop's rounds calling a body that makes names of its own: from an assignment, a call alone, and where"
     " the loop holds one of the names",
     "FUNCTION fi(n) a = 0; b = 1; FOR k = 1 TO n DO t = a + b; a = b; b = t; ENDDO; RETURN a; ENDFUNCTION;"
     " s = 0; FOR i = 1 TO 20 DO s = s + fi(i % 7) * 2; ENDDO; ? s; FOR i = 1 TO 3 DO r = fi(i + 4); ENDDO; ? r;"
     " c = 0; FOR k = 1 TO 3 DO c = c + fi(5); ENDDO; ? c; ? k; ? b;",
     "120\n13\n5\n7\n"},
    {"names a body makes in every branch of an IF with an ELSE, read past it: on registers, in a loop, and"
     " where a branch lacks one, an ELSE is missing, or the caller holds the name",
     "FUNCTION pb(n) IF n > 5 THEN a = n * 2; ELSEIF n > 2 THEN a = n + 100; ELSE a = n; ENDIF; RETURN a + 1;"
     " ENDFUNCTION; c = 0; FOR i = 1 TO 10 DO c = c + pb(i); ENDDO; ? c; FUNCTION pn(n) IF n > 5 THEN a = n;"
     " b = 1; ELSE b = 2; ENDIF; RETURN b; ENDFUNCTION; ? pn(7) + pn(1) * 10; FUNCTION pq(n) VAR r = 0;"
     " WHILE n > 0 DO IF (n % 2) = 0 THEN t = n; ELSE t = 0 - n; ENDIF; r = r + t; n = n - 1; ENDDO; RETURN r;"
     " ENDFUNCTION; ? pq(5); FUNCTION po(n) IF n > 5 THEN a = n; ENDIF; RETURN a; ENDFUNCTION; ? po(7);|? po(1);|"
     "FUNCTION pm(n) IF n > 5 THEN a = n; ELSE b = 2; ENDIF; RETURN a; ENDFUNCTION; ? pm(1);|FUNCTION pl(n)"
     " IF n > 5 THEN b = 2; ELSE a = n; ENDIF; RETURN a; ENDFUNCTION; ? pl(7);|FUNCTION pd(n) IF n > 5 THEN"
     " IF n > 8 THEN a = n; ENDIF; ELSE a = 2; ENDIF; RETURN a; ENDFUNCTION; ? pd(9) + pd(1);|? pd(7);|FUNCTION pw(n) IF n > 5 THEN"
     " WHILE n > 8 DO a = n; n = 0; ENDDO; ELSE a = 2; ENDIF; RETURN a; ENDFUNCTION; ? pw(9) + pw(1);|? pw(7);|"
     "FUNCTION pr(n)"
     " IF n > 5 THEN x = a; a = n; ELSE a = 2; ENDIF; RETURN a; ENDFUNCTION; a = 40; ? pr(7) + pr(1); ? a;",
     "405\n21\n-3\n7\n"},
    {"a VAR in a branch: once a call, read past its block where its caller has the name, in both branches,"
     " in a loop, and declared again after a branch made the name",
     "FUNCTION bl(n) IF n > 5 THEN VAR a = n * 2; RETURN a; ENDIF; RETURN n; ENDFUNCTION; c = 0;"
     " FOR i = 1 TO 10 DO c = c + bl(i); ENDDO; ? c; x = 5; FUNCTION bx(n) IF n > 1 THEN VAR x = 1; ENDIF;"
     " RETURN x; ENDFUNCTION; ? bx(0) * 10 + bx(3); ? x; FUNCTION be(n) IF n > 1 THEN VAR y = 1; ELSE VAR y = 2;"
     " ENDIF; RETURN y + n; ENDFUNCTION; ? be(5) * 10 + be(0); FUNCTION bw(n) VAR i = 0; WHILE i < n DO"
     " IF i > 0 THEN VAR t = i; ENDIF; i = i + 1; ENDDO; RETURN i; ENDFUNCTION; ? bw(2);|? bw(3);|"
     "FUNCTION bd(n) IF n > 1 THEN VAR z = 1; ENDIF; IF n > 2 THEN VAR z = 3; ENDIF; RETURN n; ENDFUNCTION;"
     " ? bd(2);|? bd(3);|FUNCTION rd(n) IF n > 5 THEN a = 1; ENDIF; VAR a = 2; RETURN a + n; ENDFUNCTION;"
     " ? rd(1);|? rd(7);",
     "95\n51\n5\n62\n2\n"},
    {"a recursion making names of its own: after its call, before it (the callee assigns the caller's), in a"
     " loop, mutual, where a branch made one before the call, and a callee reading a name its caller declares",
     "FUNCTION fa(n) IF n < 2 THEN RETURN 1; ENDIF; r = n * fa(n - 1); RETURN r; ENDFUNCTION; c = 0;"
     " FOR i = 1 TO 12 DO c = c + fa(i); ENDDO; ? c; ? fa(10); FUNCTION rb(n) r = n; IF n > 0 THEN"
     " x = rb(n - 1); ENDIF; RETURN r * 10; ENDFUNCTION; ? rb(3); FUNCTION rl(n) VAR i = 0; VAR s = 0;"
     " WHILE i < 2 DO IF n > 0 THEN s = s + rl(n - 1); ENDIF; q = i + n; i = i + 1; ENDDO; RETURN s + q;"
     " ENDFUNCTION; ? rl(3); FUNCTION ev(n) IF n = 0 THEN RETURN 1; ENDIF; t = od(n - 1); RETURN t; ENDFUNCTION;"
     " FUNCTION od(n) IF n = 0 THEN RETURN 0; ENDIF; t = ev(n - 1); RETURN t; ENDFUNCTION; ? ev(10) * 10 + od(7);"
     " FUNCTION pc(n) IF n > 2 THEN r = 100; ENDIF; IF n > 0 THEN x = pc(n - 1); r = r + 1; ELSE r = 7; x = 0;"
     " ENDIF; RETURN r * 1000 + x; ENDFUNCTION; ? pc(4);|? pc(2);|gv = 5; FUNCTION hv(n) t = n + gv; RETURN t;"
     " ENDFUNCTION; FUNCTION hu(n) VAR gv = 100; x = hv(n); t = 1; RETURN x + t; ENDFUNCTION; ? hu(1) + hv(1);",
     "522956313\n3628800\n0\n26\n11\n45000\n"},
    {"names a body makes in a block and reads past it: a loop run and not run, BREAK before the name is made,"
     " an IF without ELSE, two blocks, and the name assigned again past them",
     "FUNCTION lw(n) VAR i = 0; WHILE i < n DO t = i * 2; i = i + 1; ENDDO; RETURN t; ENDFUNCTION; c = 0;"
     " FOR i = 1 TO 9 DO c = c + lw(i % 4 + 1); ENDDO; ? c; FUNCTION lb(n) VAR i = 0; WHILE i < 5 DO"
     " IF i = n THEN BREAK; ENDIF; u = i; i = i + 1; ENDDO; RETURN u; ENDFUNCTION; ? lb(3); FUNCTION l2(n)"
     " IF n > 2 THEN w = 1; ENDIF; IF n > 4 THEN w = w + 10; ENDIF; v = w; w = 100; RETURN v + w; ENDFUNCTION;"
     " ? l2(3) + l2(5); ? lw(0);|? lb(0);|? l2(1);",
     "26\n2\n212\n"},
    {"a recursion whose frame reads past a block a name its callee assigns as the frame's: made before the call,"
     " and in a loop's earlier round",
     "FUNCTION rp(n) IF n > 1 THEN r = n; ENDIF; IF n > 0 THEN x = rp(n - 1); ENDIF; y = r; r = 0; RETURN y;"
     " ENDFUNCTION; ? rp(3); FUNCTION rq(n) IF n > 0 THEN r = n; ENDIF; IF n > 0 THEN x = rq(n - 1); ELSE x = 0;"
     " r = 50; ENDIF; y = r; r = 0; RETURN y + x; ENDFUNCTION; ? rq(3); FUNCTION rw(n) VAR k = 2; WHILE k > 0 DO"
     " IF n > 0 THEN x = rw(n - 1); ENDIF; IF k = 2 THEN r = n * 10 + k; ENDIF; k = k - 1; ENDDO; RETURN r;"
     " ENDFUNCTION; ? rw(2);",
     "0\n50\n2\n"},
    {"names a body makes in one block after another, more of them than it has names: each its own slot",
     "FUNCTION f(n) IF n > 5 THEN a = n * 3; b = a + 1; ENDIF; IF n > 6 THEN a = n + 100; b = a * 2 + (n - 1) *"
     " (n + 2); ENDIF; IF n > 7 THEN a = n + 1000; b = a * 2 + (n - 1) * (n + 2) * (n + a); ENDIF; RETURN n;"
     " ENDFUNCTION; FUNCTION g(n) r = 0; IF n > 5 THEN a = n * 3; r = a + 1; ENDIF; IF n > 6 THEN"
     " a = n + 100; r = r + a * 2 + (n - 1) * (n + 2); ENDIF; IF n > 7 THEN a = n + 1000;"
     " r = r + a * 2 + (n - 1) * (n + 2) * (n + a); ENDIF; RETURN r; ENDFUNCTION; c = 0;"
     " FOR i = 1 TO 10 DO c = c + f(i) * 1000000 + g(i); ENDDO; ? c;",
     "55278231\n"},
};

} // namespace

TEST(FastPaths, FramesPrintTheSameBytesEitherWay) { casesCompare(frameCases, partsRunWith); }

namespace {

// Bodies holding texts: parameters, locals, IFs and RETURN computed on value cells, calling pure
// built-ins; whatever they meet that the cells do not take, the call is made the general way.
const differentialCase textBodyCases[] = {
    {"an object a caller's name holds, met by an operator in a body holding texts: the general way's refusal"
     " written once",
     "FUNCTION addt(x) VAR s = 'a'; RETURN n + s; ENDFUNCTION; FUNCTION addc(x) RETURN n + 'k'; ENDFUNCTION;"
     " FUNCTION adds(x) VAR s = 'a'; RETURN s + n; ENDFUNCTION; n = CREATEOBJECT('VALUELIST'); ? adds(1);|? addt(1);|"
     "? addc(1);|n = 'z'; ? addc(1);",
     "zk\n"},
    {"built-ins of one number or one text computed by their plain forms, in bodies and loops, and refusing",
     "FUNCTION ln(s) VAR t = s + 'ы'; RETURN STRINGLEN(t) * 10 + ABS(-2) + INT(2.5) + SQRT(16); ENDFUNCTION;"
     " ? ln('abc'); ? ln(''); c = 0; FOR i = 1 TO 3 DO t = 'ab' + STRING(i * 100); c = c + STRINGLEN(t) + ABS(0 - i);"
     " ENDDO; ? c; ? STRINGLEN(''); FUNCTION n1(x) VAR t = 'k'; RETURN t + STRING(SQRT(x)); ENDFUNCTION; ? n1(9);|"
     "? n1(-1);|? ln(5);|? n1(TRUE);|FOR i = 1 TO 2 DO u = 'x'; c = c + STRINGLEN(i); ENDDO;|? c;",
     "48\n18\n21\n0\nk3\n"},
    {"texts of every length to 20 compared with equal ones, one differing last and one differing first",
     "r = ''; a = ''; FOR n = 1 TO 20 DO a = a + CHR(64 + n); e = '' + a; b = STRINGPARTLEFT(a, n - 1) +"
     " 'z'; c = 'z' + STRINGPARTRIGHT(a, n - 1); r = r + IIF(a = e, '1', '0') + IIF(a = b, '1', '0') +"
     " IIF(a <> c, '1', '0'); IF a = b THEN r = r + '?'; ENDIF; IF a = 'ABCDEFGHI' THEN r = r + '!'; ENDIF;"
     " IF (a = 'ABCDEFGHIz') OR (a = 'ABCz') OR (a = 'ABCDEFGz') OR (a = 'ABCDzFGHI') THEN r = r + '?'; ENDIF;"
     " ENDDO; ? r; ? '' = ''; ? a = STRINGPARTLEFT(a, 19);",
     "101101101101101101101101101!101101101101101101101101101101101\nИСТИНА\nЛОЖЬ\n"},
    {"texts grown in cells whose room is reused: the old values held elsewhere stay, a deep recursion",
     "l = CREATEOBJECT('VALUELIST'); FUNCTION tg(n) VAR s = 'item'; RETURN s + STRING(n); ENDFUNCTION;"
     " FOR i = 1 TO 5 DO t = tg(i); l.VALUEADD(t); w = 'ab' + STRING(i); v = w; l.VALUEADD(w); ENDDO;"
     " ? l.VALUEGET(1) + l.VALUEGET(2) + l.VALUEGET(9) + l.VALUEGET(10); ? t + v;"
     " FUNCTION rb(n) VAR s = 'r'; IF n = 0 THEN RETURN s; ENDIF; RETURN s + STRING(n % 10) + rb(n - 1); ENDFUNCTION;"
     " ? STRINGLEN(rb(120)); ? STRINGPARTLEFT(rb(120), 9); ? rb(2);",
     "item1ab1item5ab5\nitem5ab5\n241\nr0r9r8r7r\nr2r1r\n"},
    {"locals, IF/ELSEIF/ELSE and built-ins on texts, numbers and booleans, called again and again",
     "FUNCTION tg(n, s) VAR t = s + '-'; IF n > 2 THEN t = t + 'big'; ELSEIF n = 2 THEN t = t + 'two';"
     " ELSE t = t + STRING(n); ENDIF; s = ''; RETURN t + CHR(65 + n) + s; ENDFUNCTION;"
     " i = 0; s = 'kept'; WHILE i < 5 DO ? tg(i, 'x' + STRING(i)); i = i + 1; ENDDO; ? s;"
     " FUNCTION fl(n) VAR a = n = 'x'; IF a THEN RETURN 'yes'; ENDIF; RETURN a; ENDFUNCTION;"
     " ? fl('x'); ? fl('y'); ? fl(-1 < 0); ? tg(-1, 'neg');|? fl(TRUE);|? tg(TRUE, 'b');",
     "x0-0A\nx1-1B\nx2-twoC\nx3-bigD\nx4-bigE\nkept\nyes\n"},
    {"failures inside a built-in and after it, each written once",
     "FUNCTION ch(n) VAR s = 'a'; RETURN s + CHR(n); ENDFUNCTION; ? ch(66);|? ch('x');|"
     "FUNCTION ln(s) VAR k = STRINGLEN(s); RETURN s + k; ENDFUNCTION; ? ln('abc');",
     "aB\n"},
    {"a caller's variable read, a built-in's name taken by a script function, an object as the argument",
     "FUNCTION rd(n) VAR s = pre; RETURN s + STRING(n); ENDFUNCTION; pre = 'p'; ? rd(1); pre = 'q'; ? rd(2);"
     " FUNCTION tag(n) VAR s = 'i'; RETURN s + STRING(n); ENDFUNCTION; ? tag(3);|"
     "FUNCTION toString() c = c + 1; RETURN 'ctx'; ENDFUNCTION; c = 0; o = CONTEXTGET();"
     " FUNCTION sh(x) VAR s = 'v'; RETURN s + STRING(x); ENDFUNCTION; ? sh('ab'); ? sh(o); ? sh(o); ? c;|"
     "FUNCTION sf(x) VAR s = STRING(x); RETURN s + CHR('q'); ENDFUNCTION; ? sf(o);|? c;|"
     "FUNCTION STRING(n) RETURN s + 'mine'; ENDFUNCTION; s = 'g'; ? tag(4);",
     "p1\nq2\ni3\nvab\nvctx\nvctx\n2\n"},
    {"locals declared past an IF and past a RETURN in one, on texts and on numbers",
     "FUNCTION lb(n) VAR k = 'odd'; IF (n % 2) = 0 THEN k = 'even'; ENDIF; VAR t = k + ':' + STRING(n);"
     " IF n > 5 THEN RETURN t; ENDIF; VAR u = t + '!'; RETURN u; ENDFUNCTION; ? lb(2); ? lb(3); ? lb(8);"
     " FUNCTION nm(n) IF n < 2 THEN RETURN 1; ENDIF; VAR a = n * 2; RETURN nm(n - 1) + a; ENDFUNCTION; ? nm(5);",
     "even:2!\nodd:3!\neven:8\n29\n"},
    {"bodies calling bodies: recursion building a text, a callee on numbers, one reading its caller's local",
     "FUNCTION rev(s, n) IF n = 0 THEN RETURN s; ENDIF; RETURN rev(CHR(65 + n % 26) + s, n - 1); ENDFUNCTION;"
     " ? rev('', 5); ? rev('z', 3); FUNCTION sq(x) RETURN x * x; ENDFUNCTION; FUNCTION lab(n) VAR s = 'n';"
     " RETURN s + STRING(sq(n)); ENDFUNCTION; ? lab(4); ? lab(5); FUNCTION gs() RETURN s + '!'; ENDFUNCTION;"
     " FUNCTION us(n) VAR s = 'loc' + STRING(n); RETURN s + gs(); ENDFUNCTION; ? us(1); ? us(2);|"
     "FUNCTION tw(s) VAR t = 'a'; RETURN t + STRING(sq(s)); ENDFUNCTION; ? tw(3); ? tw('3');|"
     "FUNCTION deep(s, n) RETURN deep(s + 'x', n + 1); ENDFUNCTION; ? deep('', 0);|? rev('', 2);",
     "BCDEF\nBCDz\nn16\nn25\nloc1loc1!\nloc2loc2!\na9\n"},
    {"bodies holding texts that write an element of their caller's list or assign their caller's name",
     "m = CREATEOBJECT('VALUELIST'); m.VALUEADD(0); c = 0; FUNCTION tw(s) m.VALUESET(1, m.VALUEGET(1) + 1);"
     " RETURN s + 'x'; ENDFUNCTION; FUNCTION ta(s) c = c + 1; RETURN s + 'y'; ENDFUNCTION; ? tw('a');"
     " FOR i = 1 TO 3 DO t = tw('b') + ta('c'); ENDDO; ? t; ? m.VALUEGET(1); ? c;",
     "ax\nbxcy\n4\n3\n"},
    {"bodies on numbers given texts, from a loop and from a callee, failing on a text",
     "FUNCTION sc(t, n) IF STRINGLEN(t) > 3 THEN RETURN n * 2; ENDIF; RETURN n + STRINGLEN(t); ENDFUNCTION;"
     " FUNCTION ad(a, b) RETURN a + b; ENDFUNCTION; FUNCTION via(s) VAR u = s + '!'; RETURN ad(u, s);"
     " ENDFUNCTION; c = 0; FOR i = 1 TO 5 DO c = c + sc('ab' + STRING(i * 50), i) + sc('x', i * 10) + ad(i, 1);"
     " ENDDO; ? c; ? ad('a', 'b'); ? via('q'); ? ad(2, 3);|? sc('abcd', 'x');|? ad('a', 1);|? ad(1, TRUE);",
     "205\nab\nq!q\n5\n"},
    {"loops in bodies holding texts: a text padded in a WHILE, a FOR building one, BREAK, a round failing",
     "FUNCTION pad(n, w) VAR s = STRING(n); WHILE STRINGLEN(s) < w DO s = '0' + s; ENDDO; RETURN s; ENDFUNCTION;"
     " c = 0; FOR i = 1 TO 30 DO c = c + STRINGLEN(pad(i * 7, 3)); ENDDO; ? c; ? pad(5, 4); ? pad('ab', 3);"
     " FUNCTION rep(t, n) VAR s = ''; VAR i = 0; FOR i = 1 TO n DO s = s + t; IF STRINGLEN(s) > 5 THEN BREAK;"
     " ENDIF; ENDDO; RETURN s + STRING(i); ENDFUNCTION; ? rep('ab', 2); ? rep('xyz', 9); ? rep(1, 3);|"
     "? rep(TRUE, 2);|FUNCTION bad(n) VAR s = 'a'; WHILE n > 0 DO s = s + CHR(n); n = n - 1; ENDDO; RETURN s;"
     " ENDFUNCTION; ? bad(2);|? bad('q');",
     "90\n0005\n0ab\nabab3\nxyzxyz2\n"},
    {"a name a body holding texts assigns without VAR: its own where its caller has none, else the caller's",
     "FUNCTION pd(n) p = STRING(n); WHILE STRINGLEN(p) < 4 DO p = '0' + p; ENDDO; RETURN p; ENDFUNCTION;"
     " ? pd(7); ? pd(12345); c = 0; FOR i = 1 TO 20 DO c = c + STRINGLEN(pd(i * i)); ENDDO; ? c; p = 'g';"
     " ? pd(3); ? p;|? pd('x');|FUNCTION pz(n) p2 = p2 + STRING(n); RETURN p2; ENDFUNCTION; ? pz(1);|? p2;",
     "0007\n12345\n80\n0003\n0003\n"},
    {"a body on its own names given a text: its FOR's name its own where its caller has none, else the"
     " caller's, which it leaves past the end; an element meeting a number",
     "FUNCTION ct(l, v) VAR n = 0; FOR i = 1 TO l.SIZE() DO IF l.VALUEGET(i) = v THEN n = n + 1; ENDIF; ENDDO;"
     " RETURN n; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); FOR j = 1 TO 9 DO l.VALUEADD('k' + STRING(j % 4));"
     " ENDDO; c = 0; FOR k = 0 TO 3 DO c = c * 10 + ct(l, 'k' + STRING(k)); ENDDO; ? c; ? ct(l, 'k1');"
     " ? ct(l, 'q');|i = 0; ? ct(l, 'k3'); ? i; i = 'text'; ? ct(l, 'k2'); ? i;|m = CREATEOBJECT('VALUELIST');"
     " m.VALUEADD(1); m.VALUEADD('k1'); ? ct(m, 1);|? ct(m, 'k1');",
     "2322\n3\n0\n2\n10\n2\n10\n"},
    {"names of its caller's a body holding texts reads and assigns: changed between calls, held by a loop"
     " around the call, a frame's own names, a text, an object, none; a name assigned, then a failure",
     "FUNCTION tag(s) RETURN pre + s + STRING(k); ENDFUNCTION; pre = '<'; k = 1; ? tag('a'); pre = '[';"
     " ? tag('b'); FOR k = 1 TO 3 DO x = tag('c'); ? x; ENDDO; c = 0; FOR k = 8 TO 12 DO"
     " c = c * 10 + STRINGLEN(tag('d')); ENDDO; ? c; y = ''; FOR k = 1 TO 3 DO y = y + tag('e'); ENDDO; ? y;"
     " FUNCTION outer(s) VAR pre = '{'; VAR k = 9;"
     " RETURN tag(s) + tag(s); ENDFUNCTION; ? outer('e'); ? outer('f'); FUNCTION go(s) VAR h = g;"
     " RETURN s + STRING(h.SIZE()) + STRING(h.VALUEGET(1)); ENDFUNCTION; g = CREATEOBJECT('VALUELIST');"
     " g.VALUEADD(7); ? go('s'); g.VALUEADD(2); ? go('t'); ? g.SIZE(); FUNCTION tl(n) VAR t = pre + STRING(n);"
     " RETURN STRINGLEN(t) * 100 + k; ENDFUNCTION; c = 0; k = 0; WHILE k < 3 DO k = k + 1; c = c * 1000 + tl(5);"
     " ENDDO; ? c; c = 0; FOR k = 1 TO 3 DO x = tl(7); c = c * 1000 + x; ENDDO; ? c; FUNCTION pf(s)"
     " RETURN STRINGLEN(s) * 10 + k; ENDFUNCTION; w = 'abc'; c = 0; FOR k = 1 TO 3 DO c = c * 100 + pf(w); ENDDO;"
     " ? c; FUNCTION ow(n) t = pre + STRING(n); RETURN STRINGLEN(t) * 100 + k; ENDFUNCTION; c = 0; k = 0;"
     " WHILE k < 3 DO k = k + 1; c = c * 1000 + ow(5); ENDDO; ? c; FUNCTION w(s) n = n + 1;"
     " RETURN s + STRING(n); ENDFUNCTION; n = 0; ? w('a'); ? w('b'); ? n;|n = 'q'; ? w('c');|? n; n = 5;"
     " FUNCTION wf(s) n = n + 1; RETURN s * 2; ENDFUNCTION; ? wf('a');|? n;|FUNCTION nk(s) RETURN s + zz;"
     " ENDFUNCTION; ? nk('a');|k = 'x'; ? tag('g');",
     "<a1\n[b1\n[c1\n[c2\n[c3\n33444\n[e1[e2[e3\n{e9{e9\n{f9{f9\ns17\nt27\n2\n201202203\n201202203\n313233\n201202203\na1\nb2\n2\n"},
    {"a body's values computed on its cells: built-ins given a parameter and a literal, a unary on a"
     " parameter, nested operands, a name assigned itself, a literal appended to",
     "FUNCTION cr(s, n) VAR t = IIF(STRINGLEN(s) > 1, s, 'short'); VAR m = MAX(n, 3); VAR k = -n; VAR u = s;"
     " u = u; u = 'x' + u; t = (t + 'a') + (u + (s + STRING(k))); RETURN t + ':' + s + ':' + STRING(n) +"
     " STRING(m) + STRING(NOT (n > 0)) + CHR(65 + n); ENDFUNCTION; ? cr('ab', 2); ? cr('q', 4); ? cr('ab', 2);"
     " FUNCTION ap(s) VAR t = 'lit'; t = t + s; RETURN t; ENDFUNCTION; ? ap('1'); ? ap('2');"
     " FUNCTION mv(s) VAR u = s; VAR n = STRING(s); RETURN u + n; ENDFUNCTION; ? mv('ab'); FUNCTION un(s, n)"
     " RETURN STRING(-n + STRINGLEN(s)) + STRING(NOT (n > 0) = (STRINGLEN(s) > 5)); ENDFUNCTION; ? un('abc', 1);"
     "|? cr('ab', 'x');",
     "abaxabab-2:ab:23ЛОЖЬC\nshortaxqq-4:q:44ЛОЖЬE\n"
     "abaxabab-2:ab:23ЛОЖЬC\nlit1\nlit2\nabab\n2ИСТИНА\n"},
    {"elements of a list or a table a parameter holds, read on the body's cells: texts, numbers and"
     " booleans, counts, a table's cells; a body whose registers meet a text, called again on numbers",
     "FUNCTION tl(l) VAR t = 0; VAR i = 1; WHILE i <= l.SIZE() DO t = t + STRINGLEN(l.VALUEGET(i)); i = i + 1;"
     " ENDDO; RETURN t; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD('cde');"
     " l.VALUEADD(''); ? tl(l); ? tl(l); FUNCTION jn(l) VAR t = l.VALUEGET(1); VAR i = 2; WHILE i <= l.SIZE() DO"
     " t = t + l.VALUEGET(i); i = i + 1; ENDDO; RETURN t; ENDFUNCTION; n = CREATEOBJECT('VALUELIST');"
     " n.VALUEADD(1); n.VALUEADD(2.5); ? jn(n); ? jn(l); ? jn(n); l.VALUESET(2, 'Z'); ? jn(l);"
     " FUNCTION tb(t, r) RETURN STRING(t.ROWSCOUNT()) + '/' + STRING(t.COLUMNSCOUNT()) + ':' + t.VALUEGET(r, 2)"
     " + STRING(t.VALUEGET(r, 1)) + t.VALUEGET(r, 'b') + STRING(t.VALUEGET(r, 'A')); ENDFUNCTION;"
     " t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a');"
     " t.COLUMNADD('b'); r = t.ROWADD(); t.VALUESET(r, 1, 7); t.VALUESET(r, 2, 'bee'); r = t.ROWADD();"
     " t.VALUESET(r, 1, 8); t.VALUESET(r, 2, 'cee'); ? tb(t, 1); ? tb(t, 2);|"
     "m = CREATEOBJECT('VALUELIST'); m.VALUEADD('x'); m.VALUEADD(TRUE); ? jn(m);|? tb(t, 3);|"
     "FUNCTION tn(t, c) RETURN 'n' + STRING(t.VALUEGET(2, c)); ENDFUNCTION; ? tn(t, 'b'); ? tn(t, 'B');|? tn(t, 'zz');|"
     "? tn(t, 2); ? tn(t, 'b'); FUNCTION sz(l) VAR t = 'x' + l.VALUEGET(1); RETURN STRING(l.SIZE()) + t; ENDFUNCTION;"
     " ? sz(l); ? sz(l);",
     "5\n5\n3.5\nabcde\n3.5\nabZ\n2/2:bee7bee7\n2/2:cee8cee8\n"},
    {"element reads on a body's cells given what they do not take: an index past the end, a text or a"
     " fraction, a holder holding no list, an element holding a list, a parameter also passed on, an object"
     " whose text runs script code",
     "FUNCTION at(l, k) VAR s = 'v'; RETURN s + l.VALUEGET(k); ENDFUNCTION; l = CREATEOBJECT('VALUELIST');"
     " l.VALUEADD('a'); l.VALUEADD('b'); ? at(l, 2);|? at(l, 3);|? at(l, 'x');|? at(l, 1.5);|? at(5, 1);|"
     "k = CREATEOBJECT('VALUELIST'); k.VALUEADD(l); ? at(k, 1);|FUNCTION ps(l, k) VAR s = 'w' + l.VALUEGET(k);"
     " RETURN s + STRING(l.SIZE()) + at(l, k); ENDFUNCTION; ? ps(l, 1);|FUNCTION toString() c = c + 1;"
     " RETURN 'ctx'; ENDFUNCTION; c = 0; o = CONTEXTGET(); FUNCTION sg(x) VAR s = STRING(x); VAR n = x.SIZE();"
     " RETURN s + n; ENDFUNCTION; ? sg(o);|? c;",
     "wa2va\n"},
    {"texts compared by = and <> on a body's cells: equal, a prefix either way, empty, a value kept, a number",
     "FUNCTION cmp(a, b) VAR n = 0; IF a = b THEN n = n + 1; ENDIF; IF a <> b THEN n = n + 10; ENDIF;"
     " IF a = 'ab' THEN n = n + 100; ENDIF; IF a <> 'ab' THEN n = n + 1000; ENDIF; VAR e = (a + '') <> b;"
     " RETURN STRING(n) + STRING(e); ENDFUNCTION; ? cmp('ab', 'ab'); ? cmp('ab', 'abc'); ? cmp('abc', 'ab');"
     " ? cmp('', ''); ? cmp('a', 'b');|? cmp('a', 1);",
     "101ЛОЖЬ\n110ИСТИНА\n1010ИСТИНА\n1001ЛОЖЬ\n1010ИСТИНА\n"},
    {"texts a body makes in every branch of an IF with an ELSE, read past it, and a VAR in a branch",
     "FUNCTION tp(s, n) IF n > 2 THEN u = s + '!'; ELSE u = '-' + s; ENDIF; RETURN u + u; ENDFUNCTION;"
     " ? tp('a', 3) + tp('b', 1); c = 0; FOR i = 1 TO 5 DO c = c + STRINGLEN(tp('ab', i)); ENDDO; ? c;"
     " FUNCTION tv(s, n) IF n > 2 THEN VAR w = s + s; RETURN w; ENDIF; RETURN s; ENDFUNCTION;"
     " ? tv('q', 3) + tv('r', 1); FUNCTION to(s, n) IF n > 2 THEN o = s; ENDIF; RETURN o; ENDFUNCTION;"
     " ? to('k', 3);|? to('k', 1);",
     "a!a!-b-b\n30\nqqr\nk\n"},
    {"a body's name assigned an expression that reads it once: grown where it stands, on texts and numbers,"
     " read twice, a parameter whose caller keeps its text, a failure after the first operation",
     "FUNCTION gr(s, n) VAR i = 0; WHILE i < n DO s = s + 'x' + STRING(i); i = i + 1; ENDDO; VAR k = n;"
     " k = k * 2 + 1; RETURN s + ':' + STRING(k); ENDFUNCTION; t = 'ab'; ? gr(t, 3); ? t; ? gr(t, 0);"
     " FUNCTION tw(s) s = s + '.' + s; RETURN s; ENDFUNCTION; ? tw('q'); ? tw(t); ? t; FUNCTION ln(n)"
     " VAR s = ''; VAR i = 0; WHILE i < n DO s = s + 'ab'; i = i + 1; ENDDO; RETURN STRINGLEN(s); ENDFUNCTION;"
     " ? ln(5000); FUNCTION wr(s, n) s = '<' + s + '>'; n = 10 - n * 2; VAR w = 'w'; w = s + w;"
     " w = STRING(n) + w; RETURN s + w; ENDFUNCTION; ? wr('m', 3); ? wr(t, 1); ? t;|FUNCTION bd(s, n)"
     " s = s + n - 'q'; RETURN s; ENDFUNCTION; ? bd(t, 2);|? t; ? bd(t, 0);|FUNCTION vn(n) VAR u = n;"
     " u = 'v' + u; RETURN u; ENDFUNCTION; ? vn(2);",
     "abx0x1x2:7\nab\nab:1\nq.q\nab.ab\nab\n10000\n<m>4<m>w\n<ab>8<ab>w\nab\n"},
    {"a body holding texts called where a number is computed: from a loop and a statement, its value a"
     " number, then a text, then a number again, then a text meeting an operator that takes none",
     "FUNCTION sc(n) VAR t = 'big'; IF n < 5 THEN t = 'small'; ENDIF; IF t = 'big' THEN RETURN 2; ENDIF;"
     " RETURN STRINGLEN(t); ENDFUNCTION; c = 0; FOR i = 1 TO 8 DO c = c + sc(i); ENDDO; ? c; ? sc(9) * 10 + sc(1);"
     " FUNCTION mx(n) VAR t = 'q'; IF n > 3 THEN RETURN t + STRING(n); ENDIF; RETURN n; ENDFUNCTION;"
     " FOR i = 1 TO 6 DO d = mx(i) + mx(i); ? d; ENDDO; ? mx(2) + 1;|i = 0; WHILE i < 5 DO e = mx(i) * 2;"
     " i = i + 1; ENDDO;|? e;",
     "28\n25\n2\n4\n6\nq4q4\nq5q5\nq6q6\n3\n"},
    {"texts lent to the parameters a body never assigns: passed down a recursion, returned, read by built-ins,"
     " the call's value assigned to the name it was given, a name grown after",
     "FUNCTION hn(n, a, b, c) IF n = 0 THEN RETURN a + b + c; ENDIF; RETURN hn(n - 1, a, c, b) + hn(n - 1, c, b, a);"
     " ENDFUNCTION; ? hn(2, 'x', 'y', 'z'); FUNCTION id(s, n) IF n > 0 THEN RETURN id(s, n - 1); ENDIF; RETURN s;"
     " ENDFUNCTION; t = 'ab'; t = id(t, 3); ? t; t = id(t, 1) + t; ? t; u = t; u = u + 'c'; ? u;"
     " ? id(u, 2) + STRING(STRINGLEN(id(t, 0))); FUNCTION ap(s, k) VAR w = s; w = w + k; RETURN w + s;"
     " ENDFUNCTION; ? ap(t, '!'); ? t; ? id('', 2) + '.'; FUNCTION s17(a, b, c, d, e, f, g, h, i, j, k, l, m,"
     " n, o, p, q) RETURN a + q; ENDFUNCTION; FUNCTION bg(s) VAR t = s; RETURN s17(t, 2, 3, 4, 5, 6, 7, 8, 9, 10,"
     " 11, 12, 13, 14, 15, 16, t + '!'); ENDFUNCTION; ? bg('w');|? hn(1, 'p', 1, TRUE);|"
     "? hn(1, 'p', 'q', CONTEXTGET());|FUNCTION two(a, b) RETURN a + '/' + STRING(b); ENDFUNCTION;"
     " FUNCTION one(s) VAR t = s + '.'; RETURN two(t); ENDFUNCTION; ? one('x');|FUNCTION ck(s, n) k = n > 2;"
     " IF n <> 1 THEN RETURN s; ENDIF; RETURN s + s; ENDFUNCTION; k = 0; ? ck('a', 3); ? k; ? ck('b', 1); ? k;"
     " ? ck('c', 0 / 0);|? ck('d', 'e');",
     "xyzyzxzxyxyz\nab\nabab\nababc\nababc4\nabab!abab\nabab\n.\nww!\n"},
    {"a call's value assigned to a local, the call reading it or not, a built-in's and a callee's; a built-in"
     " given an object whose toString runs the same call again; a built-in failing on the local it is assigned to",
     "FUNCTION cut(s, n) VAR t = s + '.'; VAR v = 'old'; t = STRINGPARTLEFT(t, n); n = STRINGLEN(t);"
     " v = STRINGPARTRIGHT(t, 1); VAR r = wrap(t); r = wrap(v); RETURN t + STRING(n) + v + r; ENDFUNCTION;"
     " FUNCTION ab(n) VAR m = 0 - n; VAR s = 'x'; m = ABS(m); s = STRINGPARTLEFT(s + s, m); RETURN s + STRING(m);"
     " ENDFUNCTION; ? ab(1); ? ab(2);"
     " FUNCTION wrap(s) VAR u = s; u = u + 'q'; RETURN u; ENDFUNCTION; ? cut('abcdef', 3); ? cut('ab', 9);"
     " ? cut('xy', 2); FUNCTION toString() d = d + 1; IF d < 3 THEN RETURN 'c' + wr(d); ENDIF; RETURN 'z'; ENDFUNCTION;"
     " FUNCTION wr(x) VAR s = '<'; s = s + STRING(x) + STRINGPARTLEFT(STRING(o), 20) + '>'; RETURN s;"
     " ENDFUNCTION; d = 0; o = CONTEXTGET(); ? wr(0); ? d;|FUNCTION bad(s) VAR k = 5; k = STRINGLEN(k);"
     " RETURN s + k; ENDFUNCTION; ? bad('x');",
     "x1\nxx2\nabc3ccq\nab.3..q\nxy2yyq\n<0c<1c<2z>>>\n3\n"},
};

} // namespace

TEST(FastPaths, TextBodiesPrintTheSameBytesEitherWay) { casesCompare(textBodyCases, partsRunWith); }

namespace {

// Compiled bodies: IFs on numbers and RETURNs of arithmetic and calls, run on plain values and
// calling one another directly; whatever leaves that form goes on the general way mid-run.
const differentialCase compiledCases[] = {
    {"recursion of the fib shape, its parameter shadowing the caller's variable",
     "FUNCTION fib(n) IF n < 2 THEN RETURN n; ENDIF; RETURN fib(n - 1) + fib(n - 2); ENDFUNCTION;"
     "n = 100; ? fib(15); ? n; ? fib(1);",
     "610\n100\n1\n"},
    {"recursion reading shadowed and outer names through other calls",
     "FUNCTION g(k) RETURN k * 2 + m; ENDFUNCTION; FUNCTION h(n, m) IF n < 1 THEN RETURN m; ENDIF;"
     " RETURN h(n - 1, m + g(n)) + n * m; ENDFUNCTION; m = 1000; ? h(3, 1); ? m;",
     "\n1000\n"},
    {"a local assigned in one branch only",
     "FUNCTION f(c) IF c > 0 THEN y = c * 3; ENDIF; RETURN y + c; ENDFUNCTION; ? f(2);|? f(0);|y = 5; ? f(0);"
     " ? f(1); ? y;",
     "5\n4\n3\n"},
    {"a function replaced while a call of it is running",
     "FUNCTION f(n) IF n < 1 THEN RETURN 0; ENDIF; IF n = 2 THEN FUNCTION f(n) RETURN n * 100; ENDFUNCTION;"
     " RETURN f(n - 1) + 1; ENDIF; RETURN f(n - 1) + n; ENDFUNCTION; ? f(4); ? f(2); ? f(1);",
     "108\n101\n1\n"},
    {"division by zero deep in the recursion, then after a call",
     "FUNCTION d(n) IF n < 1 THEN RETURN 1 / n; ENDIF; RETURN d(n - 1) + 1; ENDFUNCTION; ? d(3); ? 7;"
     "|FUNCTION e(n) IF n < 1 THEN RETURN 5; ENDIF; RETURN e(n - 1) + 1 / (n - 1); ENDFUNCTION; ? e(2); ? 8;",
     "e(2) Деление на 0!"},
    {"an undefined name before a call and after one",
     "FUNCTION u(n) IF n < 1 THEN RETURN q; ENDIF; RETURN u(n - 1) + n; ENDFUNCTION; ? u(2); ? 7;"
     "|FUNCTION w(n) IF n < 1 THEN RETURN 1; ENDIF; RETURN w(n - 1) + zz; ENDFUNCTION; ? w(2); ? 8;",
     "w(2) Неверный атрибут."},
    {"operands of the wrong type: a text argument, a text value met after a call",
     "FUNCTION fib(n) IF n < 2 THEN RETURN n; ENDIF; RETURN fib(n - 1) + fib(n - 2); ENDFUNCTION; ? fib('x');"
     "|FUNCTION t(n) IF n < 1 THEN RETURN 'x'; ENDIF; RETURN t(n - 1) - n; ENDFUNCTION; ? t(2);"
     "|FUNCTION s(n) IF n < 1 THEN RETURN 'x'; ENDIF; RETURN s(n - 1) + STRING(n); ENDFUNCTION; ? s(3); ? 9;",
     "9\n"},
    {"booleans through parameters, conditions and values",
     "FUNCTION b(n, k) IF n AND k > 2 THEN RETURN NOT n; ELSIF k > 5 THEN RETURN k; ENDIF;"
     " RETURN b(NOT n, k + 1); ENDFUNCTION; ? b(FALSE, 0); ? b(TRUE, 0);",
     "\n"},
    {"the call-depth limit reached through compiled calls",
     "FUNCTION deep(n) IF n < 0 THEN RETURN 0; ENDIF; RETURN deep(n + 1) + 1; ENDFUNCTION; ? deep(1); ? 3;",
     "Превышен предел глубины вызова функций: 200"},
    {"too few and too many arguments in a compiled call",
     "FUNCTION two(a, b) IF a < 1 THEN RETURN b; ENDIF; RETURN two(a - 1) + 1; ENDFUNCTION; ? two(2, 3); ? 4;"
     "|FUNCTION one(a) IF a < 1 THEN RETURN 10; ENDIF; RETURN one(a - 1, 99) + a; ENDFUNCTION; ? one(3);",
     "16\n"},
    {"the callee's variables listed and its context read inside the recursion",
     "FUNCTION c(n) IF n < 1 THEN RETURN MEMORYDISPLAYVARS(); ENDIF; RETURN c(n - 1) + n; ENDFUNCTION; ? c(2);"
     "|FUNCTION k(n) IF n < 1 THEN RETURN CONTEXTGET(); ENDIF; RETURN k(n - 1); ENDFUNCTION; x = k(2); ? 5;",
     "5\n"},
    {"a parameter removed by CLEAR MEMORY, then read as the caller's variable",
     "FUNCTION cm(n, m) IF n > 0 THEN CLEAR MEMORY N; ENDIF; RETURN m + n; ENDFUNCTION; ? cm(0, 5); n = 40;"
     " ? cm(1, 2); ? cm(0, 1);",
     "5\n42\n1\n"},
    {"loops and assignments on parameters and locals, BREAK and RETURN inside a loop",
     "FUNCTION sum(n) t = 0; i = 0; WHILE i < n DO i = i + 1; IF i > 50 THEN BREAK; ENDIF; t = t + i * 2;"
     " ENDDO; RETURN t; ENDFUNCTION; FUNCTION first(n, k) WHILE n > 0 DO n = n - 1; IF n % k = 0 THEN"
     " RETURN n; ENDIF; ENDDO; RETURN 0 - 1; ENDFUNCTION; ? sum(10); ? sum(100); ? first(20, 7); ? first(3, 9);",
     "110\n2550\n"},
    {"an assignment meeting a text, an object and a missing name, in a body and in a program's loop",
     "FUNCTION m(n) v = 'a'; v = n + 1; w = v * 2; RETURN w; ENDFUNCTION; ? m(1);"
     "|i = 0; s = 0; WHILE i < 4 DO i = i + 1; s = s + i; IF i = 2 THEN s = 'x'; ENDIF; ENDDO; ? s;",
     "4\n"},
    {"a loop whose condition fails after some rounds",
     "i = 0; k = 3; WHILE i < k DO i = i + 1; IF i = 2 THEN k = 'z'; ENDIF; ENDDO; ? i;",
     "ERROR!!!"},
    {"a callee that is no compiled body, and a built-in, among compiled calls",
     "FUNCTION p(n) s = 'v' + STRING(n); RETURN STRINGLEN(s); ENDFUNCTION;"
     "FUNCTION q(n) IF n < 1 THEN RETURN p(n); ENDIF; RETURN q(n - 1) + p(n * 10) + ABS(0 - n); ENDFUNCTION;"
     " ? q(3);",
     "\n"},
    {"plain values handed back among a boolean, a text and a body with no RETURN",
     "FUNCTION b(n) RETURN n > 2; ENDFUNCTION; FUNCTION v(n) IF n > 1 THEN RETURN 'w'; ENDIF; RETURN n * 3;"
     " ENDFUNCTION; FUNCTION none(n) x = n * 2; ENDFUNCTION; FUNCTION m(n) RETURN v(n) + v(n - 1) * 2;"
     " ENDFUNCTION; FUNCTION t(n) RETURN b(n) AND b(n + 1); ENDFUNCTION; FUNCTION z(n) RETURN none(n) + n;"
     " ENDFUNCTION; ? m(1); ? t(3); ? t(1); ? z(4); ? m(2); ? 6;",
     "3\nИСТИНА\nЛОЖЬ\n5\n"},
};

} // namespace

TEST(FastPaths, CompiledBodiesPrintTheSameBytesEitherWay) { casesCompare(compiledCases, partsRunWith); }

namespace {

// The storage of ended calls taken again: by the body it was last bound to, by another body,
// after a callee changed what the storage holds (a parameter removed, a handle asked for, a
// function defined, objects and long texts held).
const differentialCase keptStorageCases[] = {
    {"a parameter removed by CLEAR MEMORY, then the body called again",
     "FUNCTION f(a, b) CLEAR MEMORY A; RETURN b; ENDFUNCTION; ? f(1, 2); ? f(3, 4);|? a;|? f(5, 6);", "2\n4\n"},
    {"parameters holding an object and a long text, released with the call",
     "FUNCTION f(l, t) RETURN l.SIZE() * 10000 + STRINGLEN(t); ENDFUNCTION; l = CREATEOBJECT('VALUELIST');"
     " l.VALUEADD(1); t = 'x'; i = 0; WHILE i < 11 DO i = i + 1; t = t + t; ENDDO; ? f(l, t); ? f(l, 'ab');"
     " l = 0; z = MEMORYDISPLAYDATA(); ? f(CREATEOBJECT('VALUELIST'), t); z = MEMORYDISPLAYDATA();",
     "12048\n10002\n"},
    {"a callee's context handed out by CONTEXTGET, its storage then taken by another body",
     "FUNCTION g(a) RETURN CONTEXTGET(); ENDFUNCTION; FUNCTION h(a) RETURN a + 1; ENDFUNCTION;"
     " k = g(1); ? h(5); ? h(6);|x = k.a;|? g(2).a;",
     "6\n7\n"},
    {"a body that defines a function, then other bodies in the same storage",
     "FUNCTION f(a) FUNCTION inner(x) RETURN x * 2; ENDFUNCTION; RETURN inner(a); ENDFUNCTION;"
     " FUNCTION g(a) RETURN a + 1; ENDFUNCTION; FUNCTION h(a) RETURN inner(a); ENDFUNCTION;"
     " ? f(3); ? g(3); ? f(4);|? h(1);",
     "6\n4\n8\n"},
    {"more arguments than parameters and a repeated parameter name",
     "FUNCTION f(a, a) RETURN a; ENDFUNCTION; FUNCTION g(a) RETURN a; ENDFUNCTION;"
     " ? f(1, 2); ? g(5, 6); ? f(3, 4); ? g(7); z = MEMORYDISPLAYDATA();",
     "\n5\n"},
    {"two bodies alternating, nested calls taking more storage, the pool listed",
     "FUNCTION f(a) RETURN a + g(a); ENDFUNCTION; FUNCTION g(b) v = MEMORYDISPLAYVARS(); RETURN b * 2; ENDFUNCTION;"
     " ? f(1); ? g(2); ? f(3); z = MEMORYDISPLAYDATA();",
     "3\n"},
};

} // namespace

TEST(FastPaths, KeptCallStoragePrintsTheSameBytesEitherWay) { casesCompare(keptStorageCases, partsRunWith); }

// DO and MODULELOAD inside a callee make names in its context between statements that
// read and write its locals; the names are gone with the call.
TEST(FastPaths, NamesMadeByDoAndModuleLoadInsideACallee)
{
    textTest::tempFolder folder;
    const std::string file = folder / "made.prg";
    std::ofstream(file) << "made = k * 2; k = k + 1;";
    const std::string programs[] = {
        "FUNCTION f(k) w = 1; DO \"" + file + "\"; w = w + made; RETURN w * 100 + k; ENDFUNCTION;"
        " ? f(3); ? f(4);|? made;",
        "FUNCTION f(k) w = 1; ok = MODULELOAD(\"" + file + "\"); w = w + made; RETURN w * 100 + k; ENDFUNCTION;"
        " ? f(3); ? f(4);|? made;",
    };
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const runOutcome general = partsRunWith(false, program);
        const runOutcome fast = partsRunWith(true, program);
        EXPECT_EQ(fast.ok, general.ok);
        EXPECT_EQ(fast.state, general.state);
        EXPECT_EQ(fast.output, general.output);
        EXPECT_EQ(fast.output.find("704\n905\n"), 0u) << fast.output;
    }
}

namespace {

// Bodies that only compute, called from compiled bodies: run on plain values alone, and where
// anything would refuse (a limit, a value, a callee that does more) the call made the general way.
const differentialCase pureCases[] = {
    {"branches, booleans and parameters assigned",
     "FUNCTION p(n, k) IF n > 3 THEN n = n - 3; k = k > 5; ELSEIF n = 3 THEN RETURN k > 0; ELSE k = NOT (k > 0);"
     " ENDIF; IF k THEN RETURN n * 10; ENDIF; RETURN n + 1; ENDFUNCTION;"
     " FUNCTION w(n) RETURN p(n, 1) + p(n + 4, 0) * 2; ENDFUNCTION; FUNCTION u(n) RETURN p(n, 9) + 1; ENDFUNCTION;"
     " FUNCTION v(n) RETURN p(n, 0) OR (n < 2); ENDFUNCTION; FUNCTION top(n) RETURN w(n) + w(n + 1); ENDFUNCTION;"
     " ? w(1); ? w(2); ? v(3); ? top(1); ? w(5); ? u(7); ? w(-1); ? 5;",
     "8\n11\nЛОЖЬ\n19\n17\n41\n"},
    {"a callee that ends without RETURN, one that prints, one that reads a caller's name",
     "FUNCTION none(n) n = n * 2; ENDFUNCTION; FUNCTION out(n) ? n; RETURN n; ENDFUNCTION;"
     " FUNCTION outer(n) RETURN n + m; ENDFUNCTION; FUNCTION f(n) IF n < 1 THEN RETURN 0; ENDIF;"
     " RETURN f(n - 1) + none(n) + out(n) + outer(n); ENDFUNCTION; m = 100; ? f(3); ? f(0);",
     "1\n2\n3\n"},
    {"refused deep in the recursion: division by zero, a remainder out of range, a boolean in arithmetic",
     "FUNCTION d(n) IF n < 1 THEN RETURN 1 / n; ENDIF; RETURN d(n - 1) + d(n - 2) + 1; ENDFUNCTION; ? d(6); ? 1;"
     "|FUNCTION r(n) IF n < 1 THEN RETURN 99999999999 * 99999999999 % 7; ENDIF; RETURN r(n - 1) + 1; ENDFUNCTION; ? r(5); ? 2;"
     "|FUNCTION b(n) IF n < 1 THEN RETURN n < 5; ENDIF; RETURN b(n - 1) * 2; ENDFUNCTION; ? b(4); ? 3;"
     "|FUNCTION c(n) IF n < 1 THEN RETURN n < 5; ENDIF; RETURN (c(n - 1) = (n > 2)) < 1; ENDFUNCTION; ? c(4); ? 4;",
     "r(5) Параметр неверен"},
    {"the execute-depth limit met inside nested IFs before the call-depth limit",
     "FUNCTION r(n) IF n > 0 THEN IF n > 0 THEN IF n > 0 THEN RETURN r(n + 1) + 1; ENDIF; ENDIF; ENDIF;"
     " RETURN 0; ENDFUNCTION; FUNCTION s(n) RETURN r(n) + 1; ENDFUNCTION; ? s(1); ? 4;",
     "Превышен предел вложенности исполнения: 1000"},
    {"each call's expression nesting counted from its own start, not added up through the calls",
     "FUNCTION e(n) IF n > 90 THEN RETURN 0; ENDIF; RETURN 1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 +"
     " (1 + e(n + 1))))))))))); ENDFUNCTION; FUNCTION s(n) RETURN e(n) + 1; ENDFUNCTION; ? s(1); ? s(85); ? 5;",
     "991\n67\n5\n"},
    {"called from a program and from its loop, with arguments of every kind",
     "FUNCTION sq(n) IF n < 0 THEN RETURN 0 - n; ENDIF; RETURN n * n; ENDFUNCTION; ? sq(3); ? sq(-2); ? sq(3, 'x');"
     " s = 0; i = 0; WHILE i < 5 DO i = i + 1; s = s + sq(i) + sq(0 - i); ENDDO; ? s; b = sq(1 < 2) = 1; ? b;"
     "|? sq('a');|? sq();|l = CREATEOBJECT('VALUELIST'); ? sq(l);|? sq(2) + sq(sq(2));",
     "9\n2\n9\n70\n"},
    {"a callee replaced between two runs of its caller",
     "FUNCTION f(n) RETURN n + 1; ENDFUNCTION; FUNCTION g(n) RETURN f(n) * 2; ENDFUNCTION;"
     " FUNCTION h(n) RETURN g(n) + g(n + 1); ENDFUNCTION; ? h(1); ? h(1);|FUNCTION f(n) RETURN n + 100; ENDFUNCTION;"
     " ? h(1); ? h(1);",
     "10\n10\n406\n406\n"},
    {"locals declared first, assigned from calls and read after them",
     "FUNCTION fl(n) VAR a = 0; VAR b = n * 2; IF n < 2 THEN RETURN n; ENDIF; a = fl(n - 1);"
     " b = fl(n - 2) + b - n * 2; RETURN a + b; ENDFUNCTION; ? fl(10); ? fl(1); ? fl(2) + fl(3);"
     " FUNCTION sw(n, k) VAR t = n; n = k; k = t; IF n > k THEN RETURN n - k; ENDIF; RETURN sw(n, k) * 10;"
     " ENDFUNCTION; ? sw(1, 2); ? sw(2, 1);",
     "55\n1\n3\n1\n10\n"},
    {"TRUE and 1, FALSE and 0 returned from branches of one body, and compared",
     "FUNCTION t(n) IF n > 0 THEN RETURN TRUE; ELSEIF n < 0 THEN RETURN 1; ENDIF; IF n = 0 THEN RETURN 0; ENDIF;"
     " RETURN FALSE; ENDFUNCTION; FUNCTION u(n) VAR a = t(n); RETURN a; ENDFUNCTION;"
     " ? u(1); ? u(-1); ? u(0); ? t(1) AND t(1); ? t(-1) + 1; ? u(1) = TRUE;|? t(1) + 1;|? t(-1) AND TRUE;",
     "ИСТИНА\n1\n0\nИСТИНА\n2\nИСТИНА\n"},
    {"a prefix on a call's boolean or number from the second call on",
     "FUNCTION f(n) RETURN n > 2; ENDFUNCTION; FUNCTION h(n) IF n < 1 THEN RETURN 0; ENDIF; RETURN h(n - 1) + (-f(n));"
     " ENDFUNCTION; ? h(0); ? h(3);|FUNCTION g(n) RETURN n; ENDFUNCTION; FUNCTION k(n) IF n < 1 THEN RETURN TRUE;"
     " ENDIF; RETURN k(n - 1) AND NOT g(n); ENDFUNCTION; ? k(0); ? k(2);|FUNCTION m(n) VAR a = -f(n); RETURN a;"
     " ENDFUNCTION; ? m(1);|FUNCTION p(n) VAR a = NOT g(n); RETURN a; ENDFUNCTION; ? p(1) ; ? 7;",
     "0\n"},
    {"a local made in one branch, after a statement, over a parameter, over a caller's name, from itself",
     "FUNCTION lb(n) IF n > 0 THEN VAR a = 5; ENDIF; RETURN a + n; ENDFUNCTION; a = 100; ? lb(1); ? lb(0);"
     " FUNCTION va(n) n = n + 1; VAR q = n * 2; RETURN q * 10 + (n + q); ENDFUNCTION; ? va(1);"
     " FUNCTION sh(n) VAR m = n + 1; RETURN m; ENDFUNCTION; m = 7; ? sh(1); ? m;"
     " FUNCTION vs(n) VAR w = w + n; RETURN w; ENDFUNCTION; w = 10; ? vs(1); ? w;"
     "|FUNCTION vp(n) VAR n = 1; RETURN n; ENDFUNCTION; ? vp(3);|FUNCTION vv(n) VAR a = 1; VAR a = 2; RETURN a;"
     " ENDFUNCTION; ? vv(1); ? 8;",
     "6\n100\n46\n2\n7\n11\n10\n"},
    {"a callee given fewer arguments than it has parameters, or more",
     "FUNCTION two(a, b) RETURN a + b; ENDFUNCTION; FUNCTION one(n) VAR k = n + 1; RETURN two(k, n, 5) * 10;"
     " ENDFUNCTION; ? one(1);|FUNCTION short(n) VAR k = n; RETURN two(k); ENDFUNCTION; ? short(1); ? 6;",
     "30\n"},
    {"refused at every depth of a recursion with locals: a boolean added, a division by zero",
     "FUNCTION e(n, d) VAR a = 1; IF n < d THEN a = TRUE; RETURN a + 1; ENDIF; IF n < 1 THEN RETURN 4; ENDIF;"
     " a = e(n - 1, d); RETURN a;"
     " ENDFUNCTION; ? e(0, 1); ? 1;|? e(3, 1); ? 2;|? e(3, 3); ? 3;|? e(3, -5); ? 4;"
     "|FUNCTION z(n) VAR q = 0; IF n < 1 THEN RETURN 1 / q; ENDIF; q = z(n - 1); RETURN q; ENDFUNCTION; ? z(3); ? 5;",
     "4\n"},
    {"a callee with locals that prints, lists the pool or reads its caller's local",
     "FUNCTION p(n) VAR a = n; ? a; RETURN a; ENDFUNCTION; FUNCTION q(n) VAR b = p(n) + 1; RETURN b; ENDFUNCTION;"
     " ? q(2); FUNCTION dm(n) VAR a = n * 2; z = MEMORYDISPLAYDATA(); RETURN a; ENDFUNCTION;"
     " FUNCTION top(n) VAR b = n; RETURN dm(b) + b; ENDFUNCTION; ? top(3);"
     " FUNCTION rd(n) RETURN c + n; ENDFUNCTION; FUNCTION cl(n) VAR c = n * 10; RETURN rd(n); ENDFUNCTION; ? cl(2);",
     "22\n"},
    {"a function replaced and a text changed between runs, the pool listed after a recursion",
     "FUNCTION f(n) IF n < 2 THEN RETURN n; ENDIF; RETURN f(n - 1) + f(n - 2); ENDFUNCTION; ? f(10);"
     " z = MEMORYDISPLAYDATA();|FUNCTION f(n) IF n < 2 THEN RETURN 1; ENDIF; RETURN f(n - 1) + f(n - 2);"
     " ENDFUNCTION; ? f(10);",
     "55\n"},
};


} // namespace

TEST(FastPaths, PureCallsPrintTheSameBytesEitherWay) { casesCompare(pureCases, partsRunWith); }

// On a short stack a recursion of a body that only computes either runs to its value or stops
// with the stack's message, as the general way does: no overflow, no other outcome.
TEST(FastPaths, PureCallsStopWhereTheStackRunsOut)
{
    const std::string program =
        "FUNCTION r(n) IF n < 1 THEN RETURN 0; ENDIF; RETURN r(n - 1) + 1; ENDFUNCTION;"
        " FUNCTION s(n) RETURN r(n) + r(n); ENDFUNCTION; ? s(190);";
    for (std::size_t kilobytes : {128, 256, 512})
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::to_string(kilobytes) + (fast ? " KB fast" : " KB general"));
            runOutcome outcome;
            smallStackRun(kilobytes << 10, [&] { outcome = runWith(fast, program); });
            if (outcome.output == "380\n") continue;
            EXPECT_NE(outcome.output.find("Превышен предел использования стека"), std::string::npos) << outcome.output;
            EXPECT_EQ(outcome.output.find("380"), std::string::npos) << outcome.output;
            EXPECT_EQ(outcome.output.find("Превышен предел глубины вызова функций"), std::string::npos);
            if (kilobytes == 128) {
                EXPECT_FALSE(outcome.ok); // too short for 190 levels on any build
            }
        }
}

namespace {

// Loops whose rounds are plain assignments and IFs (run as tight rounds when the fast paths are
// on), and what stops or declines them: values that change kind, variables made, removed or
// made anew between runs, operators refusing their values in some round (the variables listed
// afterwards), BREAK, calls, the result of the last statement.
const differentialCase roundCases[] = {
    {"a table's columns named by literal texts in rounds and frames: read and written, named in upper, lower and mixed"
     " case, in Cyrillic with ё, a name two columns share, a column added meanwhile, a name no column has, over a"
     " cell holding a list, a list read with a name, a text compared and a number summed",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('Qty'); t.COLUMNADD('name'); t.COLUMNADD('цЕна'); t.COLUMNADD('qty');"
     " t.COLUMNADD('Ёлка'); FOR i = 1 TO 30 DO r = t.ROWADD(); t.VALUESET(r, 'NAME', 'item' + STRING(i % 4));"
     " t.VALUESET(r, 'qty', i % 7); t.VALUESET(r, 'ЦЕНА', i * 1.5); t.VALUESET(r, 'ёлка', i); ENDDO; c = 0; s = 0;"
     " FOR r = 1 TO t.ROWSCOUNT() DO IF t.VALUEGET(r, 'Name') = 'item1' THEN c = c + 1; ENDIF;"
     " s = s + t.VALUEGET(r, 'QTY') * t.VALUEGET(r, 'цена') + t.VALUEGET(r, 'ЁЛКА') + t.VALUEGET(r, 4); ENDDO;"
     " ? c; ? s; FUNCTION tot(tb, k) VAR x = 0; VAR r = 1; WHILE r <= tb.ROWSCOUNT() DO"
     " x = x + tb.VALUEGET(r, 'qty') * k; r = r + 1; ENDDO; RETURN x; ENDFUNCTION; ? tot(t, 2);"
     " FOR r = 1 TO 3 DO t.VALUESET(r, 'qty', 100); IF r = 2 THEN t.COLUMNADD('late'); ENDIF; IF r > 1 THEN"
     " t.VALUESET(r, 'late', r); ENDIF; ENDDO; ? t.VALUEGET(1, 'QTY'); ? t.VALUEGET(3, 'Late'); ? t.COLUMNSCOUNT();"
     " l = CREATEOBJECT('VALUELIST'); t.VALUESET(5, 'qty', l); FOR r = 5 TO 6 DO t.VALUESET(r, 'qty', r); ENDDO;"
     " ? t.VALUEGET(5, 'qty');|l.VALUEADD(1); FOR r = 1 TO 2 DO q = l.VALUEGET(r, 'qty'); ENDDO;|? q;|"
     "FOR r = 1 TO 3 DO q = t.VALUEGET(r, 'nothing'); ENDDO;|? q;|FOR r = 1 TO 3 DO t.VALUESET(r, 'nothing', 1); ENDDO;|"
     "? tot(t, 1);",
     "8\n2467.5\n174\n100\n3\n6\n5\n"},
    {"elements read alone into variables holding texts, on rounds of registers: texts sorted by swapping,"
     " numbers and texts by turns (more often than the rounds hand back), a table's rows added (into a text and"
     " into a list) and its cells read, an element holding a list, an index past the end; texts written from"
     " variables holding them into lists and tables, over an element holding a list, a number by turns; the"
     " list read and written changed to another by the loop",
     "l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 12 DO l.VALUEADD('k' + STRING((i * 7) % 12)); ENDDO; n = l.SIZE();"
     " a = ''; b = ''; FOR i = 1 TO n - 1 DO FOR j = 1 TO n - i DO a = l.VALUEGET(j); b = l.VALUEGET(j + 1);"
     " IF a > b THEN l.VALUESET(j, b); l.VALUESET(j + 1, a); ENDIF; ENDDO; ENDDO;"
     " ? l.VALUEGET(1) + l.VALUEGET(2) + l.VALUEGET(n); ? a + b; m = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 60 DO"
     " m.VALUEADD(i); m.VALUEADD('w' + STRING(i)); ENDDO; v = ''; c = 0; w = 0; FOR i = 1 TO m.SIZE() DO"
     " v = m.VALUEGET(i); IF (i % 2) = 1 THEN c = c + v; ELSE w = w + STRINGLEN(v); ENDIF; ENDDO; ? c; ? w; ? v;"
     " t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = 'x'; FOR i = 1 TO 3 DO r = t.ROWADD();"
     " t.VALUESET(r, 1, 'c' + STRING(i)); ENDDO; ? t.ROWSCOUNT(); ? r; q = ''; FOR i = 1 TO 3 DO q = t.VALUEGET(i, 1);"
     " ENDDO; ? q; rl = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 2 DO rl = t.ROWADD(); ENDDO; ? t.ROWSCOUNT();"
     " ll = CREATEOBJECT('VALUELIST'); ll.VALUEADD('s'); ll.VALUEADD(l); o = 'x'; FOR i = 1 TO 2 DO"
     " o = ll.VALUEGET(i); ENDDO; ? o.SIZE(); m = CREATEOBJECT('VALUELIST'); s = 'p'; FOR i = 1 TO 3 DO"
     " s = s + 'q'; m.VALUEADD(s); t.VALUESET(i, 1, s); ENDDO; ? m.VALUEGET(m.SIZE()) + STRING(m.SIZE());"
     " ? t.VALUEGET(2, 1); FOR i = 1 TO 2 DO ll.VALUESET(i, s); ENDDO; ? ll.VALUEGET(2) + ll.VALUEGET(1); n = 'x';"
     " FOR i = 1 TO 4 DO IF i = 3 THEN n = 7; ENDIF; m.VALUESET(1, n); ENDDO; ? m.VALUEGET(1) + 1;"
     " l2 = CREATEOBJECT('VALUELIST'); l2.VALUEADD('z1'); l2.VALUEADD('z2'); cur = ll; g = ''; h = '';"
     " FOR i = 1 TO 2 DO g = cur.VALUEGET(i); h = h + g; IF i = 1 THEN cur = l2; ENDIF; cur.VALUESET(1, g);"
     " ENDDO; ? h; ? ll.VALUEGET(1) + l2.VALUEGET(1);"
     "|e = 'x'; FOR i = 1 TO 3 DO e = ll.VALUEGET(i); ENDDO;|? e;",
     "k0k1k9\nk1k0\n1830\n171\nw60\n3\n3\nc3\n5\n12\npqqq3\npqq\npqqqpqqq\n8\npqqqz2\npqqqz2\n"},
    {"a variable turned into a text between two runs of a loop, read by its condition",
     "s = 0; j = 0; WHILE j < 3 DO j = j + 1; i = 0; WHILE i < 2 AND s < 99 DO i = i + 1; s = s + i; ENDDO;"
     " ? s; IF j = 2 THEN s = 'x'; ENDIF; ENDDO;|? j; ? s; ? i;",
     "3\n6\n"},
    {"a variable turned into a text between two runs of a loop, assigned in it",
     "s = 0; j = 0; WHILE j < 3 DO j = j + 1; i = 0; WHILE i < 2 DO i = i + 1; s = s + i; ENDDO; ? s;"
     " IF j = 2 THEN s = 'x'; ENDIF; ENDDO;|? j; ? s; ? i;",
     "3\n6\n"},
    {"a variable turned into an object between two runs of a loop",
     "l = 0; j = 0; WHILE j < 3 DO j = j + 1; i = 0; WHILE i < 2 DO i = i + 1; l = l + i; ENDDO; ? l;"
     " IF j = 2 THEN l = CREATEOBJECT('VALUELIST'); ENDIF; ENDDO;|? j; ? i; z = MEMORYDISPLAYDATA();",
     "3\n6\n"},
    {"a variable made inside a loop, then assigned again by a later run",
     "j = 0; WHILE j < 2 DO j = j + 1; i = 0; WHILE i < 3 DO i = i + 1; n = i * j; ENDDO; ? n; ENDDO;",
     "3\n6\n"},
    {"a name read only in a branch never taken, found nowhere",
     "i = 0; WHILE i < 3 DO i = i + 1; IF i > 5 THEN i = nothing; ENDIF; ENDDO; ? i;", "3\n"},
    {"division by zero in the fifth round, the variables listed afterwards",
     "i = 0; s = 0; WHILE i < 9 DO i = i + 1; s = s + 100 / (5 - i); ENDDO;|? i; ? s; z = MEMORYDISPLAYDATA();",
     "5\n208.33333333333"},
    {"% by zero, by -1, and of a number out of range",
     "i = 0; s = 0; WHILE i < 5 DO i = i + 1; s = s + 10 % (i - 3) + 7 % (0 - 1); ENDDO;|? i; ? s;"
     "|i = 0; x = 1; s = 0; WHILE i < 5 DO i = i + 1; x = x * 1000000000000; s = x % 7; ENDDO;|? i; ? s; ? x;",
     "3\n0\n"},
    {"booleans in conditions and assignments, the pool listed afterwards",
     "b = FALSE; c = 0; e = 0; i = 0; WHILE i < 6 AND TRUE DO i = i + 1; b = NOT b; IF b AND i > 1 THEN c = c + 1;"
     " ENDIF; e = b = (i > 3); ENDDO; ? b; ? c; ? e; z = MEMORYDISPLAYDATA();",
     "ЛОЖЬ\n2\nЛОЖЬ\n"},
    {"a number turned into a boolean inside the rounds, then met by +",
     "i = 0; f = 0; WHILE i < 5 DO i = i + 1; f = f + 1; IF i = 3 THEN f = i > 2; ENDIF; ENDDO;|? i; ? f;", ""},
    {"operators the booleans refuse: <, unary minus, NOT of a number",
     "i = 0; b = TRUE; WHILE i < 3 DO i = i + 1; IF i = 2 THEN b = b < TRUE; ENDIF; ENDDO;|? i; ? b;"
     "|i = 0; x = 0; WHILE i < 3 DO i = i + 1; IF i = 3 THEN x = 0 - b; ENDIF; ENDDO;|? i; ? x;"
     "|i = 0; WHILE i < 3 DO i = i + 1; IF i = 2 THEN x = NOT i; ENDIF; ENDDO;|? i; ? x;",
     ""},
    {"IF, ELSEIF and ELSE inside the rounds, nested",
     "i = 0; a = 0; b = 0; c = 0; WHILE i < 9 DO i = i + 1; IF (i % 3) = 0 THEN a = a + 1; ELSEIF (i % 3) = 1 THEN"
     " b = b + i; ELSE c = c - 1; IF c < (0 - 1) THEN c = c * 10; ELSE c = c - 100; ENDIF; ENDIF; ENDDO;"
     " ? a; ? b; ? c;",
     "3\n12\n-10210\n"},
    {"nested loops: the outer one runs the inner one's rounds anew",
     "i = 0; t = 0; WHILE i < 4 DO i = i + 1; j = 0; WHILE j < i DO j = j + 1; t = t + j * i; ENDDO; ENDDO; ? t;",
     "65\n"},
    {"BREAK in a loop around a loop of plain rounds",
     "i = 0; WHILE TRUE DO i = i + 1; k = 0; WHILE k < i DO k = k + 1; ENDDO; IF i > 4 THEN BREAK; ENDIF; ENDDO;"
     " ? i; ? k;",
     "5\n5\n"},
    {"a loop in a body reading and assigning parameters and locals, called again and with a boolean",
     "FUNCTION f(n, k) VAR s = 0; VAR i = 0; WHILE i < n DO i = i + 1; s = s + i * k; n = n - 0; ENDDO;"
     " RETURN s; ENDFUNCTION; ? f(10, 2); ? f(3, 1); ? f(3, 1);|? f(4, TRUE);|? f('x', 1);"
     "|FUNCTION r(n) VAR i = 0; VAR s = 0; WHILE i < n DO i = i + 1; s = s + i; ENDDO; IF n > 0 THEN"
     " s = s + r(n - 1); ENDIF; RETURN s; ENDFUNCTION; ? r(4);",
     "110\n6\n6\n"},
    {"the loop as the last statement of a body and of a program, their values used",
     "FUNCTION g(n) VAR i = 0; WHILE i < n DO i = i + 1; ENDDO; ENDFUNCTION; ? g(3); ? g(1);"
     "|i = 0; WHILE i < 3 DO i = i + 1; ENDDO;|? i; i = 5; WHILE i < 3 DO i = i + 1; ENDDO;",
     "3\n"},
    {"the loop as the last statement of a program whose value is 1", "i = 0; WHILE i < 1 DO i = i + 1; ENDDO;", ""},
    {"CLEAR MEMORY of the loop's variable inside the loop",
     "i = 0; s = 0; WHILE i < 3 DO i = i + 1; s = s + i; IF i = 2 THEN CLEAR MEMORY S; s = 10; ENDIF; ENDDO; ? s;",
     "13\n"},
    {"CLEAR MEMORY between runs of a loop, its slot taken by another variable",
     "j = 0; WHILE j < 3 DO j = j + 1; s = 0; i = 0; WHILE i < 2 DO i = i + 1; s = s + i * j; ENDDO; ? s;"
     " CLEAR MEMORY S; u = 100 + j; ENDDO; ? u;",
     "3\n6\n9\n103\n"},
    {"element reads meeting texts in a condition, an assignment and a VALUESET, the rounds going on; one"
     " past the list's end",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD(3); l.VALUEADD('cde'); l.VALUEADD(TRUE);"
     " m = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 4 DO m.VALUEADD(0); ENDDO; t = 0; n = 0; i = 1;"
     " WHILE i <= l.SIZE() DO IF NUMBER(l.VALUEGET(i)) = 3 THEN n = n + 10; ENDIF; t = t + i;"
     " m.VALUESET(i, l.VALUEGET(i)); i = i + 1; ENDDO; ? t; ? n; ? m.VALUEGET(1); ? m.VALUEGET(4); s = '';"
     " FOR k = 1 TO 4 DO s = s + STRING(l.VALUEGET(k)); ENDDO; ? s; c = 0;"
     " FOR k = 1 TO 6 DO c = c + k; x = l.VALUEGET(k); ENDDO;|? c; ? k; ? x;",
     "10\n10\nab\nИСТИНА\nab3cdeИСТИНА\n"},
    {"element reads meeting texts in a loop's own condition, an outer loop's and an inner one's",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD('c'); l.VALUEADD(''); i = 1; n = 0;"
     " WHILE STRINGLEN(l.VALUEGET(i)) > 0 DO n = n + STRINGLEN(l.VALUEGET(i)); i = i + 1; ENDDO; ? i; ? n;"
     " j = 0; WHILE j < 3 DO j = j + 1; i = 0; WHILE l.VALUEGET(i + 1) <> '' DO i = i + 1; ENDDO; ENDDO; ? i;",
     "3\n3\n2\n"},
    {"element reads meeting texts last in a round, their results held while a calling condition lists the pool",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD('cd'); i = 0;"
     " WHILE i < 2 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; t = l.VALUEGET(i); ENDDO; ? t;"
     " m = CREATEOBJECT('VALUELIST'); m.VALUEADD(0); i = 0;"
     " WHILE i < 2 AND MEMORYDISPLAYDATA() = 0 DO i = i + 1; m.VALUESET(1, l.VALUEGET(i)); ENDDO; ? m.VALUEGET(1);",
     "\ncd\n"},
    {"elements given to built-ins that read them in place: texts, one shown otherwise, an index computed, the"
     " element second; a number, a list, an index past the end or a fraction, the holder assigned a number",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('ab'); l.VALUEADD('cab', 'shown'); l.VALUEADD(''); n = 0; f = 0;"
     " FOR i = 1 TO 3 DO n = n + STRINGLEN(l.VALUEGET(i)); f = f + FIND(l.VALUEGET(4 - i), 'b') * 10 +"
     " FIND('xcab', l.VALUEGET(i)); ENDDO; ? n; ? f; l.VALUESET(2, 'cb'); i = 0; n = 0;"
     " WHILE i < 2 DO i = i + 1; n = n + STRINGLEN(l.VALUEGET(i)); ENDDO; ? n;|"
     "m = CREATEOBJECT('VALUELIST'); m.VALUEADD('a'); m.VALUEADD(5); n = 0;"
     " FOR i = 1 TO 2 DO n = n + STRINGLEN(m.VALUEGET(i)); ENDDO;|? n; ? i;|m.VALUESET(2, l); n = 0;"
     " FOR i = 1 TO 2 DO n = n + STRINGLEN(m.VALUEGET(i)); ENDDO;|? n;|n = 0;"
     " FOR i = 1 TO 3 DO n = n + STRINGLEN(l.VALUEGET(i * 1.5)); ENDDO;|? n;|n = 0; k = l; i = 0;"
     " WHILE i < 3 DO i = i + 1; n = n + STRINGLEN(k.VALUEGET(1)); IF i = 2 THEN k = 7; ENDIF; ENDDO;|? n; ? i;",
     "5\n56\n4\n"},
    {"texts passed from call to call in a loop: a built-in's to a function, a function's and a built-in's to a"
     " built-in, two in one call, inside a function's loop, last in a round whose result is held",
     "FUNCTION cls(s) IF s = 'a' THEN RETURN 1; ENDIF; IF s = 'b' THEN RETURN 20; ENDIF; RETURN 300; ENDFUNCTION;"
     " FUNCTION pad(n, w) VAR s = STRING(n); WHILE STRINGLEN(s) < w DO s = '0' + s; ENDDO; RETURN s; ENDFUNCTION;"
     " FUNCTION two(a, b) RETURN STRINGLEN(a + b); ENDFUNCTION; c = 0; n = 0; f = 0; t = 0;"
     " FOR i = 1 TO 7 DO c = c + cls(CHR(97 + i % 3)); n = n + STRINGLEN(pad(i * 7, 3)) * i;"
     " f = f + FIND(STRING(i * 13), CHR(51)) + FIND('x0y', pad(i % 2, 1)); t = t + two(CHR(65 + i), STRING(i * 100));"
     " k = i; ENDDO; ? c; ? n; ? f; ? t; FUNCTION twice(s) RETURN s + s; ENDFUNCTION; s = ''; FOR i = 1 TO 3 DO"
     " s = twice(CHR(64 + i)); k = i; ENDDO; ? s;|FUNCTION inner(k) VAR m = 0; FOR j = 1 TO k DO m = m + STRINGLEN(pad(j, 2)) +"
     " cls(CHR(96 + j)); ENDDO; RETURN m; ENDFUNCTION; ? inner(4);|i = 0; n = 0;"
     " WHILE i < STRINGLEN('abc') DO i = i + 1; n = n + STRINGLEN(STRING(i * 10)); ENDDO;|? n;",
     "662\n84\n9\n28\nCC\n629\n6\n"},
    {"texts passed from call to call in a loop meeting what the cells do not take: a text where a number goes on, a"
     " number where a text is read, a function on registers given a text, a callee that prints, an error inside,"
     " a recursion past the call limit",
     "FUNCTION back(s) IF s = 'c' THEN RETURN s; ENDIF; RETURN 1; ENDFUNCTION; c = 0;"
     " FOR i = 1 TO 4 DO c = c + back(CHR(96 + i)); ENDDO;|? c; ? i;|FUNCTION num(n) IF n > 2 THEN RETURN n; ENDIF;"
     " RETURN 'ab'; ENDFUNCTION; c = 0; FOR i = 1 TO 4 DO c = c + STRINGLEN(num(i)); ENDDO;|? c; ? i;"
     "|FUNCTION inc(n) RETURN n + 1; ENDFUNCTION; c = 0; FOR i = 1 TO 3 DO c = c + inc(CHR(64 + i)); ENDDO;|? c;"
     "|FUNCTION loud(s) ? s; RETURN 2; ENDFUNCTION; c = 0; FOR i = 1 TO 3 DO c = c + loud(CHR(64 + i)); ENDDO; ? c;"
     "|c = 0; FOR i = 1 TO 3 DO c = c + STRINGLEN(STRINGPARTLEFT('abc', 2 - i)); ENDDO;|? c; ? i;"
     "|FUNCTION deep(s, n) IF n = 0 THEN RETURN STRINGLEN(s); ENDIF; RETURN deep(s, n - 1); ENDFUNCTION; c = 0;"
     " FOR i = 1 TO 2 DO c = c + deep(CHR(65), 50) + deep(CHR(66), 100000); ENDDO;|? c; ? i;",
     "0\nA\nB\nC\n6\n4\n4\n"},
    {"a variable holding a text given to a function in a loop: changed between rounds, a number in some, an object,"
     " not there, read as a number too; a function's loop run on a text, then on numbers",
     "FUNCTION len2(s) RETURN STRINGLEN(STRING(s)) * 2; ENDFUNCTION; t = 'ab'; c = 0;"
     " FOR i = 1 TO 4 DO c = c + len2(t) * i; IF i = 2 THEN t = 7; ELSEIF i = 3 THEN t = 'z'; ELSE"
     " t = t + 'x'; ENDIF; ENDDO; ? c; ? t;"
     "|FUNCTION size(l) RETURN l.SIZE(); ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); c = 0;"
     " FOR i = 1 TO 2 DO c = c + size(l); ENDDO; ? c;|c = 0; FOR i = 1 TO 2 DO c = c + len2(nowhere); ENDDO;|? c;"
     "|u = 'abc'; c = 0; FOR i = 1 TO 2 DO c = c + len2(u) + u; ENDDO;|? c;"
     "|FUNCTION twice(x) RETURN x * 2; ENDFUNCTION; FUNCTION run(v) VAR o = CREATEOBJECT('VALUELIST'); VAR n = 0;"
     " FOR k = 1 TO 3 DO"
     " n = n + len2(v) + twice(k); ENDDO; RETURN n; ENDFUNCTION; ? run('abcd'); ? run(12345); ? run(1);",
     "0\n36\n42\n18\n"},
};

} // namespace

TEST(FastPaths, PlainRoundsPrintTheSameBytesEitherWay) { casesCompare(roundCases, partsRunWith); }

// A loop's assignment nested deep in a recursion: the nesting reaches the expression limit in
// the loop's rounds or in the call.
TEST(FastPaths, PlainRoundsMeetTheNestingLimitWhereTheGeneralWayDoes) { nestingLimitCompare("", "1", 17, 44, true); }

// A text passed from call to call in a round of a program's loop, nested to the limit and past it.
TEST(FastPaths, TextsBetweenCallsMeetTheNestingLimitWhereTheGeneralWayDoes)
{
    for (const char* inner : {"STRINGLEN(CHR((65)))", "one(CHR((65)))"}) {
        bool within = false, past = false;
        for (unsigned int parentheses = localInterpretatorUTF8::expressionDepthLimit - 8;
             parentheses <= localInterpretatorUTF8::expressionDepthLimit; ++parentheses) {
            SCOPED_TRACE(std::string(inner) + " " + std::to_string(parentheses));
            const std::string program = "FUNCTION one(s) IF s = 'A' THEN RETURN 1; ENDIF; RETURN 2; ENDFUNCTION; c = 0;"
                                        " FOR i = 1 TO 2 DO c = c + " + std::string(parentheses, '(') + inner +
                                        std::string(parentheses, ')') + "; k = i; ENDDO;|? c; ? i;";
            const runOutcome general = partsRunWith(false, program);
            const runOutcome fast = partsRunWith(true, program);
            EXPECT_EQ(fast.output, general.output);
            (fast.output.find("Превышена предельная глубина вложенности выражения") != std::string::npos ? past
                                                                                                          : within) = true;
        }
        EXPECT_TRUE(within);
        EXPECT_TRUE(past);
    }
}

// A body of IFs, RETURNs and calls only (run in frames by the instruction form) at the nesting
// limit: parentheses around a number, and around a call's arguments.
TEST(FastPaths, BodiesThatOnlyComputeMeetTheNestingLimitWhereTheGeneralWayDoes)
{
    nestingLimitCompare("", "1", 17, 44);
    nestingLimitCompare("FUNCTION id(n) RETURN n; ENDFUNCTION; ", "id((1))", 15, 42);
}

// A recursion whose every call, three IFs deep, runs a loop of plain rounds with IFs nested
// `levels` deep before it calls again: the execute-depth limit refuses the loop, a round or an
// IF's block at the same place either way, wherever the limit falls among them.
TEST(FastPaths, PlainRoundsMeetTheExecuteDepthLimitWhereTheGeneralWayDoes)
{
    for (int levels = 1; levels <= 4; ++levels)
        for (int outer = 0; outer <= 1; ++outer) {
            std::string open, close;
            for (int i = 0; i < levels; ++i) {
                open += "IF i > 0 THEN c = c + 1; ";
                close += " ENDIF;";
            }
            const std::string first = outer > 0 ? "IF TRUE THEN x = r(1); ENDIF;" : "x = r(1);";
            const std::string program = "c = 0; FUNCTION r(n) IF n > 0 THEN IF n > 0 THEN IF n > 0 THEN i = 0;"
                                        " WHILE i < 1 DO i = i + 1; " + open + close + " ENDDO; x = r(n + 1);"
                                        " ENDIF; ENDIF; ENDIF; RETURN n; ENDFUNCTION; " + first + "|? c;";
            SCOPED_TRACE(program);
            const runOutcome general = partsRunWith(false, program);
            const runOutcome fast = partsRunWith(true, program);
            EXPECT_EQ(fast.output, general.output);
            EXPECT_NE(fast.output.find("Превышен предел вложенности исполнения: 1000"), std::string::npos)
                << fast.output;
        }
}

namespace {

// Random programs of the shapes the fast ways take: recursive functions on numbers (IFs,
// assignments of parameters and of names of their own, VAR in branches, RETURNs with calls,
// names read past the block that made them) and loops of plain assignments at program
// level, with now and then a boolean met in arithmetic, a division by zero or a remainder of a
// fraction, so that runs also give up midway.
class programMaker {
public:
    explicit programMaker(unsigned int seed) : random(seed), extra(seed * 7919u + 1u), more(seed * 104729u + 3u) {}

    std::string program()
    {
        std::string text;
        std::vector<std::pair<std::string, int>> calls;
        for (int f = 0, count = between(1, 3); f < count; ++f) {
            const std::string name = "f" + std::to_string(f);
            const int arity = between(1, 3);
            std::vector<std::string> parameters(names.begin(), names.begin() + arity);
            calls.emplace_back(name, arity);
            // Locals declared first, read and assigned as the parameters are.
            std::string locals;
            made.clear();
            for (int l = 0, count = extraBetween(0, 2); l < count; ++l) {
                locals += "VAR l" + std::to_string(l) + " = " + number(parameters, 2) + "; ";
                parameters.push_back("l" + std::to_string(l));
            }
            std::string body = locals + "IF (a < 1) OR (a > " + std::to_string(between(8, 30)) + ") THEN RETURN " +
                               number(parameters, 2) + "; ENDIF; " + statements(parameters, 2, calls);
            if (chance(0.9)) body += "RETURN " + number(parameters, 3, &calls) + "; ";
            std::string list = parameters[0];
            for (int i = 1; i < arity; ++i) list += ", " + parameters[i];
            text += "FUNCTION " + name + "(" + list + ") " + body + "ENDFUNCTION;\n";
        }
        const std::vector<std::string> globals = {"x", "y", "z"};
        const std::vector<std::string> inLoop = {"x", "y", "z", "i"};
        text += "x = " + constant() + "; y = " + constant() + "; z = " + constant() + ";\n";
        text += "v = CREATEOBJECT('VALUELIST'); v.VALUEADD(1); v.VALUEADD(TRUE); v.VALUEADD(3); v.VALUEADD(FALSE);"
                " v.VALUEADD(0 - 5); v.VALUEADD(0.5); w = CREATEOBJECT('VALUETABLE'); w.COLUMNADD('p');"
                " w.COLUMNADD('q'); w.ROWADD(); w.ROWADD(); w.VALUESET(1, 1, 2); w.VALUESET(1, 2, TRUE);"
                " w.VALUESET(2, 1, 4); w.VALUESET(2, 2, 7);\n";
        for (int s = 0, count = between(2, 5); s < count; ++s) {
            const auto& call = calls[pick(calls.size())];
            const double k = std::uniform_real_distribution<double>(0, 1)(random);
            if (k < 0.7) { // printed, or summed in a loop (called from its rounds)
                const bool summed = k >= 0.35;
                std::string arguments = summed ? "i % 8" : std::to_string(between(0, 9));
                for (int i = 1; i < call.second; ++i) arguments += ", " + number(summed ? inLoop : globals, 1);
                text += summed ? "i = 0; WHILE i < " + std::to_string(between(1, 9)) + " DO i = i + 1; x = x + " +
                                     call.first + "(" + arguments + "); ENDDO; ? x;\n"
                               : "? " + call.first + "(" + arguments + ");\n";
                continue;
            }
            std::string round;
            for (int i = 0, n = between(1, 3); i < n; ++i)
                round += globals[pick(3)] + " = " + number(inLoop, 2) + "; ";
            if (chance(0.4))
                round += "IF " + truth(inLoop, 1) + " THEN " + globals[pick(3)] + " = " + number(globals, 2) + "; ENDIF; ";
            for (int e = 0, n = extraBetween(0, 2); e < n; ++e) round += element(globals);
            text += "i = 0; WHILE i < " + std::to_string(between(0, 9)) + " DO i = i + 1; " + round +
                    "ENDDO; ? x; ? y; ? z;\n";
        }
        text += "i = 0; WHILE i < 6 DO i = i + 1; ? v.VALUEGET(i); ENDDO; ? w.VALUEGET(1, 1); ? w.VALUEGET(1, 2);"
                " ? w.VALUEGET(2, 1); ? w.VALUEGET(2, 2);\nv.CLEAR(); w.CLEAR();\n";
        return text;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // The choices added later, drawn apart so that the earlier ones stay as they were.
    int extraBetween(int low, int high) { return std::uniform_int_distribution<int>(low, high)(extra); }
    int moreBetween(int low, int high) { return std::uniform_int_distribution<int>(low, high)(more); }
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(between(0, static_cast<int>(count) - 1)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    std::string constant()
    {
        static const char* const constants[] = {"0", "1", "2", "3", "7", "(0 - 1)", "4", "1000000000000", "(0 - 5)", "10"};
        return constants[pick(10)];
    }

    // A number's expression; calls (of the functions made so far and the one being made) take
    // the first parameter less 1 or 2 first, so that every recursion ends.
    std::string number(const std::vector<std::string>& in, int depth,
                       const std::vector<std::pair<std::string, int>>* calls = nullptr)
    {
        if (depth <= 0 || chance(0.3)) return chance(0.6) ? in[pick(in.size())] : constant();
        const double k = std::uniform_real_distribution<double>(0, 1)(random);
        if (k < 0.05) return "(-(" + number(in, depth - 1, calls) + "))";
        if (k < 0.055) return "(" + truth(in, 1) + ")";
        if (calls != nullptr && k < 0.35) {
            const auto& call = (*calls)[pick(calls->size())];
            std::string arguments = "(a - " + std::to_string(between(1, 2)) + ")";
            for (int i = 1; i < call.second; ++i) arguments += ", " + number(in, depth - 1);
            return call.first + "(" + arguments + ")";
        }
        static const char* const operators[] = {"+", "-", "*", "+", "-", "*", "+", "-", "+", "-", "*", "/", "%"};
        const char* const op = operators[k < 0.9 ? pick(11) : pick(13)];
        return "(" + number(in, depth - 1, calls) + " " + op + " " + number(in, depth - 1, calls) + ")";
    }

    // An element of v (a list of six) or w (a table of two rows and two columns) read or written
    // in a loop of i: its index now and then out of range, a fraction or a boolean; values of
    // every kind but objects (a run stopped early would leave a list holding itself). Drawn from
    // extra alone.
    std::string element(const std::vector<std::string>& globals)
    {
        static const char* const indexes[] = {"i % 6 + 1",   "6 - i % 6", "i % 3 + 2", "1",
                                              "(i + 1) / 2", "i % 7",     "TRUE"};
        static const char* const values[] = {"x",       "i * 2", "TRUE", "FALSE", "v.VALUEGET(1) + 1",
                                             "(y > i)", "'t'",   "-x"};
        static const char* const reads[] = {"v.VALUEGET(i % 6 + 1)", "v.VALUEGET(6 - i % 6)",
                                            "v.VALUEGET(i % 2 + 1)", "w.VALUEGET(1 + i % 2, 1 + i % 2)",
                                            "w.VALUEGET(2, 1)",      "w.VALUEGET(i % 3, 2)"};
        auto index = [&] {
            return std::string(indexes[extraBetween(0, 9) < 8 ? extraBetween(0, 3) : extraBetween(4, 6)]);
        };
        auto value = [&] {
            return std::string(values[extraBetween(0, 9) < 8 ? extraBetween(0, 5) : extraBetween(6, 7)]);
        };
        auto read = [&] { return std::string(reads[extraBetween(0, 9) < 8 ? extraBetween(0, 4) : 5]); };
        const std::string& global = globals[static_cast<std::size_t>(extraBetween(0, 2))];
        switch (extraBetween(0, 4)) {
        case 0: return "v.VALUESET(" + index() + ", " + value() + "); ";
        case 1: return "w.VALUESET(1 + i % 2, " + std::to_string(extraBetween(1, 2)) + ", " + value() + "); ";
        case 2: return global + " = " + read() + " * 2 - " + read() + "; ";
        case 3: return "IF " + read() + " THEN " + global + " = " + read() + "; ENDIF; ";
        default: return global + " = " + read() + "; ";
        }
    }

    std::string truth(const std::vector<std::string>& in, int depth)
    {
        const double k = std::uniform_real_distribution<double>(0, 1)(random);
        if (depth > 0 && k < 0.2)
            return "(" + truth(in, depth - 1) + (chance(0.5) ? " AND " : " OR ") + truth(in, depth - 1) + ")";
        if (depth > 0 && k < 0.28) return "(NOT (" + truth(in, depth - 1) + "))";
        static const char* const comparisons[] = {"<", ">", "<=", ">=", "=", "<>"};
        return "(" + number(in, 1) + " " + comparisons[pick(6)] + " " + number(in, 1) + ")";
    }

    std::string statements(const std::vector<std::string>& parameters, int depth,
                           const std::vector<std::pair<std::string, int>>& calls)
    {
        std::string text;
        for (int s = 0, count = between(1, 3); s < count; ++s) {
            if (moreBetween(0, 9) < 2) { // a name the body makes its own, in a branch too, read where it may not be
                std::vector<std::string> in = parameters;
                in.insert(in.end(), made.begin(), made.end());
                const std::string name = moreBetween(0, 1) == 0 ? "m" : "n";
                const bool declared = moreBetween(0, 3) == 0 && std::find(made.begin(), made.end(), name) == made.end();
                const std::string& assigned = declared || moreBetween(0, 2) > 0 || parameters.size() < 2
                                                  ? name
                                                  : parameters[1 + pick(parameters.size() - 1)];
                text += (declared ? "VAR " : "") + assigned + " = " + number(in, 2) + "; ";
                if (std::find(made.begin(), made.end(), name) == made.end()) made.push_back(name);
            }
            const double k = std::uniform_real_distribution<double>(0, 1)(random);
            if (k < 0.4 && depth > 0) {
                text += "IF " + truth(parameters, 1) + " THEN " + statements(parameters, depth - 1, calls);
                if (chance(0.5))
                    text += "ELSEIF " + truth(parameters, 1) + " THEN " + statements(parameters, depth - 1, calls);
                if (chance(0.5)) text += "ELSE " + statements(parameters, depth - 1, calls);
                text += "ENDIF; ";
            } else if (k < 0.8 && parameters.size() > 1) { // never the first: it counts the recursion down
                const std::string& assigned = parameters[1 + pick(parameters.size() - 1)];
                text += assigned + " = " + (chance(0.95) ? number(parameters, 2) : truth(parameters, 1)) + "; ";
            } else if (extraBetween(0, 9) == 0) { // TRUE and 1, FALSE and 0 from branches of one body
                static const char* const constants[] = {"TRUE", "1", "FALSE", "0", "true", "(1)"};
                text += std::string("RETURN ") + constants[extraBetween(0, 5)] + "; ";
            } else {
                text += "RETURN " + (chance(0.9) ? number(parameters, 3, &calls) : truth(parameters, 1)) + "; ";
            }
        }
        return text;
    }

    std::mt19937 random;
    std::mt19937 extra;
    std::mt19937 more;
    std::vector<std::string> made; // the names of its own the function being made assigns so far
    const std::vector<std::string> names = {"a", "b", "c"};
};

} // namespace

// Generated programs print the same bytes and end in the same state every way.
TEST(FastPaths, GeneratedProgramsPrintTheSameBytesEitherWay)
{
    int ran = 0;
    for (unsigned int seed = 1; seed <= 1000; ++seed) {
        const std::string program = programMaker(seed).program();
        const runOutcome general = runWith(false, program);
        const runOutcome fast = runWith(true, program);
        EXPECT_EQ(fast.state, general.state) << program;
        ASSERT_EQ(fast.output, general.output) << program;
        if (general.output.find("func:") == std::string::npos) ++ran;
    }
    EXPECT_GT(ran, 500); // most of them run to their end
}

namespace {

// A table of two columns, r its one row; the parts after it share the context.
#define METHOD_TABLE                                                                                                   \
    "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('n'); t.COLUMNADD('s'); r = t.ROWADD(); x = 'var'; k = 4;"           \
    "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(7);"

const differentialCase methodCases[] = {
    {"one call site of a function reached with a table, a list, a number and a table again",
     "FUNCTION g(o) RETURN o.ROWSCOUNT(); ENDFUNCTION; " METHOD_TABLE " t.ROWADD(); ? g(t);|? g(l);|? g(5);|? g(t);"
     "|t = l; ? g(t);|t = CREATEOBJECT('VALUETABLE'); ? g(t);",
     "2\n"},
    {"one call site of a loop reached with a table, a list and a number in turn",
     METHOD_TABLE " o = t; i = 0; WHILE i < 4 DO i = i + 1; ? o.VALUEGET(1, 1); IF i = 1 THEN o = l; ENDIF;"
                  " IF i = 2 THEN o = 3; ENDIF; ENDDO;|? i;",
     "2\n"},
    {"arguments of every kind: number, text, boolean, variable, expression, an object",
     METHOD_TABLE " t.VALUESET(r, 1, 5); ? t.VALUEGET(r, 1); t.VALUESET(r, 's', 'text'); ? t.VALUEGET(r, 's');"
                  " t.VALUESET(r, 1, TRUE); ? t.VALUEGET(r, 1); t.VALUESET(r, 2, x); ? t.VALUEGET(r, 2);"
                  " t.VALUESET(r, 1, (k % 3) * 2 + 1); ? t.VALUEGET(r, 1); t.VALUESET(r, 2, l); o = t.VALUEGET(r, 2);"
                  " ? o.VALUEGET(1); t.VALUESET(r, 1, FALSE); ? t.VALUEGET(r, 1) = FALSE; t.VALUESET(k - 3, k - 2, -k);"
                  " ? t.VALUEGET(k / 4, 2) + 1; t.VALUESET(r, 1, 'a' + x); ? t.VALUEGET(r, 1); t.VALUESET(r, 1, x + k);"
                  " ? t.VALUEGET(r, 1); z = MEMORYDISPLAYDATA();",
     "text\n"},
    {"a variable argument changed between calls, and the same variable given twice",
     METHOD_TABLE " i = 0; WHILE i < 3 DO i = i + 1; t.VALUESET(r, 1, i); x = x + STRING(i); t.VALUESET(r, 2, x);"
                  " ? t.VALUEGET(r, 1) + t.VALUEGET(1, 1); ? t.VALUEGET(r, 2); ENDDO; t.VALUESET(r, r, r);"
                  " ? t.VALUEGET(r, r);",
     "var123\n"},
    {"wrong argument counts and types",
     METHOD_TABLE "|? t.VALUESET(r, 1);|? t.VALUEGET('1', 1);|? t.VALUEGET(r);|? t.ROWADD(1, 2);"
                  "|? t.VALUESET(r, TRUE, 1);|? t.VALUEGET(r, 'nope');|? t.COLUMNADD(5);|? t.ROWSCOUNT(1);"
                  "|t.VALUESET(x, 1, 2);|? t.VALUEGET(r, l);|? t.VALUESET(l, 1, 2);|? t.ROWSCOUNT();",
     "1\n"},
    {"a method on a missing variable and a missing argument",
     METHOD_TABLE "|? nothing.VALUEGET(1, 1);|nothing.ROWADD();|y = nothing.ROWADD();|t.VALUESET(r, 1, missing);"
                  "|? t.VALUEGET(missing, 1);|? t.VALUEGET(r, missing + 1);|? y;",
     "Неверный атрибут"},
    {"VALUESET and VALUEGET out of range",
     METHOD_TABLE "|? t.VALUESET(9, 1, 1);|? t.VALUEGET(0, 1);|? t.VALUEGET(r, 3);|? t.VALUESET(r, -1, 2);"
                  "|? t.VALUEGET(1.5, 1);|? t.VALUEGET(r, 1) + 0;|? t.VALUESET(r, 4294967297, 1);",
     "Выход за границы массива"},
    {"constants, a name for CONTEXT members and the Russian names at a method's place",
     METHOD_TABLE " ? t.VALUESET(r, 1, ИСТИНА); ? t.ЗНАЧЕНИЕПОЛУЧИТЬ(r, 1); ? t.РЯДЫКОЛИЧЕСТВО();"
                  " t.ЗНАЧЕНИЕУСТАНОВИТЬ(r, 2, k * 2); ? t.VALUEGET(r, 2);|? TRUE.VALUEGET(1, 1);",
     "8\n"},
    {"the table's loops at program level, the pool listed after them",
     METHOD_TABLE " i = 0; WHILE i < 5 DO i = i + 1; r = t.ROWADD(); t.VALUESET(r, 1, i);"
                  " t.VALUESET(r, 2, 'item' + STRING(i % 3)); t.VALUESET(r, 's', t.VALUEGET(r, 2) + 'x'); ENDDO;"
                  " total = 0; i = 1; rows = t.ROWSCOUNT(); WHILE i < rows DO i = i + 1;"
                  " total = total + t.VALUEGET(i, 1); IF t.VALUEGET(i, 2) = 'item1x' THEN total = total + 100;"
                  " ENDIF; ENDDO; ? total; z = MEMORYDISPLAYDATA();",
     "215\n"},
    {"the same loops in a function body, the pool listed inside it and after it",
     "FUNCTION fill(t, n) VAR i = 0; WHILE i < n DO i = i + 1; r = t.ROWADD(); t.VALUESET(r, 1, i);"
     " t.VALUESET(r, 2, 'item' + STRING(i % 3)); ENDDO; VAR total = 0; i = 1; WHILE i < t.ROWSCOUNT() DO"
     " i = i + 1; total = total + t.VALUEGET(i, 1); IF t.VALUEGET(i, 2) = 'item1' THEN total = total + 100;"
     " ENDIF; ENDDO; z = MEMORYDISPLAYDATA(); RETURN total; ENDFUNCTION; " METHOD_TABLE
     " ? fill(t, 5); ? fill(t, 2); z = MEMORYDISPLAYDATA();",
     "318\n"},
    {"a method whose object is replaced by an argument's call, and a method given its own object",
     METHOD_TABLE " FUNCTION swap() t = 5; RETURN 1; ENDFUNCTION; ? t.VALUESET(r, 1, swap()); ? t;"
                  "|t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = t.ROWADD(); t.VALUESET(r, 1, t);"
                  " o = t.VALUEGET(r, 1); ? o.ROWSCOUNT(); t.VALUESET(r, 1, 0); o = 0; z = MEMORYDISPLAYDATA();",
     "1\n"},
    {"a list's methods with arguments of every kind, at program level and in a function, the pool listed",
     "FUNCTION add(l, v) l.VALUEADD(v); RETURN l.SIZE(); ENDFUNCTION; l = CREATEOBJECT('VALUELIST');"
     " m = CREATEOBJECT('VALUELIST'); x = 'txt'; i = 0; WHILE i < 3 DO i = i + 1; l.VALUEADD(i * 3); l.VALUEADD(x, 'p');"
     " l.VALUEADD(TRUE); l.VALUEADD(x + STRING(i)); l.VALUEADD(m); ? l.VALUEGET(l.SIZE() - 3); ? add(l, l.VALUEGET(i));"
     " ENDDO; ? l.SIZE(); z = MEMORYDISPLAYDATA();|? l.VALUEADD();|? l.VALUEADD(1, 2);|? l.VALUEGET(99);"
     "|? l.VALUEGET(x);|? l.SIZE(1);|? l.VALUEGET(0.5 + i);|x = 2; ? l.VALUEGET(x); ? m.SIZE(); ? l.VALUEADD(x, x);",
     "18\n"},
    {"a list's VALUESET with arguments of every kind, failing at every position, on a non-object, and one call"
     " site meeting a list, a table and a number",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(2); x = 'v'; i = 0; WHILE i < 2 DO i = i + 1;"
     " l.VALUESET(i, FALSE); ? l.VALUEGET(i); l.VALUESET(i, Истина); ? l.VALUEGET(i); l.VALUESET(i, x + STRING(i));"
     " ? l.VALUEGET(i); l.VALUESET(2, i * 2); l.VALUESET(1, l.VALUEGET(2) + 1); ? l.VALUEGET(1); l.VALUESET(i, x);"
     " ? l.VALUEGET(i) + 'w'; ENDDO; k = CREATEOBJECT('VALUELIST'); k.VALUEADD(5); l.VALUESET(2, k);"
     " k = 0; o = l.VALUEGET(2); ? o.SIZE(); o = 0; l.VALUESET(2, TRUE); l.VALUESET(1, l); l.VALUESET(1, 0);"
     " z = MEMORYDISPLAYDATA();|l.VALUESET(missing, TRUE);|l.VALUESET(1, missing);|l.VALUESET(1, TRUE, 3);"
     "|l.VALUESET(TRUE);|l.VALUESET('x', TRUE);|l.VALUESET(1 / 0, TRUE);|l.VALUESET(1, 1 / 0);|l.VALUESET(1, -TRUE);"
     "|? l.VALUESET(9, FALSE);|? l.VALUESET(0, ЛОЖЬ);|? l.VALUESET(-1, TRUE);|? l.VALUESET(1.5, TRUE);"
     "|? l.VALUESET(TRUE, 1);|n = 5; n.VALUESET(1, TRUE);|TRUE.VALUESET(1, TRUE);|nothing.VALUESET(1, FALSE);"
     "|o = l; j = 0; WHILE j < 4 DO j = j + 1; o.VALUESET(1, TRUE); ? o.VALUEGET(1); IF j = 1 THEN"
     " o = CREATEOBJECT('VALUETABLE'); ENDIF; IF j = 2 THEN o = l; ENDIF; IF j = 3 THEN o = 3; ENDIF; ENDDO;|? j;",
     "ЛОЖЬ\nИСТИНА\nv1\n3\nvw\n"},
    {"a list's VALUEREMOVE as a stack's pop, of an object element and of the list itself, failing at every position",
     "FUNCTION pops(l) VAR n = 0; WHILE l.SIZE() > 0 DO n = n + l.VALUEGET(l.SIZE()); l.VALUEREMOVE(l.SIZE());"
     " ENDDO; RETURN n; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); x = 2; i = 0; WHILE i < 4 DO i = i + 1;"
     " l.VALUEADD(i); l.VALUEADD(i * 10); l.VALUEREMOVE(l.SIZE() - 1); ? l.VALUEREMOVE(x - 1); ENDDO; ? l.SIZE();"
     " l.VALUEADD(5); ? pops(l); k = CREATEOBJECT('VALUELIST'); k.VALUEADD(7); l.VALUEADD(k); l.VALUEADD(l); k = 0;"
     " o = l.VALUEGET(1); l.VALUEREMOVE(1); ? o.SIZE(); l.VALUEREMOVE(1); ? l.SIZE(); o = 0; z = MEMORYDISPLAYDATA();"
     "|l.VALUEREMOVE(missing);|l.VALUEREMOVE();|l.VALUEREMOVE(1, 2);|l.VALUEREMOVE('x');|l.VALUEREMOVE(1 / 0);"
     "|? l.VALUEREMOVE(1);|? l.VALUEREMOVE(0);|? l.VALUEREMOVE(-1);|? l.VALUEREMOVE(1.5);|l.VALUEADD(3);"
     " ? l.VALUEREMOVE(1.5); ? l.SIZE();|n = 5; n.VALUEREMOVE(1);|nothing.VALUEREMOVE(1);",
     "0\n5\n1\n0\n"},
};

#undef METHOD_TABLE

// The table's VALUEGET replaced by a member of the same name added later.
bool valueGetReplaced(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
                      std::vector<localValueDescription*>*, localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"valueGetReplaced");
    result->setValString(u"replaced");
    state = localReturnStateOk;
    return true;
}

} // namespace

TEST(FastPaths, MethodCallsPrintTheSameBytesEitherWay) { casesCompare(methodCases, partsRunWith); }

// A method's call site follows the class's members: a member added after the site found the
// method is called instead, and the method again once it has gone.
TEST(FastPaths, MethodCallSiteFollowsTheClassMembers)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope scope(fast);
        auto context = contextNew();
        EXPECT_TRUE(programRun("t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.VALUESET(t.ROWADD(), 1, 'cell');"
                               "FUNCTION g(i) RETURN t.VALUEGET(i, 1) + '.'; ENDFUNCTION;",
                               context.get())
                        .ok);
        const std::string calls = "i = 0; WHILE i < 2 DO i = i + 1; ? g(1); ? t.VALUEGET((i - i) + 1, 1); ENDDO;";
        EXPECT_EQ(programRun(calls, context.get()).output, "cell.\ncell\ncell.\ncell\n");
        localClassDeclaration* declaration = localValueTable::getClassDeclaration();
        localClassMember* member = declaration->memberAdd(u"VALUEGET", valueGetReplaced);
        EXPECT_EQ(programRun(calls, context.get()).output, "replaced.\nreplaced\nreplaced.\nreplaced\n");
        declaration->members.pop_back();
        delete member;
        EXPECT_EQ(programRun(calls, context.get()).output, "cell.\ncell\ncell.\ncell\n");
    }
}

// The same with a list's VALUESET and VALUEGET, whose call sites lend the method their
// arguments or read the element into a register, in a statement, an assignment and a condition.
TEST(FastPaths, ListValueSetCallSiteFollowsTheClassMembers)
{
    const std::string program = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); i = 0; WHILE i < 2 DO i = i + 1;"
                                " ? l.VALUESET(1, TRUE); l.VALUESET(1, i); x = l.VALUEGET(1); ? x;"
                                " IF l.VALUEGET(1) THEN ? 'held'; ENDIF; ENDDO;";
    const std::string normal = "ИСТИНА\n1\nheld\nИСТИНА\n2\nheld\n";
    struct replacement {
        const char16_t* member;
        const char* printed;
    };
    for (const replacement& replaced : {replacement{u"VALUESET", "replaced\n1\nheld\nreplaced\n1\nheld\n"},
                                        replacement{u"VALUEGET", "ИСТИНА\nreplaced\nИСТИНА\nreplaced\n"}})
        everyWayCheck([&](localContextUTF8* context) {
            EXPECT_EQ(programRun(program, context).output, normal);
            localClassDeclaration* declaration = localValueList::getClassDeclaration();
            localClassMember* member = declaration->memberAdd(replaced.member, valueGetReplaced);
            EXPECT_EQ(programRun(program, context).output, replaced.printed);
            declaration->members.pop_back();
            delete member;
            EXPECT_EQ(programRun(program, context).output, normal);
        });
}

// One call site meeting a list and a table whose classes have as many members (the smaller one
// padded with members nobody calls): each call runs the method of its own value's class.
TEST(FastPaths, MethodCallSiteTellsClassesOfEqualMemberCountsApart)
{
    localClassDeclaration* list = localValueList::getClassDeclaration();
    localClassDeclaration* table = localValueTable::getClassDeclaration();
    localClassDeclaration* fewer = list->members.size() < table->members.size() ? list : table;
    const std::size_t count = std::max(list->members.size(), table->members.size());
    std::vector<localClassMember*> padding;
    for (char16_t c = u'A'; fewer->members.size() < count; ++c)
        padding.push_back(fewer->memberAdd(std::u16string(u"PADDING") + c, nullptr));
    ASSERT_EQ(list->members.size(), table->members.size());
    const std::string program =
        "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(5); t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.ROWADD();"
        " o = l; i = 0; WHILE i < 4 DO i = i + 1; ? o.TOSTRING(); x = o.TOSTRING() + '.'; ? x; IF (i % 2) = 1 THEN"
        " o = t; ELSE o = l; ENDIF; ENDDO;";
    const runOutcome general = runWith(false, program);
    EXPECT_NE(general.output.find("Таблица значений [1:1] adr [0xADDR] .\nСписок значений [1]"), std::string::npos)
        << general.output;
    const runOutcome fast = runWith(true, program);
    EXPECT_EQ(fast.output, general.output);
    EXPECT_EQ(fast.state, general.state);
    for (localClassMember* member : padding) {
        fewer->members.pop_back();
        delete member;
    }
}

namespace {

// What a program printed after its setup, in a child process whose pool had `free` slots left
// when it started, and how the child ended (the fast way or the general one). A full pool ends
// the process.
struct poolRun {
    bool finished = false; // not stopped by the full pool
    std::string output;
};
poolRun nearlyFullPoolRun(bool fast, std::size_t free, const std::string& setup, const std::string& program)
{
    const std::string out = ::testing::TempDir() + "pool_nearly_full_" + std::to_string(getpid()) + ".txt";
    int status = -1;
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(2);
            localExpression::fastPathsSet(fast);
            auto context = contextNew();
            localReturnStateType state = localReturnStateOk;
            localInterpretatorUTF8::textExec(state, w(setup), context.get());
            while (localMemoryManager::slotsFree() > free) localMemoryManager::getUnusedValueValueDescription();
            std::cout << "--\n";
            const bool ok = localInterpretatorUTF8::textExec(state, w(program), context.get());
            std::cout << "ok " << ok << ", state " << state << std::endl;
            std::_Exit(0);
        },
        [&status](int exitStatus) {
            status = exitStatus;
            return true;
        },
        "");
    std::ifstream file(out);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    poolRun run;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::size_t from = text.find("--\n");
    run.output = from == std::string::npos ? text : text.substr(from);
    const std::size_t overflow = run.output.find("Error!!!  Memory manager");
    if (!run.finished && overflow != std::string::npos) run.output.resize(overflow); // the slots listed after it
    return run;
}

} // namespace

// Method calls with TRUE, a name and a literal as arguments, as statements, a condition and an
// operand, run with the pool all but full: where the general way finishes, every way prints the
// same; where the general way stops at the full pool, a fast way stops as it does or, taking
// fewer slots for its temporaries, finishes as the general way does with room to spare.
TEST(FastPaths, MethodCallsMeetANearlyFullPoolAsTheGeneralWayDoes)
{
    const std::string setup = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); l.VALUEADD(0); s = 0;";
    const std::string program = "i = 0; WHILE i < 3 DO i = i + 1; l.VALUESET(1, TRUE); l.VALUESET(2, i);"
                                " IF l.VALUEGET(1) THEN s = s + l.VALUEGET(2); ENDIF; ENDDO; ? s; ? l.VALUEGET(1);";
    const poolRun roomy = nearlyFullPoolRun(false, 100, setup, program);
    ASSERT_TRUE(roomy.finished);
    EXPECT_EQ(roomy.output.substr(0, 22), "--\n6\nИСТИНА\nok 1");
    int stopped = 0;
    for (std::size_t free = 0; free <= 5; ++free) {
        SCOPED_TRACE("free slots " + std::to_string(free));
        const poolRun general = nearlyFullPoolRun(false, free, setup, program);
        stopped += general.finished ? 0 : 1;
        const poolRun fast = nearlyFullPoolRun(true, free, setup, program);
        if (general.finished || !fast.finished) {
            EXPECT_EQ(fast.finished, general.finished);
            EXPECT_EQ(fast.output, general.output);
        } else {
            EXPECT_EQ(fast.output, roomy.output);
        }
    }
    EXPECT_GT(stopped, 0); // the pool was full enough to stop the general way
}

// Plain assignments and conditions in a loop with the pool nearly full: the register code leaves
// a pool too full for the general read to the general way.
TEST(FastPaths, RegisterStatementsMeetANearlyFullPoolAsTheGeneralWayDoes)
{
    const std::string program = "i = 0; s = 0; WHILE i < 3 DO i = i + 1; s = s + i * 2; IF s > 4 THEN t = s; ENDIF;"
                                " ENDDO; ? s; ? t;";
    const poolRun roomy = nearlyFullPoolRun(false, 100, "", program);
    ASSERT_TRUE(roomy.finished);
    EXPECT_EQ(roomy.output.substr(0, 11), "--\n12\n12\nok");
    int stopped = 0;
    for (std::size_t free = 0; free <= 4; ++free) {
        SCOPED_TRACE("free slots " + std::to_string(free));
        const poolRun general = nearlyFullPoolRun(false, free, "", program);
        stopped += general.finished ? 0 : 1;
        const poolRun fast = nearlyFullPoolRun(true, free, "", program);
        if (general.finished || !fast.finished) {
            EXPECT_EQ(fast.finished, general.finished);
            EXPECT_EQ(fast.output, general.output);
        } else { // computed off the pool where the general way's slots ran out
            EXPECT_EQ(fast.output, roomy.output);
        }
    }
    EXPECT_GT(stopped, 0);
}

namespace {

// CONTEXT's TRUE read as a text in place of the constant.
bool trueReplaced(localReturnStateType& state, localContextUTF8*, void const*&, const std::u16string&,
                  localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"trueReplaced");
    result->setValString(u"replaced");
    state = localReturnStateOk;
    return true;
}

} // namespace

// TRUE, FALSE and their Russian names are members of CONTEXT that read as plain names do, so
// the shortcuts read them in place; a member of the name that reads otherwise, added after the
// call sites read it, is read at those sites (an element written by a loop on registers among
// them), and the constant again once it has gone.
TEST(FastPaths, ConstantMembersOfContextReadAsPlainNamesWhileTheyStay)
{
    for (const char16_t* name : {u"TRUE", u"FALSE", u"ИСТИНА", u"ЛОЖЬ", u"true", u"Ложь"})
        EXPECT_TRUE(localContextUTF8::nameIsPlain(name)) << localString::wstringToStdStringMultibyte(name);
    EXPECT_FALSE(localContextUTF8::nameIsPlain(u"STRING")); // a method of CONTEXT
    const std::string program =
        "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); FUNCTION g() l.VALUESET(1, TRUE); RETURN l.VALUEGET(1);"
        " ENDFUNCTION; FUNCTION h(a) RETURN a; ENDFUNCTION; i = 0; WHILE i < 2 DO i = i + 1; l.VALUESET(1, TRUE);"
        " ? l.VALUEGET(1); ? g(); x = TRUE; ? x; y = h(TRUE); ? y; ENDDO;"
        " j = 0; WHILE j < 2 DO j = j + 1; l.VALUESET(1, TRUE); ENDDO; ? l.VALUEGET(1);";
    const std::string constant = "ИСТИНА\nИСТИНА\nИСТИНА\n";
    everyWayCheck([&](localContextUTF8* context) {
        const std::string before = programRun(program, context).output;
        EXPECT_EQ(before.substr(0, constant.size()), constant) << before;
        // A body read while TRUE was the constant, run again once it reads otherwise.
        const std::string k = "FUNCTION k() VAR i = 0; VAR y = 0; WHILE i < 1 DO i = i + 1; y = h(TRUE); ENDDO;"
                              " RETURN y; ENDFUNCTION; ? k();";
        EXPECT_EQ(programRun(k, context).output, "ИСТИНА\n");
        EXPECT_EQ(programRun("FUNCTION k2() RETURN h(TRUE); ENDFUNCTION; ? k2();", context).output, "ИСТИНА\n");
        localClassDeclaration* declaration = localContextUTF8::getClassDeclaration();
        localClassMember* member = declaration->memberAdd(u"TRUE", nullptr, nullptr, trueReplaced);
        EXPECT_FALSE(localContextUTF8::nameIsPlain(u"TRUE"));
        EXPECT_EQ(programRun(program, context).output,
                  "replaced\nreplaced\nreplaced\nreplaced\nreplaced\nreplaced\nreplaced\nreplaced\nreplaced\n");
        EXPECT_EQ(programRun("? k();", context).output, "replaced\n");
        EXPECT_EQ(programRun("? k2();", context).output, "replaced\n");
        declaration->members.pop_back();
        delete member;
        EXPECT_EQ(programRun(program, context).output, before);
        EXPECT_EQ(programRun("? k();", context).output, "ИСТИНА\n");
    });
}

namespace {

// Faults a fast way once let through: constants of equal number and different kind, a
// condition's truth on numbers at or below 0, prefixes on a call's value of the wrong kind.
const differentialCase valueKindCases[] = {
    {"TRUE and 1, FALSE and 0 returned by one body in turn",
     "FUNCTION t(n) IF n > 0 THEN RETURN TRUE; ENDIF; RETURN 1; ENDFUNCTION; FUNCTION s(n) RETURN t(n); ENDFUNCTION;"
     " FUNCTION u(n) IF n > 0 THEN RETURN 0; ENDIF; RETURN false; ENDFUNCTION; FUNCTION v(n) RETURN u(n); ENDFUNCTION;"
     " ? s(1); ? s(0); ? s(1); ? s(0); ? v(1); ? v(0); ? v(1); ? v(0);",
     "ИСТИНА\n1\nИСТИНА\n1\n0\nЛОЖЬ\n0\nЛОЖЬ\n"},
    {"1 and TRUE, 0 and FALSE the other way round, beside a parameter",
     "FUNCTION t(n, k) IF n > 0 THEN RETURN 1 + k; ENDIF; IF n = 0 THEN RETURN Истина; ENDIF; RETURN k > 0 = ЛОЖЬ;"
     " ENDFUNCTION; FUNCTION s(n) RETURN t(n, 0); ENDFUNCTION; ? s(1); ? s(0); ? s(0 - 1); ? s(1); ? s(0);",
     "1\nИСТИНА\nИСТИНА\n1\nИСТИНА\n"},
    {"a numeric IF condition at and below 0 in a loop's rounds",
     "i = 0; c = 0; WHILE i < 5 DO i = i + 1; IF i - 3 THEN c = c + 1; ENDIF; IF 0 - i THEN c = c + 100; ENDIF;"
     " ENDDO; ? c;",
     "2\n"},
    {"a numeric WHILE condition below 0, and one counted down to 0",
     "n = 0 - 2; WHILE n DO n = n + 1; ENDDO; ? n; k = 3; WHILE k DO k = k - 1; ENDDO; ? k;", "-2\n0\n"},
    {"a numeric IF condition below 0 in a body that only computes and in one with a loop",
     "FUNCTION f(n) IF n THEN RETURN 1; ENDIF; RETURN 0; ENDFUNCTION; FUNCTION g(n) RETURN f(n) + f(n - 5) * 10;"
     " ENDFUNCTION; ? g(2); ? g(9); FUNCTION h(n) VAR c = 0; VAR i = 0; WHILE i < n DO i = i + 1; IF (i - n) + 2 THEN"
     " c = c + 1; ENDIF; ENDDO; RETURN c; ENDFUNCTION; ? h(5); ? h(5);",
     "1\n11\n2\n2\n"},
    {"minus on a boolean a call gave, from the second call on",
     "FUNCTION f(n) RETURN n > 0; ENDFUNCTION; FUNCTION h(n) RETURN -f(n); ENDFUNCTION; ? h(1);|? h(2);|? h(3);"
     "|x = h(4);|i = 0; WHILE i < 3 DO i = i + 1; ? 0 - h(i); ENDDO;|? 7;",
     "\n7\n"},
    {"NOT on a number a call gave, from the second call on",
     "FUNCTION g(n) RETURN n * 2; ENDFUNCTION; FUNCTION k(n) RETURN NOT g(n); ENDFUNCTION; ? k(1);|? k(2);|? k(3);"
     "|FUNCTION m(n) RETURN NOT (g(n) > 2); ENDFUNCTION; ? m(1); ? m(2); ? m(1);|? NOT g(5);|? 8;",
     "ИСТИНА\nЛОЖЬ\nИСТИНА\n"},
};

} // namespace

TEST(FastPaths, ValueKindsPrintTheSameBytesEitherWay) { casesCompare(valueKindCases, partsRunWith); }

namespace {

// A list of a number, a boolean, a text, the list itself and a NaN; a table of two rows, a
// number and a boolean in each.
#define ELEMENT_LIST                                                                                                   \
    "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(TRUE); l.VALUEADD('a'); l.VALUEADD(l); h = 10; k = 0;" \
    "WHILE k < 9 DO h = h * h; k = k + 1; ENDDO; l.VALUEADD(h - h);"
#define ELEMENT_TABLE                                                                                                  \
    "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('p'); t.COLUMNADD('q'); t.ROWADD(); t.ROWADD(); t.VALUESET(1, 1, 3);" \
    "t.VALUESET(1, 2, TRUE); t.VALUESET(2, 1, 0 - 0.5); t.VALUESET(2, 2, FALSE);"

// Assignments and conditions of numbers and booleans in loops, computed by register code on the
// instruction form: what they meet from the second round on (a text, an object, a refused
// operator, a kind changed) runs as the general way runs it.
const differentialCase registerStatementCases[] = {
    {"TRUE and 1, FALSE and 0 as constants of one loop's statements",
     "i = 0; WHILE i < 3 DO i = i + 1; a = (i = 1) = TRUE; b = i * 1; c = (i > 1) = FALSE; d = 0 + i * 0;"
     " e = TRUE AND (i = 1); ? a; ? b; ? c; ? d; ? e; ENDDO;",
     "ИСТИНА\n1\nИСТИНА\n0\nИСТИНА\nЛОЖЬ\n2\nЛОЖЬ\n0\nЛОЖЬ\n"},
    {"a condition of a number below 0, at 0 and a NaN, in IF and WHILE",
     "x = 9; k = 0; WHILE k < 9 DO x = x * x; k = k + 1; ENDDO; n = x - x; i = 0; c = 0; WHILE i < 4 DO i = i + 1;"
     " IF i - 3 THEN c = c + 1; ENDIF; IF n THEN c = c + 10; ENDIF; IF NOT (n = n) THEN c = c + 100; ENDIF;"
     " ENDDO; ? c; m = 0 - 3; WHILE m DO m = m + 1; ENDDO; ? m;",
     "401\n-3\n"},
    {"a variable that turns into a text in the second round",
     "i = 0; x = 1; WHILE i < 3 DO i = i + 1; x = x + 1; IF i = 2 THEN x = 'a'; ENDIF; ? x; ENDDO;", "2\na"},
    {"a text in a condition from the second round",
     "i = 0; v = 1; WHILE i < 3 DO i = i + 1; IF v > 0 THEN ? i; ENDIF; v = 'z'; ENDDO;", "1\n"},
    {"the target holds an object",
     "l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 2 DO i = i + 1; l = i * 2; ENDDO; ? l;", ""},
    {"NOT on a number, minus on a boolean, a boolean plus a number, in the second round",
     "i = 0; t = TRUE; WHILE i < 3 DO i = i + 1; IF i = 2 THEN b = NOT i; ENDIF; ? i; ENDDO;|i = 0; WHILE i < 3 DO"
     " i = i + 1; IF i = 2 THEN v = -t; ENDIF; ? i; ENDDO;|i = 0; WHILE i < 3 DO i = i + 1; IF i > 1 THEN v = t + i;"
     " ENDIF; ENDDO;|? 5;",
     "\n5\n"},
    {"division by zero and a remainder by zero and of a NaN, met in the loop",
     "i = 0; WHILE i < 3 DO i = i + 1; y = 7 / (i - 2); ? y; ENDDO;|i = 0; WHILE i < 3 DO i = i + 1;"
     " y = 7 % (i - 1); ? y; ENDDO;|x = 1e308 * 10; n = x - x; i = 0; WHILE i < 2 DO i = i + 1; y = n % 2; ENDDO;"
     "|i = 0; WHILE i < 3 DO i = i + 1; y = (i - 2) % -1; z = -7 % 3; ? y; ? z; ENDDO;",
     "-7\n"},
    {"AND, OR, NOT and comparisons of booleans",
     "a = TRUE; b = FALSE; i = 0; WHILE i < 3 DO i = i + 1; c = (a AND (NOT b)) OR (i > 2); d = (a = b) OR (i <> 2);"
     " e = NOT ((i >= 2) AND (i <= 2)); ? c; ? d; ? e; ENDDO;",
     "ИСТИНА\nЛОЖЬ\nЛОЖЬ\n"},
    {"a variable made by the loop, and a caller's variable written from a callee",
     "k = 5; FUNCTION g() VAR i = 0; WHILE i < 2 DO i = i + 1; k = k + i; q = i * 3; ENDDO; RETURN k + q;"
     " ENDFUNCTION; ? g(); ? k; ? g();",
     "14\n8\n"},
    {"a variable read before it is made, in the loop that makes it",
     "i = 0; WHILE i < 3 DO i = i + 1; IF i > 1 THEN w = w + 1; ENDIF; IF i = 1 THEN w = 10; ENDIF; ENDDO; ? w;",
     "12\n"},
    {"a name of CONTEXT read in a statement and a condition", "i = 0; WHILE i < 2 DO i = i + 1; x = true + 0; ENDDO;",
     ""},
    {"a changed text of the loop's statements runs as changed",
     "i = 0; WHILE i < 2 DO i = i + 1; s = i * 2; ENDDO; ? s;|i = 0; WHILE i < 2 DO i = i + 1; s = i * 3; ENDDO; ? s;",
     "4\n6\n"},
    {"list elements of every kind read in assignments and conditions",
     ELEMENT_LIST
     "i = 0; WHILE i < 5 DO i = i + 1; x = l.VALUEGET(i); IF l.VALUEGET(i) = l.VALUEGET(i) THEN"
     " ? 'same'; ENDIF; ? x; ENDDO;|s = 0; i = 0; WHILE i < 2 DO i = i + 1; s = s + l.VALUEGET(i) * 2; ? s; ENDDO;"
     "|IF l.VALUEGET(2) THEN ? 'true'; ENDIF; IF l.VALUEGET(5) THEN ? 'nan'; ENDIF; IF l.VALUEGET(3) THEN ? 'text';"
     " ENDIF;|z = l.VALUEGET(5) + 1; ? z;|IF l.VALUEGET(4) THEN ? 4; ENDIF;|? 1;|l.CLEAR();",
     "same\n1\nsame\nИСТИНА\n"},
    {"list indexes at the edges, fractions, booleans, texts and NaN, from the second round",
     ELEMENT_LIST "n = l.SIZE(); k = 0; WHILE k < 2 DO k = k + 1; x = l.VALUEGET(n + k - 1); ? x; ENDDO;"
                  "|k = 0; WHILE k < 2 DO k = k + 1; x = l.VALUEGET(2 - k); ? x; ENDDO;"
                  "|k = 0; WHILE k < 2 DO k = k + 1; x = l.VALUEGET(1 + (k - 1) / 2); ? x; ENDDO;"
                  "|k = 0; WHILE k < 2 DO k = k + 1; x = l.VALUEGET(k = 1); ? x; ENDDO;"
                  "|q = 1; k = 0; WHILE k < 2 DO k = k + 1; x = l.VALUEGET(q); ? x; q = '2'; ENDDO;"
                  "|k = 0; WHILE k < 2 DO k = k + 1; x = l.VALUEGET(k * (h - h) + 1); ? x; ENDDO;|? 3;|l.CLEAR();",
     "\n3\n"},
    {"table cells read by row and column number, a column name, out of range",
     ELEMENT_TABLE
     "i = 0; s = 0; WHILE i < 2 DO i = i + 1; s = s + t.VALUEGET(i, 1) * 10; IF t.VALUEGET(i, 2) THEN"
     " s = s + 1; ENDIF; ENDDO; ? s;|i = 0; WHILE i < 2 DO i = i + 1; s = t.VALUEGET(i, 3) + t.VALUEGET(1, 'p'); ? s;"
     " ENDDO;|i = 0; WHILE i < 3 DO i = i + 1; s = t.VALUEGET(i, 1); ? s; ENDDO;|i = 0; WHILE i < 2 DO i = i + 1;"
     " s = t.VALUEGET(1, i - 1); ? s; ENDDO;|i = 0; WHILE i < 2 DO i = i + 1; s = t.VALUEGET(i); ENDDO;|? 4;",
     "26\n"},
    {"list elements written with every value kind and index, the old value released",
     ELEMENT_LIST
     "m = CREATEOBJECT('VALUELIST'); m.VALUEADD(9); l.VALUESET(5, m); m = 0; i = 0;"
     " WHILE i < 5 DO i = i + 1; l.VALUESET(i, (i * 2) = 4); l.VALUESET(i, l.VALUEGET(i) AND TRUE); ENDDO;"
     " ? l.VALUEGET(2); ? l.VALUEGET(5); ? l.SIZE();|l.VALUESET(1, l); i = 0; WHILE i < 2 DO i = i + 1;"
     " l.VALUESET(1, i); l.VALUESET(i - 1, 7); l.VALUESET(i + 4, FALSE); ENDDO; ? l.VALUEGET(1);"
     "|i = 0; WHILE i < 2 DO i = i + 1; l.VALUESET(i / 2, 3); ? l.VALUEGET(1); ENDDO;"
     "|i = 0; WHILE i < 2 DO i = i + 1; l.VALUESET(i = 1, 3); ENDDO;|i = 0; WHILE i < 2 DO i = i + 1;"
     " l.VALUESET(i, 1, 2); ENDDO;|i = 0; WHILE i < 2 DO i = i + 1; l.VALUESET(i, 'a' + i); ENDDO; ? l.VALUEGET(2);"
     "|DISPLAY MEMORY;|l.CLEAR();",
     "ИСТИНА\nЛОЖЬ\n5\n7\n7\n3\n"},
    {"table cells written by row and column number, out of range, from their own cells",
     ELEMENT_TABLE
     "i = 0; WHILE i < 2 DO i = i + 1; t.VALUESET(i, 2, t.VALUEGET(i, 1) + 1);"
     " t.VALUESET(3 - i, 1, t.VALUEGET(3 - i, 1) * 2); ENDDO; ? t.VALUEGET(1, 1); ? t.VALUEGET(2, 2);"
     "|i = 0; WHILE i < 3 DO i = i + 1; t.VALUESET(2, 2, i > 1); x = t.VALUEGET(2, 2) + 1; ENDDO; ? x;"
     "|i = 0; WHILE i < 3 DO i = i + 1; t.VALUESET(i, 1, i); ENDDO;"
     "|i = 0; WHILE i < 2 DO i = i + 1; t.VALUESET(1, 4 - i, i); ENDDO;|i = 0; WHILE i < 2 DO i = i + 1;"
     " t.VALUESET(1, 1 + i, 'p', 2); ENDDO;|? t.VALUEGET(1, 1);",
     "6\n0\n"},
    {"an element read one past the end, where a removed one was",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(2); l.VALUEADD(3); l.VALUEREMOVE(3); k = 0;"
     " WHILE k < 2 DO k = k + 1; x = l.VALUEGET(k + 1); ? x; ENDDO;|k = 0; WHILE k < 2 DO k = k + 1;"
     " l.VALUESET(k + 1, 9); ENDDO; ? l.SIZE(); ? l.VALUEGET(2);",
     "2\n"},
    {"table cells written with constants, and read past the rows of a table with more columns",
     "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('p'); t.COLUMNADD('q'); t.COLUMNADD('r'); t.ROWADD(); i = 0;"
     " WHILE i < 2 DO i = i + 1; t.VALUESET(1, i, FALSE); t.VALUESET(1, i + 1, 7); ENDDO; ? t.VALUEGET(1, 1);"
     " ? t.VALUEGET(1, 3);|i = 0; WHILE i < 3 DO i = i + 1; x = t.VALUEGET(i, 3); ? x; ENDDO;",
     "ЛОЖЬ\n7\n7\n"},
    {"element reads and writes on names that hold no list, or another class, from the second round",
     ELEMENT_LIST ELEMENT_TABLE
     "u = l; i = 0; WHILE i < 2 DO i = i + 1; x = u.VALUEGET(1); u.VALUESET(1, i); u = t; ENDDO;"
     "|u = 5; i = 0; WHILE i < 2 DO i = i + 1; x = u.VALUEGET(1); ENDDO;|i = 0; WHILE i < 2 DO i = i + 1;"
     " nobody.VALUESET(1, 2); ENDDO;|i = 0; WHILE i < 2 DO i = i + 1; x = nobody.VALUEGET(1); ENDDO;"
     "|i = 0; WHILE i < 2 DO i = i + 1; x = TRUE.VALUEGET(1); ENDDO;|? 5;|l.CLEAR();",
     "\n5\n"},
    {"calls and element reads in one statement, an index and a written value computed by a call, a give-up after"
     " a call that prints",
     "FUNCTION f(a) RETURN a * 2; ENDFUNCTION; FUNCTION p(a) ? a; RETURN a; ENDFUNCTION;"
     " m = CREATEOBJECT('VALUELIST'); m.VALUEADD(5); m.VALUEADD(6); m.VALUEADD(7); m.VALUEADD(8); i = 0; s = 0;"
     " WHILE i < 2 DO i = i + 1; s = s + f(i) + m.VALUEGET(i); x = m.VALUEGET(f(i) / 2 + 1) * f(3);"
     " IF m.VALUEGET(p(i)) > 5 THEN ? 'more'; ENDIF; m.VALUESET(p(i) + 2, f(m.VALUEGET(i))); ? s; ? x; ENDDO;"
     " ? m.VALUEGET(3); ? m.VALUEGET(4);|i = 0; WHILE i < 2 DO i = i + 1; m.VALUESET(i, p(i) + m.VALUEGET(i + 3));"
     " ENDDO;|? m.VALUEGET(1); ? m.VALUEGET(2); i = 0; WHILE i < 3 DO i = i + 1; x = p(i) + m.VALUEGET(i + 2); ? x;"
     " ENDDO;",
     "1\n1\n7\n36\n2\nmore\n2\n17\n60\n10\n12\n1\n2\n"},
    {"table cells holding a text, an object, a number and a boolean written over with plain values",
     ELEMENT_TABLE
     "t.VALUESET(1, 1, 'text'); m = CREATEOBJECT('VALUELIST'); m.VALUEADD(4); t.VALUESET(2, 1, m); m = 0; i = 0;"
     " WHILE i < 2 DO i = i + 1; t.VALUESET(i, 1, i * 5); t.VALUESET(i, 2, i = 2); t.VALUESET(i, 'q', 0 - i); ENDDO;"
     " ? t.VALUEGET(1, 1) + 1; ? t.VALUEGET(2, 1) * 2; ? t.VALUEGET(2, 2); ? VALUETOJSON(t); DISPLAY MEMORY;"
     "|i = 0; WHILE i < 2 DO i = i + 1; t.VALUESET(i, 1, 'w'); t.VALUESET(3 - i, 1, i); ENDDO; ? t.VALUEGET(2, 1);"
     " ? t.VALUEGET(1, 1);|w = CREATEOBJECT('VALUETABLE'); w.COLUMNADD('a'); w.COLUMNADD('b'); w.COLUMNADD('c');"
     " w.ROWADD(); i = 0; WHILE i < 2 DO i = i + 1; w.VALUESET(1, i + 1, i); w.VALUESET(i + 1, 1, 7); ENDDO;"
     "|? VALUETOJSON(w);",
     "6\n20\n"},
    {"values of every plain kind added to a list by register code, then a text met in a later round",
     "l = CREATEOBJECT('VALUELIST'); h = 10; k = 0; WHILE k < 9 DO h = h * h; k = k + 1; ENDDO; i = 0;"
     " WHILE i < 4 DO i = i + 1; l.VALUEADD(i * 2); l.VALUEADD(i > 2); l.VALUEADD(h - h); l.VALUEADD(-h);"
     " IF i = 3 THEN h = 'x'; ENDIF; ENDDO;|? l.SIZE(); ? VALUETOJSON(l); ? l.VALUEGET(2) + l.VALUEGET(5);"
     "|u = l; i = 0; WHILE i < 3 DO i = i + 1; u.VALUEADD(i); IF i = 1 THEN u = 7; ENDIF; ENDDO;|? l.SIZE(); ? i;"
     "|i = 0; WHILE i < 2 DO i = i + 1; l.VALUEADD(i - 9); l.VALUEADD(i, 2); ENDDO;|? l.SIZE(); ? l.VALUEGET(16);",
     "14\n"},
    {"a statement and conditions on texts for many rounds, then on numbers, then on texts again",
     "a = 'x'; b = 'y'; c = 0; i = 0; WHILE i < 300 DO i = i + 1; IF i = 40 THEN a = 1; b = 2; ENDIF;"
     " IF i = 200 THEN a = 'p'; b = 'q'; ENDIF; a = a + b; IF a > b THEN c = c + 1; ENDIF; IF i = 199 THEN ? a;"
     " ENDIF; ENDDO; ? STRINGLEN(a); ? c;",
     "321\n102\n"},
    {"statements and conditions no register code takes: a method's value into a new, a local and an outer"
     " variable, a text into a cell, a text compared",
     "w = 0; FUNCTION f(t) VAR k = 0; WHILE k < 3 DO k = k + 1; r = t.ROWADD(); w = t.ROWSCOUNT();"
     " t.VALUESET(r, 2, 'n' + STRING(k)); IF t.VALUEGET(k, 2) = 'n2' THEN g = r; ENDIF; ENDDO; RETURN r;"
     " ENDFUNCTION; t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); ? f(t); ? w;"
     " ? VALUETOJSON(t);|? r;|? g;|DISPLAY MEMORY;",
     "3\n3\n"},
    {"statements and conditions no register code takes failing in a later round, in IF and WHILE",
     "i = 0; WHILE i < 3 DO i = i + 1; x = 'a' + STRING(i); IF i = 2 THEN x = 'b' - i; ENDIF; ENDDO; ? x;"
     "|i = 0; WHILE i < 3 DO i = i + 1; IF STRING(i) = '2' THEN ? i; ENDIF; IF i = 3 THEN IF 'a' * i THEN ? 1;"
     " ENDIF; ENDIF; ENDDO;|i = 0; WHILE STRING(i) < '3' DO i = i + 1; ENDDO; ? i; WHILE 'x' - i DO i = i + 1;"
     " ENDDO;|l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 2 DO i = i + 1; l.VALUEADD('v' + STRING(i));"
     " l.NOSUCH(i); ENDDO; ? l.SIZE();",
     "3\nwhile ( 'x' - i) ERROR!!!"},
    {"a text appended to its own variable by a built-in's value, until the variable holds a number",
     "s = ''; i = 0; WHILE i < 4 DO i = i + 1; s = s + STRING(i % 3); x = s + 'q'; IF i = 2 THEN ? x; s = 5; ENDIF;"
     " ENDDO; ? s;|s = 'q'; i = 0; WHILE i < 2 DO i = i + 1; s = s + 'r'; ENDDO; ? s;",
     "12q\n"},
    {"elements read alone into variables meeting texts: of a list and a table, one with a presentation, into a"
     " variable holding an object, the list's last holder, a new variable",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD('a'); l.VALUEADD(TRUE); l.VALUEADD('b', 'shown');"
     " t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('p'); t.ROWADD(); t.ROWADD(); t.VALUESET(1, 1, 'x');"
     " t.VALUESET(2, 1, 5); i = 0; WHILE i < 4 DO i = i + 1; v = l.VALUEGET(i); w = t.VALUEGET(2 - i % 2, 1); ? v;"
     " ? w; ENDDO; v = v + 'q'; ? v; ? l.VALUEGET(4);|m = l; i = 0; WHILE i < 2 DO i = i + 1; m = l.VALUEGET(2);"
     " ? m; ENDDO; ? l.SIZE(); u = CREATEOBJECT('VALUELIST'); u.VALUEADD('z'); i = 0; WHILE i < 1 DO i = i + 1;"
     " u = u.VALUEGET(1); ENDDO; ? u;|FUNCTION f(q) VAR k = 0; WHILE k < 2 DO k = k + 1; n = q.VALUEGET(k * 2);"
     " ENDDO; RETURN n; ENDFUNCTION; ? f(l); ? n;|DISPLAY MEMORY;",
     "bq\nb\na\na\n4\nz\nb\n"},
    {"a built-in's call among numbers, and a script function of a built-in's name",
     "i = 0; n = 0; WHILE i < 3 DO i = i + 1; n = n + STRINGLEN(STRING(i * 100)); ENDDO; ? n;"
     "|FUNCTION STRINGLEN(a) RETURN 1; ENDFUNCTION; i = 0; n = 0; WHILE i < 3 DO i = i + 1;"
     " n = n + STRINGLEN(i * 100); ENDDO; ? n;",
     "9\n3\n"},
    {"two names compared in a condition by each operator while they hold texts, then a number, a"
     " boolean, no variable and a variable named as a constant",
     "w = 'pear'; l = CREATEOBJECT('VALUELIST'); l.VALUEADD('apple'); l.VALUEADD('pear'); l.VALUEADD('plum');"
     " l.VALUEADD('Pear'); l.VALUEADD(''); c = 0; FOR i = 1 TO 5 DO a = l.VALUEGET(i); IF a = w THEN c = c + 1;"
     " ENDIF; IF a <> w THEN c = c + 10; ENDIF; IF a < w THEN c = c + 100; ENDIF; IF a > w THEN c = c + 1000;"
     " ENDIF; IF a <= w THEN c = c + 10000; ENDIF; IF a >= w THEN c = c + 100000; ENDIF; ENDDO; ? c; t = 'aaaa';"
     " s = ''; WHILE s < t DO s = s + 'a'; ENDDO; ? s; FUNCTION fc(o, s, t) VAR n = 0; IF s < t THEN n = 1; ENDIF;"
     " RETURN n + o.SIZE(); ENDFUNCTION; ? fc(l, 'a', 'b'); ? fc(l, 'b', 'a'); ? fc(l, 2, 1); ? fc(l, 'b', 'b');"
     "|x = 5; IF a = x THEN ? 1; ENDIF;|b = TRUE; IF a <> b THEN ? 2; ENDIF;|IF a < nosuch THEN ? 3; ENDIF;"
     "|VAR TRUE = 'x'; a = 'x'; ? TRUE; IF a = TRUE THEN ? 4; ENDIF;",
     "241341\naaaa\n6\n5\n5\n5\n"},
};

#undef ELEMENT_LIST
#undef ELEMENT_TABLE

} // namespace

TEST(FastPaths, RegisterStatementsPrintTheSameBytesEitherWay)
{
    casesCompare(registerStatementCases, partsRunWith);
}

// A program's output in a context of its own, with what the statements' register code did meanwhile.
struct countedOutcome {
    std::string output;
    localMachine::codeCounts counts;
};
countedOutcome countedRun(const std::string& program)
{
    auto context = contextNew();
    const localMachine::codeCounts before = localMachine::statementCodeCounts();
    countedOutcome outcome{programRun(program, context.get()).output, {}};
    const localMachine::codeCounts after = localMachine::statementCodeCounts();
    outcome.counts = {after.computed - before.computed, after.refused - before.refused};
    return outcome;
}

// A statement whose register code keeps refusing (texts where it computes numbers) is tried less
// and less often, and is computed by its code again soon after its values become numbers. (The
// loop's register code would read nz, a name never made, as a number: the loop runs statement by
// statement.)
TEST(FastPaths, RefusedRegisterCodeRestsAndComesBack)
{
    const std::string rounds = "i = 0; WHILE i < 1000 DO i = i + 1; IF i = 100 THEN a = 1; b = 2; ENDIF;"
                               " a = a + b; IF i < 0 THEN u = nz; ENDIF; ENDDO; ? a;";
    fastPathsScope fast(true);
    const countedOutcome numbers = countedRun("a = 0; b = 2; " + rounds);
    const countedOutcome texts = countedRun("a = 'x'; b = 'y'; " + rounds);
    EXPECT_EQ(numbers.output, "1803\n");
    EXPECT_EQ(texts.output, "1803\n");
    EXPECT_EQ(numbers.counts.refused, 0u);
    EXPECT_GE(texts.counts.refused, 3u);
    EXPECT_LE(texts.counts.refused, 10u); // of the 99 rounds on texts
    EXPECT_LE(numbers.counts.computed - texts.counts.computed, 99u + 64u) << texts.counts.computed;

    // Texts every other round: each refusal is the first in a row, so the code never rests and
    // is tried in each of the 500 rounds on texts.
    const countedOutcome alternate = countedRun("i = 0; WHILE i < 1000 DO i = i + 1; IF (i % 2) = 0 THEN b = 'y';"
                                                " ELSE b = 2; ENDIF; a = b + b; ENDDO; ? a;");
    EXPECT_EQ(alternate.output, "yy\n");
    EXPECT_EQ(alternate.counts.refused, 500u);
}

// A loop whose names hold texts runs on registers in a variant that keeps those names in their cells,
// their statements run the general way in place (an element read alone into one by the variant's
// own op). Where such a name comes to hold a number, the variant stops after the statement and the
// loop's own code takes the rounds on, unless another name still holds a text (the variant then
// runs on without stopping again).
TEST(FastPaths, LoopVariantKeepsTextNamesInCellsAndHandsBack)
{
    fastPathsScope fast(true);
    const std::string list = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('x'); l.VALUEADD(5); k = 1; a = ''; s = 0;";
    const std::string rounds = " i = 0; WHILE i < 1000 DO i = i + 1; IF i = 100 THEN k = 2; ENDIF; a = l.VALUEGET(k);"
                               " IF i > 100 THEN s = s + a + l.SIZE() * 0; ENDIF;";
    const countedOutcome back = countedRun(list + rounds + " ENDDO; ? s; ? a;");
    EXPECT_EQ(back.output, "4500\n5\n");
    EXPECT_LT(back.counts.computed, 10u); // the element read by the variant's op, no statement's code
    const countedOutcome kept = countedRun("t = 'z'; " + list + rounds + " IF i < 0 THEN u = t; ENDIF; ENDDO; ? s;");
    EXPECT_EQ(kept.output, "4500\n");
    EXPECT_GE(kept.counts.computed, 899u); // one stop, then the variant's rounds (t holds a text), whose
    EXPECT_LE(kept.counts.computed, 910u); // sum reads a: by its statement's code from the 101st
    EXPECT_EQ(kept.counts.refused, 0u);
    // Such a name assigned a built-in's call alone, then read by one: no statement by statement.
    const countedOutcome call =
        countedRun("u = 'x'; c = 0; FOR i = 1 TO 1000 DO u = STRING(i); c = c + STRINGLEN(u); ENDDO; ? c; ? u;");
    EXPECT_EQ(call.output, "2893\n1000\n");
    EXPECT_LT(call.counts.computed, 10u);
}

// A statement or condition a loop's register code cannot compute (a text, a built-in's call) runs
// the general way in its place and the rounds stay on registers: the statements' own code, which
// counts its runs, is not run. Nor is it for calls the rounds make themselves.
TEST(FastPaths, LoopStaysOnRegistersAroundAStatementRunTheGeneralWay)
{
    fastPathsScope fast(true);
    const countedOutcome run = countedRun("s = ''; n = 0; FOR i = 1 TO 200 DO n = n + i; s = s + 'x'; ENDDO; ? n;"
                                          " ? STRINGLEN(s); FOR i = 1 TO STRINGLEN(s) DO n = n - i; ENDDO; ? n;"
                                          " i = 0; WHILE i < STRINGLEN(s) DO i = i + 1; n = n + i; ENDDO; ? n;");
    EXPECT_EQ(run.output, "20100\n200\n0\n20100\n");
    EXPECT_LT(run.counts.computed, 10u);

    // Calls of a function that only computes, from an assignment and an IF's condition: made
    // from the rounds, not from the statements' code.
    const countedOutcome calls = countedRun("FUNCTION f(a) RETURN a * 2; ENDFUNCTION; n = 0; FOR i = 1 TO 200 DO"
                                            " n = n + f(i); IF f(i) > 300 THEN n = n - 1; ENDIF; ENDDO; ? n;");
    EXPECT_EQ(calls.output, "40150\n");
    EXPECT_LT(calls.counts.computed, 10u);
}

namespace {

// Loops run whole on registers by the instruction form (FOR and WHILE of plain assignments,
// IFs, loops and BREAK): FOR's bound read each round and its variable afterwards, values that
// are not numbers, and errors at each place in a later round, with the variables assigned
// before them listed afterwards.
const differentialCase loopRegisterCases[] = {
    {"list elements with a presentation, a text and a boolean overwritten in a loop by numbers and booleans",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(5, 'five'); l.VALUEADD('text'); l.VALUEADD(TRUE); l.VALUEADD(7);"
     "FOR i = 1 TO 8 DO l.VALUESET(i % 4 + 1, i); IF i > 5 THEN l.VALUESET(i % 4 + 1, i > 6); ENDIF; ENDDO;"
     "? l.VALUEGET(1); ? l.VALUEPRESENTATIONGET(1); ? l.VALUEGET(2); ? l.VALUEGET(3); ? l.VALUEGET(4);"
     "? l.VALUEPRESENTATIONGET(2); ? l.SIZE();",
     "ИСТИНА\nfive\n5\nЛОЖЬ\nИСТИНА\n"},
    {"counts read each round: a list the loop grows, a table's rows and columns, a count given an argument, a name"
     " that stops holding a list",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); i = 0; WHILE i < l.SIZE() AND i < 5 DO i = i + 1; l.VALUEADD(i);"
     " ENDDO; ? i; ? l.SIZE(); t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); r = t.ROWADD();"
     " r = t.ROWADD(); s = 0; FOR k = 1 TO t.ROWSCOUNT() * t.COLUMNSCOUNT() DO s = s + k; ENDDO; ? s;"
     "|FOR k = 1 TO l.SIZE(1) DO s = 0; ENDDO;|? k;"
     "|m = l; FOR k = 1 TO 4 DO IF k = 3 THEN m = 2; ENDIF; s = m.SIZE() + t.ROWSCOUNT(); ENDDO;|? k; ? s;",
     "5\n6\n10\n"},
    {"FOR's bound read each round, its variable one past it afterwards, a body assigning the variable",
     "n = 6; s = 0; FOR i = 1 TO n DO n = n - 1; s = s + i; ENDDO; ? i; ? n; ? s;"
     " FOR k = 1 TO 10 DO k = k * 2; ENDDO; ? k;",
     "4\n3\n6\n15\n"},
    {"FOR spelled each way, no round, negative and fractional bounds",
     "s = 0; x = 0; ДЛЯ j = 5 ПО 1 ЦИКЛ x = 1; КОНЕЦЦИКЛА; ? j; for j = -2 to 0.5 do s = s + j; enddo; ? j; ? s; ? x;",
     "5\n1\n-3\n0\n"},
    {"FOR's bounds a boolean, a text, an object, and its first value a boolean",
     "x = 0; FOR i = 1 TO TRUE DO x = 1; ENDDO;|? i; ? x;|n = 'abc'; FOR i = 1 TO n DO x = 2; ENDDO;|? i; ? x;"
     "|FOR i = FALSE TO 3 DO x = 3; ENDDO;|? i; ? x;|l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO l DO x = 4; ENDDO;"
     "|? i; ? x;",
     "1\n0\n"},
    {"BREAK from an inner FOR and from the outer one, the variables afterwards",
     "s = 0; FOR i = 1 TO 5 DO FOR j = 1 TO 5 DO IF j > i THEN BREAK; ENDIF; s = s + j; ENDDO;"
     " IF s > 15 THEN BREAK; ENDIF; ENDDO; ? i; ? j; ? s;",
     "4\n5\n20\n"},
    {"IF, ELSEIF and ELSE around a loop inside a loop, with %, <=, >= and <>",
     "a = 0; b = 0; c = 0; FOR i = 1 TO 12 DO IF (i % 3) = 0 THEN a = a + i; ELSEIF (i % 3) <= 1 THEN IF i >= 7 THEN"
     " b = b + 1; ELSE b = b - 1; ENDIF; ELSE k = 0; WHILE k <> i DO k = k + 1; c = c + 1; ENDDO; ENDIF; ENDDO;"
     " ? a; ? b; ? c; ? k;",
     "30\n0\n26\n11\n"},
    {"an error in the third or fourth round in a statement, an IF's condition, the loop's condition, FOR's bound"
     " and an inner loop's condition, the variables assigned before it kept",
     "i = 0; a = 0; c = 0; WHILE i < 9 DO i = i + 1; a = a + 1; c = c + 10 / (3 - i); ENDDO;|? i; ? a; ? c;"
     "|i = 0; WHILE i < 9 DO i = i + 1; IF (6 % (4 - i)) > 0 THEN a = a + 1; ENDIF; a = a + 10; ENDDO;|? i; ? a;"
     "|i = 0; WHILE (5 / (4 - i)) > 0 DO i = i + 1; ENDDO;|? i;"
     "|FOR i = 1 TO 8 / (3 - i) DO a = a + 1; ENDDO;|? i; ? a;"
     "|FOR i = 1 TO 3 DO j = 0; WHILE j < (2 / (2 - i)) DO j = j + 1; ENDDO; ENDDO;|? i; ? j;",
     "4\n33\n"},
    {"a variable turned into a boolean in the third round, then met by + and by NOT",
     "i = 0; x = 0; WHILE i < 5 DO i = i + 1; IF i = 3 THEN x = TRUE; ENDIF; IF i < 3 THEN x = x + i; ENDIF; ENDDO;"
     " ? i; ? x;|i = 0; x = 0; WHILE i < 5 DO i = i + 1; IF i = 3 THEN x = TRUE; ENDIF; y = x + i; ENDDO;|? i; ? y;"
     "|i = 0; WHILE i < 5 DO i = i + 1; y = NOT x; x = i; ENDDO;|? i; ? y;",
     "3\n2\n"},
    {"% of a boolean and by a boolean in the second round",
     "i = 0; t = TRUE; y = 0; WHILE i < 3 DO i = i + 1; IF i = 2 THEN y = i % t; ENDIF; ENDDO;|? i; ? y;"
     "|i = 0; WHILE i < 3 DO i = i + 1; IF i = 2 THEN y = t % 2; ENDIF; ENDDO;|? i; ? y;",
     "2\n0\n"},
    {"a loop in a body on its parameter and local, and on a caller's variable",
     "FUNCTION f(n) VAR s = 0; FOR k = 1 TO n DO s = s + k * m; m = m + 1; ENDDO; RETURN s; ENDFUNCTION;"
     " m = 1; ? f(3); ? m; ? f(2); ? m;"
     "|FUNCTION g(n) WHILE n > 0 DO n = n - 1; t = t + 1; ENDDO; RETURN n; ENDFUNCTION; t = 0; ? g(4); ? t;"
     " t = 'x'; ? g(2);|? t;",
     "14\n4\n14\n6\n0\n4\n"},
    {"a condition that reads no name, left by BREAK, and one that never holds",
     "i = 0; WHILE TRUE DO i = i + 1; IF i >= 4 THEN BREAK; ENDIF; ENDDO; ? i; WHILE 1 < 0 DO i = 0; ENDDO; ? i;",
     "4\n4\n"},
    {"a comparison assigned just before an IF on another name, in a loop's rounds and in a body run in frames",
     "x = 0; FOR i = 1 TO 3 DO y = i < 5; IF x THEN ? 'x'; ENDIF; z = i > 2; IF y THEN ? i; ENDIF; ENDDO; ? z;"
     " FUNCTION f(a, b) VAR y = 0; y = a < 5; IF b THEN RETURN 1; ENDIF; IF y THEN RETURN 2; ENDIF; RETURN 3;"
     " ENDFUNCTION; ? f(1, 0); ? f(9, 0); ? f(1, 1);",
     "1\n2\n3\nИСТИНА\n2\n3\n1\n"},
    {"NaN and an infinity in the registers, compared and computed",
     "x = 10; k = 0; WHILE k < 9 DO x = x * x; k = k + 1; ENDDO; n = x - x; c = 0; y = 0;"
     " FOR i = 1 TO 3 DO IF n <> n THEN c = c + 1; ENDIF;"
     " IF n = n THEN c = c + 100; ENDIF; IF (n >= 0) OR (n <= 0) THEN c = c + 1000; ENDIF; y = x - i; ENDDO; ? c; ? y;",
     "3\ninf\n"},
    {"a loop as the last statement of an IF branch and of another loop's body",
     "s = 0; IF TRUE THEN FOR i = 1 TO 3 DO s = s + i; ENDDO; ENDIF; ? s;"
     " FOR i = 1 TO 2 DO FOR j = 1 TO 2 DO s = s + j; ENDDO; ENDDO; ? s;",
     "6\n12\n"},
    {"list and table elements read and written in loops, an inner loop writing what the outer one reads",
     "l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 30 DO l.VALUEADD(TRUE); ENDDO; c = 0; FOR i = 2 TO 30 DO"
     " IF l.VALUEGET(i) THEN c = c + 1; j = i * i; WHILE j <= 30 DO l.VALUESET(j, FALSE); j = j + i; ENDDO; ENDIF;"
     " ENDDO; ? c; ? j; t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); t.ROWADD(); t.ROWADD();"
     " t.ROWADD(); FOR i = 1 TO 3 DO t.VALUESET(i, 1, i * i); t.VALUESET(i, 2, t.VALUEGET(i, 1) > 3); ENDDO; s = 0;"
     " FOR i = 1 TO 3 DO IF t.VALUEGET(i, 2) THEN s = s + t.VALUEGET(i, 1); ENDIF; ENDDO; ? s; ? VALUETOJSON(t);",
     "10\n841\n13\n"},
    {"in a later round: an element that is a text or an object, one out of range, a written element holding an"
     " object, each statement run once and the variables kept",
     "l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 6 DO l.VALUEADD(i); ENDDO; l.VALUESET(4, 'x'); s = 0;"
     " FOR i = 1 TO 6 DO s = s + l.VALUEGET(i); ENDDO;|? i; ? s; l.VALUESET(4, 4); m = CREATEOBJECT('VALUELIST');"
     " m.VALUEADD(1); l.VALUESET(5, m); m = 0; s = 0; FOR i = 1 TO 6 DO s = s + l.VALUEGET(i); ENDDO;|? i; ? s;"
     " k = 0; FOR i = 1 TO 8 DO l.VALUESET(i, i * 2); k = k + l.VALUEGET(i - 1 + (i = 1)); ENDDO; ? i; ? k;"
     " ? VALUETOJSON(l); DISPLAY MEMORY;|t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.ROWADD(); t.ROWADD();"
     " t.VALUESET(2, 1, l); FOR i = 1 TO 3 DO t.VALUESET(i, 1, i); ENDDO;|? i; ? VALUETOJSON(t);",
     "4\n6\n"},
    {"statements run the general way in a loop on registers: a variable turned into a text and back, a caller's"
     " variable a function changes, RETURN from a loop, a variable made, a print of the pool, a recursion running"
     " the same loop",
     "k = 0; t = 0; FOR i = 1 TO 5 DO k = k + 1; IF i = 2 THEN k = 'a'; ? k; k = 7; ENDIF; t = t + k; ENDDO; ? k; ? t;"
     " FUNCTION g() n = n * 2; RETURN 'r'; ENDFUNCTION; n = 1; FOR i = 1 TO 3 DO n = n + 1; x = g(); ENDDO; ? n; ? x;"
     " FUNCTION h(m) s = 0; FOR i = 1 TO 10 DO s = s + i; IF i = m THEN RETURN s * 100; ENDIF; ENDDO; RETURN -1;"
     " ENDFUNCTION; ? h(3); ? h(20); s = ''; c = 0; FOR i = 1 TO 4 DO FOR j = 1 TO i DO c = c + j;"
     " s = s + STRING(j); ENDDO; IF i = 2 THEN made = 'v' + STRING(c); ENDIF; ENDDO; ? s; ? c; ? made;"
     " i = 0; WHILE i < 2 DO i = i + 1; ? MEMORYDISPLAYDATA(); ENDDO; FUNCTION f(n) VAR s = 0; VAR i = 0;"
     " FOR i = 1 TO 3 DO s = s + i * 10; IF n > 0 THEN x = f(n - 1); s = s + x; ENDIF; ENDDO; RETURN s; ENDFUNCTION;"
     " ? f(2);",
     "a\n10\n35\n22\nr\n600\n-1\n1121231234\n20\nv4\n"},
    {"a name a loop in a body reads from its caller shadowed midway by a local of the body, and not by a local of"
     " the same name a callee makes, nor by a recursion's",
     "g = 1; FUNCTION f() VAR s = 0; VAR i = 0; WHILE i < 4 DO i = i + 1; s = s + g; IF i = 2 THEN VAR g = 100;"
     " ENDIF; ENDDO; RETURN s; ENDFUNCTION; ? f(); ? g; FUNCTION p() VAR g = 7; VAR i = 5; VAR s = 9; ? g;"
     " ENDFUNCTION; FUNCTION q() VAR s = 0; VAR i = 0; WHILE i < 3 DO i = i + 1; p(); s = s + g * i; ENDDO;"
     " RETURN s; ENDFUNCTION; ? q(); FUNCTION r(n) VAR s = 0; VAR i = 0; WHILE i < 2 DO i = i + 1; IF (n > 0) AND"
     " (i = 1) THEN VAR g = r(n - 1); ENDIF; s = s + g; ENDDO; RETURN s; ENDFUNCTION; ? r(2); ? g;",
     "202\n1\n7\n7\n7\n6\n8\n1\n"},
    {"a statement run the general way in a loop on registers failing, and one clearing the variables",
     "i = 0; a = 0; WHILE i < 5 DO i = i + 1; a = a + i; IF i = 3 THEN x = 'q' - 1; ENDIF; ENDDO;|? i; ? a;"
     "|n = 0; FOR i = 1 TO 3 DO n = n + 1; IF i = 2 THEN CLEAR MEMORY; ENDIF; ENDDO;|DISPLAY MEMORY;",
     "3\n6\n"},
    {"a loop's condition that calls, computed the general way with the step's result made for it: rounds, none, a"
     " BREAK, an error in the condition, the loop as a body's last statement",
     "s = 'abc'; n = 0; t = ''; FOR j = 1 TO STRINGLEN(s) + MEMORYDISPLAYDATA() DO n = n + j; t = t + 'y'; ENDDO;"
     " ? n; ? t; ? j; FOR j = 5 TO STRINGLEN(s) + MEMORYDISPLAYDATA() DO n = 0; ENDDO; ? n; ? j;"
     " FOR j = 1 TO STRINGLEN(s) + MEMORYDISPLAYDATA() DO IF j = 2 THEN BREAK; ENDIF; n = n + 1; ENDDO; ? n; ? j;"
     " FUNCTION w(m) VAR k = 0; WHILE k < STRINGLEN(m) DO k = k + 1; ENDDO; ENDFUNCTION; ? w('abcd');"
     "|k = 0; WHILE k < STRINGLEN(s) - (k = 2) * 'x' DO k = k + 1; ENDDO;|? k;",
     "\n6\nyyy\n4\n"},
    {"a list's and a table's variable given a new object, or let go of, by a statement run the general way in a loop"
     " on registers, the element operations after it on what the name holds then",
     "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); s = 0; FOR i = 1 TO 4 DO s = s + l.SIZE(); IF i = 2 THEN"
     " l = CREATEOBJECT('VALUELIST'); l.VALUEADD(5); l.VALUEADD(6); ENDIF; ENDDO; ? s; ? l.VALUEGET(2);"
     " t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); FOR i = 1 TO 3 DO r = t.ROWADD(); t.VALUESET(r, 1, i);"
     " IF i = 2 THEN t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('b'); w = 'new'; ENDIF; ENDDO; ? t.ROWSCOUNT();"
     " ? t.VALUEGET(1, 1);|l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); s = 0; FOR i = 1 TO 3 DO s = s + l.SIZE();"
     " IF i = 2 THEN CLEAR MEMORY L; ENDIF; ENDDO;|? s; ? i;",
     "6\n6\n1\n3\n"},
    {"a WHILE whose condition calls, its body's last statement's result held for it: an assignment on registers,"
     " one run the general way, a print, an IF at the end, a BREAK before it; an inner loop's last statement held"
     " for the outer condition; the last statements of an IF's branches at the end, one of them run in a round",
     "s = 'abcd'; i = 0; n = 0; WHILE i < STRINGLEN(s) DO n = n + i; i = i + 1; ENDDO; ? n; ? i;"
     " k = 0; WHILE k < 2 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1; t = 'v' + STRING(k); ENDDO; ? t;"
     " k = 0; WHILE k < 2 AND MEMORYDISPLAYDATA() = 0 DO t = 'w'; k = k + 1; ENDDO; ? k;"
     " k = 0; WHILE k < STRINGLEN(s) DO k = k + 1; ? k * 10; ENDDO;"
     " k = 0; WHILE k < 3 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1; IF k = 2 THEN t = 'if'; ENDIF; ENDDO; ? t;"
     " k = 0; WHILE k < STRINGLEN(s) DO k = k + 1; IF k = 3 THEN BREAK; ENDIF; t = STRING(k); ENDDO; ? k; ? t;"
     " j = 0; WHILE j < STRINGLEN('ab') DO j = j + 1; k = 0; WHILE k < 2 DO IF MEMORYDISPLAYDATA() = 0 THEN ENDIF;"
     " k = k + 1; t = STRING(k); ENDDO; ENDDO; ? t; k = 0; WHILE k < 4 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1;"
     " IF (k % 2) = 0 THEN n = k * 10; ELSEIF k = 1 THEN t = STRING(k); ENDIF; ENDDO; ? n; ? t;",
     "\nif\n3\n2\n"},
    {"conditions computed the general way in a loop on registers: the loop's own, an IF's and ELSEIF's, one whose"
     " call changes a variable the code reads, an inner loop's, one failing",
     "s = ''; i = 0; WHILE s <> 'xxx' DO i = i + 1; s = s + 'x'; ENDDO; ? i; ? s; c = 0; FOR i = 1 TO 6 DO"
     " IF (STRING(i) = '3') OR (STRING(i) = '5') THEN c = c + i; ELSEIF i > 4 THEN c = c + 100; ENDIF; ENDDO; ? c;"
     " FUNCTION p(v) n = n + v; RETURN n > 5; ENDFUNCTION; k = 0; n = 0; WHILE k < 100 DO k = k + n;"
     " IF p(2) THEN BREAK; ENDIF; ENDDO; ? n; ? k; t = 0; FOR i = 1 TO 3 DO s = ''; WHILE s <> 'xx' DO s = s + 'x';"
     " t = t + i; ENDDO; ENDDO; ? t; ? s;"
     "|i = 0; WHILE i < 5 DO i = i + 1; IF i > 2 THEN IF ('a' - i) > 0 THEN ENDIF; ENDIF; ENDDO;|? i;"
     "|FUNCTION q(b) m = 'text'; RETURN b; ENDFUNCTION; m = 0; FOR i = 1 TO 4 DO m = m + 1; IF i = 2 THEN"
     " IF q(FALSE) THEN ? 'not'; ELSE ? 'else'; ENDIF; ? m; m = 5; ENDIF; IF i = 3 THEN IF q(TRUE) THEN ? 'then';"
     " ENDIF; ? m; m = 9; ENDIF; ENDDO; ? m;",
     "3\nxxx\n108\n6\n6\n12\nxx\n"},
    {"elements of texts met in every round, then numbers",
     "l = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 150 DO l.VALUEADD('a'); ENDDO; FOR i = 1 TO 150 DO"
     " l.VALUEADD(i); ENDDO; c = 0; d = 0; FOR i = 1 TO 300 DO IF i > 150 THEN d = d + l.VALUEGET(i); ENDIF;"
     " IF l.VALUEGET(i) = l.VALUEGET(i) THEN c = c + 1; ENDIF; ENDDO; ? c; ? d;",
     "300\n11325\n"},
    {"a name a statement run the general way makes, holding a text, given to a body: made in the loop, a number"
     " later, read as a number too, never made",
     "FUNCTION cl(w) VAR s = STRING(w); IF s = 'a' THEN RETURN 1; ELSEIF s = 'b' THEN RETURN 2; ENDIF;"
     " RETURN STRINGLEN(s); ENDFUNCTION; c = 0; FOR i = 1 TO 6 DO IF (i % 2) = 0 THEN w = 'a'; ELSE w = 'b';"
     " ENDIF; c = c + cl(w); ENDDO; ? c; c = 0; FOR i = 1 TO 6 DO IF i < 4 THEN v = 'a'; ELSE v = i * 10; ENDIF;"
     " c = c + cl(v); ENDDO; ? c; ? v; c = 0; FOR i = 1 TO 4 DO IF i > 2 THEN x = i * 100; ELSE x = 'b'; ENDIF;"
     " c = c + cl(x); IF i > 2 THEN c = c + x; ENDIF; ENDDO; ? c; c = 0; FOR i = 1 TO 4 DO y = i * 500;"
     " IF i > 2 THEN q = 'a'; ELSE q = 'b'; ENDIF; c = c + cl(y) + cl(q) + y; ENDDO; ? c;|c = 0;"
     " FOR i = 1 TO 3 DO IF i > 5 THEN z = 'a'; ENDIF; c = c + cl(z); ENDDO;|? c;",
     "9\n9\n60\n710\n5021\n"},
    {"names holding texts in loops: a bubble sort of texts, a text passed to a body and assigned its value, a"
     " text name coming to hold a number beside one still holding a text, a name holding a list assigned an"
     " element, a text meeting an operator that takes none",
     "l = CREATEOBJECT('VALUELIST'); x = 7; FOR i = 1 TO 12 DO x = (x * 37 + 11) % 101; l.VALUEADD('k' + STRING(x));"
     " ENDDO; n = 12; FOR i = 1 TO n - 1 DO FOR j = 1 TO n - i DO a = l.VALUEGET(j); b = l.VALUEGET(j + 1);"
     " IF a > b THEN l.VALUESET(j, b); l.VALUESET(j + 1, a); ENDIF; ENDDO; ENDDO; s = ''; FOR i = 1 TO n DO"
     " s = s + l.VALUEGET(i) + ','; ENDDO; ? s; FUNCTION tw(w) RETURN w + w; ENDFUNCTION; w = 'q'; c = 0;"
     " FOR i = 1 TO 6 DO IF w = 'qq' THEN c = c + 10; ENDIF; w = tw(w); IF STRINGLEN(w) > 20 THEN BREAK; ENDIF;"
     " c = c + 1; ENDDO; ? c; ? STRINGLEN(w); v = 'a'; t = 'z'; c = 0; FOR i = 1 TO 8 DO IF i = 4 THEN v = 3;"
     " ENDIF; IF i < 4 THEN v = v + 'b'; ELSE v = v * 2; ENDIF; c = c + i; IF i < 0 THEN u = t; ENDIF; ENDDO; ? v;"
     " ? c; ll = CREATEOBJECT('VALUELIST'); m1 = CREATEOBJECT('VALUELIST'); m1.VALUEADD('m1');"
     " m2 = CREATEOBJECT('VALUELIST'); m2.VALUEADD('m2'); ll.VALUEADD(m1); ll.VALUEADD(m2); g = m1; r = '';"
     " FOR i = 1 TO 4 DO IF i = 3 THEN g = ll.VALUEGET(2); ENDIF; e = g.VALUEGET(1); r = r + e; ENDDO; ? r;|"
     "h = 'x'; FOR i = 1 TO 5 DO h = h + 'y'; IF i = 3 THEN h = h - 1; ENDIF; ENDDO;|? h;",
     "k0,k11,k14,k2,k24,k25,k27,k45,k60,k68,k85,k91,\n14\n32\n96\n36\nm1m1m2m2\n"},
};

// Assignments and conditions that call script functions, on the instruction form: a callee that
// only computes runs in a frame from the statement's register code or a loop's, anything else (a
// callee that prints or reads a caller's variable, an error, a value the code cannot take after
// the call) as the general way runs it, each callee's lines printed once.
const differentialCase statementCallCases[] = {
    {"calls in assignments and IF and WHILE conditions of nested loops",
     "FUNCTION cell(i, j) RETURN (i * j) % 10; ENDFUNCTION; s = 0; FOR i = 1 TO 4 DO FOR j = 1 TO 3 DO"
     " s = s + cell(i, j); IF cell(j, i) > 5 THEN s = s - 1; ENDIF; ENDDO; ENDDO; k = 0;"
     " WHILE cell(k, 3) < 9 DO k = k + 1; ENDDO; ? s; ? k;",
     "46\n3\n"},
    {"arguments computed, nested calls, TRUE and a comparison as arguments, an argument order that matters",
     "FUNCTION f(a, b) RETURN a - b; ENDFUNCTION; FUNCTION g(a) IF a THEN RETURN 1; ENDIF; RETURN 0; ENDFUNCTION;"
     " i = 0; WHILE i < 3 DO i = i + 1; x = f(i * 2, f(i, 1)) + g(TRUE) + g(i > 2) + f(0, g(FALSE)); ? x; ENDDO;",
     "3\n4\n6\n"},
    {"callees that print, print through a callee, write a variable or read the caller's, each once",
     "FUNCTION p(a) ? a; RETURN a; ENDFUNCTION; FUNCTION q(a) RETURN p(a) + 1; ENDFUNCTION;"
     " FUNCTION w(a) z = a; RETURN a; ENDFUNCTION; FUNCTION r(a) RETURN a + k; ENDFUNCTION; k = 10; i = 0;"
     " WHILE i < 2 DO i = i + 1; x = p(i) + q(i) + w(i) + r(i); IF p(0 - i) < 0 THEN ? x; ENDIF; ENDDO;",
     "1\n1\n-1\n15\n2\n2\n-2\n19\n"},
    {"after the call: a text met, an object in the target, a kind an operator refuses",
     "FUNCTION f(a) RETURN a * 2; ENDFUNCTION; i = 0; s = 0; WHILE i < 3 DO i = i + 1; s = s + f(i);"
     " IF i = 2 THEN s = 'a'; ENDIF; ? s; ENDDO;|l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 2 DO i = i + 1;"
     " l = f(i); ENDDO; ? l;|t = TRUE; i = 0; WHILE i < 2 DO i = i + 1; IF i = 2 THEN v = f(i) + t; ENDIF; ? i;"
     " ENDDO;|? 5;",
     "2\na\n"},
    {"a callee's boolean negated and its number under NOT, from the second call on",
     "FUNCTION b(n) RETURN n > 1; ENDFUNCTION; FUNCTION m(n) RETURN n * 2; ENDFUNCTION; i = 0; WHILE i < 3 DO"
     " i = i + 1; x = NOT b(i); ? x; ENDDO;|i = 0; WHILE i < 3 DO i = i + 1; IF i > 1 THEN y = -b(i); ENDIF; ? i;"
     " ENDDO;|i = 0; WHILE i < 3 DO i = i + 1; IF NOT m(i) THEN ? 0; ENDIF; ? i; ENDDO;|? 5;",
     "ИСТИНА\nЛОЖЬ\nЛОЖЬ\n"},
    {"an error deep in the callee, a function found nowhere, too few and too many arguments, a built-in",
     "FUNCTION d(n) IF n < 1 THEN RETURN 1 / n; ENDIF; RETURN d(n - 1) + 1; ENDFUNCTION; i = 0; WHILE i < 2 DO"
     " i = i + 1; x = d(i) + 1; ? x; ENDDO;|i = 0; WHILE i < 2 DO i = i + 1; x = nowhere(i) + 1; ENDDO;"
     "|FUNCTION two(a, b) RETURN a + b; ENDFUNCTION; i = 0; WHILE i < 2 DO i = i + 1; x = two(i); ENDDO;"
     "|i = 0; WHILE i < 2 DO i = i + 1; x = two(i, 1, 5) + ABS(0 - i); IF two(i, i) > ABS(-3) THEN ? 9; ENDIF;"
     " ? x; ENDDO;",
     "3\n9\n5\n"},
    {"a function replaced between two runs of one body's statements",
     "FUNCTION f(a) RETURN a + 1; ENDFUNCTION; FUNCTION run() VAR i = 0; VAR s = 0; WHILE i < 2 DO i = i + 1;"
     " s = s + f(i); ENDDO; RETURN s; ENDFUNCTION; ? run();|FUNCTION f(a) RETURN a * 100; ENDFUNCTION; ? run();"
     "|FUNCTION f(a) ? a; RETURN a; ENDFUNCTION; ? run();|FUNCTION f(a) RETURN a - 1; ENDFUNCTION; ? run();",
     "5\n300\n1\n2\n3\n1\n"},
    {"calls in a round whose callee prints, so each runs its statement or condition the general way in its"
     " place: an assignment among calls that compute, an IF's condition, an inner loop's condition, an element"
     " written",
     "FUNCTION g(n) ? 'g' + STRING(n); RETURN n % 3; ENDFUNCTION; FUNCTION p(n) RETURN n * 2; ENDFUNCTION;"
     " l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); s = 0; FOR i = 1 TO 4 DO x = p(i) + g(i) + p(i);"
     " IF g(i) > 1 THEN s = s + 10; ENDIF; k = 0; WHILE k < g(i) DO k = k + 1; s = s + k; ENDDO;"
     " l.VALUESET(1, g(i) + p(k)); s = s + x; ENDDO; ? s; ? k; ? x; ? l.VALUEGET(1);",
     "g3\ng4\ng4\ng4\ng4\ng4\n59\n1\n17\n3\n"},
    {"calls in a round that compute: in an assignment, an IF's and an inner loop's condition and an element"
     " written, and a callee that fails",
     "FUNCTION p(n) RETURN n * 2; ENDFUNCTION; FUNCTION d(n) RETURN 6 / (n - 3); ENDFUNCTION;"
     " l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); s = 0; FOR i = 1 TO 4 DO x = p(i) + 1; IF p(i) > 4 THEN"
     " s = s + 10; ENDIF; k = 0; WHILE k < p(i) DO k = k + 1; ENDDO; l.VALUESET(1, p(k)); s = s + x + k; ENDDO;"
     " ? s; ? l.VALUEGET(1);|i = 0; s = 0; WHILE i < 5 DO i = i + 1; s = s + d(i); ? s; ENDDO;|? i; ? s;",
     "64\n16\n-3\n-9\n"},
    {"TRUE and 1 given back by one callee, and the statement's own constants",
     "FUNCTION t(n) IF n > 1 THEN RETURN true; ENDIF; RETURN 1; ENDFUNCTION; i = 0; WHILE i < 3 DO i = i + 1;"
     " x = t(i); ? x; IF t(i) = 1 THEN ? 'one'; ENDIF; ENDDO;",
     "1\none\nИСТИНА\n"},
};

} // namespace

TEST(FastPaths, LoopsOnRegistersPrintTheSameBytesEitherWay) { casesCompare(loopRegisterCases, partsRunWith); }

// In a context whose names keep their case, a loop reading x and X and assigning X (an assigned
// name is upper-cased) works on two variables, and the instruction form keeps them apart.
TEST(FastPaths, LoopsOnRegistersTellApartNamesOfACaseSensitiveContext)
{
    const std::string program = "I = 0; WHILE I < 3 DO I = I + 1; x = x + X; ENDDO; ? x; ? X; ? I;";
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        fastPathsScope way(fast);
        auto context = contextNew();
        context->caseSensitive = true;
        context->varSetValueNum(u"x", 5);
        context->varSetValueNum(u"X", 7);
        EXPECT_EQ(programRun(program, context.get()).output, "5\n22\n3\n");
    }
}

TEST(FastPaths, StatementCallsPrintTheSameBytesEitherWay) { casesCompare(statementCallCases, partsRunWith); }

// A condition's nesting met at the limit's edge, and an assignment's reading names: the
// instruction form refuses where the general way does; so do element reads and writes, their
// arguments one level deeper.
TEST(FastPaths, RegisterStatementsMeetTheNestingLimitWhereTheGeneralWayDoes)
{
    nestingLimitCompare("", "i + 1", 17, 44, true);
    nestingLimitCompare("", "2", 17, 44, false, true);
    const std::string list = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(2); one = 1;";
    nestingLimitCompare(list, "l.VALUEGET(one) + 1", 17, 44, true);
    nestingLimitCompare(list, "l.VALUEGET(one)", 17, 44, false, true);
    nestingLimitCompare(list + oneRowTable, "t.VALUEGET(one, (one))", 17, 44, true);
    nestingLimitCompare(list + oneRowTable, "l.SIZE() + t.ROWSCOUNT()", 17, 44, true);
    const unsigned int limit = localInterpretatorUTF8::expressionDepthLimit;
    bool within = false, past = false;
    for (unsigned int parentheses = limit - 5; parentheses <= limit + 2; ++parentheses) {
        SCOPED_TRACE(parentheses);
        const std::string open(parentheses, '('), close(parentheses, ')');
        const std::string program = "FUNCTION f(a) RETURN a; ENDFUNCTION; i = 0; c = 0; WHILE i < 3 DO i = i + 1;"
                                    " IF " + open + "i" + close + " > 1 THEN c = c + 1; ENDIF; ENDDO; ? c; WHILE " +
                                    open + "i" + close + " < 5 DO i = i + 1; ENDDO; ? i; WHILE i < 7 DO i = i + 1;"
                                    " c = f(" + open + "i" + close + ") + 0; ENDDO; ? c; WHILE f(" + open + "i" +
                                    close + ") < 9 DO i = i + 1; ENDDO; ? i;";
        const std::string elements = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD(2); i = 0; x = 0;"
                                     " WHILE i < 2 DO i = i + 1; l.VALUESET(" + open + "i" + close + ", i * 3);"
                                     " x = x + l.VALUEGET(3 - " + open + "i" + close + "); ENDDO; ? x;";
        const std::string both = "FUNCTION f(a) RETURN a; ENDFUNCTION; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1);"
                                 " l.VALUEADD(2); i = 0; x = 0; WHILE i < 2 DO i = i + 1; l.VALUESET(f(" + open + "i" +
                                 close + "), f(i) * 3); x = x + l.VALUEGET(f(3 - " + open + "i" + close + ")); ENDDO;"
                                 " ? x;";
        const std::string append = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD('v'); one = 1; s = 'a'; s = s +"
                                   " l.VALUEGET(" + open + "one" + close + ") + 'b'; ? s;";
        for (const std::string& text : {program, elements, both, append}) {
            const runOutcome general = runWith(false, text);
            const runOutcome fast = runWith(true, text);
            EXPECT_EQ(fast.ok, general.ok);
            EXPECT_EQ(fast.state, general.state);
            EXPECT_EQ(fast.output, general.output);
            (general.ok ? within : past) = true;
        }
    }
    EXPECT_TRUE(within);
    EXPECT_TRUE(past);
}

// TRUE and FALSE in every spelling the scanner takes, in arithmetic (a type error), in
// conditions, as method arguments and returned from bodies.
TEST(FastPaths, TrueAndFalseInEverySpellingTheSameEitherWay)
{
    struct spelling {
        const char* word;
        const char* printed;
    };
    const spelling spellings[] = {{"TRUE", "ИСТИНА"},   {"true", "ИСТИНА"},   {"True", "ИСТИНА"},   {"tRuE", "ИСТИНА"},
                                  {"ИСТИНА", "ИСТИНА"}, {"Истина", "ИСТИНА"}, {"истина", "ИСТИНА"}, {"FALSE", "ЛОЖЬ"},
                                  {"false", "ЛОЖЬ"},    {"False", "ЛОЖЬ"},    {"ЛОЖЬ", "ЛОЖЬ"},     {"Ложь", "ЛОЖЬ"},
                                  {"ложь", "ЛОЖЬ"}};
    for (const spelling& s : spellings) {
        const std::string w = s.word;
        const bool holds = std::string(s.printed) == "ИСТИНА";
        SCOPED_TRACE(w);
        const std::string program =
            "FUNCTION b(n) IF n > 0 THEN RETURN " + w +
            "; ENDIF; RETURN n; ENDFUNCTION;"
            " FUNCTION c(n) RETURN b(n); ENDFUNCTION; ? c(1); ? c(0); ? c(1);"
            " l = CREATEOBJECT('VALUELIST'); l.VALUEADD(" +
            w + "); l.VALUEADD(" + w +
            " = TRUE); ? l.VALUEGET(1);"
            " ? l.VALUEGET(2); t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.VALUESET(t.ROWADD(), 1, " +
            w +
            ");"
            " ? t.VALUEGET(1, 1); i = 0; k = 0; WHILE i < 3 DO i = i + 1; IF " +
            w +
            " THEN k = k + 1; ENDIF;"
            " x = " +
            w + " OR (i > 2); ENDDO; ? k; ? x; IF NOT " + w +
            " THEN ? 'not'; ELSE ? 'so'; ENDIF; m = CREATEOBJECT('VALUELIST'); j = 0; WHILE j < 3 DO j = j + 1;"
            " m.VALUEADD(" + w + "); m.VALUESET(j, NOT " + w + "); l.VALUESET(2, " + w + "); t.VALUESET(1, 1, " + w +
            "); IF m.VALUEGET(j) THEN ? 'held'; ENDIF; ENDDO; ? m.VALUEGET(2); ? l.VALUEGET(2); ? t.VALUEGET(1, 1);"
            " ? l.VALUEGET(2) = " + w + ";"
            "|? 1 + " +
            w + ";|? " + w + " * 2;|i = 0; y = 0; WHILE i < 3 DO i = i + 1; y = y + " + w +
            "; ENDDO;"
            "|? -" +
            w + ";|? 'x' + " + w + ";|? 9;";
        const runOutcome general = partsRunWith(false, program);
        const runOutcome fast = partsRunWith(true, program);
        EXPECT_EQ(fast.output, general.output);
        EXPECT_EQ(fast.state, general.state);
        const std::string expected = std::string(s.printed) + "\n0\n" + s.printed + "\n" + s.printed + "\n" +
                                     (holds ? "ИСТИНА" : "ЛОЖЬ") + "\n" + s.printed + "\n" + (holds ? "3" : "0") +
                                     "\n" + (holds ? "ИСТИНА\nso" : "ИСТИНА\nnot") + "\n" +
                                     (holds ? "" : "held\nheld\nheld\n") + (holds ? "ЛОЖЬ" : "ИСТИНА") + "\n" +
                                     s.printed + "\n" + s.printed + "\nИСТИНА\n";
        EXPECT_EQ(fast.output.substr(0, expected.size()), expected) << fast.output;
        EXPECT_NE(fast.output.find("\n9\n"), std::string::npos) << fast.output;
        EXPECT_EQ(std::count(fast.output.begin(), fast.output.end(), '\n') > 12, true);
    }
}

namespace {

// A call nested deepest levels deep from the program (through 0), from a body (through 1) or
// from an assignment in a body's loop (through 2) gives its value within the limit and the
// call-depth line one past it, the same every way; also from an assignment in a loop and an
// IF's condition.
void callDepthEdgeCheck(const char* body, unsigned int limit, unsigned int deepest, int through, bool bothWays)
{
    const unsigned int n = deepest - (through ? 1u : 0u);
    const std::string call = std::string(through == 0 ? "r(" : through == 1 ? "s(" : "u(") + std::to_string(n) + ")";
    const std::string program = std::string(body) +
                                " FUNCTION s(n) RETURN r(n); ENDFUNCTION; FUNCTION u(n) VAR v = 0; WHILE v = 0 DO"
                                " v = r(n) + 0; ENDDO; RETURN v; ENDFUNCTION; ? " +
                                call + ";|x = " + call + ";|? x;|i = 0; WHILE i < 1 DO i = i + 1; y = " + call +
                                " + 0; ENDDO; ? y;|IF " + call + " > 0 THEN ? 1; ENDIF;";
    SCOPED_TRACE(program);
    const runOutcome fast = partsRunWith(true, program);
    if (bothWays) {
        const runOutcome general = partsRunWith(false, program);
        EXPECT_EQ(fast.output, general.output);
        EXPECT_EQ(fast.state, general.state);
    }
    const bool within = deepest <= limit;
    const std::string value = std::to_string(n) + "\n";
    EXPECT_EQ(fast.output.compare(0, value.size(), value) == 0, within) << fast.output;
    EXPECT_EQ(fast.output.find("Превышен предел глубины вызова функций: " + std::to_string(limit)) != std::string::npos,
              !within)
        << fast.output;
}

constexpr bool sanitized = localStackBudget::frameScale > 1;

} // namespace

// Calls under the call-depth limit to two past it (a body that only computes, one with a
// local and a loop, one that the general way alone runs, one passing a text on), from the program and from a body,
// at a limit the tests set; then the engine's own limit, just under and just over it (the
// general way too, but in the sanitizer build, where one run that deep takes a minute).
TEST(FastPaths, RunLimitsMetAtTheirEdgeEitherWay)
{
    const depthLimits engine = depthLimitsOfEngine();
    ASSERT_GE(engine.calls, 10000u);
    const depthLimits before = depthLimitsForRuns();
    const char* const bodies[] = {
        "FUNCTION r(n) IF n < 2 THEN RETURN 1; ENDIF; RETURN r(n - 1) + 1; ENDFUNCTION;",
        ("FUNCTION r(n) VAR s = 0; VAR i = 0; WHILE i < 2 DO i = i + 1; s = s + 1; ENDDO; IF n < 2 THEN RETURN 1;"
         " ENDIF; RETURN r(n - 1) + s - 1; ENDFUNCTION;"),
        "FUNCTION r(n) IF n < 2 THEN RETURN 1; ENDIF; RETURN r(n - 1) + STRINGLEN('x'); ENDFUNCTION;",
        "FUNCTION r(n) VAR a = 0; IF n < 2 THEN RETURN 1; ENDIF; a = r(n - 1); RETURN a + 1; ENDFUNCTION;",
        ("FUNCTION r(n) IF n < 2 THEN RETURN 1; ENDIF; RETURN q(n - 1, 'x') + 1; ENDFUNCTION; FUNCTION q(n, s)"
         " IF n < 2 THEN RETURN 1; ENDIF; RETURN q(n - 1, s) + 1; ENDFUNCTION;"),
    };
    const unsigned int limit = before.calls;
    for (const char* body : bodies)
        for (unsigned int deepest = limit - 5; deepest <= limit + 2; ++deepest)
            for (int through = 0; through <= 2; ++through) callDepthEdgeCheck(body, limit, deepest, through, true);

    depthLimitsForRuns() = engine; // the engine's own limits, for every build
    for (unsigned int deepest = engine.calls; deepest <= engine.calls + 1; ++deepest)
        callDepthEdgeCheck(bodies[1], engine.calls, deepest, 0, !sanitized);
    depthLimitsForRuns() = before;
}

// The execute-depth limit met at its edge every way: recursions whose bodies hold their
// RETURN inside nested IFs, or inside nested loops left by BREAK, so that the deepest node lands
// from under the limit to past it as the depth of the recursion grows.
TEST(FastPaths, ExecuteDepthLimitMetAtItsEdgeEveryWay)
{
    // Conditions that call (c) fail inside the callee where the limit falls between a node and its
    // condition: the lines written tell where the run stopped.
    std::string ifs, calledIfs, endIfs, loops, endLoops, around, endAround;
    for (int i = 0; i < 20; ++i) {
        ifs += "IF 1 THEN ";
        calledIfs += "IF c() THEN ";
        endIfs += " ENDIF;";
        loops += "WHILE c() DO ";
        endLoops += " BREAK; ENDDO;";
    }
    // BREAK runs deepest of all: a loop left at once before the RETURNs.
    const std::string inner = " WHILE 1 DO BREAK; ENDDO; IF n < 2 THEN RETURN 1; ENDIF; RETURN r(n - 1) + 1;";
    const std::string c = "FUNCTION c() RETURN 1; ENDFUNCTION; ";
    const std::string bodies[] = {
        c + "FUNCTION r(n) " + ifs + inner + endIfs + " RETURN 0; ENDFUNCTION;",
        c + "FUNCTION r(n) " + calledIfs + inner + endIfs + " RETURN 0; ENDFUNCTION;",
        c + "FUNCTION r(n) " + loops + inner + endLoops + " RETURN 0; ENDFUNCTION;",
        c + "FUNCTION r(n) VAR k = 0; FOR k = 1 TO 2 DO " + calledIfs + inner + endIfs + " ENDDO; RETURN 0; ENDFUNCTION;",
        c + "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); FUNCTION r(n) " + ifs +
            " l.VALUESET(1, n); IF n < 2 THEN RETURN 1; ENDIF; RETURN r(n - 1) + 1 + l.VALUEGET(1) - l.VALUEGET(1);" +
            endIfs +
            " RETURN 0; ENDFUNCTION;",
    };
    const std::string refused = "Превышен предел вложенности исполнения: 1000";
    for (const std::string& body : bodies) {
        bool within = false, past = false;
        // The call inside 0-3 IFs of the program, so that the limit lands on each kind of node.
        for (int n = 14, wrap = 0; n <= 30; wrap = (wrap + 1) % 4, n += wrap == 0) {
            around.clear();
            endAround.clear();
            for (int i = 0; i < wrap; ++i) {
                around += "IF c() THEN ";
                endAround += " ENDIF;";
            }
            const std::string program = body + " " + around + "? r(" + std::to_string(n) + ");" + endAround + "|? 5;";
            SCOPED_TRACE(program);
            const runOutcome general = partsRunWith(false, program);
            const runOutcome fast = partsRunWith(true, program);
            EXPECT_EQ(fast.output, general.output);
            EXPECT_EQ(fast.state, general.state);
            const bool stopped = general.output.find(refused) != std::string::npos;
            EXPECT_EQ(general.output.rfind(std::to_string(n) + "\n", 0) == 0, !stopped) << general.output;
            (stopped ? past : within) = true;
        }
        EXPECT_TRUE(within && past) << body;
    }
}

// The execute-depth limit swept over every depth a small recursion reaches, so that it lands
// exactly on each node: an IF whose condition calls, a loop's condition, a BREAK deepest of all,
// an ELSEIF, a FOR, a call from a loop's round. The instruction form stops at the same node with
// the same lines as the general way. (The planned bodies check a block's nesting once for the
// block, so they stop elsewhere at some of these edges and are not compared.)
TEST(FastPaths, ExecuteDepthLimitLandsOnEachNodeAsTheGeneralWayHasIt)
{
    const std::string c = "FUNCTION c() RETURN 1; ENDFUNCTION; ";
    const std::string p = "FUNCTION p(n) IF n > 0 THEN RETURN p(n - 1); ENDIF; IF n = 0 THEN RETURN 0; ENDIF;"
                          " RETURN 1; ENDFUNCTION; ";
    const std::string d = "FUNCTION d(n) IF n > 1 THEN RETURN d(n - 1) + 1; ENDIF; IF n > 0 THEN IF n > 0 THEN"
                          " RETURN 1; ENDIF; ENDIF; RETURN 0; ENDFUNCTION; ";
    const std::string t = "FUNCTION tx(n) VAR s = 'a'; IF n > 0 THEN IF n > 1 THEN s = s + STRING(n); ENDIF; ENDIF;"
                          " RETURN s; ENDFUNCTION; ";
    const std::string bodies[] = {
        c + "FUNCTION r(n) IF c() THEN IF n > 1 THEN RETURN r(n - 1) + 1; ENDIF; ENDIF; RETURN 1; ENDFUNCTION;",
        c + "FUNCTION r(n) IF n > 1 THEN RETURN r(n - 1) + 1; ENDIF; WHILE 1 DO BREAK; ENDDO; RETURN 1; ENDFUNCTION;",
        c + "FUNCTION r(n) WHILE c() DO IF n > 1 THEN RETURN r(n - 1) + 1; ENDIF; BREAK; ENDDO; RETURN 1; ENDFUNCTION;",
        c + "FUNCTION r(n) IF n < 2 THEN RETURN 1; ELSEIF c() THEN RETURN r(n - 1) + 1; ELSE RETURN 0; ENDIF;"
            " ENDFUNCTION;",
        c + "FUNCTION r(n) VAR k = 0; FOR k = 1 TO 2 DO IF c() THEN IF n > 1 THEN RETURN r(n - 1) + 1; ENDIF;"
            " ENDIF; ENDDO; RETURN 1; ENDFUNCTION;",
        // Bodies of IFs, locals, RETURNs and calls only: the call in a statement two IFs deep, in a
        // condition, in a local's declaration.
        c + "FUNCTION r(n) VAR a = 0; IF n > 1 THEN IF c() THEN a = r(n - 1); RETURN a + 1; ENDIF; ENDIF; RETURN 1;"
            " ENDFUNCTION;",
        c + "FUNCTION r(n) IF n < 2 THEN RETURN 1; ELSEIF r(n - 1) > 0 THEN RETURN r(n - 1) + c(); ENDIF; RETURN 0;"
            " ENDFUNCTION;",
        c + "FUNCTION r(n) IF n < 2 THEN RETURN 1; ENDIF; VAR a = 0; RETURN r(n - 1) + 1; ENDFUNCTION;",
        c + "FUNCTION r(n) VAR a = c(); IF n < 2 THEN RETURN 1; ENDIF; a = r(n - 1) + a; RETURN a; ENDFUNCTION;",
        // Loops run whole on registers before the recursion, their deepest node an assignment in
        // two IFs, or a BREAK.
        c + "FUNCTION r(n) VAR k = 0; VAR s = 0; FOR k = 1 TO 2 DO IF k > 0 THEN IF n > 0 THEN s = s + 1; ENDIF;"
            " ENDIF; ENDDO; IF n > 1 THEN RETURN r(n - 1) + s - 1; ENDIF; RETURN 1; ENDFUNCTION;",
        c + "FUNCTION r(n) VAR i = 0; WHILE i < 3 DO i = i + 1; IF i > 1 THEN IF n > 0 THEN BREAK; ENDIF; ENDIF;"
            " ENDDO; IF n > 1 THEN RETURN r(n - 1) + i - 1; ENDIF; RETURN 1; ENDFUNCTION;",
        // Statements of a body the frames do not take (a local declared in a branch) calling one
        // they take: from an assignment and from conditions, one and two levels into a loop; and
        // the same loops in bodies they take.
        c + "FUNCTION q(n) IF n > 1 THEN RETURN q(n - 1) + 1; ENDIF; RETURN 1; ENDFUNCTION; FUNCTION r(n) VAR a = 0;"
            " IF n < 0 THEN VAR z = 0; ENDIF; WHILE c() DO a = q(n) + 0; BREAK; ENDDO; RETURN a; ENDFUNCTION;",
        c + "FUNCTION q(n) IF n > 1 THEN RETURN q(n - 1) + 1; ENDIF; RETURN 1; ENDFUNCTION; FUNCTION r(n) VAR a = 0;"
            " IF n < 0 THEN VAR z = 0; ENDIF; WHILE q(n) > a DO IF q(n) > 2 THEN a = q(n); ENDIF; ENDDO; RETURN a;"
            " ENDFUNCTION;",
        c + "FUNCTION q(n) IF n > 1 THEN RETURN q(n - 1) + 1; ENDIF; RETURN 1; ENDFUNCTION; FUNCTION r(n) VAR a = 0;"
            " WHILE c() DO a = q(n) + 0; BREAK; ENDDO; RETURN a; ENDFUNCTION;",
        c + "FUNCTION q(n) IF n > 1 THEN RETURN q(n - 1) + 1; ENDIF; RETURN 1; ENDFUNCTION; FUNCTION r(n) VAR a = 0;"
            " WHILE q(n) > a DO IF q(n) > 2 THEN a = q(n); ENDIF; ENDDO; RETURN a; ENDFUNCTION;",
        // A loop's condition calling deepest of all, on numbers and on texts: the deepest call
        // reaches its body's deepest node.
        d + "FUNCTION r(n) VAR a = 0; WHILE d(n) > a DO a = a + 1; ENDDO; RETURN a; ENDFUNCTION;",
        d + "FUNCTION r(n) VAR s = ''; WHILE d(n) > STRINGLEN(s) DO s = s + 'x'; ENDDO; RETURN STRINGLEN(s);"
            " ENDFUNCTION;",
        // Loops whose rounds call a body run in frames, its deepest node reached by the deepest
        // call: from an assignment, an IF's condition, an element written, and an assignment
        // past an inner loop.
        p + "FUNCTION r(n) VAR k = 0; VAR x = 0; FOR k = 1 TO 4 DO x = p(k) + 1; ENDDO; RETURN n; ENDFUNCTION;",
        // A body holding texts calling itself from two IFs deep.
        "FUNCTION r(n) VAR s = STRING(n); IF n > 1 THEN IF STRINGLEN(s) > 0 THEN RETURN r(n - 1) + 1; ENDIF; ENDIF;"
        " RETURN 1; ENDFUNCTION;",
        // A body holding texts, two IFs deep, called from a local's declaration and a condition.
        t + "FUNCTION r(n) VAR s = tx(n); IF n > 1 THEN IF STRINGLEN(tx(n)) > 0 THEN RETURN r(n - 1) + 1; ENDIF;"
            " ENDIF; RETURN 1; ENDFUNCTION;",
        p + "FUNCTION r(n) VAR k = 0; VAR x = 0; FOR k = 1 TO 4 DO IF p(k) = 0 THEN x = k; ENDIF; ENDDO; RETURN n;"
            " ENDFUNCTION;",
        p + "FUNCTION r(n) VAR k = 0; VAR l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); FOR k = 1 TO 4 DO"
            " l.VALUESET(1, p(k)); ENDDO; RETURN n; ENDFUNCTION;",
        p + "FUNCTION r(n) VAR k = 0; VAR x = 0; FOR k = 1 TO 4 DO IF k > 0 THEN WHILE k < 0 DO k = 1; ENDDO;"
            " x = p(k); ENDIF; ENDDO; RETURN n; ENDFUNCTION;",
    };
    const depthLimits before = depthLimitsForRuns();
    for (const std::string& body : bodies) {
        const std::string program = body + " ? r(5);|? 5;";
        SCOPED_TRACE(program);
        bool within = false, past = false;
        for (unsigned int limit = 2; limit <= 60; ++limit) {
            SCOPED_TRACE(limit);
            depthLimitsForRuns().nodes = limit;
            const runOutcome general = partsRunWith(false, program);
            const runOutcome fast = partsRunWith(true, program);
            EXPECT_EQ(fast.output, general.output);
            EXPECT_EQ(fast.state, general.state);
            (general.output.rfind("5\n5\n", 0) == 0 ? within : past) = true;
        }
        EXPECT_TRUE(within && past);
    }
    depthLimitsForRuns() = before;
}

// A program compiled where a program run before was freed runs as its own text, not as the
// form the instruction form kept of the earlier one.
TEST(FastPaths, AProgramAtTheAddressOfAFreedOneRunsItsOwnText)
{
    fastPathsScope fast(true);
    auto context = contextNew();
    alignas(localOperatorCompiled) unsigned char storage[sizeof(localOperatorCompiled)];
    const char* const texts[] = {"x = 1; IF x = 1 THEN y = 2; ENDIF;", "x = 5; WHILE x < 8 DO x = x + 1; ENDDO; z = x;"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto* root = new (storage) localOperatorCompiled(&localOperatorCompiled::execute);
        localOperatorCompiled* rootPointer = root;
        localReturnStateType state = localReturnStateOk;
        unsigned int position = 0;
        ASSERT_TRUE(localInterpretatorUTF8::textCompile(state, w(text), position, rootPointer));
        std::vector<localValueDescription*> arguments;
        localValueDescription* result = nullptr;
        EXPECT_TRUE(root->executeFunction(state, context.get(), root, &arguments, result));
        if (result != nullptr) result->linkCounterDec();
        root->~localOperatorCompiled();
    }
    localVariableDescription* z = context->varGetPointerOrNullByVarName(u"z", u"Z");
    ASSERT_NE(z, nullptr) << "the second program ran";
    EXPECT_EQ(z->value->num, 8);
}

namespace {

// Random programs of the shapes around the fast ways' own: recursive functions with locals,
// FOR loops of every header spelling and bound, BREAK, nested loops with calls in statements
// and conditions, value-list
// and value-table elements of every kind read and written, TRUE, FALSE and texts met in
// arithmetic and conditions, and errors (division by zero, an element out of range, a kind
// an operator refuses) at any depth of the calls and loops.
class shapeMaker {
public:
    explicit shapeMaker(unsigned int seed) : random(seed) {}

    std::string program()
    {
        std::string text = "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(3); l.VALUEADD('w'); l.VALUEADD(TRUE);"
                           " l.VALUEADD(0 - 2); t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b');"
                           " r = t.ROWADD(); t.VALUESET(r, 1, 5); t.VALUESET(r, 2, 'x'); x = 1; y = 2; s = '';\n"
                           "FUNCTION shown(a, b) ? a; RETURN a + b; ENDFUNCTION;\n";
        for (int f = 0, count = between(1, 2); f < count; ++f) {
            const std::string name = "g" + std::to_string(f);
            functions.push_back(name);
            text += "FUNCTION " + name + "(a, b) VAR v = " + number({"a", "b"}, 1) + "; IF a < 1 THEN RETURN " +
                    number({"b", "v"}, 1) + "; ENDIF; " + bodyStatements({"a", "b", "v"}, {"b", "v"}, 2, true) +
                    "RETURN " + number({"a", "b", "v"}, 2, true) + "; ENDFUNCTION;\n";
        }
        for (int s = 0, count = between(2, 4); s < count; ++s) text += loop({"x", "y", "i"}, 2) + "? x; ? y; ? s;\n";
        return text;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(between(0, static_cast<int>(count) - 1)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    // An operand: mostly a name or a number, now and then a constant of another kind or an
    // element of the list or the table (of any kind, rarely past the end).
    std::string operand(const std::vector<std::string>& in)
    {
        const double k = std::uniform_real_distribution<double>(0, 1)(random);
        if (k < 0.5) return in[pick(in.size())];
        if (k < 0.93) return std::to_string(between(0, 9));
        if (k < 0.945) {
            static const char* const others[] = {"TRUE", "false", "Истина", "ложь", "'ab'", "''"};
            return others[pick(6)];
        }
        if (k < 0.98) {
            static const char* const elements[] = {"1", "4", "1", "4", "1", "4", "2", "3", "6"};
            return std::string("l.VALUEGET(") + elements[pick(9)] + ")";
        }
        return std::string("t.VALUEGET(1, ") + (chance(0.8) ? "1" : "2") + ")";
    }

    std::string number(const std::vector<std::string>& in, int depth, bool calls = false)
    {
        if (depth <= 0 || chance(0.3)) return operand(in);
        if (calls && chance(0.3)) {
            const std::string& f = functions[pick(functions.size())];
            return f + "(a - " + std::to_string(between(1, 2)) + ", " + number(in, depth - 1) + ")";
        }
        static const char* const operators[] = {"+", "-", "*", "+", "-", "%", "/"};
        const char* const op = operators[chance(0.9) ? pick(5) : pick(7)];
        return "(" + number(in, depth - 1, calls) + " " + op + " " + number(in, depth - 1, calls) + ")";
    }

    std::string truth(const std::vector<std::string>& in)
    {
        if (chance(0.1)) return operand(in); // a number, a text or a boolean as the condition
        static const char* const comparisons[] = {"<", ">", "<=", ">=", "=", "<>"};
        std::string text = "(" + number(in, 1) + " " + comparisons[pick(6)] + " " + number(in, 1) + ")";
        if (chance(0.2)) text = "(" + text + (chance(0.5) ? " AND " : " OR ") + "(" + number(in, 1) + " > 2))";
        return chance(0.1) ? "(NOT " + text + ")" : text;
    }

    // The statements of a body: locals and parameters assigned, IFs, elements written.
    std::string bodyStatements(const std::vector<std::string>& in, const std::vector<std::string>& targets, int depth,
                               bool inFunction)
    {
        std::string text;
        for (int s = 0, count = between(1, 3); s < count; ++s) {
            const double k = std::uniform_real_distribution<double>(0, 1)(random);
            const std::string& target = targets[pick(targets.size())];
            if (k < 0.3 && depth > 0) {
                text += "IF " + truth(in) + " THEN " + bodyStatements(in, targets, depth - 1, inFunction);
                if (chance(0.4)) text += "ELSE " + bodyStatements(in, targets, depth - 1, inFunction);
                text += "ENDIF; ";
            } else if (k < 0.75) {
                text += target + " = " + number(in, 2, inFunction) + "; ";
            } else if (k < 0.85) {
                text += "l.VALUESET(" + std::to_string(between(1, 4)) + ", " + operand(in) + "); ";
            } else if (k < 0.9) {
                text += "t.VALUESET(1, " + std::to_string(between(1, 2)) + ", " + operand(in) + "); ";
            } else if (inFunction) {
                text += "RETURN " + number(in, 2, true) + "; ";
            } else {
                text += "s = s + STRING(" + number(in, 1) + "); ";
            }
        }
        return text;
    }

    // A FOR loop in one of its spellings and bounds, or a WHILE; its body may nest a loop,
    // call the functions and leave by BREAK.
    std::string loop(const std::vector<std::string>& in, int depth)
    {
        const std::string counter = depth == 2 ? "i" : "j";
        std::vector<std::string> inside = in;
        if (counter == "j") inside.push_back("j");
        std::string body = bodyStatements(inside, {"x", "y"}, 1, false);
        if (chance(0.5)) {
            const std::string& f = functions[pick(functions.size())];
            body += "x = x + " + f + "(" + counter + " % 4, " + number(inside, 1) + "); ";
        }
        if (chance(0.3)) { // a call in a condition, of a function that prints now and then
            const std::string f = chance(0.2) ? "shown" : functions[pick(functions.size())];
            body += "IF " + f + "(" + counter + " % 3, " + operand(inside) + ") > " + std::to_string(between(0, 4)) +
                    " THEN y = y + 1; ENDIF; ";
        }
        if (depth > 1 && chance(0.4)) body += loop(inside, depth - 1);
        if (chance(0.3)) body += "IF " + truth(inside) + " THEN BREAK; ENDIF; ";
        if (chance(0.25))
            return counter + " = 0; WHILE " + counter + " < " + std::to_string(between(0, 6)) + " DO " + counter +
                   " = " + counter + " + 1; " + body + "ENDDO; ";
        static const char* const fors[] = {"FOR", "ДЛЯ", "for"};
        static const char* const tos[] = {"TO", "ПО", "to"};
        static const char* const dos[] = {"DO", "ЦИКЛ"};
        static const char* const ends[] = {"ENDDO", "КОНЕЦЦИКЛА"};
        static const char* const lows[] = {"1", "0", "(y % 3)", "((y % 3) - 3)", "3"};
        static const char* const highs[] = {"4", "(y % 5) + 2", "STRINGLEN('abc')", "0", "l.SIZE()", "x % 5"};
        return std::string(fors[pick(3)]) + " " + counter + " = " + lows[pick(5)] + " " + tos[pick(3)] + " " +
               highs[pick(6)] + " " + dos[pick(2)] + " " + body + ends[pick(2)] + "; ";
    }

    std::mt19937 random;
    std::vector<std::string> functions;
};

} // namespace

// The programs of seeds 1..seeds print the same bytes and end in the same state every way;
// more than 300 of them run to their end.
template <typename maker>
void generatedCompare(unsigned int seeds)
{
    int ran = 0;
    for (unsigned int seed = 1; seed <= seeds; ++seed) {
        const std::string program = maker(seed).program();
        const runOutcome general = runWith(false, program);
        const runOutcome fast = runWith(true, program);
        EXPECT_EQ(fast.state, general.state) << program;
        ASSERT_EQ(fast.output, general.output) << program;
        if (general.ok) ++ran;
    }
    EXPECT_GT(ran, 300);
}

// Generated programs of those shapes print the same bytes and end in the same state every way.
TEST(FastPaths, GeneratedShapesPrintTheSameBytesEitherWay) { generatedCompare<shapeMaker>(1000); }

namespace {

// Programs of functions holding texts (on value cells where the fast way runs them): their
// parameters, a local, the names of their caller's read and assigned (k, q, a FOR's i, the
// counter d of a loop calling them), texts compared, calls of one another, made from loops and
// from a function holding some of the same names as locals, given what they do not take now and
// then.
class textProgramMaker {
public:
    explicit textProgramMaker(unsigned int seed) : random(seed) {}

    std::string program()
    {
        std::string text;
        std::vector<std::string> functions;
        for (int f = 0; f < 3; ++f) {
            std::string body = "VAR t = " + textOf() + "; ";
            for (int s = 0, count = between(1, 4); s < count; ++s) {
                const double c = real();
                if (c < 0.2)
                    body += "k = " + numberOf() + "; ";
                else if (c < 0.35)
                    body += "t = " + textOf() + "; ";
                else if (c < 0.5)
                    body += "IF " + truthOf() + " THEN t = t + " + textOf() + "; ELSE k = k + 1; ENDIF; ";
                else if (c < 0.65)
                    body += "FOR i = 1 TO " + std::to_string(between(0, 3)) + " DO t = t + " + textOf() + "; ENDDO; ";
                else if (c < 0.75 && !functions.empty())
                    body += "t = t + " + functions[pick(functions.size())] + "(" + textOf() + ", " + numberOf() + "); ";
                else if (c < 0.85)
                    body += "q = " + numberOf() + "; ";
                else
                    body += "IF " + truthOf() + " THEN RETURN " + (chance(0.5) ? textOf() : numberOf()) + "; ENDIF; ";
            }
            static const char* const returned[] = {"t", "t + STRING(k)", "STRINGLEN(t) + n", "q"};
            body += std::string("RETURN ") + returned[pick(4)] + "; ";
            functions.push_back("f" + std::to_string(f));
            text += "FUNCTION " + functions.back() + "(s, n) " + body + "ENDFUNCTION;\n";
        }
        static const char* const texts[] = {"'x'", "'yy'", "''"};
        text += std::string("g = ") + texts[pick(3)] + "; n = " + std::to_string(between(0, 3)) + "; k = " +
                std::to_string(between(0, 3)) + "; i = " + std::to_string(between(0, 3)) + "; q = 0; d = 1;\n";
        static const char* const arguments[] = {"'w'", "g", "STRING(d)", "'zz'", "g + 'u'", "5", "TRUE"};
        for (int p = 0, count = between(2, 5); p < count; ++p) {
            const std::string call = functions[pick(3)] + "(" + arguments[chance(0.9) ? pick(5) : 5 + pick(2)];
            const double c = real();
            if (c < 0.4)
                text += "c = ''; FOR j = 1 TO 4 DO c = c + STRING(" + call + ", j)); ENDDO; ? c; ? k; ? i; ? q;\n";
            else if (c < 0.6)
                text += "x = " + call + ", " + std::to_string(between(0, 4)) + "); ? x; ? k; ? i;\n";
            else if (c < 0.8)
                text += "FUNCTION h(s) VAR k = 7; VAR g = 'h'; RETURN STRING(" + functions[pick(3)] +
                        "(s, 2)) + STRING(k); ENDFUNCTION; ? h(" + arguments[pick(5)] + "); ? k; ? g;\n";
            else
                text += "d = 0; WHILE d < 3 DO d = d + 1; e = " + call + ", d); ENDDO; ? e; ? k; ? i;\n";
        }
        return text;
    }

private:
    std::mt19937 random;
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(between(0, static_cast<int>(count) - 1)); }
    double real() { return std::uniform_real_distribution<double>(0, 1)(random); }
    bool chance(double p) { return real() < p; }

    std::string textOf(int depth = 2)
    {
        const double c = real();
        static const char* const literals[] = {"'a'", "'b'", "'ab'", "''"};
        static const char* const names[] = {"s", "g", "t"};
        if (c < 0.3 || depth == 0) return literals[pick(4)];
        if (c < 0.6) return names[pick(3)];
        if (c < 0.75) return "STRING(" + numberOf(depth - 1) + ")";
        return textOf(depth - 1) + " + " + textOf(depth - 1);
    }
    std::string numberOf(int depth = 2)
    {
        const double c = real();
        static const char* const names[] = {"n", "k", "i", "d", "STRINGLEN(s)", "STRINGLEN(t)"};
        if (c < 0.3 || depth == 0) return std::to_string(between(0, 5));
        if (c < 0.55) return names[pick(6)];
        static const char* const operators[] = {" + ", " * ", " - "};
        return "(" + numberOf(depth - 1) + ")" + operators[pick(3)] + std::to_string(between(1, 3));
    }
    std::string truthOf()
    {
        static const char* const texts[] = {" = ", " <> ", " < ", " > "};
        static const char* const numbers[] = {" < ", " > ", " = "};
        if (chance(0.5)) return "(" + textOf() + ")" + texts[pick(4)] + "(" + textOf() + ")";
        return "(" + numberOf() + ")" + numbers[pick(3)] + "(" + numberOf() + ")";
    }
};

} // namespace

TEST(FastPaths, GeneratedTextBodiesPrintTheSameBytesEitherWay) { generatedCompare<textProgramMaker>(600); }

namespace {

// Random loops of the shapes the instruction form runs whole on registers: WHILE and FOR (in
// each spelling) up to three deep, IF/ELSEIF/ELSE, BREAK, assignments of numbers and booleans
// with every operator; now and then what stops that code or keeps it from starting (a boolean
// met in arithmetic, a division or remainder by zero, a text assigned, a name made in the loop,
// a statement printing), and the variables listed at the end.
class loopMaker {
public:
    explicit loopMaker(unsigned int seed) : random(seed) {}

    std::string program()
    {
        std::string text = "a = 1; b = 2; c = 0; t = TRUE; v = CREATEOBJECT('VALUELIST'); v.VALUEADD(3);"
                           " v.VALUEADD(TRUE); v.VALUEADD(5); v.VALUEADD(-1); v.VALUEADD(0); v.VALUEADD(2.5);"
                           " w = CREATEOBJECT('VALUETABLE'); w.COLUMNADD('p'); w.COLUMNADD('q'); w.ROWADD();"
                           " w.ROWADD(); w.ROWADD();\n";
        for (int s = 0, count = between(1, 3); s < count; ++s) text += loop(0, {"a", "b", "c"}) + "\n";
        return text + "? a; ? b; ? c; ? t; ? i0; ? VALUETOJSON(v); ? VALUETOJSON(w);";
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::size_t pick(std::size_t count) { return static_cast<std::size_t>(between(0, static_cast<int>(count) - 1)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    std::string number(const std::vector<std::string>& in, int depth)
    {
        if (depth <= 0 || chance(0.3)) return chance(0.6) ? in[pick(in.size())] : std::to_string(between(0, 9));
        if (chance(0.1)) // an element: of the list, or of the table
            return chance(0.6) ? "v.VALUEGET(" + index(in, 6) + ")"
                               : "w.VALUEGET(" + index(in, 3) + ", " + index(in, 2) + ")";
        static const char* const operators[] = {"+", "-", "*", "+", "-", "%", "/"};
        const char* const op = operators[chance(0.85) ? pick(5) : pick(7)];
        return "(" + number(in, depth - 1) + " " + op + " " + number(in, depth - 1) + ")";
    }

    // A number from 1 to count, mostly (a negative operand gives one below 1).
    std::string index(const std::vector<std::string>& in, int count)
    {
        return "((" + number(in, 0) + " % " + std::to_string(count) + ") + 1)";
    }

    std::string truth(const std::vector<std::string>& in)
    {
        if (chance(0.08)) return chance(0.5) ? "t" : in[pick(in.size())]; // a boolean, or a number as the condition
        static const char* const comparisons[] = {"<", ">", "<=", ">=", "=", "<>"};
        std::string text = "(" + number(in, 1) + " " + comparisons[pick(6)] + " " + number(in, 1) + ")";
        if (chance(0.2)) text = "(" + text + (chance(0.5) ? " AND " : " OR ") + "t)";
        return chance(0.1) ? "(NOT " + text + ")" : text;
    }

    std::string statements(const std::vector<std::string>& in, int depth)
    {
        static const char* const targets[] = {"a", "b", "c"};
        std::string text;
        for (int s = 0, count = between(1, 3); s < count; ++s) {
            const double k = std::uniform_real_distribution<double>(0, 1)(random);
            if (k < 0.2) {
                text += "IF " + truth(in) + " THEN " + statements(in, depth + 1);
                if (chance(0.3)) text += "ELSEIF " + truth(in) + " THEN " + statements(in, depth + 1);
                if (chance(0.4)) text += "ELSE " + statements(in, depth + 1);
                text += "ENDIF; ";
            } else if (k < 0.3 && depth < 3) {
                text += loop(depth + 1, in);
            } else if (k < 0.37) {
                text += "IF " + truth(in) + " THEN BREAK; ENDIF; ";
            } else if (k < 0.45) {
                text += "t = " + truth(in) + "; ";
            } else if (k < 0.47) {
                static const char* const rare[] = {"c = c + t; ",
                                                   "a = 'x'; ",
                                                   "m = a; ",
                                                   "? b; ",
                                                   "b = b % 0; ",
                                                   "v.VALUESET(2, 'x'); ",
                                                   "v.VALUESET(3, CREATEOBJECT('VALUELIST')); ",
                                                   "w.VALUESET(1, 2, CREATEOBJECT('VALUELIST')); "};
                text += rare[pick(8)];
            } else if (k < 0.55) {
                text += chance(0.6) ? "v.VALUESET(" + index(in, 6) + ", (" + number(in, 1) + ") % 1000); "
                                    : "w.VALUESET(" + index(in, 3) + ", " + index(in, 2) + ", " + truth(in) + "); ";
            } else {
                text += std::string(targets[pick(3)]) + " = (" + number(in, 2) + ") % 1000; ";
            }
        }
        return text;
    }

    // A loop on the counter of its depth, its body able to read the counters around it.
    std::string loop(int depth, std::vector<std::string> in)
    {
        const std::string counter = "i" + std::to_string(depth);
        in.push_back(counter);
        const std::string body = statements(in, depth);
        if (chance(0.35))
            return counter + " = 0; WHILE " + counter + " < " + std::to_string(between(0, 5)) + " DO " + counter +
                   " = " + counter + " + 1; " + body + "ENDDO; ";
        static const char* const fors[] = {"FOR", "ДЛЯ", "for"};
        static const char* const tos[] = {"TO", "ПО", "to"};
        static const char* const lows[] = {"1", "0", "(b % 3)", "-2", "3"};
        static const char* const highs[] = {"4", "(a % 5) + 1", "0", "b", "2.5"};
        return std::string(fors[pick(3)]) + " " + counter + " = " + lows[pick(5)] + " " + tos[pick(3)] + " " +
               highs[pick(5)] + (chance(0.5) ? " DO " : " ЦИКЛ ") + body + "ENDDO; ";
    }

    std::mt19937 random;
};

} // namespace

// Generated loops print the same bytes and end in the same state every way.
TEST(FastPaths, GeneratedLoopsPrintTheSameBytesEitherWay) { generatedCompare<loopMaker>(600); }

// A NaN made from infinities prints the same bytes whichever way computed it (directly, through
// a body that only computes and one with a local, in a loop's rounds, through a value list and
// a value table, as a text): the console's own rule for the value the operator gave.
TEST(FastPaths, NotANumberPrintsTheSameEverywhere)
{
    const std::string setup = "hn = 10; k = 0; WHILE k < 10 DO k = k + 1; hn = hn * hn; ENDDO;"
                              " FUNCTION d(a) RETURN a - a; ENDFUNCTION; FUNCTION f(a) RETURN d(a); ENDFUNCTION;"
                              " FUNCTION e(a) VAR b = a - a; RETURN b; ENDFUNCTION; ";
    const char* const ways[] = {
        "? hn - hn;",
        "? (0 - hn) + hn;",
        "? hn * 0;",
        "? d(hn);",
        "? f(hn); ? f(hn);",
        "? e(hn); ? e(hn);",
        "i = 0; x = 0; WHILE i < 3 DO i = i + 1; x = hn - hn; ENDDO; ? x;",
        "FOR i = 1 TO 2 DO x = d(hn); ENDDO; ? x;",
        ("l = CREATEOBJECT('VALUELIST'); l.VALUEADD(hn - hn); l.VALUEADD(hn); ? l.VALUEGET(1);"
         " ? l.VALUEGET(2) - l.VALUEGET(2);"),
        "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.VALUESET(t.ROWADD(), 1, hn - hn); ? t.VALUEGET(1, 1);",
        "? STRING(hn - hn);",
    };
    const std::string nan = runWith(false, setup + "? hn - hn;").output;
    EXPECT_TRUE(nan == "-nan\n" || nan == "nan\n") << nan;
    for (const char* way : ways)
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(way) + (fast ? " fast" : " general"));
            const std::string output = runWith(fast, setup + way).output;
            std::string expected;
            for (std::size_t lines = std::count(output.begin(), output.end(), '\n'); lines > 0; --lines)
                expected += nan;
            EXPECT_FALSE(output.empty());
            EXPECT_EQ(output, expected);
        }
}

namespace {

// The character at i, STRINGPARTRIGHT(STRINGPARTLEFT(s, i), 1), for s and i as the script writes them.
struct unitAtCase {
    const char* title;
    const char* s;
    const char* i;
};
const unitAtCase unitAtCases[] = {
    {"inside", "'abcdéf'", "5"},
    {"the first unit", "'abc'", "1"},
    {"zero", "'abc'", "0"},
    {"negative", "'abc'", "0 - 2"},
    {"at the length", "'abc'", "3"},
    {"beyond the length", "'abc'", "99"},
    {"huge", "'abc'", "hn"},
    {"not a number", "'abc'", "hn - hn"},
    {"fractional", "'abcd'", "2.9"},
    {"negative fractional", "'abcd'", "0 - 0.5"},
    {"the empty text", "''", "1"},
    {"one unit", "'z'", "1"},
    {"a unit above 255", "'aЖb'", "2"},
    {"the unit 0", "CHR(0) + 'a'", "1"},
    {"a number for the text", "12345", "2"},
    {"a text for the count", "'abc'", "'2'"},
    {"a boolean for the count", "'abc'", "TRUE"},
};

// The nested form at the top level, in a loop and in a function's FOR loop, with its arguments
// literal and in variables; each part runs on its own.
std::vector<std::string> unitAtParts(const unitAtCase& c, bool nested)
{
    const auto at = [&](const std::string& s, const std::string& i) {
        return nested ? "STRINGPARTRIGHT(STRINGPARTLEFT(" + s + ", " + i + "), 1)" : "unitAt(" + s + ", " + i + ")";
    };
    const std::string s = c.s, i = c.i;
    return {
        "? '[' + " + at(s, i) + " + ']';",
        "s = " + s + "; i = " + i + "; ? '[' + " + at("s", "i") + " + ']';",
        "s = " + s + "; i = " + i + "; y = ''; FOR k = 1 TO 3 DO y = " + at("s", "i") + "; ENDDO; ? '[' + y + ']';",
        "FUNCTION f(s, i) VAR y = ''; VAR k = 0; FOR k = 1 TO 3 DO y = " + at("s", "i") +
            "; ENDDO; RETURN y; ENDFUNCTION; ? '[' + f(" + s + ", " + i + ") + ']';",
        "FUNCTION g(s, i) RETURN " + at("s", "i") + " + " + at("s", "i") + "; ENDFUNCTION; ? '[' + g(" + s + ", " +
            i + ") + ']';",
    };
}

// Each part run in a context of its own that knows unitAt (the two calls made apart) and hn.
std::vector<runOutcome> unitAtRun(bool fast, const std::string& setup, const std::vector<std::string>& parts)
{
    std::vector<runOutcome> outcomes;
    for (const std::string& part : parts) {
        outcomes.push_back(runWith(fast, "hn = 10; k = 0; WHILE k < 10 DO k = k + 1; hn = hn * hn; ENDDO;"
                                         " FUNCTION unitAt(s, i) VAR m = STRINGPARTLEFT(s, i);"
                                         " RETURN STRINGPARTRIGHT(m, 1); ENDFUNCTION; " +
                                             setup + part));
    }
    return outcomes;
}

} // namespace

// The nested form gives what the two calls made apart give, and fails where they fail with the
// same state, built-ins or script functions of those names alike; either way the same bytes.
TEST(FastPaths, TheUnitOfAPartIsThePartsLastUnit)
{
    const char* const setups[] = {
        "",
        "FUNCTION STRINGPARTLEFT(s, n) RETURN 'X' + s; ENDFUNCTION; ",
        "FUNCTION STRINGPARTRIGHT(s, n) RETURN '<' + s + '>'; ENDFUNCTION; ",
    };
    for (const char* setup : setups)
        for (const unitAtCase& c : unitAtCases) {
            SCOPED_TRACE(std::string(c.title) + " / " + setup);
            const std::vector<runOutcome> general = unitAtRun(false, setup, unitAtParts(c, true));
            const std::vector<runOutcome> fast = unitAtRun(true, setup, unitAtParts(c, true));
            const std::vector<runOutcome> apart = unitAtRun(true, setup, unitAtParts(c, false));
            for (std::size_t k = 0; k < general.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(fast[k].ok, general[k].ok);
                EXPECT_EQ(fast[k].state, general[k].state);
                EXPECT_EQ(fast[k].output, general[k].output);
                EXPECT_EQ(fast[k].ok, apart[k].ok);
                EXPECT_EQ(fast[k].state, apart[k].state);
                if (apart[k].ok) {
                    EXPECT_EQ(fast[k].output, apart[k].output);
                }
            }
        }
}

// One call site whose STRINGPARTRIGHT is a script function in one call only.
TEST(FastPaths, TheUnitOfAPartFollowsItsReaderBetweenCalls)
{
    const std::string program =
        "FUNCTION at() RETURN STRINGPARTRIGHT(STRINGPARTLEFT('abc', 2), 1); ENDFUNCTION;"
        "FUNCTION inner() FUNCTION STRINGPARTRIGHT(t, n) RETURN 'R' + t; ENDFUNCTION; RETURN at(); ENDFUNCTION;"
        "FOR k = 1 TO 2 DO ? at(); ? inner(); ENDDO; ? at();";
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        EXPECT_EQ(runWith(fast, program).output, "b\nRab\nb\nRab\nb\n");
    }
}
