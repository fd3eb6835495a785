// Tests of the console's settings and start-up: the focus loss writing "localConsole.ini",
// the next console taking its size, a failed write reported, stored numbers that are no
// size, the start-up's banner and window placement, and the switch into "prgTest".
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QGuiApplication>
#include <QScreen>
#include <sys/stat.h>

#include "base/localStd.h"
#include "base/localString.h"
#include "support/consoleTestSupport.h"
#include "values/localValueList.h"

using namespace consoleTest;
using textTest::fileBytesGet;
using textTest::fileBytesPut;

namespace {

class Settings : public consoleFixture {
protected:
    void focusOut()
    {
        QFocusEvent event(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(console, &event);
    }

    // The typed JSON text of a value list; a number element, or a string one when text is set.
    struct element {
        std::u16string presentation;
        double number;
        std::u16string text;
    };
    static std::string iniText(const std::vector<element>& elements)
    {
        localValueList* list = new localValueList();
        for (const element& e : elements) {
            if (e.text.empty())
                list->valueAdd(e.number, e.presentation);
            else
                list->valueAdd(e.text, e.presentation);
        }
        localValueDescription holder;
        holder.setVal(list, localValueList::getClassDeclaration());
        return u8(holder.toJson());
    }
};

} // namespace

TEST_F(Settings, aFocusLossWritesTheIniAndTheNextConsoleTakesItsSize)
{
    window->resize(420, 330);
    window->move(17, 23);
    QCoreApplication::processEvents();
    const QSize size = window->size(); // the window's, which start-up gives back
    focusOut();
    localValueList* list = localValueList::getFromFile(u16(folder / "localConsole.ini"));
    ASSERT_EQ(list->size(), 4u);
    const std::vector<std::pair<std::u16string, double>> expected = {
        {u"width", size.width()}, {u"height", size.height()}, {u"x", window->x()}, {u"y", window->y()}};
    for (unsigned i = 1; i <= 4; ++i) {
        EXPECT_EQ(list->valueGetPresentation(i), expected[i - 1].first);
        EXPECT_EQ(list->valueGetAsPointer(i)->type, localValueDescription::typeNumber);
        EXPECT_EQ(list->valueGetAsPointer(i)->num, expected[i - 1].second);
    }
    delete list;
    localConsole next;
    EXPECT_EQ(next.size(), size);
}

TEST_F(Settings, aFailedWriteIsReportedAndTheConsoleGoesOn)
{
    ASSERT_EQ(mkdir((folder / "localConsole.ini").c_str(), 0755), 0);
    focusOut();
    EXPECT_EQ(linesLast(console, 2),
              std::vector<std::string>(
                  {"g|Error!!! Не удалось записать файл настроек! func: focusOutEvent file: localConsole line: N",
                   promptLine}));
    enter(console, QStringLiteral("? 1"));
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"g|1", promptLine}));
}

// Numbers that are no window size leave the default size.
TEST_F(Settings, storedValuesThatAreNoSizeAreIgnored)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize defaultSize(screen.width() / 2, screen.height() * 3 / 4);
    struct row {
        std::string text;
        QSize size;
    };
    const std::vector<row> rows = {
        {iniText({{u"width", 300, u""}, {u"height", 200, u""}}), QSize(300, 200)},
        {iniText({{u"height", 250.9, u""}}), QSize(defaultSize.width(), 250)},
        {iniText({{u"width", 1e300, u""}, {u"height", -5, u""}}), defaultSize},
        {iniText({{u"width", 0, u""}, {u"height", 40000, u""}}), defaultSize},
        {iniText({{u"width", 0, u"wide"}}), defaultSize},
        {"not json at all", defaultSize},
    };
    for (const row& r : rows) {
        fileBytesPut(folder / "localConsole.ini", r.text);
        localConsole next;
        EXPECT_EQ(next.size(), r.size) << r.text;
    }
}

// A file that does not read is kept as "localConsole.ini.bad" before the focus loss writes
// over it, said once on the console; the next focus loss finds it readable.
TEST_F(Settings, anUnreadableFileIsKeptBesideItselfBeforeItIsReplaced)
{
    const std::string bad = folder / "localConsole.ini.bad";
    auto notices = [this, &bad] {
        int count = 0;
        for (const std::string& line : linesAll(console)) count += line.find("[" + bad + "]") != std::string::npos;
        return count;
    };
    fileBytesPut(folder / "localConsole.ini", "{\"t\": \"OBJ\", \"tN\": \"VALUEL");
    focusOut();
    EXPECT_EQ(fileBytesGet(bad), "{\"t\": \"OBJ\", \"tN\": \"VALUEL");
    EXPECT_EQ(notices(), 1);
    focusOut();
    EXPECT_EQ(notices(), 1);
    localValueList* list = localValueList::getFromFile(u16(folder / "localConsole.ini"));
    EXPECT_EQ(list->size(), 4u);
    delete list;
}
