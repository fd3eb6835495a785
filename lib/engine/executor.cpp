// Executor: runs a compiled tree node by node through each node's execute hook, and the
// entry points textExec (compile and run a program) and textLoad (a module that returns 1).
// States 55 (BREAK) and 57 (RETURN) travel up to their loop or function; 5 (QUIT) to the top.
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "base/localInline.h"
#include "base/localStackBudget.h"
#include "engine/evaluatorPrivate.h"
#include "engine/executorPrivate.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "engine/localScriptCall.h"
#include "engine/localValueTemporary.h"
#include "engine/machine/localMachine.h"
#include "engine/operatorRules.h"
#include "values/localMemoryManager.h"
#include "values/localUiHooks.h"
#include "values/localValueDescription.h"

unsigned int localRunLimits::executeDepthLimit = 100000;

namespace localExecutor {

bool nodeRefused(localReturnStateType& state)
{
    if (!localRunLimits::executeRoom(executeDepthOf()))
        interpretatorLineWrite(u"Превышен предел вложенности исполнения: " +
                                   localString::doubleToStdWString(executeDepthLimit),
                               "execute", __LINE__);
    else
        interpretatorLineWrite(localStackBudget::exceededText(), "execute", __LINE__);
    state = localReturnStateCodeError;
    return false;
}

bool interruptTaken(localReturnStateType& state)
{
    if (!localInterrupt::pendingServe()) return false;
    state = localReturnStateInterrupted;
    interpretatorLineWrite(localString::returnStateAsString(state), "execute", __LINE__);
    return true;
}

bool callDepthRefused(localReturnStateType& state)
{
    interpretatorLineWrite(u"Превышен предел глубины вызова функций: " +
                               localString::doubleToStdWString(localOperatorCompiled::callDepthLimit),
                           "execute", __LINE__);
    state = localReturnStateCodeError;
    return false;
}

void evaluationErrorWrite(localReturnStateType state, const localOperatorCompiled* node)
{
    interpretatorLineWrite(u"");
    interpretatorLineWrite(u">> " + node->name + u"=" + node->expression + u"; ", "execute", __LINE__);
    interpretatorLineWrite(u"ERROR!!! " + localString::returnStateAsString(state), "execute", __LINE__);
}

} // namespace localExecutor

using namespace localExecutor;

namespace {

// Evaluates the node's expression in the context into `value`: its kept form (the one given,
// or the node's) with the fast paths, its text read again without them.
bool expressionEvaluate(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                        localValueDescription*& value, const localExpressionCompiled* kept = nullptr)
{
    if (!localExpression::fastPathsOn()) {
        std::u16string text = node->expression + u";";
        unsigned int position = 0;
        return localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, text, position, value, context, false);
    }
    std::shared_ptr<const localExpressionCompiled> transient;
    return localExpression::expressionEvaluate(state, kept != nullptr ? *kept : node->expressionCompiledGet(transient),
                                               value, context, false);
}

// Evaluates the node's expression into target (a value holding no object), written only on
// success.
bool expressionEvaluateInto(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                            localValueDescription& target, const localExpressionCompiled* kept = nullptr)
{
    unsigned int position = 0;
    if (!localExpression::fastPathsOn()) { // read again, as scanStringGetExpressionAndEvaluete reads
        const std::u16string text = node->expression + u";";
        localExpressionParsed parsed;
        unsigned int readPosition = 0;
        localExpression::expressionRead(text, readPosition, parsed);
        return localExpression::expressionCompute(state, text, position, parsed, target, context, false);
    }
    std::shared_ptr<const localExpressionCompiled> transient;
    const localExpressionCompiled& compiled = kept != nullptr ? *kept : node->expressionCompiledGet(transient);
    return localExpression::expressionCompute(state, compiled.text, position, compiled.parsed, target, context, false);
}

// Evaluates the node's expression as a condition: holds when its num field is above 0.
bool conditionHolds(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                    bool& holds, const localExpressionCompiled* kept = nullptr)
{
    if (localExpression::fastPathsOn()) {
        std::shared_ptr<const localExpressionCompiled> transient;
        return localExpression::expressionTruth(state, kept != nullptr ? *kept : node->expressionCompiledGet(transient),
                                                context, holds);
    }
    localValueDescription* value = nullptr;
    const bool ok = expressionEvaluate(state, node, context, value);
    if (ok) holds = localEvaluator::truthOf(value->num);
    resultRelease(value);
    return ok;
}

// Runs the children of a block or a loop body in order; stops at a failure, BREAK,
// RETURN or QUIT (true with that state). lastUnused: the last child's result is released
// before anything can read it.
bool childrenRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                 std::vector<localValueDescription*>* arguments, localValueDescription*& result,
                 bool lastUnused = false)
{
    for (const localOperatorCompiled& child : node->children) {
        resultRelease(result);
        child.resultUnused = &child != &node->children.back() || lastUnused;
        if (!child.executeFunction(state, context, &child, arguments, result)) return false;
        if (state == localReturnStateBreak || state == localReturnStateReturn || state == localReturnStateQuit)
            return true;
    }
    return true;
}

bool blockRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
              std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    const localOperatorCompiled* program = node;
    context->functionsLoad(program);
    if (localExpression::fastPathsOn())
        return localMachine::statementsRun(state, context, node, arguments, result, node->resultUnused);
    return childrenRun(state, context, node, arguments, result, node->resultUnused);
}

// A function body: parameters become variables of a new child context holding copies of
// the arguments, set in order by name as varSetValue does, so of a repeated name the first
// variable holds the last such argument. Fewer arguments than parameters: state 31.
bool functionBodyRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                     std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (!localRunLimits::callRoom(callDepthOf())) return callDepthRefused(state);
    size_t given = arguments ? arguments->size() : 0;
    if (given < node->arguments.size()) {
        state = localReturnStateArgCount;
        return false;
    }
    depthGuard call(callDepthOf());
    const localRunLimits::callExpressionDepth expressionOwn;
    callContext local(context);
    for (size_t i = 0; i < node->arguments.size(); ++i) // names upper-cased by the compiler
        local->parameterAdd(node->arguments[i].name, (*arguments)[i]);
    if (!node->functions.empty()) {
        const localOperatorCompiled* program = node;
        local->functionsLoad(program);
    }
    if (localExpression::fastPathsOn())
        return localMachine::statementsRun(state, local.get(), node, arguments, result, false);
    return childrenRun(state, local.get(), node, arguments, result);
}

bool statementRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node)
{
    std::u16string text = node->expression + u";";
    unsigned int position = 0;
    if (localInterpretatorUTF8::scanStringGetOperatorAndExec(state, text, position, context, false)) return true;
    if (state == localReturnStateQuit) return false;
    interpretatorLineWrite(u"=" + node->expression + u"; ", "execute", __LINE__);
    interpretatorLineWrite(localString::returnStateAsString(state), "execute", __LINE__);
    interpretatorLineWrite(u"ERROR!!!", "execute", __LINE__);
    return false;
}

} // namespace

namespace {

// The diagnostic of a failed condition of an IF branch or of a loop (loop).
void conditionErrorWrite(localReturnStateType state, const localOperatorCompiled* node, bool loop)
{
    if (state == localReturnStateQuit) return;
    if (loop)
        interpretatorLineWrite(u"while " + node->expression + u" ERROR!!! " + localString::returnStateAsString(state),
                               "execute", __LINE__);
    else
        evaluationErrorWrite(state, node);
}

// The variable an unread assignment, no declaration, writes.
LOCAL_INLINE_ALWAYS localValueDescription* unreadTargetOf(localContextUTF8* context, const localOperatorCompiled* node,
                                                          localContextUTF8::localVariableCache& variable)
{
    return localEvaluator::variableTargetOf(context, node->name, variable);
}

// An append's outcome past notTaken, as assignmentRun ends it: done, failed with the
// diagnostic, or its value, computed in result, set into the variable (made where there is none).
bool appendOutcomeTake(localReturnStateType state, localContextUTF8* context, const localOperatorCompiled* node,
                       localContextUTF8::localVariableCache& variable, localExpression::localAppendOutcome outcome,
                       localValueDescription* result)
{
    using localExpression::localAppendOutcome;
    if (outcome == localAppendOutcome::appended) return true;
    if (outcome == localAppendOutcome::failed) {
        if (state != localReturnStateQuit) evaluationErrorWrite(state, node);
        return false;
    }
    unreadTargetOf(context, node, variable)->setVal(result);
    return true;
}

} // namespace

bool localExecutor::conditionRun(localReturnStateType& state, localContextUTF8* context,
                                 const localOperatorCompiled* node, bool& holds, bool loop,
                                 const localExpressionCompiled* kept)
{
    if (conditionHolds(state, node, context, holds, kept)) return true;
    conditionErrorWrite(state, node, loop);
    return false;
}

bool localExecutor::conditionComputedRun(localReturnStateType& state, localContextUTF8* context,
                                         const localOperatorCompiled* node, bool& holds, bool loop,
                                         const localExpressionCompiled& kept)
{
    if (localEvaluator::truthComputed(state, kept, context, holds)) return true;
    conditionErrorWrite(state, node, loop);
    return false;
}

bool localExecutor::assignmentComputedRun(localReturnStateType& state, localContextUTF8* context,
                                          const localOperatorCompiled* node, const localExpressionCompiled& kept,
                                          const localMachine::valueCode* code,
                                          localContextUTF8::localVariableCache& variable,
                                          localValueDescription*& result, bool texts)
{
    if (texts && !kept.appendName.empty() && !node->name.empty()) { // name = name + ...: in place where it may be
        using localExpression::localAppendOutcome;
        const localAppendOutcome outcome =
            localExpression::expressionAppend(state, kept, context, node->name, result, code);
        if (outcome != localAppendOutcome::notTaken)
            return appendOutcomeTake(state, context, node, variable, outcome, result);
    }
    bool ok = false;
    if (code == nullptr) { // no steps: the general computation, into a value of its own
        localValueTemporary value;
        ok = localEvaluator::valueComputed(state, kept, context, value);
        if (ok && !node->name.empty()) *unreadTargetOf(context, node, variable) = std::move(value);
    } else { // the steps' value moved from the cell they leave it in
        localEvaluator::valuesFrame frame;
        unsigned int position = 0;
        localEvaluator::computeRun run{state, kept.text, position, context};
        ok = localMachine::valuesRun(run, *code, frame.values);
        if (ok && !node->name.empty()) unreadTargetOf(context, node, variable)->moveSwapping(frame.values.back());
    }
    if (!ok && state != localReturnStateQuit) evaluationErrorWrite(state, node);
    return ok;
}

bool localExecutor::valueComputedRun(localReturnStateType& state, localContextUTF8* context,
                                     const localOperatorCompiled* node, const localExpressionCompiled& kept,
                                     const localMachine::valueCode& code, localValueDescription& value)
{
    unsigned int position = 0;
    localEvaluator::computeRun run{state, kept.text, position, context};
    if (localMachine::valuesInto(run, code, value)) return true;
    if (state != localReturnStateQuit) evaluationErrorWrite(state, node);
    return false;
}

bool localExecutor::declarationComputedRun(localReturnStateType& state, localContextUTF8* context,
                                           const localOperatorCompiled* node, const localExpressionCompiled& kept,
                                           const localMachine::valueCode& code)
{
    localValueTemporary value;
    if (!valueComputedRun(state, context, node, kept, code, value)) return false;
    for (const localVariableDescription& variable : context->variables) // one of the name here already
        if (localString::equal(variable.name, node->name)) {
            state = localReturnStateVarRedeclared;
            return false;
        }
    *context->varCreateInThisContext(node->name, true)->value = std::move(value);
    return true;
}

bool localExecutor::executeOutOfMemory(localReturnStateType& state)
{
    return interpretatorOutOfMemory(state, "execute", __LINE__);
}

bool localExecutor::assignmentRun(localReturnStateType& state, localContextUTF8* context,
                                  const localOperatorCompiled* node, localValueDescription*& result,
                                  const localExpressionCompiled* kept, localContextUTF8::localVariableCache* cache)
{
    using localExpression::localAppendOutcome;
    localAppendOutcome outcome = localAppendOutcome::notTaken;
    std::shared_ptr<const localExpressionCompiled> transient;
    if (kept == nullptr && localExpression::fastPathsOn()) kept = &node->expressionCompiledGet(transient); // read once
    if (node->resultUnused && !node->declaration && !node->name.empty() && localExpression::fastPathsOn()) {
        outcome = localExpression::expressionAppend(state, *kept, context, node->name, result);
        if (outcome == localAppendOutcome::appended) return true;
    }
    // A value nobody reads afterwards is computed outside the pool and moved into the variable.
    localValueTemporary value;
    const bool intoValue = node->resultUnused && outcome == localAppendOutcome::notTaken;
    if (outcome == localAppendOutcome::failed ||
        (outcome == localAppendOutcome::notTaken &&
         !(intoValue ? expressionEvaluateInto(state, node, context, value, kept)
                     : expressionEvaluate(state, node, context, result, kept)))) {
        if (state != localReturnStateQuit) evaluationErrorWrite(state, node);
        return false;
    }
    if (node->name.empty()) return true;
    if (intoValue && !node->declaration && cache != nullptr) // the variable as the caller found it last
        if (localValueDescription* target = context->varValueGetCached(node->name, node->name, *cache)) {
            *target = std::move(value);
            return true;
        }
    localContextUTF8* found = nullptr;
    localVariableDescription* variable = context->varGetPointerOrNullByVarName(node->name, node->name, found);
    if (node->declaration || variable == nullptr) {
        if (variable != nullptr && found == context) {
            state = localReturnStateVarRedeclared;
            return false;
        }
        variable = context->varCreateInThisContext(node->name, true);
    }
    if (intoValue)
        *variable->value = std::move(value);
    else
        variable->value->setVal(result);
    return true;
}

namespace {

// The truth of a condition: its num field greater than 0.
bool conditionEvaluate(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                       bool& holds)
{
    return conditionRun(state, context, node, holds, false);
}

bool conditionalRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                    std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    for (const localOperatorCompiled& branch : node->children) {
        bool holds = true;
        if (!branch.expression.empty() && !conditionEvaluate(state, context, &branch, holds)) return false;
        if (holds) {
            branch.resultUnused = node->resultUnused;
            return branch.executeFunction(state, context, &branch, arguments, result);
        }
    }
    return true;
}

bool printRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node)
{
    localValueDescription* value = nullptr;
    bool ok = expressionEvaluate(state, node, context, value);
    if (ok) interpretatorLineWrite(value->toString());
    resultRelease(value);
    if (!ok && state != localReturnStateQuit)
        interpretatorLineWrite(node->expression + u" " + localString::returnStateAsString(state), "execute", __LINE__);
    return ok;
}

// RETURN's end, its value computed (ok) or not: its state, or the line a failure writes.
bool returnEnd(localReturnStateType& state, const localOperatorCompiled* node, bool ok)
{
    if (ok)
        state = localReturnStateReturn;
    else if (state != localReturnStateQuit)
        interpretatorLineWrite(node->expression, "execute", __LINE__);
    return ok;
}

// RETURN: the value goes to the running call's frame, or (in a program, or a body run through
// another hook) into the result, handing over the slot it was computed in.
bool returnRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
               localValueDescription*& result)
{
    resultRelease(result);
    localScriptCall::returnFrame* frame = localScriptCall::frameCurrent();
    bool ok = false;
    if (frame != nullptr && !frame->returned) {
        ok = expressionEvaluateInto(state, node, context, *frame->target);
        frame->returned = ok;
    } else {
        ok = expressionEvaluate(state, node, context, result);
    }
    return returnEnd(state, node, ok);
}

bool loopRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
             std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    // The last child's result is held while the condition runs: unread unless the condition calls.
    std::shared_ptr<const localExpressionCompiled> transient;
    const bool lastUnused = node->resultUnused && localExpression::fastPathsOn() &&
                            localExpression::expressionCallFree(node->expressionCompiledGet(transient).parsed);
    for (;;) {
        bool holds = false;
        if (!conditionRun(state, context, node, holds, true)) return false;
        if (!holds) return true;
        if (!childrenRun(state, context, node, arguments, result, lastUnused)) return false;
        if (state == localReturnStateBreak) {
            state = localReturnStateOk;
            return true;
        }
        if (state == localReturnStateReturn || state == localReturnStateQuit) return true;
    }
}

// The wait cursor while a program compiles and runs, through the UI hooks (the widget set
// shows it on the GUI thread only).
class waitCursor {
public:
    waitCursor() : hook(localUiHooks::get().waitCursor)
    {
        if (hook) hook(true);
    }
    ~waitCursor()
    {
        if (hook) hook(false);
    }
    waitCursor(const waitCursor&) = delete;
    waitCursor& operator=(const waitCursor&) = delete;

private:
    std::function<void(bool)> hook; // a copy: a hook changed meanwhile still gets its "off"
};

// Compiles the text into a new tree; on a compile error writes the report and gives null.
std::unique_ptr<localOperatorCompiled> programCompile(localReturnStateType& state, const std::u16string& text)
{
    waitCursor waiting;
    size_t bodiesBefore = localOperatorCompiled::functionBodyCount();
    std::unique_ptr<localOperatorCompiled> root;
    localReturnStateType compileState = localReturnStateOk;
    unsigned int position = 0;
    bool ok = false;
    try {
        root.reset(new localOperatorCompiled(localOperatorCompiled::execute));
        localOperatorCompiled* rootPointer = root.get();
        ok = localInterpretatorUTF8::textCompile(compileState, text, position, rootPointer);
    } catch (const std::bad_alloc&) { // nothing of the program kept, its functions included
        root.reset();
        localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
        interpretatorOutOfMemory(state, "textExec", __LINE__);
        return nullptr;
    }
    if (ok && compileState == localReturnStateOk) return root;

    if (compileState != localReturnStateOk) {
        unsigned int lineStart = 0;
        int line = localString::getLineNumberByPos(text, position, lineStart);
        std::u16string lineText = localString::trimL(localString::trimR(localString::getLineFromPos(text, lineStart)));
        unsigned int code = position < text.size() ? text[position] : 0;
        interpretatorLineWrite(lineText + u" ", "textExec", __LINE__);
        interpretatorLineWrite(localString::returnStateAsString(compileState) + u" ", "textExec", __LINE__);
        interpretatorLineWrite(u"line: " + localString::doubleToStdWString(line) + u" pos: " +
                                   localString::doubleToStdWString(position - lineStart),
                               "textExec", __LINE__);
        interpretatorLineWrite(u"char: " + localString::doubleToStdWString(code), "textExec", __LINE__);
    }
    state = compileState;
    root.reset();
    localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
    return nullptr;
}

// Runs a compiled root in the context; `exactlyOne` tells whether its value was the number 1.
bool programRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* root,
                bool& exactlyOne)
{
    waitCursor waiting;
    localScriptCall::frameScope program(nullptr); // its RETURN gives the program's value
    std::vector<localValueDescription*> arguments;
    localValueDescription* result = nullptr;
    bool ok = root->executeFunction(state, context, root, &arguments, result);
    exactlyOne = result != nullptr && result->type == localValueDescription::typeNumber && result->num == 1.0;
    resultRelease(result);
    return ok;
}

// Compiles and runs a program; a run failure other than QUIT writes the state's text.
// exactlyOne tells whether the program's value was exactly the number 1.
bool programExec(localReturnStateType& state, const std::u16string& text, localContextUTF8* context, const char* caller,
                 bool& exactlyOne)
{
    try {
        std::unique_ptr<localOperatorCompiled> root = programCompile(state, text);
        if (!root) return false;
        bool ok = programRun(state, context, root.get(), exactlyOne);
        if (!ok && state != localReturnStateQuit)
            interpretatorLineWrite(localString::returnStateAsString(state), caller, __LINE__);
        return ok;
    } catch (const std::bad_alloc&) { // outside every statement: the failure's own line, say
        return interpretatorOutOfMemory(state, caller, __LINE__);
    }
}

// Runs the node by its type (execute past its checks).
bool nodeRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
             std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    switch (node->type) {
    case localCompiledOperatorTypeBLOCK:
        if (node->name.empty()) return blockRun(state, context, node, arguments, result);
        return functionBodyRun(state, context, node, arguments, result);
    case localCompiledOperatorTypeBREAK: state = localReturnStateBreak; return true;
    case localCompiledOperatorTypeCONTINUE: state = localReturnStateContinue; return true;
    case localCompiledOperatorTypeSTATEMENT: return statementRun(state, context, node);
    case localCompiledOperatorTypeASSIGNMENT: return assignmentRun(state, context, node, result);
    case localCompiledOperatorTypeIF: return conditionalRun(state, context, node, arguments, result);
    case localCompiledOperatorTypePRINT: return printRun(state, context, node);
    case localCompiledOperatorTypeRENURN: return returnRun(state, context, node, result);
    case localCompiledOperatorTypeWHILE:
        if (localExpression::fastPathsOn()) return localMachine::loopRun(state, context, node, arguments, result);
        return loopRun(state, context, node, arguments, result);
    case localCompiledOperatorTypeNONE: break;
    }
    interpretatorLineWrite(u"localCompiledOperatorTypeNONE ", "execute", __LINE__);
    return false;
}

} // namespace

bool localExecutor::returnComputedRun(localReturnStateType& state, localContextUTF8* context,
                                      const localOperatorCompiled* node, const localExpressionCompiled& kept,
                                      const localMachine::valueCode& code, localScriptCall::returnFrame& frame)
{
    unsigned int position = 0;
    localEvaluator::computeRun run{state, kept.text, position, context};
    const bool ok = localMachine::valuesInto(run, code, *frame.target);
    frame.returned = ok;
    return returnEnd(state, node, ok);
}

const localExpressionCompiled&
localOperatorCompiled::expressionCompiledGet(std::shared_ptr<const localExpressionCompiled>& transient) const
{
    const localExpressionCompiled* kept = expressionCompiled.get();
    if (kept != nullptr && kept->text.size() == expression.size() + 1 &&
        std::memcmp(kept->text.data(), expression.data(), expression.size() * sizeof(char16_t)) == 0)
        return *kept;
    std::shared_ptr<const localExpressionCompiled> read = localExpression::expressionCompile(expression);
    if (read->stackShort) { // a kept form in use further out is never replaced by it
        transient = std::move(read);
        return *transient;
    }
    expressionCompiled = std::move(read);
    return *expressionCompiled;
}

bool localOperatorCompiled::execute(localReturnStateType& state, localContextUTF8* context,
                                    const localOperatorCompiled* node, std::vector<localValueDescription*>* arguments,
                                    localValueDescription*& result)
{
    if (result != nullptr) localStd::exit_FAILURE(u"localOperatorCompiled::execute() result must be NULL!");
    if (!nodeEnter(state)) return false;
    nodeLeaving leaving;
    try {
        return nodeRun(state, context, node, arguments, result);
    } catch (const std::bad_alloc&) {
        return executeOutOfMemory(state);
    }
}

// Compiles and runs a program. True with state 57 when it ended by its final RETURN of 1,
// 58 when its value was anything else, 5 when it reached QUIT or EXIT.
bool localInterpretatorUTF8::textExec(localReturnStateType& state, const std::u16string& text,
                                      localContextUTF8* context)
{
    bool exactlyOne = false;
    bool ok = programExec(state, text, context, "textExec", exactlyOne);
    if (state == localReturnStateQuit) return true;
    if (!ok) return false;
    if (!exactlyOne) state = localReturnStateProgramResult;
    return true;
}

// Compiles and runs a module whose value must be exactly 1; its functions stay in the context.
// A module that runs but gives anything else fails with 16 (the call's outcome rule).
bool localInterpretatorUTF8::textLoad(localReturnStateType& state, const std::u16string& text,
                                      localContextUTF8* context)
{
    bool exactlyOne = false;
    bool ok = programExec(state, text, context, "textLoad", exactlyOne);
    if (state == localReturnStateQuit) return false;
    if (ok && !exactlyOne) {
        state = localReturnStateProgramResult;
        ok = false;
    }
    return localContextUTF8::callOutcome(state, ok, localReturnStateOk);
}
