// Sheet painting and geometry: header row and column, cells with colours, pictures, fonts
// and alignments, the current cell in complemented colours, the grid lines; the column
// under a point, how many rows or columns fit, and making a cell current.
#include <QPainter>
#include <algorithm>
#include <vector>

#include "tableDocument/localSxl.h"

namespace {

// A 24-bit colour value as an opaque colour; higher bits are ignored.
QColor rgb(std::int32_t value) { return QColor(QRgb(0xFF000000u | (static_cast<std::uint32_t>(value) & 0xFFFFFFu))); }

std::int32_t complement(std::int32_t value) { return ~value; }

// A rectangle given by its corners, both inclusive.
void rectDraw(QPainter& p, int x1, int y1, int x2, int y2) { p.drawRect(x1, y1, x2 - x1, y2 - y1); }

QRect rectCorners(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

void penBrushPlain(QPainter& p)
{
    p.setPen(QColor(Qt::black));
    p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
}

// Sizes from 0 to 2^20 pixels, so that sums of them stay within int.
int sizeBounded(int size) { return std::min(std::max(0, size), 1 << 20); }

} // namespace

int localSxl::rowHeightCommon() const { return sizeBounded(model.defaultCell().format->height); }

int localSxl::bandWidth(std::uint32_t band) const
{
    if (band == 0) return headerColumnWidth;
    return sizeBounded(columnWidthGet(columnFirstVisible + band - 1));
}

void localSxl::paintEvent(QPaintEvent*) { sheetPaint(); }

// Bands 0..C across and row bands 0..n-1 down (see columnAtX and the row count below).
void localSxl::sheetPaint()
{
    QPainter p(this);
    const int g = gap;
    const int h = rowHeightCommon();
    const long long step = h + g;
    const long long W = width(), H = height();
    const std::uint32_t n = H <= step ? 0 : static_cast<std::uint32_t>(std::max(1LL, (H + step - 1) / step - 1));
    const std::uint32_t C = columnAtX(width());
    std::vector<int> x(C + 2, 0); // x[c]: where column band c starts
    for (std::uint32_t c = 1; c <= C + 1; ++c) x[c] = x[c - 1] + bandWidth(c - 1) + g;

    const cell_t& fallback = model.defaultCell();
    p.setBrush(QBrush(rgb(fallback.format->colorFon), Qt::SolidPattern));
    p.setPen(rgb(fallback.format->colorText));
    rectDraw(p, g + headerColumnWidth, h + g, static_cast<int>(g + headerColumnWidth + W - 1),
             static_cast<int>(h + g + H - 1));
    p.setFont(font());
    for (std::uint32_t r = 1; r + 1 <= n; ++r) {
        const int y = static_cast<int>(r * step);
        p.drawText(rectCorners(0, y, headerColumnWidth - 1, y + h - 1), 132, text(rowFirstVisible + r - 1, 0));
    }
    for (std::uint32_t c = 1; c <= C; ++c)
        p.drawText(rectCorners(x[c], 0, x[c] + bandWidth(c) - 1, h - 1), 132, text(0, columnFirstVisible + c - 1));

    penBrushPlain(p);
    const int lineEnd = static_cast<int>(std::min<long long>(n * step + g + h, 1 << 30));
    for (std::uint32_t r = 0; r < n; ++r)
        for (std::uint32_t c = 0; c <= C; ++c) {
            if (r >= 1 && c >= 1) cellPaint(p, r, c, x[c], static_cast<int>(r * step), bandWidth(c));
            p.drawLine(x[c + 1], 0, x[c + 1], lineEnd);
        }
    // Pictures last, at their own size: one larger than its cell lies over its neighbours.
    for (std::uint32_t r = 1; r < n; ++r)
        for (std::uint32_t c = 1; c <= C; ++c) {
            const cell_t& record = cellGet(rowFirstVisible + r - 1, columnFirstVisible + c - 1);
            if (!record.pictureImageGet().isNull())
                p.drawImage(QPoint(x[c] + 2 * g + textMargin, static_cast<int>(r * step) + 3 * g),
                            record.pictureImageGet());
        }
}

void localSxl::cellPaint(QPainter& p, std::uint32_t r, std::uint32_t c, int x, int y, int w)
{
    const int g = gap, m = textMargin, h = rowHeightCommon();
    const std::uint32_t row = rowFirstVisible + r - 1, column = columnFirstVisible + c - 1;
    const cellFormat_t f = cellFormatGet(row, column);
    const cell_t& record = cellGet(row, column);
    const bool current = r == rowCurrentInView && c == columnCurrentInView;

    p.setBrush(QBrush(rgb(current ? complement(f.colorFon) : f.colorFon), Qt::SolidPattern));
    p.setPen(rgb(current ? complement(f.colorBorder) : f.colorBorder));
    rectDraw(p, x + g, y, x + 2 * g + w - 1, y + g + h - 1);

    penBrushPlain(p);
    const QRect inner(x + 2 * g + m, y + 3 * g, w - 2 * m - 3 * g, h - 4 * g);
    p.setBrush(QBrush(rgb(f.colorFon), Qt::SolidPattern));
    p.setPen(rgb(current ? complement(f.colorText) : f.colorFon));
    p.drawRect(inner);

    p.setPen(rgb(f.colorText));
    p.setFont(cellFontGet(row, column));
    const int alignment = (f.alignmentH < 1 ? 1 : f.alignmentH) | (f.alignmentV < 1 ? 128 : f.alignmentV);
    p.drawText(inner, alignment, record.text);
    penBrushPlain(p);
}

// 0 left of the first column band's end; then k for the band whose end lies beyond x,
// or the first band that starts past the right edge.
std::uint32_t localSxl::columnAtX(int x) const
{
    const int W = width();
    if (gap > W - 1) return 0;
    long long end = 2 * gap + headerColumnWidth;
    if (end > x) return 0;
    for (std::uint32_t k = 1;; ++k) {
        if (end > W - 1 || k > 2147483646u) return k;
        end += bandWidth(k) + gap;
        if (x < end) return k;
    }
}

namespace {

// Whole items from start that fit into space, each size(i) + gap; backward stops at item 1.
template <typename sizeOf_t>
std::uint32_t fitCount(std::uint32_t start, int space, bool forward, int gap, sizeOf_t size)
{
    if (space < 1 || (!forward && start == 0)) return 0;
    long long sum = 0;
    std::uint32_t count = 0;
    for (std::uint32_t i = start;; i = forward ? i + 1 : i - 1) {
        sum += std::max(0, size(i)) + gap;
        if (sum > space) return count;
        ++count;
        if (sum == space || (!forward && count == start)) return count;
    }
}

// The first visible item that shows item as the n-th, or 1.
std::uint32_t firstVisibleFor(std::uint32_t item, std::uint32_t n) { return n < item ? item + 1 - n : 1; }

} // namespace

std::uint32_t localSxl::rowsFitCount(std::uint32_t start, int space, bool forward) const
{
    return fitCount(start, space, forward, gap, [this](std::uint32_t row) { return rowHeightGet(row); });
}

std::uint32_t localSxl::columnsFitCount(std::uint32_t start, int space, bool forward) const
{
    return fitCount(start, space, forward, gap, [this](std::uint32_t column) { return columnWidthGet(column); });
}

void localSxl::cellMakeCurrent(std::uint32_t row, std::uint32_t column, int width, int height)
{
    const std::uint32_t n = rowsFitCount(row, height, false);
    rowFirstVisible = firstVisibleFor(row, n);
    rowCurrentInView = n;
    const std::uint32_t k = columnsFitCount(column, width, false);
    columnFirstVisible = firstVisibleFor(column, k);
    columnCurrentInView = k;
}
