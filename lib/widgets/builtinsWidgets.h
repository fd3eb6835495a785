// The built-in functions that need the widget set (message box, text window, colour,
// folder listing, pictures, the date chooser, the text-browser tests), a topic for
// localBuiltinTable::topicAdd.
#pragma once
#include <string>

class localBuiltinTable;

void builtinsRegisterWidgets(localBuiltinTable& table);
// The calendar's answer for the date (yyyyMMdd): the date chosen, or empty.
std::u16string dateChooseAsStdWString(const std::u16string& date);
