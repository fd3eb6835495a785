// Table-structure dialog: a table's column descriptions in a grid (tab "Fields"; "Indexes"
// and "Table" stay empty). OK has the table rebuilt from the descriptions as they were
// read: edits in the grid are not read back. GUI thread; run through the dialog seam.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "database/localDbFieldDescription.h"

class QScrollArea;

class localModiStruDialog : public QDialog {
    Q_OBJECT
public:
    std::vector<localDbFieldDescription> fields; // a copy, in table order

    // A parentless dialog over a copy of the descriptions.
    explicit localModiStruDialog(const std::vector<localDbFieldDescription>& descriptions);

    // The content of the tab "Fields": a trace row, then one row per description. The
    // scroll area's parent is the dialog.
    QScrollArea* getScrollAreaFields();

private slots:
    void slotCancel();
    void slotOk();
};

// Builds the dialog titled table (with "[ * ] " before it when the descriptions' own sides
// differ from their SQL sides) and runs it through the dialog seam; QDialog::Accepted
// after OK, QDialog::Rejected after Cancel or closing.
int modiStruDialogExec(const std::vector<localDbFieldDescription>& descriptions, const std::u16string& table);

// Shows the table's structure; after OK the table is rebuilt from the descriptions as read
// (localDb::dbtAlter, with its own boxes). Failures are reported by the layer below.
void dbtModiStru(const std::u16string& connection, const std::u16string& table);
