// Table document start-up: the loadable class, the value-table display, and the deletion of
// sheets that nothing shows when the application's event loop ends.
#include "tableDocument/localTableDocumentInstall.h"

#include <QApplication>

#include "engine/localLoadableClasses.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"
#include "values/localUiHooks.h"
#include "values/localValueTable.h"
#include "widgets/localVCL.h"

namespace {

// VALUETABLE SHOW: the column names in bold in row 1, the values' texts below, titled
// with the table's text.
void valueTableShow(localValueTable& table)
{
    localSxl* sheet = new localSxl(nullptr);
    for (std::uint32_t c = 1; c <= table.columnsCount(); ++c) {
        sheet->cellTextSet(1, c, table.getColumnParameters(c));
        sheet->cellFontSet(1, c, u"", -1, 1);
    }
    for (std::uint32_t r = 1; r <= table.rowsCount(); ++r)
        for (std::uint32_t c = 1; c <= table.columnsCount() && c <= table.rows[r - 1].size(); ++c)
            sheet->cellTextSet(r + 1, c, table.valueGetAsPointer(r - 1, c - 1)->toString());
    localVCL::showWidgetTitled(sheet, table.toString(), false);
}

// Sheets that scripts made and never showed have no parent; they go with the event loop.
void sheetsUnshownDelete()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<localSxl*>(widget) != nullptr && !widget->isVisible()) delete widget;
}

} // namespace

void localTableDocumentInstall()
{
    localSxl::getClassDeclaration()->guiThreadOnly = true; // sheets are widgets
    localLoadableClasses::add(
        u"TABLEDOCUMENT", u"ТАБЛИЧНЫЙДОКУМЕНТ",
        [] { return std::vector<localClassDeclaration*>{localSxl::getClassDeclaration()}; }, true);
    localUiHooks::get().valueTableShow = valueTableShow;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, sheetsUnshownDelete);
}
