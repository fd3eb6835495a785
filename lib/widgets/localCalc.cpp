// localCalc: keypad, keyboard map and the state machine of the calculator. Operands
// travel as text at full double precision; the face of each button says what it does.
#include "widgets/localCalc.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QPushButton>
#include <cmath>
#include <iostream>

namespace {

constexpr int displayDigits = 16;

const char* const keypad[4][7] = {
    {"M", "1", "2", "3", "+", "+/-", "C"},
    {"MR", "4", "5", "6", "-", "%", "CE"},
    {"M+", "7", "8", "9", "*", "1/x", "<-"},
    {"M-", "0", "00", ".", "/", "=", "MC"},
};

bool isDigitButton(const QString& text)
{
    return text == QLatin1String("00") ||
           (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'));
}

// What the display makes of a number: the most significant digits that fit.
QString displayFit(double number)
{
    QString text;
    for (int digits = displayDigits; digits > 0; --digits) {
        text = QString::asprintf("%.*g", digits, number);
        if (text.size() <= displayDigits) break;
    }
    return text;
}

// The key's button text; empty for a key the calculator does not take.
QString buttonOfKey(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar('0' + (key - Qt::Key_0)));
    switch (key) {
    case Qt::Key_Period: return QStringLiteral(".");
    case Qt::Key_Plus: return QStringLiteral("+");
    case Qt::Key_Minus: return QStringLiteral("-");
    case Qt::Key_Asterisk: return QStringLiteral("*");
    case Qt::Key_Slash: return QStringLiteral("/");
    case Qt::Key_Equal:
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("=");
    case Qt::Key_Backspace: return QStringLiteral("<-");
    case Qt::Key_Delete: return QStringLiteral("CE");
    default: return QString();
    }
}

} // namespace

localCalc::localCalc() : QFrame(nullptr)
{
    lcd = new QLCDNumber(displayDigits);
    lcd->setMinimumSize(200, 18);
    lcd->setMaximumSize(200, 18);
    lcd->setSegmentStyle(QLCDNumber::Flat);
    QGridLayout* layout = new QGridLayout();
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2); // seven 40-pixel buttons fit the 295-pixel frame
    layout->addWidget(lcd, 0, 0, 1, 7);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 7; ++column)
            layout->addWidget(buttonCreate(QString::fromLatin1(keypad[row][column])), row + 2, column);
    setLayout(layout);
    setMinimumSize(295, 110);
    setMaximumSize(295, 110);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    textShow(QStringLiteral("0"));
}

QPushButton* localCalc::buttonCreate(const QString& text)
{
    QPushButton* button = new QPushButton(text);
    button->setFixedSize(40, 18);
    connect(button, &QPushButton::clicked, this, &localCalc::slotButtonClicked);
    buttons.push_back(button);
    return button;
}

void localCalc::clickButton(const QString& text)
{
    std::cout << "[clickButton()] = [" << text.toStdString() << "] " << std::endl;
    for (QPushButton* button : buttons) {
        if (button->text() != text) continue;
        std::cout << "[found ] = [" << button->text().toStdString() << "] " << std::endl;
        button->click();
        return;
    }
}

void localCalc::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) return;
    const QString text = buttonOfKey(event);
    if (!text.isEmpty()) clickButton(tr(text.toLatin1().constData()));
}

void localCalc::slotButtonClicked()
{
    if (QPushButton* button = qobject_cast<QPushButton*>(sender())) buttonRun(button->text());
}

// The state machine for one button.
void localCalc::buttonRun(const QString& text)
{
    if (text == QLatin1String("CE")) {
        tokens.clear();
        input.clear();
        textShow(QStringLiteral("0"));
    } else if (shownNumberChange(text) || memoryChange(text)) {
        return;
    } else if (isDigitButton(text)) {
        input += text;
        numberShow(inputNumber());
    } else if (text == QLatin1String(".")) {
        input += text;
        textShow(input);
    } else {
        operatorRun(text);
    }
}

// "+", "-", "*", "/", "=": the first operator waits with its operand; a later one
// evaluates the pending one and waits with the result ("=" waits for nothing).
void localCalc::operatorRun(const QString& text)
{
    if (tokens.size() <= 1) {
        tokens.push_back(operandText());
        tokens.push_back(text);
        input.clear();
        textShow(QStringLiteral("0"));
        return;
    }
    tokens.push_back(operandText());
    calculate();
    tokens.clear();
    tokens.push_back(operandText());
    if (text != QLatin1String("=")) tokens.push_back(text);
    input.clear();
}

// The buttons that change the shown number at once: "+/-", "%", "1/x", "<-", "C".
bool localCalc::shownNumberChange(const QString& text)
{
    const double shownValue = lcd->value();
    if (text == QLatin1String("+/-")) {
        if (input.isEmpty()) {
            numberShow(-shownValue);
            return true;
        }
        input = input.startsWith(QLatin1Char('-')) ? input.mid(1) : QLatin1Char('-') + input;
        numberShow(inputNumber());
    } else if (text == QLatin1String("%") || text == QLatin1String("1/x")) {
        input.clear();
        numberShow(text == QLatin1String("%") ? shownValue / 100 : 1 / shownValue);
    } else if (text == QLatin1String("<-")) {
        if (input.isEmpty()) return true;
        input.chop(1);
        if (input.isEmpty() || input == QLatin1String("-")) {
            input.clear();
            textShow(QStringLiteral("0"));
        } else if (input.endsWith(QLatin1Char('.'))) {
            textShow(input);
        } else {
            numberShow(inputNumber());
        }
    } else if (text == QLatin1String("C")) {
        input.clear();
        textShow(QStringLiteral("0"));
    } else {
        return false;
    }
    return true;
}

// "M" stores the shown number, "MR" recalls it, "M+" and "M-" add and subtract the shown
// number, "MC" clears the memory. The next digit starts a new number.
bool localCalc::memoryChange(const QString& text)
{
    if (text == QLatin1String("M")) {
        memory = lcd->value();
    } else if (text == QLatin1String("MR")) {
        numberShow(memory);
    } else if (text == QLatin1String("M+")) {
        memory += lcd->value();
    } else if (text == QLatin1String("M-")) {
        memory -= lcd->value();
    } else if (text == QLatin1String("MC")) {
        memory = 0;
    } else {
        return false;
    }
    input.clear();
    return true;
}

void localCalc::calculate()
{
    if (tokens.size() < 3) return;
    const double b = tokens.takeLast().toDouble();
    const QString operation = tokens.takeLast();
    const double a = tokens.takeLast().toDouble();
    double result = b; // "=" pending (pressed first) leaves the second operand
    if (operation == QLatin1String("+"))
        result = a + b;
    else if (operation == QLatin1String("-"))
        result = a - b;
    else if (operation == QLatin1String("*"))
        result = a * b;
    else if (operation == QLatin1String("/"))
        result = a / b;
    numberShow(result);
}

void localCalc::numberShow(double number)
{
    if (!std::isfinite(number)) return textShow(QStringLiteral("Error"));
    lcd->display(number);
    shown = displayFit(number);
}

void localCalc::textShow(const QString& text)
{
    lcd->display(text);
    shown = text;
}

double localCalc::inputNumber() const
{
    bool ok = false;
    const double number = input.toDouble(&ok);
    return ok ? number : 0;
}

// The shown number as an operand, every bit of it kept.
QString localCalc::operandText() const { return QString::number(lcd->value(), 'g', 17); }
