// Settings of a keyed browse grid read from a script value list, and the row source built
// from them on the connection "dbMain"; the widget that shows it belongs to dbWidgets.
#pragma once
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "database/localDbDataSource200123.h"

class localValueList;

struct localDbBrowseColumn_t {
    QString caption;
    int dataBuferColumn = 0; // the SQL expression shown, from 0
    QString description;
    int width = 50;
    std::u16string idxName; // the index the column sorts by; empty for none
};

struct localDbBrowseSettings {
    std::vector<localDbDataSource200123::alias_t> aliases;
    std::vector<localDbDataSource200123::sqlExpression_t> sqlExpressions;
    std::u16string defaultIdxName;
    std::vector<localDbBrowseColumn_t> gridColumns;

    // Reads "aliases", "sqlExpressions", "defaultIdxName" and "gridColumns" (keys exact,
    // letter case counts). False at the first missing or malformed setting, silently, but
    // for "gridColumns" missing or not a list, which shows the box "!gridColumnsVL".
    bool read(localValueList& settings);
    // The row source on "dbMain"; null, after the source's box, when it cannot be set up
    // (no connection, no usable index, an index key the table lacks).
    std::unique_ptr<localDbDataSource200123> rowSourceNew() const;
};
