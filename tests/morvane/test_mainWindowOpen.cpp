// Tests of morvane's opening by mode and its file history: fileOpenByRegim and
// fileHistoryAdd called directly (the form built-ins recorded), the open dialog's four
// filters answered through the seam, the File menu's history actions, Help, and a form laid
// out in the constructor, saved and opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <sys/stat.h>

#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "support/morvaneTestSupport.h"
#include "widgets/localProgramRun.h"

using namespace morvaneTest;
using textTest::fileBytesPut;

namespace {

using entries = std::vector<std::pair<std::string, std::string>>;

// The fixture pairs an opening with its history entry, as the user interface does, and reads the
// File menu the way it looks when it pops up. Tests that call fileOpenByRegim directly bypass the
// history on purpose.
class MainWindowOpen : public morvaneFixture {
protected:
    // Opens as the dialog or a history entry does: the history grows only on success.
    bool open(const std::string& file, const std::u16string& regim)
    {
        // The opening itself leaves the history alone, so the entry is a separate step and must
        // come second: a missing file or a failing program returns false here and must leave no
        // trace in the settings.
        const bool opened = mainWindow::fileOpenByRegim(w(file), regim);
        if (opened) window->fileHistoryAdd(w(file), regim);
        return opened;
    }

    // The File menu's action texts as the menu shows them after opening.
    std::vector<std::string> fileMenuTexts()
    {
        // Nothing pops the menu up in a test, so the signal is sent by hand. The history entries
        // are filled in on it; without it the texts would be those of the previous filling.
        emit window->menuFile->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* a : window->menuFile->actions())
            texts.push_back(a->isSeparator() ? "--" : a->text().toStdString());
        return texts;
    }

    // Finds an action by its exact text, the & of the mnemonic included. The menu is refilled
    // first, so a pointer got from an earlier call is dead after this one; use the action before
    // asking for another.
    QAction* fileMenuAction(const std::string& text)
    {
        emit window->menuFile->aboutToShow();
        for (QAction* a : window->menuFile->actions())
            if (a->text().toStdString() == text) return a;
        // ADD_FAILURE marks the test as failed but does not leave it, so callers still get null
        // and have to check it before they go on with the action.
        ADD_FAILURE() << "no action " << text;
        return nullptr;
    }
};

// The order counts: the filter test pairs indexes 0 to 3 with TextExec, FormOpen, FormEdit and
// TextEdit, and expects the dialog's filter string to join the texts in this order.
const std::u16string filterTexts[] = {
    u"Запустить программу (*.prg)",
    u"Форма в режиме исполнения (*.xml *.json)",
    u"Форма в режиме редактирования (*.xml *.json)",
    u"Текст в режиме редактирования (*.txt *.json *.prg)",
};

} // namespace

TEST_F(MainWindowOpen, oneFileTwiceInOneModeIsOneEntryAtTheTopInTwoModesTwo)
{
    formBuiltinsReplaced forms;
    const std::string a = programPut("a.prg", "? 'a ran';\n");
    const std::string b = programPut("b.xml", "");
    ASSERT_TRUE(open(a, u"TextExec"));
    ASSERT_TRUE(open(b, u"FormOpen"));
    ASSERT_TRUE(open(a, u"TextExec"));
    // An entry is identified by mode and file together. The second TextExec of a moves its entry
    // from below b to the top instead of adding a third; opening b as FormEdit next does add one,
    // since b is there only as FormOpen.
    EXPECT_EQ(history(), entries({{"TextExec", a}, {"FormOpen", b}}));
    ASSERT_TRUE(open(b, u"FormEdit"));
    EXPECT_EQ(history(), entries({{"FormEdit", b}, {"TextExec", a}, {"FormOpen", b}}));
    // One line for each of the two TextExec openings: the repeated one runs the program again even
    // though the history does not grow.
    EXPECT_EQ(panelLines(), std::vector<std::string>({"a ran", "a ran"}));
    ASSERT_EQ(formCalls().size(), 2u);
    EXPECT_EQ(formCalls()[0].name, u"FORMOPEN");
    EXPECT_EQ(formCalls()[1].name, u"FORMEDIT");
    EXPECT_EQ(u8(window->fileLastFolder), folder.path);
}

TEST_F(MainWindowOpen, aMissingFileShowsItsBoxAndChangesNothing)
{
    const std::string a = programPut("a.prg", "? 1;\n");
    ASSERT_TRUE(open(a, u"TextExec"));
    // The whole settings file is compared byte by byte, so a changed last folder would be noticed
    // as well as a changed history.
    const std::string before = textTest::fileBytesGet(ini());
    for (const std::u16string regim : {u"TextExec", u"FormOpen", u"FormEdit", u"TextEdit"}) {
        // A recorder for each mode, so that each has its own answer ready and the count of one box
        // below belongs to that mode alone.
        widgetTest::scriptedRecorder boxes({localDialogScripted::button(localDialogSeam::answerOk)});
        EXPECT_FALSE(open(folder / "gone.prg", regim));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindInformation);
        EXPECT_EQ(u8(boxes.shown[0].text), "File [" + folder / "gone.prg" + "] does not exist!");
    }
    EXPECT_EQ(textTest::fileBytesGet(ini()), before);
    EXPECT_TRUE(subWindows().empty());
}

TEST_F(MainWindowOpen, aFailingProgramAddsNothingAndItsMessageIsInThePanel)
{
    const std::string broken = programPut("broken.prg", "x = 1;\ny = x +;\n");
    EXPECT_FALSE(open(broken, u"TextExec"));
    EXPECT_TRUE(history().empty());
    // A failed opening must not cause a save at all, not even one with an empty history; the file
    // has no content because nothing was opened successfully before.
    EXPECT_FALSE(textTest::fileBytesGet(ini()).size() > 0);
    const std::vector<std::string> lines = panelLines();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, since other output may come before the message. N stands in
    // the place of the source line number, so the expectation does not depend on where the code
    // reports from.
    EXPECT_EQ(lines.back(), "Синтаксическая ошибка. func: programFileRun file: programFileRun line: N");
}

// The name is an argument: a blank does not end it, a double quote does not end the text.
TEST_F(MainWindowOpen, namesWithABlankOrADoubleQuoteArriveWhole)
{
    formBuiltinsReplaced forms;
    const std::string spaced = programPut("with blank.prg", "? 'spaced ran';\n");
    ASSERT_TRUE(open(spaced, u"TextExec"));
    EXPECT_EQ(panelLines(), std::vector<std::string>({"spaced ran"}));
    // Pasted between double quotes into a call, this name would end the text after the first blank
    // and leave message("injected.xml") as a second call. It arrives whole only if it is handed
    // over as a value.
    const std::string quoted = programPut("a \") + message(\"injected.xml", "");
    ASSERT_TRUE(open(quoted, u"FormOpen"));
    ASSERT_TRUE(open(quoted, u"FormEdit"));
    ASSERT_EQ(formCalls().size(), 2u);
    EXPECT_EQ(u8(formCalls()[0].file), quoted);
    EXPECT_EQ(u8(formCalls()[1].file), quoted);
    EXPECT_EQ(panelLines(), std::vector<std::string>({"spaced ran"})); // nothing injected ran
    EXPECT_EQ(history(), entries({{"FormEdit", quoted}, {"FormOpen", quoted}, {"TextExec", spaced}}));
}

// The form modes through the real built-ins: FORMOPEN opens the form and FORMEDIT the
// constructor window, each in a sub-window, and each makes its entry.
TEST_F(MainWindowOpen, theFormModeOpensAFormAndTheDesignerModeTheConstructor)
{
    const std::string form = programPut("f.xml", "");
    ASSERT_TRUE(open(form, u"FormOpen"));
    // This local variable hides the fixture's method of the same name, which is why the second
    // opening has to be written this->open.
    std::vector<QMdiSubWindow*> open = subWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("f")); // a form without Name: the file's base name
    EXPECT_NE(open[0]->findChild<localForm*>(), nullptr);
    ASSERT_TRUE(this->open(form, u"FormEdit"));
    open = subWindows();
    ASSERT_EQ(open.size(), 2u);
    // The two titles differ for the same file: the constructor keeps the extension, the running
    // form drops it.
    EXPECT_EQ(open[1]->windowTitle(), QStringLiteral("f.xml"));
    const localFormConstructor* constructor = open[1]->findChild<localFormConstructor*>();
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(u8(constructor->fileName), form);
    EXPECT_EQ(history(), entries({{"FormEdit", form}, {"FormOpen", form}}));
}

// A form laid out with its module in the constructor, saved with Ctrl+S and opened in the
// form mode: the module runs, and the new label and button work.
TEST_F(MainWindowOpen, aFormLaidOutInTheConstructorAndSavedOpensWithItsModule)
{
    const std::string form = programPut("f.xml", "");
    ASSERT_TRUE(open(form, u"FormEdit"));
    std::vector<QMdiSubWindow*> open = subWindows();
    ASSERT_EQ(open.size(), 1u);
    localFormConstructor* constructor = open[0]->findChild<localFormConstructor*>();
    ASSERT_NE(constructor, nullptr);
    localFormLayoutDesigner* designer = constructor->designer;
    // The designer's size becomes the size of the saved form; the running form is checked for the
    // same 300 by 200 further down.
    designer->resize(300, 200);
    // The label gets no text of its own. What it shows comes from the variable GREETING, which the
    // module sets and the button's formula changes later.
    designer->addLabel(u"", 20, 20, 150, 24)->formula = u"GREETING";
    localFormLayoutDesignerElementWidget* button = designer->addButton(u"Go", 20, 60, 100, 30);
    button->formula = u"GREETING = \"pressed\"";
    designer->widgetSelect(button);
    QTest::keyClick(designer, Qt::Key_Right); // the designer nudges the selection
    // The element is larger than the button asked for, 110 by 40 around 100 by 30, so 5 on each
    // side. Asked for at (20, 60) it stands at (15, 55), and the key moves it one to the right, to
    // (16, 55).
    EXPECT_EQ(button->pos(), QPoint(16, 55));
    button->move(button->x() + 9, button->y());
    constructor->setCurrentIndex(1);
    // Typed key by key, so the text goes through the editor's own key handling. Return after each
    // text puts the two statements on separate lines.
    for (const char* line : {"GREETING = \"hello\";", "? \"module ran\";"}) {
        QTest::keyClicks(constructor->moduleEditor, QString::fromUtf8(line));
        QTest::keyClick(constructor->moduleEditor, Qt::Key_Return);
    }
    // The key goes to the designer although the module page is the current one; this one save has
    // to write both the layout and the module, as the opening below needs both.
    QTest::keyClick(designer, Qt::Key_S, Qt::ControlModifier);
    // Closed before the form is opened, so that the form is the only sub-window left and open[0]
    // below is surely the form and not the constructor.
    open[0]->close(); // the constructor's window; the form file stays

    ASSERT_TRUE(this->open(form, u"FormOpen"));
    open = subWindows();
    ASSERT_EQ(open.size(), 1u);
    localForm* running = open[0]->findChild<localForm*>();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->size(), QSize(300, 200));
    // The module's own output stands between the start and the finish line, which shows that it
    // ran once and to its end when the form was opened.
    EXPECT_EQ(panelLines(), std::vector<std::string>({" func: addButton file: ../lib/localForm line: N",
                                                      "Начинаю выполнять!!!", "module ran", "Выполнил!!!"}));
    QLabel* shown = nullptr;
    QPushButton* go = nullptr;
    // The elements are told apart by their type and not by their order among the children; the Qt
    // widget that shows the text or takes the click is the inner one.
    for (auto* e : running->findChildren<localFormLayoutDesignerElementWidget*>()) {
        if (e->widgetType == localFormMetadata::typeLabel) shown = qobject_cast<QLabel*>(e->innerWidget);
        if (e->widgetType == localFormMetadata::typeButton) {
            go = qobject_cast<QPushButton*>(e->innerWidget);
            // The position is the one after the key and the move, 16 + 9 = 25 and 55, so both ways
            // of moving reached the file; the size is the button's 100 by 30 with 5 on each side.
            EXPECT_EQ(e->geometry(), QRect(25, 55, 110, 40));
        }
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), QStringLiteral("Go"));
    // Renders the form before the label is read, so that its formula is worked out with the
    // current GREETING. The same is done again after the click, which only changes the variable.
    running->grab();
    EXPECT_EQ(shown->text(), QStringLiteral("hello"));
    QTest::mouseClick(go, Qt::LeftButton);
    running->grab();
    EXPECT_EQ(shown->text(), QStringLiteral("pressed"));
    EXPECT_EQ(history(), entries({{"FormOpen", form}, {"FormEdit", form}}));
}

// The mode decides and not the extension: a .prg file opened as text gets an editor window, and
// the panel stays empty because its statement is not run.
TEST_F(MainWindowOpen, theTextModeEditsEvenAProgram)
{
    const std::string program = programPut("p.prg", "? 'must not run';\n");
    ASSERT_TRUE(open(program, u"TextEdit"));
    const std::vector<QMdiSubWindow*> open = subWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowTitle().toStdString(), program);
    EXPECT_TRUE(panelLines().empty());
    EXPECT_EQ(history(), entries({{"TextEdit", program}}));
    EXPECT_FALSE(mainWindow::fileOpenByRegim(w(program), u"TextView")); // no such regim
}

// Each filter of the dialog chooses its mode; the dialog starts where the last file was.
TEST_F(MainWindowOpen, eachFilterChosenThroughTheSeamOpensItsMode)
{
    formBuiltinsReplaced forms;
    const std::string program = programPut("p.prg", "? 'p ran';\n");
    // Taken before the loop, since the first successful opening replaces the window's last folder.
    const std::u16string initialFolder = window->fileLastFolder;
    struct row {
        std::u16string filter;
        std::string regim;
    };
    // The last row answers with a filter that belongs to no mode. Its empty regim means that
    // nothing is opened and the history stays as the row before left it.
    const std::vector<row> rows = {
        {filterTexts[0], "TextExec"}, {filterTexts[1], "FormOpen"}, {filterTexts[2], "FormEdit"},
        {filterTexts[3], "TextEdit"}, {u"*.jpg", ""}};
    entries expected;
    for (const row& r : rows) {
        widgetTest::scriptedRecorder dialog({localDialogScripted::name(w(program), r.filter)});
        window->menuFileActionOpenSlot();
        ASSERT_EQ(dialog.shown.size(), 1u);
        const localDialogRequest& request = dialog.shown[0];
        EXPECT_EQ(request.kind, localDialogRequest::kindFileOpen);
        EXPECT_EQ(request.title, u"Открыть файл");
        EXPECT_EQ(request.filter, filterTexts[0] + u";;" + filterTexts[1] + u";;" + filterTexts[2] + u";;" +
                                      filterTexts[3] + u";;");
        EXPECT_EQ(request.selectedFilter, u"*.jpg");
        // TextExec is the first row, so only its dialog still starts in the initial folder; the
        // later ones start in the folder of the program opened before them.
        EXPECT_EQ(request.directory, r.regim == "TextExec" ? initialFolder : w(folder.path));
        // The newest entry comes first. The one program ends up with four entries, because each
        // row opens it in another mode.
        if (!r.regim.empty()) expected.insert(expected.begin(), {r.regim, program});
        EXPECT_EQ(history(), expected) << r.regim;
    }
    EXPECT_EQ(panelLines(), std::vector<std::string>({"p ran"}));
    ASSERT_EQ(formCalls().size(), 2u);
    EXPECT_EQ(formCalls()[0].name, u"FORMOPEN");
    EXPECT_EQ(formCalls()[1].name, u"FORMEDIT");
    // Running a program makes no sub-window and the form modes are only recorded here, so the one
    // window comes from the TextEdit row.
    EXPECT_EQ(subWindows().size(), 1u); // the editor

    widgetTest::scriptedRecorder cancelled({localDialogScripted::cancel()});
    window->menuFileActionOpenSlot();
    // Cancelling leaves the four entries of the loop as they were.
    EXPECT_EQ(history().size(), 4u);
}

TEST_F(MainWindowOpen, theFileMenuAfterTwoOpens)
{
    const std::string a = programPut("a.prg", "");
    const std::string b = programPut("b.prg", "");
    const std::string test = "Пробная &команда", mapped = "Пробная команда через со&поставитель";
    // The three separators in a row enclose two sections that are empty at this point. The history
    // fills the first of them, so after two opens its entries stand between the first and the
    // second of the three.
    EXPECT_EQ(fileMenuTexts(), std::vector<std::string>({"&Создать", "&Открыть", "--", test, mapped, "--", "--", "--",
                                                         "В&ыход"}));
    ASSERT_TRUE(open(a, u"TextExec"));
    ASSERT_TRUE(open(b, u"TextEdit"));
    EXPECT_EQ(fileMenuTexts(),
              std::vector<std::string>({"&Создать", "&Открыть", "--", test, mapped, "--", "TextEdit " + b,
                                        "TextExec " + a, "--", "--", "В&ыход"}));
    QAction* entry = fileMenuAction("TextExec " + a);
    ASSERT_NE(entry, nullptr);
    // File and mode are kept as properties next to the visible text, so a name with blanks in it
    // need not be cut out of "TextExec ..." again.
    EXPECT_EQ(entry->property("localMenuFileHistoryPropertyFileName").toString().toStdString(), a);
    EXPECT_EQ(entry->property("localMenuFileHistoryPropertyRegim").toString(), QStringLiteral("TextExec"));
    EXPECT_EQ(window->openAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window->openAct->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(window->exitAct->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(window->openAct->statusTip().toStdString(), "Открыть программу, форму или текст");
}

// A history entry runs its file again and moves to the top; the two test commands do nothing
// visible.
TEST_F(MainWindowOpen, aHistoryActionRerunsItsFileAndMovesItToTheTop)
{
    const std::string a = programPut("a.prg", "? 'a ran';\n");
    const std::string b = programPut("b.prg", "? 'b ran';\n");
    ASSERT_TRUE(open(a, u"TextExec"));
    ASSERT_TRUE(open(b, u"TextExec"));
    // The older of the two entries is taken on purpose: b was opened last and stands on top, so a
    // rerun of a has to change the order.
    QAction* entry = fileMenuAction("TextExec " + a);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(panelLines(), std::vector<std::string>({"a ran", "b ran", "a ran"}));
    EXPECT_EQ(history(), entries({{"TextExec", a}, {"TextExec", b}}));
    // Read after the rerun, which has itself saved the new order; the two commands that follow
    // must not write anything more.
    const std::string before = textTest::fileBytesGet(ini());
    fileMenuAction("Пробная команда через со&поставитель")->trigger();
    fileMenuAction("Пробная &команда")->trigger();
    EXPECT_EQ(panelLines().size(), 3u);
    EXPECT_EQ(textTest::fileBytesGet(ini()), before);
}

// Every menu filling deletes the actions of the one before.
TEST_F(MainWindowOpen, menuFillingsDoNotPileUpActions)
{
    ASSERT_TRUE(open(programPut("a.prg", ""), u"TextExec"));
    emit window->menuFile->aboutToShow();
    emit window->menuWindow->aboutToShow();
    // Counted after one filling of both menus, so the actions that a filling makes are already in
    // the number. No events are processed before the second count, so actions merely marked with
    // deleteLater would still be counted as growth.
    const qsizetype actions = window->findChildren<QAction*>().size();
    for (int i = 0; i < 3; ++i) {
        emit window->menuFile->aboutToShow();
        emit window->menuWindow->aboutToShow();
    }
    EXPECT_EQ(window->findChildren<QAction*>().size(), actions);
}

TEST_F(MainWindowOpen, helpRunsTheHelpProgramOrSaysItIsMissing)
{
    {
        widgetTest::scriptedRecorder box({localDialogScripted::button(localDialogSeam::answerOk)});
        window->langAct->trigger();
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].title, u"Help");
        EXPECT_EQ(box.shown[0].text, u"Файл testHelpLocalInterpretatorUtf8.prg не найден!");
    }
    // The help file is looked for at each trigger: made between the two, it turns the box into a
    // run without a new window.
    ASSERT_EQ(mkdir((folder / "prgTest").c_str(), 0755), 0);
    fileBytesPut(folder / "prgTest/testHelpLocalInterpretatorUtf8.prg", "? 'help ran';\n");
    window->langAct->trigger();
    EXPECT_EQ(panelLines(), std::vector<std::string>({"help ran"}));
    EXPECT_TRUE(history().empty()); // the help program is no history entry
    EXPECT_EQ(window->langAct->text().toStdString(), "Описание языка");
}

// QUIT ends only its program; every run shares the one program context.
TEST_F(MainWindowOpen, quitEndsOnlyItsProgramAndRunsShareOneContext)
{
    // QUIT skips the last statement but still counts as success, since the opening returns true
    // and gets its entry. The variable outlives the program: second.prg prints 41 + 1 = 42 and
    // depends on running after first.prg.
    const std::string first = programPut("first.prg", "shared = 41;\nQUIT;\n? 'after quit';\n");
    const std::string second = programPut("second.prg", "? shared + 1;\n");
    ASSERT_TRUE(open(first, u"TextExec"));
    ASSERT_TRUE(open(second, u"TextExec"));
    EXPECT_EQ(panelLines(), std::vector<std::string>({"42"}));
    EXPECT_EQ(history(), entries({{"TextExec", second}, {"TextExec", first}}));
}

// A long stored history, every entry twice: the menu shows the newest 30 distinct entries
// whatever the file holds, and the next open writes back a history as short.
TEST_F(MainWindowOpen, aLongHistoryIsFoldedAndBoundedInTheMenuAndTheFile)
{
    const std::string a = programPut("a.prg", "");
    {
        localValueList* stored = new localValueList();
        // i / 2 is a whole-number division, so the names run f0, f0, f1, f1 up to f1999, f1999:
        // 4000 stored entries, 2000 distinct ones.
        for (int i = 0; i < 4000; ++i)
            stored->valueAdd(w(folder / ("f" + std::to_string(i / 2) + ".prg")), u"TextExec");
        localValueList* settings = new localValueList();
        settings->valueAdd(stored, u"FileHistory");
        mainWindow::iniFileSaveAsValueList(settings);
        delete settings;
    }
    // The file was written without the window knowing, so a new window is needed that starts from
    // it.
    windowReopen();
    emit window->menuFile->aboutToShow();
    std::vector<std::string> shown;
    for (QAction* action : window->menuFile->actions())
        if (action->property("localMenuFileHistoryPropertyFileName").isValid())
            shown.push_back(action->text().toStdString());
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown.front(), "TextExec " + folder / "f0.prg");
    // Repeats have to be folded before the limit is applied. Cutting the raw list at 30 would end
    // at f14; folded first, the 30 entries are f0 to f29.
    EXPECT_EQ(shown.back(), "TextExec " + folder / "f29.prg");
    ASSERT_TRUE(open(a, u"TextExec"));
    const std::vector<std::pair<std::string, std::string>> kept = settingsHistory(settingsJson(ini()));
    ASSERT_EQ(kept.size(), 30u);
    EXPECT_EQ(kept.front(), std::make_pair(std::string("TextExec"), a));
    // The new entry takes one of the 30 places: a, then f0 to f28, and f29 drops out.
    EXPECT_EQ(kept.back(), std::make_pair(std::string("TextExec"), folder / "f28.prg"));
}

// While a program runs, the tool-bar's Stop takes clicks and stops it; a shortcut pressed
// meanwhile (Ctrl+O, the open dialog) is dropped, never run later; the variables stay.
TEST_F(MainWindowOpen, theToolBarStopEndsARunawayProgramAndKeysMeanwhileAreDropped)
{
    // Has no answers prepared; it is here to notice a dialog, and its list must still be empty at
    // the end.
    widgetTest::scriptedRecorder recorder{};
    // The first turn makes x 2 and prints the word; after that x only grows, so the word comes
    // once and tells that the loop is going round.
    const std::string spin =
        programPut("spin.prg", "x = 1; WHILE TRUE DO x = x + 1; IF x = 2 THEN ? 'turned'; ENDIF; ENDDO;\n");
    window->show();
    QToolBar* bar = window->findChild<QToolBar*>(QStringLiteral("programToolBar"));
    ASSERT_NE(bar, nullptr);
    // The button itself is needed and not just the action: a real mouse click shows that the
    // tool-bar takes input during a run, which trigger() would not.
    QWidget* stop = bar->widgetForAction(window->stopAct);
    ASSERT_NE(stop, nullptr);
    // Stop once the loop has turned (or after 30 s, which fails below), however loaded the machine.
    bool running = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    // The opening below does not return until the program ends, so the stop has to come from a
    // timer that fires during the run.
    QObject::connect(&poll, &QTimer::timeout, window, [&] {
        const std::vector<std::string> shown = panelLines();
        if (std::find(shown.begin(), shown.end(), "turned") == shown.end() && waited.elapsed() < 30000) return;
        poll.stop();
        // The state is read before the click, while the run is still going, and the key is sent
        // before the click for the same reason: afterwards it would be an ordinary shortcut.
        running = localProgramRun::active();
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    poll.start(20);
    // A stopped run counts as failed, so through the dialog or the history it would get no entry.
    EXPECT_FALSE(mainWindow::fileOpenByRegim(w(spin), u"TextExec"));
    EXPECT_TRUE(running);
    // Gives a key that was only put off the chance to open its dialog now, so that the check below
    // tells dropped from delayed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.shown.empty()) << "a key pressed while the program ran was run";
    const std::vector<std::string> lines = panelLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), shellTest::stateText(localReturnStateInterrupted) +
                                                        " func: execute file: ../lib/localInterpretatorUTF8 line: N"),
              lines.end());
    // x was at least 2 when the loop was stopped, so the comparison is true if the variable
    // survived. Both lines being printed also shows that the stop does not carry over into the
    // next run.
    const std::string after = programPut("after.prg", "? x > 1;\n? 1 + 1;\n");
    EXPECT_TRUE(mainWindow::fileOpenByRegim(w(after), u"TextExec"));
    const std::vector<std::string> last = panelLines();
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(last.end() - 2, last.end()), std::vector<std::string>({"ИСТИНА", "2"}));
}
