// Tests of the designer's context menu and element commands on a canvas holding one Table:
// the entries in order with tips, mnemonics and enabling by the selection's size, what each
// mnemonic makes at a point with its trace lines, and the properties command's two roads.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/localString.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormLayoutDesignerElementWidgetPropertiesDialog.h"
#include "support/shellTestSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

namespace {

using element_t = localFormLayoutDesignerElementWidget;
using meta_t = localFormMetadata;

// A shown designer holding one Table at (10, 10), 120 x 80.
struct oneTable {
    // Comes before table because the constructor passes its address to the new element; it then
    // owns that element as its child.
    localFormLayoutDesigner designer;
    element_t* table;
    oneTable() : table(new element_t(&designer, meta_t::typeTable, 10, 10, 120, 80))
    {
        designer.resize(400, 300);
        designer.show();
    }
    localVclTestWidgetValueTable200617* grid() const
    {
        // The unchecked cast rests on the element being of type Table, whose control is this grid
        // class.
        return static_cast<localVclTestWidgetValueTable200617*>(table->innerWidget);
    }
    std::set<element_t*> elements() const
    {
        const QList<element_t*> all = designer.findChildren<element_t*>();
        // A set makes it simple to subtract the elements known before a command from those found
        // after it, whatever their stacking order.
        return std::set<element_t*>(all.begin(), all.end());
    }
};

// Every entry as "text|tip|mnemonic|on", submenu entries after "· ", separators as "-";
// an icon shows as "|icon".
void entriesList(const QMenu* menu, const std::string& indent, std::vector<std::string>& out)
{
    for (const QAction* action : menu->actions()) {
        // Tested first, so a separator becomes a bare dash and not a row of empty fields.
        if (action->isSeparator()) {
            out.push_back(indent + "-");
            continue;
        }
        // The delete entry, for example, becomes "Удалить|Удалить выделенные элементы|Delete|on".
        // An action without the Mnemonic property gives an empty third field, and an icon would
        // add a part that no expected line has.
        out.push_back(indent + action->text().toStdString() + "|" + action->statusTip().toStdString() + "|" +
                      action->property("Mnemonic").toString().toStdString() + "|" +
                      (action->isEnabled() ? "on" : "off") + (action->icon().isNull() ? "" : "|icon"));
        // The submenu's entries follow directly after the entry that opens it, and the indent
        // grows with each level.
        if (action->menu() != nullptr) entriesList(action->menu(), indent + "· ", out);
    }
}

std::vector<std::string> entriesExpected(bool several)
{
    // The two words are always opposite: aligning and sizing need several elements, while
    // properties are offered for at most one. The remaining entries do not depend on the
    // selection.
    const std::string many = several ? "on" : "off", few = several ? "off" : "on";
    return {"Новый|||on",
            "· Надпись|Новая надпись в месте щелчка|NewLabel|on",
            "· Кнопка|Новая кнопка в месте щелчка|NewButton|on",
            "· Рамка|Новая рамка в месте щелчка|NewFrame|on",
            "· Таблица|Новая таблица в месте щелчка|NewTable|on",
            "· Картинка|Новая картинка в месте щелчка|NewImage|on",
            "Новый реквизит|Новое поле ввода в месте щелчка|NewEdit|on",
            "-",
            "Редактировать описание|Пока недоступно||on",
            "Удалить|Удалить выделенные элементы|Delete|on",
            "-",
            "Выровнять|||" + many,
            "· По левому краю|Выровнять выделенные элементы по левому краю|AlignLeft|" + many,
            "· По правому краю|Выровнять выделенные элементы по правому краю|AlignRight|" + many,
            "· По верхнему краю|Выровнять выделенные элементы по верхнему краю|AlignTop|" + many,
            "· По нижнему краю|Выровнять выделенные элементы по нижнему краю|AlignBottom|" + many,
            "Одинаковый размер|||" + many,
            "· По ширине|Сделать выделенные элементы одной ширины|SizeEqualWidth|" + many,
            "· По высоте|Сделать выделенные элементы одной высоты|SizeEqualHeight|" + many,
            "· Один размер|Сделать выделенные элементы одного размера|SizeEqualSize|" + many,
            "-",
            "Переместить вверх|Пока недоступно||on",
            "Переместить вниз|Пока недоступно||on",
            "Упорядочить|Пока недоступно||on",
            "-",
            "Поиск ссылок на объект|Пока недоступно||on",
            "-",
            "Свойства|Свойства выделенного элемента|Properties|" + few};
}

TEST(localFormLayoutDesignerMenu, entriesInOrderEnabledByTheSelectionsSize)
{
    oneTable canvas;
    // The numbers lie on both sides of the limit: 0 and 1 must give one list, 2 and 5 the other.
    for (const std::size_t count : {0u, 1u, 2u, 5u}) {
        SCOPED_TRACE(count);
        // The size is handed in and not read from the designer, so nothing has to be selected
        // here. The unique_ptr deletes each menu before the designer, its Qt parent, could do so.
        const std::unique_ptr<QMenu> menu(canvas.designer.contextMenuBuild(count));
        EXPECT_EQ(menu->parent(), &canvas.designer);
        std::vector<std::string> entries;
        entriesList(menu.get(), "", entries);
        EXPECT_EQ(entries, entriesExpected(count > 1));
    }
}

struct madeCase {
    const char* mnemonic;
    int type;
    // Measures of the control; the element around it is larger by its margin.
    QSize size;
    const char* caption;
    const char* trace; // the lines written, times and line numbers masked
};

TEST(localFormLayoutDesignerMenu, mnemonicsMakeUnselectedElementsAtThePoint)
{
    // The sizes are the commands' own defaults: 250 x 150 for a Table, 100 x 25 for an Edit and
    // 100 x 20 for the others. An Edit and an Image are made without any trace.
    const madeCase cases[] = {
        {"NewLabel", meta_t::typeLabel, {100, 20}, "NEW ", "Это LABEL  T func: contextMenuPrepare file: ../lib/localForm line: N\n"},
        {"NewButton", meta_t::typeButton, {100, 20}, "NEW ", " func: addButton file: ../lib/localForm line: N\n"},
        {"NewFrame", meta_t::typeFrame, {100, 20}, "NEW FRAME",
         "Это FRAME  T func: contextMenuPrepare file: ../lib/localForm line: N\n"
         "func: addFrame file: ../lib/localForm line: N\n"},
        {"NewTable", meta_t::typeTable, {250, 150}, "",
         " func: contextMenuPrepare file: ../lib/localForm line: N\n func: addTable file: ../lib/localForm line: N\n"},
        {"NewEdit", meta_t::typeEdit, {100, 25}, "", ""},
        {"NewImage", meta_t::typeImage, {100, 20}, "", ""},
    };
    // Matches a date and time such as 01.02.2003 04:05:06, which differ on each run, so that the
    // expected lines can carry a plain T instead.
    const std::regex time("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (const madeCase& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        oneTable canvas;
        // Selected beforehand so that the check at the end can show the command neither selects
        // the new element nor drops the old selection.
        canvas.designer.widgetSelect(canvas.table);
        const std::set<element_t*> before = canvas.elements();
        std::string trace;
        {
            // Lives only for this one command, so traces from building the canvas or reading the
            // elements cannot mix into the comparison.
            shellTest::coutCapture capture;
            EXPECT_TRUE(canvas.designer.mnemonicRun(QString::fromLatin1(c.mnemonic), QPoint(50, 60)));
            trace = std::regex_replace(shellTest::masked(capture.str()), time, "T");
        }
        EXPECT_EQ(trace, c.trace);
        std::set<element_t*> after = canvas.elements();
        for (element_t* e : before) after.erase(e);
        // Must stop the test on failure, because the next line reads the first member of the set.
        ASSERT_EQ(after.size(), 1u);
        const element_t* made = *after.begin();
        EXPECT_EQ(made->widgetType, c.type);
        // The control's place is relative to its element, so the element's position is added to
        // compare in the designer's coordinates. For the Label that is (5, 5) + (45, 55) = (50,
        // 60), the point that was asked for.
        EXPECT_EQ(made->innerWidget->geometry().translated(made->pos()), QRect(QPoint(50, 60), c.size));
        EXPECT_EQ(u8(made->captionGet()), c.caption);
        EXPECT_TRUE(made->identifier.empty());
        EXPECT_TRUE(made->isVisible());
        EXPECT_EQ(canvas.designer.selectedWidgets, std::vector<QWidget*>{canvas.table});
        if (c.type == meta_t::typeEdit) {
            // The command gives no identifier, so the control shows the default text in its place.
            EXPECT_EQ(static_cast<QLineEdit*>(made->innerWidget)->text(), QStringLiteral("Edit"));
        }
    }
}

TEST(localFormLayoutDesignerMenu, aNameThatIsNoCommandRunsNothing)
{
    shellTest::coutCapture quiet; // the grid's writer traces
    oneTable canvas;
    canvas.designer.widgetSelect(canvas.table);
    const std::string before = canvas.designer.formToXml();
    // Several menu entries carry no mnemonic, so an empty name has to be refused as quietly as an
    // unknown one: false is returned and the layout stays the same.
    EXPECT_FALSE(canvas.designer.mnemonicRun(QStringLiteral("MoveUp"), QPoint(50, 60)));
    EXPECT_FALSE(canvas.designer.mnemonicRun(QString(), QPoint(50, 60)));
    EXPECT_EQ(canvas.designer.formToXml(), before);
    EXPECT_EQ(canvas.designer.selectedWidgets.size(), 1u);
}

// A grid layout of two columns, as the grid writes it.
std::u16string twoColumnLayout()
{
    // Declared before the grid so that it also catches what the grid writes while being built and
    // destroyed.
    shellTest::coutCapture quiet;
    localVclTestWidgetValueTable200617 grid;
    grid.columnAdd(QStringLiteral("Цена"), 80, 0);
    grid.columnAdd(QStringLiteral("Кол"), 50, 0);
    return grid.layoutAsJsonText();
}

TEST(localFormLayoutDesignerMenu, propertiesOfALoneTableEditItsGridLayout)
{
    oneTable canvas;
    canvas.designer.widgetSelect(canvas.table);
    // Built before the capture below starts, and with a grid of its own, so neither its traces nor
    // its columns touch the canvas.
    const std::u16string layout = twoColumnLayout();
    widgetTest::scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
        EXPECT_EQ(u8(request.title), "Раскладка таблицы");
        auto* dialog = static_cast<QDialog*>(request.dialog);
        QPlainTextEdit* editor = dialog->findChild<QPlainTextEdit*>();
        // ASSERT cannot be used here because it returns without a value and this lambda has to
        // return an int; hence the check followed by the if.
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) editor->setPlainText(QString::fromStdU16String(layout));
        return static_cast<int>(QDialog::Accepted);
    })};
    std::string trace;
    {
        shellTest::coutCapture capture;
        canvas.designer.mnemonicRun(QStringLiteral("Properties"), QPoint());
        trace = shellTest::masked(capture.str());
    }
    EXPECT_EQ(recorder.shown.size(), 1u);
    // The grid starts with one column, so two prove that the accepted text was applied to the
    // element's own grid.
    EXPECT_EQ(canvas.grid()->columns->size(), 2u);
    // Compares the first line only, as later lines come from the grid's own work. With no newline
    // at all, npos + 1 wraps to 0 and the empty text fails the comparison.
    EXPECT_EQ(trace.substr(0, trace.find('\n') + 1),
              "localVclDesignerForm::actPropertiesProc SAYS это localVclTestWidgetValueTable200617 !!! "
              "func: actPropertiesProc file: ../lib/localForm line: N\n");
}

TEST(localFormLayoutDesignerMenu, propertiesOfSeveralEditTheFirstThroughTheDialog)
{
    oneTable canvas;
    auto* label = new element_t(&canvas.designer, meta_t::typeLabel, 200, 10, 60, 20);
    // The Table is selected first and so is the one edited. Being one of two, it gets the general
    // dialog and not the grid layout editor.
    canvas.designer.widgetSelect(canvas.table);
    canvas.designer.widgetSelect(label);
    widgetTest::scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
        auto* dialog = static_cast<localFormLayoutDesignerElementWidgetPropertiesDialog*>(request.dialog);
        dialog->identifierEdit->setText(QStringLiteral("ROWS"));
        // A Table holds no caption, so this text must go nowhere when the dialog is accepted.
        dialog->captionEdit->setText(QStringLiteral("ignored"));
        return static_cast<int>(QDialog::Accepted);
    })};
    // Called directly, because the menu entry is switched off while several elements are selected.
    canvas.designer.actPropertiesProc();
    EXPECT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(u8(canvas.table->identifier), "ROWS");
    // Still the single starting column: the general dialog must leave the grid's layout alone.
    EXPECT_EQ(canvas.grid()->columns->size(), 1u);
    EXPECT_TRUE(label->identifier.empty());

    canvas.designer.selectionClear(); // nothing selected: nothing opens
    canvas.designer.actPropertiesProc();
    // The recorder is still in place, so the count staying at one proves that the second call
    // asked for no dialog.
    EXPECT_EQ(recorder.shown.size(), 1u);
}

} // namespace
