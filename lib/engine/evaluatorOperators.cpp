// Evaluator, the operators: unary and binary operators on script values, without conversion
// between types.
#include "engine/evaluatorPrivate.h"

#include <iostream>

#include "base/localStd.h"
#include "values/localValueDescription.h"

using namespace localEvaluator;

namespace {

// Applies one operator to operands that are already computed, writes the outcome into result and
// returns true, or sets the state and returns false. The operand types are examined first, and the
// arithmetic and comparisons are left to helpers that take bare numbers or an ordering. Failures
// that are no matter of operand types end in the code error state. This helper only writes the
// message for an object as left operand; its caller sets the state.
void writeObjectOperationError(int operation)
{
    std::cout << "Не могу выполниить операцию номер [" << operation << "]"
              << localStd::tracePos("binaryOperationByEnumEvaluate", component, __LINE__) << std::endl;
}

} // namespace

// minus: numbers only; NOT: booleans only (true exactly when the operand is not above 0).
bool localInterpretatorUTF8::unaryOperationByEnumEvaluate(localReturnStateType& state, localValueDescription& result,
                                                          localPossibleUnaryOperation operation,
                                                          localValueDescription& operand)
{
    // Texts and objects are sorted out here, so num is read only for the two types whose value it
    // holds.
    const bool plain =
        operand.type == localValueDescription::typeNumber || operand.type == localValueDescription::typeBoolean;
    switch (operation) {
    case localPossibleUnaryOperationMINUS:
        // A refused operand leaves the switch for the shared exit below, which reports the operand
        // type.
        if (!plain || !unaryTakes(operation, operand.type == localValueDescription::typeBoolean)) break;
        result.setVal(unaryOutcome(operation, operand.num));
        return true;
    case localPossibleUnaryOperationNOT:
        if (!plain || !unaryTakes(operation, operand.type == localValueDescription::typeBoolean)) break;
        result.setValBool(unaryOutcome(operation, operand.num) != 0);
        return true;
    default:
        // An operator that is neither of the two is a code error, not an operand type error, and
        // so returns from here.
        std::cout << "Не могу выполниить операцию номер [" << static_cast<int>(operation) << "]"
                  << localStd::tracePos("unaryOperationByEnumEvaluate", component, __LINE__) << std::endl;
        state = localReturnStateCodeError;
        return false;
    }
    state = localReturnStateOperandType;
    return false;
}

// The outcome replaces the left operand, which the evaluator passes as result. No conversion
// between types: mixed types are state 50, an operator a type lacks 16, division by 0 21.
bool localInterpretatorUTF8::binaryOperationByEnumEvaluate(localReturnStateType& state, localValueDescription& result,
                                                           localPossibleBinaryOperation operation,
                                                           localValueDescription& argFirst,
                                                           localValueDescription& argSecond)
{
    // The addresses of the two texts are compared, not their contents. A separate result only
    // causes a message; the computation goes on.
    if (&result.wStr != &argFirst.wStr)
        std::cout << "NOT!!! &result->wStr==&argFirst.wStr !!! "
                  << localStd::tracePos("binaryOperationByEnumEvaluate", component, __LINE__) << std::endl;
    // Tested before the types are compared, so an object on the left gives a code error whatever
    // stands on the right. A number on the left with an object on the right gives the operand type
    // state instead.
    if (argFirst.type == localValueDescription::typeObject) {
        writeObjectOperationError(operation);
        state = localReturnStateCodeError;
        return false;
    }
    // Past this test both operands have one type, so the switch below looks at the first alone.
    if (argFirst.type != argSecond.type) {
        state = localReturnStateOperandType;
        return false;
    }
    bool outcome = false;
    switch (argFirst.type) {
    case localValueDescription::typeNumber: return numbersApply(state, result, operation, argFirst.num, argSecond.num);
    case localValueDescription::typeString:
        if (operation == localPossibleBinaryOperationPLUS) {
            if (&result == &argFirst) // the evaluator's case: append in place
                result.wStr += argSecond.wStr;
            else
                result.setValString(argFirst.wStr + argSecond.wStr);
            return true;
        }
        // The outcome goes through a local because result is normally the left operand: both texts
        // must be read before setValBool changes it.
        if (!compare(operation, argFirst.wStr.compare(argSecond.wStr), outcome)) break;
        result.setValBool(outcome);
        return true;
    case localValueDescription::typeBoolean:
        if (!booleansOperate(operation, argFirst.num, argSecond.num, outcome)) break;
        result.setValBool(outcome);
        return true;
    default: break;
    }
    // Reached when the type lacks the operator, for example a text minus a text.
    state = localReturnStateCodeError;
    return false;
}
