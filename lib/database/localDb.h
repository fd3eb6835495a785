// localDb: the database layer's static SQL functions on named Qt SQL connections to
// SQLite. Query execution in localDbQuery.cpp, names and values in localDbSql.cpp, table
// structure in localDbStructure.cpp, table operations in localDbTables.cpp and
// localDbAlter.cpp, records in localDbRecords.cpp, neighbour rows in localDbNeighbours.cpp,
// opening "dbMain" in localDbConnection.cpp, the table chooser and record editor in
// localDbDialogs.cpp. GUI thread (they show boxes).
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "database/localDbFieldDescription.h"

class QSqlQuery;
class QSqlRecord;
class localValueTable;

class localDb {
public:
    localDb() = default;
    virtual ~localDb() = default;

    // One field of a row as the record editor edits it: the editor's row.
    struct fieldValue_t {
        std::u16string name;
        std::u16string type; // CHAR, NUME, unkn, or an own type name
        std::int32_t len = 0;
        std::int32_t dec = 0;
        QString value; // a null QString is NULL
    };

    // Query execution. Runs sql on the connection into query; false after its box.
    static bool dbQueryExec(const std::u16string& connection, const std::u16string& sql, QSqlQuery& query);
    // A user table of exactly that name (views and sqlite_ tables are none).
    static bool dbTableExist(const std::u16string& connection, const std::u16string& table);
    // The user tables of an open connection in the driver's order: no views, no sqlite_ tables.
    static QStringList userTableNamesGet(const QSqlDatabase& db);

    // "dbMain" opened on fileName (on the data file when no such file exists), with the
    // lines that say which; after the connection's box when it does not open. Never
    // creates a file; an open "dbMain" on another file is reopened, on that file kept.
    static QSqlDatabase testDbInit(const std::u16string& fileName);

    // A new value table with the columns Name, Type, Length and Precision, no rows.
    static localValueTable* fieldsValueTableNew();

    // The table chosen from the connection's user tables, the first preselected; empty
    // when cancelled or when nothing was chosen. Without the widgets' chooser
    // (localDbWidgetsHooks) its critical box, empty.
    static std::u16string dbtChooseFromList(const std::u16string& connection);
    // Edits the row of table with that id in the record dialog and writes back the fields
    // the user changed. True only when OK changed something and the update changed the row.
    // Without the widgets' editor (localDbWidgetsHooks) its critical box, false.
    static bool dbtRecordEditById(const QString& connection, const QString& table, std::int64_t id);
    static bool dbtRecordEditById(const std::u16string& connection, const std::u16string& table, std::int64_t id);

    // A table, column or index name as it goes into SQL: unchanged when a plain word that is
    // no SQLite keyword, else in double quotes. A dot is part of the name.
    static QString sqlName(const std::u16string& name);
    // "alias.column" as the grids' key field lists write it: split at the first dot, each
    // part as sqlName writes it; a name without dot alone.
    static QString sqlNameAliased(const std::u16string& aliasDotName);
    // A name qualified by another (an alias, a table): "q.name", each part as sqlName writes
    // it; the name alone when qualifier is empty. A dot inside name stays part of it.
    static QString sqlNameQualified(const std::u16string& qualifier, const std::u16string& name);
    // A column of table where an expression may stand: the name alone when plain, else
    // qualified by the table, so that a missing column is an error and not a string.
    static QString sqlColumnRef(const std::u16string& table, const std::u16string& column);

    // Table structure.
    static std::vector<localDbFieldDescription> dbtFieldsDescriptionsGet(const std::u16string& connection,
                                                                         const std::u16string& table);
    static std::vector<std::u16string> idxKeyFieldNamesGet(const std::u16string& connection,
                                                           const std::u16string& index);
    // The columns that tell the table's rows apart, in key order: its INTEGER PRIMARY KEY
    // column, else the first of rowid, oid and _rowid_ that no column takes; the primary
    // key's columns of a WITHOUT ROWID table. Empty for a view, for a table whose rowid
    // names are all taken, and for an unknown name. No box.
    static std::vector<std::u16string> dbtRowIdentityGet(const std::u16string& connection,
                                                         const std::u16string& table);
    static std::vector<std::u16string> dbtGetIdxNames(const std::u16string& connection, const std::u16string& table);
    static bool dbtIdxExist(const std::u16string& connection, const std::u16string& table, const std::u16string& index);
    static std::vector<std::u16string> fieldTypeNamesGet();

    // Tables and indexes.
    static std::u16string dbtTmpNameGet(const std::u16string& connection, const std::u16string& prefix);
    static bool dbtCreate(const std::u16string& connection, const std::u16string& table,
                          const std::vector<localDbFieldDescription>& fds);
    static bool dbtAlter(const std::u16string& connection, const std::u16string& table,
                         const std::vector<localDbFieldDescription>& fds);
    // A column's change in the structure dialog: a new name, a new declared type, or both.
    struct columnChange_t {
        std::u16string name;
        std::u16string newName; // empty: kept
        std::u16string newType; // empty: kept
    };
    // Renames and retypes columns, keeping every constraint, default, index, trigger and
    // view the change does not touch: renames by ALTER TABLE, new types by rebuilding the
    // table from its own declaration; foreign keys checked before the commit. One
    // transaction: refused with a box naming the reason, the file as it was.
    static bool dbtColumnsChange(const std::u16string& connection, const std::u16string& table,
                                 const std::vector<columnChange_t>& changes);
    static bool dbtCopy(const std::u16string& connection, const std::u16string& source, const std::u16string& target);
    static bool dbtAppendFromDbt(const std::u16string& connection, const std::u16string& target,
                                 const std::u16string& source, const std::u16string& columns);
    static bool dbtDelete(const std::u16string& connection, const std::u16string& table);
    static bool dbtDeleteAfterAnswer(const std::u16string& connection, const std::u16string& table);
    static bool idxDelete(const std::u16string& connection, const std::u16string& index);
    static bool idxDeleteAfterAnswer(const std::u16string& connection, const std::u16string& index);
    static bool dbtRename(const std::u16string& connection, const std::u16string& from, const std::u16string& to);

    // Records. A record's id is its column "id" where the table has one, else its row
    // identity when that is one column of whole numbers (the rowid, its alias); the name of
    // that column, empty when the table has neither.
    static std::u16string dbtRecordKeyGet(const QString& connection, const QString& table);
    // "select * from T;": every row of the table, as the table view's model reads it.
    static QString dbtSelectAllSql(const std::u16string& table);
    static bool dbtRecordGetById(const QString& connection, const QString& table, std::int64_t id, QSqlRecord& record);
    static bool dbtRecordDelete(const QString& connection, const QString& table, std::int64_t id);
    static std::int64_t dbtRecordCount(const QString& connection, const QString& table);
    static std::u16string dbtFieldGetMaxVal(const std::u16string& connection, const std::u16string& table,
                                            const std::u16string& column);
    static bool dbtRecordAppend(const QString& connection, const QString& table,
                                const std::vector<fieldValue_t>& values);
    static bool dbtRecordAppend(const std::u16string& connection, const std::u16string& table,
                                const std::vector<localDbFieldDescription>& values);
    static QString fieldValueSqlLiteralListGet(const std::vector<fieldValue_t>& values);
    static QString fieldDescriptionSqlLiteralListGet(const std::vector<localDbFieldDescription>& values);

    // Literals and record update.
    static QString sqlStringEscape(const QString& text);
    static QString fieldValueSqlLiteralGet(const fieldValue_t& field);
    static QString fieldDescriptionSqlLiteralGet(const localDbFieldDescription& field);
    // NULL as a key value or a row's text: one U+0000 (a text of exactly that is read as NULL).
    static const std::u16string nullMark;

    // Neighbour rows by key.
    // Each item, a blank and suffix, joined by ", ".
    static std::u16string wstringVectorJoin(const std::vector<std::u16string>& items, const std::u16string& suffix);
    static std::u16string fieldValueNamesJoin(const std::vector<fieldValue_t>& values);
    // The key condition as statements show it: " (F='v')  and (G>'w') ".
    static std::u16string keyConditionGet(const std::vector<std::u16string>& keyFields,
                                          const std::vector<std::u16string>& keyValues, std::int32_t equalCount,
                                          const std::u16string& comparison);
    // The row source's form: "(a.F=07) and (a.G>'w')", numeric fields by their type.
    static std::u16string keyConditionForAliasGet(const std::u16string& alias,
                                                  const std::vector<localDbFieldDescription*>& keyFields,
                                                  const std::vector<std::u16string>& keyValues, std::int32_t equalCount,
                                                  const std::u16string& comparison);
    // Appends (atEnd) or inserts at the front up to maximum rows of an executed query.
    static void queryRowsAppend(std::vector<std::vector<std::u16string>>& rows, QSqlQuery& query, bool atEnd,
                                std::int32_t maximum);
    // The row offset positions after (before, when negative) the key in key order.
    static std::vector<std::u16string> dbtRecordGetRelativelyByKeyAsVectorOfValues(
        const std::u16string& connection, const std::u16string& from, const std::vector<std::u16string>& selectFields,
        const std::vector<std::u16string>& keyFields, std::uint32_t fixedCount,
        const std::vector<std::u16string>& keyValues, std::int32_t offset, bool strict);
    static std::vector<std::u16string> dbtRecordGetRelativelyByKeyAsVectorOfValues(
        const std::u16string& connection, const std::u16string& from, const std::vector<std::u16string>& fields,
        std::uint32_t fixedCount, const std::vector<std::u16string>& keyValues, std::int32_t offset, bool strict);
    static std::vector<std::u16string>
    dbtRecordGetRelativelyByKeyAsVectorOfValues(const std::u16string& connection, const std::u16string& from,
                                                const std::vector<std::u16string>& fields,
                                                const std::vector<std::u16string>& keyValues);
    static std::vector<std::u16string> dbtRecordGetRelativelyByKeyAsVectorOfValues(
        const std::u16string& connection, const std::u16string& from, const std::vector<std::u16string>& keyValues,
        const std::vector<std::u16string>& keyFields, const std::vector<std::u16string>& selectFields);

    static bool d1btRecordUpdate(const QString& connection, const QString& table,
                                 const std::vector<fieldValue_t>& fields, const std::u16string& keyField);
    static bool dbtRecordUpdate(const std::u16string& connection, const std::u16string& table,
                                const std::vector<localDbFieldDescription>& fields, const std::u16string& keyField);
};
