// The sheet's find dialog: the text to find, case sensitivity and the direction (which the
// sheet does not use); Enter or Return in the text accepts it.
#include "tableDocument/localSxlFindDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "base/localDialogSeam.h"
#include "widgets/localVCL.h"

namespace {

// The find dialog: "Искать" with an editable combo box, "Учитывать регистр" and the
// direction; Enter or Return in the combo box accepts it (code 1).
class findDialog : public QDialog {
public:
    QComboBox* findTextComboBox;
    QCheckBox* caseSensitiveCheckBox;

    explicit findDialog(QWidget* parent) : QDialog(parent)
    {
        const QFont font = *localVCL::fontGet(0);
        auto* label = new QLabel(QStringLiteral("Искать"), this);
        findTextComboBox = new QComboBox(this);
        findTextComboBox->setEditable(true);
        caseSensitiveCheckBox = new QCheckBox(QStringLiteral("Учитывать регистр"), this);
        auto* direction = new QGroupBox(QStringLiteral("Направление"), this);
        auto* forward = new QRadioButton(QStringLiteral("Вперёд"), direction);
        auto* backward = new QRadioButton(QStringLiteral("Назад"), direction);
        forward->setChecked(true);
        auto* group = new QButtonGroup(direction);
        group->addButton(forward);
        group->addButton(backward);
        auto* layout = new QHBoxLayout(direction);
        layout->addWidget(forward);
        layout->addWidget(backward);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(findTextComboBox),
                           static_cast<QWidget*>(caseSensitiveCheckBox), static_cast<QWidget*>(direction)})
            w->setFont(font);
        resize(470, 120);
        label->move(10, 10);
        findTextComboBox->setGeometry(label->x() + label->sizeHint().width() + 20, 10, 235,
                                      findTextComboBox->sizeHint().height());
        direction->move(180, findTextComboBox->y() + findTextComboBox->height() + 10);
        caseSensitiveCheckBox->move(10, direction->y() + direction->sizeHint().height() / 2);
        setModal(true);
        findTextComboBox->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == findTextComboBox && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                done(1);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
};

} // namespace

bool localSxlFindTextAsk(QWidget* parent, QString& text, bool& caseSensitive)
{
    findDialog* dialog = new findDialog(parent);
    const int code = localDialogSeam::exec(dialog);
    text = dialog->findTextComboBox->currentText();
    caseSensitive = dialog->caseSensitiveCheckBox->isChecked();
    delete dialog;
    return code == 1;
}
