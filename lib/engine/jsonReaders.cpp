// JSON readers: JSON text to a tree of value lists, the typed JSON form back to a value,
// value-list files in the typed form, and a flat JSON object into a key/value table.
#include <iostream>

#include "base/localStackBudget.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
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
bool nestingTooDeep(localReturnStateType& state, const char* func, unsigned depth, int line)
{
    if (depth <= localInterpretatorUTF8::jsonNestingLimit && localStackBudget::enough()) return false;
    if (depth > localInterpretatorUTF8::jsonNestingLimit)
        std::cout << "JSON nesting deeper than " << localInterpretatorUTF8::jsonNestingLimit << " levels";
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

bool jsonParseNested(localReturnStateType& state, const std::u16string& text, unsigned int& pos,
                     localValueDescription*& result, unsigned depth);

// value := number | string | "true" | "false" | "null" | object | array
// Reads one member value into a fresh slot (value null on entry).
bool jsonValueRead(localReturnStateType& state, const std::u16string& text, unsigned& pos, const std::u16string& key,
                   localValueDescription*& value, unsigned depth)
{
    const char16_t c = at(text, pos);
    if (c == u'-' || (c >= u'0' && c <= u'9'))
        return localInterpretatorUTF8::scanStringGetNumberTokenAndEvaluete(state, text, pos, value);
    if (c == u'"') {
        ++pos;
        value = localMemoryManager::getUnusedValueValueDescription();
        value->setValString(localString::scanJsonString(text, pos));
        if (at(text, pos) != u'"') {
            jsonErrorWrite(text, pos, __LINE__);
            state = localReturnStateJsonParse;
            return false;
        }
        ++pos;
        return true;
    }
    if (c == u'[' || c == u'{') {
        if (!jsonParseNested(state, text, pos, value, depth + 1)) {
            jsonErrorWrite(text, pos, __LINE__);
            state = localReturnStateJsonParse;
            return false;
        }
        return true;
    }
    const std::u16string word = localString::scanStringGetWordToken(text, pos);
    value = localMemoryManager::getUnusedValueValueDescription();
    if (word == u"true" || word == u"false") {
        value->setValBool(word == u"true");
        return true;
    }
    if (word == u"null") return true;
    const char16_t after = at(text, pos);
    std::cout << static_cast<unsigned>(after) << " char :["
              << (pos < text.size() ? localString::wcharToStdStringMultibyte(after) : std::string()) << "]"
              << localStd::tracePos("scanStringParseJson", component, __LINE__) << std::endl;
    std::cout << "i=" << pos << " Error!!!  Read string =[" << u8(word) << "] key : [" << u8(key) << "]"
              << localStd::tracePos("scanStringParseJson", component, __LINE__) << std::endl;
    state = localReturnStateJsonParse;
    return false;
}

// container := "{" [ member { "," member } ] "}" | "[" [ value { "," value } ] "]"
// member := string ":" value
bool jsonParseNested(localReturnStateType& state, const std::u16string& text, unsigned int& pos,
                     localValueDescription*& result, unsigned depth)
{
    localMemoryManager::resultNullCheck(result, u"localInterpretatorUTF8::scanStringParseJson");
    result = listValueNew();
    localValueList* list = result->valueListGet();

    localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
    const char16_t open = at(text, pos);
    if (open != u'{' && open != u'[') {
        jsonErrorWrite(text, pos, __LINE__);
        state = localReturnStateJsonParse;
        return false;
    }
    if (nestingTooDeep(state, "scanStringParseJson", depth, __LINE__)) return false;
    const bool objectMode = open == u'{';
    const char16_t close = objectMode ? u'}' : u']';
    ++pos;
    localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
    if (at(text, pos) == close) {
        ++pos;
        return true;
    }
    if (pos >= text.size()) {
        jsonErrorWrite(text, pos, __LINE__);
        state = localReturnStateJsonParse;
        return false;
    }

    for (;;) {
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        std::u16string key;
        if (objectMode) {
            if (at(text, pos) != u'"') {
                state = localReturnStateJsonParse;
                return false;
            }
            ++pos;
            key = localString::scanJsonString(text, pos);
            if (at(text, pos) != u'"') {
                state = localReturnStateJsonParse;
                return false;
            }
            ++pos;
            localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
            if (at(text, pos) != u':') {
                state = localReturnStateJsonParse;
                return false;
            }
            ++pos;
        }
        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        localValueDescription* value = nullptr;
        const bool read = jsonValueRead(state, text, pos, key, value, depth);
        if (!read) {
            release(value);
            return false;
        }
        list->valueAdd(value, key);
        release(value);

        localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        if (at(text, pos) == u',' && pos + 1 < text.size()) {
            ++pos;
            continue;
        }
        break;
    }
    if (at(text, pos) != close) {
        jsonErrorWrite(text, pos, __LINE__);
        state = localReturnStateJsonParse;
        return false;
    }
    ++pos;
    return true;
}

} // namespace

const unsigned localInterpretatorUTF8::jsonNestingLimit = localValueDescription::jsonNestingLimit;

bool localInterpretatorUTF8::scanStringParseJson(localReturnStateType& state, const std::u16string& text,
                                                 unsigned int& pos, localValueDescription*& result)
{
    lastPosition.kept = false; // a new text
    return jsonParseNested(state, text, pos, result, 1);
}

// The typed form: {"t": type, ["tN": class,] "vP": text, "v": value}; value lists as
// arrays of {"p": presentation, "v": typed value}.
namespace {

bool jsonValueListRebuild(localReturnStateType& state, localContextUTF8* context, localValueList* list,
                          localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localValueDescription::fromJsonValueList");
    const localValueDescription* t = list ? list->valueGetByPresentationAsPointer(u"t") : nullptr;
    const localValueDescription* v = list ? list->valueGetByPresentationAsPointer(u"v") : nullptr;
    const std::u16string mnemonic = t ? t->wStr : std::u16string();

    if (mnemonic == u"NUM") {
        result->setVal(v ? v->toNum() : 0.0);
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

localValueList* valueListFileRead(const std::u16string& fileName)
{
    localContextUTF8* context = new localContextUTF8();
    localClassDeclaration::keepObjectForProcess(context, contextDelete);

    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    if (!localString::readFromFile(state, fileName, text, std::u16string(u"Utf8"))) return new localValueList;

    unsigned pos = 0;
    localValueDescription* tree = nullptr;
    if (!localInterpretatorUTF8::scanStringParseJson(state, text, pos, tree)) {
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
