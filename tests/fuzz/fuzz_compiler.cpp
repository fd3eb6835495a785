// Fuzz target: arbitrary program text compiled and run as textExec does, with file access
// and operating-system commands off, output discarded, and a budget of nodes and text size.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "platform/launcher.h"
#include "values/localValueDescription.h"

namespace {

class nullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

const unsigned int nodeBudget = 5000; // endless loops end here
const size_t stringBudget = 1u << 16; // and so does text that keeps doubling
unsigned int nodesRun = 0;

bool textTooLong(localContextUTF8* context)
{
    for (localContextUTF8* c = context; c != nullptr && c != c->parent; c = c->parent)
        for (const localVariableDescription& v : c->variables)
            if (v.value->wStr.size() > stringBudget) return true;
    return false;
}

// Runs every node through the standard hook until the budget is spent (then state 16).
bool budgetHook(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (++nodesRun > nodeBudget || textTooLong(context)) {
        state = localReturnStateCodeError;
        return false;
    }
    return localOperatorCompiled::execute(state, context, node, arguments, result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nullBuffer discard;
    static bool ready = false;
    if (!ready) {
        localInterpretatorUTF8::fileAccessEnabled = false;
        localLauncher::hookSet([](const std::vector<std::string>&) { return true; });
        std::cout.rdbuf(&discard);
        if (localContextUTF8::globalContext == nullptr)
            new localContextUTF8(); // the global context, kept for every run
        ready = true;
    }
    std::u16string text =
        localString::stdStringMultibyteToStdWstring(std::string(reinterpret_cast<const char*>(data), size));

    // the steps of textExec, with the budget hook on the root
    std::unique_ptr<localContextUTF8> context(new localContextUTF8(localContextUTF8::globalContext));
    size_t bodiesBefore = localOperatorCompiled::functionBodyCount();
    std::unique_ptr<localOperatorCompiled> root(new localOperatorCompiled(budgetHook));
    localOperatorCompiled* rootPointer = root.get();
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    bool runnable =
        localInterpretatorUTF8::textCompile(state, text, position, rootPointer) && state == localReturnStateOk;
    if (runnable) {
        nodesRun = 0;
        std::vector<localValueDescription*> arguments;
        localValueDescription* result = nullptr;
        root->executeFunction(state, context.get(), root.get(), &arguments, result);
        if (result) result->linkCounterDec();
    }
    context.reset(); // the only holder of the functions the run loaded
    localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
    // the plain entry point with its error report, on text that does not compile (so never runs)
    if (!runnable) {
        localContextUTF8 scratch(localContextUTF8::globalContext);
        localReturnStateType execState = localReturnStateOk;
        localInterpretatorUTF8::textExec(execState, text, &scratch);
    }
    return 0;
}
