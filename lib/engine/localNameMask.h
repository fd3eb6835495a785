// Name masks of the memory and function displays and of CLEAR MEMORY:
// "?" stands for any one character, "*" for the whole rest of the name.
#pragma once
#include <string>

// True when the name matches the mask; an empty mask matches every name.
bool localNameMatchesMask(const std::u16string& mask, const std::u16string& name);
