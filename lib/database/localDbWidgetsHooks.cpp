// The database widgets' door: one record for the process.
#include "database/localDbWidgetsHooks.h"

localDbWidgetsHooks& localDbWidgetsHooksGet()
{
    static localDbWidgetsHooks hooks;
    return hooks;
}
