// GUI-thread hand-off: what a script asks for on another thread (the step debugger's
// worker) and that makes or shows widgets runs on the GUI thread through one blocking
// queued call, the engine token passing with it and coming back after. GUI thread installs it.
#pragma once

class localGuiThreadHandOff {
public:
    localGuiThreadHandOff() = delete;

    // Installs the hand-off behind the lower layers' door (localGuiThread); call on the GUI
    // thread after the application object exists.
    static void install();
};
