// Door to the database widgets above this layer: what the DATABASE classes open on screen.
// Empty by default (the methods then fail with state 27); localDbWidgetsInstall() fills it.
#pragma once

#include "base/localReturnStateType.h"

class localDataBase;
class localValueList;

struct localDbWidgetsHooks {
    // __TEST of DATABASE, DATABASETABLE and DATABASERECORD: the test window of a variant over
    // "dbMain". False (with state set) when no window was opened.
    bool (*testWindowByVariant)(localReturnStateType& state, int variant) = nullptr;
    // __TEST__BROWSE: a keyed browse window built from script settings over "dbMain". False
    // (with state set) when the builder built nothing.
    bool (*browseFromSettings)(localReturnStateType& state, localValueList* settings) = nullptr;
    // TREESHOW: the tree of a DATABASE object's connection. False (with state set) on failure.
    bool (*treeShow)(localReturnStateType& state, localDataBase* database) = nullptr;
};

// The process-wide record; GUI thread only.
localDbWidgetsHooks& localDbWidgetsHooksGet();
