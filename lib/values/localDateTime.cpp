// Points in time: the text form YYYYMMDD:HH:MM:SS in local time, and the DATE
// class dispatcher (DATE objects and their declarations live until exit).
#include "values/localDateTime.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include <cstdio>
#include <ctime>

localDateTime::localDateTime() : time(static_cast<std::int32_t>(std::time(nullptr))) {}

localDateTime::localDateTime(std::int32_t seconds) : time(seconds) {}

localDateTime::~localDateTime() {}

std::string localDateTime::toStdString() const
{
    std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d:%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

namespace {

void dateTimeDelete(void* p) { delete static_cast<localDateTime*>(p); }

} // namespace

localClassDeclaration* localDateTime::classDeclarationCreate()
{
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"DATE";
    d->nameRus = u"ДАТА";
    d->namePresentation = u"Дата";
    d->description = u"класс ДАТА";
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"TOSTRING", classImplementationMethodFunction);
    return localClassDeclaration::keepForProcess(d);
}

bool localDateTime::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8*, void*& object,
                                                      std::u16string name, std::vector<localValueDescription*>* args,
                                                      localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localDateTime::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (object) {
        if (!args) {
            state = localReturnStateCodeError;
            return false;
        }
        if (name != u"TOSTRING" && name != u"СТРОКА") {
            state = localReturnStateMethodUnknown;
            return false;
        }
        if (!args->empty()) {
            state = localReturnStateArgCount;
            return false;
        }
        result->setValString(
            localString::stdStringMultibyteToStdWstring(static_cast<localDateTime*>(object)->toStdString()));
        return true;
    }
    if (!name.empty()) {
        state = localReturnStateStaticCall;
        return false;
    }
    // Values never count DATE objects: the object is kept until exit, after its declaration.
    localClassDeclaration* declaration = classDeclarationCreate();
    localDateTime* date = new localDateTime;
    localClassDeclaration::keepObjectForProcess(date, dateTimeDelete);
    result->setVal(date, declaration);
    return true;
}
