// The keyed row source of the browse grids: one query over a main table, its left joins
// and SQL expressions, ordered by an index of the main table, with a buffer of at most 256
// consecutive rows in that order. GUI thread; whoever shows the browse widget owns it.
#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/localDbFieldDescription.h"

class QSqlQuery;
class localDbPreparedStatements;
class localDbRows;
struct localDbKeyColumn;

class localDbDataSource200123 {
public:
    struct alias_t {
        std::u16string aliasName;
        std::u16string dbtName;
        std::u16string leftJoinCondition;
    };
    struct sqlExpression_t {
        std::u16string sqlExpression;
        std::u16string aliasName;
    };
    // One index of the main table. Unless it is UNIQUE, its keys end with the main table's
    // row identity (its INTEGER PRIMARY KEY or rowid, or the primary key of a WITHOUT ROWID
    // table), so that equal keys can be paged past.
    struct idx_t {
        std::u16string idxName;
        std::vector<localDbFieldDescription*> keyFields; // into dbtFieldsDescriptions
        std::vector<std::u16string> keyFieldNames;       // "alias.column", or the column alone
    };
    typedef std::vector<QString> row_t; // key cells, then one per SQL expression; NULL is a null QString

    std::u16string dbName;
    std::unique_ptr<std::vector<row_t>> dataBufer;
    // The refills' and searches' statements, kept prepared (declared before what uses them).
    std::unique_ptr<localDbPreparedStatements> prepared;
    std::uint32_t dataBuferLimit = 256;
    std::vector<std::unique_ptr<idx_t>> idxList;
    std::vector<localDbFieldDescription> dbtFieldsDescriptions; // filled once; never resized after
    std::vector<localDbFieldDescription> rowIdentityFields;     // a rowid that no column names; as above
    std::vector<std::u16string> keyValuesFixed;
    idx_t* idxCurrent = nullptr;
    std::vector<sqlExpression_t> sqlExpressions;
    std::vector<alias_t> aliases;
    std::vector<std::u16string> whereConditions;

    // Sets the default index (the first name when empty) and fills the buffer from the fixed
    // key values. A source that cannot be set up shows its box and stays without index.
    localDbDataSource200123(std::u16string dbName, std::vector<alias_t> aliases,
                            std::vector<sqlExpression_t> sqlExpressions, std::vector<std::u16string> whereConditions,
                            std::u16string defaultIdxName, std::vector<std::u16string> keyValuesFixed);
    ~localDbDataSource200123();
    localDbDataSource200123(const localDbDataSource200123&) = delete;
    localDbDataSource200123& operator=(const localDbDataSource200123&) = delete;

    bool indexed() const { return idxCurrent != nullptr; }

    // Resolves every index of the main table (expression indexes left out) and makes the
    // named one current; false, after its box for an unknown key column or for a non-unique
    // index of a table without row identity, when it cannot.
    bool idxInit(const std::u16string& idxName);
    std::u16string sqlFromGet() const;
    QString cellGet(unsigned row, unsigned column) const;
    std::vector<std::u16string> rowAsStdWStringsGet(unsigned row) const;

    // Empties the buffer and refills it from the rows at or after the key, in index order.
    void fillFromKeyVal(const std::vector<std::u16string>& keyValues);
    // The key of the row offset positions from the key (backward when negative) among the
    // rows the source shows; empty when none.
    std::vector<std::u16string> rowsGetRelativelyByKey(std::vector<std::u16string> keyValues, std::int32_t offset,
                                                       bool strict);
    // The first buffered row whose key is not below the key values; -1 when none.
    std::int32_t rowNumberGetByKey(const std::vector<std::u16string>& keyValues) const;
    std::int64_t getId(std::int32_t row) const;
    row_t getTmpRowById(std::int64_t id) const;
    std::u16string selectListGet() const;
    bool bufferFillFromQuery(QSqlQuery& query, bool atEnd);
    row_t rowFromQueryGet(const QSqlQuery& query) const;
    void testInit01();
    void testInit02();

private:
    QString keyListSql() const;
    QString selectListSql() const;
    QString mainIdSql() const;
    std::vector<localDbKeyColumn> keyColumns() const;
    bool bufferFillFromRows(localDbRows& rows, bool atEnd);
    // A row read: key cells with their storage class where it matters, BLOBs of the SQL
    // expressions by their size.
    row_t rowOf(const localDbRows& rows, const std::vector<localDbKeyColumn>& keys) const;
    std::u16string identityKeyName; // the row identity's key field name when it is one column
    bool idxInitWarned = false; // idxInit showed its box for an unknown key column
    bool fillFailed = false;    // a statement of fillFromKeyVal failed
};
