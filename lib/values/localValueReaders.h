// Value readers: the door through which the engine's JSON readers serve the values'
// own reading functions (localValueDescription::fromJsonValueList and
// localValueList::getFromFile). The engine installs them when it is linked in.
#pragma once
#include "base/localReturnStateType.h"
#include <string>

class localContextUTF8;
class localValueDescription;
class localValueList;

struct localValueReaders {
    bool (*fromJsonValueList)(localReturnStateType& state, localContextUTF8* context, localValueList* list,
                              localValueDescription*& result) = nullptr;
    // state says why the list is empty: the file unreadable, its text no typed JSON value
    // list (ok for a list read).
    localValueList* (*getFromFile)(const std::u16string& fileName, localReturnStateType& state) = nullptr;

    // The readers of the process.
    static localValueReaders& get()
    {
        static localValueReaders readers;
        return readers;
    }
};
