// The grid variant over a table's checked cell access.
#include "widgets/grid/localVclGrid200123localValueTable.h"

#include "values/localValueTable.h"

QString localVclGrid200123localValueTable::text(unsigned row, unsigned slot)
{
    if (table == nullptr || row > table->rowsCount() || slot > table->columnsCount()) return QString();
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // The table counts from 1, so row 1, slot 1 reads its row 2, column 2. The value goes into
    // cellValue before the reference is dropped, and the text comes from cellValue.
    const bool ok = table->valueGet(state, row + 1, slot + 1, result);
    if (ok) cellValue.setVal(result);
    if (result != nullptr) result->linkCounterDec();
    return ok ? QString::fromStdU16String(cellValue.toString()) : QString();
}
