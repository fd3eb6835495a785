// Forms start-up: registers the form built-ins.
#include "forms/localFormsInstall.h"

void localFormsInstall() {}
