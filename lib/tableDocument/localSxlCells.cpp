// Cell sheet model: lookups, find-or-create, the setters, widths, the common row height,
// the effective format and font, and the texts of positions.
#include "tableDocument/localSxlCells.h"

#include <algorithm>

namespace {

using cell_t = localSxlCells::cell_t;

// Row first, then column: (2, 9) stands before (3, 1). The order must agree with that of keyOf,
// since both search the same sorted list.
bool below(const cell_t& c, std::uint32_t row, std::uint32_t column)
{
    return c.row < row || (c.row == row && c.column < column);
}

// One colour of the effective format: the cell's unless missing or -1, then the default's.
std::int32_t colorPick(const localSxlCells::cellFormat_t* own, const localSxlCells::cellFormat_t* fallback,
                       std::int32_t localSxlCells::cellFormat_t::*field)
{
    // -1 marks a colour as unset: an own -1 with a default of 255 gives 255, and with both unset
    // the result is 0.
    if (own != nullptr && own->*field != -1) return own->*field;
    if (fallback != nullptr && fallback->*field != -1) return fallback->*field;
    return 0;
}

} // namespace

// A deep copy: format, extra and font description sit behind unique pointers, so the new cell gets
// objects of its own and a change to one cell does not reach the other. The initializer makes
// extra empty; the body fills it.
localSxlCells::cell_t::cell_t(const cell_t& other)
    : row(other.row), column(other.column), text(other.text),
      format(other.format ? std::make_unique<cellFormat_t>(*other.format) : nullptr),
      extra(other.extra ? std::make_unique<cellExtra_t>() : nullptr)
{
    if (!extra) return;
    extra->details = other.extra->details;
    if (other.extra->fontDescription) extra->fontDescription = std::make_unique<cellFont_t>(*other.extra->fontDescription);
    extra->font = other.extra->font;
    extra->picture = other.extra->picture;
    extra->pictureImage = other.extra->pictureImage;
}

localSxlCells::cell_t& localSxlCells::cell_t::operator=(const cell_t& other)
{
    // The temporary is moved in. The copy is complete before the target is touched, so an
    // exception while copying leaves the target as it was.
    if (this != &other) *this = cell_t(other);
    return *this;
}

const std::u16string& localSxlCells::cell_t::detailsGet() const
{
    // One shared empty text lets a reference be returned for a cell without extra, with nothing
    // allocated for it.
    static const std::u16string none;
    return extra ? extra->details : none;
}

void localSxlCells::cell_t::detailsSet(const std::u16string& details)
{
    // Empty details allocate nothing on a cell without extra, but on a cell that has one they must
    // still overwrite the old text.
    if (extra || !details.empty()) extraGetOrCreate().details = details;
}

const QPixmap& localSxlCells::cell_t::pictureGet() const
{
    // Local, so that it is built at the first call and not while the library loads: a QPixmap
    // needs the QGuiApplication to exist.
    static const QPixmap none;
    return extra ? extra->picture : none;
}

const QImage& localSxlCells::cell_t::pictureImageGet() const
{
    static const QImage none;
    return extra ? extra->pictureImage : none;
}

void localSxlCells::cell_t::pictureSet(const QPixmap& pixmap)
{
    cellExtra_t& e = extraGetOrCreate();
    e.picture = pixmap;
    // The image is converted once, here, and kept beside the pixmap, so the two must be set
    // together; pictureImageGet then answers without converting.
    e.pictureImage = pixmap.toImage();
}

localSxlCells::cellExtra_t& localSxlCells::cell_t::extraGetOrCreate()
{
    if (!extra) extra = std::make_unique<cellExtra_t>();
    return *extra;
}

// Each argument has its own "leave as is" value: an empty family, a size of 0 or less, negative
// flags. The description and the QFont are changed in the same branches to keep them in step.
void localSxlCells::cell_t::fontSet(const std::u16string& family, int size, int flags)
{
    cellExtra_t& e = extraGetOrCreate();
    if (!e.fontDescription) e.fontDescription = std::make_unique<cellFont_t>();
    cellFont_t& description = *e.fontDescription;
    QFont& font = e.font;
    if (!family.empty()) {
        description.family = family;
        // The constructor takes size, weight and italic from the old font but has no parameters
        // for strike-out and underline, so these are carried over separately; otherwise a change
        // of family would lose them.
        QFont rebuilt(QString::fromStdU16String(family), font.pointSize(), font.weight(),
                      font.style() != QFont::StyleNormal);
        rebuilt.setStrikeOut(font.strikeOut());
        rebuilt.setUnderline(font.underline());
        font = rebuilt;
    }
    if (size > 0) {
        description.size = size;
        font.setPointSize(size);
    }
    // The flags replace all four attributes at once: 5 (1 + 4) gives bold and struck out and
    // switches italic and underline off; 0 clears everything.
    if (flags >= 0) {
        description.flags = flags;
        font.setWeight((flags & 1) != 0 ? QFont::Bold : QFont::Normal);
        font.setStyle((flags & 2) != 0 ? QFont::StyleItalic : QFont::StyleNormal);
        font.setStrikeOut((flags & 4) != 0);
        font.setUnderline((flags & 8) != 0);
    }
}

localSxlCells::cellFormat_t& localSxlCells::cell_t::formatGetOrCreate()
{
    if (!format) format = std::make_unique<cellFormat_t>();
    return *format;
}

localSxlCells::localSxlCells() { clear(); }

void localSxlCells::clear()
{
    cells.clear();
    columns.clear();
    // An empty sheet still has the record (0, 0), which has the lowest key and so stands first.
    // Its format is made at once because the width and height getters read the default cell's
    // format without a null check.
    cells.emplace_back(0, 0).formatGetOrCreate();
}

void localSxlCells::cellList::clear()
{
    sorted.clear();
    waiting.clear();
}

void localSxlCells::cellList::swap(cellList& other) noexcept
{
    sorted.swap(other.sorted);
    waiting.swap(other.waiting);
}

// Merges the waiting records into the sorted list, even though it is const. Pointers and
// references to cells taken earlier must not be used after a merge. Example: sorted keys 1, 4, 6
// and waiting 3, 5 grow to five places; from the back 6, 5, 4 and 3 are placed, and 1 already
// stands right.
std::vector<localSxlCells::cell_t>& localSxlCells::cellList::settled() const
{
    if (waiting.empty()) return sorted;
    // Merged from the back into the grown list: each record moves once.
    std::size_t kept = sorted.size(), placed = sorted.size() + waiting.size();
    sorted.resize(placed);
    auto next = waiting.end();
    // The gap between placed and kept equals the number of waiting records left, so no unread
    // record is overwritten; once none are left, the rest of sorted is already in its place.
    while (next != waiting.begin()) {
        const auto candidate = std::prev(next);
        // Keys on the two sides are never equal, since findOrCreate adds to waiting only what
        // neither side holds. When kept reaches 0, the remaining places are filled from waiting.
        if (kept > 0 && keyOf(sorted[kept - 1].row, sorted[kept - 1].column) > candidate->first) {
            sorted[--placed] = std::move(sorted[--kept]);
        } else {
            sorted[--placed] = std::move(candidate->second);
            next = candidate;
        }
    }
    waiting.clear();
    return sorted;
}

// Searches the sorted part alone, so a waiting record is missed: find looks into waiting first,
// and findOrCreate merges before calling this.
localSxlCells::cell_t* localSxlCells::cellList::sortedFind(std::uint64_t key) const
{
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const cell_t& c, std::uint64_t k) { return keyOf(c.row, c.column) < k; });
    return it != sorted.end() && keyOf(it->row, it->column) == key ? &*it : nullptr;
}

std::size_t localSxlCells::cellList::lowerBound(std::uint32_t row, std::uint32_t column) const
{
    // An index makes sense only in one continuous list, so waiting records are merged in first.
    const std::vector<cell_t>& all = settled();
    // The 0 is a dummy value; the comparison uses the captured row and column.
    const auto it = std::lower_bound(all.begin(), all.end(), 0,
                                     [row, column](const cell_t& c, int) { return below(c, row, column); });
    return static_cast<std::size_t>(it - all.begin());
}

// Looks into both parts without merging, so unlike lowerBound it moves no records and leaves
// earlier pointers valid.
const localSxlCells::cell_t* localSxlCells::cellList::find(std::uint32_t row, std::uint32_t column) const
{
    const std::uint64_t key = keyOf(row, column);
    if (!waiting.empty()) {
        const auto it = waiting.find(key);
        if (it != waiting.end()) return &it->second;
    }
    return sortedFind(key);
}

// The reference is good only until the list next changes: a later append can reallocate sorted,
// and a merge moves the records.
localSxlCells::cell_t& localSxlCells::cellList::findOrCreate(std::uint32_t row, std::uint32_t column)
{
    const std::uint64_t key = keyOf(row, column);
    // A key past the last sorted one can be appended without breaking the order, so filling (1,
    // 1), (1, 2), (2, 1) needs no search of the sorted list.
    if (sorted.empty() || keyOf(sorted.back().row, sorted.back().column) < key) {
        if (!waiting.empty()) {
            const auto it = waiting.find(key);
            if (it != waiting.end()) return it->second;
        }
        return sorted.emplace_back(row, column); // the common case: filled in order
    }
    if (cell_t* found = const_cast<cell_t*>(find(row, column))) return *found;
    cell_t& made = waiting.emplace(key, cell_t(row, column)).first->second;
    // Out-of-order cells gather in waiting, so that sorted is not shifted for each of them. The
    // limit grows with the sheet: with 100 sorted records the 65th waiting one starts a merge,
    // with 1000 the 251st.
    if (waiting.size() <= std::max<std::size_t>(64, sorted.size() / 4)) return made;
    settled();
    // The merge has emptied waiting, so made no longer refers to a live record; the key was just
    // added, so this search finds it.
    return *sortedFind(key);
}

// The place where the cell stands or would stand: with (0, 0), (2, 3) and (5, 1), asking for (2,
// 4) gives 2. A caller must compare row and column itself and expect an index equal to the size.
std::size_t localSxlCells::cellIndexFind(std::uint32_t row, std::uint32_t column) const
{
    return cells.lowerBound(row, column);
}

const localSxlCells::cell_t* localSxlCells::cellFind(std::uint32_t row, std::uint32_t column) const
{
    return cells.find(row, column);
}

const localSxlCells::cell_t& localSxlCells::cellGet(std::uint32_t row, std::uint32_t column) const
{
    // Row 0 and column 0 are header positions, so they get the default cell without a look-up, as
    // do positions with no record.
    const cell_t* found = row == 0 || column == 0 ? nullptr : cellFind(row, column);
    return found != nullptr ? *found : defaultCell();
}

void localSxlCells::cellTextSet(std::uint32_t row, std::uint32_t column, const std::u16string& text)
{
    cellGetOrCreate(row, column).text = QString::fromStdU16String(text);
}

void localSxlCells::cellFontSet(std::uint32_t row, std::uint32_t column, const std::u16string& family, int size,
                                int flags)
{
    cellGetOrCreate(row, column).fontSet(family, size, flags);
}

void localSxlCells::cellAlignmentSet(std::uint32_t row, std::uint32_t column, int horizontal, int vertical)
{
    cell_t& cell = cellGetOrCreate(row, column);
    // Returns before a format is made: once a cell has one, cellFormatGet takes both alignments
    // from it and no longer from the default.
    if (horizontal < 0 && vertical < 0) return;
    cellFormat_t& f = cell.formatGetOrCreate();
    if (horizontal >= 0) f.alignmentH = horizontal;
    if (vertical >= 0) f.alignmentV = vertical;
}

void localSxlCells::cellColorSet(std::uint32_t row, std::uint32_t column, int text, int background, int border,
                                 int pattern)
{
    // Negative colours are left alone, but the format is made in any case, so from here on the
    // cell's alignments also come from its own format.
    cellFormat_t& f = cellGetOrCreate(row, column).formatGetOrCreate();
    if (text >= 0) f.colorText = text;
    if (background >= 0) f.colorFon = background;
    if (border >= 0) f.colorBorder = border;
    if (pattern >= 0) f.colorPattern = pattern;
}

void localSxlCells::cellPixmapSet(std::uint32_t row, std::uint32_t column, const QPixmap& pixmap)
{
    cellGetOrCreate(row, column).pictureSet(pixmap);
}

std::size_t localSxlCells::columnIndexFind(std::uint32_t column) const
{
    std::size_t i = 0;
    while (i < columns.size() && columns[i].column < column) ++i;
    return i;
}

void localSxlCells::columnWidthSet(std::uint32_t column, int width)
{
    std::size_t i = columnIndexFind(column);
    // Inserting at the found index keeps the records in ascending order, which the early stop in
    // columnIndexFind relies on: with columns 2 and 5, column 3 gets index 1 and goes between
    // them.
    if (i == columns.size() || columns[i].column != column) columns.emplace(columns.begin() + i, 0, column);
    columns[i].formatGetOrCreate().width = width;
}

int localSxlCells::columnWidthGet(std::uint32_t column) const
{
    const std::size_t i = columnIndexFind(column);
    // A column without a record, or whose record has no format, takes the default width.
    if (i < columns.size() && columns[i].column == column && columns[i].format) return columns[i].format->width;
    return defaultCell().format->width;
}

int localSxlCells::rowHeightGet(std::uint32_t) const { return defaultCell().format->height; }

// The row number is ignored: the height goes into the default format, so setting it for row 5
// changes what rowHeightGet answers for every row.
void localSxlCells::rowHeightSet(std::uint32_t, int height) { defaultCell().format->height = height; }

QString localSxlCells::text(std::uint32_t row, std::uint32_t column) const
{
    // Row 0 is tested first, so the corner (0, 0) reads "0"; the header texts are computed, not
    // stored.
    if (row == 0) return QString::number(column);
    if (column == 0) return QString::number(row);
    return cellGet(row, column).text;
}

localSxlCells::cellFormat_t localSxlCells::cellFormatGet(std::uint32_t row, std::uint32_t column) const
{
    cellFormat_t result;
    // cellFind, unlike cellGet, gives null for a missing cell, which keeps "no own format" apart
    // from the default's format.
    const cell_t* found = cellFind(row, column);
    const cellFormat_t* own = found != nullptr ? found->format.get() : nullptr;
    const cellFormat_t* fallback = defaultCell().format.get();
    result.colorBorder = colorPick(own, fallback, &cellFormat_t::colorBorder);
    result.colorFon = colorPick(own, fallback, &cellFormat_t::colorFon);
    result.colorPattern = colorPick(own, fallback, &cellFormat_t::colorPattern);
    result.colorText = colorPick(own, fallback, &cellFormat_t::colorText);
    // Alignment has no unset mark as the colours have, so the pair comes whole from one format:
    // the cell's own if it exists, else the default's.
    const cellFormat_t* alignment = own != nullptr ? own : fallback;
    result.alignmentH = alignment != nullptr ? alignment->alignmentH : 0;
    result.alignmentV = alignment != nullptr ? alignment->alignmentV : 0;
    // The sizes come from the default format only; a width given to a single column is answered by
    // columnWidthGet, not here.
    if (fallback != nullptr) {
        result.width = fallback->width;
        result.height = fallback->height;
    }
    return result;
}

QFont localSxlCells::cellFontGet(std::uint32_t row, std::uint32_t column) const
{
    const cell_t* found = cellFind(row, column);
    if (found != nullptr && found->fontDescriptionGet() && !defaultCell().fontDescriptionGet()) return found->fontGet();
    return defaultCell().fontGet();
}
