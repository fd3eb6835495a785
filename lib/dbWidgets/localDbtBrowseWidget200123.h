// localDbtBrowseWidget200123: the keyed browse grid. It paints a window of its row source's
// buffer and refills the buffer around a key at its edges and on F5, so a table of any size is browsed
// with at most the buffer limit of rows in memory. GUI thread only; owns its row source.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/localDbDataSource200123.h"
#include "widgets/grid/localVclGrid200123.h"

class localDbtBrowseWidget200123 : public localVclGrid200123 {
    Q_OBJECT
public:
    // A column showing one SQL expression of the row source, bound to an index to sort and
    // search by. Columns that F12 rebuilds are plain grid records: they have none of this.
    struct column_t : localVclGrid200123::column_t {
        int dataBuferColumn = 0; // the SQL expression shown, from 0
        localDbDataSource200123::idx_t* idx = nullptr;
        std::u16string idxName; // empty: no index
    };
    // A column with an alternative index, for the reference grid.
    struct columnWithIdx_t : column_t {
        localDbDataSource200123::idx_t* idxAlternative = nullptr;
        std::u16string idxAlternativeName;
    };

    bool selectMode = false;
    std::unique_ptr<localDbDataSource200123> dataSource; // null when built over a missing table
    std::uint32_t mRec1 = 0; // buffer index of the record in the first data row

    // Takes over the row source and the column records (attached to the grid, which frees
    // them); no records: one column per SQL expression, with the fixed widths and indexes.
    localDbtBrowseWidget200123(std::unique_ptr<localDbDataSource200123> source, std::vector<column_t*>& columns,
                               bool selectMode);
    // Over one table of a connection, a column per field; a missing table shows its box and
    // leaves the grid without row source, with the grid's own keys.
    localDbtBrowseWidget200123(const std::u16string& dbName, const std::u16string& tableName, bool selectMode);
    ~localDbtBrowseWidget200123() override;

    QString text(unsigned row, unsigned column) override;
    // The layout that F12 edits names each column's SQL expression ("field"); a rebuilt
    // column whose "field" is one of the row source's expressions shows it again, with the
    // index it had, and any other column stays a plain grid record.
    localValueList* layoutAsValueListGet() override;
    void layoutReconfigureByJson(const std::u16string& json) override;
    // Writes trace lines only: records are not edited here.
    void cellEdit(unsigned row, unsigned column) override;
    // The incremental search in the index of the column under the cursor; true when a
    // record was found and made current. The sort order does not change.
    bool findFast(const QString& text) override;

    // The index name of the column at that list position; empty beyond the list, for a
    // column without index and for a column F12 rebuilt.
    virtual std::u16string idxNameOfColumn(unsigned position);

    // Puts the buffered record at or after the key under the cursor (the last buffered one
    // when none is): the cursor row stays where enough records precede it.
    void keyLocate(const std::vector<std::u16string>& keyValues);
    // Refills the buffer to start up to -count records before the key, then locates the key;
    // after a failed statement the buffer and the cursor stay.
    void bufferFillAroundKey(const std::vector<std::u16string>& keyValues, int count);
    // Makes the named index the sort order, keeping the current record; an unknown name
    // changes nothing.
    void idxChange(const std::u16string& idxName);

    // Rows in view (header included) and the data rows of a page.
    int rowsInView() const { return rowsVisibleCount(); }
    long long pageRows() const { return static_cast<long long>(rowsInView()) - headerRows; }
    // The buffer index under the cursor (mRec1 while the cursor is above the data rows).
    long long mCurRec() const;
    std::size_t bufferSize() const;

signals:
    void idSelectedSignal(long long id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The cap of rows in view follows the buffer limit (half of it), then the grid's resize.
    void resizeEvent(QResizeEvent* event) override;

    // The widget's own record of a list position, null beyond the list or for a plain one.
    column_t* columnAt(long long position) const;
    // The key cells of the record under the cursor, of the last buffered one when the
    // cursor is below it; empty on an empty buffer.
    std::vector<std::u16string> currentKeyGet() const;
    std::vector<std::u16string> rowKeyGet(long long row) const;
    // "table alias": the main table alone, as the searches read it.
    std::u16string fromMainGet() const;
    // Ctrl+PageUp: refills from the table's first row in the current order.
    void startKey();

private:
    void columnsAttach(std::vector<column_t*>& columns);
    // Refills the row source from the key from() finds: the failures of its statements show
    // one box between them, and after one the rows shown before stay (a server gone away
    // leaves the grid as it was) and false is returned.
    bool refill(const std::function<std::vector<std::u16string>()>& from);
    void rowsCapSet();

    // The key table's actions (localDbtBrowseWidget200123Keys.cpp).
    bool selectKey();
    void editKey(QKeyEvent* event);
    void downKey(QKeyEvent* event);
    void upKey(QKeyEvent* event);
    void pageDownKey();
    void pageUpKey();
    void refreshKey();
    void sortKey(int digit);
    void pageDownMove();
    void lastPageShow();
};
