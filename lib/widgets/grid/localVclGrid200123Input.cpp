// The self-painted grid's input: keys move the current cell and scroll, typed text feeds
// the incremental search, a press moves the current cell, a resize keeps it in view. Keys
// and presses only try the engine token: while a debugged program runs they are ignored.
#include "widgets/grid/localVclGrid200123.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include "engine/localEngineToken.h"

namespace {

// Signed arithmetic on the grid's unsigned counters.
long long s64(std::uint32_t v) { return static_cast<long long>(v); }

} // namespace

// One move by key; modifiers are not looked at. F12 edits the layout and ends there.
void localVclGrid200123::keyPressEvent(QKeyEvent* event)
{
    localEngineToken::tryHolder engine; // keys are ignored while a debugged program runs
    if (!engine.taken) return;
    const unsigned row = currentRow, col = currentColumn;
    const std::uint32_t leftBefore = leftColumn;
    const long long R = rowsVisibleCount();
    const long long N = static_cast<long long>(columns->size());
    const QRect inside = rect();
    switch (event->key()) {
    case Qt::Key_Down:
        if (s64(row) < R - 1)
            currentCellSet(row + 1, col);
        else
            rowScrollDown();
        break;
    case Qt::Key_Up:
        if (row > headerRows)
            currentCellSet(row - 1, col);
        else
            rowScrollUp();
        break;
    case Qt::Key_Right:
        if (s64(col) + s64(leftColumn) < N - 1 + s64(fixedColumns)) {
            if (inside.contains(cellRect(row, col + 1), true))
                currentCellSet(row, col + 1);
            else if (s64(leftColumn) < N - 1) {
                ++leftColumn;
                headButtonsPlace();
            }
        }
        break;
    case Qt::Key_Left:
        if (s64(col) + s64(leftColumn) > s64(fixedColumns)) {
            if (col > 0 && inside.contains(cellRect(row, col - 1), true))
                currentCellSet(row, col - 1);
            else if (leftColumn > 0) {
                --leftColumn;
                headButtonsPlace();
            }
        }
        break;
    case Qt::Key_PageDown:
        if (s64(row) + 1 < R && R > 0) currentCellSet(static_cast<unsigned>(R - 1), col);
        break;
    case Qt::Key_PageUp:
        if (row > headerRows && s64(headerRows) <= R) currentCellSet(headerRows, col);
        break;
    case Qt::Key_F12: layoutEditSequence(); return;
    default: break;
    }
    if (event->text().isEmpty()) {
        if (!findFastText.isEmpty()) {
            findFastText.clear();
            repaint();
        }
    } else {
        findFastText += event->text();
        findFast(findFastText); // the base searches nothing
        repaint();
    }
    if (leftColumn != leftBefore) {
        repaint();
    } else {
        update(cellUpdateRect(row, col));
        update(cellUpdateRect(currentRow, currentColumn));
    }
}

void localVclGrid200123::layoutEditSequence()
{
    std::u16string layout = layoutAsJsonText();
    if (layoutEditDialog(layout)) layoutReconfigureByJson(layout);
    headButtonsPlace();
    repaint();
    setFocus(Qt::OtherFocusReason);
}

// Any button: the row under the press (not the header row), then the slot (not slot 0).
void localVclGrid200123::mousePressEvent(QMouseEvent* event)
{
    localEngineToken::tryHolder engine; // presses are ignored while a debugged program runs
    if (!engine.taken) return;
    const unsigned rowBefore = currentRow, colBefore = currentColumn;
    const QPoint at = event->position().toPoint();
    if (at.y() >= 0 && pitch() > 0) {
        const unsigned r = static_cast<unsigned>(at.y() / pitch());
        if (r != 0 && (rowsCap == 0 || r < rowsCap)) currentCellSet(r, currentColumn); // no row past the cap
    }
    if (at.x() >= 1) {
        const int slotCount = slotsVisibleCount();
        int edge = 0;
        for (int s = 0; s < slotCount; ++s) {
            edge += columnGap + slotWidth(static_cast<unsigned>(s));
            if (at.x() < edge) {
                if (s != 0) currentCellSet(currentRow, static_cast<unsigned>(s));
                break;
            }
        }
    }
    update(cellUpdateRect(rowBefore, colBefore));
    update(cellUpdateRect(currentRow, currentColumn));
}

// The current column moves left until its cell ends inside the width, the current row up
// into the visible rows; then the buttons are placed and the grid repainted.
void localVclGrid200123::resizeEvent(QResizeEvent* event)
{
    const int W = event->size().width();
    const int R = rowsVisibleCount();
    if (currentColumn > fixedColumns) {
        unsigned c = currentColumn;
        for (; c > fixedColumns; --c) {
            const column_t* column = columnOfSlot(c);
            const int right =
                column != nullptr ? column->headButton->x() + column->headButton->width() : slotX(c) + slotWidth(c);
            if (right < W - textPadding) break;
        }
        currentCellSet(currentRow, c);
    }
    if (currentRow >= headerRows) {
        long long r = currentRow;
        while (!(r < R || r < s64(headerRows))) --r;
        currentCellSet(static_cast<unsigned>(r), currentColumn);
    }
    headButtonsPlace();
    QWidget::resizeEvent(event);
    repaint();
}

bool localVclGrid200123::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    QObject::eventFilter(watched, event); // its answer is not used
    return false;
}
