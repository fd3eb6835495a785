// localContextUTF8: contexts, variables, script functions and the class registry.
#include "localContextUTF8.h"

std::uint64_t localContextUTF8::counterStaticTotal = 0;
