// Tests of the console's history: loading "console_history.log", recording entered lines
// once each in the list and appended to the file, Up and Down, a missing file, two
// consoles on one file, and a file that is a pipe.
#include <gtest/gtest.h>

#include <QApplication>
#include <sys/stat.h>

#include "base/localStd.h"
#include "support/consoleTestSupport.h"
#include "support/widgetTestSupport.h"

using namespace consoleTest;
using textTest::fileBytesGet;
using textTest::fileBytesPut;
using widgetTest::scriptedRecorder;

namespace {

// The fixture brings the console and its folder, where a history file already stands when a test
// begins: the tests that need it gone can unlink it.
class History : public consoleFixture {};

} // namespace

TEST_F(History, repeatsAreRecordedOnceAndUpAndDownWalkTheList)
{
    // Loading skips the blank line and trims spaces and "\r", but the file itself keeps these
    // bytes, as the comparisons with "earlier" show.
    const std::string earlier = "first\n\n  second  \r\n";
    fileBytesPut(folder / "console_history.log", earlier);
    consoleReopen();
    EXPECT_EQ(console->historyGet(), QList<QString>({QStringLiteral("first"), QStringLiteral("second")}));
    // Only a line equal to the one just before it is dropped. The second "a1 = 1" is lost, the
    // last is kept because "b1 = 2" stands between: two loaded lines and three new ones make five.
    for (const char* line : {"a1 = 1", "a1 = 1", "b1 = 2", "a1 = 1"}) enter(console, QString::fromLatin1(line));
    EXPECT_EQ(fileBytesGet(folder / "console_history.log"), earlier + "a1 = 1\nb1 = 2\na1 = 1\n");
    EXPECT_EQ(console->historyGet().size(), 5);

    struct row {
        int key;
        QString input;
    };
    // Up stops at the oldest line and repeats it; Down past the newest gives an empty input and
    // stays there.
    const std::vector<row> walk = {
        {Qt::Key_Up, "a1 = 1"},   {Qt::Key_Up, "b1 = 2"},   {Qt::Key_Up, "a1 = 1"},   {Qt::Key_Up, "second"},
        {Qt::Key_Up, "first"},    {Qt::Key_Up, "first"},    {Qt::Key_Down, "second"}, {Qt::Key_Down, "a1 = 1"},
        {Qt::Key_Down, "b1 = 2"}, {Qt::Key_Down, "a1 = 1"}, {Qt::Key_Down, ""},       {Qt::Key_Down, ""},
    };
    int step = 0;
    for (const row& r : walk) {
        keyPress(console, r.key);
        EXPECT_EQ(inputGet(console), r.input) << "step " << step;
        // Input begins at column 24, after the prompt, and the cursor goes to the end of the
        // recalled line: "a1 = 1" gives 30.
        EXPECT_EQ(columnGet(console), 24 + r.input.size()) << "step " << step;
        ++step;
    }
    keyPress(console, Qt::Key_Up);
    keyPress(console, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({promptLine + "a1 = 1", promptLine}));
    // The recalled line equals the newest entry, so running it again adds nothing to the file.
    EXPECT_EQ(fileBytesGet(folder / "console_history.log"), earlier + "a1 = 1\nb1 = 2\na1 = 1\n");
}

// Each console appends its own lines: neither rewrites what the other wrote.
TEST_F(History, twoConsolesKeepEachOthersLines)
{
    // The second console is opened before any line is entered, so writing out its own list would
    // lose "x1 = 1".
    localConsole second;
    enter(console, QStringLiteral("x1 = 1"));
    enter(&second, QStringLiteral("y1 = 2"));
    enter(console, QStringLiteral("z1 = 3"));
    EXPECT_EQ(fileBytesGet(folder / "console_history.log"), "x1 = 1\ny1 = 2\nz1 = 3\n");
}

TEST_F(History, aMissingFileIsReportedAndMadeInTheWorkingDirectory)
{
    ASSERT_EQ(unlink((folder / "console_history.log").c_str()), 0);
    {
        // The recorder must stand before the console is reopened, because the box appears while
        // the console is being made.
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerOk)};
        consoleReopen();
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindInformation);
        EXPECT_EQ(recorder.shown[0].text, u"Файл console_history.log не найден!");
        EXPECT_EQ(recorder.shown[0].title, QApplication::applicationName().toStdU16String());
    }
    EXPECT_TRUE(console->historyGet().isEmpty());
    ASSERT_EQ(mkdir((folder / "elsewhere").c_str(), 0755), 0);
    ASSERT_EQ(chdir((folder / "elsewhere").c_str()), 0);
    enter(console, QStringLiteral("a1 = 1"));
    // The line goes to the old folder: the file's path was settled when the console was made, and
    // a later change of directory does not move it.
    EXPECT_EQ(fileBytesGet(folder / "console_history.log"), "a1 = 1\n");

    // In the working directory's prgTest it is found.
    ASSERT_EQ(mkdir("prgTest", 0755), 0);
    fileBytesPut(folder / "elsewhere/prgTest/console_history.log", "kept\n");
    consoleReopen();
    EXPECT_EQ(console->historyGet(), QList<QString>({QStringLiteral("kept")}));
    EXPECT_EQ(console->historyFileNameGet(), localStd::cwdAsStdWString() + u"/prgTest/console_history.log");
}

// A pipe in the history file's place is neither read nor written: nothing waits on it.
TEST_F(History, aPipeIsNoHistoryFile)
{
    ASSERT_EQ(unlink((folder / "console_history.log").c_str()), 0);
    ASSERT_EQ(mkfifo((folder / "console_history.log").c_str(), 0644), 0);
    scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerOk)};
    consoleReopen();
    // A pipe is met with one box, just as a missing file is.
    EXPECT_EQ(recorder.shown.size(), 1u);
    enter(console, QStringLiteral("a1 = 1"));
    // The line is still kept in memory, so the list works without a file.
    EXPECT_EQ(console->historyGet(), QList<QString>({QStringLiteral("a1 = 1")}));
}
