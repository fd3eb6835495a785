// Heap: hands the memory the C library keeps after a large release back to the system.
// Called where a console statement or a program run ends, never inside inner loops.
#pragma once
#include <cstddef>

class localHeap {
public:
    localHeap() = delete;
    // Gives the heap's free pages back when at least giveBackBytes lie free (freed memory is
    // kept for reuse, in the middle of the heap too, and stays resident).
    static void giveBack();
    static constexpr std::size_t giveBackBytes = std::size_t(16) << 20;
};
