// MyThread: the step debugger's worker. It compiles a program with its own operator hook
// and runs it, reporting each operator and waiting in an event loop of its own before each
// statement until STEP. The object lives on the GUI thread; run() and the hook on the worker.
#pragma once
#include <QThread>
#include <atomic>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"

class localContextUTF8;
class localOperatorCompiled;
class localValueDescription;

class MyThread : public QThread {
    Q_OBJECT
public:
    // A worker (8 MB of stack) for the program in the context; sets "thisThread" there.
    // Make it on the GUI thread owning the engine token.
    MyThread(std::u16string programText, localContextUTF8* context);
    // Ends the run at its next pause (stop) and waits for the thread.
    ~MyThread() override;

    // Compiles the program into a tree kept until exit, with this hook on every node, and
    // runs it in the context; true when both succeed. Prints the failure's state.
    bool call(localReturnStateType& state, std::u16string programText, localContextUTF8* context);

    // The operator hook: reports the node (operChanged), waits before statements, then runs
    // the node. On a thread that runs no debugged program it only runs the node.
    static bool execute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                        std::vector<localValueDescription*>* arguments, localValueDescription*& result);

    // Ends the run at its next pause, quietly (from the GUI thread).
    void stop();
    // Waits for the thread to end, delivering the calls it hands to the GUI thread meanwhile;
    // false when it has not ended after the milliseconds.
    bool join(int milliseconds);
    // True while the worker waits for a step.
    bool waiting() const { return paused.load(); }

    std::u16string programText;
    localContextUTF8* context; // not owned

signals:
    void operChanged(const localOperatorCompiled* node);
    void toConsole(std::u16string* text);  // declared for the console; nothing emits it
    void toConsoleAsQString(QString text); // declared for the console; nothing emits it
    void toLoop();
    // The worker has given the engine up and waits for a step.
    void waitingStarted();

private slots:
    void fromConsole(std::u16string line);

protected:
    void run() override;

private:
    std::atomic<bool> stopAsked{false};
    std::atomic<bool> paused{false};

    // Waits in an event loop of the worker, the engine token given up, until toLoop or stop.
    void pause();
};
