// Tests of the translations. Qt's own: a Russian locale makes a question's standard buttons
// read "Да" and "Нет"; once the translator is gone they read English again. Ours: the
// language chosen from the user's languages, the English file built and found among the
// resources, and the names that windows, tool bars, menus and dialogs show in Russian and
// in English; the dialog seam's headless lines keep the Russian source texts, and boxes
// titled with a name from the code show the user's words but print that name.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <functional>
#include <memory>

#include "base/localString.h"
#include "database/localDb.h"
#include "database/localDbMessages.h"
#include "dbWidgets/localDbConnectDialog.h"
#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormMetadata.h"
#include "mainWindow.h"
#include "startup/localQtTranslations.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/translationTestSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/localDialogsQt.h"
#include "widgets/localMainWindow.h"
#include "widgets/localVCL.h"

namespace {

// The texts of a question's Yes and No buttons, without accelerator marks.
std::pair<QString, QString> questionButtons()
{
    // The button texts come from the translators installed while the box exists, so each call
    // builds a new box; it need not be shown for its buttons to have their words.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    // A text may carry an accelerator mark, as "&Yes" does, which would fail the comparison with
    // "Yes"; every mark is removed, wherever it stands.
    return {box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
            box.button(QMessageBox::No)->text().remove(QLatin1Char('&'))};
}

} // namespace

TEST(QtTranslations, aRussianLocaleTranslatesTheStandardButtons)
{
    // The locale is given explicitly, so the result does not depend on the language settings of
    // the machine that runs the test.
    QTranslator* translator = localQtTranslationsInstall(QLocale(QLocale::Russian, QLocale::Russia));
    // A fatal check, because the lines below dereference the translator.
    ASSERT_NE(translator, nullptr) << "Qt's translations (qt6-translations-l10n, tools/dev installs it) are missing";
    // The application is the parent and would delete the translator at its own end; deleting it
    // earlier, as below, takes it off the parent's list of children.
    EXPECT_EQ(translator->parent(), QCoreApplication::instance());
    // Read while the translator is installed and compared only after its removal, so the second
    // call of questionButtons() shows what is left without it.
    const std::pair<QString, QString> russian = questionButtons();
    // Installed translators serve the whole application, so one left behind would turn the buttons
    // of later tests Russian.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(russian, std::make_pair(QStringLiteral("Да"), QStringLiteral("Нет")));
    EXPECT_EQ(questionButtons(), std::make_pair(QStringLiteral("Yes"), QStringLiteral("No")));
}

TEST(Translations, theLanguageIsTheFirstOfTheUsersLanguagesThatWeHave)
{
    // Each row is a list of languages in order of preference and the expected choice. For {"uk",
    // "en-US", "ru"} the first entry matches nothing, "en-US" gives "en", and the later "ru" is
    // not reached. A region after a hyphen or an underscore does not matter, and an empty list
    // gives English.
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
    // The choice is compared as a std::string, so contents are compared and not pointers, and a
    // failure prints readable text along with the row's languages.
    for (const auto& c : cases)
        EXPECT_EQ(localTranslationsLanguage(c.first).toStdString(), c.second) << c.first.join(',').toStdString();
}

TEST(Translations, anEnglishLocaleLoadsTheEnglishFileFromTheResources)
{
    // The source texts are Russian already, so a Russian locale needs no translator and null is
    // the right answer here, not a failure.
    EXPECT_EQ(localTranslationsInstall(QLocale(QLocale::Russian, QLocale::Russia)), nullptr);
    // The C locale keeps the source texts too, in step with the "C" row of the table above.
    EXPECT_EQ(localTranslationsInstall(QLocale::c()), nullptr);
    // With no translator that knows the text, translate() returns the source text itself, which is
    // what the user then sees.
    EXPECT_EQ(QCoreApplication::translate("localForm", "&Прочитать настройки"), QStringLiteral("&Прочитать настройки"));
    {
        // The inner braces bound the life of the English translation: it is in force from here to
        // the closing brace, and the check after it relies on that.
        translationTest::english english;
        ASSERT_NE(english.translator, nullptr);
        EXPECT_EQ(english.translator->parent(), QCoreApplication::instance());
        // The language is the one recorded in the loaded translation file, so this shows which
        // file was found and not merely that one was.
        EXPECT_EQ(english.translator->language(), QStringLiteral("en_US"));
        // A lookup needs the same context and the same source text, accelerator mark included; a
        // change to either in the form's code would bring the Russian text back.
        EXPECT_EQ(QCoreApplication::translate("localForm", "&Прочитать настройки"), QStringLiteral("&Read settings"));
    }
    // The same lookup gives the source text again, which shows that the helper's end took the
    // translator out of the application.
    EXPECT_EQ(QCoreApplication::translate("localForm", "&Прочитать настройки"), QStringLiteral("&Прочитать настройки"));
}

namespace {

// What a running form's window shows: the tool bar's title, then each action's text and
// status tip.
QStringList formToolBarTexts()
{
    shellTest::coutCapture quiet;
    // Declared before the window and so still alive when the window is deleted below; the form is
    // given its address.
    localFormMetadata empty;
    // The QPointer turns null should the window be destroyed by other means, and the delete below
    // then does nothing.
    QPointer<QWidget> window = localVCL::showWidgetTitled(new localForm(&empty, nullptr), u"Проба", false);
    QStringList texts;
    // Without a tool bar the list stays empty, and the caller's comparison reports it instead of a
    // null pointer being used.
    if (QToolBar* bar = window->findChild<QToolBar*>()) {
        // The list is flat: one title, then two strings for each action, so a form with two
        // actions gives 1 + 2 * 2 = 5 strings, as the expected lists have.
        texts << bar->windowTitle();
        for (const QAction* action : bar->actions()) texts << action->text() << action->statusTip();
    }
    delete window;
    return texts;
}

// A new constructor's title and its three pages.
QStringList constructorTexts()
{
    // The constructor is made anew at each call, under whatever translation is installed then. A
    // page that did not exist would give an empty string and fail the comparison.
    localFormConstructor window;
    return {window.titleGet(), window.tabText(0), window.tabText(1), window.tabText(2)};
}

// The designer menu's first entry, its first sub-entry and its status tip, and the last entry.
QStringList designerMenuTexts()
{
    localFormMetadata empty;
    localFormLayoutDesigner designer(&empty);
    // The caller owns the menu that contextMenuBuild returns. It is declared after the designer,
    // so it is destroyed first, while the designer still exists.
    const std::unique_ptr<QMenu> menu(designer.contextMenuBuild(1));
    // This relies on the menu having entries and on the first one having a submenu; menu() returns
    // null for an action without one.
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
    // The request carries the Russian source text under either language; the two handlers differ
    // in what they make of it.
    request.title = u"Раскладка таблицы";
    request.dialog = &dialog;
    // Queued before the dialog runs, since show() returns only once it is closed: the timer fires
    // in the dialog's own event loop and rejects it at once.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    localDialogsQt::show(request);
    // The capture starts after show() has returned, so it holds the headless handler's output
    // alone: the title, a line end and an empty line.
    shellTest::coutCapture printed;
    localDialogsQt::headless(request);
    return {dialog.windowTitle(), QString::fromStdString(printed.str())};
}

// morvane's menu bar, then each menu's entries (text and status tip) but the history's, the
// "New" submenu's and the tool bar's title.
QStringList morvaneTexts()
{
    shellTest::coutCapture quiet;
    textTest::tempFolder folder;
    // The file name is shared by all main windows, so it is kept here and put back at the end; in
    // between, the window works with a file in the temporary folder.
    const std::u16string savedIni = mainWindow::iniFileName;
    mainWindow::iniFileName = u16(folder / "properties.ini");
    QStringList texts;
    {
        // The inner braces destroy the window before the clean-up below, which must not run while
        // it is still alive.
        mainWindow window;
        // The titles of the menu bar come first, six of them, before the entries of any menu.
        for (const QAction* menu : window.menuBar()->actions()) texts << menu->text();
        // The order of this list is the order of the expected texts: the entries of the "New"
        // submenu, for one, follow those of the file menu. Separators are left out, as they would
        // only add empty strings.
        for (const QMenu* menu : {window.menuFile, window.menuNew, window.menuWindow, window.menuEdit,
                                  window.menuDatabase, window.menuHelp})
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) texts << action->text() << action->statusTip();
        texts << window.windowsToolBar->windowTitle();
    }
    // Objects handed to deleteLater() wait for the event loop, which does not run here by itself;
    // they are destroyed now, while the temporary settings file name still holds.
    widgetTest::deferredDeletesRun();
    // Setting an invalid QVariant removes a dynamic property, so nothing under these two names
    // stays on the application for later tests.
    qApp->setProperty("localMdiArea", QVariant());
    qApp->setProperty("localMessagePanel", QVariant());
    mainWindow::iniFileName = savedIni;
    return texts;
}

// The server connection dialog's title, labels, port and sslmode defaults and password hint.
QStringList connectDialogTexts()
{
    localDbConnectDialog dialog;
    QStringList texts{dialog.windowTitle()};
    // The casts here are unchecked: the dialog's layout must be a QFormLayout, and each field
    // listed must stand in a row whose label is a QLabel.
    auto* form = static_cast<QFormLayout*>(dialog.layout());
    for (QWidget* field : std::initializer_list<QWidget*>{dialog.host, dialog.port, dialog.database, dialog.user,
                                                          dialog.sslmode, dialog.password})
        texts << static_cast<QLabel*>(form->labelForField(field))->text();
    // The special value text is what a spin box shows in place of its minimum, here the words for
    // a default port; item 0 is the first sslmode choice.
    texts << dialog.port->specialValueText() << dialog.sslmode->itemText(0) << dialog.password->placeholderText();
    return texts;
}

// The title of the highlighter's test window.
QStringList highlighterWindowTitle()
{
    // highlighterTest() returns nothing, so its window is found by comparing the top-level widgets
    // before and after the call.
    const QWidgetList old = QApplication::topLevelWidgets();
    localVCL::highlighterTest();
    QStringList titles;
    // The loop walks a list returned by value, so deleting a window inside it does not disturb the
    // iteration. The class check leaves out other widgets that came up meanwhile.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!old.contains(top) && qobject_cast<localMainWindow*>(top) != nullptr) {
            // The title is taken before the window is deleted, and the deletion keeps the window
            // from showing up in later tests.
            titles << top->windowTitle();
            delete top;
        }
    return titles;
}

// One thing the user sees, with its texts under each language. The texts are a function and not a
// list because they are collected twice, from widgets made anew each time.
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
    // The expected lists are compared with order and length, so an entry added to a menu needs its
    // text and its status tip at the same place in both lists.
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
        {"morvane's menus and tool bar", morvaneTexts,
         {"&Файл", "П&равка", "&База данных", "&Окно", "&Программа", "&Справка",
          "&Создать", "Создать программу, форму или текст", "&Открыть", "Открыть программу, форму или текст",
          "Пробная &команда", "Для отладки: ничего не делает", "Пробная команда через со&поставитель",
          "Для отладки: проверка сопоставителя сигналов; ничего не делает", "В&ыход", "Выйти из программы",
          "Программа", "Новая программа в редакторе кода (Ctrl+N)", "Форма",
          "Новая форма в окне конструктора (Ctrl+Alt+N)", "Текст", "Новый текст без подсветки (Ctrl+Shift+N)",
          "&Закрыть", "Закрыть активное окно", "Закрыть &все", "Закрыть все окна", "Закрыть окно сообщений",
          "Закрыть окно сообщений", "Расположить &плиткой", "Расположить окна плиткой", "Расположить &каскадом",
          "Расположить окна каскадом", "&Следующее окно", "Перейти к следующему окну", "П&редыдущее окно",
          "Перейти к предыдущему окну",
          "&Отменить", "Отменить последнее действие (Ctrl+Z)", "&Повторить", "Повторить отменённое действие (Ctrl+Y)",
          "&Вырезать", "Вырезать выделенное (Ctrl+X)", "&Копировать", "Копировать выделенное (Ctrl+C)", "Вст&авить",
          "Вставить из буфера обмена (Ctrl+V)", "&Удалить", "Удалить выделенные элементы формы (Delete)",
          "Выделить &всё", "Выделить всё (Ctrl+A)", "&Найти…", "Найти строку в тексте (Ctrl+F)",
          "Перейти к &строке…", "Перейти к строке по номеру (Ctrl+G)",
          "&Открыть базу…", "Открыть файл базы данных SQLite (Ctrl+Shift+O)", "Подключиться к &серверу…",
          "Открыть базу данных на сервере PostgreSQL", "&Таблицы",
          "Таблицы текущей базы с числом строк (Ctrl+Shift+T)", "&Просмотр таблицы…",
          "Выбрать таблицу и просмотреть её строки по первому индексу (Ctrl+Shift+B)", "&Структура таблицы…",
          "Выбрать таблицу и изменить её структуру", "&Выполнить SQL…", "Окно SQL над текущей базой (Ctrl+Shift+E)",
          "&Дерево базы", "Дерево таблиц и полей текущей базы",
          "Описание языка", "Описание языка", "Окна"},
         {"&File", "&Edit", "&Database", "&Window", "&Program", "&Help",
          "&New", "Create a program, a form or a text", "&Open", "Open a program, a form or a text",
          "&Test command", "For debugging: does nothing", "Test command through the &mapper",
          "For debugging: tries the signal mapper; does nothing", "E&xit", "Exit the application",
          "Program", "A new program in the code editor (Ctrl+N)", "Form",
          "A new form in a constructor window (Ctrl+Alt+N)", "Text", "A new text without highlighting (Ctrl+Shift+N)",
          "Cl&ose", "Close the active window", "Close &All", "Close all the windows", "Close the message panel",
          "Close the message panel", "&Tile", "Tile the windows", "&Cascade", "Cascade the windows", "Ne&xt",
          "Move the focus to the next window", "Pre&vious", "Move the focus to the previous window",
          "&Undo", "Undo the last action (Ctrl+Z)", "&Redo", "Redo the undone action (Ctrl+Y)",
          "Cu&t", "Cut the selection (Ctrl+X)", "&Copy", "Copy the selection (Ctrl+C)", "&Paste",
          "Paste from the clipboard (Ctrl+V)", "&Delete", "Delete the selected form elements (Delete)",
          "Select &All", "Select all (Ctrl+A)", "&Find…", "Find a string in the text (Ctrl+F)",
          "&Go to line…", "Go to a line by its number (Ctrl+G)",
          "&Open database…", "Open an SQLite database file (Ctrl+Shift+O)", "Connect to a &server…",
          "Open a database on a PostgreSQL server", "&Tables",
          "The current database's tables with their row counts (Ctrl+Shift+T)", "&Browse table…",
          "Choose a table and browse its rows by its first index (Ctrl+Shift+B)", "Table &structure…",
          "Choose a table and change its structure", "&Run SQL…", "An SQL window over the current database (Ctrl+Shift+E)",
          "Database t&ree", "The tree of the current database's tables and fields",
          "Language reference", "Language reference", "Windows"}},
        {"the server connection dialog", connectDialogTexts,
         {"Подключение к серверу", "Сервер:", "Порт:", "База данных:", "Пользователь:", "Шифрование (sslmode):",
          "Пароль:", "по умолчанию", "по умолчанию", "из localDb.ini или ~/.pgpass"},
         {"Connect to a server", "Server:", "Port:", "Database:", "User:", "Encryption (sslmode):", "Password:",
          "default", "default", "from localDb.ini or ~/.pgpass"}},
        {"a developers' test window", highlighterWindowTitle, {"Проба подсветки"}, {"Highlighting test"}},
        {"a dialog through the seam", seamTexts,
         {"Раскладка таблицы", "Раскладка таблицы\n\n"},
         {"Table layout", "Раскладка таблицы\n\n"}}, // what the console prints stays
    };
    for (const shownCase& c : cases) {
        // Collected before the English translator exists; what the function builds is gone again
        // before the second round.
        EXPECT_EQ(c.texts(), c.russian) << c.what;
        // Lives to the end of this pass, so the next case starts with the Russian source texts
        // again.
        translationTest::english english;
        EXPECT_EQ(c.texts(), c.english) << c.what;
    }
}

namespace {

// The title of the box that the seam's real handler shows for the request, closed at once.
QString boxTitleShown(const localDialogRequest& request)
{
    // Filled by the timer's function through a reference, and left empty if no modal window ever
    // appears.
    QString title;
    // show() blocks until the box is closed, so the title has to be read from inside the box's
    // event loop, which a timer can do.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&title] {
        // There is no modal widget until the box is up; such a tick does nothing and the next one
        // tries again.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle();
            modal->close();
        }
    });
    // Started before the blocking call and repeating every 10 ms; the timer ends with this
    // function.
    poll.start(10);
    localDialogsQt::show(request);
    return title;
}

// The first line that the seam's headless handler prints for the request: its title.
std::string headlessTitleLine(const localDialogRequest& request)
{
    shellTest::coutCapture printed;
    localDialogsQt::headless(request);
    const std::string text = printed.str();
    // For "save\n..." this gives "save". Without a line end find() returns npos, and the whole
    // text is taken.
    return text.substr(0, text.find('\n'));
}

// Runs the code that raises a box through a recorder (scripted answers first, then each
// request's default); the first box it asked for.
localDialogRequest boxOf(const std::function<void()>& raise, std::initializer_list<localDialogScripted> answers = {})
{
    // Declared first, so that it is in place while the code runs and its requests are still there
    // to be searched afterwards.
    localDialogRecorder recorder;
    for (const localDialogScripted& a : answers) recorder.script.push_back(a);
    shellTest::coutCapture quiet;
    raise();
    // A run may ask for other things before its box, such as a file name; kinds above kindQuestion
    // are passed over and the first box is returned by value, as the recorder ends here.
    for (const localDialogRequest& r : recorder.shown)
        if (r.kind <= localDialogRequest::kindQuestion) return r;
    // Records the failure without stopping the test, so the remaining cases still run; the empty
    // request returned then fails the title checks as well.
    ADD_FAILURE() << "no box";
    return localDialogRequest();
}

// A box whose request keeps a name from the code as its title, with the words shown in its place.
// The function is called once under each language, so it must be repeatable.
struct renamedBox {
    const char* what;
    std::function<localDialogRequest()> box;
    const char* printed; // the title line printed headless, as it always was
    const char* russian;
    const char* english;
};

} // namespace

// Boxes whose title is a name from the code show the user's words in the interface's
// language, and print that name headless whatever the language.
TEST(Translations, boxesTitledWithCodeNamesShowTheUsersWordsAndPrintTheName)
{
    // Declared before the cases, whose functions refer to the paths below by reference and use the
    // files when called.
    textTest::tempFolder folder;
    const std::string formFile = folder / "form.xml";
    const std::string notAForm = folder / "notAForm.xml";
    // Well-formed XML with a different root element, so the file can be read and parsed but is no
    // form.
    textTest::fileBytesPut(notAForm, "<Other/>");
    // The folder "missing" is not created, so opening a file in it for writing fails.
    const std::u16string unwritable = u16(folder / "missing/file.txt");
    const renamedBox cases[] = {
        {"a running form's close question",
         [] {
             return boxOf([] {
                 localFormMetadata empty;
                 localForm form(&empty, nullptr);
                 form.closeEventBefor();
             });
         },
         "localForm::closeEventBefor()", "Закрыть форму", "Close form"},
        {"the designer's save",
         [&] {
             return boxOf(
                 [] {
                     localFormMetadata empty;
                     localFormLayoutDesigner(&empty).formSave();
                 },
                 {localDialogScripted::name(u16(formFile))});
         },
         "formSave", "Сохранение формы", "Save form"},
        {"the constructor's open of a file that is no form",
         [&] { return boxOf([&] { localFormConstructor().formOpen(u16(notAForm)); }); }, "formOpen",
         "Форма не открыта", "Form not opened"},
        {"the constructor's save as, its text first",
         [] {
             return boxOf([] { localFormConstructor().formSaveAs(u""); });
         },
         "XML", "Текст формы", "Form text"},
        {"a file that is not written",
         [&] {
             return boxOf([&] { localString::save(0, localString::possibleCodePageUtf8, u"x", unwritable); });
         },
         "save", "Файл не записан", "File not written"},
        {"the database layer, an operation it names",
         [] { return boxOf([] { localDb::dbtCreate(u"noSuchConnection", u"t", {}); }); }, "dbtCreate",
         "Создание таблицы", "Create table"},
        {"the database layer, a name it has no words for",
         [] { return boxOf([] { localDbBox::warning(QStringLiteral("CONNECT"), QStringLiteral("x")); }); },
         "CONNECT", "База данных", "Database"},
    };
    for (const renamedBox& c : cases) {
        const localDialogRequest russianBox = c.box();
        // The request itself still holds the code's name; the user's words are put in only when
        // the real handler shows it, as the next two checks tell apart.
        EXPECT_EQ(u8(russianBox.title), c.printed) << c.what;
        EXPECT_EQ(headlessTitleLine(russianBox), c.printed) << c.what;
        EXPECT_EQ(boxTitleShown(russianBox).toStdString(), c.russian) << c.what;
        translationTest::english english;
        // The box is raised again and not reused, so the code that makes the request also runs
        // under the English translator.
        const localDialogRequest englishBox = c.box();
        EXPECT_EQ(headlessTitleLine(englishBox), c.printed) << c.what;
        EXPECT_EQ(boxTitleShown(englishBox).toStdString(), c.english) << c.what;
    }
}
