// Fuzz target: arbitrary text through a table document's FROMJSON, file access off. A text
// that is refused leaves the sheet as it was; one that is read writes a text that reads
// back to the same text; the direct reader and the parse tree read it alike; no pool slot
// or list stays taken.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "fuzzPoolMark.h"
#include "qt/fuzzQtStart.h"
#include "tableDocument/localSxl.h"
#include "tableDocument/localSxlCells.h"
#include "tableDocument/localTableDocumentInstall.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

localValueDescription* document = nullptr; // the TABLEDOCUMENT value every input goes to

// A method of the document with at most one string argument; the result's text, or false.
bool call(const std::u16string& name, const std::u16string* text, std::u16string& out, bool& flag)
{
    localValueDescription* argument = localMemoryManager::getUnusedValueValueDescription();
    std::vector<localValueDescription*> args;
    if (text != nullptr) {
        argument->setValString(*text);
        args.push_back(argument);
    }
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    const bool ok = document->methodExec(state, localContextUTF8::globalContext, name, &args, result);
    out = result->type == localValueDescription::typeString ? result->wStr : std::u16string();
    flag = result->num != 0;
    result->linkCounterDec();
    argument->linkCounterDec();
    return ok;
}

std::u16string toJson()
{
    std::u16string text;
    bool unused = false;
    if (!call(u"TOJSON", nullptr, text, unused)) std::abort();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzQtStart(argc, argv, localTableDocumentInstall);
    localReturnStateType state = localReturnStateOk;
    if (!localContextUTF8::globalContext->createObj(state, u"TABLEDOCUMENT", document)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));
    const poolMark before;
    const std::u16string old = toJson();
    std::u16string unused;
    bool read = false;
    if (!call(u"FROMJSON", &text, unused, read)) std::abort(); // failures are a false result
    const std::u16string written = toJson();
    if (!read && written != old) std::abort(); // refused: unchanged
    if (read) {
        if (!call(u"FROMJSON", &written, unused, read) || !read) std::abort();
        if (toJson() != written) std::abort(); // what was written reads back to itself
    }
    localSxlCells direct, general;
    const bool directRead = direct.fromJson(text);
    localSxlCells::directReading = false;
    const bool generalRead = general.fromJson(text);
    localSxlCells::directReading = true;
    if (directRead != generalRead || direct.toJson() != general.toJson()) std::abort();
    if (!(poolMark() == before)) std::abort();
    return 0;
}
