// Neighbour rows by key: the list and name joiners, the two key-condition texts, reading
// rows of a query, and the four forms of the search for the row before or after a key.
#include <QSqlQuery>
#include <QSqlRecord>

#include "database/localDb.h"
#include "database/localDbDialect.h"
#include "database/localDbKeys.h"

namespace {

// Works from names alone, without field descriptions: the primary key counts as a number and is
// shown as one, and other keys are treated as text whatever their declared type. Where the
// declared type matters, the kinds have to come from localDbKeyKindOf, as in
// keyConditionForAliasGet.
std::vector<localDbKeyColumn> keysByName(const std::vector<std::u16string>& names)
{
    std::vector<localDbKeyColumn> keys;
    for (const std::u16string& name : names) {
        const bool id = name == localDbFieldDescription::PrimaryKeyName;
        keys.push_back({localDb::sqlNameAliased(name), id ? localDbKeyKind::number : localDbKeyKind::text, id});
    }
    return keys;
}

std::vector<QString> namesSql(const std::vector<std::u16string>& names)
{
    std::vector<QString> sql;
    for (const std::u16string& name : names) sql.push_back(localDb::sqlNameAliased(name));
    return sql;
}

} // namespace

// A blank and the suffix follow each item even when the suffix is empty: {a, b} with "desc" gives
// "a desc, b desc", and with an empty suffix "a , b ".
std::u16string localDb::wstringVectorJoin(const std::vector<std::u16string>& items, const std::u16string& suffix)
{
    std::u16string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i == 0 ? u"" : u", ") + items[i] + u" " + suffix;
    return text;
}

// Unlike wstringVectorJoin, puts no blank after the comma and writes the names as they stand,
// without passing them through sqlName.
std::u16string localDb::fieldValueNamesJoin(const std::vector<fieldValue_t>& values)
{
    std::u16string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i == 0 ? u"" : u",") + values[i].name;
    return text;
}

// Returns the shown form of the condition as text, not the statement object with its bound values
// that the paging queries send.
std::u16string localDb::keyConditionGet(const std::vector<std::u16string>& keyFields,
                                        const std::vector<std::u16string>& keyValues, std::int32_t equalCount,
                                        const std::u16string& comparison)
{
    return localDbKeyCondition(keysByName(keyFields), keyValues, equalCount, QString::fromStdU16String(comparison),
                               localDbKeyStyle::search)
        .shown()
        .toStdU16String();
}

// Here the kinds and the numeric display follow each field's description, so a numeric column
// compares as a number. The pointers are dereferenced without a check and must not be null.
std::u16string localDb::keyConditionForAliasGet(const std::u16string& alias,
                                                const std::vector<localDbFieldDescription*>& keyFields,
                                                const std::vector<std::u16string>& keyValues, std::int32_t equalCount,
                                                const std::u16string& comparison)
{
    std::vector<localDbKeyColumn> keys;
    for (const localDbFieldDescription* fd : keyFields)
        keys.push_back({sqlNameQualified(alias, fd->name), localDbKeyKindOf(*fd), fd->isNumeric()});
    return localDbKeyCondition(keys, keyValues, equalCount, QString::fromStdU16String(comparison),
                               localDbKeyStyle::source)
        .shown()
        .toStdU16String();
}

// The next row is fetched before the count is tested, as a cursor reads.
void localDb::queryRowsAppend(std::vector<std::vector<std::u16string>>& rows, QSqlQuery& query, bool atEnd,
                              std::int32_t maximum)
{
    const int columns = query.record().count();
    std::int32_t taken = 0;
    // With maximum 2 and three rows waiting, the third is fetched and dropped, so a caller that
    // goes on with the same query continues after it.
    while (query.next() && taken < maximum) {
        std::vector<std::u16string> row;
        row.reserve(static_cast<std::size_t>(columns));
        // A NULL cell becomes nullMark, which keeps it distinct from an empty string.
        for (int i = 0; i < columns; ++i)
            row.push_back(query.isNull(i) ? nullMark : query.value(i).toString().toStdU16String());
        // Putting each row in front reverses the reading order: rows read as 3, 2, 1 end up as 1,
        // 2, 3 ahead of those already there. A descending query thus extends an ascending list
        // upwards.
        if (atEnd)
            rows.push_back(std::move(row));
        else
            rows.insert(rows.begin(), std::move(row));
        ++taken;
    }
}

// The form that fills the search itself. What it leaves at the defaults means no extra WHERE
// conditions, fresh statements on each call and the found row as plain cells.
std::vector<std::u16string> localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(
    const std::u16string& connection, const std::u16string& from, const std::vector<std::u16string>& selectFields,
    const std::vector<std::u16string>& keyFields, std::uint32_t fixedCount,
    const std::vector<std::u16string>& keyValues, std::int32_t offset, bool strict)
{
    // Constructed before the names are turned into SQL and alive until run returns, so that names
    // and search fall within the same dialect scope.
    const localDbDialectScope quoting(connection);
    localDbKeySearch search;
    search.connection = connection;
    search.from = QString::fromStdU16String(from);
    search.selectFields = namesSql(selectFields);
    search.keys = keysByName(keyFields);
    search.fixedCount = fixedCount;
    return search.run(keyValues, offset, strict);
}

// The same fields serve as result and as key, so the returned row can be passed back as keyValues
// for the next step.
std::vector<std::u16string> localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(
    const std::u16string& connection, const std::u16string& from, const std::vector<std::u16string>& fields,
    std::uint32_t fixedCount, const std::vector<std::u16string>& keyValues, std::int32_t offset, bool strict)
{
    const localDbDialectScope quoting(connection);
    return dbtRecordGetRelativelyByKeyAsVectorOfValues(connection, from, fields, fields, fixedCount, keyValues, offset,
                                                       strict);
}

// Fixes no leading keys, uses offset 0 and is not strict.
std::vector<std::u16string>
localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(const std::u16string& connection, const std::u16string& from,
                                                     const std::vector<std::u16string>& fields,
                                                     const std::vector<std::u16string>& keyValues)
{
    return dbtRecordGetRelativelyByKeyAsVectorOfValues(connection, from, fields, fields, 0, keyValues, 0, false);
}

// The values come before the key fields here and the selected fields last, unlike the other forms.
// All three are vectors of the same type, so the compiler does not notice a swap.
std::vector<std::u16string> localDb::dbtRecordGetRelativelyByKeyAsVectorOfValues(
    const std::u16string& connection, const std::u16string& from, const std::vector<std::u16string>& keyValues,
    const std::vector<std::u16string>& keyFields, const std::vector<std::u16string>& selectFields)
{
    const localDbDialectScope quoting(connection);
    std::vector<std::u16string> fields = selectFields;
    // The key cells are read behind the selected ones, so cutting the end of the row removes them
    // again.
    fields.insert(fields.end(), keyFields.begin(), keyFields.end());
    std::vector<std::u16string> row =
        dbtRecordGetRelativelyByKeyAsVectorOfValues(connection, from, fields, keyFields, 0, keyValues, 0, false);
    // With two selected fields and one key, a row of three cells is cut to two. The test keeps an
    // empty result empty; a bare resize would turn "no row found" into a row of empty cells.
    if (row.size() > selectFields.size()) row.resize(selectFields.size());
    return row;
}
