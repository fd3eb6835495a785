// Loadable classes: the classes that CLASSLOAD may register, by Latin and Russian name,
// and those the global context registers when it is initialised. The engine adds TEST,
// VALUELIST and VALUETABLE; the database, table-document and V77 classes add themselves
// at start-up of the GUI programs. Add from the main thread before scripts run.
#pragma once
#include <string>
#include <vector>

class localClassDeclaration;

class localLoadableClasses {
public:
    localLoadableClasses() = delete;

    // The declarations one name registers, in order (DATABASE gives three).
    using declarations_t = std::vector<localClassDeclaration*> (*)();

    // Makes the names (upper case; the Russian one may be empty) loadable; a name
    // added again gets the later declarations. atGlobalInit: the global context's
    // initialisation registers them too.
    static void add(const std::u16string& nameLat, const std::u16string& nameRus, declarations_t declarations,
                    bool atGlobalInit = false);
    // What an upper-case name registers, or nothing.
    static std::vector<localClassDeclaration*> find(const std::u16string& nameUpper);
    // Every loadable name, Latin and Russian, in the order added.
    static std::vector<std::u16string> names();
    // Every declaration the global context's initialisation registers, in the order added.
    static std::vector<localClassDeclaration*> atGlobalInit();
};
