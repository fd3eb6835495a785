// localVclEditWidgetNumeric: the frameless numeric field of the forms' edit element: a
// right-aligned number in a mask of len characters with dec decimals, editable only
// while it has the focus. GUI thread.
#pragma once
#include <QLineEdit>
#include <string>

class localVclEditWidgetNumeric : public QLineEdit {
    Q_OBJECT
public:
    // A field of at least `length` characters (room for the point, the decimals and one
    // integer position when narrowInteger, else two) showing value (UTF-8 text).
    localVclEditWidgetNumeric(int length, int decimals, bool narrowInteger, const std::string& value);

    // Shows the text's number (0 when it is none) with dec decimals, right-aligned in len
    // characters; a wider number widens len and the mask instead of losing digits.
    void setValue(const QString& text);
    // The typed text brought to the field's form: blanks before the point dropped, a point
    // and zeros up to dec decimals, blanks in front up to len characters.
    std::string textNormalize(const std::string& text);

    int len = 0;
    int dec = 0;
    bool narrowInteger = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void maskSet();
    void periodKeyPress(QKeyEvent* event);
    bool leavingByReturn = false; // the Return that moves the focus on has already finished editing
};
