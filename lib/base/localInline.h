// Placement hints for the interpreter's hot paths.
#pragma once

// For the few helpers of the hot loops that the compiler would otherwise call out of line.
#define LOCAL_INLINE_ALWAYS inline __attribute__((always_inline))
// For code kept out of a hot caller, so that the caller's frame stays small.
#define LOCAL_OUT_OF_LINE __attribute__((noinline))
