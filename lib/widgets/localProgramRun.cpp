// localProgramRun: the Stop command, the input filter and the poll of a run on the GUI thread,
// and the GUI programs' SIGINT and SIGTERM.
#include "widgets/localProgramRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QList>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "base/localDialogSeam.h"
#include "base/localInterrupt.h"

namespace {

bool guiThreadIs() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Sets the engine's poll due every pollMilliseconds until told to end.
class pollTicker {
public:
    pollTicker()
        : thread([this] {
              std::unique_lock<std::mutex> lock(mutex);
              while (!ended) {
                  if (wake.wait_for(lock, std::chrono::milliseconds(localProgramRun::pollMilliseconds)) ==
                      std::cv_status::timeout)
                      localInterrupt::pollDue();
              }
          })
    {
    }
    ~pollTicker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        wake.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool ended = false;
    std::thread thread;
};

bool userInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// The widget is, or lies inside, one of the widgets.
bool inside(const QWidget* widget, const QList<QPointer<QWidget>>& widgets)
{
    for (const QPointer<QWidget>& w : widgets)
        if (w && (w == widget || w->isAncestorOf(widget))) return true;
    return false;
}

class inputDropper;

struct runState {
    int depth = 0;
    bool escapeStops = false;
    QList<QPointer<QWidget>> stopWidgets;
    QList<QPointer<QWidget>> closesWaiting; // windows whose close waits for the run's end
    inputDropper* dropper = nullptr;
    pollTicker* ticker = nullptr;
    bool serving = false; // a poll in progress (engine code it runs polls nothing)
};

runState& runs()
{
    static runState state;
    return state;
}

// A top-level window closed by the user (its window system) while a program runs: asked to
// stop the program (no: the window stays); it closes once the run has ended.
void closeAsked(QWidget* window)
{
    runState& state = runs();
    for (const QPointer<QWidget>& w : state.closesWaiting)
        if (w == window) return;
    const int answer = localDialogSeam::question(u"Выполняется программа",
                                                 u"Программа ещё выполняется. Остановить её и закрыть окно?",
                                                 localDialogSeam::answerYes | localDialogSeam::answerNo,
                                                 localDialogSeam::answerNo);
    if (answer != localDialogSeam::answerYes) return;
    state.closesWaiting.append(window);
    localInterrupt::request();
}

class inputDropper : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close) return closeFiltered(receiver, event);
        if (!userInput(type) || !receiver->isWidgetType()) return false; // a window passes it to its widgets
        const QWidget* widget = static_cast<QWidget*>(receiver);
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
            if (localProgramRun::stopKey(static_cast<QKeyEvent*>(event))) {
                if (type == QEvent::KeyPress) localProgramRun::stop();
                event->accept();
                return true;
            }
        }
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && (modal == widget || modal->isAncestorOf(widget))) return false; // the program's box
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride &&
            inside(widget, runs().stopWidgets))
            return false;
        event->accept(); // accepted: no shortcut fires either
        return true;
    }

private:
    // A close the window system asks for; closes the run makes itself go through.
    static bool closeFiltered(QObject* receiver, QEvent* event)
    {
        if (!receiver->isWidgetType() || !event->spontaneous()) return false;
        QWidget* window = static_cast<QWidget*>(receiver);
        if (!window->isWindow()) return false;
        if (QApplication::activeModalWidget() == window) return false; // a box of the program closed
        event->ignore();
        closeAsked(window);
        return true;
    }
};

// The engine's poll on the GUI thread: pending events, user input dropped by the filter.
void pollServe()
{
    runState& state = runs();
    if (state.depth == 0 || state.serving || !guiThreadIs()) return;
    state.serving = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.serving = false;
}

constexpr int drainMilliseconds = 100; // a bound only: the queue is empty long before

std::atomic<bool> endingSignalled{false};

void signalHandle(int)
{
    endingSignalled = true;
    localInterrupt::request();
}

} // namespace

localProgramRun::localProgramRun()
{
    runState& state = runs();
    if (state.depth++ > 0) return;
    localInterrupt::clear(); // a Stop given before this run is forgotten
    state.dropper = new inputDropper;
    QCoreApplication::instance()->installEventFilter(state.dropper);
    localInterrupt::pollHook = pollServe;
    state.ticker = new pollTicker;
}

localProgramRun::~localProgramRun()
{
    runState& state = runs();
    if (state.depth > 1) {
        --state.depth;
        return;
    }
    delete state.ticker;
    state.ticker = nullptr;
    localInterrupt::pollHook = nullptr;
    if (drain) QCoreApplication::processEvents(QEventLoop::AllEvents, drainMilliseconds);
    QCoreApplication::instance()->removeEventFilter(state.dropper);
    delete state.dropper;
    state.dropper = nullptr;
    state.depth = 0;
    if (!endingSignalled) localInterrupt::clear();
    const QList<QPointer<QWidget>> closes = state.closesWaiting;
    state.closesWaiting.clear();
    for (const QPointer<QWidget>& window : closes)
        if (window) QTimer::singleShot(0, window, [window] {
                if (window) window->close();
            });
}

bool localProgramRun::active() { return runs().depth > 0; }

void localProgramRun::stop()
{
    if (active()) localInterrupt::request();
}

bool localProgramRun::stopKey(const QKeyEvent* event)
{
    // X turns Ctrl+Pause into the Break keysym, which Qt leaves without a key of its own
    constexpr quint32 breakKeysym = 0xff6b;
    const int key = event->key();
    const bool breakKey = key == Qt::Key_Pause || key == Qt::Key_Cancel ||
                          (key == 0 && event->nativeVirtualKey() == breakKeysym);
    if (breakKey && (event->modifiers() & Qt::ControlModifier)) return true;
    return runs().escapeStops && key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

void localProgramRun::escapeStopsSet(bool on) { runs().escapeStops = on; }

void localProgramRun::stopWidgetAdd(QWidget* widget) { runs().stopWidgets.append(widget); }

bool localProgramRun::endingBySignal() { return endingSignalled; }

void localProgramRun::signalsInstall()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = signalHandle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (isatty(STDIN_FILENO)) sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Between runs the event loop turns: a signal seen there closes the windows; during a run
    // the poll serves this timer too, which waits for the run's end.
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [] {
        if (!endingSignalled || active()) return;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    watch->start(100);
}
