// Tests of the console's start-up: the banner above the prompt in a console shown as
// "Консоль tarvik", standard output routed into it, the window placed where "localConsole.ini"
// saw it and kept on the screen, and the switch into the program folder's "prgTest".
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "base/localStd.h"
#include "base/localString.h"
#include "support/consoleTestSupport.h"
#include "values/localValueList.h"

using namespace consoleTest;
using textTest::fileBytesPut;

namespace {

class StartUp : public consoleFixture {
protected:
    // Writes x and y (and a size when given) into "localConsole.ini", runs the start-up and
    // returns its window.
    QWidget* startUpWithPosition(double x, double y, QSize size = QSize())
    {
        localValueList* list = new localValueList();
        if (size.isValid()) {
            list->valueAdd(static_cast<double>(size.width()), u"width");
            list->valueAdd(static_cast<double>(size.height()), u"height");
        }
        list->valueAdd(x, u"x");
        list->valueAdd(y, u"y");
        localValueDescription holder;
        holder.setVal(list, localValueList::getClassDeclaration());
        fileBytesPut(folder / "localConsole.ini", u8(holder.toJson()));
        return startUpShown();
    }

    // Runs the start-up and returns its window.
    QWidget* startUpShown()
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        localConsole::startUp(&buffer);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->windowTitle() == QStringLiteral("Консоль tarvik")) return w;
        return nullptr;
    }

    // The console of the window loses the focus, which saves "localConsole.ini".
    static void focusOut(QWidget* shown)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(shown->findChild<localConsole*>(), &event);
    }
};

} // namespace

TEST_F(StartUp, showsTheBannerAboveThePromptAndPlacesTheWindow)
{
    QWidget* shown = startUpWithPosition(30, 40);
    ASSERT_NE(shown, nullptr);
    localConsole* started = shown->findChild<localConsole*>();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(linesAll(started), std::vector<std::string>({
                                     "g|This is the high-level language Lumra interpreter.",
                                     "g|Интерпретатор языка Лумра.",
                                     "g|",
                                     "g| Press F1 or input HELP command for brief manual",
                                     "g| Press Ctrl+F1, Shift+F1, Alt+F1, or input MANUAL command for full manual",
                                     "g| Input QUIT command for exit.",
                                     "g|",
                                     promptLine,
                                 }));
    EXPECT_EQ(shown->pos(), QPoint(30, 40));
    EXPECT_EQ(localStd::cwdAsStdString(), folder.path); // not started from the program folder
    enter(started, QStringLiteral("? 6*7"));
    EXPECT_EQ(linesLast(started, 2), std::vector<std::string>({"g|42", promptLine}));
    delete shown;
}

// What a focus loss saves is what the next start shows: the window, tool bar and all, keeps
// the size and place it was left at over ten starts.
TEST_F(StartUp, tenStartsInARowKeepOneSize)
{
    QWidget* shown = startUpWithPosition(30, 40);
    ASSERT_NE(shown, nullptr);
    shown->resize(500, 400);
    focusOut(shown);
    delete shown;
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE(start);
        shown = startUpShown();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->size(), QSize(500, 400));
        EXPECT_EQ(shown->pos(), QPoint(30, 40));
        focusOut(shown);
        delete shown;
    }
}

// A stored position off the screen brings the window back onto it.
TEST_F(StartUp, aPositionOffTheScreenIsKeptOnIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* shown = startUpWithPosition(5000, -300);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->frameGeometry().right(), area.right());
    EXPECT_EQ(shown->frameGeometry().top(), area.top());
    delete shown;
    shown = startUpWithPosition(1e300, -1e300); // no coordinate: where the window system put it
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(area.contains(shown->frameGeometry().topLeft()));
    delete shown;
}

// A geometry on no screen and larger than it: the window lies on the screen, within its
// available area.
TEST_F(StartUp, aGeometryOnNoScreenIsBroughtOntoItWithinItsSize)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* shown = startUpWithPosition(-999999, 999999, QSize(5000, 5000));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(area.contains(shown->frameGeometry())) << shown->frameGeometry().x() << " "
                                                        << shown->frameGeometry().y() << " " << shown->width();
    delete shown;
}

// A file that does not read is kept beside itself at the start, which says so.
TEST_F(StartUp, anUnreadableFileIsKeptAndSaidAtTheStart)
{
    fileBytesPut(folder / "localConsole.ini", "width = 300");
    QWidget* shown = startUpShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(textTest::fileBytesGet(folder / "localConsole.ini.bad"), "width = 300");
    const std::vector<std::string> lines = linesAll(shown->findChild<localConsole*>());
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "g|Файл настроек [" + folder / "localConsole.ini" + "] не читается: его текст сохранён в [" +
                             folder / "localConsole.ini.bad" + "]"),
              1);
    delete shown;
}

// Started from the program folder, the console works in its "prgTest"; from elsewhere it
// stays where it was. (The folder is left in place for other tests of this folder.)
TEST_F(StartUp, theProgramFolderSwitchesIntoItsPrgTest)
{
    localConsole::workingDirectoryAdjust();
    EXPECT_EQ(localStd::cwdAsStdString(), folder.path);
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine}));

    const std::string bin = localStd::binaryPathAsStdString();
    ASSERT_TRUE(mkdir((bin + "/prgTest").c_str(), 0755) == 0 || errno == EEXIST);
    ASSERT_EQ(chdir(bin.c_str()), 0);
    localConsole::workingDirectoryAdjust();
    EXPECT_EQ(localStd::cwdAsStdString(), bin + "/prgTest");
    EXPECT_EQ(linesAll(console), std::vector<std::string>({"g|CWD is set to  " + bin + "/prgTest", promptLine}));
}
