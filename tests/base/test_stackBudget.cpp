// Tests of the stack budget on threads whose stack size the test chooses: recursion that asks
// it stops with the reserve free, after using most of the stack, and never overflows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <pthread.h>

#include "base/localStackBudget.h"
#include "base/localString.h"

namespace {

struct probe {
    std::size_t reserve = 0;
    bool enoughAtStart = false;
    int depth = 0;
    std::string text;
};

// Goes one frame of about 1 KB deeper while the budget allows (the frame is read after the
// call, so no frame is reused).
__attribute__((noinline)) int descend(int depth)
{
    volatile char frame[1024];
    frame[depth % 1024] = 1;
    if (!localStackBudget::enough()) return depth;
    const int reached = descend(depth + 1);
    return reached + frame[depth % 1024] - 1;
}

probe probeOnThread(std::size_t stackSize)
{
    probe result;
    std::unique_ptr<void, void (*)(void*)> stack(std::aligned_alloc(4096, stackSize), std::free); // exactly this size
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack.get(), stackSize);
    pthread_t thread;
    auto start = [](void* argument) -> void* {
        probe& p = *static_cast<probe*>(argument);
        p.reserve = localStackBudget::reserve();
        p.enoughAtStart = localStackBudget::enough();
        p.depth = descend(0);
        p.text = localString::wstringToStdStringMultibyte(localStackBudget::exceededText());
        return nullptr;
    };
    EXPECT_EQ(pthread_create(&thread, &attributes, start, &result), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return result;
}

} // namespace

TEST(localStackBudget, StopsAtTheReserveOfTheThreadsOwnStack)
{
    struct row {
        std::size_t stack;
        std::size_t reserve;
        const char* text;
    };
    const row rows[] = {
        {std::size_t(512) << 10, std::size_t(128) << 10, "Превышен предел использования стека: в запасе меньше 128 КБ"},
        {std::size_t(16) << 20, std::size_t(1) << 20, "Превышен предел использования стека: в запасе меньше 1024 КБ"},
    };
    for (const row& r : rows) {
        const probe p = probeOnThread(r.stack);
        EXPECT_EQ(p.reserve, r.reserve) << r.stack;
        EXPECT_TRUE(p.enoughAtStart) << r.stack;
        // about 1 KB a frame: most of what lies above the reserve was used
        EXPECT_GT(p.depth, static_cast<int>((r.stack - r.reserve) / 1024 / 4)) << r.stack;
        EXPECT_LT(p.depth, static_cast<int>((r.stack - r.reserve) / 1024)) << r.stack;
        EXPECT_EQ(p.text, r.text);
    }
}
