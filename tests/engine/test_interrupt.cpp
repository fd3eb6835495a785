// The interrupt request: every way a program runs (loops on registers, calls in frames and in contexts,
// built-ins that loop over user data, DO) stops at it with state 59, keeps the variables set
// before, and leaves the pool as a failure at the same place leaves it.
#include "support/shellTestSupport.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "base/localInterrupt.h"
#include "engine/localExpressionParsed.h"
#include "values/localMemoryManager.h"

using namespace shellTest;

namespace {

// STOPNOW(x): the interrupt requested from another thread (ended before x is given back), so a
// built-in that takes x as its argument starts with the request pending.
bool stopNow(localReturnStateType&, localContextUTF8*, void*&, const std::u16string&,
             std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    std::thread([] { localInterrupt::request(); }).join();
    if (result == nullptr) result = localMemoryManager::getUnusedValueValueDescription();
    if (!args->empty()) result->setVal((*args)[0]);
    return true;
}

// RUNNING(x): x given back, the run marked as begun for the thread that stops it.
std::atomic<bool> runBegun{false};
bool runningMark(localReturnStateType&, localContextUTF8*, void*&, const std::u16string&,
                 std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    runBegun = true;
    if (result == nullptr) result = localMemoryManager::getUnusedValueValueDescription();
    if (!args->empty()) result->setVal((*args)[0]);
    return true;
}

// A fresh context (shellTest::contextNew) that knows STOPNOW.
std::unique_ptr<localContextUTF8> contextWithStopNow()
{
    std::unique_ptr<localContextUTF8> context = contextNew();
    context->funcAddAsMethod(u"STOPNOW", stopNow);
    return context;
}

// Every test process writes the same files at start: each writes its own copy and renames
// it into place, so a process reading the file never sees another one's half-written copy.
std::string fileWrite(const std::string& name, const std::string& text)
{
    const std::string path = testing::TempDir() + name;
    const std::string own = path + "." + std::to_string(getpid());
    std::ofstream(own) << text;
    std::rename(own.c_str(), path.c_str());
    return path;
}

struct interruptCase {
    const char* title;
    std::string setup;    // run first, to its end
    std::string program;  // stopped: by another thread after a short delay, or by STOPNOW
    std::string failing;  // the same, failing with an error where the stop comes
    bool byThread;        // else the program calls STOPNOW
    const char* unset;    // a variable the stopped statement would have made ("" for none)
};

std::vector<interruptCase> interruptCases()
{
    const std::string spinning = fileWrite("interruptSpin.prg", "k = 0; WHILE TRUE DO k = k + 1; ENDDO;");
    const std::string failing =
        fileWrite("interruptFail.prg", "k = 0; WHILE TRUE DO k = k + 1; IF k > 50 THEN k = k / 0; ENDIF; ENDDO;");
    const std::string fib = "FUNCTION f(n) IF n < 2 THEN RETURN n; ENDIF; RETURN f(n - 1) + f(n - 2); ENDFUNCTION;";
    const std::string fibFailing =
        "FUNCTION f(n) IF n < 2 THEN RETURN n / 0; ENDIF; RETURN f(n - 1) + f(n - 2); ENDFUNCTION;";
    const std::string locals = "FUNCTION g(n) VAR a = n - 1; IF a < 0 THEN RETURN 0; ENDIF; RETURN g(a) + g(a); "
                               "ENDFUNCTION;";
    const std::string localsFailing = "FUNCTION g(n) VAR a = n - 1; IF a < 0 THEN RETURN 1 / 0; ENDIF; "
                                      "RETURN g(a) + g(a); ENDFUNCTION;";
    const std::string list = "l = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 3000 DO l.VALUEADD(i, 'k' + STRING(i)); "
                             "i = i + 1; ENDDO; big = VALUETOJSON(l); flat = '[0';"
                             "i = 1; WHILE i < 3000 DO flat = flat + ',' + STRING(i); i = i + 1; ENDDO;"
                             "flat = flat + ']';";
    const std::string table = "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('k'); i = 0; WHILE i < 3000 DO "
                              "r = t.ROWADD(); t.VALUESET(r, 1, 3000 - i); i = i + 1; ENDDO;";
    return {
        {"a WHILE of plain numbers (rounds on registers)", "", "before = 7; i = 0; WHILE i >= 0 DO i = i + 1; ENDDO;",
         "before = 7; i = 0; WHILE i >= 0 DO i = i + 1; IF i > 50 THEN i = i / 0; ENDIF; ENDDO;", true, ""},
        {"nested loops and IFs on registers", "",
         "before = 7; FOR i = 1 TO 2 DO j = 0; WHILE j >= 0 DO j = j + 1; IF (j % 2) = 0 THEN k = j; ENDIF; ENDDO;"
         " ENDDO;",
         "before = 7; FOR i = 1 TO 2 DO j = 0; WHILE j >= 0 DO j = j + 1; IF (j % 2) = 0 THEN k = j; ENDIF;"
         " IF j > 50 THEN j = j / 0; ENDIF; ENDDO; ENDDO;",
         true, ""},
        {"a recursion in frames", "", fib + "before = 7; x = f(90);", fibFailing + "before = 7; x = f(90);", true, "x"},
        {"a recursion in frames in a loop's condition", "", fib + "before = 7; WHILE f(90) > 0 DO ENDDO;",
         fibFailing + "before = 7; WHILE f(90) > 0 DO ENDDO;", true, ""},
        {"a recursion with locals", "", locals + "before = 7; x = g(90);", localsFailing + "before = 7; x = g(90);",
         true, "x"},
        {"a loop calling built-ins", "",
         "before = 7; i = 0; s = ''; WHILE TRUE DO s = STRING(i) + UPPER('abc'); i = i + 1; ENDDO;",
         "before = 7; i = 0; s = ''; WHILE TRUE DO s = STRING(i) + UPPER('abc'); i = i + 1; "
         "IF i > 50 THEN i = i / 0; ENDIF; ENDDO;",
         true, ""},
        {"a loop in a function body", "",
         "FUNCTION h() VAR a = 0; WHILE TRUE DO a = a + 1; ENDDO; ENDFUNCTION; before = 7; x = h();",
         "FUNCTION h() VAR a = 0; WHILE TRUE DO a = a + 1; IF a > 50 THEN a = a / 0; ENDIF; ENDDO; ENDFUNCTION;"
         " before = 7; x = h();",
         true, "x"},
        {"a loop in a body run in frames", "",
         "FUNCTION h(n) VAR a = 0; WHILE a >= 0 DO a = a + n; ENDDO; RETURN a; ENDFUNCTION; before = 7; x = h(1);",
         "FUNCTION h(n) VAR a = 0; WHILE a >= 0 DO a = a + n; IF a > 50 THEN a = a / 0; ENDIF; ENDDO; RETURN a;"
         " ENDFUNCTION; before = 7; x = h(1);",
         true, "x"},
        {"a procedure writing its caller's name, called alone from a loop, run in frames", "",
         "PROCEDURE w() WHILE TRUE DO cnt = cnt + 1; ENDDO; ENDPROCEDURE; cnt = 0; before = 7;"
         " FOR i = 1 TO 3 DO w(); ENDDO; x = cnt;",
         "PROCEDURE w() WHILE TRUE DO cnt = cnt + 1; IF cnt > 50 THEN cnt = cnt / 0; ENDIF; ENDDO; ENDPROCEDURE;"
         " cnt = 0; before = 7; FOR i = 1 TO 3 DO w(); ENDDO; x = cnt;",
         true, "x"},
        {"a loop in a body holding texts run in frames", "",
         "FUNCTION h(n) VAR s = ''; WHILE n >= 0 DO s = STRING(n); ENDDO; RETURN s; ENDFUNCTION; before = 7;"
         " x = h(1);",
         "FUNCTION h(n) VAR s = ''; WHILE n >= 0 DO s = STRING(n); IF STRINGLEN(s) > 0 THEN s = s / 0; ENDIF; ENDDO;"
         " RETURN s; ENDFUNCTION; before = 7; x = h(1);",
         true, "x"},
        {"a DO of a file with a loop", "", "before = 7; DO \"" + spinning + "\";",
         "before = 7; DO \"" + failing + "\";", true, ""},
        {"the statement after a request, in a program", "", "before = 7; s = STOPNOW(1); after = 1;",
         "before = 7; s = 1; after = 1 / 0;", false, "after"},
        {"the statement after a request, in a compiled body", "",
         "FUNCTION g() s = STOPNOW(1); a = 1; RETURN a; ENDFUNCTION; before = 7; r = g();",
         "FUNCTION g() s = 1; a = 1 / 0; RETURN a; ENDFUNCTION; before = 7; r = g();", false, "r"},
        {"the statement after a request, in a lowered body", "",
         "FUNCTION g() FUNCTION inner() RETURN 1; ENDFUNCTION; s = STOPNOW(1); a = 1; RETURN a; ENDFUNCTION;"
         " before = 7; r = g();",
         "FUNCTION g() FUNCTION inner() RETURN 1; ENDFUNCTION; s = 1; a = 1 / 0; RETURN a; ENDFUNCTION;"
         " before = 7; r = g();",
         false, "r"},
        {"a JSON read of a text", list, "before = 7; r = PARSEJSON(STOPNOW(flat));",
         "before = 7; r = PARSEJSON(flat + 1 / 0);", false, "r"},
        {"a typed JSON read", list, "before = 7; r = VALUEFROMJSON(STOPNOW(big));",
         "before = 7; r = VALUEFROMJSON(big + 1 / 0);", false, "r"},
        {"a JSON write", list, "before = 7; r = VALUETOJSON(STOPNOW(l));", "before = 7; r = VALUETOJSON(l, 1 / 0);",
         false, "r"},
        {"a value-table sort", table, "before = 7; ok = t.SORT(STOPNOW('k'));", "before = 7; ok = t.SORT(1 / 0);",
         false, "ok"},
    };
}

void PrintTo(const interruptCase& c, std::ostream* out) { *out << c.title; }

class interruptRun : public testing::TestWithParam<interruptCase> {
protected:
    void SetUp() override { localInterrupt::clear(); }
    void TearDown() override { localInterrupt::clear(); }
};

// The pool's slots in use after the case's program (or its failing twin) ran in a fresh
// context, with its outcome.
std::size_t slotsAfter(const interruptCase& c, const std::string& program, bool stop, runOutcome& outcome,
                       std::string& before, std::string& unset)
{
    std::unique_ptr<localContextUTF8> context = contextWithStopNow();
    if (!c.setup.empty()) {
        const runOutcome setup = programRun(c.setup, context.get());
        EXPECT_TRUE(setup.ok) << setup.output;
    }
    std::thread stopper;
    if (stop && c.byThread)
        stopper = std::thread([] {
            // Every case stopped this way runs for ever: the wait only lets its first
            // statements run first, also on a loaded machine under the sanitizers.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            localInterrupt::request();
        });
    outcome = programRun(program, context.get());
    if (stopper.joinable()) stopper.join();
    localInterrupt::clear();
    const std::size_t used = localMemoryManager::slotsUsedCount();
    before = statementRun("? before", context.get()).output;
    if (*c.unset) unset = statementRun(std::string("? ") + c.unset, context.get()).output;
    return used;
}

TEST_P(interruptRun, stopsWithItsStateKeepingVariablesAndPoolAsAFailure)
{
    const interruptCase& c = GetParam();
    runOutcome stopped, failed;
    std::string before, unset, failedBefore, failedUnset;
    const std::size_t slotsStopped = slotsAfter(c, c.program, true, stopped, before, unset);
    EXPECT_FALSE(stopped.ok) << stopped.output;
    EXPECT_EQ(stopped.state, localReturnStateInterrupted) << stopped.output;
    EXPECT_NE(stopped.output.find(stateText(localReturnStateInterrupted)), std::string::npos) << stopped.output;
    EXPECT_EQ(before, "7\n");
    const std::size_t slotsFailed = slotsAfter(c, c.failing, false, failed, failedBefore, failedUnset);
    EXPECT_FALSE(failed.ok) << failed.output;
    EXPECT_NE(failed.state, localReturnStateInterrupted);
    EXPECT_EQ(slotsStopped, slotsFailed) << "pool after the stop differs from the pool after an error";
    EXPECT_EQ(unset, failedUnset) << "the stopped statement set " << c.unset;
}

INSTANTIATE_TEST_SUITE_P(everyWay, interruptRun, testing::ValuesIn(interruptCases()),
                         [](const testing::TestParamInfo<interruptCase>& info) {
                             std::string name;
                             for (const char* p = info.param.title; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// A sort stopped leaves the rows as they were; the request is taken once: the next run goes.
TEST(interrupt, stoppedSortKeepsRowsAndNextRunGoes)
{
    localInterrupt::clear();
    std::unique_ptr<localContextUTF8> context = contextWithStopNow();
    ASSERT_TRUE(programRun("t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('k'); i = 0; WHILE i < 500 DO "
                           "r = t.ROWADD(); t.VALUESET(r, 1, 500 - i); i = i + 1; ENDDO;",
                           context.get())
                    .ok);
    const runOutcome stopped = programRun("t.SORT(STOPNOW('k'));", context.get());
    EXPECT_EQ(stopped.state, localReturnStateInterrupted);
    localInterrupt::clear();
    EXPECT_EQ(statementRun("? t.VALUEGET(1, 1)", context.get()).output, "500\n");
    const runOutcome sorted = programRun("t.SORT('k'); ? t.VALUEGET(1, 1);", context.get());
    EXPECT_TRUE(sorted.ok) << sorted.output;
    EXPECT_EQ(sorted.output, "1\n");
}

// A request made while a loop of half a billion rounds runs (on registers in the instruction
// form) stops it at a round long before its end: the run fails with state 59, the counter short.
TEST(interrupt, requestStopsALongLoopBeforeItsEnd)
{
    localInterrupt::clear();
    runBegun = false;
    std::unique_ptr<localContextUTF8> context = contextNew();
    context->funcAddAsMethod(u"RUNNING", runningMark);
    std::thread asker([] {
        for (int waited = 0; waited < 10000 && !runBegun; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the loop is running by then
        localInterrupt::request();
    });
    const runOutcome run = programRun("i = RUNNING(0); WHILE i < 500000000 DO i = i + 1; ENDDO;", context.get());
    asker.join();
    localInterrupt::clear();
    EXPECT_FALSE(run.ok) << run.output;
    EXPECT_EQ(run.state, localReturnStateInterrupted);
    EXPECT_EQ(statementRun("? i < 500000000", context.get()).output, "ИСТИНА\n");
}

// A body run in frames writing its caller's name and a list's element in a loop, stopped: what
// its rounds wrote before the stop stays, as where the general way runs it.
TEST(interrupt, aStoppedFrameKeepsWhatItsRoundsWrote)
{
    localInterrupt::clear();
    runBegun = false;
    std::unique_ptr<localContextUTF8> context = contextNew();
    context->funcAddAsMethod(u"RUNNING", runningMark);
    std::thread asker([] {
        for (int waited = 0; waited < 10000 && !runBegun; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        localInterrupt::request();
    });
    const runOutcome run =
        programRun("x = 0; l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); FUNCTION spin(a) x = 1; WHILE x > 0 DO"
                   " x = x + 1; a.VALUESET(1, x); ENDDO; RETURN x; ENDFUNCTION; r = RUNNING(0); y = spin(l);",
                   context.get());
    asker.join();
    localInterrupt::clear();
    EXPECT_EQ(run.state, localReturnStateInterrupted) << run.output;
    EXPECT_EQ(programRun("? x > 1; ? l.VALUEGET(1) > 1;", context.get()).output, "ИСТИНА\nИСТИНА\n");
}

// A poll asked for while a loop runs (on registers in the instruction form, or in a body run in
// frames): the hook runs once between two statements, the loop goes on, and the rounds after it
// read the variable it set, the loop ending then. Were the rounds to miss it, a stop asked for
// later ends the run instead.
TEST(interrupt, pollServedInALoopWhoseRoundsReadWhatTheHookSet)
{
    static localContextUTF8* polled = nullptr;
    static int polls = 0;
    const char* const programs[] = {
        "go = 0; k = 0; WHILE go < 3 DO k = k + 1; IF go > 0 THEN go = go + 1; ENDIF; ENDDO; ? go; ? k > 2;",
        "go = 0; FUNCTION w(n) VAR k = 0; WHILE go < n DO k = k + 1; ENDDO; RETURN k > 2; ENDFUNCTION; ? w(1);"
        " ? go;",
    };
    const char* const outputs[] = {"3\nИСТИНА\n", "ИСТИНА\n1\n"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(programs[i]);
        localInterrupt::clear();
        std::unique_ptr<localContextUTF8> context = contextNew();
        polled = context.get();
        polls = 0;
        localInterrupt::pollHook = [] {
            ++polls;
            polled->varSetValueNum(u"GO", 1);
        };
        std::atomic<bool> ended{false};
        std::thread asker([&ended] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            localInterrupt::pollDue();
            for (int waited = 0; waited < 300 && !ended; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!ended) localInterrupt::request();
        });
        const runOutcome run = programRun(programs[i], context.get());
        ended = true;
        asker.join();
        localInterrupt::pollHook = nullptr;
        localInterrupt::clear();
        EXPECT_TRUE(run.ok) << run.output;
        EXPECT_EQ(run.output, outputs[i]);
        EXPECT_EQ(polls, 1);
    }
}

} // namespace
