// Black-box tests of the built selkor: lines on standard input, everything it prints and
// its exit code; operating-system commands are recorded through LOCAL_LAUNCH_RECORD.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"

namespace {

// Each test starts the built selkor through a shell, collects what it prints and compares it with
// text put together from the constants and helpers here. Line numbers and addresses differ between
// builds and runs, so output goes through masked first and the expected pieces carry the same
// placeholders. Console sessions use the fixture's run, which writes the input file, reads the
// pipe and sets exitCode. Tests that need their own redirections or arguments build the shell
// command themselves.
const std::string prompt = "localInterpretatorUTF8::console # ";
// Already in masked form, so it matches only output that has passed through masked.
const std::string banner = "1 0xADDR func: main file: ../selkor/main line: N\n";
const std::string goodBye = "Good bye!\n";

// The tail that follows a message, without a line end: callers add "\n" where the program prints
// one.
std::string trace(const std::string& func) { return " func: " + func + " file: ../lib/localInterpretatorUTF8 line: N"; }

// Takes the wording from the engine itself, so a reworded state message needs no change in the
// tables below.
std::string stateText(localReturnStateType state)
{
    return localString::wstringToStdStringMultibyte(localString::returnStateAsString(state));
}

// Turns " line: 412" into " line: N" and "0x7ffc12" into "0xADDR". The word boundary in the
// address pattern keeps an "0x" in the middle of a name untouched.
std::string masked(const std::string& text)
{
    static const std::regex line(" line: [0-9]+");
    static const std::regex address("\\b0x[0-9a-fA-F]+"); // a temporary name may hold "v0x5"
    return std::regex_replace(std::regex_replace(text, line, " line: N"), address, "0xADDR");
}

// Gives an empty string for a file that cannot be opened, so a comparison with expected text fails
// instead of throwing.
std::string fileRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch working folder for one run of selkor.
class Selkor : public testing::Test {
protected:
    std::string folder;
    // Stays -1 until a run ends normally, and is set to -1 again when a signal ends the process,
    // so neither can pass for an exit code.
    int exitCode = -1;

    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a string literal.
        char pattern[] = "/tmp/lumraSelkorXXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs selkor in the folder with `input` on standard input and the environment
    // settings in front of it, after the shell commands `before`; returns its standard output.
    std::string run(const std::string& input, const std::string& environment = "LC_ALL=C.UTF-8",
                    const std::string& before = "")
    {
        std::string inputName = folder + "/input.txt";
        // The temporary stream is closed at the end of this statement, so the input is complete on
        // disk before the shell starts.
        std::ofstream(inputName, std::ios::binary) << input;
        // The -u options keep the caller's editor and recording settings out of the run. The
        // test's own settings come after them and can set the same names again. What stands in
        // `before` runs in the same shell, so a limit set there also holds for selkor.
        std::string command = "cd '" + folder + "' && " + before + "env -u VISUAL -u EDITOR -u LOCAL_LAUNCH_RECORD " +
                              environment + " '" + LOCAL_SELKOR_PATH + "' < input.txt 2>/dev/null";
        std::string output;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return output;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        // pclose waits for the command to end, so exitCode is valid as soon as run returns.
        int status = pclose(pipe);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return output;
    }
};

struct consoleCase {
    const char* title;
    std::string input;
    std::string output; // after the banner, masked
};

const std::string prgTest = std::string(LOCAL_SOURCE_DIR) + "/prgTest/";

// The rows are built at program start, in file order, so the constants they use have to stand
// above them. Piped input is not echoed, which is why an answer follows its prompt directly and a
// silent statement leaves two prompts side by side. The two length rows bracket the line buffer: 3
// + 65528 = 65531 characters still run, while 70000 are refused and the next line works normally.
const consoleCase consoleCases[] = {
    {"print and quit", "? 2+2\nquit\n", prompt + "4\n" + prompt + goodBye},
    {"EXIT in any case", "exit\n? 1\n", prompt + goodBye},
    {"end of input acts as QUIT", "? 1", prompt + "1\n" + prompt + goodBye},
    {"empty and blank lines", "\n   \n// comment\nquit\n", prompt + prompt + prompt + prompt + goodBye},
    {"variables live between lines", "x = 5\n? x * 2\nQUIT\n", prompt + prompt + "10\n" + prompt + goodBye},
    {"a trailing CR is dropped", "? 5\r\nquit\r\n", prompt + "5\n" + prompt + goodBye},
    {"blanks after the statement are cut", "? 'a'   \nquit\n", prompt + "a\n" + prompt + goodBye},
    {"only the first statement of a line runs", "? 1; ? 2\nquit\n", prompt + "1\n" + prompt + goodBye},
    {"Russian names", "переменная = 'Привет'\n? переменная + ', мир'\nСООБЩИТЬ('ок')\nquit\n",
     prompt + prompt + "Привет, мир\n" + prompt + "ок\n" + prompt + goodBye},
    {"a failing print", "? 1 +\nquit\n",
     prompt + "ERROR!!! " + stateText(localReturnStateSyntax) + trace("scanStringGetOperatorAndExec") + "\nError " +
         stateText(localReturnStateSyntax) + "\n" + prompt + goodBye},
    {"a failing assignment", "x = 'a' - 'b'\n? x\nquit\n",
     prompt + "Синтаксическая ошибка в выражении, присваиваемом переменной [x]" +
         trace("scanStringGetOperatorAndExec") + "\nError " + stateText(localReturnStateCodeError) + "\n" + prompt +
         "0\n" + prompt + goodBye},
    {"a shell word with a bad second word", "DISPLAY THINGS\nquit\n",
     prompt + "Error " + stateText(localReturnStateSyntax) + "\n" + prompt + goodBye},
    {"help", "HELP\nquit\n",
     prompt + localString::wstringToStdStringMultibyte(localInterpretatorUTF8::helpText()) + "\n" + prompt + goodBye},
    {"a line too long for the buffer is dropped whole", std::string(70000, 'x') + "\n? 1\nquit\n",
     prompt + "Error " + stateText(localReturnStateArgValue) + "\n" + prompt + "1\n" + prompt + goodBye},
    {"the longest line that fits runs", "? 1" + std::string(65528, ' ') + "\nquit\n",
     prompt + "1\n" + prompt + goodBye},
    {"DO of a program file", "do " + prgTest + "selkorDemo.prg\n? сумма\nquit\n",
     prompt + "Сумма квадратов: 30\nбольше двадцати\n" + prompt + "30\n" + prompt + goodBye},
    {"QUIT inside a program ends the console", "DO " + prgTest + "quitInside.prg\n? 1\n",
     prompt + "stopping\n" + goodBye},
    {"DO of a missing file", "do nothing_here.prg\nquit\n",
     prompt + "Error! \n" + stateText(localReturnStateFileNotFound) + trace("scanStringGetOperatorAndExec") +
         "\nError " + stateText(localReturnStateFileNotFound) + "\n" + prompt + goodBye},
    {"DO of a program with a compile error", "do " + prgTest + "compileError.prg\nquit\n",
     prompt + "y = x +; " + trace("textCompile") + "\n" + stateText(localReturnStateSyntax) + " " +
         trace("textCompile") + "\ny = x +; " + trace("textExec") + "\n" + stateText(localReturnStateSyntax) + " " +
         trace("textExec") + "\nline: 3 pos: 7" + trace("textExec") + "\nchar: 59" + trace("textExec") + "\n" +
         stateText(localReturnStateSyntax) + trace("scanStringGetOperatorAndExec") + "\nError " +
         stateText(localReturnStateSyntax) + "\n" + prompt + goodBye},
};

} // namespace

TEST_F(Selkor, ConsoleSessions)
{
    // Each row gets a new process, so no variable passes from one to the next; the input file is
    // simply overwritten.
    for (const consoleCase& c : consoleCases) {
        SCOPED_TRACE(c.title);
        std::string output = masked(run(c.input));
        EXPECT_EQ(exitCode, 0);
        // Must be fatal: the substr below throws when the output is shorter than the banner.
        ASSERT_EQ(output.substr(0, banner.size()), banner);
        EXPECT_EQ(output.substr(banner.size()), c.output);
    }
}

TEST_F(Selkor, OperatingSystemCommandsAreRecorded)
{
    std::string record = folder + "/launched.txt";
    std::string output = masked(run("dir\nDIRE\nrun \"echo hi; ls\"\nrun ls -l\nmodify command new.prg\nquit\n",
                                    "LC_ALL=C.UTF-8 VISUAL=myeditor LOCAL_LAUNCH_RECORD='" + record + "'"));
    // Six input lines give six prompts with nothing between them, since the commands are recorded
    // and not launched.
    EXPECT_EQ(output, banner + prompt + prompt + prompt + prompt + prompt + prompt + goodBye);
    // Each argument stands in its own brackets. The quoted text after run reaches the shell whole,
    // while the unquoted "ls -l" is cut to its first word.
    EXPECT_EQ(fileRead(record), "[ls] [-la]\n[ls] [-la]\n[/bin/sh] [-c] [echo hi; ls]\n[/bin/sh] [-c] [ls]\n"
                                "[myeditor] [new.prg]\n");
    EXPECT_EQ(fileRead(folder + "/new.prg"), "\n") << "MODIFY COMMAND creates a missing file";
}

TEST_F(Selkor, RunShowsTheCommandsOutputInPlace)
{
    std::string output = masked(run("run \"echo from the shell\"\n? 'after'\nquit\n"));
    // Standard output is a pipe here, so selkor has to flush its prompt before the command starts;
    // otherwise the command's text would come out ahead of it.
    EXPECT_EQ(output, banner + prompt + "from the shell\n" + prompt + "after\n" + prompt + goodBye);
}

// The console build knows no database class, and its pool listing ends with the value
// table's counter.
TEST_F(Selkor, DatabaseClassesAreUnknownAndUncounted)
{
    std::string output = masked(run("? CLASSLOAD('DATABASE')\n? CLASSLOAD('БазаДанных')\nMEMORYDISPLAYDATA()\nquit\n"));
    const std::string refused = "Error " + stateText(localReturnStateClassUnknown) + "\n" + prompt;
    const std::size_t first = output.find(refused);
    ASSERT_NE(first, std::string::npos) << output;
    // Searching from first + 1 demands a second refusal, one for each of the two class names.
    EXPECT_NE(output.find(refused, first + 1), std::string::npos) << output;
    EXPECT_EQ(output.find("localDataBase"), std::string::npos);
    const std::size_t last = output.find("localValueTable::counterStaticTotal ");
    ASSERT_NE(last, std::string::npos);
    // The counter's value is not compared. The output is cut after that line's end, and what
    // remains must be the prompt and the farewell alone.
    EXPECT_EQ(output.substr(output.find('\n', last) + 1), prompt + goodBye);
}

// A code-page-866 terminal: typed bytes are read in 866 and output is written in 866.
TEST_F(Selkor, Cp866Terminal)
{
    std::string locales = folder + "/locales";
    std::filesystem::create_directory(locales);
    std::string make = "localedef -i ru_RU -f IBM866 '" + locales + "/ru_RU.IBM866' >/dev/null 2>&1";
    // The locale is built inside the scratch folder and found through LOCPATH, so nothing has to
    // be installed. A machine without localedef or its source files skips the test.
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "this machine cannot make a code-page-866 locale";

    // "? 'Привет, ' + СТРОКА(1)" and "Ё" as typed on such a terminal
    std::string typed = "? '\x8f\xe0\xa8\xa2\xa5\xe2, ' + \x91\x92\x90\x8e\x8a\x80(1)\n? '\xf0\xf1'\nquit\n";
    std::string output = masked(run(typed, "LOCPATH='" + locales + "' LC_ALL=ru_RU.IBM866"));
    EXPECT_EQ(output, banner + prompt + "\x8f\xe0\xa8\xa2\xa5\xe2, 1\n" + prompt + "\xf0\xf1\n" + prompt + goodBye);
}

// Out of memory for real (an address-space limit): the statement fails with its line, what
// was printed stays, and the console goes on to a normal end.
TEST_F(Selkor, OutOfMemoryFailsTheStatementAndTheConsoleGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    // Two spellings are needed because compilers announce the sanitizer differently. The inner #if
    // is separate since a compiler without __has_feature could not parse the call.
    GTEST_SKIP() << "the sanitizer's allocator stops the process instead of throwing";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's allocator stops the process instead of throwing";
#endif
#endif
    // The loop has no end of its own, so the memory limit is what stops it. s doubles from one
    // character, passing 1000 at the tenth step (1024). The failed assignment leaves the previous
    // value in place, and the check is "> 1000" because the exact length depends on where the
    // allocation fails.
    std::ofstream(folder + "/grow.prg") << "WHILE TRUE DO s = s + s; ENDDO;\n";
    std::string output = masked(run("? 'before'\ns = 'x'\nDO grow.prg\n? STRINGLEN(s) > 1000\nquit\n", "LC_ALL=C.UTF-8",
                                    "ulimit -v 300000 && "));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, banner + prompt + "before\n" + prompt + prompt + "Недостаточно памяти для выполнения оператора" +
                          trace("execute") + "\n" + stateText(localReturnStateCodeError) + trace("textExec") + "\n" +
                          stateText(localReturnStateCodeError) + trace("scanStringGetOperatorAndExec") + "\nError " +
                          stateText(localReturnStateCodeError) + "\n" + prompt + "ИСТИНА\n" + prompt + goodBye);
}

// Standard output that cannot be written (full, closed, a broken pipe with SIGPIPE ignored):
// selkor stops reading, exits with 1 and says why in one line on standard error.
TEST_F(Selkor, FailedOutputIsExitCodeOneWithOneLine)
{
    // The first statement leaves a file behind, which shows afterwards whether selkor ran anything
    // past its banner.
    std::string input = "STRINGAPPENDTOFILE('ran', 'side.txt')\n";
    for (int i = 0; i < 40; ++i) input += "HELP\n"; // more than a pipe holds
    input += "quit\n";
    std::ofstream(folder + "/input.txt", std::ios::binary) << input;
    struct row {
        const char* how;
        std::string redirect;
        std::string line;
    };
    const row rows[] = {
        {"full", "> /dev/full", "selkor: write error: No space left on device\n"},
        {"closed", ">&-", "selkor: write error: Bad file descriptor\n"},
        {"broken pipe", "| true", "selkor: write error: Broken pipe\n"},
    };
    for (const row& r : rows) {
        // An ignored SIGPIPE is inherited by selkor, so its write fails with an error instead of
        // ending the process. PIPESTATUS[0] is selkor's own code, where the plain status of the
        // pipe row would be that of `true`. It needs bash, and the backslash keeps the outer shell
        // from expanding it first.
        const std::string command = "cd '" + folder + "' && bash -c \"trap '' PIPE; LC_ALL=C.UTF-8 '" +
                                    LOCAL_SELKOR_PATH + "' < input.txt 2> error.txt " + r.redirect +
                                    "; exit \\${PIPESTATUS[0]}\"";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << r.how << " " << status;
        EXPECT_EQ(fileRead(folder + "/error.txt"), r.line) << r.how;
        if (r.redirect[0] != '|') { // a pipe may take the banner before it breaks
            EXPECT_FALSE(std::filesystem::exists(folder + "/side.txt")) << r.how << ": nothing runs past the banner";
        }
    }
}

// The command line: a program file, one statement, the short texts; no banner, no prompt.
TEST_F(Selkor, CommandLineRuns)
{
    std::ofstream(folder + "/fine.prg") << "x = 2;\n? 'x is ' + STRING(x);\n";
    std::ofstream(folder + "/broken.prg") << "? 1 +;\n";
    // The language groups this to the right: 5 - (2 + 1) = 2, not the usual 4. The expected
    // warning points at column 3, where the 5 stands, counted from 1.
    std::ofstream(folder + "/warn.prg") << "? 5 - 2 + 1;\n";
    struct row {
        std::string arguments;
        int exitCode;
        std::string output; // masked; empty: only how it begins is checked by `begins`
        std::string begins = "";
    };
    // A failed run exits with 1 and an unknown option with 2. With --check, 0 means no findings, 1
    // a warning and 2 an error or no file named, so broken.prg gives 1 when run and 2 when
    // checked.
    const row rows[] = {
        {"fine.prg", 0, "x is 2\n"},
        {"fine.prg one two", 0, "x is 2\n"},
        {"'" + prgTest + "quitInside.prg'", 0, "stopping\n"},
        {"broken.prg", 1, "", "ERROR!!! func: textCompile"},
        {"missing.prg", 1,
         "Error! \n" + stateText(localReturnStateFileNotFound) + trace("scanStringGetOperatorAndExec") + "\n"},
        {"-c '? 2+2'", 0, "4\n"},
        {"-c 'i = 0; WHILE i < 3 DO i = i + 1; ENDDO; ? i'", 0, "3\n"},
        {"-c 'x = 1 +'", 1, "", "Синтаксическая ошибка"},
        {"-c QUIT", 0, ""},
        {"--version", 0, "selkor (Lumra) 0.1.0\n"},
        {"--help", 0, "", "Usage: selkor "},
        {"--frobnicate", 2, ""},
        {"--check fine.prg", 0, ""},
        {"--check fine.prg warn.prg", 1,
         "warn.prg:1:3: warning: \"5 - 2 + 1\" is read as \"5 - (2 + 1)\"; write that to keep this meaning, or "
         "\"(5 - 2) + 1\" for the usual one [grouping]\n"},
        {"--check broken.prg fine.prg", 2, "", "broken.prg:1:3: error: "},
        {"--check", 2, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.arguments);
        // Input comes from /dev/null, so a run that fell into the console would meet the end of
        // input at once and not wait.
        const std::string command = "cd '" + folder + "' && LC_ALL=C.UTF-8 '" + LOCAL_SELKOR_PATH + "' " +
                                    r.arguments + " </dev/null 2>/dev/null";
        std::string output;
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        const int status = pclose(pipe);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, r.exitCode);
        output = masked(output);
        // A row that leaves both texts empty lands here too, and so demands that nothing at all
        // was printed on standard output.
        if (r.begins.empty())
            EXPECT_EQ(output, r.output);
        else
            EXPECT_EQ(output.substr(0, r.begins.size()), r.begins) << output;
    }
}
