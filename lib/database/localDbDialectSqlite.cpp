// The SQLite dialect: sqlite_master, the PRAGMA reads of columns and indexes, rowid,
// SQLite's keywords and its AUTOINCREMENT key; the rebuild's parts in localDbAlterSqlite.cpp.
#include <QSqlQuery>
#include <algorithm>
#include <iterator>

#include "database/localDb.h"
#include "database/localDbAlterSqlite.h"
#include "database/localDbDialect.h"

namespace {

// SQLite's keywords (sqlite3_keyword_name), upper case, sorted.
// clang-format off
const char* const sqliteKeywords[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
    "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE",
    "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC",
    "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE",
    "EXISTS", "EXPLAIN", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL",
    "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN", "INDEX", "INDEXED",
    "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS", "ISNULL", "JOIN", "KEY", "LAST",
    "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL",
    "NULLS", "OF", "OFFSET", "ON", "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA",
    "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX",
    "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT",
    "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION", "TRIGGER",
    "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "VIRTUAL", "WHEN", "WHERE",
    "WINDOW", "WITH", "WITHOUT",
};
// clang-format on

// "<head><object as sqlName><tail>", a PRAGMA on one table or index.
localDbStatement pragmaStatement(const QString& head, const std::u16string& object, const QString& tail)
{
    localDbStatement statement;
    statement << head << localDb::sqlName(object) << tail;
    return statement;
}

// Like its PostgreSQL counterpart this dialect has no fields and works on the connection passed
// in. Reading a table's full shape, retyping, renaming and the foreign key switches are handed on
// to localDbAlterSqlite; the simpler catalogue reads are done here.
class sqliteDialect : public localDbDialect {
public:
    bool server() const override { return false; }

    bool plainNameIs(const std::u16string& word) const override
    {
        // Capitals are no obstacle, as SQLite finds a bare name in any letter case. The PostgreSQL
        // dialect asks this method as well, so a stricter rule here makes both engines quote more
        // names.
        return localDbWordIs(word) && !sqliteKeywordIs(word);
    }

    // SQLite opens any file lazily: the first read tells whether it is a database.
    bool sessionStart(QSqlDatabase& db, QSqlError& error) const override
    {
        // A file that is no database fails at this point, with SQLite's error handed to the
        // caller, instead of at some later statement.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next()) return true;
        error = query.lastError();
        return false;
    }

    void schemaRefresh(const QSqlDatabase& db) const override
    {
        // Running a read makes SQLite compare its cached schema with the file and load it again if
        // another connection has changed it. The count itself is of no interest, so the result is
        // dropped.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")); // checks the schema cookie
    }

    QStringList userTableNamesGet(const QSqlDatabase& db) const override
    {
        QStringList names;
        // The driver's list can include SQLite's own tables, such as sqlite_sequence, which exists
        // once a table has an AUTOINCREMENT key.
        for (const QString& name : db.tables(QSql::Tables))
            if (!systemTableIs(name)) names.append(name);
        return names;
    }

    // SQLite's names are case-blind; the main and the temporary schema.
    bool nameFree(const QSqlDatabase& db, const QString& name) const override
    {
        // Tables, indexes, views and triggers all have their names in these two lists, so any of
        // them makes the name taken. The statement has two placeholders, hence the name is bound
        // twice. A failed query counts as not free.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE"
                                     " UNION ALL SELECT 1 FROM sqlite_temp_master WHERE name = ? COLLATE NOCASE"));
        query.addBindValue(name);
        query.addBindValue(name);
        return query.exec() && !query.next();
    }

    localDbStatement columnsStatement(const std::u16string& table) const override
    {
        return pragmaStatement(QStringLiteral("PRAGMA  table_info("), table, QStringLiteral(");"));
    }

    localDbStatement indexColumnsStatement(const std::u16string& index) const override
    {
        // The rows come in key order, and a key that is an expression has a NULL name, which the
        // PostgreSQL statement imitates with its LEFT JOIN.
        return pragmaStatement(QStringLiteral("PRAGMA index_info("), index, QStringLiteral(")"));
    }

    localDbStatement indexNamesStatement(const std::u16string& table) const override
    {
        return pragmaStatement(QStringLiteral("PRAGMA index_list("), table, QStringLiteral(")"));
    }

    std::map<std::u16string, indexShape_t> indexShapesGet(const QSqlDatabase& db,
                                                          const std::u16string& table) const override
    {
        std::map<std::u16string, indexShape_t> shapes;
        QSqlQuery list(db);
        list.exec(QStringLiteral("PRAGMA index_list(") + localDb::sqlName(table) + QStringLiteral(")"));
        while (list.next())
            shapes[list.value(QStringLiteral("name")).toString().toStdU16String()].unique =
                list.value(QStringLiteral("unique")).toInt() != 0;
        for (auto& [name, shape] : shapes) {
            QSqlQuery info(db);
            info.exec(QStringLiteral("PRAGMA index_xinfo(") + localDb::sqlName(name) + QStringLiteral(")"));
            // index_xinfo also lists the rowid or key columns that SQLite appends, with key 0, and
            // gives cid -2 for an expression. An index on (lower(name), id) has -2 in its first
            // row and so sets onExpression.
            while (info.next())
                if (info.value(QStringLiteral("key")).toInt() != 0 && info.value(QStringLiteral("cid")).toInt() == -2)
                    shape.onExpression = true;
        }
        return shapes;
    }

    // PRAGMA table_list tells a WITHOUT ROWID table, table_info the primary key.
    std::vector<std::u16string> rowIdentityGet(const QSqlDatabase& db, const std::u16string& table) const override
    {
        // The cases are tried in order: anything but an ordinary table gives nothing, a WITHOUT
        // ROWID table its primary key, a single INTEGER key that column, and other tables the
        // first rowid name that no column hides.
        const QString name = localDb::sqlName(table);
        QSqlQuery list(db);
        // Views and virtual tables have another type here and end with an empty identity, as does
        // a table that is not found.
        if (!list.exec(QStringLiteral("PRAGMA table_list(") + name + QStringLiteral(")")) || !list.next() ||
            list.value(QStringLiteral("type")).toString() != QStringLiteral("table"))
            return {};
        const bool withoutRowid = list.value(QStringLiteral("wr")).toInt() != 0;
        list.finish();
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(") + name + QStringLiteral(")"))) return {};
        // Keyed by the position within the key, so that iterating gives key order: for PRIMARY KEY
        // (b, a) the pk values are b = 1 and a = 2, and the result is b, a whatever the order in
        // the table.
        std::map<int, std::u16string> primaryKey;
        QString primaryType;
        QStringList columns;
        while (info.next()) {
            const QString column = info.value(QStringLiteral("name")).toString();
            columns.append(column);
            const int position = info.value(QStringLiteral("pk")).toInt();
            // pk is 0 for a column outside the primary key.
            if (position <= 0) continue;
            primaryKey[position] = column.toStdU16String();
            // With several key columns this ends up as the type of the last one read, which does
            // no harm because it is looked at only when the key has a single column.
            primaryType = info.value(QStringLiteral("type")).toString();
        }
        std::vector<std::u16string> identity;
        if (withoutRowid) {
            for (const auto& [position, column] : primaryKey) identity.push_back(column);
            return identity;
        }
        // SQLite makes a key column an alias of the rowid only if its type is exactly INTEGER, in
        // any letter case. A key declared INT is an ordinary column, and such a table goes on to
        // the loop below.
        if (primaryKey.size() == 1 && primaryType.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0)
            return {primaryKey.begin()->second};
        // A real column of one of these names hides the row address. A table with a column RowId
        // is therefore addressed by oid, and one that uses all three names gets the empty
        // identity.
        for (const char16_t* rowid : {u"rowid", u"oid", u"_rowid_"})
            if (!columns.contains(QString::fromUtf16(rowid), Qt::CaseInsensitive)) return {rowid};
        return identity;
    }

    QString keyColumnDeclaration() const override
    {
        // SQLite accepts AUTOINCREMENT only on a key whose type is INTEGER, so PrimaryKeyType has
        // to stay that word.
        return QString::fromStdU16String(localDbFieldDescription::PrimaryKeyType) +
               QStringLiteral(" PRIMARY KEY AUTOINCREMENT ");
    }

    // SQLite stores the declared text with the table and returns it in table_info, so nothing has
    // to be translated or kept in a comment.
    QString columnTypeDeclaration(const QString& declared) const override { return declared; }

    std::vector<schemaObject_t> schemaObjectsGet(const QSqlDatabase& db) const override
    {
        std::vector<schemaObject_t> objects;
        QSqlQuery query(db);
        // The fields are fetched by name, which makes the order of the columns behind the star
        // irrelevant. SQLite keeps no SQL for the indexes it makes itself for UNIQUE or PRIMARY
        // KEY; their text is empty here.
        if (!query.exec(QStringLiteral("select * from sqlite_master ;"))) return objects;
        while (query.next())
            objects.push_back({query.value(QStringLiteral("type")).toString(),
                               query.value(QStringLiteral("name")).toString(),
                               query.value(QStringLiteral("sql")).toString()});
        return objects;
    }

    // sqlite_ tables belong to SQLite (sequence, statistics), in any letter case.
    bool systemTableIs(const QString& name) const override
    {
        return name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
    }

    tableShape_t tableShapeRead(const QSqlDatabase& db, const std::u16string& table) const override
    {
        return localDbAlterSqlite::tableShapeRead(db, table);
    }

    void sequenceKeep(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence) const override
    {
        localDbAlterSqlite::sequenceSet(db, table, sequence);
    }

    bool rebuiltRename(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& from,
                       const std::u16string& to) const override
    {
        return localDbAlterSqlite::rename(db, connection, from, to);
    }

    bool columnsRetype(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& table,
                       const std::vector<std::pair<QString, QString>>& newTypes, QString& reason) const override
    {
        return localDbAlterSqlite::columnsRetype(db, connection, table, newTypes, reason);
    }

    // These three are overridden for SQLite alone; the PostgreSQL dialect leaves them to the base
    // class.
    bool foreignKeysSuspend(const QSqlDatabase& db) const override { return localDbAlterSqlite::foreignKeysSuspend(db); }
    void foreignKeysResume(const QSqlDatabase& db) const override { localDbAlterSqlite::foreignKeysResume(db); }
    QString foreignKeyViolation(const QSqlDatabase& db) const override { return localDbAlterSqlite::foreignKeyCheck(db); }

private:
    static bool sqliteKeywordIs(const std::u16string& word)
    {
        // The word is raised to upper case to match the list, so "order" and "Order" are both
        // found as "ORDER". The first non-ASCII character settles the answer, and the cast to char
        // below stays within ASCII.
        std::string upper;
        for (char16_t c : word) {
            if (c >= 0x80) return false; // keywords are ASCII
            upper += static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c);
        }
        // The search needs the list sorted by byte value, and the comparison works on std::string
        // so that contents and not pointers are compared.
        return std::binary_search(std::begin(sqliteKeywords), std::end(sqliteKeywords), upper,
                                  [](const std::string& a, const std::string& b) { return a < b; });
    }
};

} // namespace

const localDbDialect& localDbDialect::sqlite()
{
    // One shared instance, built on first use. The PostgreSQL dialect's plainNameIs reaches this
    // one through the same function.
    static const sqliteDialect dialect;
    return dialect;
}
