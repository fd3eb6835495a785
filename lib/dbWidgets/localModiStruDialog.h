// Table-structure dialog: a table's column descriptions in a grid (tab "Fields"; "Indexes"
// and "Table" stay empty), where names, types and widths can be edited. GUI thread; run
// through the dialog seam.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "database/localDb.h"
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
    // What the grid holds now against the descriptions: one change per column whose name,
    // type or width (Decimal) was edited; a new type is written type(width[,decimals]).
    std::vector<localDb::columnChange_t> changesGet() const;

private slots:
    void slotCancel();
    void slotOk();
};

// Builds the dialog titled table (with "[ * ] " before it when the descriptions' own sides
// differ from their SQL sides) and runs it through the dialog seam; QDialog::Accepted
// after OK, QDialog::Rejected after Cancel or closing.
// With changes given, they receive the edits after OK.
int modiStruDialogExec(const std::vector<localDbFieldDescription>& descriptions, const std::u16string& table,
                       std::vector<localDb::columnChange_t>* changes = nullptr);

// Shows the table's structure; OK with nothing edited changes nothing, OK after edits makes
// them (localDb::dbtColumnsChange, which refuses with its box what it cannot keep).
void dbtModiStru(const std::u16string& connection, const std::u16string& table);
