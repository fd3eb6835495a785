// A value the engine holds for its own work (an argument, a call's value, an intermediate
// result): outside the pool and not counted among the live values the pool listing shows.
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
