// Loops on registers: a WHILE (a FOR is one) lowered from its instructions into one register
// program: plain assignments to names, IFs, loops of the same kind, BREAK, elements of value lists
// and tables read and written in place and values added to lists as operations, a name's text
// compared with a literal in a condition, calls of bodies that only compute made in frames (where a
// frame does not take a call, or the name holds no text, its statement or condition runs the
// general way instead); any other statement or condition (a text, a built-in's call, a print) as
// one operation that runs it the general way, or by its value code in place where it calls pure
// built-ins and script functions at most (a function's call alone assigned is lowered so, in a
// second form, once its variable is found holding a text); a call's text given to the next call
// passes in a value cell of the code's. Its variables' cells and its lists' and
// tables' objects are found as it starts, and each variable is a register while it runs; the checks
// the statements make each time they run (the hooks, the texts, the nesting, the stack, the pool,
// the names) are made once then, since nothing the code runs can change what they read, and those a
// statement run the general way may change are made again after it. Where an operator refuses its
// values, or an interrupt is pending at a backward jump, the instructions go on from the statement
// or condition the code stopped at, which the general way then computes in full.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/localInline.h"
#include "base/localInterrupt.h"
#include "engine/evaluatorPrivate.h"
#include "engine/executorPrivate.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/machine/machinePrivate.h"
#include "engine/runLimits.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"

using localEvaluator::plainValue;

namespace localMachine {

struct loopCode {
    static constexpr std::size_t variablesMost = 64;
    static constexpr std::size_t opsMost = 16384;
    static constexpr std::uint32_t none = UINT32_MAX;
    std::vector<registerOp> ops;
    std::vector<plainValue> constants;
    // Per operation: the instruction the run goes on from where the operation stops the code.
    std::vector<std::uint32_t> resume;
    std::uint32_t top = 0;                                        // the outermost loop's opLoopRegisters
    std::uint32_t exit = 0;                                       // the instruction after the outermost loop
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries; // each loop head: instruction, operation
    // Each name read (chain) or assigned (the assignment's instruction, assigned), with its
    // variable's register. An assigned name shares its instruction's cache.
    struct name_t {
        const localNameChainParsed* chain;
        std::uint32_t assigned;
        std::uint16_t variable;
        mutable localContextUTF8::localVariableCache cache{}; // the variable the chain found last
        bool again = false; // spelled as an earlier name of its variable: it finds what that one found
    };
    std::vector<name_t> names;
    std::uint16_t variables = 0;        // registers 0.. hold the variables, in the order first met
    std::vector<std::uint16_t> written; // the variables assigned
    // The variables the first round assigns, in this order, before anything reads them, where the
    // round runs nothing but operations on registers, element reads and built-ins' calls from the
    // outermost condition up to each:
    // one not there as the code starts from its top is made then, as its assignment would make it
    // (made: its instruction), and let go of again where the run stops before the assignment.
    struct made_t {
        std::uint16_t variable;
        std::uint32_t made;
    };
    static constexpr std::size_t madeMost = 8;
    std::vector<made_t> firstWrites;
    // The built-ins' calls (operations) the first round makes before its last such assignment: the
    // variables are made only where each name reaches its built-in, which reads no variable by name.
    std::vector<std::uint32_t> firstCalls;
    // The nodes whose kept expressions the code was made from, with their texts then.
    struct statement_t {
        const localOperatorCompiled* node;
        const char16_t* text;
        std::size_t size;
        const statementCode* code;
        bool unread; // an assignment or element write
    };
    std::vector<statement_t> statements;
    // The checks of statements whose own code does not lower (a call's value into a value cell).
    std::vector<std::unique_ptr<const statementCode>> checksOwn;
    std::vector<const localOperatorCompiled*> nodes; // every node the code stands for (its hook checked)
    int levelMost = 0;                               // the deepest level a node of the loop is entered at
    // The statements on registers whose result may be held for the outermost condition (each
    // followed by its jump back past forward jumps only: an assignment or an element write): the
    // mark register holds the instruction of the one that ran last in the round, plus one (0 from
    // the condition on, where none did). The condition, where it does not hold, leaves the code by
    // the operation conditionExit (BREAK by the one before it).
    bool heldSteps = false;
    instruction::unused_t heldUnused = instruction::unusedNo;
    std::uint16_t heldMark = 0;
    // Else, where a statement whose result the condition reads (the last child, or the last of an
    // IF's branch at the end of the body) is run the general way, the condition run so too: the
    // statement's result is then kept, or its held result left to be made, as the run holds it,
    // and made for the condition.
    bool heldGeneral = false;
    std::uint32_t conditionExit = 0;
    std::uint32_t conditionAt = 0;             // the outermost condition's instruction
    mutable bool conditionEnded = false;       // the last run ended by conditionExit
    mutable std::vector<plainValue> registers; // the variables, the values being computed, the constants
    mutable std::vector<localValueDescription*> cells;
    // A value cell for each register where a call's value goes into one (registerOp::cellOut), else
    // null: each holds no object, and nothing once a run ends.
    mutable std::unique_ptr<localValueTemporary[]> valueCells;
    // Per element op (its slot): its object as found (found, the loop's found then), checked
    // again after a statement run the general way (checked, the loop's checked then; an op marked
    // into, its checked left at 0, finds it again where found is new).
    struct bound_t {
        elementBound element;
        std::uint64_t found = 0;
        std::uint64_t checked = 0;
    };
    mutable std::vector<bound_t> bound;
    // found: a new count at each run's start and where a statement run the general way made or
    // let go of a variable or changed what names are; checked: a new count after each one.
    mutable std::uint64_t found = 0;
    mutable std::uint64_t checked = 0;
    mutable std::uint64_t runs = 0; // the code's runs begun (a recursion runs it inside its own)
    mutable refusalMemory refusals; // a run stopped before the loop ended counts as refused
    // Where a variable holds no number or boolean as the code starts (a script function's call
    // assigned gave a text, say), the loop is lowered again from that run's variables (the variant):
    // an assignment of a lone script function's call runs by its value code, a name holding no
    // number or boolean takes no register (a script function's argument that is such a name alone
    // goes to the call in a value cell, opNameCell), and every run takes it from then on.
    mutable bool variantTried = false; // a variant is one: it makes none of its own
    // A variant's run stopped where a name it holds in no register came to hold a number or a
    // boolean (registerOp::into), for the loop's own code to take the rounds on: stopsOff once
    // that code still found a variable it cannot take after such a stop, or past stopsMost stops.
    mutable bool stopped = false;
    mutable bool stopsOff = false;
    // The stops so far: past stopsMost (a name holding a number and a text by turns), stops are off.
    static constexpr unsigned int stopsMost = 16;
    mutable unsigned int stops = 0;
    mutable std::unique_ptr<const loopCode, loopCodeDelete> variant;
};

void loopCodeDelete::operator()(const loopCode* code) const { delete code; }

namespace {

// Registers are numbered as met: a variable's number marked until the code is complete, then
// the variables first, the values being computed after them and the constants last.
constexpr std::uint16_t variableMark = 0x4000;

class loopLowering : public registerLowering {
public:
    // context: the variant's, as its run found the variables.
    loopLowering(loopCode& code, const program& lowered, bool callsByValues = false,
                 localContextUTF8* context = nullptr)
        : registerLowering(code.ops, code.constants), code(code), in(lowered.code), callsByValues(callsByValues),
          context(context)
    {
        callsLowered = false; // only where a statement's call may fall back to its general run
        builtinsLowered = true;
        cellsLowered = true;
    }

    // The instructions from top to exit (the outermost loop's), or false where one does not lower.
    bool loop(std::uint32_t top, std::uint32_t exitAt)
    {
        exit = exitAt;
        bool heldMay = false; // a statement's result may be held for the condition: the mark is kept
        for (std::uint32_t at = top; at < exit; ++at) heldMay = heldMay || heldCandidate(at);
        std::vector<std::uint32_t> opAt(exit - top + 1);            // each instruction's first operation
        std::vector<std::pair<std::size_t, std::uint32_t>> forward; // jumps to patch: operation, instruction
        std::size_t conditionTest = 0;                              // the operations patched at the end
        std::vector<std::size_t> markOps;
        code.conditionAt = top + 1;
        for (std::uint32_t at = top; at < exit; ++at) {
            const instruction& one = in[at];
            opAt[at - top] = here();
            if (one.node != nullptr) code.nodes.push_back(one.node);
            switch (one.op) {
            case instruction::opLoopRegisters:
                if (at != top) prefix = false; // a loop inside
                break;
            case instruction::opEnter: break;
            case instruction::opCondition:
            case instruction::opLoopCondition: {
                const mark_t mark = markNow();
                // The outermost condition calls only the general way: it may read a held result.
                if (!value(one, at, false, at != code.conditionAt ? one.level : -1)) {
                    if (!markBackGeneral(mark, one, at)) return false;
                    if (at == code.conditionAt) conditionGeneral = true;
                    ops.back().straight = straightMay(one);
                    ops.back().textsCompare = one.code != nullptr && one.code->nameOperation;
                    prefix = false;
                } else if (at != code.conditionAt || !prefixGoesOn(mark)) {
                    prefix = false;
                }
                registerOp test;
                test.kind = registerOp::opJumpUnless;
                test.left = pop();
                if (at == code.conditionAt) conditionTest = ops.size();
                forward.emplace_back(ops.size(), one.target);
                fallbacksPlace(mark, at);
                emit(test, at);
                if (at == code.conditionAt && heldMay) { // past the condition nothing is held
                    markOps.push_back(ops.size());
                    emitMove(constant(plainValue{0, false}), 0, at + 1);
                }
                break;
            }
            case instruction::opElementSet: { // the shape its own code was made from
                prefix = false;
                const mark_t mark = markNow();
                const bool held = one.unused != instruction::unusedYes;
                // A held result is the write's own: no call falls back to a general run of it.
                callsLowered = !held;
                builtinsLowered = !held;
                const bool lowers = (!held || heldCandidate(at)) && one.code != nullptr && one.kept != nullptr &&
                                    elementLower(*one.kept->parsed.first.chain, registerOp::opElementSet, 1,
                                                 static_cast<unsigned int>(one.level + 1));
                callsLowered = false;
                builtinsLowered = true;
                if (!lowers && !held && callAlone(one) && value(one, at, true, one.level + 1)) {
                    ops.back().alone = ops.back().kind == registerOp::opCall && !ops.back().builtin; // may write
                    pop();
                    fallbacksPlace(mark, at);
                    break;
                }
                if (!lowers) {
                    if (!markBackGeneral(mark, one, at)) return false;
                    break;
                }
                code.resume.resize(code.resume.size() + (ops.size() - mark.ops), at);
                code.statements.push_back({one.node, one.text, one.size, one.code, true});
                fallbacksPlace(mark, at);
                if (held) heldMarked(one, at, markOps);
                break;
            }
            case instruction::opAssign: {
                // A result that may be held: on registers where the outermost loop's jump back follows
                // (heldCandidate), its mark set as it runs; else the general way.
                const bool held = one.unused != instruction::unusedYes;
                if (held && !heldCandidate(at)) {
                    prefix = false;
                    if (!markBackGeneral(markNow(), one, at)) return false;
                    break;
                }
                const std::size_t first = ops.size();
                const mark_t mark = markNow();
                // A variable the variant holds in no register: assigned only a script function's
                // call alone by its op, else the general way.
                const bool kept = holdsNoPlain(one.node->name, one.node->name);
                const bool elementRead = one.code != nullptr && one.code->elementAlone;
                const bool lowers =
                    (!kept || callAlone(one) || elementRead) && value(one, at, true, held ? -1 : one.level + 1);
                // An element read alone, its variable in no register: its value, a text too, into the variable.
                if (lowers && kept && elementRead && !held && ops.back().kind == registerOp::opElement) {
                    prefix = false;
                    ops.back().into = true;
                    pop();
                    fallbacksPlace(mark, at);
                    break;
                }
                // A script function's call alone: in the variant, its value goes into the variable's cell.
                const bool script = lowers && callAlone(one) && !ops.back().builtin;
                if (script && callsByValues && !held) {
                    prefix = false;
                    ops.back().into = true;
                    pop();
                    fallbacksPlace(mark, at);
                    break;
                }
                if (!lowers || kept || (script && callsByValues)) {
                    prefix = false;
                    if (!markBackGeneral(mark, one, at)) return false;
                    ops.back().straight = !held && straightMay(one);
                    ops.back().into = kept;
                    break;
                }
                const std::uint16_t computed = pop();
                const std::uint16_t variable = variableOf(one.node->name);
                code.names.push_back({nullptr, at, variable});
                const bool unwritten =
                    std::find(code.written.begin(), code.written.end(), variable) == code.written.end();
                if (unwritten) code.written.push_back(variable);
                if (prefixGoesOn(mark) && unwritten && code.firstWrites.size() < loopCode::madeMost &&
                    std::find(prefixReads.begin(), prefixReads.end(), variable) == prefixReads.end() &&
                    std::none_of(prefixArguments.begin(), prefixArguments.end(),
                                 [&](const std::u16string* name) { return *name == one.node->name; })) {
                    code.firstWrites.push_back({variable, at});
                    code.firstCalls = prefixCalls;
                }
                if (ops.size() > first && ops.back().target == computed &&
                    (computed & (variableMark | constantMark)) == 0)
                    ops.back().target = variable; // the last operation writes the variable itself
                else
                    emitMove(computed, variable, at);
                fallbacksPlace(mark, at);
                if (held) heldMarked(one, at, markOps);
                break;
            }
            case instruction::opJump: {
                prefix = false;
                registerOp jump;
                if (one.target <= at) { // a loop's round ends: back to its head, the interrupt checked
                    if (one.target < top || in[one.target].op != instruction::opLoopRegisters) return false;
                    jump.kind = registerOp::opJumpBack;
                    jump.jump = opAt[one.target - top];
                    emit(jump, one.target + 1); // stopped: on from the loop's condition
                    break;
                }
                jump.kind = registerOp::opJump;
                forward.emplace_back(ops.size(), one.target);
                emit(jump, at);
                break;
            }
            case instruction::opBreak: {
                prefix = false;
                registerOp jump;
                jump.kind = registerOp::opJump;
                forward.emplace_back(ops.size(), one.target);
                emit(jump, at);
                break;
            }
            default: // a node run whole
                prefix = false;
                if (!markBackGeneral(markNow(), one, at)) return false;
                break;
            }
            if (entered(one.op)) code.levelMost = std::max(code.levelMost, one.level);
            if (ops.size() > loopCode::opsMost || code.variables > loopCode::variablesMost) return false;
        }
        opAt[exit - top] = here();
        registerOp end;
        end.kind = registerOp::opReturn;
        emit(end, exit);
        code.conditionExit = here();
        emit(end, exit); // the outermost condition's failure
        for (const auto& [at, target] : forward) {
            if (target <= top || target > exit) return false;
            ops[at].jump = opAt[target - top];
        }
        ops[conditionTest].jump = code.conditionExit;
        // A last child run the general way whose result is read: read by a condition run so too.
        if (code.heldGeneral && !conditionGeneral) return false;
        for (registerOp& op : ops) // an assignment's variable none the code holds; no held result read
            if (op.straight)
                op.straight = in[op.jump].op == instruction::opAssign
                                  ? std::find(variableNames.begin(), variableNames.end(), in[op.jump].node->name) ==
                                        variableNames.end()
                                  : op.jump != code.conditionAt || (!code.heldSteps && !code.heldGeneral);
        registersPlace();
        registersFuse(ops);
        for (registerOp& op : ops)
            if (op.kind == registerOp::opElement || op.kind == registerOp::opElementSet) {
                op.slot = static_cast<std::uint16_t>(code.bound.size());
                code.bound.emplace_back();
            }
        if (code.heldSteps) { // the mark after the constants
            code.heldMark = static_cast<std::uint16_t>(code.registers.size());
            code.registers.push_back(plainValue{0, false});
            for (std::size_t at : markOps) ops[at].target = code.heldMark;
        }
        if (std::any_of(ops.begin(), ops.end(),
                        [](const registerOp& op) { return op.cellOut || op.kind == registerOp::opNameCell; }))
            code.valueCells = std::make_unique<localValueTemporary[]>(code.registers.size());
        for (std::uint32_t at = top; at < exit; ++at)
            if (in[at].op == instruction::opLoopRegisters) entries.emplace_back(at, opAt[at - top]);
        return true;
    }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries; // each loop head: instruction, operation

private:
    loopCode& code;
    const std::vector<instruction>& in;
    const bool callsByValues; // an assignment of a lone call runs by its value code (loopCode::variant)
    localContextUTF8* const context;
    std::vector<std::u16string> variableNames;
    std::uint32_t exit = 0;        // the outermost loop's exit
    bool conditionGeneral = false; // the outermost condition is run the general way
    // Still in the first round's run of operations on registers, element reads and built-ins'
    // calls (loopCode::firstWrites), and the variables read in it so far.
    bool prefix = true;
    std::vector<std::uint16_t> prefixReads;
    std::vector<std::uint32_t> prefixCalls;             // the built-ins' calls in it
    std::vector<const std::u16string*> prefixArguments; // the names they read as arguments

    static bool entered(instruction::op_t op)
    {
        return op == instruction::opEnter || op == instruction::opAssign || op == instruction::opBreak ||
               op == instruction::opElementSet;
    }

    void emit(const registerOp& op, std::uint32_t resume)
    {
        ops.push_back(op);
        code.resume.push_back(resume);
    }
    void emitMove(std::uint16_t from, std::uint16_t to, std::uint32_t resume)
    {
        emitMoveTo(from, to);
        code.resume.push_back(resume);
    }

    // Whether the statement at is followed by the outermost loop's jump back, past jumps only: its
    // result is what the condition reads next.
    bool heldThrough(std::uint32_t at) const
    {
        std::uint32_t next = at + 1;
        while (next + 1 < exit && in[next].op == instruction::opJump && in[next].target > next) next = in[next].target;
        return next + 1 == exit;
    }
    // Whether the instruction at is an assignment or an element write whose result may be held so.
    bool heldCandidate(std::uint32_t at) const
    {
        return (in[at].op == instruction::opAssign || in[at].op == instruction::opElementSet) &&
               in[at].unused != instruction::unusedYes && heldThrough(at);
    }
    // The held statement one (at) as its last operation ran: the mark set to it.
    void heldMarked(const instruction& one, std::uint32_t at, std::vector<std::size_t>& markOps)
    {
        code.heldSteps = true;
        code.heldUnused = one.unused;
        markOps.push_back(ops.size());
        emitMove(constant(plainValue{static_cast<double>(at) + 1, false}), 0, at + 1);
    }

    // Where the code stood before a statement: what lowering it added is taken back where it
    // does not lower.
    struct mark_t {
        std::size_t ops, constants, names, statements, variables;
    };
    mark_t markNow() const
    {
        return {ops.size(), constants.size(), code.names.size(), code.statements.size(), variableNames.size()};
    }
    // Whether what lowering the instruction added since mark computes on registers alone, its
    // names read noted: else the first round's run of such operations ends here.
    bool prefixGoesOn(const mark_t& mark)
    {
        for (std::size_t i = mark.ops; i < ops.size() && prefix; ++i) {
            switch (ops[i].kind) {
            case registerOp::opBinary:
            case registerOp::opPlus:
            case registerOp::opMinus:
            case registerOp::opTimes:
            case registerOp::opLess:
            case registerOp::opGreater:
            case registerOp::opEqual:
            case registerOp::opUnary:
            case registerOp::opMove:
            case registerOp::opModulo:
            case registerOp::opLessOrEqual:
            case registerOp::opGreaterOrEqual:
            case registerOp::opNotEqual:
            case registerOp::opElement: break; // in place, or the code stops there
            case registerOp::opCall:
                if (!ops[i].builtin) {
                    prefix = false;
                    break;
                }
                prefixCalls.push_back(static_cast<std::uint32_t>(i));
                for (const builtinCall::argument_t& argument : ops[i].builtin->arguments)
                    if (argument.chain != nullptr) prefixArguments.push_back(&argument.chain->nameUpper);
                break;
            default: prefix = false;
            }
        }
        for (std::size_t i = mark.names; i < code.names.size() && prefix; ++i)
            if (code.names[i].chain != nullptr) prefixReads.push_back(code.names[i].variable);
        return prefix;
    }
    // The statement or condition one (instruction at) as an operation that runs it the general
    // way, in place of what lowering it added since mark; a condition's truth onto the stack.
    // False where it may not be: a statement whose result is read, or the stack ran short.
    bool markBackGeneral(const mark_t& mark, const instruction& one, std::uint32_t at)
    {
        const bool condition = one.op == instruction::opCondition || one.op == instruction::opLoopCondition;
        if (stackShort) return false;
        const bool keep = !condition && one.unused != instruction::unusedYes; // read by the condition
        if (keep) {
            if (one.unused != instruction::unusedNo || !heldThrough(at)) return false;
            code.heldGeneral = true;
        }
        ops.resize(mark.ops);
        code.resume.resize(mark.ops);
        constants.resize(mark.constants);
        code.names.resize(mark.names);
        code.statements.resize(mark.statements);
        variableNames.resize(mark.variables);
        code.variables = static_cast<std::uint16_t>(mark.variables);
        height = 0;
        stack.clear();
        tooMany = false;
        registerOp general;
        general.kind = registerOp::opGeneral;
        general.jump = at;
        general.keep = keep;
        if (condition) general.target = push();
        emit(general, at + 1); // a statement stopped after: on from the next instruction
        return true;
    }

    // The instruction's kept expression onto the stack, its operations stopping at the instruction;
    // its calls made at execute levels above the body's where calls is not negative, else it does
    // not lower with a call.
    bool value(const instruction& one, std::uint32_t at, bool assigns, int calls)
    {
        const statementCode* lowered = one.code;
        if (one.kept == nullptr) return false;
        const std::size_t first = ops.size();
        const std::size_t namesFirst = namesRead.size();
        const unsigned int need = expressionNeed;
        expressionNeed = 0;
        callsLowered = calls >= 0;
        truthOnly = !assigns;
        const bool lowers = expression(one.kept->parsed, 1, static_cast<unsigned int>(std::max(calls, 0)));
        callsLowered = false;
        truthOnly = false;
        const unsigned int own = expressionNeed;
        expressionNeed = std::max(need, own);
        if (!lowers) return false;
        if (lowered == nullptr) { // the checks the statement's own code would make (codeLower)
            // Its own code lowers all but a value cell's call and an expression alone that is no
            // element write, and a table's ROWADD only where last.
            const auto from = ops.begin() + static_cast<std::ptrdiff_t>(first);
            if ((one.op != instruction::opElementSet &&
                 std::none_of(from, ops.end(), [](const registerOp& op) { return op.cellOut; })) ||
                std::any_of(from, ops.end(), [](const registerOp& op) {
                    return op.kind == registerOp::opElement && elementMethodChanges(op.chain->nameUpper);
                }))
                return false;
            auto checks = std::make_unique<statementCode>();
            checks->names.assign(namesRead.begin() + static_cast<std::ptrdiff_t>(namesFirst), namesRead.end());
            // An element's method runs a level deeper, as the general way's method step runs it.
            const bool elements =
                std::any_of(from, ops.end(), [](const registerOp& op) { return op.kind == registerOp::opElement; });
            checks->expressionNeed = own + (elements ? 1 : 0);
            lowered = checks.get();
            code.checksOwn.push_back(std::move(checks));
        }
        code.resume.resize(code.resume.size() + (ops.size() - first), at);
        code.statements.push_back({one.node, one.text, one.size, lowered, assigns});
        return true;
    }

    // The calls, text comparisons and element reads lowered since mark for the instruction at: each
    // falls back to a general run of it, the code going on from the operation next (its slot, an
    // opElement's third), a condition's jump, which reads its truth.
    void fallbacksPlace(const mark_t& mark, std::uint32_t at)
    {
        for (std::size_t i = mark.ops; i < ops.size(); ++i) {
            const registerOp::kind_t kind = ops[i].kind;
            if (kind != registerOp::opCall && kind != registerOp::opTextEqual && kind != registerOp::opElement &&
                kind != registerOp::opNameCell)
                continue;
            ops[i].jump = at; // where a failed general run leaves the code (loopRegistersRun)
            (kind == registerOp::opElement ? ops[i].third : ops[i].slot) = static_cast<std::uint16_t>(ops.size());
        }
    }

    // Whether the assignment's value is one call of a function alone.
    static bool callAlone(const instruction& one)
    {
        if (one.kept == nullptr) return false;
        const localExpressionParsed& parsed = one.kept->parsed;
        return parsed.tails.empty() && parsed.prefix == localPossibleUnaryOperationNONE &&
               parsed.first.kind == localOperandParsed::kindChain && parsed.first.chain->call &&
               parsed.first.chain->names.size() == 1;
    }

    // Whether the instruction's value code may run straight (registerOp::straight) by its shape.
    static bool straightMay(const instruction& one)
    {
        return one.values != nullptr && one.kept != nullptr && one.values->pureShape;
    }

    std::uint16_t variableOf(const std::u16string& nameUpper)
    {
        std::size_t i = 0;
        while (i < variableNames.size() && variableNames[i] != nameUpper) ++i;
        if (i == variableNames.size()) variableNames.push_back(nameUpper);
        code.variables = static_cast<std::uint16_t>(variableNames.size());
        return static_cast<std::uint16_t>(variableMark | i);
    }

    bool method(const localNameChainParsed& chain, unsigned int depth, unsigned int execute) override
    {
        // A table's ROWADD lowers here only where its statement's own code has it last (value).
        return elementMethodNamed(chain.nameUpper, false) && elementLower(chain, registerOp::opElement, depth, execute);
    }

    // In the variant: a name holding no number or boolean, or not there yet (made by a statement
    // the code runs the general way, a text assigned, say).
    bool nameInCell(const localNameChainParsed& chain) const override
    {
        const localValueDescription* value = variableFound(chain.names.back(), chain.nameUpper);
        return context != nullptr && (value == nullptr || !plainKind(value->type));
    }
    // In the variant: a name holding a text or an object as the run that made it found it, which
    // takes no register (its statements and conditions run the general way).
    bool holdsNoPlain(const std::u16string& name, const std::u16string& nameUpper) const
    {
        const localValueDescription* value = variableFound(name, nameUpper);
        return value != nullptr && !plainKind(value->type);
    }
    // In the variant: the name's variable as the run that made it found it.
    const localValueDescription* variableFound(const std::u16string& name, const std::u16string& nameUpper) const
    {
        localContextUTF8::localVariableCache cache{};
        return context != nullptr ? context->varValueGetCached(name, nameUpper, cache) : nullptr;
    }

    bool name(const localNameChainParsed& chain) override
    {
        if (holdsNoPlain(chain.names.back(), chain.nameUpper)) return false;
        const std::uint16_t variable = variableOf(chain.nameUpper);
        code.names.push_back({&chain, loopCode::none, variable});
        pushRegister(variable);
        return true;
    }

    // The final numbers: variables, then the values being computed, then the constants.
    void registersPlace()
    {
        const unsigned int variables = code.variables;
        const unsigned int constantsFrom = variables + heightMost;
        auto place = [&](std::uint16_t& reg) {
            if (reg & constantMark)
                reg = static_cast<std::uint16_t>(constantsFrom + (reg & ~constantMark));
            else if (reg & variableMark)
                reg = static_cast<std::uint16_t>(reg & ~variableMark);
            else
                reg = static_cast<std::uint16_t>(variables + reg);
        };
        for (registerOp& op : ops) {
            place(op.left);
            if (op.kind != registerOp::opCall) place(op.right); // a call's count
            place(op.target);
            if (op.kind == registerOp::opElementSet) place(op.third);
        }
        for (loopCode::name_t& name : code.names)
            name.variable = static_cast<std::uint16_t>(name.variable & ~variableMark);
        const auto spelled = [&](const loopCode::name_t& name) {
            return name.chain != nullptr ? std::make_pair(&name.chain->names.back(), &name.chain->nameUpper)
                                         : std::make_pair(&in[name.assigned].node->name, &in[name.assigned].node->name);
        };
        for (std::size_t k = 0; k < code.names.size(); ++k)
            for (std::size_t j = 0; j < k && !code.names[k].again; ++j)
                code.names[k].again = code.names[j].variable == code.names[k].variable &&
                                      *spelled(code.names[j]).first == *spelled(code.names[k]).first &&
                                      *spelled(code.names[j]).second == *spelled(code.names[k]).second;
        for (std::uint16_t& variable : code.written) variable = static_cast<std::uint16_t>(variable & ~variableMark);
        for (loopCode::made_t& made : code.firstWrites)
            made.variable = static_cast<std::uint16_t>(made.variable & ~variableMark);
        code.registers.assign(constantsFrom, plainValue{0, false});
        code.registers.insert(code.registers.end(), code.constants.begin(), code.constants.end());
        code.cells.assign(variables, nullptr);
    }
};

// What decides whether a name is a plain variable (see localContextUTF8::nameIsPlain): while
// it stays the same, the statements' names stay plain.
struct namesRule {
    const localClassDeclaration* declaration = nullptr;
    std::size_t members = 0;
    classImplementationAttribGetFunction_t attribGet = nullptr;

    static namesRule now()
    {
        namesRule rule;
        rule.declaration = localContextUTF8::classDeclaration;
        if (rule.declaration != nullptr) {
            rule.members = rule.declaration->members.size();
            rule.attribGet = rule.declaration->attribGetFunction;
        }
        return rule;
    }
    bool same(const namesRule& other) const
    {
        return declaration != nullptr && declaration == other.declaration && members == other.members &&
               attribGet == other.attribGet;
    }
};

// The checks whose outcome running a statement the general way may change: the interrupt, the
// pool, and what the statements' names are (unless rule, as the names were checked, stands).
bool checksNow(const loopCode& loop, namesRule& rule)
{
    if (localInterrupt::pending() || localEvaluator::appendInProgressOf() != nullptr ||
        !localRunLimits::poolRoomForRead())
        return false;
    const namesRule now = namesRule::now();
    if (now.same(rule)) return true;
    for (const loopCode::statement_t& statement : loop.statements)
        if (!codeMayRun(*statement.code)) return false;
    rule = now;
    return true;
}

// Every check the statements make each time they run passes now, and so in every round (until
// a statement run the general way, after which checksNow is made again).
bool checksPass(const loopCode& loop, localContextUTF8* context, unsigned int base, localReturnStateType state,
                const localValueDescription* result, namesRule& rule)
{
    if (!localEvaluator::fastPaths || context == nullptr || result != nullptr || state != localReturnStateOk ||
        !localRunLimits::stackRoom() ||
        !localRunLimits::executeRoom(static_cast<unsigned int>(static_cast<int>(base) + loop.levelMost)))
        return false;
    for (const localOperatorCompiled* node : loop.nodes)
        if (node->executeFunction != &localOperatorCompiled::execute) return false;
    for (const loopCode::statement_t& statement : loop.statements)
        if (statement.node->expression.data() != statement.text || statement.node->expression.size() != statement.size)
            return false;
    return checksNow(loop, rule);
}

// The cells of the variables of loopCode::firstWrites a run from the code's top made, each
// holding a value no computation gives (a boolean NaN) until its assignment runs.
struct cellsMade {
    localValueDescription* cells[loopCode::madeMost];
    std::size_t count = 0;

    static plainValue unassigned() { return plainValue{std::numeric_limits<double>::quiet_NaN(), true}; }
    static bool assigned(const localValueDescription& cell)
    {
        return !(cell.type == localValueDescription::typeBoolean && cell.num != cell.num);
    }
};

// Each variable's cell as the statements find it, every name of it finding that one and no
// other variable's, holding a number or a boolean: its register takes the value. made: a run
// from the code's top, where a variable of loopCode::firstWrites no name finds is made (as its
// assignment makes it), else null.
bool cellsBind(const loopCode& loop, const program& lowered, localContextUTF8* context, cellsMade* made = nullptr)
{
    localValueDescription** const cells = loop.cells.data();
    plainValue* const registers = loop.registers.data();
    std::fill(loop.cells.begin(), loop.cells.end(), nullptr);
    std::uint64_t missing = 0; // variables (bits) to be made
    for (const loopCode::name_t& name : loop.names) {
        if (name.again) continue;
        const instruction* assigns = name.assigned != loopCode::none ? &lowered.code[name.assigned] : nullptr;
        localValueDescription* const cell =
            assigns != nullptr
                ? context->varValueGetCached(assigns->node->name, assigns->node->name, assigns->variable)
                : context->varValueGetCached(name.chain->names.back(), name.chain->nameUpper, name.cache);
        if (cell == nullptr && made != nullptr &&
            std::any_of(loop.firstWrites.begin(), loop.firstWrites.end(),
                        [&](const loopCode::made_t& first) { return first.variable == name.variable; })) {
            missing |= std::uint64_t{1} << name.variable;
            continue;
        }
        localValueDescription*& bound = cells[name.variable];
        if (cell == nullptr || (bound != nullptr && bound != cell) ||
            !localEvaluator::plainOf(*cell, registers[name.variable]))
            return false;
        bound = cell;
    }
    for (std::size_t i = 0; i < loop.variables; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (cells[i] != nullptr && cells[i] == cells[j]) return false;
    if (missing == 0) return true;
    std::size_t count = 0;
    for (const loopCode::made_t& first : loop.firstWrites)
        if ((missing >> first.variable) & 1u) {
            if (cells[first.variable] != nullptr) return false; // another name of it found one
            ++count;
        }
    if (!localRunLimits::poolRoom(count + 2)) return false;
    for (std::uint32_t call : loop.firstCalls) {
        const registerOp& op = loop.ops[call];
        if (!(localScriptCall::builtinTraits(context, op.chain->nameUpper, op.builtin->cache) &
              localBuiltinTable::traitPure))
            return false;
    }
    localExpression::variablesChanging();
    for (const loopCode::made_t& first : loop.firstWrites)
        if ((missing >> first.variable) & 1u) {
            cells[first.variable] = context->varCreateInThisContext(lowered.code[first.made].node->name, true)->value;
            registers[first.variable] = cellsMade::unassigned();
            made->cells[made->count++] = cells[first.variable];
        }
    return true;
}

// The variables made whose assignments did not run (their cells, the registers stored, still
// holding what they were made with) let go of again, the last made first.
void cellsMadeLetGo(localContextUTF8* context, const cellsMade& made)
{
    for (std::size_t k = made.count; k-- > 0;)
        for (std::size_t i = context->variables.size(); i-- > 0;)
            if (context->variables[i].value == made.cells[k]) {
                if (!cellsMade::assigned(*made.cells[k])) {
                    localExpression::variablesChanging();
                    context->variableRemove(i);
                }
                break;
            }
}

// The variables' registers into their cells.
void variablesStore(const loopCode& loop)
{
    for (std::uint16_t variable : loop.written) {
        localValueDescription& cell = *loop.cells[variable];
        const plainValue& value = loop.registers[variable];
        cell.type = value.boolean ? localValueDescription::typeBoolean : localValueDescription::typeNumber;
        cell.num = value.num;
    }
}

// When the variables' cells were found: the variables' version in the context the names are
// found from and the count of the code's runs then. While both stand, no variable was made or
// let go of where the names would find another, and no run of the same code inside a
// statement (a recursion) changed the cells and registers it shares.
struct cellsFound {
    std::uint64_t version = 0, runs = 0;

    static cellsFound now(const loopCode& loop, const localContextUTF8* context)
    {
        return {context->variablesVersion(), loop.runs};
    }
    bool same(const cellsFound& other) const { return version == other.version && runs == other.runs; }
};

// The variables' registers from their cells after a statement run the general way, the cells
// found again where they may differ now (bound, when they were found; rebound then set).
bool variablesReload(const loopCode& loop, const program& lowered, localContextUTF8* context, cellsFound& bound,
                     bool& rebound)
{
    const cellsFound now = cellsFound::now(loop, context);
    if (!now.same(bound)) {
        if (!cellsBind(loop, lowered, context)) return false;
        bound = now;
        rebound = true;
        return true;
    }
    for (std::size_t i = 0; i < loop.variables; ++i)
        if (!localEvaluator::plainOf(*loop.cells[i], loop.registers[i])) return false;
    return true;
}

} // namespace

namespace {

// The loop from top to exit lowered (callsByValues: its variant, made from the context of the run
// that needs it), or null; stackShort: given up on a short stack.
std::unique_ptr<loopCode, loopCodeDelete> loopLower(const program& lowered, std::uint32_t top, std::uint32_t exit,
                                                    bool callsByValues, bool& stackShort,
                                                    localContextUTF8* context = nullptr)
{
    std::unique_ptr<loopCode, loopCodeDelete> code(new loopCode);
    code->variantTried = callsByValues;
    loopLowering lowering(*code, lowered, callsByValues, context);
    if (!lowering.loop(top, exit)) {
        if (lowering.stackShort) stackShort = true;
        return nullptr;
    }
    code->top = top;
    code->exit = exit;
    code->entries = std::move(lowering.entries);
    return code;
}

// The code a run of loop from its operation entry takes, and its entry there: the variant once
// made, unless its last run stopped for the loop's own code to take the rounds on.
const loopCode& loopChosen(const loopCode& loop, std::uint32_t& entry)
{
    if (!loop.variant || loop.variant->stopped) return loop;
    for (std::size_t i = 0; i < loop.entries.size(); ++i)
        if (loop.entries[i].second == entry) entry = loop.variant->entries[i].second;
    return *loop.variant;
}

} // namespace

void loopRegistersLower(program& lowered, std::uint32_t top, std::uint32_t exit)
{
    std::unique_ptr<loopCode, loopCodeDelete> code = loopLower(lowered, top, exit, false, lowered.stackShort);
    if (!code) return;
    for (const auto& [at, entry] : code->entries) { // a loop inside keeps its own code
        lowered.code[at].loop = code.get();
        lowered.code[at].loopEntry = entry;
    }
    lowered.code[top].own = code.get();
    lowered.loops.push_back(std::move(code));
}

namespace {

// The statement whose result the code holds (by its mark), or null.
const instruction* heldOf(const loopCode& loop, const program& lowered)
{
    const auto at = static_cast<std::uint32_t>(loop.registers[loop.heldMark].num);
    return at != 0 ? &lowered.code[at - 1] : nullptr;
}

// A run of a loop's register code, as its statements run the general way see it.
struct codeRun {
    const loopCode& loop;
    const program& lowered;
    localContextUTF8* context;
    std::vector<localValueDescription*>* arguments;
    unsigned int base;
    localReturnStateType& state;
    localValueDescription*& result;
    const instruction*& held; // the run's held result not yet made
    loopOutcome& out;
    namesRule rule;
    cellsFound bound;                   // when the variables' cells were found
    const cellsMade& made;              // the variables made as it began
    std::uint32_t resumed = UINT32_MAX; // where the code stopped after a general run: the instruction after it
    bool synced = false;                // the cells hold the variables (the registers are not to be stored)
    heldCells variables{loop.cells.data(), loop.cells.size(), loop.registers.data(), frameStamp(),
                        loop.valueCells.get()};

    // The variables go back to their cells however the code stops, a list's growth running out of
    // memory included; those made and not assigned are let go of.
    ~codeRun()
    {
        if (!synced) variablesStore(loop);
        if (made.count != 0) cellsMadeLetGo(context, made);
        if (loop.valueCells)
            for (std::size_t i = 0; i < loop.registers.size(); ++i) cellFresh(loop.valueCells[i]);
    }

    // A call of a script function from a statement, where its statement's own code would make
    // it: a frame call at the statement's execute depth.
    bool call(const registerOp& op, plainValue* registers)
    {
        unsigned int& execute = localExecutor::executeDepthOf();
        const unsigned int outside = execute;
        execute = base + op.execute;
        const bool called =
            op.cellOut
                ? statementCallInto(context, op, registers + op.left, nullptr, &loop.valueCells[op.target], &variables)
                : statementCall(context, op, registers + op.left, registers[op.target], &variables);
        execute = outside;
        return called;
    }

    // An opNameCell: false (nothing changed) where the variable is not there or holds an object.
    bool nameIntoCell(const registerOp& op)
    {
        const localNameChainParsed& chain = *op.chain;
        const localValueDescription* value =
            context->varValueGetCached(chain.names.back(), chain.nameUpper, op.caches->variable);
        if (value == nullptr || value->type == localValueDescription::typeObject) return false;
        localValueDescription& cell = loop.valueCells[op.target];
        cellFresh(cell);
        if (const plainValue* held = variables.find(value))
            localEvaluator::plainValueStore(cell, *held);
        else
            localEvaluator::valueCopyIntoFresh(cell, *value);
        return true;
    }

    // The variable of the assignment an op marked into makes (its instruction jump), where it is
    // there, holds no object and is none the code holds in a register; else null.
    localValueDescription* intoTarget(const registerOp& op)
    {
        const instruction& in = lowered.code[op.jump];
        localValueDescription* target = context->varValueGetCached(in.node->name, in.node->name, in.variable);
        return target == nullptr || target->type == localValueDescription::typeObject ||
                       std::find(loop.cells.begin(), loop.cells.end(), target) != loop.cells.end()
                   ? nullptr
                   : target;
    }

    // An element op marked into (a variant's): an opElement's value, a text or a plain one, assigned
    // to intoTarget, a plain one stopping the code after it as generalThenPlain does; an
    // opElementSet's value written from its value cell.
    LOCAL_OUT_OF_LINE bool elementInto(const registerOp& op, plainValue* registers)
    {
        loopCode::bound_t& bound = loop.bound[op.slot];
        if (bound.found != loop.found || !bound.element.holds()) {
            elementBind(context, op, bound.element);
            bound.found = loop.found;
        }
        elementText text;
        const auto run = [&] {
            return bound.element.object != nullptr ? elementBoundRun(bound.element, op, registers, &text)
                                                   : elementRun(context, op, registers, &text);
        };
        if (op.kind == registerOp::opElementSet) { // its value from its last argument's value cell
            const std::size_t count = op.chain->arguments.size();
            text.written = &loop.valueCells[count == 1 ? op.left : count == 2 ? op.right : op.third];
            return run();
        }
        localValueDescription* target = intoTarget(op); // before the read: a ROWADD must not run twice
        if (target == nullptr || !run()) return false;
        if (text.found()) {
            elementTextInto(*target, text);
            return true;
        }
        localEvaluator::plainValueStore(*target, registers[op.target]);
        return goesOnPlain(op);
    }

    // call for an opCall marked into.
    bool callInto(const registerOp& op, plainValue* registers)
    {
        localValueDescription* target = intoTarget(op);
        if (target == nullptr) return false;
        unsigned int& execute = localExecutor::executeDepthOf();
        const unsigned int outside = execute;
        execute = base + op.execute;
        const bool called = statementCallInto(context, op, registers + op.left, nullptr, target, &variables);
        execute = outside;
        return called;
    }

    // Whether a straight statement or condition (registerOp::straight) runs by its value code, the
    // variables in their cells: where its calls reach pure built-ins and script functions at most,
    // and the variable an assignment assigns is there and holds no object (texts: it holds a text).
    // Where no context began and no variable was made or let go of on the way and no frame wrote a
    // variable (no script code ran), it changed nothing the code holds (generalRun).
    bool straightTaken(const instruction& in, bool& texts) const
    {
        const valueCode* code = in.valuesGet();
        if (in.keptNow() == nullptr || code == nullptr || (!code->calls.empty() && !valuesCallsKnown(*code, context)))
            return false;
        if (in.op != instruction::opAssign) return true;
        const localValueDescription* target = context->varValueGetCached(in.node->name, in.node->name, in.variable);
        texts = target != nullptr && target->type == localValueDescription::typeString;
        return target != nullptr && target->type != localValueDescription::typeObject;
    }

    // An opGeneral: its statement or condition run the general way on the variables in their
    // cells, read again afterwards. True where the code goes on after it.
    bool general(const registerOp& op, plainValue* registers)
    {
        if (__builtin_expect(op.into, 0)) return generalThenPlain(op, registers);
        return generalOf(op, registers);
    }
    LOCAL_INLINE_ALWAYS bool generalOf(const registerOp& op, plainValue* registers)
    {
        if (__builtin_expect(op.textsCompare, 0) && op.straight && namesCompared(op, registers)) return true;
        return generalRun(op, registers[op.target]);
    }
    // A condition comparing two names holding texts (registerOp::textsCompare), read where they stand,
    // the registers left as they are (the cell of a variable a register holds keeps a number or a
    // boolean meanwhile: no text is read there); false (nothing done) where textsCompared declines.
    LOCAL_OUT_OF_LINE bool namesCompared(const registerOp& op, plainValue* registers)
    {
        const statementCode* own = lowered.code[op.jump].codeGet();
        bool compared = false;
        if (own == nullptr || !textsCompared(*own, context, compared)) return false;
        registers[op.target] = plainValue{compared ? 1.0 : 0.0, true};
        return true;
    }
    // general of a variant's op marked into: stopped after it where its name now holds a number or
    // a boolean (unless stops are off).
    LOCAL_OUT_OF_LINE bool generalThenPlain(const registerOp& op, plainValue* registers)
    {
        if (!generalOf(op, registers)) return false;
        if (loop.stopsOff) return true;
        const instruction& in = lowered.code[op.jump];
        const localValueDescription* now = context->varValueGetCached(in.node->name, in.node->name, in.variable);
        return now == nullptr || !plainKind(now->type) || goesOnPlain(op);
    }
    // A variant's op marked into assigned its name a number or a boolean: the code stops after it
    // (false), unless stops are off (past stopsMost stops they go off: true).
    bool goesOnPlain(const registerOp& op)
    {
        if (!loop.stopsOff && ++loop.stops > loopCode::stopsMost) loop.stopsOff = true;
        if (loop.stopsOff) return true;
        resumed = op.jump + 1; // stopped after it
        loop.stopped = true;
        return false;
    }

    // general's general run, a straight statement or condition's by its value code (straightTaken),
    // a condition's truth into truth; an op given up (a fall-back) runs its instruction (jump) so.
    LOCAL_OUT_OF_LINE bool generalRun(const registerOp& op, plainValue& truth)
    {
        variablesStore(loop);
        synced = true;
        const instruction& in = lowered.code[op.jump];
        bool texts = false;
        const bool quiet = op.straight && straightTaken(in, texts);
        const std::uint64_t lives = localContextUTF8::livesVersion() + variablesFrameWritten();
        std::uint32_t next = op.jump + 1; // where the code stops after it: as the instructions go on
        if (in.op == instruction::opCondition || in.op == instruction::opLoopCondition) {
            // The outermost condition may read the step's result: made first, where it is held.
            const instruction* read = nullptr;
            if (op.jump == loop.conditionAt) {
                if (loop.heldSteps && loop.heldUnused == instruction::unusedNo) {
                    const instruction* step = heldOf(loop, lowered);
                    read = step != nullptr ? step : held;
                    loop.registers[loop.heldMark] = plainValue{0, false};
                    held = nullptr;
                } else if (loop.heldGeneral) {
                    read = held;
                    held = nullptr;
                }
            }
            bool holds = false;
            const bool ran = conditionStep(in, state, context, base, holds, read, result);
            if (holds) localExecutor::resultRelease(result); // as the body's entry lets it go
            if (!ran) {
                out.general = true;
                out.ran = false;
                return false;
            }
            truth = plainValue{holds ? 1.0 : 0.0, true};
            if (!holds) next = in.target;
        } else if (quiet) { // a straight assignment, by its value code as the general way runs it
            localExecutor::resultRelease(result);
            unsigned int& depth = localExecutor::executeDepthOf(); // entered as the general way enters it,
            depth = base + in.level;                               // its limits checked as the code began
            const localExecutor::depthGuard entered(depth);
            in.node->resultUnused = true;
            const bool ran = localExecutor::assignmentComputedRun(state, context, in.node, *in.keptNow(),
                                                                  in.valuesGet(), in.variable, result, texts);
            localExecutor::resultRelease(result); // an append's value computed apart
            if (!ran) {
                out.general = true;
                out.ran = false;
                return false;
            }
        } else {
            // Its result is read only where it is the last child held for the condition: kept then.
            const instruction* pending = nullptr;
            const stepEnd step = statementStep(in, state, context, arguments, result, base, false, pending);
            if (op.keep)
                held = pending;
            else
                localExecutor::resultRelease(result);
            if (step == stepEnd::failed || state != localReturnStateOk) {
                out.general = true;
                out.ran = step != stepEnd::failed;
                return false;
            }
        }
        if (quiet && lives == localContextUTF8::livesVersion() + variablesFrameWritten()) {
            synced = false;
            return true;
        }
        resumed = next;
        return generalAfter();
    }

    // After a statement or condition run the general way: the checks it may have changed made
    // again, the variables read from their cells.
    bool generalAfter()
    {
        const namesRule before = rule;
        bool rebound = false;
        if (!checksNow(loop, rule) || !variablesReload(loop, lowered, context, bound, rebound)) return false;
        if (!loop.bound.empty()) { // the element ops' objects checked, found again where names may differ
            ++loop.checked;
            if (rebound || !before.same(rule)) ++loop.found;
        }
        synced = false;
        resumed = UINT32_MAX;
        variables.stamp = frameStamp(); // the statement may have changed a body's nodes
        return true;
    }
};

} // namespace

// The variables are registers while the code runs and go back to their cells whenever it
// stops (the loop ended, an operator refused, an interrupt pending): the cells then hold every
// assignment made before the statement the code stopped at, and that statement none of its own.
// A statement the code runs the general way finds them in their cells, and they are read again
// after it; where they cannot be (a variable holds a text now), the code stops after it.
bool loopRegistersRun(const loopCode& given, std::uint32_t entry, const program& lowered, localContextUTF8* context,
                      std::vector<localValueDescription*>* arguments, unsigned int base, localReturnStateType& state,
                      localValueDescription*& result, const instruction*& held, loopOutcome& out)
{
    const loopCode& loop = loopChosen(given, entry);
    out.code = &loop;
    namesRule rule;
    if (loop.refusals.resting() || !checksPass(loop, context, base, state, result, rule)) return false;
    // Counted before the cells are found: a run that finds them and is refused has changed the
    // cells and registers a run of the same code outside it shares (a recursion).
    ++loop.runs;
    cellsMade made;
    // Made variables only from the top: a run reaching a loop inside has passed their assignments.
    if (!cellsBind(loop, lowered, context, entry == 0 ? &made : nullptr)) { // a variable holds no number or boolean
        if (loop.variant && loop.variant->stopped) { // the variant's stop let no run of this code in
            loop.variant->stopped = false;
            loop.variant->stopsOff = true;
            return loopRegistersRun(loop, entry, lowered, context, arguments, base, state, result, held, out);
        }
        if (!loop.variantTried) {
            loop.variantTried = true;
            bool stackShort = false;
            loop.variant = loopLower(lowered, loop.top, loop.exit, true, stackShort, context);
            if (loop.variant)
                return loopRegistersRun(loop, entry, lowered, context, arguments, base, state, result, held, out);
        }
        loop.refusals.outcome(false);
        return false;
    }
    if (loop.variant) loop.variant->stopped = false;
    ++loop.found;
    ++loop.checked;
    for (const loopCode::statement_t& statement : loop.statements)
        if (statement.unread) statement.node->resultUnused = true;
    plainValue* const registers = loop.registers.data();
    if (loop.heldSteps) registers[loop.heldMark] = plainValue{0, false};
    const registerOp* const ops = loop.ops.data();
    const registerOp* op = ops + entry;
    plainValue value;
    codeRun run{loop, lowered, context, arguments, base, state, result, held, out, rule, cellsFound::now(loop, context),
                made};
    // A call, text comparison or element read given up (nothing changed): its statement or
    // condition runs the general way instead, the code going on after it.
    auto fallBack = [&](const registerOp& failed, std::uint16_t next) {
        if (!run.generalRun(failed, registers[ops[next].left])) return false;
        op = ops + next - 1; // past the run's step
        return true;
    };
    auto opRun = [&](const registerOp& other) {
        if (other.kind == registerOp::opElement || other.kind == registerOp::opElementSet) { // in place only
            loopCode::bound_t& bound = loop.bound[other.slot];
            if (bound.checked != loop.checked) { // an op marked into is never checked
                if (other.into) return run.elementInto(other, registers);
                if (bound.found != loop.found || !bound.element.holds()) elementBind(context, other, bound.element);
                bound.found = loop.found;
                bound.checked = loop.checked;
            }
            return bound.element.object != nullptr ? elementBoundRun(bound.element, other, registers)
                                                   : elementRun(context, other, registers);
        }
        if (other.kind == registerOp::opCall)
            return (other.builtin ? builtinRun(context, other, registers, &run.variables, registers[other.target])
                    : other.into  ? run.callInto(other, registers)
                                  : run.call(other, registers)) ||
                   fallBack(other, other.slot);
        if (other.kind == registerOp::opTextEqual)
            return textEqualRun(context, other, registers[other.target]) || fallBack(other, other.slot);
        if (other.kind == registerOp::opGeneral) return run.general(other, registers);
        return run.nameIntoCell(other) || fallBack(other, other.slot); // opNameCell, the last a loop's code has
    };
    // An element read given up (a text, say) falls back as a call does, past the ops' run (one call
    // site keeps the ops inline): where the run made no variable, which a general run must not see
    // ahead of its assignment.
    bool ended = false;
    for (;; ++op) {
        ended = registersRunFrom(ops, op, registers, value, opRun);
        if (ended || out.general || op->kind != registerOp::opElement || made.count != 0 || run.resumed != UINT32_MAX ||
            !fallBack(*op, op->third))
            break;
    }
    loop.refusals.outcome(ended || out.general);
    out.at = ended                       ? loop.exit
             : out.general               ? op->jump
             : run.resumed != UINT32_MAX ? run.resumed
                                         : loop.resume[static_cast<std::size_t>(op - ops)];
    loop.conditionEnded = ended && static_cast<std::size_t>(op - ops) == loop.conditionExit;
    return true;
}

// A held statement's result is held past the outermost condition, as the instructions hold it:
// where the condition ends the loop or the code stops at it, once the statement has run; else
// let go of.
void loopHeldLeft(const loopCode& loop, const program& lowered, std::uint32_t at, const instruction*& held,
                  bool rootUnused)
{
    const bool atCondition = loop.conditionEnded || at == loop.conditionAt;
    const bool stepHeld = loop.heldSteps && (loop.heldUnused == instruction::unusedNo || !rootUnused);
    const instruction* step = atCondition && stepHeld ? heldOf(loop, lowered) : nullptr;
    if (step != nullptr)
        held = step;
    else if (!loop.heldGeneral && (!atCondition || !stepHeld)) // else the code kept or made it as it ran
        held = nullptr;
}

} // namespace localMachine
