// Tests of Qt's own translations: a Russian locale makes a question's standard buttons read
// "Да" and "Нет"; once the translator is gone they read English again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTranslator>

#include "startup/localQtTranslations.h"

namespace {

// The texts of a question's Yes and No buttons, without accelerator marks.
std::pair<QString, QString> questionButtons()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
            box.button(QMessageBox::No)->text().remove(QLatin1Char('&'))};
}

} // namespace

TEST(QtTranslations, aRussianLocaleTranslatesTheStandardButtons)
{
    QTranslator* translator = localQtTranslationsInstall(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_NE(translator, nullptr) << "Qt's translations (qt6-translations-l10n, tools/dev installs it) are missing";
    EXPECT_EQ(translator->parent(), QCoreApplication::instance());
    const std::pair<QString, QString> russian = questionButtons();
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(russian, std::make_pair(QStringLiteral("Да"), QStringLiteral("Нет")));
    EXPECT_EQ(questionButtons(), std::make_pair(QStringLiteral("Yes"), QStringLiteral("No")));
}
