// A door on the test binary's allocator: while a limit is set, a single allocation larger
// than it throws std::bad_alloc, as an exhausted heap does; or one counted allocation fails,
// so a test can run out of memory at each allocation of a run in turn.
#pragma once
#include <cstddef>

namespace allocationLimit {

// 0: no limit.
void set(std::size_t bytes);

// The limit for one scope.
class scope {
public:
    explicit scope(std::size_t bytes) { set(bytes); }
    ~scope() { set(0); }
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;
};

// Counts the allocations from now on; the one numbered failing (from 1) throws std::bad_alloc
// and the others go on. 0: nothing fails, only the count goes on.
void failingAt(std::size_t failing);
// The allocations counted since failingAt was last called.
std::size_t counted();

// A failing allocation for one scope.
class failureScope {
public:
    explicit failureScope(std::size_t failing) { failingAt(failing); }
    ~failureScope() { failingAt(0); }
    failureScope(const failureScope&) = delete;
    failureScope& operator=(const failureScope&) = delete;
};

} // namespace allocationLimit
