// Tests of the script class TABLEDOCUMENT: its declaration and registration, one table of
// Lumra calls with their results and states, SAVE and LOAD, a sheet that is gone, and
// VALUETABLE SHOW.
#include <gtest/gtest.h>

#include <QApplication>
#include <regex>

#include "engine/localContextUTF8.h"
#include "support/dialogRecorder.h"
#include "support/test_builtinsSupport.h"
#include "support/test_stringSupport.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"

using namespace builtinsTest;

namespace {

// A product that overflows to infinity (number literals stop at 16 characters).
std::string infinite()
{
    // The literal is just under 1e16, so twenty factors make about 1e320, past the largest double
    // of about 1.8e308. Nineteen factors would give about 1e304 and stay finite, so the loop count
    // must not be lowered.
    std::string text = "9999999999999999";
    for (int i = 0; i < 19; ++i) text += "*9999999999999999";
    // The brackets keep the product one operand wherever a test pastes it, as in the difference of
    // two infinities, which gives NaN.
    return "(" + text + ")";
}

// Built-in tests with a TABLEDOCUMENT in T; the sheets they leave are deleted.
class TableDocument : public Builtins {
protected:
    // T is assigned anew for each test, so no test sees cells or sizes left by another.
    void SetUp() override { expressionTest::assign(context.get(), u"T", "CREATEOBJECT('TABLEDOCUMENT')"); }
    void TearDown() override
    {
        // A sheet that was never shown is itself a top-level widget, while a shown one may be a
        // child of its window. Both cases are matched, and deleting the window takes the sheet
        // with it. Sheets without a parent would otherwise stay in the list of top-level widgets
        // and be found by later tests.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<localSxl*>(w) != nullptr || w->findChild<localSxl*>() != nullptr) delete w;
    }
    // Looks the variable up afresh on each call, so after T is reassigned it gives the new sheet.
    // The result is null when there is no such variable or when its sheet has been deleted. The
    // pointer is borrowed and must not be kept across a call that can delete the sheet.
    localSxl* sheet(const std::u16string& name = u"T")
    {
        localVariableDescription* v = context->varGetPointerOrNULL(name);
        return v != nullptr ? localSxl::fromObject(v->value->object) : nullptr;
    }
};

} // namespace

TEST(TableDocumentClass, DeclarationHasItsThirtyTwoMembersInOrder)
{
    const localClassDeclaration* d = localSxl::getClassDeclaration();
    // A second call must give the same pointer: the declaration is one shared object, which the
    // registration check at the end of this test also relies on.
    EXPECT_EQ(d, localSxl::getClassDeclaration());
    EXPECT_EQ(d->nameLat, u"TABLEDOCUMENT");
    EXPECT_EQ(d->nameRus, u"ТАБЛИЧНЫЙДОКУМЕНТ");
    EXPECT_EQ(d->namePresentation, u"Табличный документ");
    EXPECT_EQ(d->description, u"класс Табличный документ");
    EXPECT_EQ(d->linkCounterFunction, nullptr);
    EXPECT_EQ(d->methodFunction, nullptr);
    EXPECT_EQ(d->attribGetFunction, nullptr);
    // The names are joined with a space after each, so a single comparison checks both spelling
    // and order. The expected text starts with a space because the first member has an empty name,
    // which still counts towards the thirty-two.
    std::u16string names;
    for (const localClassMember* m : d->members) {
        names += m->name + u" ";
        // Every member shares one function, which therefore has to tell the methods apart by the
        // name it is given.
        EXPECT_EQ(m->exec, localSxl::classImplementationMethodFunction);
        EXPECT_EQ(m->set, nullptr);
        EXPECT_EQ(m->get, nullptr);
    }
    EXPECT_EQ(d->members.size(), 32u);
    EXPECT_EQ(names, u" TOSTRING CELLALIGMENTSET ЯЧЕЙКАВЫРАВНИВАНИЕУСТАНОВИТЬ CELLCOLORSET ЯЧЕЙКАЦВЕТУСТАНОВИТЬ "
                     u"CELLPIXMAPASBASE64SET CELLTEXTGET ЯЧЕЙКАТЕКСТПОЛУЧИТЬ CELLTEXTSET ЯЧЕЙКАТЕКСТУСТАНОВИТЬ "
                     u"CELLFONTSET ЯЧЕЙКАШРИФТУСТАНОВИТЬ CLEAR ОЧИСТИТЬ COLUMNWIDTHGET КОЛОНКАШИРИНАПОЛУЧИТЬ "
                     u"COLUMNWIDTHSET КОЛОНКАШИРИНАУСТАНОВИТЬ FROMJSON LOAD ЗАГРУЗИТЬ ROWHEIGHTGET "
                     u"РЯДВЫСОТАПОЛУЧИТЬ ROWHEIGHTSET РЯДВЫСОТАУСТАНОВИТЬ SAVE ЗАПИСАТЬ SHOW ПОКАЗАТЬ TOJSON "
                     u"TOVALUELIST ");
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"TABLEDOCUMENT"), d) << "registered by the global context";
}

TEST_F(TableDocument, ClassLoadAndCreation)
{
    // Class names are found in either language and in any letter case, but the object is always
    // shown under its Latin name.
    expectAll({
        {"CLASSLOADED('ТАБЛИЧНЫЙДОКУМЕНТ')", "TRUE"},
        {"CLASSLOAD('tabledocument')", "TRUE"},
        {"СОЗДАТЬОБЪЕКТ('табличныйдокумент')", "<TABLEDOCUMENT>"},
    });
    ASSERT_NE(sheet(), nullptr);
    // A sheet made by a script remembers the context that created it. One opened by VALUETABLE
    // SHOW has none, as the last test checks.
    EXPECT_EQ(sheet()->creatorContextGet(), context.get());
    EXPECT_EQ(sheet()->parentWidget(), nullptr);
    EXPECT_FALSE(sheet()->isVisible());
    EXPECT_EQ(sheet()->focusPolicy(), Qt::StrongFocus);
}

TEST_F(TableDocument, CallsGiveTheirResultsAndStates)
{
    const std::string inf = infinite();
    // The rows run in order on one sheet, and later rows depend on earlier ones: column 5 reads
    // 85, is set to 120 and then reads 120. Row 0 and column 0 give the header numbers. A column
    // of 3000000000 or infinity is out of range, yet -1 is accepted and names the same cell for
    // writing and reading. Sizes run from 0 to 65535, so 65536, infinity and NaN are refused. A
    // height set through row 7 is read back from rows 1 and 1000, because all rows share one
    // height.
    expectAll({
        {"T.CELLTEXTSET(2, 3, 'x')", "0"},
        {"T.CELLTEXTGET(2, 3)", "\"x\""},
        {"T.ЯЧЕЙКАТЕКСТПОЛУЧИТЬ(0, 3)", "\"3\""},
        {"T.CELLTEXTGET(4, 0)", "\"4\""},
        {"T.CELLTEXTSET(2, 3, 5)", state(localReturnStateArgType)},
        {"T.CELLTEXTSET(2, 3)", state(localReturnStateArgCount)},
        {"T.CELLTEXTSET('2', 3, 'y')", state(localReturnStateArgType)},
        {"T.CELLTEXTGET(" + inf + ", 1)", state(localReturnStateOutOfRange)},
        {"T.CELLTEXTGET(3000000000, 1)", state(localReturnStateOutOfRange)},
        {"T.CELLTEXTSET(-1, 1, 'wraps')", "0"},
        {"T.CELLTEXTGET(-1, 1)", "\"wraps\""},
        {"T.CELLCOLORSET(0, 1, 255)", state(localReturnStateOutOfRange)},
        {"T.CELLCOLORSET(1, 0, 255)", state(localReturnStateOutOfRange)},
        {"T.CELLCOLORSET(1, 1, 255, TRUE)", state(localReturnStateArgType)},
        {"T.CELLCOLORSET(1, 1)", state(localReturnStateArgCount)},
        {"T.ЯЧЕЙКАЦВЕТУСТАНОВИТЬ(1, 1, 'White', 'красный', 7, 8)", "1"},
        {"T.CELLFONTSET(1, 1, 'Arial', -2)", state(localReturnStateArgValue)},
        {"T.CELLFONTSET(1, 1, 'Arial', 10, -2)", state(localReturnStateArgValue)},
        {"T.CELLFONTSET(1, 1, 5)", state(localReturnStateArgType)},
        {"T.CELLFONTSET(2, 2, 'Arial', 12, 3)", "1"},
        {"T.CELLALIGMENTSET(3, 3)", "1"},
        {"T.CELLALIGMENTSET(4, 4, 4)", "1"},
        {"T.CELLALIGMENTSET(4, 4, 'x')", state(localReturnStateArgType)},
        {"T.CELLALIGMENTSET(4, 4, 1, 2, 3)", state(localReturnStateArgCount)},
        {"T.COLUMNWIDTHGET(5)", "85"},
        {"T.COLUMNWIDTHSET(5, 120)", "0"},
        {"T.КОЛОНКАШИРИНАПОЛУЧИТЬ(5)", "120"},
        {"T.COLUMNWIDTHSET(5, -1)", state(localReturnStateArgValue)},
        {"T.COLUMNWIDTHSET(5, 65536)", state(localReturnStateArgValue)},
        {"T.COLUMNWIDTHSET(5, " + inf + ")", state(localReturnStateArgValue)},
        {"T.COLUMNWIDTHSET(5, " + inf + " - " + inf + ")", state(localReturnStateArgValue)},
        {"T.ROWHEIGHTSET(7, 30)", "0"},
        {"T.ROWHEIGHTGET(1)", "30"},
        {"T.РЯДВЫСОТАПОЛУЧИТЬ(1000)", "30"},
        {"T.ROWHEIGHTSET(1, -5)", state(localReturnStateArgValue)},
        {"T.ROWHEIGHTSET('1', 5)", state(localReturnStateArgType)},
        {"T.ROWHEIGHTSET(1, 65535)", "0"},
        {"T.CELLPIXMAPASBASE64SET(1, 1, 'not a picture')", "0"},
        {"T.CELLPIXMAPASBASE64SET(1, 1)", state(localReturnStateArgCount)},
        {"T.TOSTRING(1)", state(localReturnStateArgCount)},
        {"T.FROMJSON(5)", state(localReturnStateArgType)},
        {"T.TOVALUELIST()", "<VALUELIST>"},
        {"T.SHOW('a', 'b', 1)", state(localReturnStateArgType)},
        {"T.SHOW('a', 'b', TRUE, 4)", state(localReturnStateArgCount)},
        {"T.NOSUCH()", state(localReturnStateMethodUnknown)},
    });
    // This refers to a record inside the model, so it is read here, before CLEAR below removes the
    // records. The call passed text, background, border and pattern colours in that order, the
    // first two by name: 'White' became 0xFFFFFF and 'красный' 0xFF0000.
    const localSxl::cell_t& coloured = sheet()->cellGet(1, 1);
    EXPECT_EQ(coloured.format->colorText, 0xFFFFFF);
    EXPECT_EQ(coloured.format->colorFon, 0xFF0000);
    EXPECT_EQ(coloured.format->colorBorder, 7);
    EXPECT_EQ(coloured.format->colorPattern, 8);
    // The flags are bits added together: the 3 passed to CELLFONTSET is 1 for bold plus 2 for
    // italic.
    EXPECT_TRUE(sheet()->cellGet(2, 2).fontGet().bold() && sheet()->cellGet(2, 2).fontGet().italic());
    EXPECT_EQ(sheet()->cellGet(2, 2).fontGet().pointSize(), 12);
    // A cell without a record of its own is answered with the default cell, the first in the list.
    // Comparing addresses shows that no record was added, which comparing values could not.
    EXPECT_EQ(&sheet()->cellGet(3, 3), &sheet()->model.cells[0]) << "two arguments create no record";
    EXPECT_EQ(sheet()->cellGet(4, 4).format->alignmentH, 4);
    // Only the horizontal alignment was given, so the vertical one keeps its default of 128. The
    // two refused calls that followed changed neither.
    EXPECT_EQ(sheet()->cellGet(4, 4).format->alignmentV, 128);
    EXPECT_EQ(sheet()->rowHeightGet(1), 65535);

    const std::string shown = run("T.TOSTRING()").shown;
    EXPECT_TRUE(std::regex_match(shown, std::regex("\"ТАБЛИЧНЫЙДОКУМЕНТ adr \\[0x[0-9a-f]+\\] \"")));
    // The pattern above only proves that some address is printed; this ties it to the sheet held
    // by T.
    EXPECT_NE(shown.find(u8(localString::pointerToStdWString(sheet()))), std::string::npos);

    expectAll({{"T.CELLFONTSET(2, 2, 'Arial')", "1"}, {"T.CLEAR()", "1"}, {"T.CELLTEXTGET(2, 3)", "\"\""}});
    EXPECT_FALSE(sheet()->cellGet(2, 2).fontGet().bold());
    // After CLEAR the text must equal that of a newly made model, so no cell, font or colour may
    // survive.
    EXPECT_EQ(run("T.TOJSON()").shown, "\"" + u8(localSxlCells().toJson()) + "\"");
}

TEST_F(TableDocument, ShowTitlesAndJsonThroughScripts)
{
    // The title is the second argument followed by the first in square brackets. With one argument
    // that argument fills both places, and with none only a space and empty brackets remain.
    const struct {
        std::string call;
        std::string title;
    } shows[] = {{"T.SHOW()", " []"},
                 {"T.ПОКАЗАТЬ('A')", "A [A]"},
                 {"T.SHOW('X', 'Y')", "Y [X]"},
                 {"T.SHOW('X', 'Y', FALSE)", "Y [X]"}};
    for (const auto& s : shows) {
        // Each round takes a new sheet, so visibility and title come from this call and not from
        // the round before.
        expressionTest::assign(context.get(), u"T", "CREATEOBJECT('TABLEDOCUMENT')");
        EXPECT_EQ(run(s.call).shown, "TRUE") << s.call;
        ASSERT_TRUE(sheet()->isVisible()) << s.call;
        EXPECT_EQ(sheet()->window()->windowTitle().toStdString(), s.title);
        EXPECT_FALSE(sheet()->window()->isModal()) << "non-modal whatever the flag";
    }

    // The quote inside the cell has to be escaped by TOJSON and restored by FROMJSON. The shown
    // result puts quotes around the value without escaping the inner one. The refused '[1]' must
    // leave the cell as it was.
    expectAll({{"T.CELLTEXTSET(1, 1, 'a\"b')", "0"},
               {"T.FROMJSON(T.TOJSON())", "TRUE"},
               {"T.CELLTEXTGET(1, 1)", "\"a\"b\""},
               {"T.FROMJSON('[1]')", "FALSE"},
               {"T.CELLTEXTGET(1, 1)", "\"a\"b\""}});
}

TEST_F(TableDocument, SaveWritesWhatTheModelWritesAndLoadReadsIt)
{
    textTest::tempFolder folder;
    const std::string file = "'" + (folder / "doc.sxl") + "'";
    expectAll({
        {"T.CELLTEXTSET(1, 1, 'Имя')", "0"},
        {"T.CELLFONTSET(1, 1, '', -1, 1)", "1"},
        {"T.CELLTEXTSET(2, 1, '1/2')", "0"},
        {"T.CELLCOLORSET(2, 2, 255, 65280)", "1"},
        {"T.SAVE(" + file + ")", "TRUE"},
    });
    // Repeats the script's calls directly on a model, to give the expected bytes. The script left
    // out the last two colours, which here are passed as -1 for not given.
    localSxlCells same;
    same.cellTextSet(1, 1, u"Имя");
    same.cellFontSet(1, 1, u"", -1, 1);
    same.cellTextSet(2, 1, u"1/2");
    same.cellColorSet(2, 2, 255, 65280, -1, -1);
    EXPECT_EQ(textTest::fileBytesGet(folder / "doc.sxl"), u8(same.toJson()));
    EXPECT_EQ(sheet()->model.fileName, u16(folder / "doc.sxl"));

    expressionTest::assign(context.get(), u"U", "CREATEOBJECT('TABLEDOCUMENT')");
    // The failed LOAD comes between two reads on purpose: cell (2, 1) must still hold what the
    // first LOAD brought.
    expectAll({
        {"U.ЗАГРУЗИТЬ(" + file + ")", "TRUE"},
        {"U.CELLTEXTGET(1, 1)", "\"Имя\""},
        {"U.LOAD('" + (folder / "none") + "')", "FALSE"},
        {"U.CELLTEXTGET(2, 1)", "\"1/2\""},
        {"U.SAVE(5)", state(localReturnStateArgType)},
    });
    EXPECT_EQ(sheet(u"U")->toJson(), same.toJson());
}

TEST_F(TableDocument, SheetThatIsGoneGivesStateFiftyOne)
{
    // U refers to the same sheet as T, so the loss must be noticed through a variable that took no
    // part in closing it.
    expressionTest::assign(context.get(), u"U", "T");
    expectAll({{"T.SHOW('x')", "TRUE"}});
    testDialogRecorder recorder;
    recorder.script.push_back(localDialogScripted::button(localDialogSeam::answerYes)); // "Выход"
    ASSERT_TRUE(sheet()->window()->close());                                            // the window deletes the sheet
    // The test runs no event loop, so a deletion that was only posted would still be pending. This
    // carries it out before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sheet(), nullptr);
    const std::string gone = state(localReturnStateNotObject);
    // Calls on the lost sheet give a state instead of touching freed memory. NOSUCH still reports
    // an unknown method, so the name is looked up before the object is checked.
    expectAll({{"T.TOSTRING()", gone},
               {"U.CELLTEXTGET(1, 1)", gone},
               {"T.CELLTEXTSET(1, 1, 'x')", gone},
               {"T.SHOW()", gone},
               {"T.TOJSON()", gone},
               {"T.CLEAR()", gone},
               {"T.NOSUCH()", state(localReturnStateMethodUnknown)}});

    expressionTest::assign(context.get(), u"T", "CREATEOBJECT('TABLEDOCUMENT')");
    // Deleting the sheet directly, with no window involved, must be noticed in the same way.
    delete sheet();
    EXPECT_EQ(run("T.COLUMNWIDTHGET(1)").shown, gone);
}

TEST_F(TableDocument, MethodFunctionCalledDirectly)
{
    // This variable hides the helper function of the same name used in the other tests, so the
    // states are compared here as enum values.
    localReturnStateType state = localReturnStateOk;
    void* none = nullptr;
    std::vector<localValueDescription*> args;
    localValueDescription* result = nullptr;
    // A null object means a call on the class itself, which is refused. A number is still handed
    // back as the result, and the caller owns a reference to it that must be released.
    EXPECT_FALSE(localSxl::classImplementationMethodFunction(state, context.get(), none, u"TOSTRING", &args, result));
    EXPECT_EQ(state, localReturnStateStaticCall);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->type, localValueDescription::typeNumber);
    result->linkCounterDec();
    // The function demands a null result pointer on entry, so it is reset before the next call;
    // the end of this test shows what happens otherwise.
    result = nullptr;
    void* object = context->varGetPointerOrNULL(u"T")->value->object;
    // The object is good this time, but a missing argument list is a mistake of the calling code,
    // with its own state.
    EXPECT_FALSE(localSxl::classImplementationMethodFunction(state, context.get(), object, u"CLEAR", nullptr, result));
    EXPECT_EQ(state, localReturnStateCodeError);
    result->linkCounterDec();

    localValueDescription taken;
    localValueDescription* notNull = &taken;
    // A result that is already filled ends the process with code 1. The check runs the call in a
    // child process, so the test program itself goes on.
    EXPECT_EXIT(localSxl::classImplementationMethodFunction(state, context.get(), object, u"CLEAR", &args, notNull),
                testing::ExitedWithCode(1), ""); // the fatal text goes to standard output
}

TEST_F(TableDocument, ValueTableShowOpensABoldHeaderedSheet)
{
    expressionTest::assign(context.get(), u"V", "CREATEOBJECT('VALUETABLE')");
    // Row 2 never gets a value in its second column, so the sheet is expected to show "0" there.
    expectAll({{"V.COLUMNADD('name')", "1"},
               {"V.COLUMNADD('цена')", "2"},
               {"V.ROWADD()", "1"},
               {"V.VALUESET(1, 1, 'a')", "TRUE"},
               {"V.VALUESET(1, 2, 2.5)", "TRUE"},
               {"V.ROWADD()", "2"},
               {"V.VALUESET(2, 1, 'b')", "TRUE"}});
    const std::string title = run("V.TOSTRING()").shown;
    EXPECT_EQ(run("V.SHOW()").shown, "1");
    localSxl* shown = nullptr;
    // The script gets only a number from SHOW, so the sheet is searched for among the widgets:
    // first inside a window, then as a window of its own. T's sheet exists too but was never
    // shown, and the visibility check passes over it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = w->findChild<localSxl*>(); s != nullptr && s->isVisible()) shown = s;
    if (shown == nullptr)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<localSxl*>(w); s != nullptr && s->isVisible()) shown = s;
    ASSERT_NE(shown, nullptr);
    // The shown form of a string carries quotes that the window title lacks, so they are added
    // before comparing.
    EXPECT_EQ("\"" + shown->window()->windowTitle().toStdString() + "\"", title);
    EXPECT_EQ(shown->creatorContextGet(), nullptr);
    // Row 1 holds the column names in capitals and in bold, so row n of the table lands in row n +
    // 1 of the sheet.
    const struct {
        std::uint32_t row, column;
        const char* text;
        bool bold;
    } cells[] = {{1, 1, "NAME", true}, {1, 2, "ЦЕНА", true}, {2, 1, "a", false},
                 {2, 2, "2.5", false}, {3, 1, "b", false},   {3, 2, "0", false}};
    for (const auto& c : cells) {
        EXPECT_EQ(shown->text(c.row, c.column).toStdString(), c.text) << c.row << "," << c.column;
        EXPECT_EQ(shown->cellFontGet(c.row, c.column).bold(), c.bold) << c.row << "," << c.column;
    }
    EXPECT_EQ(shown->cellGet(1, 1).fontGet().pointSize(), QFont().pointSize()) << "bold only: size kept";
}
