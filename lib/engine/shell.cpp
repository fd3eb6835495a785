// One-statement interpreter: reads one statement at a position and runs it, or only checks it.
// statement := "?" expression | name "=" expression | shell command | expression
// Shell words are matched after upper-casing; words longer than four letters may be shortened.
#include <fstream>
#include <new>

#include "engine/check/localCheck.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localNameMask.h"
#include "engine/localOperatorCompiled.h"
#include "platform/launcher.h"
#include "values/localMemoryManager.h"
#include "values/localUiHooks.h"
#include "values/localValueDescription.h"

bool localInterpretatorUTF8::fileAccessEnabled = true;
const unsigned int localInterpretatorUTF8::doDepthLimit = 16;

namespace {

unsigned int doDepth = 0; // DO commands running inside one another

struct doNesting {
    doNesting() { ++doDepth; }
    ~doNesting() { --doDepth; }
    doNesting(const doNesting&) = delete;
    doNesting& operator=(const doNesting&) = delete;
};

const char* const shellFunc = "scanStringGetOperatorAndExec";

void release(localValueDescription*& value)
{
    if (value) {
        value->linkCounterDec();
        value = nullptr;
    }
}

// The reading state of one statement, with the readers every command uses.
class shellStatement {
public:
    shellStatement(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                   localContextUTF8* context, bool onlyCheck)
        : state(state), text(text), position(position), context(context), onlyCheck(onlyCheck)
    {
    }

    bool run();

private:
    localReturnStateType& state;
    const std::u16string& text;
    unsigned int& position;
    localContextUTF8* context;
    bool onlyCheck;

    void skip() { localInterpretatorUTF8::scanStringSkipVoidChars(text, position); }
    char16_t current() const { return position < text.size() ? text[position] : u'\0'; }
    std::u16string word() { return localString::scanStringGetWordToken(text, position); }
    std::u16string secondWord()
    {
        std::u16string w = localString::wstringToUpper(word());
        skip();
        return w;
    }
    bool fail(localReturnStateType failure)
    {
        state = failure;
        return false;
    }
    bool evaluate(localValueDescription*& value)
    {
        return localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, text, position, value, context,
                                                                          onlyCheck);
    }
    std::u16string fileName(bool& ok);
    std::u16string maskRead();

    bool print();
    bool assignment(const std::u16string& name);
    bool doFile();
    bool clearMemory();
    bool display();
    bool modifyCommand(bool edit);
    bool load();
    bool runCommand();
    bool checkCommand();
};

// Deletes the context's variables whose names match the mask, from the last to the first.
void variablesDelete(localContextUTF8* context, const std::u16string& mask)
{
    localExpression::variablesChanging();
    std::u16string maskUpper = localString::wstringToUpper(mask);
    for (size_t i = context->variables.size(); i-- > 0;) {
        const std::u16string& name = context->variables[i].name;
        bool match = context->caseSensitive ? localNameMatchesMask(mask, name)
                                            : localNameMatchesMask(maskUpper, localString::wstringToUpper(name));
        if (match) context->variableRemove(i);
    }
}

bool is(const std::u16string& word, const char16_t* keyword)
{
    return localInterpretatorUTF8::wordCorrespondsTo(word, keyword);
}

// A file name token; false (state 37) when it is empty or its quote is not closed.
std::u16string shellStatement::fileName(bool& ok)
{
    localReturnStateType nameState = localReturnStateOk;
    std::u16string name =
        localString::trimR(localInterpretatorUTF8::scanStringGetFilenameToken(nameState, text, position));
    ok = nameState == localReturnStateOk && !name.empty();
    if (!ok) state = localReturnStateSyntax;
    return name;
}

// mask := { word [ "?" | "*" ] }, ending at the first word followed by neither.
std::u16string shellStatement::maskRead()
{
    std::u16string mask;
    for (;;) {
        mask += word();
        char16_t c = current();
        if (c != u'?' && c != u'*') return mask;
        mask += c;
        ++position;
    }
}

// "?" expression: writes the value's text.
bool shellStatement::print()
{
    ++position;
    skip();
    localValueDescription* value = nullptr;
    bool ok = evaluate(value);
    if (ok)
        interpretatorLineWrite(value->toString());
    else if (state != localReturnStateQuit)
        interpretatorLineWrite(u"ERROR!!! " + localString::returnStateAsString(state), shellFunc, __LINE__);
    release(value);
    return ok;
}

// name "=" expression: the variable is made the number 0 first when no context has it.
bool shellStatement::assignment(const std::u16string& name)
{
    if (context->varGetPointerOrNULL(name) == nullptr) context->varSetValueNum(name, 0);
    ++position;
    localValueDescription* value = nullptr;
    bool ok = evaluate(value);
    if (ok)
        context->varSetValue(name, value);
    else if (state != localReturnStateQuit)
        interpretatorLineWrite(u"Синтаксическая ошибка в выражении, присваиваемом переменной [" + name + u"]",
                               shellFunc, __LINE__);
    release(value);
    return ok;
}

// DO file: reads the program (also in check mode) and runs it in the context.
bool shellStatement::doFile()
{
    bool named = false;
    std::u16string name = fileName(named);
    if (!named) return false;
    std::u16string program;
    if (!localInterpretatorUTF8::programFileRead(state, name, program)) return false;
    if (onlyCheck) return true;
    return localInterpretatorUTF8::programTextRun(state, program, context);
}

// CLEAR MEMORY [mask]: deletes this context's variables that match, the last first.
bool shellStatement::clearMemory()
{
    if (!is(secondWord(), u"MEMORY")) return fail(localReturnStateSyntax);
    std::u16string mask = maskRead();
    if (!onlyCheck) variablesDelete(context, mask);
    return true;
}

// DISPLAY FUNCTION [mask] | MEMORY [mask] | CLASS | CONTEXT
bool shellStatement::display()
{
    std::u16string what = secondWord();
    if (is(what, u"FUNCTION")) {
        if (!onlyCheck) context->dispFunc(text.substr(position));
    } else if (is(what, u"MEMORY")) {
        std::u16string mask = maskRead();
        if (!onlyCheck) context->dispMemo(mask);
    } else if (is(what, u"CLASS")) {
        if (!onlyCheck) context->dispClasses(u"");
    } else if (is(what, u"CONTEXT")) {
        if (!onlyCheck) context->dispCont();
    } else {
        return fail(localReturnStateSyntax);
    }
    return true;
}

// MODIFY COMMAND file | EDIT COMMAND [UTF8 | CP1251 | CP866] file: the external editor;
// a missing file is created holding one line end.
bool shellStatement::modifyCommand(bool edit)
{
    if (!is(secondWord(), u"COMMAND")) return fail(localReturnStateSyntax);
    std::u16string codePage = u"UTF8";
#ifdef LOCAL_QT
    if (edit) {
        unsigned int beforeCodePage = position;
        codePage = localString::wstringToUpper(word());
        if (codePage != u"UTF8" && codePage != u"CP1251" && codePage != u"CP866") {
            position = beforeCodePage;
            codePage = u"UTF8";
        }
    }
#endif
    bool named = false;
    std::u16string name = fileName(named);
    if (!named) return false;
    if (onlyCheck) return true;
    std::string osName = localStd::fileNameAsStdStringForOsOperations(name);
    // Only where nothing exists: a pipe would block the open, and an existing file that
    // cannot be read is not ours to append to.
    if (localInterpretatorUTF8::fileAccessEnabled && !localStd::pathExist(name)) {
        std::ofstream created(osName, std::ios::app);
        created << '\n';
    }
    const auto& editorOpen = localUiHooks::get().editorOpen;
    if (edit && editorOpen)
        localUiHooks::guiCall(editorOpen, name, codePage); // the built-in editor of the graphical programs
    else
        localLauncher::fileEdit(osName);
    return true;
}

// LOAD CLASS name | LOAD CONTEXT
bool shellStatement::load()
{
    std::u16string what = secondWord();
    if (is(what, u"CONTEXT")) {
        if (!onlyCheck) context->dispCont();
        return true;
    }
    if (!is(what, u"CLASS")) return fail(localReturnStateSyntax);
    std::u16string name = maskRead();
    interpretatorLineWrite(u"Пытаемся загрузить класс  ");
    if (onlyCheck) return true;
    localValueDescription* argument = localMemoryManager::getUnusedValueValueDescription();
    argument->setValString(name);
    interpretatorLineWrite(u"Пытаемся загрузить класс [" + name + u"] ");
    std::vector<localValueDescription*> arguments{argument};
    localValueDescription* result = nullptr;
    bool loaded = context->funcExecByNameInUpperCase(state, u"CLASSLOAD", &arguments, result);
    release(argument);
    release(result);
    if (!loaded) return false;
    interpretatorLineWrite(u"Класс [" + name + u"] загружен!");
    context->dispClasses(u"");
    return true;
}

// RUN word | RUN "string expression": the command through the operating system's shell.
bool shellStatement::runCommand()
{
    std::u16string command;
    if (current() == u'"') {
        localValueDescription* value = nullptr;
        bool ok = evaluate(value);
        if (ok) command = localString::trimR(value->wStr);
        release(value);
        if (!ok) return false;
    } else {
        command = word();
    }
    if (onlyCheck) return true;
    skip();
    localLauncher::shellCommandRun(localString::wstringToStdStringMultibyte(command));
    return true;
}

// CHECK file | ПРОВЕРИТЬ file: the program check of the file, one line per finding (or a line
// saying there is none); nothing of the file runs. A file that cannot be read fails as DO's does.
bool shellStatement::checkCommand()
{
    bool named = false;
    const std::u16string name = fileName(named);
    if (!named) return false;
    if (onlyCheck) return true;
    std::u16string program;
    if (!localInterpretatorUTF8::programFileRead(state, name, program)) return false;
    const std::string nameBytes = localString::wstringToStdStringMultibyte(name);
    const localCheckReport report = localCheck::programCheck(program, nameBytes);
    if (!report.compiled) std::cout << localCheck::findingLine(nameBytes, report.error, true) << '\n';
    for (const localCheckFinding& finding : report.findings)
        std::cout << localCheck::findingLine(nameBytes, finding, false) << '\n';
    if (report.compiled && report.findings.empty()) std::cout << nameBytes << ": no warnings\n";
    std::cout.flush();
    return true;
}

bool shellStatement::run()
{
    if (!onlyCheck && context == nullptr)
        localStd::exit_FAILURE(
            u"localInterpretatorUTF8::scanStringGetOperatorAndExec() context may be NULL only in onlyCheck!");
    unsigned int entry = position;
    skip();
    unsigned int start = position;
    if (!onlyCheck && current() == u'?') return print();

    std::u16string written = word();
    std::u16string first = localString::wstringToUpper(written);
    skip();
    if (first.empty()) return true;
    if (!onlyCheck && current() == u'=') return assignment(written);
    if (current() == u'(') first.clear(); // a name followed by "(" is a call, never a shell word

    if (first == u"DO") return doFile();
    if (is(first, u"HELP")) {
        if (!onlyCheck) interpretatorLineWrite(localInterpretatorUTF8::helpText());
        return true;
    }
    if (is(first, u"CLEAR")) return clearMemory();
    if (first == u"DIR" || is(first, u"DIRECTORY")) {
        if (!onlyCheck) localLauncher::folderList();
        return true;
    }
    if (is(first, u"DISPLAY")) return display();
    if (is(first, u"MODIFY") || is(first, u"EDIT")) return modifyCommand(is(first, u"EDIT"));
    if (is(first, u"LOAD")) return load();
    if (is(first, u"QUIT") || is(first, u"EXIT")) {
        if (!onlyCheck) state = localReturnStateQuit; // a program holding QUIT still compiles
        return true;
    }
    if (first == u"RUN") return runCommand();
    // CHECK file; a name CHECK assigned or read through "." stays a name
    if ((is(first, u"CHECK") || is(first, u"ПРОВЕРИТЬ")) && current() != u'=' && current() != u'.')
        return checkCommand();

    if (onlyCheck) {
        position = entry;
        return true;
    }
    position = start;
    localValueDescription* value = nullptr;
    bool ok = evaluate(value);
    release(value);
    return ok;
}

} // namespace

bool localInterpretatorUTF8::programFileRead(localReturnStateType& state, const std::u16string& name,
                                             std::u16string& program)
{
    localReturnStateType readState = localReturnStateFileNotFound; // what a switched-off file access reports
    if (fileAccessEnabled && localString::readFromFile(readState, name, program, std::u16string(u"Utf8"))) return true;
    interpretatorLineWrite(u"Error! ");
    interpretatorLineWrite(localString::returnStateAsString(readState), shellFunc, __LINE__);
    state = readState;
    return false;
}

bool localInterpretatorUTF8::programTextRun(localReturnStateType& state, const std::u16string& program,
                                            localContextUTF8* context)
{
    if (doDepth >= doDepthLimit) {
        interpretatorLineWrite(u"Превышен предел вложенности команды DO: " +
                                   localString::doubleToStdWString(doDepthLimit),
                               shellFunc, __LINE__);
        state = localReturnStateCodeError;
        return false;
    }
    localReturnStateType runState = localReturnStateOk;
    bool ran;
    {
        doNesting nesting;
        ran = textExec(runState, program, context);
    }
    if (runState == localReturnStateQuit) {
        state = localReturnStateQuit;
        return true;
    }
    if (!ran) {
        interpretatorLineWrite(localString::returnStateAsString(runState), shellFunc, __LINE__);
        state = runState;
        return false;
    }
    return true;
}

const std::vector<std::u16string>& localInterpretatorUTF8::shellWords()
{
    static const std::vector<std::u16string> words = {
        u"CHECK", u"CLASS",    u"CLEAR", u"COMMAND", u"CONTEXT", u"DIRECTORY", u"DISPLAY", u"DO", u"EDIT",
        u"EXIT",  u"FUNCTION", u"HELP",  u"LOAD",    u"MEMORY",  u"MODIFY",    u"QUIT",    u"RUN"};
    return words;
}

bool localInterpretatorUTF8::wordCorrespondsTo(const std::u16string& word, const std::u16string& keyword)
{
    return word.size() >= 4 && word.size() <= keyword.size() && keyword.compare(0, word.size(), word) == 0;
}

bool localInterpretatorUTF8::scanStringGetOperatorAndExec(localReturnStateType& state, const std::u16string& text,
                                                          unsigned int& position, localContextUTF8* context,
                                                          bool onlyCheck)
{
    if (!onlyCheck) localExpression::variablesChanging();
    shellStatement statement(state, text, position, context, onlyCheck);
    try {
        return statement.run();
    } catch (const std::bad_alloc&) {
        return interpretatorOutOfMemory(state, shellFunc, __LINE__);
    }
}
