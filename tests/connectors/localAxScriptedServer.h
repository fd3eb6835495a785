// A fake automation server for the connector tests: answers members from a table of
// name -> value or function, hands out scripted sub-objects, and writes every call of
// itself and of the objects made by child() into one shared log.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/localAxCall.h"
#include "platform/localAxServerObject.h"

// How the log keeps a server object passed as an argument: by label only, so that the
// log (which every server holds) keeps no server alive.
struct localAxLoggedObject {
    QString label;
};
Q_DECLARE_METATYPE(localAxLoggedObject)

class localAxScriptedServer : public localAxServerObject {
public:
    struct logEntry {
        QString object;    // label of the object called
        bool subObject;    // querySubObject, else dynamicCall
        QByteArray member; // the bytes as passed
        QString name;      // as localAxCall reads them
        bool property;
        QVariantList args; // server objects among them as localAxLoggedObject
        QVariantList passed;
    };
    using log_t = std::vector<logEntry>;
    using answer_t = std::function<QVariant(const localAxCall&)>;
    using subObjectAnswer_t = std::function<std::shared_ptr<localAxServerObject>(const localAxCall&)>;

    explicit localAxScriptedServer(QString label, std::shared_ptr<log_t> sharedLog = std::make_shared<log_t>());

    const QString label;
    const std::shared_ptr<log_t> log;

    // The answer to a member name (a later setting replaces an earlier one).
    void answerSet(const QString& name, const QVariant& answer);
    void answerSet(const QString& name, answer_t answer);
    // The sub-object a member name hands out (a function may answer null).
    void subObjectSet(const QString& name, std::shared_ptr<localAxServerObject> object);
    void subObjectSet(const QString& name, subObjectAnswer_t answer);
    // A new server object that writes into the same log.
    std::shared_ptr<localAxScriptedServer> child(const QString& childLabel) const;

    // A value as the tests compare it: - (invalid), 'text', 7 (int), 1.5d (double),
    // true/false, <label> (a scripted server object passed with asVariant, or its log form).
    static std::string valueShown(const QVariant& value);
    // A log entry: "label name" (a property), "label name(args)", "label sub name(args)".
    static std::string entryShown(const logEntry& entry);
    // The whole log from entry `from` on, one entry a line.
    std::string logShown(std::size_t from = 0) const;

    QVariant call(const localAxCall& call) override;
    std::shared_ptr<localAxServerObject> subObject(const localAxCall& call) override;

private:
    void logAdd(const localAxCall& call, bool subObject);
    std::map<QString, answer_t> answers;
    std::map<QString, subObjectAnswer_t> subObjects;
};

// Registers a ProgID for the life of the object; each creation calls make, and the
// servers made are kept in order.
class localAxScriptedRegistration {
public:
    localAxScriptedRegistration(QString progId, std::function<std::shared_ptr<localAxScriptedServer>()> make);
    ~localAxScriptedRegistration();
    localAxScriptedRegistration(const localAxScriptedRegistration&) = delete;
    localAxScriptedRegistration& operator=(const localAxScriptedRegistration&) = delete;

    std::shared_ptr<std::vector<std::shared_ptr<localAxScriptedServer>>> made;

private:
    QString progId;
};
