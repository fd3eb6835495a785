// localProcess: the record of one TRACE run. It compiles a program file with its own
// execute hook, shows the text in a source window and reports every operator, holding
// the cursor on each statement for `delay` ms. Records live until exit. GUI thread.
#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"

class QPlainTextEdit;
class localContextUTF8;
class localOperatorCompiled;
class localValueDescription;

struct localProcess {
    struct operatorStackEntry {
        localContextUTF8* context = nullptr;
        const localOperatorCompiled* node = nullptr;
        std::uint32_t childNumber = 0; // 0: the node itself, n: its n-th sub-node
    };

    std::vector<operatorStackEntry> operatorStack;
    QPointer<QPlainTextEdit> editor;   // the source window's editor; null once it is closed
    std::int32_t delay = delayDefault; // ms held at each shown statement
    std::unique_ptr<localOperatorCompiled> root;
    localReturnStateType state = localReturnStateOk; // how the last trace ended

    // The delay of new records: 1000 ms (tests lower it).
    static std::int32_t delayDefault;

    localProcess(); // prints "process init [] "
    ~localProcess();
    localProcess(const localProcess&) = delete;
    localProcess& operator=(const localProcess&) = delete;

    // A new record kept by the process until exit.
    static localProcess* keptNew();

    // Reads the file named in arguments (UTF-8), shows it, compiles it and runs it in the
    // context, every operator reported through operShow. False, the reason printed and in
    // `state`, when there is no file name (37), the file cannot be read (23), it does not
    // compile or the run fails (QUIT: state 5, nothing printed).
    bool trace(std::u16string arguments, localContextUTF8* context);

    // The execute hook of every traced node: the record running on this thread shows the
    // node, then the node runs; without one (a function left behind) it just runs.
    static bool execute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                        std::vector<localValueDescription*>* arguments, localValueDescription*& result);

    // Prints the node's report line; for a statement (neither NONE nor a blank block)
    // also moves the cursor to it and waits `delay` ms without processing events.
    void operShow(const localOperatorCompiled* node);

    // Prints and shows the current operator of the stack; false when there is none.
    bool step();

    // A walker over a compiled tree that evaluates statements without assigning; the cursor
    // goes to position 30 first. True when the state stays 54.
    bool operatorExec(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                      std::vector<localValueDescription*>* arguments, localValueDescription*& result);

    // The record whose run is in progress on this thread, or null.
    static localProcess* runningGet();

    // A statement, where TRACE holds the cursor and DEBUG waits: neither an empty node nor a
    // block whose text is only tabs, line feeds and blanks.
    static bool statementIs(const localOperatorCompiled* node);
    // The source window of TRACE and DEBUG: a code editor without parent holding the program,
    // half the screen wide, in a window of its own on the right half of the screen, titled
    // with the file name as typed; the editor.
    static QPlainTextEdit* sourceWindowNew(const std::u16string& title, const std::u16string& program);

private:
    void cursorPlace(unsigned int position);
    void loopWalk(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                  std::vector<localValueDescription*>* arguments);
};

// The console's TRACE word: a new kept record traces the program named in arguments (the
// line after the word) in the console's context; the record, for the console to keep.
localProcess* traceWordRun(const std::u16string& arguments, localContextUTF8* context);
