// Evaluator, reading: one expression's text into its parsed form, with where reading stopped
// kept as an error for computing to report.
#include "engine/evaluatorPrivate.h"

#include <new>

#include "base/localStackBudget.h"
#include "base/localStackSegment.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localValueDescription.h"

// Recursive-descent reading of one expression into a tree: expressionRead takes a prefix, a first
// operand and a list of tails, operandRead takes one operand, and chainRead and argumentsRead come
// back to expressionRead for call arguments. They all share the text and one position that moves
// along it. A reader that cannot go on stores the error in the node it was filling and returns
// false, and its callers stop at once, so the partly built tree holds the error at the place where
// reading ended. The destructor at the end takes such a tree apart without recursing through its
// depth.
const unsigned int localInterpretatorUTF8::expressionDepthLimit = 1000;

namespace localEvaluator {

const char* const component = "localInterpretatorUTF8";
const char* const chainFunction = "scanStringGetNameTokenAndEvaluete";

// Set when a read is refused for lack of stack while the nesting count still had room. Such a
// failure depends on how deep the caller already was, not on the text alone.
thread_local bool readStackShort = false;

std::unique_ptr<localExpressionError> errorMake(localReturnStateType state, unsigned int position, std::string message)
{
    auto error = std::make_unique<localExpressionError>();
    error->state = state;
    error->position = position;
    error->message = std::move(message);
    return error;
}

// Two separate limits: the counted nesting of expressions and the real stack left to the thread.
// Either one refuses the operand.
bool depthExceeded() { return !localRunLimits::expressionRoom(expressionDepthOf()) || !localRunLimits::stackRoom(); }

std::unique_ptr<localExpressionError> depthErrorMake(unsigned int position)
{
    // The count is tested first, so when both limits are reached the message names the nesting
    // limit.
    const std::string limit = !localRunLimits::expressionRoom(expressionDepthOf())
                                  ? "Превышена предельная глубина вложенности выражения: " +
                                        number(localInterpretatorUTF8::expressionDepthLimit)
                                  : localString::wstringToStdStringMultibyte(localStackBudget::exceededText());
    return errorMake(localReturnStateCodeError, position,
                     limit + localStd::tracePos("scanStringGetOperandAndEvaluete", component, __LINE__) + "\n");
}

using readerInterp = localInterpretatorUTF8;

// argumentList := { expression [ "," ] }, up to ")" or the end of the text (left unread).
bool argumentsRead(const std::u16string& text, unsigned int& position, localNameChainParsed& chain)
{
    // Both flags start false, so an empty list "()" is accepted, while a bracket straight after a
    // comma, as in "(a,)", is an error.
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
        // A comma is taken only right after an argument. In "(,a)" or "(a,,b)" the extra comma
        // goes to expressionRead instead, where no operand can begin with it, and the read fails
        // there.
        if (c == u',' && afterArgument) {
            ++position;
            afterComma = true;
            afterArgument = false;
            continue;
        }
        // The argument joins the list before it is read, so one that fails stays in the tree
        // together with its error.
        chain.arguments.emplace_back();
        if (!expressionRead(text, position, chain.arguments.back())) return false;
        afterArgument = true;
        afterComma = false;
    }
    chain.positionClose = position;
    return true;
}

namespace {

localNameChainParsed::constant_t constantOf(const std::u16string& upper)
{
    // The comparison is exact, so the caller must pass the word already in upper case.
    if (upper == u"FALSE" || upper == u"ЛОЖЬ") return localNameChainParsed::constantFalse;
    if (upper == u"TRUE" || upper == u"ИСТИНА") return localNameChainParsed::constantTrue;
    return localNameChainParsed::constantNone;
}

// A call X(f(a, ...), 1) marks the call of f as read by X alone, which keeps its last unit only.
void lastUnitMark(localNameChainParsed& chain)
{
    if (chain.names.size() != 1 || chain.arguments.size() != 2) return;
    // Both arguments must be bare: X(f(a), 1) qualifies, but X(f(a), 2), X(f(a) + b, 1) and
    // X(-f(a), 1) do not.
    const localExpressionParsed& count = chain.arguments[1];
    const localExpressionParsed& part = chain.arguments[0];
    if (count.prefix != localPossibleUnaryOperationNONE || !count.tails.empty() ||
        count.first.kind != localOperandParsed::kindNumber || count.first.number != 1 ||
        part.prefix != localPossibleUnaryOperationNONE || !part.tails.empty() ||
        part.first.kind != localOperandParsed::kindChain)
        return;
    // The mark is a plain pointer into the outer chain. It holds because the outer chain owns the
    // inner one and sits behind a unique_ptr, so its address stays the same when the forms around
    // it are moved.
    localNameChainParsed& inner = *part.first.chain;
    if (inner.call && inner.names.size() == 1 && !inner.listError && !inner.wordError)
        inner.lastUnitOf = &chain.nameUpper;
}

} // namespace

// nameChain := word { "." word } [ "(" argumentList ")" ]   (no blank before "." or "(")
bool chainRead(const std::u16string& text, unsigned int& position, localNameChainParsed& chain)
{
    for (;;) {
        std::u16string word = localString::scanStringGetWordToken(text, position);
        // Reached at the start of the chain or after a dot that no word follows.
        if (word.empty()) {
            chain.wordError = errorMake(localReturnStateSyntax, position);
            return false;
        }
        chain.names.push_back(std::move(word));
        if (position >= text.size() || text[position] != u'.') break;
        // Steps over the dot and keeps where the next word begins: "a.b.c" gives 2 and 4, one
        // entry fewer than the names once the chain is complete.
        chain.positionsAfterDot.push_back(++position);
    }
    chain.positionAfterName = position;
    chain.nameUpper = localString::wstringToUpper(chain.names.back());
    chain.constant = constantOf(chain.nameUpper);
    // For a single name firstUpper and firstConstant keep their initial values; nameUpper and
    // constant already describe that word.
    if (chain.names.size() > 1) {
        chain.firstUpper = localString::wstringToUpper(chain.names.front());
        chain.firstConstant = constantOf(chain.firstUpper);
    }
    if (position >= text.size() || text[position] != u'(') return true;
    // Set before the arguments are read, so a chain whose list fails is still known as a call.
    chain.call = true;
    ++position;
    if (!argumentsRead(text, position, chain)) return false;
    // argumentsRead succeeds only at a closing bracket or at the end of the text, so this is the
    // case of a text that ended too early.
    if (position >= text.size() || text[position] != u')') {
        chain.listError = errorMake(localReturnStateExpectClose, position,
                                    "ожидается  ')' в позиции " + number(position) +
                                        localStd::tracePos(chainFunction, component, __LINE__) + "\n");
        return false;
    }
    // Keeps the bracket's own position, then passes it: for "f(1)" positionAfterName is 1,
    // positionClose 3 and reading goes on at 4.
    chain.positionClose = position++;
    lastUnitMark(chain);
    return true;
}

// operand := number | string | nameChain | "(" expression ")"
bool operandRead(const std::u16string& text, unsigned int& position, localOperandParsed& operand)
{
    readerInterp::scanStringSkipVoidChars(text, position);
    operand.positionStart = position;
    // Every nested expression, be it a parenthesis, an argument or a branch of "?", starts with an
    // operand, so this one check bounds them all.
    if (depthExceeded()) {
        // Room left in the count means the stack was what refused. The flag is only ever raised
        // here, so a later refusal by count does not clear it.
        readStackShort = readStackShort || localRunLimits::expressionRoom(expressionDepthOf());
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
        // The number is copied out before the link to the literal is given up.
        operand.number = literal->num;
        literal->linkCounterDec();
    } else if (c == u'"' || c == u'\'') {
        localValueDescription* literal = nullptr;
        const bool closed = localInterpretatorUTF8::scanStringGetStringTokenAndEvaluete(text, position, literal);
        // Text and link are dealt with before the closing quote is checked, so an unclosed string
        // releases its value too and keeps what was read of it.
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
        operand.kind = localOperandParsed::kindParenthesis;
        operand.inner = std::make_unique<localExpressionParsed>();
        ++position;
        // deep nesting goes on on a fresh stack segment rather than meet the stack budget
        if (!localStackSegment::onRoom([&] { return expressionRead(text, position, *operand.inner); })) return false;
        // expressionRead leaves the blanks after its last operand unread, so they have to be
        // skipped again before the bracket.
        readerInterp::scanStringSkipVoidChars(text, position);
        if (position >= text.size() || text[position] != u')') {
            operand.error = errorMake(localReturnStateExpectClose, position);
            return false;
        }
        ++position;
    } else if (c != 0 && (c < 32 || c >= 64)) {
        // Any unit outside 32 to 63 is tried as a name, Cyrillic letters included; chainRead
        // refuses it when no word is there.
        operand.kind = localOperandParsed::kindChain;
        operand.chain = std::make_unique<localNameChainParsed>();
        if (!chainRead(text, position, *operand.chain)) return false;
    } else {
        // What remains is the end of the text or a sign that starts no operand, such as ")" or
        // ",".
        operand.error = errorMake(localReturnStateSyntax, position);
        return false;
    }
    operand.positionEnd = position;
    return true;
}

namespace {

// A letter word at the position equal to the upper-case word (letters folded by bit 5).
bool wordAt(const std::u16string& text, unsigned int position, const std::u16string& upper, unsigned int& end)
{
    // The whole run of word units is measured before comparing, so NOTE, four units against three,
    // is not taken for NOT.
    end = position;
    while (end < text.size() && localInterpretatorUTF8::isWordUnit(text[end])) ++end;
    if (end - position != upper.size()) return false;
    // Clearing bit 5 turns n (0x6E) into N (0x4E) and н (0x043D) into Н (0x041D). It does not work
    // for Cyrillic letters from р on, 0x0440 against 0x0420, so a prefix word containing one of
    // those would never match.
    for (size_t i = 0; i < upper.size(); ++i)
        if (static_cast<char16_t>(text[position + i] & 0xFFDF) != upper[i]) return false;
    return true;
}

// prefix := "-" | "!" | NOT | НЕ      (the letter prefixes are whole words)
localPossibleUnaryOperation prefixRead(const std::u16string& text, unsigned int& position)
{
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
    // The position moves only on a match, so a name that merely begins like a prefix is left whole
    // for operandRead.
    if (wordAt(text, position, u"NOT", end) || wordAt(text, position, u"НЕ", end)) {
        position = end;
        return localPossibleUnaryOperationNOT;
    }
    return localPossibleUnaryOperationNONE;
}

} // namespace

bool expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed)
{
    depthGuard guard;
    readerInterp::scanStringSkipVoidChars(text, position);
    // A prefix is read only here, before the first operand. Operands after a binary operator go
    // straight to operandRead, so "2*(-3)" reads while a minus directly after the operator is a
    // syntax error.
    parsed.prefix = prefixRead(text, position);
    if (!operandRead(text, position, parsed.first)) return false;
    for (;;) {
        // Remembered so that blanks passed while looking for an operator are given back when there
        // is none; positionEnd then lies right after the last operand.
        const unsigned int before = position;
        readerInterp::scanStringSkipVoidChars(text, position);
        localExpressionParsed::tail_t tail;
        if (position < text.size() && text[position] == u'?') {
            ++position;
            tail.conditional = true;
            // Each branch is a whole expression. In "a ? b ? c : d : e" the true branch takes "b ?
            // c : d", and in "a ? b : c + 1" the false branch takes "c + 1".
            tail.whenTrue = std::make_unique<localExpressionParsed>();
            bool ok = expressionRead(text, position, *tail.whenTrue);
            if (ok) {
                readerInterp::scanStringSkipVoidChars(text, position);
                if (position >= text.size() || text[position] != u':') {
                    tail.colonError = errorMake(static_cast<localReturnStateType>(38), position);
                    ok = false;
                } else {
                    ++position;
                    tail.whenFalse = std::make_unique<localExpressionParsed>();
                    ok = expressionRead(text, position, *tail.whenFalse);
                }
            }
            // Stored before the outcome is checked, so a failed branch or a missing colon keeps
            // its error in the tree.
            parsed.tails.push_back(std::move(tail));
            if (!ok) return false;
            continue;
        }
        const localPossibleBinaryOperation operation = readerInterp::scanStringGetBinaryOperation(text, position);
        if (operation == localPossibleBinaryOperationNONE) {
            position = before;
            break;
        }
        // Tails are kept flat in text order: "a+b*c" gives "+b" and then "*c", with no precedence
        // applied while reading.
        tail.operation = operation;
        tail.positionAfterOperator = position;
        const bool ok = operandRead(text, position, tail.operand);
        parsed.tails.push_back(std::move(tail));
        if (!ok) return false;
    }
    parsed.positionEnd = position;
    return true;
}

} // namespace localEvaluator

namespace {

// The part onto the list of those still to empty; without memory for the list it goes at once,
// its own destructor emptying it one level deeper.
template <typename part_t>
void laterEmpty(std::vector<std::unique_ptr<part_t>>& list, std::unique_ptr<part_t>& part) noexcept
{
    // Null parts are left out, so whatever is taken from the lists can be dereferenced untested.
    if (!part) return;
    try {
        list.push_back(std::move(part)); // the part stays where it was when this throws
    } catch (const std::bad_alloc&) {
        part.reset();
    }
}

} // namespace

// A list of the parts still to empty, not recursion: a form may nest deeper than the stack.
localExpressionParsed::~localExpressionParsed()
{
    std::vector<std::unique_ptr<localExpressionParsed>> forms;
    std::vector<std::unique_ptr<localNameChainParsed>> chains;
    // Moving the parts out leaves null pointers behind, so when an emptied node is destroyed its
    // own destructor finds nothing to descend into.
    const auto operandEmpty = [&](localOperandParsed& operand) {
        laterEmpty(forms, operand.inner);
        laterEmpty(chains, operand.chain);
    };
    const auto formEmpty = [&](localExpressionParsed& parsed) { // what it holds goes to the lists
        operandEmpty(parsed.first);
        for (tail_t& tail : parsed.tails) {
            operandEmpty(tail.operand);
            laterEmpty(forms, tail.whenTrue);
            laterEmpty(forms, tail.whenFalse);
        }
    };
    formEmpty(*this);
    // Each round removes one part and adds only its direct children. For "((a))" the outer inner
    // form goes first, then the one inside it, then the chain of a, with the stack no deeper at
    // the end than at the start.
    while (!forms.empty() || !chains.empty()) {
        if (!chains.empty()) {
            // Moved out before the pop, since emptying it pushes onto the same lists and may
            // reallocate them.
            const std::unique_ptr<localNameChainParsed> chain = std::move(chains.back());
            chains.pop_back();
            for (localExpressionParsed& argument : chain->arguments) formEmpty(argument);
        } else {
            const std::unique_ptr<localExpressionParsed> form = std::move(forms.back());
            forms.pop_back();
            formEmpty(*form);
        }
    }
}
