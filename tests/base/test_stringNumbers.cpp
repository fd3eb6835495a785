// Tests of number text: %.20g output against the C library, FORMAT pictures and
// atof-style reading, also under a comma-decimal locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/localString.h"
#include "support/test_stringSupport.h"

namespace {

// Checks number output and input against fixed tables and against snprintf. The samples below go
// through doubleToStdWString and are compared with printfText, while formatRows and readRows are
// walked by formatTableCheck and readTableCheck. Those two helpers leave the locale alone, so the
// calling test has to set it first. This lets the same tables run under "C" and under a locale
// with a decimal comma, where the results must not change.
const double numberSamples[] = {
    15,
    1.5,
    0.1,
    1e20,
    1e21,
    -2.5,
    3,
    0,
    -0.0,
    1e-5,
    0.0001,
    123456789012345678901234.0,
    5e-324,
    DBL_MAX,
    -DBL_MIN,
    1.0 / 3,
    2.0 / 3 * 1e-7,
    4294967295.0,
    9007199254740993.0,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

// %.20g as the C library writes it under the "C" locale.
std::u16string printfText(double d)
{
    // The longest text has a sign, 20 digits, a point and an exponent such as e-324: 27 characters
    // and the closing zero.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.20g", d);
    // Widens char by char, which is enough because the output is plain ASCII.
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

// A number, its picture and the exact text expected, padding included.
struct formatRow {
    double number;
    std::u16string format;
    std::u16string text;
};

// The number before the point is the full width: N10.2 turns 1234.5 into seven characters after
// three blanks. (0) pads with zeros behind the sign. Of the two characters after the precision,
// the first is the decimal separator and the second parts the thousands, so "N(0)12.2,." gives
// 1.234.567,89. A number that is too wide becomes nines without a sign. An empty picture gives the
// same text as doubleToStdWString.
const formatRow formatRows[] = {
    {1234.5, u"N10.2", u"   1234.50"},
    {-1234.5, u"N10.2", u"  -1234.50"},
    {-1234.5, u"N(0)10.2", u"-001234.50"},
    {1234567.891, u"N(0)12.2,.", u"1.234.567,89"},
    {12345678, u"N5", u"99999"},
    {123456789.5, u"N10.2", u"99999999.9"}, // the overflow text puts its point at width - precision
    {-123456, u"N5", u"99999"},
    {1234.5, u"N", u"#FORMAT ERROR"},
    {1234.5, u"X10", u"#FORMAT ERROR"},
    {1234.5, u"N10.2,,", u"#FORMAT ERROR"},
    {1234.5, u"N(1)10", u"#FORMAT ERROR"},
    {1234.5, u"N(0", u"#FORMAT ERROR"},
    {1234.5, u"N10.2abc", u"#FORMAT ERROR"},
    {1234.5, u"N10.2 5", u"#FORMAT ERROR"},
    {1234.5, u"N3.3", u"#FORMAT ERROR"},
    {-5, u"N1", u"#FORMAT ERROR"},
    {5, u"N1", u"5"},
    {5, u"N0", u"#FORMAT ERROR"},
    {1234.5, u"N10.2ab", u"  1b234a50"},
    {1234.5, u"N10.2 ", u"   1234.50"}, // a blank in the separator's place is passed over
    {0.999, u"N5.2", u" 1.00"},
    {0.125, u"N5.2", u" 0.13"}, // halves round away from zero
    {-0.125, u"N6.2", u" -0.13"},
    {2.7, u"N3", u"  2"}, // without precision the fraction is dropped
    {12345678901.0, u"Ч25.0.,", u"           12,345,678,901"},
    {1234.5, u"N8,", u"    1234"},
    {1234.5678, u"N12.3,", u"    1234,568"},
    {0, u"N(0)6.2", u"000.00"},
    {-0.0, u"N4.1", u" 0.0"},
    {1234.5, u"", u"1234.5"},
    {0.1, u"", u"0.10000000000000000555"},
    {std::numeric_limits<double>::quiet_NaN(), u"N10.2", u"#FORMAT ERROR"},
    {std::numeric_limits<double>::infinity(), u"N10.2", u"#FORMAT ERROR"},
    {1.5, u"N30.19", u"#FORMAT ERROR"},
    {1.5, u"N70000", u"#FORMAT ERROR"},
    {1e19, u"N22", u"  10000000000000000000"}, // beyond 64 bits: the exact digits
    {-1e19, u"N(0)22", u"-010000000000000000000"},
};

void formatTableCheck()
{
    // EXPECT rather than ASSERT, so one wrong row does not hide the others.
    for (const formatRow& r : formatRows)
        EXPECT_EQ(localString::doubleToStdWStringByFormat(r.number, r.format), r.text)
            << r.number << " " << textTest::hexOf(r.format);
}

struct readRow {
    const char* text;
    double number;
};

// Reading skips leading white space and stops at the first character that does not fit: "12.5.3"
// gives 12.5, and "1e" gives 1 because an exponent without digits is dropped. Text with no number
// gives 0. Hex, "inf" and "nan" are not recognised, although the C library's own atof accepts
// them. Too large a number becomes infinity with its sign.
const readRow readRows[] = {
    {"1.5", 1.5},
    {"  -1.5e3xyz", -1500},
    {"\t\n+.5", 0.5},
    {"1.", 1},
    {".", 0},
    {"-", 0},
    {"", 0},
    {"1e", 1},
    {"1e+", 1},
    {"2E-2", 0.02},
    {"1,5", 1},
    {"12.5.3", 12.5},
    {"0x1A", 0},
    {"inf", 0},
    {"nan", 0},
    {"1e400", HUGE_VAL},
    {"-1e400", -HUGE_VAL},
    {"1e-400", 0},
    {"4.9406564584124654e-324", 4.9406564584124654e-324},
    {"0.1", 0.1},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"x1", 0},
};

void readTableCheck()
{
    // Compared exactly, without tolerance: the nearest double is required, down to the smallest
    // subnormal.
    for (const readRow& r : readRows) EXPECT_EQ(localString::textToDouble(r.text), r.number) << r.text;
}

} // namespace

TEST(localStringNumbers, doubleTextEqualsPrintfUnderC)
{
    // printfText takes its decimal separator from the current locale, so "C" has to be in force
    // before it is called.
    textTest::localeGuard c("C");
    ASSERT_TRUE(c.ok);
    // Comparing text rather than numbers lets NaN match and keeps -0 apart from 0.
    for (const double d : numberSamples) EXPECT_EQ(localString::doubleToStdWString(d), printfText(d)) << d;
    EXPECT_EQ(localString::doubleToStdWString(15), u"15");
    EXPECT_EQ(localString::doubleToStdWString(0.1), u"0.10000000000000000555");
    // %.20g changes to an exponent once the decimal exponent reaches 20.
    EXPECT_EQ(localString::doubleToStdWString(1e20), u"1e+20");
}

TEST(localStringNumbers, formatPictures)
{
    textTest::localeGuard c("C");
    ASSERT_TRUE(c.ok);
    formatTableCheck();
}

TEST(localStringNumbers, formatOfHugeNumberHasExactDigits)
{
    // 1e300 has 301 digits, so it fits the buffer, and a width of 400 puts 99 blanks before it.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.0f", 1e300);
    const std::u16string text = localString::doubleToStdWStringByFormat(1e300, u"N400");
    EXPECT_EQ(text, std::u16string(400 - std::strlen(expected), u' ') +
                        std::u16string(expected, expected + std::strlen(expected)));
}

TEST(localStringNumbers, textToDoubleReadsLikeAtof)
{
    textTest::localeGuard c("C");
    ASSERT_TRUE(c.ok);
    readTableCheck();
}

// The same tables under a locale whose decimal separator is a comma. A machine
// without the locale fails here: skipping would test nothing.
TEST(localStringNumbers, tablesHoldUnderRussianLocale)
{
    textTest::localeGuard ru("ru_RU.UTF-8");
    ASSERT_TRUE(ru.ok) << "the locale ru_RU.UTF-8 is missing (locale-gen ru_RU.UTF-8)";
    // Makes sure that the locale really uses a comma; otherwise the checks below would prove
    // nothing new.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    for (const double d : numberSamples) {
        // The expected text needs the "C" locale, the call under test the Russian one, so the
        // locale is switched for each number. The last switch leaves the Russian one in force for
        // the two table checks after the loop.
        std::setlocale(LC_ALL, "C");
        const std::u16string expected = printfText(d);
        std::setlocale(LC_ALL, "ru_RU.UTF-8");
        EXPECT_EQ(localString::doubleToStdWString(d), expected) << d;
    }
    formatTableCheck();
    readTableCheck();
}
