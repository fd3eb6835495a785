// Table-structure dialog: the grid of the tab "Fields", the dialog's frame with its three
// tabs and vertical OK/Cancel, and the operation that rebuilds the table after OK.
#include "dbWidgets/localModiStruDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <iterator>

#include "base/localDialogSeam.h"
#include "database/localDb.h"
#include "dbWidgets/localDbWidgetsMessages.h"

namespace {

struct gridColumn_t {
    const char* header;
    int width;
};

// The order fixes the column numbers that fieldRowAdd writes and changesGet reads: 0 name, 1 type,
// 2 width, 3 decimals. A column inserted before these would shift both.
const gridColumn_t gridColumns[] = {
    {"Name", 120},       {"Type", 90}, {"Width", 50},     {"Decimal", 50},
    {"getMyType()", 75}, {"NULL", 90}, {"comment", 250},
};

const char* const typeBoxStyle =
    "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 15px; color: white;"
    " border-left-width: 0px; border-left-color: darkgray; border-left-style: solid; border-top-right-radius: 3px;"
    " border-bottom-right-radius: 3px; padding-left: 10px; }"
    "QComboBox::down-arrow { image: url(:/icons/down_arrow.png); width: 7px; height: 5px; } ";

QString qs(const std::u16string& text) { return QString::fromStdU16String(text); }

void textSet(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->setItem(row, column, new QTableWidgetItem(text));
}

// The grid's seven columns with their translated headers and widths.
void gridColumnsSet(QTableWidget* grid)
{
    grid->setColumnCount(static_cast<int>(std::size(gridColumns)));
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QObject::tr(gridColumns[c].header)));
        grid->setColumnWidth(c, gridColumns[c].width);
    }
    grid->setShowGrid(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
}

// Row 0: where the grid was filled.
void traceRowAdd(QTableWidget* grid, int line)
{
    // Takes row 0 above the fields, which is why changesGet adds 1 to a field's index.
    grid->insertRow(0);
    textSet(grid, 0, 0, QStringLiteral("func: getScrollAreaFields"));
    textSet(grid, 0, 1, QStringLiteral("line: ") + QString::number(line));
    textSet(grid, 0, 2, QStringLiteral("func: ") + QString::fromUtf8(localDbWidgetsMessages::sourcePath));
    textSet(grid, 0, 3, QObject::tr(""));
}

// The type box of a column: the type names, the own type current ("CHAR", the first, when
// it is none of them).
QComboBox* typeBoxNew(QTableWidget* grid, const std::u16string& myType, const std::vector<std::u16string>& typeNames)
{
    QComboBox* box = new QComboBox(grid);
    int current = 0;
    for (const std::u16string& name : typeNames) {
        // count() before addItem is the index the name is about to get: a match on the third name
        // gives 2.
        if (name == myType) current = box->count();
        box->addItem(QIcon(), qs(name), QVariant(qs(name)));
    }
    box->setCurrentIndex(current);
    box->setProperty("initialIndex", current); // a type counts as edited only when the box moved
    box->setStyleSheet(QString::fromUtf8(typeBoxStyle));
    return box;
}

// Column 3 gets no item, so changesGet reads it as empty and takes any text there as an edit. The
// primary key gets plain text in place of a box, which keeps changesGet from giving it a new type.
void fieldRowAdd(QTableWidget* grid, const localDbFieldDescription& field, const std::vector<std::u16string>& typeNames)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    const QString value = QString::fromStdString(field.valueAsStdString);
    textSet(grid, row, 0, qs(field.name));
    if (field.name == localDbFieldDescription::PrimaryKeyName)
        textSet(grid, row, 1, QStringLiteral("primary key"));
    else
        grid->setCellWidget(row, 1, typeBoxNew(grid, field.myType, typeNames));
    textSet(grid, row, 2, QString::number(field.len));
    textSet(grid, row, 4, qs(field.myType));
    textSet(grid, row, 5, value);
    textSet(grid, row, 6,
            value + QStringLiteral(" sqlName: ") + qs(field.sqlName) + QStringLiteral(" sqlType: ") +
                qs(field.sqlType) + QStringLiteral(" sqlLen: ") + QString::number(field.sqlLen));
}

} // namespace

localModiStruDialog::localModiStruDialog(const std::vector<localDbFieldDescription>& descriptions)
    : QDialog(nullptr), fields(descriptions)
{
}

QScrollArea* localModiStruDialog::getScrollAreaFields()
{
    QScrollArea* area = new QScrollArea(this);
    // Without a parent until setLayout below, which puts the grid under the area; from then on the
    // dialog can find it and deletes it along with itself.
    QTableWidget* grid = new QTableWidget();
    gridColumnsSet(grid);
    traceRowAdd(grid, __LINE__);
    const std::vector<std::u16string> typeNames = localDb::fieldTypeNamesGet();
    // Rows are added in the order of fields, so that field i stands in row i + 1.
    for (const localDbFieldDescription& field : fields) fieldRowAdd(grid, field, typeNames);
    QHBoxLayout* layout = new QHBoxLayout();
    layout->addWidget(grid);
    area->setLayout(layout);
    area->resize(grid->size());
    return area;
}

// Compares the cells with the descriptions the dialog was built from, row by row.
// getScrollAreaFields must have run first; without a grid the result is empty.
std::vector<localDb::columnChange_t> localModiStruDialog::changesGet() const
{
    std::vector<localDb::columnChange_t> changes;
    // The search goes through all descendants, so it still finds the grid after the tabs have
    // taken over the scroll area.
    const QTableWidget* grid = findChild<QTableWidget*>();
    if (grid == nullptr) return changes;
    // A cell without an item reads as empty, and spaces around an entry do not count as an edit.
    auto cell = [&](int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item != nullptr ? item->text().trimmed() : QString();
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int row = static_cast<int>(i) + 1; // after the trace row
        const localDbFieldDescription& field = fields[i];
        localDb::columnChange_t change{field.name, {}, {}};
        const QString name = cell(row, 0);
        // A name cleared by the user is not a rename; the column keeps its old one.
        if (!name.isEmpty() && name != qs(field.name)) change.newName = name.toStdU16String();
        const auto* box = qobject_cast<const QComboBox*>(grid->cellWidget(row, 1));
        const QString width = cell(row, 2);
        const QString decimals = cell(row, 3);
        // Compared with the index stored by typeBoxNew rather than with field.myType, since a type
        // missing from the list starts at index 0 and would look edited.
        const bool typeEdited = box != nullptr && box->currentIndex() != box->property("initialIndex").toInt();
        const bool sizeEdited = width != QString::number(field.len) || !decimals.isEmpty();
        // Type and size go out together even when just one was edited: CHAR of width 10 with the
        // width set to 20 gives "CHAR(20)", and with 2 in Decimal "CHAR(20,2)". The primary key
        // has no box and is passed over.
        if (box != nullptr && (typeEdited || sizeEdited))
            change.newType = (box->currentText() + QStringLiteral("(") + width +
                              (decimals.isEmpty() ? QString() : QStringLiteral(",") + decimals) + QStringLiteral(")"))
                                 .toStdU16String();
        // An untouched column is left out, so an empty vector means nothing to do, which
        // dbtModiStru relies on.
        if (!change.newName.empty() || !change.newType.empty()) changes.push_back(change);
    }
    return changes;
}

void localModiStruDialog::slotCancel() { reject(); }

void localModiStruDialog::slotOk() { accept(); }

int modiStruDialogExec(const std::vector<localDbFieldDescription>& descriptions, const std::u16string& table,
                       std::vector<localDb::columnChange_t>* changes)
{
    localModiStruDialog dialog(descriptions);
    dialog.setWindowTitle(FieldsDescriptionsEqualToSql(descriptions) ? qs(table) : QStringLiteral("[ * ] ") + qs(table));
    QDialogButtonBox* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, &dialog);
    // Linked by name at run time, so a renamed slot would fail here without a compile error.
    QObject::connect(buttons, SIGNAL(accepted()), &dialog, SLOT(slotOk()));
    QObject::connect(buttons, SIGNAL(rejected()), &dialog, SLOT(slotCancel()));
    QTabWidget* tabs = new QTabWidget(&dialog);
    QHBoxLayout* layout = new QHBoxLayout();
    dialog.setLayout(layout);
    QScrollArea* fieldsArea = dialog.getScrollAreaFields();
    tabs->addTab(fieldsArea, QStringLiteral("Fields"));
    tabs->resize(fieldsArea->size());
    tabs->addTab(new QScrollArea(tabs), QStringLiteral("Indexes"));
    tabs->addTab(new QScrollArea(tabs), QStringLiteral("Table"));
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    dialog.resize(tabs->size());
    // The last resize wins: the size of the active window if there is one, else the size handed up
    // from the grid through area and tabs.
    if (QWidget* active = QApplication::activeWindow()) dialog.resize(active->size());
    const int result = localDialogSeam::exec(&dialog, dialog.windowTitle().toStdU16String());
    // After Cancel the vector is emptied, so nothing the caller had in it survives. The dialog
    // must still exist here, since the edits are read from its cells.
    if (changes != nullptr) *changes = result == QDialog::Accepted ? dialog.changesGet() : std::vector<localDb::columnChange_t>();
    return result;
}

void dbtModiStru(const std::u16string& connection, const std::u16string& table)
{
    const std::vector<localDbFieldDescription> descriptions = localDb::dbtFieldsDescriptionsGet(connection, table);
    std::vector<localDb::columnChange_t> changes;
    // Cancel yields both a different result and an empty vector; either alone keeps the table
    // unchanged.
    if (modiStruDialogExec(descriptions, table, &changes) == QDialog::Accepted && !changes.empty())
        localDb::dbtColumnsChange(connection, table, changes);
}
