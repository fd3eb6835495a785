// The test binary's operator new and delete on malloc and free, with the limit of
// allocationLimit.h. Every form is replaced, so a sanitizer sees malloc and free in pairs.
#include "support/allocationLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because any thread may allocate. The constant initial values are in place before any
// constructor of a global object runs, and those may allocate already.
std::atomic<std::size_t> limit{0};
std::atomic<std::size_t> failing{0};
std::atomic<std::size_t> count{0};

// False when this allocation must fail.
bool allowed(std::size_t size)
{
    const std::size_t most = limit.load(std::memory_order_relaxed);
    // The limit itself still passes: with 100 set, 100 bytes are allowed and 101 refused. A
    // refused size returns here and is not counted.
    if (most != 0 && size > most) return false;
    // fetch_add returns the old value, so the first allocation has number 1. With failing at 3,
    // numbers 1 and 2 pass, 3 fails and 4 passes again; 0 matches none of them.
    const std::size_t number = count.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::size_t first = failing.load(std::memory_order_relaxed);
    return number != first;
}

void* allocate(std::size_t size)
{
    if (!allowed(size)) throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory, so one byte is asked for.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocate(std::size_t size, std::align_val_t alignment)
{
    if (!allowed(size)) throw std::bad_alloc();
    const std::size_t a = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 give 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept
{
    // Going through allocate() keeps the nothrow forms under the same limit and count.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void allocationLimit::set(std::size_t bytes) { limit.store(bytes, std::memory_order_relaxed); }

void allocationLimit::failingAt(std::size_t first)
{
    // The count restarts before the new number is set, so that number is met counting from this
    // call.
    count.store(0, std::memory_order_relaxed);
    failing.store(first, std::memory_order_relaxed);
}

// Includes the allocation that was made to fail, but not those refused for their size.
std::size_t allocationLimit::counted() { return count.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, alignment, nothrow);
}

// free() takes memory from malloc and aligned_alloc alike and ignores null, so all the forms below
// can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
