// Helpers of the compiler, executor, shell and display tests: capturing standard output,
// masking what varies between runs (addresses, source line numbers), running programs.
#pragma once
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "base/localString.h"
#include "engine/check/localCheck.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"

namespace shellTest {

// Standard output goes into `text` while the capture lives.
class coutCapture {
public:
    coutCapture() : old(std::cout.rdbuf(text.rdbuf())) {}
    ~coutCapture() { std::cout.rdbuf(old); }
    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* old;
};

// Source line numbers and addresses vary; they read " line: N" and "0xADDR".
inline std::string masked(const std::string& text)
{
    static const std::regex line(" line: [0-9]+");
    static const std::regex address("\\b0x[0-9a-fA-F]+"); // a temporary name may hold "v0x5"
    return std::regex_replace(std::regex_replace(text, line, " line: N"), address, "0xADDR");
}

inline std::u16string w(const std::string& utf8) { return localString::stdStringMultibyteToStdWstring(utf8); }

// A fresh context for one case: a child of the global context, which it creates first.
inline std::unique_ptr<localContextUTF8> contextNew()
{
    if (localContextUTF8::globalContext == nullptr)
        new localContextUTF8(); // the process's global context, kept to the end
    return std::unique_ptr<localContextUTF8>(new localContextUTF8(localContextUTF8::globalContext));
}

struct runOutcome {
    bool ok;
    localReturnStateType state;
    std::string output; // masked
};

// With LOCAL_CHECK_FIRST set, every program is checked (localCheck.h) before it runs, what the
// check writes counted as the run's output: the suite run so shows that a check changes nothing.
inline void checkFirstWhenAsked(const std::string& program)
{
    static const bool asked = std::getenv("LOCAL_CHECK_FIRST") != nullptr;
    if (asked) localCheck::programCheck(w(program), "");
}

// Runs a program with textExec (or textLoad) in the context, capturing what it prints.
inline runOutcome programRun(const std::string& program, localContextUTF8* context, bool load = false)
{
    localReturnStateType state = localReturnStateOk;
    bool ok;
    std::string output;
    {
        coutCapture capture;
        checkFirstWhenAsked(program);
        ok = load ? localInterpretatorUTF8::textLoad(state, w(program), context)
                  : localInterpretatorUTF8::textExec(state, w(program), context);
        output = capture.str();
    }
    return {ok, state, masked(output)};
}

// Runs one statement in execute mode (or check mode with a null context).
inline runOutcome statementRun(const std::string& statement, localContextUTF8* context,
                               unsigned int* position = nullptr)
{
    localReturnStateType state = localReturnStateOk;
    unsigned int start = 0;
    unsigned int& at = position ? *position : start;
    bool ok;
    std::string output;
    {
        coutCapture capture;
        ok = localInterpretatorUTF8::scanStringGetOperatorAndExec(state, w(statement), at, context, context == nullptr);
        output = capture.str();
    }
    return {ok, state, masked(output)};
}

inline std::string stateText(localReturnStateType state)
{
    return localString::wstringToStdStringMultibyte(localString::returnStateAsString(state));
}

// Runs the work on a new thread with a stack of exactly the given size (its own memory, so
// no larger stack that the C library keeps for reuse stands in) and waits for it.
inline void smallStackRun(std::size_t stackSize, const std::function<void()>& work)
{
    std::unique_ptr<void, void (*)(void*)> stack(std::aligned_alloc(4096, stackSize), std::free);
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstack(&attributes, stack.get(), stackSize), 0);
    pthread_t thread;
    auto start = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace shellTest
