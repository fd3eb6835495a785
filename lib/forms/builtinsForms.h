// Built-ins of the forms: FORMOPEN and FORMEDIT; registered over the engine's defaults by
// localFormsInstall through localBuiltinTable::topicAdd.
#pragma once

class localBuiltinTable;

void builtinsRegisterForms(localBuiltinTable& table);
