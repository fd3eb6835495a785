// mainWindow: morvane's one window: its geometry kept in "properties.ini", files opened by
// mode (run a program, a form running or in the designer, a text in the editor) from the
// open dialog or the file history of the File menu, the language description in Help, and
// a close that asks only about unsaved work and saves the settings. GUI thread.
#pragma once
#include <QMetaObject>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "localMdiMainWindow.h"

class QSignalMapper;
class localUnsavedDocument;
class localValueList;

class mainWindow : public localMdiMainWindow {
    Q_OBJECT
public:
    // Takes geometry, maximized state and the last folder from "properties.ini"; writes
    // the "width: " and "height: " trace lines. A file that does not read is first kept as
    // "properties.ini.bad", which the panel says.
    mainWindow();
    ~mainWindow() override;

    QAction* langAct = nullptr;             // Help / "Описание языка"
    QAction* stopAct = nullptr;             // "Программа" / "Остановить программу", also on the tool bar
    QSignalMapper* signalMapper = nullptr; // mappedObject drives tmpSlotQObject
    // "&New": an empty program in the code editor, an empty form in a constructor window, an
    // empty text (no highlighting).
    QMenu* menuNew = nullptr;
    QAction* newProgramAct = nullptr;
    QAction* newFormAct = nullptr;
    QAction* newTextAct = nullptr;
    // Edit: acting on the focused widget, enabled only when it can.
    QAction* undoAct = nullptr;
    QAction* redoAct = nullptr;
    QAction* cutAct = nullptr;
    QAction* copyAct = nullptr;
    QAction* pasteAct = nullptr;
    QAction* deleteAct = nullptr; // the designer's selected elements
    QAction* selectAllAct = nullptr;
    QAction* findAct = nullptr;     // the code editor's find dialog
    QAction* gotoLineAct = nullptr; // the code editor's go to line
    // "База данных": open a SQLite file or connect to a server, then the windows over it
    // (enabled once one is open).
    QMenu* menuDatabase = nullptr;
    QAction* dbOpenAct = nullptr;
    QAction* dbConnectAct = nullptr;
    QAction* dbTablesAct = nullptr;
    QAction* dbBrowseAct = nullptr;
    QAction* dbStructureAct = nullptr;
    QAction* dbSqlAct = nullptr;
    QAction* dbTreeAct = nullptr;
    // The SQLite file or server text of the database commands; empty until one was opened.
    static std::u16string databaseCurrent;
    // "dbMain" opened on the file (never created) or the server (with password when not
    // empty, else the one of localDb.ini or libpq's), which becomes the current database;
    // false after the layer's box when it does not open, the current one left as it was.
    static bool databaseOpen(const std::u16string& source, const QString& password = QString());
    // On the tool bar: the active window's document saved, the active editor's text run.
    QAction* saveAct = nullptr;
    QAction* runAct = nullptr;

    // The settings file: the program folder's "properties.ini" (tests point it elsewhere).
    static std::u16string iniFileName;

    // The history entries kept in the file and shown in the File menu, at most.
    static constexpr unsigned historyLimit = 30;

    // New, Open, separator, the two test commands for developers (one through the signal
    // mapper), separator, the history (newest first, as the window holds it), separator,
    // separatorAct, Exit.
    void menuFileFill() override;
    // Opens the file in the regim's mode: "TextExec" runs the program, "FormOpen" and
    // "FormEdit" open the form, "TextEdit" the editor, "Database" the current database (a
    // file, or a server text, which is not looked for as a file). False for a missing file
    // (after its box), a failed run or open, or another regim.
    static bool fileOpenByRegim(const std::u16string& file, const std::u16string& regim);
    // A new list (the caller's) of the stored history: regim as presentation, file name as
    // string value, newest first, each (regim, file) once, at most historyLimit entries;
    // empty when the settings hold none.
    static localValueList* fileHistoryGet();
    // Puts (file, regim) at the top of the stored history, once, the oldest entries past
    // historyLimit dropped, with the file's folder as the last folder; saves the settings
    // and holds the history for the menu.
    void fileHistoryAdd(const std::u16string& file, const std::u16string& regim);
    // Replaces "properties.ini" with the list's typed JSON (the caller keeps the list); a
    // failure shows the save box and appends the "NOT SAVED" log line.
    static void iniFileSaveAsValueList(localValueList* list);
    // The guarded document of the current sub-window (a code editor, a constructor window), or null.
    localUnsavedDocument* activeDocumentGet() const;
    // Offers the recovery copies left by an earlier run that ended with changes unsaved; a
    // copy taken back opens as a modified editor or constructor window.
    void recoveryOffer();

public slots:
    void trySlot(); // does nothing
    // The open dialog: the filter chosen gives the mode; a successful open joins the history.
    void menuFileActionOpenSlot() override;
    void menuFile_UpdateSlot(); // the File menu filled anew from the held history
    void menuHelpActionLangSlot(); // runs the help program
    void tmpSlot(QWidget* widget); // a trace line naming the widget's class
    // A history action: opens its file in its regim and moves it to the top.
    void tmpSlotQObject(QObject* object);
    // The Edit commands enabled as the focused widget allows.
    void editActionsUpdate();
    void activeSaveSlot();
    void activeRunSlot();
    void activeActionsUpdate(); // Save and Run enabled as the current sub-window allows
    void databaseOpenSlot();    // the file dialog; an opened database joins the history
    // The connection dialog filled from text (or the current server); a server it opens
    // becomes current and joins the history.
    void databaseConnectSlot(const QString& text = QString());
    void databaseActionsUpdate();
    // The list of open windows after the window commands (the active one checked).
    void menuWindowFill() override;

protected:
    // Asks about each window holding unsaved changes (Cancel keeps everything open), then
    // saves the geometry (only the maximized flag when maximized) and closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void geometryRestore();
    void stopActionsAdd();
    void historyActionsInsert();
    void historyHold(localValueList* history);
    void newMenuMake();
    void editMenuFill();
    void editTargetWatch();
    void toolBarFill();
    void databaseMenuMake();
    static bool databaseReady();
    // The password typed for the current server: kept in memory only, to reopen "dbMain" on it.
    static QString databasePassword;
    static std::u16string tableChoose(); // empty when none was chosen
    std::vector<QMetaObject::Connection> editConnections; // the focused widget's signals watched

    // (regim, file) pairs, newest first: what the File menu shows, read once at start and
    // kept by every open, so that a menu opening never reads the file.
    std::vector<std::pair<std::u16string, std::u16string>> historyHeld;
};
