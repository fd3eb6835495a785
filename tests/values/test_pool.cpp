// Tests of the value pool: lowest free slot first, reset on taking, release rules,
// the result convention, overflow and second construction (in child processes).
#include "support/test_valueHelpers.h"
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace valueTest;

namespace {

// A file that cannot be opened gives an empty string, which makes the searches for the report's
// lines fail.
std::string fileRead(const std::string& name)
{
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(pool, LowestFreeSlotIsTakenFirstAndReset)
{
    // No slot is released between these calls, so taking the lowest free one each time must give
    // rising indexes, though not necessarily adjacent ones.
    localValueDescription* a = localMemoryManager::getUnusedValueValueDescription();
    localValueDescription* b = localMemoryManager::getUnusedValueValueDescription();
    localValueDescription* c = localMemoryManager::getUnusedValueValueDescription();
    EXPECT_EQ(localMemoryManager::slotsReservedCount(), localMemoryManager::poolSize);
    EXPECT_GE(localMemoryManager::slotIndexGet(a), 0);
    EXPECT_LT(localMemoryManager::slotIndexGet(a), localMemoryManager::slotIndexGet(b));
    EXPECT_LT(localMemoryManager::slotIndexGet(b), localMemoryManager::slotIndexGet(c));

    b->setValString(u"old text");
    // Dropping the only link frees the slot. The reset comes with the next taking, not with the
    // release, so a freed slot must not be read as an empty value.
    b->linkCounterDec();
    EXPECT_EQ(b->linkCounter, 0u);
    EXPECT_EQ(b->wStr, u"old text"); // kept until taken again
    // All slots below b are still taken, so b is now the lowest free one and must come back with
    // number 0, no text and one link.
    localValueDescription* again = localMemoryManager::getUnusedValueValueDescription();
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->type, localValueDescription::typeNumber);
    EXPECT_EQ(again->num, 0);
    EXPECT_TRUE(again->wStr.empty());
    EXPECT_EQ(again->linkCounter, 1u);

    // Freed out of order: the lower one comes back first.
    c->linkCounterDec();
    a->linkCounterDec();
    EXPECT_EQ(localMemoryManager::getUnusedValueValueDescription(), a);
    EXPECT_EQ(localMemoryManager::getUnusedValueValueDescription(), c);
    a->linkCounterDec();
    b->linkCounterDec();
    c->linkCounterDec();
}

TEST(pool, LowestFreeFirstAcrossManyTakenSlots)
{
    // Thousands of slots held: the freed ones come back lowest first, across word boundaries.
    std::vector<localValueDescription*> held;
    // The slots are taken one after another without a release, so held is sorted by slot index;
    // the checks below rely on that order.
    for (int i = 0; i < 9000; ++i) held.push_back(localMemoryManager::getUnusedValueValueDescription());
    for (std::size_t i = 1; i < held.size(); ++i)
        ASSERT_LT(localMemoryManager::slotIndexGet(held[i - 1]), localMemoryManager::slotIndexGet(held[i]));
    const std::size_t freed[] = {8999, 4160, 63, 64, 4095, 4096, 0, 8191};
    // The freeing order is mixed, but the loop below expects ascending order. The pairs 63 and 64
    // and 4095 and 4096 lie on either side of multiples of 64 and of 64 * 64.
    for (std::size_t i : freed) held[i]->linkCounterDec();
    for (std::size_t i : {0, 63, 64, 4095, 4096, 4160, 8191, 8999})
        EXPECT_EQ(localMemoryManager::getUnusedValueValueDescription(), held[i]) << i;
    // With the gaps filled again, the next slot can only come from above the last one held.
    localValueDescription* next = localMemoryManager::getUnusedValueValueDescription();
    EXPECT_GT(localMemoryManager::slotIndexGet(next), localMemoryManager::slotIndexGet(held.back()));
    next->linkCounterDec();
    for (localValueDescription* value : held) value->linkCounterDec();
}

TEST(pool, ReleaseCountsDownAndDropsTheObjectAtTheEnd)
{
    // The counter is static and shared by all tests, so only the difference from this value
    // counts.
    int deletesBefore = countedObject::deletes;
    localValueDescription* slot = localMemoryManager::getUnusedValueValueDescription();
    countedObject* obj = new countedObject;
    slot->setVal(obj, countedClass());
    // Raising the counter by hand stands for another holder, so the slot needs two releases. The
    // first leaves the value as it is; the second reaches 0, drops the object and turns the slot
    // back into a number.
    ++slot->linkCounter; // a second holder
    slot->linkCounterDec();
    EXPECT_EQ(slot->linkCounter, 1u);
    EXPECT_EQ(slot->type, localValueDescription::typeObject);
    EXPECT_EQ(countedObject::deletes, deletesBefore);
    slot->linkCounterDec();
    EXPECT_EQ(slot->linkCounter, 0u);
    EXPECT_EQ(slot->type, localValueDescription::typeNumber);
    EXPECT_EQ(countedObject::deletes, deletesBefore + 1);
}

TEST(pool, FailingMethodStillHandsItsSlotToTheCaller)
{
    localValueDescription list = listNew();
    // Counted after the list is made, so that the difference below is the result slot alone.
    std::size_t used = localMemoryManager::slotsUsedCount();
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    std::vector<localValueDescription*> noArgs;
    // VALUEGET without arguments fails on the argument count, but result is set all the same. The
    // caller must release it after a failure too, or the slot stays taken.
    EXPECT_FALSE(list.methodExec(state, nullptr, u"VALUEGET", &noArgs, result));
    EXPECT_EQ(state, localReturnStateArgCount);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), used + 1);
    result->linkCounterDec();
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), used);
}

TEST(poolDeath, ReleasingAFreeSlotStopsWithThePoolReport)
{
    // EXPECT_EXIT matches the child's stderr, so stdout is first redirected there to catch the
    // report. The second release finds the counter at 0 and ends the process; the pattern lets any
    // lines stand between the error and the pool's figures.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            localValueDescription* slot = localMemoryManager::getUnusedValueValueDescription();
            slot->linkCounterDec();
            slot->linkCounterDec();
        },
        ::testing::ExitedWithCode(1), "Error!!!  Error!!!  linkCounter cannot be negative!(.|\n)*all reserved 102400");
}

TEST(poolDeath, ResultMustBeNull)
{
    // A result pointer that already points to a value stops the process, since taking a slot would
    // overwrite the pointer. The function name passed in is what the message begins with.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            localValueDescription other;
            localValueDescription* result = &other;
            localMemoryManager::resultSlotTake(result, u"localValueList::classImplementationMethodFunction");
        },
        ::testing::ExitedWithCode(1), "localValueList::classImplementationMethodFunction\\(\\) result must be NULL!");
}

TEST(poolDeath, SecondPoolIsFatal)
{
    // The child already has the program's pool, so constructing another one must end it. The
    // pattern accepts any line number, which keeps it valid when the source moves.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            localMemoryManager second;
        },
        ::testing::ExitedWithCode(1),
        "Error!!!   func: localMemoryManager file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+");
}

TEST(poolDeath, FullPoolIsFatal)
{
    // The report lists every slot, so the child writes to a file read afterwards.
    std::string out = ::testing::TempDir() + "pool_overflow_" + std::to_string(getpid()) + ".txt";
    // The loop asks for one slot more than the pool has and releases none, so it overflows however
    // many were in use before. Exit code 2 means the file could not be opened and 3 that no
    // overflow came; only 1 passes.
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(2);
            for (std::size_t i = 0; i <= localMemoryManager::poolSize; ++i)
                localMemoryManager::getUnusedValueValueDescription();
            std::_Exit(3); // never reached
        },
        ::testing::ExitedWithCode(1), "");
    // The child has exited by now, so its buffered output is in the file. The file is removed
    // before the checks, so a failing check leaves nothing behind.
    std::string text = fileRead(out);
    std::remove(out.c_str());
    EXPECT_NE(text.find("Error!!!  Memory manager (localMemoryManager) overflow. Resize not available"),
              std::string::npos);
    // The report comes with the pool completely full, so the used count equals the reserved one.
    EXPECT_NE(text.find("all reserved 102400\nused 102400\n"), std::string::npos);
    EXPECT_NE(text.find("Halt!!! Runtime error. Memory manager (localMemoryManager) overflow. Resize not available"),
              std::string::npos);
}
