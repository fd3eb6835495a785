// Tests of the string built-ins, FORMAT and the built-ins on value kinds, as tables of
// calls through the evaluator on a child of the global context.
#include <cmath>
#include <limits>

#include "support/test_builtinsSupport.h"
#include "values/localValueList.h"

using namespace builtinsTest;

namespace {
// These texts are made while the program starts, before any test runs, so state() can't depend on
// anything the fixture sets up.
const std::string argCount = state(localReturnStateArgCount);
const std::string argType = state(localReturnStateArgType);
const std::string argValue = state(localReturnStateArgValue);
const std::string outOfRange = state(localReturnStateOutOfRange);
} // namespace

// CHR drops the fraction, so 65.9 gives the character 65, and keeps the low 16 bits: 1048641 is 16
// * 65536 + 65 and gives "A" as well. 4294967296, which is 2^32, is refused instead of being cut
// down. Upper case covers Latin and Russian letters, while "é" stays as it is.
TEST_F(Builtins, CharactersCaseAndTrimming)
{
    expectAll({
        {"CHR(65)", "\"A\""},
        {"СИМВОЛ(65.9)", "\"A\""},
        {"CHR(1048641)", "\"A\""},
        {"CHR(1046)", "\"Ж\""},
        {"CHR('A')", argType},
        {"CHR()", argCount},
        {"CHR(1, 2)", argCount},
        {"CHR(4294967296)", argValue},
        {"STRINGTOUPPER('ёлка Zebra é')", "\"ЁЛКА ZEBRA é\""},
        {"upper('abc')", "\"ABC\""},
        {"ВРЕГ('щи')", "\"ЩИ\""},
        {"СТРОКАВВЕРХНИЙРЕГИСТР(1)", argType},
        {"STRINGTRIMALL('\t a b \n')", "\"a b\""},
        {"STRINGTRIML('  a ')", "\"a \""},
        {"STRINGTRIMR('  a ')", "\"  a\""},
        {"СТРОКАСОКРЛП(' x ')", "\"x\""},
        {"STRINGTRIML()", argCount},
    });
}

// The third argument means different things in the two searches. FIND takes a number of characters
// to skip: with 3, the "c" at position 3 of 'abcabc' is passed over and 6 is found, and a negative
// number skips nothing. STRINGPARTFIND takes a position counted from 1: 4 in 'abc' is just past
// the end and finds nothing, 9 is out of range, 0.5 truncates to 0 and is out of range too, and -1
// is an argument value error.
TEST_F(Builtins, PartsFindAndReplace)
{
    // For the left and right parts a negative count, or one longer than the text, gives the whole
    // text, while 0 gives an empty one. In STRINGPARTREPLACE a count of 0 means the same as no
    // count, so every occurrence is replaced.
    expectAll({
        {"STRINGPARTLEFT('abc', 5)", "\"abc\""},
        {"STRINGPARTLEFT('abc', -1)", "\"abc\""},
        {"STRINGPARTLEFT('abc', 0)", "\"\""},
        {"STRINGPARTLEFT('abc', 2.9)", "\"ab\""},
        {"STRINGPARTRIGHT('abc', 2)", "\"bc\""},
        {"СТРОКАЧАСТЬПРАВАЯ('abc', 3)", "\"abc\""},
        {"STRINGPARTLEFT('abc', 4294967296)", "\"abc\""}, // never wraps to a small count
        {"STRINGPARTLEFT('abc')", argCount},
        {"STRINGPARTLEFT(1, 1)", argType},
        {"STRINGPARTRIGHT('a', 'b')", argType},

        {"FIND('abcabc', 'c')", "3"},
        {"FIND('abcabc', 'c', 3)", "6"},
        {"FIND('abc', 'c', 3)", "0"},
        {"FIND('abc', 'c', -5)", "3"},
        {"FIND('', '')", "0"},
        {"НАЙТИ('abc', 'x')", "0"},
        {"FIND('abc', 'c', '1')", argType},
        {"FIND('abc')", argCount},
        {"FIND('abc', 1)", argType},

        {"STRINGPARTFIND('abcabc', 'c')", "3"},
        {"STRINGPARTFIND('abcabc', 'c', 1)", "3"},
        {"STRINGPARTFIND('abcabc', 'c', 4)", "6"},
        {"STRINGPARTFIND('ab', 'abc')", "0"},
        {"STRINGPARTFIND('abc', '')", "1"},
        {"STRINGPARTFIND('abc', 'c', 4)", "0"},
        {"STRINGPARTFIND('abcabc', 'c', 0.5)", outOfRange},
        {"STRINGPARTFIND('abc', 'a', 9)", outOfRange},
        {"STRINGPARTFIND('abc', 'a', -1)", argValue},
        {"STRINGPARTFIND('abc', 'a', TRUE)", argType},

        {"STRINGPARTREPLACE('aaa', 'a', 'b', 2)", "\"bba\""},
        {"STRINGPARTREPLACE('aaa', 'a', 'b', 0)", "\"bbb\""},
        {"STRINGPARTREPLACE('aaa', 'a', 'b')", "\"bbb\""},
        {"СТРОКАЧАСТЬЗАМЕНИТЬ('ababab', 'ab', 'x', 2)", "\"xxab\""},
        {"STRINGPARTREPLACE('aaa', '', 'b')", argValue},
        {"STRINGPARTREPLACE('aaa', 'a', 'b', -1)", argValue},
        {"STRINGPARTREPLACE('aaa', '', 1)", argValue}, // the emptiness test comes before the third type
        {"STRINGPARTREPLACE('aaa', 1, 'b')", argType},
        {"STRINGPARTREPLACE('aaa', 'a', 1)", argType},
        {"STRINGPARTREPLACE('aaa', 'a')", argCount},
        {"STRINGPARTREPLACE('aaa', 'a', 'b', 1, 2)", argCount},
    });
}

// Every built-in that truncates a number argument: NaN, the infinities and numbers no 64-bit
// integer holds are range errors (32), never a conversion or a silent bound.
TEST_F(Builtins, NumbersThatNoIntegerHoldsAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // 2^64 is exact as a double and lies above both the signed and the unsigned 64-bit range.
    const double twoTo64 = 18446744073709551616.0;
    struct row {
        std::u16string name;
        std::vector<localValueDescription> before; // the arguments in front of the number
    };
    // The arguments in before fill the places ahead of the number, so that the count and type
    // checks pass and the refusal can only come from the number.
    const row rows[] = {
        {u"INT", {}},
        {u"CHR", {}},
        {u"STRINGPARTLEFT", {text(u"abc")}},
        {u"STRINGPARTRIGHT", {text(u"abc")}},
        {u"FIND", {text(u"abc"), text(u"c")}},
        {u"STRINGPARTFIND", {text(u"abc"), text(u"c")}},
        {u"STRINGPARTREPLACE", {text(u"aaa"), text(u"a"), text(u"b")}},
        {u"MEMORYDISPLAYVARS", {text(u"NOTHING")}},
        {u"MEMORYDISPLAYDATA", {}},
    };
    for (const row& r : rows)
        for (double n : {nan, inf, -inf, twoTo64}) {
            // The row's arguments are copied, because the same row is used again for the next
            // number.
            std::vector<localValueDescription> args = r.before;
            args.push_back(number(n));
            const expressionTest::outcome o = call(r.name, args);
            EXPECT_EQ(o.shown, argValue) << u8(r.name) << "(..., " << n << ")";
            // A refused call must print nothing, so the number has to be checked before any
            // output.
            EXPECT_EQ(o.printed, "") << u8(r.name) << "(..., " << n << ")";
        }
    // Inside the 64-bit range each keeps its own bounds.
    EXPECT_EQ(call(u"STRINGPARTREPLACE", {text(u"aaa"), text(u"a"), text(u"b"), number(5e9)}).shown, argValue);
    // This is one below the smallest 32-bit integer, so INT is bounded by 32 bits although the
    // number fits in 64.
    EXPECT_EQ(call(u"INT", {number(-2147483649.0)}).shown, argValue);
    // 1e18 fits in 64 bits, so both searches accept the number itself: FIND skips past the end and
    // finds nothing, while STRINGPARTFIND reports a start outside the text.
    EXPECT_EQ(call(u"FIND", {text(u"abc"), text(u"c"), number(1e18)}).shown, "0");
    EXPECT_EQ(call(u"STRINGPARTFIND", {text(u"abc"), text(u"c"), number(1e18)}).shown, outOfRange);
    // The bounds: -2^63 and the double below 2^63 are taken, 2^63 and the double below -2^63 are not;
    // a fraction truncates toward zero.
    const double twoTo63 = 9223372036854775808.0;
    // STRINGPARTLEFT shows which way each number went. -2^63 is a negative count and gives the
    // whole text, as does the huge positive one just below 2^63, while -0.5 becomes 0 and gives an
    // empty text, and 1.99 becomes 1.
    const struct {
        double n;
        std::string shown;
    } bounds[] = {{-twoTo63, "\"abc\""},
                  {std::nextafter(twoTo63, 0.0), "\"abc\""},
                  {twoTo63, argValue},
                  {std::nextafter(-twoTo63, -inf), argValue},
                  {-0.5, "\"\""},
                  {1.99, "\"a\""}};
    for (const auto& b : bounds)
        EXPECT_EQ(call(u"STRINGPARTLEFT", {text(u"abc"), number(b.n)}).shown, b.shown) << b.n;
}

TEST_F(Builtins, Format)
{
    // In N10.2 the 10 is the full width, with point and decimals: three spaces and "1234.50" make
    // ten characters. With N(0) zeros fill the width and the sign stands before them. An unknown
    // pattern is no failure but gives the text "#FORMAT ERROR". JSON is recognised in capitals
    // only, so 'json' leaves the quote without a backslash, and a boolean ignores the number
    // pattern.
    expectAll({
        {"FORMAT(1234.5, 'N10.2')", "\"   1234.50\""},
        {"ФОРМАТ(-1234.5, 'N(0)10.2')", "\"-001234.50\""},
        {"FORMAT(1, 'X10')", "\"#FORMAT ERROR\""},
        {"FORMAT(2.5, '')", "\"2.5\""},
        {"FORMAT('a\"b/c', 'JSON')", "\"a\\\"b/c\""},
        {"FORMAT('[x]' + CHR(1), 'JSON')", "\"[x]\\u0001\""},
        {"FORMAT('a\"b', 'json')", "\"a\"b\""},
        {"FORMAT(TRUE, 'N10')", "\"ИСТИНА\""},
        {"FORMAT(1, 2)", argType},
        {"FORMAT(1)", argCount},
    });
}

TEST_F(Builtins, KindsAndEmptiness)
{
    expressionTest::assign(context.get(), u"L", "CREATEOBJECT('VALUELIST')");
    expressionTest::assign(context.get(), u"T", "CREATEOBJECT('VALUETABLE')");
    // The two emptiness tests differ in two ways: ISEMPTYVALUE finds a text of blanks not empty
    // and takes objects, while VALUEISEMPTY finds blanks empty and refuses a list with a type
    // error.
    expectAll({
        {"ISEMPTYVALUE('')", "TRUE"},
        {"ISEMPTYVALUE(0)", "TRUE"},
        {"ISEMPTYVALUE(' ')", "FALSE"},
        {"ISEMPTYVALUE(FALSE)", "TRUE"},
        {"ISEMPTYVALUE(TRUE)", "FALSE"},
        {"ЭТОПУСТОЕЗНАЧЕНИЕ(L)", "FALSE"},
        {"ISEMPTYVALUE(-0.5)", "FALSE"},
        {"ISEMPTYVALUE()", argCount},
        {"VALUEISEMPTY(' \t')", "TRUE"},
        {"VALUEISEMPTY(' x')", "FALSE"},
        {"VALUEISEMPTY(0)", "TRUE"},
        {"VALUEISEMPTY(FALSE)", "TRUE"},
        {"ЗНАЧЕНИЕПУСТОЕ(TRUE)", "FALSE"},
        {"VALUEISEMPTY(L)", argType},
        {"ISVALUELIST(L)", "TRUE"},
        {"ISVALUELIST(T)", "FALSE"},
        {"ISVALUELIST('L')", "FALSE"},
        {"ISVALUETABLE(T)", "TRUE"},
        {"ЭТОТАБЛИЦАЗНАЧЕНИЙ(L)", "FALSE"},
        {"ЭТОСПИСОКЗНАЧЕНИЙ(1, 2)", argCount},
        {"VALUETYPEASSTRING(1)", "\"ЧИСЛО\""},
        {"VALUETYPEASSTRING('')", "\"СТРОКА\""},
        {"VALUETYPEASSTRING(FALSE)", "\"БУЛЕВО\""},
        {"ЗНАЧЕНИЕТИППОЛУЧИТЬКАКСТРОКА(L)", "\"СПИСОКЗНАЧЕНИЙ\""},
        {"VALUETYPEASSTRING(T)", "\"ТАБЛИЦАЗНАЧЕНИЙ\""},
    });
    // An object value without an object is empty for the first test only.
    localValueDescription noObject;
    // The value carries the list class but a null object pointer. ISVALUELIST must therefore look
    // at the object as well as the class.
    noObject.setVal(nullptr, localValueList::getClassDeclaration());
    EXPECT_EQ(call(u"ISEMPTYVALUE", {noObject}).shown, "TRUE");
    EXPECT_EQ(call(u"ISVALUELIST", {noObject}).shown, "FALSE");
}

TEST_F(Builtins, DeclaredWithoutImplementation)
{
    // The rows fix the unknown method state for both spellings of each name. Once one of these
    // built-ins gets an implementation, its two rows have to leave this table.
    expectAll({
        {"USERDIR()", state(localReturnStateMethodUnknown)},
        {"ПОЛЬЗОВАТЕЛЬКАТАЛОГ()", state(localReturnStateMethodUnknown)},
        {"VALUETOSTRING(1)", state(localReturnStateMethodUnknown)},
        {"ЗНАЧЕНИЕВСТРОКУ(1)", state(localReturnStateMethodUnknown)},
    });
}
