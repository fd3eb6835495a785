// Tests of the class, display, module and window built-ins: CLASSLOAD and CREATEOBJECT
// with their errors, the displays, MODULELOAD of program files, the hidden byte-code
// test, and what the console build answers for the built-ins that need windows.
#include "engine/builtins/localClassForTest.h"
#include "support/test_builtinsSupport.h"
#include "support/test_stringSupport.h"

using namespace builtinsTest;

namespace {
// Initialised at namespace scope, before the tests run, so state() has to work here without the
// fixture.
const std::string classUnknown = state(localReturnStateClassUnknown);
// The text goes in unescaped, so it must not hold an apostrophe of its own.
std::string inQuotes(const std::string& s) { return "'" + s + "'"; }
} // namespace

// Class names are expected to match in either language, in any letter case and with blanks around
// them: '  таблицазначений' loads just as 'VALUELIST' does.
TEST_F(Builtins, ClassLoadAndCreateObject)
{
    // An unknown or empty name is an error state for CLASSLOAD but a plain FALSE for CLASSLOADED.
    // A value of the wrong type is an error state for both, so FALSE always means that a text was
    // given and no such class is loaded.
    expectAll({
        {"CLASSLOAD('VALUELIST')", "TRUE"},
        {"КЛАССЗАГРУЗИТЬ('  таблицазначений')", "TRUE"},
        {"CLASSLOAD('DATABASE')", classUnknown},
        {"CLASSLOAD('БАЗАДАННЫХ')", classUnknown},
        {"CLASSLOAD('TABLEDOCUMENT')", classUnknown},
        {"CLASSLOAD('V77')", classUnknown},
        {"CLASSLOAD('')", classUnknown},
        {"CLASSLOAD('NOSUCH')", classUnknown},
        {"CLASSLOAD(1)", state(localReturnStateArgType)},
        {"CLASSLOAD()", state(localReturnStateArgCount)},
        {"CLASSLOADED(' valuelist')", "TRUE"},
        {"КЛАССЗАГРУЖЕН('NOSUCH')", "FALSE"},
        {"CLASSLOADED('')", "FALSE"},
        {"CLASSLOADED(TRUE)", state(localReturnStateArgType)},
        {"CREATEOBJECT('NOSUCH')", classUnknown},
        {"CREATEOBJECT(1)", state(localReturnStateArgType)},
        {"СОЗДАТЬОБЪЕКТ('списокзначений')", "<VALUELIST>"},
        {"CREATEOBJECT('VALUETABLE')", "<VALUETABLE>"},
    });
    // TEST is loaded on request; loading it again is accepted at once.
    expectAll({
        {"CLASSLOAD('test')", "TRUE"},
        {"CLASSLOADED('ТЕСТ')", "TRUE"},
        {"CLASSLOAD('ТЕСТ')", "TRUE"},
        {"СОЗДАТЬОБЪЕКТ('тест')", "<TEST>"},
    });
    // The object is kept in the variable T so that the method and the attribute are both read from
    // one and the same object. This comes after the table above has loaded TEST.
    expressionTest::assign(context.get(), u"T", "CREATEOBJECT('TEST')");
    expectAll({{"T.GETINT()", "12121212"}, {"T.ATTRIBINT", "12121212"}});
    // Lookup by name and the class's own accessor must give an equal declaration; otherwise code
    // that goes through the context and code that goes straight to the class would describe TEST
    // differently.
    EXPECT_EQ(localContextUTF8::getClassDeclarationByName(u"TEST"), localClassForTest::getClassDeclaration());
}

TEST_F(Builtins, ClassAndFunctionDisplays)
{
    // run() gives back both the value shown and the text printed during the call. The variable o
    // is reused further down, so the checks of one call must stand before the next call.
    expressionTest::outcome o = run("CLASSDISPLAY(' valuelist ')");
    EXPECT_EQ(o.shown, "0");
    // rfind with position 0 can match only at the very start, so this is a "begins with" check.
    // What follows the heading may grow or change without breaking the test.
    EXPECT_EQ(o.printed.rfind("СПИСОКЗНАЧЕНИЙ (VALUELIST)  - класс СписокЗначений \n. члены класса ", 0), 0u)
        << o.printed;
    EXPECT_NE(o.printed.find("<конструктор>"), std::string::npos);
    EXPECT_EQ(run("КЛАССПОКАЗАТЬ('NOSUCH')").shown, classUnknown);
    EXPECT_EQ(run("CLASSDISPLAY()").shown, state(localReturnStateArgCount));

    // One text argument is accepted and the list still opens with its full heading; a number in
    // the same place is refused by type.
    o = run("CLASSESDISPLAY('ignored')");
    EXPECT_EQ(o.shown, "0");
    EXPECT_EQ(o.printed.rfind("СПИСОК КЛАССОВ \n\n", 0), 0u) << o.printed;
    EXPECT_NE(o.printed.find("СПИСОКЗНАЧЕНИЙ (VALUELIST)"), std::string::npos);
    EXPECT_EQ(run("CLASSESDISPLAY(1)").shown, state(localReturnStateArgType));

    // The lower-case pattern has to find upper-case names. STRINGLEN begins with STRING but lacks
    // PART, so its absence shows that the whole pattern filters the list and not just its first
    // letters.
    o = run("FUNCTIONSDISPLAY('stringpart*')");
    EXPECT_EQ(o.shown, "0");
    for (const char* name : {"STRINGPARTFIND() ", "STRINGPARTLEFT() ", "STRINGPARTREPLACE() ", "STRINGPARTRIGHT() "})
        EXPECT_NE(o.printed.find(name), std::string::npos) << name << "\n" << o.printed;
    EXPECT_EQ(o.printed.find("STRINGLEN"), std::string::npos);
    EXPECT_EQ(run("ФУНКЦИИПОКАЗАТЬ('a', 'b')").shown, state(localReturnStateArgCount));
}

TEST_F(Builtins, MemoryDisplays)
{
    // The variable is stored in upper case and asked for as 'цена*', so the match must ignore case
    // for Cyrillic letters as well as Latin ones.
    expressionTest::assign(context.get(), u"ЦЕНАК", "12");
    expressionTest::outcome o = run("MEMORYDISPLAYVARS('цена*')");
    EXPECT_EQ(o.shown, "0");
    EXPECT_NE(o.printed.find(" var [ЦЕНАК] : "), std::string::npos) << o.printed;
    EXPECT_NE(o.printed.find("Accessible RAM:"), std::string::npos);
    // Two texts answer with the type state and three arguments with the count state. So up to two
    // arguments pass the count check, and the second one may not be a text.
    expectAll({
        {"MEMORYDISPLAYVARS(1)", state(localReturnStateArgType)},
        {"MEMORYDISPLAYVARS('a', 'b')", state(localReturnStateArgType)},
        {"MEMORYDISPLAYVARS('a', 1, 2)", state(localReturnStateArgCount)},
        {"MEMORYDISPLAYDATA('x')", state(localReturnStateArgType)},
    });

    // Unlike the displays above, which print and answer 0, this one answers 1 and prints nothing.
    o = run("MEMORYDISPLAY()");
    EXPECT_EQ(o.shown, "1");
    EXPECT_EQ(o.printed, "");
    EXPECT_EQ(run("ПАМЯТЬПОКАЗАТЬ(1)").shown, state(localReturnStateArgCount));

    // The pool listing does not show the call's own result slot.
    const size_t used = localMemoryManager::slotsUsedCount();
    // The count is taken just before the call. If 40 slots were in use, the listing must say "used
    // 40"; counting the call's result slot would give 41. The newline in the searched text matters
    // too, since "used 4" alone would also be found in "used 42".
    o = call(u"ПАМЯТЬПОКАЗАТЬДАННЫЕ", {});
    EXPECT_EQ(o.shown, "0");
    EXPECT_NE(o.printed.find("used " + std::to_string(used) + "\n"), std::string::npos) << o.printed;
}

TEST_F(Builtins, HiddenByteCodeTestOnContextValues)
{
    // The hidden method is reached through a context held as a value, so the context is first
    // stored in C. The last check of this test shows that the plain name is not callable.
    expressionTest::assign(context.get(), u"C", "CONTEXTGET()");
    expressionTest::outcome o = run("C.___TEST00001('12.5')");
    EXPECT_EQ(o.shown, "\"\"");
    EXPECT_EQ(o.printed.rfind(" метод ___TEST00001() func: classImplementationMethodFunction", 0), 0u) << o.printed;
    EXPECT_NE(o.printed.find("** CODE **\n0 [1] [0] localByteCode::LOAD number 12.5\n"), std::string::npos);
    EXPECT_EQ(o.printed.find("Error!!!"), std::string::npos);

    // The answer is the empty text here just as for '12.5', so the shown value does not tell
    // success from failure. Only the printed "Error!!!" does, which is why both cases check the
    // output.
    o = run("C.___TEST00001('-1')");
    EXPECT_EQ(o.shown, "\"\"");
    EXPECT_NE(o.printed.find("Error!!!ByteCode ["), std::string::npos) << o.printed;
    EXPECT_EQ(run("C.___TEST00001(1)").shown, state(localReturnStateArgType));
    EXPECT_EQ(run("___TEST00001('1')").shown, state(localReturnStateFunctionUnknown)); // not in the function list
}

TEST_F(Builtins, WindowsAndNetworkInTheConsoleBuild)
{
    // Three different refusals are kept apart below: method unknown, function unknown and GUI
    // only. A built-in that moves from one group to another changes what a program sees, so each
    // row names its exact state.
    const std::string notDone = state(localReturnStateMethodUnknown);
    expectAll({
        {"MESSAGEBOX('x')", notDone},
        {"ПРЕДУПРЕЖДЕНИЕ('x', 3)", notDone},
        {"COLOR('red')", notDone},
        {"ЦВЕТ('red')", notDone},
        {"FORMOPEN('f.frm')", notDone},
        {"FORMEDIT('f.frm')", notDone},
        {"STRINGSHOW(1)", notDone},
        {"СТРОКАПОКАЗАТЬ(1)", notDone},
        {"___TEST(1)", notDone},
        {"FILES('*')", state(localReturnStateFunctionUnknown)},
        {"ФАЙЛЫ('*')", state(localReturnStateFunctionUnknown)},
        {"PIXMAPASBASE64SHOW('')", state(localReturnStateFunctionUnknown)},
        {"PIXMAPASBASE64FROMFILEGET('a.png')", state(localReturnStateFunctionUnknown)},
        {"DATECHOOSEASSTRING()", state(localReturnStateGuiOnly)},
        {"ДАТАВЫБРАТЬКАКСТРОКА('20240101')", state(localReturnStateGuiOnly)},
        {"DATECHOOSEASSTRING(1)", state(localReturnStateArgType)},
        {"DATECHOOSEASSTRING('a', 'b')", state(localReturnStateArgCount)},
    });
    // The compared start stops at "line: ", so the reported line number may change freely, while
    // the message, the function name and the file path are fixed.
    const expressionTest::outcome o = run("NETWORKREQUESTEXECSYNC()");
    EXPECT_EQ(o.shown, state(localReturnStateGuiOnly));
    EXPECT_EQ(o.printed.rfind(" метод NETWORKREQUESTEXECSYNC() доступен только при загруженом модуле localNetwork!"
                              " func: classImplementationMethodFunction file: ../lib/localInterpretatorUTF8 line: ",
                              0),
              0u)
        << o.printed;
}

TEST_F(Builtins, ModuleLoad)
{
    textTest::tempFolder folder;
    // The final RETURN 1 is what makes a load succeed. two.prg differs in returning 2, and
    // broken.prg has an assignment without a value.
    textTest::fileBytesPut(folder / "module.prg", "FUNCTION twice(a)\n  RETURN a * 2;\nENDFUNCTION;\nRETURN 1;\n");
    textTest::fileBytesPut(folder / "two.prg", "FUNCTION never() RETURN 0; ENDFUNCTION;\nRETURN 2;\n");
    textTest::fileBytesPut(folder / "broken.prg", "x = ;\n");

    // The blanks inside the quotes are deliberate: the path must be trimmed before the file is
    // opened.
    expressionTest::outcome o = run("MODULELOAD(' " + folder / "module.prg" + " ')");
    EXPECT_EQ(o.shown, "TRUE") << o.printed;
    // Shows that a function declared in the module stays callable after the load has ended: 21 * 2
    // gives 42.
    EXPECT_EQ(run("twice(21)").shown, "42");
    EXPECT_EQ(expressionTest::evaluate("twice(1)", expressionTest::global()).shown,
              state(localReturnStateFunctionUnknown)); // the functions stay in the caller's context

    o = run("МОДУЛЬЗАГРУЗИТЬ(" + inQuotes(folder / "two.prg") + ")");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.printed.find(" func: classImplementationMethodFunction file: ../lib/localInterpretatorUTF8"),
              std::string::npos)
        << o.printed;
    EXPECT_FALSE(run("MODULELOAD(" + inQuotes(folder / "broken.prg") + ")").ok);

    // A module that runs but does not give 1 fails with 16, and its line says so; the
    // executor's own signals (RETURN, BREAK at the top) never show.
    textTest::fileBytesPut(folder / "break.prg", "BREAK;\n");
    const std::string codeError = u8(localString::returnStateAsString(localReturnStateCodeError));
    // The context as a value lets the same built-in be called as a method, so the loop below
    // covers two modules in two ways, four runs in all.
    expressionTest::assign(context.get(), u"c", "CONTEXTGET()");
    for (const char* module : {"two.prg", "break.prg"})
        for (const std::string& how : {std::string("MODULELOAD"), std::string("c.MODULELOAD")}) {
            o = run(how + "(" + inQuotes(folder / module) + ")");
            EXPECT_EQ(o.shown, state(localReturnStateCodeError)) << how << " " << module;
            EXPECT_EQ(o.printed.rfind(codeError + " func: classImplementationMethodFunction", 0), 0u) << o.printed;
            EXPECT_EQ(o.printed.find("Неизвестный статус"), std::string::npos) << o.printed;
        }

    // A missing file has its own state and message, apart from the code error that a module gives
    // when it runs and ends wrongly.
    o = run("MODULELOAD(" + inQuotes(folder / "missing.prg") + ")");
    EXPECT_EQ(o.shown, state(localReturnStateFileNotFound));
    EXPECT_NE(o.printed.find("Error! \nФайл не найден. func: classImplementationMethodFunction"), std::string::npos)
        << o.printed;
    // A blank path and a device count as missing files. Reading /dev/zero never reaches an end, so
    // this row can finish only if the device is refused rather than read through.
    expectAll({
        {"MODULELOAD('  ')", state(localReturnStateFileNotFound)},
        {"MODULELOAD('/dev/zero')", state(localReturnStateFileNotFound)},
        {"MODULELOAD(1)", state(localReturnStateArgType)},
        {"MODULELOAD()", state(localReturnStateArgCount)},
    });
}
