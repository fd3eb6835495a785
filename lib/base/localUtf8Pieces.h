// UTF-8 decoding of bytes that arrive in pieces (a file read through one buffer), as the
// whole-text decoder of localString reads them.
#pragma once
#include <cstddef>
#include <string>

namespace localUtf8Pieces {
// Appends the decoding of n bytes to out; the number of bytes decoded. Not whole, a
// sequence cut off by the end is left for the caller to hand over again with what follows.
std::size_t decodeAppend(const char* bytes, std::size_t n, bool whole, std::u16string& out);
} // namespace localUtf8Pieces
