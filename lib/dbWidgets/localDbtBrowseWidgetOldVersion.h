// The older browse widget: a self-painted grid over one SQLite table in the order of one
// of its indexes, holding one page of rows that its own paging queries refill by key.
// Nothing in the programs builds it. GUI thread.
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "database/localDbKeys.h"
#include "database/localDbOldPagingQueries.h"

class QPainter;

class localDbtBrowseWidgetOldVersion : public QWidget {
    Q_OBJECT

public:
    struct field_t {
        std::u16string name;
        std::u16string sqlName;
        int width = 0;
    };
    struct column_t {
        std::u16string text;
        std::u16string caption;
        int fieldNumber = -1;
        int width = 0;
    };
    typedef localDbOldPagingQueries::row_t row_t;

    // Without a known connection, a usable index or a successful index statement the widget
    // shows its box and stays inert: it paints its frame only and ignores keys.
    localDbtBrowseWidgetOldVersion(bool selectMode, const std::u16string& dbName, const std::u16string& dbtName,
                                   const std::u16string& idxName);
    ~localDbtBrowseWidgetOldVersion() override;

    // Makes the index current: its key fields, checked by "create index if not exists".
    // False when the table has no such index with key fields, or (after its box) when the
    // statement fails.
    bool idxSet(const std::u16string& idxName);
    // The key fields as index columns and order: "a , b ".
    std::u16string idxFieldsListGet() const;

    // Adds a display column for a column of the table (nothing for a name it lacks); a
    // width below 1 takes the default.
    void columnAdd(const std::u16string& sqlName, const std::u16string& caption, int width);
    void columnAdd(const std::u16string& sqlName);
    void columnsAddAll();

    // The text of a data cell (screen coordinates); the row must be buffered.
    virtual QString text(unsigned row, unsigned column);
    // The record editor for the row's id.
    virtual void rowRecordShow(unsigned row, unsigned column);

    // The id of a screen row: -1 without a select field "id", 0 when the cell is no number
    // or the row is not buffered.
    long long rowIdGet(unsigned row) const;
    // The key values of a buffer row: its first cells, one per key field; empty when there
    // are no key fields or no such row.
    std::vector<std::u16string> rowKeyValuesGet(unsigned index) const;
    // The first buffer row at or after the key in index order; -1 when none.
    int rowNumberGetByKey(const std::vector<std::u16string>& keyValues) const;
    int fieldNumberGetByName(const std::u16string& sqlName) const;
    std::u16string keyValuesAsText(const std::vector<std::u16string>& values) const;

    // Geometry in screen columns: left edge, and a display column's width (repaints).
    int columnLeftGet(unsigned column) const;
    void columnWidthSet(unsigned column, int width);

    // Draw with the painter of the running paint event; outside one they draw nothing.
    void cellPaint(unsigned row, unsigned column, bool current);
    void rowPaint(unsigned row);

    // Paging: the fills.
    void BufferFillFromBottom();
    void BufferFillFromKeyVal(const std::vector<std::u16string>& keyValues);
    void BufferFillFromKeysVersion02(std::vector<std::u16string> keyValues);
    bool BufferFillFromTop();
    void BufferFillFromKeysVersion01(const std::u16string& key1, const std::u16string& key2,
                                     const std::u16string& key3, const std::u16string& key4);
    void BufferFillByFirstVariant();

    std::u16string dbName;
    std::u16string dbtName;
    std::u16string idxName;
    bool selectMode;
    std::vector<std::u16string> idxFields;
    std::vector<row_t> buffer;
    std::vector<field_t> fields;
    std::vector<column_t> columns;
    unsigned rowsPerFetch = 100;
    int topRow = 0;
    int columnWidthDefault = 75;
    int rowHeight = 20;
    int cellMargin = 5;
    int lineWidth = 2;
    unsigned fixedColumns = 1;
    int fixedColumnWidth = 5;
    unsigned headerRows = 1;
    unsigned currentColumn = 1;
    unsigned currentRow = 5;

signals:
    void idSelectedSignal(long long id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool usable() const { return !inert && !columns.empty(); }
    int columnWidth(unsigned column) const;
    QRect cellRect(unsigned row, unsigned column) const;
    unsigned screenRows() const;
    bool bufferRowIs(long long index) const;
    localDbOldPagingQueries queries() const;
    void recentre();
    void enterKey();
    void cursorMove(int key);
    bool cursorDown();
    bool cursorUp();
    int refillAround(const std::vector<std::u16string>& anchor);

    std::vector<localDbKeyColumn> keyColumns; // the key fields' kinds, set with the index
    bool inert = true;
    QPainter* painter = nullptr; // while paintEvent runs
};
