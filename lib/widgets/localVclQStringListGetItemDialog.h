// localVclQStringListGetItemDialog: the list chooser: a list of texts beside OK and Cancel,
// wide enough for its widest item, without a close button. Built by the value choosers and
// the database layer's table chooser, run through the dialog seam. GUI thread only.
#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;

class localVclQStringListGetItemDialog : public QDialog {
    Q_OBJECT
public:
    // currentRow below the item count becomes the current row (-1: none).
    localVclQStringListGetItemDialog(QWidget* parent, const QString& title, const QStringList& items,
                                     const int& currentRow);
    // -1 for an empty list, else the current row (-1 when none is current).
    int currentRowGet() const;

    QListWidget* list;

signals:
    void applied(); // nothing emits it
};
