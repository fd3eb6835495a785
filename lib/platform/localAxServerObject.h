// Automation server object: stands in for the COM object behind a QAxObject. A server
// (in production none is registered; tests register a scripted fake) answers the calls
// that localAxObject forwards by member name.
#pragma once
#include <QMetaType>
#include <QVariant>
#include <memory>

class localAxCall;

class localAxServerObject {
public:
    virtual ~localAxServerObject() = default;

    // A method call or property read (call.property); an unknown member answers an
    // invalid QVariant, which callers read as "" or 0.
    virtual QVariant call(const localAxCall& call) = 0;
    // A server object handed out by member name (querySubObject), or null for none.
    virtual std::shared_ptr<localAxServerObject> subObject(const localAxCall& call) = 0;

    // The server object a variant made by localAxObject::asVariant carries, or null.
    static localAxServerObject* fromVariant(const QVariant& value);
};

// What localAxObject::asVariant puts into a QVariant: the server object itself.
struct localAxServerRef {
    std::shared_ptr<localAxServerObject> server;
};
Q_DECLARE_METATYPE(localAxServerRef)
