// Frames: a function body that only computes on numbers and booleans (its parameters, locals
// declared at its own level, or in a branch no loop holds, or made by its first assignment, where
// its caller has no such name, IF, WHILE with BREAK, RETURN, calls of such bodies, alone or in
// expressions, elements of the lists and tables its parameters or its caller's names hold, read
// or written alone, the lists and tables its parameters hold passed on to such bodies) lowered into register
// instructions and called with a frame of registers: parameters, locals, the values being
// computed, then the constants (TRUE and 1 each their own). Such a call changes nothing but its
// value and the elements it writes, and looks up no name but its caller's it reads (through the
// context, where no frame below has a cell of the name), so its frame need not be a context. The
// run counts the depths as the general way counts them and gives up where a limit might refuse,
// where a value is not plain or an operator refuses, or where a callee is not such a body; the
// elements written are put back then, and the call is made the general way, which meets the same
// thing in the same place. Statements' register code calls such bodies the same way, save those
// writing elements or names of their caller's (the statement may give up after the call and run
// it again) where the call is not its statement alone in a loop's code. A body of the
// same statements holding texts runs on value cells in place of registers, by its statements'
// value code computed on the cells (its literals and cells read where they stand, names of its
// caller's through the context), calling pure built-ins and such bodies; it gives up on any
// failure without writing it. Where it reads or assigns names of its caller's, only the general
// way's call runs it (a frame or a loop's code may hold such a name elsewhere).
#include "engine/machine/localMachine.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/localInterrupt.h"
#include "base/localStackBudget.h"
#include "base/localStackSegment.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localOperatorCompiled.h"
#include "engine/localValueTemporary.h"
#include "engine/machine/machinePrivate.h"
#include "engine/operatorRules.h"
#include "engine/runLimits.h"
#include "values/localValueDescription.h"

using localEvaluator::plainValue;

namespace localMachine {

// A node the form was lowered from, with the hook and the text it had then.
struct frameNode {
    const localOperatorCompiled* node;
    const char16_t* text;
    std::size_t size;
};

// A statement of a form on value cells: its value code computed into a cell, a condition's
// truth tested (on to jump where it does not hold), a jump, RETURN's value.
struct textStep {
    // kindCallerSet: the name of its caller's callerSets numbers slot assigned a number or a boolean;
    // kindWrite: an element write alone, its value unread (its jump goes to the next step).
    enum kind_t : unsigned char { kindSet, kindUnless, kindJump, kindReturn, kindCallerSet, kindWrite };
    kind_t kind = kindSet;
    std::uint16_t slot = 0;
    std::uint32_t jump = 0;
    unsigned int execute = 0; // the execute depth its calls start at, above the body's call
    const valueCode* code = nullptr;
};

struct frameForm {
    static constexpr unsigned int registersMost = 48;
    static constexpr unsigned int cellsMost = 16;
    static constexpr unsigned int computedMost = 16;
    bool readsCallers = false;      // it has callerNames or callerHolders
    bool readsCallerValues = false; // it has callerNames (read as every call begins)
    std::vector<registerOp> ops;
    std::vector<plainValue> constants;
    unsigned int parameters = 0;
    unsigned int slots = 0; // parameters, locals and the values being computed: the constants follow
    // The names of its caller's it reads, each read into its register (after the constants) as a
    // call begins: nothing a frame runs changes them. A form on value cells reads them through the
    // context where it reads them.
    struct callerName {
        const localNameChainParsed* chain;
        std::shared_ptr<localEvaluator::chainCaches> caches;
    };
    std::vector<callerName> callerNames;
    // The names of its caller's holding the lists and tables whose elements it reads, found
    // through the context as each is read: each its first name's chain.
    std::vector<const localNameChainParsed*> callerHolders;
    // The parameters (bits) holding the lists and tables whose elements it reads, read as nothing
    // else but as a call's argument alone: a call from a statement's code, which gives plain
    // values, does not reach the form; a frame's call passes on its own parameters' objects.
    std::uint32_t objectParameters = 0;
    // The parameters (bits) read as nothing but a script call's argument alone, or not at all: given
    // a value no register takes (a text, an object), the frame passes its cell on in its place.
    std::uint32_t passedParameters = 0;
    // Of each call whose arguments include a parameter's name alone (the call's slot numbering
    // them from 1): the parameter each argument is, where it holds an object or is passed on, or -1.
    std::vector<std::vector<std::int8_t>> passes;
    // It writes elements (name.VALUESET(...), VALUEADD(...) alone) or names of its caller's, each
    // put back where the run gives up: only a run from a call of the general way, or of a loop's
    // statement that is the call alone (frameRun::writable), runs it.
    bool writes = false;
    // The names of its caller's it assigns (their registers read again after each, and by its
    // caller's frame after the call): a frame calls it where it assigns each of them too.
    struct callerSet {
        const std::u16string* name;
        mutable localContextUTF8::localVariableCache variable{};
    };
    std::vector<callerSet> callerSets;
    // The names it makes its own (in slots past the locals) where the general way would make them
    // in the call's context: its calls made where none of them is found.
    std::vector<callerSet> ownNames;
    // Of each call of a form on its own names, numbered by its slot as passes: how many of
    // ownNames are made before it (madeAll in a loop, whose rounds come back to it).
    static constexpr std::uint16_t madeAll = 0xffff;
    std::vector<std::uint16_t> callsMade;
    bool sideOps = false; // it has element ops or opNameSet, or passes parameters on (passedParameters)
    std::vector<std::u16string> cellNames; // of its parameters and locals
    unsigned int executeNeed = 0;
    unsigned int expressionNeed = 0;
    std::vector<frameNode> nodes;
    std::vector<const localNameChainParsed*> names;                    // every name read
    mutable localContextUTF8::localNamePlainCache namesPlain;          // whether each is a variable
    std::vector<std::shared_ptr<const localExpressionCompiled>> texts; // what the ops point into
    mutable std::uint64_t checked = 0; // the run that found the nodes and names as lowered (a run changes neither)
    // A body holding texts runs on value cells (parameters, then locals) by its statements' value
    // code in place of registers and ops.
    bool onCells = false;
    unsigned int computedCells = 0; // past the slots, for the values being computed
    // The parameters (bits) whose elements it reads (kindElement), and those it reads or assigns
    // as values: a parameter of the first only takes an object (a built-in given one may run script
    // code through it).
    std::uint32_t cellHolders = 0;
    std::uint32_t cellValues = 0;
    std::uint32_t cellsAssigned = 0; // the parameters (bits) it assigns: the others are lent a text given
    std::vector<textStep> steps;
    std::vector<std::unique_ptr<const valueCode>> values;
    // The first step's expression, for the one computation run serving a call (a frame writes no error text).
    const std::u16string* text = nullptr;
};

namespace {

// A form on value cells reading names of its caller's, through the context: only a call of the
// general way runs it (a statement's or a frame's registers may hold them).
inline bool cellsReadCallers(const frameForm& form) { return form.onCells && form.readsCallers; }
// Whether the parameter numbered i is among the parameters (bits).
LOCAL_INLINE_ALWAYS bool parameterIn(std::uint32_t parameters, std::size_t i)
{
    return i < 32 && ((parameters >> i) & 1u);
}

// ---- lowering ----

// A register of a name of the caller's, numbered as the form's callerNames until the form is complete.
constexpr std::uint16_t callerMark = 0x4000;

class frameLowering : public registerLowering {
public:
    // onCells: the form on value cells (frameForm::onCells), else on registers; owning: the form on
    // its own names (frameForm::ownNames).
    // flagged: the names of its own it reads past a block that made them (pastRead, of a lowering
    // before), each in one slot, its flag set where it is made.
    frameLowering(frameForm& form, bool onCells, bool owning, std::vector<std::u16string> flagged = {})
        : registerLowering(form.ops, form.constants), form(form), owning(owning), flagged(std::move(flagged))
    {
        form.onCells = onCells;
        builtinsLowered = true;
        builtinNames = false; // its names are its cells
    }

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
        for (const localOperatorCompiled& child : body.children) // the locals: the body's own VAR statements
            if (child.type == localCompiledOperatorTypeASSIGNMENT && child.declaration) ++locals;
        if (owning) { // and room for every name it may make its own
            const unsigned int most = ownedMost(body, true);
            if (most == 0) return false;
            locals += most;
        }
        base = form.parameters + locals;
        if (!statements(body, 0) || (owning && form.ownNames.empty())) return false;
        return finish();
    }

private:
    frameForm& form;
    std::vector<std::u16string> names; // of the registers: parameters, then the locals declared so far
    unsigned int locals = 0;
    std::vector<std::uint32_t>* breaks = nullptr; // the innermost loop's BREAKs, to jump past it
    // The form on its own names: the names it assigns before any use, each its own from there to
    // the end of the block it is first assigned in (owned, with the block's depth), as the general
    // way makes them in the call's context where its caller has none. Past that block the name is
    // read as its caller's, which is not there where the form runs, so a run reading it gives up.
    const bool owning;
    unsigned int blocks = 0;
    std::vector<std::pair<std::size_t, unsigned int>> owned;

    // How many names the node's blocks may make their own: a name assigned (or declared, below
    // the body's own statements) in a block is made its own there once at the most.
    unsigned int ownedMost(const localOperatorCompiled& node, bool body) const
    {
        std::vector<const std::u16string*> here;
        unsigned int most = 0;
        for (const localOperatorCompiled& child : node.children) {
            if (child.type == localCompiledOperatorTypeASSIGNMENT && !child.name.empty() &&
                !(child.declaration && body) && slotOf(child.name) < 0 &&
                std::none_of(here.begin(), here.end(), [&](const std::u16string* name) { return *name == child.name; }))
                here.push_back(&child.name);
            most += ownedMost(child, false);
        }
        return most + static_cast<unsigned int>(here.size());
    }
    // Whether the name (upper case) is met for the first time, as no name of its caller's.
    bool unmet(const std::u16string& nameUpper) const
    {
        const auto same = [&](const frameForm::callerName& name) { return name.chain->nameUpper == nameUpper; };
        const auto sameSet = [&](const frameForm::callerSet& set) { return *set.name == nameUpper; };
        const auto sameHolder = [&](const localNameChainParsed* chain) { return chain->firstUpper == nameUpper; };
        return std::none_of(form.callerNames.begin(), form.callerNames.end(), same) &&
               std::none_of(form.callerSets.begin(), form.callerSets.end(), sameSet) &&
               std::none_of(form.callerHolders.begin(), form.callerHolders.end(), sameHolder);
    }
    // The IF being lowered: the names made the form's own at the top of each branch so far, kept
    // in one slot; where every branch (an ELSE among them) makes a name its own, it stays so past
    // the IF, as the general way's call context keeps it.
    struct branching {
        unsigned int blocks; // of its branches
        std::vector<std::pair<const std::u16string*, std::uint16_t>> every, made;
    };
    branching* branches = nullptr;

    const std::pair<const std::u16string*, std::uint16_t>* madeBefore(const std::u16string& name) const
    {
        if (branches == nullptr || branches->blocks != blocks) return nullptr;
        for (const auto& made : branches->every)
            if (*made.first == name) return &made;
        return nullptr;
    }
    // The slot own(name) gives.
    std::uint16_t ownSlot(const std::u16string& name) const
    {
        if (const flag* f = flagOf(name)) return f->slot;
        const auto* before = madeBefore(name);
        return before != nullptr ? before->second : static_cast<std::uint16_t>(names.size());
    }
    // The name made the form's own from here on, its slot.
    std::uint16_t own(const std::u16string& name)
    {
        const std::uint16_t slot = ownSlot(name);
        if (!form.onCells && flagOf(name) == nullptr &&
            std::find(flagged.begin(), flagged.end(), name) != flagged.end()) {
            if (constants.size() >= frameForm::registersMost) tooMany = true;
            constants.push_back(plainValue{-0.0, true}); // never found as FALSE by constant()
            flags.push_back({&name, slot, static_cast<std::uint16_t>(constantMark | (constants.size() - 1))});
        }
        if (branches != nullptr && branches->blocks == blocks) branches->made.emplace_back(&name, slot);
        owned.emplace_back(slot, blocks);
        form.ownNames.push_back({&name});
        if (slot == names.size())
            names.push_back(name);
        else
            names[slot] = name;
        return slot;
    }
    // Whether the name was made the form's own (its block may have ended).
    bool ownedOnce(const std::u16string& name) const
    {
        return std::any_of(form.ownNames.begin(), form.ownNames.end(),
                           [&](const frameForm::callerSet& own) { return *own.name == name; });
    }

public:
    // Names of its own read past a block that made them, read as its caller's here.
    std::vector<std::u16string> pastRead;

private:
    const std::vector<std::u16string> flagged;
    // Of each flagged name made so far: its slot, and its flag, a register among the constants
    // (false as each call begins, not shared with FALSE) set true where the name is made.
    struct flag {
        const std::u16string* name;
        std::uint16_t slot, made;
    };
    std::vector<flag> flags;

    const flag* flagOf(const std::u16string& name) const
    {
        for (const flag& f : flags)
            if (*f.name == name) return &f;
        return nullptr;
    }
    // After the name was made its own: its flag set, where it has one.
    void madeMark(const std::u16string& name)
    {
        const flag* f = flagOf(name);
        if (f == nullptr) return;
        registerOp op;
        op.kind = registerOp::opMove;
        op.left = constant(plainValue{1, true});
        op.target = f->made;
        form.ops.push_back(op);
        form.sideOps = true;
    }
    std::uint32_t valueParameters = 0; // the parameters (bits) read or assigned as values

    int slotOf(const std::u16string& nameUpper) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == nameUpper) return static_cast<int>(i);
        return -1;
    }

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
        ++blocks;
        for (const localOperatorCompiled& child : block.children) {
            if (!node(child)) return false;
            switch (child.type) {
            case localCompiledOperatorTypeASSIGNMENT: {
                if (child.name.empty() && !child.declaration) {
                    const std::size_t mark = form.ops.size(); // an element write given up may leave ops
                    if (!elementWrite(child, level + 2) && (form.ops.size() != mark || !discarded(child, level + 2)))
                        return false;
                    break;
                }
                if (!child.name.empty() && !child.declaration && slotOf(child.name) < 0) {
                    if (!callerAssign(child, level + 2)) return false;
                    break;
                }
                if (child.name.empty() ||
                    (child.declaration && (child.expression.empty() || slotOf(child.name) >= 0 ||
                                           ownedOnce(child.name)))) // declared again: the general way refuses
                    return false;
                if (child.declaration && level != 0) { // made in a branch: once a call, where no loop is around
                    if (!owning || breaks != nullptr || !unmet(child.name) ||
                        !set(child, level + 2, ownSlot(child.name)))
                        return false;
                    own(child.name);
                    madeMark(child.name);
                    break;
                }
                const int slot = child.declaration ? static_cast<int>(names.size()) : slotOf(child.name);
                if (slot < 0 || !set(child, level + 2, static_cast<std::uint16_t>(slot))) return false;
                if (child.declaration) names.push_back(child.name); // read as it from here on
                break;
            }
            case localCompiledOperatorTypeRENURN:
                if (form.onCells ? !textAdd(textStep::kindReturn, child, level + 2) : !value(child, level + 2))
                    return false;
                if (!form.onCells) {
                    registerOp op;
                    op.kind = registerOp::opReturn;
                    op.left = pop();
                    form.ops.push_back(op);
                }
                break;
            case localCompiledOperatorTypeIF:
                if (!conditional(child, level)) return false;
                break;
            case localCompiledOperatorTypeWHILE:
                if (!loop(child, level)) return false;
                break;
            case localCompiledOperatorTypeBLOCK: // a loop's body
                if (!child.name.empty() || !child.functions.empty() || !statements(child, level + 1)) return false;
                break;
            case localCompiledOperatorTypeBREAK:
                if (breaks == nullptr) return false;
                breaks->push_back(at());
                jumpAdd(registerOp::opJump);
                break;
            default: return false;
            }
        }
        for (; !owned.empty() && owned.back().second == blocks; owned.pop_back()) // its own names end here
            names[owned.back().first].clear();
        --blocks;
        return true;
    }

    // WHILE at level: its condition tested as an IF's, its children a level below it, then a
    // backward jump to the condition; BREAK jumps past it.
    bool loop(const localOperatorCompiled& node, unsigned int level)
    {
        const std::uint32_t top = at();
        std::uint32_t test = top;
        if (form.onCells ? !textAdd(textStep::kindUnless, node, level + 2) : !value(node, level + 2)) return false;
        if (!form.onCells) {
            test = at();
            jumpAdd(registerOp::opJumpUnless);
        }
        std::vector<std::uint32_t> exits;
        std::vector<std::uint32_t>* const outer = std::exchange(breaks, &exits);
        const bool fit = statements(node, level + 1);
        breaks = outer;
        if (!fit) return false;
        const std::uint32_t back = at();
        jumpAdd(registerOp::opJumpBack);
        (form.onCells ? form.steps[back].jump : form.ops[back].jump) = top;
        jumpSet(test);
        for (std::uint32_t exit : exits) jumpSet(exit);
        return true;
    }

    // IF at level: each condition one level deeper, each branch a block there.
    bool conditional(const localOperatorCompiled& node, unsigned int level)
    {
        branching here{blocks + 1, {}, {}};
        branching* const outer = std::exchange(branches, &here);
        const bool fit = branchesLower(node, level);
        branches = outer;
        if (!fit || node.children.empty() || !node.children.back().expression.empty()) return fit;
        for (const auto& made : here.every) { // made in every branch, an ELSE among them
            names[made.second] = *made.first;
            owned.emplace_back(made.second, blocks);
        }
        return true;
    }

    // A branch's statements, the names it makes its own at its top (branching::made) kept.
    bool branchLower(const localOperatorCompiled& branch, unsigned int level, bool first)
    {
        branches->made.clear();
        if (!statements(branch, level)) return false;
        std::vector<std::pair<const std::u16string*, std::uint16_t>>& every = branches->every;
        if (first)
            every = branches->made;
        else
            every.erase(std::remove_if(every.begin(), every.end(),
                                       [&](const auto& before) {
                                           return std::none_of(
                                               branches->made.begin(), branches->made.end(), [&](const auto& made) {
                                                   return *made.first == *before.first && made.second == before.second;
                                               });
                                       }),
                        every.end());
        return true;
    }

    bool branchesLower(const localOperatorCompiled& node, unsigned int level)
    {
        std::vector<std::uint32_t> ends;
        for (const localOperatorCompiled& branch : node.children) {
            const bool first = &branch == &node.children.front();
            if (!this->node(branch) || branch.type != localCompiledOperatorTypeBLOCK || !branch.name.empty() ||
                !branch.functions.empty())
                return false;
            if (branch.expression.empty()) {
                if (!branchLower(branch, level + 2, first)) return false;
                break;
            }
            std::uint32_t test = at();
            if (form.onCells ? !textAdd(textStep::kindUnless, branch, level + 2) : !value(branch, level + 2))
                return false;
            if (!form.onCells) {
                test = at();
                jumpAdd(registerOp::opJumpUnless);
            }
            if (!branchLower(branch, level + 2, first)) return false;
            ends.push_back(at());
            jumpAdd(registerOp::opJump);
            jumpSet(test);
        }
        for (std::uint32_t end : ends) jumpSet(end);
        return true;
    }

    // Where the next step or op goes.
    std::uint32_t at() const { return form.onCells ? static_cast<std::uint32_t>(form.steps.size()) : here(); }
    // A jump on (opJump, opJumpBack), or where the value on the stack does not hold
    // (opJumpUnless), its target set by jumpSet.
    void jumpAdd(registerOp::kind_t kind)
    {
        if (form.onCells) {
            textStep step;
            step.kind = textStep::kindJump;
            form.steps.push_back(step);
            return;
        }
        registerOp op;
        op.kind = kind;
        if (kind == registerOp::opJumpUnless) op.left = pop();
        form.ops.push_back(op);
    }
    // The jump at from goes to where the next step or op goes.
    void jumpSet(std::uint32_t from) { (form.onCells ? form.steps[from].jump : form.ops[from].jump) = at(); }

    // name = the node's expression, into the slot.
    bool set(const localOperatorCompiled& node, unsigned int execute, std::uint16_t slot)
    {
        if (form.onCells) return textAdd(textStep::kindSet, node, execute, slot);
        valueSlot(slot);
        if (!value(node, execute)) return false;
        emitMove(slot);
        return true;
    }

    // The node's expression as a step of kind by its value code on the cells.
    bool textAdd(textStep::kind_t kind, const localOperatorCompiled& node, unsigned int execute, std::uint16_t slot = 0)
    {
        const localExpressionParsed* parsed = parsedOf(node);
        std::unique_ptr<const valueCode> code;
        const int into = kind == textStep::kindSet ? slot : -1;
        if (parsed == nullptr ||
            !(code = valuesSlotsLower(*parsed, names, base, stackShort, into, kind == textStep::kindWrite)))
            return false;
        const auto parameterBit = [&](unsigned int cell) { return cell < 32 ? 1u << cell : 0u; };
        for (const valueCode::step_t& step : code->steps) {
            if (step.kind == valueCode::step_t::kindSlot || step.kind == valueCode::step_t::kindName)
                form.names.push_back(step.chain);
            if (step.kind == valueCode::step_t::kindName && step.chain->constant == localNameChainParsed::constantNone)
                callerRead(*step.chain);
            if (step.kind == valueCode::step_t::kindSlot) form.cellValues |= parameterBit(step.count);
            if (step.kind == valueCode::step_t::kindElement || step.kind == valueCode::step_t::kindElementSet)
                form.cellHolders |= parameterBit(step.holder);
            if (step.kind == valueCode::step_t::kindElementSet) form.writes = true;
        }
        if (kind == textStep::kindSet) {
            form.cellValues |= parameterBit(slot);
            form.cellsAssigned |= parameterBit(slot);
        }
        expressionNeed = std::max(expressionNeed, code->levelMax);
        form.computedCells = std::max(form.computedCells, code->cellsComputed);
        textStep step;
        step.kind = kind;
        step.jump = static_cast<std::uint32_t>(form.steps.size() + 1); // kindWrite's; set by the jump's for others
        step.slot = slot;
        step.execute = execute;
        step.code = code.get();
        if (form.text == nullptr) form.text = &node.expressionCompiled->text;
        form.values.push_back(std::move(code));
        form.steps.push_back(step);
        return true;
    }

    // The node's expression onto the stack; its calls start execute levels above the body's call.
    bool value(const localOperatorCompiled& node, unsigned int execute)
    {
        const localExpressionParsed* parsed = parsedOf(node);
        return parsed != nullptr && expression(*parsed, 1, execute);
    }

    bool name(const localNameChainParsed& chain) override
    {
        form.names.push_back(&chain);
        const int slot = slotOf(chain.nameUpper);
        if (slot >= 0) {
            if (!(argumentAlone && slot < static_cast<int>(form.parameters))) valueSlot(slot); // else passed on
            pushRegister(static_cast<std::uint16_t>(slot));
            return true;
        }
        if (const flag* f = flagOf(chain.nameUpper)) { // past the block that made it: there where it was made
            registerOp op;
            op.kind = registerOp::opMade;
            op.left = f->made;
            form.ops.push_back(op);
            pushRegister(f->slot);
            return true;
        }
        if (owning && ownedOnce(chain.nameUpper)) pastRead.push_back(chain.nameUpper);
        pushRegister(static_cast<std::uint16_t>(callerMark | callerRead(chain)));
        return true;
    }

    // A name of the caller's read: its number among callerNames.
    std::size_t callerRead(const localNameChainParsed& chain)
    {
        std::size_t k = 0;
        while (k < form.callerNames.size() && (form.callerNames[k].chain->nameUpper != chain.nameUpper ||
                                               form.callerNames[k].chain->names.back() != chain.names.back()))
            ++k; // a context may tell x and X apart
        if (k == form.callerNames.size()) form.callerNames.push_back({&chain, chainCachesFor(nullptr, chain)});
        return k;
    }

    void emitMove(std::uint16_t slot) { emitMoveTo(pop(), slot); }

    // The parameters a script call's arguments are alone, for their objects to be passed on.
    void callLowered(registerOp& op, const localNameChainParsed& chain) override
    {
        std::vector<std::int8_t> sources(chain.arguments.size(), -1);
        bool any = false;
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (const localNameChainParsed* name = nameAlone(chain.arguments[i])) {
                const int slot = slotOf(name->nameUpper);
                if (slot >= 0 && slot < static_cast<int>(form.parameters) && slot < 32) {
                    sources[i] = static_cast<std::int8_t>(slot);
                    any = true;
                }
            }
        if (!any && !owning) return;
        form.passes.push_back(std::move(sources));
        form.callsMade.push_back(breaks != nullptr ? frameForm::madeAll
                                                   : static_cast<std::uint16_t>(form.ownNames.size()));
        op.slot = static_cast<std::uint16_t>(form.passes.size());
    }

    // A slot read or written as a value: a parameter of it holds no object.
    void valueSlot(int slot)
    {
        if (slot < 32) valueParameters |= 1u << slot;
    }

    // An element read (no row added) of a list or a table that a parameter holds, or a name of
    // its caller's.
    bool method(const localNameChainParsed& chain, unsigned int depth, unsigned int execute) override
    {
        return elementMethodNamed(chain.nameUpper, false) && !elementMethodChanges(chain.nameUpper) &&
               elementHeld(chain, registerOp::opElement, depth, execute);
    }

    // A statement name.VALUESET(...) or name.VALUEADD(...) alone, on such a list or table (on value
    // cells, on one a cell holds).
    bool elementWrite(const localOperatorCompiled& node, unsigned int execute)
    {
        if (form.onCells) return textAdd(textStep::kindWrite, node, execute);
        const localExpressionParsed* parsed = parsedOf(node);
        if (parsed == nullptr || parsed->prefix != localPossibleUnaryOperationNONE || !parsed->tails.empty() ||
            parsed->first.kind != localOperandParsed::kindChain)
            return false;
        const localNameChainParsed& chain = *parsed->first.chain;
        if (chain.names.size() != 2 || !chain.call || chain.wordError || chain.listError ||
            !elementMethodNamed(chain.nameUpper, true) || !elementHeld(chain, registerOp::opElementSet, 1, execute))
            return false;
        form.writes = true;
        return true;
    }

    // An expression alone (a procedure's call), its value let go of.
    bool discarded(const localOperatorCompiled& node, unsigned int execute)
    {
        if (form.onCells || !value(node, execute)) return false;
        pop();
        return true;
    }

    // name = expression, the name one of its caller's.
    bool callerAssign(const localOperatorCompiled& node, unsigned int execute)
    {
        const bool first = owning && unmet(node.name);
        const auto callerSet = [&] {
            form.callerSets.push_back({&node.name});
            form.writes = true;
            return static_cast<std::uint16_t>(form.callerSets.size() - 1);
        };
        if (form.onCells) {
            const std::size_t steps = form.steps.size();
            if (!first) {
                if (!textAdd(textStep::kindCallerSet, node, execute)) return false;
                form.steps.back().slot = callerSet();
                return true;
            }
            if (!textAdd(textStep::kindSet, node, execute, ownSlot(node.name))) return false;
            for (const valueCode::step_t& step : form.steps[steps].code->steps) // read before it is there
                if (step.kind == valueCode::step_t::kindName && step.chain->nameUpper == node.name) return false;
            own(node.name);
            return true;
        }
        if (!value(node, execute)) return false;
        if (first && unmet(node.name)) { // not read by its own expression
            emitMove(own(node.name));
            madeMark(node.name);
            return true;
        }
        registerOp op;
        op.kind = registerOp::opNameSet;
        op.left = pop();
        op.slot = callerSet();
        form.ops.push_back(op);
        form.sideOps = true;
        return true;
    }

    // An element op of the list or table a parameter holds, or a name of its caller's.
    bool elementHeld(const localNameChainParsed& chain, registerOp::kind_t kind, unsigned int depth,
                     unsigned int execute)
    {
        const int slot = slotOf(chain.firstUpper);
        if (slot >= static_cast<int>(form.parameters) || slot >= 32 || !elementLower(chain, kind, depth, execute))
            return false; // a local holds a plain value
        form.sideOps = true;
        if (slot >= 0) {
            form.objectParameters |= 1u << slot;
            form.ops.back().slot = static_cast<std::uint16_t>(slot + 1);
        } else {
            form.callerHolders.push_back(&chain);
        }
        return true;
    }

    // The constants after every other register.
    bool finish()
    {
        form.expressionNeed = expressionNeed;
        form.cellNames = names;
        for (const localNameChainParsed* chain : namesRead) // TRUE and FALSE, read as constants
            if (chain->constant != localNameChainParsed::constantNone) form.names.push_back(chain);
        form.readsCallers = !form.callerNames.empty() || !form.callerHolders.empty();
        form.readsCallerValues = !form.callerNames.empty();
        if (form.objectParameters & valueParameters) return false;
        if (!form.onCells) {
            form.passedParameters =
                (form.parameters >= 32 ? ~0u : (1u << form.parameters) - 1) & ~valueParameters & ~form.objectParameters;
            form.sideOps = form.sideOps || form.passedParameters != 0;
            for (std::vector<std::int8_t>& sources : form.passes) // a parameter read as a value gives no cell
                for (std::int8_t& source : sources)
                    if (source >= 0 && !parameterIn(form.objectParameters | form.passedParameters, source)) source = -1;
        }
        if (form.onCells) {
            form.slots = form.parameters + locals;
            return form.slots <= frameForm::cellsMost && form.computedCells <= frameForm::computedMost;
        }
        form.slots = form.parameters + locals + heightMost;
        const std::size_t callers = form.slots + form.constants.size(); // the caller's names' registers
        if (callers + form.callerNames.size() > frameForm::registersMost) return false;
        constantsPlace(form.slots);
        for (registerOp& op : form.ops)
            for (std::uint16_t* reg : {&op.left, &op.right})
                if ((*reg & callerMark) && (reg == &op.left || op.kind != registerOp::opCall))
                    *reg = static_cast<std::uint16_t>(callers + (*reg & ~callerMark));
        registersFuse(form.ops);
        return true;
    }
};

// ---- the forms of this thread ----

// A form of a body (tried: lowered, or found not to fit), and the generation of the function
// lists while which it met a callee that is no such body.
struct formKept {
    std::unique_ptr<const frameForm> form;
    bool tried = false;
    std::uint64_t unfitGeneration = 0;

    // The form, where it met no callee that is no such body while the function lists are as they are.
    const frameForm* fit() const
    {
        return unfitGeneration != localContextUTF8::functionsGeneration ? form.get() : nullptr;
    }
};

// A body's own form (null: the body has no frame form), and the others lowered as calls ask for them.
struct kept : formKept {
    std::uint64_t serial = 0;
    // The calls of the general way given up in a row: a recursion whose deepest call gives up is
    // not tried again at every level it comes back through.
    refusalMemory refusals;
    // Where form is on registers: the body on value cells, for calls given a text.
    formKept cells;
    // A call the form on registers gave up (an element read met a text) was run by cells: calls
    // given values the registers take are run by cells too.
    bool cellsFirst = false;
    // Where the body assigns names no VAR declares: its form on its own names (on registers, else
    // on value cells), for calls where its caller has none of them; where that is on registers,
    // the form on its own names on value cells, for such calls given a text.
    formKept owning, owningCells;
};

struct frameTable {
    std::unordered_map<const localOperatorCompiled*, kept> forms;
    std::uint64_t epoch = 1; // counts the forms dropped: a callee kept by a call is valid while it stays
    unsigned int running = 0;
    std::uint64_t runs = 0;
    // The entry found last (a loop calls one body again and again), valid while epoch stands.
    const localOperatorCompiled* lastBody = nullptr;
    kept* lastEntry = nullptr;
    std::uint64_t lastEpoch = 0;
};

frameTable& tableOf()
{
    static thread_local frameTable table;
    return table;
}

constexpr std::size_t tableRoom = 4096;

// The body's form on value cells or on registers (on its own names: owning), or null where it
// does not fit.
std::unique_ptr<const frameForm> formLower(const localOperatorCompiled& body, bool onCells, bool& stackShort,
                                           bool owning = false)
{
    auto form = std::make_unique<frameForm>();
    frameLowering lowering(*form, onCells, owning);
    bool fit = lowering.body(body);
    stackShort = stackShort || lowering.stackShort;
    if (fit && !onCells && !lowering.pastRead.empty()) { // again, those names flagged
        auto flagged = std::make_unique<frameForm>();
        frameLowering again(*flagged, onCells, owning, lowering.pastRead);
        if (again.body(body)) form = std::move(flagged);
    }
    return fit ? std::move(form) : nullptr;
}

// The form lowered: on value cells where onCells, else on registers where it fits and on value
// cells where not; on its own names where owning. Null where it does not fit; not tried on a short stack.
LOCAL_OUT_OF_LINE void keptTry(formKept& kept, const localOperatorCompiled& body, bool onCells, bool owning)
{
    bool stackShort = false;
    kept.form = formLower(body, onCells, stackShort, owning);
    if (!kept.form && !onCells && !stackShort) kept.form = formLower(body, true, stackShort, owning);
    kept.tried = !stackShort;
}

LOCAL_OUT_OF_LINE kept* keptFind(const localOperatorCompiled* body)
{
    frameTable& table = tableOf();
    auto found = table.forms.find(body);
    if (found != table.forms.end() && found->second.serial == body->serial) {
        table.lastBody = body;
        table.lastEntry = &found->second;
        table.lastEpoch = table.epoch;
        return &found->second;
    }
    // While frames run, forms are only added (a form in use is never dropped).
    if (table.running != 0 && found != table.forms.end()) return nullptr;
    formKept own; // on registers where it only computes on plain values
    keptTry(own, *body, false, false);
    if (!own.tried) return nullptr; // lowered again on a longer stack
    if (table.running == 0 && table.forms.size() >= tableRoom) {
        table.forms.clear();
        ++table.epoch;
    } else if (found != table.forms.end()) {
        table.forms.erase(found);
        ++table.epoch;
    }
    kept& entry = table.forms[body];
    static_cast<formKept&>(entry) = std::move(own);
    entry.serial = body->serial;
    return &entry;
}

LOCAL_INLINE_ALWAYS kept* keptOf(const localOperatorCompiled* body)
{
    const frameTable& table = tableOf();
    if (body == table.lastBody && table.lastEpoch == table.epoch && table.lastEntry->serial == body->serial)
        return table.lastEntry;
    return keptFind(body);
}

// Whether each of a form's parameters is given a value its registers take: a number, a boolean,
// or an object (for a parameter holding one); anything, for a parameter passed on.
LOCAL_INLINE_ALWAYS bool registersTake(const frameForm& form, localValueDescription* const* arguments)
{
    for (unsigned int i = 0; i < form.parameters; ++i) {
        const std::int32_t type = arguments[i]->type;
        if (type != localValueDescription::typeNumber && type != localValueDescription::typeBoolean &&
            type != localValueDescription::typeObject && !parameterIn(form.passedParameters, i))
            return false;
    }
    return true;
}

// The kept form, lowered once it is first asked for (kept::fit).
LOCAL_INLINE_ALWAYS const frameForm* keptLower(formKept& kept, const localOperatorCompiled& body, bool onCells,
                                               bool owning)
{
    if (!kept.tried) keptTry(kept, body, onCells, owning);
    return kept.fit();
}

// The body's form on value cells where its own is on registers (kept::cells), or null.
LOCAL_INLINE_ALWAYS const frameForm* cellsOf(kept& entry, const localOperatorCompiled& body)
{
    return keptLower(entry.cells, body, true, false);
}

// The form a call of the body with arguments takes: its own, or on value cells where its own is
// on registers and an argument holds a value no register takes (a text) or cellsFirst holds,
// where it has one.
LOCAL_INLINE_ALWAYS const frameForm& formFor(kept& entry, const localOperatorCompiled& body,
                                             localValueDescription* const* arguments)
{
    const frameForm& form = *entry.form;
    if (form.onCells || (!entry.cellsFirst && registersTake(form, arguments))) return form;
    const frameForm* cells = cellsOf(entry, body);
    return cells != nullptr ? *cells : form;
}

// The body's form on its own names (on registers where it fits, else on value cells), or null.
const frameForm* owningOf(kept& entry, const localOperatorCompiled& body)
{
    return keptLower(entry.owning, body, false, true);
}

// The body's form on its own names for a call from context with arguments (plain ones: null),
// where its own form assigns names of its caller's or it has none, and its caller has none of the
// names it would make its own: else null.
const frameForm* ownedFor(kept& entry, const localOperatorCompiled& body, localContextUTF8* context,
                          localValueDescription* const* arguments)
{
    if (entry.form && entry.form->callerSets.empty()) return nullptr;
    const frameForm* form = owningOf(entry, body);
    if (form == nullptr) return nullptr;
    if (arguments != nullptr && !form->onCells && !registersTake(*form, arguments) &&
        (form = keptLower(entry.owningCells, body, true, true)) == nullptr)
        return nullptr;
    for (const frameForm::callerSet& name : form->ownNames)
        if (context->varValueGetCached(*name.name, *name.name, name.variable) != nullptr) return nullptr;
    return form;
}

// The generation of the function lists while which the form, one of the entry's, met a callee
// that is no such body.
std::uint64_t& unfitOf(kept& entry, const frameForm& form)
{
    for (formKept* other : {&entry.cells, &entry.owning, &entry.owningCells})
        if (&form == other->form.get()) return other->unfitGeneration;
    return entry.unfitGeneration;
}

// The form of the body as its nodes are now for a call with arguments, or null.
const frameForm* formOf(const localOperatorCompiled* body, localValueDescription* const* arguments)
{
    kept* entry = keptOf(body);
    return entry != nullptr && entry->fit() != nullptr ? &formFor(*entry, *body, arguments) : nullptr;
}

} // namespace

// ---- running ----

struct frameRun {
    localContextUTF8* context = nullptr;       // where the calls and the caller's names are found
    const localContextUTF8* nearest = nullptr; // its nearest function list
    unsigned int callBeyond = 0;               // the call depth from which the general way could meet a full pool
    std::uint64_t stamp = 0;                   // the run's number
    std::uint64_t nodesStamp = 0;              // the forms' nodes are checked once while it stands (formCurrent)
    mutable bool tooDeep = false;
    mutable bool calleeUnfit = false;
    // A stop was asked for: what the run wrote stays, the general way stopping before its first statement.
    mutable bool stopped = false;
    const heldCells* held = nullptr; // the variables a loop's code holds, where it makes the run
    // Made by a call of the general way, which runs the body itself where the run gives up, or by
    // a loop's statement that is the call alone (registerOp::alone): forms writing elements or
    // names of their caller's may run (nothing a statement's code computes after the call runs
    // again), a name the loop holds in a register excepted.
    bool writable = false;
    // The cells of the values no register takes given to the frame called next (its parameters
    // holding objects or passed on), by number: the arguments' cells of its outermost call, then as
    // each frame passes them on; null where it is given none. Taken as the frame begins.
    mutable localValueDescription* const* objects = nullptr;
};

// Where value code runs in a frame on value cells: its run, and the depths a call it makes starts at.
struct frameAt {
    const frameRun* run;
    unsigned int execute;
    unsigned int call;
};

namespace {

// Each node with the hook and the text it was lowered with, and no name read a member of CONTEXT.
// Checked once a run.
LOCAL_INLINE_ALWAYS bool formCurrent(const frameRun& run, const frameForm& form)
{
    if (form.checked == run.nodesStamp) return true;
    for (const frameNode& node : form.nodes)
        if (node.node->executeFunction != &localOperatorCompiled::execute ||
            node.node->expression.data() != node.text || node.node->expression.size() != node.size)
            return false;
    if (!namesPlain(form.names, form.namesPlain)) return false;
    form.checked = run.nodesStamp;
    return true;
}

// Whether each name of its caller's the callee reads, the caller reads too, and each it assigns,
// the caller assigns too, and has no cell of.
LOCAL_OUT_OF_LINE bool callerNamesWithin(const frameForm& callee, const frameForm& caller)
{
    auto within = [&](const std::u16string& upper, const std::u16string& name) {
        auto same = [&](const frameForm::callerName& other) {
            return other.chain->nameUpper == upper && other.chain->names.back() == name;
        };
        auto sameHolder = [&](const localNameChainParsed* other) {
            return other->firstUpper == upper && other->names.front() == name;
        };
        return (std::any_of(caller.callerNames.begin(), caller.callerNames.end(), same) ||
                std::any_of(caller.callerHolders.begin(), caller.callerHolders.end(), sameHolder)) &&
               std::find(caller.cellNames.begin(), caller.cellNames.end(), upper) == caller.cellNames.end();
    };
    auto setWithin = [&](const frameForm::callerSet& set) {
        auto same = [&](const frameForm::callerSet& other) { return *other.name == *set.name; };
        return std::any_of(caller.callerSets.begin(), caller.callerSets.end(), same) &&
               std::find(caller.cellNames.begin(), caller.cellNames.end(), *set.name) == caller.cellNames.end();
    };
    for (const frameForm::callerName& name : callee.callerNames)
        if (!within(name.chain->nameUpper, name.chain->names.back())) return false;
    for (const localNameChainParsed* holder : callee.callerHolders)
        if (!within(holder->firstUpper, holder->names.front())) return false;
    return std::all_of(callee.callerSets.begin(), callee.callerSets.end(), setWithin);
}

// Whether the callee's parameters holding objects are given a frame's own such parameters, and
// no other parameter is but one it passes on (a statement's code gives plain values only).
LOCAL_OUT_OF_LINE bool objectsPassed(const frameForm& callee, const registerOp& op, const frameForm* framed)
{
    if (framed == nullptr || op.slot == 0) return callee.objectParameters == 0;
    const std::vector<std::int8_t>& sources = framed->passes[op.slot - 1];
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const bool given = sources[i] >= 0 && parameterIn(framed->objectParameters, sources[i]);
        const bool taken = i < callee.parameters && parameterIn(callee.objectParameters, i);
        const bool passed = i < callee.parameters && parameterIn(callee.passedParameters, i);
        if (taken ? !given : given && !passed) return false;
    }
    return true;
}

// Whether a frame on its own names may call the callee's form on its own names: each is one of
// the frame's own (none of which its caller has, by this rule or as its call from a context
// found) that it makes after the call, none before it (in a block ended) and the call in no loop
// (whose earlier rounds made them).
LOCAL_OUT_OF_LINE bool ownWithin(const frameForm& callee, const frameForm& caller, const registerOp& op)
{
    const std::uint16_t made = caller.callsMade[op.slot - 1];
    if (made == frameForm::madeAll) return false;
    const auto among = [](const std::u16string& name, auto first, auto last) {
        return std::any_of(first, last, [&](const frameForm::callerSet& own) { return *own.name == name; });
    };
    return std::all_of(callee.ownNames.begin(), callee.ownNames.end(), [&](const frameForm::callerSet& own) {
        return among(*own.name, caller.ownNames.begin() + made, caller.ownNames.end()) &&
               !among(*own.name, caller.ownNames.begin(), caller.ownNames.begin() + made);
    });
}

// The body the call finds, by the function lists as the run found them; a callee that is no
// such body is kept too, so a call site that meets one gives up at once (a built-in's, where
// no function of the name is found, calls the built-in). A frame's call site (of the form framed)
// takes a callee reading names of its caller's only where the frame reads each of them too and
// has no cell of it: then no frame below has one either, by the same rule.
LOCAL_OUT_OF_LINE bool calleeRefind(const frameRun& run, const registerOp& op, const frameForm* framed)
{
    const localContextUTF8::functionDescription* function = run.context->functionFind(op.chain->nameUpper);
    op.body = function != nullptr ? function->body : nullptr;
    kept* entry = nullptr;
    if (function != nullptr && function->body != nullptr &&
        function->body->executeFunction == &localOperatorCompiled::execute &&
        function->body->arguments.size() <= op.right) {
        entry = keptOf(function->body);
        if (entry == nullptr) { // to be lowered again: not kept
            run.calleeUnfit = true;
            return false;
        }
    }
    op.generation = localContextUTF8::functionsGeneration;
    op.nearest = run.nearest;
    op.epoch = tableOf().epoch;
    op.calleeNone = false;
    const auto fits = [&](const frameForm* form) {
        return form != nullptr && (!form->onCells || framed == nullptr || op.cellOut || op.cellArguments != 0) &&
               !cellsReadCallers(*form) && objectsPassed(*form, op, framed) &&
               (framed == nullptr || callerNamesWithin(*form, *framed));
    };
    op.callee = entry != nullptr && fits(entry->fit()) ? entry->fit() : nullptr;
    if (op.callee == nullptr && entry != nullptr && framed != nullptr && !framed->ownNames.empty() && entry->form &&
        !entry->form->callerSets.empty()) {
        const frameForm* owning = owningOf(*entry, *function->body);
        if (fits(owning) && ownWithin(*owning, *framed, op)) op.callee = owning;
    }
    return true;
}

// Whether the function lists and forms are as a call op found them last, its call made from a
// context whose nearest function list is nearest.
LOCAL_INLINE_ALWAYS bool calleeCurrent(const registerOp& op, const localContextUTF8* nearest)
{
    return op.generation == localContextUTF8::functionsGeneration && op.nearest == nearest &&
           op.epoch == tableOf().epoch;
}

LOCAL_OUT_OF_LINE const frameForm* calleeFind(const frameRun& run, const registerOp& op, const frameForm* framed)
{
    if (!calleeCurrent(op, run.nearest) && !calleeRefind(run, op, framed)) return nullptr;
    if (op.callee != nullptr && op.callee->writes && !run.writable) { // found again by each call: the run gives up
        run.calleeUnfit = true;
        return nullptr;
    }
    op.stamp = run.stamp;
    if (op.callee == nullptr && !op.builtin) run.calleeUnfit = true;
    return op.callee;
}

// calleeFind once a run, which changes neither the function lists nor the forms.
LOCAL_INLINE_ALWAYS const frameForm* calleeOf(const frameRun& run, const registerOp& op,
                                              const frameForm* framed = nullptr)
{
    if (op.stamp != run.stamp) return calleeFind(run, op, framed);
    if (op.callee == nullptr && !op.builtin) run.calleeUnfit = true;
    return op.callee;
}

// A pending interrupt request or poll met by a run: the poll served, and whether a stop was asked
// for (the run gives up then, keeping what it wrote: the general way stops at once).
LOCAL_OUT_OF_LINE bool interruptTaken(const frameRun& run)
{
    run.stopped = localInterrupt::pendingServe();
    return run.stopped;
}

// A call of the form at depths execute and call as the general way counts them: its node
// entered, the call counted, its statements a level below, its expressions counted from 0.
LOCAL_INLINE_ALWAYS bool callMayRun(const frameRun& run, const frameForm& form, unsigned int execute, unsigned int call)
{
    if (!localRunLimits::executeRoom(execute + form.executeNeed) || !localRunLimits::callRoom(call) ||
        call >= run.callBeyond) {
        run.tooDeep = true;
        return false;
    }
    if (!localRunLimits::expressionRoom(form.expressionNeed) || !localRunLimits::stackRoom() || !formCurrent(run, form))
        return false;
    return !(__builtin_expect(localInterrupt::pending(), 0) && interruptTaken(run));
}

// The names of its caller's a form reads, into their registers (values) as the general way reads
// them from the callee: through the context (no frame below has a cell of them, calleeFind), a
// variable a loop's code holds from its register; false where one is not there or holds no
// number or boolean.
LOCAL_OUT_OF_LINE bool callerNamesRead(const frameRun& run, const frameForm& form, plainValue* values)
{
    for (const frameForm::callerName& name : form.callerNames) {
        const localNameChainParsed& chain = *name.chain;
        const localValueDescription* found =
            run.context->varValueGetCached(chain.names.back(), chain.nameUpper, name.caches->variable);
        if (found == nullptr) return false;
        const plainValue* held = run.held != nullptr ? run.held->find(found) : nullptr;
        if (held != nullptr)
            *values = *held;
        else if (!localEvaluator::plainOf(*found, *values))
            return false;
        ++values;
    }
    return true;
}

// A name of its caller's a frame assigns value, where it is there and holds a number or a boolean:
// its old value kept to be put back.
LOCAL_INLINE_ALWAYS bool callerWrite(const frameRun& run, const frameForm::callerSet& set, const plainValue& value)
{
    localValueDescription* cell = run.context->varValueGetCached(*set.name, *set.name, set.variable);
    return cell != nullptr && variableFrameSet(*cell, value);
}

// An element op of a frame (on a parameter's object, else a name's of its caller's), or an
// opNameSet: the variable's old value kept to be put back, the names of its caller's the form
// reads read again.
LOCAL_OUT_OF_LINE bool frameSideRun(const frameRun& run, const frameForm& form, const registerOp& op,
                                    plainValue* registers, localValueDescription* const* objects)
{
    if (op.kind == registerOp::opMade) return registers[op.left].num != 0;
    if (op.kind != registerOp::opNameSet)
        return elementFrameRun(run.context, op.slot != 0 ? objects[op.slot - 1] : nullptr, op, registers);
    return callerWrite(run, form.callerSets[op.slot], registers[op.left]) &&
           (!form.readsCallerValues || callerNamesRead(run, form, registers + form.slots + form.constants.size()));
}

bool frameRunCall(const frameRun& run, const frameForm& form, const plainValue* arguments, unsigned int execute,
                  unsigned int call, plainValue& value);

// A loop's round of a frame met an interrupt request or poll pending: false for a stop; a poll
// served, the names of its caller's read again (its hook may assign them).
LOCAL_OUT_OF_LINE bool roundGoesOn(const frameRun& run, const frameForm& form, plainValue* callerValues)
{
    return !interruptTaken(run) && (!form.readsCallerValues || callerNamesRead(run, form, callerValues));
}

// The cells a call passes on (objectsPassed) into given, for the callee's run: a value no register
// takes of the frame's parameter given to one the callee holds an object in or passes on; false
// where such a value is given to any other parameter.
LOCAL_OUT_OF_LINE bool objectsGive(const frameRun& run, const frameForm& form, const registerOp& op,
                                   const frameForm& callee, localValueDescription* const* objects,
                                   localValueDescription** given)
{
    const std::vector<std::int8_t>& sources = form.passes[op.slot - 1];
    if ((form.passedParameters | callee.passedParameters) == 0) { // objects alone, each given an object
        for (unsigned int i = 0; i < callee.parameters && i < 32; ++i)
            given[i] = parameterIn(callee.objectParameters, i) ? objects[sources[i]] : nullptr;
        run.objects = given;
        return true;
    }
    const std::uint32_t objectsTaken = callee.objectParameters;
    const std::uint32_t taken = objectsTaken | callee.passedParameters;
    const std::size_t count = std::min<std::size_t>(callee.parameters, sources.size());
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        const int from = sources[i]; // a parameter of the frame's given a cell, or -1
        localValueDescription* const value = from >= 0 ? objects[from] : nullptr;
        const bool cell = value != nullptr && !plainKind(value->type); // else the value is in its register
        if (!parameterIn(taken, i)) {
            if (cell) return false;
            continue;
        }
        if (!cell && parameterIn(objectsTaken, i)) return false;
        given[i] = cell ? value : nullptr;
        any = any || cell;
    }
    run.objects = any ? given : nullptr;
    return true;
}

// frameRunCall of a form with side ops (frameForm::sideOps) or of one without: the calls' dispatch
// tests no kind.
template <bool sides>
bool frameRunOf(const frameRun& run, const frameForm& form, const plainValue* arguments, unsigned int execute,
                unsigned int call, plainValue& value)
{
    // The cells given (frameRun::objects) are the frame's, taken as it begins: only a form with side
    // ops is given any.
    localValueDescription* const* const objects = sides ? std::exchange(run.objects, nullptr) : nullptr;
    if (!callMayRun(run, form, execute, call)) return false;
    plainValue registers[frameForm::registersMost];
    for (unsigned int i = 0; i < form.parameters; ++i) valueCopy(registers[i], arguments[i]); // no memcpy call
    const std::size_t constants = form.constants.size();
    for (std::size_t i = 0; i < constants; ++i) registers[form.slots + i] = form.constants[i];
    if (form.readsCallerValues && !callerNamesRead(run, form, registers + form.slots + constants)) return false;
    return registersRun(
        form.ops.data(), registers, value,
        [&](const registerOp& op) {
            if (sides && op.kind != registerOp::opCall) return frameSideRun(run, form, op, registers, objects);
            const frameForm* callee = calleeOf(run, op, &form);
            if (callee == nullptr)
                return op.builtin && builtinRun(run.context, op, registers, nullptr, registers[op.target]);
            // A callee given objects or assigning names of its caller's is called by a form with side
            // ops or cells given only (objectsPassed, callerNamesWithin).
            localValueDescription* given[32];
            if (sides && objects != nullptr && op.slot != 0 && !objectsGive(run, form, op, *callee, objects, given))
                return false;
            return localStackSegment::onRoom([&] {
                       return frameRunCall(run, *callee, registers + op.left, execute + op.execute, call + 1,
                                           registers[op.target]);
                   }) &&
                   (!sides || callee->callerSets.empty() || !form.readsCallerValues || // names it assigned read again
                    callerNamesRead(run, form, registers + form.slots + constants));
        },
        [&] { return roundGoesOn(run, form, registers + form.slots + constants); });
}

bool frameRunCall(const frameRun& run, const frameForm& form, const plainValue* arguments, unsigned int execute,
                  unsigned int call, plainValue& value)
{
    return form.sideOps ? frameRunOf<true>(run, form, arguments, execute, call, value)
                        : frameRunOf<false>(run, form, arguments, execute, call, value);
}

// The value cells of the frames on value cells running on this thread, taken as the calls nest
// and given back as they end. A cell of the first chunk keeps the room of a short text of its own
// for the next frame's operations to grow in place (a text made in a fresh cell each call is two
// allocations); past it, and for a longer or shared text, the room goes with the frame.
class cellsPool {
public:
    static constexpr std::size_t chunkCells = 256;
    static constexpr std::size_t keptMost = 64; // the capacity of a text room kept
    struct place {
        std::size_t chunk = 0, used = 0;
    };
    place top;

    static cellsPool& of()
    {
        static thread_local cellsPool pool;
        return pool;
    }
    // count fresh cells (the number 0, empty text), contiguous: at most chunkCells.
    localValueDescription* take(std::size_t count)
    {
        place at = top;
        if (at.used + count > chunkCells) at = {at.chunk + 1, 0};
        if (at.chunk == chunks.size()) {
            std::unique_ptr<localValueTemporary[]> made(new localValueTemporary[chunkCells]);
            chunks.push_back(std::move(made));
        }
        top = {at.chunk, at.used + count};
        return &chunks[at.chunk][at.used];
    }
    // The cells taken from at on, let go of as destroying them would and left fresh, save the
    // rooms kept.
    void giveBack(const place& at, localValueDescription* cells, std::size_t count)
    {
        const bool keeps = top.chunk == 0;
        for (std::size_t i = 0; i < count; ++i) {
            localValueDescription& cell = cells[i];
            if (cell.type == localValueDescription::typeObject) cell.linkToObjClearAndSetToNum();
            cell.linkCounter = 0;
            cell.type = localValueDescription::typeNumber;
            cell.objectClass = nullptr;
            cell.num = 0;
            cell.object = nullptr;
            if (cell.wStr.capacity() == 0) continue; // no room
            if (!keeps || cell.wStr.capacity() > keptMost || cell.wStr.shared())
                cell.wStr.reset();
            else
                cell.wStr.clear();
        }
        top = at;
    }

private:
    cellsPool() = default;
    std::vector<std::unique_ptr<localValueTemporary[]>> chunks;
};

// A frame's value cells (cellsPool's). A text given to a parameter the body never assigns is lent
// to its cell, not copied: the caller's value outlives the call and nothing the call runs changes
// it (a count taken and let go of is two locked operations).
static_assert(sizeof(localValueTemporary) == sizeof(localValueDescription), "cells are read as values");
static_assert(frameForm::cellsMost <= 32, "a parameter's cell is a bit of a mask");
static_assert(frameForm::cellsMost + frameForm::computedMost <= cellsPool::chunkCells, "a frame's cells in one chunk");
class cellsFrame {
public:
    explicit cellsFrame(unsigned int count) : pool(cellsPool::of()), at(pool.top), count(count), taken(pool.take(count))
    {
    }
    ~cellsFrame()
    {
        for (std::uint32_t bits = lent; bits != 0; bits &= bits - 1) taken[__builtin_ctz(bits)].wStr.released();
        pool.giveBack(at, taken, count);
    }
    // False where an object is given to a parameter that does not only read its elements.
    bool argumentsTake(const frameForm& form, localValueDescription* const* arguments)
    {
        localValueDescription* const cell = cells();
        const std::uint32_t holders = form.cellHolders & ~form.cellValues;
        for (unsigned int i = 0; i < form.parameters; ++i) {
            const localValueDescription& given = *arguments[i];
            const std::uint32_t bit = 1u << i; // a parameter's: slots are fewer than 32
            if (given.type == localValueDescription::typeString && !(form.cellsAssigned & bit)) {
                cell[i].type = localValueDescription::typeString;
                cell[i].num = given.num;
                cell[i].wStr = localText::lent(given.wStr);
                lent |= bit;
                continue;
            }
            if (given.type == localValueDescription::typeObject && !(holders & bit)) return false;
            localEvaluator::valueCopyIntoFresh(cell[i], given);
        }
        return true;
    }
    cellsFrame(const cellsFrame&) = delete;
    cellsFrame& operator=(const cellsFrame&) = delete;
    localValueDescription* cells() { return taken; }

private:
    cellsPool& pool;
    const cellsPool::place at;
    const unsigned int count;
    localValueDescription* const taken;
    std::uint32_t lent = 0;
};

// textsRunCall's run of the steps, the call's checks made.
LOCAL_INLINE_ALWAYS bool textsSteps(const frameRun& run, const frameForm& form, localValueDescription* const* arguments,
                                    unsigned int execute, unsigned int call, localValueDescription& target)
{
    cellsFrame frame(form.slots + form.computedCells);
    localValueDescription* const cells = frame.cells();
    if (!frame.argumentsTake(form, arguments)) return false;
    localRunLimits::callExpressionDepth depth;
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    frameAt place{&run, execute, call + 1};
    // One run for every step: a failure in a frame writes no text, so the first step's serves.
    localEvaluator::computeRun compute{state, *form.text, position, run.context, &place};
    for (std::uint32_t at = 0;;) {
        const textStep& step = form.steps[at++];
        if (step.kind == textStep::kindJump) {
            if (step.jump < at && __builtin_expect(localInterrupt::pending(), 0) && interruptTaken(run)) return false;
            at = step.jump;
            continue;
        }
        place.execute = execute + step.execute;
        if (step.kind == textStep::kindReturn) return valuesCellsInto(compute, *step.code, cells, target);
        if (step.kind == textStep::kindSet) {
            if (!valuesCellsInto(compute, *step.code, cells, cells[step.slot])) return false;
            continue;
        }
        const valueCode& code = *step.code;
        if (step.kind == textStep::kindUnless && code.compareSlot >= 0 &&
            cells[code.compareSlot].type == localValueDescription::typeNumber) {
            double out = 0; // the checks as the call's: the comparison calls nothing
            bool boolean = false;
            localEvaluator::numbersOperate(state, code.compareOperation, cells[code.compareSlot].num, code.compareWith,
                                           out, boolean);
            if (!localEvaluator::truthOf(out)) at = step.jump;
            continue;
        }
        const localValueDescription* value = valuesCellsValue(compute, code, cells);
        if (value == nullptr) return false;
        if (step.kind == textStep::kindCallerSet) {
            plainValue plain;
            if (!localEvaluator::plainOf(*value, plain) || !callerWrite(run, form.callerSets[step.slot], plain))
                return false;
        } else if (!localEvaluator::truthOf(value->num)) {
            at = step.jump;
        }
    }
}

// A call of a form on value cells, as frameRunCall's (an object given only to a parameter whose
// elements it reads, read in place): its cells on the native stack, each step's code run in the frame
// (frameStepCall), any failure given up on without a word (the general way meets it again and writes
// it), running out of memory included.
bool textsRunCall(const frameRun& run, const frameForm& form, localValueDescription* const* arguments,
                  unsigned int execute, unsigned int call, localValueDescription& target)
{
    if (!callMayRun(run, form, execute, call)) return false;
    try {
        return textsSteps(run, form, arguments, execute, call, target);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

class frameRunning {
public:
    frameRunning() { ++tableOf().running; }
    ~frameRunning() { --tableOf().running; }
    frameRunning(const frameRunning&) = delete;
    frameRunning& operator=(const frameRunning&) = delete;
};

// A run begun at the call depth in progress (depth): false where the pool has no room for a
// level of calls.
bool runBegin(localContextUTF8* context, frameRun& run, unsigned int& depth)
{
    frameTable& table = tableOf();
    const unsigned int levels = localRunLimits::poolRoomLevels();
    depth = localRunLimits::callDepthOf();
    if (levels == 0) return false;
    run.context = context;
    run.nearest = context->functionsNearest();
    run.callBeyond = depth + levels;
    run.stamp = ++table.runs;
    run.nodesStamp = run.held != nullptr && run.held->stamp != 0 ? run.held->stamp : run.stamp;
    return true;
}

// The call (frameRunCall or textsRunCall given the depths) from the execute depth in progress
// and call depth depth.
template <class Call>
LOCAL_INLINE_ALWAYS bool runMake(unsigned int depth, Call call)
{
    frameRunning running;
    return call(localRunLimits::executeDepthOf(), depth);
}

LOCAL_INLINE_ALWAYS bool plainMake(const frameRun& run, const frameForm& form, const plainValue* arguments,
                                   unsigned int depth, plainValue& value)
{
    return runMake(depth, [&](unsigned int execute, unsigned int call) {
        return frameRunCall(run, form, arguments, execute, call, value);
    });
}

// A call of a form on registers by call(given, value) with the arguments' plain values, its value
// stored into target: false (nothing changed) where an argument is no number or boolean (an
// object, for a parameter holding one; anything, for one passed on: the run is given the
// arguments' cells then) or the call gives up.
template <class Call>
LOCAL_INLINE_ALWAYS bool plainArgumentsCall(const frameRun& run, const frameForm& form,
                                            localValueDescription* const* arguments, localValueDescription& target,
                                            Call call)
{
    plainValue given[frameForm::registersMost];
    bool cells = form.objectParameters != 0;
    for (unsigned int i = 0; i < form.parameters; ++i) {
        given[i] = plainValue{0, false};
        if (parameterIn(form.objectParameters, i)) {
            if (arguments[i]->type != localValueDescription::typeObject) return false;
        } else if (!localEvaluator::plainOf(*arguments[i], given[i])) {
            if (!parameterIn(form.passedParameters, i)) return false;
            cells = true;
        }
    }
    run.objects = cells ? arguments : nullptr;
    plainValue value{0, false};
    if (!call(given, value)) return false;
    localEvaluator::plainValueStore(target, value);
    return true;
}

// A call of a form on registers with plain arguments.
bool plainCall(const frameRun& run, const frameForm& form, const std::vector<localValueDescription*>& arguments,
               unsigned int depth, localValueDescription& target)
{
    return plainArgumentsCall(run, form, arguments.data(), target, [&](const plainValue* given, plainValue& value) {
        return plainMake(run, form, given, depth, value);
    });
}

// What a run that may write (frameRun::writable) writes from here on, put back as it ends unless
// kept: where it gave up (kept where a stop was asked for: the general way stops before the
// body's first statement) or memory ran out.
class writesUndo {
public:
    writesUndo() : mark(elementUndoMark()) {}
    ~writesUndo() { elementUndoEnd(mark, kept); }
    writesUndo(const writesUndo&) = delete;
    writesUndo& operator=(const writesUndo&) = delete;
    void keep(bool written) { kept = written; }

private:
    const std::size_t mark;
    bool kept = false;
};

// A call of a form on value cells where the pool has room for what the general way's call would
// take.
bool textsMake(const frameRun& run, const frameForm& form, localValueDescription* const* arguments, unsigned int depth,
               localValueDescription& target)
{
    return localRunLimits::poolRoom(form.slots + 10) && runMake(depth, [&](unsigned int execute, unsigned int call) {
               return textsRunCall(run, form, arguments, execute, call, target);
           });
}

} // namespace

std::uint64_t frameStamp() { return ++tableOf().runs; }

bool frameCall(localContextUTF8* context, const localOperatorCompiled* body,
               const std::vector<localValueDescription*>& arguments, localValueDescription& target)
{
    frameRun run;
    run.writable = true;
    unsigned int depth = 0;
    if (target.type == localValueDescription::typeObject || body->executeFunction != &localOperatorCompiled::execute ||
        arguments.size() < body->arguments.size())
        return false;
    kept* entry = keptOf(body); // stays while the run only adds forms
    if (entry == nullptr || entry->refusals.resting()) return false;
    const frameForm* owned = ownedFor(*entry, *body, context, arguments.data());
    if ((owned == nullptr && entry->fit() == nullptr) || !runBegin(context, run, depth)) return false;
    const frameForm& form = owned != nullptr ? *owned : formFor(*entry, *body, arguments.data());
    const auto attempt = [&](const frameForm& tried) {
        writesUndo written;
        const bool ok = tried.onCells ? textsMake(run, tried, arguments.data(), depth, target)
                                      : plainCall(run, tried, arguments, depth, target);
        written.keep(ok || run.stopped);
        if (!ok && run.calleeUnfit) // not tried again while the function lists stay as they are
            unfitOf(*entry, tried) = localContextUTF8::functionsGeneration;
        return ok;
    };
    bool ok = attempt(form);
    // Its elements read on registers, or a value passed on: one may have met a text, which cells take.
    if (!ok && &form == entry->form.get() && (form.objectParameters | form.passedParameters) != 0 && !run.stopped &&
        !run.tooDeep && !run.calleeUnfit)
        if (const frameForm* cells = cellsOf(*entry, *body)) ok = entry->cellsFirst = attempt(*cells);
    entry->refusals.outcome(ok);
    return ok;
}

void framesForget()
{
    frameTable& table = tableOf();
    if (table.running != 0) return;
    table.forms.clear();
    ++table.epoch;
}

// ---- calls from statements ----

namespace {

// A statement's callee: as calleeOf finds it, else (none to call, or one assigning names of its
// caller's) the body's form on its own names where that writes nothing and takes no object.
LOCAL_INLINE_ALWAYS const frameForm* statementCallee(const frameRun& run, const registerOp& op)
{
    if (const frameForm* form = calleeOf(run, op)) return form;
    const localOperatorCompiled* body = op.body; // as calleeOf found it
    if (op.builtin || body == nullptr || body->executeFunction != &localOperatorCompiled::execute ||
        body->arguments.size() > op.right)
        return nullptr;
    kept* entry = keptOf(body);
    const frameForm* owned = entry != nullptr ? ownedFor(*entry, *body, run.context, nullptr) : nullptr;
    return owned != nullptr && (!owned->writes || run.writable) && owned->objectParameters == 0 &&
                   !cellsReadCallers(*owned)
               ? owned
               : nullptr;
}

// The form on value cells of the body whose own form on registers a statement's call found, for a
// value cell's argument no register takes (a text), as frameCall takes it (formFor); or null.
const frameForm* statementCellsCallee(const registerOp& op, const frameForm& form)
{
    kept* entry = op.body != nullptr ? keptOf(op.body) : nullptr;
    if (entry == nullptr || &form != entry->form.get()) return nullptr;
    const frameForm* cells = cellsOf(*entry, *op.body);
    return cells != nullptr && !cells->writes && cells->callerSets.empty() && !cells->readsCallers ? cells : nullptr;
}

// A statement's call made where the general way would make it: the statement's execute depth
// and the call depth in progress; its callee found (statementCallee), or null (run begun where not).
LOCAL_INLINE_ALWAYS const frameForm* statementCallBegin(localContextUTF8* context, const registerOp& op, frameRun& run,
                                                        unsigned int& depth)
{
    if ((op.calleeNone && calleeCurrent(op, context->functionsNearest())) || !runBegin(context, run, depth))
        return nullptr;
    const frameForm* form = statementCallee(run, op);
    if (form == nullptr) op.calleeNone = calleeCurrent(op, context->functionsNearest());
    return form;
}

// statementCallInto's call of a form on value cells, the arguments as values: copied from their
// value cells (registerOp::cellArguments) before anything runs, else stored from their registers.
LOCAL_INLINE_ALWAYS bool cellsCallMake(const frameRun& run, const frameForm& form, const registerOp& op,
                                       const plainValue* arguments, const localValueDescription* cells,
                                       unsigned int depth, plainValue* value, localValueDescription* target)
{
    localEvaluator::valuesFrame frame;
    localValueDescription* values[frameForm::cellsMost];
    for (unsigned int i = 0; i < form.parameters; ++i) {
        if (i < 32 && ((op.cellArguments >> i) & 1u)) {
            values[i] = const_cast<localValueDescription*>(cells + op.left + i);
            continue;
        }
        localValueTemporary& cell = frame.values.push();
        localEvaluator::plainValueStore(cell, arguments[i]);
        values[i] = &cell;
    }
    localValueDescription& out = target != nullptr ? *target : frame.values.push();
    const bool ran = textsMake(run, form, values, depth, out);
    const bool ok = ran && (target != nullptr || op.alone || localEvaluator::plainOf(out, *value));
    if (ran && !ok) op.callee = nullptr; // its value takes no register: not tried again while the lists stay
    return ok;
}
LOCAL_OUT_OF_LINE bool cellsCallApart(const frameRun& run, const frameForm& form, const registerOp& op,
                                      const plainValue* arguments, unsigned int depth, plainValue& value)
{
    return cellsCallMake(run, form, op, arguments, nullptr, depth, &value, nullptr);
}

} // namespace

namespace {

// Whether no name of its caller's the form assigns is a variable the loop's code (held) holds in a
// register: a callee's frames assign no other (callerNamesWithin).
LOCAL_OUT_OF_LINE bool heldUnwritten(const frameRun& run, const frameForm& form, const heldCells& held)
{
    for (const frameForm::callerSet& set : form.callerSets) {
        const localValueDescription* cell = run.context->varValueGetCached(*set.name, *set.name, set.variable);
        if (cell != nullptr && held.find(cell) != nullptr) return false;
    }
    return true;
}

// statementCallInto in run (its held and writable given).
LOCAL_INLINE_ALWAYS bool callInto(frameRun& run, localContextUTF8* context, const registerOp& op,
                                  const plainValue* arguments, plainValue* value, localValueDescription* target)
{
    const heldCells* const held = run.held;
    const bool writable = run.writable;
    const localValueDescription* const cells = held != nullptr ? held->valueCells : nullptr;
    unsigned int depth = 0;
    const frameForm* form = statementCallBegin(context, op, run, depth);
    if (form == nullptr) return false;
    if (writable && held != nullptr && !form->callerSets.empty() && !heldUnwritten(run, *form, *held)) {
        op.callee = nullptr; // not tried again from here while the function lists stay
        return false;
    }
    const std::uint32_t fromCells = op.cellArguments;
    const auto fromCell = [&](unsigned int i) { return i < 32 && ((fromCells >> i) & 1u); };
    plainValue given[frameForm::registersMost];
    const plainValue* plain = arguments;
    if (fromCells != 0 && !form->onCells) {
        for (unsigned int i = 0; i < form->parameters && !form->onCells; ++i)
            if (!fromCell(i))
                given[i] = arguments[i];
            else if (!localEvaluator::plainOf(cells[op.left + i], given[i]) &&
                     (form = statementCellsCallee(op, *form)) == nullptr) // a text: the body's form on cells
                return false;
        plain = given;
    }
    bool ok = false;
    if (form->onCells) {
        ok = cellsCallMake(run, *form, op, arguments, cells, depth, value, target);
    } else {
        plainValue computed{0, false};
        ok = plainMake(run, *form, plain, depth, value != nullptr ? *value : computed);
        if (ok && target != nullptr) localEvaluator::plainValueStore(*target, computed);
    }
    if (!ok && run.calleeUnfit) op.callee = nullptr; // not tried again from here while the function lists stay
    return ok;
}

// A loop's statement that is a call alone (registerOp::alone): a callee writing may run, what it
// wrote put back where it gives up.
LOCAL_OUT_OF_LINE bool statementAloneCall(localContextUTF8* context, const registerOp& op, const plainValue* arguments,
                                          plainValue& value, const heldCells* held)
{
    frameRun run;
    run.held = held;
    run.writable = true;
    writesUndo written;
    const bool ok = callInto(run, context, op, arguments, &value, nullptr);
    written.keep(ok || run.stopped);
    return ok;
}

} // namespace

bool statementCallInto(localContextUTF8* context, const registerOp& op, const plainValue* arguments, plainValue* value,
                       localValueDescription* target, const heldCells* held)
{
    frameRun run;
    run.held = held;
    return callInto(run, context, op, arguments, value, target);
}

bool statementCall(localContextUTF8* context, const registerOp& op, const plainValue* arguments, plainValue& value,
                   const heldCells* held)
{
    if (__builtin_expect(op.alone, 0)) return statementAloneCall(context, op, arguments, value, held);
    if (op.cellArguments != 0) return statementCallInto(context, op, arguments, &value, nullptr, held);
    frameRun run;
    run.held = held;
    unsigned int depth = 0;
    const frameForm* form = statementCallBegin(context, op, run, depth);
    if (form == nullptr) return false;
    const bool ok = form->onCells ? cellsCallApart(run, *form, op, arguments, depth, value)
                                  : plainMake(run, *form, arguments, depth, value);
    if (!ok && run.calleeUnfit) op.callee = nullptr; // not tried again from here while the function lists stay
    return ok;
}

// A pure built-in of one number or one text whose value is a number (ABS, STRINGLEN) called in place
// of builtinInto, its value into target (fresh); false where it is no such built-in or refuses.
LOCAL_INLINE_ALWAYS bool builtinPlainInto(const localFunctionCallCache& cache, const localValueDescription& argument,
                                          localValueDescription& target)
{
    double computed = 0;
    if (cache.builtinTextPlain != nullptr
            ? argument.type != localValueDescription::typeString || !cache.builtinTextPlain(argument.wStr, computed)
            : cache.builtinPlain == nullptr || argument.type != localValueDescription::typeNumber ||
                  !cache.builtinPlain(argument.num, computed))
        return false;
    target.num = computed;
    return true;
}

namespace {

// frameStepCall of a pure built-in whose call's own list is taken.
LOCAL_OUT_OF_LINE bool stepBuiltinCall(localEvaluator::computeRun& compute, const std::u16string& nameUpper,
                                       const localFunctionCallCache& cache, localValueDescription* const* arguments,
                                       unsigned int count, localValueDescription& target)
{
    localEvaluator::argumentListLease lease;
    lease.list.assign(arguments, arguments + count);
    return localScriptCall::builtinInto(compute.state, compute.context, nameUpper, lease.list, target, cache);
}

} // namespace

bool frameStepCall(localEvaluator::computeRun& compute, const valueCode::cellOp& op,
                   localValueDescription* const* arguments, localValueDescription& target)
{
    const std::u16string& nameUpper = op.step->chain->nameUpper;
    localFunctionCallCache& cache = op.step->caches->call;
    const unsigned int count = op.step->count;
    const unsigned traits = localScriptCall::builtinTraits(compute.context, nameUpper, cache);
    if (traits & localBuiltinTable::traitPure) {
        if (count == 1 && (traits & localBuiltinTable::traitNumber) && builtinPlainInto(cache, *arguments[0], target))
            return true;
        // The call's own list: a run of the same call within its built-in (an object's toString runs script
        // code) finds it taken.
        if (op.givenTaken || op.given.size() != count)
            return stepBuiltinCall(compute, nameUpper, cache, arguments, count, target);
        std::copy(arguments, arguments + count, op.given.begin());
        op.givenTaken = true;
        const bool ok =
            localScriptCall::builtinInto(compute.state, compute.context, nameUpper, op.given, target, cache);
        op.givenTaken = false;
        return ok;
    }
    const frameAt& at = *compute.frame;
    const localOperatorCompiled* body = cache.body; // found by the traits' lookup
    const frameForm* form = body != nullptr && body->executeFunction == &localOperatorCompiled::execute &&
                                    count >= body->arguments.size() && target.type != localValueDescription::typeObject
                                ? formOf(body, arguments)
                                : nullptr;
    // A name of its caller's may be a cell of the frame's.
    if (form == nullptr || form->objectParameters != 0 || !form->callerSets.empty() || form->readsCallers ||
        (form->writes && !at.run->writable)) {
        at.run->calleeUnfit = true;
        return false;
    }
    const bool ok = localStackSegment::onRoom([&] {
        if (form->onCells) return textsRunCall(*at.run, *form, arguments, at.execute, at.call, target);
        return plainArgumentsCall(*at.run, *form, arguments, target, [&](const plainValue* given, plainValue& value) {
            return frameRunCall(*at.run, *form, given, at.execute, at.call, value);
        });
    });
    if (ok) compute.state = localReturnStateOk;
    return ok;
}

namespace {

// builtinRun's call of an op marked cellOut, its value into cell.
LOCAL_OUT_OF_LINE bool builtinIntoCell(localContextUTF8* context, const registerOp& op,
                                       std::vector<localValueDescription*>& arguments, localValueDescription& cell)
{
    cellFresh(cell); // no argument: its own are in registers
    localReturnStateType state = localReturnStateOk;
    if (localScriptCall::builtinInto(state, context, op.chain->nameUpper, arguments, cell, op.builtin->cache) &&
        cell.type != localValueDescription::typeObject)
        return true;
    cellFresh(cell); // an object is held by the general way's run alone
    return false;
}

} // namespace

bool builtinRun(localContextUTF8* context, const registerOp& op, const plainValue* registers, const heldCells* held,
                plainValue& value)
{
    const builtinCall& call = *op.builtin;
    const unsigned traits = localScriptCall::builtinTraits(context, op.chain->nameUpper, call.cache);
    if (!(traits & localBuiltinTable::traitPure) || !localRunLimits::poolRoomForRead()) return false;
    // An argument's value: a variable's, or its register's where the code holds it (given null).
    auto argumentOf = [&](std::size_t i, const localValueDescription*& given, plainValue& plain) {
        const builtinCall::argument_t& argument = call.arguments[i];
        given = nullptr;
        plain = registers[op.left + i];
        if (argument.chain == nullptr) {
            if (argument.cell)
                given = &held->valueCells[op.left + i];
            else if (argument.literal)
                given = argument.literal.get();
            return true;
        }
        const std::u16string& name = argument.chain->names.back();
        if (!localContextUTF8::nameIsPlain(name, &argument.caches->plain)) return false;
        given = context->varValueGetCached(name, argument.chain->nameUpper, argument.caches->variable);
        if (given == nullptr || given->type == localValueDescription::typeObject) return false;
        if (const plainValue* inRegister = held != nullptr ? held->find(given) : nullptr) {
            plain = *inRegister;
            given = nullptr;
        }
        return true;
    };
    const localValueDescription* given = nullptr;
    plainValue plain{0, false};
    if ((call.cache.builtinPlain != nullptr || call.cache.builtinTextPlain != nullptr) && call.arguments.size() == 1 &&
        !op.cellOut) { // ABS, INT, SQRT; STRINGLEN
        double computed = 0;
        if (!argumentOf(0, given, plain)) return false;
        if (call.cache.builtinTextPlain != nullptr) {
            if (given == nullptr || given->type != localValueDescription::typeString ||
                !call.cache.builtinTextPlain(given->wStr, computed))
                return false;
        } else if ((given != nullptr && !localEvaluator::plainOf(*given, plain)) || plain.boolean ||
                   !call.cache.builtinPlain(plain.num, computed)) {
            return false;
        }
        value = plainValue{computed, false};
        return true;
    }
    localEvaluator::valuesFrame frame;
    localEvaluator::argumentListLease lease;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        if (!argumentOf(i, given, plain)) return false;
        if (given != nullptr && (traits & localBuiltinTable::traitLendable)) {
            lease.list.push_back(const_cast<localValueDescription*>(given));
            continue;
        }
        localValueTemporary& cell = frame.values.push();
        if (given != nullptr)
            localEvaluator::valueCopyIntoFresh(cell, *given);
        else
            localEvaluator::plainValueStore(cell, plain);
        lease.list.push_back(&cell);
    }
    if (__builtin_expect(op.cellOut, 0)) return builtinIntoCell(context, op, lease.list, held->valueCells[op.target]);
    localReturnStateType state = localReturnStateOk;
    localValueTemporary& result = frame.values.push();
    return localScriptCall::builtinInto(state, context, op.chain->nameUpper, lease.list, result, call.cache) &&
           localEvaluator::plainOf(result, value);
}

bool namesLookUp(const std::vector<const localNameChainParsed*>& names, localContextUTF8::localNamePlainCache& cache)
{
    bool plain = true;
    for (const localNameChainParsed* chain : names)
        if (!localContextUTF8::nameIsPlain(chain->names.back())) plain = false;
    const localClassDeclaration* declaration = localContextUTF8::getClassDeclaration();
    cache = {declaration, declaration->members.size(), plain};
    return plain;
}

// Giving up is safe anywhere: the names and elements read and the calls made changed nothing (a
// callee that prints or writes a variable or an element is not called here), and an element is
// written last, so the general way that runs the statement afterwards does everything once.
bool statementCallsValue(const statementCode& code, localContextUTF8* context, plainValue& value, elementText* text)
{
    if (!localRunLimits::stackRoom() || !codeMayRun(code)) return false;
    plainValue* const registers = code.registers.data();
    return registersRun(code.ops.data(), registers, value, [&](const registerOp& op) {
        switch (op.kind) {
        case registerOp::opRead:
            return localEvaluator::plainNameCompute(context, *op.chain, op.caches->variable, registers[op.target]);
        case registerOp::opCall:
            return op.builtin ? builtinRun(context, op, registers, nullptr, registers[op.target])
                              : statementCall(context, op, registers + op.left, registers[op.target]);
        case registerOp::opTextEqual: return textEqualRun(context, op, registers[op.target]);
        default: return elementRun(context, op, registers, text);
        }
    });
}

} // namespace localMachine
