// Tests of the settings dialog: centred on its parent or on the available screen, and
// its one label.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "widgets/localDialogFormSettingsSave.h"

TEST(localDialogFormSettingsSave, centredOnParentOrScreen)
{
    QWidget parent;
    parent.setGeometry(100, 50, 1000, 600);
    localDialogFormSettingsSave onParent(&parent);
    EXPECT_EQ(onParent.geometry(), QRect(365, 290, 470, 120));
    localDialogFormSettingsSave alone(nullptr); // centred on the available area from (0, 0)
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(alone.geometry(),
              QRect((screen.width() - 1 - 469) / 2, (screen.height() - 1 - 119) / 2, 470, 120));
    QLabel* label = alone.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Это диалог сохранения настроек"));
    EXPECT_EQ(label->pos(), QPoint(10, 10));
}
