// The reference browse grid: construction (pictures, alternative index, sort order, the
// isfolder and parentid expressions, index pairs of the columns), the parent rows, the row
// pictures and cell texts, and the three test windows.
#include "dbWidgets/localRefBrowseWidget200123.h"

#include <QDateTime>

#include "database/localDbMessages.h"
#include "widgets/localVCL.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

// The main table's alias and table name: those of the first alias record.
const localDbDataSource200123::alias_t* mainAlias(const localDbDataSource200123* source)
{
    return source != nullptr && !source->aliases.empty() ? &source->aliases[0] : nullptr;
}

localDbDataSource200123::idx_t* idxByName(localDbDataSource200123& source, const std::u16string& name)
{
    for (const auto& idx : source.idxList)
        if (idx->idxName == name) return idx.get();
    return nullptr;
}

} // namespace

localRefBrowseWidget200123::localRefBrowseWidget200123(std::unique_ptr<localDbDataSource200123> source,
                                                       std::vector<column_t*>& columns, bool selectMode_)
    : localDbtBrowseWidget200123(std::move(source), columns, selectMode_)
{
    picturesLoad();
    expressionColumnsFind(); // absent until found, also without a row source
    if (!dataSource || !dataSource->indexed()) return;
    alternativeIdxFind();
    idxChange(mainAlias(dataSource.get())->dbtName + u"_DESCR");
    startKey(); // from the first row, the cursor on the first data row
    columnIdxPairsCheck();
}

localRefBrowseWidget200123::~localRefBrowseWidget200123() = default;

// Each picture from a fresh read of the strip; a missing strip leaves them null.
void localRefBrowseWidget200123::picturesLoad()
{
    const QString strip = QStringLiteral(":/icons/IMAGECOL.png");
    pixmapFolder = QPixmap(strip).copy(0, 464, 16, 16);
    pixmapFolderOpen = QPixmap(strip).copy(16, 464, 16, 16);
    pixmapElement = QPixmap(strip).copy(32, 464, 16, 16);
}

void localRefBrowseWidget200123::alternativeIdxFind()
{
    idxAlternative = idxByName(*dataSource, mainAlias(dataSource.get())->dbtName + u"_PDESCR");
    if (idxAlternative == nullptr) return;
    localDbMessage::linePrint(
        QStringLiteral("Устанавлен альтернативный индекс для сортировки по умолчанию  [") +
        qs(idxAlternative->idxName) + QStringLiteral("] ") + now() +
        localDbMessage::traceSuffix("localRefBrowseWidget200123", __LINE__));
}

// The last expression reading "alias.isfolder" and "alias.parentid" wins.
void localRefBrowseWidget200123::expressionColumnsFind()
{
    const auto* main = mainAlias(dataSource.get());
    const std::size_t count = dataSource ? dataSource->sqlExpressions.size() : 0;
    isFolderColumn = static_cast<unsigned>(count);
    parentIdColumn = static_cast<unsigned>(count);
    for (std::size_t i = 0; main != nullptr && i < count; ++i) {
        const std::u16string& e = dataSource->sqlExpressions[i].sqlExpression;
        if (e == main->aliasName + u".isfolder") isFolderColumn = static_cast<unsigned>(i);
        if (e == main->aliasName + u".parentid") parentIdColumn = static_cast<unsigned>(i);
    }
}

// A column keeps its index and its alternative index both or neither; a plain record has
// no alternative index.
void localRefBrowseWidget200123::columnIdxPairsCheck()
{
    for (std::size_t i = 0; i < columns->size(); ++i) {
        column_t* column = columnAt(static_cast<long long>(i));
        if (column == nullptr) continue;
        auto* paired = dynamic_cast<columnWithIdx_t*>(column);
        if (paired != nullptr) paired->idxAlternative = idxByName(*dataSource, paired->idxAlternativeName);
        const bool alternative = paired != nullptr && paired->idxAlternative != nullptr;
        if ((column->idx != nullptr) == alternative) continue;
        localDbMessage::linePrint(QStringLiteral("Непарные индексы для колонки ") + QString::number(i) +
                                  QStringLiteral(" Очищены!!!") + now() +
                                  localDbMessage::traceSuffix("localRefBrowseWidget200123", __LINE__));
        column->idxName.clear();
        column->idx = nullptr;
        if (paired != nullptr) {
            paired->idxAlternativeName.clear();
            paired->idxAlternative = nullptr;
        }
    }
}

bool localRefBrowseWidget200123::folderMode() const
{
    if (!dataSource || dataSource->idxCurrent == nullptr || dataSource->keyValuesFixed.size() != 1) return false;
    const auto& fields = dataSource->idxCurrent->keyFields;
    return fields.size() >= 2 && fields[0]->name == u"parentid" && fields[1]->name == u"isfolder";
}

unsigned localRefBrowseWidget200123::keyCount() const
{
    return dataSource && dataSource->idxCurrent ? static_cast<unsigned>(dataSource->idxCurrent->keyFields.size()) : 0;
}

// Text that does not read as 1 is an element.
bool localRefBrowseWidget200123::isFolderRow(const row_t& row) const
{
    const std::size_t at = static_cast<std::size_t>(keyCount()) + isFolderColumn;
    return at < row.size() && row[at].toInt() == 1;
}

void localRefBrowseWidget200123::parentPush(unsigned viewRow)
{
    const long long record = static_cast<long long>(mRec1) + viewRow - headerRows;
    if (record < 0 || static_cast<std::size_t>(record) >= bufferSize()) return;
    parentStack.push_back((*dataSource->dataBufer)[static_cast<std::size_t>(record)]);
    ++headerRows;
}

void localRefBrowseWidget200123::parentPop()
{
    if (parentStack.empty()) return;
    parentStack.pop_back();
    --headerRows;
}

// Parent rows the open folder, data rows a folder or an element, rows past the buffer none.
QPixmap* localRefBrowseWidget200123::cellPixmap(unsigned row, unsigned column)
{
    if (row > 0 && row < headerRows) return &pixmapFolderOpen;
    const long long record = static_cast<long long>(mRec1) + row - headerRows;
    if (row == 0 || record < 0 || static_cast<std::size_t>(record) >= bufferSize())
        return localDbtBrowseWidget200123::cellPixmap(row, column);
    if (isFolderColumn >= dataSource->sqlExpressions.size()) return &pixmapElement;
    return isFolderRow((*dataSource->dataBufer)[static_cast<std::size_t>(record)]) ? &pixmapFolder : &pixmapElement;
}

// A parent row's cells come from its stored row; every other cell is the keyed grid's.
QString localRefBrowseWidget200123::text(unsigned row, unsigned column)
{
    if (row == 0 || row >= headerRows || column < fixedColumns)
        return localDbtBrowseWidget200123::text(row, column);
    const long long stackRow = static_cast<long long>(row) - headerRows + static_cast<long long>(parentStack.size());
    const long long position = static_cast<long long>(column) + leftColumn - fixedColumns;
    if (stackRow < 0 || static_cast<std::size_t>(position) >= columns->size()) return QString();
    const column_t* own = columnAt(position);
    if (own == nullptr || own->dataBuferColumn < 0) return QStringLiteral(" illegal column!");
    const row_t& cells = parentStack[static_cast<std::size_t>(stackRow)];
    const std::size_t at = static_cast<std::size_t>(keyCount()) + static_cast<std::size_t>(own->dataBuferColumn);
    return at < cells.size() ? cells[at] : QString();
}
