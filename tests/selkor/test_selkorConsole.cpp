// selkor's terminal parts that need no terminal: the history file, completion and the
// command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "completion.h"
#include "engine/localContextUTF8.h"
#include "history.h"
#include "options.h"
#include "support/shellTestSupport.h"

using shellTest::w;

namespace {

// Checks the history file, name completion and command-line parsing by calling them directly, with
// no selkor process started. The history tests share a fixture that makes a fresh temporary folder
// for each test and removes it afterwards; they compare the object's lines with the file's text
// and permission bits. The other tests run tables of cases through one function each. The
// completion test also needs an engine context and a folder of its own, and the history name test
// changes the process environment.
std::string fileRead(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives 0 when stat fails, so a missing file or folder fails the comparison with 0600 or 0700. The
// mask drops the file type bits.
unsigned modeOf(const std::string& name)
{
    struct stat status;
    return stat(name.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

class SelkorHistory : public testing::Test {
protected:
    std::string folder, name;
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/lumraHistoryXXXXXX";
        folder = mkdtemp(pattern);
        // Neither state nor lumra exists yet: creating both is left to selkorHistory, and the
        // first test relies on that.
        name = folder + "/state/lumra/selkor_history";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(SelkorHistory, LinesAreKeptOnceAndBounded)
{
    {
        selkorHistory kept(name);
        EXPECT_EQ(modeOf(folder + "/state/lumra"), 0700u);
        EXPECT_FALSE(kept.add("? 1"));
        EXPECT_FALSE(kept.add("? 2"));
        EXPECT_EQ(fileRead(name), "? 1\n? 2\n") << "appended";
        EXPECT_EQ(modeOf(name), 0600u);
        // Repeating the newest line returns false, since nothing has to move. Repeating an older
        // one, as the next call does, returns true and reorders the file.
        EXPECT_FALSE(kept.add("? 2"));
        EXPECT_TRUE(kept.add("? 1"));
        EXPECT_EQ(fileRead(name), "? 2\n? 1\n") << "a repeated line moves to the end";
        // Two lines are already kept, so these make 1002. With x = 0 expected in front, exactly "?
        // 2" and "? 1" must fall out, which puts the limit at 1000.
        for (int i = 0; i < 1000; ++i) kept.add("x = " + std::to_string(i));
        EXPECT_EQ(kept.lines().size(), selkorHistory::limit);
        EXPECT_EQ(kept.lines().front(), "x = 0");
    }
    // Compared only after the block above has destroyed the object, so the file must be within the
    // bound by then, not necessarily after each add.
    std::string expected;
    for (int i = 0; i < 1000; ++i) expected += "x = " + std::to_string(i) + "\n";
    EXPECT_EQ(fileRead(name), expected) << "the oldest dropped from the file too";
    selkorHistory again(name);
    EXPECT_EQ(again.lines().size(), selkorHistory::limit);
    EXPECT_EQ(again.lines().back(), "x = 999");
}

// A file written by hand or by several runs at once: read without repeats, within the bound,
// and written back so, owner-only.
TEST_F(SelkorHistory, FoundFileIsTidied)
{
    std::filesystem::create_directories(folder + "/state/lumra");
    std::string text = "a\n\nb\na\n";
    // With n0 to n1000 there are 1001 distinct lines after a and b. Keeping the newest 1000 drops
    // a, b and n0, so n1 comes first.
    for (int i = 0; i < 1001; ++i) text += "n" + std::to_string(i) + "\n";
    std::ofstream(name) << text;
    // Loosened on purpose: the constructor alone, with no add, must bring the file back to 0600
    // and the folder to 0700.
    chmod(name.c_str(), 0644);
    chmod((folder + "/state/lumra").c_str(), 0755);
    selkorHistory kept(name);
    ASSERT_EQ(kept.lines().size(), selkorHistory::limit);
    EXPECT_EQ(kept.lines().front(), "n1");
    const std::string tidied = fileRead(name);
    EXPECT_EQ(tidied.substr(0, 4), "n1\nn");
    EXPECT_EQ(modeOf(name), 0600u);
    EXPECT_EQ(modeOf(folder + "/state/lumra"), 0700u);
}

TEST(SelkorHistoryName, FromTheEnvironment)
{
    struct row {
        const char* state;
        const char* home;
        std::string name;
    };
    // An absolute XDG_STATE_HOME wins, a relative one is ignored in favour of HOME, and with
    // neither set the name is empty.
    const row rows[] = {
        {"/s", "/h", "/s/lumra/selkor_history"},
        {nullptr, "/h", "/h/.local/state/lumra/selkor_history"},
        {"relative", "/h", "/h/.local/state/lumra/selkor_history"},
        {nullptr, nullptr, ""},
    };
    // Copied into a string because the pointer from getenv may not survive the setenv and unsetenv
    // calls below.
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    for (const row& r : rows) {
        r.state ? setenv("XDG_STATE_HOME", r.state, 1) : unsetenv("XDG_STATE_HOME");
        r.home ? setenv("HOME", r.home, 1) : unsetenv("HOME");
        EXPECT_EQ(selkorHistory::fileNameDefault(), r.name);
    }
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", oldHome.c_str(), 1);
}

struct completionCase {
    std::string typed;
    // Index in typed where the word being completed begins; it equals the length when no word has
    // been started, as 6 for "? 1 + ".
    size_t wordStart;
    std::vector<const char*> among;  // choices that must be there
    std::vector<const char*> absent; // choices that must not
};

TEST(SelkorCompletion, NamesFromTheEngine)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    // Typed later as "счё": ё lies outside the а to я range in Unicode, so this catches case
    // folding that handles only that range.
    context->varSetValueNum(u"СЧЁТЧИК", 1);
    char pattern[] = "/tmp/lumraCompletionXXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::filesystem::create_directory(folder + "/sub");
    std::ofstream(folder + "/first.prg") << "";
    std::ofstream(folder + "/sub/inner.PRG") << "";
    std::ofstream(folder + "/notes.txt") << "";
    const std::string in = folder + "/";
    const std::string doIn = "do " + in;
    // After DO the whole path is one word, starting at 3. In the last row "do " takes 3 and
    // "first.prg " 10, so x starts at 13 plus the folder's length, and program files are no longer
    // offered.
    const completionCase cases[] = {
        {"? VALUEL", 2, {"VALUELIST"}, {"VALUETABLE"}},
        {"? строкадл", 2, {"СТРОКАДЛИНА"}, {"STRINGLEN"}},
        {"x = СПИСОКЗ", 4, {"СПИСОКЗНАЧЕНИЙ"}, {}},
        {"ПОК", 0, {"ПОКА"}, {}},
        {"whi", 0, {"WHILE"}, {}},
        {"disp", 0, {"DISPLAY"}, {}},
        {"? счё", 2, {"СЧЁТЧИК"}, {}},
        {"? 1 + ", 6, {}, {"VALUELIST"}},
        {doIn, 3, {"first.prg", "sub/"}, {"notes.txt"}},
        {doIn + "sub/i", 3, {"sub/inner.PRG"}, {}},
        {doIn + "first.prg x", 13 + in.size(), {}, {"first.prg"}},
    };
    for (const completionCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const completionChoices choices = completionFind(w(c.typed), context.get());
        EXPECT_EQ(choices.wordStart, c.wordStart);
        std::vector<std::string> names;
        for (const std::u16string& name : choices.names) {
            std::string utf8 = localString::wstringToStdStringMultibyte(name);
            // Cuts the random folder off, so the table can hold short names such as sub/inner.PRG.
            names.push_back(utf8.compare(0, in.size(), in) == 0 ? utf8.substr(in.size()) : utf8);
        }
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        if (c.among.empty() && c.absent.empty()) {
            EXPECT_TRUE(names.empty());
        }
        for (const char* name : c.among) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        for (const char* name : c.absent) EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    std::filesystem::remove_all(folder);

    // Letters are compared without regard to case. The three names part at A, L and R, which
    // leaves STRINGTRIM.
    EXPECT_EQ(completionCommonBeginning({u"STRINGTRIMALL", u"STRINGTRIML", u"StringTrimR"}), u"STRINGTRIM");
    EXPECT_EQ(completionCommonBeginning({u"СТРОКА", u"строкадлина"}), u"СТРОКА");
    EXPECT_EQ(completionCommonBeginning({u"A", u"B"}), u"");
}

struct optionsCase {
    std::vector<const char*> argv;
    selkorOptions::mode what;
    // Depends on the mode: the program's file name, the statement after -c, or the message for a
    // wrong command line.
    std::string text;
    std::vector<std::string> arguments;
};

TEST(SelkorOptions, CommandLines)
{
    using mode = selkorOptions::mode;
    // Options end at the program name or at "--": a later -c belongs to the program, and -a.prg
    // can be a file name.
    const optionsCase cases[] = {
        {{"selkor"}, mode::console, "", {}},
        {{"selkor", "a.prg"}, mode::program, "a.prg", {}},
        {{"selkor", "a.prg", "-c", "x"}, mode::program, "a.prg", {"-c", "x"}},
        {{"selkor", "--", "-a.prg"}, mode::program, "-a.prg", {}},
        {{"selkor", "-c", "? 1"}, mode::statement, "? 1", {}},
        {{"selkor", "-c"}, mode::wrong, "-c needs a statement", {}},
        {{"selkor", "-c", "? 1", "more"}, mode::wrong, "unexpected argument more", {}},
        {{"selkor", "--help"}, mode::help, "", {}},
        {{"selkor", "--version"}, mode::version, "", {}},
        {{"selkor", "-x"}, mode::wrong, "unknown option -x", {}},
    };
    for (const optionsCase& c : cases) {
        // No null pointer is appended, unlike the argv that main receives, so selkorOptionsRead
        // must stop at the count.
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        const selkorOptions options = selkorOptionsRead(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "none");
        EXPECT_EQ(options.what, c.what);
        EXPECT_EQ(options.text, c.text);
        EXPECT_EQ(options.arguments, c.arguments);
    }
}

} // namespace
