// Built-ins on the text of values: STRING / СТРОКА and STRINGLEN / СТРОКАДЛИНА.
#include "builtins.h"

namespace {

// STRING (v): the text of v.
bool string(localReturnStateType& state, localContextUTF8*, void*&, std::u16string,
            std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 1, 1)) return false;
    result->setValString((*args)[0]->toString());
    return true;
}

// STRINGLEN (s): the length in code units.
bool stringLen(localReturnStateType& state, localContextUTF8*, void*&, std::u16string,
               std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 1, 1) ||
        !localBuiltins::argTypeIs(state, args, 0, localValueDescription::typeString))
        return false;
    result->setVal(static_cast<double>((*args)[0]->wStr.size()));
    return true;
}

} // namespace

void builtinsRegisterStrings(localBuiltinTable& table)
{
    table.add(u"STRING", u"СТРОКА", string);
    table.add(u"STRINGLEN", u"СТРОКАДЛИНА", stringLen);
}
