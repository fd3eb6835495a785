// Fuzz target: arbitrary text through the plain JSON reader and the reader of flat JSON
// objects into value tables; every slot, list and table either takes must be free again afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "fuzzPoolMark.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool ready = false;
    if (!ready) {
        localInterpretatorUTF8::fileAccessEnabled = false;
        std::cout.setstate(std::ios::badbit); // the readers' error lines are not wanted here
        if (localContextUTF8::globalContext == nullptr) new localContextUTF8();
        ready = true;
    }
    const std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));
    const poolMark before;

    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    localValueDescription* tree = nullptr;
    if (localInterpretatorUTF8::scanStringParseJson(state, text, position, tree) && position > text.size())
        std::abort();                  // success leaves the position inside or right after the text
    if (tree == nullptr) std::abort(); // the result is handed back also after a failure
    tree->linkCounterDec();

    localValueDescription* table = localMemoryManager::getUnusedValueValueDescription();
    table->setVal(new localValueTable, localValueTable::getClassDeclaration());
    position = 0;
    localInterpretatorUTF8::scanStringGetValueTableFromJson(state, text, position, table);
    table->linkCounterDec();

    if (!(poolMark() == before)) std::abort(); // a slot, list or table was not released
    return 0;
}
