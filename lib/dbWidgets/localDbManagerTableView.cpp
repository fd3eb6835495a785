// Database manager view: opening a table's rows from the list, the keys F4, Shift+F4 and
// Delete, and dbManage over "dbMain".
#include "dbWidgets/localDbManagerTableView.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "database/localDb.h"
#include "dbWidgets/localDbManagerTableModel.h"
#include "dbWidgets/localDbtQTableView.h"
#include "dbWidgets/localModiStruDialog.h"
#include "widgets/localVCL.h"

// Shows a connection's catalogue in a table and turns activation and keys into actions on the row.
// Activation and F4 share activatedSlot, which asks the model for the row's type and name and
// opens a table's rows in mdiArea or in a separate window. Deletion is left to the model, which
// also updates the list. The contents-based column widths are set before column 3, the SQL text,
// gets three quarters of the view's width, or a long statement would decide it.
localDbManagerTableView::localDbManagerTableView(const std::u16string& connection, QMdiArea* area)
    : QTableView(nullptr), mdiArea(area), modelOwned(new localDbManagerTableModel(connection))
{
    setModel(modelOwned);
    resizeColumnsToContents();
    slotsConnect();
    setColumnWidth(3, static_cast<int>(width() * 0.75));
}

// setModel takes no ownership and the model has no parent, so it is deleted here.
localDbManagerTableView::~localDbManagerTableView() { delete modelOwned; }

bool localDbManagerTableView::slotsConnect()
{
    return static_cast<bool>(
        connect(this, &QAbstractItemView::activated, this, &localDbManagerTableView::activatedSlot));
}

void localDbManagerTableView::activatedSlot(QModelIndex index)
{
    // An invalid index gives an empty type and stops here too.
    if (modelOwned->rowTypeGet(index) != QLatin1String("table")) return;
    const QString table = modelOwned->rowNameGet(index);
    localDbtQTableView* rows = dbTableBrowse(modelOwned->dbName, table);
    if (rows == nullptr) return;
    if (mdiArea == nullptr) {
        QMainWindow* window = new QMainWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setCentralWidget(rows);
        window->show();
        return;
    }
    QMdiSubWindow* sub = mdiArea->addSubWindow(rows);
    const QRect cell = visualRect(index);
    sub->move(cell.left(), cell.bottom());
    sub->setWindowTitle(modelOwned->dbName + QStringLiteral(".") + table);
    sub->show();
}

// F4 opens the current table (not with Shift or Alt), Shift+F4 its structure, Delete drops
// it; each needs a current row. Every key then goes to the base view.
void localDbManagerTableView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = selectionModel()->currentIndex();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (current.isValid()) {
        // Ctrl+F4 passes this test as well; Alt+F4 matches no branch, while Shift+Alt+F4 falls to
        // the next one.
        if (event->key() == Qt::Key_F4 && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier)))
            activatedSlot(current);
        else if (event->key() == Qt::Key_F4 && (modifiers & Qt::ShiftModifier))
            dbtModiStru(modelOwned->dbName.toStdU16String(), modelOwned->rowNameGet(current).toStdU16String());
        else if (event->key() == Qt::Key_Delete)
            modelOwned->rowObjectDelete(current.row(), 1, current);
    }
    QAbstractItemView::keyPressEvent(event);
}

void dbManage(const std::u16string& fileName)
{
    // The connection has to be opened first: the view's model reads the catalogue of "dbMain"
    // while it is being constructed.
    localDb::testDbInit(fileName);
    localVCL::showWidgetTitled(new localDbManagerTableView(u"dbMain", localVCL::mdiAreaGet()),
                               localDbManagerTableView::tr("Таблицы базы данных").toStdU16String(), false);
}
