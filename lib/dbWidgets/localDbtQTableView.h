// Query table view: a whole table of a connection in a plain table view over a query
// model, with record editing (F4), deletion (Delete), fetching of every row (Ctrl+End,
// Ctrl+PageDown) and a box for each function key. GUI thread.
#pragma once
#include <QItemSelection>
#include <QModelIndex>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVector>
#include <QString>
#include <QTableView>
#include <cstdint>
#include <vector>

// The query model of the view: a cell's display text is cut to displayLimit characters with
// "…" after it, so a column of huge texts is neither measured nor painted whole; a BLOB
// shows as its size.
// It shows either its query's rows or rows read elsewhere (rowsSet).
class localDbtQueryModel : public QSqlQueryModel {
public:
    static constexpr int displayLimit = 4096;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows rows read on another thread (a server statement's worker) under the columns'
    // names, in place of any query; setQuery or clear drops them.
    void rowsSet(const QSqlRecord& columns, std::vector<QVector<QVariant>> rows);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;

    localDbtQueryModel();

private:
    QVariant heldValue(const QModelIndex& index, int role) const;

    bool held = false;
    bool rowsSetting = false; // any other reset (setQuery, clear) drops the rows held
    QSqlRecord heldColumns;
    std::vector<QVector<QVariant>> heldRows;
};

class localDbtQTableView : public QTableView {
    Q_OBJECT
public:
    QString dbName;  // the Qt SQL connection
    QString dbtName; // the table

    // A parentless view of the table, without a model until modelOwn gives it one.
    localDbtQTableView(const QString& connection, const QString& table);
    ~localDbtQTableView() override;

    // Shows model and becomes its owner; the model it owned before is deleted.
    void modelOwn(QSqlQueryModel* model);

    // The display text of the column "id" in the index's row, as the index's own model
    // gives it; false, with one line on standard output, when the model has no such column.
    static bool rowIdTextGet(const QModelIndex& index, QString& idText);
    // rowIdTextGet read as a 64-bit integer (0 for text that is no number).
    static bool rowIdGet(const QModelIndex& index, std::int64_t& id);

    // Connects the view's activated signal to activatedSlot (nothing calls it); the result
    // of the connection. activatedConnect only forwards to it.
    bool activatedSlotConnect();
    bool activatedConnect();

    // Leftovers that nothing calls: a bare view without parent or model (the name is not
    // used), and two members that return 0.
    static QTableView* tableViewNew(const QString& name);
    int init();
    int init(int variant);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    // Edits the row's record; when it was written, the table is read again into a new model
    // and the activated cell made current and selected.
    void activatedSlot(QModelIndex index);
    // A box with the text of the top-left cell of the first selected range.
    void e4xampleSlot(QItemSelection selected, QItemSelection deselected);

private:
    void rowsFetchAll();
    void recordDelete(std::int64_t id);

    QSqlQueryModel* modelOwned = nullptr;
};

// The table's rows in a new parentless view, or null (after a warning) when no connection
// of that name exists. A statement that fails shows its error; the view is returned all the
// same. The caller shows the view and owns it.
localDbtQTableView* dbTableBrowse(const QString& connection, const QString& table);
