// Tests of grid layouts from hostile texts: layouts of very many columns applied over each
// other in a child process that an alarm ends, so a cost growing faster than the columns
// fails instead of stalling the suite.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <unistd.h>

#include "support/gridTestSupport.h"

namespace {

// The layout text of count columns: column k has the caption prefix + k and the width k % 300.
std::u16string manyColumnsLayout(int count, const std::string& prefix)
{
    std::string text = "{\"grid\":{\"columns\":[";
    for (int k = 1; k <= count; ++k) {
        if (k > 1) text += ',';
        text += "{\"caption\":\"" + prefix + std::to_string(k) + "\",\"width\":" + std::to_string(k % 300) + '}';
    }
    text += "]}}";
    return localString::stdStringMultibyteToStdWstring(text);
}

// Whether the grid holds count columns from prefix + "1" to prefix + count (printed when not).
bool columnsCame(const localVclGrid200123& grid, int count, const std::string& prefix)
{
    const std::vector<localVclGrid200123::column_t*>& columns = *grid.columns;
    const bool ok = columns.size() == static_cast<std::size_t>(count) &&
                    columns.front()->caption.toStdString() == prefix + "1" &&
                    columns.back()->caption.toStdString() == prefix + std::to_string(count) &&
                    columns.back()->headButton->text() == columns.back()->caption &&
                    columns.back()->width == count % 300;
    if (!ok) std::cerr << "columns: " << columns.size();
    return ok;
}

} // namespace

// 20,000 columns, then 20,000 others in their place, on a grid shown as in a form: each
// layout costs time in proportion to its columns, so both fit well inside the alarm.
TEST(localVclGridLayoutHostile, manyColumnsReplaceManyColumns)
{
    constexpr int count = 20000;
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(50); // inside the test's own limit; a sanitizer build needs a tenth of it
            localVclGrid200123 grid;
            grid.resize(600, 300);
            grid.show();
            grid.layoutReconfigureByJson(manyColumnsLayout(count, "A"));
            const bool first = columnsCame(grid, count, "A");
            grid.layoutReconfigureByJson(manyColumnsLayout(count, "B"));
            std::_Exit(first && columnsCame(grid, count, "B") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
