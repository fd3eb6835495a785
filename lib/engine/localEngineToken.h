// Engine token: the right to run engine code. One thread owns it at a time, re-entrantly;
// the step debugger's worker owns it while it runs and gives it up only while it waits, and
// the GUI thread's entries only try it. Built on std:: primitives so the thread sanitizer sees it.
#pragma once
#include <thread>

class localEngineToken {
public:
    localEngineToken() = delete;

    // Blocks until this thread owns the token; a thread that owns it takes it once more.
    static void take();
    // Takes it as take() does when that needs no wait; false, and nothing taken, otherwise.
    static bool tryTake();
    // Gives one taking back; the last one frees the token, kept for `next` when that names
    // a thread. Giving a token this thread does not own is a fatal stop.
    static void give(std::thread::id next = std::thread::id());
    // Whether this thread owns the token.
    static bool heldHere();

    // Gives all of this thread's takings back at once (the token kept for `next` when that
    // names a thread) and returns their count, 0 when this thread owned nothing.
    static unsigned giveAll(std::thread::id next = std::thread::id());
    // Takes the token again with the count giveAll returned; nothing for 0.
    static void takeBack(unsigned count);

    // Owns the token for a scope (blocking).
    class holder {
    public:
        holder() { take(); }
        ~holder() { give(); }
        holder(const holder&) = delete;
        holder& operator=(const holder&) = delete;
    };

    // Tries the token for a scope; test `taken` before running engine code.
    class tryHolder {
    public:
        tryHolder() : taken(tryTake()) {}
        ~tryHolder()
        {
            if (taken) give();
        }
        tryHolder(const tryHolder&) = delete;
        tryHolder& operator=(const tryHolder&) = delete;
        const bool taken;
    };

    // Gives this thread's takings up for a scope (a wait) and takes them back at its end.
    class released {
    public:
        explicit released(std::thread::id next = std::thread::id()) : count(giveAll(next)) {}
        ~released() { takeBack(count); }
        released(const released&) = delete;
        released& operator=(const released&) = delete;
        const unsigned count;
    };
};
