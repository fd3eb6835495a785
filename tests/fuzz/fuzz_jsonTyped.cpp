// Fuzz target: arbitrary text read as the typed JSON form of a value. A value that is
// rebuilt must survive its own round trip (written, read and rebuilt again) unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "fuzzPoolMark.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

namespace {

localContextUTF8* context = nullptr;

// A comparable text of a value: kinds, numbers, texts and list elements in order; false
// when a number is not finite (such numbers have no typed text that reads back).
bool dump(const localValueDescription& v, std::u16string& out)
{
    switch (v.type) {
    case localValueDescription::typeNumber:
        out += u"n" + localString::doubleToStdWString(v.num);
        return std::isfinite(v.num);
    case localValueDescription::typeString:
        out += u"s" + localString::doubleToStdWString(v.wStr.size()) + u":" + v.wStr;
        return true;
    case localValueDescription::typeBoolean: out += v.num != 0 ? u"b1" : u"b0"; return true;
    default: break;
    }
    localValueList* list = v.valueListGet();
    if (!list) {
        out += u"o";
        return true;
    }
    out += u"[";
    for (unsigned n = 1; n <= list->size(); ++n) {
        const std::u16string p = list->valueGetPresentation(n);
        out += localString::doubleToStdWString(p.size()) + u":" + p + u"=";
        if (!dump(*list->valueGetAsPointer(n), out)) return false;
    }
    out += u"]";
    return true;
}

// Parses and rebuilds; the rebuilt value is copied into value when both steps succeed.
bool rebuild(const std::u16string& text, localValueDescription& value)
{
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    localValueDescription* tree = nullptr;
    bool ok = localInterpretatorUTF8::scanStringParseJson(state, text, position, tree);
    localValueDescription* restored = nullptr;
    if (ok) ok = localValueDescription::fromJsonValueList(state, context, tree->valueListGet(), restored);
    if (ok) value.setVal(restored);
    if (restored) restored->linkCounterDec();
    if (tree) tree->linkCounterDec();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (context == nullptr) {
        localInterpretatorUTF8::fileAccessEnabled = false;
        std::cout.setstate(std::ios::badbit);
        context = localContextUTF8::globalContext != nullptr ? localContextUTF8::globalContext : new localContextUTF8();
    }
    const std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));
    const poolMark before;
    {
        localValueDescription first;
        std::u16string before;
        if (rebuild(text, first) && dump(first, before)) {
            localReturnStateType state = localReturnStateOk;
            std::u16string written;
            if (first.toJson(state, written)) { // refused only past the writer's nesting limit
                localValueDescription second;
                std::u16string after;
                if (!rebuild(written, second) || !dump(second, after) || after != before) std::abort();
            }
        }
    }
    if (!(poolMark() == before)) std::abort(); // a slot, list or table was not released
    return 0;
}
