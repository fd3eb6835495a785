// localClassForTest: the script class TEST (ТЕСТ), an object with one integer attribute
// for trying out object-oriented scripting (construction, attributes, methods, SELF).
#pragma once
#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"
#include <cstdint>
#include <string>
#include <vector>

class localContextUTF8;
class localValueDescription;

class localClassForTest {
public:
    std::int32_t attribInt = 12121212;

    // The TEST declaration, built on the first call and kept for the process.
    static localClassDeclaration* getClassDeclaration();
    // The declaration; when one exists already, writes a trace line first.
    static localClassDeclaration* createClassDeclaration();

    // Constructor (""), TOSTRING, GETINT, GETINTPLUS, GETINTPLUSONE (and their Russian names).
    // States: 29 static call, 31 argument count, 33 argument type, 27 unknown method.
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    // SELF (the object itself) and ATTRIBINT; state 10 for any other name.
    static bool classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8* context,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription*& result);
    // ATTRIBINT takes the number part of the value, truncated toward zero (range-checked: 32).
    static bool classImplementationAttribSetFunction(localReturnStateType& state, localContextUTF8* context,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription& value);
};
