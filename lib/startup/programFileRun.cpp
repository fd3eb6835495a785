// programFileRun: a program file run by name, as DO runs one.
#include "startup/programFileRun.h"

#include <iostream>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localHeap.h"

bool programFileRun(localReturnStateType& state, const std::u16string& fileName, localContextUTF8* context)
{
    std::u16string program;
    // Reading and running each have a state of their own; the caller's state is written only on
    // the two failure paths and keeps its old value on success.
    localReturnStateType readState = localReturnStateOk;
    if (!localString::readFromFile(readState, fileName, program, localString::possibleCodePageUtf8)) {
        std::cout << "Error! \n"
                  << localString::wstringToStdStringMultibyte(localString::returnStateAsString(readState))
                  << " func: programFileRun file: programFileRun line: " << __LINE__ << std::endl;
        state = readState;
        return false;
    }
    localReturnStateType runState = localReturnStateOk;
    const bool ran = localInterpretatorUTF8::textExec(runState, program, context);
    // Called before the outcome is judged, so that success, QUIT and failure all pass through it.
    localHeap::giveBack();
    // textExec can answer false for a program that ended by QUIT; the state tells this apart from
    // a failure, and it is not passed on to the caller.
    if (ran || runState == localReturnStateQuit) return true;
    std::cout << localString::wstringToStdStringMultibyte(localString::returnStateAsString(runState))
              << " func: programFileRun file: programFileRun line: " << __LINE__ << std::endl;
    state = runState;
    return false;
}
