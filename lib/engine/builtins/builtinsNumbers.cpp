// Built-ins on numbers and on choosing values: ABS, INT, ROUND, SQRT, RAND, PI, MAX, MIN,
// IIF and NUMBER.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "base/localString.h"
#include "engine/builtins/builtins.h"

namespace {

using args_t = std::vector<localValueDescription*>*;

bool oneNumber(localReturnStateType& state, args_t args)
{
    return localBuiltins::argCountIs(state, args, 1, 1) &&
           localBuiltins::argTypeIs(state, args, 0, localValueDescription::typeNumber);
}

// A built-in of one number by plain (localBuiltinTable::plainFunction): state 32 where it refuses it.
template <localBuiltinTable::plainFunction plain>
bool ofOneNumber(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
                 localValueDescription*& result)
{
    double value = 0;
    if (!oneNumber(state, args)) return false;
    if (!plain((*args)[0]->num, value)) {
        state = localReturnStateArgValue;
        return false;
    }
    result->setVal(value);
    return true;
}

// ABS (n)
bool absOf(double n, double& value)
{
    value = std::fabs(n);
    return true;
}
constexpr localBuiltinFunction absolute = ofOneNumber<absOf>;

// INT (n): truncated toward zero to a 32-bit integer; state 32 when it does not fit.
bool integerOf(double n, double& value)
{
    localReturnStateType state = localReturnStateOk;
    std::int64_t truncated = 0;
    if (!localBuiltins::integerGet(state, n, truncated) || truncated < INT32_MIN || truncated > INT32_MAX) return false;
    value = static_cast<double>(truncated);
    return true;
}
constexpr localBuiltinFunction integer = ofOneNumber<integerOf>;

// ROUND (n, [digits], [unused]): halves away from zero; digits that are no number count as 0.
bool round(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
           localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 1, 3) ||
        !localBuiltins::argTypeIs(state, args, 0, localValueDescription::typeNumber))
        return false;
    const double digits =
        args->size() > 1 && (*args)[1]->type == localValueDescription::typeNumber ? (*args)[1]->num : 0;
    const double scale = std::pow(10.0, digits);
    result->setVal(std::round((*args)[0]->num * scale) / scale);
    return true;
}

// SQRT (n): state 32 for a negative n.
bool squareRootOf(double n, double& value)
{
    if (n < 0) return false;
    value = n == 0 ? 0.0 : std::sqrt(n);
    return true;
}
constexpr localBuiltinFunction squareRoot = ofOneNumber<squareRootOf>;

// RAND (): from 0 to 1 inclusive; the generator is seeded with the global context.
bool random(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
            localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 0, 0)) return false;
    result->setVal(static_cast<double>(std::rand()) / RAND_MAX);
    return true;
}

// PI ()
bool pi(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
        localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 0, 0)) return false;
    result->setVal(3.141592653589793);
    return true;
}

// Whether a lies above b; both of one type, objects excluded.
bool above(const localValueDescription& a, const localValueDescription& b)
{
    if (a.type == localValueDescription::typeString) return a.wStr.compare(b.wStr) > 0;
    return a.num > b.num;
}

// MAX / MIN (v1, ...): a copy of the largest (smallest) of values of one type; the first of
// equal ones. One argument of any type gives itself; with more, objects are refused (33).
bool extreme(localReturnStateType& state, args_t args, localValueDescription* result, bool largest)
{
    if (args->empty()) {
        state = localReturnStateArgCount;
        return false;
    }
    const localValueDescription* chosen = (*args)[0];
    if (args->size() > 1) {
        for (const localValueDescription* value : *args)
            if (value->type != chosen->type || value->type == localValueDescription::typeObject) {
                state = localReturnStateArgType;
                return false;
            }
        for (const localValueDescription* value : *args)
            if (largest ? above(*value, *chosen) : above(*chosen, *value)) chosen = value;
    }
    result->setVal(chosen);
    return true;
}

bool max(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
         localValueDescription*& result)
{
    return extreme(state, args, result, true);
}

bool min(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
         localValueDescription*& result)
{
    return extreme(state, args, result, false);
}

// IIF (b, v1, v2): a copy of v1 when b is true, else of v2.
bool iif(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
         localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 3, 3) ||
        !localBuiltins::argTypeIs(state, args, 0, localValueDescription::typeBoolean))
        return false;
    result->setVal((*args)[0]->num > 0 ? (*args)[1] : (*args)[2]);
    return true;
}

// NUMBER (v): a number as is, a boolean as 1 or 0, a string read as the C library's atof
// reads it after its leading blanks; state 33 for an object.
bool number(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, args_t args,
            localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 1, 1)) return false;
    const localValueDescription* value = (*args)[0];
    switch (value->type) {
    case localValueDescription::typeNumber: result->setVal(value->num); return true;
    case localValueDescription::typeBoolean: result->setVal(value->num != 0 ? 1.0 : 0.0); return true;
    case localValueDescription::typeString: {
        const std::string text = localString::wstringToStdStringMultibyte(localString::trimL(value->wStr));
        result->setVal(text.empty() ? 0.0 : localString::textToDouble(text));
        return true;
    }
    default: state = localReturnStateArgType; return false;
    }
}

} // namespace

void builtinsRegisterNumbers(localBuiltinTable& table)
{
    table.add(u"ABS", u"", absolute, 1, 1);
    table.add(u"INT", u"ЦЕЛ", integer, 1, 1);
    table.add(u"ROUND", u"ОКР", round, 1, 3);
    table.add(u"SQRT", u"КОРЕНЬКВАДРАТНЫЙ", squareRoot, 1, 1);
    table.add(u"RAND", u"СЛУЧАЙНОЕЧИСЛО", random, 0, 0);
    table.add(u"PI", u"", pi, 0, 0);
    table.add(u"MAX", u"МАКС", max, 1, localBuiltinArity::any);
    table.add(u"MIN", u"МИН", min, 1, localBuiltinArity::any);
    table.add(u"IIF", u"", iif, 3, 3);
    table.add(u"NUMBER", u"ЧИСЛО", number, 1, 1);
    for (localBuiltinFunction pure : {absolute, integer, round, squareRoot, pi, max, min, iif, number}) // not RAND
        localBuiltinTable::traitsAdd(pure, localBuiltinTable::traitPure);
    for (localBuiltinFunction numeric : {absolute, integer, round, squareRoot, pi, number})
        localBuiltinTable::traitsAdd(numeric, localBuiltinTable::traitPure | localBuiltinTable::traitNumber);
    for (localBuiltinFunction chooser : {max, min, iif})
        localBuiltinTable::traitsAdd(chooser, localBuiltinTable::traitPure | localBuiltinTable::traitPlainFromPlain);
    localBuiltinTable::plainAdd(absolute, absOf);
    localBuiltinTable::plainAdd(integer, integerOf);
    localBuiltinTable::plainAdd(squareRoot, squareRootOf);
}
