// Tests of VALUELIST: its script methods as a table of cases with their error
// states, the member operations, keys, and lists that hold lists (or themselves).
#include "support/test_valueHelpers.h"
#include <gtest/gtest.h>
#include <limits>

using namespace valueTest;

namespace {

// As a row number it must be turned away: NaN compares false with everything, so a check made only
// of "too small" and "too big" tests would let it through.
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// A list (a 1) (b "x") (c true), held by one script value.
struct listFixture : ::testing::Test {
    // Holds the only reference to the list, so assigning a new list here also lets go of the old
    // one.
    localValueDescription list = listNew();
    // Appends without clearing first, so it needs an empty list: a second call on the same list
    // would give six elements. The table test also calls it by hand after replacing the list.
    void SetUp() override
    {
        localValueDescription a = num(1), b = str(u"x"), c = boo(true);
        listOf(list)->valueAdd(&a, u"a");
        listOf(list)->valueAdd(&b, u"b");
        listOf(list)->valueAdd(&c, u"c");
    }
    // Looked up on each call rather than kept, because the table test replaces the list and a
    // stored pointer would then point to a freed one.
    localValueList* l() { return listOf(list); }
    // "p=v;" for every element.
    std::u16string content()
    {
        std::u16string s;
        // Element numbers start at 1, so the loop runs through size() itself. An element without a
        // presentation shows as "=5;".
        for (unsigned i = 1; i <= l()->size(); ++i)
            s += l()->valueGetPresentation(i) + u"=" + l()->valueGetAsPointer(i)->toString() + u";";
        return s;
    }
};

} // namespace

// Each row gives a method name, its arguments, the state expected, the text of the result, and the
// content afterwards where the row has one of its own. Latin and Russian names are mixed so that
// both spellings reach the methods.
TEST_F(listFixture, MethodsAndTheirStates)
{
    // What content() gives straight after SetUp; true is written ИСТИНА.
    const char16_t* same = u"a=1;b=x;c=ИСТИНА;";
    // The number rows fix how positions are read. 2.9 loses its fraction and gives element 2.
    // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits before the range check, so it
    // has to be refused while still a double. The methods differ on a bad position: VALUEGET and
    // VALUEREMOVE report out of range, while VALUESET and VALUESETPRESENTATION succeed and return
    // ЛОЖЬ, though VALUESET still refuses NaN. VALUEINSERT takes 1 to 3 here, so it cannot append;
    // VALUEADD ignores a third argument.
    std::vector<methodCase> cases = {
        {u"SIZE", {}, localReturnStateOk, u"3", nullptr},
        {u"КОЛИЧЕСТВО", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"VALUEADD", {}, localReturnStateArgCount, nullptr, nullptr},
        {u"VALUEADD", {num(5)}, localReturnStateOk, u"4", u"a=1;b=x;c=ИСТИНА;=5;"},
        {u"ЗНАЧЕНИЕДОБАВИТЬ", {num(5), str(u"d")}, localReturnStateOk, u"4", u"a=1;b=x;c=ИСТИНА;d=5;"},
        {u"VALUEADD", {num(5), num(7)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEADD", {num(5), str(u"d"), num(9)}, localReturnStateOk, u"4", u"a=1;b=x;c=ИСТИНА;=5;"},
        {u"VALUEGET", {num(2)}, localReturnStateOk, u"x", nullptr},
        {u"VALUEGET", {num(2.9)}, localReturnStateOk, u"x", nullptr},
        {u"ЗНАЧЕНИЕПОЛУЧИТЬ", {num(3)}, localReturnStateOk, u"ИСТИНА", nullptr},
        {u"VALUEGET", {num(0)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEGET", {num(4)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEGET", {num(-1)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEGET", {num(nan_)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEGET", {num(4294967297.0)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEGET", {str(u"1")}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEGET", {}, localReturnStateArgCount, nullptr, nullptr},
        {u"VALUEGETBYPRESENTATION", {str(u"b")}, localReturnStateOk, u"x", nullptr},
        {u"VALUEGETBYPRESENTATION", {str(u"zz")}, localReturnStateOk, u"", nullptr},
        {u"VALUEGETBYPRESENTATION", {num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEINSERT", {num(1), num(9)}, localReturnStateOk, u"4", u"=9;a=1;b=x;c=ИСТИНА;"},
        {u"ЗНАЧЕНИЕВСТАВИТЬ", {num(3), num(9), str(u"n")}, localReturnStateOk, u"4", u"a=1;b=x;n=9;c=ИСТИНА;"},
        {u"VALUEINSERT", {num(4), num(9)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEINSERT", {num(0), num(9)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEINSERT", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"VALUEINSERT", {num(1), num(9), num(3)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEINSERT", {str(u"1"), num(9)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEPRESENTATIONGET", {num(3)}, localReturnStateOk, u"c", nullptr},
        {u"VALUEPRESENTATIONGET", {num(0)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEREMOVE", {num(1)}, localReturnStateOk, u"1", u"b=x;c=ИСТИНА;"},
        {u"ЗНАЧЕНИЕУДАЛИТЬ", {num(3)}, localReturnStateOk, u"1", u"a=1;b=x;"},
        {u"VALUEREMOVE", {num(4)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUESET", {num(1), str(u"y")}, localReturnStateOk, u"ИСТИНА", u"a=y;b=x;c=ИСТИНА;"},
        {u"VALUESET", {num(3), str(u"y")}, localReturnStateOk, u"ИСТИНА", u"a=1;b=x;c=y;"}, // the last element
        {u"VALUESET", {num(0), num(5)}, localReturnStateOk, u"ЛОЖЬ", nullptr},
        {u"VALUESET", {num(4), num(5)}, localReturnStateOk, u"ЛОЖЬ", nullptr},
        {u"VALUESET", {num(nan_), num(5)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUESET", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"VALUESETBYPRESENTATION", {num(5), str(u"b")}, localReturnStateOk, u"2", u"a=1;b=5;c=ИСТИНА;"},
        {u"VALUESETBYPRESENTATION", {num(5), str(u"n")}, localReturnStateOk, u"4", u"a=1;b=x;c=ИСТИНА;n=5;"},
        {u"VALUESETBYPRESENTATION", {num(5), num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUESETPRESENTATION", {num(1), str(u"z")}, localReturnStateOk, u"ИСТИНА", u"z=1;b=x;c=ИСТИНА;"},
        {u"VALUESETPRESENTATION", {num(3), str(u"z")}, localReturnStateOk, u"ИСТИНА", u"a=1;b=x;z=ИСТИНА;"},
        {u"VALUESETPRESENTATION", {num(4), str(u"z")}, localReturnStateOk, u"ЛОЖЬ", nullptr},
        {u"VALUESETPRESENTATION", {num(9), str(u"z")}, localReturnStateOk, u"ЛОЖЬ", nullptr},
        {u"VALUESETPRESENTATION", {str(u"1"), str(u"z")}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUESETPRESENTATION", {num(1), num(2)}, localReturnStateArgType, nullptr, nullptr},
        {u"CLEAR", {}, localReturnStateOk, u"1", u""},
        {u"ОЧИСТИТЬ", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"SHOW", {}, localReturnStateGuiOnly, nullptr, nullptr},
        {u"ПОКАЗАТЬ", {str(u"t")}, localReturnStateGuiOnly, nullptr, nullptr},
        {u"SHOW", {num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"SHOW", {str(u"t"), str(u"u")}, localReturnStateArgCount, nullptr, nullptr},
        {u"ROWCHOOSE", {str(u"t"), num(2)}, localReturnStateOk, u"0", nullptr},
        {u"РЯДВЫБРАТЬ", {}, localReturnStateOk, u"0", nullptr},
        {u"ROWCHOOSE", {str(u"t"), num(0)}, localReturnStateOk, u"0", nullptr},
        {u"ROWCHOOSE", {str(u"t"), num(4)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"ROWCHOOSE", {num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"ROWCHOOSE", {str(u"t"), num(1), num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"TOJSON", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"TOSTRING", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"СТРОКА", {}, localReturnStateMethodUnknown, nullptr, nullptr},
        {u"FILLFROMJSON", {}, localReturnStateMethodUnknown, nullptr, nullptr},
    };
    for (methodCase& c : cases) {
        list = listNew(); // a fresh list for every case
        // The framework ran SetUp once, for the list just replaced, so the new one has to be
        // filled by hand.
        SetUp();
        // The content goes in as a function, not as a text, so it can be read after the method has
        // changed the list.
        methodCaseCheck(list, c, same, [this] { return content(); });
    }
}

// The table above compares results as text, which cannot tell a number from a string of the same
// digits; the types are checked here.
TEST_F(listFixture, ResultKindsAndTexts)
{
    EXPECT_EQ(call(list, u"SIZE").value.type, localValueDescription::typeNumber);
    EXPECT_EQ(call(list, u"VALUESET", {num(1), num(2)}).value.type, localValueDescription::typeBoolean);
    // A presentation that is not found gives an empty string, not a value of some other type.
    EXPECT_EQ(call(list, u"VALUEGETBYPRESENTATION", {str(u"zz")}).value.type, localValueDescription::typeString);
    std::u16string text = call(list, u"TOSTRING").value.wStr;
    // The count of links is 1 because the fixture's value is the sole holder. The size is still 3,
    // since VALUESET above replaced an element and added none. The address differs from run to
    // run, so it is taken from the live list.
    std::u16string expected = u"Список значений [3] links [1] adr [" + localString::pointerToStdWString(l()) + u"] ";
    EXPECT_EQ(u8s(text), u8s(expected));
}

// Without a graphical interface ROWCHOOSE still succeeds and returns 0; what shows that nothing
// was chosen is the notice on standard output, which repeats the title and the starting row.
TEST_F(listFixture, RowChooseWritesTheConsoleNotice)
{
    testing::internal::CaptureStdout();
    callResult r = call(list, u"ROWCHOOSE", {str(u"Выбор"), num(2)});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.num, 0);
    // Searches for pieces of the output instead of comparing it whole: the text sought stops at
    // "line: ", so the test does not depend on the source line number that follows.
    EXPECT_NE(out.find(" метод rowNumberChoose() доступен только в графической версии! func: rowNumberChoose file: "
                       "../lib/localInterpretatorUTF8 line: "),
              std::string::npos);
    EXPECT_NE(out.find(" title=[Выбор] func: rowNumberChoose"), std::string::npos);
    EXPECT_NE(out.find(" startRowNumber=[2] func: rowNumberChoose"), std::string::npos);
}

// Two failures that come before the method itself runs: no object at all gives the static call
// state, and an object with null passed after the method name gives the code error state.
TEST(valueList, StaticCallsAndMissingArguments)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    EXPECT_FALSE(localValueList::getClassDeclaration()->methodExec(state, nullptr, nullptr, u"SIZE", nullptr, result));
    EXPECT_EQ(state, localReturnStateStaticCall);
    // A result is handed back even when the call fails, and the caller owns a reference to it,
    // which must be given up here or the value would leak.
    result->linkCounterDec();
    // The pointer was released just above, so it is cleared before being passed in again.
    result = nullptr;
    localValueDescription list = listNew();
    void* object = list.object;
    EXPECT_FALSE(localValueList::classImplementationMethodFunction(state, nullptr, object, u"SIZE", nullptr, result));
    EXPECT_EQ(state, localReturnStateCodeError);
    result->linkCounterDec();
}

TEST(valueList, DeclarationNamesAndMembers)
{
    localClassDeclaration* d = localValueList::getClassDeclaration();
    // Both calls must return the same declaration, not a new one each time.
    EXPECT_EQ(d, localValueList::getClassDeclaration());
    EXPECT_EQ(d->nameLat, u"VALUELIST");
    EXPECT_EQ(d->nameRus, u"СПИСОКЗНАЧЕНИЙ");
    EXPECT_EQ(d->description, u"класс СписокЗначений");
    // The class-wide handlers stay null; the function that runs the methods is checked on the
    // members instead, by membersCheck below.
    EXPECT_EQ(d->methodFunction, nullptr);
    EXPECT_EQ(d->attribGetFunction, nullptr);
    // Latin names are followed by their Russian twins, except TOSTRING and TOJSON, which have none
    // here. A method added to the class needs its names added to this list as well.
    const std::vector<std::u16string> names{u"",
                                            u"~",
                                            u"TOSTRING",
                                            u"CLEAR",
                                            u"ОЧИСТИТЬ",
                                            u"ROWCHOOSE",
                                            u"РЯДВЫБРАТЬ",
                                            u"SHOW",
                                            u"ПОКАЗАТЬ",
                                            u"SIZE",
                                            u"КОЛИЧЕСТВО",
                                            u"TOJSON",
                                            u"VALUEADD",
                                            u"ЗНАЧЕНИЕДОБАВИТЬ",
                                            u"VALUEGET",
                                            u"ЗНАЧЕНИЕПОЛУЧИТЬ",
                                            u"VALUEGETBYPRESENTATION",
                                            u"ЗНАЧЕНИЕПОЛУЧИТЬПОПРЕДСТАВЛЕНИЮ",
                                            u"VALUEINSERT",
                                            u"ЗНАЧЕНИЕВСТАВИТЬ",
                                            u"VALUEPRESENTATIONGET",
                                            u"ЗНАЧЕНИЕПРЕДСТАВЛЕНИЕПОЛУЧИТЬ",
                                            u"VALUEREMOVE",
                                            u"ЗНАЧЕНИЕУДАЛИТЬ",
                                            u"VALUESET",
                                            u"ЗНАЧЕНИЕУСТАНОВИТЬ",
                                            u"VALUESETBYPRESENTATION",
                                            u"ЗНАЧЕНИЕУСТАНОВИТЬПОПРЕДСТАВЛЕНИЮ",
                                            u"VALUESETPRESENTATION",
                                            u"ЗНАЧЕНИЕУСТАНОВИТЬПРЕДСТАВЛЕНИЕ"};
    membersCheck(d, names, localValueList::classImplementationMethodFunction);
    // Agrees with the СТРОКА row of the table, where the call ends in the unknown method state.
    EXPECT_EQ(d->getMember(u"СТРОКА"), nullptr);
}

// The member functions are more lenient than the script methods: valueInsert accepts 0 and
// positions past the end, which VALUEINSERT refuses. One variable v is reused throughout, which
// works because the list keeps copies.
TEST(valueList, InsertRemoveAndPresentations)
{
    localValueList l;
    localValueDescription v = num(1);
    l.valueInsert(0, &v, u"first"); // 0 counts as 1
    v.setVal(2);
    l.valueInsert(99, &v, u"last"); // beyond the end appends
    v.setVal(3);
    l.valueInsert(1, &v, u"front");
    // The order is now front (3), first (1), last (2): the third insert at 1 pushed the other two
    // back.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l.valueGetPresentation(1), u"front");
    EXPECT_EQ(l.valueGetPresentation(3), u"last");
    EXPECT_FALSE(l.valueRemove(0));
    EXPECT_FALSE(l.valueRemove(4));
    // Takes out "first", so "last" moves from position 3 to 2.
    EXPECT_TRUE(l.valueRemove(2));
    EXPECT_EQ(l.valueGetPresentation(2), u"last");
    v.setVal(4);
    l.valueAdd(&v, u"last"); // duplicates: lookups take the first
    EXPECT_EQ(l.rowNumberGetByPresentation(u"last"), 2u);
    EXPECT_EQ(l.rowNumberGetByPresentation(u"LAST"), 0u);
    // Still 2 although v is 4 by now; the second "last", holding 4, sits at position 3 and is not
    // reached.
    EXPECT_EQ(l.valueGetByPresentationAsPointer(u"last")->num, 2);
    EXPECT_EQ(l.valueGetByPresentationAsPointer(u"none"), nullptr);
    // Replaces the first match and returns its number. An unknown presentation, as with "new"
    // below, appends and returns the new last number.
    EXPECT_EQ(l.valueSetByPresentation(&v, u"last"), 2u);
    EXPECT_EQ(l.valueGetAsPointer(2)->num, 4);
    EXPECT_EQ(l.valueSetByPresentation(&v, u"new"), 4u);
    l.valueAdd(std::u16string(u"text"), u"s");
    l.valueAdd(2.5, u"n");
    EXPECT_EQ(l.valueGetAsPointer(5)->wStr, u"text");
    EXPECT_EQ(l.valueGetAsPointer(6)->num, 2.5);
}

// The value passed in lives inside the list being changed, so it must be copied before its storage
// moves. Reading it afterwards would give a damaged text or touch freed memory.
TEST(valueList, ElementOfTheListAddedToItself)
{
    localValueDescription list = listNew();
    localValueList* l = listOf(list);
    localValueDescription s = str(u"a string long enough to live on the heap, not inline");
    l->valueAdd(&s, u"0");
    for (int i = 0; i < 100; ++i) // every add may move the elements
        l->valueAdd(l->valueGetAsPointer(1), u"copy");
    for (int i = 0; i < 50; ++i) l->valueInsert(1, l->valueGetAsPointer(l->size()), u"ins");
    // The two letters make each presentation unique, from "newaa" for i = 0 to "newxb" for i = 49,
    // so each call appends instead of replacing.
    for (int i = 0; i < 50; ++i)
        l->valueSetByPresentation(l->valueGetAsPointer(1), u"new" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                                               std::u16string(1, char16_t(u'a' + i / 26)));
    // 1 + 100 added + 50 inserted + 50 set under new presentations.
    ASSERT_EQ(l->size(), 201u);
    for (unsigned i = 1; i <= l->size(); ++i) EXPECT_EQ(l->valueGetAsPointer(i)->wStr, s.wStr) << i;
}

TEST(valueList, ClearDeletesNestedListsHeldOnlyByIt)
{
    // Live lists are counted as a difference from this start, so lists that exist already do not
    // matter.
    std::uint64_t before = localValueList::counterStaticTotal;
    localValueDescription outer = listNew();
    // The new list is handed over: the element holds the only reference, so nothing here deletes
    // it.
    listOf(outer)->valueAdd(new localValueList, u"inner");
    localValueList* inner = listOf(*listOf(outer)->valueGetAsPointer(1));
    inner->valueAdd(new localValueList, u"deepest");
    // Outer, inner and deepest. CLEAR then leaves just outer, and inner must not be used after it.
    EXPECT_EQ(localValueList::counterStaticTotal, before + 3);
    EXPECT_EQ(call(outer, u"CLEAR").value.num, 1);
    EXPECT_EQ(localValueList::counterStaticTotal, before + 1);
    outer.setVal(0);
    EXPECT_EQ(localValueList::counterStaticTotal, before);
}

// A chain far deeper than the native stack could unwind level by level, lists and tables
// alternating, is freed whole when its last holder lets go.
TEST(valueList, DeepNestingIsFreedWithoutRecursion)
{
    const std::uint64_t lists = localValueList::counterStaticTotal, tables = localValueTable::counterStaticTotal;
    localValueDescription top = listNew();
    // A second holder of the first list; it moves down the chain while top keeps the start alive.
    localValueDescription level = top;
    for (int i = 0; i < 50000; ++i) {
        // Even steps make a table and odd steps a list, so 50000 steps give 25000 of each; with
        // top that is 25001 lists.
        localValueDescription next = i % 2 ? listNew() : tableNew();
        if (level.isValueList()) {
            listOf(level)->valueAdd(&next, u"");
        } else {
            localValueTable* t = static_cast<localValueTable*>(level.object);
            t->columnAdd(u"c");
            // rowNew returns a row number counted from 1, while setValueByIdx takes an index from
            // 0, hence the - 1.
            t->setValueByIdx(t->rowNew(0) - 1, 0, next);
        }
        // When next goes out of scope the new container is held by its parent and by level alone.
        level = next;
    }
    EXPECT_EQ(localValueList::counterStaticTotal, lists + 25001);
    EXPECT_EQ(localValueTable::counterStaticTotal, tables + 25000);
    // Lets go of the deepest container first, so that releasing top is what frees the whole chain,
    // its end included.
    level.setVal(0);
    top.setVal(0);
    EXPECT_EQ(localValueList::counterStaticTotal, lists);
    EXPECT_EQ(localValueTable::counterStaticTotal, tables);
}

// A list inside itself is a reference cycle: while the element exists the count cannot fall to
// zero, so removing the element is also what lets the list be freed at the end.
TEST(valueList, ListHoldingItselfKeepsWorking)
{
    localValueDescription list = listNew();
    localValueList* l = listOf(list);
    ASSERT_TRUE(call(list, u"VALUEADD", {list, str(u"me")}).ok);
    // One link from the variable and one from the element; the argument copies are gone by now.
    EXPECT_EQ(l->linkCounter, 2u);
    EXPECT_EQ(call(list, u"VALUEGET", {num(1)}).value.object, l);
    EXPECT_TRUE(call(list, u"VALUEREMOVE", {num(1)}).ok); // the list outlives its own element
    EXPECT_EQ(l->linkCounter, 1u);
    EXPECT_EQ(call(list, u"SIZE").value.num, 0);
}

namespace {

// outer: a -> list(1, list(x, list(b -> "deep"))), n -> 5
struct keyFixture : ::testing::Test {
    localValueList outer;
    // Points into the innermost list and stays valid only while that element is there.
    localValueDescription* deep = nullptr;
    void SetUp() override
    {
        // The three lists are handed to the elements that hold them, so the fixture does not
        // delete them.
        localValueList* a = new localValueList;
        localValueList* second = new localValueList;
        localValueList* innermost = new localValueList;
        innermost->valueAdd(std::u16string(u"deep"), u"b");
        second->valueAdd(std::u16string(u"x"), u"");
        second->valueAdd(innermost, u"");
        a->valueAdd(1.0, u"");
        a->valueAdd(second, u"");
        outer.valueAdd(a, u"a");
        outer.valueAdd(5.0, u"n");
        deep = innermost->valueGetAsPointer(1);
    }
};

} // namespace

// A key is a path of steps parted by colons, each a presentation or an element number. For
// "a:2:2:b": a is the first list, 2 its nested list, 2 again the innermost list, and b the text
// "deep". A step that finds nothing, an empty step, or a further step below a plain number gives
// null. Spaces are not trimmed, so "a : 2" fails.
TEST_F(keyFixture, GetByKey)
{
    struct row {
        const char16_t* key;
        int expected; // 0 null, 1 deep, 2 outer n, 3 outer a, 4 a's first element
    } rows[] = {
        {u"a:2:2:b", 1},
        {u"a : 2", 0},
        {u"n", 2},
        {u"a", 3},
        {u"a:1", 4},
        {u"2", 2},
        {u"n:x", 0},
        {u"a:3", 0},
        {u"a:0", 0},
        {u"", 0},
        {u"a::1", 0},
        {u":a", 0},
        {u"a.1", 0},
        {u"zz", 0},
        {u"1:4294967297", 0},
        {u"a:000000000001", 4},
        {u"a:0000000000001", 0}, // 12 characters at most
    };
    localValueList* a = listOf(*outer.valueGetAsPointer(1));
    // Indexed by the expected field of a row. Addresses are compared, not contents, so an equal
    // value found in another place would fail.
    localValueDescription* targets[] = {nullptr, deep, outer.valueGetAsPointer(2), outer.valueGetAsPointer(1),
                                        a->valueGetAsPointer(1)};
    for (const row& r : rows) EXPECT_EQ(outer.valueGetByKey(r.key), targets[r.expected]) << u8s(r.key);
    EXPECT_EQ(outer.valueGetByKey(u"a:2:2"), a->valueGetAsPointer(2)->valueListGet()->valueGetAsPointer(2));
    EXPECT_EQ(outer.valueGetByKey(u"a:2b"), a->valueGetAsPointer(2)); // a word led by digits is read as its number
}

// Writing reads keys differently from valueGetByKey: digits are presentations here, and steps that
// are missing are created as lists.
TEST_F(keyFixture, SetByKeyMakesTheMissingLists)
{
    localValueDescription v = num(7);
    EXPECT_TRUE(outer.valueSetByKey(&v, u"x:y"));
    EXPECT_EQ(outer.valueGetByKey(u"x:y")->num, 7);
    EXPECT_TRUE(outer.valueSetByKey(&v, u"n:z")); // a number on the way becomes a list
    EXPECT_TRUE(outer.valueGetByPresentationAsPointer(u"n")->isValueList());
    EXPECT_EQ(outer.valueGetByKey(u"n:z")->num, 7);
    EXPECT_TRUE(outer.valueSetByKey(&v, u"1:2")); // digits are presentations here
    // Looked up by presentation, because valueGetByKey can take digits as element numbers, as it
    // does when "2" finds n.
    EXPECT_EQ(outer.valueGetByPresentationAsPointer(u"1")->valueListGet()->valueGetByPresentationAsPointer(u"2")->num,
              7);
    v.setVal(8);
    EXPECT_TRUE(outer.valueSetByKey(&v, u"a:2:2:b")); // "2" is a new presentation, not element 2
    EXPECT_EQ(deep->wStr, u"deep");
    // The elements of a had no presentation, so "2" became its third element, holding a list "2",
    // which holds b. By number that path is 3, 1, 1.
    EXPECT_EQ(outer.valueGetByKey(u"a:3:1:1")->num, 8);
    // An empty key or an empty step is refused.
    EXPECT_FALSE(outer.valueSetByKey(&v, u""));
    EXPECT_FALSE(outer.valueSetByKey(&v, u"a::b"));
    // The value may live in the element that is replaced on the way.
    EXPECT_TRUE(outer.valueSetByKey(outer.valueGetByKey(u"x:y"), u"x:y:w"));
    EXPECT_EQ(outer.valueGetByKey(u"x:y:w")->num, 7);
}
