// Engine token: owner, count of takings and the thread it is kept for, under one mutex;
// waiting takers sleep on a condition variable until the token is free for them.
#include "engine/localEngineToken.h"

#include <condition_variable>
#include <mutex>

#include "base/localStd.h"

namespace {

struct tokenState {
    std::mutex lock;
    std::condition_variable freed;
    std::thread::id owner;   // the default id: nobody
    unsigned count = 0;      // takings of the owner
    std::thread::id keptFor; // the default id: anybody may take it when free
};

tokenState& token()
{
    static tokenState state;
    return state;
}

// Free, and either kept for nobody or for this thread. Call with the lock held.
bool freeFor(const tokenState& state, std::thread::id me)
{
    return state.count == 0 && (state.keptFor == std::thread::id() || state.keptFor == me);
}

// Makes this thread the owner with `count` takings. Call with the lock held, token free for it.
void ownerSet(tokenState& state, std::thread::id me, unsigned count)
{
    state.owner = me;
    state.count = count;
    state.keptFor = std::thread::id();
}

// Frees the token, kept for `next`, and wakes the waiting takers. Call with the lock held.
void freeAndWake(tokenState& state, std::thread::id next)
{
    state.owner = std::thread::id();
    state.count = 0;
    state.keptFor = next;
    state.freed.notify_all();
}

// Takes the token with `count` takings, waiting until it is free for this thread.
void takeWaiting(unsigned count)
{
    tokenState& state = token();
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(state.lock);
    if (state.owner == me) {
        state.count += count;
        return;
    }
    state.freed.wait(hold, [&] { return freeFor(state, me); });
    ownerSet(state, me, count);
}

} // namespace

void localEngineToken::take() { takeWaiting(1); }

bool localEngineToken::tryTake()
{
    tokenState& state = token();
    const std::thread::id me = std::this_thread::get_id();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.owner == me) {
        ++state.count;
        return true;
    }
    if (!freeFor(state, me)) return false;
    ownerSet(state, me, 1);
    return true;
}

void localEngineToken::give(std::thread::id next)
{
    tokenState& state = token();
    std::unique_lock<std::mutex> hold(state.lock);
    if (state.owner != std::this_thread::get_id() || state.count == 0) {
        hold.unlock();
        localStd::exit_FAILURE(u"localEngineToken::give() by a thread that does not own it!");
    }
    if (--state.count == 0) freeAndWake(state, next);
}

bool localEngineToken::heldHere()
{
    tokenState& state = token();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.owner == std::this_thread::get_id();
}

unsigned localEngineToken::giveAll(std::thread::id next)
{
    tokenState& state = token();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.owner != std::this_thread::get_id()) return 0;
    const unsigned count = state.count;
    freeAndWake(state, next);
    return count;
}

void localEngineToken::takeBack(unsigned count)
{
    if (count != 0) takeWaiting(count);
}
