// The keyed browse window built from script settings, and the showing that every builder of
// a keyed browse window shares. GUI thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dbWidgets/localDbtBrowseWidget200123.h"

class localValueList;

// Shows a keyed browse grid over the source, titled, not modal; the window owns grid and
// source. False, freeing the column records, when the source is missing or has no index.
bool localDbtBrowseWindowShow(std::unique_ptr<localDbDataSource200123> source,
                              std::vector<localDbtBrowseWidget200123::column_t*>& columns, const std::u16string& title);

// "aliases", "sqlExpressions", "defaultIdxName" and "gridColumns" of the list into a row
// source on "dbMain" and a window "Просмотр таблицы"; false when the settings
// or the source built nothing (no window then).
bool newLocalDbtBrowseWidget200123(localValueList* settings);

// The keyed browse grid over the table with its first index, in a window titled ("Таблица
// <table>" when windowTitle is empty); false when the table is missing (a line says so) or has no
// index (a warning box titled caller) or no grid could be built (no window then).
bool localDbtBrowseTableShow(const std::u16string& connection, const std::u16string& table, const char* caller,
                             const std::u16string& windowTitle = std::u16string());
