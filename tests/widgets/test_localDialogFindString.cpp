// Tests of the find dialog: Enter in the search field accepts, Escape rejects, Enter
// elsewhere does nothing; placement with and without parent; its starting state.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "widgets/editor/localDialogFindString.h"

// Each row presses one key in a fresh dialog, because a dialog that was accepted or rejected is
// hidden and keeps its result.
TEST(localDialogFindString, enterInTheFieldAcceptsEscapeRejects)
{
    struct row {
        Qt::Key key;
        bool onField;
        // Compared only when the dialog closes; the row that leaves it open expects the preset -1
        // instead, so its 0 is not read.
        int result;
        bool stillShown;
    };
    const row rows[] = {
        {Qt::Key_Return, true, 1, false},
        {Qt::Key_Enter, true, 1, false},
        {Qt::Key_Escape, true, 0, false},
        {Qt::Key_Return, false, 0, true}, // on the check box: no default button
    };
    for (const row& r : rows) {
        localDialogFindString dialog(nullptr);
        // QDialog gives 1 for accepted and 0 for rejected, so -1 tells an unfinished dialog from a
        // rejected one.
        dialog.setResult(-1);
        dialog.show();
        // The conditional needs one common pointer type, which a combo box and a check box lack
        // until one side is made a QWidget.
        QWidget* target = r.onField ? static_cast<QWidget*>(dialog.findTextComboBox) : dialog.caseSensitiveCheckBox;
        QTest::keyClick(target, r.key);
        EXPECT_EQ(dialog.isVisible(), r.stillShown) << r.key;
        EXPECT_EQ(dialog.result(), r.stillShown ? -1 : r.result) << r.key;
    }
    localDialogFindString empty(nullptr); // an empty text is still accepted
    empty.show();
    // A new dialog's result is 0, so the 1 below can come only from this key press, here with
    // Shift held.
    QTest::keyClick(empty.findTextComboBox, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(empty.result(), 1);
}

TEST(localDialogFindString, centredOnTheParentOrTheScreen)
{
    QWidget parent;
    // Half the spare room goes on each side: (600 - 470) / 2 = 65 and (401 - 120) / 2 = 140, the
    // odd height showing that the half pixel is dropped.
    parent.setGeometry(100, 50, 600, 401);
    localDialogFindString withParent(&parent);
    EXPECT_EQ(withParent.geometry(), QRect(parent.x() + 65, parent.y() + 140, 470, 120));
    localDialogFindString alone(nullptr);
    // Only the size of the available area counts; its own left and top offset is not added to the
    // expected position.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(alone.geometry(), QRect((screen.width() - 470) / 2, (screen.height() - 120) / 2, 470, 120));
}

TEST(localDialogFindString, startingStateAndLayout)
{
    localDialogFindString dialog(nullptr);
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_TRUE(dialog.findTextComboBox->isEditable());
    EXPECT_EQ(dialog.findTextComboBox->width(), 235);
    EXPECT_FALSE(dialog.caseSensitiveCheckBox->isChecked());
    EXPECT_EQ(dialog.caseSensitiveCheckBox->text(), QStringLiteral("Учитывать регистр"));
    EXPECT_TRUE(dialog.forwardRadioButton->isChecked());
    EXPECT_EQ(dialog.forwardRadioButton->text(), QStringLiteral("Вперёд"));
    QRadioButton* backward = nullptr;
    for (QRadioButton* b : dialog.findChildren<QRadioButton*>())
        if (b != dialog.forwardRadioButton) backward = b;
    ASSERT_NE(backward, nullptr);
    backward->setChecked(true); // the two are exclusive
    EXPECT_FALSE(dialog.forwardRadioButton->isChecked());
    QLabel* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Искать"));
    EXPECT_EQ(dialog.findTextComboBox->x(), label->x() + label->width() + 20);
    QGroupBox* direction = dialog.findChild<QGroupBox*>();
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->title(), QStringLiteral("Направление"));
    EXPECT_EQ(direction->y(), dialog.findTextComboBox->y() + dialog.findTextComboBox->height() + 10);
    // The check box starts 10 pixels below the middle of the group, not below its bottom edge.
    EXPECT_EQ(dialog.caseSensitiveCheckBox->pos(), QPoint(10, direction->y() + direction->height() / 2 + 10));
    dialog.findTextComboBox->addItem(QStringLiteral("newest"));
    dialog.findTextComboBox->addItem(QStringLiteral("older"));
    // The first item added to an empty combo box becomes current, and adding another after it does
    // not change that.
    EXPECT_EQ(dialog.findTextComboBox->currentText(), QStringLiteral("newest"));
}
