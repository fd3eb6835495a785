// Translations of the GUI programs: Qt's own (standard buttons, file dialogs, the calendar)
// from Qt's translations folder, and ours, built from translations/*.ts into the program's
// resources (":/i18n"). Our source texts are Russian; English comes from lumra_en.qm.
// Call on the GUI thread after the QApplication exists.
#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

// Installs Qt's "qtbase" translation for the locale into the application; the translator,
// owned by the application, or null when Qt has none for that language (English stays).
QTranslator* localQtTranslationsInstall(const QLocale& locale = QLocale::system());

// The language of our texts for a user's languages, most wanted first (QLocale::uiLanguages):
// "ru" for the first Russian, C or POSIX entry, "en" for the first English one; languages we
// lack are skipped, and when none is left English is shown. C and POSIX keep the Russian
// source texts, which scripts and tests of the programs read.
QString localTranslationsLanguage(const QStringList& uiLanguages);

// Installs our translation for the locale's languages into the application: the translator
// (owned by the application) for English, null for Russian, where the source texts stand.
QTranslator* localTranslationsInstall(const QLocale& locale = QLocale::system());
