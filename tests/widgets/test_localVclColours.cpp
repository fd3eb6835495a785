// Tests of the colour table: names in either language and any letter case to RGB, the
// table's own consistency, and the colour combo box's current row.
#include <gtest/gtest.h>

#include <QColor>
#include <QComboBox>

#include "base/localString.h"
#include "widgets/localVCL.h"

TEST(localVclColours, namesToRgb)
{
    // The fallback 0 is also the value of black, so a caller cannot tell an unknown name from
    // black by the result. Blanks are not trimmed: "red " is unknown. Gray is 0xa0a0a4, that is
    // 10526884.
    const std::vector<std::pair<std::u16string, int>> cases = {
        {u"red", 16711680},
        {u"RED", 16711680},
        {u"Красный", 16711680},
        {u"КРАСНЫЙ", 16711680},
        {u"magenta", 16711935},
        {u"пурпурный", 16711935},
        {u"gray", 10526884},
        {u"Тёмно-синий", 128},
        {u"тЁмно-синий", 128},
        {u"white", 16777215},
        {u"black", 0},
        {u"no such colour", 0},
        {u"", 0},
        {u"red ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(localVCL::colorNameToRgb(c.first), c.second) << u8(c.first);
    EXPECT_EQ(localVCL::colorQtByName(u"unknown"), static_cast<int>(Qt::black));
    EXPECT_EQ(localVCL::colorQtByName(u"darkCyan"), static_cast<int>(Qt::darkCyan));
}

// Each row's Qt colour, text and RGB value name the same colour.
TEST(localVclColours, tableRowsAgree)
{
    const std::vector<localVCL::colorTableRow_t> rows = localVCL::colorTable();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.front().nameLat, u"white");
    EXPECT_EQ(rows.back().nameRus, u"Чёрный");
    // Qt's own colour is the reference for the other columns, so a mistyped value in a row shows
    // up here.
    for (const localVCL::colorTableRow_t& row : rows) {
        const QColor qt(static_cast<Qt::GlobalColor>(row.colorQt));
        // QColor::name writes lower-case hex digits, so the table's text must be lower case as
        // well.
        EXPECT_EQ(qt.name().toStdU16String(), row.color) << u8(row.nameLat);
        // rgb() carries the alpha value in its top byte; the mask leaves the 24 colour bits the
        // table holds.
        EXPECT_EQ(static_cast<int>(qt.rgb() & 0xffffff), row.rgb) << u8(row.nameLat);
        EXPECT_EQ(localVCL::colorNameToRgb(row.nameRus), row.rgb) << u8(row.nameRus);
    }
}

TEST(localVclColours, comboBoxRowOfTheColourText)
{
    // A text without a matching row leaves white current, so "#0000FF" does not find blue.
    const std::vector<std::pair<std::u16string, QString>> cases = {
        {u"#0000ff", QStringLiteral("Синий")},
        {u"#a0a0a4", QStringLiteral("Серый")},
        {u"#123456", QStringLiteral("Белый")},
        {u"#0000FF", QStringLiteral("Белый")}, // exact comparison
    };
    for (const auto& c : cases) {
        QComboBox* box = localVCL::colorComboBox(c.first);
        EXPECT_EQ(box->count(), 16);
        EXPECT_EQ(box->currentText(), c.second) << u8(c.first);
        EXPECT_EQ(box->size(), QSize(165, 30));
        // The colour is stored twice: under the default user role for reading the choice, and as
        // the row's background.
        EXPECT_EQ(box->itemData(7).value<QColor>(), QColor(Qt::blue));
        EXPECT_EQ(box->itemData(7, Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
        EXPECT_EQ(box->itemIcon(3).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        // The box has no parent, so the test frees it.
        delete box;
    }
}
