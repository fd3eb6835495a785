// Tests of the table-document file without widgets: golden texts, round trips of text and
// files, what the reader mends (the default cell, order, details), texts that are no table
// document, TOVALUELIST, and files that cannot be read or written.
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "base/localString.h"
#include "support/dialogRecorder.h"
#include "support/test_stringSupport.h"
#include "tableDocument/localSxlCells.h"
#include "values/localValueList.h"

namespace {

const std::u16string defaultCellJson = u"{\"rowNumber\" : 0,\"colNumber\" : 0,\"text\" : \"\",\"details\" : \"\","
                                       u"\"colorBorder\":0,\"colorFon\":16777215,\"colorPattern\":0,\"colorText\":0,"
                                       u"\"alignmentH\":1,\"alignmentV\":128}\n";

std::u16string document(const std::u16string& cells)
{
    return u"{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [" + cells + u"]\n}";
}

// fromJson with its standard output kept.
bool read(localSxlCells& s, const std::u16string& json, std::string* printed = nullptr)
{
    testing::internal::CaptureStdout();
    const bool ok = s.fromJson(json);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return ok;
}

// Sheets whose text must survive a round trip.
const std::vector<std::pair<const char*, std::function<void(localSxlCells&)>>> roundTripSheets = {
    {"new", [](localSxlCells&) {}},
    {"escapes",
     [](localSxlCells& s) {
         s.cellTextSet(1, 1, u"q\"b\\s/a'[x]{y}\t\n\r\f\b end");
         s.cells[s.cellGetOrCreate(1, 1)].details = u"d\"[{}]\\";
     }},
    {"details", [](localSxlCells& s) { s.cells[s.cellGetOrCreate(3, 4)].details = u"заметка"; }},
    {"flags 9", [](localSxlCells& s) { s.cellFontSet(2, 2, u"Arial", 12, 9); }},
    {"family with a quote", [](localSxlCells& s) { s.cellFontSet(2, 2, u"My \"odd\" [font]", -1, 2); }},
    {"colour -1",
     [](localSxlCells& s) {
         s.cellColorSet(1, 2, 5, 6, 7, 8);
         s.cells[s.cellGetOrCreate(1, 2)].format->colorText = -1;
         s.cells[0].format->colorFon = -1;
     }},
    {"default cell dressed",
     [](localSxlCells& s) {
         s.cellTextSet(0, 0, u"все");
         s.cellFontSet(0, 0, u"Courier", 11, 15);
         s.cellAlignmentSet(0, 0, 4, 32);
     }},
    {"far rows and columns",
     [](localSxlCells& s) {
         s.cellTextSet(4294967295u, 4294967295u, u"last");
         s.cellTextSet(0, 9, u"header record");
         s.cellTextSet(7, 0, u"row record");
     }},
};

} // namespace

TEST(SxlJson, NewSheetWritesSixLines)
{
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
    s.cellFontSet(1, 1, u"", -1, 1);
    s.cellTextSet(2, 1, u"1/2");
    s.cellColorSet(2, 2, 255, 65280, -1, -1);
    ASSERT_TRUE(s.save(u16(folder / "t.sxl")));
    EXPECT_EQ(s.fileName, u16(folder / "t.sxl"));
    const std::string expected =
        "{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [" + u8(defaultCellJson) +
        ",{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"Имя\",\"details\" : \"\","
        "\"fontFamily\": \"Sans Serif\",\"fontSize\":8,\"fontBold\":1}\n"
        ",{\"rowNumber\" : 2,\"colNumber\" : 1,\"text\" : \"1\\/2\",\"details\" : \"\"}\n"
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
        const std::u16string first = s.toJson();
        localSxlCells again;
        ASSERT_TRUE(read(again, first)) << name;
        EXPECT_EQ(again.toJson(), first) << name;

        const std::string file = folder / "r.sxl";
        ASSERT_TRUE(s.save(u16(file))) << name;
        const std::string bytes = textTest::fileBytesGet(file);
        localSxlCells loaded;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(loaded.load(u16(file))) << name << testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded.fileName.empty()) << "loading keeps the file name";
        ASSERT_TRUE(loaded.save(u16(file)));
        EXPECT_EQ(textTest::fileBytesGet(file), bytes) << name;
    }
}

TEST(SxlJson, ReaderKeepsWhatTheWriterWrote)
{
    localSxlCells s;
    s.cellFontSet(2, 2, u"Arial", 12, 9);
    s.cells[s.cellGetOrCreate(2, 2)].details = u"d";
    localSxlCells r;
    ASSERT_TRUE(read(r, s.toJson()));
    ASSERT_EQ(r.cells.size(), 2u) << "the text's (0, 0) object updates the default cell";
    EXPECT_EQ(r.cells[1].fontDescription->flags, 9);
    EXPECT_TRUE(r.cells[1].font.bold() && r.cells[1].font.underline());
    EXPECT_EQ(r.cells[1].details, u"d");
    EXPECT_EQ(r.cells[1].fontDescription->family, u"Arial");

    // A flag written 0 (our writer leaves such flags out) is no flag.
    ASSERT_TRUE(read(r, document(u"{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"i\",\"fontFamily\": \"Arial\","
                                 u"\"fontSize\":9,\"fontBold\": 0, \"fontItalic\": 1}\n")));
    ASSERT_EQ(r.cells.size(), 2u);
    EXPECT_EQ(r.cells[1].fontDescription->flags, 2);
    EXPECT_TRUE(r.cells[1].font.italic());
    EXPECT_FALSE(r.cells[1].font.bold());

    // Two (0, 0) objects and unsorted cells: one default cell, order restored, later over earlier.
    const std::u16string text =
        document(u"{\"rowNumber\" : 0,\"colNumber\" : 0,\"text\" : \"a\",\"colorFon\":1}\n"
                 u",{\"rowNumber\" : 5,\"colNumber\" : 2,\"text\" : \"first\",\"colorText\":3}\n"
                 u",{\"rowNumber\" : 1,\"colNumber\" : 1,\"text\" : \"one\"}\n"
                 u",{\"rowNumber\" : 0,\"colNumber\" : 0,\"text\" : \"b\"}\n"
                 u",{\"rowNumber\" : 5,\"colNumber\" : 2,\"text\" : \"second\",\"colorFon\":4}\n"
                 u",7\n");
    ASSERT_TRUE(read(r, text));
    ASSERT_EQ(r.cells.size(), 3u);
    EXPECT_EQ(r.cells[0].text, "b");
    EXPECT_EQ(r.cells[0].format->colorFon, 1);
    EXPECT_EQ(r.cells[1].text, "one");
    EXPECT_EQ(r.cells[2].text, "second");
    EXPECT_EQ(r.cells[2].format->colorText, 3);
    EXPECT_EQ(r.cells[2].format->colorFon, 4);
    EXPECT_EQ(r.cells[2].format->alignmentV, 128);
}

TEST(SxlJson, TextsThatAreNoTableDocumentChangeNothing)
{
    const std::u16string deep = u"{\"type\":\"SXL\",\"cells\":[" + std::u16string(2000, u'[') + u"]}";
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
        deep,
    };
    for (const std::u16string& text : cases) {
        localSxlCells s;
        s.cellTextSet(3, 3, u"kept");
        s.columnWidthSet(2, 50);
        const std::u16string before = s.toJson();
        std::string printed;
        EXPECT_FALSE(read(s, text, &printed)) << u8(text).substr(0, 80);
        EXPECT_EQ(s.toJson(), before) << u8(text).substr(0, 80);
        EXPECT_EQ(s.columnWidthGet(2), 50);
        EXPECT_NE(printed.find("fromJson file: ../lib/localSxl"), std::string::npos) << printed;
    }
    // The smallest document: clears and succeeds; column records go as with clearing.
    localSxlCells s;
    s.cellTextSet(3, 3, u"gone");
    s.columnWidthSet(2, 50);
    EXPECT_TRUE(read(s, u"{\"type\":\"SXL\",\"cells\":[]}"));
    EXPECT_EQ(s.toJson(), document(defaultCellJson));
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
    s.cells[s.cellGetOrCreate(1, 2)].details = u"d";
    std::unique_ptr<localValueList> list(s.toValueList());
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(list->valueGetByPresentationAsPointer(u"type")->wStr, u"SXL");
    EXPECT_EQ(list->valueGetByPresentationAsPointer(u"columns")->valueListGet()->size(), 0u);
    EXPECT_EQ(list->valueGetByPresentationAsPointer(u"rows")->valueListGet()->size(), 0u);
    localValueList* cells = list->valueGetByPresentationAsPointer(u"cells")->valueListGet();
    ASSERT_EQ(cells->size(), 2u);
    EXPECT_EQ(cells->valueGetPresentation(2), u"cell [1]");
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
        EXPECT_EQ(printed.rfind(c.line, 0), 0u) << c.name << "\n" << printed;
        EXPECT_NE(printed.find(" func: load file: ../lib/localSxl"), std::string::npos) << printed;
        EXPECT_EQ(s.toJson(), before) << c.name;
    }

    testDialogRecorder recorder; // the failed write's critical box
    localSxlCells s;
    s.fileName = u"before";
    EXPECT_FALSE(s.save(u"/dev/full"));
    EXPECT_FALSE(s.save(u16(folder / "no/such/folder/x.sxl")));
    EXPECT_EQ(s.fileName, u"before");
    EXPECT_EQ(recorder.shown.size(), 2u);
}
