// The browse widget factory: script settings through the database layer's reader into a
// row source and a keyed browse window.
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"

#include "database/localDbBrowseSettings.h"
#include "widgets/localVCL.h"

bool localDbtBrowseWindowShow(std::unique_ptr<localDbDataSource200123> source,
                              std::vector<localDbtBrowseWidget200123::column_t*>& columns, const std::u16string& title)
{
    if (!source || !source->indexed()) {
        for (localDbtBrowseWidget200123::column_t* column : columns) delete column;
        columns.clear();
        return false;
    }
    localVCL::showWidgetTitled(new localDbtBrowseWidget200123(std::move(source), columns, false), title, false);
    return true;
}

bool newLocalDbtBrowseWidget200123(localValueList* settings)
{
    localDbBrowseSettings read;
    if (settings == nullptr || !read.read(*settings)) return false;
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (const localDbBrowseColumn_t& c : read.gridColumns) {
        auto* column = new localDbtBrowseWidget200123::columnWithIdx_t;
        column->caption = c.caption;
        column->dataBuferColumn = c.dataBuferColumn;
        column->description = c.description;
        column->width = c.width;
        column->idxName = c.idxName;
        columns.push_back(column);
    }
    return localDbtBrowseWindowShow(read.rowSourceNew(), columns, u"newLocalDbtBrowseWidget200123");
}
