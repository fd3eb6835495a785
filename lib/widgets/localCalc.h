// localCalc: a pocket calculator: a seven-segment display over a keypad of 28 buttons,
// worked by mouse or keyboard, computing left to right. GUI thread.
#pragma once
#include <QFrame>
#include <QString>
#include <QVector>
#include <vector>

class QLCDNumber;
class QPushButton;

class localCalc : public QFrame {
    Q_OBJECT
public:
    localCalc(); // without parent, 295 x 110

    // A 40 x 18 button whose click runs slotButtonClicked, kept in buttons.
    QPushButton* buttonCreate(const QString& text);
    // Clicks the first button with the text; a text no button has does nothing.
    void clickButton(const QString& text);
    // Pops operand, operator and operand, shows the result ("Error" when not finite).
    void calculate();

    QLCDNumber* lcd = nullptr;
    QVector<QString> tokens; // pending operands and operators, the top last
    QString input;           // the number being typed, as typed
    std::vector<QPushButton*> buttons;
    double memory = 0;
    QString shown; // the text on the display

public slots:
    // Digits, ".", the four signs, "=", Return, Enter, Backspace ("<-") and Delete ("CE");
    // with Ctrl held, or any other key, nothing.
    void keyPressEvent(QKeyEvent* event) override;
    void slotButtonClicked();

private:
    void buttonRun(const QString& text);
    void operatorRun(const QString& text);
    bool shownNumberChange(const QString& text);
    bool memoryChange(const QString& text);
    void numberShow(double number);
    void textShow(const QString& text);
    double inputNumber() const;
    QString operandText() const;
};
