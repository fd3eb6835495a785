// localText out of memory: a change that cannot get its room leaves every copy as it was.
#include "base/localText.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "support/allocationLimit.h"

namespace {

// A change that runs out of memory leaves both copies as they were, nothing held twice or lost:
// out of room for a new buffer, or for the text a detached copy takes.
TEST(localText, aChangeOutOfMemoryLeavesTheCopies)
{
    const std::u16string before(4096, u'a');
    const struct {
        const char* name;
        std::size_t limit;
        std::function<void(localText&)> change;
    } cases[] = {
        {"+= without room for the buffer", 16, [](localText& t) { t += std::u16string(u"!"); }},
        {"+= without room for the text", 1024, [](localText& t) { t += std::u16string(u"!"); }},
        {"push_back without room for the text", 1024, [](localText& t) { t.push_back(u'!'); }},
        {"= without room for the buffer", 16, [](localText& t) { t = std::u16string(u"other"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localText original(before);
        localText copy = original;
        {
            allocationLimit::scope limit(c.limit);
            EXPECT_THROW(c.change(copy), std::bad_alloc);
        }
        EXPECT_EQ(original.str(), before);
        EXPECT_EQ(copy.str(), before);
        EXPECT_TRUE(copy.shared());
        c.change(copy);
        EXPECT_EQ(original.str(), before);
        EXPECT_NE(copy.str(), before);
        EXPECT_FALSE(original.shared());
    }
}

} // namespace
