// The value choosers of the graphical programs: item texts, the browse loop of SHOW with
// its "Строка" window, and the element and row choosers, all on the list chooser.
#include "widgets/localValueChoosersQt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localString.h"
#include "values/localUiHooks.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include "widgets/localVCL.h"
#include "widgets/localVclQStringListGetItemDialog.h"

namespace {

constexpr size_t itemLengthMax = 512;

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// Half the width and three tenths of the height of the primary screen's available area.
void chooserSize(QDialog& dialog)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    dialog.resize(available.width() / 2, available.height() * 3 / 10);
}

// Runs the dialog through the seam, under the arrow cursor when asked; true when accepted.
bool accepted(QDialog& dialog, bool arrowCursor)
{
    if (arrowCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = localDialogSeam::exec(&dialog, dialog.windowTitle().toStdU16String());
    if (arrowCursor) QApplication::restoreOverrideCursor();
    return result == QDialog::Accepted;
}

// The window "Строка": the whole text, read-only, where the chooser stood.
void stringWindowShow(const std::u16string& text, const QRect& geometry)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("Строка"));
    QPlainTextEdit* edit = new QPlainTextEdit();
    edit->setReadOnly(true);
    edit->setPlainText(qs(text));
    QHBoxLayout* layout = new QHBoxLayout(&window);
    layout->addWidget(edit);
    window.setGeometry(geometry);
    accepted(window, true);
}

std::u16string valueText(const localValueDescription& value)
{
    if (value.type == localValueDescription::typeObject) return value.toString();
    const bool known = value.type == localValueDescription::typeNumber ||
                       value.type == localValueDescription::typeString ||
                       value.type == localValueDescription::typeBoolean;
    std::u16string text = value.toString();
    if (value.type == localValueDescription::typeString) text = u"\"" + text + u"\"";
    return u"(" + (known ? value.getTypeName() : std::u16string(u"неизвестный тип")) + u") " + text;
}

// Off the GUI thread (a program being debugged) no widget may be built: the chooser is
// answered as cancelled, with its title on standard output as a headless box has it.
bool offGuiThread(const std::u16string& title)
{
    if (localVCL::guiThreadIs()) return false;
    std::cout << u8(title) << std::endl;
    return true;
}

} // namespace

std::u16string localValueChoosersQt::listItemText(localValueList& list, unsigned index)
{
    const localValueList::listElemtnt_t& element = list.elements[index];
    localValueDescription scratch;
    std::u16string item = element.presentation() + u" [" + valueText(element.valueRead(scratch)) + u"]";
    if (item.size() > itemLengthMax) {
        size_t cut = itemLengthMax;
        if (item[cut - 1] >= 0xD800 && item[cut - 1] <= 0xDBFF) --cut; // keep a surrogate pair whole
        item = item.substr(0, cut) + u"...";
    }
    const size_t lineEnd = item.find(u'\n');
    if (lineEnd != std::u16string::npos) item.resize(lineEnd);
    return item;
}

void localValueChoosersQt::listShow(localValueList& list, const std::u16string& title)
{
    const std::u16string shownTitle = title.empty() ? u"Список значений" : title;
    if (offGuiThread(shownTitle)) return;
    QStringList items;
    for (unsigned i = 0; i < list.size(); ++i) items << qs(listItemText(list, i));
    localVclQStringListGetItemDialog chooser(nullptr, qs(shownTitle), items, items.isEmpty() ? -1 : 0);
    chooserSize(chooser);
    while (accepted(chooser, true)) {
        const int row = chooser.currentRowGet();
        if (row < 0 || static_cast<size_t>(row) >= list.size()) return;
        localValueDescription chosen; // kept alive while shown
        list.elements[static_cast<size_t>(row)].valueCopyTo(chosen);
        if (chosen.type == localValueDescription::typeString)
            stringWindowShow(chosen.wStr, chooser.geometry());
        else if (chosen.isValueList())
            listShow(*chosen.valueListGet(), std::u16string());
    }
}

unsigned localValueChoosersQt::listRowNumberChoose(localValueList& list, const std::u16string& title, unsigned startRow)
{
    if (offGuiThread(title)) return 0;
    QStringList items;
    for (const localValueList::listElemtnt_t& element : list.elements) items << qs(element.presentation());
    const int start = startRow == 0 || startRow > list.size() ? -1 : static_cast<int>(startRow) - 1;
    localVclQStringListGetItemDialog chooser(nullptr, qs(title), items, start);
    chooserSize(chooser);
    if (!accepted(chooser, true)) return 0;
    return static_cast<unsigned>(chooser.currentRowGet() + 1);
}

unsigned localValueChoosersQt::tableRowNumberChoose(localValueTable& table, const std::u16string& columnName,
                                                    const std::u16string& title)
{
    if (offGuiThread(title)) return 0;
    const unsigned column = columnName.empty() ? 0 : table.getColumnParameters(columnName);
    QStringList items;
    for (const std::vector<localValueDescription>& row : table.rows) {
        std::u16string text;
        if (column == 0) {
            for (const localValueDescription& cell : row) text += cell.toString() + u" ";
        } else {
            text = (column <= row.size() ? row[column - 1].toString() : std::u16string()) + u" ";
        }
        items << qs(text);
    }
    localVclQStringListGetItemDialog chooser(nullptr, qs(title), items, 0);
    chooserSize(chooser);
    if (!accepted(chooser, false)) return 0;
    return static_cast<unsigned>(chooser.currentRowGet() + 1);
}

void localValueChoosersQt::install()
{
    localUiHooks& hooks = localUiHooks::get();
    hooks.valueListShow = listShow;
    hooks.valueListRowNumberChoose = listRowNumberChoose;
    hooks.valueTableRowNumberChoose = tableRowNumberChoose;
}
