// localMdiMainWindow: morvane's main-window base: the MDI area in which every window the
// library shows opens, the message panel docked at the bottom and fed by standard output
// (COUT), the "Окна" tool bar, the menus File, Edit, Window and Help with the MDI window
// commands; mainWindow fills the rest. GUI thread.
#pragma once
#include <string>

#include "widgets/localMainWindow.h"

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

class localMdiMainWindow : public localMainWindow {
    Q_OBJECT
public:
    // Publishes the MDI area in "localMdiArea" and the panel in "localMessagePanel"; fills
    // the File and Window menus, so their shortcuts work before either menu is opened.
    localMdiMainWindow();
    // The dock and the panel stop calling the window, which their own teardown would do.
    ~localMdiMainWindow() override;

    QMenu* menuFile = nullptr;
    QAction* newAct = nullptr;
    QAction* openAct = nullptr;
    QAction* separatorAct = nullptr; // before Exit: subclasses insert their entries before it
    QAction* exitAct = nullptr;
    QMenu* menuEdit = nullptr; // filled by mainWindow
    QMenu* menuWindow = nullptr;
    QAction* closeAct = nullptr;
    QAction* closeAllAct = nullptr;
    QAction* tileAct = nullptr;
    QAction* cascadeAct = nullptr;
    QAction* nextAct = nullptr;
    QAction* previousAct = nullptr;
    QMenu* menuHelp = nullptr;
    std::u16string fileLastFolder; // where the next File/Open dialog starts
    QMdiArea* mdiArea = nullptr;
    QToolBar* windowsToolBar = nullptr; // "Окна": filled by mainWindow
    QDockWidget* dockWidgetMessage = nullptr;

    // Fill the menu anew: the previous filling's actions are deleted.
    virtual void menuFileFill();
    virtual void menuWindowFill();

    // Writes its trace line; nothing calls it.
    void menuWindowUpdateSlot();
    // The active sub-window of the published MDI area, or null; nothing calls it.
    static QMdiSubWindow* mdiSubWindowCurrent();

public slots:
    // One line of standard output: a new paragraph of the panel, scrolled into view.
    void COUT(QString line);
    // Floated, the dock takes its size hint.
    void dockWidgetMessageRestoreSizeSlot(bool floating);
    // A panel holding text shows its dock.
    void dockWidgetMessageTextChangedSlot();
    // A hidden dock clears the panel.
    void dockWidgetMessageVisibilityChangedSlot(bool visible);
    // Opens the test form "prgTest/forms/testMemory.xml" beside the program.
    virtual void menuFileActionOpenSlot();
    void menuFileActionNewSlot(); // a trace line only
    virtual void menuWindow_UpdateSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // passes every event on

    // Deletes the actions of the menu's last filling (those parented to the window).
    void menuActionsDrop(QMenu* menu);
};

// "func: F file: FILE line: L": morvane's trace lines, alone or after a blank.
std::string morvaneTrace(const char* func, int line, const char* file);
