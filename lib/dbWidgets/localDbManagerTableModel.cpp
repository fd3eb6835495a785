// Database manager model: the catalogue rows of a connection, their display and headers,
// and the deletion of a table or an index on the model's own connection.
#include "dbWidgets/localDbManagerTableModel.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <iterator>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"

namespace {

// Loads a connection's catalogue into rows once, in the constructor, and serves it to a view as
// four text columns. The order of the names here must match the column cases in data, and their
// number the 4 in columnCount. Lookups by index go through rowOf, which turns an index outside the
// list into null, so the getters answer with an empty value. A deletion goes to the database first
// and touches rows once that has succeeded.
const char* const headers[] = {"objType", "objName", "rowCount", "tabComment"};

} // namespace

localDbManagerTableModel::localDbManagerTableModel(const std::u16string& connection)
{
    const QString name = QString::fromStdU16String(connection);
    // Returning here leaves dbName empty and rows without entries, so the model still works, as an
    // empty list.
    if (!QSqlDatabase::contains(name)) {
        localDbBox::warning(QStringLiteral("localDbManagerTableModel::localDbManagerTableModel"),
                            QStringLiteral("DB [") + name + QStringLiteral("] not found!"));
        return;
    }
    dbName = name;
    const QSqlDatabase db = localDbConnection::database(name);
    for (const localDbDialect::schemaObject_t& object : localDbDialect::of(db).schemaObjectsGet(db))
        rows.append({object.type, object.name, object.sql, 0});
}

localDbManagerTableModel::~localDbManagerTableModel() = default;

int localDbManagerTableModel::rowCount(const QModelIndex&) const { return static_cast<int>(rows.size()); }

int localDbManagerTableModel::columnCount(const QModelIndex&) const { return 4; }

QVariant localDbManagerTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole) return QVariant();
    const row_t* row = rowOf(index);
    if (row == nullptr) return QVariant();
    switch (index.column()) {
    case 0: return row->type;
    case 1: return row->name;
    case 2: return QString::number(row->count);
    case 3: return row->sql;
    default:
        // Reached by a column outside 0 to 3, since rowOf checks the row alone: row 2, column 5 in
        // a list of 7 gives "row = 2  col = 5   7".
        return QStringLiteral("row = ") + QString::number(index.row()) + QStringLiteral("  col = ") +
               QString::number(index.column()) + QStringLiteral("   ") + QString::number(rows.size());
    }
}

QVariant localDbManagerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QVariant();
    // Row headers count from 1: section 0 shows "1".
    if (orientation == Qt::Vertical) return QString::number(section + 1);
    if (section < 0 || section >= static_cast<int>(std::size(headers))) return QVariant();
    return QString::fromUtf8(headers[section]);
}

bool localDbManagerTableModel::rowObjectDelete(int row, int count, const QModelIndex& index)
{
    const row_t* record = rowOf(index);
    if (record == nullptr || row < 0 || row >= rows.size()) return false;
    const std::u16string connection = dbName.toStdU16String();
    const std::u16string name = record->name.toStdU16String();
    bool deleted = false;
    // A "view" or "trigger" matches neither branch, so deleted stays false and the list is left
    // untouched.
    if (record->type == QLatin1String("table"))
        deleted = localDb::dbtDeleteAfterAnswer(connection, name);
    else if (record->type == QLatin1String("index"))
        deleted = localDb::idxDeleteAfterAnswer(connection, name);
    if (!deleted) return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // record points into rows and must not be used from here on.
    rows.remove(row);
    endRemoveRows();
    // The reset makes attached views drop their current index and selection.
    beginResetModel();
    endResetModel();
    return true;
}

QString localDbManagerTableModel::dbNameGet() const { return dbName; }

QString localDbManagerTableModel::rowNameGet(const QModelIndex& index) const
{
    const row_t* row = rowOf(index);
    return row != nullptr ? row->name : QString();
}

QString localDbManagerTableModel::rowTypeGet(const QModelIndex& index) const
{
    const row_t* row = rowOf(index);
    return row != nullptr ? row->type : QString();
}

// The pointer holds until rows next changes, so callers should use it at once and not store it.
const localDbManagerTableModel::row_t* localDbManagerTableModel::rowOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size()) return nullptr;
    return &rows[index.row()];
}
