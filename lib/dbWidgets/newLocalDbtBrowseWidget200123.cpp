// The browse widget factory: script settings through the database layer's reader into a
// row source and a keyed browse window.
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"

#include <QCoreApplication>

#include "database/localDb.h"
#include "database/localDbBrowseSettings.h"
#include "database/localDbMessages.h"
#include "widgets/localVCL.h"

// The column records pass out of the caller's hands here: after a refusal they are deleted and the
// vector is empty, so the caller must not free them again.
bool localDbtBrowseWindowShow(std::unique_ptr<localDbDataSource200123> source,
                              std::vector<localDbtBrowseWidget200123::column_t*>& columns, const std::u16string& title)
{
    // Tested before the grid exists, so a refusal has only the records to clean up; the source
    // goes with its unique_ptr.
    if (!source || !source->indexed()) {
        for (localDbtBrowseWidget200123::column_t* column : columns) delete column;
        columns.clear();
        return false;
    }
    localVCL::showWidgetTitled(new localDbtBrowseWidget200123(std::move(source), columns, false), title, false);
    return true;
}

// Null or unreadable settings end the call before a column is allocated, so that exit has nothing
// to free.
bool newLocalDbtBrowseWidget200123(localValueList* settings)
{
    localDbBrowseSettings read;
    if (settings == nullptr || !read.read(*settings)) return false;
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (const localDbBrowseColumn_t& c : read.gridColumns) {
        // Raw pointers until localDbtBrowseWindowShow gets them, so a new early return between
        // here and that call would have to delete them.
        auto* column = new localDbtBrowseWidget200123::columnWithIdx_t;
        column->caption = c.caption;
        column->dataBuferColumn = c.dataBuferColumn;
        column->description = c.description;
        column->width = c.width;
        column->idxName = c.idxName;
        columns.push_back(column);
    }
    // A null row source needs no test here, since the callee refuses it and frees the columns.
    return localDbtBrowseWindowShow(
        read.rowSourceNew(), columns,
        QCoreApplication::translate("newLocalDbtBrowseWidget200123", "Просмотр таблицы").toStdU16String());
}

bool localDbtBrowseTableShow(const std::u16string& connection, const std::u16string& table, const char* caller,
                             const std::u16string& windowTitle)
{
    // Asked before the index names, so that a missing table is reported as missing and not as one
    // without an index.
    if (!localDb::dbTableExist(connection, table)) {
        localDbMessage::linePrint(QStringLiteral("Таблица ") + QString::fromStdU16String(table) +
                                  QStringLiteral(" не обнаружена! "));
        return false;
    }
    if (localDb::dbtGetIdxNames(connection, table).empty()) {
        localDbBox::warning(QString::fromUtf8(caller),
                            localDbMessage::headBr(caller, __LINE__) +
                                QStringLiteral("<BR/> Для таблицы не задано ни одного индексного файла!<BR/><BR/><BR/>"));
        return false;
    }
    auto* grid = new localDbtBrowseWidget200123(connection, table, false);
    // The constructor builds the row source itself, so its failure shows only now; no window holds
    // the grid yet, hence the delete.
    if (!grid->dataSource || !grid->dataSource->indexed()) {
        delete grid;
        return false;
    }
    // Never sized, the grid would be shrunk to nothing by the scroll area that shows it.
    if (!grid->testAttribute(Qt::WA_Resized)) grid->resize(640, 400);
    // Used only without a windowTitle: table Ref01 then gives "Таблица Ref01", unless a
    // translation replaces the pattern.
    const QString tableTitle = QCoreApplication::translate("newLocalDbtBrowseWidget200123", "Таблица %1");
    localVCL::showWidgetTitled(
        grid, windowTitle.empty() ? tableTitle.arg(QString::fromStdU16String(table)).toStdU16String() : windowTitle,
        false);
    return true;
}
