// mainWindow: morvane's one window: its geometry kept in "properties.ini", files opened by
// mode (run a program, a form running or in the designer, a text in the editor) from the
// open dialog or the file history of the File menu, the language description in Help, and
// a close that saves the settings without asking. GUI thread.
#pragma once
#include <string>

#include "localMdiMainWindow.h"

class QSignalMapper;
class localValueList;

class mainWindow : public localMdiMainWindow {
    Q_OBJECT
public:
    // Takes geometry, maximized state and the last folder from "properties.ini"; writes
    // the "width: " and "height: " trace lines.
    mainWindow();
    ~mainWindow() override;

    QAction* langAct = nullptr;             // Help / "Описание языка"
    QAction* stopAct = nullptr;             // "Программа" / "Остановить программу", also on the tool bar
    QSignalMapper* signalMapper = nullptr; // mappedObject drives tmpSlotQObject

    // The settings file: the program folder's "properties.ini" (tests point it elsewhere).
    static std::u16string iniFileName;

    // "&New", "&Open", separator, "&trtAct", "&tryMappedAct", separator, the history
    // (newest first), separator, separatorAct, "E&xit".
    void menuFileFill() override;
    // Opens the file in the regim's mode: "TextExec" runs the program, "FormOpen" and
    // "FormEdit" open the form, "TextEdit" the editor. False for a missing file (after its
    // box), a failed run or open, or another regim.
    static bool fileOpenByRegim(const std::u16string& file, const std::u16string& regim);
    // A new list (the caller's) of the stored history: regim as presentation, file name as
    // string value; empty when the settings hold none.
    static localValueList* fileHistoryGet();
    // Puts (file, regim) at the top of the history, once, with the file's folder as the last
    // folder, and saves the settings.
    void fileHistoryAdd(const std::u16string& file, const std::u16string& regim);
    // Replaces "properties.ini" with the list's typed JSON (the caller keeps the list); a
    // failure shows the save box and appends the "NOT SAVED" log line.
    static void iniFileSaveAsValueList(localValueList* list);

public slots:
    void trySlot(); // does nothing
    // The open dialog: the filter chosen gives the mode; a successful open joins the history.
    void menuFileActionOpenSlot() override;
    void menuFile_UpdateSlot(); // the File menu filled anew, its history read again
    void menuHelpActionLangSlot(); // runs the help program
    void tmpSlot(QWidget* widget); // a trace line naming the widget's class
    // A history action: opens its file in its regim and moves it to the top.
    void tmpSlotQObject(QObject* object);

protected:
    // Saves the geometry (only the maximized flag when maximized) and closes, asking nothing.
    void closeEvent(QCloseEvent* event) override;

private:
    void geometryRestore();
    void stopActionsAdd();
    void historyActionsInsert();
};
