// NETWORKREQUESTEXECSYNC / СЕТЬЗАПРОСВЫПОЛНИТЬСИНХРОННО (method, url, [list]): checks the
// arguments and hands them to localNetwork; a failed request is the boolean false.
#include "connectors/builtinsNetwork.h"

#include "connectors/localNetwork.h"
#include "engine/builtins/builtins.h"
#include "values/localValueList.h"

namespace {

using argsType = std::vector<localValueDescription*>;

// Two strings and an optional VALUELIST, else 31 or 33; the result is the request's boolean.
bool networkRequestExecSync(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
                            argsType* args, localValueDescription*& result)
{
    using namespace localBuiltins;
    if (!argCountIs(state, args, 2, 3)) return false;
    if (!argTypeIs(state, args, 0, localValueDescription::typeString) ||
        !argTypeIs(state, args, 1, localValueDescription::typeString))
        return false;
    if (args->size() == 3 && !(*args)[2]->isValueList()) {
        state = localReturnStateArgType;
        return false;
    }
    localValueList* list = args->size() == 3 ? (*args)[2]->valueListGet() : nullptr;
    result->setValBool(localNetwork::httpRequestExecSync((*args)[0]->wStr, (*args)[1]->wStr, list));
    return true;
}

} // namespace

void builtinsRegisterNetwork(localBuiltinTable& table)
{
    table.add(u"NETWORKREQUESTEXECSYNC", u"СЕТЬЗАПРОСВЫПОЛНИТЬСИНХРОННО", networkRequestExecSync, 2, 3);
}
