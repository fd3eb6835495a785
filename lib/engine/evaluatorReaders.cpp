// Evaluator, the public readers: scanStringGet...AndEvaluete read from a position of a text
// and compute what they read into a new pool value.
#include "engine/evaluatorPrivate.h"

#include <memory>

#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

using namespace localEvaluator;

namespace localEvaluator {

// Check mode lets a null context through, and the computing functions then receive it as it is.
void contextCheck(localContextUTF8* context, bool onlyCheck, const char16_t* reader)
{
    if (context == nullptr && !onlyCheck)
        localStd::exit_FAILURE(std::u16string(u"localInterpretatorUTF8::") + reader +
                               u"() context may be NULL only in onlyCheck!");
}

// The reader's name is put together only when result is not null, so the normal path builds no
// string.
void resultNullCheck(localValueDescription* result, const char16_t* reader)
{
    if (result != nullptr)
        localMemoryManager::resultNullCheck(result, std::u16string(u"localInterpretatorUTF8::") + reader);
}

// Does not set position itself: run holds it by reference, so any move comes from
// expressionCompute. Both checks come before the computation, so a wrong call stops before
// anything is evaluated.
bool resultCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                   const localExpressionParsed& parsed, localValueDescription*& result, localContextUTF8* context,
                   bool onlyCheck)
{
    const char16_t* reader = u"scanStringGetExpressionAndEvaluete";
    resultNullCheck(result, reader);
    contextCheck(context, onlyCheck, reader);
    // Computing into a local first means a failure returns with result still null and no pool
    // value taken for it.
    localValueTemporary value;
    computeRun run{state, text, position, context};
    if (!localEvaluator::expressionCompute(run, parsed, value, onlyCheck)) return false;
    result = localMemoryManager::getUnusedValueValueDescription();
    *result = std::move(value);
    return true;
}

} // namespace localEvaluator

bool localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                                unsigned int& position, localValueDescription*& result,
                                                                localContextUTF8* context, bool onlyCheck)
{
    resultNullCheck(result, u"scanStringGetExpressionAndEvaluete");
    localExpressionParsed parsed;
    // Reading advances a copy. The caller's position still stands at the start when the
    // computation begins.
    unsigned int readPosition = position;
    // The returned flag is not needed here: an error met while reading is kept in parsed and
    // reported when the form is computed.
    localEvaluator::expressionRead(text, readPosition, parsed);
    return resultCompute(state, text, position, parsed, result, context, onlyCheck);
}

bool localInterpretatorUTF8::scanStringGetOperandAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                             unsigned int& position, localValueDescription*& result,
                                                             localContextUTF8* context, bool onlyCheck)
{
    const char16_t* reader = u"scanStringGetOperandAndEvaluete";
    resultNullCheck(result, reader);
    contextCheck(context, onlyCheck, reader);
    localOperandParsed parsed;
    unsigned int readPosition = position;
    {
        // Counts one nesting level for the read alone; the block ends before operandCompute, so
        // the level is given back by then.
        depthGuard guard;
        operandRead(text, readPosition, parsed);
    }
    localValueTemporary value;
    computeRun run{state, text, position, context};
    if (!operandCompute(run, parsed, value, onlyCheck)) return false;
    // Reached only on success. After a failure, position is whatever operandCompute left in it
    // through run.
    position = parsed.positionEnd;
    result = localMemoryManager::getUnusedValueValueDescription();
    result->setVal(&value);
    return true;
}

bool localInterpretatorUTF8::scanStringGetNameTokenAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                               unsigned int& position, localValueDescription*& result,
                                                               localContextUTF8* context, bool onlyCheck)
{
    const char16_t* reader = u"scanStringGetNameTokenAndEvaluete";
    resultNullCheck(result, reader);
    contextCheck(context, onlyCheck, reader);
    localNameChainParsed parsed;
    unsigned int readPosition = position;
    {
        depthGuard guard;
        chainRead(text, readPosition, parsed);
    }
    // Taken before the computation, so a failed chain returns false with result already pointing
    // at this pool value. The caller must reset the pointer before passing it to a reader again,
    // since a non-null result on entry is a fatal stop.
    result = localMemoryManager::getUnusedValueValueDescription(); // the reader's slot comes first
    localValueTemporary value;
    computeRun run{state, text, position, context};
    if (!chainCompute(run, parsed, value, onlyCheck)) return false;
    *result = std::move(value);
    // A plain name ends at positionAfterName. For a call, position stays where chainCompute left
    // it through run.
    if (!parsed.call) position = parsed.positionAfterName;
    return true;
}

bool localInterpretatorUTF8::scanStringGetListOfValueDescriptions(localReturnStateType& state,
                                                                  const std::u16string& text, unsigned int& position,
                                                                  std::vector<localValueDescription*>* result,
                                                                  localContextUTF8* context, bool onlyCheck)
{
    // Drops only the pointers; the values they point to are not released here. result itself must
    // not be null.
    result->clear();
    localNameChainParsed parsed;
    unsigned int readPosition = position;
    {
        depthGuard guard;
        argumentsRead(text, readPosition, parsed);
    }
    computeRun run{state, text, position, context};
    // Arguments are computed from left to right and stored one by one. If the second of three
    // fails, the function returns false and result keeps the first value.
    for (const localExpressionParsed& argument : parsed.arguments) {
        localValueTemporary value;
        if (!localEvaluator::expressionCompute(run, argument, value, onlyCheck)) return false;
        result->push_back(localMemoryManager::getUnusedValueValueDescription());
        result->back()->setVal(&value);
    }
    // Reported only after the arguments read before the error are computed, so a failure in one of
    // those is reported instead of it.
    if (parsed.listError) return run.fail(*parsed.listError);
    // The closing bracket, where there is one, is left for the caller to step over.
    position = parsed.positionClose;
    return true;
}
