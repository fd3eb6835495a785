// The reference browse grid's keys: Ctrl+H switches between folder and flat mode, Ctrl+Down
// enters the folder under the cursor, Ctrl+Up leaves the folder shown; the rest is the
// keyed grid's.
#include <QDateTime>
#include <QKeyEvent>
#include <set>

#include "database/localDbMessages.h"
#include "dbWidgets/localRefBrowseWidget200123.h"

namespace {

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

void trace(const QString& text, int line)
{
    localDbMessage::linePrint(text + localDbMessage::traceSuffix("setHierarchical", line));
}

} // namespace

void localRefBrowseWidget200123::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (dataSource && control) {
        switch (event->key()) {
        case Qt::Key_H: return setHierarchical(!folderMode());
        case Qt::Key_Down:
            if (folderMode() && isFolderColumn < dataSource->sqlExpressions.size() && folderEnter()) return;
            break;
        case Qt::Key_Up:
            if (folderMode() && !parentStack.empty()) return folderLeave();
            break;
        default: break;
        }
    }
    localDbtBrowseWidget200123::keyPressEvent(event);
}

// The switch needs an index to change to and a record to start from; without them it
// writes its trace line only.
void localRefBrowseWidget200123::setHierarchical(bool hierarchical)
{
    if (!dataSource || idxAlternative == nullptr || bufferSize() == 0) {
        trace(QStringLiteral("no alternative index or no record: the mode stays ") + now(), __LINE__);
        return;
    }
    localDbDataSource200123::idx_t* before = dataSource->idxCurrent;
    idxChange(idxAlternative->idxName);
    idxAlternative = before;
    trace(QStringLiteral("N2EW idxName= ") + QString::fromStdU16String(dataSource->idxCurrent->idxName) +
              QStringLiteral(" ") + now(),
          __LINE__);
    const long long record = std::min<long long>(mCurRec(), static_cast<long long>(bufferSize()) - 1);
    const std::vector<std::u16string> key = rowKeyGet(record);
    if (!hierarchical) {
        trace(QStringLiteral("------------------------------------------------- It was Hierarchical regim!  ") + now(),
              __LINE__);
        dataSource->keyValuesFixed.clear();
        headerRows = 1;
    } else {
        trace(QStringLiteral("It was NOT Hierarchical regim!  ") + now(), __LINE__);
        const long long parentId = dataSource->cellGet(static_cast<unsigned>(record), parentIdColumn).toLongLong();
        trace(QStringLiteral("will be  parentId=") + QString::number(parentId) + QStringLiteral(" ") + now(),
              __LINE__);
        parentsCollect(parentId);
        dataSource->keyValuesFixed = {QString::number(parentId).toStdU16String()};
    }
    refillAroundKey(key);
}

// The parent rows from the outermost folder to the direct parent. A chain that comes back
// to an id, or names a row that is missing, stops there with a trace line.
void localRefBrowseWidget200123::parentsCollect(long long parentId)
{
    parentStack.clear();
    headerRows = 1;
    std::set<long long> seen;
    for (long long id = parentId; id > 0;) {
        if (!seen.insert(id).second) {
            trace(QStringLiteral("parentid chain comes back to id=") + QString::number(id) + QStringLiteral(" ") + now(),
                  __LINE__);
            return;
        }
        const row_t row = dataSource->getTmpRowById(id);
        if (row.empty()) {
            trace(QStringLiteral("no row with parent id=") + QString::number(id) + QStringLiteral(" ") + now(), __LINE__);
            return;
        }
        parentStack.insert(parentStack.begin(), row);
        ++headerRows;
        const std::size_t at = static_cast<std::size_t>(keyCount()) + parentIdColumn;
        id = at < row.size() ? row[at].toLongLong() : 0;
    }
}

// The keyed grid's refill around a key, with the switch's trace lines.
void localRefBrowseWidget200123::refillAroundKey(const std::vector<std::u16string>& keyValues)
{
    const std::vector<std::u16string> start =
        dataSource->rowsGetRelativelyByKey(keyValues, -static_cast<int>(dataSource->dataBuferLimit / 2), false);
    for (std::size_t i = 0; i < start.size(); ++i)
        trace(QStringLiteral("newStartBuferKey[") + QString::number(i) + QStringLiteral("] = [") +
                  QString::fromStdU16String(start[i]) + QStringLiteral("] ") + now(),
              __LINE__);
    dataSource->fillFromKeyVal(start);
    if (bufferSize() > 0) keyLocate(keyValues);
    trace(QStringLiteral("this->dataBuffer->size()=") + QString::number(bufferSize()) + QStringLiteral(" ") + now(),
          __LINE__);
    trace(QStringLiteral("befor REPAINT()") + now(), __LINE__);
    repaint();
    trace(QStringLiteral("after REPAINT()") + now(), __LINE__);
}

// Needs a folder record under the cursor and an "alias.id" expression; false hands an
// element to the keyed grid, a missing record or id expression only writes a trace line.
bool localRefBrowseWidget200123::folderEnter()
{
    const long long record = mCurRec();
    if (currentRow < headerRows || record >= static_cast<long long>(bufferSize())) {
        trace(QStringLiteral("no record under the cursor ") + now(), __LINE__);
        return true;
    }
    if (!isFolderRow((*dataSource->dataBufer)[static_cast<std::size_t>(record)])) return false;
    const std::u16string idExpression = dataSource->aliases[0].aliasName + u".id";
    std::size_t idColumn = 0;
    while (idColumn < dataSource->sqlExpressions.size() &&
           dataSource->sqlExpressions[idColumn].sqlExpression != idExpression)
        ++idColumn;
    if (idColumn == dataSource->sqlExpressions.size()) {
        trace(QStringLiteral("no id expression ") + now(), __LINE__);
        return true;
    }
    parentPush(currentRow);
    const std::u16string id =
        dataSource->cellGet(static_cast<unsigned>(record), static_cast<unsigned>(idColumn)).toStdU16String();
    dataSource->keyValuesFixed = {id};
    dataSource->fillFromKeyVal({id});
    mRec1 = 0;
    if (static_cast<long long>(headerRows) < rowsInView()) currentCellSet(headerRows, currentColumn);
    while (currentRow > 0 && static_cast<std::size_t>(currentRow) > headerRows + bufferSize())
        currentCellSet(currentRow - 1, currentColumn);
    repaint();
    return true;
}

// The fixed value becomes the shown folder's parentid, the first key value of its row.
void localRefBrowseWidget200123::folderLeave()
{
    const row_t& folder = parentStack.back();
    const std::u16string parentId = folder.empty() ? std::u16string(u"0") : folder[0].toStdU16String();
    dataSource->keyValuesFixed = {parentId};
    dataSource->fillFromKeyVal({parentId});
    mRec1 = 0;
    parentPop();
    if (currentRow > 0 && static_cast<long long>(currentRow) - 1 < rowsInView())
        currentCellSet(currentRow - 1, currentColumn);
    while (currentRow > headerRows && static_cast<std::size_t>(currentRow) >= headerRows + bufferSize())
        currentCellSet(currentRow - 1, currentColumn);
    repaint();
}
