// Settings files: the whole-file writer and the reading of stored numbers.
#include "startup/localSettingsFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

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
    const QString name = QString::fromStdString(localStd::fileNameAsStdStringForOsOperations(fileName));
    const QFileInfo existing(name);
    if (name.isEmpty() || (existing.exists() && !existing.isFile())) return false;
    // Unbuffered: a write that fails is seen here; a failed flush inside commit would still
    // rename the cut temporary file over the old one.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int settingsNumberGet(const localValueDescription* value, int low, int high, int fallback)
{
    if (value == nullptr) return fallback;
    const double number = std::trunc(value->toNum());
    if (!std::isfinite(number) || number < low || number > high) return fallback;
    return static_cast<int>(number);
}
