// localDialogFindString: the find dialog's absolute layout and its Enter key.
#include "widgets/editor/localDialogFindString.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

#include "widgets/localVCL.h"

namespace {

// Both the centring and the final size use these two values; the child widgets are placed by hand
// within them.
constexpr int dialogWidth = 470;
constexpr int dialogHeight = 120;

// The parent's position and size, or the available area's size at 0, 0.
QRect referenceRect(QWidget* parent)
{
    if (parent != nullptr) return QRect(parent->pos(), parent->size());
    return QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->availableGeometry().size());
}

template <typename W>
W* fontedChild(W* widget)
{
    // The font is set before the caller asks for a size hint, since the hint depends on it. The
    // widget comes back in its own type, so the call can wrap a new expression.
    widget->setFont(*localVCL::fontGet(0));
    return widget;
}

} // namespace

localDialogFindString::localDialogFindString(QWidget* parent) : QDialog(parent)
{
    const QRect reference = referenceRect(parent);
    // Half the difference in size is the offset: a parent at 100, 100 of 870 × 520 puts the dialog
    // at 100 + 200 = 300 and 100 + 200 = 300. A parent smaller than the dialog gives a negative
    // offset.
    setGeometry(reference.x() + (reference.width() - dialogWidth) / 2,
                reference.y() + (reference.height() - dialogHeight) / 2, dialogWidth, dialogHeight);

    QLabel* label = fontedChild(new QLabel(QStringLiteral("Искать"), this));
    // The label needs its final width here, because the combo box is placed to the right of it.
    label->resize(label->sizeHint());
    label->move(10, 10);

    findTextComboBox = fontedChild(new QComboBox(this));
    findTextComboBox->setEditable(true);
    findTextComboBox->resize(235, findTextComboBox->height());
    findTextComboBox->move(label->x() + label->width() + 20, label->y());
    // The combo box took its y from the label; now the label is centred against it. With heights
    // 30 and 16 the label moves from y 10 to 10 + 7 = 17.
    label->move(label->x(), findTextComboBox->y() + (findTextComboBox->height() - label->height()) / 2);

    caseSensitiveCheckBox = fontedChild(new QCheckBox(QStringLiteral("Учитывать регистр"), this));
    caseSensitiveCheckBox->resize(caseSensitiveCheckBox->sizeHint());

    QGroupBox* direction = fontedChild(new QGroupBox(QStringLiteral("Направление"), this));
    forwardRadioButton = fontedChild(new QRadioButton(QStringLiteral("Вперёд")));
    QRadioButton* backward = fontedChild(new QRadioButton(QStringLiteral("Назад")));
    forwardRadioButton->setChecked(true);
    // The group keeps the two directions exclusive, so an unchecked forwardRadioButton means
    // backward and the second button needs no member.
    QButtonGroup* group = new QButtonGroup(direction);
    group->addButton(forwardRadioButton);
    group->addButton(backward);
    QHBoxLayout* row = new QHBoxLayout();
    row->addWidget(forwardRadioButton);
    row->addWidget(backward);
    // Setting the layout makes the group box the parent of both radio buttons, which were created
    // without one.
    direction->setLayout(row);

    // The check box is still at x 0 here: with a width of 150 the group box starts at 160. Moving
    // the check box first would push the group box 10 further right.
    direction->move(caseSensitiveCheckBox->x() + caseSensitiveCheckBox->width() + 10,
                    findTextComboBox->y() + findTextComboBox->height() + 10);
    caseSensitiveCheckBox->move(10, direction->y() + direction->height() / 2 + 10);

    setModal(true);
    // An editable combo box receives the keys typed into its line edit, so the filter watches the
    // combo box itself.
    findTextComboBox->installEventFilter(this);
}

bool localDialogFindString::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == findTextComboBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The value 1 equals QDialog::Accepted, while Escape ends the dialog with 0. Returning
            // true keeps the key from the combo box, which would otherwise handle Return itself,
            // for example by adding the text to its list.
            done(1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
