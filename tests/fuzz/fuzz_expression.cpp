// Fuzz target: arbitrary text through the expression evaluator, first only checked (no
// context), then computed in a fresh child of the global context, with file access off.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

// Stands in for every built-in that reads, writes, deletes or enters files and folders.
bool fileAccessRefused(localReturnStateType& state, localContextUTF8*, const localOperatorCompiled*,
                       std::vector<localValueDescription*>*, localValueDescription*&)
{
    // Fails like a missing file and leaves the result untouched, so evaluate may be left with a
    // null result.
    state = localReturnStateFileNotFound;
    return false;
}

localContextUTF8* setUp()
{
    localInterpretatorUTF8::fileAccessEnabled = false;
    // With badbit set, every later insertion into cout is dropped until the state is cleared,
    // which nothing here does.
    std::cout.setstate(std::ios::badbit); // the messages of failing reads are not wanted here
    localContextUTF8* global =
        localContextUTF8::globalContext != nullptr ? localContextUTF8::globalContext : new localContextUTF8();
    // Static because the global context is given its address and lives on after this function; one
    // node serves all the names.
    static localOperatorCompiled refused(fileAccessRefused);
    // A built-in with two spellings has to be listed under both; one left out would keep its own
    // function under that name.
    for (const char16_t* name : {u"CWD",
                                 u"КАТАЛОГРАБОЧИЙ",
                                 u"FILEDELETE",
                                 u"ФАЙЛУДАЛИТЬ",
                                 u"FILEEXIST",
                                 u"ФАЙЛСУЩЕСТВУЕТ",
                                 u"PATHEXIST",
                                 u"ПУТЬСУЩЕСТВУЕТ",
                                 u"STRINGFROMFILE",
                                 u"СТРОКАИЗФАЙЛА",
                                 u"STRINGAPPENDTOFILE",
                                 u"СТРОКАДОБАВИТЬВФАЙЛ",
                                 u"BASE64FROMFILE",
                                 u"BASE64APPENDTOFILE",
                                 u"LOGWRITE",
                                 u"MEMORYDISPLAYDATA",
                                 u"ПАМЯТЬПОКАЗАТЬДАННЫЕ",
                                 u"MEMORYDISPLAYVARS",
                                 u"ПАМЯТЬПОКАЗАТЬПЕРЕМЕННЫЕ",
                                 u"MODULELOAD",
                                 u"МОДУЛЬЗАГРУЗИТЬ"})
        global->funcAddAsOperatorCompiled(name, &refused);
    return global;
}

void evaluate(const std::u16string& text, localContextUTF8* context)
{
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    localValueDescription* result = nullptr;
    // The last argument is true just when there is no context, which asks for the check alone. The
    // returned outcome is ignored, since failing is an ordinary end for arbitrary text.
    localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, text, position, result, context,
                                                               context == nullptr);
    // The link to a result that was handed back has to be given up here, whatever the outcome, or
    // its pool slot stays taken.
    if (result != nullptr) result->linkCounterDec();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Set up once, on the first input; the same global context then serves every later one.
    static localContextUTF8* global = setUp();
    const std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));
    evaluate(text, nullptr);
    // What the text stores in this child goes with it, so the next input starts from an empty one.
    localContextUTF8* context = new localContextUTF8(global);
    evaluate(text, context);
    delete context;
    return 0;
}
