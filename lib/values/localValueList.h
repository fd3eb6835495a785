// localValueList: the script class VALUELIST (СПИСОКЗНАЧЕНИЙ), an ordered list of
// (presentation, value) elements numbered from 1, also used as the system's record
// and settings type; its typed JSON and plain JSON writers.
#pragma once
#include "base/localReturnStateType.h"
#include "values/localValueDescription.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class localClassDeclaration;
class localContextUTF8;

class localValueList {
public:
    // One element. A number, boolean or text without presentation whose other fields are
    // clear is kept compact (16 bytes, no value object); anything else is a full record of
    // presentation and value, whose value keeps its address while the element lives. Both
    // read the same: each compact element counts as a live value.
    class listElemtnt_t {
    public:
        listElemtnt_t() noexcept { ++localValueDescription::counterStaticTotal; } // the number 0
        explicit listElemtnt_t(double number) noexcept : kind(form::number)
        {
            ++localValueDescription::counterStaticTotal;
            u.num = number;
        }
        // A copy of value (setVal) under presentation.
        listElemtnt_t(const localValueDescription* value, std::u16string presentation);
        // A text without presentation.
        explicit listElemtnt_t(std::u16string text);
        listElemtnt_t(listElemtnt_t&& other) noexcept : u(other.u), kind(other.kind)
        {
            ++localValueDescription::counterStaticTotal; // other stays counted as the number 0
            other.kind = form::number;
            other.u.num = 0;
        }
        listElemtnt_t& operator=(listElemtnt_t&& other) noexcept;
        listElemtnt_t(const listElemtnt_t&) = delete;
        listElemtnt_t& operator=(const listElemtnt_t&) = delete;
        ~listElemtnt_t() { release(); }

        const std::u16string& presentation() const { return kind == form::full ? u.full->presentation : noText(); }
        void presentationSet(std::u16string presentation);
        // The value itself: the element becomes a full record when it was compact.
        localValueDescription& value() { return kind == form::full ? u.full->value : fullMake()->value; }
        // The value when the element is a full record, else null.
        const localValueDescription* valueFull() const { return kind == form::full ? &u.full->value : nullptr; }
        // What the value reads, without making the element full.
        std::int32_t valueType() const
        {
            switch (kind) {
            case form::number: return localValueDescription::typeNumber;
            case form::boolean: return localValueDescription::typeBoolean;
            case form::text: return localValueDescription::typeString;
            default: return u.full->value.type;
            }
        }
        double valueNum() const { return kind == form::full ? u.full->value.num : kind == form::text ? 0 : u.num; }
        const std::u16string& valueText() const
        {
            return kind == form::full ? u.full->value.wStr : kind == form::text ? *u.text : noText();
        }
        localValueList* valueListGet() const { return kind == form::full ? u.full->value.valueListGet() : nullptr; }
        // The value to read: itself when full, else a copy made in scratch (no reference is taken).
        const localValueDescription& valueRead(localValueDescription& scratch) const
        {
            if (kind == form::full) return u.full->value;
            valueCopyTo(scratch);
            return scratch;
        }
        std::u16string valueToString() const;
        // target.setVal(the value), without making the element full.
        void valueCopyTo(localValueDescription& target) const
        {
            if (kind == form::full || target.type == localValueDescription::typeObject)
                return valueCopyToSlowly(target);
            target.type = valueType();
            target.objectClass = nullptr;
            target.object = nullptr;
            if (kind == form::text) {
                target.num = 0;
                target.wStr = *u.text;
            } else {
                target.num = u.num;
                target.wStr.clear();
            }
        }
        // value().setVal(source), keeping the element compact where the new value allows.
        void valueSet(const localValueDescription* source);

        // True when value is one a compact element holds exactly.
        static bool compactFits(const localValueDescription& value);

    private:
        struct full_t {
            std::u16string presentation;
            localValueDescription value; // linkCounter stays 0
        };
        enum class form : std::uint8_t { number, boolean, text, full };

        static const std::u16string& noText() { return noTextKept; }
        static const std::u16string noTextKept; // the presentation and text of compact elements that have none
        full_t* fullMake();
        void compactSet(const localValueDescription& value); // compactFits(value), this compact
        void release() noexcept;
        void valueCopyToSlowly(localValueDescription& target) const;

        union {
            double num;           // number and boolean
            std::u16string* text; // text
            full_t* full;
        } u{0.0};
        form kind = form::number;
    };

    std::uint32_t linkCounter = 0; // script values holding this list
    std::vector<listElemtnt_t> elements;

    static localClassDeclaration* classDeclaration;
    static std::uint64_t counterStaticTotal; // live lists

    localValueList();
    localValueList(const localValueList&) = delete;
    localValueList& operator=(const localValueList&) = delete;
    ~localValueList();

    std::size_t size() const { return elements.size(); }

    // Drops every element's object reference, then the elements.
    void clear();
    // Append one element: a copy of a value, a VALUELIST object holding list, a string, a number.
    void valueAdd(localValueDescription* value, std::u16string presentation);
    void valueAdd(localValueList* list, std::u16string presentation);
    void valueAdd(const std::u16string& text, std::u16string presentation);
    void valueAdd(const double& number, std::u16string presentation);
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
    static int classImplementationLinkCounterFunction(void*& object, int delta);
    static bool classImplementationMethodFunction(localReturnStateType& state, localContextUTF8* context, void*& object,
                                                  std::u16string name, std::vector<localValueDescription*>* args,
                                                  localValueDescription*& result);
};
