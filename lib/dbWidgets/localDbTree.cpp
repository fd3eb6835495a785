// Database tree: the picture swap on collapse and expand, and TREESHOW's build of the tree
// from the DATABASE object's table list and field tables.
#include "dbWidgets/localDbTree.h"

#include <QIcon>

#include "database/localDataBase.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include "widgets/localVCL.h"

namespace {

// The picture of an item type in one state; null for types whose picture never changes.
const std::u16string* pictureOf(int type, bool open)
{
    // Builds a tree of a connection, its tables and their fields, and keeps each item's picture in
    // step with its expanded state. localDbTreeShow makes the root and calls tableAdd for each
    // table, and both create items through itemAdd. The type number given to an item there is read
    // back by the collapse and expand slots, which ask pictureOf for the matching picture. The
    // whole tree is filled before it is shown, and expanding an item reads nothing from the
    // database.
    switch (type) {
    case localDbTree::itemDatabase: return open ? &localDbTree::pictureDatabaseOpen : &localDbTree::pictureDatabaseClosed;
    case localDbTree::itemTable: return open ? &localDbTree::pictureTableOpen : &localDbTree::pictureTableClosed;
    case localDbTree::itemFields: return open ? &localDbTree::pictureFolderOpen : &localDbTree::pictureFolderClosed;
    default: return nullptr;
    }
}

void pictureSet(QTreeWidgetItem* item, const std::u16string& picture)
{
    item->setIcon(0, QIcon(localVCL::pixmapFromBase64(picture)));
}

// The table's item, its node "Поля" and one item per row of its field table.
void tableAdd(localDbTree* tree, QTreeWidgetItem* root, localDataBase* database, const std::u16string& table)
{
    QTreeWidgetItem* tableItem = tree->itemAdd(root, localDbTree::itemTable, QString::fromStdU16String(table));
    localValueTable fields;
    database->tableFieldsGet(table, nullptr, &fields);
    QTreeWidgetItem* fieldsItem = tree->itemAdd(tableItem, localDbTree::itemFields, QStringLiteral("Поля"));
    // Column numbers from this call start at 1, with 0 for a missing column, while
    // valueGetAsPointer counts from 0: NAME in column 2 is read at index 1.
    const unsigned nameColumn = fields.getColumnParameters(u"NAME");
    // Without a NAME column the table keeps its fields node, with no children.
    if (nameColumn == 0) return;
    for (unsigned row = 0; row < fields.rowsCount(); ++row)
        tree->itemAdd(fieldsItem, localDbTree::itemField,
                      QString::fromStdU16String(fields.valueGetAsPointer(row, nameColumn - 1)->toString()));
}

} // namespace

localDbTree::localDbTree() : QTreeWidget(nullptr)
{
    connect(this, &QTreeWidget::itemCollapsed, this, &localDbTree::collapsedItemSlot);
    connect(this, &QTreeWidget::itemExpanded, this, &localDbTree::expandedItemSlot);
}

QTreeWidgetItem* localDbTree::itemAdd(QTreeWidgetItem* parent, itemType_t type, const QString& text)
{
    QTreeWidgetItem* item = parent != nullptr ? new QTreeWidgetItem(parent, type) : new QTreeWidgetItem(this, type);
    item->setText(0, text);
    // Field items take their picture directly, since pictureOf returns null for them and the
    // pointer is dereferenced below. A new item type needs a case in pictureOf or the same
    // treatment here.
    const std::u16string* picture = type == itemField ? &pictureField : pictureOf(type, false);
    pictureSet(item, *picture);
    return item;
}

void localDbTree::collapsedItemSlot(QTreeWidgetItem* item)
{
    // A null picture means the type has a single one, so the icon set by itemAdd stays.
    if (const std::u16string* picture = pictureOf(item->type(), false)) pictureSet(item, *picture);
}

void localDbTree::expandedItemSlot(QTreeWidgetItem* item)
{
    if (const std::u16string* picture = pictureOf(item->type(), true)) pictureSet(item, *picture);
}

bool localDbTreeShow(localReturnStateType&, localDataBase* database)
{
    localDbTree* tree = new localDbTree();
    QTreeWidgetItem* root =
        tree->itemAdd(nullptr, localDbTree::itemDatabase, QString::fromStdU16String(database->connectionNameGet()));
    localValueList tables;
    // When the table list cannot be had, the window still opens with the root alone. The list
    // counts from 1, so three tables are read at 1, 2 and 3.
    if (database->tablesGet(&tables))
        for (unsigned i = 1; i <= tables.size(); ++i)
            tableAdd(tree, root, database, tables.valueGetAsPointer(i)->toString());
    localVCL::showWidgetTitled(tree,
                               localDbTree::tr("База данных %1")
                                   .arg(QString::fromStdU16String(database->connectionNameGet()))
                                   .toStdU16String(),
                               false);
    return true;
}
