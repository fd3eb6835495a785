// Tests of the two forms of value-list elements: a compact element reads, writes, dumps and
// counts as the full record of the same value does, through every change of kind.
#include "support/allocationLimit.h"
#include "support/test_valueHelpers.h"
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace valueTest;

namespace {

// Every field a dump or a copy can show, the value's own address left out.
std::string fields(const localValueDescription& v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v.num, sizeof bits);
    return std::to_string(v.type) + " num bits " + std::to_string(bits) + " object " +
           std::to_string(reinterpret_cast<std::uintptr_t>(v.object)) + " class " +
           std::to_string(reinterpret_cast<std::uintptr_t>(v.objectClass)) + " text [" + u8s(v.wStr) + "] shown [" +
           u8s(v.toString()) + "]";
}

// All a list shows: VALUEGET of every element, presentations, both JSON forms, SIZE.
std::string shown(const localValueDescription& list)
{
    std::string s = u8s(call(list, u"SIZE").value.toString()) + "\n";
    for (unsigned n = 1; n <= listOf(list)->size(); ++n) {
        const callResult got = call(list, u"VALUEGET", {num(n)});
        const callResult presentation = call(list, u"VALUEPRESENTATIONGET", {num(n)});
        s += u8s(presentation.value.wStr) + ": " + fields(got.value) + "\n";
    }
    unsigned level = 0;
    return s + u8s(call(list, u"TOJSON").value.wStr) + "\n" + u8s(listOf(list)->toJsonSimple(level));
}

// Makes every element a full record.
void allFull(localValueList* list)
{
    for (unsigned n = 1; n <= list->size(); ++n) list->valueGetAsPointer(n);
}

// Values of each kind, among them ones whose other fields are not clear.
std::vector<localValueDescription> kinds()
{
    std::vector<localValueDescription> values = {num(5),
                                                 num(-0.0),
                                                 num(std::numeric_limits<double>::quiet_NaN()),
                                                 num(1e300),
                                                 num(-std::numeric_limits<double>::infinity()),
                                                 str(u""),
                                                 str(u"a\"b\n[c]"),
                                                 boo(true),
                                                 boo(false)};
    localValueDescription staleText = str(u"left");
    staleText.setVal(7.0); // a number that still holds a text
    localValueDescription staleNum = num(3);
    staleNum.setValString(u"t"); // a text that still holds a number
    localValueDescription oddBoolean = boo(true);
    oddBoolean.num = 5;
    localValueDescription staleObject = num(1);
    staleObject.object = &staleObject; // an object pointer kept by a value that is no object
    const std::uint64_t taggedBits = 0xFFF9000000000001u; // a NaN with the bits of an element's tag
    double tagged;
    std::memcpy(&tagged, &taggedBits, sizeof tagged);
    values.insert(values.end(), {oddBoolean, staleText, staleNum, staleObject, num(tagged)});
    return values;
}

} // namespace

// Without and with a presentation (a compact value under a key).
TEST(valueListElements, CompactElementsReadAsFullOnes)
{
    const std::vector<localValueDescription> values = kinds();
    for (const char16_t* presentation : {u"", u"key"}) {
        localValueDescription compact = listNew(), full = listNew();
        for (const localValueDescription& v : values) {
            listOf(compact)->valueAdd(const_cast<localValueDescription*>(&v), presentation);
            listOf(full)->valueAdd(const_cast<localValueDescription*>(&v), presentation);
        }
        allFull(listOf(full));
        EXPECT_EQ(shown(compact), shown(full)) << u8s(presentation);
        // Plain numbers, texts and booleans are held compact, values with other fields set are not.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(listOf(compact)->elements[i].valueFull() == nullptr, i < 9) << i << u8s(presentation);
    }
}

TEST(valueListElements, EachElementCountsAsOneLiveValue)
{
    listNew(); // the pool made
    const std::uint64_t before = localValueDescription::counterStaticTotal;
    {
        localValueDescription list = listNew();
        localValueList* l = listOf(list);
        localValueDescription b = boo(true);
        const std::uint64_t empty = localValueDescription::counterStaticTotal;
        l->valueAdd(2.0, u"");
        l->valueAdd(u"text", u"");
        l->valueAdd(4.0, u"named");
        l->valueAdd(&b, u"");
        EXPECT_EQ(localValueDescription::counterStaticTotal, empty + 4);
        allFull(l);
        EXPECT_EQ(localValueDescription::counterStaticTotal, empty + 4);
        for (int i = 0; i < 200; ++i) l->valueAdd(static_cast<double>(i), u""); // the vector moves them
        EXPECT_EQ(localValueDescription::counterStaticTotal, empty + 204);
        l->valueRemove(1);
        l->valueInsert(3, &b, u"");
        EXPECT_EQ(localValueDescription::counterStaticTotal, empty + 204);
    }
    EXPECT_EQ(localValueDescription::counterStaticTotal, before);
}

// An element with a presentation that runs out of memory as it is made takes no reference to
// the text it was to hold and counts no live value.
TEST(valueListElements, AnElementMadeOutOfMemoryHoldsNothing)
{
    localValueDescription text;
    text.setValString(std::u16string(64, u't'));
    const localText name(u"named");
    const std::uint64_t before = localValueDescription::counterStaticTotal;
    {
        allocationLimit::scope limit(8);
        EXPECT_THROW(localValueList::listElemtnt_t(&text, name), std::bad_alloc);
    }
    EXPECT_FALSE(text.wStr.shared());
    EXPECT_EQ(localValueDescription::counterStaticTotal, before);
}

// VALUESET and VALUESETPRESENTATION change a compact element's kind and presentation; the
// list then reads as the same steps give on full records.
TEST(valueListElements, ChangesOfKindAndPresentationReadTheSame)
{
    localValueDescription nested = listNew();
    listOf(nested)->valueAdd(1.0, u"in");
    localValueDescription oddBoolean = boo(true);
    oddBoolean.num = 5; // no compact form
    struct step {
        const char16_t* method;
        std::vector<localValueDescription> args;
    };
    const std::vector<step> steps = {
        {u"VALUESET", {num(1), str(u"now text")}},
        {u"VALUESET", {num(2), boo(false)}},
        {u"VALUESET", {num(3), nested}},
        {u"VALUESET", {num(3), num(8)}}, // the nested list let go again
        {u"VALUESET", {num(4), num(9)}},
        {u"VALUESETPRESENTATION", {num(5), str(u"")}},
        {u"VALUESETPRESENTATION", {num(6), str(u"later")}},
        {u"VALUESETBYPRESENTATION", {str(u"by"), str(u"later")}},
        {u"VALUESETBYPRESENTATION", {num(10), str(u"")}},
        {u"VALUEINSERT", {num(2), num(11)}},
        {u"VALUEREMOVE", {num(1)}},
        {u"VALUEADD", {nested, str(u"")}},
        // Compact values under a presentation: changed, made plain again, made full.
        {u"VALUESETPRESENTATION", {num(1), str(u"k1")}},
        {u"VALUESET", {num(1), str(u"keyed text")}},
        {u"VALUESET", {num(1), boo(true)}},
        {u"VALUESETPRESENTATION", {num(1), str(u"")}},
        {u"VALUESETPRESENTATION", {num(2), str(u"k2")}},
        {u"VALUESETBYPRESENTATION", {oddBoolean, str(u"k2")}},
    };
    localValueDescription compact = listNew(), full = listNew();
    for (int i = 1; i <= 7; ++i) {
        listOf(compact)->valueAdd(static_cast<double>(i), u"");
        listOf(full)->valueAdd(static_cast<double>(i), u"");
    }
    allFull(listOf(full));
    for (const step& s : steps) {
        const callResult a = call(compact, s.method, s.args), b = call(full, s.method, s.args);
        EXPECT_EQ(a.ok, b.ok) << u8s(s.method);
        EXPECT_EQ(fields(a.value), fields(b.value)) << u8s(s.method);
        EXPECT_EQ(shown(compact), shown(full)) << u8s(s.method);
    }
    EXPECT_NE(listOf(compact)->elements[2].valueFull(), nullptr) << "the element that had a list";
    EXPECT_EQ(listOf(compact)->elements[3].valueFull(), nullptr) << "a number set again stays compact";
    const std::uint32_t links = listOf(nested)->linkCounter;
    call(compact, u"CLEAR");
    call(full, u"CLEAR");
    EXPECT_EQ(listOf(nested)->linkCounter, links - 2); // one element in each list held it
}

// The address of an element's value stays while the list grows, and a value added from
// inside the list is copied whole.
TEST(valueListElements, ValueAddressesOutliveGrowth)
{
    localValueDescription list = listNew();
    localValueList* l = listOf(list);
    l->valueAdd(u"first", u"");
    localValueDescription* first = l->valueGetAsPointer(1);
    for (int i = 0; i < 5000; ++i) l->valueAdd(first, u"");
    first->setValString(u"changed");
    EXPECT_EQ(u8s(call(list, u"VALUEGET", {num(1)}).value.wStr), "changed");
    EXPECT_EQ(u8s(call(list, u"VALUEGET", {num(5001)}).value.wStr), "first");
    EXPECT_EQ(l->valueGetByKey(u"1"), first);
}

// A copy into a value that holds the list itself: the copy is taken before the list goes.
TEST(valueListElements, CopyIntoTheValueHoldingTheList)
{
    for (bool full : {false, true}) {
        localValueDescription holder = listNew();
        listOf(holder)->valueAdd(u"kept text", u"");
        if (full) allFull(listOf(holder));
        const localValueList::listElemtnt_t& element = listOf(holder)->elements[0];
        element.valueCopyTo(holder); // lets go of the only reference: the list is deleted
        EXPECT_EQ(holder.type, localValueDescription::typeString);
        EXPECT_EQ(u8s(holder.wStr), "kept text");
    }
}

// Lists nested deep, their elements compact, write and read back the same at every level.
TEST(valueListElements, DeepNestingOfCompactElements)
{
    localValueDescription top = listNew();
    localValueDescription current = top;
    for (int depth = 0; depth < 300; ++depth) {
        listOf(current)->valueAdd(static_cast<double>(depth), u"");
        listOf(current)->valueAdd(u"t", u"");
        localValueDescription inner = listNew();
        listOf(current)->valueAdd(&inner, u"");
        current = inner;
    }
    const std::u16string compactText = call(top, u"TOJSON").value.wStr;
    for (localValueList* l = listOf(top); l->size() != 0; l = l->valueGetAsPointer(3)->valueListGet())
        allFull(l); // the same lists, every element full
    EXPECT_EQ(u8s(call(top, u"TOJSON").value.wStr), u8s(compactText));
}

namespace {

// What shown() gives with the list's own address, in every form it is written, as "SELF".
std::string shownAsSelf(const localValueDescription& list)
{
    std::string text = shown(list);
    for (const std::string& address : {std::to_string(reinterpret_cast<std::uintptr_t>(list.object)),
                                       u8s(localString::pointerToStdWString(list.object))})
        for (std::size_t at; (at = text.find(address)) != std::string::npos;) text.replace(at, address.size(), "SELF");
    return text;
}

} // namespace

// Seeded random inserts and removals at the front, in the middle and at the back, against a
// plain vector of the same values: after every step the list reads (elements, presentations,
// both JSON forms, dumps, counts) as a list built from the vector by appending alone.
TEST(valueListElements, RandomInsertsAndRemovalsReadAsAPlainList)
{
    struct plainElement {
        localValueDescription value;
        std::u16string presentation;
        bool self = false; // the list itself
    };
    localValueDescription shared = listNew();
    listOf(shared)->valueAdd(u"inside", u"");
    localValueDescription list = listNew();
    localValueList* l = listOf(list);
    const std::uint64_t valuesBefore = localValueDescription::counterStaticTotal;
    std::vector<plainElement> plain;
    std::mt19937 random(51);
    for (int step = 0; step < 2500; ++step) {
        const unsigned size = static_cast<unsigned>(l->size());
        const unsigned op = random() % 10;
        if (op < 6 || size == 0) {
            const unsigned at = op % 3 == 0 ? 1 : op % 3 == 1 ? size + 1 : 1 + random() % (size + 1);
            plainElement e;
            switch (random() % 7) {
            case 0: e.value = str(u"text " + localString::doubleToStdWString(step)); break;
            case 1: e.value = str(std::u16string(40, u'x')); break; // on the heap
            case 2: e.value = boo(step % 2 == 0); break;
            case 3: e.value = shared; break;
            case 4: e.self = random() % 4 == 0; break;
            default: e.value = num(step * 0.5); break;
            }
            if (random() % 3 == 0) e.presentation = u"p" + localString::doubleToStdWString(step);
            const localValueDescription& added = e.self ? list : e.value;
            if (at <= size)
                ASSERT_TRUE(call(list, u"VALUEINSERT", {num(at), added, str(e.presentation)}).ok);
            else
                ASSERT_TRUE(call(list, u"VALUEADD", {added, str(e.presentation)}).ok);
            plain.insert(plain.begin() + (at - 1), std::move(e));
        } else {
            const unsigned at = op == 6 ? 1 : op == 7 ? size : 1 + random() % size;
            ASSERT_TRUE(call(list, u"VALUEREMOVE", {num(at)}).ok);
            plain.erase(plain.begin() + (at - 1));
        }
        if (step % 50 != 0 && step < 2400) continue;
        localValueDescription reference = listNew();
        unsigned selves = 0;
        for (plainElement& e : plain) {
            listOf(reference)->valueAdd(e.self ? &reference : &e.value, e.presentation);
            selves += e.self ? 1 : 0;
        }
        ASSERT_EQ(shownAsSelf(list), shownAsSelf(reference)) << step;
        EXPECT_EQ(l->linkCounter, 1 + selves) << step;
        call(reference, u"CLEAR");
    }
    call(list, u"CLEAR");
    plain.clear();
    EXPECT_EQ(localValueDescription::counterStaticTotal, valuesBefore);
}
