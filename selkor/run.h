// What selkor runs once its output is set up: the console (with the line editor at a
// terminal, else lines from standard input as they come), a program file, one statement or
// the check of program files.
#pragma once
#include "options.h"

// The exit code: 0, or 1 when the program or statement failed; a check's status (localCheck.h).
int selkorRun(const selkorOptions& options);
