// localDateTime: a point in time (32-bit seconds since 1970 UTC) with its text form
// YYYYMMDD:HH:MM:SS; also the object of the script class DATE.
#pragma once
#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"
#include <cstdint>
#include <string>
#include <vector>

class localContextUTF8;
class localValueDescription;

class localDateTime {
public:
    std::int32_t time; // seconds since 1970-01-01 00:00 UTC

    localDateTime();                              // now
    explicit localDateTime(std::int32_t seconds); // a given time
    virtual ~localDateTime();

    // Local time as YYYYMMDD:HH:MM:SS.
    std::string toStdString() const;

    // The DATE dispatcher: "" creates a DATE object, TOSTRING / СТРОКА gives toStdString.
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    // The DATE declaration, one for every DATE object (kept for the life of the process).
    static localClassDeclaration* getClassDeclaration();
};
