// localClassV77: the script class V77, which drives the accounting server "V77.Application"
// through the automation layer by member name. Qt build only; objects live on the thread
// that runs the script that made them.
#pragma once
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "platform/localAxObject.h"
#include "values/localClassDeclaration.h"

class localContextUTF8;
class localValueDescription;

class localClassV77 {
public:
    // Guarded: after QUIT (or the release of the object they came from) both read as null.
    QPointer<localAxObject> parent;    // the application object, or the object this one came from
    QPointer<localAxObject> comObject; // where every call goes; null once released
    bool connected = false;
    std::int32_t reserved = 0;

    // Without an object: a new automation object of "V77.Application", without Qt parent,
    // as object and parent. With an object: that object; a missing parent is reported by a
    // trace line and accepted.
    explicit localClassV77(localAxObject* object = nullptr, localAxObject* parentObject = nullptr);
    localClassV77(const localClassV77&) = delete;
    localClassV77& operator=(const localClassV77&) = delete;
    // Releases the automation object when it is still there (at process exit).
    ~localClassV77();

    // The V77 declaration, built on the first call and kept for the process.
    static localClassDeclaration* getClassDeclaration();

    // Constructor (""), and the methods of the class by Latin or Russian name.
    // States: 29 a static call, 16 no argument vector, 27 unknown name, 31 argument count,
    // 33 argument type, 28 no object from the server, 16 empty account of the accounting query.
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    // SELF: state 27.
    static bool classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8* context,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription*& result);

    // Makes CLASSLOAD("V77") register the class.
    static void loadableAdd();
};
