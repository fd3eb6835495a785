// Helpers of the JSON and built-in tests: the global context, a readable dump of parsed
// trees, deep comparison of values, and parsing with the pool checked for leaks.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"

namespace jsonTest {

// The global context of the test process, made on first use.
inline localContextUTF8* globalContext()
{
    if (!localContextUTF8::globalContext)
        new localContextUTF8(); // becomes the global context, lives as long as the process
    return localContextUTF8::globalContext;
}

// value := n<number> | "<text>" | b1 | b0 | [presentation=value,...] | o<class>
inline std::string dump(const localValueDescription& v)
{
    switch (v.type) {
    case localValueDescription::typeNumber: return "n" + u8(localString::doubleToStdWString(v.num));
    case localValueDescription::typeString: return "\"" + u8(v.wStr) + "\"";
    case localValueDescription::typeBoolean: return v.num != 0 ? "b1" : "b0";
    default: break;
    }
    localValueList* list = v.valueListGet();
    if (!list) return "o" + (v.objectClass ? u8(v.objectClass->nameLat) : std::string("?"));
    std::string s = "[";
    for (unsigned n = 1; n <= list->size(); ++n) {
        if (n > 1) s += ",";
        s += u8(list->valueGetPresentation(n)) + "=" + dump(*list->valueGetAsPointer(n));
    }
    return s + "]";
}

struct parseOutcome {
    bool ok = false;
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    std::string tree;    // dump of what was built, also after a failure
    std::string printed; // standard output of the call
};

// Parses text from 0; checks that the result is handed back and that releasing it frees
// every slot the parse took.
inline parseOutcome parse(const std::u16string& text)
{
    parseOutcome out;
    const size_t usedBefore = localMemoryManager::slotsUsedCount();
    localValueDescription* result = nullptr;
    testing::internal::CaptureStdout();
    out.ok = localInterpretatorUTF8::scanStringParseJson(out.state, text, out.position, result);
    out.printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(result, nullptr);
    if (result) {
        out.tree = dump(*result);
        result->linkCounterDec();
    }
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), usedBefore) << u8(text);
    return out;
}

} // namespace jsonTest
