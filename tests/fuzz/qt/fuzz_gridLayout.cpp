// Fuzz target: arbitrary text as the stored layout of a value-table grid. A text that
// does not parse keeps the layout; one that parses gives a layout text that rebuilds to
// itself; nothing stays taken in the pool once the grid and its context are gone.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "fuzzPoolMark.h"
#include "qt/fuzzQtStart.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzQtStart(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));
    const poolMark before;
    {
        localContextUTF8 context(localContextUTF8::globalContext);
        localVclTestWidgetValueTable200617 grid(&context);
        grid.columnAdd(QStringLiteral("kept"), 40, 1);
        const std::u16string old = grid.layoutAsJsonText();
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        localValueDescription* tree = nullptr;
        const bool parses = localInterpretatorUTF8::scanStringParseJson(state, text, position, tree);
        if (tree != nullptr) tree->linkCounterDec();
        grid.layoutReconfigureByJson(text);
        const std::u16string written = grid.layoutAsJsonText();
        if (!parses && written != old) std::abort(); // kept
        if (parses) {
            grid.layoutReconfigureByJson(written);
            if (grid.layoutAsJsonText() != written) std::abort(); // rebuilds to itself
        }
    }
    if (!(poolMark() == before)) std::abort();
    return 0;
}
