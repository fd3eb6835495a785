// localInterpretatorUTF8: the Lumra engine's static operations (scanner, evaluator, compiler,
// executor, one-statement interpreter, console, JSON readers), each in the file its heading
// names. Called only on the thread that runs the engine (one thread at a time); no locks.
#pragma once
#include "base/localReturnStateType.h"
#include "base/localString.h"
#include <iosfwd>
#include <string>
#include <vector>

class localContextUTF8;
class localValueDescription;
class localValueList;
class localValueTable;
class localOperatorCompiled;
class localByteCode;
class localConsoleReader;

// Binary operators as the scanner reads them; the value is also the precedence
// (scanner.cpp). 6 is never produced.
enum localPossibleBinaryOperation : int {
    localPossibleBinaryOperationNONE = 0,
    localPossibleBinaryOperationMINUS = 1,
    localPossibleBinaryOperationPLUS = 2,
    localPossibleBinaryOperationDIV = 3,
    localPossibleBinaryOperationMOD = 4,
    localPossibleBinaryOperationMULT = 5,
    localPossibleBinaryOperationAND = 7,
    localPossibleBinaryOperationEQUAL = 8,
    localPossibleBinaryOperationNOTEQUAL = 9,
    localPossibleBinaryOperationGREATEROREQUAL = 10,
    localPossibleBinaryOperationGREATER = 11,
    localPossibleBinaryOperationLESSOREQUAL = 12,
    localPossibleBinaryOperationLESS = 13,
    localPossibleBinaryOperationOR = 14,
};

// Unary prefixes of an expression (evaluator*.cpp).
enum localPossibleUnaryOperation : int {
    localPossibleUnaryOperationNONE = 0,
    localPossibleUnaryOperationMINUS = 1,
    localPossibleUnaryOperationNOT = 2,
};

class localInterpretatorUTF8 {
public:
    localInterpretatorUTF8() {}
    virtual ~localInterpretatorUTF8() {}

    // ---- scanner (scanner.cpp) ----
    // Every reader takes the whole text and a position that it moves past what it read.
    // Word units: digits, Latin letters, underscore, Cyrillic А-я, Ё and ё.
    static bool isWordUnit(char16_t c);
    // Moves past blanks (TAB, LF, FF, CR, SPACE) and "//" comments.
    static void scanStringSkipVoidChars(const std::u16string& text, unsigned int& position);
    // One binary operator after blanks; NONE leaves the position after the blanks.
    static localPossibleBinaryOperation scanStringGetBinaryOperation(const std::u16string& text,
                                                                     unsigned int& position);
    // A number literal into a new pool value; state 36 past 16 characters.
    static bool scanStringGetNumberTokenAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                    unsigned int& position, localValueDescription*& result);
    // A string literal delimited by the unit at the position; false when it is not closed
    // (the result then holds the empty string).
    static bool scanStringGetStringTokenAndEvaluete(const std::u16string& text, unsigned int& position,
                                                    localValueDescription*& result);
    // A file name, quoted or bare; state 37 for an unclosed quote.
    static std::u16string scanStringGetFilenameToken(localReturnStateType& state, const std::u16string& text,
                                                     unsigned int& position);
    // One declared parameter of a FUNCTION or PROCEDURE; state 16 when the name is empty.
    static bool scanStringGetArgumentDescription(localReturnStateType& state, const std::u16string& text,
                                                 unsigned int& position, std::u16string& name, std::u16string& typeName,
                                                 bool& flag);
    // Calls a function of the context by name.
    static bool NOTuse210209functionEvaluate(localReturnStateType& state, localContextUTF8* context,
                                             localValueDescription*& result, const std::u16string& functionName,
                                             std::vector<localValueDescription*>* arguments);

    // ---- expression evaluator (evaluator*.cpp) ----
    // The readers take (state, text, position, result, context, onlyCheck). In check mode the
    // context may be null and names, calls and operations yield the number 1. Results follow
    // the pool convention; on success the position stands right after the construct.
    static bool scanStringGetExpressionAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                   unsigned int& position, localValueDescription*& result,
                                                   localContextUTF8* context, bool onlyCheck);
    static bool scanStringGetOperandAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                unsigned int& position, localValueDescription*& result,
                                                localContextUTF8* context, bool onlyCheck);
    static bool scanStringGetNameTokenAndEvaluete(localReturnStateType& state, const std::u16string& text,
                                                  unsigned int& position, localValueDescription*& result,
                                                  localContextUTF8* context, bool onlyCheck);
    // Arguments up to ")" (left unread), one pool value each; the caller releases them.
    static bool scanStringGetListOfValueDescriptions(localReturnStateType& state, const std::u16string& text,
                                                     unsigned int& position,
                                                     std::vector<localValueDescription*>* result,
                                                     localContextUTF8* context, bool onlyCheck);
    // The operators; result is the operand (unary) or the left operand (binary).
    static bool unaryOperationByEnumEvaluate(localReturnStateType& state, localValueDescription& result,
                                             localPossibleUnaryOperation operation, localValueDescription& operand);
    static bool binaryOperationByEnumEvaluate(localReturnStateType& state, localValueDescription& result,
                                              localPossibleBinaryOperation operation, localValueDescription& argFirst,
                                              localValueDescription& argSecond);
    // Deepest nesting of parentheses, arguments and conditional branches, counted over the
    // whole chain of evaluations in progress; past it reading fails with state 16. It sits
    // above what the call depth limit lets plain recursion reach, and within an 8 MB stack
    // even in the sanitizer build.
    static const unsigned int expressionDepthLimit;

    // ---- compiler (compiler.cpp) ----
    // Compiles the text from the position into the caller's node (made a block). True with
    // state 54 at the text's end; true with 0-4 at a terminator (ELSE, ELSEIF, ENDDO,
    // ENDFUNCTION, ENDIF); false with the state of the error, the position at it.
    static bool textCompile(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                            localOperatorCompiled*& node);

    // ---- executor (executor.cpp) ----
    // Compiles and runs a program in the context: true with 57, or 58 when its value is not
    // exactly 1, or 5 when it reached QUIT; a compile error is reported with line and column.
    static bool textExec(localReturnStateType& state, const std::u16string& text, localContextUTF8* context);
    // The same for a module: true with 54 only when its value is exactly the number 1.
    static bool textLoad(localReturnStateType& state, const std::u16string& text, localContextUTF8* context);
    // The older interpreter without a compile step (kept for the self-tests).
    static bool textExecVerBefor200331(localReturnStateType& state, const std::u16string& text,
                                       localContextUTF8* context);

    // ---- one-statement interpreter and shell commands (shell.cpp) ----
    // Reads one statement at the position and runs it in the context, or only checks it
    // (context may be null then). True for success; state 5 after QUIT or EXIT.
    static bool scanStringGetOperatorAndExec(localReturnStateType& state, const std::u16string& text,
                                             unsigned int& position, localContextUTF8* context, bool onlyCheck);
    // DO's reading of a program file (UTF-8): false with the state after printing "Error! "
    // and the state's line.
    static bool programFileRead(localReturnStateType& state, const std::u16string& name, std::u16string& program);
    // DO's run of program text in the context, DO's nesting counted and bounded: true on
    // success, also with state 5 after QUIT; false with the state after printing its line.
    static bool programTextRun(localReturnStateType& state, const std::u16string& program, localContextUTF8* context);
    // The words of the shell commands (first and second words), in full.
    static const std::vector<std::u16string>& shellWords();
    // The abbreviation test of shell words: at least 4 units, a beginning of the keyword.
    static bool wordCorrespondsTo(const std::u16string& word, const std::u16string& keyword);
    // Off in the fuzz targets: DO then reads no file (state 23) and MODIFY creates none.
    static bool fileAccessEnabled;
    // DO commands running inside one another; past it DO fails with state 16.
    static const unsigned int doDepthLimit;

    // ---- console read-eval loop and help text (console.cpp) ----
    // Runs typed lines from the reader in the context (typed bytes in code page 866 or UTF-8).
    static void consoleRun(localConsoleReader& reader, localContextUTF8* context, bool inputCp866);
    // A typed text that leaves a block (IF, WHILE, FOR, FUNCTION, PROCEDURE without its end
    // word), a bracket or a quote open.
    static bool consoleTextOpen(const std::u16string& text);
    // A typed text that runs as program text: more than one line or statement, or a first word
    // that only a program takes (IF, WHILE, RETURN...).
    static bool consoleTextIsProgram(const std::u16string& text);
    // Runs a whole typed text in the context: one statement as the one-statement interpreter
    // runs it, else as program text (its last ";" may be left out), as DO runs a file.
    static bool consoleTextRun(localReturnStateType& state, const std::u16string& text, localContextUTF8* context);
    static std::u16string helpText();

    // ---- JSON readers (jsonReaders.cpp) ----
    // The JSON value at the position into result: objects and arrays become value lists (keys
    // become presentations), numbers, strings, booleans and null (the number 0) scalars. Also
    // read: "//" comments and the older writer's escapes \' \[ \] \{ \}. State 34 for bad JSON
    // or nesting deeper than jsonNestingLimit. On success the position is past the value; on
    // failure result holds the containers completed.
    static bool scanStringParseJson(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                                    localValueDescription*& result);
    // The whole text as one JSON value, as scanStringParseJson reads it with containers nested
    // at most nestingLimit deep; anything but blanks after it is state 34.
    static bool jsonTextParse(localReturnStateType& state, const std::u16string& text, localValueDescription*& result,
                              unsigned int nestingLimit);
    // The typed JSON text of a number, a string or a value list of them, as VALUETOJSON writes
    // it, read straight into result (a fresh value): what reading the text into a tree and
    // rebuilding the value from it gives. False (nothing kept) for anything else, which that
    // general reading reads and reports.
    static bool typedJsonReadDirect(localReturnStateType& state, const std::u16string& text, localContextUTF8* context,
                                    localValueDescription& result);
    // A flat JSON object of string pairs (values may be nested objects) appended as rows to the
    // VALUETABLE held by value, columns "key" and "value"; 33 when value is no table, 34 for
    // bad text. On success the position stands on the closing brace.
    static bool scanStringGetValueTableFromJson(localReturnStateType& state, const std::u16string& text,
                                                unsigned int& position, localValueDescription*& value);
    static const unsigned int jsonNestingLimit;
    // The JSON nesting of the typed text of a value holding lists jsonNestingLimit deep.
    static const unsigned int typedJsonNestingLimit;
    // A number literal at the position as a byte-code load; a name, string or "(" adds
    // nothing; state 37 for an empty text or another start (localByteCode.cpp).
    static bool scanStringGetExpressionByteCode(localReturnStateType& state, const std::u16string& text,
                                                unsigned int& position, localByteCode& byteCode);
};
