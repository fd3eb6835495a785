// The native stack left to the running thread, measured against its real stack bounds: the
// depth guards of the engine, readers and writers ask it, so nesting of any kind stops with a
// state while a reserve is free (also under sanitizers, whose frames are larger).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define LOCAL_STACK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOCAL_STACK_ASAN 1
#endif
#endif

namespace localStackBudget {

// How many times a plain build's stack the same work takes in this build: the address
// sanitizer's frames (red zones round the locals, unoptimised code) take several times as much.
#ifdef LOCAL_STACK_ASAN
constexpr std::size_t frameScale = 4;
#else
constexpr std::size_t frameScale = 1;
#endif

// The lowest frame address that still leaves the reserve free on this thread (1 when the
// bounds cannot be read); 0 until the thread first asks.
inline std::uintptr_t& floorOf()
{
    static thread_local std::uintptr_t lowest = 0;
    return lowest;
}
std::uintptr_t floorMeasure();

// True while more than the reserve is left below the caller's frame (always true on a
// thread whose bounds cannot be read).
inline bool enough()
{
    std::uintptr_t lowest = floorOf();
    if (lowest == 0) lowest = floorMeasure();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > lowest;
}

// The reserve kept free below the deepest guard, for the work up to the next guard and
// for the error report: a quarter of the stack, at most 1 MB.
std::size_t reserve();

// The line a guard writes when the budget is spent (without trace suffix).
std::u16string exceededText();

} // namespace localStackBudget
