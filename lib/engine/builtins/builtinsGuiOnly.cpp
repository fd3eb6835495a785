// Built-ins of the graphical programs that the console build (and, until the widget set
// and the network connector exist, the Qt build) answers without a window: the date
// chooser and the network request fail with state 26. The form, colour, message-box and
// text-window built-ins are declared without an implementation (state 27).
#include <iostream>

#include "base/localStd.h"
#include "engine/builtins/builtins.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// DATECHOOSEASSTRING ([date]): the argument checks, then 26.
bool dateChooseAsString(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*&)
{
    if (!argCountIs(state, args, 0, 1) ||
        (args->size() == 1 && !argTypeIs(state, args, 0, localValueDescription::typeString)))
        return false;
    state = localReturnStateGuiOnly;
    return false;
}

// NETWORKREQUESTEXECSYNC (...): the notice, then 26; nothing is sent.
bool networkRequestExecSync(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType*,
                            localValueDescription*&)
{
    std::cout << " метод NETWORKREQUESTEXECSYNC() доступен только при загруженом модуле localNetwork!"
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    state = localReturnStateGuiOnly;
    return false;
}

} // namespace

void builtinsRegisterGuiOnly(localBuiltinTable& table)
{
    table.add(u"DATECHOOSEASSTRING", u"ДАТАВЫБРАТЬКАКСТРОКА", dateChooseAsString, 0, 1);
    table.add(u"NETWORKREQUESTEXECSYNC", u"СЕТЬЗАПРОСВЫПОЛНИТЬСИНХРОННО", networkRequestExecSync, 0,
              localBuiltinArity::any);
}
