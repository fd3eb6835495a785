// Loadable classes: the table behind CLASSLOAD and the global context's own classes.
#include "engine/localLoadableClasses.h"

#include "engine/builtins/localClassForTest.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

namespace {

// Keeps one process-wide list that pairs class names with a function yielding their declarations.
// Adding changes the list, and the lookups scan it from the front, so its order sets the order of
// the results and which entry answers first. The declarations themselves are not stored: they are
// asked for anew at each lookup that needs them.
struct entry_t {
    std::u16string nameLat;
    std::u16string nameRus;
    localLoadableClasses::declarations_t declarations;
    bool atGlobalInit;
};

// Function-local, so that additions during static initialisation find it.
std::vector<entry_t>& entries()
{
    // The lambdas capture nothing, so they convert to the plain function pointers of
    // declarations_t, and building the table requests no class declaration.
    static std::vector<entry_t> table = {
        {u"TEST", u"ТЕСТ", [] { return std::vector<localClassDeclaration*>{localClassForTest::getClassDeclaration()}; },
         false},
        {u"VALUELIST", u"СПИСОКЗНАЧЕНИЙ",
         [] { return std::vector<localClassDeclaration*>{localValueList::getClassDeclaration()}; }, false},
        {u"VALUETABLE", u"ТАБЛИЦАЗНАЧЕНИЙ",
         [] { return std::vector<localClassDeclaration*>{localValueTable::getClassDeclaration()}; }, false},
    };
    return table;
}

} // namespace

void localLoadableClasses::add(const std::u16string& nameLat, const std::u16string& nameRus,
                               declarations_t declarations, bool atGlobalInit)
{
    // Only the Latin name identifies an entry. Adding TEST again overwrites it where it stands,
    // Russian name and flag included, so it keeps its place in the order.
    for (entry_t& e : entries())
        if (e.nameLat == nameLat) {
            e = entry_t{nameLat, nameRus, declarations, atGlobalInit};
            return;
        }
    entries().push_back(entry_t{nameLat, nameRus, declarations, atGlobalInit});
}

std::vector<localClassDeclaration*> localLoadableClasses::find(const std::u16string& nameUpper)
{
    // The emptiness check keeps an empty nameUpper from matching an entry that has no Russian
    // name.
    for (const entry_t& e : entries())
        if (e.nameLat == nameUpper || (!e.nameRus.empty() && e.nameRus == nameUpper)) return e.declarations();
    return {};
}

std::vector<std::u16string> localLoadableClasses::names()
{
    std::vector<std::u16string> all;
    for (const entry_t& e : entries()) {
        all.push_back(e.nameLat);
        if (!e.nameRus.empty()) all.push_back(e.nameRus);
    }
    return all;
}

std::vector<localClassDeclaration*> localLoadableClasses::atGlobalInit()
{
    std::vector<localClassDeclaration*> all;
    for (const entry_t& e : entries())
        if (e.atGlobalInit)
            for (localClassDeclaration* d : e.declarations()) all.push_back(d);
    return all;
}
