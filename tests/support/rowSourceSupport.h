// Paging the keyed row source as the grid does, for the row source's tests on either engine.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <sstream>
#include <string>
#include <vector>

#include "database/localDbDataSource200123.h"

namespace rowSourceTest {

typedef std::vector<std::u16string> texts;
typedef localDbDataSource200123 source_t;

// The lines of a CLI's output, one id a line.
inline std::vector<QString> idsOf(const std::string& output)
{
    std::vector<QString> ids;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) ids.push_back(QString::fromStdString(line));
    return ids;
}

inline std::vector<QString> bufferIds(const source_t& source, std::size_t from, std::size_t to)
{
    std::vector<QString> ids;
    for (std::size_t r = from; r < to; ++r) ids.push_back(source.cellGet(static_cast<unsigned>(r), 0));
    return ids;
}

// Pages to the end as the grid does: search 128 rows back from the last buffered key, refill
// from the key found, take the rows after the old last one. Returns every row seen, in order.
inline std::vector<QString> pagedDown(source_t& source, int& fills)
{
    std::vector<QString> seen = bufferIds(source, 0, source.dataBufer->size());
    for (;;) {
        const texts last = source.rowAsStdWStringsGet(static_cast<unsigned>(source.dataBufer->size() - 1));
        source.fillFromKeyVal(source.rowsGetRelativelyByKey(last, -128, false));
        ++fills;
        const std::int32_t at = source.rowNumberGetByKey(last);
        EXPECT_GE(at, 0);
        if (at < 0 || source.cellGet(static_cast<unsigned>(at), 0) != seen.back()) return seen;
        if (static_cast<std::size_t>(at) + 1 == source.dataBufer->size()) return seen;
        const std::vector<QString> more = bufferIds(source, static_cast<std::size_t>(at) + 1, source.dataBufer->size());
        seen.insert(seen.end(), more.begin(), more.end());
    }
}

// From where the buffer stands back to the start, as PageUp does.
inline std::vector<QString> pagedUp(source_t& source, int& fills)
{
    std::vector<QString> seen = bufferIds(source, 0, source.dataBufer->size());
    for (;;) {
        const texts first = source.rowAsStdWStringsGet(0);
        source.fillFromKeyVal(source.rowsGetRelativelyByKey(first, -128, false));
        ++fills;
        const std::int32_t at = source.rowNumberGetByKey(first);
        EXPECT_GE(at, 0);
        if (at <= 0 || source.cellGet(static_cast<unsigned>(at), 0) != seen.front()) return seen;
        const std::vector<QString> more = bufferIds(source, 0, static_cast<std::size_t>(at));
        seen.insert(seen.begin(), more.begin(), more.end());
    }
}

} // namespace rowSourceTest
