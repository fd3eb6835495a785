// Tests of the element widget: controls by type, design-mode label texts, running labels
// and buttons in a context, grips, and a debugged program holding the engine.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>
#include <memory>

#include "engine/localContextUTF8.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "support/test_expressionsSupport.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"
#include "widgets/localVclImage.h"

namespace {

using element_t = localFormLayoutDesignerElementWidget;

// The cast is unchecked, so this may be called only for elements whose inner control is a QLabel:
// the label type and the unknown types.
QString labelText(const element_t& e) { return static_cast<QLabel*>(e.innerWidget)->text(); }

// An element of the type on a shown parent, in running mode in a fresh context when asked.
struct elementOnForm {
    // The parent has to be declared before the element, because members are initialised in order
    // of declaration and the element's constructor takes its address.
    QWidget parent;
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    // Not deleted here: the parent widget owns it, as Qt parents do with their children.
    element_t* element;
    explicit elementOnForm(int type, bool running = false)
        : element(new element_t(&parent, type, 10, 10, 120, 30))
    {
        parent.resize(200, 100);
        if (running) {
            // Mode and context are set before the parent is shown, so that no paint can happen in
            // design mode first. Without the running flag the element keeps its null context.
            element->mode = element_t::modeRunning;
            element->context = context.get();
        }
        parent.show();
    }
};

TEST(localFormLayoutDesignerElementWidget, controlsByTypeAndTheirGeometry)
{
    QWidget parent;
    struct typeCase {
        // Type 9 is not a known type and stands for the fallback, a label with a fixed text. Class
        // names are compared through the meta object, which gives the actual class, so a QWidget
        // for the Frame means a plain one and not something derived from it.
        int type;
        const char* className;
    } cases[] = {{0, "QPushButton"}, {1, "QLineEdit"}, {2, "QWidget"}, {3, "localVclImage"},
                 {4, "QLabel"},      {5, "localVclTestWidgetValueTable200617"}, {9, "QLabel"}};
    for (const typeCase& c : cases) {
        SCOPED_TRACE(c.type);
        auto* e = new element_t(&parent, c.type, 20, 30, 100, 40);
        EXPECT_EQ(QString::fromLatin1(e->innerWidget->metaObject()->className()), QString::fromLatin1(c.className));
        // The margin of 5 on each side turns 20,30,100,40 into 15,25,110,50 for the element, and
        // the inner control sits at 5,5 inside it with the size that was asked for.
        EXPECT_EQ(e->geometry(), QRect(15, 25, 110, 50));
        EXPECT_EQ(e->innerWidget->geometry(), QRect(5, 5, 100, 40));
        // Only direct children are counted, because the grid has size grips of its own further
        // down, which would raise the number for the table.
        EXPECT_EQ(e->findChildren<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly).size(), 8);
        EXPECT_EQ(e->context, nullptr);
    }
    auto* left = parent.findChild<QSizeGrip*>(QStringLiteral("localFormLayoutDesignerElementWidget::QSizeGrip.1.0"));
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(left->isEnabled());
    // The type 9 element was made last. Only the Frame was moved in the list of children, and that
    // to the front, so the last entry is still this one.
    auto* unknown = parent.findChildren<element_t*>().back();
    parent.show(); // hidden widgets get their resize events when shown
    EXPECT_EQ(labelText(*unknown), QStringLiteral("unnknown"));
    unknown->resize(30, 20);
    // The inner control follows the element's size less the margins: 30 by 20 leaves 20 by 10.
    EXPECT_EQ(unknown->innerWidget->geometry(), QRect(5, 5, 20, 10));
}

TEST(localFormLayoutDesignerElementWidget, aFrameGoesBeneathItsSiblings)
{
    QWidget parent;
    auto* label = new element_t(&parent, localFormMetadata::typeLabel, 0, 0, 10, 10);
    auto* frame = new element_t(&parent, localFormMetadata::typeFrame, 0, 0, 10, 10);
    // The label was made first, yet the frame comes first in the list of children, which is their
    // stacking order from the bottom up.
    EXPECT_EQ(parent.findChildren<element_t*>(), (QList<element_t*>{frame, label}));
    frame->captionSet(u"Рамка");
    EXPECT_EQ(u8(frame->captionGet()), "Рамка");
}

// A running label showing ELTOTAL, which holds value, painted once.
std::unique_ptr<elementOnForm> runningLabel(const std::u16string& formula, const std::string& value)
{
    // Handed back through a pointer because the struct holds a QWidget, which can be neither
    // copied nor moved.
    auto form = std::make_unique<elementOnForm>(localFormMetadata::typeLabel, true);
    expressionTest::assign(form->context.get(), u"ELTOTAL", value);
    form->element->formula = formula;
    // Grabbing the parent paints it and its children before the call returns, and the label
    // evaluates its formula while painting. The variable and the formula must therefore be set
    // before this line, and the text can be checked right after it.
    form->parent.grab();
    return form;
}

TEST(localFormLayoutDesignerElementWidget, designLabelShowsCaptionElseIdentifierElseFormula)
{
    struct labelCase {
        const char16_t* caption;
        const char16_t* identifier;
        const char16_t* formula;
        const char* shown;
    } cases[] = {{u"Cap", u"ID", u"F", "Cap"},     {u"", u"ID", u"F", "<ID>"},  {u"", u"", u"F + 1", "<<F + 1>>"},
                 {u"", u"", u"", "<<F + 1>>"}, // all empty: the last text stays
                 {u"", u"", u"", "<<F + 1>>"}};
    // One element serves the whole table, so the rows depend on their order: the empty rows expect
    // the text left by the row with the formula before them.
    elementOnForm form(localFormMetadata::typeLabel);
    EXPECT_EQ(labelText(*form.element), QStringLiteral("Label"));
    for (const labelCase& c : cases) {
        form.element->captionSet(c.caption);
        form.element->identifier = c.identifier;
        form.element->formula = c.formula;
        // The setters alone are not relied on for the text; it is checked only after a paint,
        // which picks the caption, the identifier or the formula.
        form.parent.grab();
        EXPECT_EQ(labelText(*form.element).toStdString(), c.shown);
    }
    // The caption is kept apart from what the label shows: the last row set it empty, while the
    // label still reads <<F + 1>>.
    EXPECT_EQ(u8(form.element->captionGet()), "");
}

TEST(localFormLayoutDesignerElementWidget, captionsByTypeAndTheRunningLabel)
{
    QWidget parent;
    // Edit, image and table elements have no caption: setting one is ignored, and reading gives an
    // empty text.
    for (int type : {1, 3, 5}) {
        auto* e = new element_t(&parent, type, 0, 0, 50, 20);
        e->captionSet(u"x");
        EXPECT_EQ(u8(e->captionGet()), "") << type;
    }
    auto* button = new element_t(&parent, localFormMetadata::typeButton, 0, 0, 50, 20);
    button->captionSet(u"Пуск");
    EXPECT_EQ(u8(button->captionGet()), "Пуск");
    auto* label = new element_t(&parent, localFormMetadata::typeLabel, 0, 0, 50, 20);
    // The mode alone decides here, as the element has no context. In running mode the caption goes
    // to the visible text only, so a program's text cannot end up as the design caption.
    label->mode = element_t::modeRunning;
    label->captionSet(u"shown");
    EXPECT_EQ(labelText(*label), QStringLiteral("shown"));
    EXPECT_EQ(u8(label->captionGet()), "") << "a running label keeps its design caption";
}

TEST(localFormLayoutDesignerElementWidget, aRunningLabelShowsItsTrimmedFormulasValue)
{
    const std::unique_ptr<elementOnForm> label = runningLabel(u" \tELTOTAL\n", "14");
    elementOnForm& form = *label;
    EXPECT_EQ(labelText(*form.element), QStringLiteral("14"));
    shellTest::coutCapture quiet;
    // The variable moves on to 15 before the formula is broken, so a label that used the part
    // before the plus sign would show 15 and not the 14 it had.
    expressionTest::assign(form.context.get(), u"ELTOTAL", "15");
    form.element->formula = u"ELTOTAL +";
    form.parent.grab();
    EXPECT_EQ(labelText(*form.element), QStringLiteral("14")) << "a failing formula keeps the text";
    // A formula of nothing but blanks is trimmed to empty and leaves the label as it is, instead
    // of clearing it.
    form.element->formula = u" \t ";
    form.parent.grab();
    EXPECT_EQ(labelText(*form.element), QStringLiteral("14"));
}

TEST(localFormLayoutDesignerElementWidget, aRunningImageShowsItsFormulasPicture)
{
    elementOnForm form(localFormMetadata::typeImage, true);
    // The single quotes are part of the script text and make the value a string, so the image gets
    // QUJD without them. As with labels, the formula is evaluated when the element is painted.
    expressionTest::assign(form.context.get(), u"ELPIC", "'QUJD'");
    form.element->formula = u"ELPIC";
    form.parent.grab();
    EXPECT_EQ(u8(static_cast<localVclImage*>(form.element->innerWidget)->imageAsBase64), "QUJD");
}

struct buttonCase {
    const char* name;
    const char16_t* formula;
    const char* a;       // ELA afterwards
    const char* message; // the panel line of a failure, else null
};

// A failing statement prints its state's message with its text; a call of a procedure named
// like a shell word (Clear, Edit, Load, Exit) runs the procedure.
TEST(localFormLayoutDesignerElementWidget, aRunningButtonRunsItsStatementAndAlwaysEmits)
{
    // ELA is 1 before each click, so Edit(ELA) gives 1 + 10 = 11 and Load( 3 ) gives 3 * 10 = 30.
    // In "stopsEarly" the assignment has already run when the stray bracket is met, so ELA is 5
    // although an error is reported: a failing statement is not undone.
    const buttonCase cases[] = {
        {"assignment", u" ELA = ELA + 1\n", "2", nullptr},
        {"blank", u" \t", "1", nullptr},
        {"failing", u"ELA = NOSUCHFUNCTION()",
         "1", "Ошибка в операторе кнопки [ELA = NOSUCHFUNCTION()]: Неизвестная функция."},
        {"stopsEarly", u"ELA = 5 )", "5", "Ошибка в операторе кнопки [ELA = 5 )]: Синтаксическая ошибка."},
        {"Clear()", u"Clear()", "10", nullptr},
        {"Edit(ELA)", u"Edit(ELA)", "11", nullptr},
        {"Load( 3 )", u"Load( 3 )", "30", nullptr},
        {"Exit()", u"Exit()", "40", nullptr},
    };
    for (const buttonCase& c : cases) {
        SCOPED_TRACE(c.name);
        elementOnForm form(localFormMetadata::typeButton, true);
        // Each procedure leaves a different value in ELA, so the value shows which one ran. They
        // are defined in the context of this case's own form, which is new on each pass, so
        // nothing carries over between cases.
        ASSERT_TRUE(shellTest::programRun("FUNCTION Clear() ELA = 10; ENDFUNCTION; FUNCTION Edit(x) ELA = x + 10; "
                                          "ENDFUNCTION; FUNCTION Load(x) ELA = x * 10; ENDFUNCTION; "
                                          "FUNCTION Exit() ELA = 40; ENDFUNCTION;",
                                          form.context.get(), true)
                        .ok);
        expressionTest::assign(form.context.get(), u"ELA", "1");
        form.element->formula = c.formula;
        QSignalSpy emitted(form.element, &element_t::varValueChanged);
        shellTest::coutCapture printed;
        // The click is delivered within the call, so the statement has run and the signal was sent
        // by the time the checks below are made. The capture has to be in place before it to catch
        // the message.
        QTest::mouseClick(form.element->innerWidget, Qt::LeftButton);
        EXPECT_EQ(emitted.count(), 1);
        EXPECT_EQ(expressionTest::evaluate("ELA", form.context.get()).shown, c.a);
        const bool error = c.message != nullptr;
        // The comparison works both ways: a failing case must show the error text, and a case that
        // succeeds must not.
        EXPECT_EQ(static_cast<QPushButton*>(form.element->innerWidget)->text() == QStringLiteral("Error!!!"), error);
        if (error) {
            EXPECT_NE(printed.str().find(c.message), std::string::npos) << printed.str();
        }
    }
    elementOnForm design(localFormMetadata::typeButton);
    // The element has no context here, so running this statement would have nothing to run in; the
    // click has to skip it and still emit once.
    design.element->formula = u"ELA = 7";
    QSignalSpy emitted(design.element, &element_t::varValueChanged);
    QTest::mouseClick(design.element->innerWidget, Qt::LeftButton);
    EXPECT_EQ(emitted.count(), 1) << "a design-mode button runs nothing but emits";
    EXPECT_EQ(static_cast<QPushButton*>(design.element->innerWidget)->text(), QStringLiteral("Button"));
}

TEST(localFormLayoutDesignerElementWidget, theTableHasOneColumnAndItsGripsFollowTheElements)
{
    shellTest::coutCapture quiet;
    elementOnForm form(localFormMetadata::typeTable);
    auto* grid = qobject_cast<localVclTestWidgetValueTable200617*>(form.element->innerWidget);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->columns->size(), 1u);
    EXPECT_EQ((*grid->columns)[0]->caption, QStringLiteral("Column1"));
    EXPECT_EQ(grid->dataSource->columnsCount(), 1u);
    EXPECT_EQ(grid->dataSource->rowsCount(), 1u);
    EXPECT_NE(grid->scriptContext, nullptr) << "the grid's own context";
    // Taken before the grips are switched, and required not to be empty, so that the loops below
    // really cover the grid's own grips as well as the element's.
    const QList<QSizeGrip*> header = grid->findChildren<QSizeGrip*>();
    ASSERT_FALSE(header.isEmpty());
    form.element->gripsShow(true);
    // This search goes through all levels, unlike the count of eight direct children in the
    // geometry test, so switching the grips must reach those inside the grid too.
    for (QSizeGrip* g : form.element->findChildren<QSizeGrip*>()) {
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
        EXPECT_EQ(g->palette().color(QPalette::Window), QColor(Qt::black));
    }
    form.element->gripsShow(false);
    for (QSizeGrip* g : form.element->findChildren<QSizeGrip*>()) EXPECT_FALSE(g->isEnabled());
    for (QSizeGrip* g : header) EXPECT_FALSE(g->isEnabled());
    QSignalSpy emitted(form.element, &element_t::varValueChanged);
    // The grid has one row and one column, so 0, 0 is its only cell. Setting it makes the element
    // pass the grid's change on as its own signal.
    grid->currentCellSet(0, 0);
    EXPECT_EQ(emitted.count(), 1) << "the grid's cell change";
}

TEST(localFormLayoutDesignerElementWidget, fontsAndColours)
{
    elementOnForm form(localFormMetadata::typeLabel);
    form.element->fontColorSet(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(form.element->fontColorGet(), QColor(0x12, 0x34, 0x56));
    form.element->fontBoldSet(true);
    EXPECT_EQ(form.element->fontGet().weight(), QFont::Bold);
    form.element->fontBoldSet(false);
    // Read from the inner control this time, not through fontGet, to show that the setter changes
    // the font the control draws with.
    EXPECT_EQ(form.element->innerWidget->font().weight(), QFont::Normal);
}

TEST(localFormLayoutDesignerElementWidget, whileADebuggedProgramRunsLabelsKeepTheirTextAndClicksDoNothing)
{
    const std::unique_ptr<elementOnForm> shown = runningLabel(u"ELTOTAL", "1");
    elementOnForm& label = *shown;
    ASSERT_EQ(labelText(*label.element), QStringLiteral("1"));
    elementOnForm button(localFormMetadata::typeButton, true);
    expressionTest::assign(button.context.get(), u"ELA", "1");
    button.element->formula = u"ELA = 2";
    QSignalSpy emitted(button.element, &element_t::varValueChanged);
    // Changed before the engine is taken, so a label that did evaluate during the next paint would
    // show 2.
    expressionTest::assign(label.context.get(), u"ELTOTAL", "2");
    {
        // The engine is held only until the end of this block. The evaluation and the last paint
        // below need it free again, so they must stay outside.
        formTest::engineHeldElsewhere debugged;
        label.parent.grab();
        EXPECT_EQ(labelText(*label.element), QStringLiteral("1"));
        QTest::mouseClick(button.element->innerWidget, Qt::LeftButton);
    }
    // Here the click does not even emit, unlike a click on a blank, failing or design-mode button,
    // which emits once.
    EXPECT_EQ(emitted.count(), 0);
    EXPECT_EQ(expressionTest::evaluate("ELA", button.context.get()).shown, "1");
    // An ordinary paint is enough to catch up: the label missed the new value while the engine was
    // held and shows it the next time it is drawn.
    label.parent.grab();
    EXPECT_EQ(labelText(*label.element), QStringLiteral("2"));
}

} // namespace
