// Tests of selkor's code-page-866 output buffer, written to directly.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "cp866Buffer.h"

namespace {

// Writes the pieces through the buffer into a string target, returning what reached it
// after each piece.
std::vector<std::string> writeThrough(const std::vector<std::string>& pieces)
{
    std::stringbuf target;
    std::vector<std::string> seen;
    {
        coutMainBufferClass buffer(&target);
        std::ostream out(&buffer);
        for (const std::string& piece : pieces) {
            out << piece;
            out.flush();
            seen.push_back(target.str());
        }
    }
    seen.push_back(target.str()); // after the buffer is gone
    return seen;
}

} // namespace

TEST(Cp866Buffer, CyrillicRunsAreRecodedWhenAsciiFollows)
{
    // "Привет, мир\n": the first word goes out with the comma, the second with the line end.
    auto seen = writeThrough({"Привет", ",", " мир", "\n"});
    EXPECT_EQ(seen[0], "");
    EXPECT_EQ(seen[1], "\x8f\xe0\xa8\xa2\xa5\xe2,");
    EXPECT_EQ(seen[2], "\x8f\xe0\xa8\xa2\xa5\xe2, ");
    EXPECT_EQ(seen[3], "\x8f\xe0\xa8\xa2\xa5\xe2, \xac\xa8\xe0\n");
}

TEST(Cp866Buffer, AsciiPassesAtOnceAndTrailingRunWaits)
{
    auto seen = writeThrough({"x = 1\n", "ЁёА", "я"});
    EXPECT_EQ(seen[0], "x = 1\n");
    EXPECT_EQ(seen[1], "x = 1\n") << "a run is held until an ASCII byte comes";
    EXPECT_EQ(seen[2], "x = 1\n");
    EXPECT_EQ(seen[3], "x = 1\n") << "held bytes are dropped with the buffer";

    auto letters = writeThrough({"ЁёАя."});
    EXPECT_EQ(letters[0], "\xf0\xf1\x80\xef.");
}

TEST(Cp866Buffer, CharactersOutsideTheCodePageAreReplaced)
{
    auto seen = writeThrough({"x\xe2\x82\xac "}); // x, the euro sign, a blank
    ASSERT_EQ(seen[0].size(), 3u);
    EXPECT_EQ(seen[0][0], 'x');
    EXPECT_EQ(seen[0][1], '?'); // a character the code page lacks
    EXPECT_EQ(seen[0][2], ' ');
}
