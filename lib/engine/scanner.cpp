// Scanner: the small readers every reader of the language calls on the whole text and a
// position, which each moves past what it read (blanks, comments, operators, literals).
#include "engine/localInterpretatorUTF8.h"

#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

// Turns pieces of program text into operators, numbers, strings, file names and argument names,
// keeping no state between calls: the text and the position are all that one read hands to the
// next. The operator, file name and argument readers first skip blanks and comments, while the
// number and string readers start at the exact position given, so their caller must have skipped
// already. Literals come back as pool values whose link the caller must release. The last method
// reads no text: it runs a function by name through the context and hands its value back in the
// same way.
bool isBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' '; }

// Case folding of the letter operators: bit 5 cleared (a-z, и, л and their capitals).
char16_t fold(char16_t c) { return static_cast<char16_t>(c & 0xFFDF); }

// Compares [start, end) with a zero-terminated word in capitals. The bound is tested before
// text[i] is read, and the final i == end demands the whole word: for "ORDER", OR matches two
// letters but end is 5 units on, so the answer is false.
bool wordIs(const std::u16string& text, unsigned int start, unsigned int end, const char16_t* upper)
{
    unsigned int i = start;
    for (; *upper != 0; ++upper, ++i)
        if (i >= end || fold(text[i]) != *upper) return false;
    return i == end;
}

} // namespace

// Ё (0x0401) and ё (0x0451) lie outside the contiguous range А to я, hence their separate tests.
// Digits count too, so "or2" is one word and not the operator OR.
bool localInterpretatorUTF8::isWordUnit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
           (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}

// void := { blank | "//" ... LF }
void localInterpretatorUTF8::scanStringSkipVoidChars(const std::u16string& text, unsigned int& position)
{
    const size_t n = text.size();
    while (position < n) {
        const char16_t c = text[position];
        if (isBlank(c)) {
            ++position;
        } else if (c == u'/' && position + 1 < n && text[position + 1] == u'/') {
            // Stops on the LF, not after it; the next round takes it as a blank. A comment with no
            // LF runs to the end of the text.
            const size_t lf = text.find(u'\n', position + 2);
            position = static_cast<unsigned int>(lf == std::u16string::npos ? n : lf);
        } else {
            return;
        }
    }
}

// binaryOperator := "-" | "+" | "/" | "%" | "*" | "=" | "<>" | ">=" | ">" | "<=" | "<"
//                 | AND | И | OR | ИЛИ          (letter operators are whole words)
localPossibleBinaryOperation localInterpretatorUTF8::scanStringGetBinaryOperation(const std::u16string& text,
                                                                                  unsigned int& position)
{
    // The skip stays in effect even when no operator follows. It also takes "//" as a comment, so
    // the '/' case below only meets a single slash, the division.
    scanStringSkipVoidChars(text, position);
    if (position >= text.size()) return localPossibleBinaryOperationNONE;
    const char16_t c = text[position];
    // Zero stands for the end of the text and matches neither second sign, so a final "<" or ">"
    // is read as the one-unit operator.
    const char16_t next = position + 1 < text.size() ? text[position + 1] : 0;
    switch (c) {
    case u'%': ++position; return localPossibleBinaryOperationMOD;
    case u'*': ++position; return localPossibleBinaryOperationMULT;
    case u'+': ++position; return localPossibleBinaryOperationPLUS;
    case u'-': ++position; return localPossibleBinaryOperationMINUS;
    case u'/': ++position; return localPossibleBinaryOperationDIV;
    case u'=': ++position; return localPossibleBinaryOperationEQUAL;
    // The two-unit forms are tried first; otherwise "<=" would be read as "<" and leave "=" behind
    // as another operator.
    case u'<':
        if (next == u'=') {
            position += 2;
            return localPossibleBinaryOperationLESSOREQUAL;
        }
        if (next == u'>') {
            position += 2;
            return localPossibleBinaryOperationNOTEQUAL;
        }
        ++position;
        return localPossibleBinaryOperationLESS;
    case u'>':
        if (next == u'=') {
            position += 2;
            return localPossibleBinaryOperationGREATEROREQUAL;
        }
        ++position;
        return localPossibleBinaryOperationGREATER;
    default: break;
    }
    // If c is no word unit, end stays at position and both comparisons fail on the empty range.
    unsigned int end = position;
    while (end < text.size() && isWordUnit(text[end])) ++end;
    localPossibleBinaryOperation op = localPossibleBinaryOperationNONE;
    if (wordIs(text, position, end, u"OR") || wordIs(text, position, end, u"ИЛИ"))
        op = localPossibleBinaryOperationOR;
    else if (wordIs(text, position, end, u"AND") || wordIs(text, position, end, u"И"))
        op = localPossibleBinaryOperationAND;
    // An unmatched word is left unread, so the caller can still read it as something else.
    if (op != localPossibleBinaryOperationNONE) position = end;
    return op;
}

// number := [ "-" void ] { digit | "." }      (the first point only; at most 16 characters)
bool localInterpretatorUTF8::scanStringGetNumberTokenAndEvaluete(localReturnStateType& state,
                                                                 const std::u16string& text, unsigned int& position,
                                                                 localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localInterpretatorUTF8::scanStringGetNumberTokenAndEvaluete");
    bool negative = false;
    if (position < text.size() && text[position] == u'-') {
        negative = true;
        ++position;
        scanStringSkipVoidChars(text, position);
    }
    std::string digits;
    bool point = false;
    // "1.2.3" gives "1.2" and stops on the second point. No digit is required here, so it is for
    // the caller to see that a number begins at the position.
    while (position < text.size()) {
        const char16_t c = text[position];
        if (c == u'.') {
            if (point) break;
            point = true;
        } else if (c < u'0' || c > u'9') {
            break;
        }
        digits += static_cast<char>(c);
        ++position;
    }
    // The point counts towards the 16 but the sign does not: "-12345678901234.5" passes with
    // exactly 16. On refusal the position is already past the number and no value has been taken
    // from the pool.
    if (digits.size() > 16) {
        state = localReturnStatePrecision;
        return false;
    }
    double value = localString::textToDouble(digits);
    if (negative) value = -value;
    result = localMemoryManager::getUnusedValueValueDescription();
    result->setVal(value);
    return true;
}

// string := delimiter { unit other than delimiter } delimiter
bool localInterpretatorUTF8::scanStringGetStringTokenAndEvaluete(const std::u16string& text, unsigned int& position,
                                                                 localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localInterpretatorUTF8::scanStringGetStringTokenAndEvaluete");
    // Taken before anything can fail, so a false return still leaves the caller an empty string
    // value to release.
    result = localMemoryManager::getUnusedValueValueDescription();
    result->setValString(std::u16string());
    if (position >= text.size()) return false;
    // Whatever unit stands here becomes the delimiter, and there are no escapes: the next same
    // unit closes the string, while other quote signs inside are plain text.
    const char16_t delimiter = text[position++];
    const size_t close = text.find(delimiter, position);
    if (close == std::u16string::npos) {
        position = static_cast<unsigned int>(text.size());
        return false;
    }
    // For "ab" in quotes from position 0, the content starts at 1 and close is 3, so two units are
    // copied and the position becomes 4.
    result->wStr.assign(text, position, close - position);
    position = static_cast<unsigned int>(close + 1);
    return true;
}

// fileName := string | { unit other than TAB, SPACE, LF }
std::u16string localInterpretatorUTF8::scanStringGetFilenameToken(localReturnStateType& state,
                                                                  const std::u16string& text, unsigned int& position)
{
    state = localReturnStateOk;
    scanStringSkipVoidChars(text, position);
    // Nothing left to read gives an empty name with the state still Ok; only an unclosed string
    // sets the syntax state.
    if (position >= text.size()) return std::u16string();
    if (text[position] == u'"') {
        localValueDescription* literal = nullptr;
        const bool closed = scanStringGetStringTokenAndEvaluete(text, position, literal);
        // The text is copied before the link is dropped, as the literal may not outlive it. The
        // release is needed in the unclosed case too.
        std::u16string name = closed ? literal->wStr : std::u16string();
        literal->linkCounterDec();
        if (!closed) state = localReturnStateSyntax;
        return name;
    }
    std::u16string name;
    // The separator ending the name is consumed with it. Comments are not looked for here, so
    // "a//b" is one name.
    while (position < text.size()) {
        const char16_t c = text[position];
        if (c == u'\t' || c == u' ' || c == u'\n') {
            ++position;
            break;
        }
        name += c;
        ++position;
    }
    return name;
}

// argument := word         (the language has no parameter types)
bool localInterpretatorUTF8::scanStringGetArgumentDescription(localReturnStateType& state, const std::u16string& text,
                                                              unsigned int& position, std::u16string& name,
                                                              std::u16string& typeName, bool& flag)
{
    name.clear();
    typeName.clear();
    flag = false;
    scanStringSkipVoidChars(text, position);
    // Stored in capitals, so the spelling's case does not distinguish arguments.
    name = localString::wstringToUpper(localString::scanStringGetWordToken(text, position));
    // Leaves the position on whatever follows the name, past blanks and comments.
    scanStringSkipVoidChars(text, position);
    if (name.empty()) {
        state = localReturnStateCodeError;
        return false;
    }
    return true;
}

bool localInterpretatorUTF8::NOTuse210209functionEvaluate(localReturnStateType& state, localContextUTF8* context,
                                                          localValueDescription*& result,
                                                          const std::u16string& functionName,
                                                          std::vector<localValueDescription*>* arguments)
{
    localMemoryManager::resultSlotTake(result, u"localInterpretatorUTF8::functionEvaluate");
    state = localReturnStateOk;
    // The function's value arrives in its own pointer, apart from the slot already taken for
    // result.
    localValueDescription* called = nullptr;
    const bool ok =
        context->funcExecByNameInUpperCase(state, localString::wstringToUpper(functionName), arguments, called);
    // Copied only on success, but the link is dropped either way, since a failed call may also
    // have left a value. A call that succeeds without one leaves result as it was taken.
    if (ok && called != nullptr) result->setVal(called);
    if (called != nullptr) called->linkCounterDec();
    return ok;
}
