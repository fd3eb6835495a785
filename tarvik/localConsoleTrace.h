// The trace suffix that the lines of the console, the step debugger, TRACE and the help
// browser end with.
#pragma once
#include <string>

// " func: F file: FILE line: L"; the file is the console's unless another is named.
inline std::string localConsoleTrace(const char* func, int line, const char* file = "localConsole")
{
    return std::string(" func: ") + func + " file: " + file + " line: " + std::to_string(line);
}
