// Expression evaluator: reads one expression into its parsed form, then computes it in a
// context (or only checks it) by operator-precedence reduction, the operator's number being
// its precedence; also the unary and binary operators on script values.
#include "engine/localExpressionParsed.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <new>

#include "base/localStackBudget.h"
#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

// Computes script expressions in two stages. Reading turns the text into a tree and leaves any
// error in the node where it stopped; computing walks the tree with a stack of values and a stack
// of operators, and reports a kept error when it gets there, after running what stands before it.
// Simple expressions on numbers and booleans are first tried as postfix steps, falling back to the
// walk. Appending to a string variable has a way of its own. Nested evaluations on a thread share
// its nesting counter, stacks and append in progress.
const unsigned int localInterpretatorUTF8::expressionDepthLimit = 1000;

namespace {

const char* const component = "localInterpretatorUTF8";
const char* const chainFunction = "scanStringGetNameTokenAndEvaluete";

// Turns on the direct reads of plain names, the postfix steps and the direct operators on two
// numbers; without it the general path does that work. It is one flag for the process, unlike the
// counters below, and expressionAppend does not look at it.
bool fastPaths = true;

// Nesting of expressions being read or computed on this thread, over every evaluation in
// progress (a call inside an expression starts its own evaluation on top of it).
thread_local unsigned int expressionDepth = 0;
// operandRead sets this and does not clear it. expressionCompile clears it before a read and
// copies it into the compiled form afterwards.
thread_local bool readStackShort = false; // a read stopped at the stack budget

// Counts one level of nesting for as long as it lives, so each way out of a function counts back
// down. It cannot be copied, since a copy would count down a second time.
struct depthGuard {
    depthGuard() { ++expressionDepth; }
    ~depthGuard() { --expressionDepth; }
    depthGuard(const depthGuard&) = delete;
    depthGuard& operator=(const depthGuard&) = delete;
};

std::string number(unsigned int n) { return std::to_string(n); }

// Makes an error to be stored in the parsed form. Nothing is printed and no state is set until
// computeRun::fail delivers it.
std::unique_ptr<localExpressionError> errorMake(localReturnStateType state, unsigned int position,
                                                std::string message = std::string())
{
    auto error = std::make_unique<localExpressionError>();
    error->state = state;
    error->position = position;
    error->message = std::move(message);
    return error;
}

using readerInterp = localInterpretatorUTF8;

// Nesting deeper than the limit, or past the stack budget, at an operand: reading stops
// there, computing fails there.
bool depthExceeded()
{
    // The comparison is strict: with the limit of 1000 an operand at nesting 1000 is still
    // accepted and one at 1001 is not.
    return expressionDepth > localInterpretatorUTF8::expressionDepthLimit || !localStackBudget::enough();
}

std::unique_ptr<localExpressionError> depthErrorMake(unsigned int position)
{
    const std::string limit = expressionDepth > localInterpretatorUTF8::expressionDepthLimit
                                  ? "Превышена предельная глубина вложенности выражения: " +
                                        number(localInterpretatorUTF8::expressionDepthLimit)
                                  : localString::wstringToStdStringMultibyte(localStackBudget::exceededText());
    return errorMake(localReturnStateCodeError, position,
                     limit + localStd::tracePos("scanStringGetOperandAndEvaluete", component, __LINE__) + "\n");
}

// ---- reading ----

bool expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed);

// argumentList := { expression [ "," ] }, up to ")" or the end of the text (left unread).
bool argumentsRead(const std::u16string& text, unsigned int& position, localNameChainParsed& chain)
{
    // The two flags tell where in the list the reader stands. In (1,) the ")" comes while
    // afterComma is set and is an error. In (1 2) no comma is needed, the second argument simply
    // starts. In (1,,2) the second comma is not a separator and fails as an operand.
    bool afterComma = false;
    bool afterArgument = false;
    while (position < text.size()) {
        readerInterp::scanStringSkipVoidChars(text, position);
        const char16_t c = position < text.size() ? text[position] : 0;
        if (c == u')') {
            if (afterComma) {
                chain.listError = errorMake(localReturnStateSyntax, position,
                                            "Error scanStringGetNameTokenAndEvaluete() ожидается  параметр в позиции " +
                                                number(position) + "\n");
                return false;
            }
            break;
        }
        if (c == u',' && afterArgument) {
            ++position;
            afterComma = true;
            afterArgument = false;
            continue;
        }
        // The argument is put in the list before it is read, so one that fails stays there with
        // its error. Computing then works through the earlier arguments first and meets the error
        // in its turn.
        chain.arguments.emplace_back();
        if (!expressionRead(text, position, chain.arguments.back())) return false;
        afterArgument = true;
        afterComma = false;
    }
    // Arriving at the end of the text is not reported here; chainRead knows that a ")" is due and
    // reports its absence.
    chain.positionClose = position;
    return true;
}

// nameChain := word { "." word } [ "(" argumentList ")" ]   (no blank before "." or "(")
bool chainRead(const std::u16string& text, unsigned int& position, localNameChainParsed& chain)
{
    for (;;) {
        std::u16string word = localString::scanStringGetWordToken(text, position);
        if (word.empty()) {
            // The names read so far stay in the chain. For "a.b." computing reads a and then its
            // attribute b before it reports the missing word.
            chain.wordError = errorMake(localReturnStateSyntax, position);
            return false;
        }
        chain.names.push_back(std::move(word));
        if (position >= text.size() || text[position] != u'.') break;
        // Entry i is the position after the dot that follows name i, where chainCompute places an
        // error in reading that name. A chain read without a word error has one name more than it
        // has dots.
        chain.positionsAfterDot.push_back(++position);
    }
    chain.positionAfterName = position;
    chain.nameUpper = localString::wstringToUpper(chain.names.back());
    // Set from the last word, even in a chain such as a.TRUE or in a call. That does no harm to
    // plainNameCompute, which gets single names without a call because plainOperandAdd tests
    // isPlainName first.
    if (chain.nameUpper == u"FALSE" || chain.nameUpper == u"ЛОЖЬ") chain.constant = localNameChainParsed::constantFalse;
    if (chain.nameUpper == u"TRUE" || chain.nameUpper == u"ИСТИНА") chain.constant = localNameChainParsed::constantTrue;
    if (position >= text.size() || text[position] != u'(') return true;
    chain.call = true;
    ++position;
    if (!argumentsRead(text, position, chain)) return false;
    if (position >= text.size() || text[position] != u')') {
        chain.listError = errorMake(localReturnStateExpectClose, position,
                                    "ожидается  ')' в позиции " + number(position) +
                                        localStd::tracePos(chainFunction, component, __LINE__) + "\n");
        return false;
    }
    // positionClose stays on the ")" while the reader goes past it. chainCompute sets its position
    // there for the time of the call, so a failing call is reported at its ")".
    chain.positionClose = position++;
    return true;
}

// operand := number | string | nameChain | "(" expression ")"
bool operandRead(const std::u16string& text, unsigned int& position, localOperandParsed& operand)
{
    readerInterp::scanStringSkipVoidChars(text, position);
    operand.positionStart = position;
    if (depthExceeded()) {
        // Noted just for the stack, not for too deep a nesting: the nesting belongs to the text,
        // while the stack left depends on where the reading was started.
        readStackShort = readStackShort || expressionDepth <= localInterpretatorUTF8::expressionDepthLimit;
        operand.kind = localOperandParsed::kindError;
        operand.error = depthErrorMake(position);
        return false;
    }
    const char16_t c = position < text.size() ? text[position] : 0;
    if ((c >= u'0' && c <= u'9') || c == u'.') {
        localReturnStateType state = localReturnStateOk;
        localValueDescription* literal = nullptr;
        if (!localInterpretatorUTF8::scanStringGetNumberTokenAndEvaluete(state, text, position, literal)) {
            operand.error = errorMake(state, position);
            return false;
        }
        operand.kind = localOperandParsed::kindNumber;
        // The scanner hands over a pool value. Its content is copied and the slot goes back at
        // once, so a parsed form that is kept for long holds no pool slots.
        operand.number = literal->num;
        literal->linkCounterDec();
    } else if (c == u'"' || c == u'\'') {
        localValueDescription* literal = nullptr;
        const bool closed = localInterpretatorUTF8::scanStringGetStringTokenAndEvaluete(text, position, literal);
        // The text is taken and the slot released before closed is tested, so an unclosed string
        // does not keep its slot either.
        operand.text = literal->wStr;
        literal->linkCounterDec();
        if (!closed) {
            operand.error = errorMake(localReturnStateSyntax, position,
                                      "ОШИБКА при сборке СТРОКОВОЙ костанты . Ожидается символ '" +
                                          localString::wstringToStdStringMultibyte(std::u16string(1, c)) + "'\n");
            return false;
        }
        operand.kind = localOperandParsed::kindString;
    } else if (c == u'(') {
        // The kind is set before the inner expression is read. An error inside then belongs to the
        // inner form and is found by computing that, while operand.error on a parenthesis means
        // that the ")" is missing.
        operand.kind = localOperandParsed::kindParenthesis;
        operand.inner = std::make_unique<localExpressionParsed>();
        ++position;
        if (!expressionRead(text, position, *operand.inner)) return false;
        readerInterp::scanStringSkipVoidChars(text, position);
        if (position >= text.size() || text[position] != u')') {
            operand.error = errorMake(localReturnStateExpectClose, position);
            return false;
        }
        ++position;
    } else if (c != 0 && (c < 32 || c >= 64)) {
        // Characters from code 64 up start a name, which takes in Latin and Cyrillic letters. What
        // remains between 32 and 63 after digits, the dot, quotes and "(" were handled is a syntax
        // error, and so is the end of the text, where c is 0.
        operand.kind = localOperandParsed::kindChain;
        operand.chain = std::make_unique<localNameChainParsed>();
        if (!chainRead(text, position, *operand.chain)) return false;
    } else {
        operand.error = errorMake(localReturnStateSyntax, position);
        return false;
    }
    operand.positionEnd = position;
    return true;
}

// A letter word at the position equal to the upper-case word (letters folded by bit 5).
bool wordAt(const std::u16string& text, unsigned int position, const std::u16string& upper, unsigned int& end)
{
    end = position;
    while (end < text.size() && localInterpretatorUTF8::isWordUnit(text[end])) ++end;
    // The whole run of word characters is measured first, so NOTE is not taken for NOT followed by
    // E.
    if (end - position != upper.size()) return false;
    // The mask 0xFFDF clears bit 5: "n" 0x6E becomes "N" 0x4E, and "н" 0x043D becomes "Н" 0x041D.
    // That works for the letters of NOT and НЕ; Cyrillic small letters from U+0440 up do not fold
    // this way, so another word with such letters would need another comparison.
    for (size_t i = 0; i < upper.size(); ++i)
        if (static_cast<char16_t>(text[position + i] & 0xFFDF) != upper[i]) return false;
    return true;
}

// prefix := "-" | "!" | NOT | НЕ      (the letter prefixes are whole words)
localPossibleUnaryOperation prefixRead(const std::u16string& text, unsigned int& position)
{
    // One prefix at most is taken, and without one the position does not move. A second minus is
    // left to operandRead, which refuses it: --1 is a syntax error, whereas -(-1) can be read.
    if (position >= text.size()) return localPossibleUnaryOperationNONE;
    if (text[position] == u'-') {
        ++position;
        return localPossibleUnaryOperationMINUS;
    }
    if (text[position] == u'!') {
        ++position;
        return localPossibleUnaryOperationNOT;
    }
    unsigned int end = position;
    if (wordAt(text, position, u"NOT", end) || wordAt(text, position, u"НЕ", end)) {
        position = end;
        return localPossibleUnaryOperationNOT;
    }
    return localPossibleUnaryOperationNONE;
}

// Reads an optional prefix, an operand and then tails, each of them an operator with its operand
// or a "?" with two branches. When false is returned the form still holds what was read and the
// error, so the outermost callers can ignore the outcome and let computing come upon the error.
bool expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed)
{
    depthGuard guard;
    readerInterp::scanStringSkipVoidChars(text, position);
    parsed.prefix = prefixRead(text, position);
    if (!operandRead(text, position, parsed.first)) return false;
    for (;;) {
        const unsigned int before = position;
        readerInterp::scanStringSkipVoidChars(text, position);
        localExpressionParsed::tail_t tail;
        if (position < text.size() && text[position] == u'?') {
            ++position;
            tail.conditional = true;
            tail.whenTrue = std::make_unique<localExpressionParsed>();
            bool ok = expressionRead(text, position, *tail.whenTrue);
            if (ok) {
                readerInterp::scanStringSkipVoidChars(text, position);
                if (position >= text.size() || text[position] != u':') {
                    // Kept in the tail behind the branch already read, so computing goes through
                    // the first branch before it reports the missing ":".
                    tail.colonError = errorMake(static_cast<localReturnStateType>(38), position);
                    ok = false;
                } else {
                    ++position;
                    // The second branch is a whole expression and takes the operators that follow
                    // it: TRUE ? 2 : 3 + 4 has 3 + 4 as its second branch and gives 2.
                    tail.whenFalse = std::make_unique<localExpressionParsed>();
                    ok = expressionRead(text, position, *tail.whenFalse);
                }
            }
            // Stored before ok is tested; otherwise the error found inside the branches would be
            // lost with the local tail.
            parsed.tails.push_back(std::move(tail));
            if (!ok) return false;
            continue;
        }
        const localPossibleBinaryOperation operation = readerInterp::scanStringGetBinaryOperation(text, position);
        if (operation == localPossibleBinaryOperationNONE) {
            // Gives back the blanks skipped in the search for an operator, so positionEnd lies
            // directly behind the last operand or branch.
            position = before;
            break;
        }
        tail.operation = operation;
        tail.positionAfterOperator = position;
        const bool ok = operandRead(text, position, tail.operand);
        parsed.tails.push_back(std::move(tail));
        if (!ok) return false;
    }
    parsed.positionEnd = position;
    return true;
}

// ---- computing ----

struct computeRun {
    localReturnStateType& state;
    const std::u16string& text;
    // The caller's own position: after a failure it shows where the error is, after a computed
    // expression where that ended.
    unsigned int& position;
    // May be null in a check, where no names are looked up and no calls are made; contextCheck
    // stops the process if it is null otherwise.
    localContextUTF8* context;

    // Delivers an error that reading left in the form: prints its message if it has one, sets
    // state and position, and returns false for the caller to pass on.
    bool fail(const localExpressionError& error)
    {
        if (!error.message.empty()) std::cout << error.message << std::flush;
        state = error.state;
        position = error.position;
        return false;
    }
};

// Releases a pool slot, its value first going to target (when given): moved when the slot has
// no other holder, copied otherwise.
void slotTake(localValueDescription* target, localValueDescription* slot)
{
    if (target != nullptr) {
        if (slot->linkCounter == 1)
            *target = std::move(*slot);
        else
            target->setVal(slot);
    }
    slot->linkCounterDec();
}

// An empty argument list for one call, kept with its capacity for later calls on this thread.
class argumentListLease {
public:
    argumentListLease() : list(listTake()) {}
    ~argumentListLease()
    {
        // Drops the pointers without releasing the values. chainCompute calls release on each way
        // out after the lease was taken, so the list has no slots left by then.
        list.clear();
        --listsUsed;
    }
    argumentListLease(const argumentListLease&) = delete;
    argumentListLease& operator=(const argumentListLease&) = delete;

    std::vector<localValueDescription*>& list;

private:
    // Leases are nested as calls are: the outer call has list 0, a call among its arguments list
    // 1. They end in reverse order, so a counter is enough to tell which lists are free.
    static std::vector<localValueDescription*>& listTake()
    {
        if (listsUsed == lists.size()) lists.emplace_back(new std::vector<localValueDescription*>);
        return *lists[listsUsed++];
    }
    // The lists are held by pointer because an inner call may make this vector grow and move its
    // elements, while the outer call still uses a reference to its own list.
    static thread_local std::vector<std::unique_ptr<std::vector<localValueDescription*>>> lists;
    static thread_local std::size_t listsUsed;
};
thread_local std::vector<std::unique_ptr<std::vector<localValueDescription*>>> argumentListLease::lists;
thread_local std::size_t argumentListLease::listsUsed = 0;

void release(std::vector<localValueDescription*>& values)
{
    for (localValueDescription* value : values) value->linkCounterDec();
    values.clear();
}

bool expressionCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result,
                       bool onlyCheck);

// Reads the attribute name of the current object: the context itself at the top of a chain.
// A current value that is no object gives state 51.
bool attributeRead(computeRun& run, const localValueDescription* current, const std::u16string& name,
                   localValueDescription*& result)
{
    if (current == nullptr)
        return localContextUTF8::getClassDeclaration()->attrGet(run.state, run.context, run.context, name, result);
    if (current->type != localValueDescription::typeObject) {
        run.state = localReturnStateNotObject;
        return false;
    }
    if (current->objectClass == nullptr) {
        run.state = localReturnStateClassUnknown;
        return false;
    }
    return current->objectClass->attrGet(run.state, run.context, current->object, name, result);
}

// The result slot is taken first and left to the caller on every outcome.
bool chainCompute(computeRun& run, const localNameChainParsed& chain, localValueDescription*& result, bool onlyCheck)
{
    result = localMemoryManager::getUnusedValueValueDescription();
    // Holds the value the chain has reached. Each attribute is written into it and its pool slot
    // given back before the next one is read, so a long chain takes no more slots than a short
    // one.
    localValueDescription currentValue;
    const localValueDescription* current = nullptr; // null: the context
    for (size_t i = 0; i < chain.positionsAfterDot.size(); ++i) {
        // A check reads no attributes, which lets it run without a context, but it still goes on
        // to the word error and the arguments.
        if (onlyCheck) continue;
        localValueDescription* attribute = nullptr;
        const bool ok = attributeRead(run, current, chain.names[i], attribute);
        if (ok && attribute != nullptr) currentValue.setVal(attribute);
        if (attribute != nullptr) attribute->linkCounterDec();
        if (!ok) {
            run.position = chain.positionsAfterDot[i];
            return false;
        }
        current = &currentValue;
    }
    if (chain.wordError) return run.fail(*chain.wordError);
    const std::u16string& name = chain.names.back();
    if (!chain.call) {
        if (onlyCheck) {
            // In a check a name or a call stands for the number 1; operators are not applied to
            // it.
            result->setVal(1.0);
            return true;
        }
        localValueDescription* attribute = nullptr;
        const bool ok = current == nullptr
                            ? localContextUTF8::nameRead(run.state, run.context, name, chain.nameUpper, attribute)
                            : attributeRead(run, current, name, attribute);
        if (attribute != nullptr) slotTake(ok ? result : nullptr, attribute);
        if (!ok) run.position = chain.positionAfterName;
        return ok;
    }
    argumentListLease lease;
    std::vector<localValueDescription*>& arguments = lease.list;
    for (const localExpressionParsed& argument : chain.arguments) {
        // The argument is computed into a local value first and gets its slot after success, so a
        // failed argument leaves nothing of its own in the list to release.
        localValueDescription value;
        if (!expressionCompute(run, argument, value, onlyCheck)) {
            release(arguments);
            return false;
        }
        arguments.push_back(localMemoryManager::getUnusedValueValueDescription());
        *arguments.back() = std::move(value);
    }
    // Looked at after the arguments: in f(g(),) the call g() has already run when the error behind
    // the comma is reported.
    if (chain.listError) {
        release(arguments);
        return run.fail(*chain.listError);
    }
    // The position waits on the ")" during the call, so a failure is shown there, and moves past
    // it after success.
    run.position = chain.positionClose;
    if (onlyCheck) {
        result->setVal(1.0);
        release(arguments);
        ++run.position;
        return true;
    }
    if (current != nullptr && current->type != localValueDescription::typeObject) {
        std::cout << "ERROR в scanStringGetNameTokenAndEvaluete() (variable ["
                  << localString::wstringToStdStringMultibyte(name) << "] is not OBJECT ) position: " << run.position
                  << localStd::tracePos(chainFunction, component, __LINE__) << std::endl;
        release(arguments);
        run.state = localReturnStateNotObject;
        return false;
    }
    if (current != nullptr && current->objectClass == nullptr) {
        release(arguments);
        run.state = localReturnStateClassUnknown;
        return false;
    }
    // A plain call goes through the function list of the context (state 24 for a name found
    // nowhere); a call on a value through the value's class.
    localValueDescription* called = nullptr;
    const bool ok =
        current == nullptr
            ? run.context->funcExecByNameInUpperCase(run.state, chain.nameUpper, &arguments, called)
            : current->objectClass->methodExec(run.state, run.context, current->object, name, &arguments, called);
    if (called != nullptr) slotTake(ok ? result : nullptr, called);
    release(arguments);
    if (ok) {
        ++run.position;
        return true;
    }
    if (run.state == localReturnStateQuit) return false; // QUIT travels up to the console silently
    // The text must contain " file: ", because it is cut from there for the last line and substr
    // throws when the search finds nothing.
    const std::string trace = localStd::tracePos(chainFunction, component, __LINE__);
    std::cout << "\n>> " << localString::wstringToStdStringMultibyte(name) << "() in "
              << localString::wstringToStdStringMultibyte(localString::aboutPosInString(run.text, run.position))
              << trace << "\nERROR!!! "
              << localString::wstringToStdStringMultibyte(localString::returnStateAsString(run.state)) << " "
              << chainFunction << trace.substr(trace.find(" file: ")) << std::endl;
    return false;
}

bool isPlainName(const localNameChainParsed& chain)
{
    // The word error has to be tested too: "a." has one name and no call, but lacks its second
    // word.
    return !chain.call && chain.names.size() == 1 && !chain.wordError;
}

// A plain name read straight into result, as chainCompute reads it but without its two pool
// slots: false (nothing done) when the general read is needed, for a name of CONTEXT or a pool
// too full to give both slots (the general read then stops as the pool requires).
bool plainNameRead(computeRun& run, const localNameChainParsed& chain, localValueDescription& result)
{
    if (!fastPaths || !isPlainName(chain)) return false;
    const std::u16string& name = chain.names.back();
    if (!localMemoryManager::slotsFreeAtLeast(2) || !localContextUTF8::nameIsPlain(name, &chain.plainCache))
        return false;
    // attribLookUp does not touch the state on success, and operandCompute judges the read by it,
    // so an old state must not remain here.
    run.state = localReturnStateOk;
    const localValueDescription* variable = nullptr;
    bool constant = false;
    // A failed lookup counts as done: true is returned with the error in run.state, and the
    // general read is not tried again.
    if (!localContextUTF8::attribLookUp(run.state, run.context, name, chain.nameUpper, variable, constant)) {
        run.position = chain.positionAfterName;
        return true;
    }
    if (variable != nullptr)
        result.setVal(variable);
    else
        result.setValBool(constant);
    return true;
}

// Computes one operand into a value that belongs to the caller. Literals and plain names that were
// found leave run.position as it is; expressionCompute sets it at the end of the expression.
bool operandCompute(computeRun& run, const localOperandParsed& operand, localValueDescription& result, bool onlyCheck)
{
    // A kept form was read outside any nesting: fail where reading at this depth would have stopped.
    if (depthExceeded()) return run.fail(*depthErrorMake(operand.positionStart));
    switch (operand.kind) {
    case localOperandParsed::kindNumber: result.setVal(operand.number); return true;
    case localOperandParsed::kindString: result.setValString(operand.text); return true;
    case localOperandParsed::kindParenthesis:
        if (!expressionCompute(run, *operand.inner, result, onlyCheck)) return false;
        // The missing ")" is reported after the inner expression has been computed, so calls
        // inside the parenthesis have already run.
        if (operand.error) return run.fail(*operand.error);
        return true;
    case localOperandParsed::kindChain: {
        if (!onlyCheck && plainNameRead(run, *operand.chain, result)) return run.state == localReturnStateOk;
        localValueDescription* value = nullptr;
        const bool ok = chainCompute(run, *operand.chain, value, onlyCheck);
        slotTake(ok ? &result : nullptr, value);
        return ok;
    }
    case localOperandParsed::kindError: break;
    }
    return run.fail(*operand.error);
}

// A stack of values that never move: made on push and destroyed on pop, as locals would be,
// in blocks that are kept for the next computation.
class valueStack {
public:
    std::size_t size() const { return used; }
    bool empty() const { return used == 0; }
    localValueDescription& operator[](std::size_t i) { return *at(i); }
    localValueDescription& back() { return *at(used - 1); }
    localValueDescription& push()
    {
        // Popping leaves the places in the list, so new memory is taken just when the depth passes
        // all earlier ones: the 65th value needs a second block of 64. The earlier blocks stay
        // where they are, and references to their values remain good.
        if (used == places.size()) {
            blocks.emplace_back(new block);
            auto* first = reinterpret_cast<localValueDescription*>(blocks.back()->bytes);
            for (std::size_t i = 0; i < blockSize; ++i) places.push_back(first + i);
        }
        return *new (places[used++]) localValueDescription();
    }
    // The blocks are raw bytes, so the destructor has to be called by hand. The stack must not be
    // empty.
    void pop_back() { places[--used]->~localValueDescription(); }

private:
    static constexpr std::size_t blockSize = 64;
    struct block {
        // Raw storage with the alignment of the value type; push builds the values in it.
        alignas(localValueDescription) unsigned char bytes[blockSize * sizeof(localValueDescription)];
    };
    localValueDescription* at(std::size_t i) { return places[i]; }
    std::vector<std::unique_ptr<block>> blocks;
    std::vector<localValueDescription*> places; // one per value of the blocks
    std::size_t used = 0;
};

// The operand and operator stacks of the computations in progress on this thread; each
// computation uses the part above where it began.
struct computeStacks {
    valueStack values;
    std::vector<localPossibleBinaryOperation> operations;
};

// Frees the stacks when the thread ends, unless a fatal stop left values on them: those stay
// untouched (no object's "~" runs during the stop).
struct computeStacksHolder {
    // Held by pointer, so that the destructor can choose to leave the stacks as they are.
    computeStacks* stacks = new computeStacks;
    ~computeStacksHolder()
    {
        if (stacks->values.empty()) delete stacks;
    }
};
thread_local computeStacksHolder stacksHolder;

// One computation's part of the stacks, given back on every way out.
class stackFrame {
public:
    // Notes the height of both stacks at the start, and the destructor goes back to these heights.
    // An early return in the middle of an expression therefore needs no cleaning up of its own.
    stackFrame()
        : stacks(*stacksHolder.stacks), valuesBase(stacks.values.size()), operationsBase(stacks.operations.size())
    {
    }
    ~stackFrame()
    {
        while (stacks.values.size() > valuesBase) stacks.values.pop_back();
        stacks.operations.resize(operationsBase);
    }
    stackFrame(const stackFrame&) = delete;
    stackFrame& operator=(const stackFrame&) = delete;

    localValueDescription& push() { return stacks.values.push(); }
    // The first value of this computation. Reductions write into the left operand, so the final
    // outcome gathers here.
    localValueDescription& bottom() { return stacks.values[valuesBase]; }
    // Operators below operationsBase belong to an enclosing computation and must not be reduced
    // here: in 1 + 2 * f(x) the + is waiting on the same stack while the argument of f is
    // computed.
    bool operationsEmpty() const { return stacks.operations.size() == operationsBase; }

    computeStacks& stacks;

private:
    const size_t valuesBase;
    const size_t operationsBase;
};

// A binary operator on two numbers (defined with the operators below).
bool numbersApply(localReturnStateType& state, localValueDescription& result, localPossibleBinaryOperation operation,
                  double a, double b);

// Takes a three-way order, negative, zero or positive, so that numbers and strings can share it.
// False means that the operator is not a comparison; outcome is then left alone.
bool compare(localPossibleBinaryOperation operation, int order, bool& outcome)
{
    switch (operation) {
    case localPossibleBinaryOperationEQUAL: outcome = order == 0; return true;
    case localPossibleBinaryOperationNOTEQUAL: outcome = order != 0; return true;
    case localPossibleBinaryOperationGREATEROREQUAL: outcome = order >= 0; return true;
    case localPossibleBinaryOperationGREATER: outcome = order > 0; return true;
    case localPossibleBinaryOperationLESSOREQUAL: outcome = order <= 0; return true;
    case localPossibleBinaryOperationLESS: outcome = order < 0; return true;
    default: return false;
    }
}

// Truncation to a 64-bit integer; false for NaN, infinities and values out of range.
bool toInteger(double d, std::int64_t& out)
{
    const double truncated = std::trunc(d);
    // The test is written as a negation so that NaN, for which each comparison is false, is
    // refused. The upper bound is strict because 9223372036854775808 is one more than the largest
    // 64-bit integer, while the lower bound itself fits. Converting a value outside this range
    // would be undefined in C++.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) return false;
    out = static_cast<std::int64_t>(truncated);
    return true;
}

// A binary operator on two numbers giving a number, or for a comparison a boolean (out 1 or 0).
inline bool numbersOperate(localReturnStateType& state, localPossibleBinaryOperation operation, double a, double b,
                           double& out, bool& boolean)
{
    // The operands come by value, so out and boolean may be the fields of the left operand itself,
    // as plainReduce passes them.
    boolean = false;
    switch (operation) {
    case localPossibleBinaryOperationMINUS: out = a - b; return true;
    case localPossibleBinaryOperationPLUS: out = a + b; return true;
    case localPossibleBinaryOperationMULT: out = a * b; return true;
    case localPossibleBinaryOperationDIV:
        if (b == 0) {
            state = localReturnStateDivisionByZero;
            return false;
        }
        out = a / b;
        return true;
    case localPossibleBinaryOperationMOD: {
        // Both operands lose their fraction first: 7.9 and 3.2 give 7 % 3 = 1, and -7 % 3 gives
        // -1, the sign of the dividend. A divisor of 0.5 becomes 0 and is reported as a division
        // by zero.
        std::int64_t dividend = 0, divisor = 0;
        if (!toInteger(a, dividend) || !toInteger(b, divisor)) {
            state = localReturnStateArgValue;
            return false;
        }
        if (divisor == 0) {
            state = localReturnStateDivisionByZero;
            return false;
        }
        // The remainder by -1 is 0 for each integer, but C++ does not define it for the smallest
        // 64-bit integer, so this divisor is answered without dividing.
        out = divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor);
        return true;
    }
    default: break;
    }
    bool outcome = false;
    // Arithmetic was handled above, so an operator that compare does not know, such as AND on two
    // numbers, ends here with localReturnStateCodeError.
    if (!compare(operation, a < b ? -1 : (a > b ? 1 : 0), outcome)) {
        state = localReturnStateCodeError;
        return false;
    }
    // With a NaN neither a < b nor a > b holds, and the order would come out as 0, meaning equal.
    // This line makes <> true and the other comparisons false instead.
    if (std::isnan(a) || std::isnan(b)) outcome = operation == localPossibleBinaryOperationNOTEQUAL;
    out = outcome ? 1 : 0;
    boolean = true;
    return true;
}

// AND, OR, = and <> on two booleans; false for any other operator.
bool booleansOperate(localPossibleBinaryOperation operation, double a, double b, bool& outcome);

// ---- the call-free fast path ----
// Numbers and booleans computed on the C++ stack, for expressions of literals, plain names
// holding them, parentheses and operators. False means not computed here (anything else, or
// an error) with nothing done: the general path then computes and reports it.

struct plainValue {
    double num;
    bool boolean;
};

bool plainStepsAdd(const localExpressionParsed& parsed, unsigned int depth, unsigned int& height,
                   localExpressionPlain& plain);

void plainStepPush(localExpressionPlain& plain, localExpressionPlain::step_t step, unsigned int& height)
{
    using step_t = localExpressionPlain::step_t;
    // A number step at the end is the whole right operand, since a longer one ends with a name or
    // an operator step. It is built into the operator: a + 3 becomes "a" and "+ with 3". The
    // number had raised height, so that is taken back.
    if (step.kind == step_t::kindBinary && plain.steps.back().kind == step_t::kindNumber) { // the right operand
        step.kind = step_t::kindBinaryNumber;
        step.number = plain.steps.back().number;
        plain.steps.pop_back();
        --height;
        plain.steps.push_back(step);
        return;
    }
    if (step.kind == step_t::kindNumber || step.kind == step_t::kindName)
        ++height;
    else if (step.kind == step_t::kindBinary)
        --height;
    // Height is the number of values present after the step. The steps run on an array of
    // stackSize values without a check, so an expression that goes above it has to be refused
    // here.
    if (height > localExpressionPlain::stackSize) plain.usable = false;
    plain.steps.push_back(step);
}

bool plainOperandAdd(const localOperandParsed& operand, unsigned int depth, unsigned int& height,
                     localExpressionPlain& plain)
{
    if (depth > plain.depth) plain.depth = depth;
    localExpressionPlain::step_t step;
    switch (operand.kind) {
    case localOperandParsed::kindNumber: step.number = operand.number; break;
    case localOperandParsed::kindParenthesis:
        // An error on the parenthesis means a missing ")"; refusing it leaves the report to the
        // general path.
        return !operand.error && plainStepsAdd(*operand.inner, depth + 1, height, plain);
    case localOperandParsed::kindChain:
        if (!isPlainName(*operand.chain)) return false;
        step.kind = localExpressionPlain::step_t::kindName;
        // Points into the parsed form, which owns the steps through its plain member. The chain is
        // allocated on its own, so moving a tail into the list does not move it.
        step.chain = operand.chain.get();
        plain.readsName = true;
        break;
    default: return false;
    }
    plainStepPush(plain, step, height);
    return true;
}

// The postfix steps of expressionCompute's precedence reduction (depth: the expression's
// nesting, 1 at the top; height: values on the stack).
bool plainStepsAdd(const localExpressionParsed& parsed, unsigned int depth, unsigned int& height,
                   localExpressionPlain& plain)
{
    if (!plainOperandAdd(parsed.first, depth, height, plain)) return false;
    localExpressionPlain::step_t step;
    // The prefix follows directly after the first operand and so binds more tightly than the
    // operators: -2 * 3 gives 2, minus, "times 3".
    if (parsed.prefix != localPossibleUnaryOperationNONE) {
        if (parsed.prefix != localPossibleUnaryOperationMINUS && parsed.prefix != localPossibleUnaryOperationNOT)
            return false;
        step.kind = localExpressionPlain::step_t::kindUnary;
        step.unary = parsed.prefix;
        plainStepPush(plain, step, height);
    }
    step.kind = localExpressionPlain::step_t::kindBinary;
    std::vector<localPossibleBinaryOperation> pending;
    for (const localExpressionParsed::tail_t& tail : parsed.tails) {
        if (tail.conditional) return false;
        // A waiting operator goes out first if its number is not below that of the new one, so
        // equal operators are applied from left to right: 8 / 4 / 2 becomes 8, "/ 4", "/ 2" and
        // gives 1. The loop in expressionCompute uses the same comparison, and the two must agree.
        while (!pending.empty() && tail.operation <= pending.back()) {
            step.binary = pending.back();
            pending.pop_back();
            plainStepPush(plain, step, height);
        }
        if (!plainOperandAdd(tail.operand, depth, height, plain)) return false;
        pending.push_back(tail.operation);
    }
    for (; !pending.empty(); pending.pop_back()) {
        step.binary = pending.back();
        plainStepPush(plain, step, height);
    }
    return true;
}

// Makes the steps on the first request and keeps them with the parsed form. A refusal is kept too,
// as an unusable entry without steps, so the attempt is not repeated at each evaluation.
const localExpressionPlain& plainGet(const localExpressionParsed& parsed)
{
    if (!parsed.plain) {
        parsed.plain = std::make_unique<localExpressionPlain>();
        unsigned int height = 0;
        parsed.plain->usable = true;
        if (!plainStepsAdd(parsed, 1, height, *parsed.plain)) parsed.plain->usable = false;
        if (!parsed.plain->usable) parsed.plain->steps.clear();
    }
    return *parsed.plain;
}

// True when no name the steps read is a member of CONTEXT (each is read as a variable).
bool plainNamesCheck(const localExpressionPlain& plain)
{
    const localClassDeclaration* declaration = localContextUTF8::classDeclaration != nullptr
                                                   ? localContextUTF8::classDeclaration
                                                   : localContextUTF8::getClassDeclaration();
    localContextUTF8::localNamePlainCache& cache = plain.namesPlain;
    // One answer covers the names of the whole expression. It stands while the declaration, its
    // number of members and its attribute function are unchanged, the conditions nameIsPlainLookUp
    // sets for a single name.
    if (cache.declaration == declaration && cache.memberCount == declaration->members.size() &&
        declaration->attribGetFunction == localContextUTF8::classImplementationAttribGetFunction)
        return cache.plain;
    bool plainNames = true;
    for (const localExpressionPlain::step_t& step : plain.steps)
        if (step.kind == localExpressionPlain::step_t::kindName &&
            !localContextUTF8::nameIsPlain(step.chain->names.back(), &step.chain->plainCache))
            plainNames = false;
    cache = {declaration, declaration->members.size(), plainNames};
    return plainNames;
}

// A plain name: TRUE or FALSE, or a variable holding a number or boolean and nothing else.
bool plainNameCompute(localContextUTF8* context, const localNameChainParsed& chain, plainValue& result)
{
    // Constants come before variables, in the same order as in attribLookUp.
    if (chain.constant != localNameChainParsed::constantNone) {
        result.num = chain.constant == localNameChainParsed::constantTrue ? 1 : 0;
        result.boolean = true;
        return true;
    }
    const localValueDescription* value =
        context->varValueGetCached(chain.names.back(), chain.nameUpper, chain.variableCache);
    // A plain value carries a number and a boolean mark and nothing else. A variable that also has
    // a text, an object or a class is refused, because copying it this way would lose the rest.
    if (value == nullptr ||
        (value->type != localValueDescription::typeNumber && value->type != localValueDescription::typeBoolean) ||
        !value->wStr.empty() || value->object != nullptr || value->objectClass != nullptr)
        return false;
    result.num = value->num;
    result.boolean = value->type == localValueDescription::typeBoolean;
    return true;
}

// reduce on plain values: the two top values give way to the outcome of the operator.
inline bool plainReduce(plainValue& left, const plainValue& right, localPossibleBinaryOperation operation)
{
    // A number against a boolean is left to the general path, which reports the operand types.
    if (left.boolean != right.boolean) return false;
    // This state is thrown away. A division by zero, for example, makes the fast path give up, and
    // the general path then meets it again and sets the real state and position.
    localReturnStateType state = localReturnStateOk;
    if (!left.boolean) return numbersOperate(state, operation, left.num, right.num, left.num, left.boolean);
    bool outcome = false;
    if (!booleansOperate(operation, left.num, right.num, outcome)) return false;
    left.num = outcome ? 1 : 0;
    return true;
}

// Runs the steps at the nesting in progress; false (nothing done) where they do not apply.
bool plainExpressionCompute(localContextUTF8* context, const localExpressionParsed& parsed, plainValue& result)
{
    const localExpressionPlain& plain = plainGet(parsed);
    // The sum is the nesting the general path would reach. Above the limit the expression is
    // handed over, so that the error is raised there at the right operand.
    if (!plain.usable || expressionDepth + plain.depth > localInterpretatorUTF8::expressionDepthLimit ||
        (plain.readsName && !plainNamesCheck(plain)))
        return false;
    // The steps contain no calls and write to this array alone, so the run can be given up at any
    // step and the general path can start from the beginning.
    plainValue stack[localExpressionPlain::stackSize];
    std::size_t top = 0;
    for (const localExpressionPlain::step_t& step : plain.steps) {
        switch (step.kind) {
        case localExpressionPlain::step_t::kindNumber:
            stack[top].num = step.number;
            stack[top++].boolean = false;
            break;
        case localExpressionPlain::step_t::kindName:
            if (!plainNameCompute(context, *step.chain, stack[top++])) return false;
            break;
        case localExpressionPlain::step_t::kindUnary: {
            plainValue& operand = stack[top - 1];
            // Minus wants a number and NOT wants a boolean; this one comparison refuses both wrong
            // pairings.
            if (operand.boolean != (step.unary == localPossibleUnaryOperationNOT)) return false;
            // Subtracting from 0 gives 0 for the operand 0, where a change of sign would give -0.
            // The general operator computes it the same way.
            operand.num = step.unary == localPossibleUnaryOperationMINUS ? 0 - operand.num : (operand.num > 0 ? 0 : 1);
            break;
        }
        case localExpressionPlain::step_t::kindBinary:
            --top;
            if (!plainReduce(stack[top - 1], stack[top], step.binary)) return false;
            break;
        case localExpressionPlain::step_t::kindBinaryNumber:
            if (!plainReduce(stack[top - 1], plainValue{step.number, false}, step.binary)) return false;
            break;
        }
    }
    // Each binary operator has taken one value off the stack, so the outcome is the one left at
    // the bottom.
    result = stack[0];
    return true;
}

// Writes a plain value over a value holding no object, as copying a computed value would.
void plainValueStore(localValueDescription& target, const plainValue& value)
{
    target.type = value.boolean ? localValueDescription::typeBoolean : localValueDescription::typeNumber;
    target.objectClass = nullptr;
    target.num = value.num;
    target.object = nullptr;
    // The target may have held a string before; its text must not stay behind under a number.
    target.wStr.clear();
}

// The whole expression by the fast path into result (which holds no object); false: nothing
// done. A pool too full for the general read's slots is left to the general path.
bool plainCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result)
{
    if (run.context == nullptr || result.type == localValueDescription::typeObject ||
        !localMemoryManager::slotsFreeAtLeast(2))
        return false;
    plainValue value;
    if (!plainExpressionCompute(run.context, parsed, value)) return false;
    // Reading a name sets the state to OK on the general path too, while an expression made of
    // literals alone leaves the state as it was.
    if (parsed.plain->readsName) run.state = localReturnStateOk;
    plainValueStore(result, value);
    run.position = parsed.positionEnd;
    return true;
}

// Pops the top operator and applies it to the two top values; the outcome takes the left's
// place and the right one goes afterwards.
bool reduce(computeRun& run, computeStacks& stacks, bool onlyCheck)
{
    const localPossibleBinaryOperation operation = stacks.operations.back();
    stacks.operations.pop_back();
    localValueDescription& right = stacks.values.back();
    // Both operands are references into the stack, so the right one has to stay there until the
    // operator has run. It is popped after a failure as well.
    localValueDescription& left = stacks.values[stacks.values.size() - 2];
    bool ok = true;
    // In a check no operator runs, so neither operand types nor a division by zero can fail there.
    if (onlyCheck)
        left.setVal(1.0);
    else if (fastPaths && left.type == localValueDescription::typeNumber &&
             right.type == localValueDescription::typeNumber) // the general operator's case for two numbers
        ok = numbersApply(run.state, left, operation, left.num, right.num);
    else
        ok = localInterpretatorUTF8::binaryOperationByEnumEvaluate(run.state, left, operation, left, right);
    stacks.values.pop_back();
    return ok;
}

bool expressionCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription& result,
                       bool onlyCheck)
{
    // When the fast path refuses it has done nothing, so the walk below can begin afresh.
    if (fastPaths && !onlyCheck && plainCompute(run, parsed, result)) return true;
    depthGuard guard;
    stackFrame frame;
    if (!operandCompute(run, parsed.first, frame.push(), onlyCheck)) return false;
    localValueDescription& first = frame.bottom();
    // The prefix is applied in place to the first operand before any operator, as the postfix
    // steps have it.
    if (!onlyCheck && parsed.prefix != localPossibleUnaryOperationNONE &&
        !localInterpretatorUTF8::unaryOperationByEnumEvaluate(run.state, first, parsed.prefix, first)) {
        run.position = parsed.first.positionEnd;
        return false;
    }
    for (const localExpressionParsed::tail_t& tail : parsed.tails) {
        if (tail.conditional) {
            localValueDescription& top = frame.stacks.values.back();
            // The condition is the value on top of the stack, taken before the waiting operators
            // are reduced: 1 + 0 ? 2 : 3 picks 3 for the 0 and then gives 4.
            const bool condition = top.num > 0;
            localValueDescription whenTrue, whenFalse;
            // The branch not chosen is still walked, but as a check: its calls do not run and its
            // names are not read, while errors in its text are reported.
            if (!expressionCompute(run, *tail.whenTrue, whenTrue, onlyCheck || !condition)) return false;
            if (tail.colonError) return run.fail(*tail.colonError);
            if (!expressionCompute(run, *tail.whenFalse, whenFalse, onlyCheck || condition)) return false;
            top = std::move(condition ? whenTrue : whenFalse);
            continue;
        }
        // Applies the waiting operators whose number is not below the new one's. In 10 - 4 - 3 the
        // second minus first brings 10 - 4 down to 6, and the final loop then gives 3.
        while (!frame.operationsEmpty() && tail.operation <= frame.stacks.operations.back())
            if (!reduce(run, frame.stacks, onlyCheck)) {
                run.position = tail.positionAfterOperator;
                return false;
            }
        if (!operandCompute(run, tail.operand, frame.push(), onlyCheck)) return false;
        frame.stacks.operations.push_back(tail.operation);
    }
    while (!frame.operationsEmpty())
        if (!reduce(run, frame.stacks, onlyCheck)) {
            run.position = parsed.positionEnd;
            return false;
        }
    // Moved out before the frame's destructor takes the value off the stack.
    result = std::move(first);
    run.position = parsed.positionEnd;
    return true;
}

// A missing context is a fatal stop unless this is a check, since names and calls would need it.
void contextCheck(localContextUTF8* context, bool onlyCheck, const char16_t* reader)
{
    if (context == nullptr && !onlyCheck)
        localStd::exit_FAILURE(std::u16string(u"localInterpretatorUTF8::") + reader +
                               u"() context may be NULL only in onlyCheck!");
}

// The result convention of the readers: a non-null result on entry is a fatal stop.
void resultNullCheck(localValueDescription* result, const char16_t* reader)
{
    // Tested here first so that the text with the reader's name is built just when it will be
    // used.
    if (result != nullptr)
        localMemoryManager::resultNullCheck(result, std::u16string(u"localInterpretatorUTF8::") + reader);
}

void writeObjectOperationError(int operation)
{
    std::cout << "Не могу выполниить операцию номер [" << operation << "]"
              << localStd::tracePos("binaryOperationByEnumEvaluate", component, __LINE__) << std::endl;
}

} // namespace

// ---- the parsed form ----

void localExpression::expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed)
{
    ::expressionRead(text, position, parsed);
}

bool localExpression::expressionCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                                        const localExpressionParsed& parsed, localValueDescription& result,
                                        localContextUTF8* context, bool onlyCheck)
{
    computeRun run{state, text, position, context};
    return ::expressionCompute(run, parsed, result, onlyCheck);
}

std::shared_ptr<const localExpressionCompiled> localExpression::expressionCompile(const std::u16string& expression)
{
    auto compiled = std::make_shared<localExpressionCompiled>();
    compiled->text = expression + u";";
    const unsigned int depthOutside = expressionDepth;
    // The nesting is set to 0 so that the form does not depend on how deep the compiling code
    // stands and can be used anywhere. operandCompute tests the nesting again when the form is
    // used.
    expressionDepth = 0;
    readStackShort = false;
    // The outcome of the read below is not needed: a text that fails still gives a form, which
    // reports the error when it is computed.
    unsigned int position = 0;
    ::expressionRead(compiled->text, position, compiled->parsed);
    expressionDepth = depthOutside;
    // Tells the caller that the form was cut short by the stack available at that moment and not
    // by its text.
    compiled->stackShort = readStackShort;
    const localExpressionParsed& parsed = compiled->parsed;
    // Recognises the shape name + operand, without a prefix and with exactly one tail. s + "x"
    // qualifies; s + "x" + "y" has two tails and does not. The name is kept in upper case for
    // expressionAppend to compare.
    if (parsed.prefix == localPossibleUnaryOperationNONE && parsed.first.kind == localOperandParsed::kindChain &&
        !parsed.first.error && isPlainName(*parsed.first.chain) && parsed.tails.size() == 1 &&
        !parsed.tails[0].conditional && parsed.tails[0].operation == localPossibleBinaryOperationPLUS)
        compiled->appendName = parsed.first.chain->nameUpper;
    return compiled;
}

namespace {

// An append in progress: the variable whose copy its computation still owes to its first value.
struct appendPending {
    const localValueDescription* variable;
    // The left operand's place on the value stack. It stays empty until the copy proves necessary.
    localValueDescription* snapshot;
};
// Null when no append is waiting, and also once its copy has been made. One at most can wait on a
// thread, because expressionAppend refuses while this is set.
thread_local appendPending* appendInProgress = nullptr;

// name + operand with the copy of the variable made only when something changes variables
// while the operand is computed; a string operand then goes straight onto the variable.
bool appendCompute(computeRun& run, const localExpressionParsed& parsed, localValueDescription* variable,
                   localValueDescription& result, bool& appended)
{
    depthGuard guard;
    stackFrame frame;
    localValueDescription& first = frame.push();
    run.state = localReturnStateOk; // as the read of the name sets it
    appendPending pending{variable, &first};
    appendInProgress = &pending;
    const localExpressionParsed::tail_t& tail = parsed.tails[0];
    // The operand may call script functions. If one of them is about to change variables,
    // variablesChanging fills first with the old value and clears the pointer.
    const bool ok = operandCompute(run, tail.operand, frame.push(), false);
    // If the pointer still leads to this record, no change of variables was announced and the
    // variable can be used as it is. The record lives in this frame, so the pointer is cleared
    // before any return.
    const bool intact = appendInProgress == &pending;
    if (intact) appendInProgress = nullptr;
    if (!ok) return false;
    run.position = parsed.positionEnd;
    if (intact && frame.stacks.values.back().type == localValueDescription::typeString) {
        // With "ab" in the variable and "c" as the operand the variable itself becomes "abc", and
        // "ab" is not copied.
        variable->wStr += frame.stacks.values.back().wStr;
        appended = true;
        return true;
    }
    // The operand was not a string, so the general operator needs the left value after all. Where
    // a change was announced, first already has the earlier value and the variable must not be
    // read again.
    if (intact) first.setVal(variable);
    frame.stacks.operations.push_back(tail.operation);
    if (!reduce(run, frame.stacks, false)) return false;
    result = std::move(first);
    return true;
}

} // namespace

void localExpression::fastPathsSet(bool on) { fastPaths = on; }

bool localExpression::fastPathsOn() { return fastPaths; }

// Has to be called before a variable changes, while the old value is still there to copy. It costs
// one comparison when no append is waiting, and a second call during the same append does nothing.
void localExpression::variablesChanging()
{
    if (appendInProgress == nullptr) return;
    appendInProgress->snapshot->setVal(appendInProgress->variable);
    appendInProgress = nullptr;
}

// Tries target + operand without copying the target. After notTaken nothing has been done and the
// caller goes the usual way. After appended the variable already has its new value and result is
// an unused slot. After computed the value is in result and still has to be assigned, and after
// failed the state tells why.
localExpression::localAppendOutcome localExpression::expressionAppend(localReturnStateType& state,
                                                                      const localExpressionCompiled& compiled,
                                                                      localContextUTF8* context,
                                                                      const std::u16string& targetName,
                                                                      localValueDescription*& result)
{
    // appendName is in upper case, so targetName has to come in that form to match.
    if (compiled.appendName.empty() || !localString::equal(compiled.appendName, targetName) || context == nullptr ||
        result != nullptr || expressionDepth + 1 > localInterpretatorUTF8::expressionDepthLimit ||
        appendInProgress != nullptr)
        return localAppendOutcome::notTaken;
    const localNameChainParsed& chain = *compiled.parsed.first.chain;
    if (!localMemoryManager::slotsFreeAtLeast(2) || !localContextUTF8::nameIsPlain(chain.names[0], &chain.plainCache))
        return localAppendOutcome::notTaken;
    // A local state, so that an attempt that is refused leaves the caller's state as it was.
    localReturnStateType lookupState = state;
    const localValueDescription* found = nullptr;
    bool constant = false;
    // The value must be a string with no other holder: appending in place would show in each place
    // that shares it.
    if (!localContextUTF8::attribLookUp(lookupState, context, chain.names[0], chain.nameUpper, found, constant) ||
        found == nullptr || found->type != localValueDescription::typeString || found->linkCounter != 1)
        return localAppendOutcome::notTaken;
    localVariableDescription* target = context->varGetPointerOrNullByVarName(targetName, targetName);
    // Reading the name and finding the target are two lookups. The append is right just when both
    // end at the same value.
    if (target == nullptr || target->value != found) return localAppendOutcome::notTaken;

    localValueDescription value;
    unsigned int position = 0;
    computeRun run{state, compiled.text, position, context};
    bool appended = false;
    if (!appendCompute(run, compiled.parsed, target->value, value, appended)) return localAppendOutcome::failed;
    result = localMemoryManager::getUnusedValueValueDescription();
    if (appended) return localAppendOutcome::appended;
    *result = std::move(value);
    return localAppendOutcome::computed;
}

// Computes by the steps and writes straight into an existing variable. When false is returned
// nothing has been written and the usual assignment has to run, which is also the case for a
// variable that is not found.
bool localExpression::expressionAssignFast(const localExpressionCompiled& compiled, localContextUTF8* context,
                                           const std::u16string& targetName,
                                           localContextUTF8::localVariableCache& targetCache)
{
    if (!fastPaths || context == nullptr || !localMemoryManager::slotsFreeAtLeast(2)) return false;
    plainValue value;
    if (!plainExpressionCompute(context, compiled.parsed, value)) return false;
    localValueDescription* target = context->varValueGetCached(targetName, targetName, targetCache);
    // A target that holds an object is left to the usual assignment, since plainValueStore would
    // overwrite the object pointer without releasing anything.
    if (target == nullptr || target->type == localValueDescription::typeObject) return false;
    plainValueStore(*target, value);
    return true;
}

namespace {

bool operandCallFree(const localOperandParsed& operand)
{
    switch (operand.kind) {
    case localOperandParsed::kindChain: // a name of CONTEXT reads through the class: counted as a call
        return !operand.chain->call && operand.chain->names.size() == 1 &&
               localContextUTF8::nameIsPlain(operand.chain->names[0], &operand.chain->plainCache);
    case localOperandParsed::kindParenthesis: return localExpression::expressionCallFree(*operand.inner);
    // Literals and operands that failed to read run no script code, so they count as free of
    // calls.
    default: return true;
    }
}

} // namespace

// Both branches of a condition must be free of calls, whichever will be chosen. whenFalse is
// tested for null because it is missing when reading stopped before it; whenTrue is made for each
// conditional tail.
bool localExpression::expressionCallFree(const localExpressionParsed& parsed)
{
    if (!operandCallFree(parsed.first)) return false;
    for (const localExpressionParsed::tail_t& tail : parsed.tails)
        if (tail.conditional
                ? !expressionCallFree(*tail.whenTrue) || (tail.whenFalse && !expressionCallFree(*tail.whenFalse))
                : !operandCallFree(tail.operand))
            return false;
    return true;
}

namespace {

// Computes the parsed form of text (read from position) into a new pool value.
bool resultCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                   const localExpressionParsed& parsed, localValueDescription*& result, localContextUTF8* context,
                   bool onlyCheck)
{
    const char16_t* reader = u"scanStringGetExpressionAndEvaluete";
    resultNullCheck(result, reader);
    contextCheck(context, onlyCheck, reader);
    // Computed into a local value first, so result is still null after a failure and there is no
    // slot for the caller to release.
    localValueDescription value;
    computeRun run{state, text, position, context};
    if (!::expressionCompute(run, parsed, value, onlyCheck)) return false;
    result = localMemoryManager::getUnusedValueValueDescription();
    *result = std::move(value);
    return true;
}

} // namespace

bool localExpression::expressionEvaluate(localReturnStateType& state, const localExpressionCompiled& compiled,
                                         localValueDescription*& result, localContextUTF8* context, bool onlyCheck)
{
    unsigned int position = 0;
    return resultCompute(state, compiled.text, position, compiled.parsed, result, context, onlyCheck);
}

// Computes a condition without handing out its value. It holds when the number is above 0, so 1
// holds while 0 and -1 do not; after a failure holds is not written.
bool localExpression::expressionTruth(localReturnStateType& state, const localExpressionCompiled& compiled,
                                      localContextUTF8* context, bool& holds)
{
    contextCheck(context, false, u"scanStringGetExpressionAndEvaluete");
    plainValue plain;
    if (fastPaths && localMemoryManager::slotsFreeAtLeast(2) &&
        plainExpressionCompute(context, compiled.parsed, plain)) {
        if (compiled.parsed.plain->readsName) state = localReturnStateOk;
        holds = plain.num > 0;
        return true;
    }
    localValueDescription value;
    unsigned int position = 0;
    computeRun run{state, compiled.text, position, context};
    if (!::expressionCompute(run, compiled.parsed, value, false)) return false;
    if (!localMemoryManager::slotsFreeAtLeast(1)) // the slot a result would take: a full pool stops here
        localMemoryManager::getUnusedValueValueDescription()->linkCounterDec();
    holds = value.num > 0;
    return true;
}

// ---- the readers ----

bool localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                                unsigned int& position, localValueDescription*& result,
                                                                localContextUTF8* context, bool onlyCheck)
{
    resultNullCheck(result, u"scanStringGetExpressionAndEvaluete");
    localExpressionParsed parsed;
    // Reading moves a copy of the position. The caller's own is moved by computing, so after a
    // failure it shows the place of the error that was met and not how far the reader had got.
    unsigned int readPosition = position;
    ::expressionRead(text, readPosition, parsed);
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
        // operandRead does not count a level itself; inside an expression expressionRead has done
        // so. This guard gives the operand the same nesting here.
        depthGuard guard;
        operandRead(text, readPosition, parsed);
    }
    localValueDescription value;
    computeRun run{state, text, position, context};
    if (!operandCompute(run, parsed, value, onlyCheck)) return false;
    // Literals do not move the position while they are computed, so the end noted by the reader is
    // used.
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
    computeRun run{state, text, position, context};
    // chainCompute takes the slot first, so here result is set after a failure too and the caller
    // has to release it, unlike with the expression and operand readers above.
    if (!chainCompute(run, parsed, result, onlyCheck)) return false;
    // A call has already moved the position past its ")"; a name without a call has not moved it.
    if (!parsed.call) position = parsed.positionAfterName;
    return true;
}

bool localInterpretatorUTF8::scanStringGetListOfValueDescriptions(localReturnStateType& state,
                                                                  const std::u16string& text, unsigned int& position,
                                                                  std::vector<localValueDescription*>* result,
                                                                  localContextUTF8* context, bool onlyCheck)
{
    // Empties the list without releasing anything, so it must not come in holding slots of its
    // own. After a failure the values computed so far stay in it and are the caller's to release.
    result->clear();
    localNameChainParsed parsed;
    unsigned int readPosition = position;
    {
        depthGuard guard;
        argumentsRead(text, readPosition, parsed);
    }
    computeRun run{state, text, position, context};
    for (const localExpressionParsed& argument : parsed.arguments) {
        localValueDescription value;
        if (!::expressionCompute(run, argument, value, onlyCheck)) return false;
        result->push_back(localMemoryManager::getUnusedValueValueDescription());
        result->back()->setVal(&value);
    }
    if (parsed.listError) return run.fail(*parsed.listError);
    // The position is left on the ")" or at the end of the text; stepping past it is up to the
    // caller.
    position = parsed.positionClose;
    return true;
}

// ---- the operators ----

// minus: numbers only; NOT: booleans only (true exactly when the operand is not above 0).
bool localInterpretatorUTF8::unaryOperationByEnumEvaluate(localReturnStateType& state, localValueDescription& result,
                                                          localPossibleUnaryOperation operation,
                                                          localValueDescription& operand)
{
    switch (operation) {
    case localPossibleUnaryOperationMINUS:
        if (operand.type != localValueDescription::typeNumber) break;
        // result may be the operand itself, as expressionCompute passes it; the number is read
        // before the result is written.
        result.setVal(0 - operand.num);
        return true;
    case localPossibleUnaryOperationNOT:
        if (operand.type != localValueDescription::typeBoolean) break;
        result.setValBool(!(operand.num > 0));
        return true;
    default:
        std::cout << "Не могу выполниить операцию номер [" << static_cast<int>(operation) << "]"
                  << localStd::tracePos("unaryOperationByEnumEvaluate", component, __LINE__) << std::endl;
        state = localReturnStateCodeError;
        return false;
    }
    // Reached by the breaks above, when the operator is known but the operand has the wrong type.
    state = localReturnStateOperandType;
    return false;
}

namespace {

// Takes the numbers by value because result is usually the left operand and is overwritten.
bool numbersApply(localReturnStateType& state, localValueDescription& result, localPossibleBinaryOperation operation,
                  double a, double b)
{
    double out = 0;
    bool boolean = false;
    if (!numbersOperate(state, operation, a, b, out, boolean)) return false;
    if (boolean)
        result.setValBool(out != 0);
    else
        result.setVal(out);
    return true;
}

// AND and OR take a number other than 0 as true, while = and <> compare the two numbers as they
// are.
bool booleansOperate(localPossibleBinaryOperation operation, double a, double b, bool& outcome)
{
    switch (operation) {
    case localPossibleBinaryOperationAND: outcome = a != 0 && b != 0; return true;
    case localPossibleBinaryOperationOR: outcome = a != 0 || b != 0; return true;
    case localPossibleBinaryOperationEQUAL: outcome = a == b; return true;
    case localPossibleBinaryOperationNOTEQUAL: outcome = a != b; return true;
    default: return false;
    }
}

} // namespace

// The outcome replaces the left operand, which the evaluator passes as result. No conversion
// between types: mixed types are state 50, an operator a type lacks 16, division by 0 21.
bool localInterpretatorUTF8::binaryOperationByEnumEvaluate(localReturnStateType& state, localValueDescription& result,
                                                           localPossibleBinaryOperation operation,
                                                           localValueDescription& argFirst,
                                                           localValueDescription& argSecond)
{
    // A result that is not the left operand is announced on standard output, but the operation
    // goes on, and the string case below allows for it.
    if (&result.wStr != &argFirst.wStr)
        std::cout << "NOT!!! &result->wStr==&argFirst.wStr !!! "
                  << localStd::tracePos("binaryOperationByEnumEvaluate", component, __LINE__) << std::endl;
    // Tested before the types are compared, so an object on the left gives
    // localReturnStateCodeError whatever is on the right. An object on the right alone falls under
    // the type test that follows.
    if (argFirst.type == localValueDescription::typeObject) {
        writeObjectOperationError(operation);
        state = localReturnStateCodeError;
        return false;
    }
    if (argFirst.type != argSecond.type) {
        state = localReturnStateOperandType;
        return false;
    }
    bool outcome = false;
    switch (argFirst.type) {
    case localValueDescription::typeNumber: return numbersApply(state, result, operation, argFirst.num, argSecond.num);
    case localValueDescription::typeString:
        if (operation == localPossibleBinaryOperationPLUS) {
            if (&result == &argFirst) // the evaluator's case: append in place
                result.wStr += argSecond.wStr;
            else
                result.setValString(argFirst.wStr + argSecond.wStr);
            return true;
        }
        // The comparison goes by code units, so case counts and capital Latin letters come before
        // small ones: "B" is less than "a", 0x42 against 0x61.
        if (!compare(operation, argFirst.wStr.compare(argSecond.wStr), outcome)) break;
        result.setValBool(outcome);
        return true;
    case localValueDescription::typeBoolean:
        if (!booleansOperate(operation, argFirst.num, argSecond.num, outcome)) break;
        result.setValBool(outcome);
        return true;
    default: break;
    }
    // Reached by the breaks above, when both operands have the same type but that type lacks the
    // operator, such as minus on two strings.
    state = localReturnStateCodeError;
    return false;
}
