// Automation object: forwards calls by member name to its server object.
#include "platform/localAxObject.h"

#include "platform/localAxCall.h"
#include "platform/localAxRegistry.h"
#include "platform/localAxServerObject.h"

// Drives a shared server object by member text. The eight-value overloads pack their values into a
// list, and the list overloads parse the text into a localAxCall for the server. Sub-objects come
// back wrapped as new Qt children, while asVariant and fromVariant carry a server through a
// QVariant so that it can be an argument. Without a server, calls yield an invalid or null result.
localAxServerObject* localAxServerObject::fromVariant(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<localAxServerRef>()) return nullptr;
    // The pointer does not own the server; it stays valid only while the variant or another holder
    // keeps its share.
    return value.value<localAxServerRef>().server.get();
}

localAxObject::localAxObject(const QString& progIdGiven, QObject* parent)
    : QObject(parent), progId(progIdGiven), server(localAxRegistry::create(progIdGiven))
{
}

// progId stays empty here, so control() returns an empty string for an object made this way.
localAxObject::localAxObject(std::shared_ptr<localAxServerObject> serverGiven, QObject* parent)
    : QObject(parent), server(std::move(serverGiven))
{
}

localAxObject::~localAxObject() = default;

QVariant localAxObject::dynamicCall(const char* member, const QVariant& var1, const QVariant& var2,
                                    const QVariant& var3, const QVariant& var4, const QVariant& var5,
                                    const QVariant& var6, const QVariant& var7, const QVariant& var8)
{
    // The list has eight entries whatever the caller gave; localAxCall cuts the invalid tail.
    return dynamicCall(member, QVariantList{var1, var2, var3, var4, var5, var6, var7, var8});
}

QVariant localAxObject::dynamicCall(const char* member, const QVariantList& vars)
{
    if (!server || !member) return QVariant();
    return server->call(localAxCall(QByteArray(member), vars));
}

localAxObject* localAxObject::querySubObject(const char* member, const QVariant& var1, const QVariant& var2,
                                             const QVariant& var3, const QVariant& var4, const QVariant& var5,
                                             const QVariant& var6, const QVariant& var7, const QVariant& var8)
{
    return querySubObject(member, QVariantList{var1, var2, var3, var4, var5, var6, var7, var8});
}

localAxObject* localAxObject::querySubObject(const char* member, const QVariantList& vars)
{
    if (!server || !member) return nullptr;
    std::shared_ptr<localAxServerObject> sub = server->subObject(localAxCall(QByteArray(member), vars));
    // Each successful call makes another wrapper, which lives until this object goes or the caller
    // deletes it.
    return sub ? new localAxObject(std::move(sub), this) : nullptr;
}

QVariant localAxObject::asVariant() const
{
    if (!server) return QVariant();
    // The variant shares ownership, so the server survives the deletion of this wrapper.
    return QVariant::fromValue(localAxServerRef{server});
}
