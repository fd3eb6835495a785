// Built-in MESSAGE / СООБЩИТЬ: writes a value's text as a line on standard output.
#include <iostream>

#include "base/localString.h"
#include "engine/builtins/builtins.h"

namespace {

// MESSAGE (v): the text of v and a line end, flushed; the number 1.
bool message(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
             std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 1, 1)) return false;
    std::cout << localString::wstringToStdStringMultibyte((*args)[0]->toString()) << std::endl;
    result->setVal(1.0);
    return true;
}

} // namespace

void builtinsRegisterMessage(localBuiltinTable& table) { table.add(u"MESSAGE", u"СООБЩИТЬ", message, 1, 1); }
