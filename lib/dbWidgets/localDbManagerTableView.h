// Database manager view: the catalogue list of a connection; F4 or activation opens a
// table's rows, Shift+F4 the table-structure dialog, Delete drops a table or an index
// after a question. dbManage opens it on "dbMain". GUI thread.
#pragma once
#include <QModelIndex>
#include <QTableView>
#include <string>

class QMdiArea;
class localDbManagerTableModel;

class localDbManagerTableView : public QTableView {
    Q_OBJECT
public:
    QMdiArea* mdiArea; // where table rows open; null for windows of their own; not owned

    // A parentless view over a new model of the connection, which it owns.
    localDbManagerTableView(const std::u16string& connection, QMdiArea* area);
    ~localDbManagerTableView() override;

    // Connects activated to activatedSlot (the constructor already does); the result.
    bool slotsConnect();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    // Opens the rows of the index's table: an MDI sub-window titled "connection.table" at the
    // cell's bottom-left corner, or a window of its own without title. Other kinds: nothing.
    void activatedSlot(QModelIndex index);

private:
    localDbManagerTableModel* modelOwned;
};

// Opens "dbMain" on the file (the data file when there is no such file) and shows the
// manager over it, titled "dbManage()", in the published MDI area when there is one.
void dbManage(const std::u16string& fileName);
