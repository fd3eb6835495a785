// A value the engine holds for its own work (an argument, a call's value, an intermediate
// result): outside the pool and not counted among the live values the pool listing shows;
// and the hand-over of a pool slot's value to such a value.
#pragma once
#include "values/localValueDescription.h"

class localValueTemporary : public localValueDescription {
public:
    localValueTemporary() { --counterStaticTotal; }
    ~localValueTemporary() { ++counterStaticTotal; }
    localValueTemporary(const localValueTemporary&) = delete;
    localValueTemporary& operator=(const localValueTemporary&) = delete;
    using localValueDescription::operator=;
};

// Releases a pool slot, its value first going to target (when given): moved when the slot has
// no other holder, copied otherwise.
inline void slotTake(localValueDescription* target, localValueDescription* slot)
{
    if (target != nullptr) {
        if (slot->linkCounter == 1)
            *target = std::move(*slot);
        else
            target->setVal(slot);
    }
    slot->linkCounterDec();
}
