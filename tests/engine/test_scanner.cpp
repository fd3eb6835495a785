// Scanner readers on (text, position): blanks and comments, binary operators, number and
// string literals, file names and parameter declarations.
#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include <gtest/gtest.h>

namespace {

// Drives the interpreter's static scan functions directly, with no context and no program run. In
// the table tests a case holds a text and what the scan must give; the loop converts the text with
// u16, scans it and compares the outcome. The scans move the position through a reference, so the
// end values also fix what is consumed when nothing is found. Positions count UTF-16 units: "ИЛИ"
// ends at 3 though it takes six bytes in UTF-8.
struct skipCase {
    const char* text;
    unsigned start, end;
};

TEST(Scanner, SkipVoidCharsPassesBlanksAndLineComments)
{
    // From 1, "a // c\n  b" passes a blank, the comment, the line break and two blanks to stop at
    // 9, on b. A vertical tab is not a blank here, and slashes that stand apart start no comment.
    const skipCase cases[] = {
        {"a // c\n  b", 1, 9},           {"//x", 0, 3}, {" \t\r\f\n", 0, 5}, {"a", 0, 0}, {"\x0B", 0, 0}, {"/ /", 0, 0},
        {"  // one\n// two\n x", 0, 17},
    };
    for (const skipCase& c : cases) {
        unsigned position = c.start;
        localInterpretatorUTF8::scanStringSkipVoidChars(u16(c.text), position);
        EXPECT_EQ(position, c.end) << c.text;
    }
}

struct operatorCase {
    const char* text;
    int operation;
    unsigned end;
};

TEST(Scanner, BinaryOperatorsAndWholeWordLetterOperators)
{
    // Operation 0 means no operator; blanks before it are consumed all the same, so two blanks end
    // at 2. Two-character signs must touch: "< =" gives the code of "<" and ends at 1.
    const operatorCase cases[] = {
        {"<>", 9, 2},
        {"<=", 12, 2},
        {">=", 10, 2},
        {"< =", 13, 1},
        {">", 11, 1},
        {"=", 8, 1},
        {"-", 1, 1},
        {"+", 2, 1},
        {"/", 3, 1},
        {"%", 4, 1},
        {"  *", 5, 3},
        {"// c\n+", 2, 6},
        {"and", 7, 3},
        {"And x", 7, 3},
        {"AND(", 7, 3},
        {"or", 14, 2},
        {"Or 1", 14, 2},
        {"ИЛИ", 14, 3},
        {"или b", 14, 3},
        {"И", 7, 1},
        {"и x", 7, 1},
        // letter operators stand as whole words: these are names
        {"AN", 0, 0},
        {"Иван", 0, 0},
        {"ORDER", 0, 0},
        {"ANDY", 0, 0},
        {"ИЛИ2", 0, 0},
        {"и_", 0, 0},
        {"x", 0, 0},
        {"", 0, 0},
        {"  ", 0, 2},
        {"?", 0, 0},
    };
    for (const operatorCase& c : cases) {
        unsigned position = 0;
        EXPECT_EQ(localInterpretatorUTF8::scanStringGetBinaryOperation(u16(c.text), position), c.operation) << c.text;
        EXPECT_EQ(position, c.end) << c.text;
    }
}

struct numberCase {
    const char* text;
    bool ok;
    double value;
    unsigned end;
};

TEST(Scanner, NumberLiterals)
{
    // The point counts towards the length: 123456789012345.6 has 16 digits but 17 characters and
    // fails, while 16 digits alone pass. A failed scan still moves past the literal.
    const numberCase cases[] = {
        {"12.5.3", true, 12.5, 4},
        {"- 5", true, -5, 3},
        {"-// c\n2", true, -2, 7},
        {"1234567890123456", true, 1234567890123456.0, 16},
        {"123456789012345.6", false, 0, 17},
        {"12345678901234567", false, 0, 17},
        {".", true, 0, 1},
        {"007x", true, 7, 3},
        {".5)", true, 0.5, 2},
    };
    for (const numberCase& c : cases) {
        unsigned position = 0;
        localReturnStateType state = localReturnStateOk;
        localValueDescription* result = nullptr;
        EXPECT_EQ(localInterpretatorUTF8::scanStringGetNumberTokenAndEvaluete(state, u16(c.text), position, result),
                  c.ok)
            << c.text;
        EXPECT_EQ(position, c.end) << c.text;
        // Only a successful scan hands over a value, whose reference the test must drop; after a
        // failure the pointer is still null.
        if (c.ok) {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->type, localValueDescription::typeNumber);
            EXPECT_DOUBLE_EQ(result->num, c.value) << c.text;
            EXPECT_EQ(state, localReturnStateOk);
            result->linkCounterDec();
        } else {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(state, localReturnStatePrecision);
        }
    }
}

struct stringCase {
    const char* text;
    bool ok;
    const char* value;
    unsigned end;
};

TEST(Scanner, StringLiteralsHaveNoEscapes)
{
    // The first quote of a doubled pair ends the literal, so 'It''s' gives It and stops at 4.
    const stringCase cases[] = {
        {"'It''s'", true, "It", 4}, {"\"a'b\" + 1", true, "a'b", 5}, {"'a\nb'", true, "a\nb", 5},
        {"\"\"", true, "", 2},      {"\"ab", false, "", 3},          {"'", false, "", 1},
    };
    for (const stringCase& c : cases) {
        unsigned position = 0;
        localValueDescription* result = nullptr;
        EXPECT_EQ(localInterpretatorUTF8::scanStringGetStringTokenAndEvaluete(u16(c.text), position, result), c.ok)
            << c.text;
        ASSERT_NE(result, nullptr) << c.text; // also after a failure
        EXPECT_EQ(result->type, localValueDescription::typeString);
        EXPECT_EQ(u8(result->wStr), c.value) << c.text;
        EXPECT_EQ(position, c.end) << c.text;
        // Failed scans hand over an empty string value as well, so the reference is dropped for
        // both outcomes.
        result->linkCounterDec();
    }
}

struct fileNameCase {
    const char* text;
    const char* name;
    unsigned end;
    int state;
};

TEST(Scanner, FileNameTokens)
{
    // The blank, tab or line feed that ends an unquoted name is consumed, so "my file.prg" stops
    // at 3; the blank after a closing quote is not. A carriage return stays in the name.
    const fileNameCase cases[] = {
        {"my file.prg", "my", 3, 54},
        {"\"my file.prg\" x", "my file.prg", 13, 54},
        {"\"open", "", 5, 37},
        {"a\r\nb", "a\r", 3, 54},
        {"  ", "", 2, 54},
        {"  // c", "", 6, 54},
        {"x\ty", "x", 2, 54},
        {" ../a/b.prg", "../a/b.prg", 11, 54},
    };
    for (const fileNameCase& c : cases) {
        unsigned position = 0;
        localReturnStateType state = localReturnStateArgType;
        EXPECT_EQ(u8(localInterpretatorUTF8::scanStringGetFilenameToken(state, u16(c.text), position)), c.name)
            << c.text;
        EXPECT_EQ(position, c.end) << c.text;
        EXPECT_EQ(state, c.state) << c.text;
    }
}

TEST(Scanner, ArgumentDescriptionReadsOneUpperCasedName)
{
    const std::u16string text = u"  abc , d";
    unsigned position = 0;
    localReturnStateType state = localReturnStateOk;
    std::u16string name = u"old", type = u"old";
    bool flag = true;
    EXPECT_TRUE(localInterpretatorUTF8::scanStringGetArgumentDescription(state, text, position, name, type, flag));
    EXPECT_EQ(name, u"ABC");
    EXPECT_TRUE(type.empty());
    EXPECT_FALSE(flag);
    EXPECT_EQ(position, 6u); // after the blanks that follow the name

    // The position now stands on the comma, which the first call did not pass, so a caller must
    // step over it before reading the next name.
    EXPECT_FALSE(localInterpretatorUTF8::scanStringGetArgumentDescription(state, text, position, name, type, flag));
    EXPECT_EQ(state, localReturnStateCodeError);
    EXPECT_TRUE(name.empty());
}

} // namespace
