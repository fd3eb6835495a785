// What the table document takes from the widget set: its font, colour names, pictures
// from Base64, the timed box, the find dialog and the showing of a window. One place, so
// that each comes from the widget set's own function where that exists. GUI thread only.
#pragma once
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string>

class QWidget;

namespace localSxlWidgetSet {

// The sheet's widget font (font kind 1 of the widget set).
QFont sheetFont();
// The RGB value of a colour named in English or Russian (any case); 0 for no such colour.
int colorNameToRgb(const std::u16string& name);
// A picture from Base64 text; a null pixmap when the text is no picture.
QPixmap pixmapFromBase64(const std::u16string& text);
// The modal information box; a text above 510 characters is cut, and given whole as detail.
void messageBoxTimed(const std::u16string& text, const std::u16string& title, int seconds);
// The find dialog over parent, run through the dialog seam; true when accepted, with the
// typed text and the state of "Учитывать регистр".
bool findTextAsk(QWidget* parent, QString& text, bool& caseSensitive);
// Shows the widget non-modal in a window that deletes it when closed.
void windowShow(QWidget* widget, const std::u16string& title);

} // namespace localSxlWidgetSet
