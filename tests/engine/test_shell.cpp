// The one-statement interpreter and its shell commands, in execute and check mode.
// Operating-system commands are caught by a recorder in place of the launcher.
#include "support/shellTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/launcher.h"
#include "support/allocationLimit.h"
#include "values/localValueDescription.h"

using namespace shellTest;

namespace {

// Feeds single statements to the interpreter through statementRun and checks success, return
// state, output and side effects. A context passed in means execute mode; a null context means
// check mode, where the position shows how far the check read. The fixture gives each test its own
// context, a temporary folder for program files and a hook that records commands instead of
// starting them. Expected error lines are put together from stateText and this function, which
// writes a literal N for the line so that no real line number is needed.
std::string trace(const std::string& func) { return " func: " + func + " file: ../lib/localInterpretatorUTF8 line: N"; }

// Catches what the launcher would start for the life of the fixture.
class Shell : public testing::Test {
protected:
    // One argument list for each command, in the order the commands were started.
    std::vector<std::vector<std::string>> launched;
    std::unique_ptr<localContextUTF8> context = contextNew();
    // Made in SetUp and removed with its contents in TearDown, so files written by one test are
    // not there for the next.
    std::string folder;

    void SetUp() override
    {
        // The hook captures this fixture, so it must not outlive it; TearDown takes it out. It
        // returns true, so the launcher's caller sees a successful start.
        localLauncher::hookSet([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        // mkdtemp writes the real name over the X characters, so the pattern has to be a
        // modifiable array and not a pointer to a literal.
        char pattern[] = "/tmp/lumraShellXXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override
    {
        localLauncher::hookSet(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Returns the full path for use in a statement. The stream is a temporary that closes at the
    // end of its line, so the text is on disk before the path is returned. Binary mode keeps line
    // breaks as given.
    std::string fileWrite(const std::string& name, const std::string& text)
    {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A missing variable gives -1, which keeps it apart from one that exists and holds 0; the
    // incomplete assignment to z depends on this difference.
    double number(const char16_t* name)
    {
        localVariableDescription* v = context->varGetPointerOrNULL(name);
        return v ? v->value->num : -1;
    }
};

// A file that cannot be opened reads as an empty text, so a comparison with "\n" also proves that
// the file exists.
std::string textFileRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command prints the help text followed by one more line break.
std::string helpOutput() { return localString::wstringToStdStringMultibyte(localInterpretatorUTF8::helpText()) + "\n"; }

} // namespace

TEST(ShellWords, AbbreviationTest)
{
    struct Case {
        const char16_t* word;
        const char16_t* keyword;
        bool expected;
    };
    // A short form needs at least four letters and must be a beginning of the keyword: DISP
    // passes, DIS and DISX do not. The comparison is case-sensitive, so callers have to upper-case
    // the word first. The minimum holds even for a full match, so DIR does not match DIR and
    // three-letter commands need a comparison of their own.
    const Case cases[] = {
        {u"DISP", u"DISPLAY", true},      {u"DISPLAY", u"DISPLAY", true}, {u"DIS", u"DISPLAY", false},
        {u"DISPLAYS", u"DISPLAY", false}, {u"DISX", u"DISPLAY", false},   {u"disp", u"DISPLAY", false},
        {u"HELP", u"HELP", true},         {u"DIR", u"DIR", false},        {u"", u"HELP", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localInterpretatorUTF8::wordCorrespondsTo(c.word, c.keyword), c.expected)
            << localString::wstringToStdStringMultibyte(c.word);
}

TEST(ShellWords, HelpTextIsComplete)
{
    std::u16string help = localInterpretatorUTF8::helpText();
    // The length is in UTF-16 units. Any edit of the help text that changes its length must change
    // this number too; the checks below pin its first 12 and last 26 characters.
    EXPECT_EQ(help.size(), 2084u);
    EXPECT_EQ(help.substr(0, 12), u"ВНИМАНИЕ!!! ");
    EXPECT_NE(help.find(u"RUN \"dir /OG\"\n"), std::u16string::npos);
    EXPECT_EQ(help.substr(help.size() - 26), u"функция STRING или СТРОКА\n");
}

TEST_F(Shell, HelpInAnyCaseButOnlyTheWholeWord)
{
    for (const char* line : {"help", "Help", "HELP", "  HELP // more"}) {
        runOutcome outcome = statementRun(line, context.get());
        EXPECT_TRUE(outcome.ok) << line;
        EXPECT_EQ(outcome.output, helpOutput()) << line;
    }
    // HEL is too short and HELPX too long to be the command; both must fail without printing any
    // of the help.
    for (const char* line : {"HEL", "HELPX"}) {
        runOutcome outcome = statementRun(line, context.get());
        EXPECT_FALSE(outcome.ok) << line;
        EXPECT_EQ(outcome.output.find("КОМАНДЫ"), std::string::npos) << line;
    }
}

TEST_F(Shell, PrintAndAssignment)
{
    EXPECT_EQ(statementRun("? 2+2", context.get()).output, "4\n");
    // The statement ends at the first semicolon, so the second print is not reached.
    EXPECT_EQ(statementRun("?'a'+'b'; ? 3", context.get()).output, "ab\n") << "one statement only";
    EXPECT_TRUE(statementRun("x = 5", context.get()).ok);
    EXPECT_EQ(number(u"X"), 5);
    EXPECT_TRUE(statementRun("y=x*2", context.get()).ok);
    EXPECT_EQ(number(u"Y"), 10);

    // The target variable is made before the right side is evaluated, so a failed assignment to a
    // new name still leaves that name in the context.
    runOutcome incomplete = statementRun("z = 1 +", context.get());
    EXPECT_FALSE(incomplete.ok);
    EXPECT_EQ(incomplete.state, localReturnStateSyntax);
    EXPECT_EQ(number(u"Z"), 0) << "the variable was made before the expression failed";

    runOutcome divide = statementRun("q = 1 / 0", context.get());
    EXPECT_FALSE(divide.ok);
    EXPECT_EQ(divide.state, localReturnStateDivisionByZero) << "the evaluator's own state is kept";

    runOutcome bad = statementRun("? 1 +", context.get());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.output,
              "ERROR!!! " + stateText(localReturnStateSyntax) + trace("scanStringGetOperatorAndExec") + "\n");
}

// A typed statement that runs out of memory fails with 16 and its line; the variable keeps
// its value and the next statement runs.
TEST_F(Shell, OutOfMemoryFailsTheStatement)
{
    // Starts s at 8 characters, so that doubling gives exact powers of two.
    EXPECT_TRUE(statementRun("s = STRINGPARTLEFT('xxxxxxxx', 8)", context.get()).ok);
    runOutcome grown;
    {
        // Fifteen doublings give 8 * 32768 = 262144 characters. The sixteenth needs 524288, which
        // at two bytes each is 1048576 bytes and already fills the limit of 1 << 20. The inner
        // block ends the limit before the checks, so the last statement runs with normal memory.
        allocationLimit::scope limit(std::size_t(1) << 20);
        // The condition stores each outcome, so grown holds the failed one after the loop. The
        // bound of 20 ends the loop if the limit is never met.
        for (int i = 0; i < 20 && (grown = statementRun("s = s + s", context.get())).ok; ++i) {
        }
    }
    EXPECT_FALSE(grown.ok);
    EXPECT_EQ(grown.state, localReturnStateCodeError);
    EXPECT_EQ(grown.output,
              "Недостаточно памяти для выполнения оператора" + trace("scanStringGetOperatorAndExec") + "\n");
    EXPECT_EQ(statementRun("? STRINGLEN(s)", context.get()).output, "262144\n");
}

TEST_F(Shell, EmptyAndExpressionStatements)
{
    // An expression standing alone is evaluated but its value is not printed, so "(1 + 2)"
    // succeeds with no output.
    for (const char* line : {"", "   ", "  // only a comment", "(1 + 2)"}) {
        runOutcome outcome = statementRun(line, context.get());
        EXPECT_TRUE(outcome.ok) << line;
        EXPECT_EQ(outcome.output, "") << line;
    }
    runOutcome unknown = statementRun("nosuchfunction(1)", context.get());
    EXPECT_FALSE(unknown.ok) << "a call as a statement is evaluated";
    EXPECT_NE(unknown.state, localReturnStateOk);
}

TEST_F(Shell, CheckModeMovesOnlyOverShellCommands)
{
    struct Case {
        const char* statement;
        unsigned int position; // where the check leaves it
    };
    // Position 0 means the shell left the statement to others: prints, assignments and calls are
    // not read here, so even the incomplete "x = 1 +" passes. Shell commands move the position,
    // but not all to the end: CLEAR MEMORY reads its mask and stops at 15, DISPLAY FUNCTION stops
    // at 17, before the mask, and RUN stops at 11, right after the closing quote.
    const Case cases[] = {
        {"? 2+2", 0},
        {"x = 1 +", 0},
        {"f(1)", 0},
        {"  y = 2", 0},
        {"HELP", 4},
        {"CLEAR MEMORY X*", 15},
        {"DISPLAY FUNCTION S*", 17},
        {"QUIT ", 5},
        {"exit", 4},
        {"DIR", 3},
        {"RUN \"ls -l\" ", 11},
    };
    for (const Case& c : cases) {
        unsigned int position = 0;
        runOutcome outcome = statementRun(c.statement, nullptr, &position);
        EXPECT_TRUE(outcome.ok) << c.statement;
        EXPECT_EQ(outcome.state, localReturnStateOk) << c.statement;
        EXPECT_EQ(position, c.position) << c.statement;
        EXPECT_EQ(outcome.output, "") << c.statement;
    }
    // The list above holds DIR and RUN, which would have started a command in execute mode.
    EXPECT_TRUE(launched.empty());
}

TEST_F(Shell, QuitAndExit)
{
    // Quitting counts as success, so a caller has to look at the state, not at ok, to know that it
    // should stop. Words after the command are ignored.
    for (const char* line : {"QUIT", "quit", "Exit", "EXIT now"}) {
        runOutcome outcome = statementRun(line, context.get());
        EXPECT_TRUE(outcome.ok) << line;
        EXPECT_EQ(outcome.state, localReturnStateQuit) << line;
    }
    runOutcome shortened = statementRun("QUI", context.get());
    EXPECT_FALSE(shortened.ok);
    EXPECT_NE(shortened.state, localReturnStateQuit);
}

// A name followed by "(" is a call, whatever shell word it starts like; the shell words
// themselves still work.
TEST_F(Shell, aNameFollowedByAnOpeningBracketIsACall)
{
    // Each name is a shell word or an accepted short form of one, such as Disp or Dire, so only
    // the bracket after it makes it a call.
    const char* const names[] = {"Clear", "Edit", "Load", "Exit", "Quit", "Disp", "Modify", "Help", "Dire"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string define = std::string("FUNCTION ") + name + "(a) ? 'in ' + a; RETURN 1; ENDFUNCTION;";
        ASSERT_TRUE(programRun(define, context.get(), true).ok);
        for (const std::string& call : {std::string(name) + "('x')", std::string(name) + "( 'x' ) "}) {
            runOutcome outcome = statementRun(call, context.get());
            EXPECT_TRUE(outcome.ok) << call;
            // The state is checked beside ok because a real EXIT or QUIT also reports ok.
            EXPECT_EQ(outcome.state, localReturnStateOk) << call;
            EXPECT_EQ(outcome.output, "in x\n") << call;
        }
        EXPECT_EQ(programRun(std::string(name) + "('p');", context.get()).output, "in p\n") << "in a program";
    }
    // Had Dire been taken as the shell word, it would have started a command and left an entry
    // here.
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(statementRun("QUIT;", context.get()).state, localReturnStateQuit);
    // A mask without a star removes the variable of exactly that name.
    statementRun("GONE = 1", context.get());
    EXPECT_TRUE(statementRun("clear memory GONE", context.get()).ok);
    EXPECT_EQ(context->varGetPointerOrNULL(u"GONE"), nullptr);
}

TEST_F(Shell, ClearMemoryWithAndWithoutMask)
{
    localContextUTF8* parent = context.get();
    // The child keeps a pointer to its parent. As a local of the test it is destroyed before the
    // fixture's context.
    std::unique_ptr<localContextUTF8> child(new localContextUTF8(parent));
    for (const char* line : {"NU1 = 1", "NUM = 2", "X = 3", "NOT = 4"}) statementRun(line, child.get());
    statementRun("NUPARENT = 5", parent);
    ASSERT_EQ(child->variables.size(), 4u);

    // The mask ignores case: nu* removes NU1 and NUM. NOT stays because only its first letter
    // fits, and NUPARENT stays because it belongs to the parent although its name fits.
    EXPECT_TRUE(statementRun("CLEAR MEMORY nu*", child.get()).ok);
    std::vector<std::u16string> left;
    for (const localVariableDescription& v : child->variables) left.push_back(v.name);
    EXPECT_EQ(left, (std::vector<std::u16string>{u"X", u"NOT"}));
    EXPECT_NE(parent->varGetPointerOrNULL(u"NUPARENT"), nullptr) << "a parent's variables stay";

    // Both words are cut to four letters, the shortest form accepted; without a mask, all
    // variables of this context go. MEM, with three letters, is a syntax error below.
    EXPECT_TRUE(statementRun("CLEA MEMO", child.get()).ok);
    EXPECT_TRUE(child->variables.empty());

    for (const char* line : {"CLEAR", "CLEAR MEM", "CLEAR THINGS"}) {
        runOutcome outcome = statementRun(line, child.get());
        EXPECT_FALSE(outcome.ok) << line;
        EXPECT_EQ(outcome.state, localReturnStateSyntax) << line;
    }
}

TEST_F(Shell, OperatingSystemCommandsGoThroughTheLauncher)
{
    for (const char* line :
         {"dir", "DIRE", "DIRECTORY", "RUN notepad main.prg", "RUN \"dir /OG\"", "RUN \"ls\" + \" -l\"  "})
        EXPECT_TRUE(statementRun(line, context.get()).ok) << line;
    // The three directory words give the same listing command. RUN passes its text to the shell:
    // an unquoted text ends at the first blank, so only notepad is left of the fourth line, while
    // a quoted one is evaluated as an expression, so "ls" + " -l" arrives as one joined command.
    std::vector<std::vector<std::string>> expected{
        {"ls", "-la"},
        {"ls", "-la"},
        {"ls", "-la"},
        {"/bin/sh", "-c", "notepad"},
        {"/bin/sh", "-c", "dir /OG"},
        {"/bin/sh", "-c", "ls -l"},
    };
    EXPECT_EQ(launched, expected);

    // Emptied so that the check below sees only what the two failing statements might start.
    launched.clear();
    EXPECT_FALSE(statementRun("DI", context.get()).ok) << "DI is an expression";
    EXPECT_FALSE(statementRun("RUN \"unclosed", context.get()).ok);
    EXPECT_TRUE(launched.empty());
}

TEST_F(Shell, ModifyCommandCreatesAMissingFileAndStartsTheEditor)
{
    std::string fresh = folder + "/new.prg";
    std::string existing = fileWrite("old.prg", "x = 1;\n");
    // The file is missing, so the command creates it with a single line break before the editor
    // starts; the file that exists keeps its text.
    EXPECT_TRUE(statementRun("MODIFY COMMAND " + fresh, context.get()).ok);
    EXPECT_TRUE(statementRun("modi comm \"" + existing + "\"", context.get()).ok);
    EXPECT_TRUE(statementRun("EDIT COMMAND " + folder + "/cp1251x.prg", context.get()).ok);
    ASSERT_EQ(launched.size(), 3u);
    // Only the last argument is compared, which is the file path; the editor's own name and
    // options are left open.
    EXPECT_EQ(launched[0].back(), fresh);
    EXPECT_EQ(launched[1].back(), existing);
    EXPECT_EQ(launched[2].back(), folder + "/cp1251x.prg");
    EXPECT_EQ(textFileRead(fresh), "\n");
    EXPECT_EQ(textFileRead(existing), "x = 1;\n");

    for (const char* line : {"MODIFY COMMAND", "MODIFY", "MODIFY FILE x.prg", "EDIT COMMAND   "}) {
        runOutcome outcome = statementRun(line, context.get());
        EXPECT_FALSE(outcome.ok) << line;
        EXPECT_EQ(outcome.state, localReturnStateSyntax) << line;
    }
    // Still the three starts from above, so a statement with a syntax error reaches no editor.
    EXPECT_EQ(launched.size(), 3u);
}

TEST_F(Shell, ModifyCommandCreatesNothingWhereSomethingExists)
{
    const std::string pipe = folder + "/pipe.prg", unreadable = fileWrite("locked.prg", "x = 1;");
    // Opening a named pipe for writing waits until someone reads it, so a command that tried to
    // create or open this file would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // With write permission only, an attempt to read the file fails although it exists. A command
    // that took this for a missing file would append its line break to the text.
    ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0); // unreadable for anyone but root
    for (const std::string& name : {pipe, unreadable, folder})
        EXPECT_TRUE(statementRun("MODIFY COMMAND " + name, context.get()).ok) << name; // no wait on the pipe
    // The editor is started for the pipe, the locked file and the folder alike; only the creation
    // step is left out.
    EXPECT_EQ(launched.size(), 3u);
    // Read permission has to come back first, or the check below would read an empty text.
    chmod(unreadable.c_str(), 0600);
    EXPECT_EQ(textFileRead(unreadable), "x = 1;"); // nothing appended
}

TEST_F(Shell, DisplayCommands)
{
    statementRun("NU1 = 1", context.get());
    statementRun("X = 2", context.get());
    // The heading repeats the mask, and the list holds only the names that fit it: NU1 but not X.
    runOutcome memory = statementRun("disp memo NU*", context.get());
    EXPECT_TRUE(memory.ok);
    EXPECT_NE(memory.output.find("с шаблоном имени [NU*]"), std::string::npos);
    EXPECT_NE(memory.output.find("var [NU1]"), std::string::npos);
    EXPECT_EQ(memory.output.find("var [X]"), std::string::npos);

    runOutcome all = statementRun("DISPLAY MEMORY", context.get());
    EXPECT_NE(all.output.find("var [X]"), std::string::npos);
    EXPECT_NE(all.output.find("Accessible RAM:"), std::string::npos);

    EXPECT_NE(statementRun("DISPLAY CLASS", context.get()).output.find("СПИСОК КЛАССОВ"), std::string::npos);
    // The context display joins the function, variable and class lists. LOAD CONTEXT must print
    // exactly the same text, so a change to one command's output has to reach the other.
    runOutcome whole = statementRun("DISP CONT", context.get());
    EXPECT_NE(whole.output.find("СПИСОК ФУНКЦИЙ"), std::string::npos);
    EXPECT_NE(whole.output.find("СПИСОК ПЕРЕМЕННЫХ"), std::string::npos);
    EXPECT_NE(whole.output.find("СПИСОК КЛАССОВ"), std::string::npos);
    EXPECT_EQ(statementRun("LOAD CONTEXT", context.get()).output, whole.output);

    // DISP is a valid short form, but MEM is one letter short of the minimum, so the whole command
    // is refused.
    for (const char* line : {"DISPLAY", "DISPLAY THINGS", "DISP MEM"}) {
        runOutcome outcome = statementRun(line, context.get());
        EXPECT_FALSE(outcome.ok) << line;
        EXPECT_EQ(outcome.state, localReturnStateSyntax) << line;
    }
}

TEST_F(Shell, LoadClassWritesItsLinesAlsoInCheckMode)
{
    unsigned int position = 0;
    // Unlike the commands in the check mode test above, which print nothing there, this one writes
    // its line even with a null context. Position 15 is the full length of the statement, so the
    // class name is read as well.
    runOutcome check = statementRun("LOAD CLASS TEST", nullptr, &position);
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.output, "Пытаемся загрузить класс  \n");
    EXPECT_EQ(position, 15u);

    runOutcome wrong = statementRun("LOAD THINGS", context.get());
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.state, localReturnStateSyntax);
}

TEST_F(Shell, DoRunsAProgramFile)
{
    std::string program = fileWrite("prog.prg", "// a program\nFOR i = 1 TO 2 DO ? 'строка ' + STRING(i); ENDDO;\n"
                                                "total = i;\n");
    runOutcome run = statementRun("DO " + program, context.get());
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.state, localReturnStateOk) << "the caller's state is left as it was";
    EXPECT_EQ(run.output, "строка 1\nстрока 2\n");
    // The loop leaves i one past its limit, so total is 3 after counting from 1 to 2.
    EXPECT_EQ(number(u"TOTAL"), 3) << "the program runs in the caller's context";

    // Without the quotes the name would end at its first blank.
    std::string quoted = fileWrite("with blank.prg", "? 'quoted';");
    EXPECT_EQ(statementRun("DO \"" + quoted + "\"", context.get()).output, "quoted\n");

    std::string quits = fileWrite("quits.prg", "? 1; QUIT; ? 2;");
    // QUIT inside the file ends the program before its second print, and the quit state passes
    // through DO to the caller, which also sees ok.
    runOutcome quit = statementRun("DO " + quits, context.get());
    EXPECT_TRUE(quit.ok);
    EXPECT_EQ(quit.state, localReturnStateQuit);
    EXPECT_EQ(quit.output, "1\n");

    std::string broken = fileWrite("broken.prg", "x = 1\n");
    runOutcome failed = statementRun("DO " + broken, context.get());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.state, localReturnStateExpectSemicolon);
    EXPECT_NE(failed.output.find("line: 1 pos: 4"), std::string::npos);
    EXPECT_NE(failed.output.find(stateText(localReturnStateExpectSemicolon) + trace("scanStringGetOperatorAndExec")),
              std::string::npos);
}

TEST_F(Shell, DoFailures)
{
    std::string missing = folder + "/missing.prg";
    // Compared whole, so the missing file, check mode and the device must give the same text to
    // the character.
    std::string report =
        "Error! \n" + stateText(localReturnStateFileNotFound) + trace("scanStringGetOperatorAndExec") + "\n";
    runOutcome run = statementRun("DO " + missing, context.get());
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.state, localReturnStateFileNotFound);
    EXPECT_EQ(run.output, report);
    unsigned int position = 0;
    runOutcome check = statementRun("DO " + missing, nullptr, &position);
    EXPECT_FALSE(check.ok) << "check mode reads the file too";
    EXPECT_EQ(check.output, report);

    // The device never reaches an end of file, so reading it like a normal program would not
    // finish.
    runOutcome device = statementRun("DO /dev/zero", context.get());
    EXPECT_FALSE(device.ok);
    EXPECT_EQ(device.state, localReturnStateFileNotFound);
    EXPECT_EQ(device.output, report) << "a device reads as a missing file";

    runOutcome unnamed = statementRun("DO   ", context.get());
    EXPECT_FALSE(unnamed.ok);
    EXPECT_EQ(unnamed.state, localReturnStateSyntax);

    // The file runs itself, so the path has to be known before the text is written. Without the
    // nesting limit of 16 the calls would go on until the stack ran out.
    std::string self = folder + "/self.prg";
    fileWrite("self.prg", "DO " + self + " ;");
    runOutcome deep = statementRun("DO " + self, context.get());
    EXPECT_FALSE(deep.ok);
    EXPECT_EQ(deep.state, localReturnStateCodeError);
    EXPECT_NE(deep.output.find("Превышен предел вложенности команды DO: 16"), std::string::npos);

    std::string present = fileWrite("present.prg", "? 1;");
    // The switch is static and shared with the other tests, so it is turned on again right after
    // the statement, before any check. The file exists, so the failure comes from the switch
    // alone, yet it is reported as a missing file.
    localInterpretatorUTF8::fileAccessEnabled = false;
    runOutcome closed = statementRun("DO " + present, context.get());
    localInterpretatorUTF8::fileAccessEnabled = true;
    EXPECT_FALSE(closed.ok);
    EXPECT_EQ(closed.state, localReturnStateFileNotFound);
}

// CHECK file (ПРОВЕРИТЬ): the program check's lines, or a line saying there is none; nothing
// of the file runs. A name CHECK stays a name; an unreadable file fails as DO's does.
TEST_F(Shell, CheckWritesTheFindingsAndRunsNothing)
{
    const std::string warned = fileWrite("warned.prg", "side = 1;\n? 5 - 2 + 1;\n");
    const std::string clean = fileWrite("clean.prg", "side = 2;\n");
    runOutcome outcome = statementRun("CHECK \"" + warned + "\"", context.get());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output, warned + ":2:3: warning: \"5 - 2 + 1\" is read as \"5 - (2 + 1)\"; write that to keep "
                                       "this meaning, or \"(5 - 2) + 1\" for the usual one [grouping]\n");
    outcome = statementRun("ПРОВЕРИТЬ " + clean, context.get());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.output, clean + ": no warnings\n");
    EXPECT_EQ(context->varGetPointerOrNULL(u"SIDE"), nullptr);

    // The word is a command only when a file name follows; before an equals sign it is an ordinary
    // variable name.
    EXPECT_TRUE(statementRun("check = 3", context.get()).ok);
    EXPECT_EQ(number(u"CHECK"), 3);
    EXPECT_TRUE(programRun("chec = 4; ? chec;", context.get()).ok); // compiled as an assignment, not the word

    outcome = statementRun("CHECK \"" + folder + "/missing.prg\"", context.get());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.state, localReturnStateFileNotFound);
}
