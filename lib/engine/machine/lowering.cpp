// Lowering: the tree of a body into one flat array of instructions. A node that the array
// does not open up (a leaf, a node with a hook of its own, a block that loads functions) is one
// opNode that runs it whole in place, so lowering never declines a body.
#include <algorithm>
#include <memory>

#include "base/localStackBudget.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/machine/machinePrivate.h"

namespace localMachine {
namespace {

// A statement's expression: each name a read into the register of its place, each
// name.VALUEGET(...) a read of the element.
class statementLowering : public registerLowering {
public:
    statementLowering(statementCode& code, bool plainOnly)
        : registerLowering(code.ops, code.constants), plainOnly(plainOnly)
    {
        callsLowered = !plainOnly;
        builtinsLowered = !plainOnly;
    }

    const bool plainOnly; // names, numbers and operators only
    bool elementsLowered = false;

    // name.VALUESET(...) as the whole statement.
    bool set(const localExpressionParsed& parsed)
    {
        if (parsed.prefix != localPossibleUnaryOperationNONE || !parsed.tails.empty() ||
            parsed.first.kind != localOperandParsed::kindChain)
            return false;
        const localNameChainParsed& chain = *parsed.first.chain;
        if (chain.names.size() != 2 || !chain.call || chain.wordError || chain.listError ||
            !elementMethodNamed(chain.nameUpper, true) || !elementLower(chain, registerOp::opElementSet, 1, 0) ||
            changing != SIZE_MAX)
            return false;
        elementsLowered = true;
        registerOp op;
        op.kind = registerOp::opReturn;
        op.left = ops.back().left;
        ops.push_back(op);
        return true;
    }

    bool value(const localExpressionParsed& parsed)
    {
        if (!expression(parsed, 1, 0) || !changingLast()) return false;
        registerOp op;
        op.kind = registerOp::opReturn;
        op.left = pop();
        ops.push_back(op);
        return true;
    }

private:
    // The operation that changes what it reads (a table's ROWADD), if any: the expression lowers
    // only where it is the last, so that nothing after it gives the statement up to the general
    // way, which would run it again.
    std::size_t changing = SIZE_MAX;
    bool changingLast() const { return changing == SIZE_MAX || changing + 1 == ops.size(); }

    bool name(const localNameChainParsed& chain) override
    {
        nameOp(registerOp::opRead, chain);
        return true;
    }
    bool method(const localNameChainParsed& chain, unsigned int depth, unsigned int execute) override
    {
        if (plainOnly || !elementMethodNamed(chain.nameUpper, false)) return false;
        elementsLowered = true;
        if (!elementLower(chain, registerOp::opElement, depth, execute)) return false;
        if (elementMethodChanges(chain.nameUpper)) changing = ops.size() - 1;
        return true;
    }
};

class lowering {
public:
    explicit lowering(program& lowered) : out(lowered) {}

    void statements(const localOperatorCompiled& block, int level, instruction::unused_t lastUnused)
    {
        const std::size_t count = block.children.size();
        for (std::size_t i = 0; i < count; ++i)
            node(block.children[i], level, i + 1 < count ? instruction::unusedYes : lastUnused);
    }

    // A WHILE node whose entry is done: its condition and children one level deeper.
    void loop(const localOperatorCompiled& whileNode, int level, instruction::unused_t unused)
    {
        const std::uint32_t top = here();
        emit(instruction::opLoopRegisters, level + 1, &whileNode);
        const std::size_t condition = emit(instruction::opLoopCondition, level + 1, &whileNode);
        breaks.emplace_back();
        // The last child's result is held while the condition runs: unread unless the condition calls.
        std::shared_ptr<const localExpressionCompiled> transient;
        const bool callFree = localExpression::expressionCallFree(whileNode.expressionCompiledGet(transient).parsed);
        if (transient) out.stackShort = true; // the text read on a short stack: read again next time
        const instruction::unused_t lastUnused = callFree ? unused : instruction::unusedNo;
        const std::size_t count = whileNode.children.size();
        for (std::size_t i = 0; i < count; ++i)
            node(whileNode.children[i], level + 1, i + 1 < count ? instruction::unusedYes : lastUnused);
        const std::size_t back = emit(instruction::opJump, level, nullptr);
        out.code[back].target = top;
        const std::uint32_t exit = here();
        out.code[condition].target = exit;
        for (std::size_t at : breaks.back()) out.code[at].target = exit;
        breaks.pop_back();
        loopRegistersLower(out, top, exit);
        // A loop without register code (nor any from a loop around, which would need it to have
        // some) goes round past its head.
        if (out.code[top].loop == nullptr) out.code[back].target = top + 1;
    }

private:
    program& out;
    std::vector<std::vector<std::size_t>> breaks; // per loop being lowered: the instructions whose BREAK leaves it

    std::uint32_t here() const { return static_cast<std::uint32_t>(out.code.size()); }

    std::size_t emit(instruction::op_t op, int level, const localOperatorCompiled* node,
                     instruction::unused_t unused = instruction::unusedNo)
    {
        out.code.push_back(instruction{op, unused, level, 0, node});
        const bool computes = op == instruction::opAssign || op == instruction::opCondition ||
                              op == instruction::opLoopCondition || op == instruction::opElementSet;
        if (computes ||
            (op == instruction::opNode && node->executeFunction == &localOperatorCompiled::execute &&
             (node->type == localCompiledOperatorTypeASSIGNMENT || node->type == localCompiledOperatorTypePRINT ||
              node->type == localCompiledOperatorTypeRENURN)))
            keep(out.code.back(), computes);
        return out.code.size() - 1;
    }

    // The node's kept expression, read now where it has none yet, with its value code and (computes:
    // the instruction computes it itself) its register code.
    void keep(instruction& in, bool computes)
    {
        std::shared_ptr<const localExpressionCompiled> transient;
        in.node->expressionCompiledGet(transient);
        if (transient || !in.node->expressionCompiled) return;
        out.texts.push_back(in.node->expressionCompiled);
        in.kept = out.texts.back().get();
        in.text = in.node->expression.data();
        in.size = in.node->expression.size();
        chainCachesMade made; // one cache for each chain, whichever code reads it
        if (std::unique_ptr<const valueCode> values = valuesLower(in.kept->parsed, !computes, out.stackShort, &made)) {
            out.values.push_back(std::move(values));
            in.values = out.values.back().get();
        }
        if (!computes) return;
        if (std::unique_ptr<const statementCode> code =
                in.op == instruction::opElementSet
                    ? elementSetLower(in.kept->parsed, out.stackShort, &made)
                    : statementLower(in.kept->parsed, out.stackShort, &made,
                                     in.op == instruction::opCondition || in.op == instruction::opLoopCondition)) {
            out.codes.push_back(std::move(code));
            in.code = out.codes.back().get();
        }
    }

    void node(const localOperatorCompiled& node, int level, instruction::unused_t unused)
    {
        const bool opened =
            node.executeFunction == &localOperatorCompiled::execute &&
            (node.type == localCompiledOperatorTypeIF || node.type == localCompiledOperatorTypeWHILE ||
             (node.type == localCompiledOperatorTypeBLOCK && node.name.empty() && node.functions.empty()));
        if (opened && !localStackBudget::enough()) {
            out.stackShort = true;
        } else if (opened) {
            emit(instruction::opEnter, level, &node);
            if (node.type == localCompiledOperatorTypeIF)
                conditional(node, level, unused);
            else if (node.type == localCompiledOperatorTypeWHILE)
                loop(node, level, unused);
            else
                statements(node, level + 1, unused);
            return;
        }
        const bool standard = node.executeFunction == &localOperatorCompiled::execute;
        const std::size_t at = emit(!standard                                     ? instruction::opNode
                                    : node.type == localCompiledOperatorTypeBREAK ? instruction::opBreak
                                                                                  : assignmentOp(node),
                                    level, &node, unused);
        out.code[at].target = instruction::leave;
        if (!breaks.empty()) breaks.back().push_back(at);
    }

    // An assignment to a name (opAssign) or an expression alone (opElementSet), either's result
    // perhaps held, run by its register code where it has some (calls, elements, the operators on
    // numbers and booleans), else by its value code or the general assignment run.
    instruction::op_t assignmentOp(const localOperatorCompiled& node)
    {
        if (node.type != localCompiledOperatorTypeASSIGNMENT || node.declaration) return instruction::opNode;
        std::shared_ptr<const localExpressionCompiled> transient;
        node.expressionCompiledGet(transient);
        if (transient) out.stackShort = true;
        return node.name.empty() ? instruction::opElementSet : instruction::opAssign;
    }

    // IF past its entry: each branch's condition, then the branch as a node one level deeper.
    void conditional(const localOperatorCompiled& node, int level, instruction::unused_t unused)
    {
        std::vector<std::size_t> ends;
        for (const localOperatorCompiled& branch : node.children) {
            if (branch.expression.empty()) { // ELSE: runs when reached, and nothing after it does
                this->node(branch, level + 1, unused);
                break;
            }
            const std::size_t condition = emit(instruction::opCondition, level + 1, &branch);
            this->node(branch, level + 1, unused);
            ends.push_back(emit(instruction::opJump, level, nullptr));
            out.code[condition].target = here();
        }
        for (std::size_t at : ends) out.code[at].target = here();
    }
};

} // namespace

namespace {

// The code lowered (set: a statement name.VALUESET(...)), or null.
std::unique_ptr<const statementCode> codeLower(const localExpressionParsed& parsed, bool& stackShort,
                                               chainCachesMade* made, bool set, bool plainOnly = false,
                                               bool truthOnly = false)
{
    auto code = std::make_unique<statementCode>();
    statementLowering lowering(*code, plainOnly);
    lowering.cachesMade = made;
    lowering.truthOnly = truthOnly;
    if (!(set ? lowering.set(parsed) : lowering.value(parsed))) {
        if (lowering.stackShort) stackShort = true;
        return nullptr;
    }
    code->plain =
        !lowering.elementsLowered && std::none_of(code->ops.begin(), code->ops.end(), [](const registerOp& op) {
            return op.kind == registerOp::opCall || op.kind == registerOp::opTextEqual;
        });
    code->names = std::move(lowering.namesRead);
    const std::size_t count = code->ops.size();
    const bool returnsLast = count >= 2 && code->ops[count - 1].kind == registerOp::opReturn &&
                             code->ops[count - 1].left == code->ops[count - 2].target;
    code->elementAlone = !set && returnsLast && code->ops[count - 2].kind == registerOp::opElement;
    code->nameOperation =
        code->plain && returnsLast && (count == 3 || count == 4) && registerNumbersKind(code->ops[count - 2].kind);
    for (std::size_t i = 0; i + 2 < count; ++i)
        if (code->ops[i].kind != registerOp::opRead) code->nameOperation = false;
    code->readsName = !code->names.empty() || lowering.elementsLowered;
    // An element's method runs a level deeper, as the general way's method step runs it.
    code->expressionNeed = lowering.expressionNeed + (lowering.elementsLowered ? 1 : 0);
    lowering.constantsPlace(lowering.heightMost);
    code->registers.resize(lowering.heightMost);
    code->registers.insert(code->registers.end(), code->constants.begin(), code->constants.end());
    return code;
}

} // namespace

std::unique_ptr<const statementCode> statementLower(const localExpressionParsed& parsed, bool& stackShort,
                                                    chainCachesMade* made, bool truthOnly)
{
    return codeLower(parsed, stackShort, made, false, false, truthOnly);
}

std::unique_ptr<const statementCode> elementSetLower(const localExpressionParsed& parsed, bool& stackShort,
                                                     chainCachesMade* made)
{
    return codeLower(parsed, stackShort, made, true);
}

std::unique_ptr<const statementCode> plainLower(const localExpressionParsed& parsed, bool& stackShort,
                                                chainCachesMade* made)
{
    return codeLower(parsed, stackShort, made, false, true);
}

void lowerStatements(const localOperatorCompiled& block, program& lowered)
{
    lowering(lowered).statements(block, 0, instruction::unusedAsRoot);
}

void lowerLoop(const localOperatorCompiled& loop, program& lowered)
{
    lowering(lowered).loop(loop, -1, instruction::unusedAsRoot);
}

} // namespace localMachine
