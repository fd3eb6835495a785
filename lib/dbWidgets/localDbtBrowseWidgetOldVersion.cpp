// The older browse widget: construction and index, display columns, cells and keys of the
// row buffer, geometry, painting and keys. Its paging queries are in
// localDbtBrowseWidgetOldVersionPaging.cpp.
#include "dbWidgets/localDbtBrowseWidgetOldVersion.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSqlDatabase>
#include <algorithm>

#include "base/localDialogSeam.h"
#include "database/localDb.h"
#include "database/localDbMessages.h"
#include "dbWidgets/localDbWidgetsMessages.h"
#include "widgets/localVCL.h"

using localDbWidgetsMessages::sourcePath;

namespace {

const char* const widgetTitle = "localDbtBrowseWidgetOldVersion";
const int columnWidthMaximum = 32760;

QString qs(const std::u16string& text) { return QString::fromStdU16String(text); }

// A key found by the neighbour search, as the buffer holds it: NULL read as "".
std::vector<std::u16string> bufferKeyOf(std::vector<std::u16string> key)
{
    for (std::u16string& value : key)
        if (localDbKeyIsNullValue(value)) value.clear();
    return key;
}

} // namespace

localDbtBrowseWidgetOldVersion::localDbtBrowseWidgetOldVersion(bool selectMode_, const std::u16string& dbName_,
                                                               const std::u16string& dbtName_,
                                                               const std::u16string& idxName_)
    : QWidget(nullptr), dbName(dbName_), dbtName(dbtName_), selectMode(selectMode_)
{
    setFocusPolicy(Qt::StrongFocus);
    if (!QSqlDatabase::contains(qs(dbName))) {
        localDbBox::critical(QString::fromUtf8(widgetTitle),
                             localDbMessage::headBr(widgetTitle, __LINE__, sourcePath) + QStringLiteral("database ") +
                                 qs(dbName) + QStringLiteral(" not found!") + QStringLiteral("<BR/>"));
        return;
    }
    if (!idxSet(idxName_)) {
        if (idxFields.empty()) // a failing index statement has shown its own box
            localDbBox::critical(QString::fromUtf8(widgetTitle),
                                 localDbMessage::headLf(widgetTitle, __LINE__, sourcePath) +
                                     QStringLiteral("Не удалось установить индекс ") + qs(idxName_) +
                                     QStringLiteral("\n\n"));
        return;
    }
    for (const std::u16string& key : idxFields) fields.push_back({key, key, columnWidthDefault});
}

localDbtBrowseWidgetOldVersion::~localDbtBrowseWidgetOldVersion() = default;

// An index whose key lists an expression (no column name) is taken as having no key fields.
bool localDbtBrowseWidgetOldVersion::idxSet(const std::u16string& name)
{
    inert = true;
    idxName.clear();
    idxFields.clear();
    keyColumns.clear();
    for (const std::u16string& candidate : localDb::dbtGetIdxNames(dbName, dbtName)) {
        if (candidate != name) continue;
        idxName = candidate;
        for (const std::u16string& key : localDb::idxKeyFieldNamesGet(dbName, candidate)) idxFields.push_back(key);
    }
    if (std::find(idxFields.begin(), idxFields.end(), std::u16string()) != idxFields.end()) idxFields.clear();
    if (idxFields.empty()) return false;
    keyColumns = localDbOldPagingQueries::keysOf(idxFields, localDb::dbtFieldsDescriptionsGet(dbName, dbtName));
    const localDbOldPagingQueries q = queries();
    const localDbStatement statement = q.indexEnsure(idxName);
    if (!q.statementRun(statement)) {
        localDbBox::warning(QStringLiteral("idxSet"),
                            localDbMessage::queryFailedText("idxSet", __LINE__, statement.shown(), sourcePath));
        return false;
    }
    inert = false;
    return true;
}

std::u16string localDbtBrowseWidgetOldVersion::idxFieldsListGet() const
{
    return queries().orderList(false).toStdU16String();
}

// An inert widget adds nothing: it has no table to read.
void localDbtBrowseWidgetOldVersion::columnAdd(const std::u16string& sqlName, const std::u16string& caption, int width)
{
    if (inert) return;
    column_t column{std::u16string(), caption, -1, width < 1 ? columnWidthDefault : width};
    for (const localDbFieldDescription& fd : localDb::dbtFieldsDescriptionsGet(dbName, dbtName)) {
        if (localDbOldPagingQueries::columnNameOf(fd) != sqlName) continue;
        fields.push_back({fd.name, sqlName, columnWidthDefault});
        column.fieldNumber = static_cast<int>(fields.size()) - 1;
        columns.push_back(column);
        return;
    }
}

void localDbtBrowseWidgetOldVersion::columnAdd(const std::u16string& sqlName) { columnAdd(sqlName, sqlName, 0); }

void localDbtBrowseWidgetOldVersion::columnsAddAll()
{
    if (inert) return;
    for (const localDbFieldDescription& fd : localDb::dbtFieldsDescriptionsGet(dbName, dbtName))
        columnAdd(localDbOldPagingQueries::columnNameOf(fd));
}

QString localDbtBrowseWidgetOldVersion::text(unsigned row, unsigned column)
{
    const long long index = static_cast<long long>(topRow) - headerRows + row;
    if (column < fixedColumns || column - fixedColumns >= columns.size() || !bufferRowIs(index)) return QString();
    const row_t& cells = buffer[static_cast<std::size_t>(index)];
    const int cell = columns[column - fixedColumns].fieldNumber;
    return cell >= 0 && static_cast<std::size_t>(cell) < cells.size() ? cells[static_cast<std::size_t>(cell)]
                                                                         : QString();
}

void localDbtBrowseWidgetOldVersion::rowRecordShow(unsigned row, unsigned /*column*/)
{
    const long long id = rowIdGet(row);
    if (id > 0) localDb::dbtRecordEditById(dbName, dbtName, id);
}

long long localDbtBrowseWidgetOldVersion::rowIdGet(unsigned row) const
{
    const int cell = fieldNumberGetByName(localDbFieldDescription::PrimaryKeyName);
    if (cell < 0) return -1;
    const long long index = static_cast<long long>(row) - headerRows + topRow;
    if (!bufferRowIs(index) || static_cast<std::size_t>(cell) >= buffer[static_cast<std::size_t>(index)].size())
        return 0;
    bool ok = false;
    const long long id = buffer[static_cast<std::size_t>(index)][static_cast<std::size_t>(cell)].toLongLong(&ok, 10);
    return ok ? id : 0;
}

std::vector<std::u16string> localDbtBrowseWidgetOldVersion::rowKeyValuesGet(unsigned index) const
{
    std::vector<std::u16string> key;
    if (idxFields.empty() || !bufferRowIs(index)) return key;
    const row_t& cells = buffer[index];
    for (std::size_t i = 0; i < idxFields.size() && i < cells.size(); ++i) key.push_back(cells[i].toStdU16String());
    return key;
}

int localDbtBrowseWidgetOldVersion::rowNumberGetByKey(const std::vector<std::u16string>& keyValues) const
{
    return localDbKeyRowLowerBound(buffer, keyColumns, keyValues);
}

int localDbtBrowseWidgetOldVersion::fieldNumberGetByName(const std::u16string& sqlName) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].sqlName == sqlName) return static_cast<int>(i);
    return -1;
}

std::u16string localDbtBrowseWidgetOldVersion::keyValuesAsText(const std::vector<std::u16string>& values) const
{
    std::u16string text = u"\n";
    for (const std::u16string& value : values) text += u"Key-значение: " + value + u"\n";
    return text;
}

int localDbtBrowseWidgetOldVersion::columnWidth(unsigned column) const
{
    if (column < fixedColumns) return fixedColumnWidth;
    return column - fixedColumns < columns.size() ? columns[column - fixedColumns].width : 0;
}

int localDbtBrowseWidgetOldVersion::columnLeftGet(unsigned column) const
{
    int left = 0;
    for (unsigned i = 0; i < column; ++i) left += columnWidth(i) + 2 * cellMargin + lineWidth;
    return left;
}

void localDbtBrowseWidgetOldVersion::columnWidthSet(unsigned column, int width)
{
    if (column < fixedColumns || column - fixedColumns >= columns.size()) return;
    columns[column - fixedColumns].width = width;
    repaint();
}

QRect localDbtBrowseWidgetOldVersion::cellRect(unsigned row, unsigned column) const
{
    return QRect(columnLeftGet(column), static_cast<int>(row) * rowHeight, columnWidth(column) + 2 * cellMargin,
                 rowHeight);
}

unsigned localDbtBrowseWidgetOldVersion::screenRows() const
{
    return rowHeight > 0 ? static_cast<unsigned>(height() / rowHeight) : 0;
}

bool localDbtBrowseWidgetOldVersion::bufferRowIs(long long index) const
{
    return index >= 0 && static_cast<unsigned long long>(index) < buffer.size();
}

localDbOldPagingQueries localDbtBrowseWidgetOldVersion::queries() const
{
    localDbOldPagingQueries q;
    q.connection = dbName;
    q.table = dbtName;
    for (const field_t& f : fields) q.selectFields.push_back(f.sqlName);
    q.keys = keyColumns;
    q.rowsPerFetch = rowsPerFetch;
    return q;
}

// Frame and background; an inert widget stops there. Then the column lines, the rows (the
// header rows alone while there is no display column) and the current cell last.
void localDbtBrowseWidgetOldVersion::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    painter = &p;
    const QPalette& colours = palette();
    const QPen linePen(QBrush(colours.color(QPalette::Active, QPalette::WindowText)), 1);
    p.setPen(linePen);
    p.setBrush(QBrush(colours.color(QPalette::Active, QPalette::Base)));
    const QRect frame(0, 0, width() - 1, height() - 1);
    p.drawRects(&frame, 1);
    if (!inert) {
        int x = 0;
        for (unsigned c = 0; c < fixedColumns + columns.size(); ++c) {
            x += columnWidth(c) + 2 * cellMargin + lineWidth;
            p.setPen(linePen);
            p.drawLine(x - lineWidth, 0, x - lineWidth, height() - 1);
            p.drawLine(x, 0, x, height() - 1);
        }
        const unsigned rows = columns.empty() ? std::min(headerRows, screenRows()) : screenRows();
        for (unsigned r = 0; r < rows; ++r) rowPaint(r);
        if (!columns.empty()) cellPaint(currentRow, currentColumn, true);
    }
    painter = nullptr;
}

void localDbtBrowseWidgetOldVersion::rowPaint(unsigned row)
{
    if (painter == nullptr) return;
    const int y = static_cast<int>(row + 1) * rowHeight;
    painter->setPen(QPen(QBrush(palette().color(QPalette::Active, QPalette::WindowText)), 1));
    painter->drawLine(0, y, width(), y);
    for (unsigned c = 0; c < fixedColumns + columns.size(); ++c)
        cellPaint(row, c, row == currentRow && c == currentColumn);
}

// Header rows and fixed columns on Window, the current data cell on Highlight inside a
// dotted yellow border, other cells on Base; then the text in the text rectangle.
void localDbtBrowseWidgetOldVersion::cellPaint(unsigned row, unsigned column, bool current)
{
    if (painter == nullptr || column >= fixedColumns + columns.size()) return;
    QPainter& p = *painter;
    const QPalette& colours = palette();
    const auto colour = [&](QPalette::ColorRole role) { return colours.color(QPalette::Active, role); };
    const bool header = row < headerRows;
    const bool fixed = column < fixedColumns;
    p.setPen(QPen(colour(QPalette::WindowText))); // what a fresh painter on the widget holds
    QColor back = colour(QPalette::Base);
    if (header || fixed) {
        back = colour(QPalette::Window);
    } else if (current) {
        back = colour(QPalette::Highlight);
        QPen dotted(QBrush(colour(QPalette::HighlightedText)), 6);
        dotted.setDashPattern({1, 1});
        dotted.setWidth(0);
        dotted.setColor(Qt::yellow);
        p.setPen(dotted);
    }
    p.setBrush(QBrush(back));
    p.drawRect(cellRect(row, column));
    QString shown;
    if (!fixed)
        shown = header ? qs(columns[column - fixedColumns].caption)
                       : (bufferRowIs(static_cast<long long>(topRow) + row) ? text(row, column) : QString());
    const bool highlighted = current && !header && !fixed;
    p.setPen(QPen(QBrush(colour(highlighted ? QPalette::HighlightedText : QPalette::WindowText)), 3));
    const QRect textRect(columnLeftGet(column) + cellMargin, static_cast<int>(row) * rowHeight, columnWidth(column),
                         rowHeight);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// Keys are tested in this order; an inert widget or one without display columns ignores them.
void localDbtBrowseWidgetOldVersion::keyPressEvent(QKeyEvent* event)
{
    if (inert || columns.empty()) return;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: enterKey(); return;
    case Qt::Key_F4:
    case Qt::Key_F5:
        rowRecordShow(currentRow, currentColumn);
        repaint();
        return;
    case Qt::Key_PageDown:
    case Qt::Key_End:
        if (!ctrl) return;
        BufferFillFromBottom();
        topRow = 0;
        repaint();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Home:
        if (ctrl) recentre();
        return;
    case Qt::Key_Delete:
        if (!bufferRowIs(topRow)) return;
        BufferFillFromKeyVal(rowKeyValuesGet(static_cast<unsigned>(topRow)));
        topRow = 0;
        repaint();
        return;
    default: break;
    }
    const bool display = currentColumn >= fixedColumns && currentColumn - fixedColumns < columns.size();
    const int width = display ? columns[currentColumn - fixedColumns].width : 0;
    if (ctrl && event->key() == Qt::Key_Right) {
        if (display && width < columnWidthMaximum) columnWidthSet(currentColumn, width + 1);
    } else if (ctrl && event->key() == Qt::Key_Left) {
        if (display && width > 0) columnWidthSet(currentColumn, width - 1);
    } else if (!ctrl) {
        cursorMove(event->key());
    }
}

// Return: the id line, then select (close the window, emit) or open the record editor.
void localDbtBrowseWidgetOldVersion::enterKey()
{
    if (!bufferRowIs(static_cast<long long>(currentRow) - headerRows + topRow)) return;
    const long long id = rowIdGet(currentRow);
    localDbMessage::linePrint(QStringLiteral("Id = ") + QString::number(id) +
                              localDbMessage::location("keyPressEvent", __LINE__, sourcePath));
    if (id <= 0) return;
    if (!selectMode) {
        rowRecordShow(currentRow, currentColumn);
        repaint();
        return;
    }
    if (QMdiArea* area = localVCL::mdiAreaGet()) {
        if (QMdiSubWindow* sub = area->currentSubWindow()) sub->close();
    } else {
        window()->close();
    }
    emit idSelectedSignal(id);
}

// Refills from half a page before the anchor (the key of the row after the cursor) and
// puts the anchor's row just after the current one. When that would move the view above
// the buffer, the view starts at the first row and the cursor goes to the row before the
// anchor; a lost anchor gives the first data row. The anchor's buffer row, or -1.
int localDbtBrowseWidgetOldVersion::refillAround(const std::vector<std::u16string>& anchor)
{
    BufferFillFromKeyVal(bufferKeyOf(localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(
        dbName, localDb::sqlName(dbtName).toStdU16String(), idxFields, 0, anchor,
        -static_cast<std::int32_t>(rowsPerFetch / 2), false)));
    const int found = rowNumberGetByKey(anchor);
    if (found < 0) {
        topRow = 0;
        currentRow = headerRows;
    } else if (found >= static_cast<int>(currentRow)) {
        topRow = found - static_cast<int>(currentRow);
    } else {
        topRow = 0;
        currentRow = std::max(static_cast<unsigned>(found), headerRows);
    }
    return found;
}

// Ctrl+PageUp, Ctrl+Home: the page around the row after the cursor, with the about box.
void localDbtBrowseWidgetOldVersion::recentre()
{
    const long long anchorRow = static_cast<long long>(currentRow) + topRow;
    if (!bufferRowIs(anchorRow)) return;
    const int found = refillAround(rowKeyValuesGet(static_cast<unsigned>(anchorRow)));
    localDbBox::about(QStringLiteral("keyPressEvent"),
                      localDbMessage::headLf("keyPressEvent", __LINE__, sourcePath).chopped(2) +
                          QStringLiteral(" newSelectedInd= ") + QString::number(found) + QStringLiteral("\n\n"));
    repaint();
}

// Down past the buffered rows reloads from the first row shown; true when the view changed
// as a whole. False, with nothing done, when the reload has no row to start from.
bool localDbtBrowseWidgetOldVersion::cursorDown()
{
    bool whole = false;
    if (!bufferRowIs(static_cast<long long>(topRow) + currentRow + 1)) {
        if (!bufferRowIs(topRow)) return false;
        localDialogSeam::beep();
        BufferFillFromKeyVal(rowKeyValuesGet(static_cast<unsigned>(topRow)));
        topRow = 0;
        whole = true;
        if (!bufferRowIs(static_cast<long long>(currentRow) + 1)) return true;
    }
    if (currentRow + 1 < screenRows()) {
        ++currentRow;
    } else {
        ++topRow;
        whole = true;
    }
    return whole;
}

// Up from the first data row at the buffer's start refills from half a page before.
bool localDbtBrowseWidgetOldVersion::cursorUp()
{
    bool whole = false;
    if (currentRow == headerRows && topRow == 0) {
        const long long anchorRow = static_cast<long long>(currentRow) + topRow;
        if (!bufferRowIs(anchorRow)) return false;
        localDialogSeam::beep();
        refillAround(rowKeyValuesGet(static_cast<unsigned>(anchorRow)));
        whole = true;
    }
    if (currentRow > headerRows) {
        --currentRow;
    } else if (topRow > 0) {
        --topRow;
        whole = true;
    }
    return whole;
}

// The current cell moves; the two cells are repainted, the whole widget after a scroll or
// a refill. The paint event draws the cells: painting here would need a painter.
void localDbtBrowseWidgetOldVersion::cursorMove(int key)
{
    const QRect before = cellRect(currentRow, currentColumn);
    bool whole = false;
    switch (key) {
    case Qt::Key_Down: whole = cursorDown(); break;
    case Qt::Key_Up: whole = cursorUp(); break;
    case Qt::Key_Right:
        if (currentColumn < columns.size()) ++currentColumn;
        break;
    case Qt::Key_Left:
        if (currentColumn != 0 && currentColumn > fixedColumns) --currentColumn;
        break;
    default: return;
    }
    if (whole) {
        repaint();
        return;
    }
    update(before.adjusted(0, 0, 1, 1)); // with the outline drawn on the far edges
    update(cellRect(currentRow, currentColumn).adjusted(0, 0, 1, 1));
}

void localDbtBrowseWidgetOldVersion::mouseDoubleClickEvent(QMouseEvent* event)
{
    localDbBox::about(QStringLiteral("mouseDoubleClickEvent"),
                      localDbMessage::headLf("mouseDoubleClickEvent", __LINE__, sourcePath));
    QWidget::mouseDoubleClickEvent(event);
}
