// localContextUTF8: an execution context (parent, variables, script functions);
// the global one also holds the class registry and the built-in functions.
#pragma once
#include <cstdint>

class localContextUTF8 {
public:
    static std::uint64_t counterStaticTotal; // live contexts, listed by the memory display
};
