// localOperatorCompiled: one node of a compiled Lumra program and its executor.
// The compiler builds the tree; every node runs through its execute hook.
#pragma once
#include "base/localReturnStateType.h"
#include "engine/localContextUTF8.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class localValueDescription;
struct localExpressionCompiled;

enum localCompiledOperatorType : std::int32_t {
    localCompiledOperatorTypeNONE = 0,
    localCompiledOperatorTypeBLOCK = 1,
    localCompiledOperatorTypeBREAK = 2,
    localCompiledOperatorTypeCONTINUE = 3,
    localCompiledOperatorTypeSTATEMENT = 4,
    localCompiledOperatorTypeASSIGNMENT = 5,
    localCompiledOperatorTypeIF = 6,
    localCompiledOperatorTypePRINT = 7,
    localCompiledOperatorTypeRENURN = 8,
    localCompiledOperatorTypeWHILE = 9,
};

// A declared parameter of a script function.
struct argDeclaration {
    std::u16string name; // upper-cased
    std::u16string typeName;
    bool flag = false;
};

class localOperatorCompiled {
public:
    // The execute hook: (state, context, node, arguments of the running call, result).
    using executeFunctionType = bool (*)(localReturnStateType&, localContextUTF8*, const localOperatorCompiled*,
                                         std::vector<localValueDescription*>*, localValueDescription*&);

    // A function defined in a block; the body is kept for the life of the process.
    struct localFunctionDescription {
        std::u16string name; // upper-cased
        localOperatorCompiled* body = nullptr;
    };

    unsigned int position = 0;
    localCompiledOperatorType type = localCompiledOperatorTypeNONE;
    std::u16string name;
    bool declaration = false;
    std::u16string expression;
    std::vector<localOperatorCompiled> children;
    std::vector<argDeclaration> arguments;
    executeFunctionType executeFunction;
    std::vector<localFunctionDescription> functions;
    // The expression read on its first run, kept with the text it was read from.
    mutable std::shared_ptr<const localExpressionCompiled> expressionCompiled;
    // Set by the block, loop or IF running this node: the node's result is released before
    // anything can read it (a later node follows, or the enclosing node's result is unused).
    mutable bool resultUnused = false;
    // Tells this node from another made later at the same address (the machine's table keys).
    std::uint64_t serial;

    explicit localOperatorCompiled(executeFunctionType hook = nullptr);

    // The standard hook: runs the node in the context (sets the state; 55-57 travel up).
    static bool execute(localReturnStateType& state, localContextUTF8* context, const localOperatorCompiled* node,
                        std::vector<localValueDescription*>* arguments, localValueDescription*& result);

    // The expression's kept form, read again when the text has changed since. A form that the
    // stack budget cut short is not kept: transient holds it for the caller's use only.
    const localExpressionCompiled&
    expressionCompiledGet(std::shared_ptr<const localExpressionCompiled>& transient) const;

    // Writes the tree below this node to standard output as pseudo-source.
    void COUT(const unsigned int& indent) const;

    // Function bodies: allocated by the compiler, owned here until the process ends.
    static localOperatorCompiled* functionBodyNew(executeFunctionType hook);
    static size_t functionBodyCount();
    // Frees the bodies allocated after the first `keep` ones (a compilation that failed).
    static void functionBodyDropAfter(size_t keep);

    // Limits of a deep program (state 16 past them); tests may lower the call depth.
    static unsigned int callDepthLimit;
    static const unsigned int blockDepthLimit;
};
