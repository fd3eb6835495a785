// The designer's context menu and its element commands: the entries with their status tips
// and "Mnemonic" names, running a chosen mnemonic, deleting the selection and editing the
// first selected element.
#include <QAction>
#include <QMenu>
#include <functional>
#include <iostream>
#include <memory>

#include "base/localStd.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormLayoutDesignerElementWidgetPropertiesDialog.h"
#include "forms/localFormTrace.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

namespace {

// One row of the menu: a submenu, an action at the top level or inside the last submenu,
// or a separator.
struct menuEntry_t {
    // Rows depend on their order: a subAction goes into the nearest submenu row above it, so
    // moving a row past a submenu row changes its parent.
    enum kind_t { submenu, action, subAction, separator };
    enum enabled_t { always, several, fewest }; // several: N > 1; fewest: N <= 1
    kind_t kind;
    // Null for separators, which have no text; the other kinds need one, since it goes through tr.
    const char* text;
    // Set for both action kinds, as contextMenuBuild passes it to tr without a test; submenus and
    // separators leave it null.
    const char* statusTip;
    // The key into menuCommands, which must match exactly, including case. Null marks an entry
    // that can be clicked but runs nothing.
    const char* mnemonic;
    enabled_t enabled;
};

// Texts and status tips as written; the menu shows them through the translations.
const menuEntry_t menuEntries[] = {
    {menuEntry_t::submenu, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новый"), nullptr, nullptr,
     menuEntry_t::always},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Надпись"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новая надпись в месте щелчка"), "NewLabel", menuEntry_t::always},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Кнопка"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новая кнопка в месте щелчка"), "NewButton", menuEntry_t::always},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Рамка"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новая рамка в месте щелчка"), "NewFrame", menuEntry_t::always},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Таблица"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новая таблица в месте щелчка"), "NewTable", menuEntry_t::always},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Картинка"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новая картинка в месте щелчка"), "NewImage", menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новый реквизит"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Новое поле ввода в месте щелчка"), "NewEdit", menuEntry_t::always},
    {menuEntry_t::separator, nullptr, nullptr, nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Редактировать описание"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Пока недоступно"), nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Удалить"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Удалить выделенные элементы"), "Delete", menuEntry_t::always},
    {menuEntry_t::separator, nullptr, nullptr, nullptr, menuEntry_t::always},
    {menuEntry_t::submenu, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Выровнять"), nullptr, nullptr,
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "По левому краю"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Выровнять выделенные элементы по левому краю"), "AlignLeft",
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "По правому краю"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Выровнять выделенные элементы по правому краю"), "AlignRight",
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "По верхнему краю"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Выровнять выделенные элементы по верхнему краю"), "AlignTop",
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "По нижнему краю"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Выровнять выделенные элементы по нижнему краю"), "AlignBottom",
     menuEntry_t::several},
    {menuEntry_t::submenu, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Одинаковый размер"), nullptr, nullptr,
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "По ширине"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Сделать выделенные элементы одной ширины"), "SizeEqualWidth",
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "По высоте"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Сделать выделенные элементы одной высоты"), "SizeEqualHeight",
     menuEntry_t::several},
    {menuEntry_t::subAction, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Один размер"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Сделать выделенные элементы одного размера"), "SizeEqualSize",
     menuEntry_t::several},
    {menuEntry_t::separator, nullptr, nullptr, nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Переместить вверх"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Пока недоступно"), nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Переместить вниз"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Пока недоступно"), nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Упорядочить"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Пока недоступно"), nullptr, menuEntry_t::always},
    {menuEntry_t::separator, nullptr, nullptr, nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Поиск ссылок на объект"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Пока недоступно"), nullptr, menuEntry_t::always},
    {menuEntry_t::separator, nullptr, nullptr, nullptr, menuEntry_t::always},
    {menuEntry_t::action, QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Свойства"),
     QT_TRANSLATE_NOOP("localFormLayoutDesigner", "Свойства выделенного элемента"), "Properties", menuEntry_t::fewest},
};

// With 0 or 1 selected elements Properties is enabled and the align and size entries are not; with
// 2 it is the other way round. Properties thus stays enabled for an empty selection, where
// actPropertiesProc simply returns.
bool entryEnabled(const menuEntry_t& entry, std::size_t count)
{
    switch (entry.enabled) {
    case menuEntry_t::several: return count > 1;
    case menuEntry_t::fewest: return count <= 1;
    default: return true;
    }
}

using designer_t = localFormLayoutDesigner;
using command_t = std::function<void(designer_t&, const QPoint&)>;

// A menu-made element: shown at once, not selected.
void elementShow(QWidget* element) { element->show(); }

// What each mnemonic does, searched by name, so the order of rows is free. A new menu entry needs
// its row here under the same mnemonic, or mnemonicRun finds nothing and returns false. The point
// is in the designer's own coordinates; the commands that create elements use it as the top left
// corner, the others ignore it.
const std::pair<const char*, command_t> menuCommands[] = {
    {"NewLabel",
     [](designer_t& d, const QPoint& at) {
         localFormTrace("Это LABEL ", "contextMenuPrepare", __LINE__);
         // The explicit show is needed because Qt keeps a child widget hidden when it is added to
         // a parent that is already visible.
         elementShow(d.addLabel(u"NEW ", at.x(), at.y(), 100, 20));
     }},
    {"NewButton", [](designer_t& d, const QPoint& at) { elementShow(d.addButton(u"NEW ", at.x(), at.y(), 100, 20)); }},
    {"NewFrame",
     [](designer_t& d, const QPoint& at) {
         localFormTrace("Это FRAME ", "contextMenuPrepare", __LINE__);
         elementShow(d.addFrame(u"NEW FRAME", at.x(), at.y(), 100, 20));
     }},
    {"NewTable",
     [](designer_t& d, const QPoint& at) {
         std::cout << localStd::tracePos("contextMenuPrepare", "localForm", __LINE__) << std::endl;
         elementShow(d.addTable(at.x(), at.y(), 250, 150));
     }},
    {"NewEdit",
     [](designer_t& d, const QPoint& at) {
         // Built directly from the widget type instead of through one of the designer's add
         // methods, and 25 high where the label, button, frame and image get 20.
         elementShow(new localFormLayoutDesignerElementWidget(&d, localFormMetadata::typeEdit, at.x(), at.y(), 100, 25));
     }},
    {"NewImage", [](designer_t& d, const QPoint& at) { elementShow(d.addImage(at.x(), at.y(), 100, 20)); }},
    {"Delete", [](designer_t& d, const QPoint&) { d.actDeleteProc(); }},
    {"Properties", [](designer_t& d, const QPoint&) { d.actPropertiesProc(); }},
    {"AlignLeft", [](designer_t& d, const QPoint&) { d.selectionAlign(Qt::AlignLeft); }},
    {"AlignRight", [](designer_t& d, const QPoint&) { d.selectionAlign(Qt::AlignRight); }},
    {"AlignTop", [](designer_t& d, const QPoint&) { d.selectionAlign(Qt::AlignTop); }},
    {"AlignBottom", [](designer_t& d, const QPoint&) { d.selectionAlign(Qt::AlignBottom); }},
    {"SizeEqualWidth", [](designer_t& d, const QPoint&) { d.selectionSizeEqual(u'W'); }},
    {"SizeEqualHeight", [](designer_t& d, const QPoint&) { d.selectionSizeEqual(u'H'); }},
    {"SizeEqualSize", [](designer_t& d, const QPoint&) { d.selectionSizeEqual(u'S'); }},
};

} // namespace

// The entries top to bottom, enabled by count; no icons.
QMenu* localFormLayoutDesigner::contextMenuBuild(std::size_t count)
{
    // The designer is the parent, but the caller is expected to delete the menu after use, as
    // contextMenuPrepare does; a menu deleted first takes itself off its parent's list, so it is
    // not deleted twice.
    auto* menu = new QMenu(this);
    // Holds the submenu opened last. It is null until the first submenu row, so a subAction row
    // must not come before one in the table.
    QMenu* submenu = nullptr;
    for (const menuEntry_t& entry : menuEntries) {
        const bool enabled = entryEnabled(entry, count);
        switch (entry.kind) {
        case menuEntry_t::separator: menu->addSeparator(); break;
        case menuEntry_t::submenu:
            // Translated while the menu is built, and contextMenuPrepare builds a new menu each
            // time, so a change of translation shows at the next opening.
            submenu = menu->addMenu(tr(entry.text));
            // Disabling the submenu's own action keeps the whole submenu from opening; its rows
            // also carry their own enabled state.
            submenu->menuAction()->setEnabled(enabled);
            break;
        case menuEntry_t::action:
        case menuEntry_t::subAction: {
            QMenu* into = entry.kind == menuEntry_t::subAction ? submenu : menu;
            QAction* action = into->addAction(tr(entry.text));
            action->setStatusTip(tr(entry.statusTip));
            // Without a mnemonic the property is never set, so contextMenuPrepare reads an invalid
            // QVariant and runs nothing. The property also keeps the command independent of the
            // translated text.
            if (entry.mnemonic != nullptr) action->setProperty("Mnemonic", QString::fromLatin1(entry.mnemonic));
            action->setEnabled(enabled);
            break;
        }
        }
    }
    return menu;
}

// Runs the first command with this name at a point in designer coordinates, then changeCheck.
// False means that no command has the name, and then nothing has run or been checked.
bool localFormLayoutDesigner::mnemonicRun(const QString& mnemonic, const QPoint& at)
{
    for (const auto& command : menuCommands)
        if (mnemonic == QLatin1String(command.first)) {
            // The command finishes before changeCheck looks at the result. For Delete and
            // Properties the called method may already have run changeCheck itself, so it can run
            // twice for one choice.
            command.second(*this, at);
            changeCheck();
            return true;
        }
    return false;
}

// Takes a global position, as mousePressEvent passes it. That handler settles the selection first,
// so the count used here already includes the element under the press.
void localFormLayoutDesigner::contextMenuPrepare(QPoint pos)
{
    // The unique_ptr deletes the menu on each way out. The chosen action belongs to the menu or
    // one of its submenus, so it may be used just within this function.
    const std::unique_ptr<QMenu> menu(contextMenuBuild(selectedWidgets.size()));
    // Blocks in the menu's own event loop and returns the triggered action, also one from a
    // submenu, or null when the menu is dismissed.
    const QAction* chosen = menu->exec(pos);
    if (chosen == nullptr) return;
    const QVariant mnemonic = chosen->property("Mnemonic");
    // Uses the place of the click, not where the mouse ended up on the menu. With the designer's
    // corner at global (300, 250), a click at (500, 400) puts a new element at (200, 150).
    if (mnemonic.isValid()) mnemonicRun(mnemonic.toString(), mapFromGlobal(pos));
}

// Deletes the selected elements at once, from the last selected to the first, and runs changeCheck
// a single time after the loop. An empty selection skips the loop but is still checked.
void localFormLayoutDesigner::actDeleteProc()
{
    localFormTrace("", "actDeleteProc", __LINE__);
    while (!selectedWidgets.empty()) {
        QWidget* element = selectedWidgets.back();
        // Taken off the list before the delete, so selectedWidgets never holds a pointer to an
        // element that is being destroyed.
        selectedWidgets.pop_back();
        delete element;
    }
    changeCheck();
}

// A lone Table edits its grid layout text; any other first selected element goes through
// the properties dialog, which updates it on OK.
void localFormLayoutDesigner::actPropertiesProc()
{
    // Reached with an empty selection through the menu, whose Properties entry is enabled then;
    // nothing is opened or checked.
    if (selectedWidgets.empty()) return;
    // The list holds plain QWidget pointers, so the first one may be of another class; the cast
    // gives null for it and the method ends.
    auto* element = qobject_cast<localFormLayoutDesignerElementWidget*>(selectedWidgets.front());
    if (element == nullptr) return;
    auto* grid = qobject_cast<localVclTestWidgetValueTable200617*>(element->innerWidget);
    // The size is tested here although the menu disables Properties for several elements: a double
    // click with Ctrl held keeps the selection and calls this method directly. A table selected
    // first among several then gets the common properties dialog.
    if (grid == nullptr || selectedWidgets.size() != 1) {
        // The result is not needed: elementEdit has already updated the element on OK, and
        // changeCheck runs after Cancel as well.
        localFormLayoutDesignerElementWidgetPropertiesDialog::elementEdit(element, this);
        changeCheck();
        return;
    }
    std::cout << "localVclDesignerForm::actPropertiesProc SAYS это localVclTestWidgetValueTable200617 !!!"
              << localStd::tracePos("actPropertiesProc", "localForm", __LINE__) << std::endl;
    // The dialog works on this local JSON text, not on the grid. The grid is reconfigured from it
    // just when the dialog returns true; otherwise the text is dropped.
    std::u16string layout = grid->layoutAsJsonText();
    if (grid->layoutEditDialog(layout)) grid->layoutReconfigureByJson(layout);
    // From here on the steps run whether the layout was changed or not.
    grid->headButtonsPlace();
    grid->repaint();
    // The dialog had the focus, so it is handed back to the grid. If the resulting FocusIn passes
    // the designer's eventFilter, its reason is not the mouse and the filter selects the element
    // again, which does nothing as it is still selected.
    grid->setFocus(Qt::OtherFocusReason);
    changeCheck();
}
