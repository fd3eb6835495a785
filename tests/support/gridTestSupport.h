// Helpers of the grid tests: a grid that records the texts it painted, columns with an id
// and a formula, and a picture of a grid taken with standard output captured.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <map>
#include <string>
#include <utility>

#include "support/shellTestSupport.h"
#include "widgets/grid/localVclGrid200123.h"

namespace gridTest {

// The grid of the tests: the text of every cell painted last, by (row, slot).
class recordingGrid : public localVclGrid200123 {
public:
    std::map<std::pair<unsigned, unsigned>, QString> painted;
    int paints = 0;

    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        localVclGrid200123::paintEvent(event);
    }

    QString text(unsigned row, unsigned slot) override
    {
        const QString shown = localVclGrid200123::text(row, slot);
        painted[{row, slot}] = shown;
        return shown;
    }
};

// A column with an id and a formula (either may be empty), attached to the grid.
inline void formulaColumnAttach(localVclGrid200123& grid, const std::u16string& id, const std::u16string& formula,
                                const QString& caption = QString())
{
    auto* column = new localVclGrid200123::column_t;
    column->id = id;
    column->formula = formula;
    column->caption = caption;
    grid.columnAttach(column);
}

// Pending paints run first, so that what is printed belongs to the one full paint of grab.
// With a paint counter given, paints counts the paints made while the picture was taken.
struct picture {
    QImage image;
    std::string printed;
    int paints = 0;
};
inline picture grabWithOutput(QWidget& widget, const int* paintCounter = nullptr)
{
    QCoreApplication::processEvents();
    picture p;
    const int before = paintCounter != nullptr ? *paintCounter : 0;
    shellTest::coutCapture capture;
    p.image = widget.grab().toImage();
    p.printed = capture.str();
    p.paints = paintCounter != nullptr ? *paintCounter - before : 0;
    return p;
}

inline int linesWith(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

} // namespace gridTest
