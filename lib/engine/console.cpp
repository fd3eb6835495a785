// Console read-eval loop: one statement per typed line, until QUIT, EXIT or end of input.
// At a terminal a typed text may also hold several statements or lines: a text that leaves a
// block, a bracket or a quote open is continued on the next line, and one that the
// one-statement interpreter does not read runs as program text, as DO runs a file.
// Also the help text that the shell command HELP prints.
#include <iostream>
#include <limits>

#include "base/localInterrupt.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localConsoleReader.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localKeywords.h"
#include "values/localHeap.h"

namespace {

const std::streamsize consoleLineBufferSize = 65532; // at most 65531 characters a line
const char* const consolePrompt = "localInterpretatorUTF8::console # ";
const char* const consoleContinuationPrompt = "localInterpretatorUTF8::console . ";

void consoleLineWrite(const std::u16string& text)
{
    std::cout << localString::wstringToStdStringMultibyte(text) << '\n';
    std::cout.flush();
}

// The typed line without its line end, a trailing CR, and trailing NULs and blanks.
std::string consoleLineTrim(std::string line)
{
    if (!line.empty() && line.back() == '\r') line.pop_back();
    while (!line.empty() && (line.back() == '\0' || line.back() == ' ')) line.pop_back();
    return line;
}

// What a typed text holds, read outside strings and "//" comments.
struct typedTextShape {
    localKeyword firstWord = localKeyword::none;
    int blocks = 0;   // IF, WHILE, FOR, FUNCTION, PROCEDURE less their end words
    int brackets = 0; // ( [ { less ) ] }
    bool quoteOpen = false;
    bool statementFollows = false; // something after a ";" outside brackets
    bool lines = false;            // more than one line
    char16_t last = u'\0';         // the last character that is not blank or comment
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

int blockChange(localKeyword keyword)
{
    switch (keyword) {
    case localKeyword::ifStatement:
    case localKeyword::whileLoop:
    case localKeyword::forLoop:
    case localKeyword::function: return 1;
    case localKeyword::endIf:
    case localKeyword::endDo:
    case localKeyword::endFunction: return -1;
    default: return 0;
    }
}

typedTextShape typedTextShapeOf(const std::u16string& text)
{
    typedTextShape shape;
    bool first = true, afterSemicolon = false, lineEnded = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n' && !first) lineEnded = true;
        if (isBlank(c)) continue;
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            while (i + 1 < text.size() && text[i + 1] != u'\n') ++i;
            continue;
        }
        if (lineEnded) shape.lines = true;
        if (afterSemicolon) shape.statementFollows = true;
        afterSemicolon = false;
        shape.last = c;
        if (c == u'"' || c == u'\'') {
            const size_t close = text.find(c, i + 1);
            if (close == std::u16string::npos) {
                shape.quoteOpen = true;
                return shape;
            }
            i = close;
        } else if (localInterpretatorUTF8::isWordUnit(c)) {
            size_t end = i;
            while (end < text.size() && localInterpretatorUTF8::isWordUnit(text[end])) ++end;
            const localKeyword keyword = localKeywordOf(localString::wstringToUpper(text.substr(i, end - i)));
            if (first) shape.firstWord = keyword;
            shape.blocks += blockChange(keyword);
            i = end - 1;
            shape.last = text[i];
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++shape.brackets;
        } else if (c == u')' || c == u']' || c == u'}') {
            --shape.brackets;
        } else if (c == u';' && shape.brackets <= 0) {
            afterSemicolon = true;
        }
        first = false;
    }
    return shape;
}

} // namespace

localConsoleReader::outcome localConsoleStreamReader::lineRead(const char* prompt, std::string& line)
{
    std::cout << prompt;
    std::cout.flush();
    if (!std::cout) return outcome::end;

    if (buffer.empty()) buffer.assign(static_cast<size_t>(consoleLineBufferSize), '\0');
    in.getline(&buffer[0], consoleLineBufferSize);
    std::streamsize count = in.gcount();
    if (in.fail()) {
        if (in.eof() && count == 0) return outcome::end; // end of input acts as QUIT
        in.clear();
        if (!in.eof()) { // a line longer than the buffer
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return outcome::tooLong;
        }
    }
    size_t length = static_cast<size_t>(count);
    if (length > 0 && !in.eof() && buffer[length - 1] == '\0') --length; // getline counted the line end it consumed
    line = buffer.substr(0, length);
    return outcome::line;
}

bool localInterpretatorUTF8::consoleTextOpen(const std::u16string& text)
{
    const typedTextShape shape = typedTextShapeOf(text);
    return shape.quoteOpen || shape.brackets > 0 || shape.blocks > 0;
}

bool localInterpretatorUTF8::consoleTextIsProgram(const std::u16string& text)
{
    const typedTextShape shape = typedTextShapeOf(text);
    switch (shape.firstWord) {
    case localKeyword::none:
    case localKeyword::print:
    case localKeyword::doWord: // DO file
    case localKeyword::thenWord:
    case localKeyword::toWord: return shape.lines || shape.statementFollows;
    default: return true;
    }
}

bool localInterpretatorUTF8::consoleTextRun(localReturnStateType& state, const std::u16string& text,
                                            localContextUTF8* context)
{
    if (!consoleTextIsProgram(text)) {
        unsigned int position = 0;
        return scanStringGetOperatorAndExec(state, text, position, context, false);
    }
    // a program's every statement ends with ";", which a typed one may leave out
    const bool closed = typedTextShapeOf(text).last == u';';
    return programTextRun(state, closed ? text : text + u"\n;", context);
}

// Runs typed lines from the reader in `context` until a statement leaves state 5, input ends
// or standard output fails (no one reads the answers). A line too long for the reader is
// reported as state 32. Only an interactive reader's lines may continue one another.
void localInterpretatorUTF8::consoleRun(localConsoleReader& reader, localContextUTF8* context, bool inputCp866)
{
    std::u16string open; // the lines of a text typed so far that leaves something open
    for (;;) {
        std::string line;
        const char* prompt = open.empty() ? consolePrompt : consoleContinuationPrompt;
        localInterrupt::promptWaiting = prompt; // a Ctrl+C from here on writes it again
        if (localInterrupt::endRequested) break;
        const localConsoleReader::outcome got = reader.lineRead(prompt, line);
        localInterrupt::promptWaiting = nullptr;
        localInterrupt::clear(); // a request made before this line is forgotten
        if (got == localConsoleReader::outcome::end) break;
        if (got == localConsoleReader::outcome::interrupted) {
            open.clear();
            continue;
        }
        if (got == localConsoleReader::outcome::tooLong) {
            localReturnStateType tooLong = localReturnStateArgValue;
            consoleLineWrite(u"Error " + localString::returnStateAsString(tooLong));
            continue;
        }
        line = consoleLineTrim(line);
        std::u16string text = inputCp866 ? localString::stdStringCp866ToStdWstring(line)
                                         : localString::stdStringMultibyteToStdWstring(line);

        localReturnStateType state = localReturnStateOk;
        bool ok;
        if (reader.interactive()) {
            text = open.empty() ? text : open + u"\n" + text;
            open.clear();
            if (consoleTextOpen(text)) {
                open = text;
                continue;
            }
            ok = consoleTextRun(state, text, context);
        } else {
            unsigned int position = 0;
            ok = scanStringGetOperatorAndExec(state, text, position, context, false);
        }
        localHeap::giveBack();
        if (state == localReturnStateQuit) break;
        if (!ok) consoleLineWrite(u"Error " + localString::returnStateAsString(state));
    }
    consoleLineWrite(u"Good bye!");
}

std::u16string localInterpretatorUTF8::helpText()
{
    std::u16string text;
    text +=
        u"ВНИМАНИЕ!!! В графическом режиме возможна команда MANUAL, которая выводит интерактивную систему помощи. \n\n";
    text += u"******** КОМАНДЫ ********************\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"? <выражение>\n  выводит зеначение выражения.\n";
    text += u"Пример:\n  ? 2+2 \n";
    text += u"\n";
    text += u"****************************\n";
    text += u"CLEAR MEMORY [<шаблон>]\n  удаляет временные переменные.\n";
    text += u"Пример:\n  CLEA MEMO NU*\n";
    text += u"Удалит все переменные, начинающиеся на \"NU\".\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DEBUG <имя файла>\n  Начинает отладку программы.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DIR \n  Показывает список файлов текущего каталога.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DISPLAY CLASS \n  выводит список доступных классов.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DISPLAY CONTEXT \n  выводит информацию о сотоянии текущего контекста.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DISPLAY FUNCTION \n  выводит список доступных функций текущего контекста.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DISPLAY MEMORY [<шаблон>]\n  выдает  имена,  типы,  содержимое  и статусы всех активных временных "
            u"переменных.\n";
    text += u"Пример:\n  DISP MEMO NU*\n";
    text += u"Выведет список переменных, начинающихся на \"NU\".\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"DO <имя файла>\n  Начинает исполнение программы.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"EDIT COMMAND <имя файла>\n  Открывает для редактирования файл во встроенном текстовом редакторе. (Только "
            u"графический режим!)\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"MOFIFY COMMAND <имя файла>\n  Открывает для редактирования файл во внешнем текстовом редакторе.\n";
    text += u"\n";
    text += u"****************************\n";
    text += u"RUN [<команда> | <строка>] \n Выполняет внешнюю команду (команду операционной системы) или её командную "
            u"строку.\n";
    text += u"Параметры: \n";
    text += u"<команда> - Необязательный параметр. Команда без аргументов\n";
    text += u"<строка> - Необязательный параметр. Выражение строкового типа, начинающееся со строковой константы (с "
            u"кавычки). Выражение содержит командуоперационной состемы.\n";
    text += u"Пример:\n";
    text += u"RUN notepad\n";
    text += u"RUN \"notepad main.prg\"\n";
    text += u"RUN dir\n";
    text += u"RUN \"dir /OG\"\n";
    text += u"\n";
    text += u"******** НЕКОТОРЫЕ ФУНКЦИИ ГЛОБАЛЬНОГО КОНТЕКСТА ********************\n";
    text += u"\n";
    text += u"ВНИМАНИЕ!!! \n";
    text += u"Во время компиляции или выполнения все имена функций приводятся интерпретатором к верхнему регистру. \n";
    text += u"\n";
    text += u"функция MESSAGE или СООБЩИТЬ ";
    text += u"\n";
    text += u"функция STRING или СТРОКА";
    text += u"\n";
    return text;
}
