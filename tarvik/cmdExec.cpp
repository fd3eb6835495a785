// localConsole::cmdExec: the dispatcher of typed lines and function-key commands: "# "
// expressions, the console's own words, and every other line for the engine.
// Console words match from four letters on; DEBUG, STEP and TRACE only as whole words.
#include <QWidget>
#include <iostream>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "localConsole.h"
#include "values/localHeap.h"
#include "values/localValueDescription.h"

namespace {

bool corresponds(const std::u16string& word, const char16_t* keyword)
{
    return localInterpretatorUTF8::wordCorrespondsTo(word, keyword);
}

// The word at the position, upper-cased as QString does it.
std::u16string wordUpperRead(const std::u16string& text, unsigned& position)
{
    return QString::fromStdU16String(localString::scanStringGetWordToken(text, position)).toUpper().toStdU16String();
}

// The text from the position on; empty past the end.
std::u16string rest(const std::u16string& text, unsigned position)
{
    return position < text.size() ? text.substr(position) : std::u16string();
}

} // namespace

// "команда: <W> Syntax ERROR" for a console word without its second word.
void localConsole::syntaxErrorShow(const std::u16string& word)
{
    messageOut(QStringLiteral("команда: ") + QString::fromStdU16String(word) + QStringLiteral(" Syntax ERROR"));
}

// "# " expression: the value's text, the evaluation's message, or a syntax error when text
// follows the expression.
void localConsole::expressionPrint(const std::u16string& command)
{
    std::cout << "cmdWStr:  [" << localString::wstringToStdStringMultibyte(command) << "]"
              << localConsoleTrace("cmdExec", __LINE__) << std::endl;
    lineUnderCursorRemove();
    const std::u16string expression = command.substr(2);
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    localValueDescription* value = nullptr;
    const bool ok =
        localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, expression, position, value, context, false);
    localInterpretatorUTF8::scanStringSkipVoidChars(expression, position);
    const std::u16string text = ok && value != nullptr ? value->toString() : std::u16string();
    if (value != nullptr) value->linkCounterDec();
    if (!ok) {
        messageOut(QString::fromStdU16String(localString::returnStateAsString(state)));
        return;
    }
    if (position < expression.size()) {
        messageOut(QStringLiteral("Syntax ERROR: ") + QString::fromStdU16String(command));
        return;
    }
    std::cout << localString::wstringToStdStringMultibyte(text) << std::endl;
    promptModeSet(false);
    promptInsert(false, std::u16string());
}

// Any other line: one statement for the engine, a failure reported as the console
// program reports it ("Error " and the state's message); QUIT says goodbye and closes the
// window, whose exit question may keep it open.
void localConsole::statementRun(const std::u16string& command)
{
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    const bool ok = localInterpretatorUTF8::scanStringGetOperatorAndExec(state, command, position, context, false);
    localHeap::giveBack();
    if (!ok && state != localReturnStateQuit)
        std::cout << "Error " << localString::wstringToStdStringMultibyte(localString::returnStateAsString(state))
                  << std::endl;
    if (state != localReturnStateQuit) return;
    std::cout << "Good bye!" << std::endl;
    window()->close();
}

void localConsole::cmdExec(QString command)
{
    const std::u16string w = command.toStdU16String();
    promptInsert(true, std::u16string());
    repaint(); // the busy prompt is seen before the command holds the GUI thread
    if (w.empty()) {
        messageOut(QString());
        return;
    }
    localEngineToken::tryHolder engine; // never waits: a debugged program running refuses the line
    if (!engine.taken) {
        messageOut(QStringLiteral("Error! Выполняется отлаживаемая программа: команда не выполнена."));
        return;
    }
    if (w.size() == 1) {
        messageOut(QStringLiteral("Syntax ERROR: ") + command);
        return;
    }
    if (w[0] == u'#' && w[1] == u' ') {
        expressionPrint(w);
        return;
    }
    unsigned position = 0;
    const std::u16string first = wordUpperRead(w, position);
    ++position; // past the word and one separating character
    if (corresponds(first, u"MANUAL")) {
        commandHelpAsPrg();
    } else if (corresponds(first, u"C1LEAR")) {
        if (!corresponds(wordUpperRead(w, position), u"MEMORY")) return syntaxErrorShow(first);
        commandCleaMemo(rest(w, position));
    } else if (first == u"DEBUG") {
        const unsigned runsBefore = debugRunsStarted;
        commandDebug(rest(w, position));
        if (debugRunsStarted != runsBefore) return; // busy until the worker waits or ends
    } else if (corresponds(first, u"D1ISPLAY")) {
        const std::u16string what = wordUpperRead(w, position);
        if (corresponds(what, u"MEMORY"))
            memoryDisplay(rest(w, position));
        else if (corresponds(what, u"CLASS"))
            classDisplay(rest(w, position));
        else
            return syntaxErrorShow(first);
    } else if (corresponds(first, u"E1111111111111111111111111111111111111111DIT")) {
        if (!commandEdit(first, w, position)) return;
    } else if (first == u"STEP") {
        if (commandStep(w)) return; // busy until the worker waits again or ends
    } else if (first == u"TRACE") {
        commandTrace(rest(w, position));
    } else if (corresponds(first, u"TRYING")) {
        tryExample();
    } else {
        statementRun(w);
    }
    promptModeSet(false);
    promptInsert(false, std::u16string());
}
