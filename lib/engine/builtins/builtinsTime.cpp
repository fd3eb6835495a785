// Built-in time functions: the local date and time as text, seconds since 2000-01-01,
// seconds since the process started, and the platform test ISWINDOWS.
#include <ctime>

#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "platform/processClock.h"
#include "values/localDateTime.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// Argument bounds of zero and zero make argCountIs refuse a call that passes anything.
bool dateTimeSystemGetAsString(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
                               argsType* args, localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 0)) return false;
    // The date object yields multibyte text, while script strings hold UTF-16, hence the
    // conversion before the result is set.
    result->setValString(localString::stdStringMultibyteToStdWstring(localDateTime().toStdString()));
    return true;
}

// SECONDS20000101 (): seconds from 2000-01-01 00:00:00 local time (no daylight saving) to now.
bool seconds20000101(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                     localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 0)) return false;
    std::tm start{};
    // tm_year counts from 1900, so 100 means 2000; months count from 0 but days from 1.
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    // Zero tells mktime to read the fields as standard time; a negative value would leave that
    // choice to the library.
    start.tm_isdst = 0;
    // mktime reads the fields in the machine's own zone, so at UTC+2 the result is 7200 larger
    // than at UTC.
    result->setVal(std::difftime(std::time(nullptr), std::mktime(&start)));
    return true;
}

bool secondsThisProcess(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 0)) return false;
    // The clock counts milliseconds: 5000 gives 5.
    result->setVal(localProcessClock::millisecondsSinceStart() / 1000);
    return true;
}

bool isWindows(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
               localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 0)) return false;
    // The answer is a constant, not a test made at run time.
    result->setValBool(false);
    return true;
}

} // namespace

void builtinsRegisterTime(localBuiltinTable& table)
{
    // The closing numbers match the bounds each function gives to argCountIs, so change both
    // together.
    table.add(u"DATETIMESYSTEMGETASSTRING", u"ДАТАВРЕМЯСИСТЕМНАЯПОЛУЧИТЬКАКСТРОКА", dateTimeSystemGetAsString, 0, 0);
    table.add(u"SECONDS20000101", u"", seconds20000101, 0, 0);
    table.add(u"SECONDSTHISPROCESS", u"", secondsThisProcess, 0, 0);
    table.add(u"ISWINDOWS", u"", isWindows, 0, 0);
}
