// Built-in MODULELOAD: compiles and runs a program file as a module in the caller's
// context, so the functions it defines stay there.
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localInterpretatorUTF8.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

void stateLineWrite(localReturnStateType state, int line)
{
    std::cout << u8(localString::returnStateAsString(state))
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", line) << std::endl;
}

// MODULELOAD (file): 23 for an empty name or a file that cannot be read; the module's
// state when it fails or its value is not exactly 1.
bool moduleLoad(localReturnStateType& state, localContextUTF8* context, void*& object, const std::u16string&,
                argsType* args, localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    const std::u16string fileName = localString::trimL(localString::trimR((*args)[0]->wStr));
    if (fileName.empty()) {
        state = localReturnStateFileNotFound;
        return false;
    }
    std::u16string text;
    const bool read = localInterpretatorUTF8::fileAccessEnabled
                          ? localString::readFromFile(state, fileName, text, std::u16string(u"Utf8"))
                          : (state = localReturnStateFileNotFound, false);
    if (!read) {
        std::cout << "Error! " << std::endl;
        stateLineWrite(state, __LINE__);
        return false;
    }
    if (!localInterpretatorUTF8::textLoad(state, text, context ? context : objectContext(object))) {
        stateLineWrite(state, __LINE__);
        return false;
    }
    result->setValBool(true);
    return true;
}

} // namespace

void builtinsRegisterModules(localBuiltinTable& table)
{
    table.add(u"MODULELOAD", u"МОДУЛЬЗАГРУЗИТЬ", moduleLoad, 1, 1);
}
