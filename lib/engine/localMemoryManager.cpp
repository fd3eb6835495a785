// Value pool: 102,400 slots made on the first request and never moved or enlarged;
// the lowest free slot is always taken first; a full pool is a fatal stop.
#include "localMemoryManager.h"
#include <functional>
#include <iostream>
#include "localStd.h"
#include "localString.h"

namespace {

// Hands out script value slots from one vector and tracks which are taken by their use counts
// alone; a count of 0 means free. Taking a slot raises the lowest-free hint past it, and freeing
// one lowers the hint again, so a search can skip the taken slots at the front. The result checks
// build on this: they stop the process if a result is already set, then take a slot for it.
localMemoryManager* poolCreateAtStart() {
    // A request made during another unit's static initialisation may have made it already.
    return localMemoryManager::manager ? localMemoryManager::manager : new localMemoryManager;
}

} // namespace

bool localMemoryManager::createdFlag = false;
// Static storage is zeroed before any dynamic initialisation, so a request from another unit that
// runs earlier sees null here and makes the pool; this initialiser then keeps that pool.
localMemoryManager* localMemoryManager::manager = poolCreateAtStart();

localMemoryManager::localMemoryManager() {
    values.clear();
    if (createdFlag) {
        std::string where = localStd::tracePos("localMemoryManager", "localInterpretatorUTF8", __LINE__);
        std::cout << where << std::endl;
        localStd::exit_FAILURE(localString::stdStringMultibyteToStdWstring(where));
    }
    createdFlag = true;
}

localValueDescription* localMemoryManager::getUnusedValueValueDescription() {
    if (!manager)
        manager = new localMemoryManager;
    std::vector<localValueDescription>& values = manager->values;
    std::size_t chosen = 0;
    // The only resize of the vector. Callers hold raw pointers to slots, and growing it later
    // would move them.
    if (values.empty()) {
        values.resize(poolSize);
        manager->lowestFreeHint = 0;
    } else {
        // With the hint at 5, slots 5 and 6 taken and 7 free, the search picks 7 and the hint
        // becomes 8.
        chosen = manager->lowestFreeHint;
        while (chosen < values.size() && values[chosen].linkCounter != 0)
            ++chosen;
        if (chosen == values.size()) { // a slot freed without linkCounterDec is still found
            chosen = 0;
            while (chosen < values.size() && values[chosen].linkCounter != 0)
                ++chosen;
        }
        if (chosen == values.size())
            localStd::exit_FAILURE(u"Memory manager (localMemoryManager) overflow. Resize not available");
    }
    manager->lowestFreeHint = chosen + 1;
    localValueDescription& slot = values[chosen];
    slot.type = localValueDescription::typeNumber; // a free slot holds no reference
    slot.objectClass = nullptr;
    slot.object = nullptr;
    slot.num = 0;
    slot.wStr.clear();
    // The count of 1 marks the slot as taken and belongs to the caller, who gives it back with
    // linkCounterDec.
    slot.linkCounter = 1;
    return &slot;
}

void localMemoryManager::slotFreed(const localValueDescription* value) {
    long index = slotIndexGet(value);
    // The hint only ever moves down here: with the hint at 8, freeing slot 3 sets it to 3, while
    // freeing slot 9 leaves it. A value outside the pool has index -1 and changes nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < manager->lowestFreeHint)
        manager->lowestFreeHint = static_cast<std::size_t>(index);
}

void localMemoryManager::resultNullCheck(localValueDescription* result, const std::u16string& operationName) {
    if (result)
        localStd::exit_FAILURE(operationName + u"() result must be NULL!");
}

void localMemoryManager::resultSlotTake(localValueDescription*& result, const std::u16string& operationName) {
    resultNullCheck(result, operationName);
    result = getUnusedValueValueDescription();
}

long localMemoryManager::slotIndexGet(const localValueDescription* value) {
    if (!manager || manager->values.empty())
        return -1;
    const localValueDescription* first = manager->values.data();
    // std::less orders even pointers into unrelated objects, which the built-in comparison does
    // not promise, and the value may well lie outside the vector.
    std::less<const localValueDescription*> before;
    if (before(value, first) || !before(value, first + manager->values.size()))
        return -1;
    return static_cast<long>(value - first);
}

std::size_t localMemoryManager::slotsReservedCount() {
    return manager ? manager->values.size() : 0;
}

std::size_t localMemoryManager::slotsUsedCount() {
    std::size_t used = 0;
    if (manager)
        for (const localValueDescription& v : manager->values)
            if (v.linkCounter != 0)
                ++used;
    return used;
}
