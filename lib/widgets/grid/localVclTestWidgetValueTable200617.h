// localVclTestWidgetValueTable200617: the value-table grid. Shows the table a script
// variable holds, loading one row at a time into script variables named after its
// columns, with computed columns beside them. GUI thread only.
#pragma once
#include <cstdint>
#include <string>

#include "values/localValueDescription.h"
#include "values/localValueTable.h"
#include "widgets/grid/localVclGrid200123.h"

class localVclTestWidgetValueTable200617 : public localVclGrid200123 {
    Q_OBJECT
public:
    localValueTable* dataSource;      // the table shown; ownTable until a layout binds one
    std::u16string dataSourceVarName; // the variable that holds it
    std::uint64_t dataSousceId = 0;   // the data row loaded into the variables, 0 = none
    localContextUTF8* scriptContext;  // the data variables and the cell formulas live here
    localValueTable ownTable;         // one column COLUMN, one row holding 0

    // scriptContext = the given context, or a context of its own (deleted with the grid)
    // when null; the grid context is a child of the global context.
    explicit localVclTestWidgetValueTable200617(localContextUTF8* context = nullptr);
    ~localVclTestWidgetValueTable200617() override;

    // Loads data row `row` (1-based) into the variables: the table's cells, then the
    // formulas of the grid columns whose ids name no table column; an invalid row gives
    // empty strings. Nothing happens when the row is the one loaded.
    void dataSourceRead(std::uint64_t row);

    void currentCellSet(unsigned row, unsigned column) override;
    localValueList* layoutAsValueListGet() override;
    // The grid's rebuild, then the binding named by "grid:dataSource:varName".
    void layoutReconfigureByJson(const std::u16string& json) override;
    QString text(unsigned row, unsigned column) override;
    void rowScrollDown() override; // only while the current row lies before the table's last

signals:
    void dataSousceIdChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Binds a table of a script value, holding a counted reference to it.
    void dataSourceBind(const localValueDescription& tableValue);
    // The script context, replaced by one of the grid's own when the given one has ended.
    localContextUTF8* contextLive();
    void layoutBind(localValueList* tree);
    void columnsFromDataSource();

    localValueDescription dataSourceHeld; // the counted reference to a bound table
    void* contextHandle = nullptr;        // finds contextHandleFor while it lives
    localContextUTF8* contextHandleFor = nullptr;
    localContextUTF8* contextOwned = nullptr;
};
