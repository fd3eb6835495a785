// A door on the test binary's allocator: while a limit is set, a single allocation larger
// than it throws std::bad_alloc, as an exhausted heap does.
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

} // namespace allocationLimit
