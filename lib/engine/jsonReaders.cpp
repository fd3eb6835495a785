// JSON readers: JSON text to a tree of value lists, the typed JSON form back to a value,
// value-list files in the typed form, and a flat JSON object into a key/value table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/localInterrupt.h"
#include "base/localStackBudget.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localValueTemporary.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueReaders.h"
#include "values/localValueTable.h"

namespace {

const char* const component = "localInterpretatorUTF8";

// The unit at pos, or 0 at and past the end of the text.
char16_t at(const std::u16string& text, unsigned pos) { return pos < text.size() ? text[pos] : u'\0'; }

// The position text of the parse in progress on this thread, kept for its position: a
// failure deep inside writes its line at every level with the same position.
struct positionText {
    bool kept = false;
    unsigned pos = 0;
    std::string about;
};
thread_local positionText lastPosition;

// "Json " and the position text, worked out once per parse and position.
void jsonErrorWrite(const std::u16string& text, unsigned pos, int line)
{
    if (!lastPosition.kept || lastPosition.pos != pos)
        lastPosition = {true, pos, u8(localString::aboutPosInString(text, pos))};
    std::cout << "Json " << lastPosition.about << localStd::tracePos("scanStringParseJson", component, line)
              << std::endl;
}

// Past the nesting limit or the stack budget: a line naming it, state 34.
bool nestingTooDeep(localReturnStateType& state, const char* func, std::size_t depth, int line,
                    unsigned limit = localInterpretatorUTF8::jsonNestingLimit)
{
    if (depth <= limit && localStackBudget::enough()) return false;
    if (depth > limit)
        std::cout << "JSON nesting deeper than " << limit << " levels";
    else
        std::cout << u8(localStackBudget::exceededText());
    std::cout << localStd::tracePos(func, component, line) << std::endl;
    state = localReturnStateJsonParse;
    return true;
}

// A new value list held by a fresh pool slot.
localValueDescription* listValueNew()
{
    localValueDescription* v = localMemoryManager::getUnusedValueValueDescription();
    v->setVal(new localValueList, localValueList::getClassDeclaration());
    return v;
}

void release(localValueDescription*& v)
{
    if (v) v->linkCounterDec();
    v = nullptr;
}

// Blanks between JSON tokens (space, tab, line feed, carriage return) and "//" comments to
// the end of the line.
void blanksSkip(const std::u16string& text, unsigned& pos)
{
    const std::size_t n = text.size();
    while (pos < n) {
        const char16_t c = text[pos];
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') {
            ++pos;
        } else if (c == u'/' && pos + 1 < n && text[pos + 1] == u'/') {
            const std::size_t lf = text.find(u'\n', pos + 2);
            pos = static_cast<unsigned>(lf == std::u16string::npos ? n : lf);
        } else {
            return;
        }
    }
}

// Reads JSON text with the open containers on a vector of frames, so nesting costs no native
// stack: objects and arrays become value lists (keys become presentations), numbers, texts,
// booleans and null (the number 0) scalar values; a scalar may stand at the top. Beyond what
// JSON allows it reads what older files hold: "//" comments between tokens, the escapes
// \' \[ \] \{ \} and the control characters the older writer left as they are.
class jsonTextReader {
public:
    jsonTextReader(localReturnStateType& state, const std::u16string& text, unsigned& pos, unsigned nestingLimit)
        : state(state), text(text), pos(pos), nestingLimit(nestingLimit)
    {
    }

    // value at pos into result (an empty list on entry, which a scalar at the top replaces);
    // pos past the value on success. On failure result holds what was completed.
    bool read(localValueDescription* result)
    {
        skip();
        if (!valueStartOk()) return fail(positionFault{}, 0);
        for (;;) {
            if (localInterrupt::requested()) return stopped();
            const char16_t c = at(text, pos);
            if (c == u'{' || c == u'[') {
                if (nestingTooDeep(state, "scanStringParseJson", frames.size() + 1, __LINE__, nestingLimit))
                    return fail(silentFault{}, frames.size());
                localValueDescription* holder = frames.empty() ? result : listValueNew();
                frames.push_back({holder, holder->valueListGet(), c == u'{', keyTake()});
                ++pos;
                skip();
                if (at(text, pos) == closeOf(frames.back())) {
                    ++pos;
                    if (!containerClose()) return true;
                } else {
                    if (pos >= text.size()) return fail(positionFault{}, frames.size() - 1);
                    if (frames.back().object && !keyRead()) return fail(silentFault{}, frames.size() - 1);
                    continue;
                }
            } else if (!scalarRead(c, result)) {
                return false;
            } else if (frames.empty()) {
                return true;
            }
            if (!separatorsRead()) return false;
            if (frames.empty()) return true;
        }
    }

private:
    struct frame {
        localValueDescription* holder; // the pool slot of the list (the result for the outermost)
        localValueList* list;
        bool object;
        localText key; // its key in the container around it
    };
    struct positionFault {}; // a "Json" line at the position
    struct silentFault {};   // the line was written where the fault was found

    static char16_t closeOf(const frame& f) { return f.object ? u'}' : u']'; }

    void skip() { blanksSkip(text, pos); }

    // The key of the member being read, handed over (empty in arrays). The objects of a
    // document mostly repeat their keys: a key read before shares the text it was given then.
    localText keyTake()
    {
        std::u16string taken;
        taken.swap(key);
        if (taken.empty() || taken.size() > keptKeyLength) return localText(std::move(taken));
        auto found = keysKept.find(taken);
        if (found != keysKept.end()) return found->second;
        if (keysKept.size() >= keptKeysMax) return localText(std::move(taken));
        localText made(taken);
        keysKept.emplace(std::move(taken), made);
        return made;
    }

    // At the top: a text that starts no value is refused with the position line.
    bool valueStartOk() const
    {
        const char16_t c = at(text, pos);
        return c == u'{' || c == u'[' || c == u'"' || c == u'-' || (c >= u'0' && c <= u'9') || c == u't' || c == u'f' ||
               c == u'n';
    }

    // The scalar at pos, added to the open container (or made the result at the top).
    bool scalarRead(char16_t c, localValueDescription* result)
    {
        if (c == u'"') {
            ++pos;
            std::u16string s;
            if (!localString::jsonStringRead(text, pos, s)) return fail(positionFault{}, frames.size());
            if (frames.empty())
                result->setValString(std::move(s));
            else
                frames.back().list->valueAdd(s, keyTake());
            return true;
        }
        if (c == u'-' || (c >= u'0' && c <= u'9')) {
            double number = 0;
            const char16_t* begin = text.data() + pos;
            const char16_t* end = localString::jsonNumberScan(begin, text.data() + text.size(), number);
            if (end == nullptr) return fail(positionFault{}, frames.size());
            pos += static_cast<unsigned>(end - begin);
            numberAdd(number, result);
            return true;
        }
        const unsigned start = pos;
        const std::u16string word = localString::scanStringGetWordToken(text, pos);
        if (word == u"true" || word == u"false") {
            localValueDescription b;
            b.setValBool(word == u"true");
            if (frames.empty())
                result->setValBool(word == u"true");
            else
                frames.back().list->valueAdd(&b, keyTake());
            return true;
        }
        if (word == u"null") {
            numberAdd(0, result);
            return true;
        }
        if (frames.empty()) {
            pos = start;
            return fail(positionFault{}, 0);
        }
        const char16_t after = at(text, pos);
        std::cout << static_cast<unsigned>(after) << " char :["
                  << (pos < text.size() ? localString::wcharToStdStringMultibyte(after) : std::string()) << "]"
                  << localStd::tracePos("scanStringParseJson", component, __LINE__) << std::endl;
        std::cout << "i=" << pos << " Error!!!  Read string =[" << u8(word) << "] key : [" << u8(key) << "]"
                  << localStd::tracePos("scanStringParseJson", component, __LINE__) << std::endl;
        return fail(silentFault{}, frames.size() - 1);
    }

    void numberAdd(double number, localValueDescription* result)
    {
        if (frames.empty())
            result->setVal(number);
        else
            frames.back().list->valueAdd(number, keyTake());
    }

    // member key := string ":" (no line of its own when missing)
    bool keyRead()
    {
        if (at(text, pos) != u'"') return false;
        ++pos;
        key.clear();
        if (!localString::jsonStringRead(text, pos, key)) return false;
        skip();
        if (at(text, pos) != u':') return false;
        ++pos;
        skip();
        return true;
    }

    // After a value: closing brackets, each container added to the one around it, up to a
    // comma (and the next member's key) or the end of the outermost container.
    bool separatorsRead()
    {
        for (;;) {
            skip();
            const char16_t c = at(text, pos);
            if (c == u',') {
                ++pos;
                skip();
                if (frames.back().object && !keyRead()) return fail(silentFault{}, frames.size() - 1);
                return true;
            }
            if (c != closeOf(frames.back())) return fail(positionFault{}, frames.size() - 1);
            ++pos;
            if (!containerClose()) return true;
        }
    }

    // The innermost container ends: added to the one around it; false when it was the outermost.
    bool containerClose()
    {
        frame done = std::move(frames.back());
        frames.pop_back();
        if (frames.empty()) return false;
        frames.back().list->valueAdd(done.holder, std::move(done.key));
        release(done.holder);
        return true;
    }

    // A fault: its line, then one line for each container the fault was nested in (levels), state 34;
    // the containers not completed are let go.
    bool fail(positionFault, std::size_t levels)
    {
        jsonErrorWrite(text, pos, __LINE__);
        return fail(silentFault{}, levels);
    }
    // An interrupt request: what was read is let go, state 59.
    bool stopped()
    {
        fail(silentFault{}, 0);
        localInterrupt::stopTaken(state);
        return false;
    }
    bool fail(silentFault, std::size_t levels)
    {
        for (std::size_t i = 0; i < levels; ++i) jsonErrorWrite(text, pos, __LINE__);
        for (std::size_t i = frames.size(); i > 1; --i) release(frames[i - 1].holder);
        frames.clear();
        state = localReturnStateJsonParse;
        return false;
    }

    localReturnStateType& state;
    const std::u16string& text;
    unsigned& pos;
    const unsigned nestingLimit;
    std::vector<frame> frames;
    std::u16string key; // the key of the member being read
    static constexpr std::size_t keptKeyLength = 64, keptKeysMax = 4096;
    std::unordered_map<std::u16string, localText> keysKept; // keys read so far, each text once
};

// The value at pos into result (null on entry): an empty list until a value is read.
bool jsonRead(localReturnStateType& state, const std::u16string& text, unsigned& pos, localValueDescription*& result,
              unsigned nestingLimit)
{
    localMemoryManager::resultNullCheck(result, u"localInterpretatorUTF8::scanStringParseJson");
    result = listValueNew();
    lastPosition.kept = false; // a new text
    return jsonTextReader(state, text, pos, nestingLimit).read(result);
}

} // namespace

const unsigned localInterpretatorUTF8::jsonNestingLimit = localValueDescription::jsonNestingLimit;
const unsigned localInterpretatorUTF8::typedJsonNestingLimit = 3 * localValueDescription::jsonNestingLimit + 1;

bool localInterpretatorUTF8::scanStringParseJson(localReturnStateType& state, const std::u16string& text,
                                                 unsigned int& pos, localValueDescription*& result)
{
    return jsonRead(state, text, pos, result, jsonNestingLimit);
}

bool localInterpretatorUTF8::jsonTextParse(localReturnStateType& state, const std::u16string& text,
                                           localValueDescription*& result, unsigned nestingLimit)
{
    unsigned pos = 0;
    if (!jsonRead(state, text, pos, result, nestingLimit)) return false;
    blanksSkip(text, pos);
    if (pos >= text.size()) return true;
    jsonErrorWrite(text, pos, __LINE__);
    state = localReturnStateJsonParse;
    return false;
}

// The typed form: {"t": type, ["tN": class,] "vP": text, "v": value}; value lists as
// arrays of {"p": presentation, "v": typed value}.
namespace {

// The number of a typed "v" text: what the writer writes for every double (the IEEE texts
// "inf", "-inf" and "nan" too), else as toNum reads a string.
double typedNumberOf(const std::u16string& digits)
{
    std::size_t i = digits.size() > 0 && digits[0] == u'-' ? 1 : 0;
    const std::size_t first = i;
    std::uint64_t n = 0;
    for (; i < digits.size() && i < first + 15 && digits[i] >= u'0' && digits[i] <= u'9'; ++i)
        n = n * 10 + static_cast<std::uint64_t>(digits[i] - u'0');
    if (i == digits.size() && i > first) return first == 1 ? -static_cast<double>(n) : static_cast<double>(n);
    const std::u16string magnitude = digits.substr(first);
    if (magnitude == u"inf") return first == 1 ? -HUGE_VAL : HUGE_VAL;
    if (magnitude == u"nan") return std::nan("");
    return localString::textToDouble(localString::wstringToStdStringMultibyte(digits));
}

// The typed form as VALUETOJSON writes it, read straight into values: numbers and strings
// (their "v" a JSON string) and value lists of them, keys in the writer's order. Any other
// text gives up (false) before anything it built is kept.
class typedDirectReader {
public:
    typedDirectReader(localReturnStateType& state, const std::u16string& text, localContextUTF8* context)
        : state(state), text(text), context(context)
    {
    }

    // typed := "{" "t" ":" string "," [ "tN" ":" string "," ] "vP" ":" string "," "v" ":" v "}"
    bool typedRead(localValueDescription& out, unsigned depth)
    {
        if (depth > directNestingLimit || !localStackBudget::enough() || !charTake(u'{') || !keyTake(u"t"))
            return false;
        std::u16string type, className;
        if (!stringRead(type) || !charTake(u',')) return false;
        const bool object = type == u"OBJ";
        if (object && (!keyTake(u"tN") || !stringRead(className) || !charTake(u','))) return false;
        if (!keyTake(u"vP") || !stringSkip() || !charTake(u',') || !keyTake(u"v")) return false;
        if (type == u"NUM") {
            double number = 0;
            if (!numberRead(number)) return false;
            out.setVal(number);
        } else if (type == u"STR") {
            std::u16string value;
            if (!stringRead(value)) return false;
            out.setValString(value);
        } else if (!object || className != u"VALUELIST" || !listRead(out, depth + 1)) {
            return false;
        }
        return charTake(u'}');
    }

    // Nothing but blanks left.
    bool atEnd() const
    {
        unsigned after = pos;
        blanksSkip(text, after);
        return after >= text.size();
    }

private:
    static constexpr unsigned directNestingLimit = 900; // deeper text goes the general way, which limits it

    // "[" [ item { "," item } ] "]", item := "{" "p" ":" string "," "v" ":" typed "}", into a
    // list made as rebuilding makes it.
    bool listRead(localValueDescription& out, unsigned depth)
    {
        if (!charTake(u'[') || context == nullptr || !localContextUTF8::classLoaded(u"VALUELIST")) return false;
        localValueList* list = context->objectMake(state, u"VALUELIST", out) ? out.valueListGet() : nullptr;
        if (list == nullptr) return false;
        if (depth == 2) // the outermost list: room for as many elements as the text can hold, taken once
            try {
                list->elements.reserve(std::min<std::size_t>((text.size() - pos) / 48, std::size_t(1) << 20));
            } catch (const std::bad_alloc&) { // no room at once: the list grows as it is read
            }
        if (peek() == u']') return charTake(u']');
        for (;;) {
            if (localInterrupt::requested()) return false; // the general way reports it
            if (depth + 2 <= directNestingLimit && localStackBudget::enough() && plainItemTake(*list)) {
                if (peek() == u']') return charTake(u']');
                if (!charTake(u',')) return false;
                continue;
            }
            std::u16string itemPresentation;
            if (!charTake(u'{') || !keyTake(u"p") || !stringRead(itemPresentation) || !charTake(u',') || !keyTake(u"v"))
                return false;
            localValueTemporary inner;
            if (!typedRead(inner, depth + 2) || !charTake(u'}')) return false;
            list->valueAdd(&inner, std::move(itemPresentation));
            if (peek() == u']') return charTake(u']');
            if (!charTake(u',')) return false;
        }
    }

    // The item at pos exactly as the writer writes a number or a string with nothing escaped,
    // appended to the list as the general reading appends it; false (pos kept) for any other text.
    //   [LF] {"p": "P","v": {"t": "NUM","vP": "X","v": "[-]DIGITS"}}  (1 to 15 digits)
    //   [LF] {"p": "P","v": {"t": "STR","vP": "X","v": "S"}}
    bool plainItemTake(localValueList& list)
    {
        std::size_t i = pos;
        if (i < text.size() && text[i] == u'\n') ++i;
        std::size_t presentation = 0, presentationEnd = 0, valueEnd = 0;
        if (!literalAt(i, u"{\"p\": \"") || !plainRunAt(i, presentation, presentationEnd) ||
            !literalAt(i, u"\",\"v\": {\"t\": \""))
            return false;
        const bool number = literalAt(i, u"NUM\",\"vP\": \"");
        if (!number && !literalAt(i, u"STR\",\"vP\": \"")) return false;
        std::size_t value = 0;
        if (!plainRunAt(i, value, valueEnd) || !literalAt(i, u"\",\"v\": \"")) return false;
        double numberValue = 0;
        if (number) {
            const bool negative = i < text.size() && text[i] == u'-';
            if (negative) ++i;
            const std::size_t first = i;
            std::uint64_t n = 0;
            for (; i < text.size() && i < first + 15 && text[i] >= u'0' && text[i] <= u'9'; ++i)
                n = n * 10 + static_cast<std::uint64_t>(text[i] - u'0');
            if (i == first) return false;
            numberValue = negative ? -static_cast<double>(n) : static_cast<double>(n);
        } else if (!plainRunAt(i, value, valueEnd)) {
            return false;
        }
        if (!literalAt(i, u"\"}}")) return false;
        if (number)
            list.valueAdd(numberValue, std::u16string(text, presentation, presentationEnd - presentation));
        else
            list.valueAdd(std::u16string(text, value, valueEnd - value),
                          std::u16string(text, presentation, presentationEnd - presentation));
        pos = static_cast<unsigned>(i);
        return true;
    }
    // The literal at i, i moved past it.
    template <std::size_t N>
    bool literalAt(std::size_t& i, const char16_t (&literal)[N]) const
    {
        if (text.size() - i < N - 1 || std::memcmp(text.data() + i, literal, (N - 1) * sizeof(char16_t)) != 0)
            return false;
        i += N - 1;
        return true;
    }
    // The units up to the next quote, none of them a backslash or a control character:
    // [start, end), i at the quote.
    bool plainRunAt(std::size_t& i, std::size_t& start, std::size_t& end) const
    {
        start = i;
        for (; i < text.size(); ++i) {
            if (text[i] == u'"') {
                end = i;
                return true;
            }
            if (text[i] == u'\\' || text[i] < 0x20) return false;
        }
        return false;
    }

    // The unit after void characters (0 at the end).
    char16_t peek()
    {
        char16_t c = at(text, pos);
        while (c == u' ' || c == u'\n') c = at(text, ++pos); // what the writer puts between tokens
        if (c > u' ' && c != u'/') return c;
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        return at(text, pos);
    }
    // Where the JSON string starting at pos ends (its closing quote), when nothing in it is
    // escaped and no control character stands in it; npos otherwise.
    std::size_t plainStringEnd() const
    {
        for (std::size_t i = pos; i < text.size(); ++i) {
            if (text[i] == u'"') return i;
            if (text[i] == u'\\' || text[i] < 0x20) break;
        }
        return std::u16string::npos;
    }
    // A JSON string read and not kept.
    bool stringSkip()
    {
        if (!charTake(u'"')) return false;
        const std::size_t end = plainStringEnd();
        if (end != std::u16string::npos) {
            pos = static_cast<unsigned>(end + 1);
            return true;
        }
        std::u16string skipped;
        return localString::jsonStringRead(text, pos, skipped);
    }
    // A JSON string's number, as toNum reads the string: its digits read in place when it is a
    // plain integer.
    bool numberRead(double& number)
    {
        if (peek() != u'"') return false;
        std::size_t i = pos + 1;
        const bool negative = at(text, static_cast<unsigned>(i)) == u'-';
        if (negative) ++i;
        const std::size_t first = i;
        std::uint64_t n = 0;
        for (; i < text.size() && i < first + 15 && text[i] >= u'0' && text[i] <= u'9'; ++i)
            n = n * 10 + static_cast<std::uint64_t>(text[i] - u'0');
        if (i > first && i < text.size() && text[i] == u'"') {
            number = negative ? -static_cast<double>(n) : static_cast<double>(n);
            pos = static_cast<unsigned>(i + 1);
            return true;
        }
        std::u16string digits;
        if (!stringRead(digits)) return false;
        number = typedNumberOf(digits);
        return true;
    }
    bool charTake(char16_t c)
    {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
    // "key" ":" with the key written out exactly.
    bool keyTake(const char16_t* key)
    {
        if (!charTake(u'"')) return false;
        for (; *key != 0; ++key, ++pos)
            if (at(text, pos) != *key) return false;
        if (at(text, pos) != u'"') return false;
        ++pos;
        return charTake(u':');
    }
    // A JSON string as the general reading reads it.
    bool stringRead(std::u16string& out)
    {
        if (!charTake(u'"')) return false;
        const std::size_t end = plainStringEnd();
        if (end != std::u16string::npos) { // nothing escaped
            out.assign(text, pos, end - pos);
            pos = static_cast<unsigned>(end + 1);
            return true;
        }
        out.clear();
        return localString::jsonStringRead(text, pos, out);
    }

    localReturnStateType& state;
    const std::u16string& text;
    localContextUTF8* context;
    unsigned pos = 0;
};

} // namespace

bool localInterpretatorUTF8::typedJsonReadDirect(localReturnStateType& state, const std::u16string& text,
                                                 localContextUTF8* context, localValueDescription& result)
{
    localValueTemporary value;
    typedDirectReader reader(state, text, context);
    if (!reader.typedRead(value, 1) || !reader.atEnd()) return false;
    result = std::move(value);
    return true;
}

namespace {

bool jsonValueListRebuild(localReturnStateType& state, localContextUTF8* context, localValueList* list,
                          localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localValueDescription::fromJsonValueList");
    const localValueDescription* t = list ? list->valueGetByPresentationAsPointer(u"t") : nullptr;
    const localValueDescription* v = list ? list->valueGetByPresentationAsPointer(u"v") : nullptr;
    const std::u16string mnemonic = t ? t->wStr : std::u16string();

    if (mnemonic == u"NUM") {
        result->setVal(!v ? 0.0 : v->type == localValueDescription::typeString ? typedNumberOf(v->wStr) : v->toNum());
        return true;
    }
    if (mnemonic == u"STR") {
        result->setValString(v ? v->toString() : std::u16string());
        return true;
    }
    if (mnemonic == u"BOO") {
        std::cout << "Это булево!!!" << localStd::tracePos("fromJsonValueList", component, __LINE__) << std::endl;
        bool b = false;
        if (v) {
            if (v->type == localValueDescription::typeString)
                b = v->wStr == u"true" || (v->wStr != u"false" && v->toNum() > 0);
            else
                b = v->toNum() > 0;
        }
        result->setValBool(b);
        return true;
    }
    if (mnemonic == u"OBJ") {
        localValueList* items = v ? v->valueListGet() : nullptr;
        const localValueDescription* tN = list->valueGetByPresentationAsPointer(u"tN");
        if (!items || !tN) {
            state = localReturnStateJsonRestore;
            return false;
        }
        const std::u16string className = tN->wStr;
        if (!localContextUTF8::classLoaded(className)) {
            state = localReturnStateClassUnknown;
            return false;
        }
        if (!context) {
            state = localReturnStateContextMissing;
            return false;
        }
        localValueDescription* made = nullptr;
        const bool created = context->createObj(state, className, made);
        if (created) result->setVal(made);
        release(made);
        if (!created) return false;
        localValueList* target = result->valueListGet();
        if (!target) {
            std::cout << "Разбор jsonList для " << u8(className) << " не реализован!"
                      << localStd::tracePos("fromJsonValueList", component, __LINE__) << std::endl;
            state = localReturnStateJsonRestore;
            return false;
        }
        for (unsigned n = 1; n <= items->size(); ++n) {
            localValueList* pair = items->valueGetAsPointer(n)->valueListGet();
            const localValueDescription* p = pair ? pair->valueGetByPresentationAsPointer(u"p") : nullptr;
            const localValueDescription* pv = pair ? pair->valueGetByPresentationAsPointer(u"v") : nullptr;
            localValueList* typed = pv ? pv->valueListGet() : nullptr;
            if (!p || !typed) {
                state = localReturnStateJsonRestore;
                return false;
            }
            localValueDescription* inner = nullptr;
            const bool ok = jsonValueListRebuild(state, context, typed, inner);
            if (ok) target->valueAdd(inner, p->toString());
            release(inner);
            if (!ok) {
                state = localReturnStateJsonRestore;
                return false;
            }
        }
        return true;
    }
    std::cout << "typeMnemo=" << u8(mnemonic) << localStd::tracePos("fromJsonValueList", component, __LINE__)
              << std::endl;
    state = localReturnStateJsonRestore;
    return false;
}

void contextDelete(void* context) { delete static_cast<localContextUTF8*>(context); }

void stateMessageWrite(localReturnStateType state)
{
    std::cout << u8(localString::returnStateAsString(state)) << " " << std::endl;
}

// The creator context of the objects the file reads make: one for every read, kept for the
// process (the objects may keep it).
localContextUTF8* readingContext()
{
    static localContextUTF8* const context = [] {
        localContextUTF8* made = new localContextUTF8();
        localClassDeclaration::keepObjectForProcess(made, contextDelete);
        return made;
    }();
    return context;
}

localValueList* valueListFileRead(const std::u16string& fileName, localReturnStateType& state)
{
    localContextUTF8* context = readingContext();

    state = localReturnStateOk;
    std::u16string text;
    if (!localString::readFromFile(state, fileName, text, std::u16string(u"Utf8"))) return new localValueList;

    localValueDescription* tree = nullptr;
    if (!localInterpretatorUTF8::jsonTextParse(state, text, tree, localInterpretatorUTF8::typedJsonNestingLimit)) {
        stateMessageWrite(state);
        release(tree);
        return new localValueList;
    }
    localValueDescription* rebuilt = nullptr;
    const bool ok = jsonValueListRebuild(state, context, tree->valueListGet(), rebuilt);
    release(tree);
    localValueList* list = ok ? rebuilt->valueListGet() : nullptr;
    if (!list) {
        if (ok) // a typed value that is no value list
            state = localReturnStateJsonRestore;
        stateMessageWrite(state);
        release(rebuilt);
        return new localValueList;
    }
    void* object = list;
    localValueList::classImplementationLinkCounterFunction(object, +1);
    release(rebuilt);
    return list;
}

// The values' readers are these.
[[maybe_unused]] const bool readersInstalled = [] {
    localValueReaders::get().fromJsonValueList = jsonValueListRebuild;
    localValueReaders::get().getFromFile = valueListFileRead;
    return true;
}();

} // namespace

namespace {

void tableErrorWrite(const char* lead, const std::u16string& text, unsigned pos, int line)
{
    unsigned lineStart = 0;
    const int lineNumber = localString::getLineNumberByPos(text, pos, lineStart);
    std::cout << lead << lineNumber << " позиция " << lineStart
              << localStd::tracePos("scanStringGetValueTableFromJson", component, line) << std::endl;
    std::cout << u8(localString::trimL(localString::getLineFromPos(text, lineStart))) << " "
              << localStd::tracePos("scanStringGetValueTableFromJson", component, line) << std::endl;
}

// table := "{" pair { "," pair } "}"; pair := string ":" ( string | table )
bool valueTableReadNested(localReturnStateType& state, const std::u16string& text, unsigned int& pos,
                          localValueDescription*& value, unsigned depth)
{
    if (!value || !value->isValueTable()) {
        state = localReturnStateArgType;
        return false;
    }
    if (nestingTooDeep(state, "scanStringGetValueTableFromJson", depth, __LINE__)) return false;
    localValueTable* table = static_cast<localValueTable*>(value->object);
    table->columnAdd(u"key");
    table->columnAdd(u"value");

    localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
    if (at(text, pos) != u'{') {
        tableErrorWrite("ошибка в строке ", text, pos, __LINE__);
        state = localReturnStateJsonParse;
        return false;
    }
    bool failed = false;
    auto pairError = [&](int line) {
        tableErrorWrite("синтаксическая ошибка в строке ", text, pos, line);
        state = localReturnStateJsonParse;
        failed = true;
    };
    for (;;) {
        if (localInterrupt::stopTaken(state)) return false;
        ++pos; // past "{" or ","
        if (pos >= text.size()) break;
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        ++pos; // the key's opening quote, not checked
        localValueDescription key;
        key.setValString(localString::scanJsonString(text, pos));
        if (at(text, pos) != u'"') {
            pairError(__LINE__);
            break;
        }
        ++pos;
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        if (at(text, pos) != u':') {
            pairError(__LINE__);
            break;
        }
        ++pos;
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);

        localValueDescription* item = localMemoryManager::getUnusedValueValueDescription();
        const char16_t c = at(text, pos);
        if (c == u'"') {
            ++pos;
            item->setValString(localString::scanJsonString(text, pos));
            if (at(text, pos) != u'"') {
                release(item);
                pairError(__LINE__);
                break;
            }
            ++pos;
        } else if (c == u'{') {
            item->setVal(new localValueTable, localValueTable::getClassDeclaration());
            if (!valueTableReadNested(state, text, pos, item, depth + 1)) {
                release(item);
                if (state == localReturnStateInterrupted) return false;
                tableErrorWrite("синтаксическая ошибка в строке ", text, pos, __LINE__);
                state = localReturnStateJsonParse;
                return false;
            }
            ++pos; // the nested table's closing brace
        } else {
            release(item);
            std::cout << " " << localStd::tracePos("scanStringGetValueTableFromJson", component, __LINE__) << std::endl;
            state = localReturnStateJsonParse;
            failed = true;
            break;
        }
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        const unsigned row = table->rowNew(0) - 1;
        table->setValueByIdx(row, 0, key);
        table->setValueByIdx(row, 1, *item);
        release(item);
        if (at(text, pos) != u',') break;
    }
    localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
    if (at(text, pos) == u'}') return !failed;
    tableErrorWrite("синтаксическая ошибка в строке ", text, pos, __LINE__);
    state = localReturnStateJsonParse;
    return false;
}

} // namespace

bool localInterpretatorUTF8::scanStringGetValueTableFromJson(localReturnStateType& state, const std::u16string& text,
                                                             unsigned int& pos, localValueDescription*& value)
{
    return valueTableReadNested(state, text, pos, value, 1);
}
