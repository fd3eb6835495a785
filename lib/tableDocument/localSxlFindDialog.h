// The sheet's find dialog: the widget set's find dialog ("Искать", "Учитывать регистр",
// direction), run through the dialog seam. GUI thread only.
#pragma once
#include <QString>

class QWidget;

// Runs the dialog over parent; true when accepted (Enter or Return in the combo box),
// with the typed text and the state of "Учитывать регистр".
bool localSxlFindTextAsk(QWidget* parent, QString& text, bool& caseSensitive);
