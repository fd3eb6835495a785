// Sheet input: the key map, mouse presses and the column-width dialog, the event filter,
// the find dialog, and cell activation, which calls a procedure of the creator's context.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <iostream>
#include <limits>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "tableDocument/localSxl.h"
#include "tableDocument/localSxlFindDialog.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "widgets/localVCL.h"

namespace {

// The limit serves columns as well as rows, since both are unsigned 32-bit numbers.
const std::uint32_t rowLast = std::numeric_limits<std::uint32_t>::max();

// A trace line of these widgets: the message, a blank, the time, func, file and line.
void traceTimed(const std::string& message, const char* func, int line)
{
    std::cout << message << ' ' << localVCL::timeNowText() << localStd::tracePos(func, "localSxl", line) << std::endl;
}

// The room left is compared instead of the sum, because a + b could wrap to a small number: for a
// = 4294967295 and b = 1 the room is 0, so the result stays at the last row.
std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) { return b > rowLast - a ? rowLast : a + b; }

} // namespace

// What remains below the heading row and its gap; it can be negative in a very low widget.
int localSxl::bodyHeight() const { return height() - rowHeightCommon() - gap; }

void localSxl::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    QPointer<localSxl> self(this); // activation runs a script, which may end the sheet
    switch (event->key()) {
    case Qt::Key_Down: keyDown(); break;
    case Qt::Key_Up: keyUp(); break;
    case Qt::Key_PageDown: keyPageDown(); break;
    case Qt::Key_PageUp: keyPageUp(); break;
    case Qt::Key_Home:
        // The positions in view count from 1, and the sheet position is first visible + in view -
        // 1, so four ones mean row 1, column 1.
        if (ctrl) rowFirstVisible = columnFirstVisible = rowCurrentInView = columnCurrentInView = 1;
        break;
    case Qt::Key_End:
        if (ctrl) keyCtrlEnd();
        break;
    case Qt::Key_Right: keyRight(); break;
    case Qt::Key_Left: keyLeft(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: gridEventCellActivate(); break;
    case Qt::Key_F10:
        if (alt) window()->isMaximized() ? window()->showNormal() : window()->showMaximized();
        break;
    case Qt::Key_F:
        if (ctrl) findString();
        break;
    default: break;
    }
    // The pointer has become null if the sheet was destroyed while the key was handled; calling
    // update then would use a dead object.
    if (self) update();
}

void localSxl::keyDown()
{
    if (rowCurrentInView > 65534) return;
    // The cursor moves inside the view while another row fits, then the view scrolls under it.
    // With 10 rows fitting and the cursor on the tenth, the first visible row goes from 1 to 2 and
    // the current row from 10 to 11.
    if (rowCurrentInView < rowsFitCount(rowFirstVisible, bodyHeight(), true))
        ++rowCurrentInView;
    else
        rowFirstVisible = addSaturated(rowFirstVisible, 1);
}

void localSxl::keyUp()
{
    if (rowCurrentInView >= 2)
        --rowCurrentInView;
    else if (rowFirstVisible > 1)
        --rowFirstVisible;
}

void localSxl::keyPageDown()
{
    const std::uint32_t n = rowsFitCount(rowFirstVisible, bodyHeight(), true);
    // The first press goes to the last row that fits, the next one scrolls so that this row
    // becomes the top one: with 10 fitting rows and first row 1, the first visible row becomes 1 +
    // 9 = 10.
    if (rowCurrentInView < n)
        rowCurrentInView = n;
    else
        rowFirstVisible = addSaturated(rowFirstVisible, rowCurrentInView - 1);
}

void localSxl::keyPageUp()
{
    if (rowCurrentInView > 1) {
        rowCurrentInView = 1;
        return;
    }
    const long long fit = rowsFitCount(rowFirstVisible, bodyHeight(), false);
    // Signed 64-bit arithmetic, since fit - 1 is negative when no row fits. First row 30 with 10
    // fitting goes back min(29, 9) = 9 to row 21; first row 5 goes back 4 to row 1.
    const long long back = std::min<long long>(rowFirstVisible - 1LL, fit - 1);
    if (back > 0) rowFirstVisible -= static_cast<std::uint32_t>(back);
}

void localSxl::keyCtrlEnd()
{
    // The records are sorted by row first, so the last one has the highest row; back() merges
    // waiting records before it answers.
    const std::uint32_t last = model.cells.back().row;
    const std::uint32_t n = rowsFitCount(last, bodyHeight(), false);
    // The comparison keeps the unsigned last - n from wrapping. For last = 100 and n = 10 the view
    // starts at row 91, and the tenth row in view is row 100.
    rowFirstVisible = n <= last ? addSaturated(last - n, 1) : 1;
    rowCurrentInView = n == 0 ? 1 : n;
}

void localSxl::keyRight()
{
    if (columnCurrentInView >= 65535) return;
    // Compared as signed numbers because columnAtX can give 0, and 0 - 1 would wrap if unsigned.
    // With band 6 at the right edge the cursor moves up to band 5; after that the view scrolls.
    if (static_cast<long long>(columnCurrentInView) < static_cast<long long>(columnAtX(width())) - 1) {
        ++columnCurrentInView;
        return;
    }
    columnFirstVisible = addSaturated(columnFirstVisible, 1);
    // Columns differ in width, so one scroll step may bring in a wide column that pushes the
    // current one past the edge. Each turn scrolls one further and lowers the band by one, which
    // keeps the same sheet column current.
    while (columnCurrentInView >= 2 && columnCurrentInView > columnAtX(width())) {
        columnFirstVisible = addSaturated(columnFirstVisible, 1);
        --columnCurrentInView;
    }
}

void localSxl::keyLeft()
{
    if (columnCurrentInView >= 2)
        --columnCurrentInView;
    else if (columnFirstVisible > 1)
        --columnFirstVisible;
}

// The column band under the press becomes current, and the row band whose bottom lies at
// or below y (the last whole one when y is past them); a double click asks for the width.
void localSxl::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Stays 0 for a press beyond the widget's width, and 0 leaves the current column alone.
    std::uint32_t band = 0;
    if (at.x() < width()) {
        band = columnAtX(at.x());
        if (band != 0) columnCurrentInView = band;
    }
    const int h = rowHeightCommon();
    if (at.y() < height() && at.y() > h) {
        long long bottom = h;
        for (std::uint32_t k = 1;; ++k) {
            bottom += std::max(0, rowHeightGet(rowFirstVisible + k - 1)) + gap;
            // Tested before y, so a row cut off by the lower edge is never chosen. With heading
            // 20, gap 1, rows of 20 and height 100 the bottoms are 41, 62, 83 and 104: y = 50
            // picks band 2, y = 95 picks band 3.
            if (bottom > height()) {
                if (k >= 2) rowCurrentInView = k - 1;
                break;
            }
            // The limit on k ends the loop even if heights and gap add nothing to bottom.
            if (at.y() <= bottom || k > 2147483646u) {
                rowCurrentInView = k;
                break;
            }
        }
    }
    // QWidget passes a double click on to mousePressEvent by default, so the event type tells the
    // two apart; the band is already current when the dialog opens.
    if (event->type() == QEvent::MouseButtonDblClick) columnWidthDialog(band);
    update();
}

void localSxl::columnWidthDialog(std::uint32_t band)
{
    // The band counts from 1 within the view: first visible column 5 and band 2 mean column 6.
    const std::uint32_t column = columnFirstVisible + band - 1;
    const std::u16string title = u"Колонка " + u16(std::to_string(column)) + u" (" + u16(std::to_string(band)) + u") :";
    int value = columnWidthGet(column);
    if (!localDialogSeam::integerGet(title, u"Введите ширину:", value, 0, 65535, 1)) return;
    // Tested again after the dialog, so columnWidthSet gets only 0 to 65535 whatever the dialog
    // returned.
    if (value >= 0 && value <= 65535) columnWidthSet(column, value);
}

bool localSxl::eventFilter(QObject*, QEvent* event)
{
    traceTimed("", "eventFilter", __LINE__);
    // Only key presses are taken from the watched object: the sheet handles them and the true
    // result stops them there. Other events go on to their target.
    if (event->type() != QEvent::KeyPress) return false;
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
}

void localSxl::findString()
{
    QString wanted;
    bool caseSensitive = false;
    if (!localSxlFindTextAsk(this, wanted, caseSensitive)) return;
    // Only the end is trimmed; leading blanks remain part of the search.
    while (!wanted.isEmpty() && (wanted.back() == u' ' || wanted.back() == u'\t' || wanted.back() == u'\n'))
        wanted.chop(1);
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Starts at 1 to pass over the default cell. Each search begins at the top again and stops at
    // the first match in row, then column order.
    for (std::size_t i = 1; i < model.cells.size(); ++i) {
        const cell_t& cell = model.cells[i];
        if (!cell.text.contains(wanted, sensitivity)) continue;
        cellMakeCurrent(cell.row, cell.column, width() / 2, height() / 2);
        return;
    }
    localVCL::messageBoxTimed(u"Не нашел \"" + wanted.toStdU16String() + u"\"", u"Поиск", 0);
    traceTimed("Не нашел... [" + wanted.toStdString() + "]", "findString", __LINE__);
}

void localSxl::gridEventCellActivate()
{
    traceTimed("", "gridEventCellActivate", __LINE__);
    // The holder lives until the function returns, so the token covers the lookup and the whole
    // script run.
    localEngineToken::tryHolder entry; // a GUI-thread entry: while a debugged program runs, nothing
    if (!entry.taken) return;
    localContextUTF8* creator = creatorContextGet();
    if (creator == nullptr) return;
    int depth = 0;
    localContextUTF8::functionDescription* function =
        creator->funcGetPointerByNameInUpperCase(u"СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ", depth);
    if (function == nullptr) {
        traceTimed("", "gridEventCellActivate", __LINE__);
        function = creator->funcGetPointerByNameInUpperCase(u"EVENTCELLACTIVATE", depth);
        // The Latin name counts only when found at depth 0, while the Russian name above is
        // accepted at any depth.
        if (function != nullptr && depth != 0) function = nullptr;
    }
    if (function == nullptr || function->body == nullptr) return;

    std::vector<localValueDescription*> args;
    for (int i = 0; i < 3; ++i) args.push_back(localMemoryManager::getUnusedValueValueDescription());
    valueSet(*args[0]);
    // The procedure gets sheet positions, not places in the view: first visible row 21 and row 5
    // in view give 25.
    args[1]->setVal(static_cast<double>(rowFirstVisible + rowCurrentInView - 1));
    args[2]->setVal(static_cast<double>(columnFirstVisible + columnCurrentInView - 1));
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    localContextUTF8::functionBodyExecute(state, creator, function->body, &args, result, localReturnStateOk);
    // The values taken for the call are given back once each. The script may have ended the sheet,
    // so from here on only locals are used, no member.
    if (result != nullptr) result->linkCounterDec();
    for (localValueDescription* arg : args) arg->linkCounterDec();
    traceTimed("", "gridEventCellActivate", __LINE__);
}
