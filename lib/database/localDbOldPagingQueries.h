// Statements and row reading of the older browse widget's paging, without a widget: names
// through localDb::sqlName, key values bound by their column's kind and shown as the paging
// text writes them ("=0" and the trimmed value for "id", quotes doubled for the others).
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "database/localDbFieldDescription.h"
#include "database/localDbKeys.h"
#include "database/localDbSql.h"

struct localDbOldPagingQueries {
    typedef std::vector<QString> row_t;

    std::u16string connection;
    std::u16string table;
    std::vector<std::u16string> selectFields; // what a buffer row holds, cell by cell
    std::vector<localDbKeyColumn> keys;       // the index's key fields, in index order
    std::uint32_t rowsPerFetch = 100;

    // The key columns of an index: "id" a number shown as one, any other field by the
    // affinity of the table's column of that name (text when the table has none).
    static std::vector<localDbKeyColumn> keysOf(const std::vector<std::u16string>& keyFields,
                                                const localDbFieldDescriptions& columns);

    // The column as the table names it: the SQL-side name, the own name of the key column
    // (which the layer describes without an SQL side).
    static const std::u16string& columnNameOf(const localDbFieldDescription& column);
    // The table's columns by columnNameOf, in table order.
    std::vector<std::u16string> tableColumnNamesGet() const;

    // "k1 , k2 " ascending, "k1 desc, k2 desc" descending.
    QString orderList(bool descending) const;
    // The last page in descending key order:
    // "select id,code,title from goods  order by  code desc, title desc limit 100;"
    localDbStatement fromBottom() const;
    // Step n of a key fill over the first min(keys, values) fields: the first n equal to
    // their values and, below that count, field n + 1 after its value; ascending. Without a
    // condition (no values) the statement reads from the first row.
    localDbStatement fromKeysStep(const std::vector<std::u16string>& values, int n) const;
    // Step n of the older four-value fill over k key fields (1 to 4), selecting the key list
    // and then every column of the table: "... from T where (k1='v') and (k2>'w')  ...".
    localDbStatement fromKeysVersion01Step(const std::vector<std::u16string>& values, int k, int n,
                                           const std::vector<std::u16string>& tableColumns) const;
    // The whole first page of the older fill, one row more than a page, without condition.
    localDbStatement firstVariant(const std::vector<std::u16string>& tableColumns) const;
    // "create index if not exists  I on T(k1 , k2 );": the index over the key fields.
    localDbStatement indexEnsure(const std::u16string& index) const;

    // Runs statement on the connection; false after the layer's box.
    bool statementRun(const localDbStatement& statement) const;
    // Runs statement forward-only on the connection and reads at most rowsPerFetch rows, each
    // cell a text (NULL read as ""), appended to rows or, one by one, put in front of them.
    // False when the statement failed (after the layer's box), with nothing read.
    bool pageRead(const localDbStatement& statement, std::vector<row_t>& rows, bool atBack) const;

private:
    // The order of a statement whose condition compares key k of count values: orderList,
    // with NULL first (last, descending) where the engine needs telling and the key may
    // hold NULL among other values (localDbKeyNullsPossible).
    QString orderSent(bool descending, int k, int count) const;
    QString tail(bool descending, std::uint32_t limit, int k = 0, int count = 0) const;
    QString head() const;
    QString version01List(const std::vector<std::u16string>& tableColumns) const;
};
