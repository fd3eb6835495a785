// DemoDialogForListOfValuesChange: the record editor: one bold caption and one line edit
// per row; OK writes the edited texts (UTF-8) back into the caller's rows. The database
// widgets turn the layer's field records into these rows (localDbRecordEdit). GUI thread.
#pragma once
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;

class DemoDialogForListOfValuesChange : public QDialog {
    Q_OBJECT
public:
    // One row: texts are zero-terminated (read at most to the array's end).
    struct row_t {
        char key[25] = {};
        std::string value; // shown in the line edit, written back by OK
        char caption[25] = {};
        char type[5] = {}; // "NUME": a number field; "CHAR", "unkn": text
        int length = 0;    // for the caller; the dialog does not read them
        int decimals = 0;
    };
    // A row as the dialog holds it: its key, the caller's row and its line edit.
    struct rowBinding_t {
        char key[28] = {};
        row_t* row = nullptr;
        QLineEdit* lineEdit = nullptr;
    };

    // The rows must outlive the dialog. Run it with localDialogSeam::exec.
    DemoDialogForListOfValuesChange(QWidget* parent, std::vector<row_t>& rows);
    ~DemoDialogForListOfValuesChange() override;

    QString placeholderText();

    std::vector<QLineEdit*> lineEdits;
    std::vector<rowBinding_t*> bindings;

signals:
    void applied();
    void applied1(DemoDialogForListOfValuesChange* dialog);

private slots:
    void applied1Slot();
    void okSlot();

private:
    QLineEdit* lineEditMake(row_t& row);
};
