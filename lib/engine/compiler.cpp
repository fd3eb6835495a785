// Compiler: turns Lumra program text into a tree of localOperatorCompiled nodes.
// Expressions are only checked (no context) and kept as text; other statements are
// handed to the one-statement interpreter in check mode and become shell-statement nodes.
#include <memory>

#include "base/localStackBudget.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localKeywords.h"
#include "engine/localOperatorCompiled.h"
#include "values/localValueDescription.h"

namespace {

// The block terminators and the state a nested compilation reports for each.
const localReturnStateType terminatorElse = static_cast<localReturnStateType>(0);
// ELSE and ELSEIF have no named state, so casts give them 0 and 1. A state enumerator with the
// value 0 or 1 would be taken for one of them.
const localReturnStateType terminatorElseIf = static_cast<localReturnStateType>(1);
const localReturnStateType terminatorEndDo = localReturnStateEndDoUnexpected;
const localReturnStateType terminatorEndFunction = localReturnStateEndFunctionUnexpected;
const localReturnStateType terminatorEndIf = localReturnStateEndIfUnexpected;

// Works by order: the terminators must stay the lowest state values, with terminatorEndIf the
// highest of them. localReturnStateOk (54) lies above, so a nested block that ran into the end of
// the text is not mistaken for a closed one.
bool isTerminator(localReturnStateType state) { return state <= terminatorEndIf; }

// The outcome of one statement.
enum class statementOutcome { failed, compiled, terminator };

// One pass over one block. It holds references to the caller's state, text and position, so a
// nested block moves the same cursor as the block around it, and the object must not outlive the
// textCompile call that builds it.
class compilation {
public:
    compilation(localReturnStateType& state, const std::u16string& text, unsigned int& position)
        : state(state), text(text), position(position)
    {
    }

    bool block(localOperatorCompiled* node);

private:
    localReturnStateType& state;
    const std::u16string& text;
    unsigned int& position;

    // The statement methods share one contract: `compiled` leaves the position behind the
    // statement with its ";" still unread, `failed` leaves the error in state, and `terminator`
    // leaves the closing word in state. New nodes are appended to `node`, the enclosing block.
    statementOutcome statement(localOperatorCompiled* node);
    statementOutcome print(localOperatorCompiled* node, unsigned int start);
    statementOutcome conditional(localOperatorCompiled* node, unsigned int start);
    statementOutcome whileLoop(localOperatorCompiled* node, unsigned int start);
    statementOutcome forLoop(localOperatorCompiled* node, unsigned int start);
    statementOutcome function(localOperatorCompiled* node);
    statementOutcome returnValue(localOperatorCompiled* node, unsigned int start);
    statementOutcome plain(localOperatorCompiled* node, unsigned int start, const std::u16string& word);

    bool nested(localOperatorCompiled* body);
    statementOutcome loopBody(localOperatorCompiled& body);
    bool expressionCheck(std::u16string& checked);
    bool expressionCheckReported(std::u16string& checked);
    std::u16string wordUpper();
    void skip() { localInterpretatorUTF8::scanStringSkipVoidChars(text, position); }
    // Gives NUL at the end of the text, so one-character tests need no bounds check. A loop that
    // waits for a certain character must still test the size itself, because NUL never matches it.
    char16_t current() const { return position < text.size() ? text[position] : u'\0'; }
    statementOutcome fail(localReturnStateType failure)
    {
        state = failure;
        return statementOutcome::failed;
    }
    // Prints the text of the current state, so call it only after the failed check has set that
    // state.
    void lineErrorWrite(unsigned int at);
};

// Shared by all compilations. Only textCompile changes it, through an object whose destructor
// lowers it again on every way out.
unsigned int compileDepth = 0; // nested blocks being compiled

localOperatorCompiled nodeMake(localOperatorCompiled* block, localCompiledOperatorType type, unsigned int at)
{
    // The hook is copied from the enclosing block, which is how the one the caller put into the
    // root node reaches the nodes of the whole tree.
    localOperatorCompiled node(block->executeFunction);
    node.type = type;
    node.position = at;
    return node;
}

// Checks one expression at the position without a context; `checked` receives its text.
bool compilation::expressionCheck(std::u16string& checked)
{
    unsigned int start = position;
    localValueDescription* value = nullptr;
    // The null context and the final true ask for a check only. The scan moves the position, and
    // the distance moved is what defines the expression's text.
    bool ok = localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, text, position, value, nullptr, true);
    // Released before `ok` is looked at, so a value handed back by a failed scan is released too.
    if (value) value->linkCounterDec();
    // Cut from the source unchanged, with any blanks the scan passed over. On failure `checked`
    // keeps its old content.
    if (ok) checked = text.substr(start, position - start);
    return ok;
}

// The same, writing the compiler's error line on failure.
bool compilation::expressionCheckReported(std::u16string& checked)
{
    if (expressionCheck(checked)) return true;
    interpretatorLineWrite(u"ERROR!!!", "textCompile", __LINE__);
    return false;
}

std::u16string compilation::wordUpper()
{
    // Upper case makes keywords match however they were typed, and it is also the form in which
    // variable, parameterless and other function names from here enter the tree.
    return localString::wstringToUpper(localString::scanStringGetWordToken(text, position));
}

// The trimmed line holding the position, then the state's text, each with the trace suffix.
void compilation::lineErrorWrite(unsigned int at)
{
    // The call is made for lineStart, which then selects the line to print.
    unsigned int lineStart = 0;
    localString::getLineNumberByPos(text, at, lineStart);
    std::u16string line = localString::trimL(localString::trimR(localString::getLineFromPos(text, lineStart)));
    interpretatorLineWrite(line + u" ", "textCompile", __LINE__);
    interpretatorLineWrite(localString::returnStateAsString(state) + u" ", "textCompile", __LINE__);
}

// Compiles a nested block (a branch, loop or function body) into `body`.
bool compilation::nested(localOperatorCompiled* body)
{
    // The state may still hold the terminator of the previous branch. If ELSE's 0 stayed here and
    // the text then ended, block() would return false with that 0, and the IF could not report its
    // missing ENDIF.
    state = localReturnStateOk;
    // Goes through textCompile and not straight to block(), so the depth and stack limits are
    // tested at each level.
    return localInterpretatorUTF8::textCompile(state, text, position, body);
}

// block := { statement ";" } [ terminator ]
bool compilation::block(localOperatorCompiled* node)
{
    node->type = localCompiledOperatorTypeBLOCK;
    node->children.clear();
    while (position < text.size()) {
        skip();
        // Blanks after the last ";" end the block here; without this test statement() would be
        // called with nothing left to read.
        if (position >= text.size()) break;
        statementOutcome outcome = statement(node);
        if (outcome == statementOutcome::failed) return false;
        // Returns before the ";" test because a terminator needs none in its own block. In "IF a
        // THEN ? 1; ENDIF;" the inner block stops at ENDIF, and the last ";" is read by the outer
        // block as the end of the whole IF.
        if (outcome == statementOutcome::terminator) return true;
        unsigned int after = position;
        skip();
        if (current() != u';') {
            // Points the error at the end of the statement that lacks the ";", not at whatever
            // follows the blanks. For "? 1", a line end and "X=2;", a scan that stops at 3 gives
            // position 2, the digit 1 on the first line.
            position = after > 0 ? after - 1 : 0;
            state = localReturnStateExpectSemicolon;
            return false;
        }
        ++position;
    }
    // Reached only at the end of the text. textCompile does not set the state itself, so an
    // outside caller has to pass it in as localReturnStateOk or even an empty text fails here.
    if (state != localReturnStateOk) return false;
    // A program that runs off its end returns 1. A nested block gets this node too, but its caller
    // then finds no terminator in the state and fails.
    localOperatorCompiled last = nodeMake(node, localCompiledOperatorTypeRENURN, 0);
    last.expression = u"(1)";
    node->children.push_back(std::move(last));
    return true;
}

// statement := "?" expression | keyword statement | plain statement
statementOutcome compilation::statement(localOperatorCompiled* node)
{
    unsigned int start = position;
    if (current() == u'?') return print(node, start);
    std::u16string word = wordUpper();
    switch (localKeywordOf(word)) {
    case localKeyword::print: return statementOutcome::compiled;
    case localKeyword::breakLoop:
        node->children.push_back(nodeMake(node, localCompiledOperatorTypeBREAK, start));
        return statementOutcome::compiled;
    // The closing word is already consumed, so the construct that opened the block goes on reading
    // right behind it and learns from the state which word it was.
    case localKeyword::elseBranch: state = terminatorElse; return statementOutcome::terminator;
    case localKeyword::elseIf: state = terminatorElseIf; return statementOutcome::terminator;
    case localKeyword::endDo: state = terminatorEndDo; return statementOutcome::terminator;
    case localKeyword::endFunction: {
        // Puts a return of 1.0 at the end of the function body, for calls that reach ENDFUNCTION
        // without meeting a RETURN.
        localOperatorCompiled last = nodeMake(node, localCompiledOperatorTypeRENURN, 0);
        last.expression = u"(1.0)";
        node->children.push_back(std::move(last));
        state = terminatorEndFunction;
        return statementOutcome::terminator;
    }
    case localKeyword::endIf: state = terminatorEndIf; return statementOutcome::terminator;
    case localKeyword::ifStatement: return conditional(node, start);
    case localKeyword::forLoop: return forLoop(node, start);
    case localKeyword::function: return function(node);
    case localKeyword::whileLoop: return whileLoop(node, start);
    case localKeyword::returnValue: return returnValue(node, start);
    case localKeyword::none:
    case localKeyword::thenWord:
    case localKeyword::doWord:
    // THEN and TO mean something only after an expression. At the start of a statement they go to
    // plain() like an ordinary word.
    case localKeyword::toWord: break; // DO starts the shell command
    }
    return plain(node, start, word);
}

// print := "?" expression
statementOutcome compilation::print(localOperatorCompiled* node, unsigned int start)
{
    ++position;
    skip();
    unsigned int expressionStart = position;
    std::u16string checked;
    if (!expressionCheckReported(checked)) {
        // Moves the error position back to where the expression begins instead of where the scan
        // gave up.
        position = expressionStart;
        return statementOutcome::failed;
    }
    localOperatorCompiled print = nodeMake(node, localCompiledOperatorTypePRINT, start);
    print.expression = checked;
    node->children.push_back(std::move(print));
    return statementOutcome::compiled;
}

// conditional := IF expression THEN block { ELSEIF expression THEN block } [ ELSE block ] ENDIF
statementOutcome compilation::conditional(localOperatorCompiled* node, unsigned int start)
{
    // Built aside and attached only after ENDIF, so a failed IF leaves no half-made node in the
    // block.
    localOperatorCompiled conditional = nodeMake(node, localCompiledOperatorTypeIF, start);
    bool elseBranch = false;
    // Each pass reads one branch and adds one child. "IF a=1 THEN ? 1; ELSEIF a=2 THEN ? 2; ELSE ?
    // 3; ENDIF" gives three children in source order, the first two carrying " a=1" and " a=2"
    // style conditions, the last none.
    for (;;) {
        unsigned int branchPosition = position;
        std::u16string condition;
        if (!elseBranch) {
            if (!expressionCheckReported(condition)) return statementOutcome::failed;
            std::u16string then = wordUpper();
            if (localKeywordOf(then) != localKeyword::thenWord) return fail(localReturnStateExpectThen);
        }
        localOperatorCompiled body(node->executeFunction);
        localOperatorCompiled* bodyPointer = &body;
        if (!nested(bodyPointer)) return statementOutcome::failed;
        // Fails when the branch ran to the end of the text, which leaves localReturnStateOk in the
        // state.
        if (!isTerminator(state)) return fail(localReturnStateExpectEndIf);
        // A branch's position is where its condition starts, or the place right behind ELSE. It is
        // set after nested(), together with the condition, before the body is moved away.
        body.position = branchPosition;
        if (!elseBranch) body.expression = condition;
        conditional.children.push_back(std::move(body));
        if (state == terminatorEndIf) break;
        elseBranch = state == terminatorElse;
    }
    // The terminator has done its work. Left in the state, it would make block() fail when this IF
    // is the last statement of the text.
    state = localReturnStateOk;
    node->children.push_back(std::move(conditional));
    return statementOutcome::compiled;
}

// loop body := DO block ENDDO (DO and ENDDO also as ЦИКЛ and КОНЕЦЦИКЛА)
statementOutcome compilation::loopBody(localOperatorCompiled& body)
{
    std::u16string doWord = wordUpper();
    if (localKeywordOf(doWord) != localKeyword::doWord) return fail(localReturnStateExpectDo);
    if (!nested(&body)) return statementOutcome::failed;
    // Only ENDDO closes a loop: ELSE, ENDIF, ENDFUNCTION or the end of the text all give
    // localReturnStateExpectEndDo.
    if (state != terminatorEndDo) return fail(localReturnStateExpectEndDo);
    state = localReturnStateOk;
    return statementOutcome::compiled;
}

// loop := WHILE expression DO block ENDDO
statementOutcome compilation::whileLoop(localOperatorCompiled* node, unsigned int start)
{
    std::u16string condition;
    if (!expressionCheckReported(condition)) return statementOutcome::failed;
    localOperatorCompiled body(node->executeFunction);
    if (loopBody(body) == statementOutcome::failed) return statementOutcome::failed;
    localOperatorCompiled loop = nodeMake(node, localCompiledOperatorTypeWHILE, start);
    loop.expression = u"(" + condition + u")";
    loop.children.push_back(std::move(body));
    node->children.push_back(std::move(loop));
    return statementOutcome::compiled;
}

// counted loop := FOR name "=" expression TO expression DO block ENDDO,
// rewritten as: name = first; WHILE name<=(last) DO block name = name+1 ENDDO
statementOutcome compilation::forLoop(localOperatorCompiled* node, unsigned int start)
{
    skip();
    std::u16string name = wordUpper();
    skip();
    if (current() != u'=') return fail(localReturnStateExpectEqual);
    ++position;
    std::u16string first, last;
    if (!expressionCheckReported(first)) return statementOutcome::failed;
    std::u16string to = wordUpper();
    if (localKeywordOf(to) != localKeyword::toWord) return fail(localReturnStateExpectTo);
    if (!expressionCheckReported(last)) return statementOutcome::failed;
    // The body is compiled before any loop node is made, so a failure adds nothing to the
    // enclosing block.
    localOperatorCompiled body(node->executeFunction);
    if (loopBody(body) == statementOutcome::failed) return statementOutcome::failed;

    // Traced for "FOR i=1 TO 3 DO ? i; ENDDO": the block receives the assignment I = 1 and then a
    // WHILE on I<=(3), whose children are the body and the step I = I+1.
    localOperatorCompiled initial = nodeMake(node, localCompiledOperatorTypeASSIGNMENT, start);
    initial.name = name;
    initial.expression = first;
    localOperatorCompiled step = nodeMake(node, localCompiledOperatorTypeASSIGNMENT, start);
    step.name = name;
    step.expression = name + u"+1";
    localOperatorCompiled loop = nodeMake(node, localCompiledOperatorTypeWHILE, start);
    // The brackets keep the limit together as one operand of "<=". It is stored as text inside the
    // condition and not as a value computed beforehand.
    loop.expression = name + u"<=(" + last + u")";
    loop.children.push_back(std::move(body));
    // The step must follow the body among the children. A FOR loop's WHILE thus has two children,
    // while one written as WHILE has just the body.
    loop.children.push_back(std::move(step));
    // One FOR statement adds two nodes to the block, and the starting assignment has to come
    // before the loop that tests the variable.
    node->children.push_back(std::move(initial));
    node->children.push_back(std::move(loop));
    return statementOutcome::compiled;
}

// definition := FUNCTION name "(" [ parameter { "," parameter } ] ")" block ENDFUNCTION
statementOutcome compilation::function(localOperatorCompiled* node)
{
    skip();
    std::u16string name = wordUpper();
    unsigned int afterName = position;
    skip();
    if (current() != u'(') {
        // Reports the missing "(" right behind the name, not behind the blanks that follow it.
        position = afterName;
        return fail(localReturnStateExpectOpen);
    }
    ++position;
    skip();
    std::vector<argDeclaration> parameters;
    while (current() != u')') {
        // Ends the loop for an unclosed list: at the end of the text current() is NUL and would
        // never equal ")".
        if (position >= text.size()) return fail(localReturnStateExpectOpen);
        // A comma is demanded before each parameter except the first, so "(a b)" fails at b and
        // "()" is an empty list.
        if (!parameters.empty()) {
            if (current() != u',') return fail(localReturnStateExpectOpen);
            ++position;
        }
        argDeclaration parameter;
        if (!localInterpretatorUTF8::scanStringGetArgumentDescription(state, text, position, parameter.name,
                                                                      parameter.typeName, parameter.flag)) {
            interpretatorLineWrite(u" Ошибка считывания аргумента !!! ", "textCompile", __LINE__);
            return statementOutcome::failed;
        }
        parameters.push_back(parameter);
        skip();
    }
    ++position;
    skip();
    localOperatorCompiled* body = localOperatorCompiled::functionBodyNew(node->executeFunction);
    // Name and arguments can be set before the body is compiled, because block() overwrites only
    // the type and the children.
    body->name = name;
    body->arguments = parameters;
    if (!nested(body)) return statementOutcome::failed;
    if (state != terminatorEndFunction) return fail(localReturnStateExpectEndFunction);
    state = localReturnStateOk;
    // Definitions go into `functions` of the block that contains them, not into `children`, so
    // they take no place in the order of statements. A repeated name is not looked for here.
    node->functions.push_back({name, body});
    return statementOutcome::compiled;
}

// return := RETURN expression
statementOutcome compilation::returnValue(localOperatorCompiled* node, unsigned int start)
{
    unsigned int afterKeyword = position;
    skip();
    if (current() == u';') {
        // Back to the end of the keyword, so the error is placed at RETURN and not at the ";".
        position = afterKeyword;
        interpretatorLineWrite(u"Внимание!!! Команда RETURN (ВОЗВРАТ) должна ВСЕГДА иметь возвращаемое значение!",
                               "textCompile", __LINE__);
        return fail(localReturnStateReturnWithoutValue);
    }
    // The look-ahead for ";" skipped blanks; going back makes the check start directly behind the
    // keyword.
    position = afterKeyword;
    std::u16string value;
    if (!expressionCheckReported(value)) return statementOutcome::failed;
    localOperatorCompiled ret = nodeMake(node, localCompiledOperatorTypeRENURN, start);
    ret.expression = u"(" + value + u")";
    node->children.push_back(std::move(ret));
    return statementOutcome::compiled;
}

// plain := shell statement | name chain call | [ VAR ] name "=" expression
statementOutcome compilation::plain(localOperatorCompiled* node, unsigned int start, const std::u16string& word)
{
    unsigned int afterWord = position;
    // The interpreter's check runs on a copy that starts at the word itself. It has three results:
    // false is an error, true with the copy moved is a shell command, and true with the copy
    // unmoved means the statement is a call or an assignment.
    unsigned int checked = start;
    if (!localInterpretatorUTF8::scanStringGetOperatorAndExec(state, text, checked, nullptr, true)) {
        position = checked;
        interpretatorLineWrite(u" Ошибка компиляции запрограммированной команды (оператора) !!! ", "textCompile",
                               __LINE__);
        return statementOutcome::failed;
    }
    if (checked != start) { // the interpreter took it as a shell command
        localOperatorCompiled shell = nodeMake(node, localCompiledOperatorTypeSTATEMENT, start);
        // The command's full text is kept, its first word included.
        shell.expression = text.substr(start, checked - start);
        node->children.push_back(std::move(shell));
        position = checked;
        return statementOutcome::compiled;
    }
    position = afterWord;
    if (position >= text.size()) return fail(localReturnStateSyntax);

    unsigned int probe = position;
    localInterpretatorUTF8::scanStringSkipVoidChars(text, probe);
    // A dot must touch the word, while "(" may come after blanks: "f (1)" is taken as a call, "a
    // .b" is not and fails later for want of "=".
    if (current() == u'.' || (probe < text.size() && text[probe] == u'(')) {
        // Rewinds so that the checked expression includes the name already read.
        position = start;
        std::u16string call;
        if (!expressionCheck(call)) {
            lineErrorWrite(start);
            return statementOutcome::failed;
        }
        // A call is stored as an assignment whose name is left unset; that is what tells it from a
        // real one.
        localOperatorCompiled statement = nodeMake(node, localCompiledOperatorTypeASSIGNMENT, start);
        statement.expression = call;
        node->children.push_back(std::move(statement));
        return statementOutcome::compiled;
    }

    std::u16string name = word;
    // The Russian word may be shortened to four letters or more: ПЕРЕ and ПЕРЕМЕН declare, ПЕР is
    // an ordinary name. A longer word such as ПЕРЕМЕННАЯ1 does not compare equal and is a name
    // too.
    bool declaration =
        word == u"VAR" || (word.size() >= 4 && std::u16string(u"ПЕРЕМЕННАЯ").compare(0, word.size(), word) == 0);
    if (declaration) {
        skip();
        name = wordUpper();
        if (name.empty()) return fail(localReturnStateSyntax);
    }
    skip();
    // Holds for declarations as well: "VAR x;" without a value is a syntax error.
    if (current() != u'=') return fail(localReturnStateSyntax);
    ++position;
    skip();
    std::u16string value;
    if (!expressionCheck(value)) {
        lineErrorWrite(start);
        return statementOutcome::failed;
    }
    localOperatorCompiled assignment = nodeMake(node, localCompiledOperatorTypeASSIGNMENT, start);
    assignment.name = name;
    assignment.expression = value;
    assignment.declaration = declaration;
    node->children.push_back(std::move(assignment));
    return statementOutcome::compiled;
}

} // namespace

// Compiles the text from the position into `node`, which the caller allocates with the hook
// wanted for the whole tree. True and state 54: the text's end; true and 0-4: a terminator.
bool localInterpretatorUTF8::textCompile(localReturnStateType& state, const std::u16string& text,
                                         unsigned int& position, localOperatorCompiled*& node)
{
    if (node == nullptr) {
        interpretatorLineWrite(u"Для компиляции необходимо передавать уже инициализированный объект будущего влока, "
                               u"который определяет функцию обработки ",
                               "textCompile", __LINE__);
        state = localReturnStateCodeError;
        return false;
    }
    // Nested blocks recurse through this function, so both their number and the remaining stack
    // are tested. The count is of blocks already open: with a limit of 3, three may be open and
    // the fourth is refused.
    if (compileDepth >= localOperatorCompiled::blockDepthLimit || !localStackBudget::enough()) {
        // The depth is tested again to choose the message, so it is the one named when both limits
        // are reached.
        interpretatorLineWrite(compileDepth >= localOperatorCompiled::blockDepthLimit
                                   ? u"Превышен предел вложенности блоков программы: " +
                                         localString::doubleToStdWString(localOperatorCompiled::blockDepthLimit)
                                   : localStackBudget::exceededText(),
                               "textCompile", __LINE__);
        state = localReturnStateCodeError;
        return false;
    }
    // Created after the refusals above, so a refused block is never counted.
    struct nesting {
        nesting() { ++compileDepth; }
        ~nesting() { --compileDepth; }
    } compiling;
    compilation reader(state, text, position);
    return reader.block(node);
}
