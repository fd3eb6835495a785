// Tests of the file, time and log built-ins against real files in a temporary folder.
#include <regex>
#include <unistd.h>

#include "base/localStd.h"
#include "support/test_builtinsSupport.h"
#include "support/test_stringSupport.h"

using namespace builtinsTest;

namespace {

// The text is not escaped, so a path with an apostrophe in it cannot be passed this way.
std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

// The working folder, restored when the guard ends.
struct cwdGuard {
    // Read when the guard is built, so the guard must be declared before the folder is changed.
    std::string old = localStd::cwdAsStdString();
    // EXPECT is used because the fatal ASSERT checks of gtest cannot stand in a destructor.
    ~cwdGuard() { EXPECT_EQ(chdir(old.c_str()), 0); }
};

} // namespace

TEST_F(Builtins, FilesExistAreReadAndDeleted)
{
    textTest::tempFolder folder;
    const std::string file = folder / "a.txt";
    textTest::fileBytesPut(file, "first\r\nвторая\n");
    // The order of the rows matters: the file is read before it is deleted, and a second delete
    // answers FALSE. FILEEXIST is false for a folder, while PATHEXIST accepts files and folders
    // alike. Reading turns "\r\n" into "\n" and drops the last line end.
    expectAll({
        {"FILEEXIST(" + inQuotes(file) + ")", "TRUE"},
        {"ФАЙЛСУЩЕСТВУЕТ(" + inQuotes(folder.path) + ")", "FALSE"},
        {"PATHEXIST(" + inQuotes(folder.path) + ")", "TRUE"},
        {"PATHEXIST(" + inQuotes(file) + ")", "TRUE"},
        {"PATHEXIST('')", "FALSE"},
        {"ПУТЬСУЩЕСТВУЕТ(" + inQuotes(folder / "none") + ")", "FALSE"},
        {"STRINGFROMFILE(" + inQuotes(file) + ")", "\"first\nвторая\""},
        {"STRINGFROMFILE(" + inQuotes(folder / "none") + ")", state(localReturnStateFileNotFound)},
        {"STRINGFROMFILE('/dev/zero')", state(localReturnStateFileNotFound)}, // a device reads as missing
        {"FILEEXIST('/dev/zero')", "FALSE"},
        {"STRINGFROMFILE(1)", state(localReturnStateArgType)},
        {"FILEEXIST()", state(localReturnStateArgCount)},
        {"FILEDELETE(" + inQuotes(file) + ")", "TRUE"},
        {"FILEEXIST(" + inQuotes(file) + ")", "FALSE"},
        {"ФАЙЛУДАЛИТЬ(" + inQuotes(file) + ")", "FALSE"},
    });
}

TEST_F(Builtins, StringAppendToFileChoosesTheCodePage)
{
    textTest::tempFolder folder;
    const std::string file = folder / "out.txt";
    struct row {
        std::string call;
        std::string bytes;
    };
    // Without a code page, or with an unknown one such as 'CP86', the text is written as UTF-8,
    // where Ж is D0 96; it is 86 in cp866 and C6 in cp1251. The byte literals are split because a
    // hex escape swallows all hex digits after it, and a to d are such digits.
    const row rows[] = {
        {"STRINGAPPENDTOFILE('Жa', " + inQuotes(file) + ")", "\xD0\x96"
                                                             "a"},
        {"STRINGAPPENDTOFILE('Жb', " + inQuotes(file) + ", ' cp866 ')", "\x86"
                                                                        "b"},
        {"СТРОКАДОБАВИТЬВФАЙЛ('Жc', " + inQuotes(file) + ", 'Cp1251')", "\xC6"
                                                                        "c"},
        {"STRINGAPPENDTOFILE('Жd', " + inQuotes(file) + ", 'CP86')", "\xD0\x96"
                                                                     "d"}, // only whole names count
    };
    // Grows with each row, so every comparison covers the whole file and proves that earlier bytes
    // survive. After the second row it holds D0 96 61 86 62.
    std::string expected;
    for (const row& r : rows) {
        EXPECT_EQ(run(r.call).shown, "TRUE") << r.call;
        expected += r.bytes;
        EXPECT_EQ(textTest::hexOf(textTest::fileBytesGet(file)), textTest::hexOf(expected)) << r.call;
    }
    // A path that cannot be opened answers FALSE, whereas wrong arguments answer with a state.
    expectAll({
        {"STRINGAPPENDTOFILE('x', " + inQuotes(folder / "no/such/dir") + ")", "FALSE"},
        {"STRINGAPPENDTOFILE('x')", state(localReturnStateArgCount)},
        {"STRINGAPPENDTOFILE('x', 'y', 'z', 'w')", state(localReturnStateArgCount)},
        {"STRINGAPPENDTOFILE('x', 1)", state(localReturnStateArgType)},
    });
    // A write that fails after the file opened is a failure, not success.
    const expressionTest::outcome full = run("STRINGAPPENDTOFILE('x', '/dev/full')");
    EXPECT_EQ(full.shown, "FALSE");
    EXPECT_NE(full.printed.find("/dev/full"), std::string::npos) << full.printed;
}

TEST_F(Builtins, Base64FilesNeedTheGraphicalBuild)
{
    textTest::tempFolder folder;
    const std::string file = folder / "b.bin";
    textTest::fileBytesPut(file, "ABC");
    // The file exists and the arguments are right, so the only reason left for a refusal is the
    // build itself.
    const expressionTest::outcome read = run("BASE64FROMFILE(" + inQuotes(file) + ")");
    const expressionTest::outcome write = run("BASE64APPENDTOFILE('QUJD', " + inQuotes(folder / "new.bin") + ")");
    EXPECT_EQ(read.shown, state(localReturnStateGuiOnly));
    EXPECT_NE(read.printed.find("possibleCodePageBase64 enabled only in GUI-mode  !"), std::string::npos);
    EXPECT_EQ(write.shown, state(localReturnStateGuiOnly));
    EXPECT_NE(write.printed.find("possibleCodePageBase64 enabled only in GUI-mode  !"), std::string::npos);
    // The refusal has to come before the target is opened, or an empty file would be left behind.
    EXPECT_FALSE(localStd::fileExist(u16(folder / "new.bin")));
    // A missing file and a wrong argument count are reported ahead of the GUI-only state, so the
    // checks run in that order.
    EXPECT_EQ(run("BASE64FROMFILE(" + inQuotes(folder / "none") + ")").shown, state(localReturnStateFileNotFound));
    EXPECT_EQ(run("BASE64APPENDTOFILE('QUJD')").shown, state(localReturnStateArgCount));
}

TEST_F(Builtins, WorkingAndProgramFolders)
{
    // Declared before the temporary folder and so destroyed after it; the return to the old folder
    // comes last.
    cwdGuard guard;
    textTest::tempFolder folder;
    const std::string before = localStd::cwdAsStdString();
    // With no argument CWD gives the path, with one it changes the folder and answers TRUE or
    // FALSE. The КАТАЛОГРАБОЧИЙ row shows that the failed change to a missing folder left
    // everything as it was. The successful change must stay near the end, since the earlier rows
    // expect the old folder.
    expectAll({
        {"CWD()", "\"" + before + "\""},
        {"CWD(" + inQuotes(folder / "missing") + ")", "FALSE"},
        {"КАТАЛОГРАБОЧИЙ()", "\"" + before + "\""},
        {"CWD('a', 'b')", state(localReturnStateArgCount)},
        {"CWD(1)", state(localReturnStateArgType)},
        {"CWD(" + inQuotes(folder.path) + ")", "TRUE"},
        {"CWD()", "\"" + folder.path + "\""},
    });
    // readlink does not write a terminating zero. The zeroed buffer and the size less one make
    // sure that there is one.
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath(exe);
    expectAll({{"BINARYPATH()", "\"" + exePath.substr(0, exePath.rfind('/')) + "\""},
               {"ПРОГРАММАПУТЬ(1)", state(localReturnStateArgCount)}});
}

TEST_F(Builtins, TimeAndPlatform)
{
    const expressionTest::outcome now = run("DATETIMESYSTEMGETASSTRING()");
    // The form is eight date digits starting with 20, then hours, minutes and seconds after
    // colons. Seconds may begin with 6, which lets a leap second through.
    EXPECT_TRUE(std::regex_match(now.shown, std::regex("\"20[0-9]{6}:[0-2][0-9]:[0-5][0-9]:[0-6][0-9]\"")))
        << now.shown;

    // tm_year counts from 1900, so 100 is the year 2000, and the zeroed month is January. mktime
    // reads the fields as local time, so the built-in is expected to count from local midnight
    // too.
    std::tm start{};
    start.tm_year = 100;
    start.tm_mday = 1;
    const double expected = std::difftime(std::time(nullptr), std::mktime(&start));
    const expressionTest::outcome seconds = run("SECONDS20000101()");
    ASSERT_TRUE(seconds.ok);
    // The clock is read separately by the test and by the built-in, so a few seconds of difference
    // are allowed.
    EXPECT_NEAR(std::stod(seconds.shown), expected, 5.0);
    const expressionTest::outcome process = run("SECONDSTHISPROCESS()");
    ASSERT_TRUE(process.ok);
    EXPECT_GE(std::stod(process.shown), 0.0);

    expectAll({
        {"ISWINDOWS()", "FALSE"},
        {"ISWINDOWS(1)", state(localReturnStateArgCount)},
        {"SECONDS20000101(1)", state(localReturnStateArgCount)},
        {"ДАТАВРЕМЯСИСТЕМНАЯПОЛУЧИТЬКАКСТРОКА(1)", state(localReturnStateArgCount)},
    });
}

TEST_F(Builtins, LogWriteAppendsOneLine)
{
    textTest::tempFolder folder;
    // The log path is shared by the whole process, so it is kept here and put back before the
    // checks below.
    const std::string kept = localStd::logFileNameFull;
    localStd::logFileNameFull = folder / "current.log";
    expectAll({{"LOGWRITE('строка 1')", "1"}, {"LOGWRITE(2.5)", "1"}, {"LOGWRITE()", state(localReturnStateArgCount)}});
    const expressionTest::outcome data = run("MEMORYDISPLAYDATA(1)");
    localStd::logFileNameFull = kept;

    EXPECT_EQ(data.shown, "0");
    EXPECT_EQ(data.printed, ""); // mode 1 writes into the log file only
    const std::string log = textTest::fileBytesGet(folder / "current.log");
    // The log must begin with exactly these two lines, so nothing such as a time may be added to
    // them, and the number is written as its text. The memory listing was asked for later and is
    // looked for separately.
    EXPECT_EQ(log.rfind("строка 1\n2.5\n", 0), 0u) << log;
    EXPECT_NE(log.find("all reserved "), std::string::npos);
}
