// Tests of window showing: a window of its own or an MDI sub-window, the toolbar of a
// running form, modality, placement from a focused field, the exit question with the
// forms' own questions, and the absolutely placed sub-window builder.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <memory>

#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormMetadata.h"
#include "support/shellTestSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localValueList.h"
#include "widgets/localMainWindow.h"
#include "widgets/localVCL.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVclForm_Type1.h"

using widgetTest::publishedArea;
using widgetTest::scriptedRecorder;

// A running form without elements or module, with one more action of its own.
localForm* formNew()
{
    // The capture lives until the function returns, so it spans the whole construction of the
    // form.
    shellTest::coutCapture quiet;
    localFormMetadata empty;
    localForm* form = new localForm(&empty, nullptr);
    // Child of the form like the form's own actions, so the toolbar test can show that this one is
    // left out of the bar.
    new QAction(QStringLiteral("other"), form);
    return form;
}

namespace {

// Hands back the pointer it was given, so a widget can be created, sized and passed on within one
// expression. Ownership does not change here.
QWidget* sized(QWidget* w, int width, int height)
{
    w->resize(width, height);
    return w;
}

localDialogScripted yes() { return localDialogScripted::button(localDialogSeam::answerYes); }
localDialogScripted no() { return localDialogScripted::button(localDialogSeam::answerNo); }

} // namespace

TEST(localVclShowWidget, ownMainWindowOfTheWidgetsSize)
{
    QWidget* widget = sized(new QWidget(), 300, 200);
    // No MDI area is published in this test, so the widget gets a main window of its own. The
    // QPointer turns null by itself if the window is destroyed.
    QPointer<QWidget> window = localVCL::showWidgetTitled(widget, u"Окно", false);
    auto* main = qobject_cast<localMainWindow*>(window.data());
    ASSERT_NE(main, nullptr);
    // The size given to the widget beforehand becomes the size of the whole window, not of its
    // central part.
    EXPECT_EQ(main->size(), QSize(300, 200));
    EXPECT_EQ(main->centralWidget(), widget);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Окно"));
    EXPECT_FALSE(main->windowIcon().isNull()); // the built-in default
    EXPECT_TRUE(main->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(widget->testAttribute(Qt::WA_DeleteOnClose));
    QToolBar* bar = main->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("Форма"));
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    // A plain widget still gets the toolbar, but with nothing in it; the actions come only with a
    // running form.
    EXPECT_TRUE(bar->actions().isEmpty());
    delete window;
}

TEST(localVclShowWidget, runningFormGetsItsTwoActions)
{
    localForm* form = formNew();
    QPointer<QWidget> window = localVCL::showWidgetTitled(sized(form, 300, 200), u"", false);
    QToolBar* bar = window->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    // The list comparison checks count and order as well: read comes before save, and the extra
    // action from formNew() must not appear.
    EXPECT_EQ(bar->actions(), (QList<QAction*>{form->settingsReadAct, form->settingsSaveAct}));
    delete window;
}

TEST(localVclShowWidget, modalOnlyAboveZero)
{
    struct modalCase {
        const char* name;
        localValueDescription value;
        Qt::WindowModality modality;
    };
    // Builds numeric values, while the lambda below builds boolean ones, because the modality has
    // to come out the same for both kinds: true acts like 0.5, false like 0.
    auto number = [](double d) {
        localValueDescription v;
        v.setVal(d);
        return v;
    };
    auto boolean = [](bool b) {
        localValueDescription v;
        v.setValBool(b);
        return v;
    };
    const std::vector<modalCase> cases = {
        {"0.5", number(0.5), Qt::WindowModal}, {"true", boolean(true), Qt::WindowModal}, {"0", number(0), Qt::NonModal},
        {"-1", number(-1), Qt::NonModal},      {"false", boolean(false), Qt::NonModal},
    };
    // All five values run twice, first with no area published and then with one, so main windows
    // and sub-windows must follow the same rule. The area lives for the whole inner loop.
    for (bool inArea : {false, true}) {
        std::unique_ptr<publishedArea> area(inArea ? new publishedArea() : nullptr);
        for (const modalCase& c : cases) {
            localValueList parameters;
            // A copy for each run, so the shared case table is not reached through the pointer
            // handed to valueAdd.
            localValueDescription value = c.value;
            parameters.valueAdd(&value, u"modal");
            QPointer<QWidget> window = localVCL::showWidget(sized(new QWidget(), 100, 50), &parameters);
            EXPECT_EQ(window->windowModality(), c.modality) << c.name << (inArea ? " in an area" : "");
            // Each window goes before the next one opens, and before the area is destroyed at the
            // end of the pass.
            delete window;
        }
    }
}

TEST(localVclShowWidget, iconFromParametersOrEmptyWhenItDoesNotDecode)
{
    localValueList parameters;
    parameters.valueAdd(u"not a picture", u"iconAsBase64");
    QPointer<QWidget> window = localVCL::showWidget(new QWidget(), &parameters);
    // Text that does not decode leaves the icon null; it does not fall back to the default icon
    // that a window opened without this parameter shows.
    EXPECT_TRUE(window->windowIcon().isNull());
    delete window;
    localValueList withPicture;
    withPicture.valueAdd(localVCL::pictureAsBase64, u"iconAsBase64");
    window = localVCL::showWidget(new QWidget(), &withPicture);
    // The built-in picture decodes to a single pixmap, hence exactly one available size.
    EXPECT_EQ(window->windowIcon().availableSizes(), QList<QSize>{QSize(33, 33)});
    delete window;
}

// A sub-window shows its widget whole and no larger: a plain widget and a running form
// keep their size, which the scroll area's viewport shows exactly.
TEST(localVclShowWidget, subWindowShowsTheWidgetWhole)
{
    // While this object lives, mdiAreaGet() returns its area, and that makes the show calls below
    // produce sub-windows instead of main windows.
    publishedArea published;
    EXPECT_EQ(localVCL::mdiAreaGet(), &published.area);
    // Both widgets are created before the first pass. The first is closed and destroyed within its
    // own pass, so the count of one sub-window also holds in the second.
    for (QWidget* widget : {sized(new QWidget(), 200, 100), sized(formNew(), 300, 220)}) {
        const QSize size = widget->size();
        QPointer<QWidget> window = localVCL::showWidgetTitled(widget, u"Под", false);
        auto* sub = qobject_cast<QMdiSubWindow*>(window.data());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(published.area.subWindowList().size(), 1);
        EXPECT_EQ(widget->size(), size);
        QScrollArea* scroll = sub->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Equality in both directions means that no scroll bar takes room from the widget and no
        // empty margin is left around it.
        EXPECT_EQ(scroll->viewport()->size(), size) << widget->metaObject()->className();
        EXPECT_EQ(widget->visibleRegion().boundingRect(), widget->rect()) << widget->metaObject()->className();
        EXPECT_EQ(sub->pos(), QPoint(0, 0));
        EXPECT_EQ(sub->windowTitle(), QStringLiteral("Под"));
        // A plain QWidget starts with no focus policy, so this value must have been set while
        // showing it.
        EXPECT_EQ(widget->focusPolicy(), Qt::StrongFocus);
        // Holds for the running form too: its two actions get a toolbar only in a main window.
        EXPECT_TRUE(sub->findChildren<QToolBar*>().isEmpty());
        QPointer<QWidget> watched = widget;
        sub->close();
        // Delete-on-close goes through deleteLater(), so close() alone leaves the objects alive.
        // The pending deletes must run before the two pointers can be expected to be null.
        widgetTest::deferredDeletesRun();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(watched.isNull());
    }
}

// Windows larger than the area open inside its viewport: the code editor and the form
// constructor shrink to it (the constructor's page tabs in view), a widget of absolutely
// placed content keeps its size and scrolls to its far corner.
TEST(localVclShowWidget, largerThanTheAreaOpensInsideIt)
{
    publishedArea published;
    published.area.resize(420, 300);
    // Taken after the resize, since the rectangle is a copy and would not follow a later change.
    const QRect viewport = published.area.viewport()->rect();
    {
        // The editor opens its own window while being constructed, so there is no show call here,
        // and the sub-window has to be found by climbing the parents.
        QPointer<QWidget> editor = new localVclWidgetEditor(u"", localString::possibleCodePageUtf8);
        QWidget* sub = editor->parentWidget();
        while (sub != nullptr && qobject_cast<QMdiSubWindow*>(sub) == nullptr) sub = sub->parentWidget();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(viewport.contains(sub->geometry())) << "editor";
        delete sub;
    }
    {
        localFormConstructor* constructor = new localFormConstructor();
        // Guards the premise: a constructor no wider than the viewport would fit anyway and the
        // check below would prove nothing.
        ASSERT_GT(constructor->width(), viewport.width());
        QPointer<QWidget> sub = localVCL::showWidgetTitled(constructor, u"c", false);
        EXPECT_TRUE(viewport.contains(sub->geometry())) << "constructor";
        QTabBar* tabs = constructor->tabBar();
        // The visible region leaves out whatever the parents clip, so equality with the full
        // rectangle means no tab is cut off.
        EXPECT_EQ(tabs->visibleRegion().boundingRect(), tabs->rect());
        delete sub;
    }
    QWidget* wide = sized(new QWidget(), 2000, 1500);
    QPointer<QWidget> sub = localVCL::showWidgetTitled(wide, u"w", false);
    EXPECT_TRUE(viewport.contains(sub->geometry())) << "wide";
    EXPECT_EQ(wide->size(), QSize(2000, 1500));
    QScrollArea* scroll = sub->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // The last pixel of a 2000 by 1500 widget is (1999, 1499). It is visible at the bars' maximum
    // only if the scroll range covers the whole widget.
    EXPECT_TRUE(wide->visibleRegion().contains(QPoint(1999, 1499)));
    delete sub;
}

// A sub-window opened from a focused field starts at that field in the viewport and
// stays inside it, however far the field lies.
TEST(localVclShowWidget, openedFromAFocusedFieldLiesInsideTheViewport)
{
    publishedArea published;
    // Qt gives keyboard focus only inside an active window, and the placement under test starts
    // from a focused field.
    published.area.activateWindow();
    struct placeCase {
        const char* name;
        QPoint field; // inside the first sub-window's widget
        QSize size;   // of the second widget
    };
    const std::vector<placeCase> cases = {
        {"near the corner", QPoint(30, 20), QSize(100, 60)},
        {"far right and low", QPoint(560, 400), QSize(200, 150)},
    };
    for (const placeCase& c : cases) {
        QWidget* first = sized(new QWidget(), 600, 440);
        QLineEdit* field = new QLineEdit(first);
        field->setGeometry(QRect(c.field, QSize(40, 20)));
        QPointer<QWidget> firstWindow = localVCL::showWidgetTitled(first, u"1", false);
        // The first sub-window must be active before the field takes focus; the assertion below
        // stops the test if that did not work.
        published.area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(firstWindow.data()));
        field->setFocus();
        ASSERT_EQ(published.area.activeSubWindow()->focusWidget(), field) << c.name;
        QPointer<QWidget> second =
            localVCL::showWidgetTitled(sized(new QWidget(), c.size.width(), c.size.height()), u"2", false);
        const QRect viewport = published.area.viewport()->rect();
        EXPECT_TRUE(viewport.contains(second->geometry())) << c.name;
        // Mapping to the viewport takes in the sub-window's position, its frame and any scrolling,
        // so the result can differ from c.field.
        const QPoint fieldAt = field->mapTo(published.area.viewport(), QPoint(0, 0));
        // Each axis is limited separately, using the sub-window's outer size with its frame. For
        // example, with a viewport 800 wide and a window 220 wide, a field at x 650 gives 580,
        // while a field at x 40 gives 40.
        const QPoint expected(std::min(fieldAt.x(), viewport.width() - second->width()),
                              std::min(fieldAt.y(), viewport.height() - second->height()));
        EXPECT_EQ(second->pos(), expected) << c.name;
        delete second;
        delete firstWindow;
    }
}

TEST(localVclMainWindow, exitQuestionAndTheFormsQuestions)
{
    struct exitCase {
        const char* name;
        int formCount;
        std::vector<localDialogScripted> answers;
        // Excludes the exit question itself, so the total shown is one more. In the second case
        // yes passes the exit question and no comes from the first form: asked is 1, two dialogs
        // in all.
        int asked; // "Close?" questions, the forms asked in order
        bool closes;
    };
    const std::vector<exitCase> cases = {
        {"No keeps", 1, {no()}, 0, false},
        {"a form refusing keeps, the next is not asked", 2, {yes(), no()}, 1, false},
        {"all agree", 2, {yes(), yes(), yes()}, 2, true},
        {"no forms", 0, {yes()}, 0, true},
    };
    for (const exitCase& c : cases) {
        QWidget* holder = new QWidget();
        std::vector<localForm*> forms;
        for (int i = 0; i < c.formCount; ++i) forms.push_back(formNew());
        if (!forms.empty()) {
            forms[0]->setParent(holder);
            // With two forms the chain is holder, forms[0], forms[1], so the search for forms has
            // to go below direct children.
            for (size_t i = 1; i < forms.size(); ++i) forms[i]->setParent(forms[i - 1]); // nested deeper
        }
        QPointer<QWidget> window = localVCL::showWidgetTitled(sized(holder, 200, 100), u"", false);
        QPointer<QWidget> watched = holder;
        scriptedRecorder recorder{};
        for (const localDialogScripted& a : c.answers) recorder.script.push_back(a);
        window->close();
        // Must be an assertion that stops the test, because shown[0] is read next.
        ASSERT_EQ(recorder.shown.size(), 1u + c.asked) << c.name;
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindQuestion);
        EXPECT_EQ(recorder.shown[0].title, u"Выход");
        EXPECT_EQ(recorder.shown[0].text, u"Вы уверены, что хотите выйти?");
        EXPECT_EQ(recorder.shown[0].buttons, localDialogSeam::answerYes | localDialogSeam::answerNo);
        EXPECT_EQ(recorder.shown[0].defaultButton, localDialogSeam::answerNone);
        for (std::size_t i = 1; i < recorder.shown.size(); ++i)
            EXPECT_EQ(recorder.shown[i].text, u"Close?") << c.name;
        // An accepted close destroys window and holder only here; a refused one leaves both
        // pointers set.
        widgetTest::deferredDeletesRun();
        EXPECT_EQ(window.isNull(), c.closes) << c.name;
        EXPECT_EQ(watched.isNull(), c.closes) << c.name;
        // Cleans up after the cases that stay open; after an accepted close the pointer is null
        // and this does nothing.
        delete window;
    }
}

TEST(localVclForm_Type1, contentGrowsWithWhatIsPlaced)
{
    publishedArea published;
    localVclForm_Type1 builder(&published.area);
    EXPECT_EQ(builder.subWindow->windowTitle(), QStringLiteral("Форма"));
    EXPECT_FALSE(builder.subWindow->windowIcon().isNull());
    EXPECT_EQ(builder.scrollArea->widget(), builder.content);
    builder.labelAdd(10, 10, 100, 20, "Метка", localVCL::fontGet(0), Qt::AlignRight);
    // The content reaches 10 beyond the right and bottom edges of what is placed: 10+100+10 is 120
    // and 10+20+10 is 40.
    EXPECT_EQ(builder.content->size(), QSize(120, 40));
    builder.captionedFrameAdd(5, 50, 60, 70, "Рамка");
    // Only the height grows: 50+70+10 is 130, while 5+60+10 is 75 and stays below the present
    // width of 120.
    EXPECT_EQ(builder.content->size(), QSize(120, 130));
    builder.labelAdd(1, 1, 5, 5, "x", nullptr, Qt::AlignLeft); // smaller: nothing changes
    EXPECT_EQ(builder.content->size(), QSize(120, 130));
    // Several labels exist by now; findChild returns the first in child order, which is the one
    // added first.
    QLabel* label = builder.content->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Метка"));
    EXPECT_EQ(label->alignment(), Qt::AlignRight);
    builder.show();
    EXPECT_TRUE(builder.subWindow->isVisible());
    delete builder.subWindow;
}

TEST(localVclProperties, publishedPanelIsFound)
{
    QTextEdit panel;
    // The panel's address travels as an integer in an application-wide property, and
    // messagePanelGet() turns it back into a pointer.
    qApp->setProperty("localMessagePanel", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(&panel))));
    EXPECT_EQ(localVCL::messagePanelGet(), &panel);
    // An invalid QVariant removes the property. The panel is a local variable, so a property left
    // behind would give later tests a dangling address.
    qApp->setProperty("localMessagePanel", QVariant());
}

