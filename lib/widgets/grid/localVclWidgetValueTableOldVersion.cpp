// The older value-table grid: its own row offset over the table and cells read directly.
#include "widgets/grid/localVclWidgetValueTableOldVersion.h"

#include <QKeyEvent>

#include "engine/localEngineToken.h"
#include "values/localValueTable.h"

// Sets the counted reference and the raw pointer together: the other methods read only table,
// which by itself keeps nothing alive.
void localVclWidgetValueTableOldVersion::tableHold(localValueTable* shown)
{
    tableHeld.setVal(shown, localValueTable::getClassDeclaration());
    table = shown;
}

void localVclWidgetValueTableOldVersion::keyPressEvent(QKeyEvent* event)
{
    localEngineToken::tryHolder engine; // the table is the engine's: not while a debugged program runs
    if (!engine.taken) return;
    const long long rows = table != nullptr ? static_cast<long long>(table->rowsCount()) : 0;
    const long long row = currentRow;
    // Scrolls only from the bottom row; elsewhere the base grid moves the selection. With 20 table
    // rows and currentRow 9 at the bottom, the offset grows to 11, where 9 + 11 < 20 fails.
    // Without a table, rows is 0 and nothing scrolls.
    if (event->key() == Qt::Key_Down && row >= rowsVisibleCount() - 1 && row + rowOffset < rows) {
        ++rowOffset;
        repaint();
        return;
    }
    if (event->key() == Qt::Key_Up && row == 1 && rowOffset > 0) {
        --rowOffset;
        repaint();
        return;
    }
    localVclGrid200123::keyPressEvent(event);
}

QString localVclWidgetValueTableOldVersion::text(unsigned row, unsigned slot)
{
    const long long r = static_cast<long long>(row) + rowOffset;
    // With one header row, row 3 at offset 5 gives r = 8 and shows 7.
    if (slot == 0) return QString::number(r - static_cast<long long>(headerRows));
    const long long c = static_cast<long long>(slot) + leftColumn;
    if (table == nullptr) return QString();
    const long long rows = static_cast<long long>(table->rowsCount());
    const long long cols = static_cast<long long>(table->columnsCount());
    if (r - static_cast<long long>(headerRows) + 1 > rows || c - static_cast<long long>(fixedColumns) + 1 > cols)
        return QString();
    // The cell index below is always r - 1, whatever headerRows is: with two header rows, r = rows
    // + 1 passes the test above and must stop here.
    if (r < 1 || c < 1 || r > rows || c > cols) return QString(); // other header or fixed counts
    return QString::fromStdU16String(
        table->valueGetAsPointer(static_cast<unsigned>(r - 1), static_cast<unsigned>(c - 1))->toString());
}
