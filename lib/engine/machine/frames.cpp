// Frames: a function body that only computes on numbers and booleans (its parameters, locals
// declared at its start, IF, RETURN, calls of such bodies) lowered into register instructions
// and called with a frame of registers: parameters, locals, the values being computed, then
// the constants (TRUE and 1 each their own). Such a call changes nothing but its value, and
// no name is looked up while it runs, so its frame need not be a context. The run counts the
// depths as the general way counts them and gives up where a limit might refuse, where a value
// is not plain or an operator refuses, or where a callee is not such a body; nothing has
// changed by then, and the call is made the general way, which meets the same thing in the
// same place.
#include "engine/machine/localMachine.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/localInterrupt.h"
#include "base/localStackBudget.h"
#include "base/localStackSegment.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/operatorRules.h"
#include "engine/runLimits.h"
#include "values/localValueDescription.h"

using localEvaluator::plainValue;

namespace localMachine {
namespace {

struct frameForm;

struct frameOp {
    enum kind_t : unsigned char {
        opBinary, // any operator on two plain values, as operatorRules has it
        opPlus,
        opMinus,
        opTimes,
        opLess,
        opGreater,
        opEqual, // two numbers here, else as opBinary
        opUnary,
        opMove,
        opJumpUnless,
        opJump,
        opReturn,
        opCall
    };
    kind_t kind = opReturn;
    localPossibleBinaryOperation binary = localPossibleBinaryOperationNONE;
    localPossibleUnaryOperation unary = localPossibleUnaryOperationNONE;
    std::uint16_t target = 0;                    // the register written
    std::uint16_t left = 0;                      // the register read; opCall: the first argument's
    std::uint16_t right = 0;                     // opBinary: the second register read; opCall: how many arguments
    std::uint32_t jump = 0;                      // opJump, opJumpUnless: where the run goes on
    unsigned int execute = 0;                    // opCall: the execute depth the call starts at, above the body's call
    const localNameChainParsed* chain = nullptr; // opCall
    // opCall: the callee as last found, while no function list and no form has changed since.
    mutable std::uint64_t generation = 0;
    mutable const localContextUTF8* nearest = nullptr;
    mutable std::uint64_t epoch = 0;
    mutable const frameForm* callee = nullptr;
};

// A node the form was lowered from, with the hook and the text it had then.
struct frameNode {
    const localOperatorCompiled* node;
    const char16_t* text;
    std::size_t size;
};

struct frameForm {
    static constexpr unsigned int registersMost = 48;
    std::vector<frameOp> ops;
    std::vector<plainValue> constants;
    unsigned int parameters = 0;
    unsigned int slots = 0; // parameters, locals and the values being computed: the constants follow
    unsigned int executeNeed = 0;
    unsigned int expressionNeed = 0;
    std::vector<frameNode> nodes;
    std::vector<const localNameChainParsed*> names;                    // every name read
    std::vector<std::shared_ptr<const localExpressionCompiled>> texts; // what the ops point into
    mutable std::uint64_t checked = 0; // the run that found the nodes and names as lowered (a run changes neither)
};

// ---- lowering ----

// Registers are numbered as the form is made: a constant's number is marked until the form is
// complete and the constants go after every other register.
constexpr std::uint16_t constantMark = 0x8000;

class frameLowering {
public:
    explicit frameLowering(frameForm& form) : form(form) {}
    bool stackShort = false; // given up on a short stack: to be lowered again on a longer one

    bool body(const localOperatorCompiled& body)
    {
        if (body.type != localCompiledOperatorTypeBLOCK || body.name.empty() || !body.functions.empty() ||
            body.children.empty() || body.children.back().type != localCompiledOperatorTypeRENURN)
            return false;
        for (const argDeclaration& parameter : body.arguments) {
            if (!parameter.typeName.empty() || parameter.flag || slotOf(parameter.name) >= 0) return false;
            names.push_back(parameter.name);
        }
        form.parameters = static_cast<unsigned int>(names.size());
        for (const localOperatorCompiled& child : body.children) { // the locals: VAR statements first
            if (child.type != localCompiledOperatorTypeASSIGNMENT || !child.declaration) break;
            ++locals;
        }
        if (!statements(body, 0)) return false;
        return finish();
    }

private:
    frameForm& form;
    std::vector<std::u16string> names; // of the registers: parameters, then the locals declared so far
    unsigned int locals = 0;
    unsigned int height = 0; // values being computed
    unsigned int heightMost = 0;
    std::vector<std::uint16_t> stack; // their registers

    int slotOf(const std::u16string& nameUpper) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == nameUpper) return static_cast<int>(i);
        return -1;
    }
    std::uint16_t temporary(unsigned int at) const { return static_cast<std::uint16_t>(form.parameters + locals + at); }
    std::uint32_t here() const { return static_cast<std::uint32_t>(form.ops.size()); }

    bool node(const localOperatorCompiled& node)
    {
        if (node.executeFunction != &localOperatorCompiled::execute) return false;
        form.nodes.push_back(frameNode{&node, node.expression.data(), node.expression.size()});
        return true;
    }

    // The kept parsed form of a node's expression (none read on a short stack).
    const localExpressionParsed* parsedOf(const localOperatorCompiled& node)
    {
        std::shared_ptr<const localExpressionCompiled> transient;
        const localExpressionCompiled& kept = node.expressionCompiledGet(transient);
        if (transient || kept.stackShort) stackShort = true;
        if (stackShort || !node.expressionCompiled) return nullptr;
        form.texts.push_back(node.expressionCompiled);
        return &node.expressionCompiled->parsed;
    }

    // The statements of a block at level (the body's own at 0).
    bool statements(const localOperatorCompiled& block, unsigned int level)
    {
        if (level + 1 > form.executeNeed) form.executeNeed = level + 1;
        bool declaring = level == 0;
        for (const localOperatorCompiled& child : block.children) {
            if (!node(child)) return false;
            switch (child.type) {
            case localCompiledOperatorTypeASSIGNMENT: {
                if (child.name.empty() || child.declaration != declaring) return false;
                if (child.declaration && (child.expression.empty() || slotOf(child.name) >= 0)) return false;
                const int slot = child.declaration ? static_cast<int>(names.size()) : slotOf(child.name);
                if (slot < 0 || !value(child, level + 2)) return false;
                emitMove(static_cast<std::uint16_t>(slot));
                if (child.declaration)
                    names.push_back(child.name);
                else
                    declaring = false;
                break;
            }
            case localCompiledOperatorTypeRENURN: {
                declaring = false;
                if (!value(child, level + 2)) return false;
                frameOp op;
                op.kind = frameOp::opReturn;
                op.left = pop();
                form.ops.push_back(op);
                break;
            }
            case localCompiledOperatorTypeIF:
                declaring = false;
                if (!conditional(child, level)) return false;
                break;
            default: return false;
            }
        }
        return true;
    }

    // IF at level: each condition one level deeper, each branch a block there.
    bool conditional(const localOperatorCompiled& node, unsigned int level)
    {
        std::vector<std::uint32_t> ends;
        for (const localOperatorCompiled& branch : node.children) {
            if (!this->node(branch) || branch.type != localCompiledOperatorTypeBLOCK || !branch.name.empty() ||
                !branch.functions.empty())
                return false;
            if (branch.expression.empty()) {
                if (!statements(branch, level + 2)) return false;
                break;
            }
            if (!value(branch, level + 2)) return false;
            const std::uint32_t test = here();
            frameOp op;
            op.kind = frameOp::opJumpUnless;
            op.left = pop();
            form.ops.push_back(op);
            if (!statements(branch, level + 2)) return false;
            ends.push_back(here());
            frameOp jump;
            jump.kind = frameOp::opJump;
            form.ops.push_back(jump);
            form.ops[test].jump = here();
        }
        for (std::uint32_t at : ends) form.ops[at].jump = here();
        return true;
    }

    // The node's expression onto the stack; its calls start execute levels above the body's call.
    bool value(const localOperatorCompiled& node, unsigned int execute)
    {
        const localExpressionParsed* parsed = parsedOf(node);
        return parsed != nullptr && expression(*parsed, 1, execute);
    }

    // As the general computation reduces it: operands left to right, the prefix on the first,
    // each operator as soon as precedence lets it apply.
    bool expression(const localExpressionParsed& parsed, unsigned int depth, unsigned int execute)
    {
        if (!localStackBudget::enough()) {
            stackShort = true;
            return false;
        }
        if (!operand(parsed.first, depth, execute)) return false;
        if (parsed.prefix != localPossibleUnaryOperationNONE) {
            if (parsed.prefix != localPossibleUnaryOperationMINUS && parsed.prefix != localPossibleUnaryOperationNOT)
                return false;
            frameOp op;
            op.kind = frameOp::opUnary;
            op.unary = parsed.prefix;
            op.left = pop();
            op.target = push();
            form.ops.push_back(op);
        }
        std::vector<localPossibleBinaryOperation> pending;
        for (const localExpressionParsed::tail_t& tail : parsed.tails) {
            if (tail.conditional) return false;
            while (!pending.empty() && tail.operation <= pending.back()) {
                emitBinary(pending.back());
                pending.pop_back();
            }
            if (!operand(tail.operand, depth, execute)) return false;
            pending.push_back(tail.operation);
        }
        for (; !pending.empty(); pending.pop_back()) emitBinary(pending.back());
        return true;
    }

    bool operand(const localOperandParsed& operand, unsigned int depth, unsigned int execute)
    {
        // Counted one deeper than read: the form gives up before the general way could refuse.
        if (depth + 1 > form.expressionNeed) form.expressionNeed = depth + 1;
        switch (operand.kind) {
        case localOperandParsed::kindNumber: pushRegister(constant(plainValue{operand.number, false})); return true;
        case localOperandParsed::kindParenthesis:
            return !operand.error && operand.inner && expression(*operand.inner, depth + 1, execute);
        case localOperandParsed::kindChain: break;
        default: return false;
        }
        const localNameChainParsed& chain = *operand.chain;
        if (chain.names.size() != 1 || chain.wordError || chain.listError) return false;
        if (!chain.call) {
            if (chain.constant != localNameChainParsed::constantNone) {
                pushRegister(
                    constant(plainValue{chain.constant == localNameChainParsed::constantTrue ? 1.0 : 0.0, true}));
                return true;
            }
            const int slot = slotOf(chain.nameUpper);
            if (slot < 0) return false; // a name of the caller's
            form.names.push_back(&chain);
            pushRegister(static_cast<std::uint16_t>(slot));
            return true;
        }
        const unsigned int first = height;
        for (const localExpressionParsed& argument : chain.arguments) {
            if (!expression(argument, depth + 1, execute)) return false;
            const std::uint16_t at = temporary(height - 1);
            if (stack.back() != at) { // each argument in its own register, in order
                emitMoveTo(stack.back(), at);
                stack.back() = at;
            }
        }
        frameOp op;
        op.kind = frameOp::opCall;
        op.chain = &chain;
        op.left = temporary(first);
        op.right = static_cast<std::uint16_t>(chain.arguments.size());
        op.execute = execute;
        while (height > first) pop();
        op.target = push();
        form.ops.push_back(op);
        return true;
    }

    std::uint16_t constant(const plainValue& value)
    {
        for (std::size_t i = 0; i < form.constants.size(); ++i)
            if (form.constants[i].boolean == value.boolean &&
                std::memcmp(&form.constants[i].num, &value.num, sizeof value.num) == 0)
                return static_cast<std::uint16_t>(constantMark | i);
        form.constants.push_back(value);
        return static_cast<std::uint16_t>(constantMark | (form.constants.size() - 1));
    }

    void pushRegister(std::uint16_t reg)
    {
        stack.push_back(reg);
        if (++height > heightMost) heightMost = height;
    }
    // A new value being computed, in the register of its place.
    std::uint16_t push()
    {
        pushRegister(temporary(height));
        return stack.back();
    }
    std::uint16_t pop()
    {
        --height;
        const std::uint16_t reg = stack.back();
        stack.pop_back();
        return reg;
    }

    void emitBinary(localPossibleBinaryOperation binary)
    {
        frameOp op;
        switch (binary) {
        case localPossibleBinaryOperationPLUS: op.kind = frameOp::opPlus; break;
        case localPossibleBinaryOperationMINUS: op.kind = frameOp::opMinus; break;
        case localPossibleBinaryOperationMULT: op.kind = frameOp::opTimes; break;
        case localPossibleBinaryOperationLESS: op.kind = frameOp::opLess; break;
        case localPossibleBinaryOperationGREATER: op.kind = frameOp::opGreater; break;
        case localPossibleBinaryOperationEQUAL: op.kind = frameOp::opEqual; break;
        default: op.kind = frameOp::opBinary; break;
        }
        op.binary = binary;
        op.right = pop();
        op.left = pop();
        op.target = push();
        form.ops.push_back(op);
    }

    void emitMoveTo(std::uint16_t from, std::uint16_t to)
    {
        frameOp op;
        op.kind = frameOp::opMove;
        op.left = from;
        op.target = to;
        form.ops.push_back(op);
    }
    void emitMove(std::uint16_t slot) { emitMoveTo(pop(), slot); }

    // The constants after every other register.
    bool finish()
    {
        form.slots = form.parameters + locals + heightMost;
        if (form.slots + form.constants.size() > frameForm::registersMost) return false;
        auto resolve = [&](std::uint16_t& reg) {
            if (reg & constantMark) reg = static_cast<std::uint16_t>(form.slots + (reg & ~constantMark));
        };
        for (frameOp& op : form.ops) {
            resolve(op.left);
            if (op.kind != frameOp::opCall) resolve(op.right);
        }
        return true;
    }
};

// ---- the forms of this thread ----

struct kept {
    std::uint64_t serial = 0;
    std::uint64_t unfitGeneration = 0;     // a callee was no such body while the function lists were so
    std::unique_ptr<const frameForm> form; // null: the body has no frame form
};

struct frameTable {
    std::unordered_map<const localOperatorCompiled*, kept> forms;
    std::uint64_t epoch = 1; // counts the forms dropped: a callee kept by a call is valid while it stays
    unsigned int running = 0;
    unsigned int tooDeepFrom = ~0u; // the call depth from which a run gave up at a depth limit
    std::uint64_t runs = 0;
};

frameTable& tableOf()
{
    static thread_local frameTable table;
    return table;
}

constexpr std::size_t tableRoom = 4096;

kept* keptOf(const localOperatorCompiled* body)
{
    frameTable& table = tableOf();
    auto found = table.forms.find(body);
    if (found != table.forms.end() && found->second.serial == body->serial) return &found->second;
    // While frames run, forms are only added (a form in use is never dropped).
    if (table.running != 0 && found != table.forms.end()) return nullptr;
    auto form = std::make_unique<frameForm>();
    frameLowering lowering(*form);
    const bool fit = lowering.body(*body);
    if (lowering.stackShort) return nullptr; // lowered again on a longer stack
    if (table.running == 0 && table.forms.size() >= tableRoom) {
        table.forms.clear();
        ++table.epoch;
    } else if (found != table.forms.end()) {
        table.forms.erase(found);
        ++table.epoch;
    }
    kept& entry = table.forms[body];
    entry.serial = body->serial;
    if (fit) entry.form = std::move(form);
    return &entry;
}

// The form of the body as its nodes are now, or null.
const frameForm* formOf(const localOperatorCompiled* body)
{
    const kept* entry = keptOf(body);
    if (entry == nullptr || !entry->form || entry->unfitGeneration == localContextUTF8::functionsGeneration)
        return nullptr;
    return entry->form.get();
}

// ---- running ----

struct frameRun {
    localContextUTF8* context;       // where the calls are found (no frame has functions of its own)
    const localContextUTF8* nearest; // its nearest function list
    unsigned int callBeyond;         // the call depth from which the general way could meet a full pool
    std::uint64_t stamp;             // the run's number
    mutable bool tooDeep;
    mutable bool calleeUnfit;
};

// Each node with the hook and the text it was lowered with, and no name read a member of CONTEXT.
// Checked once a run.
LOCAL_INLINE_ALWAYS bool formCurrent(const frameRun& run, const frameForm& form)
{
    if (form.checked == run.stamp) return true;
    for (const frameNode& node : form.nodes)
        if (node.node->executeFunction != &localOperatorCompiled::execute ||
            node.node->expression.data() != node.text || node.node->expression.size() != node.size)
            return false;
    for (const localNameChainParsed* chain : form.names)
        if (!localContextUTF8::nameIsPlain(chain->names.back(), &chain->plainCache)) return false;
    form.checked = run.stamp;
    return true;
}

// The body the call finds, by the function lists as the run found them.
const frameForm* calleeOf(const frameRun& run, const frameOp& op)
{
    if (op.generation == localContextUTF8::functionsGeneration && op.nearest == run.nearest &&
        op.epoch == tableOf().epoch)
        return op.callee;
    const localContextUTF8::functionDescription* function = run.context->functionFind(op.chain->nameUpper);
    if (function == nullptr || function->body == nullptr ||
        function->body->executeFunction != &localOperatorCompiled::execute ||
        function->body->arguments.size() > op.right) {
        run.calleeUnfit = true;
        return nullptr;
    }
    const frameForm* callee = formOf(function->body);
    if (callee == nullptr) {
        run.calleeUnfit = true;
        return nullptr;
    }
    op.generation = localContextUTF8::functionsGeneration;
    op.nearest = run.nearest;
    op.epoch = tableOf().epoch;
    op.callee = callee;
    return callee;
}

// A call of the form at depths execute and call as the general way counts them: its node
// entered, the call counted, its statements a level below, its expressions counted from 0.
bool frameRunCall(const frameRun& run, const frameForm& form, const plainValue* arguments, unsigned int execute,
                  unsigned int call, plainValue& value)
{
    if (!localRunLimits::executeRoom(execute + form.executeNeed) || !localRunLimits::callRoom(call) ||
        call >= run.callBeyond) {
        run.tooDeep = true;
        return false;
    }
    if (!localRunLimits::expressionRoom(form.expressionNeed) || !localRunLimits::stackRoom() || !formCurrent(run, form))
        return false;
    if (__builtin_expect(localInterrupt::pending(), 0) && localInterrupt::pendingServe())
        return false; // the general way stops
    plainValue registers[frameForm::registersMost];
    for (unsigned int i = 0; i < form.parameters; ++i) registers[i] = arguments[i];
    const std::size_t constants = form.constants.size();
    for (std::size_t i = 0; i < constants; ++i) registers[form.slots + i] = form.constants[i];
    const frameOp* const ops = form.ops.data();
    for (const frameOp* op = ops;; ++op) {
#define LOCAL_FRAME_NUMBERS(kind, operation)                                                                           \
    case frameOp::kind:                                                                                                \
        if (!localEvaluator::plainNumbersFirst<operation>(registers[op->left], registers[op->right],                   \
                                                          registers[op->target]))                                      \
            return false;                                                                                              \
        break;
        switch (op->kind) {
            LOCAL_FRAME_NUMBERS(opPlus, localPossibleBinaryOperationPLUS)
            LOCAL_FRAME_NUMBERS(opMinus, localPossibleBinaryOperationMINUS)
            LOCAL_FRAME_NUMBERS(opTimes, localPossibleBinaryOperationMULT)
            LOCAL_FRAME_NUMBERS(opLess, localPossibleBinaryOperationLESS)
            LOCAL_FRAME_NUMBERS(opGreater, localPossibleBinaryOperationGREATER)
            LOCAL_FRAME_NUMBERS(opEqual, localPossibleBinaryOperationEQUAL)
#undef LOCAL_FRAME_NUMBERS
        case frameOp::opBinary: {
            plainValue left = registers[op->left];
            if (!localEvaluator::plainBinary(left, registers[op->right], op->binary)) return false;
            registers[op->target] = left;
            break;
        }
        case frameOp::opUnary: {
            plainValue operand = registers[op->left];
            if (!localEvaluator::plainUnary(operand, op->unary)) return false;
            registers[op->target] = operand;
            break;
        }
        case frameOp::opMove: registers[op->target] = registers[op->left]; break;
        case frameOp::opJumpUnless:
            if (!localEvaluator::truthOf(registers[op->left].num)) op = ops + op->jump - 1;
            break;
        case frameOp::opJump: op = ops + op->jump - 1; break;
        case frameOp::opReturn: value = registers[op->left]; return true;
        case frameOp::opCall: {
            const frameForm* callee = calleeOf(run, *op);
            if (callee == nullptr) return false;
            const bool called = localStackSegment::onRoom([&] {
                return frameRunCall(run, *callee, registers + op->left, execute + op->execute, call + 1,
                                    registers[op->target]);
            });
            if (!called) return false;
            break;
        }
        }
    }
}

class frameRunning {
public:
    frameRunning() { ++tableOf().running; }
    ~frameRunning() { --tableOf().running; }
    frameRunning(const frameRunning&) = delete;
    frameRunning& operator=(const frameRunning&) = delete;
};

} // namespace

bool frameCall(localContextUTF8* context, const localOperatorCompiled* body,
               const std::vector<localValueDescription*>& arguments, localValueDescription& target)
{
    frameTable& table = tableOf();
    const unsigned int levels = localRunLimits::poolRoomLevels();
    const unsigned int depth = localRunLimits::callDepthOf();
    if (target.type == localValueDescription::typeObject || levels == 0 || depth > table.tooDeepFrom ||
        body->executeFunction != &localOperatorCompiled::execute || arguments.size() < body->arguments.size())
        return false;
    const frameForm* form = formOf(body);
    if (form == nullptr) return false;
    plainValue given[frameForm::registersMost];
    for (unsigned int i = 0; i < form->parameters; ++i)
        if (!localEvaluator::plainOf(*arguments[i], given[i])) return false;
    table.tooDeepFrom = ~0u;
    const frameRun run{context, context->functionsNearest(), depth + levels, ++table.runs, false, false};
    plainValue value{0, false};
    bool ok = false;
    {
        frameRunning running;
        ok = frameRunCall(run, *form, given, localRunLimits::executeDepthOf(), depth, value);
    }
    if (ok) {
        localEvaluator::plainValueStore(target, value);
        return true;
    }
    if (run.tooDeep) table.tooDeepFrom = depth;
    if (run.calleeUnfit) // not tried again while the function lists stay as they are
        if (kept* entry = keptOf(body)) entry->unfitGeneration = localContextUTF8::functionsGeneration;
    return false;
}

void framesForget()
{
    frameTable& table = tableOf();
    if (table.running != 0) return;
    table.forms.clear();
    ++table.epoch;
}

} // namespace localMachine
