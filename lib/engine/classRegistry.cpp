// Class registry: the script classes a program can create, kept by the global context,
// their lookup by Latin or Russian name, and object creation (directly or through the constructor member).
#include "engine/localContextUTF8.h"

#include <algorithm>
#include <cstring>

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

// The class last found by name, while the registry holds it at the place it was found (a class
// registered later comes after it; one taken out or a registry cleared moves it or leaves the
// place empty); else null.
localClassDeclaration* classFoundKept(const localContextUTF8& global)
{
    const std::vector<localClassDeclaration*>& registry = global.classRegistry;
    localClassDeclaration* const found = global.classFound;
    return found != nullptr && global.classFoundAt < registry.size() && registry[global.classFoundAt] == found
               ? found
               : nullptr;
}

} // namespace

// Leading TAB, LF and SPACE are ignored; names compare upper-cased.
bool localContextUTF8::classLoaded(const std::u16string& name)
{
    const size_t start = name.find_first_not_of(u"\t\n ");
    if (start == std::u16string::npos) return false;
    const auto matches = [&](const localClassDeclaration* registered) {
        return localString::equalUpper(registered->nameLat, name, start, true) ||
               localString::equalUpper(registered->nameRus, name, start, true);
    };
    const localClassDeclaration* kept = classFoundKept(*globalContext);
    if (kept != nullptr && matches(kept)) return true;
    const std::vector<localClassDeclaration*>& registry = globalContext->classRegistry;
    return std::any_of(registry.begin(), registry.end(), matches);
}

// The name compares upper-cased with the registered names as they are (no copy made); the
// name the last class was found by finds it again (a class's names do not change).
localClassDeclaration* localContextUTF8::getClassDeclarationByName(const std::u16string& name)
{
    localContextUTF8& global = *globalContext;
    localClassDeclaration* const kept = classFoundKept(global);
    const std::u16string& keptName = global.classFoundName;
    if (kept != nullptr && name.size() == keptName.size() &&
        std::memcmp(name.data(), keptName.data(), name.size() * sizeof(char16_t)) == 0)
        return kept;
    const std::vector<localClassDeclaration*>& registry = global.classRegistry;
    for (std::size_t i = 0; i < registry.size(); ++i) {
        localClassDeclaration* registered = registry[i];
        if (localString::equalUpper(registered->nameLat, name) || localString::equalUpper(registered->nameRus, name)) {
            global.classFound = nullptr; // kept again once the name is
            global.classFoundName = name;
            global.classFound = registered;
            global.classFoundAt = i;
            return registered;
        }
    }
    return nullptr;
}

// A new object of a registered class: state 14 for an unknown class, 11 without a
// constructor, else the constructor's own state. The result always holds a slot.
bool localContextUTF8::createObj(localReturnStateType& state, const std::u16string& className,
                                 localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localContextUTF8::createObj");
    return objectMake(state, className, *result);
}

// A class that makes its objects directly does so into target; any other runs its "" member.
bool localContextUTF8::objectMake(localReturnStateType& state, const std::u16string& className,
                                  localValueDescription& target)
{
    localClassDeclaration* declaration = getClassDeclarationByName(className);
    if (declaration == nullptr) {
        state = localReturnStateClassUnknown;
        return false;
    }
    if (declaration->makeDirect != nullptr && !declaration->guiThreadOnly) {
        state = localReturnStateOk;
        declaration->makeDirect(target);
        return true;
    }
    localValueDescription* made = nullptr;
    const bool ok =
        declaration->methodExec(state, this, nullptr, std::u16string(), nullptr, made) && state == localReturnStateOk;
    if (made != nullptr) slotTake(ok ? &target : nullptr, made);
    return ok;
}
