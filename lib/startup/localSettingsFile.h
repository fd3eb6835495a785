// Settings files of the GUI programs ("localConsole.ini", "properties.ini"): a value list in
// the typed JSON form, replaced whole through a save file, and the stored numbers read back.
#pragma once
#include <string>

class localValueDescription;
class localValueList;

// Writes the typed JSON text of the list (wrapped as a VALUELIST value) to the file through
// a save file: the old file stays until the new text is complete. An old file that does not
// read is first kept as settingsUnreadableKeep keeps it, its notice on standard output. The
// list's owner and reference count stay as they were. False, writing nothing, when the file
// or the copy cannot be written or the file's name is something other than a regular file.
bool settingsFileSave(const std::u16string& fileName, localValueList* list);

// A regular file whose text does not read as a list (cut short, edited by hand) has that
// text copied to NAME.bad, replacing an older copy, unless the copy already holds it; notice
// is then the line that says so, else empty. False when the copy cannot be made.
bool settingsUnreadableKeep(const std::u16string& fileName, std::string& notice);

// A stored number cut to a whole number; fallback for a missing value or one outside
// low..high (a number that is none, a size no window takes).
int settingsNumberGet(const localValueDescription* value, int low, int high, int fallback);
