// localRefBrowseWidget200123: the keyed browse grid over a reference book, a table whose
// rows form a tree through "parentid" and "isfolder". In folder mode it shows one folder's
// content below the chain of folders leading to it; in flat mode one sorted list. GUI thread.
#pragma once
#include <QPixmap>
#include <cstdint>
#include <memory>
#include <vector>

#include "dbWidgets/localDbtBrowseWidget200123.h"

class localRefBrowseWidget200123 : public localDbtBrowseWidget200123 {
    Q_OBJECT
public:
    typedef localDbDataSource200123::row_t row_t;

    std::vector<row_t> parentStack; // the parent rows in buffer layout, outermost folder first
    QPixmap pixmapElement;
    QPixmap pixmapFolder;
    QPixmap pixmapFolderOpen;
    unsigned isFolderColumn = 0; // SQL expression positions; absent when not below their count
    unsigned parentIdColumn = 0;
    localDbDataSource200123::idx_t* idxAlternative = nullptr; // what setHierarchical makes current next

    // The columns are columnWithIdx_t records: a column keeps its index and its alternative
    // index both or neither. Sorted by the table's "_DESCR" index, filled from the start.
    localRefBrowseWidget200123(std::unique_ptr<localDbDataSource200123> source, std::vector<column_t*>& columns,
                               bool selectMode);
    ~localRefBrowseWidget200123() override;

    // Folder mode: the current index starts with "parentid", "isfolder" and the row source
    // holds exactly one fixed key value, the parentid of the folder shown.
    bool folderMode() const;
    // Swaps the current and the alternative index and enters folder mode at the current
    // record's level (true) or flat mode (false); the record stays under the cursor.
    void setHierarchical(bool hierarchical);
    // The buffered record of that view row becomes the last parent row.
    void parentPush(unsigned viewRow);
    // Drops the last parent row; nothing on an empty stack.
    void parentPop();

    QPixmap* cellPixmap(unsigned row, unsigned column) override;
    QString text(unsigned row, unsigned column) override;

    // The three test windows over "dbMain" (Ref03; Ref01 with Ref02; Ref05 with Ref01);
    // false when the row source could not be built (no window then).
    static bool test11();
    static bool test12();
    static bool test13();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void picturesLoad();
    void alternativeIdxFind();
    void expressionColumnsFind();
    void columnIdxPairsCheck();
    bool isFolderRow(const row_t& row) const;
    unsigned keyCount() const;
    bool folderEnter();
    void folderLeave();
    void parentsCollect(long long parentId);
    void refillAroundKey(const std::vector<std::u16string>& keyValues);
};
