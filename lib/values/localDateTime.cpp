// Points in time: the text form YYYYMMDD:HH:MM:SS in local time, and the DATE
// class dispatcher (DATE objects and their declarations live until exit).
#include "values/localDateTime.h"
#include "base/localString.h"
#include "values/localScriptClass.h"
#include "values/localValueDescription.h"
#include <cstdio>
#include <ctime>

// Holds a time as 32-bit seconds and exposes it to scripts as DATE objects. A script call enters
// through the shared method function, which builds an object through construct or finds a row in
// the method table; the row's function then puts the formatted local time into the result slot.
localDateTime::localDateTime() : time(static_cast<std::int32_t>(std::time(nullptr))) {}

localDateTime::localDateTime(std::int32_t seconds) : time(seconds) {}

localDateTime::~localDateTime() {}

std::string localDateTime::toStdString() const
{
    // localtime_r takes a time_t pointer, so the 32-bit field is widened into a local first.
    std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 202401. The text takes 17
    // characters plus the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d:%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

namespace {

// Casts back to the real type so that the destructor runs; p must come from a localDateTime
// pointer.
void dateTimeDelete(void* p) { delete static_cast<localDateTime*>(p); }

using call_t = localScriptClassBase<localDateTime>::call_t;
using method_t = localScriptClassBase<localDateTime>::method_t;

bool dateToString(call_t& c)
{
    // Any argument ends the call with state 31, leaving result the number 0.
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.result->setValString(localString::stdStringMultibyteToStdWstring(c.self.toStdString()));
    return true;
}

// СТРОКА is reached by a direct call of the method function only.
const localClassMethodTable<method_t>& dateMethods()
{
    // The false clears nameRusMember: membersAdd skips СТРОКА, yet the table's index still finds
    // it.
    static const localClassMethodTable<method_t> table{{u"TOSTRING", u"СТРОКА", dateToString, false}};
    return table;
}

// Values never count DATE objects: each is kept until exit, after the declaration.
struct dateClass : localScriptClassBase<localDateTime> {
    static constexpr const char16_t* nameLat = u"DATE";
    static constexpr const char16_t* nameRus = u"ДАТА";
    static constexpr const char16_t* namePresentation = u"Дата";
    static constexpr const char16_t* description = u"класс ДАТА";
    static constexpr const char16_t* slotOwner = u"localDateTime::classImplementationMethodFunction";
    // With no "~" member and no such row, calling "~" on a DATE gives state 27.
    static constexpr bool destructorMember = false;
    static const table_t& methods() { return dateMethods(); }
    static bool construct(localReturnStateType&, localContextUTF8*, localValueDescription* result)
    {
        // Fetched before the object is registered, so the declaration is registered first.
        localClassDeclaration* declaration = localDateTime::getClassDeclaration();
        localDateTime* date = new localDateTime;
        localClassDeclaration::keepObjectForProcess(date, dateTimeDelete);
        result->setVal(date, declaration);
        return true;
    }
};

} // namespace

localClassDeclaration* localDateTime::getClassDeclaration() { return localScriptClass<dateClass>::declaration(); }

const classImplementationMethodFunction_t localDateTime::classImplementationMethodFunction =
    localScriptClass<dateClass>::methodFunction;
