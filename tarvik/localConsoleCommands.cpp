// The console's command procedures: MANUAL, C1LEAR MEMORY, D1ISPLAY MEMORY and CLASS,
// E111…DIT COMMAND, TRYING, and the words of the step debugger and the trace.
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/localClassForTest.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorUTF8.h"
#include "localConsole.h"
#include "localProcess.h"
#include "startup/localHelpProgram.h"
#include "startup/programFileRun.h"
#include "values/localValueDescription.h"
#include "widgets/editor/localVclWidgetEditor.h"

namespace {

std::string utf8(const std::u16string& text) { return localString::wstringToStdStringMultibyte(text); }

// The pattern of C1LEAR and D1ISPLAY MEMORY: trimmed, case-sensitive, matching anywhere.
// Empty matches every name; an invalid pattern matches none.
class namePattern {
public:
    explicit namePattern(const std::u16string& text)
        : text(QString::fromStdU16String(text).trimmed()),
          expression(this->text, QRegularExpression::UseUnicodePropertiesOption)
    {
    }
    bool matches(const std::u16string& name) const
    {
        if (text.isEmpty()) return true;
        return expression.isValid() && expression.match(QString::fromStdU16String(name)).hasMatch();
    }
    QString text;

private:
    QRegularExpression expression;
};

} // namespace

void localConsole::commandHelpAsPrg()
{
    const std::u16string help = helpProgramPathGet();
    if (help.empty()) return;
    localReturnStateType state = localReturnStateOk;
    if (!programFileRun(state, help, programContextGet()))
        std::cout << utf8(localString::returnStateAsString(state)) << localConsoleTrace("commandHelpAsPrg", __LINE__)
                  << std::endl;
}

// Removes the matching variables of the console's context, the last first, and releases
// their values.
void localConsole::commandCleaMemo(std::u16string pattern)
{
    std::cout << localConsoleTrace("commandCleaMemo", __LINE__) << std::endl;
    const namePattern names(pattern);
    localExpression::variablesChanging();
    for (size_t i = context->variables.size(); i-- > 0;)
        if (names.matches(context->variables[i].name)) context->variableRemove(i);
}

void localConsole::memoryDisplay(std::u16string pattern)
{
    const namePattern names(pattern);
    std::cout << "regExprString = [" << names.text.toStdString() << "] " << std::endl;
    std::vector<std::u16string> found;
    for (const localVariableDescription& variable : context->variables)
        if (names.matches(variable.name)) found.push_back(variable.name);
    std::sort(found.begin(), found.end());
    for (size_t i = 0; i < found.size(); ++i) {
        std::cout << i << ' ';
        context->varCout(found[i]);
    }
    std::cout.flush();
    outputAppend(QString());
}

// Every registered class, numbered from 1 in the order of the entries' texts.
void localConsole::classDisplay(std::u16string)
{
    std::vector<std::u16string> entries;
    if (localContextUTF8::globalContext != nullptr)
        for (const localClassDeclaration* c : localContextUTF8::globalContext->classRegistry)
            entries.push_back(c->nameRus + u" (" + c->nameLat + u")" + u" - " + c->description + u" ");
    std::sort(entries.begin(), entries.end());
    for (size_t i = 0; i < entries.size(); ++i) std::cout << i + 1 << ' ' << utf8(entries[i]) << std::endl;
}

bool localConsole::tryExample()
{
    std::cout << localConsoleTrace("tryExample", __LINE__) << std::endl;
    return true;
}

void localConsole::commandLoadClas(std::u16string name)
{
    name = localString::wstringToUpper(name);
    if (name == u"TEST" && localContextUTF8::classReg(localClassForTest::getClassDeclaration())) return;
    std::cout << "Error! Class [" << utf8(name) << "] registration fail. "
              << localConsoleTrace("commandLoadClas", __LINE__) << std::endl;
}

bool localConsole::commandEdit(const std::u16string& word, const std::u16string& line, unsigned position)
{
    localInterpretatorUTF8::scanStringSkipVoidChars(line, position);
    const std::u16string second = localString::wstringToUpper(localString::scanStringGetWordToken(line, position));
    if (!localInterpretatorUTF8::wordCorrespondsTo(second, u"COMMAND")) {
        syntaxErrorShow(word);
        return false;
    }
    localInterpretatorUTF8::scanStringSkipVoidChars(line, position);
    const unsigned beforeCodePage = position;
    const std::u16string pageWord = localString::wstringToUpper(localString::scanStringGetWordToken(line, position));
    localString::possibleCodePage codePage = localString::possibleCodePageUtf8;
    if (pageWord == u"CP1251")
        codePage = localString::possibleCodePageCp1251;
    else if (pageWord == u"CP866")
        codePage = localString::possibleCodePageCp866;
    else if (pageWord != u"UTF8")
        position = beforeCodePage; // the word belongs to the file name
    localReturnStateType state = localReturnStateOk;
    const std::u16string name = localInterpretatorUTF8::scanStringGetFilenameToken(state, line, position);
    if (name.empty()) {
        syntaxErrorShow(word);
        return false;
    }
    if (!localStd::fileExist(name)) regularFileAppend(name, "\n"); // a missing file is made holding one line end
    if (!localStd::fileExist(name)) {
        localReturnStateType missing = localReturnStateFileNotFound;
        std::cout << "Error! " << utf8(localString::returnStateAsString(missing))
                  << localConsoleTrace("commandEdit", __LINE__) << std::endl;
        return true;
    }
    new localVclWidgetEditor(name, codePage); // shows itself in a window that owns it
    return true;
}

// TRACE: a new record runs the program here on the GUI thread, showing each statement; a
// QUIT that the program reaches ends the console as a typed one does.
void localConsole::commandTrace(std::u16string arguments)
{
    traceProcess = traceWordRun(arguments, context);
    if (traceProcess->state != localReturnStateQuit) return;
    std::cout << "Good bye!" << std::endl;
    window()->close();
}
