// The self-painted grid's painting: frame, bands and lines, the rows computed in the grid
// context before they are painted, cell texts and the incremental search box. Painting only
// tries the engine token: while a debugged program runs, cells keep the texts shown last.
#include "widgets/grid/localVclGrid200123.h"

#include <QPaintEvent>
#include <QPainter>
#include <iostream>
#include <vector>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localValueDescription.h"
#include "widgets/localVCL.h"

namespace {

// The diagnostic line of a formula that failed: state text, time and trace suffix.
void formulaErrorWrite(const std::u16string& stateText, const char* func, int line)
{
    std::cout << localString::wstringToStdStringMultibyte(stateText) << ' ' << localVCL::timeNowText()
              << localStd::tracePos(func, "localVCL", line) << std::endl;
}

} // namespace

// Frame, header and fixed bands, the column pass (buttons placed, paired vertical lines)
// and the row lines inside the event rectangle; the x of every visible slot.
std::vector<int> localVclGrid200123::gridLinesPaint(const QRect& area, bool full)
{
    const int ex1 = area.left(), ex2 = area.right(), ey1 = area.top(), ey2 = area.bottom();
    const int W = width(), H = height();
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.setPen(QPen(QBrush(colors.color(QPalette::Active, QPalette::WindowText)), 1, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    painter.setBrush(colors.color(QPalette::Active, QPalette::Base));
    painter.drawRect(0, 0, W - 2, H - 2);
    painter.setBrush(colors.color(QPalette::Active, QPalette::Window));
    painter.drawRect(0, 0, W - 1, static_cast<int>(headerRows) * rowHeight - 1);
    painter.drawRect(0, 0, static_cast<int>(fixedColumns) * fixedColumnWidth - 1, H - 1);

    for (std::size_t i = 0; i < columns->size() && i < leftColumn; ++i) (*columns)[i]->headButton->hide();
    std::vector<int> slotXs(static_cast<std::size_t>(slotsVisibleCount()), 0);
    int x = 0;
    for (std::size_t s = 0; s < slotXs.size(); ++s) {
        slotXs[s] = x;
        column_t* column = columnOfSlot(static_cast<unsigned>(s));
        if (column != nullptr && (full || (ex1 <= x && x <= ex2 + 1))) column->headButton->move(x, lineWidth);
        x += columnGap + slotWidth(static_cast<unsigned>(s));
        if (ex1 <= x && x <= ex2 + 1) {
            painter.drawLine(x - columnGap, 0, x - columnGap, H - 1);
            painter.drawLine(x, 0, x, H - 1);
        }
    }
    const int R = rowsVisibleCount();
    for (int k = 1; k <= R; ++k) {
        const int y = k * pitch() + lineWidth;
        if (ey1 <= y && y <= ey2 + 1) painter.drawLine(ex1, y, ex2 + 1, y);
    }
    return slotXs;
}

// The lines, then every visible row computed and its cells inside the event painted, then
// the search text in a highlighted box at the bottom of the current column.
void localVclGrid200123::paintEvent(QPaintEvent* event)
{
    localEngineToken::tryHolder engine; // a debugged program runs: no formula, the last texts
    const QRect area = event->rect();
    const bool full = area == rect();
    const std::vector<int> slotXs = gridLinesPaint(area, full);
    const int R = rowsVisibleCount();
    const auto inside = [&area](int y) { return area.top() <= y && y <= area.bottom() + 1; };
    for (int r = 0; r < R; ++r) {
        const int y = r * pitch() + lineWidth;
        if (engine.taken) rowCalculate(static_cast<unsigned>(r));
        if (!full && !inside(y) && !inside(y + pitch())) continue;
        for (std::size_t s = 0; s < slotXs.size(); ++s)
            if (cellRect(static_cast<unsigned>(r), static_cast<unsigned>(s)).intersects(area))
                cellPaintAt(static_cast<unsigned>(r), static_cast<unsigned>(s), slotXs[s]);
    }
    if (findFastText.isEmpty() || R < 1) return;
    QPainter painter(this);
    QRect box = cellRect(static_cast<unsigned>(R - 1), currentColumn);
    box.moveBottom(height() - 1);
    painter.setBrush(palette().brush(QPalette::Active, QPalette::Highlight));
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.drawText(box, Qt::AlignVCenter, findFastText);
}

// A header row is left to the buttons; a fixed slot gets its picture and, in slot 0, its
// text; a column slot its text, the current cell highlighted with a dotted yellow frame.
void localVclGrid200123::cellPaint(unsigned row, unsigned slot) { cellPaintAt(row, slot, slotX(slot)); }

void localVclGrid200123::cellPaintAt(unsigned row, unsigned slot, int x)
{
    if (row == 0) return;
    QPainter painter(this);
    const bool current = slot == currentColumn && row == currentRow;
    const int w = slotWidth(slot);
    const int top = static_cast<int>(row) * pitch();
    const QRect textRect(QPoint(x + textPadding, top),
                         QPoint(x + textPadding + w - 2 * textPadding - 1, top + rowHeight - lineWidth - 1));
    const QRect cell = cellRect(row, slot);
    if (slot < fixedColumns) {
        const QPixmap* picture = cellPixmap(row, slot);
        if (picture != nullptr && !picture->isNull())
            painter.drawPixmap(QRect(cell.center().x() - 8, cell.center().y() - 8, 16, 16), *picture);
        if (slot == 0) painter.drawText(textRect, Qt::AlignVCenter, textShown(row, 0));
        return;
    }
    const column_t* column = columnOfSlot(slot);
    const QString shown = column != nullptr ? textShown(row, slot) : tr(" error ");
    const int alignment = (column != nullptr ? column->flags : 1) | Qt::AlignVCenter;
    const QPalette& colors = palette();
    if (current) {
        const QPen kept = painter.pen();
        QPen frame(QBrush(Qt::yellow), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        frame.setDashPattern({1, 1});
        painter.setPen(frame);
        painter.setBrush(colors.brush(QPalette::Active, QPalette::Highlight));
        painter.drawRect(cell);
        painter.setPen(colors.color(QPalette::Active, QPalette::HighlightedText));
        painter.drawText(textRect, alignment, shown);
        painter.setPen(kept);
        return;
    }
    painter.setBrush(colors.brush(QPalette::Active, row < headerRows ? QPalette::Window : QPalette::Base));
    painter.drawRect(cell);
    painter.drawText(textRect, alignment, shown);
}

void localVclGrid200123::rowPaint(unsigned row)
{
    const int slotCount = slotsVisibleCount();
    for (int s = 0; s < slotCount; ++s) cellPaint(row, static_cast<unsigned>(s));
}

// ROWNUMBER = topRow + row; each column, in list order, with COLUMNNUMBER its index and,
// when it has an id and a formula, its id variable set to the formula's value.
void localVclGrid200123::rowCalculate(unsigned row)
{
    gridContext->varSetValueNum(u"rowNumber", static_cast<double>(topRow) + row);
    for (std::size_t i = 0; i < columns->size(); ++i) {
        gridContext->varSetValueNum(u"columnNumber", static_cast<double>(i));
        const column_t* column = (*columns)[i];
        if (column->id.empty() || column->formula.empty()) continue;
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        localValueDescription* result = nullptr;
        if (localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, column->formula, position, result,
                                                                       gridContext, false))
            gridContext->varSetValue(column->id, result);
        else
            formulaErrorWrite(localString::returnStateAsString(state), "rowCalculate", __LINE__);
        if (result != nullptr) result->linkCounterDec();
    }
}

QString localVclGrid200123::textShown(unsigned row, unsigned slot)
{
    const quint64 key = (static_cast<quint64>(row) << 32) | slot;
    localEngineToken::tryHolder engine; // a painting that owns it takes it once more
    if (!engine.taken) return textsLast.value(key);
    const QString shown = text(row, slot);
    textsLast.insert(key, shown);
    return shown;
}

// A column slot shows its id's value (or its formula's, without id) computed in the grid
// context; anything else, or a failed evaluation, " slot-row".
QString localVclGrid200123::text(unsigned row, unsigned slot)
{
    const column_t* column = columnOfSlot(slot);
    const std::u16string expression =
        column == nullptr ? std::u16string() : (column->id.empty() ? column->formula : column->id);
    if (!expression.empty() && gridContext != nullptr) {
        QString shown;
        if (expressionText(expression, gridContext, shown)) return shown;
        formulaErrorWrite(shown.toStdU16String(), "text", __LINE__); // shown: the state's text
    }
    return QStringLiteral(" %1-%2")
        .arg(static_cast<qulonglong>(slot) + leftColumn)
        .arg(static_cast<qulonglong>(row) + topRow);
}
