// Tests of the console window on the offscreen platform: colours and pixels, the prompt
// limits of the editing keys, typing decided by the key's text, output arriving above a
// half-typed or wrapped line, Ctrl+C, keys refused while busy, the mouse and paste, the
// function keys, the two stream buffers and the thread slots.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "base/localStd.h"
#include "coutBufferClass.h"
#include "engine/localContextUTF8.h"
#include "platform/launcher.h"
#include "support/consoleTestSupport.h"
#include "support/widgetTestSupport.h"

using namespace consoleTest;
using widgetTest::scriptedRecorder;

namespace {

// Adds nothing to the shared fixture; it only gives these tests their suite name.
class Console : public consoleFixture {};

// The modifiers have a default, so a plain key in the tables can be written as {Qt::Key_Left}.
struct keyStroke {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Passes no text with the keys, so it suits keys that act by their code; typed characters go
// through type() or keyPress() with a text.
void keysPress(QWidget* widget, const std::vector<keyStroke>& keys)
{
    for (const keyStroke& k : keys) keyPress(widget, k.key, k.modifiers);
}

// Calls back at every event of one type that reaches the watched object, while it lives.
class eventWatcher : public QObject {
public:
    // The watched object must outlive the watcher, whose destructor still uses the pointer to take
    // the filter off again.
    eventWatcher(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : watched(watched), type(type), seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }
    ~eventWatcher() override { watched->removeEventFilter(this); }
    // A filter runs before the object handles the event, so the callback sees the state just
    // before, for example, a paint. Returning false lets the event go on as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type) seen();
        return false;
    }

private:
    QObject* watched;
    QEvent::Type type;
    std::function<void()> seen;
};

} // namespace

TEST_F(Console, startsAsAGreenPromptOnBlackAtItsDefaultSize)
{
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine}));
    // "localInterpretatorUTF8> " is 24 characters long, so column 24 is the first place where
    // typed text can stand. The other column checks count from here.
    EXPECT_EQ(columnGet(console), 24);
    EXPECT_EQ(console->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(console->palette().color(QPalette::Inactive, QPalette::Text), QColor(Qt::green));
    EXPECT_EQ(console->font().pointSize(), 12);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Консоль tarvik"));

    // Standard output is led into the console, which gives the picture some output text to look
    // for besides the prompt.
    std::cout << "output line" << std::endl;
    const QImage image = console->viewport()->grab().toImage();
    bool green = false, gray = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Font smoothing blends the letters with the black background, so a range is tested
            // and not an exact colour. Gray means three channels within 16 of each other, and red
            // above 100 rules the black background out.
            green = green || (c.green() > 150 && c.red() < 80 && c.blue() < 80);
            gray = gray || (c.red() > 100 && std::abs(c.red() - c.green()) < 16 && std::abs(c.blue() - c.green()) < 16);
        }
    // The picture is kept only when a colour is missing, to help find out why.
    if (!green || !gray) widgetTest::imageKeep(image, "consoleColours");
    EXPECT_TRUE(green) << "no green prompt pixels";
    EXPECT_TRUE(gray) << "no gray output pixels";
    widgetTest::pixelExpect(image, image.width() - 5, image.height() - 5, qRgb(0, 0, 0), true, "consoleBackground");

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    localConsole unshown; // the shown one's window tool bar takes some of its height
    // Half the screen's width and three quarters of its height, in whole pixels: 800 by 800 would
    // give 400 by 600.
    EXPECT_EQ(unshown.size(), QSize(screen.width() / 2, screen.height() * 3 / 4));
}

TEST_F(Console, editingKeysStopAtThePromptAndTheLineEnd)
{
    struct row {
        std::string name;
        QString typed;
        std::vector<keyStroke> keys;
        QString input;
        int column;
    };
    // After "ab" the cursor stands at 26. Two Lefts bring it to 24, where a third Left or a
    // Backspace changes nothing, so the prompt cannot be entered or eaten. The three word steps in
    // "  x yz" likewise end at 24 and not inside the prompt's own word.
    const std::vector<row> rows = {
        {"Left stops after the prompt", "ab", {{Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Left}}, "ab", 24},
        {"Backspace stops after the prompt", "ab", {{Qt::Key_Left}, {Qt::Key_Left}, {Qt::Key_Backspace}}, "ab", 24},
        {"Backspace at the end", "ab", {{Qt::Key_Backspace}}, "a", 25},
        {"Right stops at the end", "ab", {{Qt::Key_Left}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}}, "ab", 26},
        {"Home goes right after the prompt", "ab", {{Qt::Key_Home, Qt::ShiftModifier}}, "ab", 24},
        {"Delete at Home", "ab", {{Qt::Key_Home}, {Qt::Key_Delete}}, "b", 24},
        {"End after Home", "ab", {{Qt::Key_Home}, {Qt::Key_End}}, "ab", 26},
        {"a word step stays out of the prompt",
         "  x yz",
         {{Qt::Key_Left, Qt::ControlModifier},
          {Qt::Key_Left, Qt::ControlModifier},
          {Qt::Key_Left, Qt::ControlModifier}},
         "  x yz",
         24},
        {"Shift with an arrow does nothing", "ab", {{Qt::Key_Left, Qt::ShiftModifier}}, "ab", 26},
        {"Page Up, Tab and Escape do nothing", "ab", {{Qt::Key_PageUp}, {Qt::Key_Tab}, {Qt::Key_Escape}}, "ab", 26},
    };
    for (const row& r : rows) {
        // Clearing takes the prompt away too, so a new one is inserted before the next row types
        // anything.
        console->clear();
        console->promptInsert(false, std::u16string());
        type(console, r.typed);
        keysPress(console, r.keys);
        EXPECT_EQ(inputGet(console), r.input) << r.name;
        EXPECT_EQ(columnGet(console), r.column) << r.name;
        // Shift with Home or an arrow must not start a selection, since later typing would replace
        // it.
        EXPECT_EQ(console->textCursor().hasSelection(), false) << r.name;
    }
}

// The filter reads the key's text: Russian letters pass whatever code the key carries.
TEST_F(Console, typingIsDecidedByTheKeysText)
{
    struct row {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool typed;
    };
    // The first row's code stands for a capital letter while its text is small, and the small
    // letter is what must arrive. The keypad modifier is harmless, but Control or Alt refuses even
    // a plain "a". The euro sign is printable and refused all the same.
    const std::vector<row> rows = {
        {0x41F, Qt::NoModifier, QStringLiteral("п"), true},
        {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ё"), true},
        {0x451, Qt::ShiftModifier, QStringLiteral("ё"), true},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), true},
        {Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), true},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true},
        {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), false},
        {Qt::Key_A, Qt::AltModifier, QStringLiteral("a"), false},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("A"), false},
        {0x20AC, Qt::NoModifier, QStringLiteral("€"), false},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), false},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false},
    };
    for (const row& r : rows) {
        // Accepted characters pile up in the line from row to row, so each row is compared with
        // the line as it was just before.
        const QString before = inputGet(console);
        keyPress(console, r.key, r.modifiers, r.text);
        EXPECT_EQ(inputGet(console), r.typed ? before + r.text : before) << r.text.toStdString();
    }
    // Still a single line: Enter on the keypad, sent with the text "\r", neither typed anything
    // nor ran the line.
    EXPECT_EQ(linesAll(console).size(), 1u);
}

TEST_F(Console, outputGoesAboveTheHalfTypedLine)
{
    // Four characters put the cursor at 28, and Left moves it to 27. When output arrives the
    // prompt is written again below it with the leading blanks removed, so the cursor ends behind
    // "ab" at 24 + 2 = 26.
    type(console, QStringLiteral("  ab"));
    keyPress(console, Qt::Key_Left);
    std::cout << "arrived" << std::endl;
    EXPECT_EQ(linesAll(console), std::vector<std::string>({"g|arrived", promptLine + "ab"}));
    EXPECT_EQ(columnGet(console), 26);
    // Types nothing more and presses Return, so the history shows that the rewritten line is the
    // one that is run.
    enter(console, QString());
    EXPECT_EQ(console->historyGet(), QList<QString>({QStringLiteral("ab")}));
}

// A line wider than the window wraps; it is still one line for output, Home and Return.
TEST_F(Console, aWrappedInputLineIsHandledWhole)
{
    window->resize(220, 300);
    // Lets the new size reach the layout before the text is typed.
    QCoreApplication::processEvents();
    const QString typed = QStringLiteral("? 'wide' + '") + QString(80, QLatin1Char('w')) + QStringLiteral("'");
    type(console, typed);
    // Guards the test's own premise: if the text did not wrap, the checks below would prove
    // nothing.
    ASSERT_GT(console->document()->lastBlock().layout()->lineCount(), 2);
    keyPress(console, Qt::Key_Home);
    // Home goes to the start of the whole input and not to the start of the visible row the cursor
    // is in.
    EXPECT_EQ(columnGet(console), 24);
    std::cout << "between" << std::endl;
    EXPECT_EQ(linesAll(console), std::vector<std::string>({"g|between", promptLine + typed.toStdString()}));
    keyPress(console, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(linesLast(console, 3), std::vector<std::string>({promptLine + typed.toStdString(),
                                                               "g|wide" + std::string(80, 'w'), promptLine}));
}

// The abandoned text stays visible in the transcript, but it is neither run nor recorded: a1 never
// becomes a variable.
TEST_F(Console, ctrlCAbandonsTheTypedLine)
{
    type(console, QStringLiteral("a1 = 5"));
    keyPress(console, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine + "a1 = 5", "g|", promptLine}));
    EXPECT_TRUE(console->historyGet().isEmpty());
    EXPECT_TRUE(console->contextGet()->variables.empty());
}

// While a command runs (here a script's box is up) every key is refused; output still comes.
TEST_F(Console, keysAreRefusedWhileBusy)
{
    bool busySeen = false;
    // The callback runs while the box is up, thus in the middle of the command, which is the
    // moment when the console is busy.
    scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest&) {
        busySeen = console->busyGet();
        type(console, QStringLiteral("zz"));
        keysPress(console, {{Qt::Key_F7}, {Qt::Key_Up}, {Qt::Key_Backspace}, {Qt::Key_C, Qt::ControlModifier}});
        keyPress(console, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Output is not held back by the busy state; it lands above the command's own result.
        std::cout << "during" << std::endl;
        return localDialogSeam::answerOk;
    })};
    enter(console, QStringLiteral("? MESSAGEBOX(\"x\")"));
    EXPECT_TRUE(busySeen);
    EXPECT_FALSE(console->busyGet());
    // No "zz" and no variable list from F7 appear. The "1" is what MESSAGEBOX returns for the OK
    // answer.
    EXPECT_EQ(linesAll(console), std::vector<std::string>(
                                     {"G|localInterpretatorUTF8> ? MESSAGEBOX(\"x\")", "g|during", "g|1", promptLine}));
    EXPECT_EQ(console->historyGet().size(), 1);
}

// Keys that reached the queue while a command ran (here while a script's box was up) are
// dropped when it ends: the event loop's next turn runs none of them.
TEST_F(Console, inputQueuedWhileACommandRunsIsDroppedWhenItEnds)
{
    scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest&) {
        // Posted events only wait in the queue, unlike direct key presses, and Qt deletes them
        // itself. They would be delivered at the next turn of the event loop, after the command.
        for (QChar c : QStringLiteral("? 5"))
            QCoreApplication::postEvent(console, new QKeyEvent(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(console,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        QCoreApplication::postEvent(console, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
        return localDialogSeam::answerOk;
    })};
    enter(console, QStringLiteral("a1 = MESSAGEBOX(\"x\")"));
    // Gives any event still queued its chance to run; a surviving one would show up below as "g|5"
    // or as the line that F2 prints.
    QCoreApplication::processEvents();
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine + "a1 = MESSAGEBOX(\"x\")", promptLine}));
    EXPECT_EQ(console->historyGet(), QList<QString>({QStringLiteral("a1 = MESSAGEBOX(\"x\")")}));
    enter(console, QStringLiteral("? 6")); // what is typed afterwards runs
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"g|6", promptLine}));
}

// The busy prompt is painted before the command runs: a paint sees it below the typed line,
// before the command's output.
TEST_F(Console, theBusyPromptIsPaintedBeforeTheCommandRuns)
{
    std::vector<std::vector<std::string>> painted;
    // Records the last two lines at each paint request. The callback runs before the painting, so
    // it captures exactly the text about to be drawn.
    eventWatcher watcher(console->viewport(), QEvent::Paint, [&] { painted.push_back(linesLast(console, 2)); });
    // Works off the paints still pending from the start and forgets them, so that only those
    // caused by the command are searched.
    QCoreApplication::processEvents();
    painted.clear();
    enter(console, QStringLiteral("? 7"));
    // Searches all the paints, since their number may vary; one that shows the busy line directly
    // below the typed line is enough.
    EXPECT_NE(std::find(painted.begin(), painted.end(), std::vector<std::string>({promptLine + "? 7", busyLine})),
              painted.end());
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"g|7", promptLine}));
}

TEST_F(Console, theMouseOnlyFocusesAndPasteIsOneLine)
{
    type(console, QStringLiteral("abc"));
    // Leaves the cursor at 24 + 3 - 1 = 26, between "b" and "c", so that a click that moved it
    // would be noticed.
    keyPress(console, Qt::Key_Left);
    const QPoint top(5, 5);
    QTest::mouseClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, top);
    QTest::mouseDClick(console->viewport(), Qt::LeftButton, Qt::NoModifier, top);
    QTest::mouseClick(console->viewport(), Qt::MiddleButton, Qt::NoModifier, top);
    EXPECT_EQ(columnGet(console), 26);
    EXPECT_FALSE(console->textCursor().hasSelection());

    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\r\nz"));
    keyPress(console, Qt::Key_Insert, Qt::ShiftModifier);
    // Every line-end character becomes one blank, so "\r\n" gives two: "x\ny\r\nz" turns into "x y
    // z" and goes in before the "c". Nothing is run, because no line end reaches the input.
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine + "abx y  zc"}));
}

TEST_F(Console, functionKeysRunTheirCommandsUnrecorded)
{
    std::vector<std::vector<std::string>> launched;
    // Catches the command line in place of a real start; returning true reports success to the
    // caller.
    localLauncher::hookSet([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    type(console, QStringLiteral("ab"));
    keyPress(console, Qt::Key_Home);
    // The half-typed "ab" is left in the transcript and not run, and the key's own command prints
    // the same line as typing TRYING.
    keyPress(console, Qt::Key_F2);
    EXPECT_EQ(
        linesLast(console, 3),
        std::vector<std::string>({promptLine + "ab", "g| func: tryExample file: localConsole line: N", promptLine}));
    keyPress(console, Qt::Key_F4);
    // Removes the hook before the test ends, since its lambda refers to the local list.
    localLauncher::hookSet(nullptr);
    const std::string folder = localStd::binaryPathAsStdString() + "/prgTest";
    // The folder stands in single quotes inside the shell command, so a path with blanks stays one
    // argument.
    EXPECT_EQ(launched, std::vector<std::vector<std::string>>({{"/bin/sh", "-c", "ls -la '" + folder + "'"}}));
    keyPress(console, Qt::Key_F3);
    keyPress(console, Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(linesLast(console, 1), std::vector<std::string>({promptLine}));
    // Commands started by a function key do not enter the history, unlike typed ones.
    EXPECT_TRUE(console->historyGet().isEmpty());
    EXPECT_EQ(console->fKeyCommandGet(7), u"display memory");
    EXPECT_EQ(console->fKeyCommandGet(8), u"clear memory");
    EXPECT_EQ(console->fKeyCommandGet(1), u"help");
}

// The same key works as a switch, so the second press has to undo the first.
TEST_F(Console, altF10MaximizesAndRestores)
{
    keyPress(console, Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(window->isMaximized());
    keyPress(console, Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(Console, theBufferClassesHandOnWholeLines)
{
    coutBufferClass toConsole(console);
    std::ostream out(&toConsole);
    // Without a line end the text stays in the buffer and the console shows nothing yet; the next
    // write completes it as "half and whole".
    out << "half";
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine}));
    out << " and whole\nnext\n";
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine, "g|half and whole", "g|next"}));

    // This buffer sends each finished line as a signal and does not write to a console. "wait" has
    // no line end, so only the first line is signalled.
    c1outMainBufferClass emitter;
    QStringList lines;
    QObject::connect(&emitter, &c1outMainBufferClass::COUT, [&](const QString& line) { lines.append(line); });
    std::ostream signalled(&emitter);
    signalled << "Привет\nwait";
    EXPECT_EQ(lines, QStringList({QStringLiteral("Привет")}));
}

// Each slot prints above the current prompt and then adds a fresh one, so the old prompt stays
// behind as a line. Two calls therefore leave two printed lines and three prompts, with two of the
// prompts together at the end.
TEST_F(Console, threadSlotsPrintAndGiveAFreshPrompt)
{
    std::u16string text = u"шаг";
    console->fromThread(&text);
    console->fromThreadAsQString(QStringLiteral("next"));
    console->operChangedSlot(nullptr); // no debug editor yet: nothing happens
    EXPECT_EQ(linesAll(console), std::vector<std::string>({"g|шаг fromThread file: localConsole line: N", promptLine,
                                                           "g|next fromThreadAsQString file: localConsole line: N",
                                                           promptLine, promptLine}));
}
