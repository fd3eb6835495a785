// Forms start-up: registers the form built-ins.
#include "forms/localFormsInstall.h"

#include "engine/builtins/builtins.h"
#include "forms/builtinsForms.h"

void localFormsInstall() { localBuiltinTable::topicAdd(builtinsRegisterForms); }
