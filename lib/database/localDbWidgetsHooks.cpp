// The database widgets' door: one record for the process, and the __TEST method that the
// three database classes share.
#include "database/localDbWidgetsHooks.h"

#include <cmath>

#include "base/localDataFile.h"
#include "database/localDb.h"
#include "values/classMethodArgs.h"

using namespace localClassMethodArgs;

// The record is made on the first call, so it can be filled at any time during start-up. Callers
// get a reference: what the installer writes is what later calls read.
localDbWidgetsHooks& localDbWidgetsHooksGet()
{
    static localDbWidgetsHooks hooks;
    return hooks;
}

bool localDbTestWindowMethodRun(localReturnStateType& state, const std::vector<localValueDescription*>& args,
                                localValueDescription* result)
{
    const localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    if (hooks.testWindowByVariant == nullptr) return fail(state, localReturnStateMethodUnknown);
    // The count is checked before args[0] is touched.
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!isNumber(args[0])) return fail(state, localReturnStateArgType);
    // Truncation goes towards zero: 4.9 opens variant 4, 0.9 becomes 0. NaN and infinities count
    // as 0, so the cast to int below sees only 1 to 4.
    const double n = std::isfinite(args[0]->num) ? std::trunc(args[0]->num) : 0;
    if (n < 1 || n > 4) return true; // the number 0
    localDb::testDbInit(localDataFileNameGet().toStdU16String());
    if (!hooks.testWindowByVariant(state, static_cast<int>(n))) return false;
    result->setVal(1.0);
    return true;
}
