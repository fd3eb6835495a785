// Tests of the console's dispatcher on an offscreen console: typed lines and the last lines
// of the transcript with their colours; the console words' effects on the context, the
// pool and files; MANUAL's help program; the code editor of E111…DIT; QUIT's question.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <sys/stat.h>

#include "engine/localContextUTF8.h"
#include "localProcess.h"
#include "support/consoleTestSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"
#include "widgets/editor/localVclWidgetEditor.h"

using namespace consoleTest;
using textTest::fileBytesGet;
using textTest::fileBytesPut;
using widgetTest::scriptedRecorder;

namespace {

const std::string helpSource = std::string(LOCAL_SOURCE_DIR) + "/prgTest/testHelpLocalInterpretatorUtf8.prg";

// Each test gets a new fixture object, and with it the console, window and folder inherited from
// consoleFixture. Files are written under folder and then named without a path in the typed
// commands, so the tests rely on folder being the working directory.
class CmdExec : public consoleFixture {
protected:
    // Types the lines one after another into the same console, so a later line sees the variables
    // that an earlier one set, as in "abc = 1" followed by "? abc + 1".
    void enterAll(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) enter(console, QString::fromStdString(line));
    }
};

// Compares the last lines; an expected line ending in "*" needs only to begin so.
void linesExpect(const std::vector<std::string>& found, const std::vector<std::string>& expected,
                 const std::string& name)
{
    // A fatal assertion in a helper returns from the helper only: it keeps the loop below from
    // reading past the shorter list, while the caller goes on to its next row.
    ASSERT_EQ(found.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& e = expected[i];
        // The star itself is cut off before comparing. For "g|0 [0xADDR] var [ABC] : *" the first
        // 25 characters must agree and the value printed after them is left open. A found line
        // shorter than that is no error for substr, it simply compares unequal.
        if (!e.empty() && e.back() == '*')
            EXPECT_EQ(found[i].substr(0, e.size() - 1), e.substr(0, e.size() - 1)) << name << ", line " << i;
        else
            EXPECT_EQ(found[i], e) << name << ", line " << i;
    }
}

} // namespace

// Runs a table of typed lines through one console and compares the tail of the transcript after
// each row. The rows settle which words the console takes itself and which it hands to the
// interpreter.
TEST_F(CmdExec, typedLinesAndTheTranscript)
{
    // The typed lines before the last one only prepare state. The length of last decides how many
    // transcript lines are fetched, so a row with a short tail leaves the earlier lines unchecked.
    struct row {
        std::string name;
        std::vector<std::string> typed; // the last one's output is checked
        std::vector<std::string> last;
    };
    // The echo that an expression line starting with "# " prints before its result. Lines marked
    // G| carry the prompt's colour and lines marked g| the output's.
    const std::string cmdWStr = "g|cmdWStr:  [";
    // Short forms matter here: c1le, d1is and e111 are taken by the console, while trac, debu and
    // man fall through to the interpreter and give its attribute error. "#2+3" lacks the blank and
    // prints no result at all. The D1ISPLAY MEMORY rows expect busyLine between the list and the
    // new prompt, which the other rows do not. Names are listed in upper case, so the pattern "ab"
    // finds nothing where "^AB" finds ABC and ABD.
    const std::vector<row> rows = {
        {"an expression",
         {"# 2+3"},
         {"G|localInterpretatorUTF8> # 2+3", cmdWStr + "# 2+3] func: cmdExec file: localConsole line: N", "g|5",
          promptLine}},
        {"two expressions",
         {"# 2 3"},
         {"G|localInterpretatorUTF8> # 2 3", cmdWStr + "# 2 3] func: cmdExec file: localConsole line: N", "G|",
          "g|Syntax ERROR: # 2 3", promptLine}},
        {"an incomplete expression", {"# 2+"}, {"G|", "g|Синтаксическая ошибка.", promptLine}},
        {"no blank after the hash", {"#2+3"}, {"G|localInterpretatorUTF8> #2+3", promptLine}},
        {"one character", {"x"}, {"G|localInterpretatorUTF8> x", "G|", "g|Syntax ERROR: x", promptLine}},
        {"blanks only", {"   "}, {"G|localInterpretatorUTF8>    ", "G|", "g|", promptLine}},
        {"C1LEAR without MEMORY",
         {"c1le"},
         {"G|localInterpretatorUTF8> c1le", "G|", "g|команда: C1LE Syntax ERROR", promptLine}},
        {"D1ISPLAY without its word", {"d1isp all"}, {"G|", "g|команда: D1ISP Syntax ERROR", promptLine}},
        {"E111 without COMMAND", {"e111 file.prg"}, {"G|", "g|команда: E111 Syntax ERROR", promptLine}},
        {"E111 without a file", {"e111 command cp866"}, {"G|", "g|команда: E111 Syntax ERROR", promptLine}},
        {"TRYING",
         {"trying"},
         {"G|localInterpretatorUTF8> trying", "g| func: tryExample file: localConsole line: N", promptLine}},
        {"STEP without a debugger", {"step"}, {"G|localInterpretatorUTF8> step", promptLine}},
        {"DEBUG of a missing file",
         {"debug x.prg"},
         {"g|Error! ",
          "g|" + u8(localString::returnStateAsString(localReturnStateFileNotFound)) +
              " func: commandDebug file: localConsole line: N",
          promptLine}},
        {"TRACE without a file name",
         {"trace"},
         {"G|localInterpretatorUTF8> trace", "g|process init []  func: localProcess file: localConsole line: N",
          "g|Error! ", "g|Синтаксическая ошибка. func: trace file: localConsole line: N", promptLine}},
        {"TRACE of a missing file",
         {"trace missing.prg"},
         {"g|Error! ", "g|Файл не найден. func: trace file: localConsole line: N", promptLine}},
        {"TRAC is the interpreter's",
         {"trac x.prg"},
         {"G|localInterpretatorUTF8> trac x.prg", "g|Error Неверный атрибут.", promptLine}},
        {"DEBU is the interpreter's",
         {"debu x.prg"},
         {"G|localInterpretatorUTF8> debu x.prg", "g|Error Неверный атрибут.", promptLine}},
        {"MAN is the interpreter's",
         {"man"},
         {"G|localInterpretatorUTF8> man", "g|Error Неверный атрибут.", promptLine}},
        {"a statement", {"abc = 1", "? abc + 1"}, {"G|localInterpretatorUTF8> ? abc + 1", "g|2", promptLine}},
        {"D1ISPLAY MEMORY",
         {"abc = 1", "d1is memory"},
         {"G|localInterpretatorUTF8> d1is memory", "g|regExprString = [] ", "g|0 [0xADDR] var [ABC] : *", busyLine,
          promptLine}},
        {"D1ISPLAY MEMORY with a pattern, sorted",
         {"abd = 1", "x = 2", "abc = 3", "d1is memo   ^AB  "},
         {"g|regExprString = [^AB] ", "g|0 [0xADDR] var [ABC] : *", "g|1 [0xADDR] var [ABD] : *", busyLine,
          promptLine}},
        {"patterns are case-sensitive",
         {"abc = 1", "d1is memory ab"},
         {"g|regExprString = [ab] ", busyLine, promptLine}},
        {"C1LEAR MEMORY with no pattern",
         {"abc = 1", "abd = 2", "c1le memory", "d1is memory"},
         {"G|localInterpretatorUTF8> d1is memory", "g|regExprString = [] ", busyLine, promptLine}},
        {"C1LEAR MEMORY with a pattern",
         {"abc = 1", "abd = 2", "c1lear memory C$", "d1is memory"},
         {"g|regExprString = [] ", "g|0 [0xADDR] var [ABD] : *", busyLine, promptLine}},
        {"an invalid pattern removes nothing",
         {"abc = 1", "c1le memory (", "d1is memory"},
         {"g|regExprString = [] ", "g|0 [0xADDR] var [ABC] : *", busyLine, promptLine}},
        {"CLEAR MEMORY is the interpreter's",
         {"abc = 1", "clear memory", "? abc"},
         {"g|Error Неверный атрибут.", promptLine}},
    };
    for (const row& r : rows) {
        // The rows share one console and its context. The row that clears with "C$" leaves ABD
        // behind, and the row after it expects ABC alone in the list, so without this call it
        // would find one line too many.
        console->commandCleaMemo(u""); // each row starts without variables
        enterAll(r.typed);
        linesExpect(linesLast(console, static_cast<int>(r.last.size())), r.last, r.name);
    }
}

// Return with no text after the prompt must not count as a command: the transcript grows from one
// prompt line to two, and the history stays empty.
TEST_F(CmdExec, returnOnNothingTypedGivesAPromptAndRecordsNothing)
{
    // Taken before the key press, because the transcript read afterwards already holds the second
    // prompt.
    const std::vector<std::string> before = linesAll(console);
    keyPress(console, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(linesAll(console), std::vector<std::string>({promptLine, promptLine}));
    EXPECT_EQ(before, std::vector<std::string>({promptLine}));
    EXPECT_TRUE(console->historyGet().isEmpty());
}

// The words after "class" are ignored by the command, as "whatever" shows. The numbering and the
// order are checked against the registry and not against a fixed list.
TEST_F(CmdExec, classListIsNumberedFromOneInTextOrder)
{
    enter(console, QStringLiteral("d1is class whatever"));
    // The expected number of lines comes from the registry itself, so registering another class
    // does not break the test.
    const size_t count = localContextUTF8::globalContext->classRegistry.size();
    ASSERT_GT(count, 1u);
    // One line for each class plus the prompt that follows the list.
    const std::vector<std::string> lines = linesLast(console, static_cast<int>(count) + 1);
    EXPECT_EQ(lines.back(), promptLine);
    std::string previous;
    for (size_t i = 0; i < count; ++i) {
        // The head grows with the number: "g|9 " has four characters and "g|10 " has five, so the
        // entry is cut at head.size() and not at a fixed column.
        const std::string head = "g|" + std::to_string(i + 1) + " ";
        ASSERT_EQ(lines[i].substr(0, head.size()), head) << lines[i];
        const std::string entry = lines[i].substr(head.size());
        // Compared as QString, which orders by UTF-16 code units and not by UTF-8 bytes. The
        // comparison is strict, so two equal neighbours fail as well; the empty first value of
        // previous sorts before any entry that has text.
        EXPECT_LT(QString::fromStdString(previous), QString::fromStdString(entry));
        previous = entry;
    }
    // Classes registered by other code may sort before it: its number is whatever its place is.
    const std::string valueList = " СПИСОКЗНАЧЕНИЙ (VALUELIST) - класс СписокЗначений ";
    // Looks for the entry at the end of a line, since the number before it may vary. The size
    // check comes first because the subtraction is unsigned and would wrap round for a shorter
    // line.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.size() > valueList.size() &&
                                       line.compare(line.size() - valueList.size(), valueList.size(), valueList) == 0;
                            }),
              1);
}

// C1LEAR MEMORY gives the pool slots and the objects of the removed variables back.
TEST_F(CmdExec, clearMemoryReleasesWhatItRemoves)
{
    // Both counters are static and may already be above zero when this test starts, so the checks
    // below are made against these starting values.
    const std::size_t taken = localMemoryManager::slotsUsedCount();
    const std::uint64_t lists = localValueList::counterStaticTotal;
    enter(console, QStringLiteral("a1 = 1"));
    enter(console, QStringLiteral("s1 = \"text\""));
    enter(console, QStringLiteral("l1 = CREATEOBJECT(\"VALUELIST\")"));
    // Three variables take three slots, whatever their type; the VALUELIST additionally counts as
    // one object of its own.
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), taken + 3);
    EXPECT_EQ(localValueList::counterStaticTotal, lists + 1);
    enter(console, QStringLiteral("c1le memory"));
    EXPECT_TRUE(console->contextGet()->variables.empty());
    // Back at the starting value: an empty variable map alone would not show that the slots and
    // the list object were released too.
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), taken);
    EXPECT_EQ(localValueList::counterStaticTotal, lists);
}

// STEP is not run by the console but sent on as a signal carrying the line as typed, so the two
// blanks in "step  now" must survive.
TEST_F(CmdExec, stepHandsTheWholeLineToTheDebugger)
{
    QSignalSpy spy(console, &localConsole::commandToThread);
    enter(console, QStringLiteral("step  now"));
    // A longer word that merely begins with "step" must not reach the debugger, so the count stays
    // at one.
    enter(console, QStringLiteral("steps"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<std::u16string>(), u"step  now");
}

// Goes through three stages: the real help program by its typed word, a small one found in a
// prgTest subfolder, and a broken one. The later two start from F1 with Shift and with Control, so
// both key combinations are covered.
TEST_F(CmdExec, manualRunsTheHelpProgramInItsOwnContext)
{
    fileBytesPut(folder / "testHelpLocalInterpretatorUtf8.prg", fileBytesGet(helpSource));
    enter(console, QStringLiteral("manu"));
    // Only the last line of the help text is compared, which is enough to show that the program
    // ran to its end.
    EXPECT_EQ(linesLast(console, 2),
              std::vector<std::string>({"g|Alt+F10                разворачивает окно консоли", promptLine}));

    // A help program in a folder with a blank; its variables stay out of the console's context.
    ASSERT_EQ(mkdir((folder / "prgTest").c_str(), 0755), 0);
    // From here on relative names start from the new working directory. After the second change it
    // is "prgTest/with blank", and the help program is put into a further prgTest below that, so
    // its path contains a blank.
    ASSERT_EQ(chdir((folder / "prgTest").c_str()), 0);
    ASSERT_EQ(mkdir("with blank", 0755), 0);
    ASSERT_EQ(chdir("with blank"), 0);
    ASSERT_EQ(mkdir("prgTest", 0755), 0);
    // Sets a variable and prints it: helpMark = 7 gives "help 7". The empty variable map checked
    // afterwards shows that helpMark stayed in the help program's context.
    fileBytesPut("prgTest/testHelpLocalInterpretatorUtf8.prg", "helpMark = 7;\n? 'help ' + STRING(helpMark);\n");
    keyPress(console, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"g|help 7", promptLine}));
    EXPECT_TRUE(console->contextGet()->variables.empty());

    // An assignment without a value replaces the working program, so the error has to come back
    // into the transcript, followed by a usable prompt.
    fileBytesPut("prgTest/testHelpLocalInterpretatorUtf8.prg", "x = ;\n");
    keyPress(console, Qt::Key_F1, Qt::ControlModifier);
    linesExpect(linesLast(console, 2),
                {"g|Синтаксическая ошибка. func: commandHelpAsPrg file: localConsole line: N", promptLine},
                "a failing help program");
}

// No help program is put into the folder here. The notice appears as a box, while the transcript
// gains nothing but the typed line and the next prompt.
TEST_F(CmdExec, manualWithoutTheHelpProgramSaysSo)
{
    // Supplies the answer to the box in advance and records what was shown, so no user is needed.
    scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerOk)};
    enter(console, QStringLiteral("manual"));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindInformation);
    EXPECT_EQ(recorder.shown[0].title, u"Help");
    EXPECT_EQ(recorder.shown[0].text, u"Файл testHelpLocalInterpretatorUtf8.prg не найден!");
    EXPECT_EQ(linesLast(console, 2), std::vector<std::string>({"G|localInterpretatorUTF8> manual", promptLine}));
}

// E111…DIT opens the code editor on the file in the code page named (UTF-8 else), in a
// window of its own; a missing file is made with one line end first.
TEST_F(CmdExec, editOpensTheCodeEditorInTheCodePageNamed)
{
    // Starts at a failing value, so a run that never sets it cannot pass for success.
    int status = -1;
    // In CP866 each Cyrillic letter is a single byte, so this file gives back "Пуск" only if the
    // editor really decodes it as CP866.
    fileBytesPut(folder / "dos.prg", textTest::commandRun("iconv -f UTF-8 -t CP866", "? 'Пуск';\n", &status));
    ASSERT_EQ(status, 0);
    // The blank in the name makes the quotes in the second row necessary, and the row names no
    // code page, so UTF-8 must be the default.
    fileBytesPut(folder / "utf8 name.prg", "? 'Пуск';\n");
    struct row {
        std::string typed;
        std::string file;
        QString text;
    };
    const std::vector<row> rows = {
        {"e111 command cp866 dos.prg", "dos.prg", QStringLiteral("? 'Пуск';\n")},
        {"e1111 command \"utf8 name.prg\"", "utf8 name.prg", QStringLiteral("? 'Пуск';\n")},
        {"E111 COMMAND UTF8 new.prg", "new.prg", QStringLiteral("\n")},
    };
    for (const row& r : rows) {
        // The editor comes up in a window of its own, so it is found as the top-level widget that
        // was not there before the command.
        const QWidgetList before = QApplication::topLevelWidgets();
        enter(console, QString::fromStdString(r.typed));
        localVclWidgetEditor* editor = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!before.contains(top) && editor == nullptr) editor = top->findChild<localVclWidgetEditor*>();
        // Must stop the test here, as the lines below use the pointer.
        ASSERT_NE(editor, nullptr) << r.typed;
        EXPECT_EQ(editor->toPlainText(), r.text) << r.typed;
        EXPECT_EQ(editor->window()->windowTitle(), QString::fromStdString(r.file)) << r.typed;
        EXPECT_EQ(linesLast(console, 2),
                  std::vector<std::string>({"G|localInterpretatorUTF8> " + r.typed, promptLine}));
        // The editor is a descendant of this window and is deleted with it, so no editor is left
        // open for the next row.
        delete editor->window();
    }
    // The line end has to be in the file on disk as well, not only in the editor's text.
    EXPECT_EQ(fileBytesGet(folder / "new.prg"), "\n");

    // A folder or a pipe is no file to edit: said so, nothing waits.
    ASSERT_EQ(mkdir((folder / "folder.prg").c_str(), 0755), 0);
    // Opening a pipe for reading normally blocks until a writer appears. With none here, a command
    // that simply opened the file would hang the test.
    ASSERT_EQ(mkfifo((folder / "pipe.prg").c_str(), 0644), 0);
    for (const char* name : {"folder.prg", "pipe.prg"}) {
        enter(console, QStringLiteral("e111 command ") + QLatin1String(name));
        linesExpect(linesLast(console, 2),
                    {"g|Error! Файл не найден. func: commandEdit file: localConsole line: N", promptLine}, name);
    }
}

// TRACE runs the program here, each operator reported in the transcript and the source in
// the code editor; a QUIT that the program reaches says goodbye and asks first.
TEST_F(CmdExec, traceRunsTheProgramAndShowsItsSource)
{
    // Lowers the static default delay for the length of this test. The destructor puts the old
    // value back even when an ASSERT leaves the test early, so later tests do not inherit it.
    struct fastTrace {
        std::int32_t kept = localProcess::delayDefault;
        fastTrace() { localProcess::delayDefault = 1; }
        ~fastTrace() { localProcess::delayDefault = kept; }
    } fast;
    // The part that all the operator reports have in common; the number and the type before it are
    // spelled out at each check.
    const std::string report = " operShow!!!!!!:  func: operShow file: localConsole line: N";
    // The program starts with an empty line and ends with a line end. The editor keeps the first
    // and shows the text without the last.
    fileBytesPut(folder / "traced.prg", "\n? 'in trace';\n");
    enter(console, QStringLiteral("trace traced.prg"));
    localProcess* first = console->traceProcessGet();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->editor.isNull());
    EXPECT_NE(qobject_cast<localVclWidgetEditor*>(first->editor.data()), nullptr);
    EXPECT_EQ(first->editor->toPlainText(), QStringLiteral("\n? 'in trace';"));
    EXPECT_EQ(first->editor->window()->windowTitle(), QStringLiteral("traced.prg"));
    // The order is the point: the report with type=7 comes before the program's own output, and
    // the one with type=8 after it.
    EXPECT_EQ(linesLast(console, 5), std::vector<std::string>({"g|0 type=1" + report, "g|1 type=7" + report,
                                                               "g|in trace", "g|0 type=8" + report, promptLine}));
    EXPECT_FALSE(console->busyGet());

    fileBytesPut(folder / "quit.prg", "QUIT;\n");
    {
        // Answering No keeps the window alive, so the transcript and the process can still be
        // examined after QUIT. The block ends the recorder's life before the remaining checks.
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerNo)};
        enter(console, QStringLiteral("trace quit.prg"));
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].title, u"Выход");
    }
    localProcess* second = console->traceProcessGet();
    // A second TRACE makes a new process and leaves the first one in place; both are still used
    // below.
    EXPECT_NE(second, first);
    EXPECT_EQ(linesLast(console, 3), std::vector<std::string>({"g|0 type=4" + report, "g|Good bye!", promptLine}));
    EXPECT_TRUE(window->isVisible());
    // Each traced program opened an editor window that outlives its run, so the test removes both
    // itself.
    for (localProcess* process : {first, second}) delete process->editor->window();
}

// Answers No first and Yes second, because after Yes the window is gone. The goodbye line is
// printed even when the user then stays.
TEST_F(CmdExec, quitSaysGoodByeAndAsksFirst)
{
    {
        // Lives in a block of its own, so this No is out of the way before the second recorder
        // brings its Yes.
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerNo)};
        enter(console, QStringLiteral("quit"));
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].title, u"Выход");
        EXPECT_EQ(recorder.shown[0].text, u"Вы уверены, что хотите выйти?");
    }
    EXPECT_EQ(linesLast(console, 3),
              std::vector<std::string>({"G|localInterpretatorUTF8> quit", "g|Good bye!", promptLine}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(console->busyGet());

    scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerYes)};
    // EXIT takes the same path as QUIT.
    enter(console, QStringLiteral("exit"));
    EXPECT_FALSE(window->isVisible());
    // The window is hidden at once but deleted later through a deferred delete, which has to be
    // run here before the guarded pointer turns null. Nothing may use the window or its console
    // after this.
    widgetTest::deferredDeletesRun();
    EXPECT_TRUE(window.isNull());
}
