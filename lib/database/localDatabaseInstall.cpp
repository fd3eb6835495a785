// Database layer start-up: the loadable classes DATABASE / БАЗАДАННЫХ and the three counter
// lines of the pool listing, after the value table's.
#include "database/localDatabaseInstall.h"

#include "database/localDataBase.h"
#include "database/localDataBaseRecord.h"
#include "database/localDataBaseTable.h"
#include "engine/localLoadableClasses.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"

void localDatabaseInstall()
{
    // Their connections belong to the GUI thread: a debugged program's calls run there.
    for (localClassDeclaration* declaration :
         {localDataBase::getClassDeclaration(), localDataBaseTable::getClassDeclaration(),
          localDataBaseRecord::getClassDeclaration()})
        declaration->guiThreadOnly = true;
    localLoadableClasses::add(u"DATABASE", u"БАЗАДАННЫХ", [] {
        return std::vector<localClassDeclaration*>{localDataBase::getClassDeclaration(),
                                                   localDataBaseTable::getClassDeclaration(),
                                                   localDataBaseRecord::getClassDeclaration()};
    });
    localMemoryManager::counterLineAdd("localDataBase::counterStaticTotal", &localDataBase::counterStaticTotal, false);
    localMemoryManager::counterLineAdd("localDataBaseTable::counterStaticTotal",
                                       &localDataBaseTable::counterStaticTotal, false);
    localMemoryManager::counterLineAdd("localDataBaseRecord::counterStaticTotal",
                                       &localDataBaseRecord::counterStaticTotal, false);
}
