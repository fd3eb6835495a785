// localGuiThread: the door through which work that makes or shows widgets runs on the GUI
// thread when a script asks for it on another thread (the step debugger's worker). The
// widget set installs a blocking hand-off at start-up; without one the work runs in place.
#pragma once
#include <functional>
#include <type_traits>

class localGuiThread {
public:
    localGuiThread() = delete;

    using work_t = std::function<void()>;
    // Runs the work on the GUI thread and returns when it has run.
    using handOff_t = std::function<void(const work_t& work)>;
    // True on the GUI thread.
    using isHere_t = std::function<bool()>;

    // Installs the hand-off and the GUI-thread test (main thread, before any other thread
    // runs scripts); empty ones make every thread the GUI thread again.
    static void install(handOff_t handOff, isHere_t isHere);
    // Runs the work here when this is the GUI thread or nothing is installed, else through
    // the hand-off, waiting for it.
    static void run(const work_t& work);
    // As run, giving back what the work returned.
    template <typename Work>
    static auto call(const Work& work)
    {
        using result_t = decltype(work());
        if constexpr (std::is_void_v<result_t>) {
            run(work);
        } else {
            result_t result{};
            run([&] { result = work(); });
            return result;
        }
    }
    // False only on a thread other than the GUI thread of an installed front end.
    static bool here();
};
