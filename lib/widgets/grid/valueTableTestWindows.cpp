// The value tables' grid test windows behind the UI hooks.
#include "widgets/grid/valueTableTestWindows.h"

#include <QCoreApplication>

#include "values/localUiHooks.h"
#include "values/localValueTable.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"
#include "widgets/grid/localVclWidgetValueTableOldVersion.h"
#include "widgets/localVCL.h"

namespace {

// Looks the title up at run time; the context string must match the one in the QT_TRANSLATE_NOOP
// marks below, or the translation isn't found and the source text is shown.
std::u16string titleOf(const char* text)
{
    return QCoreApplication::translate("valueTableTestWindows", text).toStdU16String();
}

// Sets captions only, leaving id and formula alone, unlike columnsFromDataSource, which also sets
// each id to the caption.
void columnsOfTableAdd(localVclGrid200123& grid, localValueTable& table)
{
    for (const localValueTable::columnType& column : table.columns)
        grid.columnAdd(QString::fromStdU16String(column.name), 200, 1);
}

} // namespace

void valueTableTestShow(localValueTable& table, localContextUTF8* context)
{
    localVclTestWidgetValueTable200617* grid = new localVclTestWidgetValueTable200617(context);
    // The table only lends its column names here; the grid keeps no pointer to it.
    columnsOfTableAdd(*grid, table);
    localVCL::showWidgetTitled(grid, titleOf(QT_TRANSLATE_NOOP("valueTableTestWindows", "Проба таблицы значений")), false);
}

void valueTableTest1Show(localValueTable& table)
{
    localVclWidgetValueTableOldVersion* grid = new localVclWidgetValueTableOldVersion();
    // The grid takes its counted reference before it is shown, since painting reads cells straight
    // from this table.
    grid->tableHold(&table);
    grid->rowOffset = 0;
    columnsOfTableAdd(*grid, table);
    localVCL::showWidgetTitled(
        grid, titleOf(QT_TRANSLATE_NOOP("valueTableTestWindows", "Проба таблицы значений: старая сетка")), false);
}

// Until this runs, the two hooks don't lead to these windows; running it again assigns the same
// functions.
void valueTableGridsInstall()
{
    localUiHooks::get().valueTableTest = valueTableTestShow;
    localUiHooks::get().valueTableTest1 = valueTableTest1Show;
}
