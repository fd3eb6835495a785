// The instructions of the lowered form and the lowering. Included only by this folder's files.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/localOperatorCompiled.h"

namespace localMachine {

struct instruction {
    enum op_t : unsigned char {
        opNode,          // a node run whole by its hook at its level; BREAK goes to target
        opEnter,         // the entry of an IF, a loop or a nested block at its level
        opCondition,     // an IF branch's condition at its depth: target when it does not hold
        opLoopCondition, // a loop's condition at its depth: target when it does not hold
        opJump,          // on to target
        opBreak,         // BREAK at its level: to target (leave: out of the body with BREAK's state)
        opAssign,        // name = expression at its level, its result unread: a call-free expression of
                         // numbers and booleans computed into the variable, anything else as opNode runs it
    };
    // Whether a node's result is read afterwards: never (unread for good), read, or as the
    // body's caller says of its last statement.
    enum unused_t : unsigned char { unusedNo, unusedYes, unusedAsRoot };
    op_t op = opNode;
    unused_t unused = unusedNo;
    int level = 0;                 // the execute depth above the body's own where the node is entered
    std::uint32_t target = 0;      // see op; leave: out of the body
    const localOperatorCompiled* node = nullptr;
    // opAssign, opCondition, opLoopCondition: the node's kept expression, while its text is the one
    // it was read from (text, size).
    const localExpressionCompiled* kept = nullptr;
    const char16_t* text = nullptr;
    std::size_t size = 0;
    static constexpr std::uint32_t leave = UINT32_MAX;

    const localExpressionCompiled& keptGet(std::shared_ptr<const localExpressionCompiled>& transient) const
    {
        if (kept != nullptr && node->expression.data() == text && node->expression.size() == size) return *kept;
        return node->expressionCompiledGet(transient);
    }
};

struct program {
    std::vector<instruction> code;
    std::vector<std::shared_ptr<const localExpressionCompiled>> texts; // what the instructions keep
    bool stackShort = false; // lowered on a short stack with whole nodes in place of parts: not kept
};

// The statements of a block (block), or a WHILE node run past its own entry (loop).
void lowerStatements(const localOperatorCompiled& block, program& lowered);
void lowerLoop(const localOperatorCompiled& loop, program& lowered);

} // namespace localMachine
