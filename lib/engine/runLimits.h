// Run limits: the depths a run has reached (nodes executing, script calls, expression nesting)
// and the checks of every limit (those depths, the native stack budget, the pool's room), made
// here for every way of running a program. Included only by the engine's own files.
#pragma once
#include <cstddef>

#include "base/localInline.h"
#include "base/localStackBudget.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "values/localMemoryManager.h"

namespace localRunLimits {

extern unsigned int executeDepthLimit; // nodes running inside one another, calls included (tests may lower it)

// Per thread (a debugged program's worker and the GUI thread each have their own limits);
// a function's own thread-locals, reached without the wrapper an extern one needs.
inline unsigned int& executeDepthOf()
{
    static thread_local unsigned int depth = 0;
    return depth;
}
inline unsigned int& callDepthOf()
{
    static thread_local unsigned int depth = 0;
    return depth;
}
// Nesting of expressions being read or computed on this thread, over every evaluation in
// progress (a call inside an expression starts its own evaluation on top of it).
inline unsigned int& expressionDepthOf()
{
    static thread_local unsigned int depth = 0;
    return depth;
}

// A node may run at execute depth `depth` (the nodes running around it).
LOCAL_INLINE_ALWAYS bool executeRoom(unsigned int depth) { return depth < executeDepthLimit; }
// A script call may start with `depth` calls running.
LOCAL_INLINE_ALWAYS bool callRoom(unsigned int depth) { return depth < localOperatorCompiled::callDepthLimit; }
// An operand may be read or computed at expression nesting `depth`.
LOCAL_INLINE_ALWAYS bool expressionRoom(unsigned int depth)
{
    return depth <= localInterpretatorUTF8::expressionDepthLimit;
}
// More than the reserve is left of the native stack below the caller's frame.
LOCAL_INLINE_ALWAYS bool stackRoom() { return localStackBudget::enough(); }
// The pool has `slots` values free.
LOCAL_INLINE_ALWAYS bool poolRoom(std::size_t slots) { return localMemoryManager::slotsFreeAtLeast(slots); }
// The room the general read of a name needs (its two pool slots): a shortcut that takes none
// runs only where the general way would not stop at a full pool.
LOCAL_INLINE_ALWAYS bool poolRoomForRead() { return poolRoom(2); }
// A script call's body counts its expression nesting from its own start: the nesting of the
// caller's expression is set aside while it runs (so recursion is bounded by the call depth).
class callExpressionDepth {
public:
    callExpressionDepth() : outside(expressionDepthOf()) { expressionDepthOf() = 0; }
    ~callExpressionDepth() { expressionDepthOf() = outside; }
    callExpressionDepth(const callExpressionDepth&) = delete;
    callExpressionDepth& operator=(const callExpressionDepth&) = delete;

private:
    unsigned int outside;
};

// How many levels of plain calls the pool has room for, were each level to take as many slots
// as a plain body's call may take the other ways (a shortcut that takes none runs only so deep).
LOCAL_INLINE_ALWAYS unsigned int poolRoomLevels()
{
    const std::size_t free = localMemoryManager::slotsFree();
    return free < 2 ? 0 : static_cast<unsigned int>((free - 2) / 8);
}

} // namespace localRunLimits
