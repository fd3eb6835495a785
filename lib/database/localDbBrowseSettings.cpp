// Settings of a keyed browse grid: the value list read into aliases, SQL expressions, the
// default index and column records, and the row source made from them.
#include "database/localDbBrowseSettings.h"

#include <climits>
#include <cmath>

#include "base/localDialogSeam.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"

namespace {

// Turns a script's value list into the settings of a keyed browse grid, and those into a row
// source. read() clears the object, then reads aliases, SQL expressions, the default index name
// and the columns in that order, and the first failure ends it. The section readers get their
// lists through listOf, which gives null both for a missing value and for one that is no list.
// rowSourceNew() hands on the aliases, expressions and index name; the columns serve the grid
// alone.
localValueList* listOf(localValueDescription* value)
{
    return value != nullptr && value->isValueList() ? value->valueListGet() : nullptr;
}

bool textGet(localValueList& list, const char16_t* key, std::u16string& text)
{
    // A missing key leaves text as it was. The element's type is not tested; its wStr is taken as
    // it stands.
    const localValueDescription* value = list.valueGetByPresentationAsPointer(key);
    if (value == nullptr) return false;
    text = value->wStr;
    return true;
}

// A number truncated toward zero; false when missing or outside the 32-bit range.
bool numberGet(localValueList& list, const char16_t* key, int& number)
{
    const localValueDescription* value = list.valueGetByPresentationAsPointer(key);
    if (value == nullptr || !std::isfinite(value->num)) return false;
    const double truncated = std::trunc(value->num);
    // Tested while still a double, because casting a double outside the int range is undefined.
    // 2147483647.9 truncates to 2147483647 and passes; 2147483648 is refused.
    if (truncated < INT_MIN || truncated > INT_MAX) return false;
    number = static_cast<int>(truncated);
    return true;
}

bool aliasesRead(localValueList& settings, std::vector<localDbDataSource200123::alias_t>& aliases)
{
    localValueList* list = listOf(settings.valueGetByKey(u"aliases"));
    if (list == nullptr || list->size() == 0) return false;
    // List elements are numbered from 1, hence the bound that includes size().
    for (unsigned i = 1; i <= list->size(); ++i) {
        localValueList* element = listOf(list->valueGetAsPointer(i));
        localDbDataSource200123::alias_t alias;
        // All three keys must exist, even leftJoinCondition of the first alias, which sqlFromGet
        // never writes. An empty text is accepted.
        if (element == nullptr || element->size() == 0 || !textGet(*element, u"dbtName", alias.dbtName) ||
            !textGet(*element, u"aliasName", alias.aliasName) ||
            !textGet(*element, u"leftJoinCondition", alias.leftJoinCondition))
            return false;
        aliases.push_back(alias);
    }
    return true;
}

bool expressionsRead(localValueList& settings, std::vector<localDbDataSource200123::sqlExpression_t>& expressions)
{
    localValueList* list = listOf(settings.valueGetByKey(u"sqlExpressions"));
    if (list == nullptr || list->size() == 0) return false;
    for (unsigned i = 1; i <= list->size(); ++i) {
        localValueList* element = listOf(list->valueGetAsPointer(i));
        localDbDataSource200123::sqlExpression_t expression;
        if (element == nullptr || !textGet(*element, u"sqlExpression", expression.sqlExpression)) return false;
        // The empty name a missing key leaves makes selectListSql write no "as".
        textGet(*element, u"aliasName", expression.aliasName); // optional
        expressions.push_back(expression);
    }
    return true;
}

bool columnsRead(localValueList& settings, std::vector<localDbBrowseColumn_t>& columns)
{
    localValueList* list = listOf(settings.valueGetByKey(u"gridColumns"));
    if (list == nullptr) {
        localDialogSeam::information(u"", u"!gridColumnsVL");
        return false;
    }
    // An empty list passes here, unlike for aliases and expressions, and gives a grid without
    // columns.
    for (unsigned i = 1; i <= list->size(); ++i) {
        localValueList* element = listOf(list->valueGetAsPointer(i));
        localDbBrowseColumn_t column;
        std::u16string caption;
        std::u16string description;
        if (element == nullptr || !textGet(*element, u"caption", caption) ||
            !numberGet(*element, u"dataBuferColumn", column.dataBuferColumn) ||
            !textGet(*element, u"description", description) || !numberGet(*element, u"width", column.width) ||
            !textGet(*element, u"idxName", column.idxName))
            return false;
        column.caption = QString::fromStdU16String(caption);
        column.description = QString::fromStdU16String(description);
        columns.push_back(column);
    }
    return true;
}

} // namespace

bool localDbBrowseSettings::read(localValueList& settings)
{
    *this = localDbBrowseSettings();
    // The readers append straight to the members, so after false the object may hold part of the
    // settings.
    if (!aliasesRead(settings, aliases) || !expressionsRead(settings, sqlExpressions)) return false;
    const localValueDescription* defaultIdx = settings.valueGetByPresentationAsPointer(u"defaultIdxName");
    if (defaultIdx == nullptr) return false;
    defaultIdxName = defaultIdx->wStr;
    return columnsRead(settings, gridColumns);
}

std::unique_ptr<localDbDataSource200123> localDbBrowseSettings::rowSourceNew() const
{
    // The two empty lists mean no WHERE conditions and no fixed key values. The constructor
    // already fills the buffer, so this call queries the database.
    std::unique_ptr<localDbDataSource200123> source(
        new localDbDataSource200123(u"dbMain", aliases, sqlExpressions, {}, defaultIdxName, {}));
    // A constructor cannot return a failure. Its box has been shown by now, so the source is
    // dropped without another.
    if (!source->indexed()) source.reset();
    return source;
}
