// Register code: a call-free or calling expression of numbers and booleans lowered into
// operations on an array of plain values (the values being computed, then the constants, TRUE
// and 1 each their own; in a loop's code a call's value may go into a value cell beside its register
// for the next call), and the loop that runs them. Frames and statements both use it; a
// name read and a call are theirs to lower and run. Included only by this folder's files.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/localInline.h"
#include "base/localInterrupt.h"
#include "base/localStackBudget.h"
#include "engine/builtins/builtins.h"
#include "engine/evaluatorPrivate.h"
#include "engine/localExpressionParsed.h"
#include "engine/localScriptCall.h"
#include "engine/operatorRules.h"

namespace localMachine {

struct frameForm;

// A call of a pure built-in giving a number or a boolean (localBuiltinTable::traitNumber, or
// traitPlainFromPlain: a name's text may make it give a text, and the call gives up): each
// argument a plain name, read as its variable's value, or a register's value (no chain), or a
// call's value in the argument's value cell (cell), or a text literal (literal).
struct builtinCall {
    struct argument_t {
        const localNameChainParsed* chain = nullptr;
        std::shared_ptr<localEvaluator::chainCaches> caches;
        bool cell = false; // no chain: read from the value cell of its register (registerOp::cellOut)
        std::shared_ptr<const localValueTemporary> literal = nullptr; // no chain: a text literal alone, held here
    };
    std::vector<argument_t> arguments;
    mutable localFunctionCallCache cache; // what the call finds, a built-in where the code runs it
};

// 128 bytes on 64-bit targets: a run indexes its ops by jumps (a power of two shifts).
struct registerOp {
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
        opRead, // the plain value of the name chain's variable, read through its cache
        opJumpUnless,
        opJump,
        opReturn,
        opCall,           // a script function body in frames, or a built-in (builtin)
        opModulo,         // two numbers here (the remainder's refusals as the general way's), else refused
        opLessOrEqual,    // two numbers here, else as opBinary
        opGreaterOrEqual, // two numbers here, else as opBinary
        opNotEqual,       // two numbers here, else as opBinary
        opJumpBack,       // on to jump; where an interrupt request or poll is pending, as round has it
        opElement,        // name.VALUEGET(left[, right]) of a value list or table: the element's plain value;
                          // name.SIZE(), ROWSCOUNT(), COLUMNSCOUNT(): the count; name.ROWADD(): the rows
        opElementSet,     // name.VALUESET(left, right[, third]): the element replaced
        opGeneral,        // a loop's statement run the general way: the instruction numbered jump
        opTextEqual,      // name = 'text' or name <> 'text' (binary): the name's variable holds a text
        opNameSet,        // a frame's name of its caller's = left (the frame's callerSets numbered slot)
        // A comparison of LOCAL_REGISTER_NUMBER_KINDS whose opJumpUnless on its value follows: the
        // jump taken or passed over here (registersFuse).
        opLessJump,
        opGreaterJump,
        opEqualJump,
        opLessOrEqualJump,
        opGreaterOrEqualJump,
        opNotEqualJump,
        opNameCell, // in a loop's code: the name's variable's value into the value cell of target
        opMade      // a frame's: gives up where left does not hold true (a name read past its block)
    };
    kind_t kind = opReturn;
    // opCall in a loop's code: its value goes into the value cell of its target register
    // (registerLowering::cellsLowered), the register unused.
    bool cellOut = false;
    // opCall in a loop's code: its statement is the call alone, its value unread, so a callee
    // writing elements or names of its caller's may run (nothing of the statement runs after it).
    bool alone = false;
    // opGeneral in a loop's code: a condition comparing two names (textsCompared), tried first.
    bool textsCompare = false;
    localPossibleBinaryOperation binary = localPossibleBinaryOperationNONE;
    localPossibleUnaryOperation unary = localPossibleUnaryOperationNONE;
    std::uint16_t target = 0; // the register written
    std::uint16_t left = 0;   // the register read; opCall: the first argument's
    std::uint16_t right = 0;  // opBinary: the second register read; opCall: how many arguments
    // opJump, opJumpUnless, opJumpBack: where the run goes on; opGeneral, and opCall and
    // opTextEqual in a loop's code: its statement's or condition's instruction.
    std::uint32_t jump = 0;
    // opCall: the execute depth the call starts at, above the body's call or the statement's own.
    unsigned int execute = 0;
    // opCall of a script function: argument i (below 32) is read from the value cell of its register
    // where bit i is set (a built-in's: builtinCall::argument_t::cell).
    std::uint32_t cellArguments = 0;
    const localNameChainParsed* chain = nullptr; // opCall, opRead, opTextEqual, opNameCell, the element ops
    std::shared_ptr<localEvaluator::chainCaches>
        caches; // opRead, opTextEqual, opNameCell, the element ops: what the chain found last
    // opCall: the callee as last found, while no function list and no form has changed since.
    mutable std::uint64_t generation = 0;
    mutable const localContextUTF8* nearest = nullptr;
    mutable std::uint64_t epoch = 0;
    union {
        mutable const frameForm* callee = nullptr; // opCall
        const localText* text;                     // opTextEqual: the literal; an element op: its column's name
    };
    mutable std::uint64_t stamp = 0;                     // the frame run that last found the callee
    mutable const localOperatorCompiled* body = nullptr; // opCall: the script function body found with it
    // opElementSet: the third argument's register; opElement in a loop's code: the operation its fall-back goes on
    // from.
    std::uint16_t third = 0;
    // In a loop's code: an element op's object as bound; the operation a call's, a text comparison's or an
    // opNameCell's fall-back goes on from.
    std::uint16_t slot = 0;
    // opGeneral: its statement's result is kept for the loop's condition.
    bool keep = false;
    // opCall in a loop's code: the assignment of the call alone (instruction jump) takes its value,
    // of any kind, into its variable's cell; opElement so too, a text or a plain value. opElementSet:
    // the value written is its last argument's register's value cell. opGeneral in a loop's
    // variant: an assignment to a name the variant holds in no register, the code stopping after it
    // where the name then holds a number or a boolean (the loop's own code takes it from the next
    // round).
    bool into = false;
    // opGeneral: a condition, or an assignment to a variable the code holds in no register, whose
    // value code calls pure built-ins and script functions at most (loops.cpp): run by its value
    // code in place.
    bool straight = false;
    // opCall from a statement's code: no form to call found while the function lists and the forms
    // are as generation, nearest and epoch have them (the general way makes the call).
    mutable bool calleeNone = false;
    // opCall of a built-in (builtinRun): its arguments, a name's register unused.
    std::shared_ptr<const builtinCall> builtin;
};
static_assert(sizeof(void*) != 8 || sizeof(registerOp) == 128, "a run indexes its ops by shifts");

// The caches of the chains an instruction's codes read while they are made: one for each chain,
// shared by its register and value code.
using chainCachesMade = std::unordered_map<const localNameChainParsed*, std::shared_ptr<localEvaluator::chainCaches>>;
inline std::shared_ptr<localEvaluator::chainCaches> chainCachesFor(chainCachesMade* made,
                                                                   const localNameChainParsed& chain)
{
    std::shared_ptr<localEvaluator::chainCaches> own;
    std::shared_ptr<localEvaluator::chainCaches>& caches = made != nullptr ? (*made)[&chain] : own;
    if (!caches) caches = std::make_shared<localEvaluator::chainCaches>();
    caches->call.lastUnitOf = chain.lastUnitOf;
    return caches;
}

// Registers are numbered as the code is made: a constant's number is marked until the code is
// complete and the constants go after every other register.
constexpr std::uint16_t constantMark = 0x8000;

// An expression into register operations, as the general computation reduces it: operands left
// to right, the prefix on the first, each operator as soon as precedence lets it apply. The
// values being computed take the registers from base on.
class registerLowering {
public:
    registerLowering(std::vector<registerOp>& ops, std::vector<localEvaluator::plainValue>& constants)
        : ops(ops), constants(constants)
    {
    }
    virtual ~registerLowering() = default;
    registerLowering(const registerLowering&) = delete;
    registerLowering& operator=(const registerLowering&) = delete;

    bool stackShort = false; // given up on a short stack: to be lowered again on a longer one
    // More constants or values being computed than a register's number can tell apart from the
    // marks (constantMark, a loop's variableMark): the expression does not lower.
    static constexpr std::size_t registersMost = 0x3fff;
    bool tooMany = false;
    unsigned int expressionNeed = 0;                    // one deeper than the deepest operand read
    std::vector<const localNameChainParsed*> namesRead; // TRUE and FALSE included
    bool callsLowered = true;                           // else an expression with a script call does not lower
    bool builtinsLowered = false;                       // a built-in's call as builtinCall, else it does not lower
    bool builtinNames = true; // a built-in's argument that is a name alone is read as its variable by the call
    // A call's argument that is a call alone giving a text, its own arguments in registers, goes into
    // a value cell (registerOp::cellOut): a script function's given to a built-in that only reads its
    // arguments (traitLendable), a pure built-in's given to a script function or to such a built-in.
    bool cellsLowered = false;
    // The value is read as a condition's truth alone: name = 'text' is compared in place (the
    // general way's boolean keeps the name's text, which a value stored would show).
    bool truthOnly = false;
    chainCachesMade* cachesMade = nullptr; // where given, the chains' caches are taken from it

    bool expression(const localExpressionParsed& parsed, unsigned int depth, unsigned int execute)
    {
        if (!localStackBudget::enough()) {
            stackShort = true;
            return false;
        }
        if (truthOnly && textEqualOf(parsed)) {
            operandRead(depth);
            return textEqual(*parsed.first.chain, parsed.tails[0].operand.text, parsed.tails[0].operation);
        }
        if (!operand(parsed.first, depth, execute)) return false;
        if (parsed.prefix != localPossibleUnaryOperationNONE) {
            if (parsed.prefix != localPossibleUnaryOperationMINUS && parsed.prefix != localPossibleUnaryOperationNOT)
                return false;
            registerOp op;
            op.kind = registerOp::opUnary;
            op.unary = parsed.prefix;
            op.left = pop();
            op.target = push();
            ops.push_back(op);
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
        return !tooMany;
    }

    // The registers of the values being computed and the constants after them (from slots on).
    unsigned int heightMost = 0;
    void constantsPlace(unsigned int slots)
    {
        auto resolve = [&](std::uint16_t& reg) {
            if (reg & constantMark) reg = static_cast<std::uint16_t>(slots + (reg & ~constantMark));
        };
        for (registerOp& op : ops) {
            resolve(op.left);
            if (op.kind != registerOp::opCall) resolve(op.right);
            resolve(op.third);
            resolve(op.target); // a frame's flag, which an opMove sets (opMade)
        }
    }

protected:
    std::vector<registerOp>& ops;
    std::vector<localEvaluator::plainValue>& constants;
    unsigned int base = 0;            // the registers below the values being computed
    unsigned int height = 0;          // values being computed
    std::vector<std::uint16_t> stack; // their registers

    // A plain name (not TRUE or FALSE) onto the stack; argumentAlone: a script call's argument.
    virtual bool name(const localNameChainParsed& chain) = 0;
    bool argumentAlone = false;
    // A script call's op as lowered, before it is added.
    virtual void callLowered(registerOp&, const localNameChainParsed&) {}
    // Whether a script function's argument that is the name alone goes to the call as its variable's
    // value in a value cell (opNameCell, cellsLowered): else it is read into a register.
    virtual bool nameInCell(const localNameChainParsed&) const { return false; }
    // name.method(...) onto the stack: none here (see elementLower).
    virtual bool method(const localNameChainParsed&, unsigned int, unsigned int) { return false; }

    // Whether the expression is name = 'text' or name <> 'text' alone.
    static bool textEqualOf(const localExpressionParsed& parsed)
    {
        if (parsed.prefix != localPossibleUnaryOperationNONE || parsed.tails.size() != 1) return false;
        const localExpressionParsed::tail_t& tail = parsed.tails[0];
        const localOperandParsed& first = parsed.first;
        return !tail.conditional &&
               (tail.operation == localPossibleBinaryOperationEQUAL ||
                tail.operation == localPossibleBinaryOperationNOTEQUAL) &&
               tail.operand.kind == localOperandParsed::kindString && first.kind == localOperandParsed::kindChain &&
               localEvaluator::isPlainName(*first.chain) && first.chain->constant == localNameChainParsed::constantNone;
    }
    // name = 'text' (or <>) onto the stack as opTextEqual (truthOnly: a condition's, the name read
    // through the context; frames lower none).
    bool textEqual(const localNameChainParsed& chain, const localText& text, localPossibleBinaryOperation binary)
    {
        namesRead.push_back(&chain);
        registerOp op;
        op.kind = registerOp::opTextEqual;
        op.binary = binary;
        op.chain = &chain;
        op.caches = chainCachesFor(cachesMade, chain);
        op.text = &text;
        op.target = push();
        ops.push_back(op);
        return true;
    }

    // name.method(arguments) as kind, each argument computed into a register one level deeper;
    // opElement pushes the element read. opElementSet's value, a name alone whose value goes in a
    // value cell (nameInCell), is read into its register's (registerOp::into).
    bool elementLower(const localNameChainParsed& chain, registerOp::kind_t kind, unsigned int depth,
                      unsigned int execute)
    {
        const std::size_t count = chain.arguments.size();
        if ((count == 0 && kind != registerOp::opElement) || count > 3 ||
            chain.firstConstant != localNameChainParsed::constantNone)
            return false;
        const localNameChainParsed* const written =
            kind == registerOp::opElementSet ? nameAlone(chain.arguments.back()) : nullptr;
        const bool fromCell = written != nullptr && nameInCell(*written);
        const localText* column = nullptr; // a table's column by its name, a literal text
        for (const localExpressionParsed& argument : chain.arguments) {
            if (fromCell && &argument == &chain.arguments.back()) {
                namesRead.push_back(written);
                operandRead(depth + 1);
                nameOp(registerOp::opNameCell, *written);
            } else if (&argument == &chain.arguments[1] && count == (kind == registerOp::opElement ? 2u : 3u) &&
                       argument.prefix == localPossibleUnaryOperationNONE && argument.tails.empty() &&
                       argument.first.kind == localOperandParsed::kindString) {
                operandRead(depth + 1);
                column = &argument.first.text;
                pushRegister(constant(localEvaluator::plainValue{0, false})); // no column's number
            } else if (!expression(argument, depth + 1, execute)) {
                return false;
            }
        }
        std::uint16_t arguments[3] = {};
        for (std::size_t i = count; i-- > 0;) arguments[i] = pop();
        registerOp op;
        op.kind = kind;
        op.chain = &chain;
        op.caches = chainCachesFor(cachesMade, chain);
        op.left = arguments[0];
        op.right = arguments[1];
        op.third = arguments[2];
        op.text = column;
        op.into = fromCell;
        if (kind == registerOp::opElement) op.target = push();
        ops.push_back(op);
        return true;
    }

    std::uint16_t temporary(unsigned int at) const { return static_cast<std::uint16_t>(base + at); }
    std::uint32_t here() const { return static_cast<std::uint32_t>(ops.size()); }

    void pushRegister(std::uint16_t reg)
    {
        stack.push_back(reg);
        if (++height > heightMost) heightMost = height;
        if (height >= registersMost) tooMany = true;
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

    // The register of a constant (TRUE and 1 each their own).
    std::uint16_t constant(const localEvaluator::plainValue& value)
    {
        for (std::size_t i = 0; i < constants.size(); ++i)
            if (constants[i].boolean == value.boolean &&
                std::memcmp(&constants[i].num, &value.num, sizeof value.num) == 0)
                return static_cast<std::uint16_t>(constantMark | i);
        if (constants.size() >= registersMost) tooMany = true; // the expression gives up before it is used
        constants.push_back(value);
        return static_cast<std::uint16_t>(constantMark | ((constants.size() - 1) & registersMost));
    }

    // An operand read at depth: expressionNeed one deeper at least.
    void operandRead(unsigned int depth) { expressionNeed = std::max(expressionNeed, depth + 1); }

    // An op of kind reading the name's variable (opRead, opNameCell) onto the stack.
    void nameOp(registerOp::kind_t kind, const localNameChainParsed& chain)
    {
        registerOp op;
        op.kind = kind;
        op.chain = &chain;
        op.caches = chainCachesFor(cachesMade, chain);
        op.target = push();
        ops.push_back(op);
    }

    void emitMoveTo(std::uint16_t from, std::uint16_t to)
    {
        registerOp op;
        op.kind = registerOp::opMove;
        op.left = from;
        op.target = to;
        ops.push_back(op);
    }

private:
    // A call of a script function onto the stack: each argument in its own register, in order,
    // the call made execute levels above the code's own start. A built-in's name is taken for
    // the built-in's (its call would give up every time).
    // intoCell: a built-in giving any value is taken (registerOp::cellOut).
    bool call(const localNameChainParsed& chain, unsigned int depth, unsigned int execute, bool intoCell = false)
    {
        std::shared_ptr<builtinCall> builtin;
        unsigned traits = 0;
        if (const localBuiltinFunction function = localBuiltinTable::get().find(chain.nameUpper)) {
            traits = localBuiltinTable::traitsOf(function);
            if (!builtinsLowered || !(traits & localBuiltinTable::traitPure) ||
                !(intoCell || (traits & (localBuiltinTable::traitNumber | localBuiltinTable::traitPlainFromPlain))))
                return false;
            builtin = std::make_shared<builtinCall>();
            builtin->cache.lastUnitOf = chain.lastUnitOf;
        } else if (!callsLowered) {
            return false;
        }
        const unsigned int first = height;
        std::uint32_t cellArguments = 0;
        for (const localExpressionParsed& argument : chain.arguments) {
            const localNameChainParsed* inner =
                cellsLowered && (builtin || height - first < 32) ? nameAlone(argument, true) : nullptr;
            if (inner != nullptr && intoCellTaken(*inner, builtin ? traits : 0, builtin != nullptr)) {
                if (builtin) builtin->arguments.push_back({nullptr, nullptr, true});
                operandRead(depth + 1);
                cellsLowered = false; // its own arguments in registers: none is the cell it writes
                const bool lowered = call(*inner, depth + 1, execute, true);
                cellsLowered = true;
                if (!lowered) return false;
                ops.back().cellOut = true;
                if (!builtin) cellArguments |= 1u << (height - 1 - first);
                continue;
            }
            if (builtin && argument.prefix == localPossibleUnaryOperationNONE && argument.tails.empty() &&
                argument.first.kind == localOperandParsed::kindString) { // its register stays unused
                auto literal = std::make_shared<localValueTemporary>();
                literal->setValString(argument.first.text);
                builtin->arguments.push_back({nullptr, nullptr, false, std::move(literal)});
                operandRead(depth + 1);
                push();
                continue;
            }
            const localNameChainParsed* const alone = nameAlone(argument);
            if (!builtin && cellsLowered && height - first < 32 && alone != nullptr) {
                if (nameInCell(*alone)) {
                    namesRead.push_back(alone);
                    operandRead(depth + 1);
                    nameOp(registerOp::opNameCell, *alone);
                    cellArguments |= 1u << (height - 1 - first);
                    continue;
                }
            }
            if (builtin && builtinNames && alone != nullptr) { // read as a value by the call: its register stays unused
                builtin->arguments.push_back({alone, chainCachesFor(cachesMade, *alone)});
                operandRead(depth + 1);
                push();
                continue;
            }
            if (builtin) builtin->arguments.emplace_back();
            argumentAlone = !builtin && alone != nullptr;
            const bool lowered = expression(argument, depth + 1, execute);
            argumentAlone = false;
            if (!lowered) return false;
            const std::uint16_t at = temporary(height - 1);
            if (stack.back() != at) {
                emitMoveTo(stack.back(), at);
                stack.back() = at;
            }
        }
        registerOp op;
        op.kind = registerOp::opCall;
        op.chain = &chain;
        op.left = temporary(first);
        op.right = static_cast<std::uint16_t>(chain.arguments.size());
        op.execute = execute;
        op.cellArguments = cellArguments;
        op.builtin = std::move(builtin);
        while (height > first) pop();
        op.target = push();
        if (!op.builtin) callLowered(op, chain);
        ops.push_back(op);
        return true;
    }

    // Whether the call alone inner, an argument of a built-in with traits (builtin) or of a script
    // function, goes into a value cell (cellsLowered).
    static bool intoCellTaken(const localNameChainParsed& inner, unsigned traits, bool builtin)
    {
        const localBuiltinFunction function = localBuiltinTable::get().find(inner.nameUpper);
        if (function == nullptr) return builtin && (traits & localBuiltinTable::traitLendable);
        const unsigned innerTraits = localBuiltinTable::traitsOf(function);
        return (innerTraits & localBuiltinTable::traitPure) &&
               !(innerTraits & (localBuiltinTable::traitNumber | localBuiltinTable::traitPlainFromPlain)) &&
               (!builtin || (traits & localBuiltinTable::traitLendable));
    }

protected:
    // The plain name an argument is alone (not TRUE or FALSE), or (call) the call of one name, or null.
    static const localNameChainParsed* nameAlone(const localExpressionParsed& argument, bool call = false)
    {
        if (argument.prefix != localPossibleUnaryOperationNONE || !argument.tails.empty() ||
            argument.first.kind != localOperandParsed::kindChain)
            return nullptr;
        const localNameChainParsed& chain = *argument.first.chain;
        return chain.names.size() == 1 && chain.call == call && !chain.wordError && !chain.listError &&
                       chain.constant == localNameChainParsed::constantNone
                   ? &chain
                   : nullptr;
    }

private:
    bool operand(const localOperandParsed& operand, unsigned int depth, unsigned int execute)
    {
        if (tooMany) return false;
        // Counted one deeper than read: the code gives up before the general way could refuse.
        operandRead(depth);
        switch (operand.kind) {
        case localOperandParsed::kindNumber:
            pushRegister(constant(localEvaluator::plainValue{operand.number, false}));
            return true;
        case localOperandParsed::kindParenthesis:
            return !operand.error && operand.inner && expression(*operand.inner, depth + 1, execute);
        case localOperandParsed::kindChain: break;
        default: return false;
        }
        const localNameChainParsed& chain = *operand.chain;
        if (chain.names.size() == 2 && chain.call && !chain.wordError && !chain.listError)
            return method(chain, depth, execute);
        if (chain.names.size() != 1 || chain.wordError || chain.listError) return false;
        if (chain.call) return call(chain, depth, execute);
        namesRead.push_back(&chain);
        if (chain.constant != localNameChainParsed::constantNone) {
            pushRegister(constant(
                localEvaluator::plainValue{chain.constant == localNameChainParsed::constantTrue ? 1.0 : 0.0, true}));
            return true;
        }
        return name(chain);
    }

    void emitBinary(localPossibleBinaryOperation binary)
    {
        registerOp op;
        switch (binary) {
        case localPossibleBinaryOperationPLUS: op.kind = registerOp::opPlus; break;
        case localPossibleBinaryOperationMINUS: op.kind = registerOp::opMinus; break;
        case localPossibleBinaryOperationMULT: op.kind = registerOp::opTimes; break;
        case localPossibleBinaryOperationLESS: op.kind = registerOp::opLess; break;
        case localPossibleBinaryOperationGREATER: op.kind = registerOp::opGreater; break;
        case localPossibleBinaryOperationEQUAL: op.kind = registerOp::opEqual; break;
        case localPossibleBinaryOperationMOD: op.kind = registerOp::opModulo; break;
        case localPossibleBinaryOperationLESSOREQUAL: op.kind = registerOp::opLessOrEqual; break;
        case localPossibleBinaryOperationGREATEROREQUAL: op.kind = registerOp::opGreaterOrEqual; break;
        case localPossibleBinaryOperationNOTEQUAL: op.kind = registerOp::opNotEqual; break;
        default: op.kind = registerOp::opBinary; break;
        }
        op.binary = binary;
        op.right = pop();
        op.left = pop();
        op.target = push();
        ops.push_back(op);
    }
};

// A register's value field by field: read whole just after its fields were written one by one,
// a value would wait for the writes to land.
LOCAL_INLINE_ALWAYS void valueCopy(localEvaluator::plainValue& to, const localEvaluator::plainValue& from)
{
    to.num = from.num;
    to.boolean = from.boolean;
}

// The operations on two numbers that cannot fail (anything else as opBinary has it), each with
// its operator.
#define LOCAL_REGISTER_NUMBER_KINDS(X)                                                                                 \
    X(opPlus, localPossibleBinaryOperationPLUS)                                                                        \
    X(opMinus, localPossibleBinaryOperationMINUS)                                                                      \
    X(opTimes, localPossibleBinaryOperationMULT)                                                                       \
    X(opLess, localPossibleBinaryOperationLESS)                                                                        \
    X(opGreater, localPossibleBinaryOperationGREATER)                                                                  \
    X(opEqual, localPossibleBinaryOperationEQUAL)                                                                      \
    X(opLessOrEqual, localPossibleBinaryOperationLESSOREQUAL)                                                          \
    X(opGreaterOrEqual, localPossibleBinaryOperationGREATEROREQUAL)                                                    \
    X(opNotEqual, localPossibleBinaryOperationNOTEQUAL)

// The comparisons that take the opJumpUnless after them along: each with the comparison it
// stands for and its operator.
#define LOCAL_REGISTER_JUMP_KINDS(X)                                                                                   \
    X(opLessJump, opLess, localPossibleBinaryOperationLESS)                                                            \
    X(opGreaterJump, opGreater, localPossibleBinaryOperationGREATER)                                                   \
    X(opEqualJump, opEqual, localPossibleBinaryOperationEQUAL)                                                         \
    X(opLessOrEqualJump, opLessOrEqual, localPossibleBinaryOperationLESSOREQUAL)                                       \
    X(opGreaterOrEqualJump, opGreaterOrEqual, localPossibleBinaryOperationGREATEROREQUAL)                              \
    X(opNotEqualJump, opNotEqual, localPossibleBinaryOperationNOTEQUAL)

// Each comparison followed by an opJumpUnless on its value made one of LOCAL_REGISTER_JUMP_KINDS,
// once the jumps are placed: the run then passes over the opJumpUnless, which stays for a jump
// or a resumption that lands on it.
inline void registersFuse(std::vector<registerOp>& ops)
{
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i + 1].kind != registerOp::opJumpUnless || ops[i + 1].left != ops[i].target) continue;
        switch (ops[i].kind) {
#define LOCAL_REGISTER_FUSE_CASE(jump, comparison, operation)                                                          \
    case registerOp::comparison: ops[i].kind = registerOp::jump; break;
            LOCAL_REGISTER_JUMP_KINDS(LOCAL_REGISTER_FUSE_CASE)
#undef LOCAL_REGISTER_FUSE_CASE
        default: break;
        }
    }
}

// Whether the kind is one of LOCAL_REGISTER_NUMBER_KINDS.
inline bool registerNumbersKind(registerOp::kind_t kind)
{
    switch (kind) {
#define LOCAL_REGISTER_KIND_CASE(kind, operation) case registerOp::kind:
        LOCAL_REGISTER_NUMBER_KINDS(LOCAL_REGISTER_KIND_CASE)
#undef LOCAL_REGISTER_KIND_CASE
        return true;
    default: return false;
    }
}

// An operation of LOCAL_REGISTER_NUMBER_KINDS on left and right into out: false where an
// operator refuses its values.
LOCAL_INLINE_ALWAYS bool registerNumbersRun(registerOp::kind_t kind, const localEvaluator::plainValue& left,
                                            const localEvaluator::plainValue& right, localEvaluator::plainValue& out)
{
    switch (kind) {
#define LOCAL_REGISTER_NUMBERS_CASE(kind, operation)                                                                   \
    case registerOp::kind: return localEvaluator::plainNumbersFirst<operation>(left, right, out);
        LOCAL_REGISTER_NUMBER_KINDS(LOCAL_REGISTER_NUMBERS_CASE)
#undef LOCAL_REGISTER_NUMBERS_CASE
    default: return false;
    }
}

// Runs the operations of ops from op on registers up to opReturn (true, its value in value);
// false, op at the operation that stopped, where an operator refuses its values, other (given
// opRead, opTextEqual, opCall, opNameSet, opNameCell, opMade and the element ops) gives up, or round (at an opJumpBack
// where an interrupt request or poll is pending; by default it stops the run) gives up.
inline bool roundStops() { return false; }
template <typename otherOp, typename roundOp = bool (&)()>
LOCAL_INLINE_ALWAYS bool registersRunFrom(const registerOp* const ops, const registerOp*& op,
                                          localEvaluator::plainValue* registers, localEvaluator::plainValue& value,
                                          otherOp&& other, roundOp&& round = roundStops)
{
    using localEvaluator::plainValue;
    for (;; ++op) {
#define LOCAL_REGISTER_NUMBERS(kind, operation)                                                                        \
    case registerOp::kind:                                                                                             \
        if (!localEvaluator::plainNumbersFirst<operation>(registers[op->left], registers[op->right],                   \
                                                          registers[op->target]))                                      \
            return false;                                                                                              \
        break;
#define LOCAL_REGISTER_JUMPS(kind, comparison, operation)                                                              \
    case registerOp::kind:                                                                                             \
        if (!localEvaluator::plainNumbersFirst<operation>(registers[op->left], registers[op->right],                   \
                                                          registers[op->target]))                                      \
            return false;                                                                                              \
        op = localEvaluator::truthOf(registers[op->target].num) ? op + 1 : ops + op[1].jump - 1;                       \
        break;
        switch (op->kind) {
            LOCAL_REGISTER_NUMBER_KINDS(LOCAL_REGISTER_NUMBERS)
            LOCAL_REGISTER_JUMP_KINDS(LOCAL_REGISTER_JUMPS)
        case registerOp::opBinary: {
            plainValue left = registers[op->left];
            if (!localEvaluator::plainBinary(left, registers[op->right], op->binary)) return false;
            registers[op->target] = left;
            break;
        }
        case registerOp::opUnary: {
            plainValue operand = registers[op->left];
            if (!localEvaluator::plainUnary(operand, op->unary)) return false;
            registers[op->target] = operand;
            break;
        }
        case registerOp::opMove: valueCopy(registers[op->target], registers[op->left]); break;
        case registerOp::opJumpUnless:
            if (!localEvaluator::truthOf(registers[op->left].num)) op = ops + op->jump - 1;
            break;
        case registerOp::opJump: op = ops + op->jump - 1; break;
        case registerOp::opReturn: valueCopy(value, registers[op->left]); return true;
        case registerOp::opJumpBack:
            if (__builtin_expect(localInterrupt::pending(), 0) && !round()) return false;
            op = ops + op->jump - 1;
            break;
        case registerOp::opRead:
        case registerOp::opCall:
        case registerOp::opElement:
        case registerOp::opElementSet:
        case registerOp::opGeneral:
        case registerOp::opTextEqual:
        case registerOp::opNameSet:
        case registerOp::opNameCell:
        case registerOp::opMade:
            if (!other(*op)) return false;
            break;
        case registerOp::opModulo: {
            const plainValue& left = registers[op->left];
            const plainValue& right = registers[op->right];
            double num = 0;
            localReturnStateType refused = localReturnStateOk; // the general way meets it again
            if (left.boolean || right.boolean || !localEvaluator::remainderOf(refused, left.num, right.num, num))
                return false;
            registers[op->target].num = num;
            registers[op->target].boolean = false;
            break;
        }
#undef LOCAL_REGISTER_NUMBERS
#undef LOCAL_REGISTER_JUMPS
        default: __builtin_unreachable(); // every kind is one of the above: the dispatch checks no range
        }
    }
}

// registersRunFrom from the first operation.
template <typename otherOp, typename roundOp = bool (&)()>
LOCAL_INLINE_ALWAYS bool registersRun(const registerOp* const ops, localEvaluator::plainValue* registers,
                                      localEvaluator::plainValue& value, otherOp&& other, roundOp&& round = roundStops)
{
    const registerOp* op = ops;
    return registersRunFrom(ops, op, registers, value, std::forward<otherOp>(other), std::forward<roundOp>(round));
}

} // namespace localMachine
