// Tests of the typed JSON form and the plain JSON form: every value kind byte for
// byte, escaping, nesting, and the writers' refusal of cycles and deep nesting.
#include "support/test_valueHelpers.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace valueTest;

namespace {

// The stream is binary so that the file's bytes arrive unchanged for a byte for byte comparison. A
// file that cannot be opened puts nothing into s, so the caller has to check the result before
// comparing.
std::u16string fileRead16(const std::string& name)
{
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return localString::stdStringMultibyteToStdWstring(s.str());
}

} // namespace

TEST(json, EscapesEveryCharacterOfTheTable)
{
    struct row {
        char16_t c;
        const char16_t* escaped;
    } rows[] = {
        {u'"', u"\\\""},        {u'\\', u"\\\\"},       {u'\t', u"\\t"},       {u'\n', u"\\n"},
        {u'\r', u"\\r"},        {u'\f', u"\\f"},        {u'\b', u"\\b"},       {u'\0', u"\\u0000"},
        {u'\x01', u"\\u0001"},  {u'\x1f', u"\\u001f"},  {u'\x0b', u"\\u000b"}, {u'\'', u"'"},
        {u'/', u"/"},            {u'[', u"["},            {u']', u"]"},           {u'{', u"{"},
        {u'}', u"}"},            {u'a', u"a"},            {u'ё', u"ё"},           {u'\x7f', u"\x7f"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(localString::wcharToJson(r.c), r.escaped) << int(r.c);
        // The same inside a string, which reads back as it was.
        const std::u16string text = u"x" + std::u16string(1, r.c) + u"y";
        // The middle character was added by count, not from a literal, so the row for u'\0' really
        // puts a zero unit into the text instead of ending it there.
        const std::u16string json = localString::wstringToJson(text);
        EXPECT_EQ(json, u"x" + std::u16string(r.escaped) + u"y") << int(r.c);
        unsigned pos = 0;
        // scanJsonString starts behind the opening quote and needs a closing one, so a quote is
        // appended. It must stop on that quote: for the row of the double quote json is x\"y, 4
        // units, and pos ends at 4, not at the escaped quote at index 2.
        EXPECT_EQ(localString::scanJsonString(json + u"\"", pos), text) << int(r.c);
        EXPECT_EQ(pos, json.size()) << int(r.c);
    }
    EXPECT_EQ(localString::wstringToJson(u"a\"b\nc"), u"a\\\"b\\nc");
    EXPECT_EQ(localString::wstringToJson(u""), u"");
}

TEST(json, TypedFormOfEachKind)
{
    // Type 9 is none of the known kinds. It has to be set before the table below is built, because
    // the row takes a copy of odd.
    localValueDescription odd;
    odd.type = 9;
    struct row {
        localValueDescription v;
        const char16_t* json;
    } rows[] = {
        {num(5), u"{\"t\": \"NUM\",\"vP\": \"5\",\"v\": \"5\"}"},
        {num(-2.5), u"{\"t\": \"NUM\",\"vP\": \"-2.5\",\"v\": \"-2.5\"}"},
        {str(u"a\"b\nc"), u"{\"t\": \"STR\",\"vP\": \"a\\\"b\\nc\",\"v\": \"a\\\"b\\nc\"}"},
        {str(u""), u"{\"t\": \"STR\",\"vP\": \"\",\"v\": \"\"}"},
        {boo(true), u"{\"t\": \"BOO\",\"vP\": \"ИСТИНА\",\"v\": \"true\"}"},
        {boo(false), u"{\"t\": \"BOO\",\"vP\": \"ЛОЖЬ\",\"v\": \"false\"}"},
        {odd, u"{\"t\": \"UNK\",\"vP\": \" **** Error *** при вызове метода toString() \",\"v\": \" **** Error *** "
              u"при вызове метода toString() \"}"},
    };
    // Both overloads are held to the same text: the one returning it, and the one that reports
    // success and fills its last argument. For a boolean vP and v differ, as vP is the Russian
    // word and v is true or false.
    for (const row& r : rows) {
        EXPECT_EQ(u8s(r.v.toJson()), u8s(r.json));
        localReturnStateType state = localReturnStateOk;
        std::u16string text;
        EXPECT_TRUE(r.v.toJson(state, text));
        EXPECT_EQ(text, r.json);
    }
}

TEST(json, ObjectsWithoutToJsonAreWrittenByPresentation)
{
    localValueDescription table = tableNew(); // its presentation without the address
    EXPECT_EQ(u8s(table.toJson()), u8s(u"{\"t\": \"OBJ\",\"tN\": \"VALUETABLE\",\"vP\": \"Таблица значений [0:0]\","
                                       u"\"v\": \"Таблица значений [0:0]\"}"));
    // An object value with no class set still gives a complete record: the type name and both
    // texts are empty strings, and the write does not fail.
    localValueDescription classless;
    classless.type = localValueDescription::typeObject;
    EXPECT_EQ(u8s(classless.toJson()), u8s(u"{\"t\": \"OBJ\",\"tN\": \"\",\"vP\": \"\",\"v\": \"\"}"));
}

TEST(json, ListFormMatchesTheStoredFile)
{
    localValueList l;
    l.valueAdd(42.0, u"count");
    l.valueAdd(-0.1, u"ratio");
    l.valueAdd(std::u16string(u"Ёлка \"в\" лесу"), u"имя");
    l.valueAdd(std::u16string(u"C:\\dir/f\tx\n[1]{2}'\r\f\b"), u"path/to");
    // b serves for two elements: it is changed to false after the first add, so the list must have
    // taken a copy of the value for the first element to stay true.
    localValueDescription b = boo(true);
    l.valueAdd(&b, u"");
    b.setValBool(false);
    l.valueAdd(&b, u"off");
    std::u16string expected = fileRead16(std::string(LOCAL_SOURCE_DIR) + "/tests/values/data/typedList.json");
    // An unreadable data file would give an empty string; stopping here tells that apart from a
    // wrong list form.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(u8s(l.toJson()), u8s(expected));
}

TEST(json, NestedListsAreEmbeddedUnquoted)
{
    // inner is created without a holder and not deleted here: the element that valueAdd makes for
    // it in the outer list holds it and releases it along with that list.
    localValueDescription outer = listNew();
    localValueList* inner = new localValueList;
    inner->valueAdd(std::u16string(u"x"), u"s");
    listOf(outer)->valueAdd(1.0, u"n");
    listOf(outer)->valueAdd(inner, u"");
    const std::u16string innerPresentation = u"Список значений [1]";
    // Each element starts on a new line, and from the second on the line opens with the comma.
    // Numbers stand quoted in v, but a nested list puts its own array there without quotes, so a
    // reader gets an array and not a string to parse again.
    std::u16string expected = u"[\n{\"p\": \"n\",\"v\": {\"t\": \"NUM\",\"vP\": \"1\",\"v\": \"1\"}}"
                              u"\n,{\"p\": \"\",\"v\": {\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"" +
                              innerPresentation +
                              u"\",\"v\": [\n{\"p\": \"s\",\"v\": {\"t\": \"STR\",\"vP\": \"x\",\"v\": \"x\"}}\n]}}\n]";
    EXPECT_EQ(u8s(listOf(outer)->toJson()), u8s(expected));
    callResult r = call(outer, u"TOJSON");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.wStr, expected);
    // The value form of a list object embeds the same array.
    EXPECT_EQ(u8s(outer.toJson()),
              u8s(u"{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"Список значений [2]\",\"v\": " + expected + u"}"));
    localValueList empty;
    EXPECT_EQ(empty.toJson(), u"[\n]");
}

TEST(json, PlainForm)
{
    // The first element's name is not empty, so this list is written as an object with the names
    // as keys. The name of the second element loses the white space around it and becomes n.
    localValueList l;
    l.valueAdd(std::u16string(u"x\"y"), u"name");
    l.valueAdd(5.0, u" \tn \n");
    localValueDescription b = boo(true);
    l.valueAdd(&b, u"b");
    localValueList* inner = new localValueList;
    // An empty name on the first element makes this list an array, so the name of its second
    // element does not appear in the text.
    inner->valueAdd(1.0, u"");
    inner->valueAdd(std::u16string(u"s"), u"ignored"); // the first element decides: an array
    inner->valueAdd(new localValueList, u"");
    l.valueAdd(inner, u"inner");
    unsigned level = 0;
    EXPECT_EQ(
        u8s(l.toJsonSimple(level)),
        u8s(u"{\n\t\"name\":\"x\\\"y\",\n\t\"n\":5,\n\t\"b\":true,\n\t\"inner\":[\n\t\t1,\n\t\t\"s\",\n\t\t[\n\t\t]"
            u"\n\t]\n}"));
    // level is passed on without being reset: the bare closing bracket expected here requires that
    // the nested write above left it at 0.
    localValueList empty;
    EXPECT_EQ(empty.toJsonSimple(level), u"[\n]");
    // level sets the indent of the closing bracket: 2 puts two tabs before it, even when the list
    // has no elements.
    level = 2;
    EXPECT_EQ(empty.toJsonSimple(level), u"[\n\t\t]");
}

TEST(json, ListHoldingItselfFailsWithState32)
{
    localValueDescription list = listNew();
    listOf(list)->valueAdd(1.0, u"a");
    // The list becomes its own second element. Without that element the refusals below would have
    // nothing to refuse, hence the ASSERT.
    ASSERT_TRUE(call(list, u"VALUEADD", {list, str(u"me")}).ok);
    localReturnStateType state = localReturnStateOk;
    // The text is filled beforehand to show that a refused write leaves the caller's string alone
    // and hands over no half-written form.
    std::u16string text = u"unchanged";
    EXPECT_FALSE(listOf(list)->toJson(state, text));
    EXPECT_EQ(state, localReturnStateArgValue);
    EXPECT_EQ(text, u"unchanged");
    // The overload without a state can only show the refusal as an empty text; even an empty list
    // would give brackets.
    EXPECT_EQ(listOf(list)->toJson(), u"");
    state = localReturnStateOk;
    EXPECT_FALSE(list.toJson(state, text));
    EXPECT_EQ(state, localReturnStateArgValue);
    unsigned level = 0;
    EXPECT_FALSE(listOf(list)->toJsonSimple(state, level, text));
    callResult r = call(list, u"TOJSON");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.state, localReturnStateArgValue);
    // After a refused write the writers work again.
    listOf(list)->valueRemove(2);
    // Position 2, counted from 1, was the list's own entry. Removing it makes the list writable
    // and also ends the link to itself, which would otherwise keep it alive after the test.
    EXPECT_TRUE(call(list, u"TOJSON").ok);
}

TEST(json, CycleThroughAnotherListFails)
{
    localValueDescription a = listNew(), b = listNew();
    listOf(a)->valueAdd(&b, u"b");
    listOf(b)->valueAdd(&a, u"a");
    EXPECT_FALSE(call(a, u"TOJSON").ok);
    EXPECT_FALSE(call(b, u"TOJSON").ok);
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    // holder is not part of the cycle, yet writing it leads into a and b, so it must be refused as
    // well.
    localValueDescription holder = listNew();
    listOf(holder)->valueAdd(&a, u"");
    EXPECT_FALSE(listOf(holder)->toJson(state, text));
    listOf(b)->clear(); // break the cycle so both lists go
}

TEST(json, SameListTwiceIsNoCycle)
{
    localValueDescription shared = listNew(), holder = listNew();
    listOf(shared)->valueAdd(1.0, u"x");
    // The two visits to shared follow each other and are not nested. Only a list met again while
    // it is still being written is a cycle; refusing every list seen before would fail here.
    listOf(holder)->valueAdd(&shared, u"first");
    listOf(holder)->valueAdd(&shared, u"second");
    callResult r = call(holder, u"TOJSON");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.wStr.find(u"\"p\": \"second\""), r.value.wStr.rfind(u"\"p\": \"second\""));
}

namespace {

// A chain of depth nested lists, each the only element of the one above.
localValueDescription chain(int depth)
{
    localValueDescription top = listNew();
    localValueList* l = listOf(top);
    // The count starts at 1 because top is already one of the lists: chain(1) is a single empty
    // list, chain(3) is top with two more below it.
    for (int i = 1; i < depth; ++i) {
        localValueList* next = new localValueList;
        l->valueAdd(next, u"");
        l = next;
    }
    return top;
}

} // namespace

// The writers count lists, as deep as the reader makes them from nested arrays: a value the
// reader made can be written, in either form.
TEST(json, NestingLimitIsAThousandLists)
{
    const unsigned limit = localValueDescription::jsonNestingLimit;
    // The chains below are built with the literals 1000 and 1001, so a changed limit must stop the
    // test here.
    ASSERT_EQ(limit, 1000u);
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    unsigned level = 0;
    localValueDescription list = chain(1000), listDeeper = chain(1001);
    EXPECT_TRUE(listOf(list)->toJsonSimple(state, level, text));
    EXPECT_FALSE(listOf(listDeeper)->toJsonSimple(state, level, text));
    EXPECT_EQ(state, localReturnStateArgValue);

    state = localReturnStateOk;
    EXPECT_TRUE(listOf(list)->toJson(state, text));
    // The last six units are the end of the innermost list, the two braces closing its value and
    // its element, and the end of the list around it.
    EXPECT_EQ(text.substr(text.size() - 6), u"\n]}}\n]");
    // The object record around the top list is no list itself, so the value form of 1000 lists
    // still passes.
    EXPECT_TRUE(list.toJson(state, text));
    EXPECT_FALSE(listOf(listDeeper)->toJson(state, text));
    EXPECT_EQ(state, localReturnStateArgValue);
    state = localReturnStateOk;
    EXPECT_FALSE(listDeeper.toJson(state, text));
    EXPECT_EQ(state, localReturnStateArgValue);
}

// The same value gives the same bytes: no address or link count of a list goes into the text.
TEST(json, SameValueSameBytes)
{
    localValueDescription a = chain(3), b = chain(3);
    localValueDescription holder = listNew();
    listOf(holder)->valueAdd(&b, u"held"); // b has one holder more than a
    EXPECT_EQ(u8s(a.toJson()), u8s(b.toJson()));
    EXPECT_EQ(u8s(a.toJson()).find("adr"), std::string::npos);
}
