// localVclGrid200123localValueTable: a grid variant whose cells are read through the
// table's checked cell access. Nothing builds it. GUI thread only.
#pragma once
#include "values/localValueDescription.h"
#include "widgets/grid/localVclGrid200123.h"

class localValueTable;

class localVclGrid200123localValueTable : public localVclGrid200123 {
    Q_OBJECT
public:
    localValueTable* table = nullptr; // not owned
    localValueDescription cellValue;  // the last cell read

    localVclGrid200123localValueTable() : localVclGrid200123(nullptr) {}

    // The cell at 1-based row + 1 and column + 1, empty when the table refuses them.
    QString text(unsigned row, unsigned column) override;
};
