// local1CV77: a wrapper around the accounting server's automation object for the program's
// own code (scripts use the V77 class): connect, evaluate, open a catalog and read its
// elements through object_t handles. Nothing in the programs makes one yet.
#pragma once
#include <QPointer>
#include <QString>

#include "platform/localAxObject.h"

class local1CV77 : public localAxObject {
public:
    // A handle on a server object; its calls answer "" or 0 when it holds none.
    class object_t {
    public:
        QPointer<localAxObject> object; // null when the server gave none, or once it is released
        local1CV77* owner = nullptr;    // passed on to derived handles

        object_t(local1CV77* ownerGiven, localAxObject* objectGiven);

        int findByCode(const QString& code);
        QString methodCall(const QString& member);
        // A new handle for the caller, on the server object the member hands out.
        object_t* subObjectGet(const QString& member);
        QString kind();
        int selected();
        int itemsSelect();
        int itemGet();
        QString code();
        QString name();

    private:
        QVariant call(const QString& member);
    };

    // The automation object of "V77.Application", without Qt parent (other is not used).
    local1CV77();
    explicit local1CV77(localAxObject* other);
    ~local1CV77() override;

    // The data path "test1Csmal/" in the program folder.
    static QString dataPathDefault();

    // Opens the data directory (an empty path: the default); true when the server's probe
    // object comes back. Nothing is printed and no state is kept.
    bool connect(const QString& path);
    bool connect();
    QString evalExpr(const QString& expression);
    // A handle on the catalog "Справочник." + name (its object null when the server gives none).
    object_t catalogCreate(const QString& catalogName);
};
