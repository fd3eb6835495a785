// Query table view: the table's query into a query model, the keys of the view, the record
// id taken from the result column "id", and the view's ownership of its models.
#include "dbWidgets/localDbtQTableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "database/localDbConnection.h"
#include "database/localDb.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"
#include "dbWidgets/localDbWidgetsMessages.h"

namespace {

// Sets the table's rows (localDb::dbtSelectAllSql) on the connection as the model's query; a statement that fails
// shows the database's and the driver's texts.
void modelQuerySet(QSqlQueryModel* model, const QString& connection, const QString& table)
{
    const localDbDialectScope quoting(connection);
    model->setQuery(localDb::dbtSelectAllSql(table.toStdU16String()), localDbConnection::database(connection));
    const QSqlError error = model->lastError();
    if (error.isValid())
        localDbBox::critical(QStringLiteral("Warning"), QStringLiteral("dbManagelocalDb::dbTableBrowse() ") +
                                                            error.databaseText() + QStringLiteral("/n") +
                                                            error.driverText());
}

} // namespace

// Only the display text is altered: EditRole still returns the value whole, whichever source it
// came from.
QVariant localDbtQueryModel::data(const QModelIndex& index, int role) const
{
    const QVariant value = held ? heldValue(index, role) : QSqlQueryModel::data(index, role);
    if (role != Qt::DisplayRole) return value;
    if (value.typeId() == QMetaType::QByteArray) return localDbRows::blobShown(value.toByteArray().size());
    if (value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString();
    // The limit is inclusive: 4096 UTF-16 units pass unchanged, 4097 become the first 4096 and the
    // ellipsis.
    return text.size() <= displayLimit ? value : QVariant(text.left(displayLimit) + QChar(0x2026));
}

// Display and edit roles get the same value; for other roles the empty QVariant leaves the view
// its defaults. A row shorter than the header yields an empty value from QVector::value instead of
// an out-of-range read.
QVariant localDbtQueryModel::heldValue(const QModelIndex& index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    return heldRows[static_cast<std::size_t>(index.row())].value(index.column());
}

localDbtQueryModel::localDbtQueryModel()
{
    // QSqlQueryModel resets itself in setQuery and clear, and this signal comes before the reset
    // is done, so by the time views ask for counts again held is false and the base class answers.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (rowsSetting || !held) return;
        held = false;
        heldColumns.clear();
        heldRows.clear();
    });
}

void localDbtQueryModel::rowsSet(const QSqlRecord& columns, std::vector<QVector<QVariant>> rows)
{
    // Runs while rowsSetting is still false, so the constructor's handler drops rows held from an
    // earlier call, and the base class lets go of its query.
    clear();
    // Raised before beginResetModel, which emits modelAboutToBeReset at once: the handler must
    // take this reset as the model's own.
    rowsSetting = true;
    beginResetModel();
    held = true;
    heldColumns = columns;
    heldRows = std::move(rows);
    endResetModel();
    rowsSetting = false;
}

int localDbtQueryModel::rowCount(const QModelIndex& parent) const
{
    if (!held) return QSqlQueryModel::rowCount(parent);
    return parent.isValid() ? 0 : static_cast<int>(heldRows.size());
}

int localDbtQueryModel::columnCount(const QModelIndex& parent) const
{
    if (!held) return QSqlQueryModel::columnCount(parent);
    return parent.isValid() ? 0 : heldColumns.count();
}

QVariant localDbtQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers and other roles stay with the base class; the column names must come from here,
    // because rowIdTextGet finds "id" through them.
    if (!held || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QSqlQueryModel::headerData(section, orientation, role);
    return heldColumns.fieldName(section);
}

bool localDbtQueryModel::canFetchMore(const QModelIndex& parent) const
{
    // Held rows are complete, so a loop that fetches while this is true ends at once.
    return !held && QSqlQueryModel::canFetchMore(parent);
}

localDbtQTableView::localDbtQTableView(const QString& connection, const QString& table)
    : QTableView(nullptr), dbName(connection), dbtName(table)
{
}

// modelOwn gives the model no parent, so its deletion falls to the view; null when modelOwn was
// not called.
localDbtQTableView::~localDbtQTableView() { delete modelOwned; }

// The new model is set before the old one is deleted, so the view is not left on a dead model. The
// model passed must not be the one already owned, which would be deleted while shown.
void localDbtQTableView::modelOwn(QSqlQueryModel* model)
{
    QItemSelectionModel* selectionBefore = selectionModel();
    setModel(model);
    delete selectionBefore; // setModel made a new one; the old one is no longer used
    delete modelOwned;
    modelOwned = model;
}

// Compares the header texts without regard to case and takes the first match; idText stays
// untouched when the result is false. An invalid index has no model and gives false without the
// printed line.
bool localDbtQTableView::rowIdTextGet(const QModelIndex& index, QString& idText)
{
    const QAbstractItemModel* model = index.model();
    if (model == nullptr) return false;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString().compare(QStringLiteral("id"), Qt::CaseInsensitive) ==
            0) {
            idText = model->index(index.row(), column).data().toString();
            return true;
        }
    localDbMessage::timedLinePrint(QStringLiteral("localDbtQTableView: no column \"id\" in the rows, key ignored"),
                                   "rowIdTextGet", __LINE__, localDbWidgetsMessages::sourcePath);
    return false;
}

// True means that the column exists, not that its text is a number: "17" gives 17, while "", "12a"
// or a value beyond 64 bits gives id 0 and still true.
bool localDbtQTableView::rowIdGet(const QModelIndex& index, std::int64_t& id)
{
    QString text;
    if (!rowIdTextGet(index, text)) return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    id = ok ? number : 0;
    return true;
}

bool localDbtQTableView::activatedSlotConnect()
{
    return static_cast<bool>(connect(this, &QAbstractItemView::activated, this, &localDbtQTableView::activatedSlot));
}

bool localDbtQTableView::activatedConnect() { return activatedSlotConnect(); }

QTableView* localDbtQTableView::tableViewNew(const QString&) { return new QTableView(); }

int localDbtQTableView::init() { return 0; }

int localDbtQTableView::init(int) { return 0; }

// Ctrl+End and Ctrl+PageDown fetch every row first; F1..F12 show their box; F4 (Control
// allowed, not Shift or Alt) edits the current record, Delete deletes it and reads the
// table again. Then the base view moves the cursor.
void localDbtQTableView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Must come before the base call at the end: the base moves the cursor within the rows already
    // fetched, and QSqlQueryModel fetches in batches.
    if ((key == Qt::Key_PageDown || key == Qt::Key_End) && (modifiers & Qt::ControlModifier)) rowsFetchAll();
    // The key codes are consecutive, so F4 gives 3 + 1 = 4. The box does not end the handling: F4
    // goes on to the edit below.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        localDbBox::warning(QStringLiteral("localDbTableView::keyPressEvent"),
                            QStringLiteral("keyPress код F") + QString::number(key - Qt::Key_F1 + 1));
    const QModelIndex current = selectionModel() != nullptr ? selectionModel()->currentIndex() : QModelIndex();
    std::int64_t id = 0;
    if (key == Qt::Key_F4 && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier))) {
        if (current.isValid() && rowIdGet(current, id)) localDb::dbtRecordEditById(dbName, dbtName, id);
    } else if (key == Qt::Key_Delete) {
        if (current.isValid() && rowIdGet(current, id)) recordDelete(id);
    }
    QAbstractItemView::keyPressEvent(event);
}

void localDbtQTableView::rowsFetchAll()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (model()->canFetchMore(QModelIndex())) model()->fetchMore(QModelIndex());
    QApplication::restoreOverrideCursor();
}

// Deletes the record after its question, then runs the model's statement again between
// two boxes that show it, whatever the answer was.
void localDbtQTableView::recordDelete(std::int64_t id)
{
    localDb::dbtRecordDelete(dbName, dbtName, id);
    QSqlQueryModel* queryModel = qobject_cast<QSqlQueryModel*>(model());
    if (queryModel == nullptr) return;
    const QString statement = queryModel->query().executedQuery();
    localDbBox::warning(QString(), statement);
    // The same model is reset in place, so the view keeps it but loses its current cell.
    queryModel->setQuery(statement, localDbConnection::database(dbName));
    localDbBox::warning(QString(), queryModel->query().executedQuery());
}

void localDbtQTableView::activatedSlot(QModelIndex index)
{
    std::int64_t id = 0;
    if (!index.isValid() || !rowIdGet(index, id)) return;
    if (!localDb::dbtRecordEditById(dbName, dbtName, id)) return;
    // Saved as numbers, since modelOwn deletes the model that index may point into.
    const int row = index.row();
    const int column = index.column();
    QSqlQueryModel* fresh = new localDbtQueryModel();
    // The loop after this fetches every row, because index(row, column) is invalid for a row not
    // yet fetched: with a first batch of 256, row 300 would not be found.
    modelQuerySet(fresh, dbName, dbtName);
    while (fresh->canFetchMore(QModelIndex())) fresh->fetchMore(QModelIndex());
    modelOwn(fresh);
    // The cell is found by position, not by id, so it shows whichever record now stands in that
    // row.
    const QModelIndex cell = fresh->index(row, column);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    selectionModel()->select(cell, QItemSelectionModel::Select);
}

void localDbtQTableView::e4xampleSlot(QItemSelection selected, QItemSelection)
{
    if (selected.isEmpty()) return;
    localDbBox::information(QString(), QStringLiteral("localDbTableView::e4xampleSlot ") +
                                           selected.first().topLeft().data().toString());
}

localDbtQTableView* dbTableBrowse(const QString& connection, const QString& table)
{
    // Tests only that the name is registered with Qt, not that the database is open.
    if (!QSqlDatabase::contains(connection)) {
        localDbBox::warning(QStringLiteral("localDb::dbTableBrowse()"), connection + QStringLiteral("not found!"));
        return nullptr;
    }
    QSqlQueryModel* model = new localDbtQueryModel();
    modelQuerySet(model, connection, table);
    localDbtQTableView* view = new localDbtQTableView(connection, table);
    // From here on the view deletes the model. The columns are measured after this, as their
    // widths come from its data.
    view->modelOwn(model);
    view->resizeColumnsToContents();
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}
