// Tests of the UTF-8 codec and of code pages 1251 and 866, checked against iconv.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/localString.h"
#include "support/test_stringSupport.h"

using textTest::commandRun;
using textTest::hexOf;

namespace {

// Takes int because a braced list of char would reject constants such as 0xD0 as narrowing where
// char is signed. Each value is appended as one char, so a zero byte stays in the string instead
// of ending it.
std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values) s += static_cast<char>(v);
    return s;
}

// Joins two bytes into a unit, low byte first: 01 04 gives 0x0401, the letter Ё. An odd byte at
// the end is ignored, and empty input, such as the output of a command that wrote nothing, gives
// an empty text.
std::u16string unitsFromUtf16le(const std::string& bytes)
{
    std::u16string units;
    for (size_t k = 0; k + 1 < bytes.size(); k += 2)
        units +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) | static_cast<unsigned char>(bytes[k + 1]) << 8);
    return units;
}

// The byte order is written out by hand, so it matches the UTF-16LE named in the iconv commands on
// any host and carries no byte order mark.
std::string utf16leOf(const std::u16string& units)
{
    std::string bytes;
    for (const char16_t c : units) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Every unit of the Basic Multilingual Plane except the surrogates, one a line.
std::u16string bmpLines()
{
    std::u16string lines;
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop. Zero is left out, and so is the line feed, because it is the separator. Each kept unit
    // therefore stands at an even index, which everyCharacterAgreesWithIconv relies on.
    for (unsigned c = 1; c <= 0xFFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == u'\n') continue;
        lines += static_cast<char16_t>(c);
        lines += u'\n';
    }
    return lines;
}

struct codePage {
    const char* iconvName;
    std::string (*encode)(std::u16string);
    std::string (*encodeOne)(char16_t);
    std::u16string (*decode)(const std::string&);
};

// A page added here goes through both iconv comparisons below; the 0x98 exceptions there are
// chosen by the name "CP1251".
const codePage codePages[] = {
    {"CP1251", localString::wstringToStdStringCp1251, localString::wcharToCp1251StdString,
     localString::stdStringCp1251ToStdWstring},
    {"CP866", localString::wstringToStdStringCp866, localString::wcharToCp866StdString,
     localString::stdStringCp866ToStdWstring},
};

} // namespace

TEST(localStringCodePages, utf8EncodeTable)
{
    struct row {
        std::u16string in;
        std::string out;
    };
    // Valid pairs become one four-byte sequence, and a surrogate without its partner becomes EF BF
    // BD. In D83D D83D DE00 the first unit is followed by another high surrogate, so it is
    // replaced alone and the next two still join as U+1F600. The explicit length 3 keeps the text
    // after the embedded zero.
    const row rows[] = {
        {u"", ""},
        {u"Az~", "Az~"},
        {u"Ёё", bytesOf({0xD0, 0x81, 0xD1, 0x91})},
        {u"Ая", bytesOf({0xD0, 0x90, 0xD1, 0x8F})},
        {u"\u00E9", bytesOf({0xC3, 0xA9})},
        {u"\u20AC", bytesOf({0xE2, 0x82, 0xAC})},
        {u"\U0001F600", bytesOf({0xF0, 0x9F, 0x98, 0x80})},
        {u"\xD800", bytesOf({0xEF, 0xBF, 0xBD})},       // lone high surrogate
        {u"\xDC00x", bytesOf({0xEF, 0xBF, 0xBD, 'x'})}, // lone low surrogate
        {u"\xD83D\xD83D\xDE00", bytesOf({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80})},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const row& r : rows) EXPECT_EQ(hexOf(localString::wstringToStdStringMultibyte(r.in)), hexOf(r.out));

    const std::pair<char16_t, std::string> single[] = {
        {u'A', "A"},
        {u'Ё', bytesOf({0xD0, 0x81})},
        {u'\u00E9', bytesOf({0xC3, 0xA9})},
        {u'\u20AC', bytesOf({0xE2, 0x82, 0xAC})},
        {u'\xD800', bytesOf({0xEF, 0xBF, 0xBD})},
    };
    for (const auto& [unit, bytes] : single)
        EXPECT_EQ(hexOf(localString::wcharToStdStringMultibyte(unit)), hexOf(bytes));
}

TEST(localStringCodePages, utf8DecodeTable)
{
    const char16_t r = 0xFFFD;
    struct row {
        std::string in;
        std::u16string out;
    };
    // The number of replacements matters: a truncated but valid start, E2 82, gives one, while
    // bytes that cannot begin or continue a sequence give one each. ED may not be followed by A0,
    // so ED A0 80 gives three. A byte that breaks a sequence is read again, which is why D0 41
    // still yields the A.
    const row rows[] = {
        {"", u""},
        {bytesOf({0xD0, 0x81, 0xD1, 0x91}), u"Ёё"},
        {bytesOf({0xD0, 0x90, 0xD1, 0x8F}), u"Ая"},
        {bytesOf({0xE2, 0x82, 0xAC}), u"\u20AC"},
        {bytesOf({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {bytesOf({0xE9}), std::u16string(1, r)},
        {bytesOf({0xD0, 0x41}), std::u16string{r, u'A'}},
        {bytesOf({0xD1, 0xC0}), std::u16string{r, r}},
        {bytesOf({0xE2, 0x82}), std::u16string{r}}, // truncated: one replacement
        {bytesOf({0xE2, 0x82, 'x'}), std::u16string{r, u'x'}},
        {bytesOf({0xED, 0xA0, 0x80}), std::u16string{r, r, r}},          // an encoded surrogate
        {bytesOf({0xC0, 0xAF}), std::u16string{r, r}},                   // overlong
        {bytesOf({0xF4, 0x90, 0x80, 0x80}), std::u16string{r, r, r, r}}, // beyond U+10FFFF
        {bytesOf({0xD0}), std::u16string{r}},                            // a lead byte that ends the text
        {bytesOf({0xEF, 0xBB, 0xBF}), u"\uFEFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const row& x : rows)
        EXPECT_EQ(hexOf(localString::stdStringMultibyteToStdWstring(x.in)), hexOf(x.out)) << hexOf(x.in);
}

// The whole Basic Multilingual Plane and a few astral characters, both ways.
TEST(localStringCodePages, utf8AgreesWithIconv)
{
    // U+10000 and U+10FFFF are the first and last characters that need a surrogate pair.
    const std::u16string text = bmpLines() + u"\U0001F600\U0010FFFF\U00010000";
    int status = -1;
    const std::string expected = commandRun("iconv -f UTF-16LE -t UTF-8", utf16leOf(text), &status);
    ASSERT_EQ(status, 0);
    const std::string ours = localString::wstringToStdStringMultibyte(text);
    // Compared inside EXPECT_TRUE so that a mismatch does not print texts of more than sixty
    // thousand lines.
    EXPECT_TRUE(ours == expected);
    EXPECT_TRUE(localString::stdStringMultibyteToStdWstring(expected) == text);
}

// Every byte 0x80-0xFF of each page read as iconv reads it, and written back to
// the same byte; 0x98, which iconv leaves undefined in 1251, is U+0098.
TEST(localStringCodePages, everyByteAgreesWithIconv)
{
    for (const codePage& page : codePages) {
        SCOPED_TRACE(page.iconvName);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string byte(1, static_cast<char>(b));
            int status = -1;
            const std::u16string iconvUnits =
                unitsFromUtf16le(commandRun(std::string("iconv -f ") + page.iconvName + " -t UTF-16LE", byte, &status));
            const bool undefined1251 = b == 0x98 && std::string(page.iconvName) == "CP1251";
            // The exception is itself checked: if iconv starts to accept 0x98, this fails and
            // shows that the special case is no longer needed.
            if (undefined1251)
                EXPECT_NE(status, 0) << "iconv defines 0x98 in CP1251";
            else
                ASSERT_EQ(status, 0) << b;
            const std::u16string expected = undefined1251 ? std::u16string(1, char16_t(0x98)) : iconvUnits;
            const std::u16string ours = page.decode(byte);
            EXPECT_EQ(hexOf(ours), hexOf(expected)) << "byte " << b;
            EXPECT_EQ(hexOf(page.encode(ours)), hexOf(byte)) << "byte " << b;
            EXPECT_EQ(hexOf(page.encodeOne(ours[0])), hexOf(byte)) << "byte " << b;
        }
        // The lower half must map to itself in both pages, so iconv is not asked. This loop also
        // covers byte 0, which bmpLines leaves out.
        for (int b = 0; b < 0x80; ++b) {
            const std::string byte(1, static_cast<char>(b));
            EXPECT_EQ(page.decode(byte), std::u16string(1, static_cast<char16_t>(b)));
            EXPECT_EQ(page.encode(std::u16string(1, static_cast<char16_t>(b))), byte);
        }
    }
}

// Every unit of the Basic Multilingual Plane written as iconv writes it; a
// character the page lacks (iconv drops it with -c) becomes '?'.
TEST(localStringCodePages, everyCharacterAgreesWithIconv)
{
    const std::u16string lines = bmpLines();
    for (const codePage& page : codePages) {
        SCOPED_TRACE(page.iconvName);
        const std::string expected =
            commandRun(std::string("iconv -c -f UTF-16LE -t ") + page.iconvName, utf16leOf(lines));
        const std::string ours = page.encode(lines);
        // The walk below needs one line per unit on both sides. With a line missing, find would
        // return npos and the start of the next line would wrap to 0, so the test stops here
        // instead.
        ASSERT_EQ(std::count(ours.begin(), ours.end(), '\n'), std::count(expected.begin(), expected.end(), '\n'));
        size_t e = 0, o = 0, mismatches = 0;
        for (size_t k = 0; k < lines.size(); k += 2) {
            const char16_t unit = lines[k];
            const size_t eEnd = expected.find('\n', e);
            std::string want = expected.substr(e, eEnd - e);
            e = eEnd + 1;
            // For U+00E9 iconv leaves an empty line, while encode is expected to write '?'.
            if (want.empty()) want = "?";
            if (unit == 0x98 && std::string(page.iconvName) == "CP1251") want = "\x98";
            const std::string got = ours.substr(o, 1);
            // Steps over one encoded byte and its line feed, since each unit here must give
            // exactly one byte.
            o += 2;
            // Only the first ten mismatches are reported one by one, but all are counted for the
            // check after the loop.
            if (got != want && ++mismatches <= 10) ADD_FAILURE() << "unit " << std::hex << unsigned(unit);
            EXPECT_EQ(page.encodeOne(unit), got);
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(localStringCodePages, russianLettersAndOthersAsBytes)
{
    struct row {
        std::u16string in;
        std::string cp1251, cp866;
    };
    // U+1F600 is two units yet gives a single '?', so replacement goes by character. The euro sign
    // exists only in 1251, as 0x88.
    const row rows[] = {
        {u"", "", ""},
        {u"Ёё", bytesOf({0xA8, 0xB8}), bytesOf({0xF0, 0xF1})},
        {u"Ая", bytesOf({0xC0, 0xFF}), bytesOf({0x80, 0xEF})},
        {u"\u00E9", "?", "?"},
        {u"\u20AC", bytesOf({0x88}), "?"},
        {u"\U0001F600x", "?x", "?x"}, // one character, one '?'
        {u"\xD800", "?", "?"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const row& r : rows) {
        EXPECT_EQ(hexOf(localString::wstringToStdStringCp1251(r.in)), hexOf(r.cp1251)) << hexOf(r.in);
        EXPECT_EQ(hexOf(localString::wstringToStdStringCp866(r.in)), hexOf(r.cp866)) << hexOf(r.in);
    }
}
