// Statements of the older browse widget's paging: the select list, the two order lists,
// the tail with its limit, and the key conditions of the layer in their two spacings; the
// page reader.
#include "database/localDbOldPagingQueries.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "database/localDb.h"
#include "database/localDbDialect.h"

namespace {

QString namesJoined(const std::vector<std::u16string>& names, const QString& separator)
{
    QString text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? QString() : separator) + localDb::sqlName(names[i]);
    return text;
}

} // namespace

// Returns a reference into the description, valid only while that description lives;
// tableColumnNamesGet therefore copies the names out.
const std::u16string& localDbOldPagingQueries::columnNameOf(const localDbFieldDescription& column)
{
    return column.sqlName.empty() ? column.name : column.sqlName;
}

std::vector<std::u16string> localDbOldPagingQueries::tableColumnNamesGet() const
{
    std::vector<std::u16string> names;
    for (const localDbFieldDescription& fd : localDb::dbtFieldsDescriptionsGet(connection, table))
        names.push_back(columnNameOf(fd));
    return names;
}

// A key field missing from columns stays text, and the primary key is a number whatever its
// description says. The first column whose name matches decides the kind.
std::vector<localDbKeyColumn> localDbOldPagingQueries::keysOf(const std::vector<std::u16string>& keyFields,
                                                              const localDbFieldDescriptions& columns)
{
    std::vector<localDbKeyColumn> keys;
    for (const std::u16string& field : keyFields) {
        const bool id = field == localDbFieldDescription::PrimaryKeyName;
        localDbKeyKind kind = id ? localDbKeyKind::number : localDbKeyKind::text;
        for (const localDbFieldDescription& fd : columns)
            if (!id && columnNameOf(fd) == field) {
                kind = localDbKeyKindOf(fd);
                break;
            }
        keys.push_back({localDb::sqlName(field), kind, id});
    }
    return keys;
}

// For keys F and G gives "F , G " or "F desc, G desc", the blanks coming from wstringVectorJoin.
// The key texts are already SQL and must not be quoted again.
QString localDbOldPagingQueries::orderList(bool descending) const
{
    std::vector<std::u16string> names;
    for (const localDbKeyColumn& key : keys) names.push_back(key.sql.toStdU16String());
    return QString::fromStdU16String(localDb::wstringVectorJoin(names, descending ? u"desc" : u""));
}

// Adds the dialect's suffix only to keys that may hold NULL among the selected rows, leaving the
// others in the plain order an index can serve. With three keys, k = 1 and count = 3, the first is
// fixed by equality and the second compared, so only the third gets it.
QString localDbOldPagingQueries::orderSent(bool descending, int k, int count) const
{
    // The false argument fetches the connection's handle without trying to open it.
    const localDbDialect& dialect =
        localDbDialect::of(QSqlDatabase::database(QString::fromStdU16String(connection), false));
    const QString nulls = descending ? dialect.descendingSuffix() : dialect.ascendingSuffix();
    if (nulls.isEmpty()) return orderList(descending);
    QString order;
    for (std::size_t i = 0; i < keys.size(); ++i)
        order += (i == 0 ? QString() : QStringLiteral(", ")) + keys[i].sql +
                 (descending ? QStringLiteral(" desc") : QString()) +
                 (localDbKeyNullsPossible(static_cast<int>(i), k, count) ? nulls : QString());
    return order;
}

// Begins with a blank and ends with the semicolon, so it can follow a name directly but has to be
// the last piece of a statement. k and count must describe the same condition as the where part,
// or the suffixes land on the wrong keys.
QString localDbOldPagingQueries::tail(bool descending, std::uint32_t limit, int k, int count) const
{
    return QStringLiteral(" order by  ") + orderSent(descending, k, count) + QStringLiteral(" limit ") +
           QString::number(limit) + QStringLiteral(";");
}

QString localDbOldPagingQueries::head() const
{
    return QStringLiteral("select ") + namesJoined(selectFields, QStringLiteral(",")) + QStringLiteral(" from ") +
           localDb::sqlName(table);
}

// Reads the last page by descending order and a limit, so the rows arrive last first; pageRead
// with atBack false turns them round.
localDbStatement localDbOldPagingQueries::fromBottom() const
{
    localDbStatement statement;
    statement << head() << QStringLiteral(" ") << tail(true, rowsPerFetch);
    return statement;
}

// One step of a page that starts at a key. For keys F, G and values 5, 7, n = 2 selects F=5 and
// G=7, n = 1 selects F=5 and G>7, and n = 0 selects F>5; taken in that order, they run forward
// from the key.
localDbStatement localDbOldPagingQueries::fromKeysStep(const std::vector<std::u16string>& values, int n) const
{
    const localDbStatement condition =
        localDbKeyCondition(keys, values, n, QStringLiteral(">"), localDbKeyStyle::search);
    localDbStatement statement;
    statement << head();
    // With nothing to compare the condition is empty, and a bare "where" would be a syntax error.
    if (!condition.sent().isEmpty()) statement << QStringLiteral(" where ") << condition;
    statement << QStringLiteral(" ")
              << tail(false, rowsPerFetch, n, static_cast<int>(std::min(keys.size(), values.size())));
    return statement;
}

// The key cells come first in each row, followed by the table's columns, so a key that is also a
// table column appears twice. tableColumns must hold at least one name, since the comma is written
// regardless.
QString localDbOldPagingQueries::version01List(const std::vector<std::u16string>& tableColumns) const
{
    return orderList(false) + QStringLiteral(", ") + namesJoined(tableColumns, QStringLiteral(", "));
}

// "where " and the terms "(F='v') and (G>'w') ": the row source's spacing and a blank.
localDbStatement localDbOldPagingQueries::fromKeysVersion01Step(const std::vector<std::u16string>& values, int k,
                                                                int n,
                                                                const std::vector<std::u16string>& tableColumns) const
{
    // Only the first k keys enter the condition, while the order still covers all of them. With
    // keys F, G, H, k = 2 and n = 1 the rows are F equal and G greater, ordered by F, G, H. The
    // minimum keeps the end iterator inside the vector.
    const std::vector<localDbKeyColumn> used(keys.begin(), keys.begin() + std::min<std::size_t>(k, keys.size()));
    localDbStatement statement;
    // "where" is written unconditionally here, so k and values must leave at least one key to
    // compare.
    statement << QStringLiteral("select ") << version01List(tableColumns) << QStringLiteral(" from ")
              << localDb::sqlName(table) << QStringLiteral(" where ")
              << localDbKeyCondition(used, values, n, QStringLiteral(">"), localDbKeyStyle::source)
              << QStringLiteral("  ")
              << tail(false, rowsPerFetch, n, static_cast<int>(std::min(used.size(), values.size())));
    return statement;
}

// Asks for one row more than a page; pageRead still stops at rowsPerFetch, so with 20 it takes 20
// of the 21.
localDbStatement localDbOldPagingQueries::firstVariant(const std::vector<std::u16string>& tableColumns) const
{
    localDbStatement statement;
    statement << QStringLiteral("select ") << version01List(tableColumns) << QStringLiteral(" from ")
              << localDb::sqlName(table) << tail(false, rowsPerFetch + 1);
    return statement;
}

// An index that already has this name is left as it is, even if it covers other columns, so a
// changed key list needs a new index name.
localDbStatement localDbOldPagingQueries::indexEnsure(const std::u16string& index) const
{
    localDbStatement statement;
    statement << QStringLiteral("create index if not exists  ");
    statement.name(index) << QStringLiteral(" on ");
    statement.name(table) << QStringLiteral("(") << orderList(false) << QStringLiteral(")") << QStringLiteral(";");
    return statement;
}

// For statements whose success alone matters: the query is local, and any rows it holds go with
// it.
bool localDbOldPagingQueries::statementRun(const localDbStatement& statement) const
{
    QSqlQuery query;
    return localDbStatementExec(connection, statement, query);
}

// A front page is put in front row by row: read in descending order, it ends ascending.
bool localDbOldPagingQueries::pageRead(const localDbStatement& statement, std::vector<row_t>& rows, bool atBack) const
{
    QSqlQuery query;
    // On failure rows is left untouched, so the page already shown survives.
    if (!localDbStatementExec(connection, statement, query, true)) return false;
    // The count is tested before next(), so no row beyond the page is fetched, unlike in
    // queryRowsAppend.
    for (std::uint32_t added = 0; added < rowsPerFetch && query.next(); ++added) {
        row_t row;
        const int count = query.record().count();
        row.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const QVariant value = query.value(i);
            // NULL becomes an empty, non-null string, so in these pages it cannot be told from
            // empty text.
            row.push_back(value.isNull() ? QStringLiteral("") : value.toString());
        }
        rows.insert(atBack ? rows.end() : rows.begin(), std::move(row));
    }
    // Also true when no row came: the caller sees the end of the data only by rows not having
    // grown.
    return true;
}
