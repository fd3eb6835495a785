// localVCL colours: the table of 16 named colours (English and Russian names), lookup by
// name and the colour combo box.
#include "widgets/localVCL.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>

#include "base/localString.h"

// Serves one table of sixteen colours by name, as an RGB number or as a filled combo box. The name
// lookup scans the rows and yields a Qt::GlobalColor number; the RGB lookup calls it and lets
// QColor turn that number into red, green and blue. The combo box walks the same rows in the same
// order, so an item's index equals its row's index.
std::vector<localVCL::colorTableRow_t> localVCL::colorTable()
{
    return {
        {u"white", u"Белый", Qt::white, u"#ffffff", 16777215},
        {u"magenta", u"Пурпурный", Qt::magenta, u"#ff00ff", 16711935},
        {u"darkMagenta", u"Тёмно-пурпурный", Qt::darkMagenta, u"#800080", 8388736},
        {u"red", u"Красный", Qt::red, u"#ff0000", 16711680},
        {u"darkRed", u"Тёмно-красный", Qt::darkRed, u"#800000", 8388608},
        {u"green", u"Зелёный", Qt::green, u"#00ff00", 65280},
        {u"darkGreen", u"Тёмно-зелёный", Qt::darkGreen, u"#008000", 32768},
        {u"blue", u"Синий", Qt::blue, u"#0000ff", 255},
        {u"darkBlue", u"Тёмно-синий", Qt::darkBlue, u"#000080", 128},
        {u"cyan", u"Бирюзовый", Qt::cyan, u"#00ffff", 65535},
        {u"darkCyan", u"Тёмно-бирюзовый", Qt::darkCyan, u"#008080", 32896},
        {u"yellow", u"Жёлтый", Qt::yellow, u"#ffff00", 16776960},
        {u"lightGray", u"Светло-серый", Qt::lightGray, u"#c0c0c0", 12632256},
        {u"gray", u"Серый", Qt::gray, u"#a0a0a4", 10526884},
        {u"darkGray", u"Тёмно-серый", Qt::darkGray, u"#808080", 8421504},
        {u"black", u"Чёрный", Qt::black, u"#000000", 0},
    };
}

int localVCL::colorQtByName(const std::u16string& name)
{
    // The wanted name and both names of a row are compared in upper case, so case does not matter
    // in either language.
    const std::u16string wanted = localString::wstringToUpper(name);
    for (const colorTableRow_t& row : colorTable())
        if (localString::wstringToUpper(row.nameLat) == wanted || localString::wstringToUpper(row.nameRus) == wanted)
            return row.colorQt;
    // An unknown name gives the same result as "black", so a caller cannot tell the two apart.
    return Qt::black;
}

int localVCL::colorNameToRgb(const std::u16string& name)
{
    // rgb() carries an opaque alpha in its top byte, which the mask drops: red is 0xffff0000 and
    // becomes 0xff0000, that is 16711680, the number in its table row.
    return static_cast<int>(QColor(static_cast<Qt::GlobalColor>(colorQtByName(name))).rgb() & 0xffffffu);
}

QComboBox* localVCL::colorComboBox(const std::u16string& currentColorText)
{
    QPixmap swatch(100, 100);
    QComboBox* box = new QComboBox();
    int current = -1;
    const std::vector<colorTableRow_t> rows = colorTable();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const QColor color(static_cast<Qt::GlobalColor>(rows[i].colorQt));
        swatch.fill(color);
        box->addItem(QIcon(swatch), QString::fromStdU16String(rows[i].nameRus), color);
        box->setItemData(i, color, Qt::BackgroundRole);
        // The comparison is exact: "#ff0000" finds the red row, "#FF0000" finds none and leaves
        // current at -1.
        if (rows[i].color == currentColorText) current = i;
    }
    if (current >= 0) box->setCurrentIndex(current);
    box->resize(165, 30);
    return box;
}
