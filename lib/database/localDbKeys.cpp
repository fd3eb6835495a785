// Keys: column kinds by SQLite affinity, key values bound and shown, NULL marks, the key
// condition, the order of key texts, and the neighbour-row search with its NULL passes.
#include "database/localDbKeys.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "database/localDbDialect.h"
#include "database/localDbMessages.h"

// Carries key values as UTF-16 text without confusing numbers, texts, BLOBs and NULL, and finds
// the row a given number of steps away from a key. A plain text is read by the column's kind;
// where that would give the wrong class, localDbKeyCellRead puts U+0000 and a class letter in
// front, and keyRead and keyValue take them off again for comparing and binding. A lone U+0000 is
// NULL. localDbKeySearch::run sends one query per pass, built on localDbKeyCondition, and returns
// the last row read.
const std::u16string localDb::nullMark(1, u'\0');
// Given to localDbKeyCondition as the comparison, it asks for the NULL rows of a key whatever
// value that key has.
const QString localDbKeyIsNull = QStringLiteral("IS NULL");

namespace {

bool containsAny(const QString& type, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (type.contains(QLatin1String(w), Qt::CaseInsensitive)) return true;
    return false;
}

// A number as Qt reads one back from SQLite: 7, -3, 1.5, 1e+20.
bool canonicalNumberIs(const QString& text, QVariant& number)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // Only a text that prints back identically is a number: "7" is one, while "007" and "1.50"
    // stay texts, because a column of this kind can hold them beside the numbers 7 and 1.5.
    if (ok && QString::number(n) == text) {
        number = n;
        return true;
    }
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d) && QString::number(d, 'g', QLocale::FloatingPointShortest) == text) {
        number = d;
        return true;
    }
    return false;
}

// A number typed or read for a numeric column: blanks around allowed, empty as 0.
bool looseNumberIs(const QString& text, QVariant& number)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        number = qlonglong(0);
        return true;
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok) {
        number = n;
        return true;
    }
    // Reached by fractions, exponents and whole numbers outside 64 bits, such as
    // 9223372036854775808.
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d)) {
        number = d;
        return true;
    }
    return false;
}

// In a text column no text is a number, so "10" sorts before "9" there; the other two kinds differ
// in how strictly they read.
bool numberRead(const QString& text, localDbKeyKind kind, QVariant& number)
{
    if (kind == localDbKeyKind::number) return looseNumberIs(text, number);
    if (kind == localDbKeyKind::any) return canonicalNumberIs(text, number);
    return false;
}

// A key value read for comparing and binding: its class, its text, its number.
struct keyRead_t {
    localDbStorage storage = localDbStorage::text;
    QString text;
    QVariant number;
};

const char16_t classMarks[] = {u'i', u'r', u't', u'b'};

bool markedIs(const std::u16string& value)
{
    // At least two units are needed, which keeps the lone U+0000 of nullMark from passing for a
    // mark. A mark with nothing after it is valid and stands for an empty text when its letter is
    // t.
    return value.size() >= 2 && value[0] == u'\0' && std::find(std::begin(classMarks), std::end(classMarks), value[1]) !=
                                                           std::end(classMarks);
}

keyRead_t keyRead(const std::u16string& value, localDbKeyKind kind)
{
    keyRead_t r;
    if (value == localDb::nullMark) {
        r.storage = localDbStorage::null;
        return r;
    }
    // A mark overrides the column's kind: U+0000, t, 7 is the text "7" even in a numeric column.
    // The t needs no case of its own because text is the default storage.
    if (markedIs(value)) {
        r.text = QString::fromStdU16String(value.substr(2));
        switch (value[1]) {
        case u'i': r.storage = localDbStorage::integer; r.number = r.text.toLongLong(); break;
        case u'r': r.storage = localDbStorage::real; r.number = r.text.toDouble(); break;
        case u'b': r.storage = localDbStorage::blob; break;
        default: break;
        }
        return r;
    }
    r.text = QString::fromStdU16String(value);
    // When the text is no number for this kind, storage stays text, just as SQLite keeps a
    // non-numeric text in a numeric column.
    if (numberRead(r.text, kind, r.number))
        r.storage = r.number.typeId() == QMetaType::LongLong ? localDbStorage::integer : localDbStorage::real;
    return r;
}

// The order SQLite gives its storage classes: NULL, numbers, text, BLOB. Integer and real share a
// rank, so 2 and 1.5 are compared by value.
int storageRank(localDbStorage storage)
{
    switch (storage) {
    case localDbStorage::null: return 0;
    case localDbStorage::integer:
    case localDbStorage::real: return 1;
    case localDbStorage::text: return 2;
    case localDbStorage::blob: return 3;
    }
    return 2;
}

// Makes both forms of a value: bound, with the type the comparison needs, and literal, as SQL
// text. NULL has to be dealt with before the call, as localDbKeyCondition does; nullMark is not a
// marked value and would be treated as a one-character text.
localDbValue keyValue(const localDbKeyColumn& key, const std::u16string& value)
{
    if (markedIs(value)) {
        const keyRead_t r = keyRead(value, key.kind);
        localDbValue v;
        switch (r.storage) {
        case localDbStorage::blob:
            v.bound = QByteArray::fromHex(r.text.toLatin1());
            v.literal = QStringLiteral("X'") + r.text + QStringLiteral("'");
            return v;
        case localDbStorage::integer:
        case localDbStorage::real:
            v.bound = r.number;
            v.literal = r.text;
            return v;
        default:
            v.bound = r.text;
            v.literal = QStringLiteral("'") + localDb::sqlStringEscape(r.text) + QStringLiteral("'");
            return v;
        }
    }
    const QString text = QString::fromStdU16String(value);
    localDbValue v;
    // The leading 0 turns an empty text into the number 0 and a minus sign into a subtraction:
    // "-5" gives 0-5, and "42" gives 042.
    v.literal = key.shownAsNumber ? QStringLiteral("0") + text.trimmed()
                                  : QStringLiteral("'") + localDb::sqlStringEscape(text) + QStringLiteral("'");
    QVariant number;
    v.bound = numberRead(text, key.kind, number) ? number : QVariant(text);
    return v;
}

int numbersCompare(const QVariant& a, const QVariant& b)
{
    // Two integers are compared as integers because doubles cannot tell 9007199254740992 from
    // 9007199254740993.
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// UTF-16 in code-point order, as SQLite's BINARY collation orders UTF-8.
int codePointCompare(const std::u16string& a, const std::u16string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // Surrogates, D800 to DFFF, move up to F800 to FFFF, and E000 to FFFF moves down to D800
        // to F7FF. So U+FF5E (ranked F75E) comes before U+1F600, whose first unit D83D ranks as
        // F83D; plain unit order would reverse them.
        auto rank = [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF ? c + 0x2000 : (c >= 0xE000 ? c - 0x800 : c); };
        return rank(a[i]) < rank(b[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

localDbKeyKind localDbKeyKindOf(const localDbFieldDescription& fd)
{
    const QString type = QString::fromStdU16String(fd.sqlType);
    if (type.isEmpty()) {
        if (fd.isNumeric()) return localDbKeyKind::number;                      // the key description
        return fd.sqlName.empty() ? localDbKeyKind::text : localDbKeyKind::any; // declared without a type
    }
    // The order of the tests decides when a name holds several of the words: CHARINT is a number
    // because INT is looked for first, as in SQLite's affinity rules.
    if (containsAny(type, {"INT"})) return localDbKeyKind::number;
    if (containsAny(type, {"CHAR", "CLOB", "TEXT"})) return localDbKeyKind::text;
    if (containsAny(type, {"BLOB"})) return localDbKeyKind::any;
    return localDbKeyKind::number; // REAL, FLOA, DOUB and every other name: numeric affinity
}

bool localDbKeyIsNullValue(const std::u16string& value) { return value == localDb::nullMark; }

std::u16string localDbKeyText(const QString& cell) { return cell.isNull() ? localDb::nullMark : cell.toStdU16String(); }

QString localDbKeyCell(const std::u16string& text)
{
    if (localDbKeyIsNullValue(text)) return QString();
    // An empty text must come back as a non-null QString, since localDbKeyText reads a null one as
    // NULL.
    return text.empty() ? QStringLiteral("") : QString::fromStdU16String(text);
}

int localDbKeyCompare(const std::u16string& a, const std::u16string& b, localDbKeyKind kind)
{
    const keyRead_t x = keyRead(a, kind);
    const keyRead_t y = keyRead(b, kind);
    const int xRank = storageRank(x.storage);
    const int yRank = storageRank(y.storage);
    // The class decides before the content does, so in a numeric column the text "abc" sorts after
    // every number.
    if (xRank != yRank) return xRank < yRank ? -1 : 1;
    if (xRank == 0) return 0;
    if (xRank == 1) return numbersCompare(x.number, y.number);
    return codePointCompare(x.text.toStdU16String(), y.text.toStdU16String()); // hexadecimal BLOBs too
}

QString localDbKeyCellRead(const localDbRows& rows, int column, localDbKeyKind kind)
{
    const localDbStorage storage = rows.storage(column);
    if (storage == localDbStorage::null) return QString();
    const QString text = rows.text(column);
    QVariant read;
    const bool isNumber = storage == localDbStorage::integer || storage == localDbStorage::real;
    const bool markLike = text.startsWith(QChar(0)); // a text that would read as NULL or as marked
    // The plain text is kept when reading it back tells number from non-number correctly. In a
    // column of kind any the integer 7 stays "7", but the text "7" gets the mark t; in a numeric
    // column an empty text is marked too, as it would read as 0. Integer and real are not told
    // apart here because they share a rank.
    if (storage != localDbStorage::blob && !markLike && numberRead(text, kind, read) == isNumber) return text;
    const char16_t mark = storage == localDbStorage::integer ? u'i'
                          : storage == localDbStorage::real  ? u'r'
                          : storage == localDbStorage::blob  ? u'b'
                                                             : u't';
    return QString(QChar(0)) + QChar(mark) + text;
}

// Walks the rows from the top and returns the first whose leading keys are equal to or beyond
// values, or -1 when all lie before. With single numeric keys 10, 20, 30 the value 15 gives 1 and
// 31 gives -1. It is a lower bound only if the rows ascend in the order of localDbKeyCompare.
std::int32_t localDbKeyRowLowerBound(const std::vector<std::vector<QString>>& rows,
                                     const std::vector<localDbKeyColumn>& keys,
                                     const std::vector<std::u16string>& values)
{
    const std::size_t m = std::min(keys.size(), values.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<QString>& row = rows[r];
        int order = 0;
        for (std::size_t i = 0; i < m && i < row.size() && order == 0; ++i)
            order = localDbKeyCompare(localDbKeyText(row[i]), values[i], keys[i].kind);
        if (order >= 0) return static_cast<std::int32_t>(r);
    }
    return -1;
}

// Joins equality on the first n keys with the comparison on key n. For keys a, b with values 1, 2,
// n = 1 and ">" ask for a=1 and b>2; n = 2 asks for a=1 and b=2 and leaves the comparison unused.
// A negative n adds no term.
localDbStatement localDbKeyCondition(const std::vector<localDbKeyColumn>& keys,
                                     const std::vector<std::u16string>& values, int n, const QString& comparison,
                                     localDbKeyStyle style)
{
    const int count = static_cast<int>(std::min(keys.size(), values.size()));
    const bool search = style == localDbKeyStyle::search;
    localDbStatement condition;
    bool first = true;
    auto term = [&](int i, const QString& op) {
        condition << (first ? QString(search ? QStringLiteral(" ") : QString()) : QStringLiteral(" and "))
                  << QStringLiteral("(") << keys[i].sql;
        first = false;
        const bool isNull = localDbKeyIsNullValue(values[i]);
        // In SQL "=NULL" matches nothing, so equality with a NULL value becomes IS NULL, and ">"
        // becomes IS NOT NULL because NULL sorts before every value. A "<" is left as "<NULL",
        // which matches no row: nothing lies before NULL.
        if (op == localDbKeyIsNull || (isNull && op == QStringLiteral("=")))
            condition << QStringLiteral(" IS NULL");
        else if (isNull && op == QStringLiteral(">"))
            condition << QStringLiteral(" IS NOT NULL");
        else if (isNull)
            condition << op << QStringLiteral("NULL");
        else
            (condition << op).value(keyValue(keys[i], values[i]));
        condition << (search ? QStringLiteral(") ") : QStringLiteral(")"));
    };
    for (int i = 0; i < n && i < count; ++i) term(i, QStringLiteral("="));
    if (n >= 0 && n < count) term(n, comparison);
    return condition;
}

void localDbWhereConditionsAppend(localDbStatement& condition, const std::vector<std::u16string>& whereConditions)
{
    // The parentheses keep an OR inside one condition from reaching beyond it; "and" is left out
    // when nothing stands before.
    for (std::size_t i = 0; i < whereConditions.size(); ++i) {
        if (i > 0 || !condition.sent().isEmpty()) condition << QStringLiteral(" and");
        condition << QStringLiteral(" (") << QString::fromStdU16String(whereConditions[i]) << QStringLiteral(") ");
    }
}

// Passes k = count .. fixedCount: the first k keys equal, key k beyond the value in the
// direction of the offset. Backward, a pass "key k < v" is followed by one for key k's
// NULL rows, which sort before every value; nothing lies before a NULL value. The row
// found is the last one read: the steps-th forward (or the last of fewer), the farthest
// backward; only it is turned into text.
std::vector<std::u16string> localDbKeySearch::run(const std::vector<std::u16string>& values, std::int32_t offset,
                                                  bool strict) const
{
    // Widened before the sign is turned, since the smallest 32-bit offset has no positive
    // counterpart in 32 bits.
    const std::int64_t steps = offset < 0 ? -static_cast<std::int64_t>(offset) : offset;
    const bool forward = offset >= 0;
    const int count = static_cast<int>(std::min(keys.size(), values.size()));
    // With more fixed keys than keys that have values, the loop below would have no pass to run.
    if (fixedCount >= static_cast<std::uint32_t>(count) + 1) return {};
    QString prefix = QStringLiteral("select ");
    for (std::size_t i = 0; i < selectFields.size(); ++i)
        prefix += (i == 0 ? QString() : QStringLiteral(", ")) + selectFields[i] + QStringLiteral(" ");
    prefix += QStringLiteral(" from ") + from;
    // The false keeps Qt from opening the connection just to learn its dialect.
    const localDbDialect& dialect =
        localDbDialect::of(QSqlDatabase::database(QString::fromStdU16String(connection), false));
    // Keys after k are ordered as well, because they decide between rows that tie on key k; the
    // direction follows the sign of the offset for all of them.
    auto orderFor = [&](int k) {
        QString order;
        for (std::size_t i = 0; i < keys.size(); ++i)
            order += (i == 0 ? QString() : QStringLiteral(", ")) + keys[i].sql + QStringLiteral(" ") +
                     dialect.orderDirection(forward, localDbKeyNullsPossible(static_cast<int>(i), k, count));
        return order;
    };
    // Without a store from the caller, the passes share one that lasts for this run.
    localDbPreparedStatements fresh;
    localDbPreparedStatements& statements = prepared != nullptr ? *prepared : fresh;
    std::int64_t collected = 0;
    std::vector<QString> last;
    std::vector<localDbKeyKind> selectKinds; // a key's own kind where the field is the key; any otherwise
    for (std::size_t i = 0; i < selectFields.size(); ++i)
        selectKinds.push_back(i < keys.size() && selectFields[i] == keys[i].sql ? keys[i].kind : localDbKeyKind::any);
    auto pass = [&](int k, const QString& comparison) {
        // One more than the steps, because the pass of equal keys also reads the starting row.
        // Offset 2 takes at most 3 rows over all passes, so what earlier passes took is
        // subtracted.
        const std::int64_t limit = steps + 1 - collected;
        localDbStatement condition = localDbKeyCondition(keys, values, k, comparison, localDbKeyStyle::search);
        localDbWhereConditionsAppend(condition, whereConditions);
        localDbStatement statement;
        statement << prefix;
        if (!condition.sent().isEmpty()) statement << QStringLiteral(" where ") << condition;
        statement << QStringLiteral(" ") << QStringLiteral(" order by  ") << orderFor(k) << QStringLiteral(" limit ")
                  << QString::number(limit) << QStringLiteral(";");
        localDbRows* rows = statements.exec(connection, statement);
        // A pass that fails adds no rows, and the passes after it still run.
        if (rows == nullptr) {
            localDbBox::warning(QStringLiteral("dbtRecordGetRelativelyByKeyAsVectorOfValues"),
                                localDbMessage::queryFailedText("dbtRecordGetRelativelyByKeyAsVectorOfValues", __LINE__,
                                                                statement.shown()));
            return;
        }
        // Each row overwrites last, so after the passes it holds the row farthest from the start.
        for (std::int64_t taken = 0; rows->next() && taken < limit; ++taken, ++collected) {
            last.resize(static_cast<std::size_t>(rows->columnCount()));
            for (int i = 0; i < rows->columnCount(); ++i) {
                const std::size_t at = static_cast<std::size_t>(i);
                last[at] = !classKept ? rows->text(i)
                                      : localDbKeyCellRead(*rows, i,
                                                           at < selectKinds.size() ? selectKinds[at] : localDbKeyKind::any);
            }
        }
        rows->finish();
    };
    // Longer equal prefixes come first because their rows are nearest. Forward from (1, 2) on keys
    // a, b: a=1 and b=2, then a=1 and b>2, then a>1. The cast keeps the comparison signed, so with
    // fixedCount 0 the loop ends at k = -1; compared as unsigned it would go on.
    for (int k = count; k >= static_cast<int>(fixedCount); --k) {
        if (k == count || forward) {
            pass(k, forward ? QStringLiteral(">") : QStringLiteral("<"));
        } else if (!localDbKeyIsNullValue(values[k])) {
            // These two passes must keep their order: backward, the NULL rows lie farther away
            // than any value below v, and the last row read is the result.
            pass(k, QStringLiteral("<"));
            pass(k, localDbKeyIsNull);
        }
    }
    // With offset 3 and only two rows read, strict returns nothing; otherwise the second row is
    // the answer.
    if (collected == 0 || (strict && collected < steps + 1)) return {};
    std::vector<std::u16string> row;
    // NULL cells become nullMark, which keeps them apart from empty texts in the result.
    for (const QString& cell : last) row.push_back(localDbKeyText(cell));
    return row;
}
