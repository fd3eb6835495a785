// Tests of the calculator: one table of button and key sequences with what the display
// shows, the keyboard map, and the keypad as painted.
#include <gtest/gtest.h>

#include <QImage>
#include <QLCDNumber>
#include <QPushButton>
#include <QTest>
#include <set>

#include "support/widgetTestSupport.h"
#include "widgets/localCalc.h"

namespace {

// Clicks the buttons named in the text, separated by blanks; the display's text.
QString buttonsRun(localCalc& calc, const QString& sequence)
{
    // Each click prints a trace, which is captured and dropped to keep the test output readable.
    // Every capture must be ended before the next begins, as GoogleTest allows only one at a time.
    testing::internal::CaptureStdout();
    // Skipping empty parts lets the empty sequence click nothing, which shows the starting "0".
    for (const QString& text : sequence.split(u' ', Qt::SkipEmptyParts)) calc.clickButton(text);
    testing::internal::GetCapturedStdout();
    return calc.shown;
}

// The modifiers have a default, so the tables can write a plain key as {Qt::Key_1}.
struct keyPress {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

QString keysRun(localCalc& calc, const std::vector<keyPress>& keys)
{
    testing::internal::CaptureStdout();
    // The keys are sent to the calculator itself, not to one of its buttons.
    for (const keyPress& k : keys) QTest::keyClick(&calc, static_cast<Qt::Key>(k.key), k.modifiers);
    testing::internal::GetCapturedStdout();
    return calc.shown;
}

} // namespace

TEST(localCalc, buttonSequences)
{
    // C drops only the number being typed, so "1 + 2 C 3 =" is 1 + 3 = 4, while CE drops the
    // pending sum too but keeps the memory. Percent just divides by 100: "2 + 5 0 % =" is 2 + 0.5,
    // not 2 plus half of 2. In memory, 5 + 5 - 2 gives 8. The sum of 0.1 and 0.2 must show as 0.3,
    // although in doubles it is slightly more.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"},
        {"1 + 2 =", "3"},
        {"1 + 2 +", "3"},
        {"1 + 2 + 3 =", "6"},
        {"7 / 2 =", "3.5"},
        {"1 00", "100"},
        {"1", "1"},
        {"1 .", "1."},
        {"1 . 5", "1.5"},
        {"= 5 +", "5"}, // "=" first waits for nothing: the 5 stays
        {"= 5 + 3 =", "8"},
        {"1 2 3 4 5 6 7 + 1 =", "1234568"}, // operands keep every digit
        {"0 . 1 + 0 . 2 =", "0.3"},
        {"7 / 0 =", "Error"},
        {"0 / 0 =", "Error"},
        {"7 / 0 = CE 2 + 2 =", "4"},
        {"2 + 3 = * 4 =", "20"}, // after "=" the result starts the next operation
        {"1 + 2 CE =", "0"},
        {"5 +/-", "-5"},
        {"5 +/- +/-", "5"},
        {"2 + 3 = +/-", "-5"},
        {"5 0 %", "0.5"},
        {"2 + 5 0 % =", "2.5"},
        {"4 1/x", "0.25"},
        {"0 1/x", "Error"},
        {"1 2 3 <-", "12"},
        {"1 <-", "0"},
        {"1 . 5 <-", "1."},
        {"1 + 2 C 3 =", "4"},
        {"5 M CE MR", "5"},
        {"5 M+ M+ 2 M- MR", "8"},
        {"5 M MC MR", "0"},
        {"1 2 M 3", "3"}, // a digit after a memory button starts a new number
        {"9 nothing", "9"},
    };
    for (const auto& c : cases) {
        // A new calculator for each case, so that no memory or pending operator carries over.
        localCalc calc;
        EXPECT_EQ(buttonsRun(calc, QString::fromLatin1(c.first)), QString::fromLatin1(c.second)) << c.first;
    }
}

TEST(localCalc, stackAfterOperators)
{
    localCalc calc;
    buttonsRun(calc, QStringLiteral("1 +"));
    // An operator leaves the left operand and itself waiting; "=" then replaces them with the
    // result alone, ready to start the next operation.
    EXPECT_EQ(calc.tokens, (QVector<QString>{QStringLiteral("1"), QStringLiteral("+")}));
    buttonsRun(calc, QStringLiteral("2 ="));
    EXPECT_EQ(calc.tokens, (QVector<QString>{QStringLiteral("3")}));
    EXPECT_EQ(calc.lcd->value(), 3.0);
}

TEST(localCalc, keyboard)
{
    // Enter on the keypad arrives with a modifier and must still work, while Ctrl+6 must not type
    // a 6. Delete clears the pending sum as well, so Return then shows 0. The percent key does
    // nothing, although there is a button for it.
    const std::pair<std::vector<keyPress>, const char*> cases[] = {
        {{{Qt::Key_1}, {Qt::Key_Plus}, {Qt::Key_2}, {Qt::Key_Return}}, "3"},
        {{{Qt::Key_1}, {Qt::Key_Plus}, {Qt::Key_2}, {Qt::Key_Enter, Qt::KeypadModifier}}, "3"},
        {{{Qt::Key_3}, {Qt::Key_Asterisk}, {Qt::Key_4}, {Qt::Key_Equal}}, "12"},
        {{{Qt::Key_9}, {Qt::Key_Minus}, {Qt::Key_4}, {Qt::Key_Slash}, {Qt::Key_2}, {Qt::Key_Equal}}, "2.5"},
        {{{Qt::Key_1}, {Qt::Key_Period}, {Qt::Key_5}}, "1.5"},
        {{{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_Backspace}}, "1"},
        {{{Qt::Key_1}, {Qt::Key_Plus}, {Qt::Key_2}, {Qt::Key_Delete}, {Qt::Key_Return}}, "0"},
        {{{Qt::Key_5}, {Qt::Key_6, Qt::ControlModifier}}, "5"},
        {{{Qt::Key_5}, {Qt::Key_A}, {Qt::Key_Percent}}, "5"},
    };
    for (const auto& c : cases) {
        localCalc calc;
        EXPECT_EQ(keysRun(calc, c.first), QString::fromLatin1(c.second)) << c.second;
    }
}

TEST(localCalc, clickButtonTraces)
{
    localCalc calc;
    testing::internal::CaptureStdout();
    calc.clickButton(QStringLiteral("7"));
    calc.clickButton(QStringLiteral("?"));
    // A known button prints two lines, the call and the match. No button is called "?", so only
    // the call is printed. The blank before each line break is part of the text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[clickButton()] = [7] \n[found ] = [7] \n[clickButton()] = [?] \n");
}

TEST(localCalc, keypadAsPainted)
{
    localCalc calc;
    calc.show();
    EXPECT_EQ(calc.size(), QSize(295, 110));
    ASSERT_EQ(calc.buttons.size(), 28u);
    EXPECT_EQ(calc.buttons.front()->text(), QStringLiteral("M"));
    EXPECT_EQ(calc.buttons.back()->text(), QStringLiteral("MC"));
    EXPECT_EQ(calc.lcd->digitCount(), 16);
    EXPECT_EQ(calc.lcd->size(), QSize(200, 18));
    // Taken before anything is typed, as it serves both the check of the button faces and the
    // comparison with the later picture.
    const QImage before = calc.grab().toImage();
    // Every button lies inside the frame, apart from the others, and is drawn with its face.
    for (QPushButton* button : calc.buttons) {
        const QRect r = button->geometry();
        EXPECT_TRUE(QRect(0, 0, 295, 110).contains(r)) << button->text().toStdString();
        for (QPushButton* other : calc.buttons) {
            // A rectangle intersects itself, so the button is not compared with itself.
            if (other == button) continue;
            EXPECT_FALSE(r.intersects(other->geometry())) << button->text().toStdString();
        }
        std::set<QRgb> colours;
        // bottom() and right() of a QRect are the last pixels inside it, hence the inclusive
        // comparisons.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) colours.insert(before.pixel(x, y));
        // A blank button, or a plain fill with a one-colour border, would give at most two
        // colours. The picture is kept only on failure, because GoogleTest evaluates the streamed
        // message only then.
        EXPECT_GT(colours.size(), 2u) << button->text().toStdString() << " "
                                      << widgetTest::imageKeep(before, "calcKeypad");
    }
    // Typing lights segments on the display and nowhere else.
    buttonsRun(calc, QStringLiteral("1"));
    const QImage after = calc.grab().toImage();
    const QRect display = calc.lcd->geometry();
    int changedInside = 0, changedOutside = 0;
    // Counts each differing pixel on one side or the other of the display's edge. Segments of the
    // former "0" that go dark count as well as those that light up.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) ++(display.contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, 10) << widgetTest::imageKeep(after, "calcOne");
    EXPECT_EQ(changedOutside, 0) << widgetTest::imageKeep(after, "calcOne");
}
