// SQL text of the database layer: name quoting (by the current dialect), values checked and
// bound with their shown literals, statement running and the layer's savepoint.
#include "database/localDbSql.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "database/localDbDialect.h"

namespace {

// A name the current dialect calls plain goes out bare; any other is wrapped in double quotes with
// its inner ones doubled, so a"b becomes "a""b". The answer depends on the dialect in force at the
// call.
QString partQuote(const std::u16string& part)
{
    QString text = QString::fromStdU16String(part);
    if (localDbDialect::current().plainNameIs(part)) return text;
    return QStringLiteral("\"") + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
}

QString quoted(const QString& text)
{
    return QStringLiteral("'") + localDb::sqlStringEscape(text) + QStringLiteral("'");
}

// The bound value stays invalid and the literal still shows what was given; the reason, being
// non-empty, is what makes a statement holding this value refuse to run.
localDbValue refusedValue(const QString& text, const QString& reason)
{
    localDbValue v;
    v.literal = quoted(text);
    v.refusal = reason;
    return v;
}

// An invalid QVariant is what Qt binds as NULL; ofField also tells NULL from a number by
// bound.isValid().
localDbValue nullValue()
{
    localDbValue v;
    v.literal = QStringLiteral("NULL");
    return v;
}

// The text is bound as it is: doubling quotes belongs to the literal only, and doing it on the
// bound value would store the extra quotes.
localDbValue textValue(const QString& text)
{
    localDbValue v;
    v.bound = text;
    v.literal = quoted(text);
    return v;
}

// A whole number from text (blanks around allowed); literal the number as written.
localDbValue wholeValue(const std::u16string& field, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return nullValue();
    bool ok = false;
    // A fraction such as 12.5, or a number beyond 64 bits, also clears ok and is refused rather
    // than cut.
    const qlonglong n = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return refusedValue(text, QStringLiteral("Field ") + QString::fromStdU16String(field) + QStringLiteral(": '") +
                                      text + QStringLiteral("' is not a whole number"));
    localDbValue v;
    v.bound = n;
    v.literal = QString::number(n);
    return v;
}

// A number from text, rounded to dec decimals when dec > 0, else kept whole.
localDbValue numberValue(const std::u16string& field, const QString& text, int dec)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return nullValue();
    bool ok = false;
    const double d = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return refusedValue(text, QStringLiteral("Field ") + QString::fromStdU16String(field) + QStringLiteral(": '") +
                                      text + QStringLiteral("' is not a number"));
    localDbValue v;
    v.literal = dec > 0 ? QString::number(d, 'f', dec) : QString::number(d, 'f', QLocale::FloatingPointShortest);
    // Binding the literal read back keeps sent and shown equal: with dec 2, 3.14159 is bound and
    // shown as 3.14.
    v.bound = dec > 0 ? v.literal.toDouble() : d;
    return v;
}

localDbValue typeRefused(const std::u16string& field, const std::u16string& type, const QString& text)
{
    return refusedValue(text, QStringLiteral("Field ") + QString::fromStdU16String(field) + QStringLiteral(": type '") +
                                  QString::fromStdU16String(type) + QStringLiteral("' unknown"));
}

} // namespace

QString localDb::sqlName(const std::u16string& name) { return partQuote(name); }

QString localDb::sqlNameAliased(const std::u16string& aliasDotName)
{
    // Only the first dot separates: a.b.c gives the alias a and the single name b.c.
    const std::size_t dot = aliasDotName.find(u'.');
    if (dot == std::u16string::npos) return partQuote(aliasDotName);
    return partQuote(aliasDotName.substr(0, dot)) + QStringLiteral(".") + partQuote(aliasDotName.substr(dot + 1));
}

QString localDb::sqlNameQualified(const std::u16string& qualifier, const std::u16string& name)
{
    if (qualifier.empty()) return partQuote(name);
    return sqlName(qualifier) + QStringLiteral(".") + partQuote(name);
}

QString localDb::sqlColumnRef(const std::u16string& table, const std::u16string& column)
{
    // A plain column is written without its table. One that needs quotes gets the table in front,
    // because SQLite may take a lone double-quoted word that matches no column for a string.
    if (localDbDialect::current().plainNameIs(column)) return QString::fromStdU16String(column);
    return sqlNameQualified(table, column);
}

QString localDb::sqlStringEscape(const QString& text)
{
    // replace() changes the string it is called on, hence the copy.
    QString escaped = text;
    return escaped.replace(QStringLiteral("'"), QStringLiteral("''"));
}

localDbValue localDbValue::ofField(const localDb::fieldValue_t& f)
{
    // Null is tested before the type, so a null field of an unknown type becomes NULL and is not
    // refused.
    if (f.value.isNull()) return nullValue();
    if (f.type == u"CHAR") return textValue(f.value);
    if (f.type == u"INT" || f.type == u"INTEGER" || f.type == u"NUME") {
        localDbValue v = wholeValue(f.name, f.value);
        // The shown text returns to the field's own spelling: 007 is shown as 007 but bound as 7.
        // Refused and NULL values keep the literal they already have.
        if (v.refusal.isEmpty() && v.bound.isValid()) v.literal = localDb::sqlStringEscape(f.value);
        return v;
    }
    if (f.type == u"NUMERIC" || f.type == u"unkn") {
        localDbValue v = numberValue(f.name, f.value, f.dec);
        // With dec above 0 the rounded literal must stay, or the box would show digits that were
        // not sent.
        if (v.refusal.isEmpty() && v.bound.isValid() && f.dec <= 0) v.literal = localDb::sqlStringEscape(f.value);
        return v;
    }
    return typeRefused(f.name, f.type, f.value);
}

// Unlike ofField, this has no null test, reads NUME as a number that may have decimals, and shows
// numbers as converted, so 007 appears as 7.
localDbValue localDbValue::ofDescription(const localDbFieldDescription& f)
{
    const QString text = QString::fromStdString(f.valueAsStdString);
    if (f.myType == u"CHAR") return textValue(text);
    if (f.myType == u"NUME" || f.myType == u"NUMERIC") return numberValue(f.name, text, f.dec);
    if (f.myType == u"INT" || f.myType == u"INTEGER") return wholeValue(f.name, text);
    return typeRefused(f.name, f.myType, text);
}

// SQLite reads a statement up to its first U+0000 and drops the rest without a word.
QString localDbTextRefusal(const QString& text)
{
    if (!text.contains(QChar(0))) return QString();
    return QStringLiteral("SQL text holds the character U+0000: refused");
}

localDbStatement& localDbStatement::operator<<(const QString& text)
{
    sentText += text;
    shownText += text;
    // The text is appended even when refused, so shown() stays complete; a later refusal does not
    // replace the first.
    if (refusalText.isEmpty()) refusalText = localDbTextRefusal(text);
    return *this;
}

localDbStatement& localDbStatement::name(const std::u16string& n) { return *this << localDb::sqlName(n); }

localDbStatement& localDbStatement::value(const localDbValue& v)
{
    sentText += QStringLiteral("?");
    shownText += v.literal;
    // A refused value is pushed too, which keeps the count of values equal to the count of "?".
    values.push_back(v.bound);
    if (refusalText.isEmpty()) refusalText = v.refusal;
    return *this;
}

localDbStatement& localDbStatement::operator<<(const localDbStatement& other)
{
    sentText += other.sentText;
    shownText += other.shownText;
    // The other statement's values go after the present ones, matching the place of its "?" marks
    // in the joined text.
    values += other.values;
    if (refusalText.isEmpty()) refusalText = other.refusalText;
    return *this;
}

bool localDbStatement::run(QSqlQuery& query) const
{
    if (!refusalText.isEmpty()) return false;
    if (values.isEmpty()) return query.exec(sentText);
    if (!query.prepare(sentText)) return false;
    for (const QVariant& v : values) query.addBindValue(v);
    return query.exec();
}

bool localDbStatement::rerun(QSqlQuery& query) const
{
    if (!refusalText.isEmpty()) return false;
    // Binding by position overwrites the values of the previous run; the query must come from the
    // same sent text, or the positions would not match.
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    return query.exec();
}

bool localDbQuietExec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// Finds out by trial whether a transaction is open. Where a nested BEGIN merely warns and
// succeeds, as in PostgreSQL, BEGIN first would pass for an outermost one and the later COMMIT
// would end the caller's transaction. In SQLite the reverse holds: SAVEPOINT outside a transaction
// opens one itself, so BEGIN has to be tried first.
localDbTransaction::localDbTransaction(const QSqlDatabase& db_) : db(db_)
{
    QSqlQuery query(db);
    if (localDbDialect::of(db).savepointFirst()) { // refused outside a transaction: BEGIN then
        open = query.exec(QStringLiteral("SAVEPOINT localDb"));
        outermost = !open && query.exec(QStringLiteral("BEGIN"));
        open = open || outermost;
    } else {
        outermost = query.exec(QStringLiteral("BEGIN")); // refused inside a caller's transaction: a savepoint then
        open = outermost || query.exec(QStringLiteral("SAVEPOINT localDb"));
    }
    if (!open) errors = localDbErrors::of(db, query);
}

// After a commit or an earlier rollback no SQL is sent, but hold.release runs once more, so it has
// to bear repeated calls.
localDbTransaction::~localDbTransaction() { rollback(); }

bool localDbTransaction::commit(const QString& title)
{
    if (!open) return false;
    QSqlQuery query(db);
    // RELEASE only merges the changes into the caller's transaction, which can still undo them;
    // COMMIT makes them final.
    if (!query.exec(outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE localDb"))) {
        // The errors are taken before rollback() sends more SQL on this connection, and rollback()
        // ends the hold before the critical box is asked for.
        errors = localDbErrors::of(db, query);
        rollback();
        localDbBox::critical(title,
                             QStringLiteral(" Unable to commit a transaction \n") + localDbMessage::errorTexts(errors));
        return false;
    }
    open = false;
    hold.release(true);
    return true;
}

void localDbTransaction::rollback()
{
    if (open && outermost) {
        localDbQuietExec(db, QStringLiteral("ROLLBACK")); // nothing written: the file keeps its bytes
    } else if (open) {
        // ROLLBACK TO undoes the work but leaves the savepoint in place, so RELEASE must follow.
        // Nested transactions share the name, and it means the innermost one: they must end in
        // reverse order of their start.
        localDbQuietExec(db, QStringLiteral("ROLLBACK TO localDb")); // fails when SQLite already rolled back
        localDbQuietExec(db, QStringLiteral("RELEASE localDb"));
    }
    // Cleared whether or not the SQL succeeded, so a second call sends nothing.
    open = false;
    hold.release(false);
}

void localDbTransaction::failureShow(const QString& title) const
{
    localDbBox::critical(title,
                         QStringLiteral(" Unable to begin a transaction \n") + localDbMessage::errorTexts(errors));
}
