// The engine token: re-entrant ownership by one thread, tries that never wait, a token kept
// for a named thread, and a worker running the real executor through a pausing hook while
// this thread runs lines between its pauses. Also built alone with the thread sanitizer.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/localEngineToken.h"
#include "engine/localOperatorCompiled.h"
#include "support/shellTestSupport.h"
#include "values/localValueDescription.h"

using namespace shellTest;

namespace {

// Waits (yielding) until the condition holds; false after ten seconds.
template <typename Condition>
bool waitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// What another thread gets from tryTake while this one does what it does.
bool tryTakeElsewhere()
{
    bool taken = false;
    std::thread other([&] {
        taken = localEngineToken::tryTake();
        if (taken) localEngineToken::give();
    });
    other.join();
    return taken;
}

} // namespace

TEST(EngineToken, OwnedByOneThreadReentrantly)
{
    EXPECT_FALSE(localEngineToken::heldHere());
    EXPECT_TRUE(tryTakeElsewhere());
    {
        localEngineToken::holder outer;
        EXPECT_TRUE(localEngineToken::tryTake()); // once more on the owning thread
        EXPECT_TRUE(localEngineToken::heldHere());
        localEngineToken::give();
        EXPECT_TRUE(localEngineToken::heldHere()); // one taking left
        EXPECT_FALSE(tryTakeElsewhere());
    }
    EXPECT_FALSE(localEngineToken::heldHere());
    EXPECT_TRUE(tryTakeElsewhere());
}

TEST(EngineToken, GiveAllAndTakeBackKeepTheCount)
{
    localEngineToken::take();
    localEngineToken::take();
    {
        localEngineToken::released waiting;
        EXPECT_EQ(waiting.count, 2u);
        EXPECT_FALSE(localEngineToken::heldHere());
        EXPECT_TRUE(tryTakeElsewhere());
    }
    EXPECT_TRUE(localEngineToken::heldHere());
    localEngineToken::give();
    localEngineToken::give();
    EXPECT_FALSE(localEngineToken::heldHere());
    EXPECT_EQ(localEngineToken::giveAll(), 0u); // nothing held, nothing given
}

TEST(EngineToken, KeptForTheNamedThread)
{
    std::atomic<int> phase{0};
    std::thread::id otherId;
    bool otherTook = false;
    std::thread other([&] {
        waitFor([&] { return phase.load() == 1; });
        localEngineToken::take(); // waits for nobody: the token is kept for this thread
        otherTook = true;
        localEngineToken::give();
        phase.store(2);
    });
    otherId = other.get_id();
    localEngineToken::take();
    localEngineToken::give(otherId);
    EXPECT_FALSE(localEngineToken::tryTake()); // free, but not for this thread
    phase.store(1);
    EXPECT_TRUE(waitFor([&] { return phase.load() == 2; }));
    other.join();
    EXPECT_TRUE(otherTook);
    EXPECT_TRUE(localEngineToken::tryTake()); // free for anybody again
    localEngineToken::give();
}

TEST(EngineTokenDeathTest, GivingAnotherThreadsTokenIsAFatalStop)
{
    EXPECT_EXIT(localEngineToken::give(), testing::ExitedWithCode(1), "");
}

// ---- a stepped worker on the real executor ----

namespace {

// The hand-shake between the stepped worker and this thread. Relaxed atomics only: they
// order nothing, so what the two threads share is kept apart by the token alone.
struct stepLine {
    std::atomic<std::uint64_t> paused{0};                                  // pause number << 32 | the node's position
    std::atomic<unsigned> steps{0};                                        // pauses released
    std::atomic<unsigned> runs{0};                                         // pauses after which the worker runs again
    std::atomic<unsigned> checks{0};                                       // runs this thread has seen refused
    unsigned pauses = 0;                                                   // the worker's own count
    localCompiledOperatorType pauseOnlyAt = localCompiledOperatorTypeNONE; // NONE: at every statement
};

thread_local stepLine* workerLine = nullptr; // the record of the worker running on this thread

// Statements pause; the program's own final RETURN (added by the compiler) does not.
bool pausesAt(const stepLine& line, const localOperatorCompiled* node)
{
    if (line.pauseOnlyAt != localCompiledOperatorTypeNONE) return node->type == line.pauseOnlyAt;
    return node->type > localCompiledOperatorTypeBLOCK &&
           !(node->type == localCompiledOperatorTypeRENURN && node->expression == u"(1)");
}

// The worker's hook: before each statement it gives the token up, waits for a step, takes
// it back and tells it is running; then the node runs as usual. On a thread without a
// record the node just runs.
bool steppedExecute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                    std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    stepLine* line = workerLine;
    if (line != nullptr && pausesAt(*line, node)) {
        const unsigned pause = ++line->pauses;
        {
            localEngineToken::released waiting;
            line->paused.store(std::uint64_t(pause) << 32 | node->position, std::memory_order_relaxed);
            waitFor([&] { return line->steps.load(std::memory_order_relaxed) >= pause; });
        }
        line->runs.store(pause, std::memory_order_relaxed);
        waitFor([&] { return line->checks.load(std::memory_order_relaxed) >= pause; });
    }
    return localOperatorCompiled::execute(state, context, node, arguments, result);
}

// A worker thread that owns the token from start to end, compiles the program with the
// hook and runs it. Its destructor lets every pause go and joins it.
class steppedWorker {
public:
    steppedWorker(stepLine& line, const std::string& program, localContextUTF8* context)
        : line(line), thread([this, program, context] { run(w(program), context); })
    {
    }
    ~steppedWorker() { join(); }
    void join()
    {
        if (!thread.joinable()) return;
        line.steps.store(~0u);
        line.checks.store(~0u);
        thread.join();
    }
    // Waits for pause number `pause`; its node's position, or ~0u after ten seconds.
    unsigned pausedAt(unsigned pause)
    {
        if (!waitFor([&] { return (line.paused.load(std::memory_order_relaxed) >> 32) == pause; })) return ~0u;
        return line.paused.load(std::memory_order_relaxed) & 0xffffffffu;
    }
    // Releases pause number `pause` and waits until the worker runs again (token in hand).
    bool step(unsigned pause)
    {
        line.steps.store(pause, std::memory_order_relaxed);
        return waitFor([&] { return line.runs.load(std::memory_order_relaxed) == pause; });
    }
    // Lets the running worker go on to its next pause.
    void goOn(unsigned pause) { line.checks.store(pause, std::memory_order_relaxed); }

    bool ok = false;

private:
    stepLine& line;
    std::thread thread;

    void run(const std::u16string& text, localContextUTF8* context)
    {
        workerLine = &line;
        localEngineToken::holder running;
        localOperatorCompiled root(steppedExecute);
        localOperatorCompiled* rootPointer = &root;
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        bool done = localInterpretatorUTF8::textCompile(state, text, position, rootPointer);
        std::vector<localValueDescription*> noArguments;
        localValueDescription* result = nullptr;
        if (done) done = root.executeFunction(state, context, &root, &noArguments, result);
        if (result != nullptr) result->linkCounterDec();
        ok = done;
        workerLine = nullptr;
    }
};

// Runs one line on this thread as a GUI-thread entry does: only with the token.
bool lineRun(const std::u16string& text, localContextUTF8* context)
{
    localEngineToken::tryHolder entry;
    if (!entry.taken) return false;
    localReturnStateType state = localReturnStateOk;
    unsigned at = 0;
    return localInterpretatorUTF8::scanStringGetOperatorAndExec(state, text, at, context, false);
}

} // namespace

TEST(EngineToken, LinesRunBetweenTheWorkersPausesAndAreRefusedWhileItRuns)
{
    std::unique_ptr<localContextUTF8> context = contextNew();
    stepLine line;
    std::string printed;
    {
        coutCapture capture;
        steppedWorker worker(line, "a = 1;\nb = a + 1;\n? b;", context.get());
        const unsigned expected[] = {0, 7, 18};
        for (unsigned pause = 1; pause <= 3; ++pause) {
            ASSERT_EQ(worker.pausedAt(pause), expected[pause - 1]);
            if (pause == 2) {
                EXPECT_TRUE(lineRun(u"a = 10", context.get()));
            }
            ASSERT_TRUE(worker.step(pause));
            EXPECT_FALSE(lineRun(u"a = 20", context.get())); // refused while the worker runs
            worker.goOn(pause);
        }
        worker.join();
        EXPECT_TRUE(worker.ok);
        printed = capture.str();
    }
    EXPECT_EQ(printed, "11\n");
    localEngineToken::holder reading;
    EXPECT_EQ(context->varGetPointerOrNullByVarName(u"B", u"B")->value->num, 11);
}

namespace {

// Runs program on a stepped worker that pauses at its prints; at pause k (from 1) this thread
// runs lines[k - 1] (null: none), which must be let run. What both printed.
void printsWithLinesAtPauses(const std::string& program, localContextUTF8* context,
                             const std::vector<const char16_t*>& lines, std::string& printed)
{
    stepLine line;
    line.pauseOnlyAt = localCompiledOperatorTypePRINT;
    coutCapture capture;
    steppedWorker worker(line, program, context);
    for (unsigned pause = 1; pause <= lines.size(); ++pause) {
        ASSERT_NE(worker.pausedAt(pause), ~0u);
        if (lines[pause - 1] != nullptr) {
            EXPECT_TRUE(lineRun(lines[pause - 1], context));
        }
        ASSERT_TRUE(worker.step(pause));
        worker.goOn(pause);
    }
    worker.join();
    EXPECT_TRUE(worker.ok);
    printed = capture.str();
}

} // namespace

TEST(EngineToken, DepthLimitsCountPerThread)
{
    // The worker pauses at its deepest print, 150 calls down; this thread then calls as deep
    // again through the same function, whose nodes carry the worker's hook (no record on
    // this thread: they run without pausing). Together they would pass both limits.
    std::unique_ptr<localContextUTF8> context = contextNew();
    std::string printed;
    printsWithLinesAtPauses(
        "FUNCTION f(n) IF n > 0 THEN RETURN f(n - 1); ENDIF; ? n; RETURN 0; ENDFUNCTION; x = f(150);", context.get(),
        {u"y = f(150)"}, printed);
    EXPECT_EQ(printed, "0\n0\n");
}

TEST(EngineToken, LinesBetweenPausesInACalleeSeeAndChangeItsNamesAsTheCalleeDoes)
{
    // Paused inside the first call, this thread makes U beside the callee's local U; paused
    // in the second, it changes U, which that call assigned instead of making a local.
    std::unique_ptr<localContextUTF8> context = contextNew();
    std::string printed;
    printsWithLinesAtPauses("FUNCTION f(n) t = n + 1; ? t; u = t * 2; ? n; RETURN u; ENDFUNCTION; a = f(1); b = f(2);",
                            context.get(), {nullptr, u"u = 100", nullptr, u"u = u + 50"}, printed);
    EXPECT_EQ(printed, "2\n1\n3\n2\n");
    localEngineToken::holder reading;
    EXPECT_EQ(context->varGetPointerOrNullByVarName(u"A", u"A")->value->num, 4);
    EXPECT_EQ(context->varGetPointerOrNullByVarName(u"B", u"B")->value->num, 56);
    EXPECT_EQ(context->varGetPointerOrNullByVarName(u"U", u"U")->value->num, 56);
}
