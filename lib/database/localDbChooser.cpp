// The table chooser of the database widgets: the user tables of a connection in the
// widget set's list chooser, the first preselected.
#include <QObject>
#include <QSqlDatabase>

#include "database/localDb.h"
#include "widgets/localVCL.h"

// The chosen row's table; the chooser preselects the first.
std::u16string localDb::dbtChooseFromList(const std::u16string& connection)
{
    const QString name = QString::fromStdU16String(connection);
    const QSqlDatabase db = QSqlDatabase::database(name, true);
    const QStringList tables = db.isOpen() ? userTableNamesGet(db) : QStringList();
    const qint64 row = localVCL::stringListChoose(nullptr, QObject::tr("Выбор таблицы из БД ") + name, tables, 0);
    if (row < 0 || row >= tables.size()) return std::u16string();
    return tables.at(static_cast<int>(row)).toStdU16String();
}
