// Value pool: the process-wide, fixed-size store of script values.
// Slots are taken lowest-first and never move; a full pool is a fatal stop.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>
#include "localValueDescription.h"

class localMemoryManager {
public:
    static constexpr std::size_t poolSize = 102400;

    static localMemoryManager* manager; // the single pool, made at start-up, never deleted
    static bool createdFlag;

    // A second construction in a process is a fatal stop.
    localMemoryManager();
    localMemoryManager(const localMemoryManager&) = delete;
    localMemoryManager& operator=(const localMemoryManager&) = delete;

    // A free slot, reset to the number 0 with empty text and use count 1. Never null.
    static localValueDescription* getUnusedValueValueDescription();

    // The result convention: a non-null result on entry is a fatal stop with
    // operationName + "() result must be NULL!".
    static void resultNullCheck(localValueDescription* result, const std::u16string& operationName);
    // resultNullCheck, then a fresh slot into result.
    static void resultSlotTake(localValueDescription*& result, const std::u16string& operationName);

    // Index of a pool slot, or -1 when the value is not one.
    static long slotIndexGet(const localValueDescription* value);
    // Slots in the pool (0 before the first request) and slots taken.
    static std::size_t slotsReservedCount();
    static std::size_t slotsUsedCount();

    // Pool listing to out (standard output when null), or appended to the log file.
    static void disp(std::ostream* out = nullptr);
    static void dispToLog();

private:
    friend class localValueDescription;
    // Called by linkCounterDec when a slot becomes free.
    static void slotFreed(const localValueDescription* value);

    std::vector<localValueDescription> values;
    std::size_t lowestFreeHint = 0; // every slot below it is taken
};
