// localVclQStringListGetItemDialog: the list chooser's layout; localVCL::stringListChoose.
#include "widgets/localVclQStringListGetItemDialog.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "widgets/localVCL.h"

// Lets the user pick one text from a list and reports its row. stringListChoose builds the dialog
// on the stack, runs it through localDialogSeam::exec and reads the row while the dialog still
// exists. The result -1 stands for a dialog that was not accepted as well as for no current row,
// so callers cannot tell these apart.
localVclQStringListGetItemDialog::localVclQStringListGetItemDialog(QWidget* parent, const QString& title,
                                                                   const QStringList& items, const int& currentRow)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(title);
    list = new QListWidget(this);
    list->addItems(items);
    // A row past the end is skipped, while -1 passes the test and leaves no row current.
    if (currentRow < list->count()) list->setCurrentRow(currentRow);

    int width = list->width();
    const QFontMetrics metrics(list->font());
    // The search starts from the list's own width, so short texts do not make it narrower.
    for (const QString& item : items) width = std::max(width, metrics.boundingRect(item).width());
    list->resize(width + 60, list->height());
    std::cout << list->width() << ' ' << localVCL::timeNowText()
              << localStd::tracePos("localVclQStringListGetItemDialog", "localVCL", __LINE__) << std::endl;

    QVBoxLayout* buttons = new QVBoxLayout();
    for (const char* text : {"OK", "Cancel"}) {
        QPushButton* button = new QPushButton(QString::fromLatin1(text));
        button->adjustSize();
        // The first letter of the caption picks the slot, so any further caption starting with "O"
        // would accept the dialog too.
        connect(button, &QPushButton::clicked, this, text[0] == 'O' ? &QDialog::accept : &QDialog::reject);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    QHBoxLayout* main = new QHBoxLayout();
    main->addWidget(list);
    main->addLayout(buttons);
    // If the widest text measures 400 and exceeds the starting width, the list gets 460 and the
    // dialog 570.
    resize(list->width() + 110, height());
    // Installing the layout makes the dialog the parent of the buttons, which were created without
    // one, so they are deleted with it.
    setLayout(main);
}

int localVclQStringListGetItemDialog::currentRowGet() const { return list->count() == 0 ? -1 : list->currentRow(); }

qint64 localVCL::stringListChoose(QWidget* parent, const QString& title, const QStringList& items,
                                  const int& currentRow)
{
    localVclQStringListGetItemDialog dialog(parent, title, items, currentRow);
    const int result = localDialogSeam::exec(&dialog, title.toStdU16String());
    if (result == QDialog::Accepted) {
        qDebug() << "Accepted";
        return dialog.currentRowGet();
    }
    qDebug() << (result == QDialog::Rejected ? "Rejected" : "Unexpected");
    return -1;
}
