// The built-in functions that need the widget set (message box, text window, colour,
// folder listing, pictures), a topic for localBuiltinTable::topicAdd.
#pragma once

class localBuiltinTable;

void builtinsRegisterWidgets(localBuiltinTable& table);
