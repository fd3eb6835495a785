// Tests of "properties.ini", read back with a standard JSON parser: what an open, a normal
// close and a maximized close write; the next window taking it up; stored values that no
// window takes; a "MainWindow" that is no list; writes that fail (a folder in the file's
// place, a file size limit mid-write) leaving the old settings and saying so.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "base/localStd.h"
#include "support/morvaneTestSupport.h"
#include "values/localValueList.h"

using namespace morvaneTest;
using textTest::fileBytesGet;
using textTest::fileBytesPut;

namespace {

class MainWindowSettings : public morvaneFixture {
protected:
    // The window shown at the geometry, then closed as the user closes it.
    void closeAt(const QRect& geometry)
    {
        window->setGeometry(geometry);
        window->show();
        window->close();
    }

    // What the constructor makes of no settings on the available screen.
    QRect defaultGeometry() const
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const int w = std::max(screen.width() / 2, window->minimumWidth());
        const int h = std::max(screen.height() * 3 / 10, window->minimumHeight());
        return QRect((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
    }

    // A settings file of number elements under their key paths.
    void settingsPut(const std::vector<std::pair<std::u16string, double>>& numbers)
    {
        localValueList* list = new localValueList();
        for (const auto& n : numbers) {
            localValueDescription v;
            v.setVal(n.second);
            list->valueSetByKey(&v, n.first);
        }
        mainWindow::iniFileSaveAsValueList(list);
        delete list;
    }
};

// The log file redirected into the test's folder while it lives.
struct logRedirected {
    std::string kept = localStd::logFileNameFull;
    explicit logRedirected(const std::string& path) { localStd::logFileNameFull = path; }
    ~logRedirected() { localStd::logFileNameFull = kept; }
};

} // namespace

TEST_F(MainWindowSettings, withoutTheFileTheWindowTakesTheDefaultsAndAnOpenWritesHistoryFirst)
{
    EXPECT_EQ(window->geometry(), defaultGeometry());
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->fileLastFolder, localStd::binaryPathAsStdWString());
    const std::string program = programPut("a.prg", "");
    ASSERT_TRUE(mainWindow::fileOpenByRegim(w(program), u"TextExec"));
    window->fileHistoryAdd(w(program), u"TextExec");
    QJsonObject root = settingsJson(ini());
    EXPECT_EQ(settingsKeys(root), std::vector<std::string>({"FileHistory", "FileLastFolder"}));
    EXPECT_EQ(settingsHistory(root), (std::vector<std::pair<std::string, std::string>>{{"TextExec", program}}));
    EXPECT_EQ(settingsAt(root, QStringLiteral("FileLastFolder")).value(QStringLiteral("v")).toString().toStdString(),
              folder.path);
    closeAt(QRect(31, 42, 503, 304));
    root = settingsJson(ini());
    EXPECT_EQ(settingsKeys(root), std::vector<std::string>({"FileHistory", "FileLastFolder", "MainWindow"}));
    EXPECT_EQ(settingsKeys(settingsAt(root, QStringLiteral("MainWindow"))),
              std::vector<std::string>({"geometry", "isMaximized"}));
    EXPECT_EQ(settingsKeys(settingsAt(root, QStringLiteral("MainWindow:geometry"))),
              std::vector<std::string>({"x", "y", "width", "height"}));
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:x")), 31);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:y")), 42);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:width")), 503);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:height")), 304);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:isMaximized")), 0);
    EXPECT_EQ(settingsHistory(root).size(), 1u);
}

// A second window reads what the first saved: geometry, last folder, history.
TEST_F(MainWindowSettings, theNextWindowTakesWhatTheLastOneSaved)
{
    const std::string program = programPut("a.prg", "");
    ASSERT_TRUE(mainWindow::fileOpenByRegim(w(program), u"TextEdit"));
    window->fileHistoryAdd(w(program), u"TextEdit");
    closeAt(QRect(50, 60, 520, 330));
    windowReopen();
    EXPECT_EQ(window->geometry(), QRect(50, 60, 520, 330));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(u8(window->fileLastFolder), folder.path);
    EXPECT_EQ(history(), (std::vector<std::pair<std::string, std::string>>{{"TextEdit", program}}));
}

// Closed maximized, only the flag changes: the next window is maximized over the last
// normal geometry, and a normal close sets the flag back.
TEST_F(MainWindowSettings, aMaximizedCloseKeepsTheLastNormalGeometry)
{
    closeAt(QRect(50, 60, 520, 330));
    windowReopen();
    window->showMaximized();
    ASSERT_TRUE(window->isMaximized());
    window->close();
    QJsonObject root = settingsJson(ini());
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:isMaximized")), 1);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:x")), 50);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:width")), 520);
    windowReopen();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->isVisible());
    window->showNormal();
    EXPECT_EQ(window->geometry(), QRect(50, 60, 520, 330));
    window->close();
    root = settingsJson(ini());
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:isMaximized")), 0);
}

// Numbers that are none, sizes below 1 or over 32767 and coordinates far off any screen
// count as missing, each on its own.
TEST_F(MainWindowSettings, storedValuesNoWindowTakesCountAsMissing)
{
    const QRect d = defaultGeometry();
    struct row {
        std::vector<std::pair<std::u16string, double>> stored;
        QRect expected;
    };
    const std::vector<row> rows = {
        {{{u"MainWindow:geometry:width", 0}, {u"MainWindow:geometry:height", 40000}}, d},
        {{{u"MainWindow:geometry:width", 1e300}, {u"MainWindow:geometry:height", -5}}, d},
        {{{u"MainWindow:geometry:x", 2e6}, {u"MainWindow:geometry:y", -3e9}}, d},
        {{{u"MainWindow:geometry:x", 12.9}, {u"MainWindow:geometry:width", 611.5}},
         QRect(12, d.y(), 611, d.height())},
    };
    for (const row& r : rows) {
        settingsPut(r.stored);
        windowReopen();
        EXPECT_EQ(window->geometry(), r.expected);
        EXPECT_FALSE(window->isMaximized());
    }
}

// A geometry on no screen (a file from a machine with another monitor, numbers edited by
// hand) is brought onto the screen, its size bounded by the screen's available area.
TEST_F(MainWindowSettings, aStoredGeometryOnNoScreenIsBroughtOntoTheScreen)
{
    const QRect d = defaultGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct row {
        std::vector<std::pair<std::u16string, double>> stored;
        QRect expected;
    };
    const std::vector<row> rows = {
        {{{u"MainWindow:geometry:x", -999999}, {u"MainWindow:geometry:y", 999999}},
         QRect(screen.left(), screen.bottom() + 1 - d.height(), d.width(), d.height())},
        {{{u"MainWindow:geometry:x", -999999},
          {u"MainWindow:geometry:y", 999999},
          {u"MainWindow:geometry:width", 5000},
          {u"MainWindow:geometry:height", 5000}},
         screen},
        {{{u"MainWindow:geometry:x", 40},
          {u"MainWindow:geometry:y", 30},
          {u"MainWindow:geometry:width", screen.width()},
          {u"MainWindow:geometry:height", 200}},
         QRect(screen.left(), 30, screen.width(), 200)},
    };
    for (const row& r : rows) {
        settingsPut(r.stored);
        windowReopen();
        EXPECT_EQ(window->geometry(), r.expected);
    }
}

TEST_F(MainWindowSettings, aMainWindowThatIsANumberIsReplacedAtTheClose)
{
    settingsPut({{u"MainWindow", 7}, {u"Other", 3}});
    windowReopen();
    EXPECT_EQ(window->geometry(), defaultGeometry());
    closeAt(QRect(20, 30, 500, 300));
    const QJsonObject root = settingsJson(ini());
    EXPECT_EQ(settingsKeys(root), std::vector<std::string>({"MainWindow", "Other"}));
    EXPECT_EQ(settingsKeys(settingsAt(root, QStringLiteral("MainWindow"))),
              std::vector<std::string>({"geometry", "isMaximized"}));
    EXPECT_EQ(settingsNumber(root, QStringLiteral("MainWindow:geometry:height")), 300);
    EXPECT_EQ(settingsNumber(root, QStringLiteral("Other")), 3);
}

// A folder where the file should be (root writes anywhere): the save box and the log line;
// the window goes on and the settings read as before.
TEST_F(MainWindowSettings, aFailedWriteShowsTheBoxLogsAndChangesNothing)
{
    ASSERT_EQ(mkdir(ini().c_str(), 0755), 0);
    logRedirected log(folder / "current.log");
    const std::string program = programPut("a.prg", "? 'ran';\n");
    {
        widgetTest::scriptedRecorder boxes({});
        ASSERT_TRUE(mainWindow::fileOpenByRegim(w(program), u"TextExec"));
        window->fileHistoryAdd(w(program), u"TextExec");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(boxes.shown[0].title, u"save");
        EXPECT_NE(u8(boxes.shown[0].text).find("Ошибка записи файла [" + ini() + "]"), std::string::npos)
            << u8(boxes.shown[0].text);
    }
    EXPECT_EQ(shellTest::masked(fileBytesGet(folder / "current.log")),
              "NOT SAVED iniFileSaveAsValueList() to file " + ini() +
                  " iniFileSaveAsValueList mainWindow line: N\n");
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(panelLines(), std::vector<std::string>({"ran"}));
}

// The write stops part way (a file size limit): the old file is still whole, history and
// geometry with it.
TEST_F(MainWindowSettings, aWriteStoppedMidWayLeavesTheOldFile)
{
    const std::string a = programPut("a.prg", "");
    for (int i = 0; i < 3; ++i) {
        const std::string name = programPut("p" + std::to_string(i) + ".prg", "");
        ASSERT_TRUE(mainWindow::fileOpenByRegim(w(name), u"TextExec"));
        window->fileHistoryAdd(w(name), u"TextExec");
    }
    closeAt(QRect(50, 60, 520, 330));
    const std::string before = fileBytesGet(ini());
    logRedirected log(folder / "current.log");
    rlimit kept;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
    void (*keptHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = kept;
    small.rlim_cur = before.size() / 2;
    {
        widgetTest::scriptedRecorder boxes({});
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        window->fileHistoryAdd(w(a), u"TextExec");
        setrlimit(RLIMIT_FSIZE, &kept);
        std::signal(SIGXFSZ, keptHandler);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, u"save");
    }
    EXPECT_EQ(fileBytesGet(ini()), before);
    windowReopen();
    EXPECT_EQ(window->geometry(), QRect(50, 60, 520, 330));
    EXPECT_EQ(history().size(), 3u);
}

// A settings file that does not read (cut short, edited by hand, no list) is kept as
// "properties.ini.bad" when the window starts, the panel saying so once; the next save
// writes a readable file and leaves the copy alone. A file made unreadable while the
// window is open is kept by the next save; a newer unreadable text replaces the copy.
TEST_F(MainWindowSettings, anUnreadableFileIsKeptBesideItselfBeforeItIsReplaced)
{
    const std::string bad = ini() + ".bad";
    auto notices = [this, &bad] {
        int count = 0;
        for (const std::string& line : panelLines()) count += line.find("[" + bad + "]") != std::string::npos;
        return count;
    };
    const std::string program = programPut("a.prg", "");
    ASSERT_TRUE(mainWindow::fileOpenByRegim(w(program), u"TextEdit"));
    window->fileHistoryAdd(w(program), u"TextEdit");
    const std::string whole = fileBytesGet(ini());
    const std::vector<std::string> texts = {whole.substr(0, whole.size() / 2), "{\"t\": \"OBJ\", hand edited",
                                            "[1, 2, 3]"};
    for (const std::string& text : texts) {
        fileBytesPut(ini(), text);
        windowReopen();
        EXPECT_EQ(fileBytesGet(bad), text);
        EXPECT_EQ(notices(), 1) << text;
        window->fileHistoryAdd(w(program), u"TextExec");
        EXPECT_EQ(fileBytesGet(bad), text);
        EXPECT_EQ(notices(), 1) << text;
        EXPECT_EQ(history().size(), 1u) << text;
        fileBytesPut(ini(), text + " again"); // made unreadable while the window is open
        window->fileHistoryAdd(w(program), u"TextEdit");
        EXPECT_EQ(fileBytesGet(bad), text + " again");
        EXPECT_EQ(notices(), 2) << text;
        EXPECT_EQ(history().size(), 1u) << text;
    }
}

// The copy cannot be made (a folder in its place): nothing is written over the file, and
// the save box says so.
TEST_F(MainWindowSettings, anUnreadableFileThatCannotBeKeptIsNotWrittenOver)
{
    fileBytesPut(ini(), "cut sho");
    ASSERT_EQ(mkdir((ini() + ".bad").c_str(), 0755), 0);
    logRedirected log(folder / "current.log");
    widgetTest::scriptedRecorder boxes({});
    closeAt(QRect(20, 30, 500, 300));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, u"save");
    EXPECT_EQ(fileBytesGet(ini()), "cut sho");
}
