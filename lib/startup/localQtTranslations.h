// Qt's own translations (standard buttons, file dialogs, the calendar) for the user's
// language, from Qt's translations folder. Call on the GUI thread after the QApplication exists.
#pragma once
#include <QLocale>

class QTranslator;

// Installs Qt's "qtbase" translation for the locale into the application; the translator,
// owned by the application, or null when Qt has none for that language (English stays).
QTranslator* localQtTranslationsInstall(const QLocale& locale = QLocale::system());
