// localValueTable: the script class VALUETABLE (ТАБЛИЦАЗНАЧЕНИЙ): named columns,
// rows of values and a current row, numbered from 1 in scripts.
#pragma once
#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class localClassDeclaration;
class localContextUTF8;

class localValueTable {
public:
    struct columnType {
        std::u16string name; // upper case as columnAdd stores it
    };
    typedef std::pair<unsigned, unsigned> pairSizeTzizeT; // (column here, column of the source)

    std::uint32_t linkCounter = 0; // script values holding this table
    std::vector<columnType> columns;
    std::vector<std::vector<localValueDescription>> rows; // one value per column
    std::uint32_t rowActual = 0;                          // current row, 0 = none

    static std::uint64_t counterStaticTotal; // live tables

    localValueTable();
    localValueTable(const localValueTable&) = delete;
    localValueTable& operator=(const localValueTable&) = delete;
    ~localValueTable();

    std::size_t columnsCount() const { return columns.size(); }
    std::size_t rowsCount() const { return rows.size(); }

    // Number of the first column named exactly name (already upper case); 0 when none.
    unsigned columnNumberByNameInUpperCase(const std::u16string& name);
    // By name (upper-cased here): its number or 0. By number: its name, "" when out of range.
    unsigned getColumnParameters(const std::u16string& name);
    std::u16string getColumnParameters(const unsigned& number);
    bool columnExist(const std::u16string& name);
    // Appends a column (upper-cased name, duplicates allowed); the new column count.
    unsigned columnAdd(std::u16string name);
    // Adds the other table's columns that this one lacks.
    void columnsAdd(localValueTable& other);
    // A row of zeros: appended for 0 or position >= row count (returns the count),
    // else inserted as row position (returns position).
    unsigned rowNew(const unsigned& position);
    // Appends copies of source rows first..last (last = row count, or first + count when
    // count >= 0 and first + count is below it); cells of equally named columns are copied.
    void rowsCopy(localValueTable& source, const unsigned& first, int count);
    // 0-based cell access; callers check the range.
    localValueDescription* valueGetAsPointer(const unsigned& row, const unsigned& column) { return &rows[row][column]; }
    void setValueByIdx(const unsigned& row, const unsigned& column, localValueDescription& value);
    // 1-based; state 7 out of range.
    bool setValue(localReturnStateType& state, const unsigned& row, const unsigned& column,
                  localValueDescription* value)
    {
        if (row < 1 || row > rows.size() || column < 1 || column > columns.size()) {
            state = localReturnStateOutOfRange;
            return false;
        }
        rows[row - 1][column - 1].setVal(value);
        return true;
    }
    bool valueGet(localReturnStateType& state, const unsigned& row, const unsigned& column,
                  localValueDescription*& result);
    // Key: optional "+" or "-" and a column name; false for an empty key or unknown column.
    bool sort(const std::u16string& key);

    std::u16string toString();

    // The table in a table document window (a notice in the console build).
    void show();
    // Asks the user for a row, showing the named column; false when no graphical front
    // end is installed, else true with the row number (0 for none) in row.
    bool rowNumberChoose(const std::u16string& columnName, const std::u16string& title, unsigned& row);
    // Grid test windows (nothing in the console build).
    void test(localContextUTF8* context);
    void test1();

    static localClassDeclaration* getClassDeclaration();
    static const classImplementationLinkCounterFunction_t classImplementationLinkCounterFunction;
    static bool classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8* context,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription*& result);
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
};
