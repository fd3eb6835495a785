// localInterpretatorUTF8: the Lumra engine's static operations (scanner, evaluator,
// compiler, executor, one-statement interpreter, console, JSON readers).
// Each section is kept by the file named in its heading.
#pragma once
#include <string>
#include <vector>
#include "localReturnStateType.h"
#include "localString.h"

class localContextUTF8;
class localValueDescription;
class localValueList;
class localValueTable;
class localOperatorCompiled;

class localInterpretatorUTF8 {
public:
    localInterpretatorUTF8() {}
    virtual ~localInterpretatorUTF8() {}

    // ---- scanner (scanner.cpp) ----

    // ---- expression evaluator (evaluator.cpp) ----

    // ---- compiler (compiler.cpp) ----

    // ---- executor (executor.cpp) ----

    // ---- one-statement interpreter and shell commands (shell.cpp) ----

    // ---- console read-eval loop and help text (console.cpp) ----

    // ---- JSON readers (jsonReaders.cpp) ----
};
