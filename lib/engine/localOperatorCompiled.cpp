// localOperatorCompiled: the node itself, the process-lifetime keeper of function bodies,
// and the tree dump COUT.
#include "engine/localOperatorCompiled.h"

#include <atomic>
#include <memory>

#include "engine/localInterpretatorLines.h"

// Creates the nodes of a compiled program, owns the function bodies in one process-wide list and
// prints a tree as pseudo-source. A caller can note functionBodyCount before its work and pass it
// to functionBodyDropAfter to discard the bodies made since. The dump recurses through the
// children, with each node type choosing how far they are indented.
unsigned int localOperatorCompiled::callDepthLimit = 10000;
const unsigned int localOperatorCompiled::blockDepthLimit = 100;

namespace {

std::vector<std::unique_ptr<localOperatorCompiled>>& functionBodies()
{
    // Holding each body through its own pointer keeps its address fixed while the vector grows, so
    // the raw pointers given out by functionBodyNew stay valid until the body is dropped.
    static std::vector<std::unique_ptr<localOperatorCompiled>> bodies; // freed at exit
    return bodies;
}

std::u16string indentText(unsigned int indent)
{
    std::u16string text;
    for (unsigned int i = 0; i < indent; ++i) text += u"..... ";
    return text;
}

std::uint64_t serialNext()
{
    // Numbers start at 1. Relaxed order is enough, since only the uniqueness of the number matters
    // and no other data is published through it.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::u16string number(double d) { return localString::doubleToStdWString(d); }

} // namespace

// A null hook becomes the standard execute, so executeFunction starts out callable. Only this
// constructor draws a serial; a copied or moved node carries the number of its source.
localOperatorCompiled::localOperatorCompiled(executeFunctionType hook)
    : executeFunction(hook ? hook : &localOperatorCompiled::execute), serial(serialNext())
{
}

localOperatorCompiled* localOperatorCompiled::functionBodyNew(executeFunctionType hook)
{
    // The list keeps ownership, so the caller must not delete the returned pointer.
    functionBodies().push_back(std::make_unique<localOperatorCompiled>(hook));
    return functionBodies().back().get();
}

size_t localOperatorCompiled::functionBodyCount() { return functionBodies().size(); }

void localOperatorCompiled::functionBodyDropAfter(size_t keep)
{
    // Without the size check, a larger keep would make resize append null pointers. With 5 bodies,
    // a keep of 3 frees the last two and a keep of 8 changes nothing. Pointers to the freed bodies
    // must not be used afterwards.
    if (functionBodies().size() > keep) functionBodies().resize(keep);
}

// Writes "[position]  " and then the node as pseudo-source, children indented.
void localOperatorCompiled::COUT(const unsigned int& indent) const
{
    std::u16string lead = u"[" + number(position) + u"]  ";
    std::u16string pad = indentText(indent);
    switch (type) {
    case localCompiledOperatorTypeNONE:
        interpretatorLineWrite(lead + u"localCompiledOperatorTypeNONE ", "COUT", __LINE__);
        break;
    case localCompiledOperatorTypeBLOCK:
        interpretatorLineWrite(lead + pad + u"// start localCompiledOperatorTypeBLOCK with indent=" + number(indent),
                               "COUT", __LINE__);
        // A block passes its own indent on unchanged; the deeper level comes from the enclosing IF
        // or WHILE, which adds 1.
        for (const localOperatorCompiled& child : children) child.COUT(indent);
        interpretatorLineWrite(pad + u"// finish localCompiledOperatorTypeBLOCK with indent=" + number(indent), "COUT",
                               __LINE__);
        break;
    case localCompiledOperatorTypeBREAK: interpretatorLineWrite(lead + pad + u"BREAK ; ", "COUT", __LINE__); break;
    case localCompiledOperatorTypeCONTINUE:
        interpretatorLineWrite(lead + u"localCompiledOperatorTypeBLOCK ", "COUT", __LINE__);
        break;
    case localCompiledOperatorTypeSTATEMENT:
        interpretatorLineWrite(lead + pad + expression + u"; ", "COUT", __LINE__);
        break;
    case localCompiledOperatorTypeASSIGNMENT:
        // An empty name means there is no variable to show, so the expression is printed alone.
        interpretatorLineWrite(lead + pad + (name.empty() ? u"" : name + u"=") + expression + u"; ", "COUT", __LINE__);
        break;
    case localCompiledOperatorTypeIF: {
        interpretatorLineWrite(lead + u"localCompiledOperatorTypeIF ", "COUT", __LINE__);
        bool first = true;
        // Each child is one branch, and its expression is the condition. Children with the
        // expressions A, B and an empty one print as if, elseif and else: past the first branch,
        // an empty condition is what marks the else.
        for (const localOperatorCompiled& branch : children) {
            std::u16string line = pad + (first ? u"if " : branch.expression.empty() ? u"else " : u"elseif ");
            if (!branch.expression.empty()) line += u" (" + branch.expression + u") then ";
            interpretatorLineWrite(line + u"  ");
            branch.COUT(indent + 1);
            first = false;
        }
        interpretatorLineWrite(pad + u"endif; ", "COUT", __LINE__);
        break;
    }
    case localCompiledOperatorTypePRINT:
        interpretatorLineWrite(lead + pad + u"? (" + expression + u") ; ", "COUT", __LINE__);
        break;
    case localCompiledOperatorTypeRENURN:
        interpretatorLineWrite(lead + u"localCompiledOperatorTypeRENURN ", "COUT", __LINE__);
        break;
    case localCompiledOperatorTypeWHILE:
        interpretatorLineWrite(lead + pad + u"while " + expression + u" do", "COUT", __LINE__);
        for (const localOperatorCompiled& child : children) child.COUT(indent + 1);
        interpretatorLineWrite(pad + u"enddo; ", "COUT", __LINE__);
        break;
    }
}
