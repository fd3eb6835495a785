// localDbScriptClass: what DATABASE, DATABASETABLE and DATABASERECORD share on the
// script-class template: counted objects, and every method run with names quoted for the
// engine of the object's connection.
#pragma once
#include "database/localDbDialect.h"
#include "values/localScriptClass.h"

// classT: the class's description, giving connectionOf(object) (a QSqlDatabase or a
// connection name).
template <typename classT, typename objectT>
struct localDbScriptClass : localScriptClassBase<objectT> {
    using call_t = localMethodCall<objectT>;
    using method_t = bool (*)(call_t&);

    static constexpr bool counted = true;

    static bool methodRun(call_t& call, method_t method)
    {
        const localDbDialectScope quoting(classT::connectionOf(call.self));
        return method(call);
    }
};
