// Database manager model: the objects of a connection's catalogue (the dialect's list) in four
// columns, read once; deleting a table or an index after a question. GUI thread.
#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <string>

class localDbManagerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // One catalogue row.
    struct row_t {
        QString type; // "table", "index", "view", "trigger"
        QString name;
        QString sql; // empty when the catalogue holds none
        long count = 0; // shown as "rowCount"; never counted
    };

    QString dbName; // the connection read; empty when it was not found
    QVector<row_t> rows;

    // Reads the catalogue of the connection; an unknown connection shows a warning and
    // leaves the list empty, a failing query leaves it empty without a word.
    explicit localDbManagerTableModel(const std::u16string& connection);
    ~localDbManagerTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Deletes the table or index of index's record on dbName after its question and then
    // removes the record at row; other kinds ask nothing. True when it was deleted.
    bool rowObjectDelete(int row, int count, const QModelIndex& index);

    QString dbNameGet() const;
    // The name and the type of the index's record; empty for an index outside the list.
    QString rowNameGet(const QModelIndex& index) const;
    QString rowTypeGet(const QModelIndex& index) const;

private:
    const row_t* rowOf(const QModelIndex& index) const;
};
