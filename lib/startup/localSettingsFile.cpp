// Settings files: the whole-file writer and the reading of stored numbers.
#include "startup/localSettingsFile.h"

#include <cmath>

#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localValueList.h"

bool settingsFileSave(const std::u16string& fileName, localValueList* list)
{
    ++list->linkCounter; // the caller's hold: the wrapper's release below leaves the list alive
    std::string text;
    {
        localValueDescription holder;
        holder.setVal(list, localValueList::getClassDeclaration());
        text = localString::wstringToStdStringMultibyte(holder.toJson());
    }
    --list->linkCounter;
    return localFileWrite::replace(localStd::fileNameAsStdStringForOsOperations(fileName), text) ==
           localFileWrite::outcome::ok;
}

int settingsNumberGet(const localValueDescription* value, int low, int high, int fallback)
{
    if (value == nullptr) return fallback;
    const double number = std::trunc(value->toNum());
    if (!std::isfinite(number) || number < low || number > high) return fallback;
    return static_cast<int>(number);
}
