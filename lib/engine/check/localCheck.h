// Program check: reads a program with the compiler's own reader and runs nothing. It warns
// where the language's rules surprise (operator grouping, assignments that reach a caller's
// variable) and where a program is likely wrong (unknown calls, argument counts, unused names).
// Runs on the thread that runs the engine, like the compiler it uses.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"

// One finding, placed by 1-based line and column (UTF-16 units from the line's start).
struct localCheckFinding {
    unsigned int line = 0;
    unsigned int column = 0;
    std::string name;    // "grouping", "caller-variable", "unknown-call", "argument-count", "unused"
    std::u16string text; // without the name
};

// What checking one program found. A program that does not compile has no findings: error
// holds the compiler's state and place, its text the state's text.
struct localCheckReport {
    bool compiled = true;
    localReturnStateType state = localReturnStateOk;
    localCheckFinding error;
    std::vector<localCheckFinding> findings; // by place; those silenced on their line left out
};

namespace localCheck {

// Checks program text. fileName (may be empty) is where the text came from: files the program
// loads by a constant relative name are looked for beside it as well as in the working folder.
// A finding is silenced by a comment on its line: "// check: off NAME" (several names may follow,
// separated by blanks or commas).
localCheckReport programCheck(const std::u16string& text, const std::string& fileName);

// "file:line:column: warning: text [name]", or for a compile error "file:line:column: error: text".
std::string findingLine(const std::string& fileName, const localCheckFinding& finding, bool error);

// Checks each file and writes one line per finding to out. The exit status: 0 when every file
// is clean, 1 with warnings, 2 when a file cannot be read or does not compile.
int filesCheck(const std::vector<std::string>& fileNames, std::ostream& out);

} // namespace localCheck
