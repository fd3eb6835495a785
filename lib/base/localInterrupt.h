// Interrupt request: the one flag that asks the running program to stop (Ctrl+C, Stop).
// Any thread or a signal handler sets it; the engine reads it at statement boundaries, calls,
// loop rounds and in the built-ins that loop over user data. Lock-free atomics only, so a
// signal handler may touch everything here but the poll hook.
#pragma once
#include <atomic>

#include "base/localReturnStateType.h"

namespace localInterrupt {

static_assert(std::atomic<unsigned char>::is_always_lock_free, "a signal handler writes the flags");
static_assert(std::atomic<const char*>::is_always_lock_free, "a signal handler reads the prompt");

enum : unsigned char {
    requestBit = 1, // stop the running program
    pollBit = 2,    // time to call the poll hook (set by a GUI program's ticker)
};
inline std::atomic<unsigned char> flags{0};

// Asks the running program to stop at its next statement, call or round.
inline void request() { flags.fetch_or(requestBit, std::memory_order_relaxed); }
// Forgets a request (the console takes its next line).
inline void clear() { flags.fetch_and(static_cast<unsigned char>(~requestBit), std::memory_order_relaxed); }
// Whether a stop was asked for.
inline bool requested() { return (flags.load(std::memory_order_relaxed) & requestBit) != 0; }
// Whether anything is pending (a request or a poll): the engine's one test on its hot paths.
inline bool pending() { return flags.load(std::memory_order_relaxed) != 0; }

// For the built-ins that loop over user data: true with state 59 when a stop was asked for.
inline bool stopTaken(localReturnStateType& state)
{
    if (!requested()) return false;
    state = localReturnStateInterrupted;
    return true;
}

// Asks for one call of the poll hook at the next check.
inline void pollDue() { flags.fetch_or(pollBit, std::memory_order_relaxed); }

// The poll hook: called on the engine's thread at a check after pollDue, between statements;
// a GUI program installs one that repaints and takes its Stop command. Null: none.
using pollHook_t = void (*)();
inline std::atomic<pollHook_t> pollHook{nullptr};

// A pending poll served (the hook called once) and whether a stop was asked for: the slow
// path of the engine's checks.
inline bool pendingServe()
{
    if (flags.fetch_and(static_cast<unsigned char>(~pollBit), std::memory_order_relaxed) & pollBit)
        if (pollHook_t hook = pollHook.load(std::memory_order_relaxed)) hook();
    return requested();
}

// The prompt a console shows while it waits for a line (null while a statement runs): a
// signal handler that finds one writes it again instead of stopping anything.
inline std::atomic<const char*> promptWaiting{nullptr};
// Set when the process was asked to end (SIGTERM): the console leaves before its next prompt.
inline std::atomic<bool> endRequested{false};

} // namespace localInterrupt
