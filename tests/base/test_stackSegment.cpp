// Tests of the stack segments: a recursion that asks for room at each level goes far deeper
// than its thread's stack, an exception travels out through the segments, and the stack budget
// measures against the segment in use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <pthread.h>
#include <stdexcept>

#include "base/localStackBudget.h"
#include "base/localStackSegment.h"

namespace {

// One frame of about 1 KB per level; each level asks for room first. throwAt: the level that
// throws (-1: none). Gives the sum of the levels, read after the calls so no frame is reused.
__attribute__((noinline)) long descend(int depth, int deepest, int throwAt, std::size_t& segmentsMost)
{
    volatile char frame[1024];
    frame[depth % 1024] = static_cast<char>(depth);
    segmentsMost = std::max(segmentsMost, localStackSegment::inUse());
    if (depth == throwAt) throw std::runtime_error("deep");
    if (depth == deepest) return depth;
    const long below = localStackSegment::onRoom([&] { return descend(depth + 1, deepest, throwAt, segmentsMost); });
    return below + depth + frame[depth % 1024] - static_cast<char>(depth);
}

// Without asking for room: how deep the budget lets it go.
__attribute__((noinline)) int descendPlain(int depth)
{
    volatile char frame[1024];
    frame[depth % 1024] = 1;
    if (!localStackBudget::enough()) return depth;
    const int reached = descendPlain(depth + 1);
    return reached + frame[depth % 1024] - 1;
}

// Runs f on a thread of its own with a stack of exactly stackSize bytes.
void onThread(std::size_t stackSize, const std::function<void()>& f)
{
    std::unique_ptr<void, void (*)(void*)> stack(std::aligned_alloc(4096, stackSize), std::free);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack.get(), stackSize);
    pthread_t thread;
    auto start = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, start, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace

TEST(localStackSegment, RecursionGoesFarDeeperThanTheThreadsStack)
{
    onThread(512 * 1024, [] {
        const int deepest = 40000; // about 40 MB of frames
        std::size_t segmentsMost = 0;
        const std::uintptr_t floorBefore = (localStackBudget::enough(), localStackBudget::floorOf());
        EXPECT_EQ(descend(0, deepest, -1, segmentsMost), static_cast<long>(deepest) * (deepest + 1) / 2);
        EXPECT_GT(segmentsMost, 4u);
        EXPECT_EQ(localStackSegment::inUse(), 0u);
        EXPECT_EQ(localStackBudget::floorOf(), floorBefore);
    });
}

TEST(localStackSegment, AnExceptionTravelsOutThroughTheSegments)
{
    onThread(512 * 1024, [] {
        std::size_t segmentsMost = 0;
        const std::uintptr_t floorBefore = (localStackBudget::enough(), localStackBudget::floorOf());
        EXPECT_THROW(descend(0, 30000, 25000, segmentsMost), std::runtime_error);
        EXPECT_GT(segmentsMost, 2u);
        EXPECT_EQ(localStackSegment::inUse(), 0u);
        EXPECT_EQ(localStackBudget::floorOf(), floorBefore);
        segmentsMost = 0; // segments kept for reuse serve the next run
        EXPECT_EQ(descend(0, 30000, -1, segmentsMost), 30000L * 30001 / 2);
    });
}

TEST(localStackSegment, TheBudgetMeasuresAgainstTheSegmentInUse)
{
    onThread(512 * 1024, [] {
        const int onThreadStack = descendPlain(0);
        int onSegment = 0;
        localStackSegment::run([](void* reached) { *static_cast<int*>(reached) = descendPlain(0); }, &onSegment);
        EXPECT_LT(onThreadStack, 500); // a 512 KB stack, a quarter kept
        EXPECT_GT(onSegment, 4 * onThreadStack); // the segment's own size, not the thread's
        EXPECT_TRUE(localStackBudget::enough());
    });
}
