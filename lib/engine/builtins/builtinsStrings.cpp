// Built-in string functions: STRING and STRINGLEN, characters, case, trimming, parts,
// search, replacement and FORMAT. Lengths and positions count UTF-16 code units.
#include <cstdint>

#include "base/localString.h"
#include "engine/builtins/builtins.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// (string) -> string: its part within the blanks trimmed at the left (left) and at the right
// (right), in upper case (raised). The part is written into the result's own room; a whole
// text left as it is is shared.
template <bool left, bool right, bool raised>
bool stringMap(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
               localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    const localText& s = (*args)[0]->wStr;
    std::size_t from = 0;
    std::size_t to = s.size();
    if (right)
        while (to > 0 && localString::charIsBlank(s[to - 1])) --to;
    if (left)
        while (from < to && localString::charIsBlank(s[from])) ++from;
    if (!raised && from == 0 && to == s.size()) {
        result->setValString(s);
        return true;
    }
    result->setValStringPart(s.str(), from, to - from);
    if (raised)
        for (char16_t& c : result->wStr.own()) c = localString::charToUpper(c);
    return true;
}

const auto upper = stringMap<false, false, true>;
const auto trimAll = stringMap<true, true, false>;
const auto trimL = stringMap<true, false, false>;
const auto trimR = stringMap<false, true, false>;

// CHR (n): one code unit, the low 16 bits of n truncated to a 32-bit integer.
bool chr(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
         localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1) || !argTypeIs(state, args, 0, localValueDescription::typeNumber)) return false;
    std::int64_t code = 0;
    if (!integerGet(state, (*args)[0]->num, code)) return false;
    if (code < INT32_MIN || code > INT32_MAX) {
        state = localReturnStateArgValue;
        return false;
    }
    result->setValString(std::u16string(1, static_cast<char16_t>(static_cast<std::uint32_t>(code) & 0xFFFF)));
    return true;
}

// The count of STRINGPARTLEFT / STRINGPARTRIGHT (s, n) as both read it, failing as both fail: a
// negative n or one beyond the length stands for the whole text.
bool partCount(localReturnStateType& state, argsType* args, std::size_t& count)
{
    std::int64_t n = 0;
    if (!argCountIs(state, args, 2, 2) || !argTypeIs(state, args, 0, localValueDescription::typeString) ||
        !argTypeIs(state, args, 1, localValueDescription::typeNumber) || !integerGet(state, (*args)[1]->num, n))
        return false;
    const std::size_t size = (*args)[0]->wStr.size();
    count = n < 0 || static_cast<std::uint64_t>(n) >= size ? size : static_cast<std::size_t>(n);
    return true;
}

// The longest whole text STRINGPARTLEFT / STRINGPARTRIGHT copy rather than share.
constexpr std::size_t wholeCopiedMost = 64;

// STRINGPARTLEFT / STRINGPARTRIGHT (s, n): the first or last n units; a negative n or one
// beyond the length gives the whole string.
template <bool left>
bool stringPart(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                localValueDescription*& result)
{
    std::size_t count = 0;
    if (!partCount(state, args, count)) return false;
    const localText& s = (*args)[0]->wStr;
    // A long whole text is shared; a part, or a short whole text, is copied into the result's
    // room, which costs less than a shared count.
    if (count == s.size() && count > wholeCopiedMost)
        result->setValString(s);
    else
        result->setValStringPart(s.str(), left ? 0 : s.size() - count, count);
    return true;
}

// STRINGPARTLEFT (s, n) read by STRINGPARTRIGHT (..., 1) alone: failing as it does, its value is
// the last unit of the part, or the part where it has no more.
bool stringPartLastUnit(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*& result)
{
    std::size_t count = 0;
    if (!partCount(state, args, count)) return false;
    result->setValStringPart((*args)[0]->wStr.str(), count == 0 ? 0 : count - 1, count == 0 ? 0 : 1);
    return true;
}

// FIND (s, part, [start]): start counts from 0 (negative: 0); 1-based position or 0.
bool find(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
          localValueDescription*& result)
{
    if (!argCountIs(state, args, 2, 3) || !argTypeIs(state, args, 0, localValueDescription::typeString) ||
        !argTypeIs(state, args, 1, localValueDescription::typeString))
        return false;
    std::int64_t start = 0;
    if (args->size() == 3) {
        if (!argTypeIs(state, args, 2, localValueDescription::typeNumber) || !integerGet(state, (*args)[2]->num, start))
            return false;
        if (start < 0) start = 0;
    }
    const std::u16string& s = (*args)[0]->wStr;
    const std::u16string& whole = (*args)[1]->wStr;
    const std::u16string part = whole.substr(0, whole.find(u'\0'));
    if (static_cast<std::uint64_t>(start) >= s.size()) {
        result->setVal(0.0);
        return true;
    }
    const size_t at = s.find(part, static_cast<size_t>(start));
    result->setVal(at == std::u16string::npos ? 0.0 : static_cast<double>(at) + 1);
    return true;
}

// STRINGPARTFIND (s, part, [start]): start counts from 1; below 0 is state 32, below 1 or
// beyond the text state 7.
bool stringPartFind(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                    localValueDescription*& result)
{
    if (!argCountIs(state, args, 2, 3) || !argTypeIs(state, args, 0, localValueDescription::typeString) ||
        !argTypeIs(state, args, 1, localValueDescription::typeString))
        return false;
    const std::u16string& s = (*args)[0]->wStr;
    const std::u16string& part = (*args)[1]->wStr;
    size_t from = 0;
    if (args->size() == 3) {
        std::int64_t whole = 0;
        if (!argTypeIs(state, args, 2, localValueDescription::typeNumber) || !integerGet(state, (*args)[2]->num, whole))
            return false;
        const double d = (*args)[2]->num;
        if (d < 0) {
            state = localReturnStateArgValue;
            return false;
        }
        if (d < 1 || static_cast<std::uint64_t>(whole) - 1 > s.size()) {
            state = localReturnStateOutOfRange;
            return false;
        }
        from = static_cast<size_t>(whole - 1);
    }
    if (part.size() > s.size()) {
        result->setVal(0.0);
        return true;
    }
    const size_t at = s.find(part, from);
    result->setVal(at == std::u16string::npos ? 0.0 : static_cast<double>(at) + 1);
    return true;
}

// STRINGPARTREPLACE (s, part, replacement, [count]): count 0 or absent replaces all.
bool stringPartReplace(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                       localValueDescription*& result)
{
    if (!argCountIs(state, args, 3, 4) || !argTypeIs(state, args, 0, localValueDescription::typeString) ||
        !argTypeIs(state, args, 1, localValueDescription::typeString))
        return false;
    if ((*args)[1]->wStr.empty()) {
        state = localReturnStateArgValue;
        return false;
    }
    if (!argTypeIs(state, args, 2, localValueDescription::typeString)) return false;
    unsigned count = 0;
    if (args->size() == 4) {
        std::int64_t n = 0;
        if (!argTypeIs(state, args, 3, localValueDescription::typeNumber) || !integerGet(state, (*args)[3]->num, n))
            return false;
        if (n < 0 || n > UINT32_MAX) {
            state = localReturnStateArgValue;
            return false;
        }
        count = static_cast<unsigned>(n);
    }
    result->setValString(localString::replace((*args)[0]->wStr, (*args)[1]->wStr, (*args)[2]->wStr, count));
    return true;
}

// FORMAT (v, format): numbers by the picture, strings as they are (or JSON-escaped for
// the format "JSON"), booleans and objects by their text.
bool format(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
            localValueDescription*& result)
{
    if (!argCountIs(state, args, 2, 2) || !argTypeIs(state, args, 1, localValueDescription::typeString)) return false;
    const localValueDescription* v = (*args)[0];
    const std::u16string& picture = (*args)[1]->wStr;
    if (v->type == localValueDescription::typeNumber)
        result->setValString(localString::doubleToStdWStringByFormat(v->num, picture));
    else if (v->type == localValueDescription::typeString && picture == u"JSON")
        result->setValString(localString::wstringToJson(v->wStr));
    else if (v->type == localValueDescription::typeString)
        result->setValString(v->wStr); // shared
    else
        result->setValString(v->toString());
    return true;
}

// STRING (v): the text of v.
bool string(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
            std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    const localValueDescription& value = *(*args)[0];
    if (value.type == localValueDescription::typeNumber && result->type != localValueDescription::typeObject) {
        char16_t text[localString::doubleCharsMax]; // toString's text written straight into the result
        const std::size_t length = localString::doubleToChars(value.num, text);
        result->type = localValueDescription::typeString;
        result->wStr.assign(text, length);
        return true;
    }
    if (value.type == localValueDescription::typeString)
        result->setValString(value.wStr); // shared
    else
        result->setValString(value.toString());
    return true;
}

// STRINGLEN (s): the length in code units.
bool stringLen(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
               std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    result->setVal(static_cast<double>((*args)[0]->wStr.size()));
    return true;
}

bool lengthOf(const std::u16string& text, double& value)
{
    value = static_cast<double>(text.size());
    return true;
}

} // namespace

void builtinsRegisterStrings(localBuiltinTable& table)
{
    table.add(u"STRING", u"СТРОКА", string, 1, 1);
    table.add(u"STRINGLEN", u"СТРОКАДЛИНА", stringLen, 1, 1);
    table.add(u"CHR", u"СИМВОЛ", chr, 1, 1);
    table.add(u"STRINGTOUPPER", u"СТРОКАВВЕРХНИЙРЕГИСТР", upper, 1, 1);
    table.add(u"UPPER", u"ВРЕГ", upper, 1, 1);
    table.add(u"STRINGTRIMALL", u"СТРОКАСОКРЛП", trimAll, 1, 1);
    table.add(u"STRINGTRIML", u"СТРОКАСОКРЛ", trimL, 1, 1);
    table.add(u"STRINGTRIMR", u"СТРОКАСОКРП", trimR, 1, 1);
    table.add(u"STRINGPARTLEFT", u"СТРОКАЧАСТЬЛЕВАЯ", stringPart<true>, 2, 2);
    table.add(u"STRINGPARTRIGHT", u"СТРОКАЧАСТЬПРАВАЯ", stringPart<false>, 2, 2);
    table.add(u"FIND", u"НАЙТИ", find, 2, 3);
    table.add(u"STRINGPARTFIND", u"СТРОКАЧАСТЬНАЙТИ", stringPartFind, 2, 3);
    table.add(u"STRINGPARTREPLACE", u"СТРОКАЧАСТЬЗАМЕНИТЬ", stringPartReplace, 3, 4);
    table.add(u"FORMAT", u"ФОРМАТ", format, 2, 2);
    // These read their texts and numbers only (no script code runs), so a text that is a
    // call's last argument comes as the variable's own value, not a copy.
    for (localBuiltinFunction reader : {stringLen, upper, trimAll, trimL, trimR, stringPart<true>, stringPart<false>,
                                        find, stringPartFind, stringPartReplace})
        localBuiltinTable::traitsAdd(reader, localBuiltinTable::traitLendable | localBuiltinTable::traitPure);
    localBuiltinTable::traitsAdd(stringPartLastUnit, localBuiltinTable::traitsOf(stringPart<true>));
    for (localBuiltinFunction pure : {string, chr, format})
        localBuiltinTable::traitsAdd(pure, localBuiltinTable::traitPure);
    for (localBuiltinFunction numeric : {stringLen, find, stringPartFind})
        localBuiltinTable::traitsAdd(numeric, localBuiltinTable::traitNumber);
    localBuiltinTable::textPlainAdd(stringLen, lengthOf);
}

localBuiltinFunction localBuiltinTable::lastUnitOf(localBuiltinFunction inner, localBuiltinFunction outer)
{
    return inner == stringPart<true> && outer == stringPart<false> ? stringPartLastUnit : nullptr;
}
