// formBuiltinRun: the forms' built-ins called by name with one string argument.
#include "formBuiltinRun.h"

#include <iostream>
#include <vector>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "localMdiMainWindow.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

// The file name is wrapped in a pooled value description and passed as the single argument, so the
// dispatcher gets it whole. A value the built-in returns is dropped; the caller learns only
// success or failure.
bool formBuiltinRun(const char16_t* name, const std::u16string& fileName, localContextUTF8* context)
{
    localValueDescription* argument = localMemoryManager::getUnusedValueValueDescription();
    argument->setValString(fileName);
    std::vector<localValueDescription*> arguments{argument};
    localValueDescription* result = nullptr;
    localReturnStateType state = localReturnStateOk;
    void* object = context;
    const bool ok =
        localContextUTF8::classImplementationMethodFunction(state, context, object, name, &arguments, result);
    // The result stays null when the call hands nothing back, hence the test. Both links are given
    // up before the outcome is looked at, so a failed call releases them too.
    if (result != nullptr) result->linkCounterDec();
    argument->linkCounterDec();
    if (!ok)
        std::cout << u8(localString::returnStateAsString(state)) << ' '
                  << morvaneTrace("fileOpenByRegim", __LINE__, "mainWindow") << std::endl;
    return ok;
}
