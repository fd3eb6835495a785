// The value-table grid: rows of a script table loaded into script variables, computed
// columns, the binding to the table a layout names, and the right-button layout editor.
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

#include <QMouseEvent>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "values/localValueList.h"

namespace {

const char* const component = "localVCL";

} // namespace

localVclTestWidgetValueTable200617::localVclTestWidgetValueTable200617(localContextUTF8* context)
    : localVclGrid200123(nullptr), dataSource(&ownTable), scriptContext(context)
{
    ownTable.columnAdd(u"column");
    ownTable.rowNew(0);
    if (scriptContext == nullptr) scriptContext = contextOwned = new localContextUTF8(nullptr);
    contextLive(); // from now on the grid notices when the given context ends
}

localVclTestWidgetValueTable200617::~localVclTestWidgetValueTable200617()
{
    dataSource = &ownTable;
    dataSourceHeld.setVal(0.0); // the bound table goes when nothing else holds it
    delete contextOwned;
}

localContextUTF8* localVclTestWidgetValueTable200617::contextLive()
{
    if (scriptContext == contextOwned) return scriptContext;
    if (scriptContext != contextHandleFor) { // set by the builder, or changed since
        contextHandleFor = scriptContext;
        contextHandle = scriptContext->objectHandleGet();
    } else if (localContextUTF8::contextFromObject(contextHandle) != scriptContext) {
        delete contextOwned; // the context ended: one of the grid's own takes its place
        contextOwned = new localContextUTF8(nullptr);
        scriptContext = contextOwned;
        contextHandleFor = nullptr;
    }
    return scriptContext;
}

void localVclTestWidgetValueTable200617::dataSourceBind(const localValueDescription& tableValue)
{
    dataSourceHeld.setVal(&tableValue);
    dataSource = static_cast<localValueTable*>(dataSourceHeld.object);
}

void localVclTestWidgetValueTable200617::dataSourceRead(std::uint64_t row)
{
    if (row == dataSousceId) return;
    dataSousceId = row;
    localContextUTF8* context = contextLive();
    const bool valid = row != 0 && row <= dataSource->rowsCount();
    for (std::size_t i = 0; i < dataSource->columnsCount(); ++i) {
        const std::u16string name = dataSource->columns[i].name;
        if (name.empty()) continue;
        localValueDescription* cell =
            valid && i < dataSource->rows[row - 1].size() ? &dataSource->rows[row - 1][i] : nullptr;
        if (cell != nullptr)
            context->varSetValue(name, cell);
        else
            context->varSetValueWStr(name, u"");
    }
    for (std::size_t k = 0; k < columns->size(); ++k) {
        const std::u16string id = (*columns)[k]->id;
        const std::u16string formula = (*columns)[k]->formula;
        if (id.empty() || dataSource->getColumnParameters(id) != 0) continue;
        QString shown;
        if (valid && !formula.empty()) expressionText(formula + u";", context, shown);
        context->varSetValueWStr(id, shown.toStdU16String());
    }
}

void localVclTestWidgetValueTable200617::currentCellSet(unsigned row, unsigned column)
{
    localVclGrid200123::currentCellSet(row, column);
    dataSourceRead(static_cast<std::uint64_t>(topRow) + row);
    emit dataSousceIdChanged();
}

void localVclTestWidgetValueTable200617::paintEvent(QPaintEvent* event)
{
    localVclGrid200123::paintEvent(event);
    localEngineToken::tryHolder engine; // the row is read into script variables: not while a debugged program runs
    if (engine.taken) dataSourceRead(static_cast<std::uint64_t>(topRow) + currentRow);
}

void localVclTestWidgetValueTable200617::rowScrollDown()
{
    if (static_cast<std::uint64_t>(topRow) + currentRow >= dataSource->rowsCount()) return;
    ++topRow;
    currentCellSet(currentRow, currentColumn);
    repaint();
}

// The right button edits the layout; the left one only reports the loaded row.
void localVclTestWidgetValueTable200617::mousePressEvent(QMouseEvent* event)
{
    localEngineToken::tryHolder engine; // presses are ignored while a debugged program runs
    if (!engine.taken) return;
    if (event->buttons() & Qt::RightButton) {
        layoutEditSequence();
    } else if (event->buttons() & Qt::LeftButton) {
        std::cout << "this->dataSousceId=[ " << static_cast<std::int64_t>(dataSousceId) << "] "
                  << localStd::tracePos("mousePressEvent", component, __LINE__) << std::endl;
    }
}

localValueList* localVclTestWidgetValueTable200617::layoutAsValueListGet()
{
    std::cout << "  " << localStd::tracePos("layoutAsValueListGet", component, __LINE__) << std::endl;
    localValueList* layout = localVclGrid200123::layoutAsValueListGet();
    localValueDescription name;
    name.setValString(dataSourceVarName);
    layout->valueSetByKey(&name, u"grid:dataSource:varName");
    return layout;
}

// "grid:dataSource:varName" names the variable of the table: a table there is bound; any
// other value is replaced by a new table (column КОЛОНКА1, one row of 0) that is bound.
// An empty name binds the grid's own table.
void localVclTestWidgetValueTable200617::layoutBind(localValueList* tree)
{
    const localValueDescription* found = tree->valueGetByKey(u"grid:dataSource:varName");
    if (found == nullptr) return;
    dataSourceVarName = found->wStr;
    if (dataSourceVarName.empty()) {
        dataSourceHeld.setVal(0.0);
        dataSource = &ownTable;
        return;
    }
    localContextUTF8* context = contextLive();
    localVariableDescription* variable = context->varGetPointerOrNULL(dataSourceVarName);
    if (variable != nullptr && variable->value->isValueTable()) {
        std::cout << " varOk!!! [" << u8(dataSourceVarName) << "] "
                  << localStd::tracePos("layoutReconfigureByJson", component, __LINE__) << std::endl;
        dataSourceBind(*variable->value);
        return;
    }
    localValueTable* table = new localValueTable;
    localValueDescription made;
    made.setVal(table, localValueTable::getClassDeclaration());
    table->columnAdd(u"Колонка1");
    table->rowNew(0);
    context->varSetValue(dataSourceVarName, &made);
    dataSourceBind(made);
}

void localVclTestWidgetValueTable200617::columnsFromDataSource()
{
    for (std::size_t k = 1; k <= dataSource->columnsCount(); ++k) {
        std::u16string caption = dataSource->columns[k - 1].name;
        if (caption.empty()) caption = u"_____column_" + localString::doubleToStdWString(static_cast<double>(k));
        columnAdd(QString::fromStdU16String(caption), 100, 1);
        columns->back()->id = caption;
    }
}

// The columns rebuilt, the table bound, columns made from the table when the layout has
// none; the data variables emptied and the next paint loads the current row.
void localVclTestWidgetValueTable200617::layoutReconfigureByJson(const std::u16string& json)
{
    if (dataSource == nullptr) dataSource = &ownTable;
    const std::u16string text = json.empty() ? layoutAsJsonText() : json;
    localValueDescription* tree = nullptr;
    if (!layoutParse(text, tree, "layoutReconfigureByJson")) return; // columns and binding stay
    layoutApply(tree->valueListGet());
    layoutBind(tree->valueListGet());
    tree->linkCounterDec();
    if (columns->empty()) {
        if (dataSource->columnsCount() == 0) {
            dataSousceId = 0;
            headButtonsPlace();
            repaint();
            return;
        }
        columnsFromDataSource();
    }
    localContextUTF8* context = contextLive();
    for (const localValueTable::columnType& column : dataSource->columns)
        if (!column.name.empty()) context->varSetValueWStr(column.name, u"");
    for (const column_t* column : *columns)
        if (!column->id.empty() && context->varGetPointerOrNULL(column->id) == nullptr)
            context->varSetValueWStr(column->id, u"");
    dataSousceId = 0;
    headButtonsPlace();
    repaint();
}

// Slot 0 numbers the data rows; a column shows its id's variable, or its formula's value
// without id, for its row, the current row's variables restored afterwards.
QString localVclTestWidgetValueTable200617::text(unsigned row, unsigned slot)
{
    const std::uint64_t d = static_cast<std::uint64_t>(topRow) + row;
    if (slot == 0) return QString::number(d);
    const column_t* column = columnOfSlot(slot);
    if (column == nullptr)
        return QStringLiteral(" %1-%2").arg(10ull * (static_cast<qulonglong>(slot) + leftColumn)).arg(d);
    const std::u16string id = column->id, formula = column->formula;
    const std::uint64_t kept = dataSousceId;
    dataSourceRead(d);
    QString shown;
    if (id.empty()) {
        if (!formula.empty() && !expressionText(formula + u";", contextLive(), shown)) return shown;
    } else {
        const localVariableDescription* variable = contextLive()->varGetPointerOrNULL(id);
        shown = variable != nullptr ? QString::fromStdU16String(variable->value->toString())
                                    : QStringLiteral("unknown var!");
    }
    if (dataSousceId != kept) dataSourceRead(kept);
    return shown;
}
