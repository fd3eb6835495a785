// Process clock: stands in for the Windows C runtime's clock(), which counts the
// milliseconds of wall time since the process started.
#pragma once

class localProcessClock {
public:
    localProcessClock() = delete;
    // Milliseconds of a steady clock since the library was loaded.
    static double millisecondsSinceStart();
};
