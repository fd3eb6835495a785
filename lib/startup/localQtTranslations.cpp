// Qt's own translations: "qtbase" of Qt's translations folder for the user's locale.
#include "startup/localQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* localQtTranslationsInstall(const QLocale& locale)
{
    QCoreApplication* application = QCoreApplication::instance();
    QTranslator* translator = new QTranslator(application);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}
