// Settings files of the GUI programs ("localConsole.ini", "properties.ini"): a value list in
// the typed JSON form, replaced whole through a save file, and the stored numbers read back.
#pragma once
#include <string>

class localValueDescription;
class localValueList;

// Writes the typed JSON text of the list (wrapped as a VALUELIST value) to the file through
// a save file: the old file stays until the new text is complete. The list's owner and
// reference count stay as they were. False, writing nothing, when the file cannot be
// written or its name is something other than a regular file.
bool settingsFileSave(const std::u16string& fileName, localValueList* list);

// A stored number cut to a whole number; fallback for a missing value or one outside
// low..high (a number that is none, a size no window takes).
int settingsNumberGet(const localValueDescription* value, int low, int high, int fallback);
