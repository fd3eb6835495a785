// localProcess: TRACE's record: reading, showing, compiling and running a program with
// the tracing hook, the report of each operator and the walker that nothing calls.
#include "localProcess.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "localConsoleTrace.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVCL.h"

namespace {

// The record whose trace runs on this thread; the hook shows nodes only for it.
thread_local localProcess* running = nullptr;

// Sets the running record for the length of a run, then puts the earlier one back.
class runningScope {
public:
    // Keeping the earlier record lets traces nest: when a traced program starts another trace, the
    // hook reports to the inner record until that run ends, then the destructor hands reporting
    // back to the outer one, also on an early exit.
    explicit runningScope(localProcess* process) : earlier(running) { running = process; }
    ~runningScope() { running = earlier; }
    runningScope(const runningScope&) = delete;
    runningScope& operator=(const runningScope&) = delete;

private:
    localProcess* earlier;
};

// The walker's tail "operatorExec file: localConsole line: L", written after its texts.
std::string walkerTail(int line) { return "operatorExec file: localConsole line: " + std::to_string(line); }

std::string u8text(const std::u16string& text) { return localString::wstringToStdStringMultibyte(text); }

std::string stateText(localReturnStateType state) { return u8text(localString::returnStateAsString(state)); }

// Takes the pointer by reference so that it is null after the link is given back. A second call on
// the same variable then does nothing, which operatorExec relies on: its IF case releases a
// condition's value and the common tail releases again.
void valueRelease(localValueDescription*& value)
{
    if (value) value->linkCounterDec();
    value = nullptr;
}

// The node's expression followed by ";" evaluated in the context into a fresh value.
bool expressionEvaluate(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                        localValueDescription*& value)
{
    const std::u16string text = node->expression + u";";
    unsigned int position = 0;
    return localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, text, position, value, context, false);
}

// Runs the node through its own hook; its result is dropped.
bool hookRun(localReturnStateType& state, const localOperatorCompiled& node, localContextUTF8* context,
             std::vector<localValueDescription*>* arguments)
{
    // The result is released on failure too, since a node can leave a value behind before it
    // fails.
    localValueDescription* result = nullptr;
    const bool ok = node.executeFunction(state, context, &node, arguments, result);
    valueRelease(result);
    return ok;
}

} // namespace

// Read by the initializer of delay when a record is constructed, so a change here leaves the
// records that already exist as they are.
std::int32_t localProcess::delayDefault = 1000;

localProcess::localProcess()
{
    std::cout << "process init [] " << localConsoleTrace("localProcess", __LINE__) << std::endl;
}

// Defined here and not in the header because the unique_ptr member needs the complete
// localOperatorCompiled to delete the tree, and the header only declares that class.
localProcess::~localProcess() = default;

localProcess* localProcess::keptNew()
{
    localProcess* process = new localProcess();
    // The keeper is handed an untyped pointer, so the function given with it casts back to
    // localProcess; without the cast the destructor, and with it the release of the tree, would
    // not run.
    localClassDeclaration::keepObjectForProcess(process, [](void* kept) { delete static_cast<localProcess*>(kept); });
    return process;
}

localProcess* localProcess::runningGet() { return running; }

// Reads the file, shows it, compiles it and runs it, as the header says.
bool localProcess::trace(std::u16string arguments, localContextUTF8* context)
{
    operatorStack.clear(); // it names the tree of an earlier trace, which goes now
    root.reset();
    unsigned int position = 0;
    localInterpretatorUTF8::scanStringSkipVoidChars(arguments, position);
    // Reset before the name is scanned, because a record can be traced again and a state left by
    // the earlier run would be taken for a failure of this one.
    state = localReturnStateOk;
    const std::u16string fileName = localInterpretatorUTF8::scanStringGetFilenameToken(state, arguments, position);
    std::u16string program;
    if (fileName.empty()) {
        // An empty name is an error even when the scanner reported none; otherwise the state check
        // below would pass and an empty program would be shown and compiled.
        if (state == localReturnStateOk) state = localReturnStateSyntax;
    } else {
        localString::readFromFile(state, fileName, program, u"Utf8"); // 23 for all but a readable regular file
    }
    if (state != localReturnStateOk) {
        std::cout << "Error! " << std::endl << stateText(state) << localConsoleTrace("trace", __LINE__) << std::endl;
        return false;
    }
    // The window opens before compiling, so the text can still be read when the program does not
    // compile. A repeated trace opens another window, and editor then follows the new one.
    editor = sourceWindowNew(fileName, program);

    // The count is the mark for undoing a failed compile: with 3 bodies before and 2 added until
    // the error, functionBodyDropAfter gets 3. A successful compile leaves the new bodies in
    // place.
    const size_t bodiesBefore = localOperatorCompiled::functionBodyCount();
    root = std::make_unique<localOperatorCompiled>(&localProcess::execute);
    localOperatorCompiled* rootPointer = root.get();
    unsigned int textPosition = 0;
    const bool compiled = localInterpretatorUTF8::textCompile(state, program, textPosition, rootPointer);
    if (!compiled || state != localReturnStateOk) {
        // Makes the false return and the state agree: a compile that fails without naming a reason
        // is reported as a code error, never as ok.
        if (state == localReturnStateOk) state = localReturnStateCodeError;
        std::cout << stateText(state) << localConsoleTrace("trace", __LINE__) << std::endl;
        root.reset();
        localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
        return false;
    }
    std::cout << "trace СТАРТ!!!!!!: " << localConsoleTrace("trace", __LINE__) << std::endl;

    // Pushed only after a successful compile, so step finds an empty stack after a failed one.
    // Child number 1 means the first sub-node; the entry points into the tree that root owns and
    // must go before that tree does.
    operatorStack.push_back({context, root.get(), 1});
    cursorPlace(root->children.empty() ? 0 : root->children.front().position);
    std::cout << "СТАРТ!!!!!!: " << localConsoleTrace("trace", __LINE__) << std::endl;

    // The program can reach its own record through this variable, which holds the bare address.
    // The record therefore has to outlive the context's use of it, which keeping records until
    // exit provides.
    localValueDescription self;
    self.setVal(static_cast<void*>(this), nullptr);
    context->varSetValue(u"thisProcess", &self);
    context->varCout(u"thisProcess");
    // Reads the variable back and checks its type before using the object pointer; a missing
    // variable or another type prints as null. The two lines that follow show the held address and
    // this record's own for comparison.
    const localVariableDescription* variable = context->varGetPointerOrNULL(u"thisProcess");
    const void* held =
        variable && variable->value->type == localValueDescription::typeObject ? variable->value->object : nullptr;
    std::cout << held << " " << localConsoleTrace("trace", __LINE__) << std::endl;
    std::cout << static_cast<const void*>(this) << " " << localConsoleTrace("trace", __LINE__) << std::endl;
    std::cout << "СТАРТ!!!!!!: " << localConsoleTrace("trace", __LINE__) << std::endl;

    // Set only now, after compiling, and held until the function returns, so the hook reports the
    // nodes of this run to this record.
    runningScope scope(this);
    std::vector<localValueDescription*> runArguments;
    localValueDescription* result = nullptr;
    // Enters through the root's own function, which is the execute hook given at construction, so
    // the root itself is reported before its sub-nodes.
    const bool ok = root->executeFunction(state, context, root.get(), &runArguments, result);
    valueRelease(result);
    if (!ok && state != localReturnStateQuit)
        std::cout << stateText(state) << localConsoleTrace("trace", __LINE__) << std::endl;
    return ok;
}

bool localProcess::statementIs(const localOperatorCompiled* node)
{
    if (node->type == localCompiledOperatorTypeNONE) return false;
    if (node->type != localCompiledOperatorTypeBLOCK) return true;
    const std::u16string& text = node->expression;
    // For an empty text any_of gives false, so a block without text is no statement. "\n\t " gives
    // false as well, while "\n a" gives true because of the "a".
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c != u'\t' && c != u'\n' && c != u' '; });
}

QPlainTextEdit* localProcess::sourceWindowNew(const std::u16string& title, const std::u16string& program)
{
    QPlainTextEdit* editor = new localVclWidgetEditor();
    editor->setPlainText(QString::fromStdU16String(program));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen an area of 800 by 600 is assumed, which gives an editor of 400 by
    // 570 placed at 400, 10.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    editor->resize(available.width() / 2, available.height() * 95 / 100);
    QWidget* window = localVCL::showWidgetTitled(editor, title, false);
    window->move(available.width() / 2, 10);
    return editor;
}

// Static, because the tree stores it as a plain function pointer; the record is found through the
// thread's running pointer instead. The node is shown before it runs, so its report precedes its
// own output.
bool localProcess::execute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                           std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (running) running->operShow(node);
    return localOperatorCompiled::execute(state, context, node, arguments, result);
}

void localProcess::operShow(const localOperatorCompiled* node)
{
    std::cout << node->position << " type=" << static_cast<int>(node->type)
              << " operShow!!!!!!: " << localConsoleTrace("operShow", __LINE__) << std::endl;
    // The report line above is written for every node, but empty nodes and blank blocks stop here,
    // so they cost no delay and leave the cursor on the last statement.
    if (!statementIs(node)) return;
    cursorPlace(node->position);
    // A sleep, not a busy wait: still no events are processed, so typed keys wait.
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

// Only looks at the top of the stack: it runs nothing and does not advance the child number, so a
// repeated call shows the same node.
bool localProcess::step()
{
    if (operatorStack.empty()) return false;
    const operatorStackEntry& entry = operatorStack.back();
    const localOperatorCompiled* current = entry.node;
    if (current == nullptr) return false;
    if (entry.childNumber > 0) {
        // Child numbers count from 1: with 3 sub-nodes, 3 picks children[2] and 4 is refused. A
        // program without sub-nodes is refused too, since its entry starts at 1.
        if (entry.childNumber > current->children.size()) return false;
        current = &current->children[entry.childNumber - 1];
    }
    std::cout << "thisOperator->pos= " << current->position << localConsoleTrace("step", __LINE__) << std::endl;
    cursorPlace(current->position);
    return true;
}

// Moves the editor's cursor, without selecting, to the position (kept inside the text);
// nothing once the source window is closed.
void localProcess::cursorPlace(unsigned int position)
{
    // QPointer turns null when the editor is destroyed, so a trace can go on without its window.
    if (editor.isNull()) return;
    QTextCursor cursor = editor->textCursor();
    // Qt counts the closing paragraph separator as a character, so the last valid position is one
    // less than the count: "abc" counts 4 and ends at 3, and a request for 30 lands on 3.
    const int last = std::max(0, editor->document()->characterCount() - 1);
    cursor.setPosition(static_cast<int>(std::min<unsigned int>(position, static_cast<unsigned int>(last))),
                       QTextCursor::MoveAnchor);
    // textCursor returned a copy; the editor's cursor moves only when the copy is set back.
    editor->setTextCursor(cursor);
}

// The walker: every kind in a few lines; statements are evaluated, never assigned.
bool localProcess::operatorExec(localReturnStateType& state, const localOperatorCompiled* node,
                                localContextUTF8* context, std::vector<localValueDescription*>* arguments,
                                localValueDescription*& result)
{
    cursorPlace(30);
    // Each call starts from ok, also the recursive ones for a block's sub-nodes, so the state at
    // the end belongs to this node alone.
    state = localReturnStateOk;
    localValueDescription* value = nullptr;
    switch (node->type) {
    case localCompiledOperatorTypeNONE:
        std::cout << "localCompiledOperatorTypeNONE " << walkerTail(__LINE__) << std::endl;
        break;
    case localCompiledOperatorTypeBLOCK:
        // Sub-nodes go through operatorExec again and not through their hooks. The first failure
        // ends the block, and each enclosing block prints its own pair of error lines on the way
        // out.
        for (const localOperatorCompiled& child : node->children) {
            if (operatorExec(state, &child, context, arguments, result)) continue;
            std::cout << stateText(state) << " " << walkerTail(__LINE__) << std::endl;
            std::cout << "ERROR!!! func: " << walkerTail(__LINE__) << std::endl;
            return false;
        }
        break;
    case localCompiledOperatorTypeASSIGNMENT:
        // The value is computed and dropped at the tail; the name on the left is used only in the
        // error text, and the variable keeps its old value.
        if (!expressionEvaluate(state, node, context, value)) {
            std::cout << u8text(node->name) << "=" << u8text(node->expression) << "; " << walkerTail(__LINE__)
                      << std::endl;
            std::cout << stateText(state) << " " << walkerTail(__LINE__) << std::endl;
            std::cout << "ERROR!!! func: " << walkerTail(__LINE__) << std::endl;
        }
        break;
    case localCompiledOperatorTypeIF:
        // Branches are tried in order and at most one runs. With condition values 0, 2 and 5 the
        // second runs and the third is not evaluated; a branch without an expression is the else
        // and runs when reached.
        for (const localOperatorCompiled& branch : node->children) {
            if (branch.expression.empty()) {
                hookRun(state, branch, context, arguments);
                break;
            }
            if (!expressionEvaluate(state, &branch, context, value)) {
                std::cout << "ERROR!!! func: " << walkerTail(__LINE__) << std::endl;
                break;
            }
            // The number is read before the value is released; 0 and negative numbers count as
            // false.
            const bool holds = value->num > 0;
            valueRelease(value);
            if (holds) {
                hookRun(state, branch, context, arguments);
                break;
            }
        }
        break;
    case localCompiledOperatorTypePRINT:
        if (expressionEvaluate(state, node, context, value))
            std::cout << u8text(value->coutStdWString()) << std::endl; // the value's line
        else
            std::cout << "ERROR!!! func: " << walkerTail(__LINE__) << std::endl;
        break;
    case localCompiledOperatorTypeRENURN:
        // Only reported: the state stays ok, so an enclosing block goes on with the nodes after
        // it.
        std::cout << "localCompiledOperatorTypeRENURN " << walkerTail(__LINE__) << std::endl;
        break;
    case localCompiledOperatorTypeWHILE: loopWalk(state, node, context, arguments); break;
    default: std::cout << "localCompiledOperatorTypeRENURN " << walkerTail(__LINE__) << std::endl; break;
    }
    valueRelease(value);
    // The answer rests on the state alone; what hookRun returned in the IF case is not looked at,
    // and a RETURN state left by a loop gives false.
    return state == localReturnStateOk;
}

// The walker's loop: while the condition is above 0 each sub-node runs through its hook;
// a failure ends it, BREAK ends it quietly, RETURN ends it with its state.
void localProcess::loopWalk(localReturnStateType& state, const localOperatorCompiled* node, localContextUTF8* context,
                            std::vector<localValueDescription*>* arguments)
{
    for (;;) {
        localValueDescription* value = nullptr;
        if (!expressionEvaluate(state, node, context, value)) {
            std::cout << "ERROR!!! func: " << walkerTail(__LINE__) << std::endl;
            valueRelease(value);
            return;
        }
        const bool holds = value->num > 0;
        valueRelease(value);
        if (!holds) return;
        for (const localOperatorCompiled& child : node->children) {
            // A failure is tested first and keeps its state for the caller. Only then is BREAK
            // looked at, which is turned back into ok so that it ends this loop and not an outer
            // one.
            if (!hookRun(state, child, context, arguments)) return;
            if (state == localReturnStateBreak) {
                state = localReturnStateOk;
                return;
            }
            if (state != localReturnStateOk) return;
        }
    }
}

localProcess* traceWordRun(const std::u16string& arguments, localContextUTF8* context)
{
    localProcess* process = localProcess::keptNew();
    // The outcome is not lost by dropping the return value: it stays in the record's state, and
    // the record is returned after a failed trace as well.
    process->trace(arguments, context);
    return process;
}
