// The fake automation server of the connector tests.
#include "connectors/localAxScriptedServer.h"

#include "platform/localAxRegistry.h"

localAxScriptedServer::localAxScriptedServer(QString labelGiven, std::shared_ptr<log_t> sharedLog)
    : label(std::move(labelGiven)), log(std::move(sharedLog))
{
}

void localAxScriptedServer::answerSet(const QString& name, const QVariant& answer)
{
    // A fixed value is wrapped in a function, so call() has one kind of answer to look up.
    answers[name] = [answer](const localAxCall&) { return answer; };
}

void localAxScriptedServer::answerSet(const QString& name, answer_t answer) { answers[name] = std::move(answer); }

void localAxScriptedServer::subObjectSet(const QString& name, std::shared_ptr<localAxServerObject> object)
{
    // The function owns a reference, so the object lives at least as long as its table entry; a
    // server entered in its own table would keep itself alive.
    subObjects[name] = [object](const localAxCall&) { return object; };
}

void localAxScriptedServer::subObjectSet(const QString& name, subObjectAnswer_t answer)
{
    subObjects[name] = std::move(answer);
}

std::shared_ptr<localAxScriptedServer> localAxScriptedServer::child(const QString& childLabel) const
{
    // Only the log is shared: the child starts with empty tables and is not handed out as a
    // sub-object until subObjectSet() enters it.
    return std::make_shared<localAxScriptedServer>(childLabel, log);
}

namespace {

// The values of a call as the log keeps them.
QVariantList loggable(const QVariantList& values)
{
    QVariantList kept;
    for (const QVariant& v : values) {
        const auto* server = dynamic_cast<const localAxScriptedServer*>(localAxServerObject::fromVariant(v));
        kept.append(server ? QVariant::fromValue(localAxLoggedObject{server->label}) : v);
    }
    return kept;
}

} // namespace

std::string localAxScriptedServer::valueShown(const QVariant& value)
{
    if (!value.isValid()) return "-";
    // A logged object and a live server show the same text, so a log entry and an argument compare
    // alike.
    if (value.metaType() == QMetaType::fromType<localAxLoggedObject>())
        return "<" + value.value<localAxLoggedObject>().label.toStdString() + ">";
    if (const auto* server = dynamic_cast<const localAxScriptedServer*>(localAxServerObject::fromVariant(value)))
        return "<" + server->label.toStdString() + ">";
    switch (value.metaType().id()) {
    case QMetaType::QString: return "'" + value.toString().toStdString() + "'";
    case QMetaType::Int:
    case QMetaType::LongLong: return value.toString().toStdString();
    // The suffix keeps the double 7, shown as 7d, apart from the integer 7.
    case QMetaType::Double: return value.toString().toStdString() + "d";
    case QMetaType::Bool: return value.toBool() ? "true" : "false";
    default: return std::string("?") + value.metaType().name();
    }
}

std::string localAxScriptedServer::entryShown(const logEntry& entry)
{
    std::string shown = entry.object.toStdString() + (entry.subObject ? " sub " : " ") + entry.name.toStdString();
    // A property without a value is a read and ends here; with a value it is a write, shown with
    // =. A method keeps its parentheses even when empty, as in app1 Report().
    if (entry.property && entry.args.isEmpty()) return shown;
    shown += entry.property ? " = " : "(";
    for (qsizetype i = 0; i < entry.args.size(); ++i) shown += (i ? ", " : "") + valueShown(entry.args[i]);
    return entry.property ? shown : shown + ")";
}

std::string localAxScriptedServer::logShown(std::size_t from) const
{
    std::string shown;
    for (std::size_t i = from; i < log->size(); ++i) shown += entryShown((*log)[i]) + "\n";
    return shown;
}

void localAxScriptedServer::logAdd(const localAxCall& call, bool subObject)
{
    log->push_back(
        logEntry{label, subObject, call.member, call.name, call.property, loggable(call.args), loggable(call.passed)});
}

QVariant localAxScriptedServer::call(const localAxCall& call)
{
    // Logged before the lookup, so a member without an answer leaves an entry too, and calls made
    // by the answer itself follow it.
    logAdd(call, false);
    auto it = answers.find(call.name);
    return it == answers.end() ? QVariant() : it->second(call);
}

std::shared_ptr<localAxServerObject> localAxScriptedServer::subObject(const localAxCall& call)
{
    logAdd(call, true);
    auto it = subObjects.find(call.name);
    return it == subObjects.end() ? nullptr : it->second(call);
}

localAxScriptedRegistration::localAxScriptedRegistration(QString progIdGiven,
                                                         std::function<std::shared_ptr<localAxScriptedServer>()> make)
    : made(std::make_shared<std::vector<std::shared_ptr<localAxScriptedServer>>>()), progId(std::move(progIdGiven))
{
    // The factory holds the list itself and not this object, so it does not depend on the
    // registration's address or life.
    auto servers = made;
    localAxRegistry::add(progId, [servers, make]() -> std::shared_ptr<localAxServerObject> {
        std::shared_ptr<localAxScriptedServer> server = make();
        // Added only after make() returns, so make() can number the new server by the count of
        // earlier ones. The list keeps each server alive.
        servers->push_back(server);
        return server;
    });
}

localAxScriptedRegistration::~localAxScriptedRegistration() { localAxRegistry::remove(progId); }
