// Value table: columns, rows, cells, sorting and the VALUETABLE link counter (the
// declaration lives with the method table).
#include "values/localValueTable.h"

#include "base/localInterrupt.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include <algorithm>
#include <cmath>

// Stores a value table as a list of columns and a list of rows, and keeps every row exactly as
// wide as the column list: adding a column widens the existing rows, and new rows are made at the
// current width. Numbers are 1-based with 0 for none, except in setValueByIdx, which takes raw
// indexes. Names are upper-cased when a column is added, and the lookups and the column matching
// in rowsCopy rely on that. Sorting works on row numbers first and moves the rows at the end, so
// an interrupted sort changes nothing.
std::uint64_t localValueTable::counterStaticTotal = 0;

localValueTable::localValueTable() { ++counterStaticTotal; }

localValueTable::~localValueTable()
{
    --counterStaticTotal;
    // Taken out first: an object's "~" may reach this table again.
    std::vector<std::vector<localValueDescription>> old;
    // After the swap the member is already empty, so code that comes back here while the old
    // values are destroyed finds a table without rows, not a half-destroyed vector.
    old.swap(rows);
    old.clear();
    columns.clear();
}

unsigned localValueTable::columnNumberByNameInUpperCase(const std::u16string& name)
{
    // The comparison is exact, so "price" does not find PRICE. Of duplicate names the first wins.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return static_cast<unsigned>(i + 1);
    return 0;
}

unsigned localValueTable::getColumnParameters(const std::u16string& name)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (localString::equalUpper(columns[i].name, name)) return static_cast<unsigned>(i + 1);
    return 0;
}

std::u16string localValueTable::getColumnParameters(const unsigned& number)
{
    // Zero is refused before the subtraction below, which would wrap it to a huge index.
    if (number == 0 || number > columns.size()) return std::u16string();
    return columns[number - 1].name;
}

bool localValueTable::columnExist(const std::u16string& name) { return getColumnParameters(name) != 0; }

unsigned localValueTable::columnAdd(std::u16string name)
{
    columns.push_back(columnType{localString::wstringToUpper(std::move(name))});
    // Cells are addressed by column index without a look at the row's own width, so a row left
    // short here would be read past its end.
    for (std::vector<localValueDescription>& row : rows) row.emplace_back();
    return static_cast<unsigned>(columns.size());
}

void localValueTable::columnsAdd(localValueTable& other)
{
    for (std::size_t i = 0; i < other.columns.size(); ++i) {
        std::u16string name = other.columns[i].name; // other may be this table
        // The check sees columns added earlier in this loop, so a name that occurs twice in the
        // other table is added once. When both are the same table, every name exists and nothing
        // is added.
        if (!columnExist(name)) columnAdd(name);
    }
}

unsigned localValueTable::rowNew(const unsigned& position)
{
    // With three rows, position 2 puts the new row before the old second one and returns 2, while
    // position 3 appends and returns 4.
    if (position == 0 || position >= rows.size()) {
        rows.emplace_back(columns.size()); // made in its place
        return static_cast<unsigned>(rows.size());
    }
    unsigned p = position;
    rows.insert(rows.begin() + (p - 1), std::vector<localValueDescription>(columns.size()));
    return p;
}

void localValueTable::rowsCopy(localValueTable& source, const unsigned& first, int count)
{
    // The row count is taken before anything is appended, so copying a table into itself stops at
    // its original last row.
    std::size_t sourceRows = source.rows.size();
    std::size_t last = sourceRows;
    // With ten source rows, first 2 and count 3 give last 5, so rows 2 to 5 are copied. A negative
    // count runs to the end.
    if (count >= 0 && static_cast<std::size_t>(first) + static_cast<std::size_t>(count) < sourceRows)
        last = static_cast<std::size_t>(first) + static_cast<std::size_t>(count);
    // Columns are matched once, not again for each row. If the source has a name twice, both pairs
    // are kept and the later column overwrites the earlier; columns without a match keep their
    // default value.
    std::vector<pairSizeTzizeT> pairs;
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t s = 0; s < source.columns.size(); ++s)
            if (columns[c].name == source.columns[s].name)
                pairs.emplace_back(static_cast<unsigned>(c), static_cast<unsigned>(s));
    // Because of the test r >= 1, a first of 0 copies nothing.
    for (std::size_t r = first; r >= 1 && r <= last; ++r) {
        std::vector<localValueDescription> row(columns.size());
        for (const pairSizeTzizeT& p : pairs) row[p.first].setVal(&source.rows[r - 1][p.second]);
        rows.push_back(std::move(row)); // source may be this table: rows read above by index
    }
}

void localValueTable::setValueByIdx(const unsigned& row, const unsigned& column, localValueDescription& value)
{
    rows[row][column].setVal(&value);
}

bool localValueTable::valueGet(localReturnStateType& state, const unsigned& row, const unsigned& column,
                               localValueDescription*& result)
{
    // Done before the range check, so the result slot is taken even when the call then fails.
    localMemoryManager::resultSlotTake(result, u"localValueTable::valueGet");
    if (row < 1 || row > rows.size() || column < 1 || column > columns.size()) {
        state = localReturnStateOutOfRange;
        return false;
    }
    result->setVal(&rows[row - 1][column - 1]);
    return true;
}

namespace {

// Thrown out of a sort's comparison when a stop was asked for: the rows stay as they were.
struct sortStopped {};

// The comparison with the interrupt check in front of it.
template <class Less>
auto stoppable(Less less)
{
    return [less](std::size_t a, std::size_t b) {
        if (localInterrupt::requested()) throw sortStopped();
        return less(a, b);
    };
}

} // namespace

bool localValueTable::sort(const std::u16string& key)
{
    // An empty table succeeds before the key is looked at, so a wrong column name goes unreported
    // there. A single row has its key checked but isn't sorted.
    if (rows.empty()) return true;
    if (key.empty()) return false;
    bool descending = key[0] == u'-';
    // "-PRICE" sorts PRICE descending; "+PRICE" and "PRICE" both sort it ascending.
    std::u16string name = (key[0] == u'-' || key[0] == u'+') ? key.substr(1) : key;
    unsigned column = getColumnParameters(name);
    if (column == 0) return false;
    if (rows.size() < 2) return true;
    const std::size_t c = column - 1;
    // A stable sort of whole rows, keys read once; equal rows keep their order.
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    try {
        // The first row's cell decides how the whole column is compared. If it is a number, all
        // cells are converted with toNum; otherwise all are compared as text, where "10" comes
        // before "9".
        if (rows[0][c].type == localValueDescription::typeNumber) {
            std::vector<double> keys(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) keys[i] = rows[i][c].toNum();
            auto less = [&keys](std::size_t a, std::size_t b) { // NaN after every number
                double x = keys[a], y = keys[b];
                // A plain < is false both ways for NaN, which would make it equal to every number
                // and break the ordering stable_sort requires. Here NaNs are equal to each other
                // and greater than any number.
                if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
                return x < y;
            };
            // Descending order swaps the operands instead of reversing the result, so equal rows
            // still keep their order. NaNs therefore come first.
            if (descending)
                std::stable_sort(order.begin(), order.end(),
                                 stoppable([&less](std::size_t a, std::size_t b) { return less(b, a); }));
            else
                std::stable_sort(order.begin(), order.end(), stoppable(less));
        } else {
            std::vector<std::u16string> keys(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) keys[i] = rows[i][c].toString();
            if (descending)
                std::stable_sort(order.begin(), order.end(),
                                 stoppable([&keys](std::size_t a, std::size_t b) { return keys[b] < keys[a]; }));
            else
                std::stable_sort(order.begin(), order.end(),
                                 stoppable([&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; }));
        }
    } catch (const sortStopped&) {
        return false;
    }
    std::vector<std::vector<localValueDescription>> sorted;
    sorted.reserve(rows.size());
    // An order of 2, 0, 1 puts the old third row first. Each index occurs once, so no row is moved
    // from twice.
    for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
    return true;
}

std::u16string localValueTable::toString()
{
    // Columns come before rows, and the address tells apart tables of the same size.
    return u"Таблица значений [" + localString::doubleToStdWString(static_cast<double>(columns.size())) + u":" +
           localString::doubleToStdWString(static_cast<double>(rows.size())) + u"] adr [" +
           localString::pointerToStdWString(this) + u"] ";
}
