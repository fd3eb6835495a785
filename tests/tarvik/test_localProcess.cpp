// Tests of TRACE's record localProcess: the report lines of traced programs with the source
// window's cursor during each wait, the failures before and during a run, the hook without
// a record, a closed source window, and the walker that nothing calls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <streambuf>
#include <unistd.h>

#include "engine/localOperatorCompiled.h"
#include "localProcess.h"
#include "support/shellTestSupport.h"
#include "values/localValueDescription.h"
#include "widgets/editor/localVclWidgetEditor.h"

using shellTest::stateText;
using shellTest::w;

namespace {

// Standard output in lines while it lives. Each line ends with " @P": the process's editor
// cursor from the end of that line to the end of the next (for a report line: during the
// node's wait), or nothing while the record has no editor.
class tracedLines : public std::streambuf {
public:
    explicit tracedLines(const localProcess& process) : process(process), old(std::cout.rdbuf(this)) {}
    ~tracedLines() override { std::cout.rdbuf(old); }

    // The lines, masked, each marked with the cursor that followed it.
    std::vector<std::string> get()
    {
        std::vector<std::string> marked = lines;
        for (size_t i = 0; i < marked.size(); ++i) marked[i] += i + 1 < marks.size() ? marks[i + 1] : cursorMark();
        return marked;
    }
    // Every line from the first that contains the text on.
    std::vector<std::string> from(const std::string& text)
    {
        std::vector<std::string> all = get();
        size_t first = 0;
        while (first < all.size() && all[first].find(text) == std::string::npos) ++first;
        return std::vector<std::string>(all.begin() + static_cast<long>(first), all.end());
    }
    std::string text() const
    {
        std::string joined;
        for (const std::string& line : lines) joined += line + "\n";
        return joined;
    }

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof()) return 0;
        if (c != '\n') {
            line += static_cast<char>(c);
            return c;
        }
        lines.push_back(shellTest::masked(line));
        marks.push_back(cursorMark());
        line.clear();
        return c;
    }

private:
    const localProcess& process;
    std::streambuf* old;
    std::string line;
    std::vector<std::string> lines;
    std::vector<std::string> marks; // the cursor when each line ended

    std::string cursorMark() const
    {
        return process.editor.isNull() ? "" : " @" + std::to_string(process.editor->textCursor().position());
    }
};

const std::string suffix = " func: operShow file: localConsole line: N";

// A report line of operShow.
std::string report(int position, int kind, int cursor)
{
    return std::to_string(position) + " type=" + std::to_string(kind) + " operShow!!!!!!: " + suffix + " @" +
           std::to_string(cursor);
}

std::string traceLine(const std::string& text, const char* func = "trace")
{
    return text + " func: " + func + " file: localConsole line: N";
}

// A line of the walker: its text, then "operatorExec file: localConsole line: N".
std::string walkerLine(const std::string& text) { return text + "operatorExec file: localConsole line: N"; }

// The program as the editor shows it: the reader keeps no final line feed.
std::string shown(const std::string& program) { return program.substr(0, program.find_last_not_of('\n') + 1); }

class Trace : public testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    localProcess process;

    void SetUp() override { process.delay = 1; }
    void TearDown() override
    {
        if (!process.editor.isNull()) delete process.editor->window();
    }

    // The program in a file of the folder; its path.
    std::u16string programFile(const std::string& program, const char* name = "traced.prg")
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(program.data(), static_cast<qint64>(program.size()));
        return path.toStdU16String();
    }
    std::string numberRead(const char16_t* name)
    {
        localVariableDescription* variable = context->varGetPointerOrNULL(name);
        return variable ? localString::wstringToStdStringMultibyte(variable->value->toString()) : "<none>";
    }
};

struct traceCase {
    const char* title;
    const char* program;
    std::vector<std::string> lines; // from the root's report on
};

// Each statement is reported, then held with the cursor on it; the root and the blank
// bodies of loops and branches are reported and leave the cursor where it was. The
// program's final RETURN sits at 0.
const traceCase traceCases[] = {
    {"a loop body run twice is shown twice at each statement",
     "// loop\ni = 0;\nWHILE i < 2 DO\n  i = i + 1;\nENDDO;\n",
     {report(0, 1, 8), report(8, 5, 8), report(15, 9, 15), report(0, 1, 15), report(32, 5, 32), report(0, 1, 32),
      report(32, 5, 32), report(0, 8, 0)}},
    {"a taken branch is shown at its condition, ELSE is not",
     "x = 1;\nIF x > 0 THEN\n ? 1;\nENDIF;\nIF x > 1 THEN\n ? 2;\nELSE\n ? 3;\nENDIF;\n",
     {report(0, 1, 0), report(0, 5, 0), report(7, 6, 7), report(9, 1, 9), report(22, 7, 22), "1 @22", report(34, 6, 34),
      report(58, 1, 34), report(60, 7, 60), "3 @60", report(0, 8, 0)}},
    {"a called function's statements are shown inside the caller's",
     "FUNCTION f()\n  RETURN 2;\nENDFUNCTION;\n? f();\n",
     {report(0, 1, 38), report(38, 7, 38), report(0, 1, 38), report(15, 8, 15), "2 @15", report(0, 8, 0)}},
    {"a shell statement is shown; the run goes on without its variable",
     "  CLEAR MEMORY ;\n? 1;\n",
     {report(0, 1, 2), report(2, 4, 2), report(17, 7, 17), "1 @17", report(0, 8, 0)}},
};

TEST_F(Trace, ReportsEachOperatorAndHoldsTheCursorOnStatements)
{
    for (const traceCase& c : traceCases) {
        SCOPED_TRACE(c.title);
        localProcess one;
        one.delay = 1;
        tracedLines out(one);
        EXPECT_TRUE(one.trace(u" " + programFile(c.program), context.get()));
        EXPECT_EQ(out.from("operShow"), c.lines);
        ASSERT_FALSE(one.editor.isNull());
        EXPECT_EQ(one.editor->toPlainText().toStdString(), shown(c.program));
        delete one.editor->window();
    }
}

TEST_F(Trace, ListsTheRecordBeforeTheRunAndShowsTheSourceWindow)
{
    const std::u16string name = programFile("\n\n? 5;\n");
    tracedLines out(process);
    ASSERT_TRUE(process.trace(u"\"" + name + u"\"", context.get()));
    const std::string listing =
        shellTest::masked(localString::wstringToStdStringMultibyte(context->varCoutStdWString(u"thisProcess")));
    const std::vector<std::string> expected = {traceLine("trace СТАРТ!!!!!!: ") + " @2",
                                               traceLine("СТАРТ!!!!!!: ") + " @2",
                                               listing + " @2",
                                               traceLine("0xADDR ") + " @2",
                                               traceLine("0xADDR ") + " @2",
                                               traceLine("СТАРТ!!!!!!: ") + " @2",
                                               report(0, 1, 2),
                                               report(2, 7, 2),
                                               "5 @2",
                                               report(0, 8, 0)};
    EXPECT_EQ(out.get(), expected);

    // "thisProcess" holds the record, and the run is over.
    localVariableDescription* variable = context->varGetPointerOrNULL(u"thisProcess");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->value->type, localValueDescription::typeObject);
    EXPECT_EQ(variable->value->object, &process);
    EXPECT_EQ(variable->value->objectClass, nullptr);
    EXPECT_EQ(localProcess::runningGet(), nullptr);
    ASSERT_EQ(process.operatorStack.size(), 1u);
    EXPECT_EQ(process.operatorStack[0].node, process.root.get());
    EXPECT_EQ(process.operatorStack[0].childNumber, 1u);

    // The code editor in a window of its own, titled with the name as typed, on the right
    // half of the screen.
    EXPECT_NE(qobject_cast<localVclWidgetEditor*>(process.editor.data()), nullptr);
    QWidget* window = process.editor->window();
    EXPECT_NE(window, process.editor.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdU16String(), name);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->pos(), QPoint(screen.width() / 2, 10));
    EXPECT_EQ(window->size(), QSize(static_cast<int>(screen.width() * 0.5), static_cast<int>(screen.height() * 0.95)));
}

struct refusalCase {
    const char* title;
    std::u16string arguments; // "@" stands for the temporary folder
    localReturnStateType state;
};

// Nothing to read: "Error! " and the state's message; no window, no run.
TEST_F(Trace, RefusesWithoutAReadableFile)
{
    const std::u16string dir = folder.path().toStdU16String();
    ASSERT_EQ(mkfifo(folder.filePath("pipe").toLocal8Bit().constData(), 0600), 0);
    const refusalCase cases[] = {
        {"no file name", u"", localReturnStateSyntax},
        {"blanks only", u"  \t ", localReturnStateSyntax},
        {"an unclosed quote", u" \"abc", localReturnStateSyntax},
        {"a missing file", u" @/missing.prg", localReturnStateFileNotFound},
        {"a folder", u" @", localReturnStateFileNotFound},
        {"a pipe, which would never end", u" @/pipe", localReturnStateFileNotFound},
        {"a device", u" /dev/zero", localReturnStateFileNotFound},
    };
    const int windowsBefore = QApplication::topLevelWidgets().size();
    for (const refusalCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::u16string arguments = c.arguments;
        const size_t at = arguments.find(u'@');
        if (at != std::u16string::npos) arguments.replace(at, 1, dir);
        tracedLines out(process);
        EXPECT_FALSE(process.trace(arguments, context.get()));
        EXPECT_EQ(process.state, c.state);
        EXPECT_EQ(out.text(), "Error! \n" + traceLine(stateText(c.state)) + "\n");
        EXPECT_TRUE(process.editor.isNull());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
        EXPECT_EQ(context->varGetPointerOrNULL(u"thisProcess"), nullptr);
    }
}

TEST_F(Trace, ACompileErrorShowsTheSourceAndRunsNothing)
{
    const std::string program = "x = 1;\ny = ;\n";
    tracedLines out(process);
    EXPECT_FALSE(process.trace(programFile(program), context.get()));
    EXPECT_EQ(process.state, localReturnStateSyntax);
    const std::string text = out.text();
    EXPECT_NE(text.find(traceLine(stateText(localReturnStateSyntax)) + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("СТАРТ"), std::string::npos) << text;
    EXPECT_EQ(text.find("operShow"), std::string::npos) << text;
    EXPECT_EQ(numberRead(u"X"), "<none>");
    ASSERT_FALSE(process.editor.isNull());
    EXPECT_TRUE(process.editor->window()->isVisible());
    EXPECT_EQ(process.editor->toPlainText().toStdString(), shown(program));
    EXPECT_EQ(process.root, nullptr);
}

TEST_F(Trace, ARunFailureIsReportedAndQuitEndsTheRun)
{
    {
        tracedLines out(process);
        EXPECT_FALSE(process.trace(programFile("x = 1;\ny = 1/0;\nz = 1;\n"), context.get()));
        EXPECT_EQ(process.state, localReturnStateDivisionByZero);
        const std::vector<std::string> lines = out.get();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), traceLine(stateText(localReturnStateDivisionByZero)) + " @7");
        EXPECT_EQ(numberRead(u"X"), "1");
        EXPECT_EQ(numberRead(u"Z"), "<none>");
    }
    delete process.editor->window();
    tracedLines out(process);
    EXPECT_TRUE(process.trace(programFile("? 1;\nQUIT;\n? 2;\n", "quit.prg"), context.get()));
    EXPECT_EQ(process.state, localReturnStateQuit);
    EXPECT_EQ(out.from("operShow"),
              (std::vector<std::string>{report(0, 1, 0), report(0, 7, 0), "1 @0", report(5, 4, 5)}));
}

// operShow on nodes the compiler does not make: NONE and blank blocks report and move
// nothing; a carriage return or any other character makes a block a statement.
TEST_F(Trace, OnlyStatementsMoveTheCursor)
{
    process.editor = new QPlainTextEdit(QString(40, QChar('x')));
    const struct {
        localCompiledOperatorType kind;
        const char16_t* expression;
        int cursorAfter;
    } nodes[] = {
        {localCompiledOperatorTypeNONE, u"x", 0},    {localCompiledOperatorTypeBLOCK, u" \t\n ", 0},
        {localCompiledOperatorTypeBLOCK, u"\r", 7},  {localCompiledOperatorTypeASSIGNMENT, u"", 9},
        {localCompiledOperatorTypeBLOCK, u" a", 11}, {localCompiledOperatorTypeWHILE, u"1", 13},
    };
    unsigned int position = 3;
    for (const auto& n : nodes) {
        localOperatorCompiled node;
        node.type = n.kind;
        node.expression = n.expression;
        node.position = position;
        position += 2;
        tracedLines out(process);
        process.operShow(&node);
        EXPECT_EQ(out.get(), std::vector<std::string>{report(static_cast<int>(node.position), n.kind, n.cursorAfter)});
    }
    delete process.editor.data();
}

// A function the traced program left behind carries the tracing hook; called later, with no
// run in progress on the thread, it runs without being shown.
TEST_F(Trace, AHookWithoutARecordRunsThePlainNode)
{
    {
        tracedLines out(process);
        ASSERT_TRUE(process.trace(programFile("FUNCTION later(a) ? a; RETURN a + 1; ENDFUNCTION;\n"), context.get()));
    }
    tracedLines out(process);
    EXPECT_EQ(shellTest::statementRun("? later(4)", context.get()).output, "4\n5\n");
    EXPECT_EQ(out.text(), "");
}

// The record keeps no hold on its source window: once it is closed, step and the walker
// still print but touch no editor.
TEST_F(Trace, StepShowsTheCurrentOperatorAndSurvivesAClosedWindow)
{
    EXPECT_FALSE(process.step()); // nothing traced yet
    {
        tracedLines out(process);
        ASSERT_TRUE(process.trace(programFile("\n  ? 1;\n"), context.get()));
    }
    shellTest::coutCapture out;
    EXPECT_EQ(process.editor->textCursor().position(), 0); // at the final RETURN
    EXPECT_TRUE(process.step());
    EXPECT_EQ(process.editor->textCursor().position(), 3);
    delete process.editor->window();
    EXPECT_TRUE(process.editor.isNull());
    EXPECT_TRUE(process.step());
    const std::string line = traceLine("thisOperator->pos= 3", "step") + "\n";
    EXPECT_EQ(shellTest::masked(out.str()), line + line);
    process.operatorStack.back().childNumber = 99;
    EXPECT_FALSE(process.step());

    // Tracing again drops the earlier tree and what named it.
    EXPECT_FALSE(process.trace(programFile("x = ;\n", "bad.prg"), context.get()));
    EXPECT_TRUE(process.operatorStack.empty());
    EXPECT_FALSE(process.step());
}

// The walker evaluates the statements of a tree without assigning them; branches and loop
// bodies run through their hooks (plainly here, no run being traced).
TEST_F(Trace, TheWalkerEvaluatesWithoutAssigning)
{
    context->varSetValueNum(u"x", 5);
    const std::u16string program = w("x = 9;\n? x;\nIF x > 3 THEN y = 1; ENDIF;\nWHILE x < 7 DO x = x + 1; ENDDO;\n");
    localOperatorCompiled root(&localProcess::execute);
    localOperatorCompiled* rootPointer = &root;
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    ASSERT_TRUE(localInterpretatorUTF8::textCompile(state, program, position, rootPointer));
    process.editor = new QPlainTextEdit(QString::fromStdU16String(program));

    localValueDescription five;
    five.setVal(5.0);
    const std::string described = localString::wstringToStdStringMultibyte(five.coutStdWString());
    localValueDescription* result = nullptr;
    {
        shellTest::coutCapture out;
        EXPECT_TRUE(process.operatorExec(state, &root, context.get(), nullptr, result));
        EXPECT_EQ(shellTest::masked(out.str()),
                  shellTest::masked(described) + "\n" + walkerLine("localCompiledOperatorTypeRENURN ") + "\n");
    }
    EXPECT_EQ(process.editor->textCursor().position(), 30);
    EXPECT_EQ(numberRead(u"X"), "7");
    EXPECT_EQ(numberRead(u"Y"), "1");

    localOperatorCompiled failing;
    failing.type = localCompiledOperatorTypeASSIGNMENT;
    failing.name = u"Z";
    failing.expression = u"1/0";
    root.children.insert(root.children.begin(), failing);
    shellTest::coutCapture out;
    EXPECT_FALSE(process.operatorExec(state, &root, context.get(), nullptr, result));
    EXPECT_EQ(state, localReturnStateDivisionByZero);
    const std::string message = stateText(localReturnStateDivisionByZero);
    EXPECT_EQ(shellTest::masked(out.str()), walkerLine("Z=1/0; ") + "\n" + walkerLine(message + " ") + "\n" +
                                                walkerLine("ERROR!!! func: ") + "\n" + walkerLine(message + " ") +
                                                "\n" + walkerLine("ERROR!!! func: ") + "\n");
    EXPECT_EQ(result, nullptr);
    delete process.editor.data();
}

// The console's TRACE word: each makes a new record, kept with the earlier ones.
TEST(TraceWord, MakesANewKeptRecordEachTime)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    shellTest::coutCapture out;
    localProcess* first = traceWordRun(u"", context.get());
    localProcess* second = traceWordRun(u" ", context.get());
    EXPECT_NE(first, second);
    EXPECT_EQ(first->delay, 1000);
    EXPECT_EQ(second->state, localReturnStateSyntax);
    const std::string init = "process init [] " + traceLine("", "localProcess") + "\n";
    const std::string refused = "Error! \n" + traceLine(stateText(localReturnStateSyntax)) + "\n";
    EXPECT_EQ(shellTest::masked(out.str()), init + refused + init + refused);
}

} // namespace
