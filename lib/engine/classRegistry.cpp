// Class registry: the script classes a program can create, kept by the global context,
// their lookup by Latin or Russian name, and object creation through the constructor member.
#include "engine/localContextUTF8.h"

#include "base/localString.h"
#include "engine/localValueTemporary.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

// Refuses a second class with an equal Latin or an equal Russian name; the same
// declaration twice is accepted and changes nothing.
bool localContextUTF8::classReg(localClassDeclaration* declaration)
{
    std::vector<localClassDeclaration*>& registry = globalContext->classRegistry;
    for (localClassDeclaration* registered : registry) {
        if (registered == declaration) return true;
        if (registered->nameLat == declaration->nameLat || registered->nameRus == declaration->nameRus) return false;
    }
    registry.push_back(declaration);
    return true;
}

namespace {

// Whether the text from start is name, both upper-cased.
bool equalBothUpper(const std::u16string& name, const std::u16string& text, std::size_t start)
{
    if (text.size() - start != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (localString::charToUpper(name[i]) != localString::charToUpper(text[start + i])) return false;
    return true;
}

} // namespace

// Leading TAB, LF and SPACE are ignored; names compare upper-cased.
bool localContextUTF8::classLoaded(std::u16string name)
{
    const size_t start = name.find_first_not_of(u"\t\n ");
    if (start == std::u16string::npos) return false;
    for (localClassDeclaration* registered : globalContext->classRegistry)
        if (equalBothUpper(registered->nameLat, name, start) || equalBothUpper(registered->nameRus, name, start))
            return true;
    return false;
}

// The name compares upper-cased with the registered names as they are (no copy made).
localClassDeclaration* localContextUTF8::getClassDeclarationByName(const std::u16string& name)
{
    for (localClassDeclaration* registered : globalContext->classRegistry)
        if (localString::equalUpper(registered->nameLat, name) || localString::equalUpper(registered->nameRus, name))
            return registered;
    return nullptr;
}

// A new object of a registered class: state 14 for an unknown class, 11 without a
// constructor, else the constructor's own state. The result always holds a slot.
bool localContextUTF8::createObj(localReturnStateType& state, const std::u16string& className,
                                 localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localContextUTF8::createObj");
    localValueDescription* created = nullptr;
    const bool ok = objectMake(state, className, created);
    if (created != nullptr) slotTake(ok ? result : nullptr, created);
    return ok && state == localReturnStateOk;
}

bool localContextUTF8::objectMake(localReturnStateType& state, const std::u16string& className,
                                  localValueDescription*& made)
{
    localClassDeclaration* declaration = getClassDeclarationByName(className);
    if (declaration == nullptr) {
        state = localReturnStateClassUnknown;
        return false;
    }
    return declaration->methodExec(state, this, nullptr, std::u16string(), nullptr, made);
}
