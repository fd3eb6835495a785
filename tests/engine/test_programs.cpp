// Lumra programs as data: each runs through textExec in a fresh context; what it prints
// and the state it ends in are compared exactly (source line numbers masked).
#include "support/shellTestSupport.h"

#include "support/allocationLimit.h"
#include "support/test_stringSupport.h"

#include <cstdlib>
#include <functional>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
// Both ways a compiler announces AddressSanitizer end in the same macro: a predefined macro here,
// or __has_feature below. The __has_feature test stays nested because a preprocessor without that
// operator could not parse it within the same condition.
#define PROGRAMS_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROGRAMS_TEST_LSAN 1
#endif
#endif
#ifdef PROGRAMS_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"

using namespace shellTest;

namespace {

// The result begins with a space and has no newline, so callers add the line end. The N stands
// where the masked source line number goes, so expected text built from this only matches output
// that was masked too.
std::string trace(const std::string& func) { return " func: " + func + " file: ../lib/localInterpretatorUTF8 line: N"; }

// The four lines of a compile error as textExec writes them.
std::string compileError(const std::string& line, localReturnStateType state, int lineNumber, int column, int code)
{
    // The first two lines have an extra space before the trace and the last two do not. The column
    // is zero-based and counts characters from the start of the untrimmed line: "  y = ;" gives 6
    // for the ';' although the quoted text is trimmed. "ПЕР x" gives 4 for the x, so Cyrillic
    // letters count as one each. The code is printed as a number, '1' as 49, and is 0 when the
    // error lies at the end of the text.
    return line + " " + trace("textExec") + "\n" + stateText(state) + " " + trace("textExec") + "\n" +
           "line: " + std::to_string(lineNumber) + " pos: " + std::to_string(column) + trace("textExec") + "\n" +
           "char: " + std::to_string(code) + trace("textExec") + "\n";
}

// One row of the table. The fields are filled by position, so their order matters to each row
// below.
struct programCase {
    const char* title;
    const char* program;
    // Independent of the state: a program that ends by QUIT, or with a value other than 1, still
    // has ok true, and only the state tells these endings apart.
    bool ok;
    localReturnStateType state;
    std::string output;
};

// Marks a row whose output is left out of the comparison; its ok and state are still checked. It
// must be defined before programCases, which copies it, since objects with dynamic initialization
// in one source file are built in the order of definition.
const std::string anyOutput = "<not compared: written by the evaluator>";
// Also the state of a program that simply runs to its end, because the compiler closes each
// program with a RETURN of 1, as the tree shapes test shows.
const localReturnStateType returned = localReturnStateReturn;
// The state of a top-level program that returns something other than 1, and of one ended by a
// top-level BREAK, which stops it before the closing RETURN is reached.
const localReturnStateType notOne = localReturnStateProgramResult;

// A FOR is run as an assignment and a WHILE with the increment after the body. So 1 TO 3 leaves i
// at 4, while a BREAK at i = 3 leaves it at 3. The bound is part of the loop condition: n starts
// at 3 but becomes 2 in the first round, so only 1 and 2 are printed. In first(20), 4 * 4 = 16 is
// not above 20 and 5 * 5 = 25 is, which gives 5. Failures while running carry "execute" traces;
// compile failures carry the four lines of compileError.
const programCase programCases[] = {
    {"empty program", "", true, returned, ""},
    {"comments only", "  // nothing here\n// nor here", true, returned, ""},
    {"assignment", "x = 2;", true, returned, ""},
    {"program value other than 1", "RETURN 2;", true, notOne, ""},
    {"program value exactly 1", "RETURN 3 - 2;", true, returned, ""},
    {"print", "? 2+2;\n?'a' + 'b';", true, returned, "4\nab\n"},
    {"counted loop leaves the variable past the bound", "FOR i = 1 TO 3 DO ? i; ENDDO; ? i;", true, returned,
     "1\n2\n3\n4\n"},
    {"counted loop reads its bound every round", "n = 3; FOR i = 1 TO n DO n = 2; ? i; ENDDO;", true, returned,
     "1\n2\n"},
    {"BREAK skips the increment", "FOR i = 1 TO 5 DO IF i = 3 THEN BREAK; ENDIF; ENDDO; ? i;", true, returned, "3\n"},
    {"loop with BREAK from a conditional", "i = 0; WHILE TRUE DO IF i > 3 THEN BREAK; ENDIF; i = i + 1; ENDDO; ? i;",
     true, returned, "4\n"},
    {"loop that never runs", "WHILE FALSE DO ? 1; ENDDO; ? 2;", true, returned, "2\n"},
    {"Russian keywords", "ДЛЯ сч = 1 ПО 2 ЦИКЛ ? сч; КОНЕЦЦИКЛА; ЕСЛИ сч > 2 ТОГДА ? 'да'; ИНАЧЕ ? 'нет'; КОНЕЦЕСЛИ;",
     true, returned, "1\n2\nда\n"},
    {"keywords in any case", "for i = 1 to 2 do ? i; enddo; if i = 3 then ? 'x'; endif;", true, returned, "1\n2\nx\n"},
    {"ELSEIF chain", "a = 1; IF a > 1 THEN ? 1; ELSEIF a > 0 THEN ? 2; ELSE ? 3; ENDIF;", true, returned, "2\n"},
    {"ELSE branch", "IF 0 THEN ? 1; ELSE ? 2; ENDIF;", true, returned, "2\n"},
    {"only positive numbers are true", "IF -1 THEN ? 1; ENDIF; IF 'abc' THEN ? 2; ENDIF; IF 0.5 THEN ? 3; ENDIF;", true,
     returned, "3\n"},
    {"arguments pass by value", "FUNCTION f(a) a = a + 1; RETURN a; ENDFUNCTION; y = 1; z = f(y); ? y; ? z;", true,
     returned, "1\n2\n"},
    {"a function sees and changes its caller's variables", "FUNCTION g() x = 5; ENDFUNCTION; x = 1; ? g(); ? x;", true,
     returned, "1\n5\n"},
    {"VAR makes a local variable", "FUNCTION g() VAR x = 5; ? x; ENDFUNCTION; x = 1; g(); ? x;", true, returned,
     "5\n1\n"},
    {"scoping follows the calls",
     "FUNCTION show() ? v; ENDFUNCTION; FUNCTION caller() VAR v = 'inner'; show(); "
     "ENDFUNCTION; v = 'outer'; caller(); show();",
     true, returned, "inner\nouter\n"},
    {"definition after use", "? f(1, 2); FUNCTION f(a, b) RETURN a + b; ENDFUNCTION;", true, returned, "3\n"},
    {"PROCEDURE and ENDPROCEDURE",
     "PROCEDURE p(a) ? a; ENDFUNCTION; p('x'); ФУНКЦИЯ q() ВОЗВРАТ 4; "
     "КОНЕЦПРОЦЕДУРЫ; ? q();",
     true, returned, "x\n4\n"},
    {"recursion",
     "FUNCTION fact(n) IF n <= 1 THEN RETURN 1; ENDIF; RETURN n * fact(n - 1); ENDFUNCTION; "
     "? fact(10);",
     true, returned, "3628800\n"},
    {"RETURN leaves loops",
     "FUNCTION first(n) FOR i = 1 TO 10 DO IF (i * i) > n THEN RETURN i; ENDIF; ENDDO; "
     "RETURN 0; ENDFUNCTION; ? first(20);",
     true, returned, "5\n"},
    {"a repeated parameter name takes the arguments in order, the last one last",
     "FUNCTION f(a, a) RETURN a; ENDFUNCTION; FUNCTION g(a, b, a) RETURN a + b; ENDFUNCTION; ? f(1, 2); ? g(1, 10, "
     "100);",
     true, returned, "2\n110\n"},
    {"extra arguments are ignored", "FUNCTION f(a) RETURN a; ENDFUNCTION; ? f(7, 8, 9);", true, returned, "7\n"},
    {"inner functions vanish with their call",
     "FUNCTION outer() FUNCTION inner() RETURN 7; ENDFUNCTION; RETURN inner(); ENDFUNCTION; ? outer();", true, returned,
     "7\n"},
    {"a definition in a branch becomes callable when the branch runs",
     "IF TRUE THEN FUNCTION h() RETURN 'h'; ENDFUNCTION; ENDIF; ? h();", true, returned, "h\n"},
    {"string building", "s = 'a'; FOR i = 1 TO 3 DO s = s + 'b'; ENDDO; ? s;", true, returned, "abbb\n"},
    {"VAR and ПЕРЕМ declarations", "VAR x = 1; ПЕРЕМ y = 2; ПЕРЕМЕННАЯ z = 3; ? x + y + z;", true, returned, "6\n"},
    {"BREAK at the top ends the program", "? 1; BREAK; ? 2;", true, notOne, "1\n"},
    {"QUIT stops the program", "? 1; QUIT; ? 2;", true, localReturnStateQuit, "1\n"},
    {"QUIT leaves a function call", "FUNCTION f() ? 'in f'; QUIT; ENDFUNCTION; ? 1; x = f(); ? 2;", true,
     localReturnStateQuit, "1\nin f\n"},
    {"QUIT leaves a loop", "WHILE TRUE DO EXIT ; ENDDO; ? 2;", true, localReturnStateQuit, ""},
    {"a shell statement in a program", "x = 1; CLEAR MEMORY ; ? 2;", true, returned, "2\n"},
    {"VAR twice in one context", "VAR x = 1; VAR x = 2;", false, localReturnStateVarRedeclared,
     stateText(localReturnStateVarRedeclared) + trace("textExec") + "\n"},
    {"division by zero", "x = 1/0;", false, localReturnStateDivisionByZero,
     "\n>> X=1/0; " + trace("execute") + "\nERROR!!! " + stateText(localReturnStateDivisionByZero) + trace("execute") +
         "\n" + stateText(localReturnStateDivisionByZero) + trace("textExec") + "\n"},
    {"assignments before a failure stay", "x = 1; ? x; y = 'a' + 1; ? 2;", false, localReturnStateOperandType,
     "1\n\n>> Y='a' + 1; " + trace("execute") + "\nERROR!!! " + stateText(localReturnStateOperandType) +
         trace("execute") + "\n" + stateText(localReturnStateOperandType) + trace("textExec") + "\n"},
    {"print of a failing expression", "? 1 + 'a';", false, localReturnStateOperandType,
     "1 + 'a' " + stateText(localReturnStateOperandType) + trace("execute") + "\n" +
         stateText(localReturnStateOperandType) + trace("textExec") + "\n"},
    {"fewer arguments than parameters", "FUNCTION f(a, b) RETURN a; ENDFUNCTION; x = f(1);", false,
     localReturnStateArgCount, anyOutput},

    {"missing semicolon at the end", "x = 1", false, localReturnStateExpectSemicolon,
     compileError("x = 1", localReturnStateExpectSemicolon, 1, 4, '1')},
    {"missing semicolon between statements", "x = 1\ny = 2;", false, localReturnStateExpectSemicolon,
     compileError("x = 1", localReturnStateExpectSemicolon, 1, 4, '1')},
    {"error on a later line", "x = 1;\n  y = ;\n", false, localReturnStateSyntax,
     "y = ; " + trace("textCompile") + "\n" + stateText(localReturnStateSyntax) + " " + trace("textCompile") + "\n" +
         compileError("y = ;", localReturnStateSyntax, 2, 6, ';')},
    {"IF without ENDIF", "IF a THEN x = 1;", false, localReturnStateExpectEndIf,
     compileError("IF a THEN x = 1;", localReturnStateExpectEndIf, 1, 16, 0)},
    {"IF without THEN", "IF a x = 1; ENDIF;", false, localReturnStateExpectThen,
     compileError("IF a x = 1; ENDIF;", localReturnStateExpectThen, 1, 6, ' ')},
    {"WHILE without DO", "WHILE a PRINT; ENDDO;", false, localReturnStateExpectDo,
     compileError("WHILE a PRINT; ENDDO;", localReturnStateExpectDo, 1, 13, ';')},
    {"loop without ENDDO", "WHILE a DO ? 1;", false, localReturnStateExpectEndDo,
     compileError("WHILE a DO ? 1;", localReturnStateExpectEndDo, 1, 15, 0)},
    {"FOR without =", "FOR i 1 TO 2 DO ENDDO;", false, localReturnStateExpectEqual,
     compileError("FOR i 1 TO 2 DO ENDDO;", localReturnStateExpectEqual, 1, 6, '1')},
    {"FOR without TO", "FOR i = 1 2 DO ENDDO;", false, localReturnStateExpectTo,
     compileError("FOR i = 1 2 DO ENDDO;", localReturnStateExpectTo, 1, 11, ' ')},
    {"FUNCTION without (", "FUNCTION f; ", false, localReturnStateExpectOpen,
     compileError("FUNCTION f;", localReturnStateExpectOpen, 1, 10, ';')},
    {"parameters without comma", "FUNCTION f(a b) ENDFUNCTION;", false, localReturnStateExpectOpen,
     compileError("FUNCTION f(a b) ENDFUNCTION;", localReturnStateExpectOpen, 1, 13, 'b')},
    {"function without ENDFUNCTION", "FUNCTION f() RETURN 1; ENDDO;", false, localReturnStateExpectEndFunction,
     compileError("FUNCTION f() RETURN 1; ENDDO;", localReturnStateExpectEndFunction, 1, 28, ';')},
    {"RETURN without a value", "RETURN;", false, localReturnStateReturnWithoutValue,
     "Внимание!!! Команда RETURN (ВОЗВРАТ) должна ВСЕГДА иметь возвращаемое значение!" + trace("textCompile") + "\n" +
         compileError("RETURN;", localReturnStateReturnWithoutValue, 1, 6, ';')},
    {"VAR without a value", "VAR x;", false, localReturnStateSyntax,
     compileError("VAR x;", localReturnStateSyntax, 1, 5, ';')},
    {"ПЕР is a name, not a declaration", "ПЕР x = 0;", false, localReturnStateSyntax,
     compileError("ПЕР x = 0;", localReturnStateSyntax, 1, 4, 'x')},
    {"ENDIF at the top", "x = 1; ENDIF;", false, localReturnStateEndIfUnexpected,
     compileError("x = 1; ENDIF;", localReturnStateEndIfUnexpected, 1, 12, ';')},
    {"a keyword is read as the keyword", "IF = 1;", false, localReturnStateSyntax,
     "ERROR!!!" + trace("textCompile") + "\n" + compileError("IF = 1;", localReturnStateSyntax, 1, 3, '=')},
    {"incomplete expression", "? 1 +;", false, localReturnStateSyntax,
     "ERROR!!!" + trace("textCompile") + "\n" + compileError("? 1 +;", localReturnStateSyntax, 1, 2, '1')},
};

} // namespace

TEST(Programs, TableOfProgramsAndWhatTheyPrint)
{
    for (const programCase& c : programCases) {
        SCOPED_TRACE(c.title);
        // A new context for each row keeps the variables and functions of one program from
        // reaching the next, so rows can be added, moved or removed freely.
        auto context = contextNew();
        runOutcome outcome = programRun(c.program, context.get());
        // These checks do not end the test on a mismatch, so one bad row still lets the remaining
        // rows run, and the scoped title tells which one it was.
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.state, c.state);
        if (c.output != anyOutput) {
            EXPECT_EQ(outcome.output, c.output);
        }
    }
}

TEST(Programs, VariablesAfterTheRun)
{
    auto context = contextNew();
    // The run must succeed before the lines below, which follow the looked-up pointers without a
    // null check.
    ASSERT_TRUE(programRun("FOR i = 1 TO 3 DO s = i * 2; ENDDO; VAR t = 'x';", context.get()).ok);
    // The increment runs after the third round too, and the condition then fails on 4. The last
    // value given to s comes from i = 3, hence 6 below.
    EXPECT_EQ(context->varGetPointerOrNULL(u"i")->value->num, 4);
    // The program wrote s and the lookup asks for S: names are found whatever their case.
    EXPECT_EQ(context->varGetPointerOrNULL(u"S")->value->num, 6);
    EXPECT_EQ(context->varGetPointerOrNULL(u"t")->value->wStr, u"x");
    // The three are i, s and t. The loop variable is an ordinary variable of the context, and the
    // VAR at the top level lands beside the others.
    EXPECT_EQ(context->variables.size(), 3u) << "the program's variables live in the given context";
    EXPECT_EQ(localContextUTF8::globalContext->varGetPointerOrNULL(u"I"), nullptr);
}

TEST(Programs, ModuleMustReturnOne)
{
    auto context = contextNew();
    // The last argument runs the text as a module. The program has no RETURN of its own, so the
    // closing RETURN of 1 makes it succeed; the state is then Ok, where a plain run would end in
    // the Return state.
    runOutcome plain = programRun("FUNCTION twice(a) RETURN a * 2; ENDFUNCTION; x = 2;", context.get(), true);
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.state, localReturnStateOk);
    // A separate plain run in the same context finds the function the module defined: 4 * 2 = 8.
    runOutcome call = programRun("? twice(4);", context.get());
    EXPECT_EQ(call.output, "8\n") << "a module's functions stay in the context";

    // As a plain program this text succeeds with the state for a value other than 1. As a module
    // it fails with the general code error and prints nothing.
    runOutcome other = programRun("RETURN 2;", context.get(), true);
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.state, localReturnStateCodeError) << "the executor's signals stay inside";
    EXPECT_EQ(other.output, "");
    runOutcome broken = programRun("x = ;", context.get(), true);
    EXPECT_FALSE(broken.ok);
    // A compile error keeps its own state in module mode; it is not replaced by the code error
    // that a wrong return value gives.
    EXPECT_EQ(broken.state, localReturnStateSyntax);
}

namespace {

// Compiles a program into a fresh root; the state is 54 on success.
std::unique_ptr<localOperatorCompiled> compiled(const std::string& program, localReturnStateType& state,
                                                localOperatorCompiled::executeFunctionType hook = nullptr)
{
    // The hook goes in through the root's constructor, before the compile, and is later called for
    // the nodes under the root as well. The unique_ptr keeps ownership while textCompile fills the
    // node through a plain pointer.
    std::unique_ptr<localOperatorCompiled> root(new localOperatorCompiled(hook));
    localOperatorCompiled* rootPointer = root.get();
    unsigned int position = 0;
    state = localReturnStateOk;
    coutCapture quiet;
    // The return value is not looked at here, so callers have to check the state before they read
    // the tree.
    localInterpretatorUTF8::textCompile(state, w(program), position, rootPointer);
    return root;
}

// Covers direct children only, in program order. Function bodies are kept in the node's functions
// list, so a program holding just a definition shows nothing but its closing RETURN.
std::vector<localCompiledOperatorType> typesOf(const localOperatorCompiled& node)
{
    std::vector<localCompiledOperatorType> types;
    for (const localOperatorCompiled& child : node.children) types.push_back(child.type);
    return types;
}

// The hook is a free function and records into these two shared variables, so a test must reset
// them before the run it wants to measure.
unsigned int hookCalls = 0;
std::vector<unsigned int> hookPositions;

// Counts the node and then hands it on to the normal executor. Without that last call neither the
// node nor anything below it would run, and the count would stop at the root.
bool countingHook(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                  std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    ++hookCalls;
    hookPositions.push_back(node->position);
    // Each node has to be entered with an empty result; a value already there would mean that an
    // earlier node's result was carried along.
    EXPECT_EQ(result, nullptr);
    return localOperatorCompiled::execute(state, context, node, arguments, result);
}

} // namespace

TEST(Compiler, TreeShapes)
{
    localReturnStateType state;
    auto root = compiled("IF a > 1 THEN x = 1; ELSEIF a > 0 THEN x = 2; ELSE x = 3; ENDIF;", state);
    ASSERT_EQ(state, localReturnStateOk);
    ASSERT_EQ(typesOf(*root),
              (std::vector<localCompiledOperatorType>{localCompiledOperatorTypeIF, localCompiledOperatorTypeRENURN}));
    const localOperatorCompiled& conditional = root->children[0];
    // One child for each branch, and the child's expression is its condition. ELSE is the child
    // with an empty expression, so the number of children is the number of branches.
    ASSERT_EQ(conditional.children.size(), 3u);
    // The condition is the source text after the keyword with its space and case kept. Its
    // position, 2, is the offset just behind "IF".
    EXPECT_EQ(conditional.children[0].expression, u" a > 1");
    EXPECT_EQ(conditional.children[0].position, 2u);
    EXPECT_EQ(conditional.children[1].expression, u" a > 0");
    EXPECT_EQ(conditional.children[2].expression, u"");
    // The RETURN closing the program is added by the compiler: the source has none.
    EXPECT_EQ(root->children[1].expression, u"(1)");

    // The two leading spaces show that positions are offsets in the whole text: the FOR stands at
    // 2, and both the first assignment and the increment take that position.
    root = compiled("  FOR i = 1 TO n + 1 DO ? i; ENDDO;", state);
    ASSERT_EQ(state, localReturnStateOk);
    ASSERT_EQ(typesOf(*root), (std::vector<localCompiledOperatorType>{localCompiledOperatorTypeASSIGNMENT,
                                                                      localCompiledOperatorTypeWHILE,
                                                                      localCompiledOperatorTypeRENURN}));
    EXPECT_EQ(root->children[0].name, u"I");
    EXPECT_EQ(root->children[0].position, 2u);
    const localOperatorCompiled& loop = root->children[1];
    // The bound is put in parentheses as text, so "n + 1" stays one operand of the comparison, and
    // it is computed anew on each test of the condition.
    EXPECT_EQ(loop.expression, u"I<=( n + 1)");
    // The body is a block of its own with the increment as its sibling. That is why a BREAK in the
    // body leaves the loop without the increment being run.
    ASSERT_EQ(typesOf(loop), (std::vector<localCompiledOperatorType>{localCompiledOperatorTypeBLOCK,
                                                                     localCompiledOperatorTypeASSIGNMENT}));
    EXPECT_EQ(loop.children[1].expression, u"I+1");
    EXPECT_EQ(loop.children[1].position, 2u);

    // Statements after a RETURN are still compiled, so the tree holds them although they cannot be
    // reached when it runs.
    root = compiled("WHILE TRUE DO BREAK; ENDDO; RETURN 5; a.b(2); VAR v = 1; DIR ;", state);
    ASSERT_EQ(state, localReturnStateOk);
    ASSERT_EQ(typesOf(*root), (std::vector<localCompiledOperatorType>{
                                  localCompiledOperatorTypeWHILE, localCompiledOperatorTypeRENURN,
                                  localCompiledOperatorTypeASSIGNMENT, localCompiledOperatorTypeASSIGNMENT,
                                  localCompiledOperatorTypeSTATEMENT, localCompiledOperatorTypeRENURN}));
    EXPECT_EQ(root->children[0].expression, u"( TRUE)");
    EXPECT_EQ(typesOf(root->children[0].children[0]),
              (std::vector<localCompiledOperatorType>{localCompiledOperatorTypeBREAK}));
    EXPECT_EQ(root->children[1].expression, u"( 5)");
    // A bare call is an assignment with an empty name: the expression is computed and no variable
    // is named to take it.
    EXPECT_EQ(root->children[2].name, u"");
    EXPECT_EQ(root->children[2].expression, u"a.b(2)");
    // VAR gives an ordinary assignment node too, told apart only by this flag. Its name is stored
    // in upper case, while expressions keep the case of the source.
    EXPECT_TRUE(root->children[3].declaration);
    EXPECT_EQ(root->children[3].name, u"V");
    // Kept as written up to the semicolon, trailing space included.
    EXPECT_EQ(root->children[4].expression, u"DIR ");

    root = compiled("FUNCTION f(a, b) RETURN a + b; ENDFUNCTION;", state);
    ASSERT_EQ(state, localReturnStateOk);
    ASSERT_EQ(root->functions.size(), 1u);
    EXPECT_EQ(root->functions[0].name, u"F");
    const localOperatorCompiled* body = root->functions[0].body;
    EXPECT_EQ(body->name, u"F");
    ASSERT_EQ(body->arguments.size(), 2u);
    EXPECT_EQ(body->arguments[1].name, u"B");
    // One RETURN is the written one and the other is added by the compiler. A function without a
    // RETURN of its own therefore gives 1, which is why "? g();" in the table prints 1.
    EXPECT_EQ(typesOf(*body), (std::vector<localCompiledOperatorType>{localCompiledOperatorTypeRENURN,
                                                                      localCompiledOperatorTypeRENURN}));
    // A function's added RETURN holds "(1.0)", whereas the one added to a program holds "(1)".
    EXPECT_EQ(body->children[1].expression, u"(1.0)");
    EXPECT_EQ(typesOf(*root), (std::vector<localCompiledOperatorType>{localCompiledOperatorTypeRENURN}));
}

TEST(Compiler, HookReachesEveryNode)
{
    localReturnStateType state;
    // The call f() stands before the definition, and the empty FOR body still counts as a node in
    // each round.
    auto root = compiled("x = 1; IF TRUE THEN y = 2; ENDIF; FOR i = 1 TO 2 DO ENDDO; f(); "
                         "FUNCTION f() RETURN 0; ENDFUNCTION;",
                         state, countingHook);
    ASSERT_EQ(state, localReturnStateOk);
    auto context = contextNew();
    hookCalls = 0;
    hookPositions.clear();
    std::vector<localValueDescription*> arguments;
    localValueDescription* result = nullptr;
    coutCapture quiet;
    // The run starts through the root's own function pointer, so the hook sees the root first;
    // calling execute directly would leave the root out of the count.
    EXPECT_TRUE(root->executeFunction(state, context.get(), root.get(), &arguments, result));
    EXPECT_EQ(state, localReturnStateReturn);
    ASSERT_NE(result, nullptr);
    // The caller holds one link to the value the run hands back and has to give it up.
    result->linkCounterDec();
    // root, x=1, IF, its branch, y=2, I=1, the loop, twice (body, I=I+1), f(), f's body,
    // its RETURN 0, the final RETURN
    EXPECT_EQ(hookCalls, 15u);
    EXPECT_EQ(hookPositions.front(), 0u);
    EXPECT_EQ(hookPositions[1], 0u); // x = 1 starts the text
    // "x = 1; " takes offsets 0 to 6, so the IF starts at 7 and its branch, right behind the two
    // letters, at 9.
    EXPECT_EQ(hookPositions[2], 7u); // IF
    EXPECT_EQ(hookPositions[3], 9u); // the branch: right after IF
}

TEST(Compiler, NullNodeIsRefused)
{
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    localOperatorCompiled* none = nullptr;
    coutCapture capture;
    // The refusal comes as false, a state and a message, so a caller without a node gets an error
    // rather than a crash.
    EXPECT_FALSE(localInterpretatorUTF8::textCompile(state, u"x = 1;", position, none));
    EXPECT_EQ(state, localReturnStateCodeError);
    EXPECT_NE(capture.str().find("Для компиляции необходимо передавать"), std::string::npos);
}

TEST(Executor, DepthLimitsFailInsteadOfOverflowing)
{
    auto context = contextNew();
    // The function calls itself with no condition to stop, so only a limit of the engine can end
    // the run. The check looks just for the common beginning of the message and does not fix which
    // limit is reached first.
    runOutcome recursion = programRun("FUNCTION r(n) RETURN r(n + 1); ENDFUNCTION; x = r(1);", context.get());
    EXPECT_FALSE(recursion.ok);
    EXPECT_EQ(recursion.state, localReturnStateCodeError);
    EXPECT_NE(recursion.output.find("Превышен"), std::string::npos) << "a line names the limit reached";

    std::string nested;
    // 150 nested conditionals go beyond the 100 named in the expected message. The closing ENDIFs
    // match them, so the text is well formed and the depth alone makes it fail.
    for (int i = 0; i < 150; ++i) nested += "IF TRUE THEN ";
    nested += "? 1;";
    for (int i = 0; i < 150; ++i) nested += " ENDIF;";
    runOutcome blocks = programRun(nested, context.get());
    EXPECT_FALSE(blocks.ok);
    EXPECT_EQ(blocks.state, localReturnStateCodeError);
    EXPECT_TRUE(blocks.output.find("Превышен предел вложенности блоков программы: 100") != std::string::npos);

    // Runs in the context of the two failures above, so it also shows that the depth they reached
    // is not still counted. The 40 nested calls each add 1 to the final 0.
    runOutcome fine = programRun("FUNCTION d(n) IF n = 0 THEN RETURN 0; ENDIF; RETURN 1 + d(n - 1); "
                                 "ENDFUNCTION; ? d(40);",
                                 context.get());
    EXPECT_TRUE(fine.ok);
    EXPECT_EQ(fine.output, "40\n");
}


// Recursion through a function whose body nests calls in an expression stops at a limit with
// 16 and its line, also on a thread whose stack is short: the calls go on on stack segments,
// so the budget of the short stack does not stop them first.
TEST(Executor, StackBudgetStopsNestingBeforeTheStackEnds)
{
    // Names ignore case, so R and r are the same function. The argument n + 0 hands on an
    // unchanged value and nothing ends the recursion, so each round nests further calls inside an
    // unfinished expression.
    const std::string program = "FUNCTION r(n) RETU(N( (R(r(n + 0))))); ENDFUNCTION; x = r(1);";
    auto context = contextNew();
    runOutcome plain = programRun(program, context.get());
    EXPECT_FALSE(plain.ok);
    EXPECT_EQ(plain.state, localReturnStateCodeError);
    // On the ordinary stack the message may name any limit; on the short stack below it has to be
    // the one on call depth.
    EXPECT_NE(plain.output.find("Превыш"), std::string::npos) << "a line names the limit reached";

    runOutcome small{};
    // 128 << 10 is 131072 bytes of stack. The lambda writes small by reference, so the outcome can
    // be read here only because the run is over when the helper returns.
    smallStackRun(std::size_t(128) << 10, [&] { small = programRun(program, context.get()); });
    EXPECT_FALSE(small.ok);
    EXPECT_EQ(small.state, localReturnStateCodeError);
    EXPECT_NE(small.output.find("Превышен предел глубины вызова функций"), std::string::npos)
        << small.output.substr(0, 3000);
    EXPECT_EQ(small.output.find("Превышен предел использования стека"), std::string::npos);
}

// Recursion through a lowered body (a loop and a conditional around the call) on a short stack
// reaches the call limit with 16 and its line (the calls go on on stack segments), with the
// shortcuts on and off.
TEST(Executor, StackBudgetStopsRecursionThroughLoopsEitherWay)
{
    // VAR gives each call its own i, since a plain assignment would change the caller's. n starts
    // at 1 and grows with each call, so n > 0 holds throughout and the recursion has no end of its
    // own.
    const std::string program = "FUNCTION r(n) VAR i = 0; WHILE i < 1 DO i = i + 1; IF n > 0 THEN x = r(n + 1);"
                                " ENDIF; ENDDO; RETURN 1; ENDFUNCTION; x = r(1);";
    // The switch is static and outlives the test, so its value is saved here and put back at the
    // end. The loop uses only EXPECT checks, because an ASSERT would leave the function before the
    // restore.
    const bool fastBefore = localExpression::fastPathsOn();
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast" : "general");
        localExpression::fastPathsSet(fast);
        auto context = contextNew();
        runOutcome small{};
        smallStackRun(std::size_t(128) << 10, [&] { small = programRun(program, context.get()); });
        EXPECT_FALSE(small.ok);
        EXPECT_EQ(small.state, localReturnStateCodeError);
        EXPECT_NE(small.output.find("Превышен предел глубины вызова функций"), std::string::npos)
            << small.output.substr(0, 600);
        EXPECT_EQ(small.output.find("Превышен предел использования стека"), std::string::npos);
    }
    localExpression::fastPathsSet(fastBefore);
}

// An expression nested deeper than a short stack holds is read and computed on stack segments,
// in a function's body and in the program itself, and gives the same value again afterwards
// (what is done with the form once read runs on the thread's own stack, beside the read).
TEST(Executor, ExpressionReadOnAShortStackIsNotKept)
{
    auto context = contextNew();
    // 600 pairs of parentheses around a 1: deep to read, but with a value that is easy to check.
    const std::string nested = std::string(600, '(') + "1" + std::string(600, ')');
    // The definition is compiled on the ordinary stack, so the run on the short stack starts from
    // a finished body and exercises only the call.
    ASSERT_TRUE(programRun("FUNCTION nested() RETURN " + nested + "; ENDFUNCTION;", context.get()).ok);
    runOutcome small{};
    // Sets x to 1 in the shared context, and the cases further down rely on it.
    smallStackRun(std::size_t(128) << 10, [&] { small = programRun("x = nested();", context.get()); });
    EXPECT_TRUE(small.ok) << small.output.substr(0, 200);
    const runOutcome again = programRun("? nested();", context.get());
    EXPECT_EQ(again.output, "1\n") << again.output.substr(0, 200);

    const std::string deepest = std::string(990, '(') + "2 + x" + std::string(990, ')');
    // With x at 1 the nested part gives 2 + 1 = 3. The first case assigns it and prints 3; the
    // second multiplies it after the last closing parenthesis and prints 6.
    const std::pair<std::string, std::string> cases[] = {{"y = " + deepest + "; ? y;", "3\n"},
                                                         {"? " + deepest + " * 2;", "6\n"}};
    for (const auto& c : cases) {
        smallStackRun(std::size_t(128) << 10, [&] { small = programRun(c.first, context.get()); });
        EXPECT_TRUE(small.ok) << small.output.substr(0, 200);
        EXPECT_EQ(small.output, c.second) << small.output.substr(0, 200);
    }
}

// Structures a script builds deeper than the native stack could unwind are dropped whole,
// by an assignment and by CLEAR MEMORY alike.
TEST(Executor, DeepListsAreDroppedByAssignmentAndClearMemory)
{
    // Each round puts the list built so far into a new one, which makes a chain of 20000 lists,
    // each holding the one before. After the loop both L and M lead to the chain, so both have to
    // be overwritten before it can go.
    const std::string build = "L = CREATEOBJECT('VALUELIST'); i = 0; WHILE i < 20000 DO "
                              "M = CREATEOBJECT('VALUELIST'); M.VALUEADD(L); L = M; i = i + 1; ENDDO;";
    // Taken before the first run, so lists that other tests may still hold do not disturb the
    // comparison; what counts is that the number returns to where it was.
    const std::uint64_t lists = localValueList::counterStaticTotal;
    auto context = contextNew();
    EXPECT_TRUE(programRun(build + " L = 0; M = 0;", context.get()).ok);
    EXPECT_EQ(localValueList::counterStaticTotal, lists);
    EXPECT_TRUE(programRun(build + " CLEAR MEMORY ;", context.get()).ok);
    EXPECT_EQ(localValueList::counterStaticTotal, lists);
}

// A statement that runs out of memory fails with 16 and a line saying so; what was printed
// stays, the variables stay usable, and the next run goes on.
TEST(Executor, OutOfMemoryFailsTheStatement)
{
    auto context = contextNew();
    runOutcome grown;
    {
        // 1 << 24 is 16777216 bytes. The block ends the limit before the checks and the last run,
        // which then have normal memory.
        allocationLimit::scope limit(std::size_t(1) << 24);
        grown = programRun("? 'before'; s = 'x'; WHILE TRUE DO s = s + s; ENDDO; ? 'never';", context.get());
    }
    EXPECT_FALSE(grown.ok);
    EXPECT_EQ(grown.state, localReturnStateCodeError);
    // rfind with start 0 can only match at the very beginning, so this is a prefix test: "before"
    // and the memory line must come first, and what follows is not compared.
    EXPECT_EQ(grown.output.rfind("before\nНедостаточно памяти для выполнения оператора" + trace("execute") + "\n", 0),
              0u)
        << grown.output;
    EXPECT_EQ(grown.output.find("never"), std::string::npos);
    // s doubles from one character, and a failed s + s is never assigned, so s keeps its last full
    // value. 4194304 is 2^22 characters, 8 MiB at two bytes each; the next doubling needs 16 MiB
    // plus the terminator and does not fit.
    EXPECT_EQ(programRun("? STRINGLEN(s) >= 4194304; s = 0;", context.get()).output, "ИСТИНА\n");
}

namespace {

// While it lives, what is allocated is not reported as leaked: a statement that runs out of
// memory may not give back the pool values it held (see the README), which the sweep below
// would otherwise report at every step.
class leaksIgnored {
public:
#ifdef PROGRAMS_TEST_LSAN
    // Disabling and enabling must come in pairs, which the object's lifetime ensures even when the
    // guarded block is left by an exception.
    leaksIgnored() { __lsan_disable(); }
    ~leaksIgnored() { __lsan_enable(); }
#else
    leaksIgnored() = default;
#endif
    // A copy would enable the reports a second time when destroyed, breaking the pairing.
    leaksIgnored(const leaksIgnored&) = delete;
    leaksIgnored& operator=(const leaksIgnored&) = delete;
};

} // namespace

// Programs run out of memory at each of their allocations in turn: each run ends, ok or failed,
// without a crash; the context takes the next program, and the same program then runs whole.
TEST(Executor, RunningOutOfMemoryAtAnyAllocationLeavesTheContextUsable)
{
    textTest::tempFolder folder;
    const std::string file = "f = '" + folder.path + "/notes.txt'; ";
    // The file is deleted first because a run cut short may have left it behind. The appends would
    // then add to the old text, and the output would differ from that of the whole run.
    const std::string files = file + "x = FILEDELETE(f); x = STRINGAPPENDTOFILE('один', f);"
                                     " x = STRINGAPPENDTOFILE('two', f); ? STRINGFROMFILE(f); ? FILEEXIST(f);"
                                     " ? FILEDELETE(f); ? FILEEXIST(f);";
    // Each text uses other parts of the engine: functions and lists, tables, JSON, loops, string
    // functions, files. The one ending in 1 / 0 fails even with enough memory, so its output is
    // compared only in the full rerun in a fresh context.
    const std::string programs[] = {
        "FUNCTION f(n) VAR t = 'x' + STRING(n); RETURN t + t; ENDFUNCTION; l = CREATEOBJECT('VALUELIST');"
        " FOR i = 1 TO 6 DO l.VALUEADD(f(i), 'k' + STRING(i)); ENDDO; s = '';"
        " FOR i = 1 TO l.SIZE() DO s = s + l.VALUEGET(i) + ','; ENDDO; ? STRINGLEN(s);"
        " ? l.VALUEGETBYPRESENTATION('k2');",
        "t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b');"
        " FOR i = 1 TO 4 DO r = t.ROWADD(); t.VALUESET(r, 1, i); t.VALUESET(r, 2, 'v' + STRING(i)); ENDDO;"
        " n = 0; FOR i = 1 TO t.ROWSCOUNT() DO IF t.VALUEGET(i, 2) = 'v3' THEN n = n + t.VALUEGET(i, 1); ENDIF; ENDDO;"
        " ? n;",
        "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1, 'a'); l.VALUEADD('two', 'b'); j = VALUETOJSON(l);"
        " m = VALUEFROMJSON(j); ? m.SIZE(); p = PARSEJSON('{\"x\": [1, 2, {\"y\": \"z\"}]}'); ? VALUETOJSON(p);",
        "i = 0; x = 0; WHILE i < 20 DO i = i + 1; x = x + i * 2 % 7; IF x > 30 THEN BREAK; ENDIF; ENDDO; ? x;"
        " s = 'a'; s = s + s + 'b' + STRING(x); ? s; q = 1 / 0;",
        "a = STRINGTOUPPER('abc') + STRINGPARTREPLACE('x', 'y', 'axbxc'); ? FIND('B', a); ? STRINGTRIMALL(' q ') + '|';"
        " ? MAX(1, 5) + MIN(2, 3); ? IIF(1 > 0, 'y', 'n'); ? VALUETYPEASSTRING(a); ? NUMBER('42') + 1;"
        " l = CREATEOBJECT('VALUELIST'); l.VALUEADD(3); l.VALUEINSERT(1, 'first'); l.VALUESETPRESENTATION(2, 'p');"
        " l.VALUEREMOVE(1); ? l.VALUEGETBYPRESENTATION('p'); l.CLEAR(); ? l.SIZE(); t = CREATEOBJECT('VALUETABLE');"
        " t.COLUMNADD('k'); r = t.ROWADD(); t.VALUESET(r, 1, 'b'); r = t.ROWADD(); t.VALUESET(r, 1, 'a'); t.SORT('k');"
        " ? t.VALUEGET(1, 1); ? t.COLUMNNAMEGET(1); ? t.ROWSCOUNT();",
        files,
    };
    // The run with allocation number failing failing (0: none); escaped: bad_alloc left the engine;
    // allocations: how many the run made; lost: a line the capture had no room for (the test's own
    // stream, not the engine's) was dropped.
    std::size_t allocations = 0;
    // An output stream catches an exception thrown while it writes and sets its bad bit, so a
    // failed allocation in the capture shows up as missing text and not as an error of the engine.
    bool lost = false;
    const auto run = [&allocations, &lost](const std::u16string& text, localContextUTF8* context,
                                           std::size_t failing, bool& escaped) {
        coutCapture capture;
        localReturnStateType state = localReturnStateOk;
        bool ok = false;
        escaped = false;
        {
            [[maybe_unused]] const leaksIgnored ignored;
            // Covers only the engine's run: the text was converted and the capture set up before
            // it.
            allocationLimit::failureScope failure(failing);
            try {
                ok = localInterpretatorUTF8::textExec(state, text, context);
            } catch (const std::bad_alloc&) {
                // Caught so that one escaped exception is reported for its step and the sweep can
                // go on.
                escaped = true;
            }
            // Read while the scope is still open, before the result is copied out of the capture,
            // which allocates as well.
            allocations = allocationLimit::counted();
        }
        lost = !std::cout.good();
        // Without this the stream would stay in its failed state, and the next run would print
        // nothing.
        std::cout.clear();
        return std::make_pair(ok, capture.str());
    };
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::u16string text = w(program);
        bool escaped = false;
        std::string whole;
        {
            auto context = contextNew();
            // The run without a failure supplies both the reference output and the number of
            // allocations to sweep over. Its context is gone before the sweep starts.
            whole = run(text, context.get(), 0, escaped).second;
        }
        // Copied because each later call of run overwrites allocations, and the loop bound must
        // not move.
        const std::size_t total = allocations;
        // With a count of 0 the loop below would do nothing and the test would pass without having
        // checked anything.
        ASSERT_GT(total, 0u);
        // Numbers start at 1, since 0 means that no allocation fails. Each step costs two runs of
        // the program, one cut short and one whole, so the time grows steeply with the length of
        // the texts above.
        for (std::size_t failing = 1; failing <= total; ++failing) {
            SCOPED_TRACE(failing);
            auto context = contextNew();
            const auto [ok, output] = run(text, context.get(), failing, escaped);
            EXPECT_FALSE(escaped);
            // A run can succeed although an allocation failed, and it must then print exactly the
            // reference text, unless the capture itself lost a line. The output of a failed run is
            // not compared.
            if (ok && !lost) {
                EXPECT_EQ(output, whole);
            }
            // Runs in the context that just met the failure. Setting the variables to 0 also lets
            // go of lists and tables the broken run left in them.
            const runOutcome after = programRun("? 'after'; l = 0; t = 0; m = 0; p = 0;", context.get());
            EXPECT_TRUE(after.ok);
            EXPECT_EQ(after.output, "after\n");
            auto fresh = contextNew(); // nothing of the failure stays behind on the thread
            EXPECT_EQ(run(text, fresh.get(), 0, escaped).second, whole);
        }
    }
}

TEST(Executor, FunctionBodiesOfAFailedCompileAreDropped)
{
    // Other tests may have left bodies loaded, so the checks compare with this number and not with
    // zero.
    size_t before = localOperatorCompiled::functionBodyCount();
    auto context = contextNew();
    // f is complete when the error comes in the next statement, so its body already exists and has
    // to be given back by the failed compile.
    programRun("FUNCTION f() RETURN 1; ENDFUNCTION; x = ;", context.get());
    EXPECT_EQ(localOperatorCompiled::functionBodyCount(), before);
    programRun("FUNCTION f() RETURN 1; ENDFUNCTION;", context.get());
    // The context is still alive here, and the function loaded into it can still be called.
    EXPECT_EQ(localOperatorCompiled::functionBodyCount(), before + 1) << "a loaded body lives on";
}

TEST(Executor, TreeDump)
{
    localReturnStateType state;
    auto root = compiled("x = 1; WHILE x < 3 DO x = x + 1; ENDDO;", state);
    ASSERT_EQ(state, localReturnStateOk);
    std::string text;
    {
        coutCapture capture;
        root->COUT(0);
        // Masking replaces the source line numbers with N, the form trace builds; without it the
        // expected text would change with each edit of the engine's source.
        text = masked(capture.str());
    }
    std::string t = trace("COUT") + "\n";
    // The numbers in brackets are offsets in the program text: WHILE starts at 7 and the inner
    // assignment at 22. The closing RETURN, which has no place in the source, shows 0.
    EXPECT_EQ(text, "[0]  // start localCompiledOperatorTypeBLOCK with indent=0" + t + "[0]  X=1; " + t +
                        "[7]  while ( x < 3) do" + t +
                        "[0]  ..... // start localCompiledOperatorTypeBLOCK with indent=1" + t +
                        "[22]  ..... X=x + 1; " + t + "..... // finish localCompiledOperatorTypeBLOCK with indent=1" +
                        t + "enddo; " + t + "[0]  localCompiledOperatorTypeRENURN " + t +
                        "// finish localCompiledOperatorTypeBLOCK with indent=0" + t);
}

TEST(Executor, OlderInterpreterWithoutCompileStep)
{
    auto context = contextNew();
    localReturnStateType state = localReturnStateOk;
    std::string output;
    {
        coutCapture capture;
        // This interpreter takes a ВОЗВРАТ without a value, which the compiler rejects. It stops
        // there, so a is 2 + 3 = 5, b is 5 * 2 = 10 and c is never made.
        EXPECT_TRUE(localInterpretatorUTF8::textExecVerBefor200331(state, u"a=2+3;\n// note\nb=a*2;ВОЗВРАТ;c=1;",
                                                                   context.get()));
        output = capture.str();
    }
    EXPECT_EQ(state, localReturnStateOk);
    EXPECT_EQ(context->varGetPointerOrNULL(u"A")->value->num, 5);
    EXPECT_EQ(context->varGetPointerOrNULL(u"B")->value->num, 10);
    EXPECT_EQ(context->varGetPointerOrNULL(u"C"), nullptr) << "ВОЗВРАТ ends the run";
    // "a=2+3;" and its newline fill offsets 0 to 6, so the comment starts at 7.
    EXPECT_NE(output.find("Комментарий до конца строки поз 7"), std::string::npos);
    EXPECT_NE(output.find("Встретилась команда  ВОЗВРАТ!"), std::string::npos);

    coutCapture quiet;
    // "x=1;" takes offsets 0 to 3, so the statement that begins with a digit is reported at 4. The
    // failure shows in the return value and the message, so a caller that reads just the state
    // would miss it.
    EXPECT_FALSE(localInterpretatorUTF8::textExecVerBefor200331(state, u"x=1;2=x;", context.get()));
    EXPECT_NE(quiet.str().find("команда не может начинаться с цифры! Позиция: 4"), std::string::npos);
    EXPECT_EQ(state, localReturnStateOk) << "the state is never set";
}
