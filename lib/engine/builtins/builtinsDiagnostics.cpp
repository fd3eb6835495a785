// Built-in diagnostics: the log line, the displays of functions, variables and the value
// pool, and the hidden byte-code test ___TEST00001.
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localByteCode.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localMemoryManager.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// LOGWRITE (v): the value's text as one line of the log file.
bool logWrite(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
              localValueDescription*& result)
{
    // The count is checked before args is indexed. No type check follows, because toString gives a
    // text for whatever value is passed.
    if (!argCountIs(state, args, 1, 1)) return false;
    localStd::logWrite(u8((*args)[0]->toString()));
    result->setVal(1.0);
    return true;
}

// True when the argument is absent, so callers need no size check of their own: with no arguments
// and index 0, 0 <= 0 holds and argTypeIs is not reached.
bool optionalStringIs(localReturnStateType& state, argsType* args, std::size_t index)
{
    return args->size() <= index || argTypeIs(state, args, index, localValueDescription::typeString);
}

bool functionsDisplay(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&,
                      argsType* args, localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 1) || !optionalStringIs(state, args, 0)) return false;
    // The listing comes from the context of object; the caller's context parameter is left unnamed
    // and unused. An absent mask is passed on as an empty string.
    objectContext(object)->dispFunc(args->empty() ? std::u16string() : (*args)[0]->wStr);
    result->setVal(0.0);
    return true;
}

// MEMORYDISPLAYVARS ([mask, [mode]]): mode 1 the log file, 2 both, else standard output;
// a mode no integer holds is state 32.
bool memoryDisplayVars(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&,
                       argsType* args, localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 2) || !optionalStringIs(state, args, 0)) return false;
    std::int64_t mode = 0;
    // The order matters: the size test guards index 1, and the type test comes before num is read
    // as an integer. With fewer than two arguments mode stays 0.
    if (args->size() == 2 &&
        (!argTypeIs(state, args, 1, localValueDescription::typeNumber) || !integerGet(state, (*args)[1]->num, mode)))
        return false;
    const std::u16string mask = args->empty() ? std::u16string() : (*args)[0]->wStr;
    localContextUTF8* shown = objectContext(object);
    // The two tests are independent, so mode 2 passes both and the same mask serves both listings.
    // Mode 0 goes to standard output only, and so does an unlisted number such as 7 or -1.
    if (mode != 1) shown->dispMemo(mask);
    if (mode == 1 || mode == 2) shown->dispMemoToLog(mask);
    result->setVal(0.0);
    return true;
}

// MEMORYDISPLAYDATA ([mode]): the pool listing without the result's own slot.
bool memoryDisplayData(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                       localValueDescription*& result)
{
    std::int64_t mode = 0;
    if (!argCountIs(state, args, 0, 1) ||
        (args->size() == 1 &&
         (!argTypeIs(state, args, 0, localValueDescription::typeNumber) || !integerGet(state, (*args)[0]->num, mode))))
        return false;
    // The slot is given back before the listing so that it is not counted among the values in use.
    // This comes after the argument checks, so a refused call leaves result as it was, and mode is
    // already a plain integer by then.
    result->linkCounterDec();
    result = nullptr;
    if (mode != 1) localMemoryManager::disp();
    if (mode == 1 || mode == 2) localMemoryManager::dispToLog();
    // result is a reference to the caller's pointer, so the caller receives this new slot in place
    // of the released one. Returning without it would leave the caller a null result.
    result = localMemoryManager::getUnusedValueValueDescription();
    return true;
}

bool memoryDisplay(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                   localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 0)) return false;
    result->setVal(1.0);
    return true;
}

// ___TEST00001 (text): translates the text into byte code and writes its dump.
bool test00001(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
               localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    std::cout << " метод ___TEST00001()"
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    localByteCode code;
    // A separate state keeps a failed translation from failing the built-in: the caller's state is
    // not touched and the call still returns true.
    localReturnStateType translateState = localReturnStateOk;
    unsigned pos = 0;
    if (!localInterpretatorUTF8::scanStringGetExpressionByteCode(translateState, (*args)[0]->wStr, pos, code))
        std::cout << "Error!!!" << u8(code.documentStdWString()) << std::endl;
    // Runs after success and failure alike, so a text that fails to translate has its dump written
    // twice, first behind the error mark.
    std::cout << u8(code.documentStdWString()) << std::endl;
    result->setValString(u"");
    return true;
}

} // namespace

void builtinsRegisterDiagnostics(localBuiltinTable& table)
{
    // The last two numbers are the least and most arguments. They repeat the limits each function
    // passes to argCountIs, as 0 and 2 for MEMORYDISPLAYVARS, so change both together.
    table.add(u"LOGWRITE", u"", logWrite, 1, 1);
    table.add(u"FUNCTIONSDISPLAY", u"ФУНКЦИИПОКАЗАТЬ", functionsDisplay, 0, 1);
    table.add(u"MEMORYDISPLAYVARS", u"ПАМЯТЬПОКАЗАТЬПЕРЕМЕННЫЕ", memoryDisplayVars, 0, 2);
    table.add(u"MEMORYDISPLAYDATA", u"ПАМЯТЬПОКАЗАТЬДАННЫЕ", memoryDisplayData, 0, 1);
    table.add(u"MEMORYDISPLAY", u"ПАМЯТЬПОКАЗАТЬ", memoryDisplay, 0, 0);
    table.add(u"___TEST00001", u"", test00001, 1, 1);
}
