// Value pool: room for 102,400 slots taken on the first request and never moved or enlarged, each
// slot made when the pool first hands it out (untouched room costs no memory);
// the lowest free slot is always taken first; a full pool is a fatal stop.
#include "values/localMemoryManager.h"
#include "base/localStd.h"
#include "base/localString.h"
#include <functional>
#include <iostream>

namespace {

localMemoryManager* poolCreateAtStart()
{
    // A request made during another unit's static initialisation may have made it already.
    return localMemoryManager::manager ? localMemoryManager::manager : new localMemoryManager;
}

} // namespace

bool localMemoryManager::createdFlag = false;
localMemoryManager* localMemoryManager::manager = poolCreateAtStart();

localMemoryManager::localMemoryManager()
{
    values.clear();
    if (createdFlag) {
        std::string where = localStd::tracePos("localMemoryManager", "localInterpretatorUTF8", __LINE__);
        std::cout << where << std::endl;
        localStd::exit_FAILURE(localString::stdStringMultibyteToStdWstring(where));
    }
    createdFlag = true;
    localStd::fatalReportSet([] { localMemoryManager::disp(); });
}

inline void localMemoryManager::slotMark(std::size_t index, bool taken)
{
    const std::size_t word = index / 64;
    const std::uint64_t bit = std::uint64_t(1) << (index % 64);
    const std::uint64_t wordBit = std::uint64_t(1) << (word % 64);
    if (taken) {
        takenBits[word] |= bit;
        if (takenBits[word] == ~std::uint64_t(0)) fullBits[word / 64] |= wordBit;
    } else {
        takenBits[word] &= ~bit;
        fullBits[word / 64] &= ~wordBit;
    }
}

inline std::size_t localMemoryManager::slotLowestFree() const
{
    for (std::size_t group = 0; group < fullBits.size(); ++group) {
        if (fullBits[group] == ~std::uint64_t(0)) continue;
        const std::size_t word = group * 64 + static_cast<std::size_t>(__builtin_ctzll(~fullBits[group]));
        if (word >= takenBits.size()) break;
        const std::size_t index = word * 64 + static_cast<std::size_t>(__builtin_ctzll(~takenBits[word]));
        return index < reservedCount ? index : reservedCount;
    }
    return reservedCount;
}

localValueDescription* localMemoryManager::getUnusedValueValueDescription()
{
    localMemoryManager* pool = manager;
    if (pool != nullptr) { // the lowest slot the bits show free, when it is made already
        const std::size_t index = pool->slotLowestFree();
        if (index < pool->values.size() && pool->values[index].linkCounter == 0) return pool->slotHandOut(index);
    }
    return slotTakeSlowly();
}

// The first request, a slot taken behind the pool's back, or a full pool.
localValueDescription* localMemoryManager::slotTakeSlowly()
{
    if (!manager) manager = new localMemoryManager;
    std::vector<localValueDescription>& values = manager->values;
    if (values.capacity() == 0) {
        values.reserve(poolSize);
        localValueDescription::counterStaticTotal += poolSize; // counted as made, as slotHandOut makes them
        manager->reservedCount = poolSize;
        manager->takenBits.assign((poolSize + 63) / 64, 0);
        manager->fullBits.assign((manager->takenBits.size() + 63) / 64, 0);
    }
    std::size_t chosen = manager->slotLowestFree();
    while (chosen < values.size() && values[chosen].linkCounter != 0) { // taken behind the pool's back
        manager->slotMark(chosen, true);
        chosen = manager->slotLowestFree();
    }
    if (chosen == manager->reservedCount) { // a slot freed without linkCounterDec is still found
        chosen = 0;
        while (chosen < values.size() && values[chosen].linkCounter != 0) ++chosen;
    }
    if (chosen == manager->reservedCount)
        localStd::exit_FAILURE(u"Memory manager (localMemoryManager) overflow. Resize not available");
    return manager->slotHandOut(chosen);
}

localValueDescription* localMemoryManager::slotHandOut(std::size_t index)
{
    slotMark(index, true);
    ++usedCount;
    while (values.size() <= index) { // within the room reserved: no slot moves
        values.emplace_back();
        --localValueDescription::counterStaticTotal;
    }
    localValueDescription& slot = values[index];
    slot.type = localValueDescription::typeNumber; // a free slot holds no reference
    slot.objectClass = nullptr;
    slot.object = nullptr;
    slot.num = 0;
    slot.wStr.clear();
    slot.linkCounter = 1;
    return &slot;
}

void localMemoryManager::slotFreed(const localValueDescription* value)
{
    long index = slotIndexGet(value);
    if (index < 0) return;
    --manager->usedCount;
    manager->slotMark(static_cast<std::size_t>(index), false);
}

void localMemoryManager::resultNullCheck(localValueDescription* result, const std::u16string& operationName)
{
    if (result) localStd::exit_FAILURE(operationName + u"() result must be NULL!");
}

void localMemoryManager::resultSlotTake(localValueDescription*& result, const std::u16string& operationName)
{
    resultNullCheck(result, operationName);
    result = getUnusedValueValueDescription();
}

long localMemoryManager::slotIndexGet(const localValueDescription* value)
{
    if (!manager || manager->values.empty()) return -1;
    const localValueDescription* first = manager->values.data();
    std::less<const localValueDescription*> before;
    if (before(value, first) || !before(value, first + manager->values.size())) return -1;
    return static_cast<long>(value - first);
}

std::size_t localMemoryManager::slotsReservedCount() { return manager ? manager->reservedCount : 0; }

std::size_t localMemoryManager::slotsUsedCount()
{
    std::size_t used = 0;
    if (manager)
        for (const localValueDescription& v : manager->values)
            if (v.linkCounter != 0) ++used;
    return used;
}
