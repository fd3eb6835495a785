// Helpers for the evaluator and built-in tests: evaluate a text in a context and show the
// outcome as one comparable string ("5", "\"ab\"", "TRUE", "<VALUELIST>", "state 50").
#pragma once
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include <gtest/gtest.h>
#include <string>

namespace expressionTest {

inline std::string show(const localValueDescription& v)
{
    switch (v.type) {
    case localValueDescription::typeNumber: return u8(localString::doubleToStdWString(v.num));
    case localValueDescription::typeString: return "\"" + u8(v.wStr) + "\"";
    case localValueDescription::typeBoolean: return v.num != 0 ? "TRUE" : "FALSE";
    default: return "<" + (v.objectClass != nullptr ? u8(v.objectClass->nameLat) : std::string("?")) + ">";
    }
}

struct outcome {
    bool ok = false;
    localReturnStateType state = localReturnStateOk;
    std::string shown;     // the value, or "state N"
    unsigned position = 0; // where reading stopped
    std::string printed;   // standard output meanwhile
};

// Evaluates the whole expression text from position 0 (check mode when context is null).
inline outcome evaluate(const std::string& text, localContextUTF8* context, bool onlyCheck = false)
{
    outcome o;
    const std::u16string wide = u16(text);
    localValueDescription* result = nullptr;
    testing::internal::CaptureStdout();
    o.ok = localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(o.state, wide, o.position, result, context,
                                                                      onlyCheck);
    o.printed = testing::internal::GetCapturedStdout();
    o.shown = o.ok ? show(*result) : "state " + std::to_string(static_cast<int>(o.state));
    if (result != nullptr) result->linkCounterDec();
    return o;
}

// The global context, made once for the test process.
inline localContextUTF8* global()
{
    if (localContextUTF8::globalContext == nullptr) new localContextUTF8();
    return localContextUTF8::globalContext;
}

// Sets name in context to a copy of the value of text evaluated there.
inline void assign(localContextUTF8* context, const std::u16string& name, const std::string& text)
{
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    localValueDescription* result = nullptr;
    ASSERT_TRUE(
        localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, u16(text), position, result, context, false))
        << text;
    context->varSetValue(name, result);
    result->linkCounterDec();
}

// A new object of a registered class.
inline localValueDescription objectCreate(localContextUTF8* context, const std::u16string& className)
{
    localValueDescription v;
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    EXPECT_TRUE(context->createObj(state, className, result));
    v.setVal(result);
    result->linkCounterDec();
    return v;
}

} // namespace expressionTest
