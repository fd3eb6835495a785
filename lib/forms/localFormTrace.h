// Trace lines of the forms: the message, a blank, the local time, then " func: F file:
// ../lib/localForm line: L"; an empty message leaves the line beginning with the blank.
#pragma once
#include <iostream>
#include <string>

#include "base/localStd.h"
#include "widgets/localVCL.h"

inline void localFormTrace(const std::string& message, const char* func, int line)
{
    std::cout << message << " " << localVCL::timeNowText() << localStd::tracePos(func, "localForm", line)
              << std::endl;
}
