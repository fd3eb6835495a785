// Tests of the JSON readers: plain JSON to value lists (also JSON written by Python's
// json module), the typed JSON form back to values, value-list files, and the reader of
// flat JSON objects into value tables.
#include <gtest/gtest.h>

#include <regex>

#include "support/test_jsonSupport.h"
#include "support/test_stringSupport.h"
#include "values/localValueTable.h"

using jsonTest::dump;
using jsonTest::parse;

// In the expected trees a member is its key, "=" and its value: n for numbers, b for booleans,
// quotes for strings. Array members have an empty key, and null reads as the number 0.
TEST(jsonParse, buildsListsOfMembers)
{
    struct row {
        std::u16string text;
        std::string tree;
        // The index just after the value, in UTF-16 units. In " { \n\t} tail" the closing brace is
        // at 5, so the end is 6 and the tail is left unread for the caller.
        unsigned end;
    };
    const row rows[] = {
        {u"[]", "[]", 2},
        {u" { \n\t} tail", "[]", 6},
        {u"{\"a\": [1, \"x\", true, null]}", "[a=[=n1,=\"x\",=b1,=n0]]", 27},
        {u"[false, -5, 0.25, 1e5, 0e1]", "[=b0,=n-5,=n0.25,=n100000,=n0]", 27},
        {u"{\"a\":1,\"a\":2}", "[a=n1,a=n2]", 13},      // duplicate keys are kept
        {u"[1, // one\n 2 // two\n]", "[=n1,=n2]", 22}, // comments are blanks
        {u"{\"k\\u0041\\n\": \"\\\"\\\\\\/\\t\\u0416\"}", "[kA\n=\"\"\\/\tЖ\"]", 31},
        {u"[\"a\\[b\\]\\{c\\}\\'\"]", "[=\"a[b]{c}'\"]", 17}, // the older writer's escapes
        {u"7 tail", "n7", 1},                                      // a scalar at the top
        {u"[[[]],{}]", "[=[=[]],=[]]", 9},
    };
    for (const row& r : rows) {
        const jsonTest::parseOutcome out = parse(r.text);
        EXPECT_TRUE(out.ok) << u8(r.text) << " state " << out.state;
        EXPECT_EQ(out.tree, r.tree) << u8(r.text);
        EXPECT_EQ(out.position, r.end) << u8(r.text);
        // A successful read must print nothing.
        EXPECT_EQ(out.printed, "") << u8(r.text);
    }
}

// A refused text still gives a tree. Members finished before the error stay, so "[1,]" leaves
// [=n1], but an inner list that breaks is not added to its parent, so "[[1,]]" leaves an empty
// list.
TEST(jsonParse, refusesBadTextKeepingWhatWasBuilt)
{
    struct row {
        std::u16string text;
        localReturnStateType state;
        std::string tree;
        // Whether an error line is expected. A missing colon and an unquoted key are refused
        // without one, and the test holds the reader to that silence as well.
        bool message;
    };
    const row rows[] = {
        {u"", localReturnStateJsonParse, "[]", true},
        {u"x", localReturnStateJsonParse, "[]", true},
        {u"[", localReturnStateJsonParse, "[]", true},
        {u"[1,]", localReturnStateJsonParse, "[=n1]", true},
        {u"[1,", localReturnStateJsonParse, "[=n1]", true},
        {u"[1 2]", localReturnStateJsonParse, "[=n1]", true},
        {u"[1}", localReturnStateJsonParse, "[=n1]", true},
        {u"{\"a\":1]", localReturnStateJsonParse, "[a=n1]", true},
        {u"{\"a\" 1}", localReturnStateJsonParse, "[]", false},
        {u"{a:1}", localReturnStateJsonParse, "[]", false},
        {u"[\"abc", localReturnStateJsonParse, "[]", true},
        {u"[1, 1e]", localReturnStateJsonParse, "[=n1]", true},
        {u"[\"\\x\"]", localReturnStateJsonParse, "[]", true},
        {u"[True]", localReturnStateJsonParse, "[]", true},
        {u"[[1,]]", localReturnStateJsonParse, "[]", true},
        {u"{\"b\": [1, {\"c\": 2", localReturnStateJsonParse, "[]", true},
    };
    for (const row& r : rows) {
        const jsonTest::parseOutcome out = parse(r.text);
        EXPECT_FALSE(out.ok) << u8(r.text);
        EXPECT_EQ(out.state, r.state) << u8(r.text);
        EXPECT_EQ(out.tree, r.tree) << u8(r.text);
        EXPECT_EQ(!out.printed.empty(), r.message) << u8(r.text) << "\n" << out.printed;
    }
}

TEST(jsonParse, errorLinesNameThePlace)
{
    // Only the source line number is left open in the pattern, so the reader's code can move
    // without breaking this test.
    const std::string suffix = " file: \\.\\./lib/localInterpretatorUTF8 line: \\d+\n";
    jsonTest::parseOutcome out = parse(u"\n  x");
    EXPECT_TRUE(std::regex_match(out.printed,
                                 std::regex("Json pos :3\\( line:2, pos: 2\\) func: scanStringParseJson" + suffix)))
        << out.printed;

    // The brace at index 10 ends the unquoted word, so the first line shows that character and the
    // second shows the word and its key. regex_match covers the whole output: a further line would
    // fail the test.
    out = parse(u"{\"k\": True}");
    EXPECT_TRUE(std::regex_match(out.printed, std::regex("125 char :\\[\\}\\] func: scanStringParseJson" + suffix +
                                                         "i=10 Error!!!  Read string =\\[True\\] key : \\[k\\]"
                                                         " func: scanStringParseJson" +
                                                         suffix)))
        << out.printed;
}

TEST(jsonParse, nestingIsLimited)
{
    const unsigned limit = localInterpretatorUTF8::jsonNestingLimit;
    // Exactly as many levels as allowed must still be read. The end is after the opening brackets,
    // the 7 and the closing brackets: 1000 + 1 + 1000 = 2001.
    jsonTest::parseOutcome out = parse(std::u16string(limit, u'[') + u"7" + std::u16string(limit, u']'));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.position, 2 * limit + 1);

    // One level more is refused although the brackets balance, so depth is the only reason.
    out = parse(std::u16string(limit + 1, u'[') + std::u16string(limit + 1, u']'));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.state, localReturnStateJsonParse);
    EXPECT_NE(out.printed.find("JSON nesting deeper than 1000 levels"), std::string::npos);

    // Far deeper input has to come back as an ordinary refusal too, not exhaust the stack.
    out = parse(std::u16string(100000, u'{'));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.state, localReturnStateJsonParse);

    // Broken near the start of a long text: each level writes its line, and none of them
    // reads the text past the error again (a rescan per level would take 1001 passes).
    std::u16string tail;
    for (int i = 0; i < 1000000; ++i) tail += u"1,";
    out = parse(std::u16string(limit + 1, u'[') + tail);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.state, localReturnStateJsonParse);
    // The outer 1000 brackets take indexes 0 to 999, so the place named is the bracket one level
    // too deep, and each line must name that same place.
    const std::string levelLine = "Json pos :1000( line:1, pos: 1000) func: scanStringParseJson";
    size_t lines = 0;
    // Searching again from at + 1 counts each occurrence once; the total must equal the limit,
    // though the text opens one bracket more.
    for (size_t at = out.printed.find(levelLine); at != std::string::npos; at = out.printed.find(levelLine, at + 1))
        ++lines;
    EXPECT_EQ(lines, limit);
}

// Python writes JSON (ASCII with \u escapes, and indented UTF-8) and the dump it expects.
TEST(jsonParse, readsJsonWrittenByPython)
{
    // The output has three parts split by the character 1E, which json.dumps would escape inside a
    // string, so it cannot occur in the JSON parts. The script's dump() copies the form of the C++
    // one: None is n0, and bool is tested before the numbers because a Python bool is also an int.
    const char* script = R"PY(
import json, sys
data = {
    "name": "Привет, мир", "emoji": "smile \U0001F600", "esc": "q\" b\\ s/ t\t n\n c\x01",
    "brackets": "[x] {y}", "числа": [0, -17, 3.25, 123456.5, -0.5],
    "flags": [True, False, None], "nested": {"a": [1, [2, [3, {"b": None}]]], "e": [], "o": {}},
}
def dump(v):
    if isinstance(v, bool): return "b1" if v else "b0"
    if v is None: return "n0"
    if isinstance(v, (int, float)): return "n" + ("%.20g" % float(v))
    if isinstance(v, str): return '"' + v + '"'
    if isinstance(v, dict): return "[" + ",".join(k + "=" + dump(x) for k, x in v.items()) + "]"
    return "[" + ",".join("=" + dump(x) for x in v) + "]"
out = json.dumps(data) + "\x1e" + json.dumps(data, ensure_ascii=False, indent=2) + "\x1e" + dump(data)
sys.stdout.buffer.write(out.encode("utf-8"))
)PY";
    int status = -1;
    // The lone dash makes python3 take the script from standard input, so no file is needed.
    const std::string output = textTest::commandRun("python3 -", script, &status);
    if (status != 0) GTEST_SKIP() << "python3 is not available";
    const size_t first = output.find('\x1e'), second = output.find('\x1e', first + 1);
    // One check covers both separators: if the first is missing, first + 1 wraps to 0 and the
    // second search fails as well.
    ASSERT_NE(second, std::string::npos) << output;
    const std::string expected = output.substr(second + 1);
    for (const std::string& text : {output.substr(0, first), output.substr(first + 1, second - first - 1)}) {
        const jsonTest::parseOutcome out = parse(u16(text));
        EXPECT_TRUE(out.ok) << text;
        EXPECT_EQ(out.tree, expected) << text;
        // Positions count UTF-16 units, so the end is compared with the converted text, not with
        // its length in bytes.
        EXPECT_EQ(out.position, u16(text).size());
    }
}

namespace {

// What restore() hands back: the value is a copy of its own, so the caller has no reference to
// release.
struct restoreOutcome {
    bool ok = false;
    localReturnStateType state = localReturnStateOk;
    localValueDescription value;
    std::string printed;
};

// Parses a typed JSON text and rebuilds the value in the global context.
restoreOutcome restore(const std::u16string& text)
{
    restoreOutcome out;
    localValueDescription* tree = nullptr;
    unsigned pos = 0;
    testing::internal::CaptureStdout();
    // The first stage must succeed for every text given here, since they are all well-formed JSON;
    // refusals under test come from the second stage.
    EXPECT_TRUE(localInterpretatorUTF8::scanStringParseJson(out.state, text, pos, tree)) << u8(text);
    localValueDescription* result = nullptr;
    // The second stage builds the value from the parsed list of "t", "tN" and "v" members. It
    // works on the tree, which is therefore released only at the end.
    out.ok =
        localValueDescription::fromJsonValueList(out.state, jsonTest::globalContext(), tree->valueListGet(), result);
    out.printed = testing::internal::GetCapturedStdout();
    // A result is required after a refusal too, because the tests also check how much had been
    // built by then.
    EXPECT_NE(result, nullptr);
    if (result) {
        // The outcome takes the value before the reference to result is given up.
        out.value.setVal(result);
        result->linkCounterDec();
    }
    tree->linkCounterDec();
    return out;
}

// Builds a value list in the order given. A nested call as an item gives an inner list, and an
// empty key makes the member look like an array element.
localValueDescription listOf(std::initializer_list<std::pair<std::u16string, localValueDescription>> items)
{
    localValueDescription v;
    v.setVal(new localValueList, localValueList::getClassDeclaration());
    for (const auto& item : items) {
        // Items of an initializer_list are const, so valueAdd() is given the address of a copy.
        localValueDescription copy(item.second);
        v.valueListGet()->valueAdd(&copy, item.first);
    }
    return v;
}

localValueDescription number(double d)
{
    localValueDescription v;
    v.setVal(d);
    return v;
}
localValueDescription text(const std::u16string& s)
{
    localValueDescription v;
    v.setValString(s);
    return v;
}
localValueDescription boolean(bool b)
{
    localValueDescription v;
    v.setValBool(b);
    return v;
}

} // namespace

TEST(jsonTyped, writtenValuesComeBackEqual)
{
    // The samples aim at what writing could lose: numbers with no exact decimal form, every kind
    // of escape, brackets with and without a backslash before them, and empty lists and keys. The
    // text with control characters gives its length, 4, because the literal starts with a zero
    // character.
    const localValueDescription values[] = {
        number(5),
        number(-2.5),
        number(0.1),
        number(1e300),
        number(-123456789012.75),
        text(u""),
        text(u"q\" b\\ s/ t\t n\n r\r f\f b\b '"),
        text(u"[x] {y} \\[z\\]"),
        text(u"Привет 😀"),
        text(std::u16string(u"\0\x01\x1f\x7f", 4) + u"Ж"),
        boolean(true),
        boolean(false),
        listOf({}),
        listOf({{u"a", number(1)},
                {u"", text(u"x")},
                {u"flag", boolean(true)},
                {u"inner", listOf({{u"p[1]", text(u"{deep}")}, {u"e", listOf({})}})}}),
    };
    for (const localValueDescription& v : values) {
        // toJson() writes the typed form, in which each value carries its type, so restore() can
        // rebuild it without being told what to expect.
        const std::u16string written = v.toJson();
        const restoreOutcome out = restore(written);
        EXPECT_TRUE(out.ok) << u8(written) << " state " << out.state;
        EXPECT_EQ(dump(out.value), dump(v)) << u8(written);
        EXPECT_EQ(out.value.type, v.type) << u8(written);
    }
}

// A missing "v" is no error for NUM, STR and BOO, which then give 0, an empty text and false. A
// missing or unknown "t" is refused, and an unknown class name has a state of its own.
TEST(jsonTyped, textsThatDescribeNoValue)
{
    struct row {
        std::u16string text;
        bool ok;
        localReturnStateType state;
        // The dump of what was built, also after a refusal: a list keeps the members restored
        // before the bad one, so a failure at "b" leaves [a=n1].
        std::string value;
        std::string printed;
    };
    const row rows[] = {
        {u"{\"t\": \"NUM\", \"v\": \"12.5\"}", true, localReturnStateOk, "n12.5", ""},
        {u"{\"t\": \"NUM\"}", true, localReturnStateOk, "n0", ""},
        {u"{\"t\": \"STR\"}", true, localReturnStateOk, "\"\"", ""},
        {u"{\"t\": \"BOO\", \"v\": true}", true, localReturnStateOk, "b1", "Это булево!!!"},
        {u"{\"t\": \"BOO\", \"v\": \"1\"}", true, localReturnStateOk, "b1", "Это булево!!!"},
        {u"{\"t\": \"BOO\"}", true, localReturnStateOk, "b0", "Это булево!!!"},
        {u"{\"v\": \"1\"}", false, localReturnStateJsonRestore, "n0", "typeMnemo="},
        {u"{\"t\": \"UNK\", \"v\": \"1\"}", false, localReturnStateJsonRestore, "n0", "typeMnemo=UNK"},
        {u"[1, 2]", false, localReturnStateJsonRestore, "n0", "typeMnemo="},
        {u"{\"t\": \"OBJ\", \"v\": []}", false, localReturnStateJsonRestore, "n0", ""},
        {u"{\"t\": \"OBJ\", \"tN\": \"VALUELIST\", \"v\": \"x\"}", false, localReturnStateJsonRestore, "n0", ""},
        {u"{\"t\": \"OBJ\", \"tN\": \"NOSUCHCLASS\", \"v\": []}", false, localReturnStateClassUnknown, "n0", ""},
        {u"{\"t\": \"OBJ\", \"tN\": \"VALUELIST\", \"v\": [{\"p\": \"a\"}]}", false, localReturnStateJsonRestore, "[]",
         ""},
        {u"{\"t\": \"OBJ\", \"tN\": \"VALUELIST\", \"v\": [{\"p\": \"a\", \"v\": {\"t\": \"NUM\", \"v\": \"1\"}},"
         u" {\"p\": \"b\", \"v\": {\"t\": \"XXX\"}}]}",
         false, localReturnStateJsonRestore, "[a=n1]", "typeMnemo=XXX"},
        {u"{\"t\": \"OBJ\", \"tN\": \"VALUETABLE\", \"v\": \"Таблица\"}", false, localReturnStateJsonRestore, "n0",
         ""}, // as the writer writes a table: "v" is its text
        {u"{\"t\": \"OBJ\", \"tN\": \"VALUETABLE\", \"v\": []}", false, localReturnStateJsonRestore, "oVALUETABLE",
         "Разбор jsonList для VALUETABLE не реализован! func: fromJsonValueList"},
    };
    for (const row& r : rows) {
        const restoreOutcome out = restore(r.text);
        EXPECT_EQ(out.ok, r.ok) << u8(r.text);
        // The state is compared only for refusals; for accepted texts the table's column is not
        // checked.
        if (!r.ok) {
            EXPECT_EQ(out.state, r.state) << u8(r.text);
        }
        EXPECT_EQ(dump(out.value), r.value) << u8(r.text);
        // rfind() with position 0 can match only at the start, so this asks whether the output
        // begins with the expected text.
        EXPECT_EQ(out.printed.rfind(r.printed, 0), 0u) << u8(r.text) << "\n" << out.printed;
        // An empty prefix matches any output, so silence needs its own check.
        if (r.printed.empty()) {
            EXPECT_EQ(out.printed, "") << u8(r.text);
        }
    }
}

TEST(jsonValueListFile, readsTheStoredList)
{
    jsonTest::globalContext();
    textTest::tempFolder folder;
    const localValueDescription stored = listOf({{u"name", text(u"Окно [1]")},
                                                 {u"size", number(12.5)},
                                                 {u"on", boolean(true)},
                                                 {u"inner", listOf({{u"x", number(-1)}})}});
    // The file holds the typed form in UTF-8, the form getFromFile() reads.
    textTest::fileBytesPut(folder / "settings.json", u8(stored.toJson()));

    testing::internal::CaptureStdout();
    localValueList* list = localValueList::getFromFile(u16(folder / "settings.json"));
    testing::internal::GetCapturedStdout();
    localValueDescription read;
    read.setVal(list, localValueList::getClassDeclaration());
    EXPECT_EQ(list->linkCounter, 2u); // one held for the caller, one by read
    void* object = list;
    // Gives up the caller's hold, which leaves read as the only owner: the list is still alive for
    // the dump below and goes when read does.
    localValueList::classImplementationLinkCounterFunction(object, -1);
    EXPECT_EQ(dump(read), dump(stored));

    // Reading again makes no further context: every read's objects share one creator.
    const auto contexts = localContextUTF8::counterStaticTotal;
    for (int i = 0; i < 3; ++i) {
        testing::internal::CaptureStdout();
        // No value has taken these lists, so they are deleted directly instead of through the link
        // counter.
        delete localValueList::getFromFile(u16(folder / "settings.json"));
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts);
}

// Checks the typed form against a writer other than our own, with the layout and ASCII escapes of
// json.dumps.
TEST(jsonValueListFile, readsAListWrittenByPython)
{
    // typed() builds the form by hand: "t" is the type, "tN" the class, "v" the content, which is
    // text even for numbers and booleans, and a list's members are pairs of "p" and "v". Booleans
    // are tested first, as a Python bool would also pass as an int.
    const char* script = R"PY(
import json, sys
def typed(v):
    if isinstance(v, bool): return {"t": "BOO", "vP": "ИСТИНА" if v else "ЛОЖЬ", "v": "true" if v else "false"}
    if isinstance(v, (int, float)): return {"t": "NUM", "vP": str(v), "v": str(v)}
    if isinstance(v, str): return {"t": "STR", "vP": v, "v": v}
    return {"t": "OBJ", "tN": "VALUELIST", "vP": "", "v": [{"p": p, "v": typed(x)} for p, x in v]}
data = [("title", "Главное окно \u2603"), ("x", 10), ("y", -2.5), ("visible", False),
        ("recent", [("", "a.prg"), ("", "б.prg")])]
sys.stdout.write(json.dumps(typed(data), indent=1))
)PY";
    int status = -1;
    const std::string output = textTest::commandRun("python3 -", script, &status);
    if (status != 0) GTEST_SKIP() << "python3 is not available";
    jsonTest::globalContext();
    textTest::tempFolder folder;
    textTest::fileBytesPut(folder / "p.json", output);
    testing::internal::CaptureStdout();
    localValueList* list = localValueList::getFromFile(u16(folder / "p.json"));
    testing::internal::GetCapturedStdout();
    localValueDescription read;
    // From here read holds the list as well, so the caller's hold can be dropped below before the
    // dump.
    read.setVal(list, localValueList::getClassDeclaration());
    void* object = list;
    localValueList::classImplementationLinkCounterFunction(object, -1);
    // The two recent entries were written with empty names and so show nothing before "=".
    EXPECT_EQ(dump(read), "[title=\"Главное окно ☃\",x=n10,y=n-2.5,visible=b0,recent=[=\"a.prg\",=\"б.prg\"]]");
}

TEST(jsonValueListFile, everyFailureGivesAnEmptyList)
{
    jsonTest::globalContext();
    textTest::tempFolder folder;
    // The text stops where the member's value should begin, so parsing itself fails.
    textTest::fileBytesPut(folder / "bad.json", "[{\"p\": \"a\", \"v\": ");
    // This file is valid typed JSON, but it describes a number where a list is wanted; the next
    // one is valid JSON with no type at all. Both fail while restoring, after the parse succeeded.
    textTest::fileBytesPut(folder / "number.json", u8(number(5).toJson()));
    textTest::fileBytesPut(folder / "untyped.json", "[1, 2]");
    struct row {
        std::string file;
        std::string printed;
    };
    // missing.json is not created, and its row expects an empty list without a message.
    const row rows[] = {
        {"missing.json", ""},
        {"bad.json", "Ошибка разбора формата JSON! \n"},
        {"number.json", u8(localString::returnStateAsString(localReturnStateJsonRestore)) + " \n"},
        {"untyped.json", u8(localString::returnStateAsString(localReturnStateJsonRestore)) + " \n"},
    };
    for (const row& r : rows) {
        testing::internal::CaptureStdout();
        localValueList* list = localValueList::getFromFile(u16(folder / r.file));
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), 0u) << r.file;
        // Unlike a list that was read, the empty one comes with no hold for the caller, so it is
        // deleted directly below.
        EXPECT_EQ(list->linkCounter, 0u) << r.file;
        // Other lines may come before the message, so only the end of the output is compared. The
        // size test keeps the subtraction from wrapping when less was printed than expected.
        const std::string tail =
            printed.size() >= r.printed.size() ? printed.substr(printed.size() - r.printed.size()) : printed;
        EXPECT_EQ(tail, r.printed) << r.file << "\n" << printed;
        // An empty tail fits any output, so for the missing file the whole output is checked.
        if (r.printed.empty()) {
            EXPECT_EQ(printed, "") << r.file;
        }
        delete list;
    }
}

namespace {

struct tableOutcome {
    bool ok = false;
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    std::string rows; // key=value;... with nested tables in parentheses
    std::string printed;
};

// Cells of a row are joined by "=" and rows by ";", and a cell holding a table is printed by
// recursion in parentheses: {"a": "1", "b": {"c": "2"}} gives a=1;b=(c=2). Rows and columns count
// from 0 here, unlike the members of a value list.
std::string tableDump(localValueTable* table)
{
    std::string s;
    for (unsigned r = 0; r < table->rowsCount(); ++r) {
        if (r) s += ";";
        for (unsigned c = 0; c < table->columnsCount(); ++c) {
            localValueDescription* cell = table->valueGetAsPointer(r, c);
            if (c) s += "=";
            s += cell->isValueTable() ? "(" + tableDump(static_cast<localValueTable*>(cell->object)) + ")"
                                      : u8(cell->toString());
        }
    }
    return s;
}

tableOutcome tableRead(const std::u16string& text, std::vector<std::u16string> columns = {})
{
    tableOutcome out;
    localValueDescription* value = localMemoryManager::getUnusedValueValueDescription();
    localValueTable* table = new localValueTable;
    // The value takes the table, and the bare pointer is used beside it until the value is
    // released, so the dump and the column names must be collected before that.
    value->setVal(table, localValueTable::getClassDeclaration());
    // Columns added before the read show what the reader does with a table that already has some.
    for (const std::u16string& c : columns) table->columnAdd(c);
    testing::internal::CaptureStdout();
    out.ok = localInterpretatorUTF8::scanStringGetValueTableFromJson(out.state, text, out.position, value);
    out.printed = testing::internal::GetCapturedStdout();
    out.rows = tableDump(table);
    // Each name is put in front of the text so far, so the columns appear in reverse: KEY followed
    // by VALUE prints as "VALUE|KEY|".
    for (const localValueTable::columnType& c : table->columns) out.rows = u8(c.name) + "|" + out.rows;
    value->linkCounterDec();
    return out;
}

} // namespace

TEST(jsonValueTable, readsPairsAndNestedObjects)
{
    tableOutcome out = tableRead(u"  {\"a\": \"1\", \"b\" : {\"c\": \"2\", \"d\": \"3\"}, \"e\":\"x\\ny\"} tail");
    EXPECT_TRUE(out.ok) << out.printed;
    EXPECT_EQ(out.rows, "VALUE|KEY|a=1;b=(c=2;d=3);e=x\ny");
    // This reader stops on the brace at index 51, whereas scanStringParseJson() stops one past the
    // end of its value; a caller has to step over the brace itself.
    EXPECT_EQ(out.position, 51u); // on the closing brace
    EXPECT_EQ(out.printed, "");

    // The three columns stay, with names in upper case, and KEY and VALUE are added after them.
    // The pair still goes into the first two columns by position, and the others hold 0.
    out = tableRead(u"{\"k\": \"v\"}", {u"first", u"second", u"third"});
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.rows, "VALUE|KEY|THIRD|SECOND|FIRST|k=v=0=0=0");
}

// This reader takes less than JSON allows: an empty object and a number as a value are refused,
// since it expects pairs whose values are strings or nested objects.
TEST(jsonValueTable, refusesOtherText)
{
    struct row {
        std::u16string text;
        std::string firstLine;
    };
    const row rows[] = {
        {u"\n x", "ошибка в строке 2 позиция 1 func: scanStringGetValueTableFromJson"},
        {u"{}", "синтаксическая ошибка в строке 1 позиция 0 func: scanStringGetValueTableFromJson"},
        {u"{\"a\" \"b\"}", "синтаксическая ошибка в строке 1 позиция 0"},
        {u"{\"a\": 1}", "  func: scanStringGetValueTableFromJson"},
        {u"{\"a\": \"1\", \"b\": {\"c\" 2}}", "синтаксическая ошибка в строке 1 позиция 0"},
        {u"{\"a\": \"1\"", "синтаксическая ошибка в строке 1 позиция 0"},
    };
    for (const row& r : rows) {
        // tableRead() supplies a fresh table each time, so rows left by one refused text cannot
        // affect the next.
        const tableOutcome out = tableRead(r.text);
        EXPECT_FALSE(out.ok) << u8(r.text);
        EXPECT_EQ(out.state, localReturnStateJsonParse) << u8(r.text);
        EXPECT_EQ(out.printed.rfind(r.firstLine, 0), 0u) << u8(r.text) << "\n" << out.printed;
    }

    std::u16string deep;
    // The loop includes the limit itself and so opens 1001 objects. The same number of braces
    // closes them, which leaves depth as the only reason for the refusal.
    for (unsigned i = 0; i <= localInterpretatorUTF8::jsonNestingLimit; ++i) deep += u"{\"a\": ";
    deep += u"\"x\"" + std::u16string(localInterpretatorUTF8::jsonNestingLimit + 1, u'}');
    const tableOutcome tooDeep = tableRead(deep);
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_EQ(tooDeep.state, localReturnStateJsonParse);
    EXPECT_NE(tooDeep.printed.find("JSON nesting deeper than 1000 levels"), std::string::npos);

    localReturnStateType state = localReturnStateOk;
    unsigned pos = 0;
    // This value holds no table. The text is one the reader could read, so the refusal concerns
    // the argument and has a state different from a parse error.
    localValueDescription* notTable = localMemoryManager::getUnusedValueValueDescription();
    EXPECT_FALSE(localInterpretatorUTF8::scanStringGetValueTableFromJson(state, u"{\"a\": \"1\"}", pos, notTable));
    EXPECT_EQ(state, localReturnStateArgType);
    notTable->linkCounterDec();
}

// A result pointer that is not null on entry ends the process with code 1. EXPECT_EXIT runs each
// call in a child process, so the test goes on and still has to release taken.
TEST(jsonReadersDeathTest, resultMustBeEmptyOnEntry)
{
    localValueDescription* taken = localMemoryManager::getUnusedValueValueDescription();
    localReturnStateType state = localReturnStateOk;
    unsigned pos = 0;
    EXPECT_EXIT(localInterpretatorUTF8::scanStringParseJson(state, u"[]", pos, taken), testing::ExitedWithCode(1), "");
    localValueList list;
    // The null context shows that the result is checked before the context is needed.
    EXPECT_EXIT(localValueDescription::fromJsonValueList(state, nullptr, &list, taken), testing::ExitedWithCode(1), "");
    taken->linkCounterDec();
}

// A whole text as PARSEJSON reads it: JSON's number forms, scalars at the top, every escape,
// surrogates, and nothing but blanks after the value.
TEST(jsonParse, wholeTextsAtTheEdges)
{
    struct row {
        std::u16string text;
        std::string tree; // empty: refused with state 34
    };
    // Numbers print with up to 20 digits, so rounding is visible: 12345678901234567 lies midway
    // between two doubles and goes to the even one, ending in 568. A raw tab inside a string is
    // refused while 01 and 1F are accepted, and a form feed does not count as a blank.
    const row rows[] = {
        {u"1e5", "n100000"},
        {u"[1.5E-7, 0e1, -1.0e+28, 1E+2, 0.1]",
         "[=n1.4999999999999999321e-07,=n0,=n-9.9999999999999995831e+27,=n100,=n0.10000000000000000555]"},
        {u"42", "n42"},
        {u" \"x\"\n", "\"x\""},
        {u"true", "b1"},
        {u"null", "n0"},
        {u"-0", "n-0"},
        {u"\"\\u0000\\u001F\\t\"", std::string("\"\0\x1f\t\"", 5)},
        {u"\"\\ud83d\\uDE00 \\u0416\"", "\"😀 Ж\""},
        {u"1e400", "ninf"}, // beyond the double's range: the infinity or zero of its sign
        {u"-1e400", "n-inf"},
        {u"-1e-400", "n-0"},
        {u"12345678901234567", "n12345678901234568"}, // correctly rounded
        {u"2.2250738585072011e-308", "n2.225073858507200889e-308"},
        {u"[1] // a comment\n", "[=n1]"},
        {u"\"a\x01\x1f\"", "\"a\x01\x1f\""}, // older files hold these control characters as they are
        {u"[1]]", ""},
        {u"{\"a\":1}x", ""},
        {u"[1] [2]", ""},
        {u"\"\\ud83d\"", ""}, // lone surrogates
        {u"\"\\ude00x\"", ""},
        {u"\"\\ud83d\\u0041\"", ""},
        {u"\"a\tb\"", ""},
        {u"\"\\x\"", ""},
        {u"01", ""},
        {u"- 3", ""},
        {u"1.", ""},
        {u".5", ""},
        {u"+1", ""},
        {u"1e+", ""},
        {u"nul", ""},
        {u"truex", ""},
        {u"NaN", ""},
        {u"", ""},
        {u"\f1", ""},
    };
    for (const row& r : rows) {
        localReturnStateType state = localReturnStateOk;
        localValueDescription* result = nullptr;
        testing::internal::CaptureStdout();
        const bool ok = localInterpretatorUTF8::jsonTextParse(state, r.text, result, localInterpretatorUTF8::jsonNestingLimit);
        testing::internal::GetCapturedStdout();
        // An empty expected tree stands for refusal, which works because no value dumps as empty
        // text: even an empty list gives "[]".
        EXPECT_EQ(ok, !r.tree.empty()) << u8(r.text);
        if (ok) {
            EXPECT_EQ(dump(*result), r.tree) << u8(r.text);
        } else {
            EXPECT_EQ(state, localReturnStateJsonParse) << u8(r.text);
        }
        // A refused read may have left a partly built result, so the release depends on the
        // pointer and not on ok.
        if (result) result->linkCounterDec();
    }
}

// Files the writers wrote before JSON's own escaping: they read as they were written.
TEST(jsonValueListFile, olderFilesReadUnchanged)
{
    jsonTest::globalContext();
    // The stored files are read from the source tree, so the test needs that directory when it
    // runs.
    const std::string data = std::string(LOCAL_SOURCE_DIR) + "/tests/engine/data/";
    struct row {
        std::string file;
        std::string list;
    };
    // These lists fix how the old escapes read, in keys as well as in values: k[1] is one key. The
    // zero character is added as a char, since a literal would be cut off at it.
    const row rows[] = {
        {"oldSettings.json", "[x=n120,y=n-40,width=n1024.5,maximized=b1,"
                             "history=[=\"/home/user/Программы/отчёт [2024].prg\",=\"C:\\work\\{x}'s form.frm\"]]"},
        {"oldTyped.json", std::string("[ctl=\"tab\tnl\nnul") + '\0' + "\x01\x1f end\",tenth=n0.10000000000000000555," +
                              "big=n-1.0000000000000000525e+300,off=b0,"
                              "inner=[k[1]=\"Ёж \"quoted\" / [a] {b}\",empty=[]]]"},
    };
    for (const row& r : rows) {
        testing::internal::CaptureStdout();
        localValueList* list = localValueList::getFromFile(u16(data + r.file));
        // What the reader printed is not checked, only shown when the dump differs.
        const std::string printed = testing::internal::GetCapturedStdout();
        localValueDescription read;
        read.setVal(list, localValueList::getClassDeclaration());
        void* object = list;
        localValueList::classImplementationLinkCounterFunction(object, -1);
        EXPECT_EQ(dump(read), r.list) << r.file << "\n" << printed;
    }

    // The grid layout's plain form, read as the grid reads it.
    jsonTest::parseOutcome layout = parse(u16(textTest::fileBytesGet(data + "oldGridLayout.json")));
    EXPECT_TRUE(layout.ok);
    // This file has no type members and goes through the plain parser, so its members appear under
    // their own names.
    EXPECT_EQ(layout.tree, "[grid=[columns=[=[id=\"code\",caption=\"Код [№]\",formula=\"row.field/2\","
                           "description=\"{описание}\",width=n80,flags=n1],=[id=\"name\",caption=\"Наименование "
                           "\"полное\"\",formula=\"row.field/2\",description=\"{описание}\",width=n160,flags=n1]]]]");
}

// A document's repeated keys are one text each, shared by every member that has it; the
// tree reads as before, long keys included.
TEST(jsonParse, repeatedKeysShareOneText)
{
    // The 70-character key is used twice in one object. Both members must remain, each with the
    // whole key.
    const std::u16string longKey(70, u'k');
    const std::u16string text = u"[{\"id\": 1, \"x\": \"a\"}, {\"id\": 2, \"x\": true, \"in\": {\"id\": [3]}}, {\"" +
                                longKey + u"\": 4, \"" + longKey + u"\": 5}]";
    localReturnStateType state = localReturnStateOk;
    unsigned pos = 0;
    localValueDescription* result = nullptr;
    ASSERT_TRUE(localInterpretatorUTF8::scanStringParseJson(state, text, pos, result));
    EXPECT_EQ(dump(*result), "[=[id=n1,x=\"a\"],=[id=n2,x=b1,in=[id=[=n3]]],=[" + u8(longKey) + "=n4," + u8(longKey) +
                                 "=n5]]");
    localValueList* top = result->valueListGet();
    // Returns a reference into the tree, with both indexes counting from 0. A copy might have a
    // text of its own and make the address comparisons below meaningless.
    auto member = [&](unsigned record, unsigned n) -> const localValueList::listElemtnt_t& {
        return top->elements[record].valueListGet()->elements[n];
    };
    const char16_t* id = member(0, 0).presentation().data();
    // Addresses are compared, not characters: equal keys held in separate buffers would fail here.
    EXPECT_EQ(member(1, 0).presentation().data(), id);
    // The third "id" lies one object deeper, under "in", so the sharing has to reach across levels
    // and not just across neighbouring records.
    EXPECT_EQ(member(1, 2).valueListGet()->elements[0].presentation().data(), id);
    EXPECT_EQ(member(1, 1).presentation().data(), member(0, 1).presentation().data());
    // The tree is released last, because id and the references point into what it holds.
    result->linkCounterDec();
}
