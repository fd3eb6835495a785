// Fuzz target: arbitrary program text run the general way and the fast way, each in a fresh
// context, with file access and operating-system commands off. Both runs must end alike: the
// same outcome, state and output bytes (source line numbers and addresses masked, the value pool's
// listings compared as sets). A run that meets its deadline or grows a text past the
// budget is stopped by an interrupt request and the input is left uncompared; the fast way
// stopped where the general way ended is a fault.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/localInterrupt.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "engine/runLimits.h"
#include "platform/launcher.h"
#include "values/localValueDescription.h"

namespace {

using clock_t_ = std::chrono::steady_clock;

const std::size_t stringBudget = 1u << 16; // text that keeps doubling is stopped here
std::atomic<std::int64_t> deadline{0};     // steady-clock ticks; 0: no run in progress
localContextUTF8* runContext = nullptr;    // the context of the run in progress (engine thread only)

std::int64_t now() { return clock_t_::now().time_since_epoch().count(); }

bool textTooLong(localContextUTF8* context)
{
    for (localContextUTF8* c = context; c != nullptr && c != c->parent; c = c->parent)
        for (const localVariableDescription& v : c->variables)
            if (v.value->wStr.size() > stringBudget) return true;
    return false;
}

// Asks for a poll every millisecond, and a stop once the deadline has passed.
void watchdog()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::int64_t until = deadline.load();
        if (until == 0) continue;
        if (now() > until) localInterrupt::request();
        localInterrupt::pollDue();
    }
}

void poll()
{
    if (runContext != nullptr && textTooLong(runContext)) localInterrupt::request();
}

struct outcome {
    bool ok = false;
    localReturnStateType state = localReturnStateOk;
    std::string output;
    bool stopped = false; // by the deadline or the text budget
    double seconds = 0;
};

// A listing of the value pool (MEMORYDISPLAYDATA) names its values by their slots, which follow
// how the pool was used: the fast way, which computes off it, reuses slots in another order. Its
// lines are compared as a set, without their numbers.
std::string poolListingsSorted(const std::string& text)
{
    static const std::string header = " [num]  [addr]  [links] [obj-links]";
    static const std::regex slot("^ \\[[0-9]+\\] ");
    std::istringstream lines(text);
    std::string out, line;
    std::vector<std::string> listing;
    bool inListing = false;
    auto listingEnd = [&] {
        std::sort(listing.begin(), listing.end());
        for (const std::string& one : listing) out += one + '\n';
        listing.clear();
        inListing = false;
    };
    while (std::getline(lines, line)) {
        if (inListing && std::regex_search(line, slot)) {
            listing.push_back(std::regex_replace(line, slot, " [n] "));
            continue;
        }
        if (inListing) listingEnd();
        out += line + '\n';
        inListing = line == header;
    }
    if (inListing) listingEnd();
    return out;
}

std::string masked(const std::string& text)
{
    static const std::regex line(" line: [0-9]+");
    static const std::regex address("\\b0x[0-9a-fA-F]+"); // a temporary name may hold "v0x5"
    return poolListingsSorted(std::regex_replace(std::regex_replace(text, line, " line: N"), address, "0xADDR"));
}

outcome run(const std::u16string& text, bool fast, double seconds)
{
    localExpression::fastPathsSet(fast);
    outcome result;
    std::ostringstream printed;
    std::streambuf* const old = std::cout.rdbuf(printed.rdbuf());
    {
        std::unique_ptr<localContextUTF8> context(new localContextUTF8(localContextUTF8::globalContext));
        const std::size_t bodiesBefore = localOperatorCompiled::functionBodyCount();
        runContext = context.get();
        const std::int64_t start = now();
        deadline =
            start + std::chrono::duration_cast<clock_t_::duration>(std::chrono::duration<double>(seconds)).count();
        result.ok = localInterpretatorUTF8::textExec(result.state, text, context.get());
        deadline = 0;
        result.seconds = std::chrono::duration<double>(clock_t_::duration(now() - start)).count();
        result.stopped = localInterrupt::requested() || result.state == localReturnStateInterrupted;
        localInterrupt::clear();
        runContext = nullptr;
        context.reset();
        localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
    }
    std::cout.rdbuf(old);
    result.output = masked(printed.str());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        localInterpretatorUTF8::fileAccessEnabled = false;
        localLauncher::hookSet([](const std::vector<std::string>&) { return true; });
        if (localContextUTF8::globalContext == nullptr) new localContextUTF8();
        // Short limits keep a run to a limit short the general way.
        localOperatorCompiled::callDepthLimit = 100;
        localRunLimits::executeDepthLimit = 500;
        localInterrupt::pollHook = poll;
        std::thread(watchdog).detach();
        ready = true;
    }
    const std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));
    const outcome general = run(text, false, 0.25);
    if (general.stopped) return 0;
    const outcome fast = run(text, true, 5.0 + 20 * general.seconds);
    if (fast.ok == general.ok && fast.state == general.state && fast.output == general.output && !fast.stopped)
        return 0;
    std::fprintf(stderr, "The two ways differ%s.\nGeneral (ok %d, state %d):\n%s\nFast (ok %d, state %d):\n%s\n",
                 fast.stopped ? " (the fast way was stopped)" : "", general.ok, static_cast<int>(general.state),
                 general.output.c_str(), fast.ok, static_cast<int>(fast.state), fast.output.c_str());
    std::abort();
}
