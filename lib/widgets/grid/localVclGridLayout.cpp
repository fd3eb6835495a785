// Grid layouts: the columns as a value-list tree {grid:{columns:[...]}} and as plain JSON
// text, rebuilding the columns from either, and the modal "Grid Layout" text editor.
#include "widgets/grid/localVclGrid200123.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localValueList.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVCL.h"

namespace {

const char* const component = "localVCL";
constexpr int widthMissing = 100;
constexpr double widthLargest = 1000000; // wider columns are clamped, far below int's range

// The editor of the layout dialog: the code editor, without parent.
QPlainTextEdit* layoutEditorCreate() { return new localVclWidgetEditor(); }

// Parses only to learn the outcome and drops the tree. Unlike layoutParse it does not require the
// root to be a list, so a text accepted here can still be refused when the layout is applied.
bool jsonParses(const std::u16string& text, localReturnStateType& state)
{
    unsigned position = 0;
    localValueDescription* tree = nullptr;
    state = localReturnStateOk;
    const bool ok = localInterpretatorUTF8::scanStringParseJson(state, text, position, tree);
    if (tree != nullptr) tree->linkCounterDec();
    return ok;
}

void stateLineWrite(localReturnStateType state, const char* func, int line)
{
    std::cout << u8(localString::returnStateAsString(state)) << localStd::tracePos(func, component, line) << std::endl;
}

// A layout width: truncated toward zero, kept within 0..widthLargest.
int widthFrom(const localValueDescription* value)
{
    if (value == nullptr) return widthMissing;
    const double d = value->toNum();
    // NaN needs its own test because it compares false with 0, and casting it to int is undefined.
    // A button dragged to 1 pixel is described as width -3 and comes back as 0.
    if (std::isnan(d) || d <= 0) return 0;
    // Clamped before the cast, so a huge number cannot overflow int: 70.9 gives 70, 5e9 gives
    // 1000000.
    return static_cast<int>(std::trunc(std::min(d, widthLargest)));
}

} // namespace

// The keys must match those columnsFromValueList reads, or a field is lost when a layout is saved
// and rebuilt. The width is without padding, which columnAttach adds again.
localValueList* localVclGrid200123::columnDescribe(column_t* column)
{
    localValueList* list = new localValueList;
    list->valueAdd(column->id, u"id");
    list->valueAdd(column->caption.toStdU16String(), u"caption");
    list->valueAdd(column->formula, u"formula");
    list->valueAdd(column->description.toStdU16String(), u"description");
    list->valueAdd(static_cast<double>(column->width), u"width");
    list->valueAdd(static_cast<double>(column->flags), u"flags");
    return list;
}

localValueList* localVclGrid200123::columnsDescribe()
{
    localValueList* list = new localValueList;
    // Elements get no key of their own; columnsFromValueList finds them by position, so list order
    // is column order.
    for (column_t* column : *columns) list->valueAdd(columnDescribe(column), u"");
    return list;
}

localValueList* localVclGrid200123::layoutAsValueListGet()
{
    localValueList* grid = new localValueList;
    grid->valueAdd(columnsDescribe(), u"columns");
    localValueList* layout = new localValueList;
    layout->valueAdd(grid, u"grid");
    return layout;
}

std::u16string localVclGrid200123::layoutAsJsonText()
{
    // A virtual call, so a derived grid that overrides it changes the JSON text as well. Deleting
    // the outermost list is the only cleanup done here.
    localValueList* layout = layoutAsValueListGet();
    unsigned level = 0;
    const std::u16string text = layout->toJsonSimple(level);
    delete layout;
    return text;
}

// On success the caller holds one reference in holder and must drop it with linkCounterDec, as
// layoutReconfigureByJson does; on failure holder is null. Pass holder in as null, since the
// failure path releases whatever it finds there.
bool localVclGrid200123::layoutParse(const std::u16string& json, localValueDescription*& holder, const char* caller)
{
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    if (localInterpretatorUTF8::scanStringParseJson(state, json, position, holder)) {
        if (holder->valueListGet() != nullptr) return true;
        state = localReturnStateJsonParse; // a layout is an object, never a lone value
    }
    stateLineWrite(state, caller, __LINE__);
    if (holder != nullptr) holder->linkCounterDec();
    holder = nullptr;
    return false;
}

void localVclGrid200123::layoutApply(localValueList* tree)
{
    // Cleared before the lookup, so a text that parses but has no grid:columns list, such as
    // {"grid":{}}, leaves the grid without columns, while one that does not parse keeps them.
    columnsClear();
    const localValueDescription* found = tree != nullptr ? tree->valueGetByKey(u"grid:columns") : nullptr;
    if (localValueList* list = found != nullptr ? found->valueListGet() : nullptr) columnsFromValueList(list);
}

void localVclGrid200123::layoutReconfigureByJson(const std::u16string& json)
{
    // With an empty json the current columns are written to text, destroyed and created again from
    // it. The text is therefore complete before layoutApply clears anything.
    const std::u16string text = json.empty() ? layoutAsJsonText() : json;
    localValueDescription* tree = nullptr;
    if (!layoutParse(text, tree, "layoutReconfigureByJson")) return; // the columns stay
    layoutApply(tree->valueListGet());
    // Dropped only after layoutApply, which reads its strings and numbers straight from this tree.
    tree->linkCounterDec();
}

// Element k of the list: width (100 when missing), caption (k when missing), id,
// formula, description and flags (0 read as 1).
void localVclGrid200123::columnsFromValueList(localValueList* list)
{
    const std::size_t n = list->size();
    if (n == 0) return;
    columnsClear();
    for (std::size_t k = 1; k <= n; ++k) {
        // Position and field name form the lookup path: the second element is read through
        // "2:caption", "2:width" and so on.
        const std::u16string K = localString::doubleToStdWString(static_cast<double>(k));
        const localValueDescription* caption = list->valueGetByKey(K + u":caption");
        columnAdd(QString::fromStdU16String(caption != nullptr ? caption->wStr : K),
                  widthFrom(list->valueGetByKey(K + u":width")), 0);
        // columnAdd has just appended the record, so back() is the column of element k. Its flags
        // are already 1, which stays when the key is missing.
        column_t* column = columns->back();
        if (const localValueDescription* v = list->valueGetByKey(K + u":id")) column->id = v->toString();
        if (const localValueDescription* v = list->valueGetByKey(K + u":formula")) column->formula = v->toString();
        if (const localValueDescription* v = list->valueGetByKey(K + u":description"))
            column->description = QString::fromStdU16String(v->toString());
        if (const localValueDescription* v = list->valueGetByKey(K + u":flags")) {
            const double flags = v->toNum();
            // The range is tested before the cast, since casting NaN or a number beyond int is
            // undefined. 132 is kept; 0.5 and 70000 both become 1.
            column->flags = std::isfinite(flags) && flags >= 1 && flags <= 0xffff ? static_cast<int>(flags) : 1;
        }
    }
}

// The text in a code editor inside the dialog "Раскладка таблицы", run through the seam until the
// trimmed text is empty or parses; "Error!" with the parser's state between the runs.
bool localVclGrid200123::layoutEditDialog(std::u16string& text)
{
    QDialog dialog;
    QPlainTextEdit* editor = layoutEditorCreate();
    editor->setPlainText(QString::fromStdU16String(text));
    editor->setReadOnly(false);
    QHBoxLayout* box = new QHBoxLayout(&dialog);
    // The layout makes the editor a child of the dialog, so it is destroyed with the dialog on the
    // stack and needs no delete.
    box->addWidget(editor);
    dialog.setWindowTitle(QStringLiteral("Раскладка таблицы")); // shown translated by the seam
    dialog.setGeometry(window()->geometry());
    for (;;) {
        // The request is new in each round, but dialog and editor are the same, so a text that
        // failed to parse is still there to be corrected.
        localDialogRequest request;
        request.kind = localDialogRequest::kindExec;
        request.title = u16(QT_TRANSLATE_NOOP("localDialogSeam", "Раскладка таблицы"));
        request.dialog = &dialog;
        if (!localDialogSeam::ask(request).shown) return true; // nobody to edit it: unchanged
        const std::u16string edited = localString::trimL(localString::trimR(editor->toPlainText().toStdU16String()));
        if (edited.empty()) return true;
        localReturnStateType state = localReturnStateOk;
        if (jsonParses(edited, state)) {
            text = edited;
            return true;
        }
        localVCL::messageBoxTimed(localString::returnStateAsString(state), u"Error!", 0);
    }
}

// Checks the syntax only and leaves the columns alone; a failure is printed with its state, not
// shown in a message box.
bool localVclGrid200123::layoutAsJsonTest(const std::u16string& json)
{
    localReturnStateType state = localReturnStateOk;
    if (jsonParses(json, state)) return true;
    std::cout << u8(localString::returnStateAsString(state)) << ' '
              << localStd::tracePos("layoutAsJsonTest", component, __LINE__) << std::endl;
    return false;
}
