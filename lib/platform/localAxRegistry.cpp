// Automation registry: ProgID -> server factory, guarded for calls from any thread.
#include "platform/localAxRegistry.h"

#include <QHash>
#include <mutex>

#include "platform/localAxServerObject.h"

namespace {

// Maps ProgIDs to factories for the whole process and makes server objects from them. Adding,
// removing and looking up take this one lock and use the same normalised key.
std::mutex registryLock;

QHash<QString, localAxRegistry::factory_t>& factories()
{
    static QHash<QString, localAxRegistry::factory_t> table;
    return table;
}

// " Abc.App " and "abc.app" name the same entry.
QString key(const QString& progId) { return progId.trimmed().toLower(); }

} // namespace

void localAxRegistry::add(const QString& progId, factory_t factory)
{
    std::lock_guard<std::mutex> hold(registryLock);
    // A second add under the same key replaces the earlier factory.
    factories().insert(key(progId), std::move(factory));
}

void localAxRegistry::remove(const QString& progId)
{
    std::lock_guard<std::mutex> hold(registryLock);
    factories().remove(key(progId));
}

std::shared_ptr<localAxServerObject> localAxRegistry::create(const QString& progId)
{
    factory_t factory;
    {
        std::lock_guard<std::mutex> hold(registryLock);
        auto it = factories().constFind(key(progId));
        // An empty factory counts as not registered; calling it would throw.
        if (it == factories().constEnd() || !*it) return nullptr;
        // The copy stays callable even if another thread removes the entry meanwhile.
        factory = *it;
    }
    return factory(); // outside the lock: a factory may register further servers
}
