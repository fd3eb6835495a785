// Tests of the table-document file without widgets: golden texts, round trips of text and
// files, what the reader mends (the default cell, order, details), texts that are no table
// document, TOVALUELIST, and files that cannot be read or written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/localString.h"
#include "support/dialogRecorder.h"
#include "support/test_stringSupport.h"
#include "tableDocument/localSxlCells.h"
#include "values/localValueList.h"

namespace {

// The writer puts out the (0, 0) cell even on an empty sheet, so this piece appears in the golden
// texts below. The background 16777215 is 0xFFFFFF, white, and the closing line break belongs to
// the cell.
const std::u16string defaultCellJson = u"{\"rowNumber\" : 0,\"colNumber\" : 0,\"text\" : \"\",\"details\" : \"\","
                                       u"\"colorBorder\":0,\"colorFon\":16777215,\"colorPattern\":0,\"colorText\":0,"
                                       u"\"alignmentH\":1,\"alignmentV\":128}\n";

std::u16string document(const std::u16string& cells)
{
    // The frame matches the writer's output letter for letter, the spelling of the keys included,
    // because it is compared as exact text. The caller supplies the commas between cells, which
    // the writer places at the start of the following line.
    return u"{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [" + cells + u"]\n}";
}

// fromJson with its standard output kept.
bool read(localSxlCells& s, const std::u16string& json, std::string* printed = nullptr)
{
    // Only one capture of standard output can be active at a time, so callers must not hold one of
    // their own around this.
    testing::internal::CaptureStdout();
    const bool ok = s.fromJson(json);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return ok;
}

// What reading a text did: the result, the printed lines and the sheet's text after it.
struct readOutcome {
    bool ok;
    std::string printed;
    // Taken after failures as well, so a refused text that still changed the sheet counts as a
    // difference.
    std::u16string sheet;
    bool operator==(const readOutcome& o) const { return ok == o.ok && printed == o.printed && sheet == o.sheet; }
};

// GoogleTest finds this through the type's namespace and uses it when two outcomes differ;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const readOutcome& r, std::ostream* os)
{
    *os << (r.ok ? "read" : "refused") << ", printed [" << r.printed << "], sheet " << u8(r.sheet);
}

readOutcome readOutcomeOf(const std::u16string& json, bool direct)
{
    // The switch is shared by all sheets, so it is put back to true before returning; otherwise
    // later tests would go on reading through the parse tree.
    localSxlCells::directReading = direct;
    localSxlCells s;
    // This cell shows what happened to the old contents: a reading that succeeds replaces it, and
    // one that is refused must leave it.
    s.cellTextSet(9, 9, u"before");
    readOutcome r;
    r.ok = read(s, json, &r.printed);
    r.sheet = s.toJson();
    localSxlCells::directReading = true;
    return r;
}

// Sheets whose text must survive a round trip.
const std::vector<std::pair<const char*, std::function<void(localSxlCells&)>>> roundTripSheets = {
    {"new", [](localSxlCells&) {}},
    {"escapes",
     [](localSxlCells& s) {
         // Quotes, backslashes, brackets and control characters are the ones that could end a
         // string early or be lost if the writer and the reader disagreed about escapes.
         s.cellTextSet(1, 1, u"q\"b\\s/a'[x]{y}\t\n\r\f\b end");
         s.cellGetOrCreate(1, 1).detailsSet(u"d\"[{}]\\");
     }},
    {"details", [](localSxlCells& s) { s.cellGetOrCreate(3, 4).detailsSet(u"заметка"); }},
    {"flags 9", [](localSxlCells& s) { s.cellFontSet(2, 2, u"Arial", 12, 9); }},
    {"family with a quote", [](localSxlCells& s) { s.cellFontSet(2, 2, u"My \"odd\" [font]", -1, 2); }},
    {"colour -1",
     [](localSxlCells& s) {
         s.cellColorSet(1, 2, 5, 6, 7, 8);
         // The value is stored directly, because cellColorSet takes -1 as a colour that is not
         // given and would not store it.
         s.cellGetOrCreate(1, 2).format->colorText = -1;
         s.cells[0].format->colorFon = -1;
     }},
    {"default cell dressed",
     [](localSxlCells& s) {
         // The (0, 0) record is the default cell, so its own text, font and alignment must come
         // back into that same record. Flags 15 set all four bits: 1, 2, 4 and 8.
         s.cellTextSet(0, 0, u"все");
         s.cellFontSet(0, 0, u"Courier", 11, 15);
         s.cellAlignmentSet(0, 0, 4, 32);
     }},
    {"far rows and columns",
     [](localSxlCells& s) {
         // 4294967295 is the largest 32-bit number, the last row and column that can be stored.
         // The next two lines put records into row 0 and column 0, whose cells otherwise show just
         // their numbers.
         s.cellTextSet(4294967295u, 4294967295u, u"last");
         s.cellTextSet(0, 9, u"header record");
         s.cellTextSet(7, 0, u"row record");
     }},
};

} // namespace

TEST(SxlJson, NewSheetWritesSixLines)
{
    // Even a sheet with nothing in it writes its default cell, so the list of cells is never empty
    // in a written file.
    localSxlCells s;
    const std::u16string expected = u"{\"type\" : \"SXL\",\n"
                                    u"\"cloumns\" : [],\n"
                                    u"\"rows\" : [],\n"
                                    u"\"cells\" : [" +
                                    defaultCellJson + u"]\n}";
    EXPECT_EQ(s.toJson(), expected);
}

TEST(SxlJson, SavedFileIsByteExact)
{
    textTest::tempFolder folder;
    localSxlCells s;
    s.cellTextSet(1, 1, u"Имя");
    // An empty family and a size of -1 are not written as such: the file gets "Sans Serif" and 8.
    // Flags 1 give fontBold alone, since flags that are not set are left out.
    s.cellFontSet(1, 1, u"", -1, 1);
    s.cellTextSet(2, 1, u"1/2");
    // Setting any colour writes all six format keys. The two colours passed as -1 come out as 0,
    // and the alignments take their defaults of 1 and 128. The cell before it has only text and so
    // writes no format keys.
    s.cellColorSet(2, 2, 255, 65280, -1, -1);
    ASSERT_TRUE(s.save(u16(folder / "t.sxl")));
    // A save that succeeds stores the name, while a failed one keeps the old name, as the last
    // test checks.
    EXPECT_EQ(s.fileName, u16(folder / "t.sxl"));
    const std::string expected =
        "{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [" + u8(defaultCellJson) +
        ",{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"Имя\",\"details\" : \"\","
        "\"fontFamily\": \"Sans Serif\",\"fontSize\":8,\"fontBold\":1}\n"
        ",{\"rowNumber\" : 2,\"colNumber\" : 1,\"text\" : \"1/2\",\"details\" : \"\"}\n"
        ",{\"rowNumber\" : 2,\"colNumber\" : 2,\"text\" : \"\",\"details\" : \"\",\"colorBorder\":0,"
        "\"colorFon\":65280,\"colorPattern\":0,\"colorText\":255,\"alignmentH\":1,\"alignmentV\":128}\n"
        "]\n}";
    EXPECT_EQ(textTest::fileBytesGet(folder / "t.sxl"), expected);
}

TEST(SxlJson, TextAndFileRoundTripsKeepTheBytes)
{
    textTest::tempFolder folder;
    for (const auto& [name, build] : roundTripSheets) {
        localSxlCells s;
        build(s);
        // The comparison is between two written texts, so whatever the reader loses or alters
        // shows up without comparing fields one by one.
        const std::u16string first = s.toJson();
        localSxlCells again;
        ASSERT_TRUE(read(again, first)) << name;
        EXPECT_EQ(again.toJson(), first) << name;

        const std::string file = folder / "r.sxl";
        ASSERT_TRUE(s.save(u16(file))) << name;
        // The bytes are kept now because the second save below overwrites the same file.
        const std::string bytes = textTest::fileBytesGet(file);
        localSxlCells loaded;
        testing::internal::CaptureStdout();
        // The message after the assertion is evaluated only on failure, and then it ends the
        // capture. When loading succeeds the next line has to end it, or the capture of the next
        // round would collide with this one.
        ASSERT_TRUE(loaded.load(u16(file))) << name << testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStdout();
        // Loading does not take over the name of the file, unlike saving.
        EXPECT_TRUE(loaded.fileName.empty()) << "loading keeps the file name";
        ASSERT_TRUE(loaded.save(u16(file)));
        EXPECT_EQ(textTest::fileBytesGet(file), bytes) << name;
    }
}

TEST(SxlJson, ReaderKeepsWhatTheWriterWrote)
{
    localSxlCells s;
    // Flags 9 are 1 for bold plus 8 for underline.
    s.cellFontSet(2, 2, u"Arial", 12, 9);
    s.cellGetOrCreate(2, 2).detailsSet(u"d");
    localSxlCells r;
    ASSERT_TRUE(read(r, s.toJson()));
    // One record is the default cell and the other is cell (2, 2). Adding the written (0, 0)
    // object as a new record would give three.
    ASSERT_EQ(r.cells.size(), 2u) << "the text's (0, 0) object updates the default cell";
    EXPECT_EQ(r.cells[1].fontDescriptionGet()->flags, 9);
    EXPECT_TRUE(r.cells[1].fontGet().bold() && r.cells[1].fontGet().underline());
    EXPECT_EQ(r.cells[1].detailsGet(), u"d");
    EXPECT_EQ(r.cells[1].fontDescriptionGet()->family, u"Arial");

    // A flag written 0 (our writer leaves such flags out) is no flag.
    ASSERT_TRUE(read(r, document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"i\",\"fontFamily\": \"Arial\","
                                 u"\"fontSize\":9,\"fontBold\": 0, \"fontItalic\": 1}\n")));
    ASSERT_EQ(r.cells.size(), 2u);
    // The bold flag written as 0 adds nothing and the italic one adds 2, so a reader that looked
    // only at whether the key is present would wrongly give 3.
    EXPECT_EQ(r.cells[1].fontDescriptionGet()->flags, 2);
    EXPECT_TRUE(r.cells[1].fontGet().italic());
    EXPECT_FALSE(r.cells[1].fontGet().bold());

    // Two (0, 0) objects and unsorted cells: one default cell, order restored, later over earlier.
    const std::u16string text =
        document(u"{\"rowNumber\" : 0,\"colNumber\" : 0,\"text\" : \"a\",\"colorFon\":1}\n"
                 u",{\"rowNumber\" : 5,\"colNumber\" : 2,\"text\" : \"first\",\"colorText\":3}\n"
                 u",{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"one\"}\n"
                 u",{\"rowNumber\" : 0,\"colNumber\" : 0,\"text\" : \"b\"}\n"
                 u",{\"rowNumber\" : 5,\"colNumber\" : 2,\"text\" : \"second\",\"colorFon\":4}\n"
                 u",7\n");
    // Objects with the same position are merged key by key. The default cell takes the text "b"
    // from its second object but keeps colorFon 1 from the first. Cell (5, 2) ends with the text
    // "second", colorText 3 from the first object and colorFon 4 from the second. The bare 7 is
    // not an object and is passed over, which leaves three records.
    ASSERT_TRUE(read(r, text));
    ASSERT_EQ(r.cells.size(), 3u);
    EXPECT_EQ(r.cells[0].text, "b");
    EXPECT_EQ(r.cells[0].format->colorFon, 1);
    EXPECT_EQ(r.cells[1].text, "one");
    EXPECT_EQ(r.cells[2].text, "second");
    EXPECT_EQ(r.cells[2].format->colorText, 3);
    EXPECT_EQ(r.cells[2].format->colorFon, 4);
    // Neither object gave an alignment, so a format created by colours alone starts from the
    // defaults.
    EXPECT_EQ(r.cells[2].format->alignmentV, 128);
}

// Texts in the writer's form and near it read the same straight as through the parse tree:
// the same result, the same lines printed, the same sheet after.
TEST(SxlJson, DirectReadingAgreesWithTheParseTree)
{
    std::vector<std::u16string> texts;
    // The writer's own output comes first, since that is the form the direct reader is made for;
    // the texts after it move step by step away from it.
    for (const auto& [name, build] : roundTripSheets) {
        localSxlCells s;
        build(s);
        texts.push_back(s.toJson());
    }
    const std::u16string cell = u"{\"rowNumber\" : 1,\"colNumber\" : 2";
    // Each piece continues the open object above and closes it itself. The last one does not: its
    // string is never ended, so the rest of the document falls inside it. The numbers cover
    // leading zeros, fractions, exponents, a blank after the minus, and values at and beyond the
    // limits of a 32-bit field.
    for (const char16_t* inner : {
             u",\"text\" : \"\\u0041\\uD83D\\uDE00\\u00e9\"}", // \\u escapes, a pair among them
             u",\"text\" : \"raw \U0001F600 \u0436 \r\n end\"}",
             u",\"text\" : \"\\q\\\"}",             // a backslash that escapes nothing
             u",\"text\" : \"a\",\"text\" : \"b\"}",     // the same key twice
             u",\"text\" : 5,\"details\" : true}",   // no string
             u",\"width\" : 5,\"height\" : [1]}",    // keys the reader skips
             u",\"colorFon\":007,\"colorText\":-0}", u",\"colorFon\":1.5}", u",\"colorFon\":1e3}",
             u",\"colorFon\":- 4}", u",\"colorFon\":123456789012345}", u",\"colorFon\":1234567890123456}",
             u",\"colorFon\":-2147483648,\"alignmentH\":2147483647}",
             u",\"fontBold\":2,\"fontItalic\":-1,\"fontStrikeout\":0,\"fontUnderline\":999999999999}",
             u",\"fontFamily\": \"Mono\",\"fontSize\":0}", u",\"fontSize\":-3}",
             u" , \"text\"\t:\f\"blanks\" \r\n}",
             u",\"text\" : \"open",
         })
        texts.push_back(document(cell + inner + u"\n"));
    // These vary the list itself: objects without a position, cells out of order or repeated, a
    // missing or extra comma, and row numbers at 4294967295 and one above it. Key names in another
    // letter case are tried too.
    for (const char16_t* cells : {
             u"{}", u"{},{}", u"{\"rowNumber\" : 2},{\"rowNumber\" : 1}", u"{\"rowNumber\" : 1},7",
             u"{\"rowNumber\" : 1},{\"rowNumber\" : 1,\"colNumber\" : 0,\"text\" : \"later\"}", u"{\"rowNumber\" : 3}{}",
             u"{\"rowNumber\" : 3},", u"{\"rowNumber\" : 4294967295,\"colNumber\" : 4294967295}",
             u"{\"rowNumber\" : 4294967296}", u"{\"rowNumber\" : -1}", u"{\"Rownumber\" : 1}",
         })
        texts.push_back(document(cells));
    // These vary the outer object: the order of its keys, repeated and unknown ones, an escape
    // inside the type, an object in place of the list, and text after the end.
    for (const char16_t* whole : {
             u"{\"cells\" : [{\"rowNumber\" : 1}], \"type\" : \"SXL\"} trailing",
             u"{\"type\" : \"SXL\", \"cloumns\" : [1], \"cells\" : []}",
             u"{\"type\" : \"SXL\", \"type\" : \"SXL\", \"cells\" : []}",
             u"{\"type\" : \"SXL\", \"cells\" : [], \"other\" : 1}",
             u"{\"type\" : \"S\\u0058L\", \"cells\" : []}",
             u"{\"type\" : \"SXL\", \"cells\" : {\"a\" : {\"rowNumber\" : 2}}}",
             u"{\"type\" : \"SXL\", \"cells\" : [],}",
             u"{\"type\" : \"SXL\"}",
             u"{}",
         })
        texts.push_back(whole);
    // Nothing here says whether a text should be accepted, only that both ways agree. What has to
    // be refused is fixed in a later test.
    for (const std::u16string& text : texts)
        EXPECT_EQ(readOutcomeOf(text, true), readOutcomeOf(text, false)) << u8(text).substr(0, 200);
}

// Files read straight from their bytes as through the text: a byte-order mark, CR LF line
// ends, raw line breaks and ill-formed UTF-8 in strings, a truncated file.
TEST(SxlJson, DirectLoadingAgreesWithTheParseTree)
{
    textTest::tempFolder folder;
    localSxlCells s;
    s.cellTextSet(1, 1, u"Имя \U0001F600");
    s.cellFontSet(1, 1, u"Serif", 9, 3);
    s.cellColorSet(2, 1, 1, 2, -1, -1);
    s.cellGetOrCreate(2, 1).detailsSet(u"заметка");
    const std::string written = u8(s.toJson());
    // Changes only the line breaks between the parts of the file. None of the cell texts contains
    // one, so the sheet that is read must stay the same.
    std::string crlf;
    for (char c : written) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string cellText = "{\"type\" : \"SXL\", \"cells\" : [{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"";
    for (const std::string& bytes : {
             written, "\xEF\xBB\xBF" + written, crlf, written + "\n", written.substr(0, written.size() / 2),
             cellText + "a\r\nb\rc\"}]}", cellText + "bad \xFF\xC0\x80 \xED\xA0\x80 end\"}]}",
             cellText + "cut \xD0\"}]}", cellText + "\xF4\x90\x80\x80 \xF0\x9F\x98\x80\"}]}",
         }) {
        // The same file is rewritten for each case, then loaded twice from identical bytes.
        textTest::fileBytesPut(folder / "t.sxl", bytes);
        const auto loaded = [&](bool direct) {
            localSxlCells::directReading = direct;
            localSxlCells r;
            // As with the texts, an old cell shows whether a refused load left the sheet alone.
            r.cellTextSet(9, 9, u"before");
            testing::internal::CaptureStdout();
            const bool ok = r.load(u16(folder / "t.sxl"));
            localSxlCells::directReading = true;
            // The braces evaluate their parts from left to right, so the capture is ended before
            // the sheet's text is made.
            return readOutcome{ok, testing::internal::GetCapturedStdout(), r.toJson()};
        };
        const readOutcome direct = loaded(true);
        EXPECT_EQ(direct, loaded(false)) << bytes.substr(0, 200);
        // Agreement alone would also hold if both ways failed alike. For these two forms the
        // result must therefore equal the sheet that was written.
        if (bytes == written || bytes == crlf) {
            EXPECT_EQ(direct.sheet, s.toJson());
        }
    }
}

// Loading a file of many cells takes memory in proportion to the file: the process grows by
// less than five times the file's size (the parse tree took over ten), and saving it again
// raises the peak by less than the file's size (the text is made once, in UTF-8); peaks
// read by getrusage in a child process.
TEST(SxlJson, LoadingABigFileStaysProportionate)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the proportion";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's own memory hides the proportion";
#endif
#endif
    textTest::tempFolder folder;
    const std::string file = folder / "big.sxl";
    const unsigned count = 200000;
    {
        std::ofstream out(file, std::ios::binary);
        out << "{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [" << u8(defaultCellJson);
        // Ten cells go into each row, already in order: the last, number 199999, lands in row
        // 20000 and column 10, which the child looks up. One cell in ten, the one in column 4,
        // carries format keys. The spacing follows the writer exactly, because the file saved
        // again must have the same size.
        for (unsigned i = 0; i < count; ++i)
            out << ",{\"rowNumber\" : " << i / 10 + 1 << ",\"colNumber\" : " << i % 10 + 1 << ",\"text\" : \"item "
                << i << "\",\"details\" : \"\"" << (i % 10 == 3 ? ",\"colorBorder\":0,\"colorFon\":1,\"colorPattern\":0,"
                                                               "\"colorText\":2,\"alignmentH\":1,\"alignmentV\":128"
                                                             : "")
                << "}\n";
        out << "]\n}";
    }
    struct stat st = {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The limit follows the real size of the file, so changing the number of cells needs no new
    // figure here.
    const long long bound = 5LL * st.st_size;
    // This has to run in a fresh process: the peak of memory never goes down, so whatever earlier
    // tests had used would hide the growth.
    const auto child = [&] {
        const auto peak = [] {
            rusage usage;
            getrusage(RUSAGE_SELF, &usage);
            // Linux reports this peak in kilobytes, hence the factor of 1024.
            return usage.ru_maxrss * 1024LL;
        };
        std::ifstream statm("/proc/self/statm");
        long long size = 0, resident = 0;
        // The second number in statm is the resident size in pages, so it is multiplied by the
        // page size to compare with the peak in bytes.
        statm >> size >> resident;
        const long long before = resident * sysconf(_SC_PAGESIZE);
        localSxlCells s;
        // The contents are checked as well, so that a load which gave up early cannot pass by
        // using little memory. The count has one more for the default cell.
        const bool ok = s.load(u16(file)) && s.cells.size() == count + 1 && s.cellGet(20000, 10).text == "item 199999";
        const long long loaded = peak();
        const bool saved = s.save(u16(file + ".again"));
        // The saving figure is only what goes beyond the peak already reached while loading; if
        // saving stays under that peak, it is 0.
        const long long grown = loaded - before, savingGrown = peak() - loaded;
        struct stat again = {};
        // Written to standard error, which the exit check below matches against an empty pattern,
        // so the wording can change freely.
        std::cerr << "grown by " << grown / (1024 * 1024) << " MB loading and " << savingGrown / (1024 * 1024)
                  << " MB more saving, for " << st.st_size / (1024 * 1024) << " MB";
        // The process can hand back only a number, so all conditions are folded into 0 for success
        // and 1 for failure.
        return ok && saved && stat((file + ".again").c_str(), &again) == 0 && again.st_size == st.st_size &&
                       grown < bound && savingGrown < st.st_size ? 0 : 1;
    };
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child starts the test program again instead of continuing from a copy of
    // the parent, so it does not inherit the parent's memory. It runs this test from the top,
    // writing its file before it measures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(child()), testing::ExitedWithCode(0), "");
    // The style is a global flag and is put back for the death tests that follow.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(SxlJson, TextsThatAreNoTableDocumentChangeNothing)
{
    // Two thousand open brackets, none of them closed: the reader must return false however deep
    // the nesting goes.
    const std::u16string deep = u"{\"type\":\"SXL\",\"cells\":[" + std::u16string(2000, u'[') + u"]}";
    // Several cases lie one step past a limit: row 4294967296, colour 2147483648 and font size
    // -2147483649. Others have a missing or wrong type, no list of cells, or a list where a text
    // belongs. An error inside one cell refuses the whole document.
    const std::u16string cases[] = {
        u"",
        u"not json",
        u"[1, 2]",
        u"{\"type\" : \"SXL\"}",
        u"{\"cells\" : []}",
        u"{\"type\" : \"XLS\", \"cells\" : []}",
        u"{\"type\" : 1, \"cells\" : []}",
        u"{\"type\" : \"SXL\", \"cells\" : 5}",
        document(u"{\"rowNumber\" : -1,\"colNumber\" : 1}"),
        document(u"{\"rowNumber\" : 4294967296,\"colNumber\" : 1}"),
        document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"colorFon\":2147483648}"),
        document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"fontSize\":-2147483649}"),
        document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"open}"),
        document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"details\" : {\"x\" : 1}}"), // a list for a text
        document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : [1]}"),
        document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"fontFamily\" : {}}"),
        deep,
    };
    for (const std::u16string& text : cases) {
        localSxlCells s;
        s.cellTextSet(3, 3, u"kept");
        s.columnWidthSet(2, 50);
        // The text before and after must be equal, so a document that fails halfway may not leave
        // its first cells behind or clear the old ones.
        const std::u16string before = s.toJson();
        std::string printed;
        EXPECT_FALSE(read(s, text, &printed)) << u8(text).substr(0, 80);
        EXPECT_EQ(s.toJson(), before) << u8(text).substr(0, 80);
        EXPECT_EQ(s.columnWidthGet(2), 50);
        // A refusal is also reported on standard output, so a script that ignores the result still
        // leaves a trace.
        EXPECT_NE(printed.find("fromJson file: ../lib/localSxl"), std::string::npos) << printed;
    }
    // The smallest document: clears and succeeds; column records go as with clearing.
    localSxlCells s;
    s.cellTextSet(3, 3, u"gone");
    s.columnWidthSet(2, 50);
    EXPECT_TRUE(read(s, u"{\"type\":\"SXL\",\"cells\":[]}"));
    EXPECT_EQ(s.toJson(), document(defaultCellJson));
    // 85 is the default width. A document that is read replaces the column records too, even
    // though its text says nothing about them.
    EXPECT_EQ(s.columnWidthGet(2), 85);
    // Numbers at the edges of their fields are read.
    EXPECT_TRUE(read(s, document(u"{\"rowNumber\" : 4294967295,\"colNumber\" : 0.9,\"colorFon\":-2147483648,"
                                 u"\"fontSize\":2147483647}")));
    EXPECT_EQ(s.cells[1].row, 4294967295u);
    EXPECT_EQ(s.cells[1].column, 0u);
}

TEST(SxlJson, ValueListHoldsTheCells)
{
    localSxlCells s;
    s.cellTextSet(1, 2, u"x");
    s.cellGetOrCreate(1, 2).detailsSet(u"d");
    // The caller owns the returned list, so the test keeps it in a smart pointer; the inner lists
    // are reached through it and must not outlive it.
    std::unique_ptr<localValueList> list(s.toValueList());
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(list->valueGetByPresentationAsPointer(u"type")->wStr, u"SXL");
    EXPECT_EQ(list->valueGetByPresentationAsPointer(u"columns")->valueListGet()->size(), 0u);
    EXPECT_EQ(list->valueGetByPresentationAsPointer(u"rows")->valueListGet()->size(), 0u);
    localValueList* cells = list->valueGetByPresentationAsPointer(u"cells")->valueListGet();
    ASSERT_EQ(cells->size(), 2u);
    // Positions in the list count from 1 but the numbers in the names from 0, so the second cell
    // is called "cell [1]".
    EXPECT_EQ(cells->valueGetPresentation(2), u"cell [1]");
    // The first cell is the default one. Having a format, it lists all twelve keys, with height
    // and width among them, which the file text does not write.
    localValueList* first = cells->valueGetAsPointer(1)->valueListGet();
    std::u16string keys;
    for (const auto& e : first->elements) keys += e.presentation() + u" ";
    EXPECT_EQ(keys, u"rowNumber colNumber text details colorBorder colorFon colorPattern colorText alignmentH "
                    u"alignmentV height width ");
    EXPECT_EQ(first->valueGetByPresentationAsPointer(u"width")->num, 85);
    localValueList* second = cells->valueGetAsPointer(2)->valueListGet();
    EXPECT_EQ(second->size(), 4u) << "no format, no format keys";
    EXPECT_EQ(second->valueGetByPresentationAsPointer(u"colNumber")->num, 2);
    EXPECT_EQ(second->valueGetByPresentationAsPointer(u"details")->wStr, u"d");
}

TEST(SxlJson, FilesThatCannotBeReadOrWritten)
{
    textTest::tempFolder folder;
    const std::string fifo = folder / "pipe";
    // Opening a pipe that nobody writes to would normally block, so a load that did not refuse it
    // would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    textTest::fileBytesPut(folder / "bad.sxl", "{\"type\" : \"other\", \"cells\" : []}");
    const struct {
        std::string name;
        std::string line; // what the trace line starts with
    } cases[] = {
        {folder / "missing.sxl", u8(localString::returnStateAsString(localReturnStateFileNotFound))},
        {folder.path, u8(localString::returnStateAsString(localReturnStateFileNotFound))},
        {fifo, u8(localString::returnStateAsString(localReturnStateFileNotFound))},
        {"/dev/zero", u8(localString::returnStateAsString(localReturnStateFileNotFound))},
        {folder / "bad.sxl", "Парсинг ERROR!"},
    };
    for (const auto& c : cases) {
        localSxlCells s;
        s.cellTextSet(1, 1, u"kept");
        const std::u16string before = s.toJson();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(s.load(u16(c.name))) << c.name;
        const std::string printed = testing::internal::GetCapturedStdout();
        // Searching backwards from position 0 can match only at the very start, so this checks how
        // the line begins.
        EXPECT_EQ(printed.rfind(c.line, 0), 0u) << c.name << "\n" << printed;
        EXPECT_NE(printed.find(" func: load file: ../lib/localSxl"), std::string::npos) << printed;
        EXPECT_EQ(s.toJson(), before) << c.name;
    }

    // It has to exist before the failing saves, because it takes the place of the user for the
    // boxes they show.
    testDialogRecorder recorder; // the failed write's critical box
    localSxlCells s;
    s.fileName = u"before";
    // This device can be opened but every write to it fails for lack of space, so the error
    // appears only once data is written. The next path fails earlier, because its folder does not
    // exist.
    EXPECT_FALSE(s.save(u"/dev/full"));
    EXPECT_FALSE(s.save(u16(folder / "no/such/folder/x.sxl")));
    EXPECT_EQ(s.fileName, u"before");
    // Each failed save shows exactly one box.
    EXPECT_EQ(recorder.shown.size(), 2u);
}
