// Typed JSON writers of values and value lists, and the plain JSON form of lists.
// A list reached again while it is being written, or JSON objects and arrays nested
// deeper than jsonNestingLimit (counted as the reader counts them), stops the whole write
// (state 32) instead of the stack.
#include "base/localStackBudget.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include <vector>

namespace {

// One write in progress on this thread; class TOJSON methods called inside it share it.
struct jsonWriteGuard {
    unsigned depth = 0; // JSON objects and arrays open
    std::vector<const localValueList*> active;
    bool failed = false;
};
thread_local jsonWriteGuard guard;

// Opens a JSON object or array; false (and the whole write failed) past the limit or the
// stack budget.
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

// Enters a list and opens its array (or object); false at a cycle or past the limit.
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

// The outermost writer starts with a clean guard and reports its outcome.
struct writeScope {
    bool outer;
    writeScope() : outer(guard.depth == 0)
    {
        if (outer) guard.failed = false;
    }
    bool ok() const { return !guard.failed; }
};

// Appends the text escaped for JSON between quotes.
void quotedAppend(const std::u16string& text, std::u16string& out)
{
    out += u'"';
    localString::wstringToJsonAppend(text, out);
    out += u'"';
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

bool valueTypedWrite(const localValueDescription& v, std::u16string& out);

// The typed value as one JSON object: a level of its own.
bool valueTypedObjectWrite(const localValueDescription& v, std::u16string& out)
{
    if (!levelEnter()) return false;
    const bool ok = valueTypedWrite(v, out);
    levelLeave();
    return ok;
}

bool valueTypedWrite(const localValueDescription& v, std::u16string& out)
{
    switch (v.type) {
    case localValueDescription::typeNumber: { // the presentation is the number's text
        const std::u16string text = localString::doubleToStdWString(v.num);
        out += u"{\"t\": \"NUM\",\"vP\": ";
        quotedAppend(text, out);
        out += u",\"v\": ";
        quotedAppend(text, out);
        out += u'}';
        return true;
    }
    case localValueDescription::typeString: // the presentation is the text
        out += u"{\"t\": \"STR\",\"vP\": ";
        quotedAppend(v.wStr, out);
        out += u",\"v\": ";
        quotedAppend(v.wStr, out);
        out += u'}';
        return true;
    case localValueDescription::typeBoolean:
        out += u"{\"t\": \"BOO\",\"vP\": ";
        quotedAppend(v.toString(), out);
        out += v.num > 0 ? u",\"v\": \"true\"}" : u",\"v\": \"false\"}";
        return true;
    case localValueDescription::typeObject: {
        const std::u16string presentation = v.toString();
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
    out += u"[";
    for (std::size_t i = 0; i < list->elements.size(); ++i) {
        out += i == 0 ? u"\n{\"p\": " : u"\n,{\"p\": ";
        quotedAppend(list->elements[i].presentation, out);
        out += u",\"v\": ";
        if (!levelEnter()) { // the element's {"p", "v"}
            listLeave();
            return false;
        }
        const bool written = valueTypedObjectWrite(list->elements[i].value, out);
        levelLeave();
        if (!written) {
            listLeave();
            return false;
        }
        out += u"}";
    }
    out += u"\n]";
    listLeave();
    return true;
}

std::u16string presentationTrim(const std::u16string& s) { return localString::trimL(localString::trimR(s)); }

bool listSimpleWrite(localValueList* list, unsigned level, std::u16string& out)
{
    if (!listEnter(list)) return false;
    std::u16string indent(level, u'\t');
    const bool objectForm = !list->elements.empty() && !presentationTrim(list->elements[0].presentation).empty();
    out += objectForm ? u"{" : u"[";
    for (std::size_t i = 0; i < list->elements.size(); ++i) {
        const localValueList::listElemtnt_t& e = list->elements[i];
        out += u"\n\t" + indent;
        if (objectForm) {
            quotedAppend(presentationTrim(e.presentation), out);
            out += u':';
        }
        if (e.value.type == localValueDescription::typeString) {
            quotedAppend(e.value.wStr, out);
        } else if (localValueList* nested = e.value.valueListGet()) {
            if (!listSimpleWrite(nested, level + 1, out)) {
                listLeave();
                return false;
            }
        } else {
            localString::wstringToJsonAppend(e.value.toString(), out);
        }
        if (i + 1 < list->elements.size()) out += u",";
    }
    out += u"\n" + indent + (objectForm ? u"}" : u"]");
    listLeave();
    return true;
}

} // namespace

bool localValueDescription::toJson(localReturnStateType& state, std::u16string& text) const
{
    writeScope scope;
    std::u16string out;
    if (const localValueList* list = valueListGet()) out.reserve(160 + list->elements.size() * 48);
    if (!valueTypedObjectWrite(*this, out) || !scope.ok()) {
        state = localReturnStateArgValue;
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
    out.reserve(64 + elements.size() * 48); // about what an element of numbers takes
    if (!listTypedWrite(this, out) || !scope.ok()) {
        state = localReturnStateArgValue;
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
        state = localReturnStateArgValue;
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
