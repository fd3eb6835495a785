// MyThread: the worker's run, its operator hook and its waits. The worker owns the engine
// token while it runs and gives it up only while it waits, so a line typed meanwhile runs
// alone; it finds its record through a thread-local pointer, never through script variables.
#include "MyThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "localConsoleTrace.h"
#include "localProcess.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"

namespace {

constexpr unsigned workerStackSize = 8u * 1024u * 1024u;

thread_local MyThread* runningHere = nullptr; // the record of the debug run on this thread

// A node the compiler added (the final RETURN of a program or a function body) stands for
// no text of its own: it is neither shown nor waited at.
bool compilerAdded(const localOperatorCompiled* node)
{
    return node->type == localCompiledOperatorTypeRENURN && node->position == 0 &&
           (node->expression == u"(1)" || node->expression == u"(1.0)");
}

// An object value without class that refers to the object.
void handleSet(localContextUTF8* context, const std::u16string& name, void* object)
{
    localValueDescription handle;
    handle.setVal(object, nullptr);
    context->varSetValue(name, &handle);
}

void treeDelete(void* root) { delete static_cast<localOperatorCompiled*>(root); }

} // namespace

MyThread::MyThread(std::u16string text, localContextUTF8* runContext)
    : programText(std::move(text)), context(runContext)
{
    qRegisterMetaType<const localOperatorCompiled*>("const localOperatorCompiled*");
    qRegisterMetaType<std::u16string>("std::u16string");
    setStackSize(workerStackSize);
    handleSet(context, u"thisThread", this);
}

MyThread::~MyThread()
{
    stop();
    wait();
}

void MyThread::run()
{
    runningHere = this;
    {
        localEngineToken::holder running;
        localReturnStateType state = localReturnStateOk;
        call(state, programText, context);
    }
    runningHere = nullptr;
}

bool MyThread::call(localReturnStateType& state, std::u16string text, localContextUTF8* runContext)
{
    const size_t bodiesBefore = localOperatorCompiled::functionBodyCount();
    localOperatorCompiled* root = new localOperatorCompiled(execute);
    unsigned position = 0;
    state = localReturnStateOk;
    if (!localInterpretatorUTF8::textCompile(state, text, position, root) || state != localReturnStateOk) {
        delete root;
        localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
        std::cout << u8(localString::returnStateAsString(state)) << localConsoleTrace("call", __LINE__) << std::endl;
        return false;
    }
    // Queued reports point into the tree: it stays until the process ends.
    localClassDeclaration::keepObjectForProcess(root, treeDelete);
    handleSet(runContext, u"thisProcess", this);
    std::vector<localValueDescription*> noArguments;
    localValueDescription* result = nullptr;
    const bool ok = root->executeFunction(state, runContext, root, &noArguments, result);
    if (result != nullptr) result->linkCounterDec();
    if (ok || state == localReturnStateQuit) return true; // QUIT, or a stop asked for: the run just ends
    std::cout << u8(localString::returnStateAsString(state)) << localConsoleTrace("call", __LINE__) << std::endl;
    return false;
}

bool MyThread::execute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                       std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    if (result != nullptr) localStd::exit_FAILURE(u"MyThread::execute() result must be NULL!");
    MyThread* self = runningHere;
    if (self != nullptr && !compilerAdded(node)) {
        if (!self->stopAsked.load()) emit self->operChanged(node);
        if (!self->stopAsked.load() && localProcess::statementIs(node)) self->pause();
    }
    if (self != nullptr && self->stopAsked.load()) {
        state = localReturnStateQuit; // travels up quietly, as a QUIT does
        return false;
    }
    return localOperatorCompiled::execute(state, context, node, arguments, result);
}

void MyThread::pause()
{
    QEventLoop loop;
    connect(this, &MyThread::toLoop, &loop, &QEventLoop::quit);
    localEngineToken::released waiting;
    paused.store(true);
    emit waitingStarted();
    if (!stopAsked.load()) loop.exec(); // a stop asked for after this test is queued to the loop
    paused.store(false);
}

void MyThread::fromConsole(std::u16string) { emit toLoop(); }

void MyThread::stop()
{
    stopAsked.store(true);
    emit toLoop();
}

bool MyThread::join(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!wait(QDeadlineTimer(10))) {
        // Only the calls the worker hands to this thread: join runs in destructors too, where
        // a deferred delete delivered now could free a widget that is being destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (deadline.hasExpired()) return false;
    }
    return true;
}
