// The storage of script calls' contexts, inline: taking kept storage for a call, binding the
// parameters of the body it was last bound to, and ending a call that made nothing but its
// parameters. Included by localContextUTF8.cpp and the executor.
#pragma once
#include "base/localInline.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "values/localValueDescription.h"

// Binds parameter i to a copy of argument i.
struct argumentsCopied {
    const std::vector<localValueDescription*>& arguments;
    void operator()(std::size_t i, localValueDescription& stored) const { stored.setVal(arguments[i]); }
};

inline void localContextUTF8::callStart(localContextUTF8* parentGiven)
{
    lifeEnded = false;
    ++counterStaticTotal;
    parent = parentGiven != nullptr ? parentGiven : globalContext;
    outputHook = consoleOut; // variablesGeneration is bumped as the variables are set
    functionsNearestFound = parent->functionsNearest(); // this one has no functions yet
    functionsNearestGeneration = functionsGeneration;
}

template <class Bind> inline void localContextUTF8::parametersBindNamed(std::size_t count, Bind bind)
{
    localExpression::variablesChanging();
    ++variablesGeneration;
    if (variables.size() != count) variables.resize(count); // drops the variables made after them
    localVariableDescription* variable = variables.data();
    for (std::size_t i = 0; i < count; ++i) {
        localValueDescription* stored = parameterValues[i].get(); // number 0 since its last call ended
        stored->linkCounter = 1;
        variable[i].value = stored;
        bind(i, *stored);
    }
    variablesShape = shapeBound;
}

LOCAL_INLINE_ALWAYS void localContextUTF8::parametersLetGo(std::size_t count)
{
    localVariableDescription* variable = variables.data();
    for (std::size_t i = 0; i < count; ++i) {
        localValueDescription* value = variable[i].value;
        if (value != parameterValues[i].get()) { // a parameter's own value, off the pool, or else a slot
            variableLetGo(value);
            continue;
        }
        if (value->linkCounter == 1 && value->type != localValueDescription::typeObject) {
            value->type = localValueDescription::typeNumber; // what the release below leaves
            value->num = 0;
            value->linkCounter = 0;
        } else {
            variableLetGo(value);
        }
        if (value->wStr.capacity() > 1024 || value->wStr.shared()) value->wStr.reset(); // a long or shared text is not kept
    }
}

LOCAL_INLINE_ALWAYS void localContextUTF8::spareKeep()
{
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    functionIndexCount = 0;
    handle = 0;
    caseSensitive = false;
    parent = nullptr;
    functionsNearestGeneration = 0;
    spares().push_back(this);
#endif
}

template <class Bind>
inline localContextUTF8* localContextUTF8::callContextKeptBound(localContextUTF8* parent,
                                                                const std::vector<argDeclaration>& parameters,
                                                                Bind bind)
{
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    std::vector<localContextUTF8*>& kept = spares();
    if (!kept.empty() && globalContext != nullptr) {
        localContextUTF8* context = kept.back();
        const std::size_t count = parameters.size();
        if (context->parametersBound == &parameters && context->shapeBound != nullptr &&
            context->variables.size() >= count && context->parameterValues.size() >= count) {
            kept.pop_back();
            context->callStart(parent);
            context->parametersBindNamed(count, bind);
            return context;
        }
    }
#else
    (void)parent;
    (void)parameters;
    (void)bind;
#endif
    return nullptr;
}

inline localContextUTF8* localContextUTF8::callContextOfBodyQuick(localContextUTF8* parent,
                                                                  const std::vector<argDeclaration>& parameters,
                                                                  const std::vector<localValueDescription*>& arguments)
{
    localContextUTF8* context = callContextKeptBound(parent, parameters, argumentsCopied{arguments});
    return context != nullptr ? context : callContextOfBody(parent, parameters, arguments);
}

inline void localContextUTF8::callContextEndQuick(localContextUTF8* context)
{
#ifndef LOCAL_CALL_CONTEXTS_FRESH
    const std::size_t count = context->variables.size();
    if (count <= context->parameterValues.size() && context->handle == 0 && context->functions.empty() &&
        context->classRegistry.empty() && context->functionIndex.empty() && spares().size() < spareContextsKept) {
        localExpression::variablesChanging(); // lifeEnd for what such a context holds
        ++variablesGeneration;
        context->parametersLetGo(count);
        --counterStaticTotal;
        context->variablesShape = nullptr;
        context->lifeEnded = true;
        context->spareKeep();
        return;
    }
#endif
    callContextEnd(context);
}
