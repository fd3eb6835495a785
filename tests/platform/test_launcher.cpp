// Tests of the platform layers: the launcher, the console encoding and the memory figure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/consoleEncoding.h"
#include "platform/launcher.h"
#include "platform/memoryInfo.h"

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name(name)
    {
        // The value is copied into a std::string because the pointer from getenv may go stale once
        // setenv or unsetenv runs. hadValue keeps a variable set to "" apart from an unset one, so
        // the destructor restores either state exactly.
        if (const char* old = std::getenv(name)) saved = old, hadValue = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (hadValue)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the value is needed only during construction.
    const char* name;
    std::string saved;
    bool hadValue = false;
};

std::string fileRead(const std::string& name)
{
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison in the tests.
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps simultaneous runs apart; within one run, each stem must be different.
std::string tempName(const char* stem) { return testing::TempDir() + stem + std::to_string(getpid()); }

} // namespace

TEST(Launcher, CommandsBuildTheirArgumentVectors)
{
    std::vector<std::vector<std::string>> seen;
    // The hook holds a reference to the local vector, so it has to be cleared before this test
    // returns.
    localLauncher::hookSet([&seen](const std::vector<std::string>& argv) {
        seen.push_back(argv);
        return true;
    });
    // VISUAL takes precedence over EDITOR, so it is unset here to let "vim -n" be chosen.
    EnvironmentVariable visual("VISUAL", nullptr);
    EnvironmentVariable editor("EDITOR", "vim -n");
    EXPECT_TRUE(localLauncher::shellCommandRun("ls -l; echo 'a b'"));
    EXPECT_TRUE(localLauncher::folderList());
    // The editor setting is split at blanks, but the file name stays one argument despite its
    // space and semicolon.
    EXPECT_TRUE(localLauncher::fileEdit("my file;rm x.prg"));
    localLauncher::hookSet(nullptr);

    std::vector<std::vector<std::string>> expected{
        {"/bin/sh", "-c", "ls -l; echo 'a b'"},
        {"ls", "-la"},
        {"vim", "-n", "my file;rm x.prg"},
    };
    EXPECT_EQ(seen, expected);
}

TEST(Launcher, EditorChoiceFollowsTheEnvironment)
{
    struct Case {
        const char* visual;
        const char* editor;
        std::vector<std::string> expected;
    };
    // A variable that is empty or holds only blanks counts as unset, hence the fallback to
    // xdg-open in the third row.
    const Case cases[] = {
        {"code -w", "vim", {"code", "-w", "a.prg"}},
        {nullptr, "nano", {"nano", "a.prg"}},
        {"", "  ", {"xdg-open", "a.prg"}},
        {nullptr, nullptr, {"xdg-open", "a.prg"}},
    };
    for (const Case& c : cases) {
        EnvironmentVariable visual("VISUAL", c.visual);
        EnvironmentVariable editor("EDITOR", c.editor);
        EXPECT_EQ(localLauncher::editorCommand("a.prg"), c.expected);
    }
}

TEST(Launcher, RecordingSwitchAppendsInsteadOfRunning)
{
    std::string record = tempName("launch_record_");
    std::string marker = tempName("launch_marker_");
    // Commands are appended to the record, so a leftover file would break the exact comparison
    // below.
    std::remove(record.c_str());
    std::remove(marker.c_str());
    {
        EnvironmentVariable recording("LOCAL_LAUNCH_RECORD", record.c_str());
        EXPECT_TRUE(localLauncher::shellCommandRun("touch " + marker));
        EXPECT_TRUE(localLauncher::folderList());
    }
    EXPECT_EQ(fileRead(record), "[/bin/sh] [-c] [touch " + marker + "]\n[ls] [-la]\n");
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a recorded command must not run";
    std::remove(record.c_str());
}

TEST(Launcher, ForegroundRunWaitsForTheProgram)
{
    ASSERT_TRUE(localLauncher::foreground());
    std::string marker = tempName("launch_ran_");
    std::remove(marker.c_str());
    // An inherited recording switch would stop the command from running, and the marker would
    // never appear.
    EnvironmentVariable recording("LOCAL_LAUNCH_RECORD", nullptr);
    // The sleep exposes a launch that returns early: the marker would not exist yet when it is
    // read.
    EXPECT_TRUE(localLauncher::shellCommandRun("sleep 0.2; echo done > '" + marker + "'"));
    EXPECT_EQ(fileRead(marker), "done\n");
    std::remove(marker.c_str());
    EXPECT_FALSE(localLauncher::launch({"/nonexistent/program/for/launcher"}));
    EXPECT_FALSE(localLauncher::launch({}));
}

TEST(ConsoleEncoding, CodesetNamesOf866)
{
    EXPECT_TRUE(localConsoleEncoding::codesetIsCp866("CP866"));
    EXPECT_TRUE(localConsoleEncoding::codesetIsCp866("IBM866"));
    EXPECT_TRUE(localConsoleEncoding::codesetIsCp866("ibm-866"));
    EXPECT_FALSE(localConsoleEncoding::codesetIsCp866("UTF-8"));
    EXPECT_FALSE(localConsoleEncoding::codesetIsCp866("KOI8-R"));
    EXPECT_FALSE(localConsoleEncoding::codesetIsCp866(""));

    EnvironmentVariable all("LC_ALL", "C.UTF-8");
    EXPECT_FALSE(localConsoleEncoding::terminalIsCp866());
}

TEST(MemoryInfo, TotalPhysicalMemoryIsKnown)
{
    double bytes = localMemoryInfo::totalPhysicalBytes();
    // The lower bound also catches a wrong unit: 8 GiB given in KiB is 8388608, below the 16777216
    // required here.
    EXPECT_GT(bytes, 16.0 * 1024 * 1024);
    EXPECT_EQ(bytes, static_cast<double>(static_cast<long long>(bytes))); // a whole number of bytes
}
