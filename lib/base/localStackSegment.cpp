// Stack segments (see the header): each is a mapping of its own with a guard page below it,
// entered with swapcontext; a few freed ones are kept per thread for the next deep run.
// Under the address sanitizer every switch is announced so it follows the stack in use.
#include "base/localStackSegment.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <exception>
#include <vector>

#ifdef LOCAL_STACK_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr std::size_t segmentSize = std::size_t(8) << 20; // as a thread's stack, touched only as used
constexpr std::size_t sparesKept = 2;
// Kept free below the budget's floor on a segment, whatever the thread's own reserve: the work
// up to the next check and the error report, as many times larger as the build's frames are.
constexpr std::size_t reserve = std::size_t(4) * localStackSegment::callRoom;

struct segment_t {
    char* mapping = nullptr; // the guard page, then the stack
    std::size_t pageSize = 0;
    char* low() const { return mapping + pageSize; }
};

// This thread's freed segments, unmapped when it ends.
struct spareList {
    std::vector<segment_t> segments;
    std::size_t used = 0;
    ~spareList()
    {
        for (const segment_t& s : segments) munmap(s.mapping, s.pageSize + segmentSize);
    }
};
spareList& spares()
{
    thread_local spareList list;
    return list;
}

bool segmentTake(segment_t& taken)
{
    spareList& list = spares();
    if (!list.segments.empty()) {
        taken = list.segments.back();
        list.segments.pop_back();
        return true;
    }
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapping = mmap(nullptr, page + segmentSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) return false;
    if (mprotect(mapping, page, PROT_NONE) != 0) {
        munmap(mapping, page + segmentSize);
        return false;
    }
    taken.mapping = static_cast<char*>(mapping);
    taken.pageSize = page;
    return true;
}

void segmentGiveBack(const segment_t& given)
{
    spareList& list = spares();
    if (list.segments.size() < sparesKept)
        list.segments.push_back(given);
    else
        munmap(given.mapping, given.pageSize + segmentSize);
}

// One switch onto a segment and back.
struct switch_t {
    void (*work)(void*) = nullptr;
    void* data = nullptr;
    ucontext_t caller{};
    ucontext_t callee{};
    std::exception_ptr thrown;
#ifdef LOCAL_STACK_ASAN
    void* fakeStack = nullptr;
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
#endif
};

thread_local switch_t* starting = nullptr; // makecontext passes no pointer portably

void segmentEntry()
{
    switch_t& s = *starting;
#ifdef LOCAL_STACK_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &s.callerBottom, &s.callerSize);
#endif
    try {
        s.work(s.data);
    } catch (...) {
        s.thrown = std::current_exception();
    }
#ifdef LOCAL_STACK_ASAN
    __sanitizer_start_switch_fiber(nullptr, s.callerBottom, s.callerSize); // this segment's fake stack ends
#endif
    setcontext(&s.caller);
}

} // namespace

std::size_t localStackSegment::inUse() { return spares().used; }

void localStackSegment::run(void (*work)(void*), void* data)
{
    segment_t taken;
    switch_t s;
    s.work = work;
    s.data = data;
    if (!segmentTake(taken)) return work(data);
    if (getcontext(&s.callee) != 0) {
        segmentGiveBack(taken);
        return work(data);
    }
    s.callee.uc_stack.ss_sp = taken.low();
    s.callee.uc_stack.ss_size = segmentSize;
    s.callee.uc_link = nullptr;
    makecontext(&s.callee, segmentEntry, 0);
    std::uintptr_t& floor = localStackBudget::floorOf();
    const std::uintptr_t floorBefore = floor;
    floor = reinterpret_cast<std::uintptr_t>(taken.low()) + reserve;
    switch_t* const startingBefore = starting;
    starting = &s;
    ++spares().used;
#ifdef LOCAL_STACK_ASAN
    // A segment used before may keep the marks of the frames it held: it starts clean.
    __asan_unpoison_memory_region(taken.low(), segmentSize);
    __sanitizer_start_switch_fiber(&s.fakeStack, taken.low(), segmentSize);
#endif
    swapcontext(&s.caller, &s.callee);
#ifdef LOCAL_STACK_ASAN
    __sanitizer_finish_switch_fiber(s.fakeStack, nullptr, nullptr);
#endif
    --spares().used;
    starting = startingBefore;
    floor = floorBefore;
    segmentGiveBack(taken);
    if (s.thrown) std::rethrow_exception(s.thrown);
}
