// SQLite's side of rebuilding a table: the shape read through PRAGMA statements and
// sqlite_master, the AUTOINCREMENT counter in sqlite_sequence, the rename under
// legacy_alter_table, the rebuild for new column types from the table's own CREATE text,
// and the foreign keys checked by PRAGMA.
#include "database/localDbAlterSqlite.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "database/localDb.h"
#include "database/localDbSql.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// The values fill the question marks in order. The result of exec() is not passed on: after a
// failed statement next() returns false, so callers see a failure as an empty result. Reading
// sqlite_sequence relies on this.
QSqlQuery rowsGet(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant& v : values) query.addBindValue(v);
    query.exec();
    return query;
}

std::vector<localDbDialect::indexKey_t> indexKeysGet(const QSqlDatabase& db, const QString& index)
{
    std::vector<localDbDialect::indexKey_t> keys;
    QSqlQuery query = rowsGet(db, QStringLiteral("PRAGMA index_xinfo(") + localDb::sqlName(index.toStdU16String()) +
                                      QStringLiteral(")"));
    while (query.next()) {
        // index_xinfo also lists columns that the index merely stores, such as the rowid at its
        // end. They have key 0 and do not belong in a CREATE INDEX column list.
        if (query.value(QStringLiteral("key")).toInt() == 0) continue;
        keys.push_back({query.value(QStringLiteral("cid")).toInt(), query.value(QStringLiteral("name")).toString(),
                        query.value(QStringLiteral("desc")).toInt() != 0,
                        query.value(QStringLiteral("coll")).toString()});
    }
    return keys;
}

localDbDialect::tableShape_t oldTableRead(const QSqlDatabase& db, const std::u16string& table)
{
    localDbDialect::tableShape_t old;
    const QString name = localDb::sqlName(table);
    // table_info leaves out generated columns, so they do not appear in old.columns.
    QSqlQuery query = rowsGet(db, QStringLiteral("PRAGMA table_info(") + name + QStringLiteral(")"));
    while (query.next()) old.columns << query.value(QStringLiteral("name")).toString();
    query = rowsGet(db, QStringLiteral("PRAGMA index_list(") + name + QStringLiteral(")"));
    while (query.next()) {
        localDbDialect::index_t index;
        index.name = query.value(QStringLiteral("name")).toString();
        index.unique = query.value(QStringLiteral("unique")).toInt() != 0;
        index.partial = query.value(QStringLiteral("partial")).toInt() != 0;
        index.origin = query.value(QStringLiteral("origin")).toString();
        old.indexes.push_back(index);
    }
    // The list from index_list is complete before this loop asks for each index's SQL text and
    // keys.
    for (localDbDialect::index_t& index : old.indexes) {
        QSqlQuery sql = rowsGet(
            db, QStringLiteral("SELECT sql, rowid FROM sqlite_master WHERE type = 'index' AND name = ?"), {index.name});
        // For an index made by a constraint the sql column is NULL, so index.sql becomes empty.
        // Code that re-creates indexes uses this to tell them apart.
        if (sql.next()) {
            index.sql = sql.value(0).toString();
            index.created = sql.value(1).toLongLong();
        }
        index.keys = indexKeysGet(db, index.name);
    }
    // Sorting by the sqlite_master rowid puts the indexes in the order they were entered there, so
    // they are made again in that order. Example: rowids 7 and 5 are re-created as 5, then 7.
    std::sort(old.indexes.begin(), old.indexes.end(),
              [](const localDbDialect::index_t& a, const localDbDialect::index_t& b) { return a.created < b.created; });
    // Table names in SQLite ignore case, and a trigger may have been written with another spelling
    // of the name than the caller's, hence NOCASE.
    query = rowsGet(db,
                    QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"
                                   " AND tbl_name = ? COLLATE NOCASE ORDER BY rowid"),
                    {qs(table)});
    while (query.next()) old.triggers.push_back({query.value(0).toString(), query.value(1).toString()});
    // sqlite_sequence exists only once a table with AUTOINCREMENT has been created in the
    // database. Without it the query fails, no row is read and old.sequence stays invalid, which
    // sequenceKeep() takes as no counter.
    query = rowsGet(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {qs(table)});
    if (query.next()) old.sequence = query.value(0);
    return old;
}

// The old AUTOINCREMENT counter, so that ids of deleted rows are not given out again.
void sequenceKeep(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence)
{
    if (!sequence.isValid()) return;
    // Copying the rows sets the counter only to the highest id copied. Example: the old counter
    // was 12 and the highest remaining id is 9; max(9, 12) gives 12, so the next row gets 13 and
    // not 10.
    rowsGet(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {sequence, qs(table)});
    // The update changes nothing when the table has no counter row yet, so the row is added here.
    // The NOT EXISTS condition prevents a second row for the same table.
    rowsGet(db,
            QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ?"
                           " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
            {qs(table), sequence, qs(table)});
}

// The rename under legacy_alter_table: otherwise SQLite refuses it while a view names the
// dropped table.
bool renameLegacy(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& from,
                  const std::u16string& to)
{
    QSqlQuery query = rowsGet(db, QStringLiteral("PRAGMA legacy_alter_table"));
    const QString before = query.next() ? query.value(0).toString() : QStringLiteral("0");
    query = QSqlQuery();
    localDbQuietExec(db, QStringLiteral("PRAGMA legacy_alter_table=ON"));
    const bool renamed = localDb::dbtRename(connection, from, to);
    localDbQuietExec(db, QStringLiteral("PRAGMA legacy_alter_table=") + before);
    return renamed;
}



// A token of SQL text: its span and kind ('w' word, 'q' quoted name, 's' string, 'p' other).
struct sqlToken_t {
    qsizetype start;
    // The end is one past the last character, so end - start is the length.
    qsizetype end;
    char kind;
};

// As in SQLite, the dollar sign and every character from 0x80 up may be part of a name. Both
// halves of a surrogate pair pass this test, so such a character is not split. Digits pass too,
// which makes a number like 10 a word token.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

// SQLite's tokens of a statement, comments and blanks left out.
std::vector<sqlToken_t> sqlTokensGet(const QString& s)
{
    // Example: the text "a b" INT, -- x, with its double quotes, gives a quoted name at 0 to 5, a
    // word at 6 to 9 and the comma at 9 to 10. The comment gives no token, so commas and brackets
    // inside comments cannot mislead the parser.
    std::vector<sqlToken_t> tokens;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
            // A comment that is never closed runs to the end of the text, as SQLite reads it.
            i = close < 0 ? n : close + 2;
        } else if (c == u'"' || c == u'`' || c == u'\'' || c == u'[') {
            const QChar closing = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (s[j] != closing) continue;
                // A doubled quote stands for one quote character inside the name or string and
                // does not end it. Square brackets have no such form, so the first closing bracket
                // ends the name.
                if (closing != u']' && j + 1 < n && s[j + 1] == closing) {
                    ++j; // a doubled quote
                    continue;
                }
                break;
            }
            // If the closing quote is missing, j equals n here; the minimum keeps the span inside
            // the text, and the next value of i ends the loop.
            tokens.push_back({i, std::min(j + 1, n), c == u'\'' ? 's' : 'q'});
            i = j + 1;
        } else if (wordChar(c)) {
            qsizetype j = i;
            while (j < n && wordChar(s[j])) ++j;
            tokens.push_back({i, j, 'w'});
            i = j;
        } else {
            tokens.push_back({i, i + 1, 'p'});
            ++i;
        }
    }
    return tokens;
}

QString tokenText(const QString& s, const sqlToken_t& t) { return s.mid(t.start, t.end - t.start); }

// A name token as SQLite reads it: quotes removed, doubled quotes single.
QString tokenName(const QString& s, const sqlToken_t& t)
{
    const QString text = tokenText(s, t);
    // A lone quote at the end of the text is shorter than two characters and has no inside to cut
    // out, so it is returned unchanged.
    if (t.kind != 'q' || text.size() < 2) return text;
    const QChar quote = text[0];
    QString inner = text.mid(1, text.size() - 2);
    // Example: "a""b" becomes a"b. A name in square brackets is only stripped of them.
    if (quote != u'[') inner.replace(QString(2, quote), QString(quote));
    return inner;
}

bool tokenIs(const QString& s, const sqlToken_t& t, std::initializer_list<const char*> words)
{
    // Quoted names never count as keywords, so a column written as "check" is treated as a column
    // and not as the start of a CHECK constraint.
    if (t.kind != 'w') return false;
    const QString text = tokenText(s, t);
    for (const char* w : words)
        if (text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// One replacement in the CREATE text, with positions that refer to the unedited text. Equal start
// and end mean a pure insertion.
struct textEdit_t {
    qsizetype start;
    qsizetype end;
    QString text;
};

// The table's CREATE TABLE text with the declared type of each column of newTypes (name, new
// type text) replaced, the rest as written. False with the reason when a column is not
// found in the declaration.
bool createTextRetype(const QString& create, const std::vector<std::pair<QString, QString>>& newTypes,
                      QString& result, QString& reason)
{
    const std::vector<sqlToken_t> t = sqlTokensGet(create);
    std::size_t open = 0;
    while (open < t.size() && !(t[open].kind == 'p' && create[t[open].start] == u'(')) ++open;
    std::size_t nameAt = 0;
    while (nameAt < open && tokenIs(create, t[nameAt], {"CREATE", "TEMP", "TEMPORARY", "TABLE", "IF", "NOT", "EXISTS"}))
        ++nameAt;
    // An empty text also ends here, as when sqlite_master had no row for the table: there are no
    // tokens, so open is not below t.size(). At least one token must remain as the name between
    // the leading keywords and the bracket.
    if (open >= t.size() || nameAt >= open) {
        reason = QStringLiteral("the table's declaration is not CREATE TABLE name (...)");
        return false;
    }
    std::vector<textEdit_t> edits;
    std::vector<bool> found(newTypes.size(), false);
    // The loop cuts the bracketed list into items at commas of depth 1. The comma in DECIMAL(10,
    // 2) is at depth 2 and does not end an item.
    int depth = 0;
    std::size_t itemStart = open + 1;
    for (std::size_t i = open; i < t.size(); ++i) {
        const QChar c = t[i].kind == 'p' ? create[t[i].start] : QChar();
        if (c == u'(') ++depth;
        // This is worked out before depth goes down, so that the bracket closing the whole list
        // still counts as the end of the last item.
        const bool itemEnd = (c == u',' && depth == 1) || (c == u')' && depth == 1);
        if (c == u')') --depth;
        if (!itemEnd) continue;
        const std::size_t a = itemStart;
        itemStart = i + 1;
        // These words open a table constraint, which has no type to change. The test of a against
        // i comes first, so that t[a] is not looked at for an empty item.
        if (a >= i || tokenIs(create, t[a], {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})) {
            if (depth == 0) break;
            continue;
        }
        const QString column = tokenName(create, t[a]);
        // Example: in price DECIMAL(10, 2) NOT NULL, a is price, the word DECIMAL and the whole
        // bracket are taken in, and NOT stops the loop. last is then the closing bracket, and NOT
        // NULL stays as written.
        std::size_t last = a; // the type runs from a + 1 to last
        for (std::size_t k = a + 1; k < i; ++k) {
            if (tokenIs(create, t[k], {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT", "COLLATE",
                                       "REFERENCES", "GENERATED", "AS"}))
                break;
            if (t[k].kind == 'p' && create[t[k].start] == u'(') {
                int inner = 0;
                // The inner loop moves k itself to the matching closing bracket, so the contents
                // of the bracket are not examined as parts of the type and last then covers all of
                // it.
                for (; k < i; ++k) {
                    if (t[k].kind == 'p' && create[t[k].start] == u'(') ++inner;
                    if (t[k].kind == 'p' && create[t[k].start] == u')' && --inner == 0) break;
                }
            } else if (t[k].kind != 'w' && t[k].kind != 'q' && t[k].kind != 's') {
                break;
            }
            last = k;
        }
        for (std::size_t n = 0; n < newTypes.size(); ++n) {
            if (column.compare(newTypes[n].first, Qt::CaseInsensitive) != 0) continue;
            found[n] = true;
            // A column declared without a type has nothing to replace, so the type is inserted
            // behind its name with a blank: note becomes note TEXT.
            if (last == a)
                edits.push_back({t[a].end, t[a].end, QStringLiteral(" ") + newTypes[n].second});
            else
                edits.push_back({t[a + 1].start, t[last].end, newTypes[n].second});
        }
        // Depth 0 means the column list is closed. What follows, such as WITHOUT ROWID, is left as
        // it stands.
        if (depth == 0) break;
    }
    // A column that was not found fails the whole call before result is written, so a partly
    // changed declaration is never returned.
    for (std::size_t n = 0; n < newTypes.size(); ++n)
        if (!found[n]) {
            reason = QStringLiteral("column ") + newTypes[n].first + QStringLiteral(" is not in the declaration");
            return false;
        }
    result = create;
    // The edits are applied from the back to the front, since a replacement shifts everything
    // behind it. Example: turning INT at 20 into TEXT moves later text by one, but an edit at 40
    // has been made by then.
    std::sort(edits.begin(), edits.end(), [](const textEdit_t& x, const textEdit_t& y) { return x.start > y.start; });
    for (const textEdit_t& e : edits) result.replace(e.start, e.end - e.start, e.text);
    return true;
}

// Runs sql quietly; false with the database's text as reason.
bool stepRun(const QSqlDatabase& db, const QString& sql, QString& reason)
{
    QSqlQuery query(db);
    if (query.exec(sql)) return true;
    reason = query.lastError().databaseText() + QStringLiteral("<BR/>") + sql;
    return false;
}

// SQLite's table rebuild for new column types, so that the table's own declaration stays
// as written but for the types: the table renamed aside (legacy_alter_table: nothing that
// names it is rewritten), made again from its declaration, its rows copied, the old one
// dropped with its indexes and triggers, which are made again from their own text.
bool tableRetype(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& table,
                 const std::vector<std::pair<QString, QString>>& newTypes, QString& reason)
{
    // dbtColumnsChange() has already renamed the columns at this point, and SQLite's RENAME COLUMN
    // also updates the stored texts of indexes and triggers, so they can be run again unchanged.
    const localDbDialect::tableShape_t old = oldTableRead(db, table);
    QSqlQuery read = rowsGet(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                             {qs(table)});
    const QString create = read.next() ? read.value(0).toString() : QString();
    read = QSqlQuery();
    QString newCreate;
    // The new declaration is prepared before the first change to the database, so text that cannot
    // be parsed costs nothing.
    if (!createTextRetype(create, newTypes, newCreate, reason)) return false;
    QString columns;
    // The same list serves as the target and the source of the copy, so values are matched by
    // name. SQLite refuses an INSERT that names a generated column.
    QSqlQuery info = rowsGet(db, QStringLiteral("PRAGMA table_xinfo(") + localDb::sqlName(table) + QStringLiteral(")"));
    while (info.next())
        if (info.value(QStringLiteral("hidden")).toInt() == 0) // generated columns compute themselves
            columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) +
                       localDb::sqlName(info.value(QStringLiteral("name")).toString().toStdU16String());
    info = QSqlQuery();
    const QString name = localDb::sqlName(table);
    const QString aside = localDb::sqlName(localDb::dbtTmpNameGet(connection, table));
    QSqlQuery legacy = rowsGet(db, QStringLiteral("PRAGMA legacy_alter_table"));
    const QString before = legacy.next() ? legacy.value(0).toString() : QStringLiteral("0");
    legacy = QSqlQuery();
    // Without this setting SQLite would rewrite the REFERENCES clauses of other tables to the name
    // set aside, and they would point to a dropped table. With foreign keys enforced it does so
    // even under this setting, so foreignKeysSuspend() has to come first.
    localDbQuietExec(db, QStringLiteral("PRAGMA legacy_alter_table=ON"));
    const bool renamed =
        stepRun(db, QStringLiteral("ALTER TABLE ") + name + QStringLiteral(" RENAME TO ") + aside, reason);
    localDbQuietExec(db, QStringLiteral("PRAGMA legacy_alter_table=") + before);
    // Each step needs the one before: the rename frees the name for newCreate, and the old rows
    // are dropped only once they are copied. After a failure this returns with the work half done
    // and relies on the caller's transaction to roll it back.
    if (!renamed || !stepRun(db, newCreate, reason) ||
        !stepRun(db, QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + columns + QStringLiteral(") SELECT ") +
                         columns + QStringLiteral(" FROM ") + aside,
                 reason) ||
        !stepRun(db, QStringLiteral("DROP TABLE ") + aside, reason))
        return false;
    // The old counter row followed the renamed table and went with its drop, so the value read at
    // the start is set for the new table.
    sequenceKeep(db, table, old.sequence);
    // Indexes that belong to constraints came back with the CREATE TABLE text, so only those made
    // by CREATE INDEX are run. This waits for the drop because until then the old indexes hold
    // their names.
    for (const localDbDialect::index_t& index : old.indexes)
        if (index.origin == QStringLiteral("c") && !index.sql.isEmpty() && !stepRun(db, index.sql, reason)) return false;
    // The triggers come last, so the copying of the rows does not fire them.
    for (const localDbDialect::trigger_t& trigger : old.triggers)
        if (!stepRun(db, trigger.sql, reason)) return false;
    return true;
}

// The first row of PRAGMA foreign_key_check as a reason; empty when every key holds.
QString foreignKeyViolation(const QSqlDatabase& db)
{
    QSqlQuery check = rowsGet(db, QStringLiteral("PRAGMA foreign_key_check"));
    if (!check.next()) return QString();
    return QStringLiteral("a foreign key of table ") + check.value(0).toString() + QStringLiteral(" (row ") +
           check.value(1).toString() + QStringLiteral(") no longer finds its row in ") + check.value(2).toString();
}

} // namespace

namespace localDbAlterSqlite {

localDbDialect::tableShape_t tableShapeRead(const QSqlDatabase& db, const std::u16string& table)
{
    return oldTableRead(db, table);
}

// An invalid sequence, as tableShapeRead() leaves it for a table without a counter, makes this do
// nothing.
void sequenceSet(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence)
{
    sequenceKeep(db, table, sequence);
}

bool rename(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& from,
            const std::u16string& to)
{
    return renameLegacy(db, connection, from, to);
}

bool columnsRetype(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& table,
                   const std::vector<std::pair<QString, QString>>& newTypes, QString& reason)
{
    return tableRetype(db, connection, table, newTypes, reason);
}

// Returns whether enforcement was on, and the caller must keep that answer to decide about
// foreignKeysResume(). It has to be called outside a transaction, where SQLite accepts the change.
bool foreignKeysSuspend(const QSqlDatabase& db)
{
    QSqlQuery keys = rowsGet(db, QStringLiteral("PRAGMA foreign_keys"));
    const bool keysOn = keys.next() && keys.value(0).toInt() != 0;
    keys = QSqlQuery();
    // With enforcement on, DROP TABLE first deletes the table's rows, and ON DELETE CASCADE would
    // then remove rows of other tables that refer to them.
    if (keysOn) localDbQuietExec(db, QStringLiteral("PRAGMA foreign_keys=OFF")); // a DROP must not cascade
    return keysOn;
}

// This switches enforcement on without looking at the earlier state, so it is meant to be called
// only after foreignKeysSuspend() returned true, and after the transaction has ended.
void foreignKeysResume(const QSqlDatabase& db) { localDbQuietExec(db, QStringLiteral("PRAGMA foreign_keys=ON")); }

QString foreignKeyCheck(const QSqlDatabase& db) { return foreignKeyViolation(db); }

} // namespace localDbAlterSqlite
