// The instructions of the lowered form and the lowering. Included only by this folder's files.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/localInline.h"
#include "engine/builtins/builtins.h"
#include "engine/localContextUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "engine/machine/localMachine.h"
#include "engine/machine/registers.h"
#include "values/localValueList.h"

namespace localMachine {

struct loopCode;
struct loopCodeDelete { // defined beside the code (loops.cpp)
    void operator()(const loopCode* code) const;
};

// Refusals in a row, and the runs left before the code is tried again: code that keeps refusing
// (a text where numbers were seen) rests meanwhile, the general way or the instructions running
// in its place, and is tried again after a rest that doubles with each refusal past the first
// (up to restMost); a run that succeeds ends it.
struct refusalMemory {
    static constexpr std::uint16_t restMost = 64;
    std::uint8_t refusedInRow = 0;
    std::uint16_t restLeft = 0;

    // Whether the code is to be left out this time (a run of its rest counted).
    bool resting()
    {
        if (restLeft == 0) return false;
        --restLeft;
        return true;
    }
    void outcome(bool ran)
    {
        if (ran) {
            refusedInRow = 0;
            return;
        }
        if (refusedInRow < 7) ++refusedInRow;
        if (refusedInRow > 1)
            restLeft = static_cast<std::uint16_t>(std::min<unsigned int>(1u << (refusedInRow - 1), restMost));
    }
};

// A statement's expression, or a part of one, of numbers and booleans as register code: its
// names read through their variables' caches; its calls of script functions made in frames, its
// elements of value lists and tables read and written in place.
struct statementCode {
    std::vector<registerOp> ops;
    std::vector<localEvaluator::plainValue> constants;
    mutable std::vector<localEvaluator::plainValue> registers; // the values being computed, then the constants
    std::vector<const localNameChainParsed*> names;            // every name read, TRUE and FALSE included
    unsigned int expressionNeed = 0;                           // the nesting it needs above the one in progress
    bool plain = false;                                        // reads names and computes, nothing else
    bool readsName = false;
    // Whether every name read is a variable, for the members of CONTEXT counted then.
    mutable localContextUTF8::localNamePlainCache namesPlain;
    bool elementAlone = false; // its value is one element read (name.VALUEGET(...)), which may meet a text
    // Plain code of one or two names read, one operation of LOCAL_REGISTER_NUMBER_KINDS and opReturn of
    // its value (i + 1, i < n, a * b): run without the loop over the operations.
    bool nameOperation = false;
    mutable refusalMemory refusals;
};

// The element an element read alone met holding a text (a list's element or a table's cell),
// left where it is until it is copied; or the value an element write writes, read where it stands
// (written: the value cell holding it).
struct elementText {
    const localValueList::listElemtnt_t* element = nullptr;
    const localValueDescription* cell = nullptr;
    const localValueDescription* written = nullptr;
    bool found() const { return element != nullptr || cell != nullptr; }
};

// An opElement or opElementSet on the value list or table its name holds, in place: false
// (nothing changed) where the name holds no such object, its member is not the class's own, or
// the element (one written holding an object) or an argument is not what the instruction takes.
// text: where an opElement's element holding a text is noted (its register then 0), else null.
bool elementRun(localContextUTF8* context, const registerOp& op, localEvaluator::plainValue* registers,
                elementText* text = nullptr);
// An element op of a frame in place on the object holder holds (null: the op's name's, found
// through the context): false (nothing changed) as elementRun. An element written must hold a
// number or a boolean; its old value is noted for elementUndoEnd.
bool elementFrameRun(localContextUTF8* context, const localValueDescription* holder, const registerOp& op,
                     localEvaluator::plainValue* registers);
// A frame's variable cell = value where it holds a number or a boolean (else false, nothing
// done), its old value noted for elementUndoEnd and the count of such writes grown.
bool variableFrameSet(localValueDescription& cell, const localEvaluator::plainValue& value);
inline std::uint64_t& variablesFrameWritten()
{
    static thread_local std::uint64_t written = 0;
    return written;
}
// The elements and variables written by frames from here on (elementFrameRun, variableFrameSet):
// elementUndoEnd(mark, keep) puts them back as they were, in the reverse order, unless keep, and
// forgets them.
std::size_t elementUndoMark();
void elementUndoEnd(std::size_t mark, bool keep);
// An element op's object and method as its name finds them (elementBind), for a run of a loop's
// code to use while nothing but its own operations runs: an element op changes no variable and
// lets go of no object in place.
struct elementBound {
    void* object = nullptr;                        // null: not found, the op finds it each time
    const localValueDescription* holder = nullptr; // the name's variable
    std::size_t members = 0;                       // its class's members then
    localEvaluator::elementMethod method{};

    // Whether the variable still holds the object, its class's members as they were: where no
    // variable was made or let go of since, what the name finds is as bound.
    bool holds() const
    {
        return object != nullptr && holder->type == localValueDescription::typeObject && holder->object == object &&
               holder->objectClass->members.size() == members;
    }
};
bool elementBind(localContextUTF8* context, const registerOp& op, elementBound& bound);
// elementRun in place, on the object and method bound (text as elementRun has it).
bool elementBoundRun(const elementBound& bound, const registerOp& op, localEvaluator::plainValue* registers);
bool elementBoundRun(const elementBound& bound, const registerOp& op, localEvaluator::plainValue* registers,
                     elementText* text);
// name = the text noted, as plainAssign assigns a plain value: false (nothing done) where the
// variable holds an object.
bool elementTextAssign(localContextUTF8* context, const std::u16string& name,
                       localContextUTF8::localVariableCache& cache, const elementText& text);
// target (holding no object) = the text noted.
void elementTextInto(localValueDescription& target, const elementText& text);
// Whether the name (upper case) is the list's or the table's VALUESET or the list's VALUEADD
// (set), else VALUEGET, a count (SIZE, ROWSCOUNT, COLUMNSCOUNT) or the table's ROWADD.
bool elementMethodNamed(const std::u16string& nameUpper, bool set);
// Whether the name (upper case) is the table's ROWADD, which changes the table it reads.
bool elementMethodChanges(const std::u16string& nameUpper);
// chain's VALUEGET or count on the value list or table holder holds, as the class's method gives
// it, into target (a fresh cell), a table's column by its name where column is given: false
// (target fresh) where holder holds no such object, the class's member is not its own, an
// argument (count of index) is not what the read takes, or the element holds an object.
bool elementCellRead(const localValueDescription& holder, const localNameChainParsed& chain,
                     localEvaluator::chainCaches& caches, unsigned int count, const localEvaluator::plainValue* index,
                     const std::u16string* column, localValueDescription& target);
// chain's VALUESET or VALUEADD of value, or a table's ROWADD() (value null), on the value list or
// table holder holds, as the class's method writes it, given count indexes before the value (a
// table's column by its name where column is given), its result into result: false (nothing
// changed) where holder holds no such object, the class's member is not its own, an index is not
// what the write takes, or the value or the element written is an object. The element's old
// value, or the row or element added, is noted for elementUndoEnd.
bool elementCellWrite(const localValueDescription& holder, const localNameChainParsed& chain,
                      localEvaluator::chainCaches& caches, unsigned int count, const localEvaluator::plainValue* index,
                      const std::u16string* column, const localValueDescription* value,
                      localEvaluator::plainValue& result);
// The result of a statement name.VALUESET(...) or name.VALUEADD(...) its register code ran on the
// value list or table the name holds (elementRun in place): TRUE, or the list's count.
void elementWriteResult(localContextUTF8* context, const localNameChainParsed& chain, localValueDescription& result);
// A statement name.VALUESET(...) whose arguments are register code, or null.
std::unique_ptr<const statementCode> elementSetLower(const localExpressionParsed& parsed, bool& stackShort,
                                                     chainCachesMade* made = nullptr);

// The register code of a parsed expression, plain or with calls and element reads, or null.
// made: the caches of the chains, shared with the instruction's other code (else of its own);
// truthOnly: a condition's, its value read as a truth alone (registerLowering::truthOnly).
std::unique_ptr<const statementCode> statementLower(const localExpressionParsed& parsed, bool& stackShort,
                                                    chainCachesMade* made = nullptr, bool truthOnly = false);
// The register code of a part of an expression (an argument, a parenthesis) that is plain, or null.
std::unique_ptr<const statementCode> plainLower(const localExpressionParsed& parsed, bool& stackShort,
                                                chainCachesMade* made);

// The code's value: false (nothing changed) where a limit might refuse, a name is no plain
// variable, a value is no number or boolean, an operator refuses it or a call is to be made the
// general way. statementCallsValue: the same for code that is not plain (calls, elements);
// text: as elementRun notes an element holding a text.
bool statementCallsValue(const statementCode& code, localContextUTF8* context, localEvaluator::plainValue& value,
                         elementText* text);
// A cell written by an operation made fresh (the number 0, empty text), as the steps' stack
// pushes one.
LOCAL_INLINE_ALWAYS void cellFresh(localValueDescription& cell)
{
    if (cell.type == localValueDescription::typeObject) cell.linkToObjClearAndSetToNum();
    cell.type = localValueDescription::typeNumber;
    cell.objectClass = nullptr;
    cell.num = 0;
    cell.object = nullptr;
    cell.wStr.clear();
}

// A loop's variables while its code holds them in registers: a variable whose cell is one of
// cells reads as its register's value (the registers numbered as the cells).
struct heldCells {
    localValueDescription* const* cells = nullptr;
    std::size_t count = 0;
    const localEvaluator::plainValue* registers = nullptr;
    // The code's run since it last ran a statement the general way, which alone may change a body's
    // nodes: the forms it calls are checked against their nodes once in it (frameStamp).
    std::uint64_t stamp = 0;
    localValueDescription* valueCells = nullptr; // the code's value cells, numbered as its registers

    // The register of the cell, or null where it is none of them.
    const localEvaluator::plainValue* find(const localValueDescription* cell) const
    {
        const std::size_t at = static_cast<std::size_t>(std::find(cells, cells + count, cell) - cells);
        return at != count ? registers + at : nullptr;
    }
};
// A statement's call (opCall) of a script function body in frames, from the execute depth in
// progress, its arguments in the registers from op.left (or their value cells, held's, as
// registerOp::cellArguments has it), its value into value where that is a number or a boolean:
// false (nothing changed) where it is to be made the general way. held: the variables a loop's
// code holds, for a name of the caller's the callee reads (one it writes gives up). A call alone
// (registerOp::alone) may run a callee that writes, what it wrote put back where it gives up.
bool statementCall(localContextUTF8* context, const registerOp& op, const localEvaluator::plainValue* arguments,
                   localEvaluator::plainValue& value, const heldCells* held = nullptr);
// statementCall with its value, of any kind, into target (a value holding no object), which
// nothing else is changed in; target null: a number or a boolean into value.
bool statementCallInto(localContextUTF8* context, const registerOp& op, const localEvaluator::plainValue* arguments,
                       localEvaluator::plainValue* value, localValueDescription* target, const heldCells* held);
// A number no run of frames has, for heldCells::stamp.
std::uint64_t frameStamp();
// A built-in's call (opCall with builtin) from register code: its value into value where it is a
// number or a boolean, or where the op is registerOp::cellOut, of any kind but an object into its
// target's value cell (held's); false (nothing changed) where
// the name reaches no pure built-in now, an argument's name is no plain variable or holds an
// object, or the call fails. An argument's variable held in a register (held) gives its
// register's value.
bool builtinRun(localContextUTF8* context, const registerOp& op, const localEvaluator::plainValue* registers,
                const heldCells* held, localEvaluator::plainValue& value);
// Whether every name of names is a variable (none a member of CONTEXT): by the cache while the
// class's members stay, else looked up afresh into it.
bool namesLookUp(const std::vector<const localNameChainParsed*>& names, localContextUTF8::localNamePlainCache& cache);
LOCAL_INLINE_ALWAYS bool namesPlain(const std::vector<const localNameChainParsed*>& names,
                                    localContextUTF8::localNamePlainCache& cache)
{
    if (names.empty()) return true;
    if (localContextUTF8::plainCacheHolds(cache)) return cache.plain;
    return namesLookUp(names, cache);
}
// Whether the code may run at the nesting in progress: within the expression depth, every name
// it reads a variable.
LOCAL_INLINE_ALWAYS bool codeMayRun(const statementCode& code)
{
    return localRunLimits::expressionRoom(localRunLimits::expressionDepthOf() + code.expressionNeed) &&
           namesPlain(code.names, code.namesPlain);
}
// A value's kind a register holds: a number or a boolean.
LOCAL_INLINE_ALWAYS bool plainKind(std::int32_t type)
{
    return type == localValueDescription::typeNumber || type == localValueDescription::typeBoolean;
}
// The variable an op's name (opRead, opTextEqual) finds through its cache, where it holds a text;
// else null. TRUE and FALSE are constants, read by no such op.
LOCAL_INLINE_ALWAYS const localValueDescription* nameTextOf(localContextUTF8* context, const registerOp& op)
{
    const localNameChainParsed& chain = *op.chain;
    const localValueDescription* value =
        context->varValueGetCached(chain.names.back(), chain.nameUpper, op.caches->variable);
    return value != nullptr && value->type == localValueDescription::typeString ? value : nullptr;
}
// opTextEqual where the name's variable holds a text: its truth as the general way compares the
// two texts, read in place; false (nothing done) where it holds anything else or is not there.
LOCAL_INLINE_ALWAYS bool textEqualRun(localContextUTF8* context, const registerOp& op,
                                      localEvaluator::plainValue& result)
{
    const localValueDescription* value = nameTextOf(context, op);
    if (value == nullptr) return false;
    const bool same = localEvaluator::textsSame(value->wStr, op.text->str());
    result = localEvaluator::plainValue{same == (op.binary == localPossibleBinaryOperationEQUAL) ? 1.0 : 0.0, true};
    return true;
}

LOCAL_INLINE_ALWAYS bool statementValue(const statementCode& code, localContextUTF8* context,
                                        localEvaluator::plainValue& value, elementText* text = nullptr)
{
    if (!localEvaluator::fastPaths || context == nullptr || !localRunLimits::poolRoomForRead()) return false;
    if (!code.plain) return statementCallsValue(code, context, value, text);
    if (!codeMayRun(code)) return false;
    localEvaluator::plainValue* const registers = code.registers.data();
    if (code.nameOperation) {
        const registerOp* op = code.ops.data();
        for (; op->kind == registerOp::opRead; ++op)
            if (!localEvaluator::plainNameCompute(context, *op->chain, op->caches->variable, registers[op->target]))
                return false;
        return registerNumbersRun(op->kind, registers[op->left], registers[op->right], value);
    }
    return registersRun(code.ops.data(), registers, value, [&](const registerOp& op) { // opRead
        return localEvaluator::plainNameCompute(context, *op.chain, op.caches->variable, registers[op.target]);
    });
}

inline codeCounts& codeCountsOf()
{
    static thread_local codeCounts counts;
    return counts;
}

// statementValue unless the code rests after refusals in a row.
LOCAL_INLINE_ALWAYS bool statementTry(const statementCode& code, localContextUTF8* context,
                                      localEvaluator::plainValue& value, elementText* text = nullptr)
{
    if (code.refusals.resting()) return false;
    const bool computed = statementValue(code, context, value, text);
    code.refusals.outcome(computed);
    ++(computed ? codeCountsOf().computed : codeCountsOf().refused);
    return computed;
}

// The value code of a kept expression, on values of every kind (values.cpp): postfix steps on
// the value stack, in the order the general computation takes them: operands left to right (a
// plain call's arguments before the call), each operator as soon as precedence lets it apply.
// An operand the steps do not cover (a chain through ".", an error kept by reading) is computed
// the general way in its place. An expression with "?:" or nested too deep has none.
struct valueCode {
    struct methodArguments;
    struct step_t {
        enum kind_t : unsigned char {
            kindNumber,     // push the literal number
            kindString,     // push the literal text
            kindName,       // push the value of a plain name
            kindCallOpen,   // push the cell a plain call's value goes to (after the nesting check)
            kindCall,       // call with the `count` cells above its own as arguments
            kindMethodOpen, // push the cell of name.method(...)'s value, then the value of name
            kindMethod,     // call the method on the cell below the `count` argument cells
            kindMethodName, // name.method(...) whose arguments are each a number, a text, a plain name or
                            // plain, run in place where it may, skipping its kindMethodOpen, the
                            // arguments' steps and kindMethod after it
            kindOperand,    // push an operand computed the general way
            kindCheck,      // the nesting check of a parenthesis
            kindPlainTry,   // a plain argument or parenthesis by its register code, skipping its steps
            kindUnary,      // the prefix on the top cell
            kindBinary,     // the operator on the two top cells
            kindTextBinary, // kindString and the kindBinary after it in one: the operator on the top
                            // cell and the literal text (which takes no cell where the operator
                            // reads it in place)
            kindSlot,       // the value of the frame's cell numbered `count` (read in place: valueCode::cellOps)
            kindElement,    // cell.VALUEGET(...) or a count of the list or table the frame's cell numbered
                            // `holder` holds, the `count` cells on top its arguments (valueCode::cellOps)
            kindElementSet, // cell.VALUESET(...), VALUEADD(...) or ROWADD() so, the whole expression (valuesSlotsLower)
        };
        kind_t kind = kindNumber;
        localPossibleUnaryOperation unary = localPossibleUnaryOperationNONE;
        localPossibleBinaryOperation binary = localPossibleBinaryOperationNONE;
        unsigned int level = 1;    // nesting of the expression the step belongs to, 1 at the top
        unsigned int count = 0;    // kindCall, kindMethod: arguments; kindPlainTry, kindMethodName: the steps it
                                   // stands for
        unsigned int holder = 0;   // kindElement, kindElementSet
        unsigned int position = 0; // where a failure leaves the position, or the operand's start
        double number = 0;
        const localText* text = nullptr;
        const localNameChainParsed* chain = nullptr;
        localEvaluator::chainCaches* caches = nullptr; // the chain's: what it found last
        const localOperandParsed* operand = nullptr;
        const statementCode* plain = nullptr;    // kindPlainTry: the part's register code
        const methodArguments* method = nullptr; // kindMethodName: its arguments
    };
    // The arguments of a kindMethodName step as it computes them, and whether every name it
    // reads (the object's and the arguments') is plain.
    struct methodArguments {
        struct argument_t {
            enum kind_t : unsigned char { kindLiteral, kindName, kindComputed };
            kind_t kind = kindLiteral;
            const localNameChainParsed* chain = nullptr;
            localEvaluator::chainCaches* caches = nullptr;  // kindName: the chain's
            const statementCode* plain = nullptr;           // kindComputed: its register code
            const localValueDescription* literal = nullptr; // kindLiteral, TRUE, FALSE: read in place
        };
        std::vector<argument_t> arguments;
        std::vector<std::unique_ptr<localValueTemporary>> literals; // the literals' values
        std::vector<const localNameChainParsed*> names;             // the arguments' names
        mutable localContextUTF8::localNamePlainCache namesPlain;
    };
    std::vector<std::unique_ptr<const statementCode>> plains;         // the steps' own register code
    std::vector<std::shared_ptr<localEvaluator::chainCaches>> caches; // the steps' chains'
    const statementCode* plain = nullptr; // the whole expression's, where the instruction has none of its own
    // name + operand + ...: each operand's, for the append (none for a literal or a name alone).
    std::vector<std::unique_ptr<const valueCode>> operands;
    std::vector<std::unique_ptr<methodArguments>> methods; // the steps' own
    std::vector<step_t> steps;
    unsigned int levelMax = 0; // the deepest nesting a step is at
    // No method step and no operand computed the general way: with known calls (valuesCallsKnown),
    // the code changes no variable unseen.
    bool pureShape = true;
    std::vector<const step_t*> calls;
    // The function lists as valuesCallsKnown last found every call known under them.
    struct callsFound {
        std::uint64_t functions = 0;
        std::uint64_t builtins = 0;
        const localContextUTF8* nearest = nullptr;
    };
    mutable callsFound known;
    bool stackShort = false;         // while it is made: a part was given up on a short stack
    chainCachesMade* made = nullptr; // while it is made: where its chains' caches come from
    // While it is made for a frame: the names of its cells, each name read one of them.
    const std::vector<std::u16string>* slotNames = nullptr;
    // Made for a frame: the steps as operations on the frame's cells (its slots, then the values
    // being computed, each in the cell of its height on the steps' stack from cellsFrom) and on
    // constants (a cell number with cellConstant set: one of cellConstants).
    static constexpr std::uint16_t cellConstant = 0x8000;
    static constexpr unsigned int callArgumentsMost = 16; // a call's on cells
    struct cellOp {
        const step_t* step = nullptr; // kindName, kindCall, kindElement(Set), kindUnary, kindBinary or kindTextBinary
        std::uint16_t target = 0;     // where its value goes
        std::uint16_t left = 0; // the operand, the left one; kindCall, kindElement(Set): its first in cellArguments
        std::uint16_t right = 0;
        bool onRight = false; // a binary operation whose target is its right operand's cell
        // kindCall: the list a built-in is given its arguments in, kept for the next run, and whether a run has it.
        mutable std::vector<localValueDescription*> given;
        mutable bool givenTaken = false;
    };
    std::vector<cellOp> cellOps;
    std::vector<std::uint16_t> cellArguments;
    std::vector<std::unique_ptr<localValueTemporary>> cellConstants;
    std::uint16_t cellsFrom = 0;
    std::uint16_t cellValue = 0;    // the cell of the value
    unsigned int cellsComputed = 0; // the cells from cellsFrom on it computes into
    // A comparison of a slot with a number alone (n = 0, i < 10): the slot (-1: not such code), the
    // operator and the number, for a condition to test a slot holding a number in place.
    int compareSlot = -1;
    localPossibleBinaryOperation compareOperation = localPossibleBinaryOperationNONE;
    double compareWith = 0;
};
// The value code of a frame's expression, its names read from the cells named (kindSlot), any
// other through the context (kindName), and its values computed in the cells from computed on
// (valueCode::cellOps), or null where it does more than compute and call (pureShape). into: the
// slot its value is assigned to, or -1. An element write (kindElementSet) is the whole
// expression, where it has one; write: it has one.
std::unique_ptr<const valueCode> valuesSlotsLower(const localExpressionParsed& parsed,
                                                  const std::vector<std::u16string>& names, unsigned int computed,
                                                  bool& stackShort, int into, bool write = false);
// Runs such code on the frame's cells into target, or to its value's cell: false or null where
// it fails, nothing written, or where its nesting would need checks on the way (the frame gives
// up and the general way meets what the steps would).
bool valuesCellsInto(localEvaluator::computeRun& run, const valueCode& code, localValueDescription* cells,
                     localValueDescription& target);
const localValueDescription* valuesCellsValue(localEvaluator::computeRun& run, const valueCode& code,
                                              localValueDescription* cells);
// A call of value code run in a frame (frames.cpp): a pure built-in is called as anywhere, a
// script function with a frame form in a frame of its own at the frame's depths; false (nothing
// changed) where the call reaches neither, or its frame gives up.
bool frameStepCall(localEvaluator::computeRun& run, const valueCode::cellOp& op,
                   localValueDescription* const* arguments, localValueDescription& target);
// Whether each of the code's calls reaches, from context, a pure built-in
// (localBuiltinTable::traitPure) or a script function: a call of neither may change a variable
// unseen, while a script function changes nothing unless its body runs in a context of its own.
// Inline where the function lists are those it last found every call known under.
bool valuesCallsFind(const valueCode& code, localContextUTF8* context);
inline bool valuesCallsKnown(const valueCode& code, localContextUTF8* context)
{
    const valueCode::callsFound& found = code.known;
    if (found.functions == localContextUTF8::functionsGeneration && found.builtins == localBuiltinTable::generation &&
        found.nearest == context->functionsNearest())
        return true;
    return valuesCallsFind(code, context);
}

// The value code of the kept expression, or null where it has none; plainFirst: with the
// register code of the whole where it is plain. stackShort: made on a short stack with parts
// computed the general way, to be made again on a longer one.
std::unique_ptr<const valueCode> valuesLower(const localExpressionParsed& parsed, bool plainFirst, bool& stackShort,
                                             chainCachesMade* made);

struct instruction {
    enum op_t : unsigned char {
        opNode,          // a node run whole by its hook at its level; BREAK goes to target
        opEnter,         // the entry of an IF, a loop or a nested block at its level
        opCondition,     // an IF branch's condition at its depth: target when it does not hold
        opLoopCondition, // a loop's condition at its depth: target when it does not hold
        opJump,          // on to target
        opBreak,         // BREAK at its level: to target (leave: out of the body with BREAK's state)
        opAssign,        // name = expression at its level: a call-free expression of numbers and booleans
                         // computed into the variable (a result held is then a copy of it), anything else
                         // as opNode runs it
        opLoopRegisters, // a loop's head: its register code (loop) from loopEntry where it may run now, else on
        opElementSet,    // an expression alone at its level: name.VALUESET(...) by its register code where
                         // its result is unread, anything else as opNode runs it
    };
    // Whether a node's result is read afterwards: never (unread for good), read, or as the
    // body's caller says of its last statement.
    enum unused_t : unsigned char { unusedNo, unusedYes, unusedAsRoot };
    op_t op = opNode;
    unused_t unused = unusedNo;
    int level = 0;            // the execute depth above the body's own where the node is entered
    std::uint32_t target = 0; // see op; leave: out of the body
    const localOperatorCompiled* node = nullptr;
    // opAssign, opCondition, opLoopCondition, opElementSet, and opNode of an assignment, a print or
    // a RETURN: the node's kept expression, while its text is the one it was read from (text, size).
    const localExpressionCompiled* kept = nullptr;
    const char16_t* text = nullptr;
    std::size_t size = 0;
    const statementCode* code = nullptr; // the kept expression's register code, if it has one
    const valueCode* values = nullptr;   // the kept expression's value code, if it has one
    static constexpr std::uint32_t leave = UINT32_MAX;
    // opLoopRegisters: the register code of the outermost loop around that lowers whole, and
    // where in it this loop's condition starts.
    const loopCode* loop = nullptr;
    std::uint32_t loopEntry = 0;
    // opLoopRegisters: the register code of this loop alone (entered at its first operation),
    // where a loop around has some too: run where that code does not run.
    const loopCode* own = nullptr;
    // An assignment's: the variable it found last.
    mutable localContextUTF8::localVariableCache variable{};

    const localExpressionCompiled& keptGet(std::shared_ptr<const localExpressionCompiled>& transient) const
    {
        if (kept != nullptr && current()) return *kept;
        return node->expressionCompiledGet(transient);
    }
    // Whether the node's text is the one the kept expression was read from.
    bool current() const { return node->expression.data() == text && node->expression.size() == size; }
    // The register code while the node's text is the one it was made from.
    const statementCode* codeGet() const { return code != nullptr && current() ? code : nullptr; }
    // The kept expression while the node's text is the one it was read from.
    const localExpressionCompiled* keptNow() const { return kept != nullptr && current() ? kept : nullptr; }
    // The value code while the node's text is the one it was made from.
    const valueCode* valuesGet() const { return values != nullptr && current() ? values : nullptr; }
};

// The value code an instruction in progress lends for its kept expression (valuesTake).
struct valuesLent {
    const localExpressionParsed* parsed = nullptr;
    const valueCode* code = nullptr;
};
inline valuesLent& valuesLentOf()
{
    static thread_local valuesLent lent;
    return lent;
}

// The instruction's value code lent, while it runs, to the computation of its kept expression
// in the general way; what was lent before is lent again as it ends.
class valuesLend {
public:
    explicit valuesLend(const instruction& in) : outside(valuesLentOf())
    {
        const valueCode* code = in.valuesGet();
        valuesLentOf() = {code != nullptr ? &in.kept->parsed : nullptr, code};
    }
    ~valuesLend() { valuesLentOf() = outside; }
    valuesLend(const valuesLend&) = delete;
    valuesLend& operator=(const valuesLend&) = delete;

private:
    const valuesLent outside;
};

// How a statement instruction ended: done by its register code (on to the next), or run the
// general way, which did not fail (ran: its state tells where the run goes) or failed.
enum class stepEnd : unsigned char { on, ran, failed };
// Whether the statement's own code is an assignment of an element read alone
// (statementCode::elementAlone), which elementStatementRun runs: true where it ran, false (nothing
// changed) where it refused.
LOCAL_INLINE_ALWAYS bool elementStatement(const statementCode& code, const instruction& in)
{
    return in.op == instruction::opAssign && code.elementAlone;
}
bool elementStatementRun(const statementCode& code, localContextUTF8* context, const instruction& in);
// A statement instruction (opNode, opAssign, opElementSet) at its level (above base), as the
// instructions run it: its register code first where it has some, else the general way. The
// result before it is let go of. held: the instruction, where its result is held and not yet made.
stepEnd statementStep(const instruction& in, localReturnStateType& state, localContextUTF8* context,
                      std::vector<localValueDescription*>* arguments, localValueDescription*& result, unsigned int base,
                      bool rootUnused, const instruction*& held);
// A condition comparing two names (code of two names read and compared) whose variables both hold
// texts: holds as the general way compares the texts, read where they stand; false (nothing
// done) where the code is of another shape or a name holds anything else.
LOCAL_INLINE_ALWAYS bool textsCompared(const statementCode& code, localContextUTF8* context, bool& holds)
{
    if (code.ops.size() != 4 || !localEvaluator::fastPaths || context == nullptr ||
        !localRunLimits::poolRoomForRead() || !codeMayRun(code))
        return false;
    const registerOp& compared = code.ops[2];
    if (compared.left != code.ops[0].target || compared.right != code.ops[1].target) return false;
    const localValueDescription* left = nameTextOf(context, code.ops[0]);
    const localValueDescription* right = left != nullptr ? nameTextOf(context, code.ops[1]) : nullptr;
    return right != nullptr && localEvaluator::compare(compared.binary, left->wStr.compare(right->wStr.str()), holds);
}
// A condition instruction (opCondition, opLoopCondition) at its level: holds, or false where it
// failed. A held result (held) is made first where the general way computes it.
bool conditionStep(const instruction& in, localReturnStateType& state, localContextUTF8* context, unsigned int base,
                   bool& holds, const instruction*& held, localValueDescription*& result);

struct program {
    std::vector<instruction> code;
    std::vector<std::shared_ptr<const localExpressionCompiled>> texts; // what the instructions keep
    std::vector<std::unique_ptr<const statementCode>> codes;
    std::vector<std::unique_ptr<const valueCode>> values;
    bool stackShort = false; // lowered on a short stack with whole nodes in place of parts: not kept
    // The register code of the loops that lower whole.
    std::vector<std::unique_ptr<const loopCode, loopCodeDelete>> loops;
};

// The statements of a block (block), or a WHILE node run past its own entry (loop).
void lowerStatements(const localOperatorCompiled& block, program& lowered);
void lowerLoop(const localOperatorCompiled& loop, program& lowered);

// The loop lowered into the instructions from top (its opLoopRegisters) to exit as register
// code (loops.cpp), a statement or condition that does not lower run the general way in its
// place: each opLoopRegisters in it is given the code, and the one at top as its own.
void loopRegistersLower(program& lowered, std::uint32_t top, std::uint32_t exit);
// How a loop's register code ended: at, the instruction the run goes on from. general: at is a
// statement the code ran the general way that failed (ran false) or left with a state other
// than Ok; the run goes on as after that statement.
struct loopOutcome {
    std::uint32_t at = 0;
    bool general = false;
    bool ran = true;
    const loopCode* code = nullptr; // the code that ran (the loop's variant where it has one)
};
// The loop's register code from entry, where every check of its statements passes now: true
// with how it ended; false (nothing done) where the instructions are to run it. base: the
// execute depth of the body whose instructions (lowered) these are; arguments and result as
// the run has them, for the statements the code runs the general way; held, the run's held
// result not yet made (see run), made where a condition run the general way may read it.
bool loopRegistersRun(const loopCode& loop, std::uint32_t entry, const program& lowered, localContextUTF8* context,
                      std::vector<localValueDescription*>* arguments, unsigned int base, localReturnStateType& state,
                      localValueDescription*& result, const instruction*& held, loopOutcome& out);
// After loopRegistersRun ran the code (at as it gave it): held, the statement whose result is
// held and not yet made (see run), as the code leaves it; rootUnused as the run's.
void loopHeldLeft(const loopCode& loop, const program& lowered, std::uint32_t at, const instruction*& held,
                  bool rootUnused);

} // namespace localMachine
