// localDialogFormSettingsSave: placement and the one label of the settings dialog.
#include "widgets/localDialogFormSettingsSave.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "widgets/localVCL.h"

// Works out the rectangle from the parent's position and size or the primary screen's available
// size; with neither, the null reference centres it on the origin.
localDialogFormSettingsSave::localDialogFormSettingsSave(QWidget* parent) : QDialog(parent)
{
    QRect reference;
    if (parent != nullptr) {
        reference = QRect(parent->pos(), parent->size());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        reference = QRect(QPoint(0, 0), screen->availableGeometry().size());
    }
    const int w = reference.width() - 1, h = reference.height() - 1;
    // For a parent 1000 wide at x 100: 100 + (999 - 469) / 2 = 365, which leaves 265 on either
    // side.
    setGeometry(reference.x() + (w - 469) / 2, reference.y() + (h - 119) / 2, 470, 120);
    QLabel* label = new QLabel(QStringLiteral("Это диалог сохранения настроек"), this);
    label->setFont(*localVCL::fontGet(0));
    label->resize(label->sizeHint());
    label->move(10, 10);
}
