// The older interpreter without a compile step, kept for the self-tests: variables and
// assignments, one separator character after each, "//" comments and ВОЗВРАТ.
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localValueDescription.h"

// Walks the text statement by statement, tracing every position; never sets the state.
bool localInterpretatorUTF8::textExecVerBefor200331(localReturnStateType& state, const std::u16string& text,
                                                    localContextUTF8* context)
{
    const char* func = "textExecVerBefor200331";
    unsigned int position = 0;
    while (position < text.size()) {
        interpretatorLineWrite(u"pos: " + localString::doubleToStdWString(position), func, __LINE__);
        // The count of 2 is cut at the end of the text, so a lone slash as the last character
        // compares unequal and goes on as an ordinary character.
        if (text.compare(position, 2, u"//") == 0) {
            interpretatorLineWrite(u"Комментарий до конца строки поз " + localString::doubleToStdWString(position));
            size_t lineEnd = text.find(u'\n', position + 2);
            // An unterminated comment moves position to the text's size, which ends the loop;
            // otherwise the newline is skipped too.
            position = lineEnd == std::u16string::npos ? static_cast<unsigned int>(text.size())
                                                       : static_cast<unsigned int>(lineEnd + 1);
            continue;
        }
        char16_t c = text[position];
        if (c == u'\n') {
            ++position;
            continue;
        }
        if (c >= u'0' && c <= u'9') {
            interpretatorLineWrite(u"команда не может начинаться с цифры! Позиция: " +
                                   localString::doubleToStdWString(position));
            return false;
        }
        std::u16string name = localString::scanStringGetWordToken(text, position);
        // Upper-casing the word accepts the command in any letter case. It ends the whole run with
        // success, and whatever follows it is not evaluated.
        if (localString::wstringToUpper(name) == u"ВОЗВРАТ") {
            interpretatorLineWrite(u"Встретилась команда  ВОЗВРАТ!");
            return true;
        }
        // Without this step the loop would stay at the same position forever.
        if (name.empty()) { // a character that starts no word
            ++position;
            continue;
        }
        // A new name exists as 0 before its right side is computed, so а=а+1 on a fresh а gives 1.
        // It stays defined if the expression fails.
        if (context->varGetPointerOrNULL(name) == nullptr) context->varSetValueNum(name, 0);
        context->varCout(name);
        if (position < text.size() && text[position] == u'=') {
            ++position;
            // Evaluation works on a copy, so a failure reaches the caller only as the false
            // result.
            localReturnStateType expressionState = state;
            localValueDescription* value = nullptr;
            bool ok = scanStringGetExpressionAndEvaluete(expressionState, text, position, value, context, false);
            if (ok) context->varSetValue(name, value);
            // The reference is dropped on both outcomes, after varSetValue has used the value.
            if (value) value->linkCounterDec();
            if (!ok) {
                interpretatorLineWrite(u"ERROR!!!", func, __LINE__);
                return false;
            }
            context->varCout(name);
        }
        // Skipped without a look at what it is; at the end of the text position passes the size,
        // which the loop's test allows.
        ++position; // the separator
    }
    return true;
}
