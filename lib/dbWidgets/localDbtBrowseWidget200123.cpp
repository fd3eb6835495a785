// The keyed browse grid: its two constructors with their columns, the cell text, the
// cell-edit hook, the cap of rows in view, and what the key handling reads of the buffer.
#include "dbWidgets/localDbtBrowseWidget200123.h"

#include <QResizeEvent>
#include <algorithm>
#include <map>

#include "base/localString.h"
#include "database/localDb.h"
#include "database/localDbDialect.h"
#include "database/localDbMessages.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"

namespace {

// Sets up the browse grid over a row source and translates between grid cells and buffered
// records. Both constructors end in columnsAttach, which ties column records to indexes, unless
// the table is missing. From then on mRec1, the buffer index of the first data row, links the view
// to the buffer: text reads cells through it, and mCurRec and currentKeyGet derive from it the
// record and key that the key handling works with. A layout change replaces the column records, so
// the layout methods carry each column's expression through the JSON text and bind it again
// afterwards.
QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// The index bound to an auto column by its expression; empty for any other expression.
std::u16string autoIdxNameGet(const std::u16string& expression)
{
    // The whole expression is compared, alias included, so "tov.code" gets an index and
    // "tov1.code" would not. A name that the row source does not have leaves the column without an
    // index in columnsAttach.
    static const struct {
        const char16_t* expression;
        const char16_t* idxName;
    } table[] = {{u"priceEl.code", u"Ref01_CODE"},
                 {u"tov.descr", u"Ref03_DESCR"},
                 {u"tov.code", u"Ref03_CODE"},
                 {u"tov.id", u"Ref03_ID"}};
    for (const auto& row : table)
        if (expression == row.expression) return row.idxName;
    return std::u16string();
}

// One column per SQL expression: caption the expression, "tov.descr" 250 wide.
std::vector<localDbtBrowseWidget200123::column_t*>
autoColumnsMake(const std::vector<localDbDataSource200123::sqlExpression_t>& expressions)
{
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        auto* column = new localDbtBrowseWidget200123::column_t;
        column->caption = qs(expressions[i].sqlExpression);
        // One column is made for each expression in the same order, so the list position is also
        // the buffer column.
        column->dataBuferColumn = static_cast<int>(i);
        column->width = expressions[i].sqlExpression == u"tov.descr" ? 250 : 50;
        column->idxName = autoIdxNameGet(expressions[i].sqlExpression);
        columns.push_back(column);
    }
    return columns;
}

} // namespace

// The parameter source is empty once the initialiser has moved it, so the body works with
// dataSource. That may be null as well: bufferSize then gives 0 and no automatic columns are made.
localDbtBrowseWidget200123::localDbtBrowseWidget200123(std::unique_ptr<localDbDataSource200123> source,
                                                       std::vector<column_t*>& columns, bool selectMode_)
    : localVclGrid200123(nullptr), selectMode(selectMode_), dataSource(std::move(source))
{
    localDbMessage::timedLinePrint(QStringLiteral(" 0"), "localDbtBrowseWidget200123", __LINE__);
    localDbMessage::timedLinePrint(QStringLiteral(" dataBufer->size()= ") + QString::number(bufferSize()),
                                   "localDbtBrowseWidget200123", __LINE__);
    rowsCapSet();
    if (columns.empty() && dataSource) {
        // The generated records go through a local vector, so the caller's vector stays empty and
        // does not show them.
        std::vector<column_t*> made = autoColumnsMake(dataSource->sqlExpressions);
        columnsAttach(made);
        return;
    }
    columnsAttach(columns);
}

localDbtBrowseWidget200123::localDbtBrowseWidget200123(const std::u16string& dbName, const std::u16string& tableName,
                                                       bool selectMode_)
    : localVclGrid200123(nullptr), selectMode(selectMode_)
{
    // Done before the table check, so that a grid left without a row source has a cap too: 256 / 2
    // = 128 rows. It is repeated below once the source and its own limit exist.
    rowsCapSet();
    if (!localDb::dbTableExist(dbName, tableName)) {
        localDbBox::warning(QStringLiteral("localDbtBrowseWidget200123"),
                            localDbMessage::headBr("localDbtBrowseWidget200123", __LINE__) +
                                QStringLiteral("Table [") + qs(tableName) + QStringLiteral("] not found in [") +
                                qs(dbName) + QStringLiteral("]!"));
        return;
    }
    const localDbDataSource200123::alias_t alias{tableName, tableName, u""};
    localDbMessage::timedLinePrint(QStringLiteral("alias->aliasName=") + qs(alias.aliasName),
                                   "localDbtBrowseWidget200123", __LINE__);
    const std::vector<localDbFieldDescription> fields = localDb::dbtFieldsDescriptionsGet(dbName, tableName);
    std::vector<localDbDataSource200123::sqlExpression_t> expressions;
    // Expression i is field i, which lets the column loop below use one index for the field, its
    // expression and its buffer column.
    for (const localDbFieldDescription& field : fields) expressions.push_back({field.name, u""});
    dataSource.reset(new localDbDataSource200123(dbName, {alias}, expressions, {}, u"", {}));
    rowsCapSet();
    std::vector<column_t*> columns;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* column = new column_t;
        column->caption = qs(fields[i].name);
        column->dataBuferColumn = static_cast<int>(i);
        // Four pixels for each unit of length, kept between 50 and 300: length 10 gives 50, length
        // 20 gives 80, length 100 gives 300.
        column->width = 4 * fields[i].len > 50 ? std::min(4 * fields[i].len, 300) : 50;
        // Only the leading key field counts, because findFast looks for the typed text in the
        // first key field of the column's index.
        for (const auto& idx : dataSource->idxList) // the first eleven fields only; the last index wins
            if (i < 11 && !idx->keyFields.empty() && idx->keyFields[0]->name == fields[i].name)
                column->idxName = idx->idxName;
        columns.push_back(column);
    }
    columnsAttach(columns);
}

localDbtBrowseWidget200123::~localDbtBrowseWidget200123() = default;

// Binds each record to the first index of its name (names compared exactly) and attaches it.
void localDbtBrowseWidget200123::columnsAttach(std::vector<column_t*>& columns)
{
    for (column_t* column : columns) {
        // idx is borrowed from the row source's idxList and is valid only while that list keeps
        // the index. A name that is not found leaves it null, and findFast then returns false.
        column->idx = nullptr;
        if (dataSource)
            for (const auto& idx : dataSource->idxList)
                if (column->idx == nullptr && !column->idxName.empty() && idx->idxName == column->idxName)
                    column->idx = idx.get();
        columnAttach(column);
    }
}

// At most half the buffer limit of rows in view, header included, so that a refill around
// the record under the cursor always leaves a view of records on either side.
void localDbtBrowseWidget200123::rowsCapSet()
{
    const std::uint32_t limit = dataSource ? dataSource->dataBuferLimit : 256;
    // The lower bound leaves room for one data row under the header when the limit is tiny: with
    // one header row, a limit of 2 would give 1 and is raised to 2.
    rowsCap = std::max<std::uint32_t>(limit / 2, headerRows + 1);
}

std::size_t localDbtBrowseWidget200123::bufferSize() const
{
    return dataSource ? dataSource->dataBufer->size() : 0;
}

// With mRec1 100, one header row and the cursor on row 3 the result is 102. It is not checked
// against the buffer and can lie beyond the last record, so callers compare or clamp it.
long long localDbtBrowseWidget200123::mCurRec() const
{
    if (currentRow < headerRows) return mRec1;
    return static_cast<long long>(mRec1) + currentRow - headerRows;
}

localDbtBrowseWidget200123::column_t* localDbtBrowseWidget200123::columnAt(long long position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= columns->size()) return nullptr;
    // A column rebuilt from a layout may be a plain grid record without an expression or index.
    // The dynamic cast turns it into null, where a static cast would read members that are not
    // there.
    return dynamic_cast<column_t*>((*columns)[static_cast<std::size_t>(position)]);
}

std::vector<std::u16string> localDbtBrowseWidget200123::rowKeyGet(long long row) const
{
    // Negative rows are accepted on purpose and give an empty key; currentKeyGet depends on it.
    if (!dataSource || row < 0 || static_cast<std::size_t>(row) >= bufferSize()) return {};
    return dataSource->rowAsStdWStringsGet(static_cast<unsigned>(row));
}

std::vector<std::u16string> localDbtBrowseWidget200123::currentKeyGet() const
{
    const long long size = static_cast<long long>(bufferSize());
    // A cursor below the data is pulled back to the last record. On an empty buffer the minimum is
    // -1, which yields an empty key, and bufferFillAroundKey reads that as the start of the table.
    return rowKeyGet(std::min(mCurRec(), size - 1));
}

std::u16string localDbtBrowseWidget200123::fromMainGet() const
{
    if (!dataSource || dataSource->aliases.empty()) return std::u16string();
    const localDbDataSource200123::alias_t& main = dataSource->aliases[0];
    // A named object rather than a temporary, so that it lives until both sqlName calls below are
    // done.
    const localDbDialectScope quoting(dataSource->dbName);
    return (localDb::sqlName(main.dbtName) + QStringLiteral(" ") +
            (main.aliasName.empty() ? QString() : localDb::sqlName(main.aliasName)))
        .toStdU16String();
}

// Empty for the fixed column, beyond the columns and beyond the buffer; " illegal column!"
// for an expression the source lacks and for a column F12 rebuilt.
QString localDbtBrowseWidget200123::text(unsigned row, unsigned column)
{
    if (column < fixedColumns || !dataSource) return QString();
    // The list position leaves out the fixed columns and adds the horizontal scroll: with one
    // fixed column and leftColumn 2, grid column 3 is position 4. findFast uses the same sum for
    // the column under the cursor.
    const long long position = static_cast<long long>(column) + leftColumn - fixedColumns;
    if (static_cast<std::size_t>(position) >= columns->size()) return QString();
    // With mRec1 10 and one header row, grid row 3 shows buffer record 12.
    const long long record = static_cast<long long>(mRec1) + row - headerRows;
    if (record < 0 || static_cast<std::size_t>(record) >= bufferSize()) return QString();
    const column_t* own = columnAt(position);
    if (own == nullptr || own->dataBuferColumn < 0) return QStringLiteral(" illegal column!");
    return dataSource->cellGet(static_cast<unsigned>(record), static_cast<unsigned>(own->dataBuferColumn));
}

localValueList* localDbtBrowseWidget200123::layoutAsValueListGet()
{
    localValueList* layout = localVclGrid200123::layoutAsValueListGet();
    localValueDescription* found = layout->valueGetByKey(u"grid:columns");
    localValueList* list = found != nullptr ? found->valueListGet() : nullptr;
    // Layout entries are numbered from 1 and list positions from 0, hence the k - 1. The loop
    // stops at the shorter of the two lists.
    for (std::size_t k = 1; dataSource && list != nullptr && k <= list->size() && k <= columns->size(); ++k) {
        const column_t* own = columnAt(static_cast<long long>(k) - 1);
        localValueDescription* entry = list->valueGetByKey(localString::doubleToStdWString(static_cast<double>(k)));
        // A column skipped here gets no "field" entry, so if the layout is rebuilt from this text
        // the column stays a plain record.
        if (own == nullptr || entry == nullptr || entry->valueListGet() == nullptr || own->dataBuferColumn < 0 ||
            static_cast<std::size_t>(own->dataBuferColumn) >= dataSource->sqlExpressions.size())
            continue;
        entry->valueListGet()->valueAdd(
            dataSource->sqlExpressions[static_cast<std::size_t>(own->dataBuferColumn)].sqlExpression, u"field");
    }
    return layout;
}

void localDbtBrowseWidget200123::layoutReconfigureByJson(const std::u16string& json)
{
    // Settled once, before the grid changes its columns, because the same text is parsed a second
    // time below to find the "field" entries.
    const std::u16string text = json.empty() ? layoutAsJsonText() : json;
    // Has to be collected before the base call, which can replace the records that hold the index
    // names. When two columns show the same expression, emplace keeps the index name of the first.
    std::map<std::u16string, std::u16string> idxNameOfField; // the index each expression's column had
    for (std::size_t p = 0; dataSource && p < columns->size(); ++p)
        if (const column_t* own = columnAt(static_cast<long long>(p)))
            if (own->dataBuferColumn >= 0 &&
                static_cast<std::size_t>(own->dataBuferColumn) < dataSource->sqlExpressions.size())
                idxNameOfField.emplace(
                    dataSource->sqlExpressions[static_cast<std::size_t>(own->dataBuferColumn)].sqlExpression,
                    own->idxName);
    localVclGrid200123::layoutReconfigureByJson(text);
    localValueDescription* tree = nullptr;
    if (!dataSource || !layoutParse(text, tree, "layoutReconfigureByJson")) return;
    localValueList* layout = tree->valueListGet();
    std::vector<column_t*> rebound;
    for (std::size_t k = 1; layout != nullptr && k <= columns->size(); ++k) {
        const localValueDescription* field =
            layout->valueGetByKey(u"grid:columns:" + localString::doubleToStdWString(static_cast<double>(k)) + u":field");
        localVclGrid200123::column_t* plain = (*columns)[k - 1];
        // Skips columns whose layout names no expression and records that are still the widget's
        // own.
        if (field == nullptr || columnAt(static_cast<long long>(k) - 1) != nullptr) continue;
        const std::u16string expression = field->toString();
        for (std::size_t i = 0; i < dataSource->sqlExpressions.size(); ++i) {
            if (dataSource->sqlExpressions[i].sqlExpression != expression) continue;
            auto* own = new column_t;
            // Copies the grid's part of the record, including the headButton pointer. Until it is
            // cleared in plain, both records refer to the same button.
            static_cast<localVclGrid200123::column_t&>(*own) = *plain;
            own->dataBuferColumn = static_cast<int>(i);
            const auto idxName = idxNameOfField.find(expression);
            if (idxName != idxNameOfField.end()) own->idxName = idxName->second;
            // The same rule as in columnsAttach, first index with exactly that name; it is
            // repeated here because the new record takes an existing place in the list instead of
            // being attached.
            for (const auto& idx : dataSource->idxList)
                if (own->idx == nullptr && !own->idxName.empty() && idx->idxName == own->idxName) own->idx = idx.get();
            plain->headButton = nullptr; // the button goes over with the record
            delete plain;
            (*columns)[k - 1] = own;
            // Needed as well as quick: plain has been deleted, and a second match of the same
            // expression would copy from it again.
            break;
        }
    }
    // Gives up the parsed tree; layout and the field pointers lead into it and must not be used
    // after this.
    tree->linkCounterDec();
}

void localDbtBrowseWidget200123::cellEdit(unsigned row, unsigned column)
{
    localVCL::qStringCout(QStringLiteral("cellEdit(%1, %2) from").arg(row).arg(column) +
                          localDbMessage::traceSuffix("cellEdit", __LINE__));
    localVclGrid200123::cellEdit(row, column);
}

std::u16string localDbtBrowseWidget200123::idxNameOfColumn(unsigned position)
{
    // sortKey passes positions 0 to 9 whatever the number of columns, and takes an empty name as
    // no change of order.
    const column_t* column = columnAt(position);
    return column != nullptr ? column->idxName : std::u16string();
}

void localDbtBrowseWidget200123::resizeEvent(QResizeEvent* event)
{
    // Comes before the base handler so that it already works with the cap for the current buffer
    // limit.
    rowsCapSet();
    localVclGrid200123::resizeEvent(event);
}
