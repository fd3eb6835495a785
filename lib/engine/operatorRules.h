// Operator rules: the prefixes and binary operators on numbers, booleans and texts, the
// remainder's and the comparisons' rules (NaN included) and the truth of a condition, defined
// once for the general way and every shortcut. Included only by the engine's own files.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "base/localInline.h"
#include "base/localReturnStateType.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localValueDescription.h"

namespace localEvaluator {

// A number or a boolean (num 1 or 0) without the rest of a value.
struct plainValue {
    double num;
    bool boolean;
};

// A value holding a plain number or boolean (no text, no object), as a plain name read takes it.
LOCAL_INLINE_ALWAYS bool plainOf(const localValueDescription& value, plainValue& plain)
{
    if ((value.type != localValueDescription::typeNumber && value.type != localValueDescription::typeBoolean) ||
        !value.wStr.empty() || value.object != nullptr || value.objectClass != nullptr)
        return false;
    plain.num = value.num;
    plain.boolean = value.type == localValueDescription::typeBoolean;
    return true;
}

// The truth of a condition's value: above 0 (a NaN, 0, a negative number and FALSE do not hold).
LOCAL_INLINE_ALWAYS bool truthOf(double num) { return num > 0; }

// The prefixes: minus takes a number, NOT a boolean; anything else is state 50.
LOCAL_INLINE_ALWAYS bool unaryTakes(localPossibleUnaryOperation operation, bool boolean)
{
    return boolean == (operation == localPossibleUnaryOperationNOT);
}
// The prefix's value on an operand it takes (NOT: 1 exactly when the operand does not hold).
LOCAL_INLINE_ALWAYS double unaryOutcome(localPossibleUnaryOperation operation, double num)
{
    return operation == localPossibleUnaryOperationMINUS ? 0 - num : (truthOf(num) ? 0 : 1);
}
// The prefix on a plain value in place; false (nothing done) when it does not take the value.
LOCAL_INLINE_ALWAYS bool plainUnary(plainValue& operand, localPossibleUnaryOperation operation)
{
    if (!unaryTakes(operation, operand.boolean)) return false;
    operand.num = unaryOutcome(operation, operand.num);
    return true;
}

// The operators on two numbers that cannot fail: + - * and the comparisons as IEEE has them
// (with a NaN only <> holds; a comparison gives 1 or 0).
template <localPossibleBinaryOperation operation>
LOCAL_INLINE_ALWAYS double numbersCompute(double a, double b)
{
    static_assert(operation != localPossibleBinaryOperationDIV && operation != localPossibleBinaryOperationMOD &&
                      operation != localPossibleBinaryOperationAND && operation != localPossibleBinaryOperationOR,
                  "an operator that may fail or takes no numbers");
    if constexpr (operation == localPossibleBinaryOperationMINUS) return a - b;
    if constexpr (operation == localPossibleBinaryOperationPLUS) return a + b;
    if constexpr (operation == localPossibleBinaryOperationMULT) return a * b;
    if constexpr (operation == localPossibleBinaryOperationEQUAL) return a == b ? 1 : 0;
    if constexpr (operation == localPossibleBinaryOperationNOTEQUAL) return a != b ? 1 : 0;
    if constexpr (operation == localPossibleBinaryOperationGREATEROREQUAL) return a >= b ? 1 : 0;
    if constexpr (operation == localPossibleBinaryOperationGREATER) return a > b ? 1 : 0;
    if constexpr (operation == localPossibleBinaryOperationLESSOREQUAL) return a <= b ? 1 : 0;
    if constexpr (operation == localPossibleBinaryOperationLESS) return a < b ? 1 : 0;
    return 0;
}
// Whether the operator on two numbers gives a boolean (the comparisons).
constexpr bool numbersGiveBoolean(localPossibleBinaryOperation operation)
{
    return operation >= localPossibleBinaryOperationEQUAL && operation <= localPossibleBinaryOperationLESS;
}

inline bool compare(localPossibleBinaryOperation operation, int order, bool& outcome)
{
    switch (operation) {
    case localPossibleBinaryOperationEQUAL: outcome = order == 0; return true;
    case localPossibleBinaryOperationNOTEQUAL: outcome = order != 0; return true;
    case localPossibleBinaryOperationGREATEROREQUAL: outcome = order >= 0; return true;
    case localPossibleBinaryOperationGREATER: outcome = order > 0; return true;
    case localPossibleBinaryOperationLESSOREQUAL: outcome = order <= 0; return true;
    case localPossibleBinaryOperationLESS: outcome = order < 0; return true;
    default: return false;
    }
}

// Truncation to a 64-bit integer; false for NaN, infinities and values out of range. The
// conversion truncates toward zero itself; a double at or past 2^63 in magnitude is whole, so
// the range of d is the range of its truncation.
inline bool toInteger(double d, std::int64_t& out)
{
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
    out = static_cast<std::int64_t>(d);
    return true;
}

// The remainder: both operands truncated to 64-bit integers (state 32 for a NaN, an infinity
// or a value out of range), state 21 for a divisor of 0, 0 for a divisor of -1 (no overflow).
LOCAL_INLINE_ALWAYS bool remainderOf(localReturnStateType& state, double a, double b, double& out)
{
    std::int64_t dividend = 0, divisor = 0;
    if (!toInteger(a, dividend) || !toInteger(b, divisor)) {
        state = localReturnStateArgValue;
        return false;
    }
    if (divisor == 0) {
        state = localReturnStateDivisionByZero;
        return false;
    }
    out = divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor);
    return true;
}

// A binary operator on two numbers giving a number, or for a comparison a boolean (out 1 or 0);
// false with state 21 for a division by 0, 32 for a remainder of values out of range, 16 for an
// operator numbers lack.
LOCAL_INLINE_ALWAYS bool numbersOperate(localReturnStateType& state, localPossibleBinaryOperation operation, double a,
                                        double b, double& out, bool& boolean)
{
    boolean = false;
    switch (operation) {
    case localPossibleBinaryOperationMINUS: out = numbersCompute<localPossibleBinaryOperationMINUS>(a, b); return true;
    case localPossibleBinaryOperationPLUS: out = numbersCompute<localPossibleBinaryOperationPLUS>(a, b); return true;
    case localPossibleBinaryOperationMULT: out = numbersCompute<localPossibleBinaryOperationMULT>(a, b); return true;
    case localPossibleBinaryOperationDIV:
        if (b == 0) {
            state = localReturnStateDivisionByZero;
            return false;
        }
        out = a / b;
        return true;
    case localPossibleBinaryOperationMOD: return remainderOf(state, a, b, out);
    case localPossibleBinaryOperationEQUAL: out = numbersCompute<localPossibleBinaryOperationEQUAL>(a, b); break;
    case localPossibleBinaryOperationNOTEQUAL: out = numbersCompute<localPossibleBinaryOperationNOTEQUAL>(a, b); break;
    case localPossibleBinaryOperationGREATEROREQUAL:
        out = numbersCompute<localPossibleBinaryOperationGREATEROREQUAL>(a, b);
        break;
    case localPossibleBinaryOperationGREATER: out = numbersCompute<localPossibleBinaryOperationGREATER>(a, b); break;
    case localPossibleBinaryOperationLESSOREQUAL:
        out = numbersCompute<localPossibleBinaryOperationLESSOREQUAL>(a, b);
        break;
    case localPossibleBinaryOperationLESS: out = numbersCompute<localPossibleBinaryOperationLESS>(a, b); break;
    default: state = localReturnStateCodeError; return false;
    }
    boolean = true;
    return true;
}

// AND, OR, = and <> on two booleans; false for any other operator.
inline bool booleansOperate(localPossibleBinaryOperation operation, double a, double b, bool& outcome)
{
    switch (operation) {
    case localPossibleBinaryOperationAND: outcome = a != 0 && b != 0; return true;
    case localPossibleBinaryOperationOR: outcome = a != 0 || b != 0; return true;
    case localPossibleBinaryOperationEQUAL: outcome = a == b; return true;
    case localPossibleBinaryOperationNOTEQUAL: outcome = a != b; return true;
    default: return false;
    }
}

// A binary operator on two numbers into result.
inline bool numbersApply(localReturnStateType& state, localValueDescription& result,
                         localPossibleBinaryOperation operation, double a, double b)
{
    double out = 0;
    bool boolean = false;
    if (!numbersOperate(state, operation, a, b, out, boolean)) return false;
    if (boolean)
        result.setValBool(out != 0);
    else
        result.setVal(out);
    return true;
}

// Whether the two texts are the same, character for character.
LOCAL_INLINE_ALWAYS bool textsSame(const std::u16string& left, const std::u16string& right)
{
    if (left.size() != right.size()) return false;
    const std::size_t bytes = right.size() * sizeof(char16_t);
    const char* a = reinterpret_cast<const char*>(left.data());
    const char* b = reinterpret_cast<const char*>(right.data());
    const auto wordsSame = [&](auto word, std::size_t at) { // the word of bytes at at, read unaligned
        decltype(word) x, y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x == y;
    };
    // A short text as two words that may overlap, inline: a call of memcmp costs more than the compare.
    if (bytes > 16) return std::memcmp(a, b, bytes) == 0;
    if (bytes >= 8) return wordsSame(std::uint64_t{}, 0) && wordsSame(std::uint64_t{}, bytes - 8);
    if (bytes >= 4) return wordsSame(std::uint32_t{}, 0) && wordsSame(std::uint32_t{}, bytes - 4);
    return bytes == 0 || wordsSame(std::uint16_t{}, 0);
}

// The general operator's cases of a string left and a text right: append in place, a comparison as
// compare() orders the two; false (nothing done) for any other operator.
LOCAL_INLINE_ALWAYS bool textsOperate(localValueDescription& left, const std::u16string& right,
                                      localPossibleBinaryOperation operation)
{
    switch (operation) {
    case localPossibleBinaryOperationPLUS: left.wStr += right; return true;
    case localPossibleBinaryOperationEQUAL:
    case localPossibleBinaryOperationNOTEQUAL: {
        const bool same = textsSame(left.wStr, right);
        left.type = localValueDescription::typeBoolean; // setValBool on a string: its text stays
        left.num = same == (operation == localPossibleBinaryOperationEQUAL) ? 1 : 0;
        return true;
    }
    default: {
        bool outcome = false;
        if (!compare(operation, left.wStr.compare(right), outcome)) return false;
        left.type = localValueDescription::typeBoolean;
        left.num = outcome ? 1 : 0;
        return true;
    }
    }
}

// reduce on plain values: the two top values give way to the outcome of the operator.
inline bool plainReduce(plainValue& left, const plainValue& right, localPossibleBinaryOperation operation)
{
    if (left.boolean != right.boolean) return false;
    localReturnStateType state = localReturnStateOk;
    if (!left.boolean) return numbersOperate(state, operation, left.num, right.num, left.num, left.boolean);
    bool outcome = false;
    if (!booleansOperate(operation, left.num, right.num, outcome)) return false;
    left.num = outcome ? 1 : 0;
    return true;
}

// plainReduce's commonest cases, + - * on two numbers and AND, OR on two booleans, without its
// general operator; false (nothing done) for any other.
LOCAL_INLINE_ALWAYS bool plainArithmetic(plainValue& left, const plainValue& right,
                                         localPossibleBinaryOperation operation)
{
    if (left.boolean || right.boolean) {
        if (!left.boolean || !right.boolean) return false;
        switch (operation) {
        case localPossibleBinaryOperationAND: left.num = left.num != 0 && right.num != 0 ? 1 : 0; return true;
        case localPossibleBinaryOperationOR: left.num = left.num != 0 || right.num != 0 ? 1 : 0; return true;
        default: return false;
        }
    }
    switch (operation) {
    case localPossibleBinaryOperationMINUS:
        left.num = numbersCompute<localPossibleBinaryOperationMINUS>(left.num, right.num);
        return true;
    case localPossibleBinaryOperationPLUS:
        left.num = numbersCompute<localPossibleBinaryOperationPLUS>(left.num, right.num);
        return true;
    case localPossibleBinaryOperationMULT:
        left.num = numbersCompute<localPossibleBinaryOperationMULT>(left.num, right.num);
        return true;
    default: return false;
    }
}

// Any binary operator on two plain values, + - * on two numbers first; false (nothing done)
// where the general operator fails or takes other values.
LOCAL_INLINE_ALWAYS bool plainBinary(plainValue& left, const plainValue& right, localPossibleBinaryOperation operation)
{
    return plainArithmetic(left, right, operation) || plainReduce(left, right, operation);
}

// A binary operator on two plain values into out (which may be either of them): two numbers
// by numbersCompute (an operator that cannot fail), anything else as plainBinary has it.
template <localPossibleBinaryOperation operation>
LOCAL_INLINE_ALWAYS bool plainNumbersFirst(const plainValue& left, const plainValue& right, plainValue& out)
{
    if (left.boolean || right.boolean) {
        plainValue value = left;
        if (!plainBinary(value, right, operation)) return false;
        out = value;
        return true;
    }
    out = plainValue{numbersCompute<operation>(left.num, right.num), numbersGiveBoolean(operation)};
    return true;
}

} // namespace localEvaluator
