// The programs' context behind the application property "localGlobalContext".
#include "startup/localProgramContext.h"

#include <QCoreApplication>
#include <QVariant>

#include "engine/localContextUTF8.h"

localContextUTF8* programContextGet()
{
    bool known = false;
    const qlonglong address = qApp->property("localGlobalContext").toLongLong(&known);
    if (known && address != 0) return reinterpret_cast<localContextUTF8*>(static_cast<quintptr>(address));
    static localContextUTF8* context = nullptr; // kept, and reachable, until the process ends
    context = new localContextUTF8();
    qApp->setProperty("localGlobalContext", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(context))));
    return context;
}
