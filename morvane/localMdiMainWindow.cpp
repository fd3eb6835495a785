// localMdiMainWindow: the window's parts (MDI area, message dock, "Окна" tool bar,
// menus), the panel's slots and the base's File/Open.
#include "localMdiMainWindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariant>
#include <iostream>

#include "base/localStd.h"
#include "formBuiltinRun.h"
#include "startup/localProgramContext.h"
#include "widgets/localVCL.h"

namespace {

// Turns a pointer into a plain number that a dynamic property can hold. The number carries neither
// type nor ownership, so a reader must cast it back to the type that was stored.
QVariant addressOf(const void* p) { return QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(p))); }

// The read-only panel without wrapping, published in "localMessagePanel".
QTextEdit* messagePanelMake()
{
    QTextEdit* panel = new QTextEdit();
    qApp->setProperty("localMessagePanel", addressOf(panel));
    panel->setReadOnly(true);
    panel->setWordWrapMode(QTextOption::NoWrap);
    return panel;
}

} // namespace

std::string morvaneTrace(const char* func, int line, const char* file)
{
    // The leading std::string makes each following + a string concatenation; two bare char
    // pointers could not be added. For "f", 12 and "m" the result is "func: f file: m line: 12".
    return std::string("func: ") + func + " file: " + file + " line: " + std::to_string(line);
}

// The order matters: the MDI area and the dock must exist before the Window menu is filled,
// because its actions are connected to both. The central widget starts empty and receives the
// layout near the end, which is when the MDI area gets its parent.
localMdiMainWindow::localMdiMainWindow()
{
    fileLastFolder = localStd::binaryPathAsStdWString();
    setCentralWidget(new QWidget());
    mdiArea = new QMdiArea();
    qApp->setProperty("localMdiArea", addressOf(mdiArea));
    QVBoxLayout* layout = new QVBoxLayout();
    layout->addWidget(mdiArea);
    QTextEdit* panel = messagePanelMake();
    dockWidgetMessage = new QDockWidget(this);
    dockWidgetMessage->setWidget(panel);
    dockWidgetMessage->setAllowedAreas(Qt::BottomDockWidgetArea);
    dockWidgetMessage->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                   QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetVerticalTitleBar);
    connect(dockWidgetMessage, &QDockWidget::topLevelChanged, this,
            &localMdiMainWindow::dockWidgetMessageRestoreSizeSlot);
    connect(dockWidgetMessage, &QDockWidget::visibilityChanged, this,
            &localMdiMainWindow::dockWidgetMessageVisibilityChangedSlot);
    connect(panel, &QTextEdit::textChanged, this, &localMdiMainWindow::dockWidgetMessageTextChangedSlot);
    addDockWidget(Qt::BottomDockWidgetArea, dockWidgetMessage);
    windowsToolBar = addToolBar(tr("Окна"));
    windowsToolBar->setVisible(true);
    windowsToolBar->setMovable(false);
    // The bar is already in the window at the default top area; adding it a second time moves it
    // to the bottom and makes no second bar.
    addToolBar(Qt::BottomToolBarArea, windowsToolBar);
    menuFile = menuBar()->addMenu(tr("&Файл"));
    // While this constructor runs, the object is not yet a subclass, so only this class's filling
    // can run, as the qualified name says. mainWindow fills the menu again in its own constructor,
    // which first drops these actions.
    localMdiMainWindow::menuFileFill();
    menuEdit = menuBar()->addMenu(tr("П&равка"));
    menuWindow = menuBar()->addMenu(tr("&Окно"));
    localMdiMainWindow::menuWindowFill();
    connect(menuWindow, &QMenu::aboutToShow, this, &localMdiMainWindow::menuWindow_UpdateSlot);
    menuHelp = menuBar()->addMenu(tr("&Справка"));
    centralWidget()->setLayout(layout);
    installEventFilter(this);
}

localMdiMainWindow::~localMdiMainWindow()
{
    // The dock and its panel are children, destroyed by a base destructor after this body has
    // ended. Hiding or clearing them then would reach slots of an object whose own part is gone.
    dockWidgetMessage->disconnect(this);
    dockWidgetMessage->widget()->disconnect(this);
}

void localMdiMainWindow::menuActionsDrop(QMenu* menu)
{
    // The window's actions are gathered before the menu is emptied, since afterwards the menu no
    // longer lists them. clear() leaves them alive because the window is their parent, so without
    // the deletion every refill would leave another set behind. After the base's File filling, for
    // example, New, Open and Exit are gathered and the separator goes with clear().
    QList<QAction*> owned;
    for (QAction* action : menu->actions())
        if (action->parent() == this) owned.append(action);
    menu->clear(); // deletes the separators, which the menu owns
    qDeleteAll(owned);
}

void localMdiMainWindow::menuFileFill()
{
    menuActionsDrop(menuFile);
    newAct = new QAction(tr("&Создать"), this);
    newAct->setStatusTip(tr("Создать программу, форму или текст"));
    connect(newAct, &QAction::triggered, this, &localMdiMainWindow::menuFileActionNewSlot);
    menuFile->addAction(newAct);
    openAct = new QAction(tr("&Открыть"), this);
    openAct->setStatusTip(tr("Открыть программу, форму или текст"));
    openAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    openAct->setShortcutContext(Qt::ApplicationShortcut);
    connect(openAct, &QAction::triggered, this, &localMdiMainWindow::menuFileActionOpenSlot);
    menuFile->addAction(openAct);
    // The menu owns this separator, so each refill deletes it and stores a new one; a pointer kept
    // from an earlier filling is no longer valid.
    separatorAct = menuFile->addSeparator();
    exitAct = new QAction(tr("В&ыход"), this);
    exitAct->setStatusTip(tr("Выйти из программы"));
    exitAct->setShortcut(QKeySequence::Quit);
    // Exit closes the windows instead of ending the event loop, so a closeEvent can still refuse,
    // as mainWindow's does when the question about unsaved work is not agreed to.
    connect(exitAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    menuFile->addAction(exitAct);
}

namespace {

// A Window-menu action calling the slot; an application-wide shortcut when one is given.
template <typename Receiver, typename Slot>
QAction* windowAction(QWidget* window, QMenu* menu, const QString& text, const QString& tip, Receiver* receiver,
                      Slot slot, const QKeySequence& shortcut = QKeySequence())
{
    // The window must be the parent: menuActionsDrop recognises by it what to delete at the next
    // filling.
    QAction* action = new QAction(text, window);
    action->setStatusTip(tip);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    QObject::connect(action, &QAction::triggered, receiver, slot);
    menu->addAction(action);
    return action;
}

} // namespace

void localMdiMainWindow::menuWindowFill()
{
    menuActionsDrop(menuWindow);
    QMenu* m = menuWindow;
    closeAct = windowAction(this, m, tr("&Закрыть"), tr("Закрыть активное окно"), mdiArea,
                            &QMdiArea::closeActiveSubWindow, QKeySequence(Qt::CTRL | Qt::Key_F3));
    closeAllAct =
        windowAction(this, m, tr("Закрыть &все"), tr("Закрыть все окна"), mdiArea, &QMdiArea::closeAllSubWindows);
    m->addSeparator();
    // Closing hides the dock, and through the visibility slot that also empties the panel.
    windowAction(this, m, tr("Закрыть окно сообщений"), tr("Закрыть окно сообщений"), dockWidgetMessage,
                 &QDockWidget::close, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m->addSeparator();
    tileAct = windowAction(this, m, tr("Расположить &плиткой"), tr("Расположить окна плиткой"), mdiArea, &QMdiArea::tileSubWindows);
    cascadeAct =
        windowAction(this, m, tr("Расположить &каскадом"), tr("Расположить окна каскадом"), mdiArea, &QMdiArea::cascadeSubWindows);
    m->addSeparator();
    nextAct = windowAction(this, m, tr("&Следующее окно"), tr("Перейти к следующему окну"), mdiArea,
                           &QMdiArea::activateNextSubWindow);
    previousAct = windowAction(this, m, tr("П&редыдущее окно"), tr("Перейти к предыдущему окну"), mdiArea,
                               &QMdiArea::activatePreviousSubWindow);
    // Ends the fixed commands; mainWindow's override calls this filling first and then appends one
    // entry for each sub-window below this line.
    m->addSeparator();
}

void localMdiMainWindow::COUT(QString line)
{
    QTextEdit* panel = localVCL::messagePanelGet();
    panel->append(line);
    // Scrolling comes after the append because the new paragraph can raise the maximum. The append
    // also fires textChanged, which brings a hidden dock back.
    panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum());
}

void localMdiMainWindow::dockWidgetMessageRestoreSizeSlot(bool floating)
{
    // The panel's parent is the dock itself. When it is docked again nothing is done, as the main
    // window's layout decides its size.
    if (floating) localVCL::messagePanelGet()->parentWidget()->adjustSize();
}

void localMdiMainWindow::dockWidgetMessageTextChangedSlot()
{
    // The test for text is what lets the dock stay closed: hiding it clears the panel, the
    // clearing fires textChanged again, and without the test this slot would show the dock at
    // once.
    if (!localVCL::messagePanelGet()->toPlainText().isEmpty()) dockWidgetMessage->setVisible(true);
}

void localMdiMainWindow::dockWidgetMessageVisibilityChangedSlot(bool visible)
{
    if (!visible) localVCL::messagePanelGet()->clear();
}

void localMdiMainWindow::menuFileActionNewSlot()
{
    std::cout << morvaneTrace("menuFileActionNewSlot", __LINE__, "localMdiMainWindow") << std::endl;
}

// The form is named as an argument, not inside statement text.
void localMdiMainWindow::menuFileActionOpenSlot()
{
    std::cout << morvaneTrace("menuFileActionOpenSlot", __LINE__, "localMdiMainWindow") << std::endl;
    // The path is fixed and no dialog appears. The returned flag is ignored, since formBuiltinRun
    // has already written the failure line; mainWindow overrides this slot with the real open
    // dialog.
    formBuiltinRun(u"FORMOPEN", localStd::runtimeFolderGet() + u"/prgTest/forms/testMemory.xml", programContextGet());
}

// The call is virtual, so opening the menu runs the subclass's filling, with the list of windows
// as it is at that moment.
void localMdiMainWindow::menuWindow_UpdateSlot() { menuWindowFill(); }

void localMdiMainWindow::menuWindowUpdateSlot()
{
    std::cout << morvaneTrace("menuWindowUpdateSlot", __LINE__, "localMdiMainWindow") << std::endl;
}

QMdiSubWindow* localMdiMainWindow::mdiSubWindowCurrent()
{
    QMdiArea* area = localVCL::mdiAreaGet();
    // currentSubWindow keeps its answer while the application is in the background, when
    // activeSubWindow may give null.
    return area != nullptr ? area->currentSubWindow() : nullptr;
}

// The base answers false, so the event goes on to its normal handling. The window filters itself,
// and answering true here would swallow its own events.
bool localMdiMainWindow::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }
