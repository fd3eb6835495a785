// The native stack left to the running thread, measured against its real stack bounds: the
// depth guards of the engine, readers and writers ask it, so nesting of any kind stops with a
// state while a reserve is free (also under sanitizers, whose frames are larger).
#pragma once
#include <cstddef>
#include <string>

namespace localStackBudget {

// True while more than the reserve is left below the caller's frame (always true on a
// thread whose bounds cannot be read).
bool enough();

// The reserve kept free below the deepest guard, for the work up to the next guard and
// for the error report: a quarter of the stack, at most 1 MB.
std::size_t reserve();

// The line a guard writes when the budget is spent (without trace suffix).
std::u16string exceededText();

} // namespace localStackBudget
