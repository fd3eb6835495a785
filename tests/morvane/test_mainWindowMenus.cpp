// Tests of morvane's workbench menus: "База данных" over a SQLite file made by the sqlite3
// CLI (enabled only with a current database; the window each entry opens; the file history),
// the Edit menu enabled as the focused widget allows and acting on it (the designer's undo
// and clipboard among them), "&New", the list of windows in the Window menu and the tool bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

#include "dbWidgets/localDbManagerTableView.h"
#include "dbWidgets/localDbSqlWindow.h"
#include "dbWidgets/localDbTree.h"
#include "dbWidgets/localDbtBrowseWidget200123.h"
#include "dbWidgets/localDbtQTableView.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "support/morvaneTestSupport.h"
#include "support/sqliteFixture.h"
#include "widgets/editor/localVclPrgTextHighlighter.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVclQStringListGetItemDialog.h"

using namespace morvaneTest;
using widgetTest::scriptedRecorder;

namespace {

// The list chooser's answer: the table of that name.
localDialogScripted tablePick(const QString& name)
{
    // The name is captured by value because the answer runs only later, when the triggered command
    // shows its dialog and tablePick has long returned.
    return localDialogScripted::run([name](const localDialogRequest& request) {
        // Both casts are unchecked, so this answer may be scripted only where the next dialog
        // shown is the list chooser.
        auto* chooser = static_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog));
        const QList<QListWidgetItem*> items = chooser->list->findItems(name, Qt::MatchExactly);
        // The values are those of QDialog: 0 is Rejected, 1 is Accepted. A table that is not
        // listed thus cancels the chooser instead of accepting whatever row happened to be
        // current.
        if (items.isEmpty()) return 0;
        chooser->list->setCurrentItem(items[0]);
        return 1;
    });
}

// Fixture of the menu tests: it reads menus and enabled states as plain lists, so that one
// comparison covers texts, order and separators together.
class MainWindowMenus : public morvaneFixture {
protected:
    void TearDown() override
    {
        // The current database is static and outlives the window; left set, it would enable the
        // database commands at the start of the next test.
        mainWindow::databaseCurrent.clear();
        morvaneFixture::TearDown();
    }
    // Separators become "--" and the ampersands of the mnemonics stay in the texts, so a changed
    // access key fails the comparison too.
    static std::vector<std::string> texts(QMenu* menu)
    {
        std::vector<std::string> list;
        for (QAction* a : menu->actions()) list.push_back(a->isSeparator() ? "--" : a->text().toStdString());
        return list;
    }
    // The flags stand in the order open, tables, browse, structure, SQL, tree. The command that
    // connects to a server is not among them.
    std::vector<bool> databaseEnabled() const
    {
        return {window->dbOpenAct->isEnabled(), window->dbTablesAct->isEnabled(), window->dbBrowseAct->isEnabled(),
                window->dbStructureAct->isEnabled(), window->dbSqlAct->isEnabled(), window->dbTreeAct->isEnabled()};
    }
};

// Goes from no database, through a refused file, to an opened one, then triggers each command that
// needs a database. The order matters: the disabled states can be seen only before the first
// successful opening.
TEST_F(MainWindowMenus, theDatabaseMenuWorksOnTheOpenedFile)
{
    // The two rows are what the count in the SQL window below must find.
    sqliteFixture data("CREATE TABLE goods (id INTEGER PRIMARY KEY, code TEXT, name TEXT);"
                       "CREATE INDEX byCode ON goods (code);"
                       "INSERT INTO goods VALUES (1, 'A', 'Tea'), (2, 'B', 'Coffee');");
    window->show();
    shellTest::coutCapture quiet;
    EXPECT_EQ(texts(window->menuDatabase),
              std::vector<std::string>({"&Открыть базу…", "Подключиться к &серверу…", "--", "&Таблицы", "&Просмотр таблицы…",
                                        "&Структура таблицы…", "&Выполнить SQL…", "&Дерево базы"}));
    for (QAction* a : window->menuDatabase->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->statusTip().isEmpty()) << a->text().toStdString();
    }
    // Without a current database only the command that opens one is enabled.
    EXPECT_EQ(databaseEnabled(), std::vector<bool>({true, false, false, false, false, false}));
    { // a file that is no database: its box, nothing current
        const std::string text = programPut("text.db", "no database");
        scriptedRecorder recorder{localDialogScripted::name(w(text))};
        window->dbOpenAct->trigger();
        // The one scripted answer serves the file dialog, shown[0]; the error box follows as
        // shown[1].
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(databaseEnabled(), std::vector<bool>({true, false, false, false, false, false}));
    }
    {
        scriptedRecorder recorder{localDialogScripted::name(w(data.path))};
        window->dbOpenAct->trigger();
        // Exactly one dialog: a file that opens brings no box after the file dialog.
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindFileOpen);
    }
    EXPECT_EQ(databaseEnabled(), std::vector<bool>(6, true));
    EXPECT_EQ(u8(mainWindow::databaseCurrent), data.path);
    EXPECT_EQ(history().front(), std::make_pair(std::string("Database"), data.path));

    window->dbTablesAct->trigger();
    EXPECT_NE(qobject_cast<localDbManagerTableView*>(newestShown()), nullptr);
    {
        // The recorder has a block of its own, so its script covers this one trigger only.
        scriptedRecorder recorder{tablePick(QStringLiteral("goods"))};
        window->dbBrowseAct->trigger();
    }
    auto* grid = qobject_cast<localDbtBrowseWidget200123*>(newestShown());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(subWindows().back()->windowTitle(), QStringLiteral("Таблица goods"));
    EXPECT_FALSE(grid->size().isEmpty()); // the scroll area shrank a grid never sized to nothing
    {
        // Answers are used in the order of the dialogs: the chooser gets the table, the structure
        // dialog that follows is cancelled.
        scriptedRecorder recorder{tablePick(QStringLiteral("goods")), localDialogScripted::cancel()};
        window->dbStructureAct->trigger();
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindExec); // the structure dialog
    }
    window->dbSqlAct->trigger();
    auto* sql = qobject_cast<localDbSqlWindow*>(newestShown());
    ASSERT_NE(sql, nullptr);
    sql->editor->setPlainText(QStringLiteral("select count(*) from goods"));
    // Run depends on the active sub-window, so the SQL window is made active and the actions are
    // brought up to date before the enabled state is asserted.
    window->mdiArea->setActiveSubWindow(subWindows().back());
    window->activeActionsUpdate();
    ASSERT_TRUE(window->runAct->isEnabled());
    window->runAct->trigger();
    EXPECT_EQ(sql->resultModel->index(0, 0).data().toString(), QStringLiteral("2"));
    window->dbTreeAct->trigger();
    auto* tree = qobject_cast<localDbTree*>(newestShown());
    ASSERT_NE(tree, nullptr);
    // One top item with one child: the index byCode does not count as a second child beside the
    // table.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1); // goods
    // The history entry opens it again after another file was current.
    mainWindow::databaseCurrent.clear();
    EXPECT_TRUE(mainWindow::fileOpenByRegim(w(data.path), u"Database"));
    EXPECT_EQ(u8(mainWindow::databaseCurrent), data.path);
    // Answers the questions windows may ask on closing. It must be alive during
    // closeAllSubWindows, which runs here while the database fixture is still in scope.
    scriptedRecorder closing{localDialogScripted::button(localDialogSeam::answerDiscard)};
    window->mdiArea->closeAllSubWindows();
}

// Each Edit command enabled only when the focused widget can do it, and acting on it.
TEST_F(MainWindowMenus, theEditMenuFollowsTheFocusedWidget)
{
    window->show();
    // Qt reports a focus widget only in an active window, and the Edit menu goes by the focus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(texts(window->menuEdit),
              std::vector<std::string>({"&Отменить", "&Повторить", "--", "&Вырезать", "&Копировать", "Вст&авить",
                                        "&Удалить", "--", "Выделить &всё", "--", "&Найти…", "Перейти к &строке…"}));
    // Showing the menu is what refreshes its actions, so the signal comes first. The digits stand
    // for undo, redo, cut, copy, paste, delete, select all, find, go to line; "000100100" means
    // copy and select all only.
    auto enabled = [&] {
        emit window->menuEdit->aboutToShow();
        std::string flags;
        for (QAction* a : {window->undoAct, window->redoAct, window->cutAct, window->copyAct, window->pasteAct,
                           window->deleteAct, window->selectAllAct, window->findAct, window->gotoLineAct})
            flags += a->isEnabled() ? '1' : '0';
        return flags;
    };
    window->setFocus();
    // Emptied so that the paste digit does not depend on what the clipboard held before the test.
    QApplication::clipboard()->clear();
    EXPECT_EQ(enabled(), "000000000");
    window->newProgramAct->trigger();
    auto* editor = qobject_cast<localVclWidgetEditor*>(newestShown());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // An empty editor has nothing to undo, cut or paste; select all, find and go to line remain.
    EXPECT_EQ(enabled(), "000000111");
    editor->insertPlainText(QStringLiteral("abc"));
    editor->selectAll();
    // The insertion gives undo, the selection gives cut, copy and delete; paste stays 0 until
    // something is copied.
    EXPECT_EQ(enabled(), "101100111");
    window->copyAct->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(enabled(), "101110111");
    window->undoAct->trigger();
    EXPECT_EQ(editor->toPlainText(), QString());
    // Undo took the text and with it the selection: redo is on, cut, copy and delete are off, and
    // paste stays on from the clipboard.
    EXPECT_EQ(enabled(), "010010111");
    window->redoAct->trigger();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc"));
    // The read-only message panel: copy and select all only.
    localVCL::messagePanelGet()->setPlainText(QStringLiteral("line"));
    localVCL::messagePanelGet()->selectAll();
    localVCL::messagePanelGet()->setFocus();
    EXPECT_EQ(enabled(), "000100100");
    // The designer: its own undo stack, copy and paste of elements.
    window->newFormAct->trigger();
    auto* constructor = qobject_cast<localFormConstructor*>(newestShown());
    ASSERT_NE(constructor, nullptr);
    localFormLayoutDesigner* designer = constructor->designer;
    // Focus is given back before each reading, since the flags describe whichever widget has it.
    auto designerEnabled = [&] {
        designer->setFocus();
        return enabled();
    };
    // The clipboard still holds the text "abc", yet paste is 0: plain text is nothing the designer
    // can paste.
    EXPECT_EQ(designerEnabled(), "000000100");
    // The form's XML is kept at each stage, so that every undo can be compared with the exact
    // earlier state.
    const std::string empty = designer->formToXml();
    shellTest::coutCapture quiet;
    designer->mnemonicRun(QStringLiteral("NewLabel"), QPoint(10, 10));
    const std::string oneLabel = designer->formToXml();
    // Only undo is added: the new label is not selected, so cut, copy and delete stay off.
    EXPECT_EQ(designerEnabled(), "100000100");
    window->selectAllAct->trigger();
    EXPECT_EQ(designer->selectedWidgets.size(), 1u);
    EXPECT_EQ(designerEnabled(), "101101100");
    window->copyAct->trigger();
    EXPECT_EQ(designerEnabled(), "101111100");
    window->pasteAct->trigger();
    // Direct children only, so that widgets nested inside an element are not counted: the label
    // and its pasted copy make 2.
    EXPECT_EQ(designer->findChildren<localFormLayoutDesignerElementWidget*>(Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_TRUE(subWindows().back()->windowTitle().endsWith(QLatin1Char('*')));
    designer->setFocus();
    window->undoAct->trigger();
    EXPECT_EQ(designer->formToXml(), oneLabel);
    // One step is undone and one is left, so undo and redo are both on; nothing is selected any
    // more.
    EXPECT_EQ(designerEnabled(), "110010100");
    window->undoAct->trigger();
    EXPECT_EQ(designer->formToXml(), empty);
    // Undoing back to the start makes the form unmodified again, and the title loses its star.
    EXPECT_FALSE(designer->modifiedIs());
    EXPECT_EQ(designerEnabled(), "010010100");
    EXPECT_FALSE(subWindows().back()->windowTitle().endsWith(QLatin1Char('*')));
}

// "&New" opens an empty program, form and text; the Window menu lists the windows after
// its commands and activates the one chosen; the tool bar holds the file, run and database
// commands, Save and Run enabled as the active window allows.
TEST_F(MainWindowMenus, newWindowsListAndToolBar)
{
    window->show();
    // The second filling replaces the actions of the first, and New must still carry its submenu
    // afterwards.
    emit window->menuFile->aboutToShow(); // a filling makes the menu's actions anew
    emit window->menuFile->aboutToShow();
    ASSERT_EQ(window->newAct->menu(), window->menuNew);
    EXPECT_EQ(texts(window->menuNew), std::vector<std::string>({"Программа", "Форма", "Текст"}));
    EXPECT_EQ(window->newProgramAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    std::vector<std::string> tools;
    for (QAction* a : window->windowsToolBar->actions()) tools.push_back(a->text().toStdString());
    EXPECT_EQ(tools, std::vector<std::string>({"Открыть…", "Сохранить", "Выполнить", "Остановить программу",
                                               "&Открыть базу…", "&Таблицы", "&Просмотр таблицы…", "&Выполнить SQL…"}));
    EXPECT_FALSE(window->saveAct->isEnabled());
    EXPECT_FALSE(window->runAct->isEnabled());
    window->newProgramAct->trigger();
    window->newFormAct->trigger();
    window->newTextAct->trigger();
    const std::vector<QMdiSubWindow*> open = subWindows();
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("Новая программа"));
    EXPECT_EQ(open[1]->windowTitle(), QStringLiteral("Новая форма"));
    EXPECT_EQ(open[2]->windowTitle(), QStringLiteral("Новый текст"));
    // Each editor sits in a scroll area inside its sub-window, hence the two steps; the assertions
    // below catch a widget of another class.
    auto* program = qobject_cast<localVclWidgetEditor*>(static_cast<QScrollArea*>(open[0]->widget())->widget());
    auto* text = qobject_cast<localVclWidgetEditor*>(static_cast<QScrollArea*>(open[2]->widget())->widget());
    ASSERT_NE(program, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(program->highlighter->document(), program->document());
    // The text window has a highlighter too, but one attached to no document, so plain text is not
    // coloured.
    EXPECT_EQ(text->highlighter->document(), nullptr);
    EXPECT_FALSE(program->documentModified());
    // Activation alone must update Save and Run here; nothing calls activeActionsUpdate.
    window->mdiArea->setActiveSubWindow(open[0]);
    EXPECT_TRUE(window->saveAct->isEnabled());
    EXPECT_TRUE(window->runAct->isEnabled());
    program->insertPlainText(QStringLiteral("? 6*7;"));
    window->runAct->trigger();
    // Only the last line is compared, so earlier lines in the panel do not matter.
    EXPECT_EQ(panelLines().back(), "42");
    window->mdiArea->setActiveSubWindow(open[1]);
    EXPECT_TRUE(window->saveAct->isEnabled());
    EXPECT_FALSE(window->runAct->isEnabled());
    emit window->menuWindow->aboutToShow();
    std::vector<std::string> listed = texts(window->menuWindow);
    // 11 fixed entries, separators included, and the 3 windows; the windows therefore have the
    // indexes 11 to 13.
    ASSERT_EQ(listed.size(), 14u);
    // The program has a star because text was typed into it; the untouched form and text have
    // none.
    EXPECT_EQ(std::vector<std::string>(listed.end() - 3, listed.end()),
              std::vector<std::string>({"&1 Новая программа*", "&2 Новая форма", "&3 Новый текст"}));
    // Index 12 is the form, checked because it was made active above.
    QAction* second = window->menuWindow->actions()[12];
    EXPECT_TRUE(second->isChecked());
    window->menuWindow->actions()[13]->trigger();
    EXPECT_EQ(window->mdiArea->activeSubWindow(), open[2]);
}

} // namespace
