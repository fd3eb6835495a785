// Console read-eval loop: one statement per typed line, until QUIT, EXIT or end of input.
// Also the help text that the shell command HELP prints.
#include <iostream>
#include <limits>

#include "base/localInterrupt.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "platform/consoleEncoding.h"
#include "values/localHeap.h"

namespace {

const std::streamsize consoleLineBufferSize = 65532; // at most 65531 characters a line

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

} // namespace

void localInterpretatorUTF8::console()
{
    localContextUTF8* context = new localContextUTF8(); // lives until the process ends
    consoleRun(std::cin, context, localConsoleEncoding::terminalIsCp866());
}

// Runs typed lines from `in` in `context` until a statement leaves state 5, input ends or
// standard output fails (no one reads the answers). A line too long for the buffer is
// dropped whole and reported as state 32.
void localInterpretatorUTF8::consoleRun(std::istream& in, localContextUTF8* context, bool inputCp866)
{
    static const char prompt[] = "localInterpretatorUTF8::console # ";
    std::string buffer(static_cast<size_t>(consoleLineBufferSize), '\0');
    for (;;) {
        std::cout << prompt;
        std::cout.flush();
        if (!std::cout) break;

        localInterrupt::promptWaiting = prompt; // a Ctrl+C from here on writes it again
        if (localInterrupt::endRequested) break;
        in.getline(&buffer[0], consoleLineBufferSize);
        localInterrupt::promptWaiting = nullptr;
        localInterrupt::clear(); // a request made before this line is forgotten
        std::streamsize count = in.gcount();
        if (in.fail()) {
            if (in.eof() && count == 0) break; // end of input acts as QUIT
            in.clear();
            if (!in.eof()) { // a line longer than the buffer
                in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
                localReturnStateType tooLong = localReturnStateArgValue;
                consoleLineWrite(u"Error " + localString::returnStateAsString(tooLong));
                continue;
            }
        }
        size_t length = static_cast<size_t>(count);
        if (length > 0 && !in.eof() && buffer[length - 1] == '\0') --length; // getline counted the line end it consumed
        std::string line = consoleLineTrim(buffer.substr(0, length));
        std::u16string text = inputCp866 ? localString::stdStringCp866ToStdWstring(line)
                                         : localString::stdStringMultibyteToStdWstring(line);

        localReturnStateType state = localReturnStateOk;
        unsigned int position = 0;
        bool ok = scanStringGetOperatorAndExec(state, text, position, context, false);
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
