// formBuiltinRun: opens a form file through the built-ins FORMOPEN and FORMEDIT, called by
// name through the built-in dispatcher with the file name as their one string argument,
// never through statement text (a blank or a double quote in the name stays in the name).
#pragma once
#include <string>

class localContextUTF8;

// Calls the built-in (upper-case name) in the context; false, after the line with the
// state's message, when the call fails (state 27 while no layer implements it).
bool formBuiltinRun(const char16_t* name, const std::u16string& fileName, localContextUTF8* context);
