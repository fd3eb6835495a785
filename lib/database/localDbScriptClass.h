// localDbScriptClass: what DATABASE, DATABASETABLE and DATABASERECORD share on the
// script-class template: counted objects, every method run with names quoted for the
// engine of the object's connection, TOSTRING, and the attribute read of an own context.
#pragma once
#include "database/localDbDialect.h"
#include "engine/localContextUTF8.h"
#include "values/localScriptClass.h"

// classT: the class's description, giving connectionOf(object) (a QSqlDatabase or a
// connection name) and slotOwner.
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
    // TOSTRING: the object's text; no arguments.
    static bool toStringMethod(call_t& c)
    {
        if (!c.argsCount(0, 0)) return false;
        c.result->setValString(c.self.toString());
        return true;
    }
    // The attribute read of an object with its own context: a copy of the variable found
    // from that context (names as written) and then its parents; state 10 when none.
    static bool contextAttribGet(localReturnStateType& state, localContextUTF8*, void const*& object,
                                 const std::u16string& name, localValueDescription*& result)
    {
        localMemoryManager::resultSlotTake(result, classT::slotOwner);
        state = localReturnStateOk;
        const localVariableDescription* variable =
            static_cast<const objectT*>(object)->context->varGetPointerOrNULL(name);
        if (variable == nullptr) {
            state = localReturnStateAttrUnknown;
            return false;
        }
        result->setVal(variable->value);
        return true;
    }
};
