// Typed JSON writers of values and value lists, and the plain JSON form of lists: JSON that
// any reader reads, the same bytes for the same value. A list reached again while it is being
// written, or lists nested deeper than jsonNestingLimit (as deep as the reader makes them),
// stops the whole write (state 32) instead of the stack; an interrupt request stops it with
// state 59.
#include "base/localInterrupt.h"
#include "base/localStackBudget.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// One write in progress on this thread; class TOJSON methods called inside it share it.
struct jsonWriteGuard {
    unsigned depth = 0; // lists open
    std::vector<const localValueList*> active;
    bool failed = false;
};
thread_local jsonWriteGuard guard;

// Opens a list; false (and the whole write failed) past the limit or the stack budget.
bool levelEnter()
{
    if (guard.failed) return false;
    if (guard.depth >= localValueDescription::jsonNestingLimit || !localStackBudget::enough()) {
        guard.failed = true;
        return false;
    }
    ++guard.depth;
    return true;
}

void levelLeave() { --guard.depth; }

// Enters a list; false at a cycle or past the limit.
bool listEnter(const localValueList* list)
{
    if (guard.failed) return false;
    for (const localValueList* l : guard.active)
        if (l == list) {
            guard.failed = true;
            return false;
        }
    if (!levelEnter()) return false;
    guard.active.push_back(list);
    return true;
}

void listLeave()
{
    levelLeave();
    guard.active.pop_back();
}

// The outermost writer starts with a clean guard and reports its outcome; it leaves no list
// open behind, also when the write throws (out of memory) on the way.
struct writeScope {
    bool outer;
    writeScope() : outer(guard.depth == 0)
    {
        if (outer) guard.failed = false;
    }
    ~writeScope()
    {
        if (!outer) return;
        guard.depth = 0;
        guard.active.clear();
    }
    writeScope(const writeScope&) = delete;
    writeScope& operator=(const writeScope&) = delete;
    bool ok() const { return !guard.failed; }
    // The state of a failed write.
    static localReturnStateType failure()
    {
        return localInterrupt::requested() ? localReturnStateInterrupted : localReturnStateArgValue;
    }
};

// An interrupt request seen between two elements: the whole write stops.
bool writeStopped()
{
    if (!localInterrupt::requested()) return false;
    guard.failed = true;
    return true;
}

// Appends a literal without measuring it at run time.
template <std::size_t N>
void literalAppend(const char16_t (&text)[N], std::u16string& out)
{
    out.append(text, N - 1);
}

// Appends the text escaped for JSON between quotes.
void quotedAppend(const std::u16string& text, std::u16string& out)
{
    out += u'"';
    localString::wstringToJsonAppend(text, out);
    out += u'"';
}

// True for a presentation short enough for an element built in place and with nothing to escape.
bool presentationPlain(const std::u16string& text)
{
    if (text.size() > 64) return false;
    for (char16_t c : text)
        if (localString::jsonEscapeLetter(c) != 0) return false;
    return true;
}

// The number's typed object written at p: its text needs no escaping. Where the text ends.
char16_t* numberTypedPut(double number, char16_t* p)
{
    static constexpr char16_t head[] = u"{\"t\": \"NUM\",\"vP\": \"";
    static constexpr char16_t middle[] = u"\",\"v\": \"";
    std::memcpy(p, head, sizeof head - sizeof head[0]);
    p += sizeof head / sizeof head[0] - 1;
    const std::size_t n = localString::doubleToChars(number, p);
    const char16_t* digits = p;
    p += n;
    std::memcpy(p, middle, sizeof middle - sizeof middle[0]);
    p += sizeof middle / sizeof middle[0] - 1;
    std::memcpy(p, digits, n * sizeof(char16_t));
    p += n;
    *p++ = u'"';
    *p++ = u'}';
    return p;
}

// Units numberTypedPut writes at most.
constexpr std::size_t numberTypedRoom = 29 + 2 * localString::doubleCharsMax;

// A number's typed object, appended at once.
void numberTypedWrite(double number, std::u16string& out)
{
    char16_t text[numberTypedRoom];
    out.append(text, static_cast<std::size_t>(numberTypedPut(number, text) - text));
}

// A list element holding a number, its presentation plain (64 units at most): the element
// written at once, as the general element write writes it.
void numberElementWrite(const localValueList::listElemtnt_t& e, bool first, std::u16string& out)
{
    static constexpr char16_t head[] = u"\n,{\"p\": \"";
    static constexpr char16_t middle[] = u"\",\"v\": ";
    static constexpr std::size_t headSize = sizeof head / sizeof head[0] - 1;
    static constexpr std::size_t middleSize = sizeof middle / sizeof middle[0] - 1;
    char16_t text[headSize + 64 + middleSize + numberTypedRoom + 1];
    char16_t* p = first ? std::copy(head, head + 1, text) : std::copy(head, head + 2, text); // "\n" or "\n,"
    std::memcpy(p, head + 2, (headSize - 2) * sizeof(char16_t));
    p += headSize - 2;
    const std::u16string& presentation = e.presentation();
    p = std::copy(presentation.begin(), presentation.end(), p);
    std::memcpy(p, middle, middleSize * sizeof(char16_t));
    p += middleSize;
    p = numberTypedPut(e.valueNum(), p);
    *p++ = u'}';
    out.append(text, static_cast<std::size_t>(p - text));
}

bool listTypedWrite(localValueList* list, std::u16string& out);

// The "v" text of an object: its class's TOJSON text when there is one, else its presentation.
bool objectJsonWrite(const localValueDescription& v, const std::u16string& presentation, std::u16string& out)
{
    if (localValueList* list = v.valueListGet())
        return listTypedWrite(list, out); // what VALUELIST's TOJSON gives, without the dispatch
    if (v.objectClass && v.object) {
        localClassMember* member = v.objectClass->getMember(u"TOJSON");
        if (member && member->exec) {
            localReturnStateType state = localReturnStateOk;
            std::vector<localValueDescription*> noArgs;
            localValueDescription* result = nullptr;
            bool ok = v.objectClass->methodExec(state, nullptr, v.object, u"TOJSON", &noArgs, result);
            std::u16string text = (ok && result) ? result->wStr : std::u16string();
            if (result) result->linkCounterDec();
            if (guard.failed) return false;
            if (ok && !text.empty()) {
                out += text;
                return true;
            }
        }
    }
    quotedAppend(presentation, out);
    return true;
}

// An object's presentation without what changes from run to run: its " adr [address]" and
// " links [count]" parts.
std::u16string presentationStable(std::u16string text)
{
    for (const char16_t* part : {u" adr [", u" links ["}) {
        const std::u16string lead(part);
        for (std::size_t at = text.find(lead); at != std::u16string::npos; at = text.find(lead, at)) {
            const std::size_t close = text.find(u']', at + lead.size());
            if (close == std::u16string::npos) break;
            text.erase(at, close + 1 - at);
        }
    }
    return localString::trimR(text);
}

// A string's typed object: the presentation is the text.
void stringTypedWrite(const std::u16string& text, std::u16string& out)
{
    literalAppend(u"{\"t\": \"STR\",\"vP\": ", out);
    quotedAppend(text, out);
    literalAppend(u",\"v\": ", out);
    quotedAppend(text, out);
    out += u'}';
}

// A boolean's typed object (booleans hold 1 or 0).
void booleanTypedWrite(double num, std::u16string& out)
{
    localValueDescription b;
    b.setValBool(false);
    b.num = num;
    out += u"{\"t\": \"BOO\",\"vP\": ";
    quotedAppend(b.toString(), out);
    out += num > 0 ? u",\"v\": \"true\"}" : u",\"v\": \"false\"}";
}

bool typedWrite(const localValueDescription& v, std::u16string& out);

// A list element's typed value; a compact one is written without making it full.
bool typedWrite(const localValueList::listElemtnt_t& e, std::u16string& out)
{
    if (const localValueDescription* v = e.valueFull()) return typedWrite(*v, out);
    switch (e.valueType()) {
    case localValueDescription::typeString: stringTypedWrite(e.valueText(), out); break;
    case localValueDescription::typeBoolean: booleanTypedWrite(e.valueNum(), out); break;
    default: numberTypedWrite(e.valueNum(), out);
    }
    return true;
}

bool typedWrite(const localValueDescription& v, std::u16string& out)
{
    switch (v.type) {
    case localValueDescription::typeNumber: // the presentation is the number's text
        numberTypedWrite(v.num, out);
        return true;
    case localValueDescription::typeString: stringTypedWrite(v.wStr, out); return true;
    case localValueDescription::typeBoolean: booleanTypedWrite(v.num, out); return true;
    case localValueDescription::typeObject: {
        const std::u16string presentation = presentationStable(v.toString());
        out += u"{\"t\": \"OBJ\",\"tN\": ";
        quotedAppend(v.objectClass ? v.objectClass->nameLat : std::u16string(), out);
        out += u",\"vP\": ";
        quotedAppend(presentation, out);
        out += u",\"v\": ";
        if (!objectJsonWrite(v, presentation, out)) return false;
        out += u'}';
        return true;
    }
    default: {
        const std::u16string presentation = v.toString();
        out += u"{\"t\": \"UNK\",\"vP\": ";
        quotedAppend(presentation, out);
        out += u",\"v\": ";
        quotedAppend(presentation, out);
        out += u'}';
        return true;
    }
    }
}

// [ then per element: LF, a comma but before the first, {"p": "..","v": typed} ; LF ]
bool listTypedWrite(localValueList* list, std::u16string& out)
{
    if (!listEnter(list)) return false;
    out += u'[';
    for (std::size_t i = 0; i < list->elements.size(); ++i) {
        if (writeStopped()) {
            listLeave();
            return false;
        }
        const localValueList::listElemtnt_t& element = list->elements[i];
        if (element.valueType() == localValueDescription::typeNumber && presentationPlain(element.presentation())) {
            numberElementWrite(element, i == 0, out);
            continue;
        }
        if (i == 0)
            literalAppend(u"\n{\"p\": ", out);
        else
            literalAppend(u"\n,{\"p\": ", out);
        quotedAppend(element.presentation(), out);
        literalAppend(u",\"v\": ", out);
        if (!typedWrite(element, out)) {
            listLeave();
            return false;
        }
        out += u'}';
    }
    literalAppend(u"\n]", out);
    listLeave();
    return true;
}

std::u16string presentationTrim(const std::u16string& s) { return localString::trimL(localString::trimR(s)); }

// A value of the plain form as JSON: numbers as numbers (not finite ones as null), booleans
// as true or false, texts and other objects as strings (an object's its stable presentation).
void plainScalarWrite(const localValueList::listElemtnt_t& e, std::u16string& out)
{
    switch (e.valueType()) {
    case localValueDescription::typeNumber: {
        const double number = e.valueNum();
        if (!std::isfinite(number)) {
            literalAppend(u"null", out);
            return;
        }
        char16_t digits[localString::doubleCharsMax];
        out.append(digits, localString::doubleToChars(number, digits));
        return;
    }
    case localValueDescription::typeBoolean:
        if (e.valueNum() > 0)
            literalAppend(u"true", out);
        else
            literalAppend(u"false", out);
        return;
    case localValueDescription::typeString: quotedAppend(e.valueText(), out); return;
    case localValueDescription::typeObject: quotedAppend(presentationStable(e.valueToString()), out); return;
    default: quotedAppend(e.valueToString(), out);
    }
}

bool listSimpleWrite(localValueList* list, unsigned level, std::u16string& out)
{
    if (!listEnter(list)) return false;
    std::u16string indent(level, u'\t');
    const bool objectForm = !list->elements.empty() && !presentationTrim(list->elements[0].presentation()).empty();
    out += objectForm ? u"{" : u"[";
    for (std::size_t i = 0; i < list->elements.size(); ++i) {
        if (writeStopped()) {
            listLeave();
            return false;
        }
        const localValueList::listElemtnt_t& e = list->elements[i];
        out += u"\n\t" + indent;
        if (objectForm) {
            quotedAppend(presentationTrim(e.presentation()), out);
            out += u':';
        }
        if (localValueList* nested = e.valueListGet()) {
            if (!listSimpleWrite(nested, level + 1, out)) {
                listLeave();
                return false;
            }
        } else {
            plainScalarWrite(e, out);
        }
        if (i + 1 < list->elements.size()) out += u",";
    }
    out += u"\n" + indent + (objectForm ? u"}" : u"]");
    listLeave();
    return true;
}

// Units a number's text takes at most: the digits of an integer, else 27 (%.20g's widest).
std::size_t numberRoom(double d)
{
    if (!(d > -1e15 && d < 1e15 && static_cast<double>(static_cast<std::int64_t>(d)) == d)) return 27;
    const std::uint64_t n = static_cast<std::uint64_t>(d < 0 ? -d : d);
    std::size_t length = d < 0 ? 2 : 1;
    for (std::uint64_t bound = 10; n >= bound && length < 16; bound *= 10) ++length;
    return length;
}

// Room for the list's typed text: at least what numbers, strings and booleans take (their
// escaping at its widest), a guess for objects, whose text grows the string as it needs.
std::size_t listTextRoom(const localValueList& list)
{
    std::size_t room = 64;
    for (const localValueList::listElemtnt_t& e : list.elements) {
        room += 17 + 2 * e.presentation().size();
        switch (e.valueType()) {
        case localValueDescription::typeNumber: room += 29 + 2 * numberRoom(e.valueNum()); break;
        case localValueDescription::typeString: room += 29 + 4 * e.valueText().size(); break;
        case localValueDescription::typeBoolean: room += 64; break;
        default: room += 160;
        }
    }
    return room;
}

// Reserves room for the list's text; where there is none at once, the text grows as it is written.
void roomReserve(std::u16string& out, std::size_t room)
{
    try {
        out.reserve(room);
    } catch (const std::exception&) {
    }
}

} // namespace

bool localValueDescription::toJson(localReturnStateType& state, std::u16string& text) const
{
    writeScope scope;
    std::u16string out;
    if (const localValueList* list = valueListGet()) roomReserve(out, 256 + listTextRoom(*list));
    if (!typedWrite(*this, out) || !scope.ok()) {
        state = writeScope::failure();
        return false;
    }
    text = std::move(out);
    return true;
}

std::u16string localValueDescription::toJson() const
{
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    toJson(state, text);
    return text;
}

bool localValueList::toJson(localReturnStateType& state, std::u16string& text)
{
    writeScope scope;
    std::u16string out;
    roomReserve(out, listTextRoom(*this)); // untouched room costs no memory
    if (!listTypedWrite(this, out) || !scope.ok()) {
        state = writeScope::failure();
        return false;
    }
    text = std::move(out);
    return true;
}

std::u16string localValueList::toJson()
{
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    toJson(state, text);
    return text;
}

bool localValueList::toJsonSimple(localReturnStateType& state, unsigned& level, std::u16string& text)
{
    writeScope scope;
    std::u16string out;
    if (!listSimpleWrite(this, level, out) || !scope.ok()) {
        state = writeScope::failure();
        return false;
    }
    text = std::move(out);
    return true;
}

std::u16string localValueList::toJsonSimple(unsigned& level)
{
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    toJsonSimple(state, level, text);
    return text;
}
