// localByteCode: the byte code's data list and its dump, and the translation of an
// expression start (a number literal) into it.
#include "engine/localByteCode.h"

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localMemoryManager.h"

// Stores the constants and operations of a byte code, dumps them as text, and translates the start
// of an expression. A number literal is evaluated into a counted value, copied into data, and
// followed by a load operation in code whose operand is the copy's index. Other accepted starts
// add no operation.
unsigned localByteCode::dataPush(localValueDescription const& value)
{
    data.push_back(value);
    return static_cast<unsigned>(data.size() - 1);
}

// The pointer leads into a vector, so a later dataPush may move the elements and leave it
// dangling.
localValueDescription* localByteCode::dataGetPointer(unsigned index)
{
    if (index >= data.size()) localStd::exit_FAILURE(u"localByteCode::dataGetPointer() index out of range!");
    return &data[index];
}

std::u16string localByteCode::documentStdWString() const
{
    std::u16string s = u"ByteCode [" + localString::pointerToStdWString(this) + u"]\n";
    s += u"** DATA **\n";
    for (size_t i = 0; i < data.size(); ++i) s += u16(std::to_string(i)) + u" " + data[i].coutStdWString() + u"\n";
    s += u"** CODE **\n";
    for (size_t i = 0; i < code.size(); ++i)
        s += u16(std::to_string(i)) + u" [" + u16(std::to_string(code[i].operation)) + u"] [" +
             u16(std::to_string(code[i].operand)) + u"] " + code[i].text + u"\n";
    return s;
}
// expressionStart := number | (anything a later stage reads: name, string, "(")
bool localInterpretatorUTF8::scanStringGetExpressionByteCode(localReturnStateType& state, const std::u16string& text,
                                                             unsigned int& position, localByteCode& byteCode)
{
    scanStringSkipVoidChars(text, position);
    if (position >= text.size()) {
        state = localReturnStateSyntax;
        return false;
    }
    const char16_t c = text[position];
    if ((c >= u'0' && c <= u'9') || c == u'.') {
        localValueDescription* number = nullptr;
        if (!scanStringGetNumberTokenAndEvaluete(state, text, position, number)) {
            // A failed scan may still have handed over a value, and its link must be given back
            // here.
            if (number) number->linkCounterDec();
            return false;
        }
        const unsigned index = byteCode.dataPush(*number);
        localByteCode::typeOperation op;
        op.operation = 1;
        op.operand = index;
        op.text = u"localByteCode::LOAD number " + number->toString();
        // Released only now because the text above still reads it; the constant lives on as the
        // copy in data.
        number->linkCounterDec();
        byteCode.code.push_back(op);
        return true;
    }
    // Codes from 64 up take in letters, the underscore and Cyrillic. Signs such as '+' (43) fall
    // between the limits and end as a syntax error.
    if (c == u'\'' || c == u'(' || c == u'"' || c < 32 || c >= 64) return true;
    state = localReturnStateSyntax;
    return false;
}
