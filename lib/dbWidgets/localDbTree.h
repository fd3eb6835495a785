// Database tree: a DATABASE object's connection, its tables and each table's fields, with
// pictures that follow each item's expanded state. Filled once by TREESHOW. GUI thread.
#pragma once
#include <QTreeWidget>
#include <string>

#include "base/localReturnStateType.h"

class localDataBase;

class localDbTree : public QTreeWidget {
    Q_OBJECT
public:
    // Item types of the tree's items.
    enum itemType_t {
        itemDatabase = 1002, // the root: the connection
        itemTable = 1003,
        itemFields = 1004, // the node "Поля" under a table
        itemField = 1005,
    };

    // The seven pictures as Base64 PNG text; decoded afresh at every use.
    static const std::u16string pictureDatabaseClosed;
    static const std::u16string pictureDatabaseOpen;
    static const std::u16string pictureTableClosed;
    static const std::u16string pictureTableOpen;
    static const std::u16string pictureFolderClosed;
    static const std::u16string pictureFolderOpen;
    static const std::u16string pictureField;

    // A parentless tree whose collapse and expand signals swap the pictures.
    localDbTree();

    // A new item of that type under parent (a top-level item when parent is null), with
    // the text and the picture of its collapsed state.
    QTreeWidgetItem* itemAdd(QTreeWidgetItem* parent, itemType_t type, const QString& text);

private slots:
    void collapsedItemSlot(QTreeWidgetItem* item);
    void expandedItemSlot(QTreeWidgetItem* item);
};

// TREESHOW: the tree of the object's connection (its tables, read once, and their fields)
// shown in a window titled "tree". True; the state is left as it is.
bool localDbTreeShow(localReturnStateType& state, localDataBase* database);
