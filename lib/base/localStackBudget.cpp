// The stack budget (see the header): the lowest usable address of the thread's stack is
// read once per thread from pthread_getattr_np; a check then compares the frame address
// with the floor kept from it.
#include "base/localStackBudget.h"

#include <algorithm>
#include <cstdint>
#include <pthread.h>

namespace {

struct stackBounds {
    std::uintptr_t low = 0; // the lowest usable address, above the guard; 0: unknown
    std::size_t size = 0;   // as the thread was made with
};

stackBounds boundsRead()
{
    stackBounds bounds;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0 && low != nullptr) {
        std::size_t guard = 0;
        pthread_attr_getguardsize(&attributes, &guard);
        bounds.low = reinterpret_cast<std::uintptr_t>(low) + guard;
        bounds.size = size;
    }
    pthread_attr_destroy(&attributes);
    return bounds;
}

const stackBounds& bounds()
{
    thread_local const stackBounds measured = boundsRead();
    return measured;
}

} // namespace

std::size_t localStackBudget::reserve() { return std::min<std::size_t>(std::size_t(1) << 20, bounds().size / 4); }

std::uintptr_t localStackBudget::floorMeasure()
{
    const stackBounds& b = bounds();
    floorOf() = b.low == 0 ? 1 : b.low + reserve();
    return floorOf();
}

std::u16string localStackBudget::exceededText()
{
    const std::string kilobytes = std::to_string(reserve() / 1024);
    return u"Превышен предел использования стека: в запасе меньше " +
           std::u16string(kilobytes.begin(), kilobytes.end()) + u" КБ";
}
