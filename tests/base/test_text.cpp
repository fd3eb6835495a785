// localText: copies share one buffer, every change detaches first, the count holds across threads.
#include "base/localText.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Each change applied to a copy: the copy changes, the original keeps its text and buffer.
TEST(localText, aChangedCopyLeavesTheOriginal)
{
    const std::u16string before = u"shared text, longer than the short-string room";
    const std::vector<std::pair<const char*, std::function<void(localText&)>>> changes = {
        {"+= text", [](localText& t) { t += std::u16string(u"!"); }},
        {"+= char", [](localText& t) { t += u'!'; }},
        {"append", [](localText& t) { t.append(u"!"); }},
        {"prepend", [](localText& t) { t.prepend(u"!"); }},
        {"push_back", [](localText& t) { t.push_back(u'!'); }},
        {"assign", [](localText& t) { t.assign(u"other"); }},
        {"= std::u16string", [](localText& t) { t = std::u16string(u"other"); }},
        {"own", [](localText& t) { t.own()[0] = u'S'; }},
        {"fresh", [](localText& t) { t.fresh() = u"other"; }},
        {"copyInto", [](localText& t) { t.copyInto(localText(std::u16string(u"other"))); }},
        {"clear", [](localText& t) { t.clear(); }},
        {"reset", [](localText& t) { t.reset(); }},
    };
    for (const auto& change : changes) {
        localText original(before);
        localText copy = original;
        EXPECT_EQ(copy.data(), original.data()) << change.first << ": a copy shares the buffer";
        EXPECT_TRUE(original.shared()) << change.first;
        const char16_t* buffer = original.data();
        change.second(copy);
        EXPECT_EQ(original, before) << change.first;
        EXPECT_EQ(original.data(), buffer) << change.first;
        EXPECT_NE(copy, before) << change.first;
        EXPECT_FALSE(original.shared()) << change.first;
    }
}

// An own buffer is changed in place: appends and prepends keep their room, a clear keeps it for reuse.
TEST(localText, anOwnBufferChangesInPlace)
{
    localText t(std::u16string(u"abc"));
    t.own().reserve(100);
    const char16_t* buffer = t.data();
    for (int i = 0; i < 50; ++i) t += u'x';
    t.prepend(u"<<");
    EXPECT_EQ(t.data(), buffer);
    EXPECT_EQ(t.size(), 55u);
    EXPECT_EQ(t.substr(0, 4), u"<<ab");
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_GE(t.capacity(), 100u);
    t = std::u16string(u"again");
    EXPECT_EQ(t.data(), buffer);
}

// A copy into an own room writes the room in place and takes no count of the source; where the
// room is too small, or there is none, the copy shares the source's buffer.
TEST(localText, aCopyIntoAnOwnRoomReusesIt)
{
    localText cell(std::u16string(u"old value, long enough"));
    const char16_t* room = cell.data();
    const localText literal(std::u16string(u"item"));
    cell.copyInto(literal);
    EXPECT_EQ(cell, u"item");
    EXPECT_EQ(cell.data(), room);
    EXPECT_FALSE(literal.shared());
    cell += std::u16string(u"42");
    EXPECT_EQ(literal, u"item");
    const localText longer(std::u16string(80, u'x'));
    cell.copyInto(longer);
    EXPECT_EQ(cell.data(), longer.data());
    EXPECT_TRUE(longer.shared());
    localText none;
    none.copyInto(literal);
    EXPECT_EQ(none.data(), literal.data());
}

// The empty text holds no buffer and reads as an empty std::u16string.
TEST(localText, theEmptyTextHoldsNothing)
{
    localText empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.capacity(), 0u);
    EXPECT_EQ(empty.str(), u"");
    EXPECT_EQ(empty.c_str()[0], u'\0');
    EXPECT_EQ(empty.released(), nullptr);
    localText made(std::u16string{});
    EXPECT_EQ(made.capacity(), 0u);
    EXPECT_EQ(localText::textOf(nullptr), u"");
}

// An emptied text keeps its room for its owner alone: a copy of it holds nothing (a list
// element copied from a reused cell would otherwise keep the cell's empty buffer alive).
TEST(localText, anEmptiedTextIsNotShared)
{
    localText kept(std::u16string(u"room for later"));
    kept.clear();
    ASSERT_GT(kept.capacity(), 0u);
    const localText copy = kept;
    EXPECT_EQ(copy.capacity(), 0u);
    localText assigned(std::u16string(u"x"));
    assigned = kept;
    EXPECT_TRUE(assigned.empty());
    EXPECT_FALSE(kept.shared());
}

// A buffer handed over as a word and taken back keeps its count: nothing leaks, nothing is freed early.
TEST(localText, aReleasedBufferComesBack)
{
    localText t(std::u16string(u"packed element text"));
    void* word = localText(t).released(); // a second reference, now held by the word
    EXPECT_TRUE(t.shared());
    EXPECT_EQ(localText::textOf(word), t.str());
    {
        localText reader = localText::sharedFrom(word);
        EXPECT_EQ(reader.data(), t.data());
    }
    localText back = localText::adopted(word);
    EXPECT_EQ(back.data(), t.data());
    back.reset();
    EXPECT_FALSE(t.shared());
    void* again = localText(t).released();
    localText::releasedDrop(again);
    EXPECT_FALSE(t.shared());
}

// Comparisons and joins read as std::u16string's.
TEST(localText, readsAsStdU16String)
{
    const localText t(std::u16string(u"abcabc"));
    EXPECT_EQ(t.find(u"ca"), 2u);
    EXPECT_EQ(t.find(u'c', 3), 5u);
    EXPECT_EQ(t.rfind(u"abc"), 3u);
    EXPECT_EQ(t.substr(1, 2), u"bc");
    EXPECT_LT(t.compare(u"abd"), 0);
    EXPECT_TRUE(t == u"abcabc");
    EXPECT_TRUE(u"abcabd" != t);
    EXPECT_EQ(u"<" + t + u">", u"<abcabc>");
    EXPECT_EQ(std::u16string(t.begin(), t.end()), t.str());
    EXPECT_EQ(t[5], u'c');
}

// Copies handed to another thread are read, changed and dropped there while this thread does
// the same with its own: every copy keeps its text (run under the thread sanitizer as well).
TEST(localText, copiesCrossThreads)
{
    const std::u16string text(1000, u'q');
    localText original(text);
    std::mutex lock;
    std::condition_variable ready;
    std::deque<localText> handed;
    bool done = false;
    std::size_t changed = 0;
    std::thread worker([&] {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock);
            ready.wait(hold, [&] { return done || !handed.empty(); });
            if (handed.empty()) return;
            localText mine = std::move(handed.front());
            handed.pop_front();
            hold.unlock();
            if (mine.size() != text.size()) return;
            mine += u'!';
            if (mine.size() == text.size() + 1 && mine.str().compare(0, text.size(), text) == 0) ++changed;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        localText copy = original;
        {
            std::lock_guard<std::mutex> hold(lock);
            handed.push_back(copy);
        }
        ready.notify_one();
        copy += u'?';
        ASSERT_EQ(copy.size(), text.size() + 1);
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    ready.notify_one();
    worker.join();
    EXPECT_EQ(changed, 2000u);
    EXPECT_EQ(original, text);
    EXPECT_FALSE(original.shared());
}

} // namespace
