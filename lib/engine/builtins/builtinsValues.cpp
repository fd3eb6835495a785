// Built-in functions on value kinds: the two emptiness tests, the value-list and
// value-table tests and the type name.
#include "base/localString.h"
#include "engine/builtins/builtins.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// ISEMPTYVALUE (v): "" , 0, FALSE and an object value without an object are empty.
bool isEmptyValue(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                  localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    const localValueDescription* v = (*args)[0];
    // Kinds without a case below keep this value, so they count as not empty.
    bool empty = false;
    switch (v->type) {
    // Only a string without any characters is empty here; a single blank is not, unlike in
    // valueIsEmpty.
    case localValueDescription::typeString: empty = v->wStr.empty(); break;
    case localValueDescription::typeNumber:
    // Booleans share the number's field, so FALSE is 0 there. NaN differs from 0 and so counts as
    // not empty.
    case localValueDescription::typeBoolean: empty = v->num == 0; break;
    case localValueDescription::typeObject: empty = v->object == nullptr; break;
    default: break;
    }
    result->setValBool(empty);
    return true;
}

// VALUEISEMPTY (v): a string of blanks counts as empty; an object is state 33.
bool valueIsEmpty(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                  localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    const localValueDescription* v = (*args)[0];
    // Objects are refused before the number field is looked at, since the test at the end would
    // otherwise judge them by it.
    if (v->type == localValueDescription::typeObject) {
        state = localReturnStateArgType;
        return false;
    }
    // Trimming the left side is enough: a string of blanks vanishes entirely, while "  a" leaves
    // "a". Every other kind is judged by its number.
    result->setValBool(v->type == localValueDescription::typeString ? localString::trimL(v->wStr).empty()
                                                                    : v->num == 0);
    return true;
}

// The member test is a template argument, so each instantiation is an ordinary function with the
// built-in signature and can stand in the table without extra data.
template <bool (localValueDescription::*test)() const>
bool kindTest(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
              localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    // The inner parentheses are needed because a call binds tighter than the member pointer
    // operator.
    result->setValBool(((*args)[0]->*test)());
    return true;
}

bool valueTypeAsString(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                       localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    result->setValString((*args)[0]->getTypeName());
    return true;
}

} // namespace

void builtinsRegisterValues(localBuiltinTable& table)
{
    table.add(u"ISEMPTYVALUE", u"ЭТОПУСТОЕЗНАЧЕНИЕ", isEmptyValue, 1, 1);
    table.add(u"VALUEISEMPTY", u"ЗНАЧЕНИЕПУСТОЕ", valueIsEmpty, 1, 1);
    // One template serves both rows; only the member function it is given differs.
    table.add(u"ISVALUELIST", u"ЭТОСПИСОКЗНАЧЕНИЙ", kindTest<&localValueDescription::isValueList>, 1, 1);
    table.add(u"ISVALUETABLE", u"ЭТОТАБЛИЦАЗНАЧЕНИЙ", kindTest<&localValueDescription::isValueTable>, 1, 1);
    table.add(u"VALUETYPEASSTRING", u"ЗНАЧЕНИЕТИППОЛУЧИТЬКАКСТРОКА", valueTypeAsString, 1, 1);
}
