// Tests of the translations. Qt's own: a Russian locale makes a question's standard buttons
// read "Да" and "Нет"; once the translator is gone they read English again. Ours: the
// language chosen from the user's languages, the English file built and found among the
// resources, and the names that windows, tool bars, menus and dialogs show in Russian and
// in English; the dialog seam's headless lines keep the Russian source texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <functional>
#include <memory>

#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormMetadata.h"
#include "startup/localQtTranslations.h"
#include "support/shellTestSupport.h"
#include "support/translationTestSupport.h"
#include "widgets/localDialogsQt.h"
#include "widgets/localVCL.h"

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

TEST(Translations, theLanguageIsTheFirstOfTheUsersLanguagesThatWeHave)
{
    const std::pair<QStringList, const char*> cases[] = {
        {{"C"}, "ru"}, // LANG=C, LC_ALL=C.UTF-8, POSIX: today's texts
        {{"POSIX"}, "ru"},
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, "ru"},
        {{"en-US", "en-Latn-US", "en"}, "en"},
        {{"en_GB"}, "en"},
        {{"de-DE", "de"}, "en"},       // a language we lack: English
        {{"de", "ru", "en"}, "ru"},    // LANGUAGE=de:ru:en
        {{"uk", "en-US", "ru"}, "en"}, // the first one we have
        {{}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localTranslationsLanguage(c.first).toStdString(), c.second) << c.first.join(',').toStdString();
}

TEST(Translations, anEnglishLocaleLoadsTheEnglishFileFromTheResources)
{
    EXPECT_EQ(localTranslationsInstall(QLocale(QLocale::Russian, QLocale::Russia)), nullptr);
    EXPECT_EQ(localTranslationsInstall(QLocale::c()), nullptr);
    EXPECT_EQ(QCoreApplication::translate("localForm", "&Прочитать настройки"), QStringLiteral("&Прочитать настройки"));
    {
        translationTest::english english;
        ASSERT_NE(english.translator, nullptr);
        EXPECT_EQ(english.translator->parent(), QCoreApplication::instance());
        EXPECT_EQ(english.translator->language(), QStringLiteral("en_US"));
        EXPECT_EQ(QCoreApplication::translate("localForm", "&Прочитать настройки"), QStringLiteral("&Read settings"));
    }
    EXPECT_EQ(QCoreApplication::translate("localForm", "&Прочитать настройки"), QStringLiteral("&Прочитать настройки"));
}

namespace {

// What a running form's window shows: the tool bar's title, then each action's text and
// status tip.
QStringList formToolBarTexts()
{
    shellTest::coutCapture quiet;
    localFormMetadata empty;
    QPointer<QWidget> window = localVCL::showWidgetTitled(new localForm(&empty, nullptr), u"Проба", false);
    QStringList texts;
    if (QToolBar* bar = window->findChild<QToolBar*>()) {
        texts << bar->windowTitle();
        for (const QAction* action : bar->actions()) texts << action->text() << action->statusTip();
    }
    delete window;
    return texts;
}

// A new constructor's title and its three pages.
QStringList constructorTexts()
{
    localFormConstructor window;
    return {window.titleGet(), window.tabText(0), window.tabText(1), window.tabText(2)};
}

// The designer menu's first entry, its first sub-entry and its status tip, and the last entry.
QStringList designerMenuTexts()
{
    localFormMetadata empty;
    localFormLayoutDesigner designer(&empty);
    const std::unique_ptr<QMenu> menu(designer.contextMenuBuild(1));
    const QAction* first = menu->actions().first();
    const QAction* label = first->menu()->actions().first();
    return {first->text(), label->text(), label->statusTip(), menu->actions().last()->text()};
}

// The title that an own dialog run through the seam's real handler shows, and the lines its
// headless handler prints for the same request.
QStringList seamTexts()
{
    QDialog dialog;
    localDialogRequest request;
    request.kind = localDialogRequest::kindExec;
    request.title = u"Раскладка таблицы";
    request.dialog = &dialog;
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    localDialogsQt::show(request);
    shellTest::coutCapture printed;
    localDialogsQt::headless(request);
    return {dialog.windowTitle(), QString::fromStdString(printed.str())};
}

struct shownCase {
    const char* what;
    std::function<QStringList()> texts;
    QStringList russian;
    QStringList english;
};

} // namespace

// Windows, tool bars, menus and dialogs made under each translation show its words.
TEST(Translations, namesTheUserSeesInRussianAndInEnglish)
{
    const shownCase cases[] = {
        {"a running form's tool bar", formToolBarTexts,
         {"Форма", "&Прочитать настройки", "Прочитать сохранённые настройки таблиц формы", "&Сохранить настройки",
          "Сохранить настройки таблиц формы"},
         {"Form", "&Read settings", "Read the saved settings of the form's tables", "&Save settings",
          "Save the settings of the form's tables"}},
        {"the constructor", constructorTexts,
         {"Новая форма", "Диалог", "Модуль", "Таблица"},
         {"New form", "Dialog", "Module", "Table"}},
        {"the designer's menu", designerMenuTexts,
         {"Новый", "Надпись", "Новая надпись в месте щелчка", "Свойства"},
         {"New", "Label", "A new label where the mouse was clicked", "Properties"}},
        {"a dialog through the seam", seamTexts,
         {"Раскладка таблицы", "Раскладка таблицы\n\n"},
         {"Table layout", "Раскладка таблицы\n\n"}}, // what the console prints stays
    };
    for (const shownCase& c : cases) {
        EXPECT_EQ(c.texts(), c.russian) << c.what;
        translationTest::english english;
        EXPECT_EQ(c.texts(), c.english) << c.what;
    }
}
