// Keys of the neighbour-row search and of the row source: how a key column compares, how
// a key value is bound and shown, the NULL mark, and the key condition as a statement.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "database/localDb.h"
#include "database/localDbSql.h"

// How a key column compares in SQLite: by the affinity of its declared type.
enum class localDbKeyKind {
    text,   // TEXT affinity: values bound as text
    number, // INTEGER, REAL or NUMERIC affinity: bound as numbers when they read as numbers, empty as 0
    any,    // no affinity: numbers as numbers, other values as text
};
localDbKeyKind localDbKeyKindOf(const localDbFieldDescription& fd);

struct localDbKeyColumn {
    QString sql; // the column as written into statements
    localDbKeyKind kind;
    bool shownAsNumber; // shown in the numeric form "=0" + value
};

// Spacing of the two condition forms: " (F='v')  and (G>'w') " (the search) or
// "(a.F=07) and (a.G>'w')" (the row source).
enum class localDbKeyStyle { search, source };

// The extra comparison of a backward pass that reads a field's NULL rows.
extern const QString localDbKeyIsNull; // "IS NULL"

// Whether key i may hold NULL among other values in the rows that localDbKeyCondition(keys,
// values, k, ...) selects with count values: the first k keys are equal, and key k (when
// k < count) compared or NULL. Elsewhere the plain order, which an index serves, is the
// order with NULL first.
inline bool localDbKeyNullsPossible(int i, int k, int count) { return i > k || (i == k && k >= count); }

// First n fields equal to their values, then, when n < count, field n compared with
// comparison. NULL: "=" reads IS NULL, ">" IS NOT NULL, localDbKeyIsNull IS NULL; any
// other comparison with NULL is written as it stands and selects nothing.
localDbStatement localDbKeyCondition(const std::vector<localDbKeyColumn>& keys,
                                     const std::vector<std::u16string>& values, int n, const QString& comparison,
                                     localDbKeyStyle style);

// A key cell read from a row as the row source keeps it: its text, or, where that text would
// read as a value of another storage class in a column of that kind, U+0000, the class
// ('i' integer, 'r' real, 't' text, 'b' BLOB in hexadecimal) and the text; NULL a null
// QString. Such a value is bound with its own class, so that key conditions compare as
// SQLite orders the column: NULL, numbers, texts, BLOBs.
QString localDbKeyCellRead(const localDbRows& rows, int column, localDbKeyKind kind);

// A NULL cell or key value: QString's null in rows of QString, localDb::nullMark in wide text.
std::u16string localDbKeyText(const QString& cell);
QString localDbKeyCell(const std::u16string& text);
bool localDbKeyIsNullValue(const std::u16string& value);

// Compares two key texts of one column in the database's order: NULL first, numbers
// (where the column holds them) as numbers before text, text by code point, BLOBs last.
int localDbKeyCompare(const std::u16string& a, const std::u16string& b, localDbKeyKind kind);

// A lower bound among rows in key order: the first row whose leading cells, compared by
// localDbKeyCompare with the keys' kinds, are not below the values; -1 when none is.
std::int32_t localDbKeyRowLowerBound(const std::vector<std::vector<QString>>& rows,
                                     const std::vector<localDbKeyColumn>& keys,
                                     const std::vector<std::u16string>& values);

// The neighbour-row search of localDb, with key kinds, extra WHERE conditions (each
// and-ed in parentheses) and the NULL passes; shared by localDb's search forms and the row
// source. The row found, empty when none.
struct localDbKeySearch {
    std::u16string connection;
    QString from;
    std::vector<QString> selectFields;
    std::vector<localDbKeyColumn> keys;
    std::vector<std::u16string> whereConditions;
    std::uint32_t fixedCount = 0;
    localDbPreparedStatements* prepared = nullptr; // the caller's kept statements; none: fresh ones
    bool classKept = false; // the row found as localDbKeyCellRead reads keys; else as plain cells

    std::vector<std::u16string> run(const std::vector<std::u16string>& values, std::int32_t offset, bool strict) const;
};

// " and (c1)  and (c2) " after a key condition: the WHERE conditions appended as a refill
// writes them (" and" only after something).
void localDbWhereConditionsAppend(localDbStatement& condition, const std::vector<std::u16string>& whereConditions);
