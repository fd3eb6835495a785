// Whole files as bytes, with the checks and reports of localString's text files: for
// writers and readers that do their own code-page work on big texts.
#pragma once
#include <string>

namespace localFileBytes {

// The file's bytes as they are (no byte-order mark or line end touched), regular files
// only as localString::readFromFile; false when it cannot be opened or read.
bool read(const std::u16string& fileName, std::string& bytes);
// localString::save of bytes already in their code page: the same replacing or appending
// and the same reports; false without a report for an empty name.
bool save(int append, const std::string& bytes, const std::u16string& fileName);

} // namespace localFileBytes
