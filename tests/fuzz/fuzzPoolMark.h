// What a leak in a fuzz run would change: the lowest free pool slot (slots are taken
// lowest first) and the numbers of live lists and tables.
#pragma once
#include <cstdint>

#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

struct poolMark {
    long lowestFree;
    std::uint64_t lists = localValueList::counterStaticTotal;
    std::uint64_t tables = localValueTable::counterStaticTotal;
    poolMark()
    {
        localValueDescription* probe = localMemoryManager::getUnusedValueValueDescription();
        lowestFree = localMemoryManager::slotIndexGet(probe);
        probe->linkCounterDec();
    }
    bool operator==(const poolMark& o) const
    {
        return lowestFree == o.lowestFree && lists == o.lists && tables == o.tables;
    }
};
