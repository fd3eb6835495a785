// Helpers of the built-in tests: a fresh child of the global context per test, tables
// of (call, what it gives) run through the evaluator, and direct calls with any values.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_expressionsSupport.h"

namespace builtinsTest {

// A failure as the tables write it: "state N".
inline std::string state(localReturnStateType s) { return "state " + std::to_string(static_cast<int>(s)); }

struct callCase {
    std::string call;
    std::string shown; // the value as expressionTest::show writes it, or "state N"
};

class Builtins : public testing::Test {
protected:
    std::unique_ptr<localContextUTF8> context{new localContextUTF8(expressionTest::global())};

    expressionTest::outcome run(const std::string& text) { return expressionTest::evaluate(text, context.get()); }

    void expectAll(const std::vector<callCase>& cases)
    {
        for (const callCase& c : cases) {
            const expressionTest::outcome o = run(c.call);
            EXPECT_EQ(o.shown, c.shown) << c.call << "\n" << o.printed;
        }
    }

    // Calls a built-in by name with the given values, as a plain call does.
    expressionTest::outcome call(const std::u16string& name, std::vector<localValueDescription> values)
    {
        expressionTest::outcome o;
        std::vector<localValueDescription*> args;
        for (localValueDescription& v : values) args.push_back(&v);
        localValueDescription* result = nullptr;
        testing::internal::CaptureStdout();
        o.ok = context->funcExecByNameInUpperCase(o.state, name, &args, result);
        o.printed = testing::internal::GetCapturedStdout();
        o.shown = o.ok ? expressionTest::show(*result) : state(o.state);
        if (result) result->linkCounterDec();
        return o;
    }
};

inline localValueDescription number(double d)
{
    localValueDescription v;
    v.setVal(d);
    return v;
}

inline localValueDescription text(const std::u16string& s)
{
    localValueDescription v;
    v.setValString(s);
    return v;
}

} // namespace builtinsTest
