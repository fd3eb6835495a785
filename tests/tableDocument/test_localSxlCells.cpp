// Tests of the cell sheet model without widgets: lookups and order against an outside
// oracle, the setters, widths and the common height, effective format and font, texts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <map>
#include <random>

#include "tableDocument/localSxlCells.h"

namespace {

using cellFormat_t = localSxlCells::cellFormat_t;

// Lists the records as they are stored, without sorting, so that a wrong order shows up in the
// comparison.
std::string positions(const localSxlCells& s)
{
    std::string out;
    for (const localSxlCells::cell_t& c : s.cells) out += std::to_string(c.row) + "," + std::to_string(c.column) + " ";
    return out;
}

} // namespace

TEST(SxlCells, NewSheetHoldsTheDefaultCellOnly)
{
    localSxlCells s;
    // The record of (0, 0) is there from the start and supplies the values for positions without
    // their own.
    ASSERT_EQ(s.cells.size(), 1u);
    ASSERT_TRUE(s.cells[0].format);
    const cellFormat_t& f = *s.cells[0].format;
    EXPECT_EQ(std::vector<int>({f.width, f.height, f.alignmentH, f.alignmentV, f.colorBorder, f.colorFon,
                                f.colorPattern, f.colorText}),
              std::vector<int>({85, 20, 1, 128, 0, 0xFFFFFF, 0, 0}));
    const struct {
        // A missing cell has no text, while row 0 and column 0 answer with the column or row
        // number: (0, 3) gives "3" and (4, 0) gives "4". The largest value shows that the number
        // is printed unsigned.
        std::uint32_t row, column;
        QString text;
    } texts[] = {{2, 3, ""}, {0, 3, "3"}, {4, 0, "4"}, {0, 0, "0"}, {0, 4294967295u, "4294967295"}};
    for (const auto& t : texts) EXPECT_EQ(s.text(t.row, t.column), t.text) << t.row << "," << t.column;
    for (std::uint32_t n : {0u, 1u, 7u, 4294967295u}) {
        EXPECT_EQ(s.columnWidthGet(n), 85);
        EXPECT_EQ(s.rowHeightGet(n), 20);
    }
}

TEST(SxlCells, RecordsStayInUnsignedOrderAndLookupsAreLowerBounds)
{
    localSxlCells s;
    // Set in the wrong order on purpose; the records must still come out by row and then by
    // column.
    s.cellTextSet(5, 2, u"a");
    s.cellTextSet(1, 7, u"b");
    EXPECT_EQ(positions(s), "0,0 1,7 5,2 ");
    // A second setting of the same position replaces the text and adds no record.
    s.cellTextSet(5, 2, u"c");
    EXPECT_EQ(positions(s), "0,0 1,7 5,2 ");
    EXPECT_EQ(s.cellGet(5, 2).text, "c");
    s.cellTextSet(4294967295u, 1, u"last"); // a row of -1 from a script
    // Compared as signed, this row would be -1 and come before the default cell.
    EXPECT_EQ(s.cells.back().row, 4294967295u);

    // Random positions against a std::map: order, find-or-create, texts read between the
    // settings (records that wait and records merged), and the lower bound.
    localSxlCells r;
    // Maps each position to the number of its last setting; 0 stands for the default cell before
    // any text. Pairs compare by row, then column, the order the sheet must keep.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> oracle{{{0, 0}, 0}};
    // The fixed seed repeats the same sequence in each run, so a failing i can be reproduced.
    std::mt19937 random(7);
    // Turns a setting's number into the text it wrote: 0 gives none, 27 gives 'b' because 27 % 26
    // is 1. It must match the expression used in the setting below.
    const auto letter = [](int set) { return set == 0 ? QString() : QString(QChar(u'a' + set % 26)); };
    for (int i = 1; i <= 2000; ++i) {
        // The small range makes repeated positions frequent. About half the columns come from the
        // top three unsigned values, where a signed comparison would go wrong.
        const std::uint32_t row = random() % 40, column = random() % 2 ? random() % 40 : 4294967295u - random() % 3;
        r.cellTextSet(row, column, std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
        oracle[{row, column}] = i;
        // Reading after each setting checks the sheet in its intermediate states, not just at the
        // end.
        const std::uint32_t readRow = random() % 40, readColumn = random() % 40;
        const auto seen = oracle.find({readRow, readColumn});
        const bool own = seen != oracle.end() && readRow != 0 && readColumn != 0; // else the default cell answers
        ASSERT_EQ(r.cellGet(readRow, readColumn).text, letter(own ? seen->second : oracle.at({0, 0}))) << i;
        ASSERT_EQ(r.cells.size(), oracle.size()) << i;
    }
    std::size_t i = 0;
    for (const auto& entry : oracle) {
        EXPECT_EQ(r.cells[i].row, entry.first.first);
        EXPECT_EQ(r.cells[i].column, entry.first.second);
        EXPECT_EQ(r.cells[i].text, letter(entry.second));
        ++i;
    }
    // Rows 40 and 41 lie beyond all settings and column 41 is never set, so the index for missing
    // positions and for the end of the list is checked too.
    for (std::uint32_t row = 0; row < 42; ++row)
        for (std::uint32_t column : {0u, 5u, 39u, 41u, 4294967294u}) {
            const auto bound = oracle.lower_bound({row, column});
            EXPECT_EQ(r.cellIndexFind(row, column), static_cast<std::size_t>(std::distance(oracle.begin(), bound)));
        }
}

TEST(SxlCells, DefaultCellAnswersForMissingPositionsAndRowOrColumnZero)
{
    localSxlCells s;
    s.cellTextSet(0, 0, u"fill");
    s.cellTextSet(2, 2, u"own");
    EXPECT_EQ(s.cellGet(3, 3).text, "fill");
    EXPECT_EQ(s.cellGet(2, 2).text, "own");
    EXPECT_EQ(s.text(3, 3), "fill");
    // The header number wins over the default cell's text.
    EXPECT_EQ(s.text(0, 2), "2");
    s.cellTextSet(0, 2, u"record at row 0"); // reachable, but row 0 reads the default cell
    const localSxlCells::cell_t* first = &s.cells[0]; // reading by position settles the cells first
    EXPECT_EQ(&s.cellGet(0, 2), first);
}

TEST(SxlCells, AlignmentAndColourSetters)
{
    localSxlCells s;
    s.cellAlignmentSet(1, 1, -1, -1);
    EXPECT_FALSE(s.cellGet(1, 1).format) << "both negative make no format";
    // A negative value leaves its alignment alone: the vertical one keeps the 128 of a new format,
    // and the next call does the same for the horizontal one.
    s.cellAlignmentSet(1, 1, 4, -1);
    EXPECT_EQ(s.cellGet(1, 1).format->alignmentH, 4);
    EXPECT_EQ(s.cellGet(1, 1).format->alignmentV, 128);
    s.cellAlignmentSet(1, 1, -1, 32);
    EXPECT_EQ(s.cellGet(1, 1).format->alignmentH, 4);
    EXPECT_EQ(s.cellGet(1, 1).format->alignmentV, 32);

    s.cellColorSet(2, 2, -1, -1, -1, -1);
    ASSERT_TRUE(s.cellGet(2, 2).format) << "a colour call makes a format even when nothing is set";
    EXPECT_EQ(s.cellGet(2, 2).format->colorFon, 0xFFFFFF);
    // The arguments run text, fill, border, pattern, which is not the order of the fields in the
    // list for a new sheet.
    s.cellColorSet(2, 2, 255, 65280, 7, 9);
    const cellFormat_t& f = *s.cellGet(2, 2).format;
    EXPECT_EQ(std::vector<int>({f.colorText, f.colorFon, f.colorBorder, f.colorPattern}),
              std::vector<int>({255, 65280, 7, 9}));
}

TEST(SxlCells, EffectiveFormatFallsBackPerField)
{
    localSxlCells s;
    s.cellColorSet(0, 0, 0x123456, 0x00FF00, 0x0000FF, -1); // the default cell
    s.cellAlignmentSet(0, 0, 2, 64);
    // Written directly into the record, because the setter takes -1 as "leave as it is" and would
    // not store it.
    s.cells[0].format->colorPattern = -1;
    // 0 is a real colour here: it must win over the default cell's fill, and only -1 falls back.
    s.cellColorSet(1, 1, -1, 0, 0, -1);
    s.cellAlignmentSet(1, 1, 8, 32);
    // cellIndexFind() gives a lower bound, which is the record itself here because (1, 1) has just
    // been set.
    localSxlCells::cellFormat_t& cellOwn = *s.cells[s.cellIndexFind(1, 1)].format;
    cellOwn.colorText = cellOwn.colorPattern = -1;
    cellOwn.width = 999; // a cell's own width is never used

    const cellFormat_t own = s.cellFormatGet(1, 1);
    EXPECT_EQ(own.colorText, 0x123456) << "-1 takes the default cell's colour";
    EXPECT_EQ(own.colorFon, 0);
    EXPECT_EQ(own.colorPattern, 0) << "-1 in both gives 0";
    EXPECT_EQ(own.alignmentH, 8);
    EXPECT_EQ(own.alignmentV, 32);
    // The width comes from the default cell, not from the 999 above.
    EXPECT_EQ(own.width, 85);

    // Nothing was ever set at (7, 7), so the values come from the default cell.
    const cellFormat_t none = s.cellFormatGet(7, 7);
    EXPECT_EQ(none.colorText, 0x123456);
    EXPECT_EQ(none.colorFon, 0x00FF00);
    EXPECT_EQ(none.alignmentH, 2) << "no format: both alignments from the default cell";
    EXPECT_EQ(none.alignmentV, 64);
}

TEST(SxlCells, ColumnWidthsAndTheCommonRowHeight)
{
    localSxlCells s;
    s.columnWidthSet(3, 120);
    EXPECT_EQ(s.columnWidthGet(3), 120);
    EXPECT_EQ(s.columnWidthGet(2), 85);
    EXPECT_EQ(s.columnWidthGet(4), 85);
    // Column 1 is set after column 3 but must be stored before it; setting column 3 again changes
    // its record and leaves two.
    s.columnWidthSet(1, 10);
    s.columnWidthSet(3, 60);
    ASSERT_EQ(s.columns.size(), 2u);
    EXPECT_EQ(s.columns[0].column, 1u);
    EXPECT_EQ(s.columnWidthGet(3), 60);
    EXPECT_EQ(s.cells.size(), 1u) << "column records are no cells";

    // The row number makes no difference: one height serves the whole sheet, as the four rows read
    // back show.
    s.rowHeightSet(7, 30);
    for (std::uint32_t row : {0u, 1u, 7u, 100u}) EXPECT_EQ(s.rowHeightGet(row), 30);
    s.clear();
    EXPECT_EQ(s.columnWidthGet(3), 85);
    EXPECT_EQ(s.rowHeightGet(1), 20);
}

TEST(SxlCells, FontSettingFollowsTheFlags)
{
    localSxlCells s;
    // A default-constructed QFont is the application's font, the base for a cell font with no
    // family or size given.
    const QFont application;
    // An empty family and a size of -1 set nothing. The description then holds its own defaults,
    // Sans Serif and 8, while the QFont keeps the application's family and size.
    s.cellFontSet(1, 1, u"", -1, 1);
    const localSxlCells::cell_t& bold = s.cellGet(1, 1);
    ASSERT_TRUE(bold.fontDescriptionGet());
    EXPECT_EQ(bold.fontDescriptionGet()->family, u"Sans Serif");
    EXPECT_EQ(bold.fontDescriptionGet()->size, 8);
    EXPECT_EQ(bold.fontDescriptionGet()->flags, 1);
    EXPECT_EQ(bold.fontGet().family(), application.family());
    EXPECT_EQ(bold.fontGet().pointSize(), application.pointSize());
    EXPECT_EQ(bold.fontGet().weight(), QFont::Bold);

    const struct {
        // The flags add up: 1 bold, 2 italic, 4 strike-out, 8 underline, so 9 is bold and
        // underlined.
        int flags;
        bool bold, italic, strikeOut, underline;
    } cases[] = {{0, false, false, false, false},
                 {3, true, true, false, false},
                 {4, false, false, true, false},
                 {8, false, false, false, true},
                 {9, true, false, false, true}};
    for (const auto& c : cases) {
        // The same cell is used for each case, so flags must also switch off what the case before
        // switched on, as 4 does after 3.
        s.cellFontSet(2, 2, u"Arial", 12, c.flags);
        const QFont f = s.cellGet(2, 2).fontGet();
        EXPECT_EQ(f.weight() == QFont::Bold, c.bold) << c.flags;
        EXPECT_EQ(f.italic(), c.italic) << c.flags;
        EXPECT_EQ(f.strikeOut(), c.strikeOut) << c.flags;
        EXPECT_EQ(f.underline(), c.underline) << c.flags;
        EXPECT_EQ(f.pointSize(), 12);
        EXPECT_EQ(f.family(), "Arial");
    }
    // A new family keeps size, weight, italic, strike-out and underline.
    s.cellFontSet(3, 3, u"Arial", 14, 15);
    // A size of 0 and flags of -1 both mean "keep", so 14 points and flags 15 must survive the
    // change of family.
    s.cellFontSet(3, 3, u"Courier", 0, -1);
    const QFont kept = s.cellGet(3, 3).fontGet();
    EXPECT_EQ(kept.family(), "Courier");
    EXPECT_EQ(kept.pointSize(), 14);
    EXPECT_TRUE(kept.bold() && kept.italic() && kept.strikeOut() && kept.underline());
    EXPECT_EQ(s.cellGet(3, 3).fontDescriptionGet()->flags, 15);
}

TEST(SxlCells, EffectiveFontPrefersTheDefaultCellsDescription)
{
    localSxlCells s;
    s.cellFontSet(1, 1, u"Arial", 20, 0);
    // Holds while the default cell has no font description; once it gets one below, the same cell
    // answers with Courier.
    EXPECT_EQ(s.cellFontGet(1, 1).pointSize(), 20);
    EXPECT_EQ(s.cellFontGet(2, 2), s.cells[0].fontGet()) << "no description: the default cell's font";
    s.cellFontSet(0, 0, u"Courier", 9, 2);
    EXPECT_EQ(s.cellFontGet(1, 1).family(), "Courier") << "a font on (0, 0) becomes every cell's";
    EXPECT_TRUE(s.cellFontGet(5, 5).italic());
}

TEST(SxlCells, CopiesOwnTheirFormatAndFont)
{
    localSxlCells s;
    s.cellColorSet(1, 1, 5, 6, 7, 8);
    s.cellFontSet(1, 1, u"Arial", 9, 1);
    // A copy by value, not a reference, so the changes below must not reach the record in the
    // sheet.
    localSxlCells::cell_t copy = s.cellGet(1, 1);
    copy.format->colorText = 99;
    copy.fontSet(u"", 30, -1);
    copy.detailsSet(u"copy");
    EXPECT_EQ(s.cellGet(1, 1).format->colorText, 5);
    EXPECT_EQ(s.cellGet(1, 1).fontDescriptionGet()->size, 9);
    EXPECT_EQ(s.cellGet(1, 1).fontGet().pointSize(), 9);
    EXPECT_EQ(s.cellGet(1, 1).detailsGet(), u"");
    // The copy starts with the values of its source: the fill that was not changed is still 6.
    EXPECT_EQ(copy.format->colorFon, 6);
}
