// JSON against Python's json module: seeded generated texts (valid ones and broken copies)
// read by both give the same tree or are refused by both; what the writers write is JSON that
// Python reads to the tree our reader reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>

#include "support/test_jsonSupport.h"
#include "support/test_stringSupport.h"

namespace {

// What Python gives for each record of a file ("length LF bytes" each): per record a line
// "E" (refused), "L" (read, holding a lone surrogate) or "O " and the tree in tree()'s form.
const char* const pythonReader = R"PY(
import json, sys
def h(s):
    out = []
    for ch in s:
        o = ord(ch)
        if o > 0xFFFF:
            o -= 0x10000
            out.append('%04x%04x' % (0xD800 + (o >> 10), 0xDC00 + (o & 0x3FF)))
        else:
            out.append('%04x' % o)
    return ''.join(out)
def lone(s):
    return any(0xD800 <= ord(ch) <= 0xDFFF for ch in s)
def tree(v, flags):
    if isinstance(v, bool): return 'T' if v else 'F'
    if v is None: return '0'
    if isinstance(v, float): return '%.17g' % v
    if isinstance(v, str):
        flags[0] |= lone(v)
        return 's' + h(v)
    pairs = v[1] if isinstance(v, tuple) else [('', x) for x in v]
    for k, _ in pairs: flags[0] |= lone(k)
    return '[' + ','.join(h(k) + ':' + tree(x, flags) for k, x in pairs) + ']'
data = open(sys.argv[1], 'rb').read()
at, out = 0, []
while at < len(data):
    lf = data.index(b'\n', at)
    n = int(data[at:lf])
    text = data[lf + 1:lf + 1 + n].decode('utf-8')
    at = lf + 1 + n
    try:
        v = json.loads(text, object_pairs_hook=lambda p: ('o', p), parse_int=float)  # "-0" stays -0
    except ValueError:
        out.append('E')
        continue
    flags = [False]
    t = tree(v, flags)
    out.append('L' if flags[0] else 'O ' + t)
sys.stdout.write('\n'.join(out) + '\n')
)PY";

// Every UTF-16 unit becomes four lowercase hex digits, so a character beyond U+FFFF prints as its
// two surrogates, just as the script's h() splits it: U+1F600 gives d83dde00 on both sides.
std::string hex(const std::u16string& s)
{
    std::string out;
    char unit[8];
    for (char16_t c : s) {
        std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

// The tree in the Python script's form (arrays and objects alike: key ":" value).
std::string tree(const localValueDescription& v)
{
    // The longest "%.17g" text of a double, such as -1.7976931348623157e+308, has 24 characters,
    // so it fits with its terminator.
    char number[40];
    switch (v.type) {
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // value, and -0 keeps its sign. Null has no case of its own: it is read as the number 0, which
    // prints "0" here as None does in the script.
    case localValueDescription::typeNumber: std::snprintf(number, sizeof number, "%.17g", v.num); return number;
    case localValueDescription::typeString: return "s" + hex(v.wStr);
    case localValueDescription::typeBoolean: return v.num != 0 ? "T" : "F";
    default: break;
    }
    localValueList* list = v.valueListGet();
    // The script has no outcome with "?", so a value of an unexpected type shows up as a mismatch
    // instead of passing.
    if (list == nullptr) return "?";
    std::string s = "[";
    // These list accessors count from 1. Array members have an empty key, so [1] gives "[:1]" and
    // {"a":1} gives "[0061:1]".
    for (unsigned n = 1; n <= list->size(); ++n) {
        if (n > 1) s += ",";
        s += hex(list->valueGetPresentation(n)) + ":" + tree(*list->valueGetAsPointer(n));
    }
    return s + "]";
}

// Our reading of a whole text as PARSEJSON reads it: "E" or "O " and the tree.
std::string ours(const std::u16string& text)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // The reader prints lines about refused texts; capturing them keeps thousands of expected
    // messages out of the test's output.
    testing::internal::CaptureStdout();
    const bool ok = localInterpretatorUTF8::jsonTextParse(state, text, result, localInterpretatorUTF8::jsonNestingLimit);
    testing::internal::GetCapturedStdout();
    // The tree must be turned to text before the reference to result is given up below.
    const std::string outcome = ok ? "O " + tree(*result) : "E";
    if (result) result->linkCounterDec();
    return outcome;
}

// Python's outcome for each text, in order; empty when python3 cannot be run.
std::vector<std::string> pythonRead(const std::vector<std::string>& texts)
{
    textTest::tempFolder folder;
    std::string records;
    // The length counts bytes, as the script reads the file in binary, and it lets a text hold
    // line feeds itself: "[1]\n" is stored as "4\n[1]\n".
    for (const std::string& t : texts) records += std::to_string(t.size()) + "\n" + t;
    textTest::fileBytesPut(folder / "texts", records);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before python3 opens it.
    std::ofstream(folder / "reader.py") << pythonReader;
    int status = -1;
    const std::string output = textTest::commandRun("/usr/bin/python3 " + (folder / "reader.py") + " " +
                                                        (folder / "texts"),
                                                    "", &status);
    std::vector<std::string> lines;
    if (status != 0) return lines;
    std::size_t at = 0;
    // The step moves at past the line feed before it searches for the next one, so "E\nO 1\n"
    // gives "E" and "O 1". Strings are printed as hex, so a tree cannot hold a line feed that
    // would split its record.
    for (std::size_t lf = output.find('\n'); lf != std::string::npos; lf = output.find('\n', at = lf + 1))
        lines.push_back(output.substr(at, lf - at));
    return lines;
}

// Seeded JSON texts in UTF-8: every number form, every escape, blanks, Unicode, nesting.
class textGenerator {
public:
    // The sequence of mt19937 for a given seed is fixed by the C++ standard, so a failure can be
    // repeated with the same draws.
    explicit textGenerator(unsigned seed) : random(seed) {}

    std::string value(int depth)
    {
        // Past depth 4 only cases 0 to 3 can be drawn, all scalars. That ends the recursion
        // through containerText(): from value(0) at most five containers lie inside each other.
        switch (below(depth > 4 ? 4 : 7)) {
        case 0: return number();
        case 1: return string();
        case 2: return std::string(pick({"true", "false", "null"}));
        case 3: return number();
        case 4: return containerText(depth, '[', ']');
        default: return containerText(depth, '{', '}');
        }
    }

    // A copy with one ASCII byte deleted, one inserted, the text cut short or something after it.
    std::string broken(std::string text)
    {
        // The doubled backslash is one character of the set, followed by a plain t. The array also
        // holds its terminator, hence the "- 1" where a character is drawn.
        static const char inserts[] = "{}[],:\"0-+.eE\\tnux ";
        // The position may equal the size, meaning the end of the text: an insertion then appends,
        // while deletion and cutting leave the text as it is. A copy can therefore still be valid
        // JSON, and the test compares outcomes rather than expecting a refusal.
        const std::size_t at = below(static_cast<unsigned>(text.size()) + 1);
        switch (below(4)) {
        case 0:
            // Deleting one byte of a longer character would leave invalid UTF-8. The script
            // decodes outside its try block, so one such record would end the whole run.
            if (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) text.erase(at, 1);
            break;
        case 1: // not inside a character's bytes
            // Continuation bytes have the form 10xxxxxx. For "П", bytes D0 9F, the place before D0
            // is allowed (D0 & C0 = C0) and the one before 9F is not (9F & C0 = 80).
            if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
                text.insert(at, 1, inserts[below(sizeof inserts - 1)]);
            break;
        case 2:
            // Cutting in front of an ASCII byte leaves the characters before it complete.
            if (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) text.resize(at);
            break;
        default: text += pick({"]", "}", " x", ",", " 1", "[]", " \n"});
        }
        return text;
    }

    std::string blank()
    {
        std::string s;
        for (unsigned n = below(3); n > 0; --n) s += pick({" ", "\t", "\n", "\r", "  "});
        return s;
    }

private:
    std::mt19937 random;

    // Gives 0 to n - 1; n must not be zero.
    unsigned below(unsigned n) { return static_cast<unsigned>(random() % n); }
    // The pointer returned stays valid after the list is gone, because the texts are string
    // literals.
    const char* pick(std::initializer_list<const char*> from) { return from.begin()[below(from.size())]; }
    // JSON forbids a leading zero in the integer part, so number() asks for a first digit of 1 to
    // 9 there; fractions and exponents may start with zeros.
    std::string digits(unsigned count, bool leadingZeroAllowed)
    {
        std::string s;
        for (unsigned i = 0; i < count; ++i)
            s += static_cast<char>('0' + (i == 0 && !leadingZeroAllowed ? 1 + below(9) : below(10)));
        return s;
    }

    std::string number()
    {
        // One number in six comes from the edges of the double's range and rounding: 1e400
        // overflows, 2.4e-324 is less than half the smallest denormal and becomes 0, and
        // 9007199254740993 is 2^53 + 1, midway between two doubles.
        if (below(6) == 0)
            return pick({"0", "-0", "0.0", "-0.0", "0e1", "0E-0", "1e5", "1.5E-7", "-1.0e+28", "1e400", "-1e400",
                         "1e-400", "4.9e-324", "2.4e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
                         "1.7976931348623159e308", "12345678901234567", "9007199254740993", "0.1", "123456789e-9",
                         "100000000000000000000000", "1.00000000000000011102230246251565404236316680908203125"});
        std::string s = below(3) == 0 ? "-" : "";
        // Half of the draws give 1 to 4 digits and half 1 to 22, so many integers have more digits
        // than a double can hold exactly.
        s += below(4) == 0 ? std::string("0") : digits(1 + below(below(2) ? 4 : 22), false);
        if (below(2)) s += "." + digits(1 + below(below(2) ? 3 : 20), true);
        if (below(2)) {
            s += pick({"e", "E"});
            s += pick({"", "+", "-"});
            s += digits(1 + below(3), true);
        }
        return s;
    }

    std::string string()
    {
        std::string s = "\"";
        for (unsigned n = below(8); n > 0; --n) {
            switch (below(8)) {
            case 0: s += pick({"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t"}); break;
            case 1: { // \u escapes: control characters, the BMP outside the surrogates, surrogate pairs
                char u[16];
                const unsigned kind = below(3);
                if (kind == 0) {
                    std::snprintf(u, sizeof u, "\\u%04X", below(0x20));
                } else if (kind == 1) {
                    unsigned c = 0x20 + below(0xFFE0);
                    // Moves a surrogate down into ordinary characters, D800 to C800 and DFFF to
                    // CFFF; left alone, it would make the text one that our reader refuses.
                    if (c >= 0xD800 && c <= 0xDFFF) c -= 0x1000;
                    std::snprintf(u, sizeof u, below(2) ? "\\u%04x" : "\\u%04X", c);
                } else {
                    // The first half is D800 to DBFF and the second DC00 to DFFF, so the two
                    // always form a pair. Twelve characters and the terminator fit in u.
                    std::snprintf(u, sizeof u, "\\u%04x\\u%04X", 0xD800 + below(0x400), 0xDC00 + below(0x400));
                }
                s += u;
                break;
            }
            case 2: s += pick({"Привет", "ёЁ", "😀", "中文", "\u00e9", "\u2028", "\x7f"}); break;
            default: s += pick({"a", "b c", "x1", "[", "]", "{", "}", ":", ",", "'", "/", "-"});
            }
        }
        return s + "\"";
    }

    std::string containerText(int depth, char open, char close)
    {
        std::string s(1, open);
        s += blank();
        for (unsigned n = below(5), i = 0; i < n; ++i) {
            if (i > 0) s += "," + blank();
            // Keys are drawn independently and may repeat or be empty. The script's pairs hook
            // keeps repeated keys in order, as a dict would not, so both trees list each member.
            if (open == '{') s += string() + blank() + ":" + blank();
            s += value(depth + 1) + blank();
        }
        return s + close;
    }
};

// Our acceptance where Python refuses: comments and the older escapes.
bool olderFormHeld(const std::string& text)
{
    // This is deliberately coarse: "//" inside a string counts too. The caller asks only after
    // Python has refused and we have accepted, so it cannot hide any other difference.
    if (text.find("//") != std::string::npos) return true;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\\' && std::string("'[]{}").find(text[i + 1]) != std::string::npos) return true;
    return false;
}

} // namespace

// Each valid text is followed by its altered copy, giving 6000 records at matching indexes in
// texts and python.
TEST(jsonAgainstPython, generatedTextsGiveTheSameTreeOrAreRefusedByBoth)
{
    textGenerator generate(20261213);
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        const std::string valid = generate.blank() + generate.value(0) + generate.blank();
        texts.push_back(valid);
        texts.push_back(generate.broken(valid));
    }
    const std::vector<std::string> python = pythonRead(texts);
    // The loop indexes both vectors with one counter, so it may only run when the sizes agree.
    ASSERT_EQ(python.size(), texts.size()) << "python3 did not read the texts";
    std::size_t refused = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string mine = ours(u16(texts[i]));
        if (python[i] == "L") { // Python keeps a lone surrogate, which we refuse
            EXPECT_EQ(mine, "E") << texts[i];
            continue;
        }
        if (python[i] == "E" && mine != "E" && olderFormHeld(texts[i])) continue;
        EXPECT_EQ(mine, python[i]) << texts[i];
        refused += python[i] == "E";
    }
    // More than a third of the 3000 altered copies must be refused by Python, or the comparison
    // would say little about refusals.
    EXPECT_GT(refused, 1000u); // the broken copies do test refusals
}

namespace {

localValueDescription numberValue(double d)
{
    localValueDescription v;
    v.setVal(d);
    return v;
}

} // namespace

TEST(jsonAgainstPython, writtenTextsAreJsonThatReadsToTheSameTree)
{
    jsonTest::globalContext();
    textGenerator generate(7);
    std::vector<localValueDescription> values;
    for (int i = 0; i < 500; ++i) { // values as the reader makes them, from generated texts
        localReturnStateType state = localReturnStateOk;
        localValueDescription* read = nullptr;
        testing::internal::CaptureStdout();
        const bool ok = localInterpretatorUTF8::jsonTextParse(state, u16(generate.value(0)), read,
                                                              localInterpretatorUTF8::jsonNestingLimit);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
        values.emplace_back();
        // The vector's value must take over the contents before the test gives up its own
        // reference to read.
        values.back().setVal(read);
        read->linkCounterDec();
    }
    std::u16string controls;
    // Appending unit by unit keeps U+0000 in the string; a literal read up to its terminator would
    // lose it.
    for (char16_t c = 0; c < 0x20; ++c) controls += c;
    values.emplace_back();
    values.back().setValString(controls + u"\"\\/ Ёж 😀 \x7f");
    localValueDescription numbers;
    numbers.setVal(new localValueList, localValueList::getClassDeclaration());
    // JSON has no form for infinity or NaN. Python's module would accept a bare NaN, but our
    // reader refuses it, so the comparison below catches a writer that emits one.
    for (double d : {-0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        values.push_back(numberValue(d));
        numbers.valueListGet()->valueAdd(d, u"");
    }
    values.push_back(numbers);

    std::vector<std::string> written;
    std::vector<std::u16string> writtenWide;
    for (const localValueDescription& v : values) {
        localReturnStateType state = localReturnStateOk;
        std::u16string text;
        ASSERT_TRUE(v.toJson(state, text));
        writtenWide.push_back(text);
        // A list is written a second time in the plain form; other values have only the typed
        // text.
        if (localValueList* list = v.valueListGet()) {
            unsigned level = 0;
            writtenWide.push_back(list->toJsonSimple(level));
        }
    }
    for (const std::u16string& w : writtenWide) written.push_back(u8(w));
    const std::vector<std::string> python = pythonRead(written);
    ASSERT_EQ(python.size(), written.size()) << "python3 did not read the texts";
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_NE(python[i], "E") << written[i];
        // The wide and the UTF-8 texts share their indexes, so our reader gets exactly the text
        // that Python got. An "L" from Python fails here, as ours() has no such outcome.
        EXPECT_EQ(ours(writtenWide[i]), python[i]) << written[i];
    }
}
