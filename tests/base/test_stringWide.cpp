// Tests of the wide-string functions: case, trimming, pointer text, line lookup,
// the word and JSON-string readers, key splitting and replacement.
#include <gtest/gtest.h>

#include "base/localString.h"
#include "support/test_stringSupport.h"

using textTest::hexOf;

TEST(localStringWide, upperRaisesLatinAndRussianOnly)
{
    struct row {
        std::u16string in, out;
    };
    // The characters @, [, ` and { sit directly beside the ASCII letter ranges, so a range check
    // that is off by one would change them. The row with a zero character passes its length of 3,
    // because a string made from the bare literal would end at the zero.
    const row rows[] = {
        {u"ёлка Zebra é", u"ЁЛКА ZEBRA é"},
        {u"азбукаяъ", u"АЗБУКАЯЪ"},
        {u"ўєїґ", u"ўєїґ"}, // Cyrillic letters outside а-я and ё keep their case
        {u"abc_123{}`@[", u"ABC_123{}`@["},
        {std::u16string(u"a\0b", 3), std::u16string(u"A\0B", 3)},
        {u"", u""},
    };
    for (const row& r : rows) EXPECT_EQ(hexOf(localString::wstringToUpper(r.in)), hexOf(r.out));
}

TEST(localStringWide, trimRemovesTabLineFeedAndSpaceOnly)
{
    struct row {
        std::u16string in, left, right;
    };
    // Carriage return, form feed and no-break space stay at both ends. A text of blanks alone
    // becomes empty from either side.
    const row rows[] = {
        {u"\t\n x ", u"x ", u"\t\n x"}, {u"x\r", u"x\r", u"x\r"}, {u"\fx\f", u"\fx\f", u"\fx\f"},
        {u" \t\n ", u"", u""},          {u"", u"", u""},          {u"\u00A0x", u"\u00A0x", u"\u00A0x"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(hexOf(localString::trimL(r.in)), hexOf(r.left));
        EXPECT_EQ(hexOf(localString::trimR(r.in)), hexOf(r.right));
    }
}

TEST(localStringWide, pointerTextIsLowerHexWithPrefix)
{
    EXPECT_EQ(localString::pointerToStdWString(nullptr), u"0");
    EXPECT_EQ(localString::pointerToStdWString(reinterpret_cast<void*>(0xABCDEF01)), u"0xabcdef01");
    EXPECT_EQ(localString::pointerToStdWString(reinterpret_cast<void*>(0x10)), u"0x10");
}

TEST(localStringWide, lineNumberAndLineStartByPosition)
{
    struct row {
        std::u16string text;
        unsigned pos;
        int line;
        unsigned lineStart;
    };
    const row rows[] = {
        {u"ab\ncd", 1, 1, 0}, {u"ab\ncd", 2, 2, 3}, // the line feed belongs to the following line
        {u"ab\ncd", 4, 2, 3}, {u"ab\ncd", 99, 2, 3}, {u"", 5, 1, 0},
        {u"\n\n", 0, 2, 1},   {u"\n\n", 1, 3, 2},    {u"x\n", 9, 2, 2},
    };
    for (const row& r : rows) {
        // No row expects 77, so a call that leaves the start unset fails, also where the expected
        // start is 0.
        unsigned lineStart = 77;
        EXPECT_EQ(localString::getLineNumberByPos(r.text, r.pos, lineStart), r.line) << r.pos;
        EXPECT_EQ(lineStart, r.lineStart) << r.pos;
    }
}

TEST(localStringWide, lineFromPositionAndPositionText)
{
    // The answer runs from the position to the end of its line, not from the start of the line.
    EXPECT_EQ(localString::getLineFromPos(u"ab\ncd", 1), u"b");
    EXPECT_EQ(localString::getLineFromPos(u"ab\ncd", 3), u"cd");
    EXPECT_EQ(localString::getLineFromPos(u"ab\ncd", 2), u"");
    EXPECT_EQ(localString::getLineFromPos(u"ab\ncd", 5), u"");
    EXPECT_EQ(localString::aboutPosInString(u"ab\ncd", 4), u"pos :4( line:2, pos: 1)");
    EXPECT_EQ(localString::aboutPosInString(u"ab\ncd", 0), u"pos :0( line:1, pos: 0)");
    EXPECT_EQ(localString::aboutPosInString(u"ab\ncd", 5), u"Unabel resolve pos 5 in line with length 5");
}

TEST(localStringWide, wordTokenSkipsBlanksAndComments)
{
    struct row {
        std::u16string text;
        unsigned from;
        std::u16string word;
        unsigned after;
    };
    // The position ends on the first character not taken. In the first row blanks, comment and
    // line feed fill 0 to 20, two blanks follow, and the word takes 23 to 27, which leaves 28 on
    // the plus sign.
    const row rows[] = {
        {u"  // note to the end\n  Имя_1+2", 0, u"Имя_1", 28},
        {u"+a", 0, u"", 0},
        {u"\r\f\tёЁz9 ", 0, u"ёЁz9", 7},
        {u"abc // tail", 3, u"", 11}, // a comment without line feed runs to the end
        {u"a/b", 1, u"", 1},          // a single slash is no comment
        {u"12ab", 0, u"12ab", 4},     // a word may start with a digit
        {u"ab", 2, u"", 2},
        {u"word\u00e9", 0, u"word", 4},
    };
    for (const row& r : rows) {
        unsigned pos = r.from;
        EXPECT_EQ(localString::scanStringGetWordToken(r.text, pos), r.word) << hexOf(r.text);
        EXPECT_EQ(pos, r.after) << hexOf(r.text);
    }
}

TEST(localStringWide, keyParseSplitsWordsAtColons)
{
    struct row {
        std::u16string key;
        bool ok;
        std::vector<std::u16string> parts;
    };
    // Words read before an error stay in the result: "a::b" fails at the second colon but keeps a.
    // A key of blanks alone fails although the empty key does not.
    const row rows[] = {
        {u"a:b:c", true, {u"a", u"b", u"c"}},
        {u"a:", true, {u"a"}},
        {u"", true, {}},
        {u" a: b", true, {u"a", u"b"}}, // blanks before a word are skipped
        {u"a::b", false, {u"a"}},
        {u":a", false, {}},
        {u"a.b", false, {u"a"}},
        {u"a :b", false, {u"a"}},
        {u"  ", false, {}},
    };
    for (const row& r : rows) {
        // The old entry must be gone afterwards, on failure as well as on success.
        std::vector<std::u16string> parts{u"stale"};
        EXPECT_EQ(localString::keyParse(r.key, parts), r.ok) << hexOf(r.key);
        EXPECT_EQ(parts, r.parts) << hexOf(r.key);
    }
}

TEST(localStringWide, jsonStringReadsEscapes)
{
    struct row {
        std::u16string text;
        unsigned from;
        std::u16string content;
        unsigned after;
    };
    // The position stops on the closing quote, or at the text length if there is none. Unknown or
    // incomplete escapes stay as written: in the first row \x is kept, and 1 + 2 + 1 + 6 + 2
    // characters give the end position 12.
    const row rows[] = {
        {u"a\\\"b\\u0041\\x", 0,
         u"a\"b"
         u"A\\x",
         12},
        {u"\\u12G4\"", 0, u"\\u12G4", 6},
        {u"x\"rest", 0, u"x", 1},
        {u"\"", 0, u"", 0},
        {u"\\t\\n\\r\\f\\b\\/\\\\\\'\"", 0, u"\t\n\r\f\b/\\'", 16},
        {u"ab\\", 0, u"ab\\", 3},
        {u"\\u00e9\\uD83D\\uDE00\"", 0, u"é\xD83D\xDE00", 18},
        {u"\\u004", 0, u"\\u004", 5},
    };
    for (const row& r : rows) {
        unsigned pos = r.from;
        EXPECT_EQ(hexOf(localString::scanJsonString(r.text, pos)), hexOf(r.content)) << hexOf(r.text);
        EXPECT_EQ(pos, r.after) << hexOf(r.text);
    }
}

TEST(localStringWide, replaceHonoursLimitAndNeverOverlaps)
{
    struct row {
        std::u16string source, search, replacement;
        unsigned limit;
        std::u16string result;
    };
    // A limit of 0 means no limit. The search goes on behind the replaced part: in "aaa" the match
    // at 0 leads on to index 2, where a single a remains, hence "ba". Inserted text is not
    // searched again, as the last row shows.
    const row rows[] = {
        {u"ababab", u"ab", u"x", 2, u"xxab"},
        {u"ababab", u"ab", u"x", 0, u"xxx"},
        {u"aaaa", u"aa", u"b", 0, u"bb"},
        {u"aaa", u"aa", u"b", 0, u"ba"},
        {u"a", u"ab", u"x", 0, u"a"},
        {u"xyz", u"q", u"r", 0, u"xyz"},
        {u"привет мир", u"мир", u"свет", 0, u"привет свет"},
        {u"abab", u"ab", u"", 1, u"ab"},
        {u"abc", u"", u"x", 0, u"abc"}, // an empty search text replaces nothing
        {u"ab", u"ab", u"abab", 0, u"abab"},
    };
    for (const row& r : rows)
        EXPECT_EQ(localString::replace(r.source, r.search, r.replacement, r.limit), r.result) << hexOf(r.source);
}
