// localVclWidgetValueTableOldVersion: the older value-table grid; cells read straight from
// the table, scrolled by its own row offset. GUI thread only.
#pragma once
#include "values/localValueDescription.h"
#include "widgets/grid/localVclGrid200123.h"

class localValueTable;

class localVclWidgetValueTableOldVersion : public localVclGrid200123 {
    Q_OBJECT
public:
    int rowOffset = 0;                // table rows scrolled off the top
    localValueTable* table = nullptr; // not owned

    localVclWidgetValueTableOldVersion() : localVclGrid200123(nullptr) {}

    // Shows a table that script values hold, keeping it alive while the grid shows it.
    void tableHold(localValueTable* shown);
    // Slot 0 numbers the rows from 0; other slots show the cell's text form, or nothing
    // past the table.
    QString text(unsigned row, unsigned column) override;

protected:
    // Down at the bottom and Up at the top move the row offset within the table.
    void keyPressEvent(QKeyEvent* event) override;

private:
    localValueDescription tableHeld;
};
