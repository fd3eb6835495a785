// Output lines of the compiler, executor and shell: UTF-8 text plus the trace suffix
// naming the component "localInterpretatorUTF8".
#pragma once
#include <iostream>
#include <string>

#include "base/localReturnStateType.h"
#include "base/localStd.h"
#include "base/localString.h"

// The trace suffix " func: F file: ../lib/localInterpretatorUTF8 line: L".
inline std::string interpretatorTrace(const char* func, int line)
{
    return localStd::tracePos(func, "localInterpretatorUTF8", line);
}

// Writes the text, the trace suffix of func and a line end to standard output.
inline void interpretatorLineWrite(const std::u16string& text, const char* func, int line)
{
    std::cout << localString::wstringToStdStringMultibyte(text) << interpretatorTrace(func, line) << '\n';
}

// Writes the text and a line end, nothing added.
inline void interpretatorLineWrite(const std::u16string& text)
{
    std::cout << localString::wstringToStdStringMultibyte(text) << '\n';
}

// A statement that ran out of memory (std::bad_alloc caught where it runs): its line, state 16.
inline bool interpretatorOutOfMemory(localReturnStateType& state, const char* func, int line)
{
    interpretatorLineWrite(u"Недостаточно памяти для выполнения оператора", func, line);
    state = localReturnStateCodeError;
    return false;
}
