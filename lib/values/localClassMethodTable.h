// Method tables of the script classes: one row per method (Latin name, Russian name, the
// function that runs it on an existing object) gives both the class's members and the
// dispatch, so each name is written once.
#pragma once
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "values/localClassDeclaration.h"

// run is the class's own method function type; a row without one is declared but calling
// it is state 27. A name that is no member is reached only by a direct call of the class's
// method function (or through its catch-all methodFunction).
template <typename runT>
struct localClassMethodRow {
    const char16_t* nameLat;
    const char16_t* nameRus = nullptr;
    runT run = nullptr;
    bool nameRusMember = true;
    bool nameLatMember = true;
};

template <typename runT>
class localClassMethodTable {
public:
    using row = localClassMethodRow<runT>;

    localClassMethodTable(std::initializer_list<row> list) : rows(list)
    {
        for (const row& r : rows) {
            index.emplace(r.nameLat, r.run);
            if (r.nameRus != nullptr) index.emplace(r.nameRus, r.run);
        }
    }

    // Adds the rows' names as members in row order, the Latin name before the Russian one,
    // each run by the class's method function exec.
    void membersAdd(localClassDeclaration* declaration, classImplementationMethodFunction_t exec) const
    {
        for (const row& r : rows) {
            if (r.nameLatMember) declaration->memberAdd(r.nameLat, exec);
            if (r.nameRus != nullptr && r.nameRusMember) declaration->memberAdd(r.nameRus, exec);
        }
    }

    // The function of the row named name (Latin or Russian, as given), or null.
    runT find(const std::u16string& name) const
    {
        const auto found = index.find(name);
        return found == index.end() ? nullptr : found->second;
    }

    using entry = std::pair<const std::u16string, runT>;

    // The name (as kept for the life of the table) with its function, or null when find gives null.
    const entry* findEntry(const std::u16string& name) const
    {
        const auto found = index.find(name);
        return found == index.end() || found->second == nullptr ? nullptr : &*found;
    }

private:
    std::vector<row> rows;
    std::unordered_map<std::u16string, runT, localNameHash> index;
};
