// localConsole: tarvik's console window, a plain-text editor that behaves as a terminal:
// output lines above, the prompt line with the typed input last; command words, history,
// function keys and the window settings. Lives on the GUI thread.
#pragma once
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <string>

#include "localConsoleTrace.h"

class MyThread;
class coutBufferClass;
class localContextUTF8;
class localCoutBuffer;
class localOperatorCompiled;
class localValueList;
struct localProcess;
class QMimeData;

class localConsole : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit localConsole(QWidget* parent = nullptr); // makes the console's own context
    ~localConsole() override;

    // Builds the console, routes standard output into it, prints the banner, switches to
    // the program folder's "prgTest" when started from the program folder, and shows it.
    static void startUp(localCoutBuffer* buffer);
    // Start-up's folder switch: when the working directory is the program folder and its
    // "prgTest" can be entered, enters it and prints "CWD is set to  " and the path.
    static void workingDirectoryAdjust();
    // Moves the window to (x, y) when its frame lies there inside the screens; else onto
    // the screen it overlaps most, shrunk to that screen's available area when larger.
    static void windowPlace(QWidget* window, int x, int y);

    // The dispatcher of typed lines and function-key commands (cmdExec.cpp); always
    // entered busy, always leaves the busy state.
    void cmdExec(QString command);

    // Output and prompt lines.
    void messageOut(QString text);                        // ends the busy state, a gray line, a fresh prompt
    void outputAppend(QString text);                      // a gray line below the cursor's
    void promptInsert(bool newLine, std::u16string text); // a green line: text, or the prompt when empty
    void promptModeSet(bool busyNow);                     // the busy prompt, or back to the normal one
    void scrollToEnd();

    // History and settings.
    void historyLoad();
    void historyBack();
    void historyForward();
    void commandFromCurrentLine();
    void initFromFile();
    void settingsSave(); // what a focus loss writes to iniFileName

    // The command procedures (localConsoleCommands.cpp).
    void commandHelpAsPrg();
    void commandCleaMemo(std::u16string pattern);
    void memoryDisplay(std::u16string pattern);
    void classDisplay(std::u16string text);
    bool tryExample();
    void commandLoadClas(std::u16string name);
    // E111…DIT COMMAND [UTF8 | CP1251 | CP866] file, read from the position in the line;
    // false when it ended the command with a message (the syntax error).
    bool commandEdit(const std::u16string& word, const std::u16string& line, unsigned position);
    void commandDebug(std::u16string arguments);
    void commandTrace(std::u16string arguments);

    // What tests and start-up read.
    localContextUTF8* contextGet() const { return context; }
    localProcess* traceProcessGet() const { return traceProcess; }
    bool busyGet() const { return busy; }
    const QList<QString>& historyGet() const { return history; }
    int historyIndexGet() const { return historyIndex; }
    const std::u16string& historyFileNameGet() const { return historyFileName; }
    const std::u16string& iniFileNameGet() const { return iniFileName; }
    int promptLengthGet() const { return promptLength; }
    const std::u16string& fKeyCommandGet(int number) const { return fKeyCommands.at(number - 1); }
    MyThread* debugThreadGet() const { return debugThread; }
    QPlainTextEdit* debugEditorGet() const { return debugEditor; }

signals:
    // STEP's command for the step debugger's thread.
    void commandToThread(std::u16string command);

public slots:
    void COUT(QString text); // one line of standard output, inserted above the input line
    void fromThread(std::u16string* text);
    void fromThreadAsQString(QString text);
    void operChangedSlot(const localOperatorCompiled* node);

private slots:
    void debugWaits(); // the worker waits for a step or has ended: the command is over

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::unique_ptr<coutBufferClass> coutBuffer;
    QPointer<QPlainTextEdit> debugEditor; // the source window of the last DEBUG, watched
    MyThread* debugThread = nullptr;      // the worker of the last DEBUG, owned
    unsigned debugRunsStarted = 0;
    localProcess* traceProcess = nullptr; // the record of the last TRACE (all are kept to the end)
    std::u16string iniFileName;
    localContextUTF8* context;
    bool busy = false;
    QList<QString> history;
    int historyIndex = 0;
    std::u16string historyFileName;
    int promptLength = 0;
    QString prompt;
    QString normalPrompt;
    QString busyPrompt;
    std::array<std::u16string, 12> fKeyCommands;
    std::u16string altF1Command;
    std::u16string ctrlF1Command;
    std::u16string shiftF1Command;

    void lineUnderCursorRemove(); // empties the cursor's whole block, which stays
    void commandRunBusy(const QString& command);
    void stopCommand(); // Ctrl+Break, Ctrl+Pause, Esc at the busy prompt
    void functionKeyCommandRun(const std::u16string& command);
    bool functionKeyHandled(QKeyEvent* event);
    bool editKeyHandled(QKeyEvent* event);
    void historyLineShow(const QString& entry);
    void historyFileAppend(const QString& command);
    // Appends the bytes to the file, made when missing; anything but a regular file is left
    // alone. A failed write is not reported.
    static void regularFileAppend(const std::u16string& fileName, const std::string& bytes);
    // A number of "localConsole.ini": the element's number truncated towards zero when it
    // lies in [low, high], else fallback.
    static int storedNumber(localValueList* list, const char16_t* presentation, int low, int high, int fallback);
    void fKeyCommandsFill();
    void expressionPrint(const std::u16string& command); // "# " expression
    void syntaxErrorShow(const std::u16string& word);
    void statementRun(const std::u16string& command);
    // STEP: true when a waiting worker was let go (the console stays busy until it waits again).
    bool commandStep(const std::u16string& command);
    bool debugRunning() const; // a debug run has not ended yet
    // Stops the last run at its next pause, joins its thread and deletes it; false (the
    // thread left running) when it does not end in time.
    bool debugThreadEnd();
};
