// Translations: Qt's "qtbase" of Qt's translations folder and ours from the resources, both
// for the user's locale.
#include "startup/localQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Loads the file into a new translator of the application and installs it; null (and no
// translator left) when the file does not load.
QTranslator* translatorInstall(const QString& file, const QString& folder)
{
    QTranslator* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator)) return translator;
    delete translator;
    return nullptr;
}

} // namespace

QTranslator* localQtTranslationsInstall(const QLocale& locale)
{
    QTranslator* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

QString localTranslationsLanguage(const QStringList& uiLanguages)
{
    for (const QString& entry : uiLanguages) {
        const QString language = entry.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("ru") || language == QLatin1String("c") || language == QLatin1String("posix"))
            return QStringLiteral("ru");
        if (language == QLatin1String("en")) return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

QTranslator* localTranslationsInstall(const QLocale& locale)
{
    const QString language = localTranslationsLanguage(locale.uiLanguages());
    if (language == QLatin1String("ru")) return nullptr;
    return translatorInstall(QStringLiteral("lumra_") + language, QStringLiteral(":/i18n"));
}
