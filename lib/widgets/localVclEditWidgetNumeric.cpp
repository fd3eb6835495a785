// localVclEditWidgetNumeric: mask, normalising and key rules of the numeric field.
#include "widgets/localVclEditWidgetNumeric.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "base/localStd.h"

// Keeps a number in a fixed-width masked line edit, padded with blanks on the left so that its
// digits meet the mask positions. The constructor settles dec and len first, because the mask and
// then the first value are built from them. On leaving the field, or on a point typed in the
// integer part, the text passes through textNormalize and then setValue, which may widen len.
// Return reports the end of editing and then sends the field a Tab to move the focus.
localVclEditWidgetNumeric::localVclEditWidgetNumeric(int length, int decimals, bool narrowInteger_,
                                                     const std::string& value)
    : QLineEdit(nullptr)
{
    setFrame(false);
    dec = std::max(decimals, 0);
    resize(width(), QFontMetrics(font()).height());
    const int integerLeast = narrowInteger_ ? 1 : 2;
    // The length asked for is only a lower bound: length 3 with 2 decimals and two integer
    // positions gives max(2 + 2 + 1, 3) = 5, the mask "##.99".
    len = dec > 0 ? std::max(integerLeast + dec + 1, length) : std::max(integerLeast, length);
    narrowInteger = narrowInteger_;
    maskSet();
    setValue(QString::fromUtf8(value.c_str()));
    setAlignment(Qt::AlignRight);
}

// One "#" (digit or sign, optional) per integer position, then "." and one "9" per decimal.
void localVclEditWidgetNumeric::maskSet()
{
    const int integerPositions = dec > 0 ? len - dec - 1 : len;
    QString mask(integerPositions, QLatin1Char('#'));
    if (dec > 0) mask += QLatin1Char('.') + QString(dec, QLatin1Char('9'));
    setInputMask(mask);
}

void localVclEditWidgetNumeric::setValue(const QString& text)
{
    bool ok = false;
    double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) number = 0;
    const QString shown = QString::number(number, 'f', dec);
    // With len 5 and dec 2 the number 1234.5 is shown as "1234.50", so len becomes 7 and the mask
    // "####.99". A later short number does not shrink len again.
    if (shown.size() > len) {
        len = static_cast<int>(shown.size());
        maskSet();
    }
    setText(QString(len - shown.size(), QLatin1Char(' ')) + shown);
}

std::string localVclEditWidgetNumeric::textNormalize(const std::string& text)
{
    std::string number;
    bool pointMet = false;
    int decimals = 0;
    for (char c : text) {
        // Behind the point each character is kept and counted; surplus decimals are not cut here
        // but rounded when setValue formats the number.
        if (pointMet) {
            number += c;
            ++decimals;
        } else if (c == '.') {
            number += c;
            pointMet = true;
        } else if (c != ' ') {
            number += c;
        }
    }
    if (dec > 0 && !pointMet) number += '.'; // "12" is 12.000, not 12000
    // With dec 3 and len 8, "12.5" has one decimal counted, gets two zeros to become "12.500", and
    // then two blanks in front.
    for (; decimals < dec; ++decimals) number += '0';
    const std::size_t width = static_cast<std::size_t>(len);
    // The width test comes first because the subtraction is unsigned and would wrap for a text
    // longer than len.
    return number.size() >= width ? number : std::string(width - number.size(), ' ') + number;
}

void localVclEditWidgetNumeric::focusInEvent(QFocusEvent*)
{
    setReadOnly(false);
    selectAll();
}

// Normalises the text, turns read-only and finishes the editing as Return does (once,
// when Return itself moved the focus away).
void localVclEditWidgetNumeric::focusOutEvent(QFocusEvent*)
{
    setValue(QString::fromStdString(textNormalize(text().toStdString())));
    setReadOnly(true);
    if (!leavingByReturn) emit editingFinished();
}

void localVclEditWidgetNumeric::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_End:
        setCursorPosition(len);
        if (event->modifiers() & Qt::ShiftModifier) selectAll();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        emit editingFinished();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent handles the Tab before it returns, so a focus-out it causes runs while the
        // flag is set, and the flag can be cleared right after.
        leavingByReturn = true;
        QApplication::sendEvent(this, &tab);
        leavingByReturn = false;
        return;
    }
    case Qt::Key_Period: periodKeyPress(event); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

// The point jumps from the integer part to the decimals, the integer part normalised;
// elsewhere the mask decides.
void localVclEditWidgetNumeric::periodKeyPress(QKeyEvent* event)
{
    std::cout << "func: keyPressEvent file: ../lib/localVCL line: " << __LINE__ << "\n"
              << "this->dec=" << dec << "\n"
              << "this->cursorPosition()=" << cursorPosition() << "\n"
              << "Key_Period pressed. Current text:[" << text().toStdString() << "] " << std::endl;
    if (dec > 0) {
        std::cout << "this->len-this->dec-1=" << len - dec - 1 << std::endl;
        // After selectAll the cursor stands behind the text, where the next test would fail;
        // moving it to 0 makes the point jump from a fully selected field too.
        if (hasSelectedText()) setCursorPosition(0);
        // With len 8 and dec 3 the integer positions are 0 to 3 and the point is at 4, so a cursor
        // at 0 to 3 jumps to 5, the first decimal.
        if (cursorPosition() < len - dec - 1) {
            setValue(QString::fromStdString(textNormalize(text().toStdString())));
            // Computed after setValue, since that call may have widened len.
            setCursorPosition(len - dec);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
