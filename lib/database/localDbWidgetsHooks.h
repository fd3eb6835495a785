// Door to the database widgets above this layer: what the DATABASE classes and localDb open
// on screen. Empty by default (the methods then fail with state 27, the table chooser and
// the record editor with their box); localDbWidgetsInstall() fills it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/localReturnStateType.h"
#include "database/localDb.h"
#include "values/localScriptClass.h"

class localDataBase;
class localValueDescription;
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
    // The table chooser of localDb::dbtChooseFromList: the row of tables chosen under title,
    // the current one preselected; -1 when cancelled or nothing was chosen.
    qint64 (*tableChoose)(const QString& title, const QStringList& tables, int current) = nullptr;
    // The record editor of localDb::dbtRecordEditById: one line per field, captioned by its
    // name. True after OK, which has written the edited texts into the fields' values.
    bool (*recordEdit)(std::vector<localDb::fieldValue_t>& fields) = nullptr;
};

// The process-wide record; GUI thread only.
localDbWidgetsHooks& localDbWidgetsHooksGet();

// __TEST of DATABASE, DATABASETABLE and DATABASERECORD: one number, truncated; 1 to 4 open
// "dbMain" on the data file and the test window of that variant (result 1), any other
// number gives 0. States: 27 without the hook, 31 and 33 for the argument, 28 when the
// window could not be built.
bool localDbTestWindowMethodRun(localReturnStateType& state, const std::vector<localValueDescription*>& args,
                                localValueDescription* result);
// The same as a method of any of the three classes' method tables.
template <class object_t>
bool localDbTestWindowMethod(localMethodCall<object_t>& call)
{
    return localDbTestWindowMethodRun(call.state, call.args, call.result);
}
