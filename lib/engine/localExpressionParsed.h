// The parsed form of one Lumra expression: what reading found, kept apart from computing so
// that a text read once can be computed again. Reading writes nothing; where it stopped is kept
// as an error that computing reports when it gets there, in the order a one-pass reader would.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "localInterpretatorUTF8.h"

// Reading stopped here: the state, the position, and the text written when it is reached.
struct localExpressionError {
    localReturnStateType state = localReturnStateSyntax;
    unsigned int position = 0;
    std::string message; // UTF-8, may be empty
};

struct localExpressionParsed;

// nameChain := word { "." word } [ "(" argumentList ")" ]
struct localNameChainParsed {
    std::vector<std::u16string> names;             // the last one is read or called; the others precede a "."
    std::vector<unsigned int> positionsAfterDot;    // one per "." read
    unsigned int positionAfterName = 0;             // after the last word
    bool call = false;
    std::vector<localExpressionParsed> arguments;
    unsigned int positionClose = 0;                 // on the ")"
    std::unique_ptr<localExpressionError> wordError; // an empty word: every name read precedes a "."
    std::unique_ptr<localExpressionError> listError; // after the arguments: a comma before ")", or no ")"
};

// operand := number | string | nameChain | "(" expression ")"
struct localOperandParsed {
    enum kind_t { kindNumber, kindString, kindChain, kindParenthesis, kindError };
    kind_t kind = kindError;
    double number = 0;
    std::u16string text;
    std::unique_ptr<localNameChainParsed> chain;
    std::unique_ptr<localExpressionParsed> inner; // in parentheses
    std::unique_ptr<localExpressionError> error;  // kindError, or a parenthesis left open
    unsigned int positionEnd = 0;
};

// expression := [ prefix ] operand { binaryOperator operand | "?" expression ":" expression }
struct localExpressionParsed {
    struct tail_t {
        bool conditional = false;
        localPossibleBinaryOperation operation = localPossibleBinaryOperationNONE;
        unsigned int positionAfterOperator = 0;
        localOperandParsed operand;
        std::unique_ptr<localExpressionParsed> whenTrue, whenFalse;
        std::unique_ptr<localExpressionError> colonError; // no ":" after the first branch
    };
    localPossibleUnaryOperation prefix = localPossibleUnaryOperationNONE;
    localOperandParsed first;
    std::vector<tail_t> tails;
    unsigned int positionEnd = 0; // after the last construct; trailing blanks stay unread
};

namespace localExpression {

// Reading: never fails as such; a failure is kept in the parsed form.
void expressionRead(const std::u16string& text, unsigned int& position, localExpressionParsed& parsed);

// Computing in the context (or only checking); the value is written into result. On failure
// the state is set, any message written and the position left where reading stopped.
bool expressionCompute(localReturnStateType& state, const std::u16string& text, unsigned int& position,
                       const localExpressionParsed& parsed, localValueDescription& result,
                       localContextUTF8* context, bool onlyCheck);

} // namespace localExpression
