// Tests of the designer's interactive side: selecting by clicks, aligning and sizing the
// selection, arrows, Delete, Tab, Esc, double clicks, right clicks with the menu driven from
// a timer, synthetic drops, and the element factories with their trace lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <regex>

#include "forms/localForm.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormLayoutDesignerElementWidgetPropertiesDialog.h"
#include "support/shellTestSupport.h"
#include "support/widgetTestSupport.h"

namespace {

using element_t = localFormLayoutDesignerElementWidget;
using meta_t = localFormMetadata;

// A shown designer with two elements: A at (20, 20) 100 x 20, B at (60, 100) 80 x 40.
struct canvas {
    // Must stay the first member: the elements are created with its address as parent, and it
    // deletes them as its children. The two pointers dangle once a test deletes the elements
    // through the designer.
    localFormLayoutDesigner designer;
    element_t* a;
    element_t* b;
    explicit canvas(int typeA = meta_t::typeLabel, int typeB = meta_t::typeLabel)
    {
        // Leaves free background at the lower right, where tests click at (390, 290) or (300, 250)
        // without hitting an element.
        designer.resize(400, 300);
        // The numbers place the control; the element's frame is 5 pixels wider on each side. So
        // A's frame is (15, 15) 110 x 30 and B's is (55, 95) 90 x 50, and those are the values
        // geometry() returns.
        a = new element_t(&designer, typeA, 20, 20, 100, 20);
        b = new element_t(&designer, typeB, 60, 100, 80, 40);
        // Comes after the elements so that Qt shows them together with their parent; a child added
        // to a visible widget stays hidden until it is shown itself.
        designer.show();
    }
    // A click on the element's control, which the designer's filter takes.
    static void click(element_t* e, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        // The point is relative to the control, so the same click lies at (8, 8) within the
        // element's frame.
        QTest::mouseClick(e->innerWidget, button, modifiers, QPoint(3, 3));
    }
    // The order of the vector counts: its first entry is the model for aligning and sizing.
    std::vector<QWidget*> selection() const { return designer.selectedWidgets; }
    int elementCount() const { return static_cast<int>(designer.findChildren<element_t*>().size()); }
};

// Acts on the context menu once it is up (tries a few times before failing the test).
void popupDo(const std::function<void(QMenu*)>& act, int tries = 20)
{
    // Has to be called before the click that opens the menu: the timer fires while the menu is up,
    // and checks placed after the click count on the menu being finished. The action is captured
    // by value because this function returns long before it runs.
    QTimer::singleShot(0, [act, tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr) return act(menu);
        // Queues another attempt with one try fewer. Starting from 20 this makes 21 looks in total
        // before the failure is recorded.
        if (tries > 0) return popupDo(act, tries - 1);
        ADD_FAILURE() << "no context menu came up";
    });
}

// Chooses the top-level entry with the text, as Return on it would.
void popupChoose(const QString& text)
{
    popupDo([text](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                // Return triggers the active entry, so the entry must be made active first; the
                // menu then closes by itself.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
        // Without this a missing entry would leave the menu open and the test waiting on it
        // instead of failing.
        menu->close();
    });
}

TEST(localFormLayoutDesignerInput, clicksSelectAndAlignLinesUpTheFrames)
{
    canvas c;
    canvas::click(c.a);
    canvas::click(c.b, Qt::ControlModifier);
    // A has to come first, since the alignment below measures B against the first selected
    // element.
    ASSERT_EQ(c.selection(), (std::vector<QWidget*>{c.a, c.b}));
    canvas::click(c.a, Qt::ControlModifier); // Ctrl+click on a selected one changes nothing
    EXPECT_EQ(c.selection(), (std::vector<QWidget*>{c.a, c.b}));

    // Kept to compare against and to prove that A never moves. Its right edge is 15 + 110 - 1 =
    // 124, which puts B at x = 35 for AlignRight; its bottom edge is 44, which puts B at y = -5
    // for AlignBottom. Positions are not held inside the designer.
    const QRect first = c.a->geometry();
    c.designer.selectionAlign(Qt::AlignLeft);
    EXPECT_EQ(c.b->x(), first.x());
    c.designer.selectionAlign(Qt::AlignRight);
    EXPECT_EQ(c.b->geometry().right(), first.right());
    c.designer.selectionAlign(Qt::AlignTop);
    EXPECT_EQ(c.b->y(), first.y());
    c.designer.selectionAlign(Qt::AlignBottom);
    EXPECT_EQ(c.b->geometry().bottom(), first.bottom());
    // Aligning only moves: after four alignments B still has its own frame size.
    EXPECT_EQ(c.b->size(), QSize(90, 50));
    const QRect before = c.b->geometry();
    // A flag outside the four edges is ignored, not treated as some nearest edge.
    c.designer.selectionAlign(Qt::AlignHCenter);
    EXPECT_EQ(c.b->geometry(), before);
    EXPECT_EQ(c.a->geometry(), first);

    canvas::click(c.b); // a plain click keeps only the clicked one
    EXPECT_EQ(c.selection(), std::vector<QWidget*>{c.b});
    // A plain click on the background empties the selection.
    QTest::mouseClick(&c.designer, Qt::LeftButton, Qt::NoModifier, QPoint(390, 290));
    EXPECT_TRUE(c.selection().empty());
}

struct sizeCase {
    char16_t mode;
    // Size of B's whole frame after the call, not of its control.
    QSize expected;
};

TEST(localFormLayoutDesignerInput, sizeEqualTakesTheFirstFramesMeasures)
{
    // A's frame is 110 x 30 and B's is 90 x 50. W takes only the width, H only the height, S both,
    // and an unknown letter leaves B as it was.
    const sizeCase cases[] = {{u'W', QSize(110, 50)}, {u'H', QSize(90, 30)}, {u'S', QSize(110, 30)}, {u'X', QSize(90, 50)}};
    for (const sizeCase& s : cases) {
        // Built anew for each mode, because a size left over from the previous mode could make the
        // next one pass by accident.
        canvas c;
        c.designer.widgetSelect(c.a);
        c.designer.widgetSelect(c.b);
        c.designer.selectionSizeEqual(s.mode);
        EXPECT_EQ(c.b->size(), s.expected) << static_cast<char>(s.mode);
        EXPECT_EQ(c.a->size(), QSize(110, 30));
        // The control has to follow its frame with the 5 pixel margin on each side: a frame of 110
        // x 30 holds a control of 100 x 20.
        EXPECT_EQ(c.b->innerWidget->size(), s.expected - QSize(10, 10));
    }
    // With nothing selected there is no first element to measure from, so both calls must return
    // without reading one.
    localFormLayoutDesigner empty;
    empty.selectionSizeEqual(u'S');
    empty.selectionAlign(Qt::AlignLeft);
}

struct arrowCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPoint step;
};

TEST(localFormLayoutDesignerInput, arrowsMoveTheSelectionByOnePixel)
{
    // Shift and Ctrl change neither the direction nor the length of a step.
    const arrowCase cases[] = {{Qt::Key_Right, Qt::NoModifier, {1, 0}},
                               {Qt::Key_Right, Qt::ShiftModifier, {1, 0}},
                               {Qt::Key_Left, Qt::ControlModifier, {-1, 0}},
                               {Qt::Key_Up, Qt::NoModifier, {0, -1}},
                               {Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, {0, 1}}};
    canvas c(meta_t::typeEdit, meta_t::typeButton);
    auto* third = new element_t(&c.designer, meta_t::typeLabel, 200, 200, 50, 20);
    c.designer.widgetSelect(c.a);
    c.designer.widgetSelect(c.b);
    for (const arrowCase& k : cases)
        for (QWidget* target : {static_cast<QWidget*>(&c.designer), c.a->innerWidget}) {
            // Read again before each key, because the moves add up; the expected place is always
            // one step from here.
            const QPoint a = c.a->pos(), b = c.b->pos();
            QTest::keyClick(target, k.key, k.modifiers);
            EXPECT_EQ(c.a->pos(), a + k.step) << k.key << " on " << target->metaObject()->className();
            EXPECT_EQ(c.b->pos(), b + k.step);
        }
    // Not selected, so it stays where its frame was put: 200 less the 5 pixel margin.
    EXPECT_EQ(third->pos(), QPoint(195, 195));
    EXPECT_EQ(static_cast<QLineEdit*>(c.a->innerWidget)->text(), QStringLiteral("Edit"));
}

TEST(localFormLayoutDesignerInput, deleteRemovesTheWholeSelection)
{
    // Started before the canvas, so the text checked below covers both presses of Delete.
    shellTest::coutCapture trace;
    canvas c(meta_t::typeEdit, meta_t::typeButton);
    auto* third = new element_t(&c.designer, meta_t::typeLabel, 200, 200, 50, 20);
    c.designer.widgetSelect(c.a);
    c.designer.widgetSelect(c.b);
    QTest::keyPress(c.a->innerWidget, Qt::Key_Delete); // from inside the element (no release: it is gone)
    EXPECT_EQ(c.elementCount(), 1);
    EXPECT_EQ(c.designer.findChild<element_t*>(), third);
    EXPECT_TRUE(c.selection().empty());
    QTest::keyClick(&c.designer, Qt::Key_Delete, Qt::ShiftModifier); // nothing selected: only the trace
    EXPECT_EQ(c.elementCount(), 1);
    const std::string lines = shellTest::masked(trace.str());
    // Exactly two lines must match, one per press: the trace is written even when the selection is
    // empty.
    EXPECT_TRUE(std::regex_match(lines, std::regex("( [0-9.]+ [0-9:]+ func: actDeleteProc file: ../lib/localForm "
                                                   "line: N\n){2}")))
        << lines;
    // The saved layout is checked too, so a deleted element cannot live on in the XML.
    EXPECT_EQ(c.designer.formToXml().find("WidgetType=\"Edit\""), std::string::npos);
}

TEST(localFormLayoutDesignerInput, tabClearsAndTheFocusSelectsTheNextElement)
{
    canvas c(meta_t::typeEdit, meta_t::typeEdit);
    // Qt gives keyboard focus only to widgets of the active window; without this the focus checks
    // below would have nothing to see.
    QApplication::setActiveWindow(&c.designer);
    canvas::click(c.a);
    canvas::click(c.b, Qt::ControlModifier);
    c.a->innerWidget->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c.a->innerWidget);
    // Focusing an element that is already selected must not shrink the selection, otherwise the
    // Tab below would have nothing to clear.
    ASSERT_EQ(c.selection().size(), 2u);
    QTest::keyClick(c.a->innerWidget, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.b->innerWidget);
    // Two steps lead here: Tab clears both elements, then the focus arriving on B selects it.
    // Without the clearing A would still be in the list.
    EXPECT_EQ(c.selection(), std::vector<QWidget*>{c.b});
    QTest::keyClick(c.b->innerWidget, Qt::Key_Tab, Qt::ShiftModifier); // with a modifier it is the designer's
    EXPECT_EQ(QApplication::focusWidget(), c.b->innerWidget);
    EXPECT_EQ(c.selection(), std::vector<QWidget*>{c.b});
}

TEST(localFormLayoutDesignerInput, escClosesTheHolderOnlyWithoutModifiers)
{
    QWidget holder;
    // Made on the heap because the holder becomes its parent and deletes it.
    auto* designer = new localFormLayoutDesigner;
    designer->setParent(&holder);
    holder.show();
    QTest::keyClick(designer, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(holder.isVisible());
    QTest::keyClick(designer, Qt::Key_Escape);
    EXPECT_FALSE(holder.isVisible());

    localFormLayoutDesigner alone; // no holder: nothing happens
    alone.show();
    QTest::keyClick(&alone, Qt::Key_Escape);
    EXPECT_TRUE(alone.isVisible());
}

TEST(localFormLayoutDesignerInput, aDoubleClickSelectsAndOpensTheProperties)
{
    canvas c(meta_t::typeButton, meta_t::typeLabel);
    // B is selected first, so the check further down shows that the double click replaced the
    // selection and did not add to it.
    c.designer.widgetSelect(c.b);
    widgetTest::scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
        auto* dialog = static_cast<localFormLayoutDesignerElementWidgetPropertiesDialog*>(request.dialog);
        // The default caption of a Button; B is a Label, so this also proves that the dialog
        // belongs to the element that was clicked.
        EXPECT_EQ(dialog->captionEdit->text(), QStringLiteral("Button"));
        dialog->identifierEdit->setText(QStringLiteral("GO"));
        // No button is pressed: the accepted code returned by the script is enough for the edits
        // to be copied back.
        return static_cast<int>(QDialog::Accepted);
    })};
    QTest::mouseDClick(c.a->innerWidget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(c.selection(), std::vector<QWidget*>{c.a});
    EXPECT_EQ(u8(c.a->identifier), "GO");
}

TEST(localFormLayoutDesignerInput, aRightClickOnASelectedElementKeepsTheSelection)
{
    canvas c;
    canvas::click(c.a);
    canvas::click(c.b, Qt::ControlModifier);
    // Set by reference from within the menu and read after the click has returned, when the menu
    // itself may be gone.
    bool alignEnabled = false;
    popupDo([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Выровнять")) alignEnabled = action->isEnabled();
        menu->close();
    });
    canvas::click(c.b, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(alignEnabled);
    EXPECT_EQ(c.selection(), (std::vector<QWidget*>{c.a, c.b}));

    // On the background the selection goes first, unless Ctrl is held.
    for (const bool ctrl : {true, false}) {
        bool propertiesEnabled = false;
        popupDo([&](QMenu* menu) {
            // The last entry is "Свойства", which is off while several elements are selected. With
            // Ctrl two remain and it is off; without Ctrl none remain and it is on.
            propertiesEnabled = menu->actions().constLast()->isEnabled();
            menu->close();
        });
        QTest::mouseClick(&c.designer, Qt::RightButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, QPoint(300, 250));
        EXPECT_EQ(c.selection().size(), ctrl ? 2u : 0u);
        EXPECT_EQ(propertiesEnabled, !ctrl);
    }
}

// With A selected, a right click on B makes the selection exactly B (a kept A would go with
// the menu's Delete), whether or not B's control takes the focus from the click.
TEST(localFormLayoutDesignerInput, aRightClickOnAnUnselectedElementSelectsItAlone)
{
    // These controls differ in how they react to a mouse press, so the selection must not depend
    // on a focus change to come out right.
    for (const int type : {meta_t::typeLabel, meta_t::typeEdit, meta_t::typeButton}) {
        SCOPED_TRACE(type);
        canvas c(type, type);
        c.designer.activateWindow();
        // Real focus changes need an active window; otherwise the case where the control takes the
        // focus would not be exercised.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&c.designer));
        canvas::click(c.a);
        ASSERT_EQ(c.selection(), std::vector<QWidget*>{c.a});
        popupDo([](QMenu* menu) { menu->close(); });
        canvas::click(c.b, Qt::NoModifier, Qt::RightButton);
        EXPECT_EQ(c.selection(), std::vector<QWidget*>{c.b});
    }
}

TEST(localFormLayoutDesignerInput, menuEntriesRunFromARightClick)
{
    shellTest::coutCapture quiet;
    canvas c;
    canvas::click(c.a);
    canvas::click(c.b, Qt::ControlModifier);
    auto* third = new element_t(&c.designer, meta_t::typeLabel, 200, 200, 50, 20);
    // Taken after the third element was added, so any change an inert entry made to the layout
    // would show up as a difference.
    const QString before = QString::fromStdString(c.designer.formToXml());
    for (const char* inert : {"Переместить вверх", "Упорядочить", "Поиск ссылок на объект"}) {
        popupChoose(QString::fromUtf8(inert));
        // A right click on a selected element keeps the selection, so A and B are both still
        // selected when "Удалить" is chosen later.
        canvas::click(c.a, Qt::NoModifier, Qt::RightButton);
        EXPECT_EQ(QString::fromStdString(c.designer.formToXml()), before) << inert;
    }
    popupChoose(QStringLiteral("Удалить")); // the whole selection, not only the one clicked
    QTest::mousePress(c.a->innerWidget, Qt::RightButton, Qt::NoModifier, QPoint(3, 3)); // no release: it is gone
    EXPECT_EQ(c.designer.findChildren<element_t*>(), QList<element_t*>{third});

    // "Новый реквизит" puts the new control's corner on the clicked point.
    popupChoose(QStringLiteral("Новый реквизит"));
    QTest::mouseClick(&c.designer, Qt::RightButton, Qt::NoModifier, QPoint(150, 40));
    ASSERT_EQ(c.elementCount(), 2);
    // findChildren lists children in the order they were added, so the newest element is the last
    // one.
    const element_t* edit = c.designer.findChildren<element_t*>().constLast();
    // The control starts at (150, 40) and measures 100 x 25; the 5 pixel margin turns that into a
    // frame at (145, 35) of 110 x 35.
    EXPECT_EQ(edit->geometry(), QRect(145, 35, 110, 35));
    EXPECT_TRUE(edit->isVisible());

    // "Свойства" with nothing selected opens nothing (the recorder fails on any dialog).
    popupChoose(QStringLiteral("Свойства"));
    // The click on free background also drops any selection before the menu opens, which is what
    // leaves "Свойства" without an element.
    QTest::mouseClick(&c.designer, Qt::RightButton, Qt::NoModifier, QPoint(390, 290));
    popupDo([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    QTest::mouseClick(&c.designer, Qt::RightButton, Qt::NoModifier, QPoint(390, 290));
    EXPECT_EQ(c.elementCount(), 2);
}

// A drop sent as the drag would send it, at a point of the designer.
bool dropSend(localFormLayoutDesigner& designer, const QPoint& at)
{
    // Left empty on purpose: the designer goes by the element it remembers from the start of the
    // drag, so the data carried plays no part.
    QMimeData data;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&designer, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&designer, &drop);
    // Reports whether the enter event was accepted. The drop is sent either way, so a refused drag
    // also has to leave the elements in place.
    return enter.isAccepted();
}

TEST(localFormLayoutDesignerInput, aDropPutsTheGrabbedPointThereAndLeavesTheOthers)
{
    canvas c;
    EXPECT_FALSE(dropSend(c.designer, QPoint(200, 200))) << "no drag yet";
    EXPECT_EQ(c.a->pos(), QPoint(15, 15));
    canvas::click(c.b);
    QTest::mouseClick(c.a->innerWidget, Qt::LeftButton, Qt::ControlModifier, QPoint(7, 4)); // the drag starts here
    EXPECT_EQ(c.designer.dragWidget.data(), c.a);
    // The hot spot is measured in the element's frame: (7, 4) on the control plus the 5 pixel
    // margin gives (12, 9).
    EXPECT_EQ(c.designer.dragHotSpot, QPoint(12, 9));
    // Objects released with deleteLater go only when their deferred delete is processed, so the
    // count below would be too early without this.
    widgetTest::deferredDeletesRun();
    EXPECT_EQ(c.designer.findChildren<QDrag*>().size(), 0) << "the drags pile up";
    EXPECT_TRUE(dropSend(c.designer, QPoint(200, 150)));
    // The drop point less the hot spot: 200 - 12 = 188 and 150 - 9 = 141. B is selected as well
    // but stays, because only the grabbed element moves.
    EXPECT_EQ(c.a->pos(), QPoint(188, 141));
    EXPECT_EQ(c.b->pos(), QPoint(55, 95));
    EXPECT_EQ(c.selection(), (std::vector<QWidget*>{c.b, c.a}));

    c.designer.actDeleteProc();
    // The remembered element must be forgotten when it is deleted, or a later drop would move
    // whatever was created at the same address.
    EXPECT_TRUE(c.designer.dragWidget.isNull());
    auto* late = new element_t(&c.designer, meta_t::typeLabel, 300, 20, 50, 20); // may reuse the address
    EXPECT_FALSE(dropSend(c.designer, QPoint(100, 100)));
    EXPECT_EQ(late->pos(), QPoint(295, 15));
}

TEST(localFormLayoutDesignerInput, factoriesMakeHiddenUnselectedElementsWithTheirTraces)
{
    shellTest::coutCapture trace;
    localFormLayoutDesigner designer;
    designer.show();
    element_t* made[] = {designer.addButton(u"Пуск", 10, 20, 80, 25), designer.addEdit(u"QTY", 10, 50, 80, 20),
                         designer.addFrame(u"Рамка", 0, 0, 150, 100), designer.addImage(100, 10, 40, 40),
                         designer.addLabel(u"Итог", 100, 60, 60, 20), designer.addTable(10, 110, 150, 80)};
    // Runs parallel to the array above; the two must keep the same order.
    const int types[] = {meta_t::typeButton, meta_t::typeEdit, meta_t::typeFrame,
                         meta_t::typeImage,  meta_t::typeLabel, meta_t::typeTable};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(made[i]->widgetType, types[i]);
        EXPECT_EQ(made[i]->parentWidget(), &designer);
        // The designer is already visible, so children added now stay hidden until something shows
        // them.
        EXPECT_FALSE(made[i]->isVisible());
    }
    EXPECT_TRUE(designer.selectedWidgets.empty());
    EXPECT_EQ(made[0]->geometry(), QRect(5, 15, 90, 35));
    EXPECT_EQ(u8(made[0]->captionGet()), "Пуск");
    EXPECT_EQ(u8(made[1]->identifier), "QTY");
    // An Edit takes its text as the identifier, and the control displays that same name.
    EXPECT_EQ(static_cast<QLineEdit*>(made[1]->innerWidget)->text(), QStringLiteral("QTY"));
    EXPECT_EQ(u8(made[2]->captionGet()), "Рамка");
    // The first child lies lowest in the stacking order. The Frame was made third but must move to
    // the front of the list, or it would cover the elements placed inside it.
    EXPECT_EQ(designer.findChildren<element_t*>(Qt::FindDirectChildrenOnly).constFirst(), made[2]) << "the Frame goes under";
    EXPECT_EQ(u8(made[4]->captionGet()), "Итог");
    // Only the Button, Frame and Table factories write a trace line; the other three calls must
    // stay silent. The leading blanks are part of the expected text.
    EXPECT_EQ(shellTest::masked(trace.str()), " func: addButton file: ../lib/localForm line: N\n"
                                              "func: addFrame file: ../lib/localForm line: N\n"
                                              " func: addTable file: ../lib/localForm line: N\n");
}

TEST(localFormLayoutDesignerInput, aRunningFormIsBuiltFromTheLayout)
{
    shellTest::coutCapture quiet;
    localFormLayoutDesigner designer;
    designer.resize(300, 200);
    designer.addLabel(u"Итог", 10, 10, 60, 20);
    designer.addButton(u"Пуск", 10, 40, 60, 20);
    // The form belongs to the caller and is deleted here, before the designer goes.
    const std::unique_ptr<localForm> form(designer.runningFormCreate());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->size(), QSize(300, 200));
    const QList<element_t*> elements = form->findChildren<element_t*>();
    // The running form has elements of its own, in the order in which they were added to the
    // designer, so index 1 is the Button.
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[1]->mode, element_t::modeRunning);
    EXPECT_EQ(u8(elements[1]->captionGet()), "Пуск");
}

} // namespace
