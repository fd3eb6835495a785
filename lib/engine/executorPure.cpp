// Executor, pure calls (a fast path): a compiled body that only computes on its parameters and
// calls only such bodies has no effect but its value, so a call of it from a compiled call step
// runs on plain values alone: no context, no frame, no pool slot. The run counts the depths as
// the general way counts them and gives up where a limit would refuse (execute, call and
// expression depth; the stack left; the pool's room), or where a value is not plain; nothing
// has changed by then, and the caller makes the call the general way, which meets the same
// thing in the same place.
#include "engine/executorCompiledPrivate.h"

#include <algorithm>
#include <cstdint>

#include "base/localStackBudget.h"
#include "base/localStackSegment.h"

namespace localExecutor {

namespace {

using code_t = localExpressionCode::step_t;
using plainStep_t = localPlainCompiled::step_t;

// ---- what is pure ----

bool plainPure(const localPlainCompiled& compiled, localBodyCompiled& body)
{
    for (const plainStep_t& step : compiled.steps)
        if (step.kind == plainStep_t::kindName && step.chain->constant == localNameChainParsed::constantNone)
            return false;
    body.plainForms.push_back(compiled.parsed->plain.get());
    return true;
}

bool stepsPure(const localCompiledOperation& operation, localBodyCompiled& body)
{
    const std::vector<code_t>& steps = operation.code->steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i].kind) {
        case code_t::kindNumber:
        case code_t::kindCallOpen:
        case code_t::kindCheck:
        case code_t::kindCall:
        case code_t::kindUnary:
        case code_t::kindBinary: break;
        case code_t::kindName: {
            const plainStep_t& name = operation.plainSteps[i].steps[0];
            if (name.kind != plainStep_t::kindSlot && name.chain->constant == localNameChainParsed::constantNone)
                return false;
            body.stepNames.push_back(steps[i].chain);
            break;
        }
        case code_t::kindPlainTry:
            if (!plainPure(operation.plainSteps[i], body)) return false;
            i += steps[i].count;
            break;
        default: return false;
        }
    }
    return true;
}

bool operationsPure(const std::vector<localCompiledOperation>& operations, localBodyCompiled& body)
{
    for (const localCompiledOperation& operation : operations) {
        switch (operation.kind) {
        case localCompiledOperation::kindIf:
            for (const localCompiledBranch& branch : operation.branches)
                if ((branch.condition && !plainPure(*branch.condition, body)) ||
                    !operationsPure(branch.operations, body))
                    return false;
            break;
        case localCompiledOperation::kindReturnPlain:
            if (!plainPure(*operation.value, body)) return false;
            break;
        case localCompiledOperation::kindReturnSteps:
            if (!stepsPure(operation, body)) return false;
            break;
        case localCompiledOperation::kindAssignPlain:
            if (operation.slot < 0 || !plainPure(*operation.value, body)) return false;
            break;
        default: return false;
        }
    }
    return true;
}

} // namespace
} // namespace localExecutor

using localEvaluator::plainValue;

// A pure body as operations on a frame of registers: its parameters, then its constants, then
// the values its expressions hold while they are computed.
struct localPureCode {
    struct op_t {
        enum kind_t : unsigned char {
            opBinary, // any operator, as plainReduce has it
            // + - * and the comparisons, for two numbers here and otherwise as opBinary
            opPlus, opMinus, opTimes, opLess, opLessOrEqual, opGreater, opGreaterOrEqual, opEqual, opNotEqual,
            opUnary, opMove, opJumpUnless, opJump, opReturn, opCall, opEnd
        };
        kind_t kind = opEnd;
        localPossibleBinaryOperation binary = localPossibleBinaryOperationNONE;
        localPossibleUnaryOperation unary = localPossibleUnaryOperationNONE;
        unsigned char target = 0;   // the register written
        unsigned char left = 0;     // the register read; opCall: the first argument's
        unsigned char right = 0;    // opBinary: the second register read; opCall: the arguments
        unsigned int jump = 0;      // opJump, opJumpUnless: the operation to go on at
        unsigned int execute = 0;   // opCall: the levels the call stands below the body's node
        unsigned int expression = 0; // opCall: its step's nesting
        const localNameChainParsed* chain = nullptr; // opCall
        // opCall: the callee found in the run stamped (a run changes no function list).
        mutable std::uint64_t stamp = 0;
        mutable const localOperatorCompiled* body = nullptr;
        mutable const localBodyCompiled* callee = nullptr;
    };
    static constexpr unsigned int registersMost = 40;
    std::vector<op_t> ops;
    std::vector<plainValue> constants;
    unsigned int parameters = 0;
    unsigned int registers = 0;
    unsigned int executeNeed = 0;    // the levels the deepest IF enters above the body's node
    unsigned int expressionNeed = 0; // the deepest nesting of an expression
    std::vector<const localNodePlan*> texts; // every statement's plan, its texts checked
    // The run in which texts and names were last found as compiled (a run changes neither).
    mutable std::uint64_t checked = 0;
};

namespace localExecutor {

namespace {

using code_t = localExpressionCode::step_t;
using plainStep_t = localPlainCompiled::step_t;

// Builds the register form from the compiled statements; false where it does not fit.
class pureCompiler {
public:
    pureCompiler(localPureCode& code, unsigned int parameters) : code(code)
    {
        code.parameters = parameters;
    }

    bool operations(const std::vector<localCompiledOperation>& operations, unsigned int nesting)
    {
        for (const localCompiledOperation& operation : operations) {
            code.texts.push_back(operation.plan);
            if (!operationMake(operation, nesting)) return false;
        }
        return true;
    }

    // The frame's layout once every operation is made: the temporaries after the constants.
    bool finish()
    {
        emit(op_t::opEnd);
        const unsigned int base = code.parameters + static_cast<unsigned int>(code.constants.size());
        if (base + temporaries > localPureCode::registersMost) return false;
        for (op_t& op : code.ops) {
            op.target = place(op.target, base);
            op.left = place(op.left, base);
            if (op.kind <= op_t::opNotEqual) op.right = place(op.right, base);
        }
        code.registers = base + temporaries;
        return true;
    }

private:
    using op_t = localPureCode::op_t;
    // While compiling, registers are numbered: parameters from 0, constants from constantsFrom,
    // temporaries (stack places) from temporariesFrom; finish() lays them out.
    static constexpr unsigned int constantsFrom = 64;
    static constexpr unsigned int temporariesFrom = 128;

    unsigned char place(unsigned int number, unsigned int base) const
    {
        if (number >= temporariesFrom) return static_cast<unsigned char>(base + number - temporariesFrom);
        if (number >= constantsFrom) return static_cast<unsigned char>(code.parameters + number - constantsFrom);
        return static_cast<unsigned char>(number);
    }

    op_t& emit(op_t::kind_t kind)
    {
        code.ops.emplace_back();
        code.ops.back().kind = kind;
        return code.ops.back();
    }

    unsigned int constant(const plainValue& value)
    {
        for (std::size_t i = 0; i < code.constants.size(); ++i)
            if (code.constants[i].num == value.num && code.constants[i].boolean == value.boolean)
                return constantsFrom + static_cast<unsigned int>(i);
        code.constants.push_back(value);
        return constantsFrom + static_cast<unsigned int>(code.constants.size() - 1);
    }

    // The register of stack place p, counted among the temporaries.
    unsigned int temporary(std::size_t p)
    {
        temporaries = std::max(temporaries, static_cast<unsigned int>(p + 1));
        return temporariesFrom + static_cast<unsigned int>(p);
    }

    // A plain form's value, its stack starting at place base: the register holding it.
    bool plainMake(const localPlainCompiled& compiled, std::size_t base, unsigned int& result)
    {
        code.expressionNeed = std::max(code.expressionNeed, compiled.parsed->plain->depth);
        std::vector<unsigned int> stack;
        for (const plainStep_t& step : compiled.steps) {
            switch (step.kind) {
            case plainStep_t::kindNumber: stack.push_back(constant(plainValue{step.number, false})); break;
            case plainStep_t::kindSlot: stack.push_back(step.slot); break;
            case plainStep_t::kindName: stack.push_back(constant(constantOf(*step.chain))); break;
            case plainStep_t::kindUnary:
                stack.back() = unaryMake(step.unary, stack.back(), base + stack.size() - 1);
                break;
            case plainStep_t::kindBinary:
            case plainStep_t::kindBinaryNumber: {
                if (step.kind == plainStep_t::kindBinaryNumber) stack.push_back(constant(plainValue{step.number, false}));
                const unsigned int right = stack.back();
                stack.pop_back();
                stack.back() = binaryMake(step.binary, stack.back(), right, base + stack.size() - 1);
                break;
            }
            }
        }
        if (stack.size() != 1) return false;
        result = stack.back();
        return true;
    }

    static plainValue constantOf(const localNameChainParsed& chain)
    {
        return plainValue{chain.constant == localNameChainParsed::constantTrue ? 1.0 : 0.0, true};
    }

    // A prefix on a register, into the register of stack place p.
    unsigned int unaryMake(localPossibleUnaryOperation unary, unsigned int operand, std::size_t p)
    {
        op_t& op = emit(op_t::opUnary);
        op.unary = unary;
        op.left = static_cast<unsigned char>(operand);
        op.target = static_cast<unsigned char>(temporary(p));
        return op.target;
    }

    // An operator on two registers, into the register of stack place p.
    unsigned int binaryMake(localPossibleBinaryOperation binary, unsigned int left, unsigned int right, std::size_t p)
    {
        op_t& op = emit(kindOf(binary));
        op.binary = binary;
        op.left = static_cast<unsigned char>(left);
        op.right = static_cast<unsigned char>(right);
        op.target = static_cast<unsigned char>(temporary(p));
        return op.target;
    }

    static op_t::kind_t kindOf(localPossibleBinaryOperation binary)
    {
        switch (binary) {
        case localPossibleBinaryOperationPLUS: return op_t::opPlus;
        case localPossibleBinaryOperationMINUS: return op_t::opMinus;
        case localPossibleBinaryOperationMULT: return op_t::opTimes;
        case localPossibleBinaryOperationLESS: return op_t::opLess;
        case localPossibleBinaryOperationLESSOREQUAL: return op_t::opLessOrEqual;
        case localPossibleBinaryOperationGREATER: return op_t::opGreater;
        case localPossibleBinaryOperationGREATEROREQUAL: return op_t::opGreaterOrEqual;
        case localPossibleBinaryOperationEQUAL: return op_t::opEqual;
        case localPossibleBinaryOperationNOTEQUAL: return op_t::opNotEqual;
        default: return op_t::opBinary;
        }
    }

    // The value of register from in register to.
    void move(unsigned int to, unsigned int from)
    {
        if (to == from) return;
        op_t& op = emit(op_t::opMove);
        op.target = static_cast<unsigned char>(to);
        op.left = static_cast<unsigned char>(from);
    }

    // A RETURN's steps (stepsInto's machine) with each stack place a temporary.
    bool stepsMake(const localCompiledOperation& operation, unsigned int nesting, unsigned int& result)
    {
        const localExpressionCode& steps = *operation.code;
        code.expressionNeed = std::max(code.expressionNeed, steps.levelMax);
        std::vector<unsigned int> stack;
        for (std::size_t i = 0; i < steps.steps.size(); ++i) {
            const code_t& step = steps.steps[i];
            switch (step.kind) {
            case code_t::kindNumber: stack.push_back(constant(plainValue{step.number, false})); break;
            case code_t::kindCallOpen: stack.push_back(temporary(stack.size())); break;
            case code_t::kindCheck: break;
            case code_t::kindName: {
                const plainStep_t& name = operation.plainSteps[i].steps[0];
                stack.push_back(name.kind == plainStep_t::kindSlot ? name.slot : constant(constantOf(*name.chain)));
                break;
            }
            case code_t::kindPlainTry: {
                unsigned int value = 0;
                if (!plainMake(operation.plainSteps[i], stack.size(), value)) return false;
                stack.push_back(value);
                i += step.count;
                break;
            }
            case code_t::kindCall: {
                if (step.count > argumentsDirect || stack.size() < step.count + 1) return false;
                const std::size_t first = stack.size() - step.count;
                for (std::size_t k = first; k < stack.size(); ++k) move(temporary(k), stack[k]);
                op_t& op = emit(op_t::opCall);
                op.target = static_cast<unsigned char>(temporary(first - 1));
                op.left = static_cast<unsigned char>(temporary(first));
                op.right = static_cast<unsigned char>(step.count);
                op.execute = 2 + 2 * nesting;
                op.expression = step.level;
                op.chain = step.chain;
                stack.resize(first);
                stack.back() = temporary(first - 1);
                break;
            }
            case code_t::kindUnary: stack.back() = unaryMake(step.unary, stack.back(), stack.size() - 1); break;
            case code_t::kindBinary: {
                const unsigned int right = stack.back();
                stack.pop_back();
                stack.back() = binaryMake(step.binary, stack.back(), right, stack.size() - 1);
                break;
            }
            default: return false;
            }
        }
        if (stack.size() != 1) return false;
        result = stack.back();
        return true;
    }

    bool operationMake(const localCompiledOperation& operation, unsigned int nesting)
    {
        unsigned int value = 0;
        switch (operation.kind) {
        case localCompiledOperation::kindIf: {
            code.executeNeed = std::max(code.executeNeed, 2 + 2 * nesting);
            std::vector<std::size_t> ends; // the jumps past the IF from each branch's end
            for (const localCompiledBranch& branch : operation.branches) {
                std::size_t skip = 0;
                if (branch.condition) {
                    if (!plainMake(*branch.condition, 0, value)) return false;
                    skip = code.ops.size();
                    emit(op_t::opJumpUnless).left = static_cast<unsigned char>(value);
                }
                if (!operations(branch.operations, nesting + 1)) return false;
                ends.push_back(code.ops.size());
                emit(op_t::opJump);
                if (branch.condition) code.ops[skip].jump = static_cast<unsigned int>(code.ops.size());
            }
            for (std::size_t end : ends) code.ops[end].jump = static_cast<unsigned int>(code.ops.size());
            return true;
        }
        case localCompiledOperation::kindReturnPlain:
            if (!plainMake(*operation.value, 0, value)) return false;
            emit(op_t::opReturn).left = static_cast<unsigned char>(value);
            return true;
        case localCompiledOperation::kindReturnSteps:
            if (!stepsMake(operation, nesting, value)) return false;
            emit(op_t::opReturn).left = static_cast<unsigned char>(value);
            return true;
        case localCompiledOperation::kindAssignPlain:
            if (!plainMake(*operation.value, 0, value)) return false;
            move(static_cast<unsigned int>(operation.slot), value);
            return true;
        default: return false;
        }
    }

    localPureCode& code;
    unsigned int temporaries = 0;
};

// ---- running ----

// The runs counted (the engine runs on one thread at a time): what a run found of the texts,
// the names and the callees holds through it.
std::uint64_t runsCounted = 0;

// What every frame of one pure run shares: the function list the calls are found in (no frame
// has functions of its own, so each finds its caller's) and the run's number.
struct pureRun {
    const localContextUTF8* nearest;
    std::uint64_t stamp;
    unsigned int callBeyond; // the call depth from which the general way could meet a full pool
    mutable bool tooDeep;    // given up at a depth limit
};

// The call depth from which a run gave up at a depth limit: a run from deeper down in the same
// descent would too, so none is tried there (the general way goes on alone).
unsigned int& tooDeepFromOf()
{
    static thread_local unsigned int from = ~0u;
    return from;
}

// No name a body reads is a member of CONTEXT (each is read as the frame's parameter).
bool namesPlain(const localBodyCompiled& body)
{
    bool plain = true;
    for (const localExpressionPlain* form : body.plainForms)
        if (form->readsName && !localEvaluator::plainNamesCheck(*form)) plain = false;
    for (const localNameChainParsed* chain : body.stepNames)
        if (!localContextUTF8::nameIsPlain(chain->names.back(), &chain->plainCache)) plain = false;
    return plain;
}

// The texts and names as compiled, checked once a run.
LOCAL_INLINE_ALWAYS bool bodyCurrent(const pureRun& run, const localBodyCompiled& body)
{
    const localPureCode& code = *body.pureCode;
    if (code.checked == run.stamp) return true;
    for (const localNodePlan* plan : code.texts)
        if (!textsCurrent(*plan)) return false;
    if (!namesPlain(body)) return false;
    code.checked = run.stamp;
    return true;
}

// compiledBodyRun of a pure body called at depths execute and call as the general way counts
// them: its node entered, the call counted, its statements two levels below, its expressions
// counted from its own start.
bool pureCall(const pureRun& run, const localBodyCompiled& compiled, const plainValue* arguments,
              unsigned int execute, unsigned int call, plainValue& value)
{
    using op_t = localPureCode::op_t;
    const localPureCode& code = *compiled.pureCode;
    if (!localRunLimits::executeRoom(execute + code.executeNeed) || !localRunLimits::callRoom(call) ||
        call >= run.callBeyond) {
        run.tooDeep = true;
        return false;
    }
    if (!localRunLimits::expressionRoom(code.expressionNeed) || !localRunLimits::stackRoom() ||
        !bodyCurrent(run, compiled))
        return false;
    if (__builtin_expect(localInterrupt::pending(), 0) && localInterrupt::pendingServe())
        return false; // the general way stops
    plainValue registers[localPureCode::registersMost];
    for (unsigned int i = 0; i < code.parameters; ++i) registers[i] = arguments[i];
    const std::size_t constants = code.constants.size();
    for (std::size_t i = 0; i < constants; ++i) registers[code.parameters + i] = code.constants[i];
    for (const op_t* op = code.ops.data();; ++op) {
        // Two numbers give the operator's value here; anything else goes as plainReduce has it.
#define LOCAL_PURE_NUMBERS(kind, operation)                                                                            \
    case op_t::kind:                                                                                                   \
        if (!localEvaluator::plainNumbersFirst<operation>(registers[op->left], registers[op->right],                   \
                                                          registers[op->target]))                                      \
            return false;                                                                                              \
        break;
        switch (op->kind) {
            LOCAL_PURE_NUMBERS(opPlus, localPossibleBinaryOperationPLUS)
            LOCAL_PURE_NUMBERS(opMinus, localPossibleBinaryOperationMINUS)
            LOCAL_PURE_NUMBERS(opTimes, localPossibleBinaryOperationMULT)
            LOCAL_PURE_NUMBERS(opLess, localPossibleBinaryOperationLESS)
            LOCAL_PURE_NUMBERS(opLessOrEqual, localPossibleBinaryOperationLESSOREQUAL)
            LOCAL_PURE_NUMBERS(opGreater, localPossibleBinaryOperationGREATER)
            LOCAL_PURE_NUMBERS(opGreaterOrEqual, localPossibleBinaryOperationGREATEROREQUAL)
            LOCAL_PURE_NUMBERS(opEqual, localPossibleBinaryOperationEQUAL)
            LOCAL_PURE_NUMBERS(opNotEqual, localPossibleBinaryOperationNOTEQUAL)
#undef LOCAL_PURE_NUMBERS
        case op_t::opBinary: {
            plainValue value = registers[op->left];
            if (!localEvaluator::plainBinary(value, registers[op->right], op->binary)) return false;
            registers[op->target] = value;
            break;
        }
        case op_t::opUnary: {
            plainValue operand = registers[op->left];
            if (!localEvaluator::plainUnary(operand, op->unary)) return false;
            registers[op->target] = operand;
            break;
        }
        case op_t::opMove: registers[op->target] = registers[op->left]; break;
        case op_t::opJumpUnless:
            if (!localEvaluator::truthOf(registers[op->left].num)) op = code.ops.data() + op->jump - 1;
            break;
        case op_t::opJump: op = code.ops.data() + op->jump - 1; break;
        case op_t::opReturn: value = registers[op->left]; return true;
        case op_t::opCall: {
            if (op->stamp != run.stamp) {
                const localBodyCompiled* callee = calleeCompiled(op->chain->callCache, run.nearest, op->right);
                if (callee == nullptr || !callee->pureCode) return false;
                op->callee = callee;
                op->stamp = run.stamp;
            }
            const bool called = localStackSegment::onRoom([&] {
                return pureCall(run, *op->callee, registers + op->left, execute + op->execute, call + 1,
                                registers[op->target]);
            });
            if (!called) return false;
            break;
        }
        case op_t::opEnd: return false; // no RETURN: the general way gives the body's value
        }
    }
}

} // namespace

bool bodyPure(localBodyCompiled& body, std::size_t parameters)
{
    auto code = std::make_shared<localPureCode>();
    pureCompiler compiler(*code, static_cast<unsigned int>(parameters));
    if (operationsPure(body.operations, body) && compiler.operations(body.operations, 0) && compiler.finish()) {
        body.pureCode = std::move(code);
        return true;
    }
    body.plainForms.clear();
    body.stepNames.clear();
    return false;
}

bool pureCallRun(localContextUTF8* context, const localBodyCompiled& compiled, const plainValue* arguments,
                 plainValue& value)
{
    const unsigned int levels = localRunLimits::poolRoomLevels();
    const unsigned int depth = callDepthOf();
    if (levels == 0 || depth > tooDeepFromOf()) return false;
    tooDeepFromOf() = ~0u;
    const pureRun run{context->functionsNearest(), ++runsCounted, depth + levels, false};
    if (pureCall(run, compiled, arguments, executeDepthOf(), depth, value)) return true;
    if (run.tooDeep) tooDeepFromOf() = depth;
    return false;
}

bool pureBodyRun(localContextUTF8* context, const localOperatorCompiled* body,
                 const std::vector<localValueDescription*>& arguments, localValueDescription& target)
{
    // As bodyExecute would take it: the fast paths on, its plan compiled, its arguments plain.
    if (!planPathsOn() || target.type == localValueDescription::typeObject) return false;
    const localNodePlan* plan = body->plan.get();
    if (plan == nullptr || plan->node != body || !plan->body || !plan->compiled || !plan->compiled->pureCode ||
        !body->functions.empty() || arguments.size() < body->arguments.size())
        return false;
    plainValue given[argumentsDirect];
    for (std::size_t i = 0; i < body->arguments.size(); ++i)
        if (!plainOf(*arguments[i], given[i])) return false;
    plainValue value;
    if (!pureCallRun(context, *plan->compiled, given, value)) return false;
    localEvaluator::plainValueStore(target, value);
    return true;
}

} // namespace localExecutor
