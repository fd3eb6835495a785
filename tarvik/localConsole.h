// localConsole: tarvik's console window: an output pane fed by standard output (COUT) over
// a line that runs what is typed: the step debugger's DEBUG and STEP, else one statement in
// the global context. GUI thread.
#pragma once
#include <QPointer>
#include <QWidget>
#include <string>

#include "widgets/editor/localVclWidgetEditor.h"

class QLineEdit;
class QPlainTextEdit;
class MyThread;
class localContextUTF8;
class localCoutBuffer;
class localOperatorCompiled;

class localConsole : public QWidget {
    Q_OBJECT
public:
    localConsole(); // makes the console's context, the first and so the global one
    // Ends a debug run at its next pause and joins its thread.
    ~localConsole() override;

    // Builds the console, routes standard output into it, prints the banner and shows it.
    static void startUp(localCoutBuffer* buffer);

    // The dispatcher of typed lines; entered busy, leaves the busy state unless a debug
    // run goes on until its next pause.
    void cmdExec(QString command);
    // The busy prompt ("Wait!!!", typed lines ignored) or back to the normal one.
    void promptModeSet(bool busyNow);
    // DEBUG file (localConsoleDebug.cpp): the program in a worker and its source window.
    void commandDebug(std::u16string arguments);

    // What tests read.
    localContextUTF8* contextGet() const { return context; }
    bool busyGet() const { return busy; }
    MyThread* debugThreadGet() const { return debugThread; }
    localVclWidgetEditor* debugEditorGet() const { return debugEditor; }
    QLineEdit* lineGet() const { return line; }
    QPlainTextEdit* outputGet() const { return output; }

signals:
    // STEP's command for the step debugger's thread.
    void commandToThread(std::u16string command);

public slots:
    void COUT(const QString& line);
    void fromThread(std::u16string* text);
    void fromThreadAsQString(QString text);
    void operChangedSlot(const localOperatorCompiled* node);

private slots:
    void lineRun();
    void debugWaits(); // the worker waits for a step, or has ended

private:
    QPlainTextEdit* output;
    QLineEdit* line;
    localContextUTF8* context;
    bool busy = false;
    MyThread* debugThread = nullptr;            // the last DEBUG's worker, owned
    QPointer<localVclWidgetEditor> debugEditor; // its source window, watched
    unsigned debugRunsStarted = 0;

    void commandStep(const std::u16string& command);
    void statementRun(const std::u16string& command);
    // Whether a debug run has not ended yet.
    bool debugRunning() const;
    // Stops the last run, joins its thread and deletes it; false (thread kept) when it
    // does not end in time.
    bool debugThreadEnd();
};
