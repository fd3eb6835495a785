// Cell sheet model of the table document: the sorted cell list with the default cell
// first, column and row records, formats, fonts and texts, and the JSON file form.
// Uses Qt Gui values (fonts, pictures) but no widget; GUI thread only.
#pragma once
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class localValueList;

class localSxlCells {
public:
    // A format as a cell, a column record or the default cell carries it; colours are
    // 24-bit RGB, -1 meaning "not set" in the effective format.
    struct cellFormat_t {
        std::int32_t width = 85;
        std::int32_t height = 20;
        std::int32_t alignmentH = 1;   // Qt: 1 left, 2 right, 4 centre, 8 justify
        std::int32_t alignmentV = 128; // Qt: 32 top, 64 bottom, 128 centre
        std::int32_t colorBorder = 0;
        std::int32_t colorFon = 0xFFFFFF;
        std::int32_t colorPattern = 0; // kept and written, never painted
        std::int32_t colorText = 0;
    };

    // What was set as a cell's font; the record's QFont is what is drawn.
    struct cellFont_t {
        std::u16string family = u"Sans Serif";
        std::int32_t size = 8;
        std::int32_t flags = 0; // bit 0 bold, 1 italic, 2 strike-out, 3 underline
    };

    // What few cells carry beyond their text and format, kept apart so that a plain cell
    // stays small: details, the font description and its QFont, and the picture.
    struct cellExtra_t {
        std::u16string details;
        std::unique_ptr<cellFont_t> fontDescription;
        QFont font;
        QPixmap picture;
        QImage pictureImage;
    };

    // One cell record; it owns its format and the rest (a copy copies them). The fields of
    // the rest read as empty, null or the application font while the record has none.
    struct cell_t {
        std::uint32_t row = 0;
        std::uint32_t column = 0;
        QString text;
        std::unique_ptr<cellFormat_t> format;
        std::unique_ptr<cellExtra_t> extra;

        cell_t() = default;
        cell_t(std::uint32_t r, std::uint32_t c) : row(r), column(c) {}
        cell_t(const cell_t& other);
        cell_t& operator=(const cell_t& other);
        cell_t(cell_t&&) noexcept = default;
        cell_t& operator=(cell_t&&) noexcept = default;

        // Stored and written, not shown.
        const std::u16string& detailsGet() const;
        void detailsSet(const std::u16string& details);
        // What was set as the font, null before the first setting; the QFont drawn.
        const cellFont_t* fontDescriptionGet() const { return extra ? extra->fontDescription.get() : nullptr; }
        QFont fontGet() const { return extra ? extra->font : QFont(); }
        // The picture and the image the painter draws (null when none).
        const QPixmap& pictureGet() const;
        const QImage& pictureImageGet() const;
        void pictureSet(const QPixmap& pixmap);
        // Family (when not empty), size (above 0) and flags (0 or more) of the font;
        // the description is made with its initial values on first use.
        void fontSet(const std::u16string& family, int size, int flags);
        // The format, made with its initial values when the record has none.
        cellFormat_t& formatGetOrCreate();
        // The rest, made empty when the record has none.
        cellExtra_t& extraGetOrCreate();
    };

    // The cell records in (row, column) order, the default cell first. A record placed after
    // the last one is appended; any other waits in a sorted side part until that holds a
    // quarter as many as the list, then both merge in one pass, so that a new record costs
    // O(log n) in any order. Reading by position or in order merges first; finding does not.
    class cellList {
    public:
        std::size_t size() const { return sorted.size() + waiting.size(); }
        cell_t& operator[](std::size_t i) { return settled()[i]; }
        const cell_t& operator[](std::size_t i) const { return settled()[i]; }
        std::vector<cell_t>::iterator begin() { return settled().begin(); }
        std::vector<cell_t>::iterator end() { return sorted.end(); }
        std::vector<cell_t>::const_iterator begin() const { return settled().begin(); }
        std::vector<cell_t>::const_iterator end() const { return sorted.cend(); }
        cell_t& back() { return settled().back(); }
        const cell_t& back() const { return settled().back(); }
        // The first record (the lowest position, the default cell in a sheet), without merging.
        const cell_t& front() const { return sorted.front(); }
        cell_t& front() { return sorted.front(); }
        void reserve(std::size_t n) { sorted.reserve(n); }
        // A record after every other (the caller keeps the order).
        cell_t& emplace_back(std::uint32_t row, std::uint32_t column) { return settled().emplace_back(row, column); }
        void clear();
        void swap(cellList& other) noexcept;

        // Lower bound of (row, column) in the order, unsigned; the size when all are below.
        std::size_t lowerBound(std::uint32_t row, std::uint32_t column) const;
        const cell_t* find(std::uint32_t row, std::uint32_t column) const;
        // The record at (row, column), made when absent. Records met before may move.
        cell_t& findOrCreate(std::uint32_t row, std::uint32_t column);

    private:
        static std::uint64_t keyOf(std::uint32_t row, std::uint32_t column)
        {
            return static_cast<std::uint64_t>(row) << 32 | column;
        }
        std::vector<cell_t>& settled() const; // merges what waits
        cell_t* sortedFind(std::uint64_t key) const;

        mutable std::vector<cell_t> sorted;
        mutable std::map<std::uint64_t, cell_t> waiting; // records not after the last when made
    };

    std::vector<cell_t> columns; // column records: column number and format width only
    cellList cells;
    std::u16string fileName;     // set by a successful save
    // Texts in the writer's form are read straight into records; off, every text goes
    // through the parse tree (the reference way, for comparison).
    static bool directReading;

    // A sheet holding only the default cell.
    localSxlCells();

    // Drops every record and makes a new default cell.
    void clear();

    // Lower bound of (row, column) in the cell list, unsigned order; the list size when
    // every record is below.
    std::size_t cellIndexFind(std::uint32_t row, std::uint32_t column) const;
    // The record at (row, column) itself, or null when there is none.
    const cell_t* cellFind(std::uint32_t row, std::uint32_t column) const;
    // The record at (row, column), made when absent; records met before may move.
    cell_t& cellGetOrCreate(std::uint32_t row, std::uint32_t column) { return cells.findOrCreate(row, column); }
    // The record at (row, column); the default cell for row or column 0 or no record.
    const cell_t& cellGet(std::uint32_t row, std::uint32_t column) const;
    const cell_t& defaultCell() const { return cells.front(); }

    void cellTextSet(std::uint32_t row, std::uint32_t column, const std::u16string& text);
    void cellFontSet(std::uint32_t row, std::uint32_t column, const std::u16string& family, int size, int flags);
    // Values of 0 or more replace; both negative makes no format.
    void cellAlignmentSet(std::uint32_t row, std::uint32_t column, int horizontal, int vertical);
    // The record gets a format even when every value is negative; 0 or more replace.
    void cellColorSet(std::uint32_t row, std::uint32_t column, int text, int background, int border, int pattern);
    void cellPixmapSet(std::uint32_t row, std::uint32_t column, const QPixmap& pixmap);

    std::size_t columnIndexFind(std::uint32_t column) const;
    void columnWidthSet(std::uint32_t column, int width);
    int columnWidthGet(std::uint32_t column) const;
    // Every row has the default cell's height; the row number selects nothing.
    int rowHeightGet(std::uint32_t row) const;
    void rowHeightSet(std::uint32_t row, int height);

    // Row 0: the column number; column 0: the row number; else the cell's text.
    QString text(std::uint32_t row, std::uint32_t column) const;
    // The effective format and font of a position.
    cellFormat_t cellFormatGet(std::uint32_t row, std::uint32_t column) const;
    QFont cellFontGet(std::uint32_t row, std::uint32_t column) const;

    // The JSON form (localSxlJson.cpp).
    std::u16string toJson() const;
    // Replaces the cells with those of a table-document text, built aside: on false (with
    // a trace line) nothing changed. Column records go as with clearing; fileName stays.
    bool fromJson(const std::u16string& json);
    // A new VALUELIST with the content, owned by the caller.
    localValueList* toValueList() const;
    // toJson into the file as UTF-8; on success the file name becomes name.
    bool save(const std::u16string& name);
    // fromJson of the file's UTF-8 text; the file name stays.
    bool load(const std::u16string& name);

private:
    // The cells of a sheet built aside; column records go.
    void contentTake(localSxlCells& built);
};
