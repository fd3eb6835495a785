// Value pool: the process-wide, fixed-size store of script values.
// Slots are taken lowest-first and never move; a full pool is a fatal stop.
// Owned by the thread that runs the engine (one thread at a time); no locks.
#pragma once
#include "values/localValueDescription.h"
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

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
    static void resultNullCheck(localValueDescription* result, const char16_t* operationName)
    {
        if (result != nullptr) resultNullCheck(result, std::u16string(operationName));
    }
    // resultNullCheck, then a fresh slot into result.
    static void resultSlotTake(localValueDescription*& result, const std::u16string& operationName);
    static void resultSlotTake(localValueDescription*& result, const char16_t* operationName) // no text made
    {
        resultNullCheck(result, operationName);
        result = getUnusedValueValueDescription();
    }

    // Index of a pool slot, or -1 when the value is not one.
    static long slotIndexGet(const localValueDescription* value);
    // Slots in the pool (0 before the first request) and slots taken.
    static std::size_t slotsReservedCount();
    static std::size_t slotsUsedCount();
    // True when at least count more slots can be taken without a fatal stop.
    static bool slotsFreeAtLeast(std::size_t count) { return slotsFree() >= count; }
    // How many more slots can be taken without a fatal stop.
    static std::size_t slotsFree() { return manager != nullptr ? manager->reservedCount - manager->usedCount : 0; }

    // Pool listing to out (standard output when null), or appended to the log file.
    static void disp(std::ostream* out = nullptr);
    // Adds a live-instance counter of a higher layer to the listing, as "label count":
    // before the values' own counters (contexts) or after them (database classes).
    static void counterLineAdd(const char* label, const std::uint64_t* counter, bool beforeValueCounters);
    static void dispToLog();

private:
    friend class localValueDescription;
    // Called by linkCounterDec when a slot becomes free.
    static void slotFreed(const localValueDescription* value);

    static localValueDescription* slotTakeSlowly();
    // Marks the slot taken and hands it out reset, with use count 1.
    localValueDescription* slotHandOut(std::size_t index);
    // Marks a slot taken or free in the two bit levels below.
    void slotMark(std::size_t index, bool taken);
    // The lowest slot the bits show free, or reservedCount when they show none (0 before the
    // pool is made).
    std::size_t slotLowestFree() const;

    std::vector<localValueDescription> values; // the slots made so far, within room for poolSize
    std::vector<std::uint64_t> takenBits;      // bit i: slot i taken
    std::vector<std::uint64_t> fullBits;       // bit w: every slot of takenBits[w] taken
    std::size_t usedCount = 0;
    std::size_t reservedCount = 0; // poolSize once the room is taken
};
