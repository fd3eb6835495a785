// The machine: runs a lowered body, and keeps the lowered forms of this thread in a table of
// its own keyed by the node they were lowered from (its address and serial).
#include "engine/machine/localMachine.h"

#include <memory>
#include <new>
#include <unordered_map>

#include "base/localInline.h"
#include "engine/executorPrivate.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/localScriptCall.h"
#include "engine/machine/machinePrivate.h"
#include "values/localMemoryManager.h"

namespace localMachine {
namespace {

struct kept {
    std::uint64_t serial = 0;
    std::unique_ptr<const program> lowered;
};

// Past this many forms the table starts again (once nothing runs), so programs run and freed
// one after another do not pile up.
constexpr std::size_t tableRoom = 4096;

struct table {
    std::unordered_map<const localOperatorCompiled*, kept> forms;
    unsigned int running = 0; // runs of this thread in progress: nothing is dropped meanwhile
    // The forms found lately, by bits of their node's address: a body called again and again
    // skips the map. Emptied whenever a form may leave the map.
    struct recent {
        const localOperatorCompiled* node;
        std::uint64_t serial;
        const program* lowered;
    } recents[16] = {};
};

table& tableOf()
{
    static thread_local table forms;
    return forms;
}

// The node's lowered form, lowered now if the table has none for it. transient holds a form
// lowered on a short stack, which is not kept.
template <typename lower>
const program& formOf(const localOperatorCompiled* node, std::unique_ptr<const program>& transient, lower how)
{
    table& forms = tableOf();
    table::recent& recent = forms.recents[reinterpret_cast<std::uintptr_t>(node) / 64 % 16];
    if (recent.node == node && recent.serial == node->serial) return *recent.lowered;
    auto found = forms.forms.find(node);
    if (found != forms.forms.end() && found->second.serial == node->serial) {
        recent = {node, node->serial, found->second.lowered.get()};
        return *found->second.lowered;
    }
    std::fill(std::begin(forms.recents), std::end(forms.recents), table::recent{}); // a form may leave the map
    if (forms.running == 0 && forms.forms.size() >= tableRoom) {
        forms.forms.clear();
        found = forms.forms.end();
    }
    auto lowered = std::make_unique<program>();
    how(*node, *lowered);
    if (lowered->stackShort) {
        transient = std::move(lowered);
        return *transient;
    }
    if (found != forms.forms.end() && forms.running == 0) forms.forms.erase(found);
    kept& entry = forms.forms[node];
    if (entry.lowered && forms.running != 0) { // the old form may be running: keep it alive
        transient = std::move(lowered);
        return *transient;
    }
    entry.serial = node->serial;
    entry.lowered = std::move(lowered);
    return *entry.lowered;
}

class running {
public:
    running() { ++tableOf().running; }
    ~running() { --tableOf().running; }
    running(const running&) = delete;
    running& operator=(const running&) = delete;
};

} // namespace

// name = name.VALUEGET(...) by its register code, a text element copied as it is, not refused.
// A variable holding an object is left to the general way before the element is read: the read
// may change the table (ROWADD), and must not run twice.
bool elementStatementRun(const statementCode& code, localContextUTF8* context, const instruction& in)
{
    const std::u16string& name = in.node->name;
    const localValueDescription* target = context->varValueGetCached(name, name, in.variable);
    if (target != nullptr && target->type == localValueDescription::typeObject) return false;
    localEvaluator::plainValue value;
    elementText text;
    if (!statementTry(code, context, value, &text)) return false;
    return text.found() ? elementTextAssign(context, name, in.variable, text)
                        : localEvaluator::plainAssign(context, name, in.variable, value);
}

namespace {

// The variable an assignment whose result is held writes, where it is there already.
inline localValueDescription* heldTargetOf(localContextUTF8* context, const instruction& in)
{
    return context != nullptr && !in.node->name.empty()
               ? context->varValueGetCached(in.node->name, in.node->name, in.variable)
               : nullptr;
}

// The result of an assignment done by the fast way: a pool value copied from the variable (an
// element write's made as the write gave it).
LOCAL_OUT_OF_LINE void heldResultMake(localContextUTF8* context, const instruction& in, localValueDescription*& result)
{
    localValueDescription* made = localMemoryManager::getUnusedValueValueDescription();
    if (in.node->name.empty())
        elementWriteResult(context, *in.kept->parsed.first.chain, *made);
    else
        made->setVal(heldTargetOf(context, in));
    result = made;
}

// Whether a statement may be computed straight away, past the executor's assignment step.
inline bool generalStraight(const localContextUTF8* context) { return localEvaluator::fastPaths && context != nullptr; }

// RETURN name: the variable's value copied to the frame's target as the steps copy it, where the
// name is plain and found and no limit is near; false (nothing done) where the steps must run.
bool nameReturned(const valueCode& code, localContextUTF8* context, localScriptCall::returnFrame& frame,
                  localReturnStateType& state)
{
    using step_t = valueCode::step_t;
    if (code.steps.empty() || code.steps.back().kind != step_t::kindName ||
        !std::all_of(code.steps.begin(), code.steps.end() - 1,
                     [](const step_t& s) { return s.kind == step_t::kindCheck; }))
        return false; // the nesting checks are made only where a limit is near
    const localNameChainParsed& chain = *code.steps.back().chain;
    localEvaluator::chainCaches& caches = *code.steps.back().caches;
    const std::u16string& name = chain.names.back();
    if (chain.constant != localNameChainParsed::constantNone ||
        !localRunLimits::expressionRoom(localEvaluator::expressionDepthOf() + code.levelMax) ||
        !localRunLimits::stackRoom() || !localRunLimits::poolRoomForRead() ||
        !localContextUTF8::nameIsPlain(name, &caches.plain))
        return false;
    const localValueDescription* value = context->varValueGetCached(name, chain.nameUpper, caches.variable);
    if (value == nullptr) return false;
    localValueTemporary cell;
    localEvaluator::valueCopyIntoFresh(cell, *value);
    *frame.target = std::move(cell);
    frame.returned = true;
    state = localReturnStateReturn;
    return true;
}

// A RETURN from a body called with a frame, or a declaration whose value nobody reads, computed
// straight by its value code as its node computes it (ran: it did not fail); false where it is
// not taken and the node runs whole.
bool nodeStraight(const instruction& in, localReturnStateType& state, localContextUTF8* context, bool& ran)
{
    const localOperatorCompiled& node = *in.node;
    localScriptCall::returnFrame* frame = nullptr;
    if (node.type == localCompiledOperatorTypeRENURN) {
        frame = localScriptCall::frameCurrent();
        if (frame == nullptr || frame->returned) return false;
    } else if (node.type != localCompiledOperatorTypeASSIGNMENT || !node.declaration || !node.resultUnused ||
               node.name.empty()) {
        return false;
    }
    const valueCode* code = in.valuesGet();
    if (code == nullptr || !generalStraight(context) || node.executeFunction != &localOperatorCompiled::execute)
        return false;
    ran = localExecutor::nodeEnter(state);
    if (!ran) return true;
    localExecutor::nodeLeaving leaving;
    if (frame != nullptr && nameReturned(*code, context, *frame, state)) return true;
    ran = frame != nullptr ? localExecutor::returnComputedRun(state, context, &node, *in.kept, *code, *frame)
                           : localExecutor::declarationComputedRun(state, context, &node, *in.kept, *code);
    return true;
}

} // namespace

bool conditionStep(const instruction& in, localReturnStateType& state, localContextUTF8* context, unsigned int base,
                   bool& holds, const instruction*& held, localValueDescription*& result)
{
    localExecutor::executeDepthOf() = base + in.level;
    localEvaluator::plainValue value;
    const statementCode* code = in.codeGet();
    if (code != nullptr && statementTry(*code, context, value)) {
        if (code->readsName) state = localReturnStateOk;
        holds = localEvaluator::truthOf(value.num);
        return true;
    }
    if (held != nullptr) { // the general way may read it
        heldResultMake(context, *held, result);
        held = nullptr;
    }
    const bool loop = in.op == instruction::opLoopCondition;
    const valuesLend lend(in);
    const localExpressionCompiled* computed = in.keptNow();
    if (computed != nullptr && generalStraight(context))
        return localExecutor::conditionComputedRun(state, context, in.node, holds, loop, *computed);
    std::shared_ptr<const localExpressionCompiled> transient;
    return localExecutor::conditionRun(state, context, in.node, holds, loop, &in.keptGet(transient));
}

stepEnd statementStep(const instruction& in, localReturnStateType& state, localContextUTF8* context,
                      std::vector<localValueDescription*>* arguments, localValueDescription*& result, unsigned int base,
                      bool rootUnused, const instruction*& held)
{
    localExecutor::resultRelease(result);
    unsigned int& depth = localExecutor::executeDepthOf();
    if (in.op == instruction::opNode) {
        in.node->resultUnused =
            in.unused == instruction::unusedYes || (in.unused == instruction::unusedAsRoot && rootUnused);
        depth = base + in.level;
        bool ran = false;
        if (nodeStraight(in, state, context, ran)) return ran ? stepEnd::ran : stepEnd::failed;
        const valuesLend lend(in);
        return in.node->executeFunction(state, context, in.node, arguments, result) ? stepEnd::ran : stepEnd::failed;
    }
    // An assignment's result held (read by what follows): a copy of the value assigned.
    const bool keep =
        __builtin_expect(in.unused != instruction::unusedYes, 0) && (in.unused == instruction::unusedNo || !rootUnused);
    in.node->resultUnused = !keep;
    depth = base + in.level;
    if (!localExecutor::nodeEnter(state)) return stepEnd::failed;
    localExecutor::nodeLeaving leaving;
    localEvaluator::plainValue value;
    const statementCode* code = in.codeGet();
    const bool assigns = in.op == instruction::opAssign; // else the code's value is unread
    // Where the code refuses, the general way runs the statement, by its value code where it has
    // some. A held result's variable must be there already: the general way makes the result first.
    if (code != nullptr && (!keep || heldTargetOf(context, in) != nullptr) &&
        (elementStatement(*code, in)
             ? elementStatementRun(*code, context, in)
             : statementTry(*code, context, value) &&
                   (!assigns || localEvaluator::plainAssign(context, in.node->name, in.variable, value)))) {
        if (keep) held = &in;
        return stepEnd::on;
    }
    const localExpressionCompiled* computed = in.keptNow();
    bool ran = false;
    if (!keep && computed != nullptr && generalStraight(context)) {
        ran = localExecutor::assignmentComputedRun(state, context, in.node, *computed, in.valuesGet(), in.variable,
                                                   result);
    } else {
        const valuesLend lend(in);
        std::shared_ptr<const localExpressionCompiled> transient;
        ran = localExecutor::assignmentRun(state, context, in.node, result, &in.keptGet(transient), &in.variable);
    }
    return ran ? stepEnd::ran : stepEnd::failed;
}

namespace {

bool run(const program& lowered, localReturnStateType& state, localContextUTF8* context,
         std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool rootUnused)
{
    using localExecutor::executeDepthOf;
    unsigned int& depth = executeDepthOf();
    const unsigned int base = depth;
    const instruction* const code = lowered.code.data();
    const std::uint32_t end = static_cast<std::uint32_t>(lowered.code.size());
    std::uint32_t at = 0;
    bool ok = true;
    // A held assignment's result, made only where something may read it: a condition computed
    // the general way, the run's end. A statement that lets the result go first drops it unmade.
    const instruction* heldPending = nullptr;
    // An opEnter's entry: false (the run stops) where the node may not run. The result before it
    // is let go of, as before a block's or a loop's next child (an IF's branch never has one).
    auto entered = [&](const instruction& enter) {
        localExecutor::resultRelease(result);
        heldPending = nullptr;
        depth = base + enter.level;
        if (localExecutor::nodeEnter(state)) return true;
        ok = false;
        at = end;
        return false;
    };
    // On from a node run whole (ran: it did not fail), as its state says.
    auto nodeRan = [&](bool ran) {
        const instruction& in = code[at];
        if (!ran) {
            ok = false;
            at = end;
        } else if (state == localReturnStateBreak) {
            if (in.target == instruction::leave) {
                at = end;
            } else {
                state = localReturnStateOk;
                at = in.target;
            }
        } else if (state == localReturnStateReturn || state == localReturnStateQuit) {
            at = end;
        } else {
            ++at;
        }
    };
    try {
        while (at < end) {
            const instruction& in = code[at];
            switch (in.op) {
            case instruction::opNode:
            case instruction::opAssign:
            case instruction::opElementSet: {
                heldPending = nullptr; // let go of unmade
                const stepEnd step =
                    statementStep(in, state, context, arguments, result, base, rootUnused, heldPending);
                if (step == stepEnd::on)
                    ++at;
                else
                    nodeRan(step == stepEnd::ran);
                break;
            }
            case instruction::opEnter:
                if (entered(in)) ++at;
                break;
            case instruction::opCondition:
            case instruction::opLoopCondition: {
                bool holds = false;
                if (!conditionStep(in, state, context, base, holds, heldPending, result)) {
                    ok = false;
                    at = end;
                } else if (!holds) {
                    at = in.target;
                } else if (++at < end && lowered.code[at].op == instruction::opEnter && entered(lowered.code[at])) {
                    ++at; // the branch's or the body's block entered at once
                }
                break;
            }
            case instruction::opJump: at = in.target; break;
            case instruction::opBreak: // entered as a node; the loop it leaves ends as BREAK ends it, its state Ok
                if (!entered(in)) break;
                if (in.target == instruction::leave) state = localReturnStateBreak;
                at = in.target == instruction::leave ? end : in.target;
                break;
            case instruction::opLoopRegisters: {
                loopOutcome out;
                auto ran = [&](const loopCode* code, std::uint32_t entry) {
                    return code != nullptr && loopRegistersRun(*code, entry, lowered, context, arguments, base, state,
                                                               result, heldPending, out);
                };
                if (!ran(in.loop, in.loopEntry) && (in.own == in.loop || !ran(in.own, 0))) {
                    ++at;
                    break;
                }
                loopHeldLeft(*out.code, lowered, out.at, heldPending, rootUnused);
                at = out.at;
                if (out.general) nodeRan(out.ran);
                break;
            }
            }
        }
        if (heldPending != nullptr) heldResultMake(context, *heldPending, result);
    } catch (const std::bad_alloc&) {
        depth = base;
        return localExecutor::executeOutOfMemory(state);
    }
    depth = base;
    return ok;
}

} // namespace

bool statementsRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* block,
                   std::vector<localValueDescription*>* arguments, localValueDescription*& result, bool lastUnused)
{
    std::unique_ptr<const program> transient;
    const program& lowered = formOf(block, transient, lowerStatements);
    running inProgress;
    return run(lowered, state, context, arguments, result, lastUnused);
}

bool loopRun(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* loop,
             std::vector<localValueDescription*>* arguments, localValueDescription*& result)
{
    std::unique_ptr<const program> transient;
    const program& lowered = formOf(loop, transient, lowerLoop);
    running inProgress;
    return run(lowered, state, context, arguments, result, loop->resultUnused);
}

codeCounts statementCodeCounts() { return codeCountsOf(); }

void forgetAll()
{
    if (tableOf().running == 0) tableOf() = table{};
    framesForget();
}

} // namespace localMachine
