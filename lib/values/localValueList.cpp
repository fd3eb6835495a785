// Value list: the member operations on elements, presentations and keys, and the
// VALUELIST link counter (the declaration lives with the method table).
#include "values/localValueList.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"

localClassDeclaration* localValueList::classDeclaration = nullptr;
std::uint64_t localValueList::counterStaticTotal = 0;

localValueList::localValueList() { ++counterStaticTotal; }

localValueList::~localValueList()
{
    --counterStaticTotal;
    clear();
}

void localValueList::clear()
{
    // Taken out first: a nested object's "~" may reach this list again.
    std::vector<listElemtnt_t> old;
    old.swap(elements);
    for (listElemtnt_t& e : old) e.value.linkToObjClearAndSetToNum();
}

void localValueList::valueAdd(localValueDescription* value, std::u16string presentation)
{
    const bool inside = !elements.empty() && value >= &elements.front().value && value <= &elements.back().value;
    if (inside && elements.size() == elements.capacity()) { // the vector moves value: a copy first
        localValueDescription copy(*value);
        elements.push_back(listElemtnt_t{std::move(presentation), std::move(copy)});
        return;
    }
    elements.emplace_back(); // when it moves the elements, value is outside them
    elements.back().presentation = std::move(presentation);
    elements.back().value.setVal(value);
}

void localValueList::valueAdd(localValueList* list, std::u16string presentation)
{
    localValueDescription v;
    v.setVal(list, getClassDeclaration());
    elements.push_back(listElemtnt_t{std::move(presentation), std::move(v)});
}

void localValueList::valueAdd(const std::u16string& text, std::u16string presentation)
{
    localValueDescription v;
    v.setValString(text);
    elements.push_back(listElemtnt_t{std::move(presentation), std::move(v)});
}

void localValueList::valueAdd(const double& number, std::u16string presentation)
{
    localValueDescription v;
    v.setVal(number);
    elements.push_back(listElemtnt_t{std::move(presentation), std::move(v)});
}

void localValueList::valueInsert(unsigned position, localValueDescription* value, std::u16string presentation)
{
    localValueDescription copy(*value);
    if (position == 0) position = 1;
    if (position > elements.size()) position = static_cast<unsigned>(elements.size()) + 1;
    elements.insert(elements.begin() + (position - 1), listElemtnt_t{std::move(presentation), std::move(copy)});
}

bool localValueList::valueRemove(unsigned n)
{
    if (n < 1 || n > elements.size()) return false;
    // Destroyed after the vector is consistent again.
    listElemtnt_t removed = std::move(elements[n - 1]);
    elements.erase(elements.begin() + (n - 1));
    return true;
}

std::u16string localValueList::valueGetPresentation(unsigned n) { return elements[n - 1].presentation; }

void localValueList::valuePresentationSet(unsigned n, const std::u16string& presentation)
{
    elements[n - 1].presentation = presentation;
}

unsigned localValueList::rowNumberGetByPresentation(const std::u16string& presentation)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].presentation == presentation) return static_cast<unsigned>(i + 1);
    return 0;
}

localValueDescription* localValueList::valueGetByPresentationAsPointer(const std::u16string& presentation)
{
    unsigned n = rowNumberGetByPresentation(presentation);
    return n ? &elements[n - 1].value : nullptr;
}

unsigned localValueList::valueSetByPresentation(localValueDescription* value, std::u16string presentation)
{
    if (unsigned n = rowNumberGetByPresentation(presentation)) {
        elements[n - 1].value.setVal(value);
        return n;
    }
    valueAdd(value, std::move(presentation));
    return static_cast<unsigned>(elements.size());
}

namespace {

// An element number written in a key: 1 to 12 characters, its leading digits
// read without overflow; 0 when the word is no valid number.
unsigned long long keyNumberParse(const std::u16string& word)
{
    if (word.empty() || word.size() > 12) return 0;
    unsigned long long n = 0;
    for (char16_t c : word) {
        if (c < u'0' || c > u'9') break;
        n = n * 10 + static_cast<unsigned long long>(c - u'0');
    }
    return n;
}

} // namespace

localValueDescription* localValueList::valueGetByKey(std::u16string key)
{
    std::vector<std::u16string> words;
    if (!localString::keyParse(key, words) || words.empty()) return nullptr;
    localValueList* list = this;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::u16string& word = words[i];
        localValueDescription* selected = nullptr;
        if (word[0] >= u'0' && word[0] <= u'9') {
            unsigned long long n = keyNumberParse(word);
            if (n != 0 && n <= list->elements.size()) selected = &list->elements[n - 1].value;
        } else {
            selected = list->valueGetByPresentationAsPointer(word);
        }
        if (!selected) return nullptr;
        if (i + 1 == words.size()) return selected;
        if (!selected->isValueList()) return nullptr;
        list = static_cast<localValueList*>(selected->object);
    }
    return nullptr;
}

bool localValueList::valueSetByKey(localValueDescription* value, std::u16string key)
{
    std::vector<std::u16string> words;
    if (!localString::keyParse(key, words) || words.empty()) return false;
    localValueDescription copy(*value); // value may live in an element replaced below
    localValueList* list = this;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        localValueDescription* step = list->valueGetByPresentationAsPointer(words[i]);
        if (!step) {
            list->valueAdd(new localValueList, words[i]);
            step = &list->elements.back().value;
        } else if (!step->isValueList()) {
            step->setVal(new localValueList, getClassDeclaration());
        }
        list = static_cast<localValueList*>(step->object);
    }
    list->valueSetByPresentation(&copy, words.back());
    return true;
}

std::u16string localValueList::toString()
{
    return u"Список значений [" + localString::doubleToStdWString(static_cast<double>(elements.size())) + u"] links [" +
           localString::stdStringMultibyteToStdWstring(std::to_string(linkCounter)) + u"] adr [" +
           localString::pointerToStdWString(this) + u"] ";
}

int localValueList::classImplementationLinkCounterFunction(void*& object, int delta)
{
    localValueList* list = static_cast<localValueList*>(object);
    list->linkCounter += static_cast<std::uint32_t>(delta);
    return static_cast<int>(list->linkCounter);
}
