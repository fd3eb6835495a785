// Settings files: the whole-file writer and the reading of stored numbers.
#include "startup/localSettingsFile.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sys/stat.h>

#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localValueList.h"
#include "values/localValueReaders.h"

namespace {

// stat follows symbolic links, so a link to a regular file counts; a missing name answers false,
// as a folder does.
bool regularFileIs(const std::string& osName)
{
    struct stat status;
    return stat(osName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The bytes of a regular file; false for anything else or a failed read.
bool fileBytesRead(const std::string& osName, std::string& bytes)
{
    // Checked before fopen, because opening a pipe for reading can block until something writes to
    // it.
    if (!regularFileIs(osName)) return false;
    std::FILE* file = std::fopen(osName.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.clear();
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    // fread gives 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

} // namespace

bool settingsFileSave(const std::u16string& fileName, localValueList* list)
{
    std::string notice;
    // This must come before the replace below, which overwrites the text that is to be kept.
    const bool kept = settingsUnreadableKeep(fileName, notice);
    if (!notice.empty()) std::cout << notice << std::endl;
    if (!kept) return false;
    ++list->linkCounter; // the caller's hold: the wrapper's release below leaves the list alive
    std::string text;
    {
        localValueDescription holder;
        holder.setVal(list, localValueList::getClassDeclaration());
        text = localString::wstringToStdStringMultibyte(holder.toJson());
    }
    // A plain decrement takes back the extra hold without deleting the list; it stands after the
    // block so that holder has already let go.
    --list->linkCounter;
    return localFileWrite::replace(localStd::fileNameAsStdStringForOsOperations(fileName), text) ==
           localFileWrite::outcome::ok;
}

bool settingsUnreadableKeep(const std::u16string& fileName, std::string& notice)
{
    notice.clear();
    const std::string osName = localStd::fileNameAsStdStringForOsOperations(fileName);
    if (!regularFileIs(osName)) return true; // nothing to keep
    std::string bytes;
    if (!fileBytesRead(osName, bytes)) return false;
    const auto reader = localValueReaders::get().getFromFile;
    // With no reader installed nothing can be judged unreadable, so the file passes as it is.
    if (reader == nullptr) return true;
    localReturnStateType state = localReturnStateOk;
    // Only the state counts here; the list read is thrown away, and deleting null does nothing.
    delete reader(fileName, state);
    if (state == localReturnStateOk) return true;
    const std::string kept = osName + ".bad";
    std::string keptBytes;
    // An equal copy returns with notice still empty, so saving again does not repeat the message.
    if (fileBytesRead(kept, keptBytes) && keptBytes == bytes) return true;
    if (localFileWrite::replace(kept, bytes) != localFileWrite::outcome::ok) return false;
    notice = "Файл настроек [" + osName + "] не читается: его текст сохранён в [" + kept + "]";
    return true;
}

int settingsNumberGet(const localValueDescription* value, int low, int high, int fallback)
{
    if (value == nullptr) return fallback;
    // The cut comes before the range test: with 1..100, 100.7 becomes 100 and is taken, while 0.9
    // becomes 0 and gives the fallback. The test comes before the cast because converting a double
    // outside int's range is undefined.
    const double number = std::trunc(value->toNum());
    if (!std::isfinite(number) || number < low || number > high) return fallback;
    return static_cast<int>(number);
}
