// localValueList: the script class VALUELIST (СПИСОКЗНАЧЕНИЙ), an ordered list of
// (presentation, value) elements numbered from 1, also used as the system's record
// and settings type; its typed JSON and plain JSON writers.
#pragma once
#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

class localContextUTF8;

class localValueList {
public:
    // One element, one 64-bit word. A number, boolean or text whose other fields are clear is
    // kept compact (a number as its own bits, no value object); with a presentation it sits in
    // a small keyed record beside it. Anything else is a full record of presentation and value,
    // whose value keeps its address while the element lives. All read the same: each compact
    // element counts as a live value.
    class listElemtnt_t {
    public:
        listElemtnt_t() noexcept { ++localValueDescription::counterStaticTotal; } // the number 0
        // The number, when numberFits(number); else use the value form.
        explicit listElemtnt_t(double number) noexcept : word(bitsOf(number))
        {
            ++localValueDescription::counterStaticTotal;
        }
        // A copy of value (setVal) under presentation (shared, not copied).
        listElemtnt_t(const localValueDescription* value, localText presentation);
        // A text without presentation.
        explicit listElemtnt_t(std::u16string text);
        listElemtnt_t(listElemtnt_t&& other) noexcept : word(other.word)
        {
            ++localValueDescription::counterStaticTotal; // other stays counted as the number 0
            other.word = 0;
        }
        listElemtnt_t& operator=(listElemtnt_t&& other) noexcept;
        listElemtnt_t(const listElemtnt_t&) = delete;
        listElemtnt_t& operator=(const listElemtnt_t&) = delete;
        ~listElemtnt_t() { release(); }

        const std::u16string& presentation() const
        {
            switch (kind()) {
            case form::full: return full()->presentation.str();
            case form::keyed: return keyed()->presentation.str();
            default: return noText();
            }
        }
        void presentationSet(std::u16string presentation);
        // The value itself: the element becomes a full record when it was compact.
        localValueDescription& value() { return kind() == form::full ? full()->value : fullMake()->value; }
        // The value when the element is a full record, else null.
        const localValueDescription* valueFull() const { return kind() == form::full ? &full()->value : nullptr; }
        // What the value reads, without making the element full.
        std::int32_t valueType() const
        {
            if (kind() == form::full) return full()->value.type;
            switch (kindOf(compactWord())) {
            case form::boolean: return localValueDescription::typeBoolean;
            case form::text: return localValueDescription::typeString;
            default: return localValueDescription::typeNumber;
            }
        }
        double valueNum() const
        {
            if (kind() == form::full) return full()->value.num;
            const std::uint64_t w = compactWord();
            switch (kindOf(w)) {
            case form::boolean: return (w & 1) != 0 ? 1 : 0;
            case form::text: return 0;
            default: return numberOf(w);
            }
        }
        const std::u16string& valueText() const
        {
            if (kind() == form::full) return full()->value.wStr.str();
            const std::uint64_t w = compactWord();
            return kindOf(w) == form::text ? localText::textOf(textOf(w)) : noText();
        }
        localValueList* valueListGet() const { return kind() == form::full ? full()->value.valueListGet() : nullptr; }
        // The value to read: itself when full, else a copy made in scratch (no reference is taken).
        const localValueDescription& valueRead(localValueDescription& scratch) const
        {
            if (kind() == form::full) return full()->value;
            valueCopyTo(scratch);
            return scratch;
        }
        std::u16string valueToString() const;
        // target.setVal(the value), without making the element full.
        void valueCopyTo(localValueDescription& target) const
        {
            if (kind() == form::full || target.type == localValueDescription::typeObject)
                return valueCopyToSlowly(target);
            target.type = valueType();
            target.objectClass = nullptr;
            target.object = nullptr;
            target.num = valueNum();
            const std::uint64_t w = compactWord();
            if (kindOf(w) == form::text)
                target.wStr = localText::sharedFrom(textOf(w));
            else
                target.wStr.clear();
        }
        // value().setVal(source), keeping the element compact where the new value allows.
        void valueSet(const localValueDescription* source);
        // valueSet of a number or a boolean (TRUE where num is 1) on a compact element, its
        // presentation kept: false (nothing done) where the element is full or the number is one
        // of the NaNs a compact element cannot hold.
        bool plainSet(double num, bool boolean)
        {
            if (kind() == form::full || (!boolean && !numberFits(num))) return false;
            compactPlainSet(num, boolean);
            return true;
        }

        // True when value is one a compact element holds exactly.
        static bool compactFits(const localValueDescription& value);
        // True for every number but the NaNs whose bits hold the tags below.
        static bool numberFits(double number) { return (bitsOf(number) >> 48) < tagText; }

    private:
        struct full_t {
            localText presentation;
            localValueDescription value; // linkCounter stays 0
        };
        struct keyed_t {
            localText presentation; // never empty
            std::uint64_t word;     // the compact value: a number, boolean or text word
        };
        enum class form : std::uint8_t { number, boolean, text, full, keyed };
        // The top 16 bits of the word: a number's own bits below tagText; the tags are negative
        // NaNs with a payload (a computed NaN is 0xFFF8 with none). Pointers fit in 48 bits.
        static constexpr std::uint64_t tagText = 0xFFF9, tagFull = 0xFFFA, tagBoolean = 0xFFFB, tagKeyed = 0xFFFC;
        static constexpr std::uint64_t payloadMask = (std::uint64_t(1) << 48) - 1;

        static std::uint64_t bitsOf(double d)
        {
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            return bits;
        }
        static double numberOf(std::uint64_t bits)
        {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        static std::uint64_t tagged(std::uint64_t tag, const void* p)
        {
            return tag << 48 | (reinterpret_cast<std::uintptr_t>(p) & payloadMask);
        }
        static form kindOf(std::uint64_t w)
        {
            switch (w >> 48) {
            case tagText: return form::text;
            case tagFull: return form::full;
            case tagBoolean: return form::boolean;
            case tagKeyed: return form::keyed;
            default: return form::number;
            }
        }
        form kind() const { return kindOf(word); }
        static void* pointerOf(std::uint64_t w)
        {
            return reinterpret_cast<void*>(static_cast<std::uintptr_t>(w & payloadMask));
        }
        full_t* full() const { return static_cast<full_t*>(pointerOf(word)); }
        keyed_t* keyed() const { return static_cast<keyed_t*>(pointerOf(word)); }
        // The word of the compact value (not for a full record): its own, or its keyed record's.
        std::uint64_t compactWord() const { return kind() == form::keyed ? keyed()->word : word; }
        std::uint64_t& compactWordRef() { return kind() == form::keyed ? keyed()->word : word; }
        // A text word's buffer (localText::released), null for the empty text.
        static void* textOf(std::uint64_t w) { return pointerOf(w); }
        static const std::u16string& noText() { return noTextKept; }
        static const std::u16string noTextKept; // the presentation and text of compact elements that have none
        full_t* fullMake();
        void compactSet(const localValueDescription& value); // compactFits(value), this not full
        // A number or a boolean as the compact value (this not full, the number fitting).
        void compactPlainSet(double num, bool boolean)
        {
            std::uint64_t& w = compactWordRef();
            if (kindOf(w) == form::text) localText::releasedDrop(textOf(w));
            w = boolean ? tagBoolean << 48 | (num == 1 ? 1 : 0) : bitsOf(num);
        }
        void release() noexcept;
        void valueCopyToSlowly(localValueDescription& target) const;

        std::uint64_t word = 0; // the number 0
    };

    // The elements in one block with free room at both ends: adding or removing at either end
    // costs amortised O(1), in the middle the shorter side moves. Elements are one word that
    // nothing points into, so they move as plain bytes, uncounted.
    class elementRow {
    public:
        elementRow() = default;
        elementRow(const elementRow&) = delete;
        elementRow& operator=(const elementRow&) = delete;
        ~elementRow();

        std::size_t size() const { return count; }
        bool empty() const { return count == 0; }
        listElemtnt_t& operator[](std::size_t i) { return block[first + i]; }
        const listElemtnt_t& operator[](std::size_t i) const { return block[first + i]; }
        listElemtnt_t* begin() { return block + first; }
        listElemtnt_t* end() { return block + first + count; }
        const listElemtnt_t* begin() const { return block + first; }
        const listElemtnt_t* end() const { return block + first + count; }
        listElemtnt_t& back() { return block[first + count - 1]; }

        // Room for n elements from the first one on, without moving them again.
        void reserve(std::size_t n);
        template <typename... Args>
        listElemtnt_t& emplace_back(Args&&... args)
        {
            if (first + count != capacity) { // made in its place, counted once made: a failure leaves no hole
                listElemtnt_t* made = new (block + first + count) listElemtnt_t(std::forward<Args>(args)...);
                ++count;
                return *made;
            }
            listElemtnt_t made(std::forward<Args>(args)...); // made before the room: a failure moves nothing
            roomMake(false);
            return *new (block + first + count++) listElemtnt_t(std::move(made));
        }
        // Puts element before position index (0..size).
        void insert(std::size_t index, listElemtnt_t&& element);
        // Takes element index (0..size-1) out; the row is whole again before it is handed back.
        listElemtnt_t take(std::size_t index);
        void swap(elementRow& other) noexcept;

    private:
        // Room for one more element at the front (atFront) or at the back: the elements slide
        // when half their number is free, else the block doubles.
        void roomMake(bool atFront);

        listElemtnt_t* block = nullptr; // raw room for capacity elements
        std::size_t first = 0;          // the elements are block[first .. first + count)
        std::size_t count = 0;
        std::size_t capacity = 0;
    };

    std::uint32_t linkCounter = 0; // script values holding this list
    elementRow elements;

    static std::uint64_t counterStaticTotal; // live lists

    localValueList();
    localValueList(const localValueList&) = delete;
    localValueList& operator=(const localValueList&) = delete;
    ~localValueList();

    std::size_t size() const { return elements.size(); }

    // Drops every element's object reference, then the elements.
    void clear();
    // Append one element: a copy of a value, a VALUELIST object holding list, a string, a number.
    // A presentation given as localText is shared, not copied.
    void valueAdd(localValueDescription* value, std::u16string presentation);
    void valueAdd(localValueDescription* value, localText presentation);
    void valueAdd(localValueList* list, std::u16string presentation);
    void valueAdd(const std::u16string& text, std::u16string presentation);
    void valueAdd(const std::u16string& text, localText presentation);
    void valueAdd(const double& number, std::u16string presentation);
    void valueAdd(const double& number, localText presentation);
    // Inserts before position (0 counts as 1; beyond the end appends).
    void valueInsert(unsigned position, localValueDescription* value, std::u16string presentation);
    // Removes element n; false when n is outside 1..size.
    bool valueRemove(unsigned n);
    // Element n (1..size, checked by the caller); the element becomes a full record.
    localValueDescription* valueGetAsPointer(unsigned n) { return &elements[n - 1].value(); }
    std::u16string valueGetPresentation(unsigned n);
    void valuePresentationSet(unsigned n, const std::u16string& presentation);
    // First element with exactly that presentation: its number (0 when none) or value (null).
    unsigned rowNumberGetByPresentation(const std::u16string& presentation);
    localValueDescription* valueGetByPresentationAsPointer(const std::u16string& presentation);
    // Assigns the first element with that presentation or appends one; its number.
    unsigned valueSetByPresentation(localValueDescription* value, std::u16string presentation);
    // Keys are words joined by ":"; a word starting with a digit is an element number here.
    localValueDescription* valueGetByKey(std::u16string key);
    // Every word is a presentation; missing or non-list steps become new lists.
    bool valueSetByKey(localValueDescription* value, std::u16string key);

    std::u16string toString();

    // Typed JSON list form; the checked form fails with state 32 on a list that contains
    // itself or JSON nesting deeper than jsonNestingLimit, the plain form then gives "".
    std::u16string toJson();
    bool toJson(localReturnStateType& state, std::u16string& text);
    // Plain JSON form with tab indentation at level (0 at the top); same guard.
    std::u16string toJsonSimple(unsigned& level);
    bool toJsonSimple(localReturnStateType& state, unsigned& level, std::u16string& text);

    // Reads a list stored in the typed JSON form (served by the engine through localValueReaders).
    static localValueList* getFromFile(std::u16string fileName);

    // Asks the user for an element; its number, or 0.
    unsigned rowNumberChoose(const std::u16string& title, const unsigned& startRow);
    // The browse window of the list; false when no graphical front end is installed.
    bool show(const std::u16string& title);

    static localClassDeclaration* getClassDeclaration();
    static const classImplementationLinkCounterFunction_t classImplementationLinkCounterFunction;
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
};
