// Tests of the numeric field: its length, mask and shown text for a table of
// constructions, the normalising of typed text, and the focus and key rules that hand
// the number to the form (editingFinished once per leaving).
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <string>

#include "widgets/localVclEditWidgetNumeric.h"

namespace {

// The first four members go to the constructor, the last three are what the field must make of
// them.
struct numericCase {
    int length, decimals;
    bool narrow;
    const char* value;
    int len;
    const char* mask;
    const char* shown;
};

// A window with the numeric field and a plain field after it, active, the focus elsewhere.
struct numericWindow {
    QWidget window;
    localVclEditWidgetNumeric* edit = new localVclEditWidgetNumeric(12, 3, false, "5");
    QLineEdit* other = new QLineEdit();
    numericWindow()
    {
        // Installing the layout on the window makes the window the parent of both fields when they
        // are added, and it deletes them with itself.
        QHBoxLayout* layout = new QHBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Without an active window a field does not get the keyboard focus, and the focus checks
        // in the tests would fail.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Starts outside the numeric field, so that a later setFocus really enters it and runs its
        // focus rules.
        other->setFocus();
    }
};

} // namespace

TEST(localVclEditWidgetNumeric, lengthMaskAndShownText)
{
    // The mask fills the length: 8 places, the point and 3 decimals make 12. Thirteen digits need
    // 13 + 1 + 3 = 17, so the field grows. Length 3 with 2 decimals becomes 5, and negative
    // decimals count as 0. Text that is no finite number is shown as zero.
    const numericCase cases[] = {
        {12, 3, false, "5", 12, "########.999", "       5.000"},
        {12, 3, false, "1234567890123", 17, "#############.999", "1234567890123.000"}, // widened, not cut
        {12, 3, false, "-12.5", 12, "########.999", "     -12.500"},
        {12, 3, false, "2.0005", 12, "########.999", "       2.001"},
        {3, 2, false, "0", 5, "##.99", " 0.00"},
        {3, 0, true, "5", 3, "###", "  5"},
        {3, 0, false, "12345", 5, "#####", "12345"},
        {0, -2, true, "7", 1, "#", "7"},
        {12, 3, false, "abc", 12, "########.999", "       0.000"},
        {12, 3, false, "inf", 12, "########.999", "       0.000"},
        {12, 3, false, "", 12, "########.999", "       0.000"},
    };
    for (const numericCase& c : cases) {
        localVclEditWidgetNumeric edit(c.length, c.decimals, c.narrow, c.value);
        const std::string label = std::to_string(c.length) + "/" + std::to_string(c.decimals) + " " + c.value;
        EXPECT_EQ(edit.len, c.len) << label;
        EXPECT_EQ(edit.dec, std::max(c.decimals, 0)) << label;
        EXPECT_EQ(edit.inputMask(), QString::fromLatin1(c.mask)) << label;
        EXPECT_EQ(edit.displayText(), QString::fromLatin1(c.shown)) << label;
        EXPECT_FALSE(edit.hasFrame());
        // The alignment also holds a vertical part, which the mask removes before the comparison.
        EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
}

TEST(localVclEditWidgetNumeric, setValueKeepsTheFieldOnceWidened)
{
    localVclEditWidgetNumeric edit(12, 3, false, "5");
    // Fifteen digits, the point and three decimals widen the field to 19. The later "3" is padded
    // to the same 19, 14 blanks and 5 characters, so the field does not shrink back.
    edit.setValue(QStringLiteral("123456789012345"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("123456789012345.000"));
    edit.setValue(QStringLiteral("3"));
    EXPECT_EQ(edit.displayText(), QString(14, u' ') + QStringLiteral("3.000"));
    EXPECT_EQ(edit.text().trimmed().toDouble(), 3.0);
}

TEST(localVclEditWidgetNumeric, textNormalize)
{
    localVclEditWidgetNumeric edit(12, 3, false, "0");
    // In " 1 2.5" the blanks before the point go, the decimals are filled to 500 and the result is
    // padded to 12. Nothing is cut: five decimals stay five, and a long integer part exceeds the
    // length. In "1. 5" the blank and the 5 use two decimals, so one zero follows. An empty text
    // gets no digit before the point.
    const std::pair<const char*, const char*> cases[] = {
        {" 1 2.5", "      12.500"},
        {"12", "      12.000"}, // no point: the decimals go after one, not onto the integer
        {"-3.", "      -3.000"},
        {"1.23456", "     1.23456"},
        {"1. 5", "       1. 50"}, // after the point everything counts, blanks too
        {"12345678901234.5", "12345678901234.500"},
        {"", "        .000"},
    };
    for (const auto& c : cases) EXPECT_EQ(edit.textNormalize(c.first), c.second) << '"' << c.first << '"';
    // With no decimals neither a point nor zeros are added.
    localVclEditWidgetNumeric whole(4, 0, false, "0");
    EXPECT_EQ(whole.textNormalize(" 1 2"), "  12");
}

TEST(localVclEditWidgetNumeric, focusOutNormalisesTurnsReadOnlyAndFinishesOnce)
{
    numericWindow w;
    QSignalSpy finished(w.edit, &QLineEdit::editingFinished);
    w.edit->setFocus();
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_FALSE(w.edit->isReadOnly());
    EXPECT_EQ(w.edit->selectedText(), w.edit->displayText()); // all selected on entry
    // Everything is selected on entry, so the first key replaces the old 5. The decimals are
    // already filled while typing, before the field is left.
    QTest::keyClicks(w.edit, QStringLiteral("42.5"));
    EXPECT_EQ(w.edit->displayText(), QStringLiteral("      42.500"));
    w.other->setFocus();
    EXPECT_TRUE(w.edit->isReadOnly());
    // QLineEdit emits this signal on losing the focus by itself, so an extra one from the field's
    // own handling would count 2 here.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(w.edit->displayText(), QStringLiteral("      42.500"));
}

TEST(localVclEditWidgetNumeric, returnFinishesOnceAndMovesOn)
{
    // Both the main and the keypad key are tried, each in a new window, because the first run
    // leaves the field read-only and the focus moved.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        numericWindow w;
        QSignalSpy finished(w.edit, &QLineEdit::editingFinished);
        w.edit->setFocus();
        QTest::keyClicks(w.edit, QStringLiteral("7"));
        QTest::keyClick(w.edit, key);
        // The key and the loss of focus that follows could each emit the signal; the form must get
        // the number once.
        EXPECT_EQ(finished.count(), 1) << key;
        EXPECT_TRUE(w.other->hasFocus()) << key;
        EXPECT_TRUE(w.edit->isReadOnly()) << key;
        EXPECT_EQ(w.edit->displayText(), QStringLiteral("       7.000")) << key;
    }
}

TEST(localVclEditWidgetNumeric, endKeyAndPeriodInTheDecimals)
{
    numericWindow w;
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_End);
    EXPECT_EQ(w.edit->cursorPosition(), 12);
    EXPECT_FALSE(w.edit->hasSelectedText());
    // The cursor already stands at the end, where the usual Shift+End would have nothing to
    // select; here it takes the whole text.
    QTest::keyClick(w.edit, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(w.edit->selectedText(), w.edit->displayText());
    // The point has index 8 in "########.999", so position 10 lies among the decimals.
    w.edit->setCursorPosition(10); // in the decimals the mask decides: the point stays where it is
    testing::internal::CaptureStdout();
    QTest::keyClick(w.edit, Qt::Key_Period);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.edit->displayText(), QStringLiteral("       5.000"));
    EXPECT_NE(printed.find("func: keyPressEvent file: ../lib/localVCL line: "), std::string::npos) << printed;
    // With length 12 and 3 decimals, 12 - 3 - 1 = 8 is the index of the point.
    EXPECT_NE(printed.find("this->len-this->dec-1=8"), std::string::npos) << printed;
}
