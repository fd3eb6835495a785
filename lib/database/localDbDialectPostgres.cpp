// The PostgreSQL dialect: the catalogue reads of the current schema (tables of other schemas
// are not listed), the 64-bit identity key, the declared type kept as the column's comment,
// NULL first in key order, and names quoted wherever PostgreSQL would fold or refuse them.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <iterator>

#include "database/localDb.h"
#include "database/localDbDialect.h"

namespace {

// PostgreSQL's reserved and type or function name keywords, upper case, sorted; SQLite's
// keywords are quoted as well, so that a name reads the same on both engines.
// clang-format off
const char* const postgresKeywords[] = {
    "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "AUTHORIZATION", "BETWEEN",
    "BIGINT", "BINARY", "BIT", "BOOLEAN", "BOTH", "CASE", "CAST", "CHAR", "CHARACTER", "CHECK", "COALESCE",
    "COLLATE", "COLLATION", "COLUMN", "CONCURRENTLY", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_CATALOG",
    "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DEC",
    "DECIMAL", "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "EXISTS", "EXTRACT",
    "FALSE", "FETCH", "FLOAT", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL", "GRANT", "GREATEST", "GROUP",
    "GROUPING", "HAVING", "ILIKE", "IN", "INITIALLY", "INNER", "INOUT", "INT", "INTEGER", "INTERSECT", "INTERVAL",
    "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING", "LEAST", "LEFT", "LIKE", "LIMIT", "LOCALTIME",
    "LOCALTIMESTAMP", "NATIONAL", "NATURAL", "NCHAR", "NONE", "NORMALIZE", "NOT", "NOTNULL", "NULL", "NULLIF",
    "NUMERIC", "OFFSET", "ON", "ONLY", "OR", "ORDER", "OUT", "OUTER", "OVERLAPS", "OVERLAY", "PLACING",
    "POSITION", "PRECISION", "PRIMARY", "REAL", "REFERENCES", "RETURNING", "RIGHT", "ROW", "SELECT",
    "SESSION_USER", "SETOF", "SIMILAR", "SMALLINT", "SOME", "SUBSTRING", "SYMMETRIC", "TABLE", "TABLESAMPLE",
    "THEN", "TIME", "TIMESTAMP", "TO", "TRAILING", "TREAT", "TRIM", "TRUE", "UNION", "UNIQUE", "USER", "USING",
    "VALUES", "VARCHAR", "VARIADIC", "VERBOSE", "WHEN", "WHERE", "WINDOW", "WITH",
};
// clang-format on

// The oid of the table or index of that exact name (bound) in the current schema, as a sub-select.
const QString relationOid = QStringLiteral("(SELECT c.oid FROM pg_class c WHERE c.relname = ? AND "
                                           "c.relnamespace = current_schema()::regnamespace)");

// head, relationOid with the name bound, tail.
localDbStatement catalogueStatement(const QString& head, const std::u16string& name, const QString& tail)
{
    // The name goes in twice, as the value to bind and as an escaped literal between quotes, so
    // the statement carries both forms of the same text and they have to stay in step.
    localDbValue v;
    v.bound = QString::fromStdU16String(name);
    v.literal = QStringLiteral("'") + localDb::sqlStringEscape(v.bound.toString()) + QStringLiteral("'");
    localDbStatement statement;
    // This repeats the condition of relationOid with the value in place of the question mark, so a
    // change to one belongs in the other too. When the schema has no relation of that name the
    // sub-select is NULL, the comparison with it holds for no row, and the caller gets an empty
    // result instead of an error.
    statement << head << QStringLiteral("(SELECT c.oid FROM pg_class c WHERE c.relname = ");
    statement.value(v) << QStringLiteral(" AND c.relnamespace = current_schema()::regnamespace)") << tail;
    return statement;
}

// The declared type's name (upper case, before "(") and its parenthesised part.
void typeSplit(const QString& declared, QString& name, QString& parens)
{
    // " varchar (10, 2)" becomes "VARCHAR (10, 2)", split at position 8 into the name "VARCHAR"
    // and the parentheses "(10,2)". Without a parenthesis the whole text is the name and parens is
    // a null string, which columnTypeDeclaration sees as empty.
    const QString t = declared.trimmed().toUpper();
    const qsizetype open = t.indexOf(u'(');
    name = (open < 0 ? t : t.left(open)).trimmed();
    parens = open < 0 ? QString() : t.mid(open).remove(u' ');
}

// The dialect keeps no fields: its methods are const and take the connection they work on as an
// argument, or only build text, so one shared instance serves any number of connections. The
// catalogue reads compare relname exactly, while text that PostgreSQL parses as an identifier
// needs the name through localDb::sqlName first.
class postgresDialect : public localDbDialect {
public:
    bool server() const override { return true; }

    // Lower-case words only: PostgreSQL folds a bare name to lower case.
    bool plainNameIs(const std::u16string& word) const override
    {
        // A name stays bare only if it passes each test in turn: it is a word, has no capital, is
        // no PostgreSQL keyword and is plain for SQLite too. "Order" fails at its capital, "order"
        // at the keyword list, and "key", which is missing from that list, at SQLite's.
        if (!localDbWordIs(word)) return false;
        std::string upper;
        for (char16_t c : word) {
            // A bare Name would be folded to name and miss the table or column that was created
            // with the capital.
            if (c >= u'A' && c <= u'Z') return false;
            // The keyword list is upper case, so ASCII letters are raised by 32: 'a' (97) becomes
            // 'A' (65). Digits and the underscore pass unchanged.
            if (c < 0x80) upper += static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c);
            else upper += '~'; // no keyword
        }
        // The comparison takes std::string, so the array's pointers are turned into text and
        // compared by content, not by address. The search relies on the array being sorted in this
        // byte order; a keyword added out of place could be missed and then go out unquoted.
        const auto less = [](const std::string& a, const std::string& b) { return a < b; };
        if (std::binary_search(std::begin(postgresKeywords), std::end(postgresKeywords), upper, less)) return false;
        return localDbDialect::sqlite().plainNameIs(word);
    }

    bool sessionStart(QSqlDatabase& db, QSqlError& error) const override
    {
        // One round trip shows that the server answers on this connection. On failure the error is
        // copied out before the query object goes away.
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT 1")) && query.next()) return true;
        error = query.lastError();
        return false;
    }

    // Nothing to do here, as the reads of this class query the server's catalogue afresh on each
    // call.
    void schemaRefresh(const QSqlDatabase&) const override {}

    QStringList userTableNamesGet(const QSqlDatabase& db) const override
    {
        // Kind 'r' is an ordinary table and 'p' a partitioned one; views, indexes and sequences
        // stay out. A failed query gives an empty list, which the caller cannot tell from a schema
        // without tables.
        QStringList names;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT c.relname FROM pg_class c WHERE c.relkind IN ('r', 'p') AND "
                                       "c.relnamespace = current_schema()::regnamespace ORDER BY c.oid")))
            return names;
        while (query.next()) names.append(query.value(0).toString());
        return names;
    }

    bool nameFree(const QSqlDatabase& db, const QString& name) const override
    {
        // Both sides are lowered, so "Orders" is taken when "orders" exists, although PostgreSQL
        // would accept the two side by side; SQLite would not. pg_class also holds indexes, views
        // and sequences, and their names count as taken too. A query that fails reports the name
        // as not free.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT 1 FROM pg_class c WHERE lower(c.relname) = lower(?) AND "
                                     "c.relnamespace = current_schema()::regnamespace"));
        query.addBindValue(name);
        return query.exec() && !query.next();
    }

    // 2- to 8-byte integers read as INTEGER; a column made here reads as it was declared.
    localDbStatement columnsStatement(const std::u16string& table) const override
    {
        // The column's comment wins over the catalogue's type, so what afterCreate or
        // columnsRetype wrote is what is read back. Without one, character varying(20) becomes
        // VARCHAR(20) and character(5) becomes CHAR(5); the longer name must be replaced first,
        // since '^character' matches it as well. The result columns name, type and notnull are
        // called as in SQLite's table_info. Positions below 1 are system columns, and dropped
        // columns stay in pg_attribute, hence the two filters of the tail.
        return catalogueStatement(
            QStringLiteral("SELECT a.attname AS name, COALESCE(col_description(a.attrelid, a.attnum), CASE WHEN "
                           "a.atttypid IN (20, 21, 23) THEN 'INTEGER' ELSE upper(regexp_replace(regexp_replace("
                           "format_type(a.atttypid, a.atttypmod), '^character varying', 'varchar'), '^character', "
                           "'char')) END) AS type, a.attnotnull AS notnull FROM pg_attribute a WHERE a.attrelid = "),
            table, QStringLiteral(" AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
    }

    localDbStatement indexColumnsStatement(const std::u16string& index) const override
    {
        // indkey holds the column numbers in index order, and WITH ORDINALITY numbers them from 1
        // so that the order survives the join. An expression has number 0 and matches no column;
        // the LEFT JOIN keeps its row with a NULL name, so the count of keys stays right. Entries
        // past indnkeyatts are INCLUDE columns and no part of the key.
        return catalogueStatement(
            QStringLiteral("SELECT a.attname AS name FROM pg_index i CROSS JOIN LATERAL unnest(i.indkey::int2[]) "
                           "WITH ORDINALITY AS k(attnum, n) LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid "
                           "AND a.attnum = k.attnum WHERE k.n <= i.indnkeyatts AND i.indexrelid = "),
            index, QStringLiteral(" ORDER BY k.n"));
    }

    // The primary key's own index is no index of the list (SQLite lists none for its key).
    localDbStatement indexNamesStatement(const std::u16string& table) const override
    {
        return catalogueStatement(QStringLiteral("SELECT ic.relname AS name FROM pg_index i JOIN pg_class ic ON "
                                                 "ic.oid = i.indexrelid WHERE NOT i.indisprimary AND i.indrelid = "),
                                  table, QStringLiteral(" ORDER BY ic.relname"));
    }

    std::map<std::u16string, indexShape_t> indexShapesGet(const QSqlDatabase& db,
                                                          const std::u16string& table) const override
    {
        // The map is keyed by index name and stays empty if the query fails. indexprs is set as
        // soon as one key of the index is an expression. The two values are given by position, so
        // they depend on the field order of indexShape_t.
        std::map<std::u16string, indexShape_t> shapes;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT ic.relname, i.indisunique, i.indexprs IS NOT NULL FROM pg_index i "
                                     "JOIN pg_class ic ON ic.oid = i.indexrelid WHERE NOT i.indisprimary AND "
                                     "i.indrelid = ") +
                      relationOid);
        // The one placeholder of this query sits inside relationOid, which is why the plain,
        // unquoted name is bound.
        query.addBindValue(QString::fromStdU16String(table));
        if (!query.exec()) return shapes;
        while (query.next())
            shapes[query.value(0).toString().toStdU16String()] = {query.value(1).toBool(), query.value(2).toBool()};
        return shapes;
    }

    // The primary key's columns in order; PostgreSQL has no stable row address.
    std::vector<std::u16string> rowIdentityGet(const QSqlDatabase& db, const std::u16string& table) const override
    {
        // The order is that of the key, not of the table: PRIMARY KEY (b, a) gives b, a even if a
        // was declared first. The result is empty both for a table without a primary key and for a
        // failed query, so an empty list means that rows cannot be addressed.
        std::vector<std::u16string> identity;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT a.attname FROM pg_index i CROSS JOIN LATERAL unnest(i.indkey::int2[]) "
                                     "WITH ORDINALITY AS k(attnum, n) JOIN pg_attribute a ON a.attrelid = "
                                     "i.indrelid AND a.attnum = k.attnum WHERE i.indisprimary AND i.indrelid = ") +
                      relationOid + QStringLiteral(" ORDER BY k.n"));
        query.addBindValue(QString::fromStdU16String(table));
        if (!query.exec()) return identity;
        while (query.next()) identity.push_back(query.value(0).toString().toStdU16String());
        return identity;
    }

    QString keyColumnDeclaration() const override
    {
        // BY DEFAULT lets an INSERT bring its own id. Such an insert does not advance the
        // sequence, and keySequenceCatchUp has to move it on afterwards. The trailing space keeps
        // the text apart from whatever is appended.
        return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY ");
    }

    // Whole numbers 64-bit; texts without the blank padding of CHAR; numbers unconstrained,
    // as SQLite keeps what is written; any type SQLite takes loosely a text.
    QString columnTypeDeclaration(const QString& declared) const override
    {
        // Only the name picks the type, and the parentheses matter for the character types alone:
        // "INT(11)" gives BIGINT and "DECIMAL(10,2)" gives NUMERIC without its scale. The text as
        // declared is not lost, since afterCreate stores it as the column's comment.
        QString name, parens;
        typeSplit(declared, name, parens);
        if (name == QLatin1String("INT") || name == QLatin1String("INTEGER") || name == QLatin1String("BIGINT") ||
            name == QLatin1String("SMALLINT"))
            return QStringLiteral("BIGINT");
        // VARCHAR takes a single length, so "varchar(20)" gives VARCHAR(20), while a missing
        // length or a pair such as "(10,2)" falls back to TEXT.
        if (name == QLatin1String("CHAR") || name == QLatin1String("VARCHAR") ||
            name == QLatin1String("CHARACTER VARYING") || name == QLatin1String("CHARACTER"))
            return parens.isEmpty() || parens.contains(u',') ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR") + parens;
        if (name == QLatin1String("NUME") || name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL"))
            return QStringLiteral("NUMERIC");
        if (name == QLatin1String("REAL") || name == QLatin1String("FLOAT") || name == QLatin1String("DOUBLE") ||
            name == QLatin1String("DOUBLE PRECISION"))
            return QStringLiteral("DOUBLE PRECISION");
        if (name == QLatin1String("BLOB") || name == QLatin1String("BYTEA")) return QStringLiteral("BYTEA");
        // Anything not matched above ends here, for example DATE, BOOLEAN or an empty declaration.
        return QStringLiteral("TEXT");
    }

    std::vector<localDbStatement>
    afterCreate(const std::u16string& table,
                const std::vector<std::pair<std::u16string, QString>>& columns) const override
    {
        // The statements are returned, not run, and can succeed only once the table exists. They
        // let columnsStatement show a column declared INT as INT, though the server holds it as
        // BIGINT.
        std::vector<localDbStatement> comments;
        for (const auto& [column, declared] : columns) {
            // A column declared without a type gets no comment, so its type is then read from the
            // catalogue.
            if (declared.isEmpty()) continue;
            localDbStatement comment;
            comment << QStringLiteral("COMMENT ON COLUMN ") << localDb::sqlName(table) << QStringLiteral(".")
                    << localDb::sqlName(column) << QStringLiteral(" IS '") << localDb::sqlStringEscape(declared)
                    << QStringLiteral("'");
            comments.push_back(comment);
        }
        return comments;
    }

    void keySequenceCatchUp(const QSqlDatabase& db, const std::u16string& table) const override
    {
        // pg_get_serial_sequence parses its first argument like an identifier and folds it when
        // unquoted, so the quoted name is bound as well as written into the FROM. With ids up to
        // 7, setval stores 7 and the next insert gets 8. For an empty table max(id) is NULL, the
        // outer WHERE leaves no row, and setval is not called at all.
        const QString name = localDb::sqlName(table);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), m) FROM (SELECT max(id) AS m "
                                     "FROM ") +
                      name + QStringLiteral(") x WHERE m IS NOT NULL"));
        query.addBindValue(name);
        query.exec();
    }

    QString orderDirection(bool forward, bool nullsPossible) const override
    {
        // PostgreSQL by default treats NULL as larger than any value, SQLite as smaller. Spelling
        // out first for ascending and last for descending gives SQLite's order; where no NULL can
        // occur the base class's plain direction will do.
        if (!nullsPossible) return localDbDialect::orderDirection(forward, false);
        return forward ? QStringLiteral(" asc nulls first ") : QStringLiteral(" desc nulls last ");
    }

    // These two suffixes follow the same rule as orderDirection and have to change together with
    // it, or an index built with one order would not serve a sort in the other.
    QString ascendingSuffix() const override { return QStringLiteral(" nulls first"); }
    QString descendingSuffix() const override { return QStringLiteral(" nulls last"); }

    // Once a statement fails inside a transaction, PostgreSQL refuses further ones until a
    // rollback, either to a savepoint or of the whole transaction.
    bool savepointFirst() const override { return true; }

    std::vector<schemaObject_t> schemaObjectsGet(const QSqlDatabase& db) const override
    {
        // The kinds are translated to the words sqlite_master uses. A table comes with an empty
        // text, since PostgreSQL has no function that returns its CREATE statement, and a view
        // with its SELECT alone. Unlike indexNamesStatement, this list includes the indexes of
        // primary keys.
        std::vector<schemaObject_t> objects;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral(
                "SELECT CASE c.relkind WHEN 'i' THEN 'index' WHEN 'v' THEN 'view' ELSE 'table' END, c.relname, "
                "CASE c.relkind WHEN 'i' THEN pg_get_indexdef(c.oid) WHEN 'v' THEN pg_get_viewdef(c.oid) ELSE '' "
                "END FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN "
                "('r', 'p', 'i', 'v') ORDER BY c.oid")))
            return objects;
        while (query.next())
            objects.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
        return objects;
    }

    // SQLSTATE 55P03 (lock_not_available), 57014 (query_canceled by statement_timeout).
    QString errorExplain(const QSqlError& error) const override
    {
        // The texts end in a colon and a space, ready to have the server's own message put behind
        // them. An empty result means that there is nothing to add.
        if (error.nativeErrorCode() == QLatin1String("55P03"))
            return QStringLiteral("The row is locked by another connection (lock timeout): ");
        if (error.nativeErrorCode() == QLatin1String("57014"))
            return QStringLiteral("The statement ran past its time limit (statement timeout): ");
        return QString();
    }

    // Class 08 (connection exception), 57P01-57P03 (server shut down), or a failure libpq
    // reports without a state (the server closed the connection).
    bool connectionLost(const QSqlError& error) const override
    {
        // This test must come first: an error object without an error has an empty state too and
        // would otherwise count as a lost connection.
        if (error.type() == QSqlError::NoError) return false;
        const QString state = error.nativeErrorCode();
        // 08006 and 57P01 match. The prefix is "57P" and not "57", so that 57014, a statement
        // stopped by its time limit, is not taken for a lost connection.
        return state.isEmpty() || state.startsWith(QStringLiteral("08")) || state.startsWith(QStringLiteral("57P"));
    }

    tableShape_t tableShapeRead(const QSqlDatabase& db, const std::u16string& table) const override
    {
        // Four reads fill the shape one after the other: columns, indexes with their keys,
        // triggers, and the sequence. A read that fails leaves its part empty and the others still
        // run, so the caller gets no sign of the failure.
        tableShape_t shape;
        const QString name = QString::fromStdU16String(table);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE a.attnum > 0 AND NOT a.attisdropped "
                                     "AND a.attrelid = ") +
                      relationOid + QStringLiteral(" ORDER BY a.attnum"));
        query.addBindValue(name);
        if (query.exec())
            while (query.next()) shape.columns << query.value(0).toString();
        // There is one row for each key column. indoption counts from 0 but k.n from 1, hence k.n
        // - 1, and its lowest bit marks a descending key. The LEFT JOIN keeps expression keys,
        // which have no column to join.
        query.prepare(QStringLiteral(
                          "SELECT ic.relname, i.indisunique, i.indpred IS NOT NULL, EXISTS (SELECT 1 FROM pg_constraint "
                          "k WHERE k.conindid = i.indexrelid), pg_get_indexdef(i.indexrelid), i.indexrelid::bigint, "
                          "k.attnum, a.attname, (i.indoption[k.n - 1] & 1) = 1 FROM pg_index i JOIN pg_class ic ON "
                          "ic.oid = i.indexrelid CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS "
                          "k(attnum, n) LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                          "WHERE NOT i.indisprimary AND k.n <= i.indnkeyatts AND i.indrelid = ") +
                      relationOid + QStringLiteral(" ORDER BY i.indexrelid, k.n"));
        query.addBindValue(name);
        if (query.exec())
            while (query.next()) {
                // The rows are sorted by the index's oid, so a change of oid starts a new index.
                // Rows with oids 501, 501, 502 give two indexes, the first with two keys and the
                // second with one. Without that sort an index could be split into several entries.
                if (shape.indexes.empty() || shape.indexes.back().created != query.value(5).toLongLong()) {
                    index_t index;
                    index.name = query.value(0).toString();
                    index.unique = query.value(1).toBool();
                    index.partial = query.value(2).toBool();
                    // The letters are the ones SQLite's index_list uses for origin: "u" here when
                    // a constraint refers to the index, "c" otherwise.
                    index.origin = query.value(3).toBool() ? QStringLiteral("u") : QStringLiteral("c");
                    index.sql = query.value(4).toString();
                    index.created = query.value(5).toLongLong();
                    shape.indexes.push_back(index);
                }
                // PostgreSQL marks an expression key with 0; it is stored as -2, the number
                // SQLite's index_xinfo gives for one, and its name is then empty.
                const int attnum = query.value(6).toInt();
                shape.indexes.back().keys.push_back(
                    {attnum == 0 ? -2 : attnum, query.value(7).toString(), query.value(8).toBool(), QString()});
            }
        // Internal triggers, such as those PostgreSQL makes to enforce foreign keys, are left out.
        query.prepare(QStringLiteral("SELECT t.tgname, pg_get_triggerdef(t.oid) FROM pg_trigger t WHERE NOT "
                                     "t.tgisinternal AND t.tgrelid = ") +
                      relationOid + QStringLiteral(" ORDER BY t.oid"));
        query.addBindValue(name);
        if (query.exec())
            while (query.next()) shape.triggers.push_back({query.value(0).toString(), query.value(1).toString()});
        query.prepare(QStringLiteral("SELECT pg_sequence_last_value(pg_get_serial_sequence(?, 'id'))"));
        // Here the quoted name is needed, unlike in the three reads above, because the function
        // parses it. A sequence not used yet yields NULL and leaves shape.sequence invalid, a
        // value for which sequenceKeep falls back on keySequenceCatchUp.
        query.addBindValue(localDb::sqlName(table));
        if (query.exec() && query.next() && !query.isNull(0)) shape.sequence = query.value(0);
        return shape;
    }

    void sequenceKeep(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence) const override
    {
        if (!sequence.isValid()) return keySequenceCatchUp(db, table);
        const QString name = localDb::sqlName(table);
        QSqlQuery query(db);
        // The larger of the kept value and the highest id wins. With 12 kept and 9 as the highest
        // id the next insert gets 13, so the ids of deleted rows do not come back. The coalesce
        // covers an empty table.
        query.prepare(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), greatest(?, (SELECT "
                                     "coalesce(max(id), 0) FROM ") +
                      name + QStringLiteral(")))"));
        // The order of binding follows the placeholders: the table's name for the sequence lookup,
        // then the kept value.
        query.addBindValue(name);
        query.addBindValue(sequence.toLongLong());
        query.exec();
    }

    bool rebuiltRename(const QSqlDatabase&, const std::u16string& connection, const std::u16string& from,
                       const std::u16string& to) const override
    {
        return localDb::dbtRename(connection, from, to);
    }

    // ALTER COLUMN ... TYPE with a cast of the old values, the declared text as the comment.
    bool columnsRetype(const QSqlDatabase& db, const std::u16string&, const std::u16string& table,
                       const std::vector<std::pair<QString, QString>>& newTypes, QString& reason) const override
    {
        // Each column takes two statements, and the first failure ends the work with the server's
        // message and the SQL in reason. No transaction is opened here, so the columns changed
        // before a failure stay changed unless the caller rolls back.
        const QString name = localDb::sqlName(table);
        for (const auto& [column, type] : newTypes) {
            const QString c = localDb::sqlName(column.toStdU16String());
            // For the new type INT the column is cast to BIGINT, while the comment gets INT.
            // Without the second statement columnsStatement would go on showing the old
            // declaration, because a comment outranks the catalogue's type.
            const QString sent = columnTypeDeclaration(type);
            for (const QString& sql :
                 {QStringLiteral("ALTER TABLE ") + name + QStringLiteral(" ALTER COLUMN ") + c + QStringLiteral(" TYPE ") +
                      sent + QStringLiteral(" USING ") + c + QStringLiteral("::") + sent,
                  QStringLiteral("COMMENT ON COLUMN ") + name + QStringLiteral(".") + c + QStringLiteral(" IS '") +
                      localDb::sqlStringEscape(type) + QStringLiteral("'")}) {
                QSqlQuery query(db);
                if (query.exec(sql)) continue;
                reason = query.lastError().databaseText() + QStringLiteral("<BR/>") + sql;
                return false;
            }
        }
        return true;
    }

    bool systemTableIs(const QString&) const override { return false; } // pg_catalog is another schema
};

} // namespace

const localDbDialect& localDbDialect::postgresql()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // C++ guarantees that simultaneous first calls build it once.
    static const postgresDialect dialect;
    return dialect;
}
