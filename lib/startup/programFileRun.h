// programFileRun: runs a Lumra program file named as an argument, the way the shell command
// DO runs one (names with blanks or quotes work), for tarvik's program-run mode and MANUAL
// and morvane's programs and help, in the context kept in "localGlobalContext".
#pragma once
#include <string>

#include "base/localReturnStateType.h"
#include "startup/localProgramContext.h"

class localContextUTF8;

// Reads the file as UTF-8, compiles and runs it in the context. False with the state of
// the failure, after printing what DO prints: "Error! " and the message when the file
// cannot be read, the message when the program fails. QUIT inside the program is success.
bool programFileRun(localReturnStateType& state, const std::u16string& fileName, localContextUTF8* context);
