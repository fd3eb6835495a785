// Tests of the running form: a hand-written form's module, fields, label and button working
// together; module cases; parameters; the close question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "engine/localContextUTF8.h"
#include "forms/localForm.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "forms/localVclWidgetEdit.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "support/test_expressionsSupport.h"
#include "support/widgetTestSupport.h"
#include "tableDocument/localSxl.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"
#include "widgets/localVclEditWidgetNumeric.h"

namespace {

// Builds the text of a form file, 400 by 250 and named "Проба", around the given widgets and
// module. Both are inserted as they are, so a character special to XML would have to be escaped by
// the caller.
std::string formText(const std::string& widgets, const std::string& module)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n<FormMd>\n <Form Name=\"Проба\" w=\"400\" "
           "h=\"250\">\n  <Widgets>\n" +
           widgets + "  </Widgets>\n </Form>\n <Module>" + module + "</Module>\n</FormMd>\n";
}

// The tests rely on this order: the frame is the first element, and FQTY comes before FNAME among
// the fields. The label shows FTOTAL and the button sets it to twice FQTY.
const char* const orderWidgets =
    "   <Widget WidgetType=\"Frame\" Identifier=\"\" Caption=\"Заказ\" x=\"5\" y=\"5\" w=\"300\" h=\"150\"/>\n"
    "   <Widget WidgetType=\"Label\" Identifier=\"\" Caption=\"\" fontFamily=\"Sans\" fontPointSizeF=\"10.00000\" "
    "fontBold=\"0\" fontItalic=\"0\" fontColor=\"#000000\" Formula=\"FTOTAL\" x=\"20\" y=\"20\" w=\"100\" h=\"24\"/>\n"
    "   <Widget WidgetType=\"Edit\" Type=\"Число\" Len=\"12\" Dec=\"3\" Unlimited=\"0\" Multiline=\"0\" "
    "Identifier=\"FQTY\" Formula=\"\" x=\"20\" y=\"50\" w=\"150\" h=\"24\"/>\n"
    "   <Widget WidgetType=\"Edit\" Type=\"Строка\" Len=\"10\" Dec=\"0\" Unlimited=\"0\" Multiline=\"0\" "
    "Identifier=\"FNAME\" Formula=\"\" x=\"20\" y=\"80\" w=\"150\" h=\"24\"/>\n"
    "   <Widget WidgetType=\"Button\" Identifier=\"\" Caption=\"Итог\" fontFamily=\"Sans\" fontPointSizeF=\"10.00000\" "
    "fontBold=\"0\" fontItalic=\"0\" fontColor=\"#000000\" Formula=\"FTOTAL = FQTY * 2\" x=\"20\" y=\"110\" w=\"80\" "
    "h=\"26\"/>\n";

// The statements set FTOTAL to 0 and the opening procedure sets it to 1, so a 1 proves that the
// procedure ran, and ran after the statements. FNAME is left out on purpose of the check on an
// unassigned field.
const char* const orderModule =
    "FTOTAL = 0; FQTY = 5;\nPROCEDURE СОБЫТИЕФОРМАПРИОТКРЫТИИ() FTOTAL = 1; ENDPROCEDURE;\n";

// Evaluates any expression, not just a name, in the form's module context. Strings come back in
// quotes and a failure as "state N".
std::string value(localForm& form, const std::string& name)
{
    return expressionTest::evaluate(name, form.moduleContext).shown;
}

// Gives the inner widget of the first element of this type, or null if there is none. The cast is
// unchecked, so T must be the class that belongs to the type.
template <class T> T* childOfType(localForm& form, int type)
{
    for (auto* e : form.findChildren<localFormLayoutDesignerElementWidget*>())
        if (e->widgetType == type) return static_cast<T*>(e->innerWidget);
    return nullptr;
}

TEST(localForm, aFormsModuleFieldsLabelAndButtonWorkTogether)
{
    formTest::formFolder folder;
    // The capture is set up before the form, because the constructor itself runs the module and
    // prints.
    shellTest::coutCapture printed;
    localForm form(folder.write("order.xml", formText(orderWidgets, orderModule)), nullptr);
    EXPECT_EQ(shellTest::masked(printed.str()), "Начинаю выполнять!!!\nВыполнил!!!\n");
    EXPECT_EQ(value(form, "FTOTAL"), "1");
    EXPECT_EQ(value(form, "FQTY"), "5");
    // The module never assigns FNAME; the variable exists, as an empty string, because a field is
    // bound to it.
    EXPECT_EQ(value(form, "FNAME"), "\"\"");
    EXPECT_EQ(form.size(), QSize(400, 250));
    form.show();
    // The label's formula is worked out for painting, so the form is painted before the label's
    // text is read.
    form.grab();
    auto* label = childOfType<QLabel>(form, localFormMetadata::typeLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("1"));
    const QList<localVclWidgetEdit*> fields = form.findChildren<localVclWidgetEdit*>();
    ASSERT_EQ(fields.size(), 2);
    auto* quantity = qobject_cast<localVclEditWidgetNumeric*>(fields[0]->innerWidget);
    ASSERT_NE(quantity, nullptr);
    // The field has Dec="3", so the number 5 is displayed as 5.000; trimmed() drops any padding
    // around it.
    EXPECT_EQ(quantity->text().trimmed(), QStringLiteral("5.000"));
    ASSERT_NE(fields[0]->buttonChoose, nullptr);
    EXPECT_EQ(fields[0]->geometry(), QRect(20, 50, 150, 24));
    const QList<localFormLayoutDesignerElementWidget*> elements =
        form.findChildren<localFormLayoutDesignerElementWidget*>();
    ASSERT_FALSE(elements.isEmpty());
    EXPECT_EQ(elements[0]->widgetType, localFormMetadata::typeFrame);
    // A frame's element is larger than the frame in the file by 5 on each side: x and y go from 5
    // to 0, the width from 300 to 310 and the height from 150 to 160. The field above keeps its
    // numbers unchanged.
    EXPECT_EQ(elements[0]->geometry(), QRect(0, 0, 310, 160));
    // All elements share the module's context, which is what lets the label and the button use the
    // variables of the module and the fields.
    for (auto* e : elements) EXPECT_EQ(e->context, form.moduleContext);

    quantity->setValue(QStringLiteral("7"));
    // Return passes the edited 7 on to the variable FQTY; the button's formula then reads it from
    // there and gives 7 * 2 = 14.
    QTest::keyClick(fields[0], Qt::Key_Return);
    EXPECT_EQ(value(form, "FQTY"), "7");
    QTest::mouseClick(childOfType<QPushButton>(form, localFormMetadata::typeButton), Qt::LeftButton);
    EXPECT_EQ(value(form, "FTOTAL"), "14");
    form.grab();
    EXPECT_EQ(label->text(), QStringLiteral("14"));
}

// One row: what goes into the form file, how the printed text must end, and one expression with
// its expected value once the form is open.
struct moduleCase {
    const char* name;
    std::string widgets;
    std::string module;
    const char* printedEnd;
    const char* checked; // an expression in the module context
    const char* shown;
};

TEST(localForm, moduleCases)
{
    shellTest::coutCapture quiet;
    expressionTest::assign(localContextUTF8::globalContext, u"FGLOBAL", "'g'");
    // In the failing row the first statement has already set FX to 1 when the second fails; the
    // form opens all the same and keeps that value. The last row assigns FDOC nowhere, so its
    // sheet comes from the Edit's type.
    const moduleCase cases[] = {
        {"no module, no elements", "", "", "Выполнил!!!\n", "1", "1"},
        {"a failing module still opens", "", "FX = 1; FX = NOSUCHFUNCTION();", "НЕ Выполнил!!!\n", "FX", "1"},
        {"EVENTFORMAFTERCREATE only global is not run", "", "FY = 0;", "Выполнил!!!\n", "FY", "0"},
        {"EVENTFORMAFTERCREATE of the module runs", "", "FY = 0; PROCEDURE EVENTFORMAFTERCREATE() FY = 2; ENDPROCEDURE;",
         "Выполнил!!!\n", "FY", "2"},
        {"an Edit bound to a global variable",
         "<Widget WidgetType=\"Edit\" Type=\"Число\" Identifier=\"FGLOBAL\" x=\"1\" y=\"1\" w=\"50\" h=\"20\"/>", "",
         "Выполнил!!!\n", "FGLOBAL", "\"g\""},
        {"a sheet for a Табличный документ Edit",
         "<Widget WidgetType=\"Edit\" Type=\"Табличный документ\" Identifier=\"FDOC\" x=\"1\" y=\"1\" w=\"50\" "
         "h=\"20\"/>",
         "", "Выполнил!!!\n", "FDOC", "<TABLEDOCUMENT>"},
    };
    // Stays defined for all rows. If a form took this global function for its own handler, FY in
    // the third row would be 1 instead of 0; the fourth row has its own procedure, which gives 2.
    shellTest::programRun("FUNCTION EVENTFORMAFTERCREATE() FY = 1; ENDFUNCTION;", localContextUTF8::globalContext);
    formTest::formFolder folder;
    for (const moduleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each row, so that the text holds the output of this form only.
        shellTest::coutCapture printed;
        localForm form(folder.write("m.xml", formText(c.widgets, c.module)), nullptr);
        const std::string text = printed.str();
        // Only the end is compared, which leaves open what the run prints before it.
        EXPECT_EQ(text.substr(text.size() - std::string(c.printedEnd).size()), c.printedEnd);
        EXPECT_EQ(value(form, c.checked), c.shown);
    }
}

// The opening procedure fills the sheet of a "Табличный документ" Edit; Return on the sheet runs the
// module's СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ.
TEST(localForm, aSheetEditIsFilledOnOpeningAndReturnActivatesItsCell)
{
    shellTest::coutCapture quiet;
    formTest::formFolder folder;
    // FHIT starts empty and is set only by the activation handler, while the opening procedure
    // writes the cell. This keeps the two events apart in the checks below.
    localForm form(folder.write("s.xml",
                                formText("<Widget WidgetType=\"Edit\" Type=\"Табличный документ\" Identifier=\"FDOC\" "
                                         "x=\"5\" y=\"5\" w=\"300\" h=\"200\"/>",
                                         "FHIT = \"\";\nPROCEDURE СОБЫТИЕФОРМАПРИОТКРЫТИИ() FDOC.CELLTEXTSET(1, 1, "
                                         "\"filled\"); ENDPROCEDURE;\nFUNCTION СОБЫТИЕЯЧЕЙКААКТИВИРОВАТЬ(t, r, c) "
                                         "FHIT = \"x\"; ENDFUNCTION;\n")),
                   nullptr);
    EXPECT_EQ(value(form, "FDOC.CELLTEXTGET(1, 1)"), "\"filled\"");
    EXPECT_EQ(value(form, "FHIT"), "\"\"");
    const QList<localVclWidgetEdit*> fields = form.findChildren<localVclWidgetEdit*>();
    ASSERT_EQ(fields.size(), 1);
    auto* sheet = qobject_cast<localSxl*>(fields[0]->innerWidget);
    ASSERT_NE(sheet, nullptr);
    // The field shows the very object that the variable FDOC holds, not a copy. That is why text
    // set through FDOC in the module appears in the widget.
    EXPECT_EQ(sheet, localSxl::fromObject(form.moduleContext->varGetPointerOrNULL(u"FDOC")->value->object));
    form.show();
    form.grab();
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(value(form, "FHIT"), "\"x\"");
}

TEST(localForm, parametersAreSeenByTheModulesFirstStatement)
{
    shellTest::coutCapture quiet;
    // Declared before the form and so destroyed after it; the form is given only a pointer to the
    // list.
    localValueList parameters;
    parameters.valueAdd(5.0, u"FA");
    parameters.valueAdd(u"x", u"FB");
    formTest::formFolder folder;
    // The first statement already reads FB, so the parameters must be in the context before the
    // module starts. FA is 5, which makes FD 6.
    localForm form(folder.write("p.xml", formText("", "FC = FB; FD = FA + 1;")), &parameters);
    EXPECT_EQ(value(form, "FC"), "\"x\"");
    EXPECT_EQ(value(form, "FD"), "6");
}

TEST(localForm, closeAsksAndAHeldEngineRefusesUnasked)
{
    shellTest::coutCapture quiet;
    localFormMetadata empty;
    localForm form(&empty, nullptr);
    {
        // The scripted answers are used up in order: No makes the first call return false, Yes
        // makes the second return true. The block ends this recorder before the next one is set
        // up.
        widgetTest::scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerNo),
                                              localDialogScripted::button(localDialogSeam::answerYes)};
        EXPECT_FALSE(form.closeEventBefor());
        EXPECT_TRUE(form.closeEventBefor());
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_EQ(recorder.shown[0].title, u"localForm::closeEventBefor()");
        EXPECT_EQ(recorder.shown[0].text, u"Close?");
    }
    // A recorder without answers: with the engine held, the close must be refused before any
    // question is shown, so its list stays empty.
    widgetTest::scriptedRecorder none{};
    formTest::engineHeldElsewhere debugged;
    EXPECT_FALSE(form.closeEventBefor());
    EXPECT_TRUE(none.shown.empty());
}

// The mark comes with the first change, once, on the sub-window the user sees; another
// sub-window and the area's window keep their titles.
TEST(localForm, theMarkGoesOnTheFormsSubWindowOnce)
{
    shellTest::coutCapture quiet;
    localFormMetadata empty;
    widgetTest::publishedArea area;
    area.area.setWindowTitle(QStringLiteral("area"));
    // Declared after the area so that it is destroyed first. addSubWindow() gives it a parent, and
    // a parent still holding it at its own end would delete an object on the stack.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    area.area.addSubWindow(&other)->show();
    // Created on the heap, because the sub-window becomes its owner and deletes it at the end of
    // the test.
    QPointer<localForm> form = new localForm(&empty, nullptr);
    EXPECT_FALSE(form->modified);
    QWidget* sub = localVCL::showWidgetTitled(form, u"Форма", false);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Форма"));
    form->valueModifiedSlot();
    // The second change must add nothing: the title stays "[!]Форма" and does not become
    // "[!][!]Форма".
    form->valueModifiedSlot();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("[!]Форма"));
    EXPECT_EQ(other.windowTitle(), QStringLiteral("other"));
    EXPECT_EQ(area.area.windowTitle(), QStringLiteral("area"));
    delete sub;
}

} // namespace

namespace {

// One row: the statement, the file it finds, the result or state, and whether a form window with
// which title must appear.
struct formOpenCase {
    const char* name;
    const char* call;
    const char* file; // written as f.xml when not null
    const char* shown;
    bool windowOpened;
    const char* title; // of the window opened: the form's Name, else the file's base name
};

// FORMOPEN from a statement: its result or state, and whether a form window opened, titled
// with the form's Name.
TEST(localFormFormOpen, statesAndWindows)
{
    formTest::formFolder folder;
    const std::string path = QString::fromStdU16String(folder.path("f.xml")).toStdString();
    // A file without a form name gives the title "f", the file name without folder and extension.
    // The blank-file row also has spaces before the path, which must not keep the file from being
    // found.
    const formOpenCase cases[] = {
        {"missing", "FORMOPEN('%')", nullptr, "state 23", false, ""},
        {"bad XML", "FORMOPEN('%')", "<FormMd><Form></FormMd>", "state 28", false, ""},
        {"foreign root", "ФОРМАОТКРЫТЬ('%')", "<Other/>", "state 28", false, ""},
        {"not a string", "FORMOPEN(5)", nullptr, "state 33", false, ""},
        {"too many", "FORMOPEN('%', 1, 2)", nullptr, "state 31", false, ""},
        {"blank file opens", "FORMOPEN('  %')", "\n", "1", true, "f"},
        {"a number as parameters is ignored", "FORMOPEN('%', 5)", "<FormMd><Module>FP = 1;</Module></FormMd>", "1",
         true, "f"},
        {"the form's own Name", "FORMOPEN('%')", "<FormMd><Form Name=\"Склад\" w=\"90\" h=\"60\"/></FormMd>", "1",
         true, "Склад"},
    };
    for (const formOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is shared by the rows, so a file written for an earlier one is removed first.
        QFile::remove(QString::fromStdString(path));
        if (c.file != nullptr) folder.write("f.xml", c.file);
        std::string call = c.call;
        // One replacement is enough, as no call here has more than one "%". The check is needed
        // for FORMOPEN(5), which has none: replace() at npos would throw.
        if (call.find('%') != std::string::npos) call.replace(call.find('%'), 1, path);
        const std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        const expressionTest::outcome o = expressionTest::evaluate(call, context.get());
        EXPECT_EQ(o.shown, c.shown);
        localForm* opened = nullptr;
        // Stays null when no top-level window holds a form, which is what the failing rows expect.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (localForm* f = w->findChild<localForm*>()) opened = f;
        EXPECT_EQ(opened != nullptr, c.windowOpened);
        if (std::string(c.shown) == "state 28") {
            EXPECT_NE(o.printed.find(path + ": "), std::string::npos) << o.printed;
        }
        if (opened != nullptr) {
            EXPECT_EQ(opened->window()->windowTitle().toStdString(), c.title);
            // Takes the form with its window, so that the search in the next row cannot find it
            // again.
            delete opened->window();
        }
    }
}

} // namespace

namespace {

// FORM from the module context of a form: its functions, REFRESH and TOSTRING.
TEST(localFormClass, membersCalledFromTheModuleContext)
{
    shellTest::coutCapture quiet;
    formTest::formFolder folder;
    // Calls the members without naming an object, first from the module's statements and then from
    // a procedure. FQ is 1 before P() runs, so a 0 afterwards can only be the result of
    // ОБНОВИТЬ().
    localForm form(folder.write("c.xml", formText("", "FR = REFRESH(); FS = СТРОКА(5); FQ = 1; PROCEDURE P() FQ = ОБНОВИТЬ(); "
                                                      "ENDPROCEDURE; P();")),
                   nullptr);
    EXPECT_EQ(value(form, "FR"), "0");
    EXPECT_EQ(value(form, "FQ"), "0") << "REFRESH inside a module procedure";
    EXPECT_EQ(value(form, "FS"), "\"5\"") << "the built-in СТРОКА";
    EXPECT_EQ(value(form, "REFRESH(1)"), "state 31");
    const std::string text = value(form, "TOSTRING()");
    // The text holds an address that differs from run to run, so only its beginning and its end
    // are compared.
    EXPECT_EQ(text.rfind("\"Форма adr [0x", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "]\"");
    EXPECT_EQ(localForm::fromContext(form.moduleContext), &form);
    const std::unique_ptr<localContextUTF8> other = shellTest::contextNew();
    // A FORM cannot be created by a statement; it is there only through the module context of an
    // open form.
    EXPECT_EQ(expressionTest::evaluate("CREATEOBJECT('FORM')", other.get()).shown, "state 14");
    EXPECT_EQ(expressionTest::evaluate("REFRESH()", other.get()).shown, "state 24") << "no function outside forms";
}

TEST(localFormClass, declarationAndAContextWithoutForm)
{
    const localClassDeclaration* d = localForm::getClassDeclaration();
    std::vector<std::u16string> names;
    for (const localClassMember* m : d->members) names.push_back(m->name);
    // The order counts as well as the names, and REFRESH is listed once under each of its two
    // names.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"", u"~", u"TOSTRING", u"REFRESH", u"ОБНОВИТЬ"}));
    // The class is not found by name, in line with CREATEOBJECT('FORM') giving a state above.
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"FORM"), nullptr);
    // A context that belongs to no form, so the method finds no FORM object to work on and must
    // report an error instead of refreshing.
    const std::unique_ptr<localContextUTF8> plain = shellTest::contextNew();
    localReturnStateType state = localReturnStateOk;
    void* object = plain.get();
    std::vector<localValueDescription*> args;
    localValueDescription* result = nullptr;
    shellTest::coutCapture printed;
    EXPECT_FALSE(localForm::classImplementationMethodFunction(state, plain.get(), object, u"REFRESH", &args, result));
    EXPECT_EQ(state, localReturnStateCodeError);
    EXPECT_NE(printed.str().find("Can not determine the FORM object!"), std::string::npos);
    // The call hands over a result even when it fails, and the caller has to give up its link to
    // it.
    result->linkCounterDec();
}

TEST(localFormClass, aLabelCallingRefreshSurvivesItsPaints)
{
    shellTest::coutCapture quiet;
    formTest::formFolder folder;
    // The label's formula asks for a refresh while the label is being painted. Each paint must
    // still come to an end, without painting itself again from within.
    localForm form(folder.write("r.xml",
                                formText("<Widget WidgetType=\"Label\" Formula=\"REFRESH()\" x=\"1\" y=\"1\" w=\"50\" "
                                         "h=\"20\"/>",
                                         "")),
                   nullptr);
    form.show();
    // Several paints, because a refresh asked for by one paint could do its harm in the next.
    for (int i = 0; i < 10; ++i) form.grab();
    auto* label = childOfType<QLabel>(form, localFormMetadata::typeLabel);
    ASSERT_NE(label, nullptr);
    // The result of REFRESH() is 0, and the label shows it like the value of any other formula.
    EXPECT_EQ(label->text(), QStringLiteral("0"));
}

} // namespace

namespace {

// "Loop" comes before "Copy", so the test finds them as buttons[0] and buttons[1]. Copy leaves a
// trace in FCOPY, which tells whether its click was carried out.
const char* const loopWidgets =
    "   <Widget WidgetType=\"Edit\" Type=\"Строка\" Len=\"10\" Dec=\"0\" Unlimited=\"0\" Multiline=\"0\" "
    "Identifier=\"FNAME\" Formula=\"\" x=\"20\" y=\"20\" w=\"150\" h=\"24\"/>\n"
    "   <Widget WidgetType=\"Button\" Identifier=\"\" Caption=\"Loop\" Formula=\"spin()\" x=\"20\" y=\"60\" w=\"80\" "
    "h=\"26\"/>\n"
    "   <Widget WidgetType=\"Button\" Identifier=\"\" Caption=\"Copy\" Formula=\"FCOPY = FNAME\" x=\"20\" y=\"100\" "
    "w=\"80\" h=\"26\"/>\n";

} // namespace

// A button whose statement loops for ever is stopped by Ctrl+Break; a click on another button
// meanwhile is dropped, never run later; the form then takes clicks.
TEST(localForm, aLoopingButtonIsStoppedAndTheFormStaysUsable)
{
    formTest::formFolder folder;
    shellTest::coutCapture printed;
    // FCOPY starts as 'none' and would become 'kept' if Copy ran. x grows in the loop, so its
    // value shows later that the loop was really under way.
    localForm form(folder.write("loop.xml", formText(loopWidgets, "FCOPY = 'none'; FNAME = 'kept'; x = 0; "
                                                                  "PROCEDURE spin() x = 1; "
                                                                  "WHILE TRUE DO x = x + 1; ENDDO; ENDPROCEDURE;")),
                   nullptr);
    form.show();
    QList<QPushButton*> buttons;
    for (auto* e : form.findChildren<localFormLayoutDesignerElementWidget*>())
        if (e->widgetType == localFormMetadata::typeButton) buttons.append(static_cast<QPushButton*>(e->innerWidget));
    ASSERT_EQ(buttons.size(), 2);
    // Set before the click, since that click does not return while the loop runs. The timer fires
    // from inside the loop, which works only because the running statement lets events through.
    QTimer::singleShot(60, &form, [&] {
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        // Ctrl with the Pause key is Ctrl+Break, and it is sent to the form, not to the button
        // whose statement is running.
        QTest::keyClick(&form, Qt::Key_Pause, Qt::ControlModifier);
    });
    QTest::mouseClick(buttons[0], Qt::LeftButton); // returns once stopped
    // Gives a click that was merely put off the chance to run now. FCOPY still being 'none' after
    // this proves that it was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(value(form, "FCOPY"), "\"none\"");
    EXPECT_EQ(value(form, "x > 1"), "TRUE");
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Loop"));
    // The stop is reported like other states, by its text in the output.
    EXPECT_NE(printed.str().find(shellTest::stateText(localReturnStateInterrupted)), std::string::npos);

    // The same click that was dropped during the loop now copies 'kept' into FCOPY, so the stop
    // left nothing blocked.
    QTest::mouseClick(buttons[1], Qt::LeftButton); // the form takes clicks again
    EXPECT_EQ(value(form, "FCOPY"), "\"kept\"");
}
