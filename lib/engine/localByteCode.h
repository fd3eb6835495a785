// localByteCode: the beginning of a byte-code form of expressions: a list of operations
// and a list of constant values, with a text dump. Only the hidden built-in ___TEST00001 uses it.
#pragma once
#include "values/localValueDescription.h"
#include <cstdint>
#include <string>
#include <vector>

class localByteCode {
public:
    struct typeOperation {
        std::uint32_t operation = 0; // 1 = load a constant
        std::uint32_t operand = 0;   // for a load, the index of the constant in data
        std::u16string text;
    };

    std::vector<typeOperation> code;
    std::vector<localValueDescription> data; // copies, not pool slots

    // Appends a copy of the value to data; its index.
    unsigned dataPush(localValueDescription const& value);
    // The data element at index (a bad index is a fatal stop).
    localValueDescription* dataGetPointer(unsigned index);
    // "ByteCode [address]", the data with value dumps, then the code.
    std::u16string documentStdWString() const;
};
