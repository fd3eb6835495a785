// The console loop's handling of typed text at a terminal: which texts leave something open,
// which run as program text, and the loop fed by a scripted reader.
#include "support/shellTestSupport.h"

#include <vector>

#include "engine/localConsoleReader.h"

using namespace shellTest;

namespace {

// Both answers are asked of the same text and don't depend on each other, so a row can be open
// without being program text, as "? (1 +" is, or program text without being open, as a lone
// "ENDIF" is.
struct typedCase {
    const char* text;
    bool open;
    bool program;
};

TEST(ConsoleText, OpenAndProgram)
{
    // A trailing semicolon alone does not make program text: "? 1;" is still one statement, while
    // "a = 1; ? a" holds two and is a program. Keywords and brackets inside quotes or after //
    // count for nothing, and a doubled quote inside a string does not end it.
    const typedCase cases[] = {
        {"? 1", false, false},
        {"x = 5", false, false},
        {"? 1;", false, false},
        {"do file.prg", false, false},
        {"WHILE x < 3 DO", true, true},
        {"WHILE x < 3 DO x = x + 1; ENDDO", false, true},
        {"while x < 3 do\nx = x + 1;\nenddo", false, true},
        {"ПОКА x < 3 ЦИКЛ", true, true},
        {"IF x > 1 THEN ? 7; ENDIF", false, true},
        {"IF x > 1 THEN\n? 7;\nELSE", true, true},
        {"ЕСЛИ x > 1 ТОГДА ? 7; КОНЕЦЕСЛИ", false, true},
        {"FOR i = 1 TO 3 DO", true, true},
        {"FUNCTION f(a)", true, true},
        {"PROCEDURE p()\nRETURN 1;\nENDPROCEDURE", false, true},
        {"ФУНКЦИЯ f(a) ВОЗВРАТ a; КОНЕЦФУНКЦИИ", false, true},
        {"? (1 +", true, false},
        {"? f(1, [2", true, false},
        {"? 'it''s'", false, false},
        {"? 'open", true, false},
        {"? \"IF\"", false, false},
        {"? 'a;b'", false, false},
        {"? 1 // IF WHILE (", false, false},
        {"a = 1; ? a", false, true},
        {"x = IIF(1, 2, 3)", false, false},
        {"ENDIF", false, true},
        {"? 1\n", false, false},
    };
    for (const typedCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(localInterpretatorUTF8::consoleTextOpen(w(c.text)), c.open);
        EXPECT_EQ(localInterpretatorUTF8::consoleTextIsProgram(w(c.text)), c.program);
    }
}

// Hands out its lines, an empty one meaning Ctrl+C; records the prompts it was given.
class scriptedReader : public localConsoleReader {
public:
    explicit scriptedReader(std::vector<std::string> lines, bool atTerminal) : lines(lines), atTerminal(atTerminal) {}
    outcome lineRead(const char* prompt, std::string& line) override
    {
        // The prompts are told apart by their character at index 32, so a prompt must be longer
        // than that. It is noted before the end is checked, so the read that finds no more lines
        // adds a character too: five lines give the six of "##..##".
        prompts += prompt[32];
        if (next == lines.size()) return outcome::end;
        line = lines[next++];
        return line.empty() ? outcome::interrupted : outcome::line;
    }
    bool interactive() const override { return atTerminal; }
    std::string prompts; // '#' the prompt, '.' the continuation prompt

private:
    std::vector<std::string> lines;
    bool atTerminal;
    size_t next = 0;
};

// One console session: the lines typed, whether a terminal is claimed, and the output and prompts
// expected from it.
struct loopCase {
    const char* title;
    std::vector<std::string> lines;
    bool atTerminal;
    std::string output; // what is printed, or how it begins when `whole` is false
    std::string prompts;
    bool whole = true;
};

TEST(ConsoleLoop, TypedTextsAtATerminalAndFromAStream)
{
    // In the first row lines one and two are asked for with '#', the two lines after the open
    // WHILE with '.', then '#' returns for "? n * 10" and for the read that meets the end. In the
    // QUIT row a single '#' shows that "? 3" is never asked for. The stream row has no '.', as its
    // unfinished WHILE is reported at once and the loop goes on to print 4.
    const loopCase cases[] = {
        {"a loop over three lines runs once",
         {"n = 0", "WHILE n < 2 DO", "n = n + 1; ? n;", "ENDDO", "? n * 10"},
         true,
         "1\n2\n20\nGood bye!\n",
         "##..##"},
        {"Ctrl+C drops the open block", {"IF 1 = 1 THEN", "? 'no';", "", "? 'yes'"}, true, "yes\nGood bye!\n", "#..##"},
        {"a program's error is reported like DO's",
         {"IF 1 THEN ? 1 +; ENDIF", "? 2"},
         true,
         "ERROR!!! func: textCompile",
         "###",
         false},
        {"QUIT inside typed program text ends the console", {"IF 1 = 1 THEN QUIT; ENDIF", "? 3"}, true,
         "Good bye!\n", "#"},
        {"from a stream every line is one statement", {"WHILE 1 = 0 DO", "? 4"}, false,
         "Error " + localString::wstringToStdStringMultibyte(
                        localString::returnStateAsString(localReturnStateAttrUnknown)) +
             "\n4\nGood bye!\n",
         "###"},
    };
    for (const loopCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<localContextUTF8> context = contextNew();
        scriptedReader reader(c.lines, c.atTerminal);
        coutCapture capture;
        localInterpretatorUTF8::consoleRun(reader, context.get(), false);
        const std::string output = masked(capture.str());
        // With whole false only as many characters as the expected text has are compared, so the
        // rest of an error message is free to change.
        EXPECT_EQ(c.whole ? output : output.substr(0, c.output.size()), c.output);
        EXPECT_EQ(reader.prompts, c.prompts);
    }
}

} // namespace
