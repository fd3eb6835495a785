// Tests of localStd: names for the operating system, file checks, the standard
// program folders, the program's folder, the log file, the fatal stop, and the
// dialog seam of the Qt-free build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "support/test_stringSupport.h"

using textTest::fileBytesGet;
using textTest::fileBytesPut;
using textTest::tempFolder;

namespace {

// The working directory when the process started, taken the way the log name is.
const std::string startCwd = localStd::cwdAsStdString();

std::u16string wide(const std::string& s) { return u16(s); }

// Keeps the working directory and the log name of the test process unchanged.
class localStdTest : public testing::Test {
protected:
    void SetUp() override
    {
        cwd = localStd::cwdAsStdString();
        logName = localStd::logFileNameFull;
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(cwd.c_str()), 0);
        localStd::logFileNameFull = logName;
    }
    std::string cwd, logName;
    tempFolder folder;
};

// Runs the fatal stop in a child whose standard input is stdinFd; returns the
// child's exit status.
int exitFailureInChild(int stdinFd)
{
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(stdinFd, STDIN_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        localStd::exit_FAILURE(u"stop");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(localStdTest, osNamesAreUtf8WithSlashes)
{
    EXPECT_EQ(localStd::pathSeparatorAsStdString, "/");
    EXPECT_EQ(localStd::pathSeparatorAsStdWString, u"/");
    EXPECT_EQ(localStd::fileNameAsStdStringForOsOperations(u"dir\\папка/файл ё.prg"),
              "dir/\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xD1\x91.prg");
    EXPECT_EQ(localStd::fileNameAsStdStringForOsOperations(u"\\\\"), "//");
    EXPECT_EQ(localStd::fileNameAsStdStringForOsOperations(u""), "");
}

TEST_F(localStdTest, fileAndPathChecks)
{
    fileBytesPut(folder / "файл.txt", "x");
    ASSERT_EQ(mkdir((folder / "папка").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    struct row {
        std::u16string name;
        bool file, path;
    };
    const row rows[] = {
        {wide(folder / "файл.txt"), true, true},  {wide(folder.path) + u"\\файл.txt", true, true},
        {wide(folder / "папка"), false, true},    {wide(folder / "fifo"), false, true}, // never opened, so never blocks
        {wide(folder / "missing"), false, false}, {u"", false, false},
    };
    for (const row& r : rows) {
        EXPECT_EQ(localStd::fileExist(r.name), r.file) << u8(r.name);
        EXPECT_EQ(localStd::pathExist(r.name), r.path) << u8(r.name);
    }
}

TEST_F(localStdTest, fileDeleteRemovesFilesOnly)
{
    fileBytesPut(folder / "a.txt", "x");
    ASSERT_EQ(mkdir((folder / "d").c_str(), 0755), 0);
    EXPECT_TRUE(localStd::fileDelete(wide(folder.path) + u"\\a.txt"));
    EXPECT_FALSE(localStd::pathExist(wide(folder / "a.txt")));
    EXPECT_FALSE(localStd::fileDelete(wide(folder / "a.txt")));
    EXPECT_FALSE(localStd::fileDelete(wide(folder / "d")));
    EXPECT_TRUE(localStd::pathExist(wide(folder / "d")));
}

TEST_F(localStdTest, workingDirectoryChangeAndRead)
{
    ASSERT_EQ(mkdir((folder / "каталог").c_str(), 0755), 0);
    EXPECT_TRUE(localStd::cwdSet(wide(folder.path) + u"\\каталог"));
    EXPECT_EQ(localStd::cwdAsStdString(), folder / "каталог");
    EXPECT_EQ(localStd::cwdAsStdWString(), wide(folder.path) + u"/каталог");
    EXPECT_FALSE(localStd::cwdSet(wide(folder / "missing")));
    EXPECT_EQ(localStd::cwdAsStdString(), folder / "каталог");
}

TEST_F(localStdTest, standardFoldersAreWorkingDirectoryThenPrgTest)
{
    ASSERT_EQ(mkdir((folder / "prgTest").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder / "prgTest/folder.prg").c_str(), 0755), 0);
    fileBytesPut(folder / "both.prg", "1");
    fileBytesPut(folder / "prgTest/both.prg", "2");
    fileBytesPut(folder / "prgTest/sub.prg", "3");
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    const std::u16string here = localStd::cwdAsStdWString();
    struct row {
        std::u16string name, folder;
    };
    const row rows[] = {
        {u"both.prg", here},   {u"sub.prg", here + u"/prgTest"}, {u"folder.prg", u""},
        {u"missing.prg", u""}, {u"prgTest\\sub.prg", here},
    };
    for (const row& r : rows) EXPECT_EQ(localStd::fileFindInStandartPath(r.name), r.folder) << u8(r.name);
}

// The program folder's "prgTest" is searched last: a file there is found from any working
// directory, and a file of the same name in the working directory wins. (The folder is
// left in place: other test binaries of this folder may use it at the same time.)
TEST_F(localStdTest, programFolderPrgTestIsSearchedLast)
{
    const std::string shipped = localStd::binaryPathAsStdString() + "/prgTest";
    ASSERT_TRUE(mkdir(shipped.c_str(), 0755) == 0 || errno == EEXIST);
    const std::string name = "shipped" + std::to_string(getpid()) + ".prg";
    fileBytesPut(shipped + "/" + name, "1");
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    EXPECT_EQ(localStd::fileFindInStandartPath(wide(name)), wide(shipped));
    fileBytesPut(folder / name, "2");
    EXPECT_EQ(localStd::fileFindInStandartPath(wide(name)), localStd::cwdAsStdWString());
    unlink((shipped + "/" + name).c_str());
    unlink((folder / name).c_str());
    EXPECT_EQ(localStd::fileFindInStandartPath(wide(name)), u"");
}

TEST_F(localStdTest, programFolderComesFromTheExecutableNotArgv0)
{
    const std::string saved = localStd::argv0;
    localStd::argv0 = "C:\\prog\\bin\\app.exe";
    const std::string bin = localStd::binaryPathAsStdString();
    localStd::argv0 = saved;
    ASSERT_FALSE(bin.empty());
    EXPECT_EQ(bin[0], '/');
    struct stat self, there;
    ASSERT_EQ(stat("/proc/self/exe", &self), 0);
    ASSERT_EQ(stat((bin + "/" + program_invocation_short_name).c_str(), &there), 0);
    EXPECT_EQ(self.st_ino, there.st_ino);
    EXPECT_EQ(localStd::binaryPathAsStdWString(), wide(bin));
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    EXPECT_EQ(localStd::binaryPathAsStdString(), bin);
}

TEST_F(localStdTest, logNameIsFixedAtStart)
{
    EXPECT_EQ(localStd::logFileNameFull, startCwd + "/current.log");
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    EXPECT_EQ(localStd::logFileNameFull, startCwd + "/current.log");
}

TEST_F(localStdTest, logWriteAppendsEachLineAsGiven)
{
    localStd::logFileNameFull = folder / "current.log";
    localStd::logWrite("первая строка");
    localStd::logWrite("");
    localStd::logWrite("second");
    EXPECT_EQ(fileBytesGet(folder / "current.log"), "первая строка\n\nsecond\n");
}

TEST_F(localStdTest, logWriteReportsOpenAndWriteErrors)
{
    struct row {
        std::string name, out;
    };
    const row rows[] = {
        {folder / "no/current.log", "Logfile \\[" + folder.path + "/no/current\\.log\\] open ERROR!"},
        {"/dev/full", "Logfile \\[/dev/full\\] write ERROR!"},
    };
    for (const row& r : rows) {
        localStd::logFileNameFull = r.name;
        testing::internal::CaptureStdout();
        localStd::logWrite("line");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(std::regex_match(
            out, std::regex(r.out + " func: logWrite file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n")))
            << out;
    }
}

// Sets or clears an environment variable for one test, putting the old value back.
struct envSet {
    std::string name;
    bool had;
    std::string old;
    envSet(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr), old(had ? std::getenv(n) : "")
    {
        if (value != nullptr)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~envSet()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST_F(localStdTest, runtimeFilesBesideTheProgramElseInstalledShare)
{
    tempFolder t;
    ASSERT_EQ(mkdir((t / "usr").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((t / "usr/bin").c_str(), 0755), 0);
    // Nothing shipped anywhere: the program's folder.
    EXPECT_EQ(localStd::runtimeFolderFor(t / "usr/bin"), wide(t / "usr/bin"));
    ASSERT_EQ(system(("mkdir -p " + t / "usr/share/lumra/prgTest").c_str()), 0);
    EXPECT_EQ(localStd::runtimeFolderFor(t / "usr/bin"), wide(t / "usr/share/lumra"));
    // A "prgTest" beside the program (the build folder, a portable copy) comes first.
    ASSERT_EQ(mkdir((t / "usr/bin/prgTest").c_str(), 0755), 0);
    EXPECT_EQ(localStd::runtimeFolderFor(t / "usr/bin"), wide(t / "usr/bin"));
}

TEST_F(localStdTest, userFoldersFollowXdgAndAreOwnerOnly)
{
    tempFolder t;
    const envSet home("HOME", t.path.c_str());
    const std::string missing = t / "missing/config", state = t / "st";
    struct row {
        localStd::userFileKind kind;
        const char* variable;
        const char* value; // null: unset
        std::string expected;
    };
    const row rows[] = {
        {localStd::userFileKind::settings, "XDG_CONFIG_HOME", nullptr, t / ".config/lumra"},
        {localStd::userFileKind::settings, "XDG_CONFIG_HOME", "relative/ignored", t / ".config/lumra"},
        {localStd::userFileKind::settings, "XDG_CONFIG_HOME", missing.c_str(), missing + "/lumra"},
        {localStd::userFileKind::state, "XDG_STATE_HOME", nullptr, t / ".local/state/lumra"},
        {localStd::userFileKind::state, "XDG_STATE_HOME", state.c_str(), state + "/lumra"},
    };
    for (const row& r : rows) {
        const envSet variable(r.variable, r.value);
        EXPECT_EQ(localStd::userFolderGet(r.kind), r.expected) << r.variable << "=" << (r.value ? r.value : "(unset)");
        struct stat st;
        ASSERT_EQ(stat(r.expected.c_str(), &st), 0) << r.expected;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << r.expected;
    }
    // A home that cannot hold the folder: none.
    const envSet config("XDG_CONFIG_HOME", "/proc/lumra-none");
    const envSet badHome("HOME", "/proc/lumra-none");
    EXPECT_EQ(localStd::userFolderGet(localStd::userFileKind::settings), "");
}

TEST_F(localStdTest, writtenFilesStayBesideUnlessInstalledOrUnwritable)
{
    tempFolder t;
    const envSet config("XDG_CONFIG_HOME", (t / "config").c_str());
    const envSet state("XDG_STATE_HOME", (t / "state").c_str());
    ASSERT_EQ(mkdir((t / "bin").c_str(), 0755), 0);
    const std::u16string bin = wide(t / "bin");
    const auto settings = localStd::userFileKind::settings;
    // Build folder or portable copy: beside the program, as always.
    EXPECT_EQ(localStd::userFilePathFor(bin, u"properties.ini", settings, false), wide(t / "bin/properties.ini"));
    // Installed: the user's folders, settings and state apart.
    EXPECT_EQ(localStd::userFilePathFor(bin, u"properties.ini", settings, true),
              wide(t / "config/lumra/properties.ini"));
    EXPECT_EQ(localStd::userFilePathFor(bin, u"console_history.log", localStd::userFileKind::state, true),
              wide(t / "state/lumra/console_history.log"));
    // A file already beside the program (a portable install) is used wherever it is.
    fileBytesPut(t / "bin/properties.ini", "{}");
    EXPECT_EQ(localStd::userFilePathFor(bin, u"properties.ini", settings, true), wide(t / "bin/properties.ini"));
    // A folder the process cannot write (here one that is gone): the user's folder.
    EXPECT_EQ(localStd::userFilePathFor(wide(t / "gone"), u"localConsole.ini", settings, false),
              wide(t / "config/lumra/localConsole.ini"));
}

TEST(localStdDeathTest, exitFailurePrintsTraceAndPromptThenExits1)
{
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, STDIN_FILENO);
            localStd::exit_FAILURE(u"пул переполнен");
        },
        testing::ExitedWithCode(1),
        "Error!!!  пул переполнен func: exit_FAILURE file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n"
        ".*Halt!!! Runtime error\\. пул переполненДля продолжения работы программы нажмите любую клавишу\\.\\.\\.");
}

TEST(localStdDeathTest, argv0SetTwiceIsAFatalStop)
{
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, STDIN_FILENO);
            localStd::argv0 = "";
            localStd::argv0set("first");
            localStd::argv0set("second");
        },
        testing::ExitedWithCode(1), "Error!!!  localStd::argv0 redefinition forbidden!! func: exit_FAILURE");
}

TEST(localStdFatalStop, keyWaitOnlyWhenInputIsATerminal)
{
    // A pipe is no terminal: the character stays unread.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    close(fds[1]);
    EXPECT_EQ(exitFailureInChild(fds[0]), 1);
    char c = 0;
    EXPECT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_EQ(c, 'x');
    close(fds[0]);

    // A terminal: the line typed before is consumed by the key wait.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(write(master, "y\n", 2), 2);
    EXPECT_EQ(exitFailureInChild(slave), 1);
    fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
    errno = 0;
    EXPECT_EQ(read(slave, &c, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
    close(slave);
    close(master);
}

// Without Qt a failed save prints its report and shows no box.
TEST(localDialogSeam, qtFreeSaveFailureShowsNoBox)
{
    localDialogRecorder recorder;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, localString::possibleCodePageUtf8, u"x", u"/dev/full"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find(" Error write file!!! [/dev/full]"), std::string::npos);
    EXPECT_TRUE(recorder.shown.empty());
}
