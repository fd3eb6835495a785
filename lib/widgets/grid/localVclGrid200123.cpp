// The self-painted grid: construction, columns and their header buttons, geometry, and
// what the base does for the virtual operations.
#include "widgets/grid/localVclGrid200123.h"

#include <QCoreApplication>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QSizeGrip>
#include <algorithm>
#include <iostream>

#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localMemoryManager.h"
#include "widgets/localVCL.h"

localVclGrid200123::localVclGrid200123(localContextUTF8* parentContext)
    : QWidget(nullptr), gridContext(new localContextUTF8(parentContext)), columns(new std::vector<column_t*>)
{
    // The -1 start value differs from anything a paint produces: rowCalculate later stores topRow
    // + row and the column index, both zero or more.
    for (const char16_t* name : {u"ROWNUMBER", u"COLUMNNUMBER"})
        gridContext->varCreateInThisContext(name)->value->setVal(-1.0);
    setFont(*localVCL::fontGet(1));
}

localVclGrid200123::~localVclGrid200123()
{
    // Must run before the list is deleted, because it walks the list. Each button deleted here
    // also leaves the grid's child list, so QWidget's destructor does not delete it again.
    columnsClear();
    delete columns;
    delete gridContext;
}

// ---- columns ----

namespace {

// Handles now the events that showing a new button and its grip queued for them: polished
// already, and repaint requests turned into update(). Left queued (no event loop runs while
// a layout is applied), each delete or later event for one button searched the whole queue,
// so many columns cost their square.
void shownEventsHandle(QWidget* button)
{
    button->ensurePolished(); // the children too
    QList<QWidget*> widgets = button->findChildren<QWidget*>();
    // findChildren returns descendants only, so the button itself is added by hand.
    widgets.prepend(button);
    for (QWidget* widget : widgets) {
        QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
        QCoreApplication::removePostedEvents(widget, QEvent::UpdateLater);
        widget->update(); // what the dropped request asked; nothing while the grid is hidden
    }
}

} // namespace

void localVclGrid200123::columnAttach(column_t* column)
{
    localVclGrid200123headButton* button = new localVclGrid200123headButton();
    button->setParent(this);
    button->setWindowFlags(Qt::SubWindow); // the grip resizes the button, not the window
    button->setText(column->caption);
    // The button is wider than the column by the padding on both sides: width 50 with textPadding
    // 2 gives 54. onColumnResized subtracts the same amount, so the two must change together.
    button->setGeometry(0, 0, column->width + 2 * textPadding, rowHeight);
    button->setMinimumWidth(1);
    // Equal minimum and maximum heights leave the grip only the width to change.
    button->setMinimumHeight(rowHeight);
    button->setMaximumHeight(rowHeight);
    button->show(); // also on a grid already shown
    shownEventsHandle(button);
    // Set before the record enters the list, since slotWidth, cellRect and onColumnResized use
    // headButton of listed columns without a null test.
    column->headButton = button;
    // Connected only after show(), so the button's first resize does not repaint the grid for
    // every column added.
    connect(button, SIGNAL(columnResized()), this, SLOT(onColumnResized()));
    columns->push_back(column);
    if (!column->id.empty())
        gridContext->varCreateInThisContext(column->id)->value->setVal(static_cast<double>(columns->size()));
}

void localVclGrid200123::columnAdd(const QString& caption, int width, int flags)
{
    column_t* column = new column_t;
    column->caption = caption;
    column->width = width;
    column->flags = flags == 0 ? 1 : flags;
    columnAttach(column);
}

// Deletes each button separately because the record's destructor leaves it alone. leftColumn and
// the current cell keep their values, so they may point past the new columns; slotsVisibleCount
// and columnOfSlot allow for that.
void localVclGrid200123::columnsClear()
{
    for (column_t*& column : *columns) {
        delete column->headButton;
        delete column;
        column = nullptr;
    }
    columns->clear();
}

// ---- geometry ----

int localVclGrid200123::rowsVisibleCount() const
{
    // Whole rows only: height 100 with pitch 21 gives 4, the header row among them.
    const int rows = pitch() > 0 ? height() / pitch() : 0;
    return rowsCap > 0 && static_cast<std::uint32_t>(rows) > rowsCap ? static_cast<int>(rowsCap) : rows;
}

int localVclGrid200123::slotsVisibleCount() const
{
    // Signed 64-bit, as leftColumn may exceed the sum. One fixed slot, 5 columns and leftColumn 2
    // give 4; leftColumn 9 gives -3, raised to 1 below. The widget's width plays no part, so slots
    // beyond the right edge count too.
    const long long count = static_cast<long long>(fixedColumns) + static_cast<long long>(columns->size()) -
                            static_cast<long long>(leftColumn);
    return static_cast<int>(std::max<long long>(count, fixedColumns)); // fixed slots stay when scrolled too far
}

localVclGrid200123::column_t* localVclGrid200123::columnOfSlot(unsigned slot) const
{
    if (slot < fixedColumns) return nullptr;
    // With fixedColumns 1 and leftColumn 2, slot 1 is column index 2. The test above keeps the
    // subtraction from wrapping.
    const std::size_t index = static_cast<std::size_t>(slot) + leftColumn - fixedColumns;
    return index < columns->size() ? (*columns)[index] : nullptr;
}

int localVclGrid200123::slotWidth(unsigned slot) const
{
    if (slot < fixedColumns) return fixedColumnWidth;
    const column_t* column = columnOfSlot(slot);
    // Read from the button, not from column->width, so it includes the padding and follows a drag
    // at once.
    return column != nullptr ? column->headButton->width() : 0;
}

int localVclGrid200123::slotX(unsigned slot) const
{
    int x = 0;
    // With the default sizes slot 1 starts at 2 + 25 = 27, and after a 54 pixel column slot 2
    // starts at 83.
    for (unsigned s = 0; s < slot; ++s) x += columnGap + slotWidth(s);
    return x;
}

QRect localVclGrid200123::cellRect(unsigned row, unsigned slot)
{
    const int y = static_cast<int>(row) * pitch() + lineWidth;
    if (slot < fixedColumns) return QRect(0, y, fixedColumnWidth, pitch());
    // The x comes from the button, so it is right only once headButtonsPlace or gridLinesPaint has
    // moved the buttons for the current leftColumn and widths.
    if (const column_t* column = columnOfSlot(slot))
        return QRect(column->headButton->x(), y, column->headButton->width(), pitch());
    return QRect(slotX(slot), y, 0, pitch());
}

QRect localVclGrid200123::cellUpdateRect(unsigned row, unsigned slot)
{
    const QRect cell = cellRect(row, slot);
    // Grown by the gaps and lines around the cell, so the old highlight frame is repainted too:
    // row 1 with x 27 and width 54 gives x 25, y 21, width 58, height 23.
    return QRect(cell.x() - columnGap, static_cast<int>(row) * pitch(), cell.width() + 2 * columnGap,
                 pitch() + 2 * lineWidth);
}

void localVclGrid200123::headButtonsPlace()
{
    for (std::size_t i = 0; i < columns->size() && i < leftColumn; ++i) {
        (*columns)[i]->headButton->move(0, lineWidth);
        (*columns)[i]->headButton->hide();
    }
    // Sums the fixed slots only; the loop then adds the same gap and width as slotX, so buttons
    // and cells line up.
    int x = slotX(fixedColumns);
    for (std::size_t i = leftColumn; i < columns->size(); ++i) {
        localVclGrid200123headButton* button = (*columns)[i]->headButton;
        button->move(x, lineWidth);
        button->show();
        x += columnGap + button->width();
    }
}

void localVclGrid200123::onColumnResized()
{
    // Rewrites every column, not just the one dragged. columnDescribe reads these widths, so a
    // drag ends up in the layout text. The repaint below also moves the buttons to the right of
    // the dragged one.
    for (column_t* column : *columns) column->width = column->headButton->width() - 2 * textPadding;
    repaint();
}

// ---- the virtual operations' base forms ----

void localVclGrid200123::currentCellSet(unsigned row, unsigned column)
{
    currentRow = row;
    currentColumn = column;
}

QPixmap* localVclGrid200123::cellPixmap(unsigned, unsigned)
{
    // Created on the first call, when the GUI application exists, as QPixmap needs one.
    // cellPaintAt skips a null picture.
    static QPixmap* const none = new QPixmap(); // shared by every grid, never drawn
    return none;
}

void localVclGrid200123::cellEdit(unsigned row, unsigned column)
{
    std::cout << "cellEdit(" << row << ", " << column << ")"
              << " from func: cellEdit file: lib/localvcl line: " << __LINE__;
}

bool localVclGrid200123::findFast(const QString& text) { return text.isEmpty(); }

void localVclGrid200123::rowScrollDown()
{
    ++topRow;
    // The view row is unchanged but now shows another data row (view row 3 goes from 3 to 4 when
    // topRow becomes 1), so overrides are told of it.
    currentCellSet(currentRow, currentColumn);
    repaint();
}

void localVclGrid200123::rowScrollUp()
{
    // topRow is unsigned; decrementing 0 would wrap to the largest value.
    if (topRow == 0) return;
    --topRow;
    currentCellSet(currentRow, currentColumn);
    repaint();
}

bool localVclGrid200123::expressionText(const std::u16string& expression, localContextUTF8* context, QString& text)
{
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    localValueDescription* result = nullptr;
    const bool ok =
        localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, expression, position, result, context, false);
    text = QString::fromStdU16String(ok ? result->toString() : localString::returnStateAsString(state));
    // Released on success and failure alike, after the text has been taken from it.
    if (result != nullptr) result->linkCounterDec();
    return ok;
}

// ---- header button ----

localVclGrid200123headButton::localVclGrid200123headButton() : QPushButton(nullptr)
{
    sizeGrip = new QSizeGrip(this);
    QPalette palette = sizeGrip->palette();
    // Transparent roles keep the grip from covering the caption; only the cursor shows where it
    // is.
    for (QPalette::ColorRole role : {QPalette::Dark, QPalette::Light, QPalette::Window})
        palette.setBrush(QPalette::All, role, QBrush(Qt::transparent));
    sizeGrip->setPalette(palette);
    sizeGrip->setAutoFillBackground(false);
    sizeGrip->setCursor(Qt::SizeHorCursor);
}

void localVclGrid200123headButton::resizeEvent(QResizeEvent* event)
{
    sizeGrip->setGeometry(width() - 10, 0, 10, height());
    QWidget::resizeEvent(event);
    emit columnResized();
}

void localVclGrid200123headButton::keyPressEvent(QKeyEvent* event)
{
    // Goes through eventFilter because the grid's keyPressEvent is protected. The button's own
    // handler is not called, so Space does not click it.
    if (parentWidget() != nullptr) parentWidget()->eventFilter(parentWidget(), event);
}
