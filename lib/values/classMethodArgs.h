// Argument checks shared by the method dispatchers of the script classes:
// a wrong count is state 31, a wrong type 33, an element, row or column number out of range 7.
#pragma once
#include "base/localReturnStateType.h"
#include "values/localValueDescription.h"
#include <string>

namespace localClassMethodArgs {

inline bool isString(const localValueDescription* v) { return v->type == localValueDescription::typeString; }
inline bool isNumber(const localValueDescription* v) { return v->type == localValueDescription::typeNumber; }

inline bool fail(localReturnStateType& state, localReturnStateType reason)
{
    state = reason;
    return false;
}

// The method name is the Latin name or, when given, the Russian one.
inline bool nameIs(const std::u16string& name, const char16_t* latin, const char16_t* russian = nullptr)
{
    return name == latin || (russian && name == russian);
}

// A number as an element, row or column number: NaN, infinities and values that are
// no unsigned 32-bit number are state 7.
inline bool numberArg(localReturnStateType& state, const localValueDescription* v, unsigned& n)
{
    return v->toIndex(n) || fail(state, localReturnStateOutOfRange);
}

// An argument that must be a number (33) holding an element number (7).
inline bool indexArg(localReturnStateType& state, const localValueDescription* v, unsigned& n)
{
    if (!isNumber(v)) return fail(state, localReturnStateArgType);
    return numberArg(state, v, n);
}

// As indexArg, and the number must lie in 1..count (7).
inline bool indexArgInRange(localReturnStateType& state, const localValueDescription* v, unsigned count, unsigned& n)
{
    if (!indexArg(state, v, n)) return false;
    return (n >= 1 && n <= count) || fail(state, localReturnStateOutOfRange);
}

} // namespace localClassMethodArgs
