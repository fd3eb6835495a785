// The keyed browse grid's navigation: the key table, the selection, moves through the
// buffer and refills around a key at its edges, the sort change and the incremental search.
// Moving inside the buffer costs no query; each refill beeps (the row source's beep).
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "base/localDialogSeam.h"
#include "database/localDb.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "dbWidgets/localDbtBrowseWidget200123.h"
#include "widgets/localVCL.h"

namespace {

void trace(const QString& message, const char* func, int line) { localDbMessage::timedLinePrint(message, func, line); }

// While it lives, the first failure box of the statements run goes to the handler installed
// before; the boxes after it repeat the failure (a server gone away fails every statement)
// and get their default answer unseen.
class failureBoxOnce {
public:
    failureBoxOnce()
    {
        previous = localDialogSeam::handlerSet([this](const localDialogRequest& request) { return answer(request); });
    }
    ~failureBoxOnce() { localDialogSeam::handlerSet(previous); }
    failureBoxOnce(const failureBoxOnce&) = delete;
    failureBoxOnce& operator=(const failureBoxOnce&) = delete;

    bool failed() const { return boxes > 0; }

private:
    localDialogAnswer answer(const localDialogRequest& request)
    {
        const bool box =
            request.kind == localDialogRequest::kindWarning || request.kind == localDialogRequest::kindCritical;
        if (box && boxes++ > 0) return localDialogSeam::answerDefault(request);
        return previous ? previous(request) : localDialogSeam::answerDefault(request);
    }

    localDialogSeam::handler_t previous;
    int boxes = 0;
};

// Whether a server can compare the field with the text: it compares a numeric column with
// numbers only (an integer one with integers), and a statement with any other text fails.
bool serverComparable(const localDbFieldDescription& field, const QString& text)
{
    if (!field.isNumeric()) return true;
    bool number = false;
    if (field.myType == u"INT" || field.myType == u"INTEGER")
        text.trimmed().toLongLong(&number);
    else
        text.trimmed().toDouble(&number);
    return number;
}

} // namespace

// The first matching row of the key table applies; a grid without row source has the
// grid's own keys only.
void localDbtBrowseWidget200123::keyPressEvent(QKeyEvent* event)
{
    if (!dataSource) return localVclGrid200123::keyPressEvent(event);
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool control = mods.testFlag(Qt::ControlModifier);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectMode && selectKey()) return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return editKey(event);
    case Qt::Key_F4:
        if (mods == Qt::NoModifier) return cellEdit(currentRow, currentColumn);
        break;
    case Qt::Key_Down: return downKey(event);
    case Qt::Key_Up: return upKey(event);
    case Qt::Key_PageDown: return pageDownKey();
    case Qt::Key_PageUp: return control ? startKey() : pageUpKey();
    case Qt::Key_F5:
        if (mods == Qt::NoModifier) return refreshKey();
        break;
    default:
        if (control && key >= Qt::Key_0 && key <= Qt::Key_9) return sortKey(key - Qt::Key_0);
        break;
    }
    localVclGrid200123::keyPressEvent(event);
}

// Edits with no modifier or with Shift among them; keypad Enter alone goes to the grid.
void localDbtBrowseWidget200123::editKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::NoModifier || mods.testFlag(Qt::ShiftModifier)) return cellEdit(currentRow, currentColumn);
    localVclGrid200123::keyPressEvent(event);
}

// Select mode: closes the window and hands over the id of the current record; false
// (handled as in normal mode) for a record without a positive id. The signal goes out
// whether or not the window agreed to close.
bool localDbtBrowseWidget200123::selectKey()
{
    const long long current = mCurRec();
    const std::int64_t id = current <= 0x7fffffff ? dataSource->getId(static_cast<std::int32_t>(current)) : 0;
    trace(QStringLiteral("id = ") + QString::number(id), "keyPressEvent", __LINE__);
    if (id <= 0) return false;
    if (QMdiArea* area = localVCL::mdiAreaGet()) {
        if (QMdiSubWindow* sub = area->currentSubWindow()) sub->close();
    } else {
        window()->close();
    }
    trace(QStringLiteral("emit this->idSelectedSignal(") + QString::number(id) + QStringLiteral(")"), "keyPressEvent",
          __LINE__);
    emit idSelectedSignal(id);
    trace(QStringLiteral("EMITED "), "keyPressEvent", __LINE__);
    return true;
}

// Inside the buffer the view or the cursor moves; on the last buffered record the buffer
// is refilled from the top record, which stays on top, and the view moves on by one when
// the refill brought a record after the current one.
void localDbtBrowseWidget200123::downKey(QKeyEvent* event)
{
    const long long size = static_cast<long long>(bufferSize());
    if (mCurRec() + 1 < size) {
        if (static_cast<long long>(currentRow) + 1 == rowsInView()) {
            ++mRec1;
            repaint();
        } else {
            localVclGrid200123::keyPressEvent(event);
        }
        return;
    }
    if (size == 0) return; // no record to take a key from
    localDialogSeam::beep();
    const std::vector<std::u16string> top = rowKeyGet(std::min<long long>(mRec1, size - 1));
    if (!refill([&top] { return top; })) return;
    mRec1 = 0;
    const long long newSize = static_cast<long long>(bufferSize());
    while (static_cast<long long>(currentRow) - headerRows >= newSize && currentRow != 0)
        currentCellSet(currentRow - 1, currentColumn);
    if (mCurRec() + 1 < newSize) mRec1 = 1;
    repaint();
}

// The cursor moves up to the first data row, then the view; at the buffer's first record
// the buffer is refilled around it, and nothing moves at the table's first record.
void localDbtBrowseWidget200123::upKey(QKeyEvent* event)
{
    if (currentRow != headerRows) return localVclGrid200123::keyPressEvent(event);
    if (mRec1 > 0) {
        --mRec1;
        repaint();
        return;
    }
    if (bufferSize() == 0) return;
    bufferFillAroundKey(rowKeyGet(0), -static_cast<int>(dataSource->dataBuferLimit / 2));
    if (mRec1 == 0) return;
    --mRec1;
    repaint();
}

// The record on the last row becomes the one on the first data row.
void localDbtBrowseWidget200123::pageDownMove()
{
    mRec1 += static_cast<std::uint32_t>(std::max<long long>(pageRows() - 1, 0));
    repaint();
}

// Near the table's end: the last page of the buffer, the cursor on the last record.
void localDbtBrowseWidget200123::lastPageShow()
{
    const long long size = static_cast<long long>(bufferSize());
    if (size == 0) return;
    mRec1 = static_cast<std::uint32_t>(std::max<long long>(size - pageRows(), 0));
    currentCellSet(static_cast<unsigned>(headerRows + (size - 1 - mRec1)), currentColumn);
    repaint();
}

// The cursor goes to the last row first; then a page on, refilling around the current
// record when fewer than two views of records remain after the top of the view.
void localDbtBrowseWidget200123::pageDownKey()
{
    const long long rows = rowsInView();
    if (rows > 0 && static_cast<long long>(currentRow) != rows - 1) {
        currentCellSet(static_cast<unsigned>(rows - 1), currentColumn);
        update();
        return;
    }
    if (static_cast<long long>(mRec1) + 2 * rows <= static_cast<long long>(bufferSize())) return pageDownMove();
    const long long before = mCurRec();
    trace(QStringLiteral("в буфере не хватает строк mCurRec=") + QString::number(before), "keyPressEvent", __LINE__);
    if (bufferSize() == 0) return;
    bufferFillAroundKey(currentKeyGet(), -static_cast<int>(dataSource->dataBuferLimit / 2));
    trace(QStringLiteral("after fill this->mRec1=") + QString::number(mRec1), "keyPressEvent", __LINE__);
    trace(QStringLiteral("after fill mCurRec=") + QString::number(before), "keyPressEvent", __LINE__);
    if (static_cast<long long>(mRec1) + 2 * rows <= static_cast<long long>(bufferSize())) return pageDownMove();
    lastPageShow();
}

// The cursor goes to the first data row first; then a page back, refilling around the top
// record when fewer than a page of records precede it in the buffer.
void localDbtBrowseWidget200123::pageUpKey()
{
    if (currentRow != headerRows) {
        if (static_cast<long long>(headerRows) < rowsInView()) currentCellSet(headerRows, currentColumn);
        update();
        return;
    }
    const long long page = pageRows();
    if (static_cast<long long>(mRec1) < page && bufferSize() > 0)
        bufferFillAroundKey(rowKeyGet(mRec1), -static_cast<int>(dataSource->dataBuferLimit / 2));
    mRec1 = static_cast<long long>(mRec1) <= page ? 0 : static_cast<std::uint32_t>(mRec1 + 1 - page);
    repaint();
}

// Ctrl+PageUp: the start of the table in the current order.
void localDbtBrowseWidget200123::startKey()
{
    if (!refill([] { return std::vector<std::u16string>(); })) return;
    mRec1 = 0;
    if (bufferSize() == 0)
        currentCellSet(0, currentColumn);
    else if (static_cast<long long>(headerRows) < rowsInView())
        currentCellSet(headerRows, currentColumn);
    repaint();
}

// F5: the rows read again around the current record, which stays under the cursor; when
// another connection deleted it, the record after it does (the last one when none is).
void localDbtBrowseWidget200123::refreshKey()
{
    bufferFillAroundKey(currentKeyGet(), -static_cast<int>(dataSource->dataBuferLimit / 2));
    repaint();
}

// Ctrl with a digit: 1..9 the list positions 0..8, 0 position 9, whatever is scrolled.
void localDbtBrowseWidget200123::sortKey(int digit)
{
    const unsigned position = digit == 0 ? 9u : static_cast<unsigned>(digit - 1);
    trace(QStringLiteral("colWithIndexWichSelect=") + QString::number(position), "keyPressEvent", __LINE__);
    const std::u16string name = idxNameOfColumn(position);
    if (!name.empty()) idxChange(name);
}

void localDbtBrowseWidget200123::keyLocate(const std::vector<std::u16string>& keyValues)
{
    if (!dataSource || bufferSize() == 0) return;
    long long p = dataSource->rowNumberGetByKey(keyValues);
    if (p < 0) p = static_cast<long long>(bufferSize()) - 1; // every buffered record lies before the key
    if (currentRow < headerRows && static_cast<long long>(headerRows) < rowsInView())
        currentCellSet(headerRows, currentColumn); // a cursor on the header row would hide the record
    while (currentRow != 0 && p < static_cast<long long>(currentRow) - headerRows)
        currentCellSet(currentRow - 1, currentColumn);
    mRec1 = static_cast<std::uint32_t>(p + headerRows - currentRow);
}

// No key: from the table's first row (a search from no key would start count rows before
// its end).
void localDbtBrowseWidget200123::bufferFillAroundKey(const std::vector<std::u16string>& keyValues, int count)
{
    if (!dataSource) return;
    const bool filled = refill([&] {
        return keyValues.empty() ? keyValues : dataSource->rowsGetRelativelyByKey(keyValues, count, false);
    });
    if (filled && bufferSize() > 0) keyLocate(keyValues);
}

bool localDbtBrowseWidget200123::refill(const std::function<std::vector<std::u16string>()>& from)
{
    const failureBoxOnce boxes;
    std::vector<localDbDataSource200123::row_t> shown = *dataSource->dataBufer;
    dataSource->fillFromKeyVal(from());
    if (!boxes.failed()) return true;
    *dataSource->dataBufer = std::move(shown);
    return false;
}

// The current record's key under the new index is read from the main table by its key
// under the current one; an empty buffer starts the new order from the beginning.
void localDbtBrowseWidget200123::idxChange(const std::u16string& idxName)
{
    if (!dataSource) return;
    localDbDataSource200123::idx_t* found = nullptr;
    for (const auto& idx : dataSource->idxList)
        if (found == nullptr && idx->idxName == idxName) found = idx.get();
    if (found == nullptr) return;
    const failureBoxOnce boxes;
    const std::vector<std::u16string> key = currentKeyGet();
    std::vector<std::u16string> newKey;
    if (!key.empty() && dataSource->idxCurrent != nullptr)
        newKey = localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(
            dataSource->dbName, fromMainGet(), key, dataSource->idxCurrent->keyFieldNames, found->keyFieldNames);
    dataSource->idxCurrent = found;
    bufferFillAroundKey(newKey, -static_cast<int>(dataSource->dataBuferLimit / 2));
    repaint();
}

// The record at or after the text in the first key field of the column's index; found
// when that field starts with the text (letter case counts).
bool localDbtBrowseWidget200123::findFast(const QString& text)
{
    trace(QStringLiteral("tmpWordForFind=[") + text + QStringLiteral("]"), "findFast", __LINE__);
    const column_t* column = columnAt(static_cast<long long>(currentColumn) + leftColumn - fixedColumns);
    if (!dataSource || column == nullptr || column->idx == nullptr || dataSource->idxCurrent == nullptr) return false;
    const std::vector<std::u16string>& fields = column->idx->keyFieldNames;
    if (localDbDialect::of(QSqlDatabase::database(QString::fromStdU16String(dataSource->dbName), false)).server() &&
        !column->idx->keyFields.empty() && !serverComparable(*column->idx->keyFields.front(), text))
        return false; // on SQLite numbers sort before texts, and such a text is searched
    const std::u16string wanted = text.toStdU16String();
    const failureBoxOnce boxes;
    const std::vector<std::u16string> found = localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(
        dataSource->dbName, fromMainGet(), fields, fields, 0, {wanted}, 0, false);
    if (found.empty() || found[0].compare(0, wanted.size(), wanted) != 0) return false;
    std::vector<std::u16string> key = found;
    if (column->idx != dataSource->idxCurrent)
        key = localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(dataSource->dbName, fromMainGet(), found, fields,
                                                                   dataSource->idxCurrent->keyFieldNames);
    bufferFillAroundKey(key, -static_cast<int>(dataSource->dataBuferLimit / 2));
    repaint();
    return true;
}
