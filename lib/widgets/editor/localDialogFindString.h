// localDialogFindString: the modal find dialog: the search text with earlier texts, letter
// case and direction. It does not search; its caller fills, runs, reads and deletes it.
// GUI thread only.
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

class localDialogFindString : public QDialog {
public:
    // The parent may be null: the dialog is then centred on the primary screen's available
    // area measured from 0, 0.
    explicit localDialogFindString(QWidget* parent);

    QComboBox* findTextComboBox;      // editable; callers add earlier texts, newest first
    QCheckBox* caseSensitiveCheckBox; // "Учитывать регистр", unchecked at first
    QRadioButton* forwardRadioButton; // "Вперёд", checked at first

    // Return or Enter in the search field ends the dialog with 1.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
