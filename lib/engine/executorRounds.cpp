// Executor, tight rounds (a fast path): a WHILE whose rounds run only plain assignments to
// existing names and IFs with plain conditions, flattened once into three-address operations
// on registers: one per variable named (its cell resolved as the loop starts), the constants
// and the temporaries. Such a round runs no code but the computation itself: nothing the
// compiled statements check changes between rounds (the pool, the nesting, the texts, the
// variables), so their checks and name look-ups are made once as the loop starts, and the
// variables are written back as each round ends. A round whose operator refuses its values
// is dropped (its cells still hold the round's start) and run the compiled way from its
// condition.
#include "engine/executorCompiledPrivate.h"

#include <algorithm>
#include <cstdint>

struct localRoundCompiled {
    struct op_t {
        enum code_t : unsigned char {
            codeMove,           // to = left
            codeUnary,          // to = unary left
            codePlus,           // to = left + right, on two numbers
            codeMinus,          // to = left - right
            codeTimes,          // to = left * right
            codeModulo,         // to = left % right
            codeLess,           // to = left < right, on two numbers
            codeGreater,        // to = left > right
            codeLessOrEqual,    // to = left <= right
            codeGreaterOrEqual, // to = left >= right
            codeBinary,         // to = left binary right, as plainReduce computes it
            codeJumpUnless,     // on to unless left holds
            codeJump,           // on to
            codeTest,           // the loop's condition (left): on when it holds, else the loop ends
            codeAgain           // the round's end: the variables written back, the next round
        };
        code_t code = codeJump;
        localPossibleUnaryOperation unary = localPossibleUnaryOperationNONE;
        localPossibleBinaryOperation binary = localPossibleBinaryOperationNONE;
        unsigned short to = 0; // a register, or where a jump goes
        unsigned short left = 0;
        unsigned short right = 0;
    };
    // A name read (by a step, as nameRead reads it) or assigned (as assignPlainRun finds its
    // target), resolved as the loop starts; its register is its variable's (by its name).
    struct name_t {
        const localPlainCompiled* compiled = nullptr;
        const localPlainCompiled::step_t* step = nullptr;
        const localCompiledOperation* assignment = nullptr;
        unsigned short variable = 0;
    };
    static constexpr std::size_t variablesMost = 32;
    static constexpr std::size_t registersMost = 160;
    static constexpr std::size_t opsMost = 4096;
    static constexpr unsigned int nestingMost = 8; // IFs within one another

    std::vector<op_t> ops;
    std::vector<name_t> names;
    std::vector<std::u16string> variables;     // registers 0.. by name
    std::vector<unsigned short> written;       // the variables assigned
    std::vector<std::pair<unsigned short, localEvaluator::plainValue>> constants; // registers set once
    unsigned short registers = 0;
    std::vector<const localPlainCompiled*> expressions;  // each one's checks made as the loop starts
    std::vector<const localOperatorCompiled*> lastNodes;  // result unused: set as the rounds enter them
    std::vector<const localOperatorCompiled*> otherNodes; // result unused for good (not last)
    unsigned int enterDeepest = 0; // the deepest nodeEnter of a round, above the loop's depth
    unsigned int nesting = 0;
    bool conditionReadsName = false;
};

void localRoundDelete::operator()(localRoundCompiled* rounds) const { delete rounds; }

namespace localExecutor {

namespace {

using op_t = localRoundCompiled::op_t;
using localEvaluator::plainValue;

// ---- compiling ----

// The variables' registers first (numbered as met, before any other), then the rest.
class roundCompiler {
public:
    explicit roundCompiler(localRoundCompiled& round) : round(round) {}

    // The loop's condition, its test and its body's statements at their level.
    bool loopCompile(const localCompiledOperation& loop)
    {
        namesCollect(loop);
        if (failed) return false;
        round.registers = static_cast<unsigned short>(round.variables.size());
        op(op_t::codeTest, 0, expressionCompile(*loop.value));
        const localCompiledBranch& body = loop.branches[0];
        const bool alone = body.plan != loop.plan;
        if (alone) round.lastNodes.push_back(body.plan->node);
        if (!statementsCompile(body.operations, alone ? 2 : 1, 1)) return false;
        op(op_t::codeAgain, 0, 0);
        return !failed;
    }

private:
    localRoundCompiled& round;
    bool failed = false;

    // The register of a variable by its name.
    unsigned short variableOf(const std::u16string& name)
    {
        std::size_t i = 0;
        while (i < round.variables.size() && round.variables[i] != name) ++i;
        if (i == round.variables.size()) round.variables.push_back(name);
        if (round.variables.size() > localRoundCompiled::variablesMost) failed = true;
        return static_cast<unsigned short>(i);
    }
    void nameAdd(const localPlainCompiled* compiled, const localPlainCompiled::step_t* step,
                 const localCompiledOperation* assignment, const std::u16string& name)
    {
        localRoundCompiled::name_t made;
        made.compiled = compiled;
        made.step = step;
        made.assignment = assignment;
        made.variable = variableOf(name);
        round.names.push_back(made);
    }
    // The names of an expression, read.
    void namesOf(const localPlainCompiled& compiled)
    {
        for (const localPlainCompiled::step_t& step : compiled.steps)
            if ((step.kind == localPlainCompiled::step_t::kindSlot ||
                 step.kind == localPlainCompiled::step_t::kindName) &&
                step.chain->constant == localNameChainParsed::constantNone)
                nameAdd(&compiled, &step, nullptr, step.chain->nameUpper);
    }
    // Every name the loop reads or assigns, in its statements as compiled.
    void namesCollect(const localCompiledOperation& operation)
    {
        if (operation.value) namesOf(*operation.value);
        if (operation.kind == localCompiledOperation::kindAssignPlain) {
            nameAdd(nullptr, nullptr, &operation, operation.plan->node->name);
            const unsigned short variable = round.names.back().variable;
            if (std::find(round.written.begin(), round.written.end(), variable) == round.written.end())
                round.written.push_back(variable);
        }
        for (const localCompiledBranch& branch : operation.branches) {
            if (branch.condition) namesOf(*branch.condition);
            for (const localCompiledOperation& inner : branch.operations) namesCollect(inner);
        }
    }

    unsigned short temporary()
    {
        if (round.registers >= localRoundCompiled::registersMost) failed = true;
        return failed ? 0 : round.registers++;
    }
    std::size_t op(op_t::code_t code, unsigned short to, unsigned short left, unsigned short right = 0)
    {
        op_t made;
        made.code = code;
        made.to = to;
        made.left = left;
        made.right = right;
        round.ops.push_back(made);
        if (round.ops.size() >= localRoundCompiled::opsMost) failed = true;
        return round.ops.size() - 1;
    }
    unsigned short constant(double number, bool boolean)
    {
        const unsigned short made = temporary();
        round.constants.emplace_back(made, plainValue{number, boolean});
        return made;
    }
    static op_t::code_t binaryCode(localPossibleBinaryOperation binary)
    {
        switch (binary) {
        case localPossibleBinaryOperationPLUS: return op_t::codePlus;
        case localPossibleBinaryOperationMINUS: return op_t::codeMinus;
        case localPossibleBinaryOperationMULT: return op_t::codeTimes;
        case localPossibleBinaryOperationMOD: return op_t::codeModulo;
        case localPossibleBinaryOperationLESS: return op_t::codeLess;
        case localPossibleBinaryOperationGREATER: return op_t::codeGreater;
        case localPossibleBinaryOperationLESSOREQUAL: return op_t::codeLessOrEqual;
        case localPossibleBinaryOperationGREATEROREQUAL: return op_t::codeGreaterOrEqual;
        default: return op_t::codeBinary;
        }
    }
    unsigned short binaryOp(localPossibleBinaryOperation binary, unsigned short left, unsigned short right)
    {
        const unsigned short to = temporary();
        round.ops[op(binaryCode(binary), to, left, right)].binary = binary;
        return to;
    }

    // The steps of a plain form as operations; the register of its value.
    unsigned short expressionCompile(const localPlainCompiled& compiled)
    {
        using step_t = localPlainCompiled::step_t;
        round.expressions.push_back(&compiled);
        std::vector<unsigned short> stack;
        for (const step_t& step : compiled.steps) {
            switch (step.kind) {
            case step_t::kindNumber: stack.push_back(constant(step.number, false)); break;
            case step_t::kindSlot:
            case step_t::kindName:
                if (step.chain->constant != localNameChainParsed::constantNone)
                    stack.push_back(constant(step.chain->constant == localNameChainParsed::constantTrue ? 1 : 0, true));
                else
                    stack.push_back(variableOf(step.chain->nameUpper));
                break;
            case step_t::kindUnary: {
                const unsigned short to = temporary();
                round.ops[op(op_t::codeUnary, to, stack.back())].unary = step.unary;
                stack.back() = to;
                break;
            }
            case step_t::kindBinary: {
                const unsigned short right = stack.back();
                stack.pop_back();
                stack.back() = binaryOp(step.binary, stack.back(), right);
                break;
            }
            case step_t::kindBinaryNumber:
                stack.back() = binaryOp(step.binary, stack.back(), constant(step.number, false));
                break;
            }
        }
        if (stack.size() != 1) failed = true;
        return stack.empty() ? 0 : stack.back();
    }

    // An assignment: its value's last operation writes the variable, or a move does.
    void assignmentCompile(const localCompiledOperation& operation)
    {
        const std::size_t before = round.ops.size();
        const unsigned short value = expressionCompile(*operation.value);
        const unsigned short variable = variableOf(operation.plan->node->name);
        if (round.ops.size() > before && round.ops.back().to == value && value >= round.variables.size())
            round.ops.back().to = variable;
        else
            op(op_t::codeMove, variable, value);
    }

    // A level's statements (offset: its depth above the loop's; nesting: of IFs, this one's).
    bool statementsCompile(const std::vector<localCompiledOperation>& operations, unsigned int offset,
                           unsigned int nesting)
    {
        for (std::size_t i = 0; i < operations.size(); ++i) {
            const localCompiledOperation& operation = operations[i];
            (i + 1 == operations.size() ? round.lastNodes : round.otherNodes).push_back(operation.plan->node);
            switch (operation.kind) {
            case localCompiledOperation::kindAssignPlain: assignmentCompile(operation); break;
            case localCompiledOperation::kindIf:
                if (!conditionalCompile(operation, offset, nesting)) return false;
                break;
            default: return false;
            }
        }
        return !failed;
    }

    // IF: each branch's condition tested in turn, the first that holds entering its block.
    bool conditionalCompile(const localCompiledOperation& operation, unsigned int offset, unsigned int nesting)
    {
        if (nesting > localRoundCompiled::nestingMost) return false;
        if (nesting > round.nesting) round.nesting = nesting;
        if (offset > round.enterDeepest) round.enterDeepest = offset;
        std::vector<std::size_t> ends;
        for (const localCompiledBranch& branch : operation.branches) {
            round.lastNodes.push_back(branch.plan->node);
            std::size_t skip = 0;
            const bool tested = static_cast<bool>(branch.condition);
            if (tested) skip = op(op_t::codeJumpUnless, 0, expressionCompile(*branch.condition));
            if (!statementsCompile(branch.operations, offset + 2, nesting + 1)) return false;
            ends.push_back(op(op_t::codeJump, 0, 0));
            if (tested) round.ops[skip].to = static_cast<unsigned short>(round.ops.size());
        }
        for (std::size_t end : ends) round.ops[end].to = static_cast<unsigned short>(round.ops.size());
        return true;
    }
};

// ---- binding ----

// The cell a name resolves to now, as the compiled statements resolve it.
localValueDescription* cellOf(localContextUTF8* context, const localRoundCompiled::name_t& name)
{
    if (const localCompiledOperation* assignment = name.assignment) {
        const localOperatorCompiled* node = assignment->plan->node;
        const localVariablesShape* shape = assignment->value->body->shape;
        if (assignment->slot >= 0 && shape != nullptr && context->shapeOfVariables() == shape)
            return context->variables[static_cast<std::size_t>(assignment->slot)].value;
        return context->varValueGetCached(node->name, node->name, node->variableCache);
    }
    const localPlainCompiled::step_t& step = *name.step;
    if (step.kind == localPlainCompiled::step_t::kindSlot) {
        const localVariablesShape* shape = name.compiled->body->shape;
        if (shape != nullptr && context->shapeOfVariables() == shape) return context->variables[step.slot].value;
    }
    const localNameChainParsed& chain = *step.chain;
    return context->varValueGetCached(chain.names.back(), chain.nameUpper, chain.variableCache);
}

// The stack a round's compiled run could take below this frame: its IFs' frames, with room.
bool stackRoomFor(const localRoundCompiled& round)
{
    if (!localRunLimits::stackRoom()) return false;
    const std::uintptr_t margin = static_cast<std::uintptr_t>(16384) * (round.nesting + 1);
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > localStackBudget::floorOf() + margin;
}

// Every check the compiled way makes in each round passes now (so in every round: no round
// changes what they read), and no statement needs its result.
bool checksPass(const localRoundCompiled& round, const localCompiledOperation& loop,
                const localValueDescription* result)
{
    const localNodePlan& plan = *loop.plan;
    if (result != nullptr || localEvaluator::appendInProgressOf() != nullptr || !plan.node->resultUnused ||
        !plan.conditionCallFree || !localRunLimits::executeRoom(executeDepthOf() + round.enterDeepest) ||
        !localRunLimits::poolRoomForRead() || !stackRoomFor(round))
        return false;
    for (const localOperatorCompiled* node : round.otherNodes)
        if (!node->resultUnused) return false;
    for (const localNodePlan* text : plan.texts)
        if (!textCurrent(*text)) return false;
    for (const localPlainCompiled* compiled : round.expressions) {
        const localExpressionPlain& plain = *compiled->parsed->plain;
        if (!localRunLimits::expressionRoom(localEvaluator::expressionDepthOf() + plain.depth) ||
            (plain.readsName && !localEvaluator::plainNamesCheck(plain)))
            return false;
    }
    return true;
}

// Each variable's cell, every name of it resolving to it and no other variable's, holding a
// plain value: its register takes the value. False when one does not.
bool cellsBind(const localRoundCompiled& round, localContextUTF8* context, localValueDescription** cells,
               plainValue* registers)
{
    const std::size_t count = round.variables.size();
    for (std::size_t i = 0; i < count; ++i) cells[i] = nullptr;
    for (const localRoundCompiled::name_t& name : round.names) {
        localValueDescription* cell = cellOf(context, name);
        localValueDescription*& bound = cells[name.variable];
        if (cell == nullptr || (bound != nullptr && bound != cell) || !plainOf(*cell, registers[name.variable]))
            return false;
        bound = cell;
    }
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (cells[i] == cells[j]) return false;
    return true;
}

// ---- running ----

LOCAL_INLINE_ALWAYS bool numbers(const plainValue& left, const plainValue& right)
{
    return !left.boolean && !right.boolean;
}

// An operator that cannot fail on two numbers into to; false for any other values.
template <localPossibleBinaryOperation operation>
LOCAL_INLINE_ALWAYS bool numbersTo(plainValue& to, const plainValue& left, const plainValue& right)
{
    if (!numbers(left, right)) return false;
    to = plainValue{localEvaluator::numbersCompute<operation>(left.num, right.num),
                    localEvaluator::numbersGiveBoolean(operation)};
    return true;
}

// The variables assigned written back into their cells from their registers.
LOCAL_INLINE_ALWAYS void variablesStore(const localRoundCompiled& round, localValueDescription* const* cells,
                                        const plainValue* registers)
{
    for (unsigned short variable : round.written) {
        localValueDescription& cell = *cells[variable];
        cell.type = registers[variable].boolean ? localValueDescription::typeBoolean : localValueDescription::typeNumber;
        cell.num = registers[variable].num;
    }
}

// The rounds by their operations on the registers bound; as roundsRun.
bool roundsLoop(localReturnStateType& state, const localRoundCompiled& round, localValueDescription* const* cells,
                plainValue* registers, bool& polled)
{
    const op_t* const ops = round.ops.data();
    const op_t* pc = ops;
    localReturnStateType roundState = state;
    bool first = true;
    for (;;) {
        const op_t& op = *pc;
        const plainValue& left = registers[op.left];
        const plainValue& right = registers[op.right];
        plainValue& to = registers[op.to];
        switch (op.code) {
        case op_t::codeMove: to = left; ++pc; continue;
        case op_t::codeUnary: {
            plainValue value = left;
            if (!localEvaluator::plainUnary(value, op.unary)) break;
            to = value;
            ++pc;
            continue;
        }
        case op_t::codePlus:
            if (!numbersTo<localPossibleBinaryOperationPLUS>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeMinus:
            if (!numbersTo<localPossibleBinaryOperationMINUS>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeTimes:
            if (!numbersTo<localPossibleBinaryOperationMULT>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeModulo: {
            double num = 0;
            localReturnStateType refused = localReturnStateOk; // the compiled way meets it again
            if (!numbers(left, right) || !localEvaluator::remainderOf(refused, left.num, right.num, num)) break;
            to = plainValue{num, false};
            ++pc;
            continue;
        }
        case op_t::codeLess:
            if (!numbersTo<localPossibleBinaryOperationLESS>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeGreater:
            if (!numbersTo<localPossibleBinaryOperationGREATER>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeLessOrEqual:
            if (!numbersTo<localPossibleBinaryOperationLESSOREQUAL>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeGreaterOrEqual:
            if (!numbersTo<localPossibleBinaryOperationGREATEROREQUAL>(to, left, right)) break;
            ++pc;
            continue;
        case op_t::codeBinary: {
            plainValue value = left;
            if (!localEvaluator::plainBinary(value, right, op.binary)) break;
            to = value;
            ++pc;
            continue;
        }
        case op_t::codeJumpUnless: pc = localEvaluator::truthOf(left.num) ? pc + 1 : ops + op.to; continue;
        case op_t::codeJump: pc = ops + op.to; continue;
        case op_t::codeTest:
            if (round.conditionReadsName) state = localReturnStateOk;
            if (!localEvaluator::truthOf(left.num)) return true;
            state = localReturnStateOk; // the round's nodeEnter, and each statement's start
            if (first) {                // the statements' results as the compiled way sets them
                for (const localOperatorCompiled* node : round.lastNodes) node->resultUnused = true;
                first = false;
            }
            ++pc;
            continue;
        case op_t::codeAgain:
            variablesStore(round, cells, registers);
            roundState = state;
            if (__builtin_expect(localInterrupt::pending(), 0)) { // a poll or a stop: roundsRun sees to it
                polled = true;
                break;
            }
            pc = ops;
            continue;
        }
        state = roundState; // an operator refused its values: the round is run the compiled way
        return false;
    }
}

} // namespace

std::unique_ptr<localRoundCompiled, localRoundDelete> roundsCompile(const localCompiledOperation& loop)
{
    std::unique_ptr<localRoundCompiled, localRoundDelete> round(new localRoundCompiled);
    round->conditionReadsName = loop.plan->expression->parsed.plain->readsName;
    if (!roundCompiler(*round).loopCompile(loop)) return nullptr;
    return round;
}

bool roundsRun(localReturnStateType& state, localContextUTF8* context, const localCompiledOperation& loop,
               const localValueDescription* result)
{
    const localRoundCompiled& round = *loop.rounds;
    localValueDescription* cells[localRoundCompiled::variablesMost];
    plainValue registers[localRoundCompiled::registersMost];
    for (;;) {
        if (!checksPass(round, loop, result) || !cellsBind(round, context, cells, registers)) return false;
        for (const auto& constant : round.constants) registers[constant.first] = constant.second;
        bool polled = false;
        if (roundsLoop(state, round, cells, registers, polled)) return true;
        // Between two rounds a poll is served and the rounds go on bound afresh (the hook may
        // have changed variables); a stop, or an operator that refused, goes the compiled way.
        if (!polled || localInterrupt::pendingServe()) return false;
    }
}

} // namespace localExecutor
