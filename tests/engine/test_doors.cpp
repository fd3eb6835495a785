// The doors through which the layers above plug into the engine: built-in topics, the
// loadable-class registry, the UI hooks and the pool listing's counter lines. Each test
// installs a replacement and takes it out again.
#include <memory>
#include <sstream>

#include "engine/builtins/builtins.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localLoadableClasses.h"
#include "support/test_builtinsSupport.h"
#include "values/localMemoryManager.h"
#include "values/localUiHooks.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using namespace builtinsTest;

namespace {

// A stand-in MESSAGEBOX (n): twice n.
bool doorProbe(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&,
               std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    // Must come before (*args)[0] is read: for MESSAGEBOX() it sets the argument-count state, and
    // returning false ends the call with that state.
    if (!localBuiltins::argCountIs(state, args, 1, 1)) return false;
    // The result object is supplied by the caller and filled in place; nothing is allocated here.
    result->setVal((*args)[0]->num * 2);
    return true;
}

// One entry serves both names, so the Latin and the Russian spelling reach the same function.
void doorTopic(localBuiltinTable& table) { table.add(u"MESSAGEBOX", u"ПРЕДУПРЕЖДЕНИЕ", doorProbe, 1, 2); }
// A null function brings back the state of a name that is declared but has no implementation.
void doorTopicUndo(localBuiltinTable& table) { table.add(u"MESSAGEBOX", u"ПРЕДУПРЕЖДЕНИЕ", nullptr, 0, 0); }

// A class declaration kept for the process, made once per name.
localClassDeclaration* declarationMake(const std::u16string& nameLat, const std::u16string& nameRus)
{
    // Callers receive raw pointers. Each declaration is a separate heap object, so growth of the
    // vector doesn't move it, and the static vector keeps it alive after the test ends.
    static std::vector<std::unique_ptr<localClassDeclaration>> kept;
    // Only the Latin name is compared; a second call with another Russian name gets the first
    // declaration unchanged.
    for (const auto& d : kept)
        if (d->nameLat == nameLat) return d.get();
    kept.emplace_back(new localClassDeclaration);
    kept.back()->nameLat = nameLat;
    kept.back()->nameRus = nameRus;
    return kept.back().get();
}

// Restores the hooks of the process when a test ends.
struct hooksKept {
    // Copied on construction, so the object must be declared before a test replaces any hook.
    localUiHooks saved = localUiHooks::get();
    // Runs on an early return from a failed ASSERT too. It also drops the test's lambdas, which
    // refer to its local variables and must not be called after it.
    ~hooksKept() { localUiHooks::get() = saved; }
};

} // namespace

TEST_F(Builtins, BuiltinTopicFromAbove)
{
    // MESSAGEBOX is declared without an implementation until a layer above gives one.
    EXPECT_EQ(run("MESSAGEBOX(2)").shown, state(localReturnStateMethodUnknown));
    localBuiltinTable::topicAdd(doorTopic);
    // The probe doubles its argument: 2 gives 4, and 1.5 through the lower-case Russian name gives
    // 3.
    expectAll(
        {{"MESSAGEBOX(2)", "4"}, {"предупреждение(1.5)", "3"}, {"MESSAGEBOX()", state(localReturnStateArgCount)}});
    // A topic is undone by adding another that overwrites the entry; without this, later tests in
    // the process would still find the probe.
    localBuiltinTable::topicAdd(doorTopicUndo);
    EXPECT_EQ(run("MESSAGEBOX(2)").shown, state(localReturnStateMethodUnknown));
}

TEST_F(Builtins, LoadableClassFromAbove)
{
    EXPECT_EQ(run("CLASSLOAD('DOORCLASS')").shown, state(localReturnStateClassUnknown));
    // Registering only makes the class available: CLASSLOADED still answers FALSE below until
    // CLASSLOAD has run.
    localLoadableClasses::add(u"DOORCLASS", u"ДВЕРЬКЛАСС", [] {
        return std::vector<localClassDeclaration*>{declarationMake(u"DOORCLASS", u"ДВЕРЬКЛАСС")};
    });
    // Two declarations in order: both are tried, the last registration's answer counts.
    localLoadableClasses::add(u"DOORPAIR", u"", [] {
        // The second declaration reuses the Latin name of the existing VALUELIST class and is
        // refused. As it is the last, CLASSLOAD reports an unknown class although DOORFIRST has
        // been loaded.
        return std::vector<localClassDeclaration*>{declarationMake(u"DOORFIRST", u"ДВЕРЬПЕРВЫЙ"),
                                                   declarationMake(u"VALUELIST", u"ДВЕРЬВТОРОЙ")};
    });
    // The order of the rows matters, since each load changes what later rows see. The name with a
    // leading space and in lower case shows that CLASSLOAD tolerates both.
    expectAll({{"CLASSLOADED('DOORCLASS')", "FALSE"},
               {"CLASSLOAD(' дверькласс')", "TRUE"},
               {"CLASSLOADED('doorclass')", "TRUE"},
               {"CLASSLOAD('doorpair')", state(localReturnStateClassUnknown)},
               {"CLASSLOADED('ДВЕРЬПЕРВЫЙ')", "TRUE"},
               {"CLASSLOADED('ДВЕРЬВТОРОЙ')", "FALSE"}});
    // The lookup also serves built-in classes and hands out the very same declaration object, not
    // a copy.
    EXPECT_EQ(localLoadableClasses::find(u"VALUETABLE").front(), localValueTable::getClassDeclaration());
    EXPECT_TRUE(localLoadableClasses::find(u"NOSUCH").empty());
}

TEST_F(Builtins, UiHooksServeChoosersAndShow)
{
    hooksKept kept;
    // Without hooks: the console answers.
    expressionTest::assign(context.get(), u"L", "CREATEOBJECT('VALUELIST')");
    expressionTest::assign(context.get(), u"T", "CREATEOBJECT('VALUETABLE')");
    expectAll(
        {{"L.SHOW('x')", state(localReturnStateGuiOnly)}, {"T.ROWCHOOSE('A', 'x')", state(localReturnStateGuiOnly)}});

    // The hooks write here by reference, so each check sees what the latest call passed on.
    std::u16string seen;
    localUiHooks::get().valueListShow = [&](localValueList&, const std::u16string& title) { seen = u"show " + title; };
    localUiHooks::get().valueListRowNumberChoose = [&](localValueList& list, const std::u16string& title,
                                                       unsigned start) {
        seen = u"choose " + title;
        // The new list is empty, so the expected 1 is 0 + 1: ROWCHOOSE called without a start row
        // passes 1 to the hook.
        return static_cast<unsigned>(list.size()) + start;
    };
    localUiHooks::get().valueTableRowNumberChoose = [&](localValueTable&, const std::u16string& column,
                                                        const std::u16string& title) {
        seen = column + u"|" + title;
        return 7u;
    };
    // The show hook returns nothing; the 1 is the method's own answer.
    EXPECT_EQ(run("L.SHOW('Заголовок')").shown, "1");
    EXPECT_EQ(seen, u"show Заголовок");
    EXPECT_EQ(run("L.ROWCHOOSE('t')").shown, "1");
    EXPECT_EQ(seen, u"choose t");
    // The hook's fixed 7 comes back as the result, and the joined text proves that column and
    // title arrive in that order.
    EXPECT_EQ(run("T.ROWCHOOSE('PRICE', 'Выбор')").shown, "7");
    EXPECT_EQ(seen, u"PRICE|Выбор");
}

TEST(Doors, WaitCursorAroundAProgram)
{
    hooksKept kept;
    std::string calls;
    localUiHooks::get().waitCursor = [&](bool on) { calls += on ? "on " : "off "; };
    localContextUTF8 context(expressionTest::global());
    localReturnStateType state = localReturnStateOk;
    // Keeps the program's output off the console; the matching GetCapturedStdout ends the capture.
    testing::internal::CaptureStdout();
    localInterpretatorUTF8::textExec(state, u"x = 1;", &context);
    testing::internal::GetCapturedStdout();
    // The exact text shows two separate pairs: the cursor is switched off after the first phase
    // and on again for the second.
    EXPECT_EQ(calls, "on off on off "); // compiling, then running
}

TEST(Doors, CounterLinesInThePoolListing)
{
    // Static because the listing is given its address and nothing here takes the line out again.
    static const std::uint64_t probe = 42;
    localMemoryManager::counterLineAdd("doorProbe::counterStaticTotal", &probe, false);
    localMemoryManager::counterLineAdd("doorProbe::counterStaticTotal", &probe, false); // listed once
    std::ostringstream out;
    localMemoryManager::disp(&out);
    const std::string text = out.str();
    const std::size_t contexts = text.find("localContextUTF8::counterStaticTotal ");
    const std::size_t declarations = text.find("localClassDeclaration::counterStaticTotal ");
    const std::size_t tables = text.find("localValueTable::counterStaticTotal ");
    const std::size_t probeLine = text.find("doorProbe::counterStaticTotal 42\n");
    ASSERT_NE(contexts, std::string::npos);
    // Needed before the last check: with npos, probeLine + 1 would wrap to 0 and the search would
    // start from the beginning.
    ASSERT_NE(probeLine, std::string::npos);
    EXPECT_LT(contexts, declarations);
    // A line added from outside comes after the engine's own counters.
    EXPECT_LT(tables, probeLine);
    EXPECT_EQ(text.find("doorProbe", probeLine + 1), std::string::npos);
}
