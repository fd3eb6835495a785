// Tests of morvane's main-window base: the published area and panel, the message dock
// (output reopening it, closing clearing it, floating taking its size hint), the Window
// menu's application-wide shortcuts with the menus never opened, and the base's traces.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "base/localStd.h"
#include "startup/localProgramContext.h"
#include "support/morvaneTestSupport.h"

using namespace morvaneTest;

namespace {

class MdiMainWindow : public morvaneFixture {
protected:
    // The window shown and active, with a sub-window (as a form would be) that has the
    // focus. A text editor is no such sub-window: on this platform Ctrl+Shift+Z is its redo.
    QWidget* shownWithAFocusedSubWindow()
    {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* form = new QWidget();
        form->resize(200, 100);
        localVCL::showWidgetTitled(form, u"form", false);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, form);
        return focused;
    }

    std::vector<std::string> menuTexts(QMenu* menu)
    {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "--" : a->text().toStdString());
        return texts;
    }
};

} // namespace

TEST_F(MdiMainWindow, publishesItsAreaAndPanelAndHelp)
{
    EXPECT_EQ(localVCL::mdiAreaGet(), window->mdiArea);
    ASSERT_NE(localVCL::messagePanelGet(), nullptr);
    EXPECT_EQ(localVCL::messagePanelGet()->parentWidget(), window->dockWidgetMessage);
    EXPECT_TRUE(localVCL::messagePanelGet()->isReadOnly());
    EXPECT_EQ(window->dockWidgetMessage->allowedAreas(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->dockWidgetMessage->features(),
              QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                  QDockWidget::DockWidgetVerticalTitleBar);
    EXPECT_EQ(window->dockWidgetArea(window->dockWidgetMessage), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->windowsToolBar->windowTitle(), QStringLiteral("Окна"));
    EXPECT_EQ(window->toolBarArea(window->windowsToolBar), Qt::BottomToolBarArea);
    EXPECT_FALSE(window->windowsToolBar->isMovable());
    EXPECT_EQ(menuTexts(window->menuHelp), std::vector<std::string>({"Описание языка"}));
    EXPECT_EQ(menuTexts(window->menuWindow),
              std::vector<std::string>({"&Закрыть", "Закрыть &все", "--", "Закрыть окно сообщений", "--",
                                        "Расположить &плиткой", "Расположить &каскадом", "--", "&Следующее окно",
                                        "П&редыдущее окно", "--"}));
    // Window title and the constructor's trace lines are no panel lines.
    EXPECT_TRUE(panelLines().empty());
}

// A program's line lands in the panel and reopens the closed dock, whose panel then holds
// that line only; closing the dock clears the panel.
TEST_F(MdiMainWindow, outputLandsInThePanelAndReopensAClosedDock)
{
    window->show();
    const std::string program = programPut("p.prg", "? 'first';\n? 'second';\n");
    ASSERT_TRUE(mainWindow::fileOpenByRegim(w(program), u"TextExec"));
    EXPECT_EQ(panelLines(), std::vector<std::string>({"first", "second"}));
    window->dockWidgetMessage->close();
    EXPECT_FALSE(window->dockWidgetMessage->isVisible());
    EXPECT_TRUE(panelLines().empty());
    ASSERT_TRUE(mainWindow::fileOpenByRegim(w(program), u"TextExec"));
    EXPECT_TRUE(window->dockWidgetMessage->isVisible());
    EXPECT_EQ(panelLines(), std::vector<std::string>({"first", "second"}));
}

TEST_F(MdiMainWindow, aFloatedDockTakesItsSizeHint)
{
    window->resize(700, 500);
    window->show();
    QDockWidget* dock = window->dockWidgetMessage;
    ASSERT_GT(dock->width(), dock->sizeHint().width() + 50); // docked, it spans the window
    dock->setFloating(true);
    EXPECT_EQ(dock->size(), dock->sizeHint());
}

// Ctrl+F3 closes the active sub-window and Ctrl+Shift+Z the message dock, the menus never
// opened and the focus in a sub-window; again after the menus were filled anew.
TEST_F(MdiMainWindow, windowShortcutsWorkWithTheMenusNeverOpened)
{
    for (int round = 0; round < 2; ++round) {
        QWidget* focused = shownWithAFocusedSubWindow();
        ASSERT_EQ(subWindows().size(), 1u);
        QTest::keyClick(focused, Qt::Key_F3, Qt::ControlModifier);
        EXPECT_TRUE(subWindows().empty()) << round;
        std::cout << "line" << std::endl;
        ASSERT_TRUE(window->dockWidgetMessage->isVisible());
        focused = shownWithAFocusedSubWindow();
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(window->dockWidgetMessage->isVisible()) << round;
        EXPECT_EQ(subWindows().size(), 1u);
        window->mdiArea->closeAllSubWindows();
        emit window->menuWindow->aboutToShow();
        emit window->menuFile->aboutToShow();
    }
}

// The base's File/Open opens the test form beside the program through FORMOPEN; the base's
// New (morvane's is a submenu) and the uncalled members only trace.
TEST_F(MdiMainWindow, theBaseOpensTheTestFormAndNewOnlyTraces)
{
    formBuiltinsReplaced forms;
    window->localMdiMainWindow::menuFileActionOpenSlot();
    ASSERT_EQ(formCalls().size(), 1u);
    EXPECT_EQ(formCalls()[0].name, u"FORMOPEN");
    EXPECT_EQ(formCalls()[0].file, localStd::binaryPathAsStdWString() + u"/prgTest/forms/testMemory.xml");
    window->localMdiMainWindow::menuFileActionNewSlot();
    window->menuWindowUpdateSlot();
    EXPECT_EQ(panelLines(),
              std::vector<std::string>(
                  {"func: menuFileActionOpenSlot file: localMdiMainWindow line: N",
                   "func: menuFileActionNewSlot file: localMdiMainWindow line: N",
                   "func: menuWindowUpdateSlot file: localMdiMainWindow line: N"}));
    EXPECT_EQ(localMdiMainWindow::mdiSubWindowCurrent(), nullptr);
}
