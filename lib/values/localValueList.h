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
    struct listElemtnt_t {
        std::u16string presentation;
        localValueDescription value; // held by value, linkCounter stays 0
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
    // Element n (1..size, checked by the caller).
    localValueDescription* valueGetAsPointer(unsigned n) { return &elements[n - 1].value; }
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
