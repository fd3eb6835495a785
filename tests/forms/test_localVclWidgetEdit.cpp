// Tests of the bound edit field: number, string and table-document fields, writing back,
// the number dialog of F4, a variable that has gone, its own context, and a debugged
// program holding the engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "forms/localVclWidgetEdit.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "support/test_expressionsSupport.h"
#include "support/translationTestSupport.h"
#include "support/widgetTestSupport.h"
#include "tableDocument/localSxl.h"
#include "widgets/localVclEditWidgetNumeric.h"

namespace {

// A shown, active window with the field bound to NAME (after its value is set from text)
// and a plain line edit beside it, the focus on the plain one.
struct fieldWindow {
    // Declared first and so destroyed last: the window and what is left in it go before the
    // context.
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    QWidget window;
    localVclWidgetEdit* field = nullptr;
    QLineEdit* other = new QLineEdit();
    fieldWindow(const std::u16string& name, const std::string& text)
    {
        if (!text.empty()) expressionTest::assign(context.get(), name, text);
        // The blanks and the line end around the name have to be trimmed by the field, whose
        // identifier is later expected to be plain EFN.
        field = new localVclWidgetEdit(u" \t" + name + u"\n", context.get());
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(field, 3);
        layout->addWidget(other);
        window.resize(400, 40);
        window.show();
        window.activateWindow();
        // Keyboard focus reaches a widget only in an active window, so the wait has to come before
        // setFocus and before the tests that move the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
    // The window owns the field as its child; deleting the field here takes it out of the window,
    // so it is freed once. The plain edit is left to the window.
    ~fieldWindow() { delete field; } // before the context
    QLineEdit* edit() const { return qobject_cast<QLineEdit*>(field->innerWidget); }
    // Gives the value as the engine shows it: a number plain, as 7, a string within double quotes,
    // as "cd".
    std::string value(const std::string& name) const { return expressionTest::evaluate(name, context.get()).shown; }
    void run(const std::u16string& statement)
    {
        localReturnStateType state = localReturnStateOk;
        unsigned position = 0;
        ASSERT_TRUE(localInterpretatorUTF8::scanStringGetOperatorAndExec(state, statement, position, context.get(), false));
    }
};

// The number dialogs open now.
QList<QInputDialog*> numberDialogs()
{
    QList<QInputDialog*> found;
    // Dialogs are top-level even when they have a parent. The visibility test leaves out those
    // closed but still waiting for their deferred deletion.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QInputDialog*>(w); d != nullptr && d->isVisible()) found.append(d);
    return found;
}

TEST(localVclWidgetEdit, aNumberShowsThreeDecimalsWithTheChooseButtonAtTheRight)
{
    fieldWindow w(u"EFN", "5");
    EXPECT_EQ(u8(w.field->identifier), "EFN");
    auto* numeric = qobject_cast<localVclEditWidgetNumeric*>(w.field->innerWidget);
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->text().trimmed(), QStringLiteral("5.000"));
    EXPECT_EQ(numeric->alignment() & Qt::AlignRight, Qt::AlignRight);
    ASSERT_NE(w.field->buttonChoose, nullptr);
    EXPECT_EQ(w.field->buttonChoose->text(), QStringLiteral(".."));
    EXPECT_EQ(w.field->buttonOpen, nullptr);
    const int f = w.field->frameWidth();
    // In a field 300 wide the inner edit covers x 2 to 281 and the button 284 to 297, which leaves
    // two pixels between them and two at the right edge.
    EXPECT_EQ(w.field->buttonChoose->geometry(),
              QRect(w.field->width() - 16, f, 14, w.field->height() - 2 * f));
    EXPECT_EQ(numeric->geometry(), QRect(2, f, w.field->width() - 20, w.field->height() - 2 * f));
    EXPECT_EQ(w.field->objectName(), QStringLiteral("localVclEditWidget EFN"));
}

TEST(localVclWidgetEdit, typingANumberAndLeavingStoresItOnce)
{
    fieldWindow w(u"EFN", "5");
    QSignalSpy changed(w.field, &localVclWidgetEdit::varValueChanged);
    w.field->innerWidget->setFocus();
    // The digit replaces the shown 5.000 instead of joining it: the stored value is 7, not 57 or
    // 75.
    QTest::keyClicks(w.field->innerWidget, QStringLiteral("7"));
    // Moving the focus away is what writes the value back; no Return is pressed.
    w.other->setFocus();
    EXPECT_EQ(w.value("EFN"), "7");
    EXPECT_EQ(changed.count(), 1);
    w.field->innerWidget->setFocus();
    w.other->setFocus();
    EXPECT_EQ(changed.count(), 1) << "leaving unchanged emits nothing";
}

TEST(localVclWidgetEdit, aStringFieldWritesBackAndEmitsEveryTime)
{
    fieldWindow w(u"EFS", "'ab'");
    QSignalSpy changed(w.field, &localVclWidgetEdit::varValueChanged);
    ASSERT_NE(w.edit(), nullptr);
    EXPECT_EQ(w.edit()->text(), QStringLiteral("ab"));
    // The signal is raised by hand, without a focus change. Unlike the number field, a string
    // field reports each time even if its text is unchanged.
    emit w.edit()->editingFinished();
    emit w.edit()->editingFinished();
    EXPECT_EQ(changed.count(), 2);
    w.edit()->setText(QStringLiteral("cd"));
    emit w.edit()->editingFinished();
    EXPECT_EQ(w.value("EFS"), "\"cd\"");
    EXPECT_EQ(changed.count(), 3);
}

TEST(localVclWidgetEdit, unfocusedFieldsFollowTheirVariables)
{
    fieldWindow s(u"EFS", "'ab'");
    s.run(u"EFS = 'zz'");
    // grab paints the window at once, and it is on painting that an unfocused field takes over the
    // variable's new value.
    s.window.grab();
    EXPECT_EQ(s.edit()->text(), QStringLiteral("zz"));
    fieldWindow n(u"EFN", "5");
    n.run(u"EFN = 1234.5");
    n.window.grab();
    EXPECT_EQ(n.edit()->text().trimmed(), QStringLiteral("1234.500"));
    n.field->innerWidget->setFocus();
    // With the focus inside, a repaint must not overwrite what is being typed: EFN becomes 3 while
    // the text stays 1234.500.
    n.run(u"EFN = 3");
    n.window.grab();
    EXPECT_EQ(n.edit()->text().trimmed(), QStringLiteral("1234.500")) << "not while it has the focus";
}

TEST(localVclWidgetEdit, otherValuesShowTheirPresentation)
{
    fieldWindow w(u"EFB", "TRUE");
    ASSERT_NE(w.edit(), nullptr);
    EXPECT_EQ(w.field->buttonChoose, nullptr);
    EXPECT_EQ(w.edit()->text().toStdU16String(), localContextUTF8::valuePresentation(
                                                       *w.context->varGetPointerOrNULL(u"EFB")->value));
}

// The number dialog speaks the interface's language: Russian, or English under its translation.
TEST(localVclWidgetEdit, F4sDialogIsTitledInTheInterfacesLanguage)
{
    fieldWindow w(u"EFN", "5");
    struct language {
        bool english;
        const char* title;
        const char* label;
    };
    for (const language& l : {language{false, "Число", "Ввести число:"}, language{true, "Number", "Enter a number:"}}) {
        // The translation lasts for one pass of the loop; in the Russian pass the pointer is null
        // and the interface's own texts show.
        const std::unique_ptr<translationTest::english> english(l.english ? new translationTest::english() : nullptr);
        shellTest::coutCapture quiet;
        QTest::keyClick(w.field, Qt::Key_F4);
        const QList<QInputDialog*> dialogs = numberDialogs();
        // The dialog is open although keyClick has returned, so the field must not run it in a
        // blocking loop.
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0]->windowTitle().toStdString(), l.title);
        EXPECT_EQ(dialogs[0]->labelText().toStdString(), l.label);
        dialogs[0]->reject();
        widgetTest::deferredDeletesRun();
    }
}

TEST(localVclWidgetEdit, F4sDialogHandsOnTwoDecimals)
{
    fieldWindow w(u"EFN", "5");
    // Both have at most two decimals, the dialog's precision, and lie below its maximum, so
    // neither is rounded or clamped and the exact comparison below can hold.
    const double accepted[] = {12.5, 1234567.89};
    for (double number : accepted) {
        shellTest::coutCapture quiet;
        QTest::keyClick(w.field, Qt::Key_F4);
        const QList<QInputDialog*> dialogs = numberDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        QInputDialog* dialog = dialogs[0];
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Число"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Ввести число:"));
        EXPECT_EQ(dialog->doubleDecimals(), 2);
        EXPECT_EQ(dialog->doubleMaximum(), 1999999999.0);
        EXPECT_EQ(w.field->selectForm, dialog);
        dialog->setDoubleValue(number);
        dialog->accept();
        // The dialog's deletion is deferred, so it has to be run before selectForm is checked for
        // null.
        widgetTest::deferredDeletesRun();
        EXPECT_EQ(w.field->selectForm, nullptr) << "the dialog deleted itself";
        EXPECT_TRUE(numberDialogs().isEmpty());
        ASSERT_EQ(w.context->varGetPointerOrNULL(u"EFN")->value->type, localValueDescription::typeNumber);
        EXPECT_EQ(w.context->varGetPointerOrNULL(u"EFN")->value->num, number);
    }
    QTest::keyClick(w.field, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(numberDialogs().isEmpty()) << "Ctrl+F4 is no F4";
}

TEST(localVclWidgetEdit, aTableDocumentVariableEmbedsItsSheet)
{
    // Held by pointer so that the test can end the window, the field and the context midway and
    // then look at what is left.
    std::unique_ptr<fieldWindow> w(new fieldWindow(u"EFT", "CREATEOBJECT('TABLEDOCUMENT')"));
    // A copy of the value, since the variable itself goes with the context while its object is
    // still asked for its sheet at the end.
    const localValueDescription held(*w->context->varGetPointerOrNULL(u"EFT")->value);
    localSxl* sheet = localSxl::fromObject(held.object);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(w->field->innerWidget, sheet);
    EXPECT_EQ(sheet->parentWidget(), w->field);
    EXPECT_EQ(sheet->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(sheet->isVisible());
    w.reset();
    EXPECT_EQ(localSxl::fromObject(held.object), nullptr) << "the sheet went with the field";
}

TEST(localVclWidgetEdit, aVariableThatHasGoneShowsEmptyAndIsMadeAgain)
{
    fieldWindow n(u"EFN", "5");
    fieldWindow s(u"EFS", "'ab'");
    n.run(u"CLEAR MEMORY");
    s.run(u"CLEAR MEMORY");
    ASSERT_EQ(n.context->varGetPointerOrNULL(u"EFN"), nullptr);
    n.window.grab();
    s.window.grab();
    // Without its variable the number edit shows only the decimal point, whereas the string edit
    // is blank.
    EXPECT_EQ(n.edit()->text().trimmed(), QStringLiteral("."));
    EXPECT_EQ(s.edit()->text(), QString());
    QSignalSpy changed(n.field, &localVclWidgetEdit::varValueChanged);
    QTest::keyClick(n.field, Qt::Key_Return);
    // Nothing was typed, so the lone point is read as 0 and the variable is created with it.
    EXPECT_EQ(n.value("EFN"), "0");
    EXPECT_EQ(changed.count(), 2);
    n.window.grab();
    EXPECT_EQ(n.edit()->text().trimmed(), QStringLiteral("0.000"));
    s.edit()->setText(QStringLiteral("back"));
    QTest::keyClick(s.field, Qt::Key_Return);
    EXPECT_EQ(s.value("EFS"), "\"back\"");
    EXPECT_EQ(s.context->variables.size(), 1u) << "made again in the field's context";
}

TEST(localVclWidgetEdit, aFieldWithoutContextDeletesItsOwn)
{
    const std::uint64_t contexts = localContextUTF8::counterStaticTotal;
    // Has to be in place before the field is made, because the message is printed during
    // construction.
    shellTest::coutCapture printed;
    auto* field = new localVclWidgetEdit(u"EFOWN", nullptr);
    EXPECT_NE(printed.str().find("start context = 0 !!!\n"), std::string::npos);
    EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts + 1);
    ASSERT_NE(field->context, nullptr);
    EXPECT_EQ(field->context->varGetPointerOrNULL(u"EFOWN")->value->type, localValueDescription::typeString);
    delete field;
    EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts);
}

TEST(localVclWidgetEdit, whileADebuggedProgramRunsEditsDoNothing)
{
    fieldWindow w(u"EFS", "'ab'");
    QSignalSpy changed(w.field, &localVclWidgetEdit::varValueChanged);
    w.edit()->setText(QStringLiteral("typed"));
    {
        formTest::engineHeldElsewhere debugged;
        QTest::keyClick(w.field, Qt::Key_Return);
        emit w.edit()->editingFinished();
        // The field is unfocused, so this paint would normally put ab back over typed; with the
        // engine held it must leave the text alone.
        w.window.grab();
    }
    EXPECT_EQ(changed.count(), 0);
    // Asked only after the inner block has released the engine, since value evaluates an
    // expression.
    EXPECT_EQ(w.value("EFS"), "\"ab\"");
    EXPECT_EQ(w.edit()->text(), QStringLiteral("typed")) << "the field was not read either";
}

} // namespace
