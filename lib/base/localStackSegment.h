// Stack segments: a deep recursion goes on on a fresh stack taken from the heap once the stack
// in use is nearly spent, so script calls nest far deeper than one thread's stack holds. While
// work runs on a segment the stack budget measures against the segment.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/localStackBudget.h"

namespace localStackSegment {

// The most stack one script call's work takes up to the next call, several times a plain
// build's under the address sanitizer.
constexpr std::size_t callRoom = (std::size_t(64) << 10) * localStackBudget::frameScale;

// The room a call needs before its next check: below it a call goes to a fresh segment.
inline std::size_t margin()
{
    static thread_local const std::size_t room = std::max(localStackBudget::reserve() / 2, callRoom);
    return room;
}

// True when less than the margin is left above the budget's floor below the caller's frame
// (never on a thread whose bounds cannot be read).
inline bool low()
{
    std::uintptr_t lowest = localStackBudget::floorOf();
    if (lowest == 0) lowest = localStackBudget::floorMeasure();
    return lowest > 1 && reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < lowest + margin();
}

// Runs work(data) on a fresh segment and comes back; an exception work throws travels on
// from here. A segment that cannot be had runs work in place (the budget then stops it).
void run(void (*work)(void*), void* data);

// f() in place, or on a fresh segment when the stack in use is low.
template <class F> auto onRoom(F&& f) -> decltype(f())
{
    if (!low()) return f();
    using result_t = decltype(f());
    struct job_t {
        F* f;
        result_t result;
    } job{&f, result_t()};
    run([](void* data) {
        job_t& j = *static_cast<job_t*>(data);
        j.result = (*j.f)();
    }, &job);
    return job.result;
}

// Segments in use on this thread (for tests).
std::size_t inUse();

} // namespace localStackSegment
