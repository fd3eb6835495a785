// Start-up of the GUI programs: one install call per layer, lowest first.
#include "startup/localLayersInstall.h"

#include "connectors/localConnectorsInstall.h"
#include "database/localDatabaseInstall.h"
#include "dbWidgets/localDbWidgetsInstall.h"
#include "forms/localFormsInstall.h"
#include "tableDocument/localTableDocumentInstall.h"
#include "widgets/localWidgetsInstall.h"

void localLayersInstall()
{
    localWidgetsInstall();
    localDatabaseInstall();
    localTableDocumentInstall();
    localFormsInstall();
    localDbWidgetsInstall();
    localConnectorsInstall();
}
