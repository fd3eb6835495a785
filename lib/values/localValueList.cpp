// Value list: the member operations on elements, presentations and keys, and the
// VALUELIST link counter (the declaration lives with the method table).
#include "values/localValueList.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include <cstring>
#include <type_traits>

// Stores the elements of a script list and carries out the list's operations on them. Each element
// is one 64-bit word that holds a plain number, boolean or text itself, or points to a heap record
// when it has a presentation or a value that needs all its fields. The words sit in one block with
// spare room at both ends and are moved as raw bytes, so nothing may keep a pointer to an element
// across a change. Searches by presentation and number build on that row, and key access walks
// through nested lists with them. All forms keep the shared count of live values balanced.
std::uint64_t localValueList::counterStaticTotal = 0;

static_assert(sizeof(localValueList::listElemtnt_t) == 8, "an element is one word");

// Chooses the form once, from the value's content. The compact branch counts a live value by hand,
// while the full branch does not, because the value object inside full_t counts itself in its
// constructor.
localValueList::listElemtnt_t::listElemtnt_t(const localValueDescription* value, localText presentation)
{
    if (compactFits(*value)) {
        // The presentation's record first: out of memory, no reference has been taken yet.
        keyed_t* record = presentation.empty() ? nullptr : new keyed_t{std::move(presentation), 0};
        ++localValueDescription::counterStaticTotal;
        compactSet(*value);
        // compactSet has put the value into the element's own word; with a presentation that word
        // moves into the record and the element's word becomes the pointer to it.
        if (record != nullptr) {
            record->word = word;
            word = tagged(tagKeyed, record);
        }
        return;
    }
    full_t* made = new full_t;
    made->presentation = std::move(presentation);
    made->value.setVal(value);
    word = tagged(tagFull, made);
}

// The word takes over the text's buffer and must let go of it later through releasedDrop or hand
// it on through adopted. An empty text is still tagged as text, with a null pointer, so it stays a
// string and does not turn into the number 0.
localValueList::listElemtnt_t::listElemtnt_t(std::u16string text)
    : word(tagged(tagText, localText(std::move(text)).released()))
{
    ++localValueDescription::counterStaticTotal;
}

localValueList::listElemtnt_t& localValueList::listElemtnt_t::operator=(listElemtnt_t&& other) noexcept
{
    // Without this test a self-assignment would release the record and then keep a word pointing
    // to it.
    if (this == &other) return *this;
    release();
    word = other.word;
    ++localValueDescription::counterStaticTotal; // as the move constructor counts
    other.word = 0;
    return *this;
}

const std::u16string localValueList::listElemtnt_t::noTextKept;

// Accepts a value only if the compact form can give every field back unchanged. A number with
// leftover text, or any value with a class or object pointer set, therefore goes to a full record.
bool localValueList::listElemtnt_t::compactFits(const localValueDescription& value)
{
    if (value.objectClass != nullptr || value.object != nullptr) return false;
    switch (value.type) {
    case localValueDescription::typeNumber: return value.wStr.empty() && numberFits(value.num);
    case localValueDescription::typeBoolean: // held as 0 or 1
        // Zero is compared by bits, so -0.0 is refused: it equals 0 but its sign would be lost. A
        // boolean whose num is, say, 5 is refused too, since only one bit is kept for it.
        return value.wStr.empty() && (bitsOf(value.num) == 0 || value.num == 1);
    case localValueDescription::typeString: return bitsOf(value.num) == 0;
    default: return false;
    }
}

void localValueList::listElemtnt_t::compactSet(const localValueDescription& value)
{
    std::uint64_t& w = compactWordRef();
    if (value.type == localValueDescription::typeString) {
        // The new text is shared before the old one is dropped, so storing a text that uses the
        // same buffer cannot free it in between.
        localText shared = value.wStr;
        if (kindOf(w) == form::text) localText::releasedDrop(textOf(w));
        w = tagged(tagText, shared.released());
        return;
    }
    compactPlainSet(value.num, value.type == localValueDescription::typeBoolean);
}

// Turns a compact element into a full record with the same value and presentation, which gives the
// value a fixed address. The record is allocated before anything changes, so running out of memory
// leaves the element as it was.
localValueList::listElemtnt_t::full_t* localValueList::listElemtnt_t::fullMake()
{
    full_t* made = new full_t;
    // Read before the keyed record is deleted below, as the word may live inside it.
    const std::uint64_t w = compactWord();
    made->value.type = valueType();
    made->value.num = valueNum();
    // The buffer's reference passes from the word to wStr, so it is neither shared again nor
    // dropped here.
    if (kindOf(w) == form::text) made->value.wStr = localText::adopted(textOf(w));
    if (kind() == form::keyed) {
        made->presentation = std::move(keyed()->presentation);
        delete keyed();
    }
    --localValueDescription::counterStaticTotal; // the record's value counts now
    word = tagged(tagFull, made);
    return made;
}

// Frees what the word refers to but leaves the word itself stale, so the caller must overwrite it
// or end the element's life.
void localValueList::listElemtnt_t::release() noexcept
{
    switch (kind()) {
    // Returns early because the destructor of the record's value already lowers the live count;
    // the other forms lower it at the end.
    case form::full: delete full(); return;
    case form::keyed:
        if (kindOf(keyed()->word) == form::text) localText::releasedDrop(textOf(keyed()->word));
        delete keyed();
        break;
    case form::text: localText::releasedDrop(textOf(word)); break;
    default: break;
    }
    --localValueDescription::counterStaticTotal;
}

std::u16string localValueList::listElemtnt_t::valueToString() const
{
    if (kind() != form::full && kindOf(compactWord()) == form::text) return valueText();
    localValueDescription scratch;
    return valueRead(scratch).toString();
}

void localValueList::listElemtnt_t::valueCopyToSlowly(localValueDescription& target) const
{
    if (kind() == form::full) return target.setVal(&full()->value);
    // v starts as a number, so valueCopyTo takes its direct path and does not come back here.
    localValueDescription v; // taken before target lets go of an object that may hold this list
    valueCopyTo(v);
    target.setVal(&v);
}

void localValueList::listElemtnt_t::valueSet(const localValueDescription* source)
{
    // An element that is already full stays full even when the new value would fit compactly, so
    // pointers obtained from value() remain valid.
    if (kind() != form::full && compactFits(*source)) return compactSet(*source);
    value().setVal(source);
}

void localValueList::listElemtnt_t::presentationSet(std::u16string presentation)
{
    switch (kind()) {
    case form::full: full()->presentation = std::move(presentation); return;
    case form::keyed:
        if (presentation.empty()) { // compact on its own again
            keyed_t* record = keyed();
            word = record->word;
            delete record;
        } else {
            keyed()->presentation = std::move(presentation);
        }
        return;
    default:
        // The compact word, with any text reference it carries, moves into the new record, so the
        // live count does not change. An empty presentation on a bare element needs no record.
        if (!presentation.empty()) word = tagged(tagKeyed, new keyed_t{localText(std::move(presentation)), word});
    }
}

static_assert(std::is_standard_layout<localValueList::listElemtnt_t>::value, "an element moves as its bytes");

localValueList::elementRow::~elementRow()
{
    for (listElemtnt_t& e : *this) e.~listElemtnt_t();
    ::operator delete(block);
}

void localValueList::elementRow::reserve(std::size_t n)
{
    // Room is measured from the first element on, so free space in front does not count. With
    // capacity 10, first 8 and n 5, only 2 places remain, and a new block of 5 is made. The
    // elements always fit, because count is at most capacity - first, which is below n here.
    if (capacity - first >= n) return;
    listElemtnt_t* grown = static_cast<listElemtnt_t*>(::operator new(n * sizeof(listElemtnt_t)));
    if (count != 0)
        std::memcpy(static_cast<void*>(grown), static_cast<const void*>(block + first), count * sizeof(listElemtnt_t));
    ::operator delete(block);
    block = grown;
    first = 0;
    capacity = n;
}

// Leaves at least one free place at the requested end; element addresses are invalid afterwards.
void localValueList::elementRow::roomMake(bool atFront)
{
    const std::size_t free = capacity - count;
    std::size_t placed; // the new first
    // Sliding needs enough free places to pay for the move, and splits them over both ends.
    // Appending with capacity 8, first 4 and count 4 gives free 4 >= 4, so the elements slide to
    // places 2..5 with two free on each side. With first 3 and count 5, free 3 is below 4 and the
    // block doubles.
    if (free >= count / 2 + 2) {
        placed = atFront ? free - free / 2 : free / 2;
        std::memmove(static_cast<void*>(block + placed), static_cast<const void*>(block + first),
                     count * sizeof(listElemtnt_t));
        first = placed;
        return;
    }
    // Doubled (a first room holds four, so a short list is made at once): the new room goes to
    // the end that needs it, the other end keeps what it had.
    const std::size_t grownCapacity = capacity == 0 ? 4 : capacity * 2;
    listElemtnt_t* grown = static_cast<listElemtnt_t*>(::operator new(grownCapacity * sizeof(listElemtnt_t)));
    // At the front, the room behind the elements is kept and the rest goes before them: a full
    // block of 4 grows to 8 with placed = 8 - 4 - 0 = 4. At the back, first stays as it is.
    placed = atFront ? grownCapacity - count - (capacity - first - count) : first;
    if (count != 0)
        std::memcpy(static_cast<void*>(grown + placed), static_cast<const void*>(block + first),
                    count * sizeof(listElemtnt_t));
    ::operator delete(block);
    block = grown;
    first = placed;
    capacity = grownCapacity;
}

// The element must not belong to this row, since roomMake may free the old block before it is
// moved from. With count 5 and index 1, one element moves toward the front instead of four toward
// the back.
void localValueList::elementRow::insert(std::size_t index, listElemtnt_t&& element)
{
    bool front = index < count - index; // the shorter side moves
    if (front ? first == 0 : first + count == capacity) {
        // When the shorter side has no room but the other end does, the other side moves and no
        // new block is made.
        if (front && first + count < capacity)
            front = false;
        else if (!front && first > 0)
            front = true;
        else
            roomMake(front);
    }
    if (front) {
        std::memmove(static_cast<void*>(block + first - 1), static_cast<const void*>(block + first),
                     index * sizeof(listElemtnt_t));
        --first;
    } else {
        std::memmove(static_cast<void*>(block + first + index + 1), static_cast<const void*>(block + first + index),
                     (count - index) * sizeof(listElemtnt_t));
    }
    ++count;
    // The gap still holds the bytes of a moved neighbour, so the element is constructed there; an
    // assignment would release what that neighbour owns.
    new (block + first + index) listElemtnt_t(std::move(element));
}

localValueList::listElemtnt_t localValueList::elementRow::take(std::size_t index)
{
    listElemtnt_t taken(std::move(block[first + index]));
    block[first + index].~listElemtnt_t(); // the number 0 now: nothing to let go of
    // With count 5 and index 1, the one element before the gap moves up and first advances; with
    // index 3, the one after it moves down.
    if (index < count - 1 - index) {
        std::memmove(static_cast<void*>(block + first + 1), static_cast<const void*>(block + first),
                     index * sizeof(listElemtnt_t));
        ++first;
    } else {
        std::memmove(static_cast<void*>(block + first + index), static_cast<const void*>(block + first + index + 1),
                     (count - 1 - index) * sizeof(listElemtnt_t));
    }
    // An emptied row starts at the beginning of its block again, so appends can use the whole
    // capacity.
    if (--count == 0) first = 0;
    return taken;
}

void localValueList::elementRow::swap(elementRow& other) noexcept
{
    std::swap(block, other.block);
    std::swap(first, other.first);
    std::swap(count, other.count);
    std::swap(capacity, other.capacity);
}

localValueList::localValueList() { ++counterStaticTotal; }

localValueList::~localValueList()
{
    --counterStaticTotal;
    if (!elements.empty()) clear(); // the row frees its room itself
}

void localValueList::clear()
{
    // Taken out first: a nested object's "~" may reach this list again.
    elementRow old;
    old.swap(elements);
    // Only full records can hold objects. Asking valueFull first avoids value(), which would
    // allocate a record for each compact element just to clear it.
    for (listElemtnt_t& e : old)
        if (e.valueFull() != nullptr) e.value().linkToObjClearAndSetToNum();
}

void localValueList::valueAdd(localValueDescription* value, std::u16string presentation)
{
    valueAdd(value, localText(std::move(presentation)));
}

void localValueList::valueAdd(localValueDescription* value, localText presentation)
{
    elements.emplace_back(value, std::move(presentation)); // a value inside a full element does not move
}

// The temporary v holds the list while the element takes its own reference; when v ends, the
// element's reference remains and keeps the list alive.
void localValueList::valueAdd(localValueList* list, std::u16string presentation)
{
    localValueDescription v;
    v.setVal(list, getClassDeclaration());
    elements.emplace_back(&v, localText(std::move(presentation)));
}

void localValueList::valueAdd(const std::u16string& text, std::u16string presentation)
{
    valueAdd(text, localText(std::move(presentation)));
}

void localValueList::valueAdd(const std::u16string& text, localText presentation)
{
    if (presentation.empty()) {
        elements.emplace_back(text);
        return;
    }
    localValueDescription v;
    v.setValString(text);
    elements.emplace_back(&v, std::move(presentation));
}

void localValueList::valueAdd(const double& number, std::u16string presentation)
{
    valueAdd(number, localText(std::move(presentation)));
}

void localValueList::valueAdd(const double& number, localText presentation)
{
    // A NaN whose top bits collide with the tags cannot be a bare word, so it takes the longer way
    // below and ends in a full record.
    if (presentation.empty() && listElemtnt_t::numberFits(number)) {
        elements.emplace_back(number);
        return;
    }
    localValueDescription v;
    v.setVal(number);
    elements.emplace_back(&v, std::move(presentation));
}

void localValueList::valueInsert(unsigned position, localValueDescription* value, std::u16string presentation)
{
    // The copy is complete before the row changes. In a list of 3, position 9 becomes 4, which is
    // index 3, the end.
    listElemtnt_t added(value, localText(std::move(presentation)));
    if (position == 0) position = 1;
    if (position > elements.size()) position = static_cast<unsigned>(elements.size()) + 1;
    elements.insert(position - 1, std::move(added));
}

bool localValueList::valueRemove(unsigned n)
{
    if (n < 1 || n > elements.size()) return false;
    listElemtnt_t removed = elements.take(n - 1); // destroyed after the list is whole again
    return true;
}

std::u16string localValueList::valueGetPresentation(unsigned n) { return elements[n - 1].presentation(); }

void localValueList::valuePresentationSet(unsigned n, const std::u16string& presentation)
{
    elements[n - 1].presentationSet(presentation);
}

// Compares one element after another, so the cost grows with the list. An empty presentation
// matches the first element that has none.
unsigned localValueList::rowNumberGetByPresentation(const std::u16string& presentation)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].presentation() == presentation) return static_cast<unsigned>(i + 1);
    return 0;
}

localValueDescription* localValueList::valueGetByPresentationAsPointer(const std::u16string& presentation)
{
    unsigned n = rowNumberGetByPresentation(presentation);
    // Calling value() makes the found element a full record, so the returned address does not
    // depend on the row moving its words.
    return n ? &elements[n - 1].value() : nullptr;
}

unsigned localValueList::valueSetByPresentation(localValueDescription* value, std::u16string presentation)
{
    if (unsigned n = rowNumberGetByPresentation(presentation)) {
        elements[n - 1].valueSet(value);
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
    // Reading stops at the first other character, so "12ab" gives 12. Twelve digits stay far below
    // the 64-bit limit, and 0 serves as "not found" because elements are numbered from 1.
    for (char16_t c : word) {
        if (c < u'0' || c > u'9') break;
        n = n * 10 + static_cast<unsigned long long>(c - u'0');
    }
    return n;
}

} // namespace

// Follows the words from list to list: "2:Size" takes element 2, which must be a list, and returns
// the value presented as Size in it. A missing step or a non-list before the last word gives null,
// and no elements are added.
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
            if (n != 0 && n <= list->elements.size()) selected = &list->elements[n - 1].value();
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

// Setting "A:B" on an empty list appends a new list under A and puts the value under B in it.
// Words with digits are not positions here, so "1:B" looks for an element presented as "1",
// whereas valueGetByKey would take the first element.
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
            // valueAdd has just appended the new list, so the last element is the one to descend
            // into.
            step = &list->elements.back().value();
        } else if (!step->isValueList()) {
            // The former value of this step is lost: a number or text in the middle of the path is
            // replaced by an empty list.
            step->setVal(new localValueList, getClassDeclaration());
        }
        list = static_cast<localValueList*>(step->object);
    }
    list->valueSetByPresentation(&copy, words.back());
    return true;
}

// Gives the element count, the number of links and the address, not the contents, so the text of
// equal lists differs.
std::u16string localValueList::toString()
{
    return u"Список значений [" + localString::doubleToStdWString(static_cast<double>(elements.size())) + u"] links [" +
           localString::stdStringMultibyteToStdWstring(std::to_string(linkCounter)) + u"] adr [" +
           localString::pointerToStdWString(this) + u"] ";
}
