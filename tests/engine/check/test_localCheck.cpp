// The program check: snippets with the exact findings they give, silencing comments, loaded
// files, compile errors, and the statuses of checking files.
#include "base/localString.h"
#include "engine/check/localCheck.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::u16string u16(const std::string& text) { return localString::stdStringMultibyteToStdWstring(text); }

// The findings as "line:column: warning: text [name]" lines.
std::vector<std::string> findingsOf(const std::string& program, const std::string& fileName = "")
{
    const localCheckReport report = localCheck::programCheck(u16(program), fileName);
    // A snippet that does not compile has no findings, so without this check it could pass for a
    // clean one.
    EXPECT_TRUE(report.compiled) << program;
    std::vector<std::string> lines;
    // With an empty file name the line begins with the colon that would follow the name, and
    // substr(1) drops it, leaving "1:3: warning: ...". The false asks for a warning, where true
    // would make it an error.
    for (const localCheckFinding& finding : report.findings)
        lines.push_back(localCheck::findingLine("", finding, false).substr(1));
    return lines;
}

// One program and everything the check must say about it, in the order reported. An empty list
// means that the program has to be clean.
struct snippet {
    const char* program;
    std::vector<std::string> findings;
};

void snippetsRun(const std::vector<snippet>& snippets)
{
    // Whole lists are compared, so a finding too many or in another order fails as well as a
    // missing one.
    for (const snippet& s : snippets) EXPECT_EQ(findingsOf(s.program), s.findings) << s.program;
}

} // namespace

// The language groups several operators from the right where the usual rules group from the left:
// 10 - 5 + 1 is 10 - 6 = 4 and not 6, and 8 / 2 * 2 is 8 / 4 = 2 and not 8. OR and AND bind
// tighter than a comparison. A finding is due only where the two readings differ, and its column
// is that of the chain's first character, so "x = 8 / 2 * 2" is reported at column 5.
TEST(Check, Grouping)
{
    snippetsRun({
        {"? 10 - 5 + 1;",
         {"1:3: warning: \"10 - 5 + 1\" is read as \"10 - (5 + 1)\"; write that to keep this meaning, or "
          "\"(10 - 5) + 1\" for the usual one [grouping]"}},
        {"x = 8 / 2 * 2;",
         {"1:5: warning: \"8 / 2 * 2\" is read as \"8 / (2 * 2)\"; write that to keep this meaning, or "
          "\"(8 / 2) * 2\" for the usual one [grouping]"}},
        {"x = 7 % 3 * 2;",
         {"1:5: warning: \"7 % 3 * 2\" is read as \"7 % (3 * 2)\"; write that to keep this meaning, or "
          "\"(7 % 3) * 2\" for the usual one [grouping]"}},
        {"t = \"ab\";\nn = STRINGLEN(t) - STRINGPARTFIND(t, \"x\") + 1;",
         {"2:5: warning: \"STRINGLEN(t) - STRINGPARTFIND(t, \"x\") + 1\" is read as \"STRINGLEN(t) - "
          "(STRINGPARTFIND(t, \"x\") + 1)\"; write that to keep this meaning, or \"(STRINGLEN(t) - STRINGPARTFIND(t, "
          "\"x\")) + 1\" for the usual one [grouping]"}},
        {"a = 1; b = 2;\nIF a = 1 OR b = 2 THEN ? 1; ENDIF;",
         {"2:4: warning: \"a = 1 OR b = 2\" is read as \"a = (1 OR b) = 2\"; write that to keep this meaning, or "
          "\"(a = 1) OR (b = 2)\" for the usual one [grouping]"}},
        {"a = 1; b = 2;\nx = a + 1 = b;",
         {"2:5: warning: \"a + 1 = b\" is read as \"a + (1 = b)\"; write that to keep this meaning, or "
          "\"(a + 1) = b\" for the usual one [grouping]"}},
        {"a = TRUE; b = TRUE;\nx = a AND b ИЛИ a;",
         {"2:5: warning: \"a AND b ИЛИ a\" is read as \"a AND (b ИЛИ a)\"; write that to keep this meaning, or "
          "\"(a AND b) ИЛИ a\" for the usual one [grouping]"}},
        {"a = 1; b = 2;\nx = -a - b + 1;",
         {"2:5: warning: \"-a - b + 1\" is read as \"-a - (b + 1)\"; write that to keep this meaning, or "
          "\"(-a - b) + 1\" for the usual one [grouping]"}},
        {"a = 1; b = 2;\nx = NOT a = b;",
         {"2:5: warning: \"NOT a = b\" applies NOT to \"a\" alone: it is read as \"(NOT a) = b\"; write that to "
          "keep this meaning, or \"NOT (a = b)\" for the usual one [grouping]"}},
        {"c = TRUE;\nx = 1 + c ? 2 : 3;",
         {"2:5: warning: \"?\" takes only \"c\" as its condition, not \"1 + c\": write \"(1 + c) ? ...\" for the "
          "usual meaning, or put \"c ? ...\" in parentheses to keep this one [grouping]"}},
        // inside arguments and parentheses, at their own place
        {"? STRING((9 - 3 + 1));",
         {"1:11: warning: \"9 - 3 + 1\" is read as \"9 - (3 + 1)\"; write that to keep this meaning, or "
          "\"(9 - 3) + 1\" for the usual one [grouping]"}},
        // chains both tables group alike
        {"a = 1; b = 2; c = 3; t = TRUE;\n"
         "? a - b - c; ? a / b / c; ? a + b - c; ? a * b + c; ? 2 + 3 * 4; ? a * b % c; ? (10 - 5) + 1;\n"
         "? a > 1 AND b < 2; ? NOT t AND t; ? NOT t; ? -a * b; ? t ? 1 : 2; ? 10 - (5 + 1);",
         {}},
    });
}

// A chain of a hundred thousand operators is grouped without recursion.
TEST(Check, LongChains)
{
    // Each turn adds two operators to the mixed chain and one to the plain chain. The mixed one
    // groups unusually all along, while the plain one has only additions and must give nothing.
    std::string mixed = "x = ", plain = "x = ";
    for (int i = 0; i < 100000; ++i) {
        mixed += "1 - 1 + ";
        plain += "1 + ";
    }
    const localCheckReport report = localCheck::programCheck(localString::stdStringMultibyteToStdWstring(mixed + "1;"), "");
    // The whole chain must give one finding and not one for each place where the readings differ.
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].name, "grouping");
    EXPECT_TRUE(findingsOf(plain + "1;").empty());
}

TEST(Check, CallerVariable)
{
    // Assigning a name without VAR inside a function reaches the caller's variable, and a loop
    // counter counts as such an assignment. Columns count characters and not bytes: in the Russian
    // snippet "i" follows two spaces, the three letters of ДЛЯ and a space, so it stands at column
    // 7. In the nested case "a" belongs to f, so the assignment in g is reported although f has a
    // parameter of that name.
    snippetsRun({
        {"FUNCTION f(a)\n  total = a;\n  RETURN total;\nENDFUNCTION;\n? f(1);",
         {"2:3: warning: assigning \"total\" without VAR changes the variable \"total\" of whoever called this "
          "function; write \"VAR total = ...\" for a variable of its own [caller-variable]"}},
        {"ПРОЦЕДУРА f()\n  ДЛЯ i = 1 ПО 2 ЦИКЛ ? i; КОНЕЦЦИКЛА;\nКОНЕЦПРОЦЕДУРЫ;\nf();",
         {"2:7: warning: assigning \"i\" without VAR changes the variable \"i\" of whoever called this function; "
          "write \"VAR i = ...\" for a variable of its own [caller-variable]"}},
        // parameters and VAR names are the function's own; the top level has no caller
        {"FUNCTION f(a)\n  a = a + 1;\n  VAR b = a;\n  b = b * 2;\n  IF b > 1 THEN b = 0; ENDIF;\n  RETURN b;\n"
         "ENDFUNCTION;\nx = f(1);\nx = x + 1;\n? x;",
         {}},
        // a nested function has its own names
        {"FUNCTION f(a)\n  FUNCTION g()\n    a = 2;\n  ENDFUNCTION;\n  g();\n  RETURN a;\nENDFUNCTION;\n? f(1);",
         {"3:5: warning: assigning \"a\" without VAR changes the variable \"a\" of whoever called this function; "
          "write \"VAR a = ...\" for a variable of its own [caller-variable]"}},
    });
}

TEST(Check, CallsAndArgumentCounts)
{
    // When a file is loaded under a name held in a variable, its functions can't be known, so the
    // message only says "may be unknown". For functions of the program the two kinds of wrong
    // count read differently, because a missing argument makes the call fail while extra ones are
    // ignored. Names are matched without regard to case: F(1, 2) is the function f and passes.
    snippetsRun({
        {"? nosuch(1);",
         {"1:3: warning: \"nosuch\" is no built-in and no function of this file or of the files it loads "
          "[unknown-call]"}},
        {"name = \"lib.prg\";\nMODULELOAD(name);\n? nosuch();",
         {"3:3: warning: \"nosuch\" may be unknown: no built-in and no function of this file or of the files it "
          "loads has that name, and a file it loads could not be followed [unknown-call]"}},
        {"? STRINGLEN(\"a\", 2); ? PI(1); ? MAX(); ? СТРОКАЧАСТЬНАЙТИ(\"a\");",
         {"1:3: warning: \"STRINGLEN\" takes 1 argument; this call gives 2 [argument-count]",
          "1:24: warning: \"PI\" takes no arguments; this call gives 1 [argument-count]",
          "1:33: warning: \"MAX\" takes at least 1 argument; this call gives 0 [argument-count]",
          "1:42: warning: \"СТРОКАЧАСТЬНАЙТИ\" takes 2 to 3 arguments; this call gives 1 [argument-count]"}},
        {"FUNCTION f(a, b) RETURN a + b; ENDFUNCTION;\n? f(1); ? f(1, 2, 3); ? F(1, 2);",
         {"2:3: warning: \"f\" takes 2 arguments; this call gives 1 and fails [argument-count]",
          "2:11: warning: \"f\" takes 2 arguments; this call gives 3 and the extra ones are ignored [argument-count]"}},
        // a function of the file wins over a built-in of that name; methods and declared names pass
        {"FUNCTION pi(x) RETURN x; ENDFUNCTION;\n? pi(2);\nl = CREATEOBJECT(\"VALUELIST\");\nl.whatever(1, 2);\n"
         "MESSAGEBOX(\"hi\");",
         {}},
    });
}

TEST(Check, Unused)
{
    // Two statements follow RETURN in the first snippet, but only the first of them is reported.
    // In the second snippet shared is read by the called function, l only as the object of a
    // method and n only as the bound of a loop, and each of these counts as reading. A RETURN in
    // both branches of IF is fine when nothing comes after it.
    snippetsRun({
        {"FUNCTION f(a, b)\n  VAR c = 1;\n  RETURN a;\n  ? \"never\";\n  ? \"nor this\";\nENDFUNCTION;\n? f(1, 2);",
         {"1:15: warning: parameter \"b\" is never read [unused]",
          "2:7: warning: \"c\" is declared with VAR and never read [unused]",
          "4:3: warning: this statement follows RETURN and never runs [unused]"}},
        // read by a function it calls, in a condition, a method's object, a loop
        {"VAR shared = 1; VAR l = CREATEOBJECT(\"VALUELIST\"); VAR n = 3;\nFUNCTION f() RETURN shared; ENDFUNCTION;\n"
         "? f(); l.add(1); FOR i = 1 TO n DO ENDDO;\nIF TRUE THEN RETURN 1; ELSE RETURN 2; ENDIF;",
         {}},
    });
}

TEST(Check, SilencedOnItsLine)
{
    // The comment works for its own line and for the kinds it names, several of them separated by
    // commas. Naming another kind, or placing the comment on the line above, silences nothing.
    snippetsRun({
        {"? 10 - 5 + 1; // check: off grouping", {}},
        {"? nosuch(10 - 5 + 1); // check: off unknown-call, grouping", {}},
        {"? 10 - 5 + 1; // check: off unused",
         {"1:3: warning: \"10 - 5 + 1\" is read as \"10 - (5 + 1)\"; write that to keep this meaning, or "
          "\"(10 - 5) + 1\" for the usual one [grouping]"}},
        {"// check: off grouping\n? 10 - 5 + 1;",
         {"2:3: warning: \"10 - 5 + 1\" is read as \"10 - (5 + 1)\"; write that to keep this meaning, or "
          "\"(10 - 5) + 1\" for the usual one [grouping]"}},
    });
}

TEST(Check, CompileErrorIsTheCompilersOwn)
{
    const localCheckReport report = localCheck::programCheck(u"x = 1;\nIF x THEN\n  x = 2;\n", "");
    EXPECT_FALSE(report.compiled);
    EXPECT_EQ(report.state, localReturnStateExpectEndIf);
    EXPECT_EQ(localCheck::findingLine("p.prg", report.error, true),
              "p.prg:4:1: error: " + localString::wstringToStdStringMultibyte(localString::trimR(
                                         localString::returnStateAsString(localReturnStateExpectEndIf))));
    // The checks need a compiled program, so a compile error stands alone in report.error and
    // findings stays empty.
    EXPECT_TRUE(report.findings.empty());
}

class CheckFiles : public ::testing::Test {
protected:
    // The folder of the running test, created before it and removed with everything in it
    // afterwards. File names given to write are relative to it.
    std::string folder;
    void SetUp() override
    {
        // The test's name is part of the folder's name, so two tests of this fixture never share
        // files, even when they run at the same time.
        folder = (std::filesystem::temp_directory_path() /
                  ("localCheck_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The stream is a temporary and is closed at the end of the statement, so the file is complete
    // before a check reads it. Writing a name again replaces the old text, which the second half
    // of the next test relies on.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }
};

// Functions of files loaded by a constant name count: by MODULELOAD, found beside the loading
// file, and by DO, which the compiler reads from the working folder.
TEST_F(CheckFiles, LoadedFilesDefineFunctions)
{
    // The library loads another file itself, so thrice becomes known to main.prg only if loading
    // is followed through both steps.
    write("lib.prg", "FUNCTION twice(x) RETURN x * 2; ENDFUNCTION;\nMODULELOAD(\"deeper.prg\");\n");
    write("deeper.prg", "FUNCTION thrice(x) RETURN x * 3; ENDFUNCTION;\n");
    write("main.prg", "MODULELOAD(\"lib.prg\");\n? twice(1); ? thrice(1); ? twice(1, 2); ? other();\n");
    const std::string main = folder + "/main.prg";
    const std::string findings =
        main +
        ":2:28: warning: \"twice\" takes 1 argument; this call gives 2 and the extra ones are ignored "
        "[argument-count]\n" +
        main +
        ":2:43: warning: \"other\" is no built-in and no function of this file or of the files it loads "
        "[unknown-call]\n";
    std::ostringstream out;
    EXPECT_EQ(localCheck::filesCheck({main}, out), 1);
    EXPECT_EQ(out.str(), findings);

    write("main.prg", "DO \"lib.prg\";\n? twice(1); ? thrice(1); ? twice(1, 2); ? other();\n");
    // DO looks for lib.prg in the working folder, so that is changed for the check. It is restored
    // before the result is compared, so that a failing comparison can't leave it changed for other
    // tests.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::ostringstream outDo;
    EXPECT_EQ(localCheck::filesCheck({main}, outDo), 1);
    std::filesystem::current_path(before);
    EXPECT_EQ(outDo.str(), findings);
}

TEST_F(CheckFiles, StatusesAndLines)
{
    write("clean.prg", "? 1 + 2;\n");
    write("warn.prg", "? 1 - 2 + 3;\n");
    write("broken.prg", "? 1 +;\n");
    struct row {
        std::vector<std::string> files;
        int status;
        std::vector<std::string> begins; // of each line written, after the folder
    };
    // The status is the worst of all files: 0 for clean, 1 for warnings, 2 for a file that does
    // not compile or can't be read. A clean file after a broken one does not lower it, and the
    // warnings of earlier files are still written.
    const row rows[] = {
        {{"clean.prg"}, 0, {}},
        {{"clean.prg", "warn.prg"}, 1, {"/warn.prg:1:3: warning: "}},
        {{"warn.prg", "broken.prg", "clean.prg"}, 2, {"/warn.prg:1:3: warning: ", "/broken.prg:1:"}},
        {{"missing.prg", "clean.prg"}, 2, {"/missing.prg: error: "}},
    };
    for (const row& r : rows) {
        std::vector<std::string> files;
        for (const std::string& file : r.files) files.push_back(folder + "/" + file);
        std::ostringstream out;
        EXPECT_EQ(localCheck::filesCheck(files, out), r.status) << r.files.front();
        std::istringstream lines(out.str());
        std::vector<std::string> written;
        // The output is split into lines so that each can be matched with its expected beginning.
        for (std::string line; std::getline(lines, line);) written.push_back(line);
        // The counts have to agree before the loop uses one index for both lists.
        ASSERT_EQ(written.size(), r.begins.size()) << out.str();
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i].substr(0, folder.size() + r.begins[i].size()), folder + r.begins[i]);
    }
}

// Every program kept with the sources checks clean, or with exactly the findings listed here
// (looked at: compileError.prg is broken on purpose).
TEST(Check, ProgramsOfTheSourcesAreClean)
{
    // The keys are paths relative to the source folder with forward slashes, in the same form in
    // which the names are built below, because they are looked up by exact text.
    const std::map<std::string, std::string> expected = {
        {"prgTest/compileError.prg", "prgTest/compileError.prg:3:8: error: " +
                                         localString::wstringToStdStringMultibyte(localString::trimR(
                                             localString::returnStateAsString(localReturnStateSyntax))) +
                                         "\n"},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(LOCAL_SOURCE_DIR); // DO reads from the working folder
    size_t checked = 0;
    for (const char* folder : {"prgTest", "bench"})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".prg") continue;
            // generic_string gives forward slashes on every platform, as the keys of expected
            // need.
            const std::string name = entry.path().generic_string();
            std::ostringstream out;
            const int status = localCheck::filesCheck({name}, out);
            const auto listed = expected.find(name);
            EXPECT_EQ(out.str(), listed == expected.end() ? std::string() : listed->second) << name;
            // A program that is not listed must be silent with status 0. A listed one must end
            // with status 2, so this table is for programs with errors; one with warnings alone
            // would give 1 and fail here.
            EXPECT_EQ(status, listed == expected.end() ? 0 : 2) << name;
            ++checked;
        }
    std::filesystem::current_path(before);
    // Guards against passing without having checked anything, for instance when the folders hold
    // hardly any programs. With one entry in expected, at least 11 programs must have been
    // checked.
    EXPECT_GE(checked, expected.size() + 10);
}
