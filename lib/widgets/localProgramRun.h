// localProgramRun: held while engine code runs on the GUI thread for the user (a typed line, a
// program, a form's module, opening procedure or button). Meanwhile the engine's interrupt
// checks serve a poll every pollMilliseconds: windows paint and timers fire, user input is
// dropped as it arrives (never run later) but for the Stop command and the modal boxes the
// program itself opens; a window closed meanwhile is asked to stop the program first and
// closes once the run is over. GUI thread only.
#pragma once
#include <QPointer>

class QKeyEvent;
class QWidget;

class localProgramRun {
public:
    static constexpr int pollMilliseconds = 40;

    localProgramRun();
    // The outermost run: the input that came since the last poll dropped (unless drainSkip),
    // the window whose close waited closed.
    ~localProgramRun();
    localProgramRun(const localProgramRun&) = delete;
    localProgramRun& operator=(const localProgramRun&) = delete;

    // The end drops nothing: the window the run closed may be gone with the drain.
    void drainSkip() { drain = false; }

    // Whether a run is held on the GUI thread.
    static bool active();
    // The Stop command: the running program stops at its next statement; nothing when none runs.
    static void stop();
    // Ctrl+Break or Ctrl+Pause (Esc too, where escapeStops is set).
    static bool stopKey(const QKeyEvent* event);
    static void escapeStopsSet(bool on);
    // A widget whose clicks pass while a program runs (a Stop tool-bar button).
    static void stopWidgetAdd(QWidget* widget);

    // SIGINT (from a terminal) and SIGTERM: the running program stops, then every window
    // closes as the user would close it (settings and history saved), asking nothing.
    static void signalsInstall();
    // Whether a signal asked the program to end (windows close without their question).
    static bool endingBySignal();

private:
    bool drain = true;
};
