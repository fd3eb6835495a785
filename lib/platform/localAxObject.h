// Automation object: stands in for ActiveQt's QAxObject. Made from a ProgID through
// localAxRegistry and driven by member name; sub-objects are its Qt children, so they go
// when it goes. Lives on the thread that made it and is called only from there.
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class localAxServerObject;

class localAxObject : public QObject {
    Q_OBJECT
public:
    // The object of a ProgID; null (isNull) when no server of that ProgID is registered.
    explicit localAxObject(const QString& progId, QObject* parent = nullptr);
    // A sub-object on a server object of its parent.
    localAxObject(std::shared_ptr<localAxServerObject> server, QObject* parent);
    ~localAxObject() override;

    bool isNull() const { return !server; }
    QString control() const { return progId; }

    // Calls the member (code page 1251 text, see localAxCall) with up to eight values.
    // An invalid QVariant when the object is null or the server does not know the member.
    QVariant dynamicCall(const char* member, const QVariant& var1 = QVariant(), const QVariant& var2 = QVariant(),
                         const QVariant& var3 = QVariant(), const QVariant& var4 = QVariant(),
                         const QVariant& var5 = QVariant(), const QVariant& var6 = QVariant(),
                         const QVariant& var7 = QVariant(), const QVariant& var8 = QVariant());
    QVariant dynamicCall(const char* member, const QVariantList& vars);

    // The server object the member hands out, as a new child of this object; null when
    // this object is null or the server gives none.
    localAxObject* querySubObject(const char* member, const QVariant& var1 = QVariant(),
                                  const QVariant& var2 = QVariant(), const QVariant& var3 = QVariant(),
                                  const QVariant& var4 = QVariant(), const QVariant& var5 = QVariant(),
                                  const QVariant& var6 = QVariant(), const QVariant& var7 = QVariant(),
                                  const QVariant& var8 = QVariant());
    localAxObject* querySubObject(const char* member, const QVariantList& vars);

    // The object as a value to pass to another call (localAxServerObject::fromVariant reads
    // it); invalid for a null object.
    QVariant asVariant() const;

private:
    QString progId;
    std::shared_ptr<localAxServerObject> server;
};
