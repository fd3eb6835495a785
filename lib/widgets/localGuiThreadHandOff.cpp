// GUI-thread hand-off: a blocking queued call to the application object, which lives on
// the GUI thread; the caller's engine token is kept for the GUI thread meanwhile.
#include "widgets/localGuiThreadHandOff.h"

#include <QCoreApplication>
#include <QThread>
#include <thread>

#include "base/localGuiThread.h"
#include "engine/localEngineToken.h"

namespace {

std::thread::id guiThreadId; // set by install, on the GUI thread

// The GUI thread: the application object's thread; without one, every thread.
bool guiThreadIs()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

// Runs the work on the GUI thread while this thread waits. A caller that owns the token
// hands it over: the GUI thread owns it for the work, then it is kept for the caller.
void handOff(const localGuiThread::work_t& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        work();
        return;
    }
    const std::thread::id caller = std::this_thread::get_id();
    const unsigned held = localEngineToken::giveAll(guiThreadId);
    QMetaObject::invokeMethod(
        application,
        [&] {
            if (held != 0) localEngineToken::take();
            work();
            if (held != 0) localEngineToken::give(caller);
        },
        Qt::BlockingQueuedConnection);
    localEngineToken::takeBack(held);
}

} // namespace

void localGuiThreadHandOff::install()
{
    guiThreadId = std::this_thread::get_id();
    localGuiThread::install(handOff, guiThreadIs);
}
