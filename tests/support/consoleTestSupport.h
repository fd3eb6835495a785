// Helpers of tarvik's console tests: a console shown in its window in a fresh working
// directory with standard output routed into it, typing by key text, and the last lines of
// the transcript with their colours (our line numbers and addresses masked).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "localConsole.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localVCL.h"

namespace consoleTest {

// One transcript line: "G|" green, "g|" gray, "?|" anything else, then the text with line
// numbers and addresses masked (shellTest::masked).
inline std::string lineOf(const QTextBlock& block)
{
    QColor colour = block.charFormat().foreground().color();
    bool mixed = false;
    bool first = true;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QColor c = it.fragment().charFormat().foreground().color();
        if (!first && c != colour) mixed = true;
        colour = c;
        first = false;
    }
    const char mark = mixed ? '?' : colour == QColor(Qt::green) ? 'G' : colour == QColor(Qt::gray) ? 'g' : '?';
    return std::string(1, mark) + "|" + shellTest::masked(block.text().toStdString());
}

inline std::vector<std::string> linesLast(localConsole* console, int count)
{
    std::vector<std::string> lines;
    QTextBlock block = console->document()->lastBlock();
    for (int i = 0; i < count && block.isValid(); ++i, block = block.previous())
        lines.insert(lines.begin(), lineOf(block));
    return lines;
}

inline std::vector<std::string> linesAll(localConsole* console)
{
    return linesLast(console, console->document()->blockCount());
}

// Types the text key by key, each key carrying its character as text.
inline void type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

inline void keyPress(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
}

inline void enter(QWidget* widget, const QString& text)
{
    type(widget, text);
    keyPress(widget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

// The input line as typed after the prompt, and the cursor's column in it.
inline QString inputGet(localConsole* console)
{
    return console->document()->lastBlock().text().mid(console->promptLengthGet());
}

inline int columnGet(localConsole* console) { return console->textCursor().positionInBlock(); }

const std::string promptLine = "G|localInterpretatorUTF8> ";
const std::string busyLine = "G|Wait!!!                 ";

// A working directory of its own holding an empty "console_history.log", standard output
// routed into the console, which is shown in its window like tarvik's.
class consoleFixture : public testing::Test {
protected:
    textTest::tempFolder folder;
    std::string savedCwd;
    localCoutBuffer buffer;
    std::streambuf* savedBuffer = nullptr;
    localConsole* console = nullptr;
    QPointer<QWidget> window;

    void SetUp() override
    {
        char* cwd = getcwd(nullptr, 0);
        savedCwd = cwd != nullptr ? cwd : "/";
        std::free(cwd);
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        textTest::fileBytesPut(folder / "console_history.log", "");
        savedBuffer = std::cout.rdbuf(&buffer); // the construction's own lines go nowhere
        consoleOpen();
    }

    void TearDown() override
    {
        std::cout.rdbuf(savedBuffer);
        delete window.data();
        widgetTest::deferredDeletesRun();
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
    }

    // The shown console closed and a new one opened in its place.
    void consoleReopen()
    {
        delete window.data();
        widgetTest::deferredDeletesRun();
        consoleOpen();
    }

    // A console as tarvik shows it, its output connected.
    void consoleOpen()
    {
        console = new localConsole();
        QObject::connect(&buffer, &localCoutBuffer::COUT, console, &localConsole::COUT);
        window = localVCL::showWidgetTitled(console, u"Консоль tarvik", false);
        console->setFocus(Qt::OtherFocusReason);
    }
};

} // namespace consoleTest
