// Automation registry: stands in for the system's registry of COM classes. Maps ProgIDs
// (compared without regard to letter case) to factories of server objects. Production
// registers nothing, so every localAxObject is null and connecting fails cleanly.
#pragma once
#include <QString>
#include <functional>
#include <memory>

class localAxServerObject;

class localAxRegistry {
public:
    localAxRegistry() = delete;

    using factory_t = std::function<std::shared_ptr<localAxServerObject>()>;

    // Registers (or replaces) the factory of a ProgID; remove forgets it.
    static void add(const QString& progId, factory_t factory);
    static void remove(const QString& progId);
    // A new server object of the ProgID, or null when none is registered or the factory gives none.
    static std::shared_ptr<localAxServerObject> create(const QString& progId);
};
