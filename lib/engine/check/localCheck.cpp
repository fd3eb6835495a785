// Program check (localCheck.h): compiles the text, walks the tree and reads every expression
// again with the expression reader at its place in the text, so each finding has a file place.
#include "engine/check/localCheck.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "base/localStackSegment.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localKeywords.h"
#include "engine/localOperatorCompiled.h"
#include "values/localClassDeclaration.h"

namespace {

using interp = localInterpretatorUTF8;

// loadsFollow counts from 0 for the files the checked program loads itself, so levels 0 to 15 are
// read and a load at level 16 only marks the result as unknown.
const unsigned int loadDepthLimit = 16; // files loading files, as deep as DO may nest

// ---- compiling for reading only ----

// The program compiled into a tree nobody runs; the function bodies it made go with it.
// Trees are made and dropped last-first (a loaded file's inside its loader's).
class programTree {
public:
    // The count of function bodies is taken before compiling adds any, which lets the destructor
    // tell this tree's bodies from earlier ones.
    explicit programTree(const std::u16string& text) : bodiesBefore(localOperatorCompiled::functionBodyCount())
    {
        root = std::make_unique<localOperatorCompiled>(localOperatorCompiled::execute);
        // The compiler gets a separate pointer variable, so root keeps owning the tree whatever
        // happens to that variable.
        localOperatorCompiled* pointer = root.get();
        std::ostringstream quiet; // the compiler's own lines: the check reports the error itself
        // Restores the stream's buffer when the constructor is left, by an exception too. It is
        // declared after the string stream and so destroyed before it; otherwise std::cout would
        // be left pointing at a dead buffer.
        struct coutRedirect {
            std::streambuf* kept;
            explicit coutRedirect(std::streambuf* to) : kept(std::cout.rdbuf(to)) {}
            ~coutRedirect() { std::cout.rdbuf(kept); }
        } redirect(quiet.rdbuf());
        const bool ok = interp::textCompile(state, text, position, pointer);
        compiled = ok && state == localReturnStateOk; // else an error, or a terminator at the top
    }
    ~programTree()
    {
        // Reset by hand because members are destroyed only after the destructor's body, and the
        // tree has to be gone before the bodies made with it are dropped.
        root.reset();
        // Cuts the shared store back to the earlier count, so bodies of a tree made later and
        // still alive would go too. That is why trees must be dropped in reverse order.
        localOperatorCompiled::functionBodyDropAfter(bodiesBefore);
    }
    // A copy would cut the shared store a second time when destroyed.
    programTree(const programTree&) = delete;
    programTree& operator=(const programTree&) = delete;

    std::unique_ptr<localOperatorCompiled> root;
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0; // where compiling stopped
    bool compiled = false;

private:
    size_t bodiesBefore;
};

// ---- places ----

class placeFinder {
public:
    // Records where each line begins, so a position turns into a line by binary search instead of
    // a scan. The text "ab", newline, "cd" gives the starts 0 and 3.
    explicit placeFinder(const std::u16string& text)
    {
        // The first line exists even in an empty text, so the list is never empty and place()
        // always finds a start at or before the position.
        starts.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'\n') starts.push_back(static_cast<unsigned int>(i + 1));
    }
    void place(unsigned int position, unsigned int& line, unsigned int& column) const
    {
        const auto after = std::upper_bound(starts.begin(), starts.end(), position);
        const size_t index = static_cast<size_t>(after - starts.begin()) - 1;
        line = static_cast<unsigned int>(index + 1);
        column = position - starts[index] + 1;
    }
    // Takes a line number counted from 1, as place() gives it; the number is not checked against
    // the list.
    unsigned int lineStart(unsigned int line) const { return starts[line - 1]; }

private:
    std::vector<unsigned int> starts;
};

// The names after "// check: off" on the line starting at the position.
std::set<std::string> silencedOn(const std::u16string& text, unsigned int lineStart)
{
    std::set<std::string> names;
    // The last line may have no newline; find then returns its largest value and the minimum turns
    // that into the end of the text.
    const size_t end = std::min(text.find(u'\n', lineStart), text.size());
    const std::u16string line = text.substr(lineStart, end - lineStart);
    const std::u16string mark = u"// check: off";
    for (size_t at = line.find(mark); at != std::u16string::npos; at = line.find(mark, at + 1)) {
        size_t i = at + mark.size();
        // Reads names parted by blanks, tabs or commas until something else appears. "unused,
        // grouping (why)" gives unused and grouping, then stops at the parenthesis because no name
        // can be read there.
        for (;;) {
            while (i < line.size() && (line[i] == u' ' || line[i] == u'\t' || line[i] == u',')) ++i;
            std::string name;
            while (i < line.size() && ((line[i] >= u'a' && line[i] <= u'z') || line[i] == u'-'))
                name += static_cast<char>(line[i++]);
            if (name.empty()) break;
            names.insert(name);
        }
    }
    return names;
}

// ---- operator grouping ----

bool isComparison(localPossibleBinaryOperation operation)
{
    // Relies on the comparison operators standing together in the enumeration, from EQUAL to LESS.
    return operation >= localPossibleBinaryOperationEQUAL && operation <= localPossibleBinaryOperationLESS;
}

// The language's precedence is the operator's value.
int languagePrecedence(localPossibleBinaryOperation operation) { return static_cast<int>(operation); }

// The usual one of arithmetic and logic: OR, AND, comparisons, + -, * / %.
int usualPrecedence(localPossibleBinaryOperation operation)
{
    // Only the order of these numbers matters: a larger one binds tighter. They are compared with
    // each other, never with the language's own values.
    switch (operation) {
    case localPossibleBinaryOperationOR: return 1;
    case localPossibleBinaryOperationAND: return 2;
    case localPossibleBinaryOperationMINUS:
    case localPossibleBinaryOperationPLUS: return 4;
    case localPossibleBinaryOperationDIV:
    case localPossibleBinaryOperationMOD:
    case localPossibleBinaryOperationMULT: return 5;
    default: return isComparison(operation) ? 3 : 0;
    }
}

// A chain of operands and the operators between them (operation[i] stands before operand i).
struct operatorChain {
    // The three lists run in parallel and must grow together. For a + b * c the operands are a, b,
    // c, and the operations are a filler, PLUS and MULT.
    std::vector<std::u16string> operands;
    std::vector<localPossibleBinaryOperation> operations; // [0] unused
    std::vector<std::u16string> spellings;                // as written
};

// The chain grouped: for each operator (by index) the operands it joins, first to last, and
// the operator it is an operand of (0: none) with the side. Kept flat: chains may be long.
struct grouping {
    // Indexed by operator like the chain. Index 0 belongs to no operator, which is what frees 0 to
    // mean "no parent".
    std::vector<size_t> first, last, parent;
    std::vector<bool> right;
    // The ranges alone decide: parents and sides follow from which operands each operator spans.
    bool sameAs(const grouping& other) const { return first == other.first && last == other.last; }
};

// Groups the chain by the precedence, operators of equal precedence left to right (the
// reduction the evaluator does).
grouping chainGroup(const operatorChain& chain, int (*precedence)(localPossibleBinaryOperation))
{
    // Works with two stacks, operand ranges and waiting operators. With the usual precedence, a +
    // b * c keeps + waiting when * arrives; at the end * joins operands 1 to 2, then + joins 0 to
    // 2 and becomes the parent of *, on whose right side * stands.
    const size_t count = chain.operands.size();
    grouping grouped{std::vector<size_t>(count), std::vector<size_t>(count), std::vector<size_t>(count, 0),
                     std::vector<bool>(count, false)};
    struct value {
        size_t first, last, operation; // operation 0: an operand alone
    };
    // Starts with operand 0 because the loop below begins at 1; the chain must therefore hold at
    // least one operand.
    std::vector<value> values{{0, 0, 0}};
    std::vector<size_t> pending;
    // Takes the newest waiting operator and its two newest ranges, and puts back the joined range
    // under that operator's index.
    auto reduce = [&] {
        const size_t operation = pending.back();
        pending.pop_back();
        const value right = values.back();
        values.pop_back();
        const value left = values.back();
        grouped.first[operation] = left.first;
        grouped.last[operation] = right.last;
        // The side needs no entry here, since the flags start as false, which means left.
        if (left.operation != 0) grouped.parent[left.operation] = operation;
        if (right.operation != 0) {
            grouped.parent[right.operation] = operation;
            grouped.right[right.operation] = true;
        }
        values.back() = {left.first, right.last, operation};
    };
    for (size_t i = 1; i < count; ++i) {
        // Including equality is what groups left to right: in a - b - c the first minus is reduced
        // before the second is put on the stack.
        while (!pending.empty() && precedence(chain.operations[i]) <= precedence(chain.operations[pending.back()]))
            reduce();
        pending.push_back(i);
        values.push_back({i, i, 0});
    }
    while (!pending.empty()) reduce();
    return grouped;
}

// The grouping as text, with parentheses wherever either precedence would group it otherwise.
std::u16string groupText(const operatorChain& chain, const grouping& grouped)
{
    const size_t count = chain.operands.size();
    // Counts, not flags, because several groups can open or close at the same operand, as in ((a +
    // b) * c) = d.
    std::vector<unsigned int> opening(count, 0), closing(count, 0);
    for (size_t operation = 1; operation < count; ++operation) {
        const size_t parent = grouped.parent[operation];
        // The outermost operator is nobody's operand and needs no parentheses.
        if (parent == 0) continue;
        const localPossibleBinaryOperation mine = chain.operations[operation], theirs = chain.operations[parent];
        // Tells whether this operand keeps its place without parentheses. On the right it must
        // bind strictly tighter than its parent; on the left equal strength will do, since equals
        // group left to right.
        auto bare = [&](int (*precedence)(localPossibleBinaryOperation)) {
            return grouped.right[operation] ? precedence(mine) > precedence(theirs)
                                            : precedence(mine) >= precedence(theirs);
        };
        // Both precedences have to agree before parentheses are left out, so the text suggested to
        // the user reads the same under either of them.
        if (bare(languagePrecedence) && bare(usualPrecedence)) continue;
        ++opening[grouped.first[operation]];
        ++closing[grouped.last[operation]];
    }
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += u" " + chain.spellings[i] + u" ";
        text.append(opening[i], u'(');
        text += chain.operands[i];
        text.append(closing[i], u')');
    }
    return text;
}

std::u16string quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// ---- the walk ----

struct callSite {
    // Calls are only collected during the walk and judged afterwards by callsCheck, because a
    // function may be defined further down or in a loaded file.
    std::u16string written;
    std::u16string nameUpper;
    size_t count = 0;
    unsigned int position = 0;
};

// A FUNCTION or PROCEDURE header found in the text: where its name and parameters stand.
struct functionHeader {
    std::u16string nameUpper;
    unsigned int namePosition = 0;
    std::vector<unsigned int> parameterPositions;
    // Set once headerFor has matched the header to a compiled function, so that two functions of
    // the same name do not share one place.
    bool taken = false;
};

// Every definition header in the text, in order, skipping strings and comments.
std::vector<functionHeader> headersFind(const std::u16string& text)
{
    std::vector<functionHeader> headers;
    unsigned int position = 0;
    while (position < text.size()) {
        interp::scanStringSkipVoidChars(text, position);
        if (position >= text.size()) break;
        const char16_t c = text[position];
        // A string ends at the next quote of the same kind; the other kind inside it is plain
        // text. An unclosed string runs to the end, which ends the search.
        if (c == u'"' || c == u'\'') {
            const size_t close = text.find(c, position + 1);
            position = close == std::u16string::npos ? static_cast<unsigned int>(text.size())
                                                     : static_cast<unsigned int>(close + 1);
            continue;
        }
        if (!interp::isWordUnit(c)) {
            ++position;
            continue;
        }
        // The whole word is taken and the position moves past it, so a keyword that is only part
        // of a longer name does not match.
        const std::u16string word = localString::wstringToUpper(localString::scanStringGetWordToken(text, position));
        if (localKeywordOf(word) != localKeyword::function) continue;
        functionHeader header;
        interp::scanStringSkipVoidChars(text, position);
        header.namePosition = position;
        header.nameUpper = localString::wstringToUpper(localString::scanStringGetWordToken(text, position));
        interp::scanStringSkipVoidChars(text, position);
        if (position < text.size() && text[position] == u'(') {
            ++position;
            // Collects the start of each parameter until the closing parenthesis, the end of the
            // text or a description that cannot be read.
            for (;;) {
                interp::scanStringSkipVoidChars(text, position);
                if (position >= text.size() || text[position] == u')') break;
                if (text[position] == u',') ++position;
                interp::scanStringSkipVoidChars(text, position);
                // Remembered before reading for two reasons: it is the place later reported, and
                // comparing it with the new position ends the loop when nothing was consumed.
                const unsigned int start = position;
                localReturnStateType state = localReturnStateOk;
                std::u16string name, typeName;
                bool flag = false;
                if (!interp::scanStringGetArgumentDescription(state, text, position, name, typeName, flag) ||
                    position == start)
                    break;
                header.parameterPositions.push_back(start);
            }
        }
        // A header without parentheses is kept too, with no parameter places; functionWalk then
        // falls back to the place of the name.
        headers.push_back(std::move(header));
    }
    return headers;
}

// Recognises a final RETURN of one with position 0, taken as added rather than written. Such a
// node must not be walked, because position 0 would make the walk read the beginning of the text
// as its expression.
bool isSynthetic(const localOperatorCompiled& node, bool last)
{
    return last && node.type == localCompiledOperatorTypeRENURN && node.position == 0 &&
           (node.expression == u"(1)" || node.expression == u"(1.0)");
}

// The tree gives the structure and the positions; names and expressions are read again from the
// text there. The walk therefore needs the very text the tree was compiled from, and that text
// must outlive it because only a reference is kept.
class programWalk {
public:
    programWalk(const std::u16string& text, bool quiet) : text(text), quiet(quiet), headers(headersFind(text)) {}

    void run(const localOperatorCompiled& root)
    {
        // The outermost scope is marked as no function, so assignments without VAR at the top of
        // the program are not reported.
        scopes.push_back(scope{false, {}});
        blockWalk(root);
        // Reported only after the whole walk, since a function defined in the program may be the
        // one that reads a top-level name.
        unusedReport(scopes.back());
        scopes.pop_back();
    }

    // The name is kept as a bare pointer, so it has to be a string literal or something else that
    // lives as long as the finding.
    struct finding {
        unsigned int position;
        const char* name;
        std::u16string text;
    };
    std::vector<finding> findings;
    std::vector<callSite> calls;
    // One name can be defined several times with different parameter counts, so each definition
    // adds its own.
    std::map<std::u16string, std::vector<size_t>> functions; // name -> parameter counts
    std::vector<std::pair<std::u16string, unsigned int>> loads;
    bool loadsUnknown = false; // a load whose name only the run knows

private:
    struct declared {
        std::u16string upper, written;
        unsigned int position;
        bool parameter;
        bool read = false;
    };
    struct scope {
        bool function;
        std::vector<declared> names;
    };

    const std::u16string& text;
    bool quiet;
    std::vector<functionHeader> headers;
    std::vector<scope> scopes;

    void add(unsigned int position, const char* name, std::u16string message)
    {
        // A quiet walk, as used for loaded files, still gathers functions, loads and calls; only
        // its findings are dropped.
        if (!quiet) findings.push_back({position, name, std::move(message)});
    }
    std::u16string wordAt(unsigned int& position) const { return localString::scanStringGetWordToken(text, position); }
    void skip(unsigned int& position) const { interp::scanStringSkipVoidChars(text, position); }
    std::u16string slice(unsigned int from, unsigned int to) const
    {
        // The guard keeps an unsigned difference from wrapping into a huge length when the range
        // is reversed.
        return to > from ? text.substr(from, to - from) : std::u16string();
    }

    void blockWalk(const localOperatorCompiled& block);
    void assignmentWalk(const localOperatorCompiled& node, const localOperatorCompiled* next, bool& nextTaken);
    void forWalk(const localOperatorCompiled& loop, unsigned int position);
    void shellWalk(const localOperatorCompiled& node);
    void functionWalk(const localOperatorCompiled::localFunctionDescription& function);
    void assigned(const std::u16string& upper, const std::u16string& written, unsigned int position, bool declaration);
    void nameRead(const std::u16string& upper);
    void unusedReport(const scope& finished);
    const functionHeader* headerFor(const localOperatorCompiled::localFunctionDescription& function);

    unsigned int expressionAt(unsigned int position);
    void expressionWalk(const localExpressionParsed& parsed);
    void operandWalk(const localOperandParsed& operand);
    void groupingCheck(const localExpressionParsed& parsed);
    unsigned int prefixStart(const localExpressionParsed& parsed) const;
};

// block := statements, then the definitions made in it (walked with the names it declared)
void programWalk::blockWalk(const localOperatorCompiled& block)
{
    const std::vector<localOperatorCompiled>& children = block.children;
    bool afterReturn = false;
    for (size_t i = 0; i < children.size(); ++i) {
        const localOperatorCompiled& node = children[i];
        // Being the last child, it ends the loop, and the functions of the block are still walked
        // below.
        if (isSynthetic(node, i + 1 == children.size())) break;
        if (afterReturn) {
            add(node.position, "unused", u"this statement follows RETURN and never runs");
            // Cleared at once, so only the first statement after a RETURN is reported, not all
            // that follow it.
            afterReturn = false;
        }
        unsigned int position = node.position;
        switch (node.type) {
        // The print sign takes one code unit, and the expression begins right after it.
        case localCompiledOperatorTypePRINT: expressionAt(position + 1); break;
        case localCompiledOperatorTypeASSIGNMENT: {
            bool nextTaken = false;
            assignmentWalk(node, i + 1 < children.size() ? &children[i + 1] : nullptr, nextTaken);
            // The loop node after a FOR was already walked by forWalk; without this step its body
            // would be checked twice.
            if (nextTaken) ++i;
            break;
        }
        case localCompiledOperatorTypeIF:
            for (const localOperatorCompiled& branch : node.children) {
                // A branch without a condition, such as an ELSE, has no expression to read.
                if (!branch.expression.empty()) expressionAt(branch.position);
                blockWalk(branch);
            }
            break;
        case localCompiledOperatorTypeWHILE:
            // Called only to move the position past the keyword; the word itself is not needed.
            wordAt(position);
            expressionAt(position);
            if (!node.children.empty()) blockWalk(node.children.front());
            break;
        case localCompiledOperatorTypeRENURN:
            wordAt(position);
            expressionAt(position);
            afterReturn = true;
            break;
        case localCompiledOperatorTypeSTATEMENT: shellWalk(node); break;
        default: break;
        }
    }
    // Comes after the statements so that the names they declare are already in scope when a
    // function body reads them. Walked earlier, such reads would be lost and the names reported as
    // unused.
    for (const localOperatorCompiled::localFunctionDescription& function : block.functions) functionWalk(function);
}

// assignment := [ VAR ] name "=" expression | call, and FOR's first node with its loop after it
void programWalk::assignmentWalk(const localOperatorCompiled& node, const localOperatorCompiled* next, bool& nextTaken)
{
    unsigned int position = node.position;
    // A node without a name assigns nothing, so its text is read as a plain expression, for
    // instance a call.
    if (node.name.empty()) {
        expressionAt(position);
        return;
    }
    const std::u16string first = wordAt(position);
    // A FOR appears in the tree as two neighbours, an assignment and a WHILE. Both signs are
    // needed, the keyword in the text and the loop node after it, before the two are walked as
    // one.
    if (localKeywordOf(localString::wstringToUpper(first)) == localKeyword::forLoop && next != nullptr &&
        next->type == localCompiledOperatorTypeWHILE) {
        nextTaken = true;
        forWalk(*next, position);
        return;
    }
    unsigned int namePosition = node.position;
    std::u16string written = first;
    // With a declaration the first word was VAR, so the name is the next one, and findings point
    // at the name.
    if (node.declaration) {
        skip(position);
        namePosition = position;
        written = wordAt(position);
    }
    skip(position);
    if (position < text.size() && text[position] == u'=') ++position;
    // Read before the name is declared, so in VAR x = x the right side counts as a read of an
    // outer x and not of the new one.
    expressionAt(position);
    assigned(node.name, written, namePosition, node.declaration);
}

// FOR name "=" first TO last DO body ENDDO, from after FOR
void programWalk::forWalk(const localOperatorCompiled& loop, unsigned int position)
{
    skip(position);
    const unsigned int namePosition = position;
    const std::u16string written = wordAt(position);
    const std::u16string upper = localString::wstringToUpper(written);
    skip(position);
    if (position < text.size() && text[position] == u'=') ++position;
    // The returned end of the first expression is where TO stands; without it the second bound
    // could not be found.
    position = expressionAt(position);
    // A FOR counts as an assignment without VAR, so inside a function its variable has to be
    // declared first to avoid a warning.
    assigned(upper, written, namePosition, false);
    wordAt(position); // TO
    expressionAt(position);
    nameRead(upper); // the loop compares and steps it
    if (!loop.children.empty()) blockWalk(loop.children.front());
}

// DO file: the functions the file defines become callable.
void programWalk::shellWalk(const localOperatorCompiled& node)
{
    unsigned int position = 0;
    // This position counts within the statement's own text, not within the program; the load
    // recorded below takes its place from the node instead.
    const std::u16string& statement = node.expression;
    if (localString::wstringToUpper(localString::scanStringGetWordToken(statement, position)) != u"DO") return;
    localReturnStateType state = localReturnStateOk;
    const std::u16string name = localString::trimR(interp::scanStringGetFilenameToken(state, statement, position));
    if (state == localReturnStateOk && !name.empty())
        loads.push_back({name, node.position});
    else
        loadsUnknown = true;
}

const functionHeader* programWalk::headerFor(const localOperatorCompiled::localFunctionDescription& function)
{
    // The first child with a real position shows where the body begins; it stays 0 when there is
    // none, as in an empty body.
    unsigned int bodyStart = 0;
    for (const localOperatorCompiled& child : function.body->children)
        if (child.position != 0) {
            bodyStart = child.position;
            break;
        }
    functionHeader* chosen = nullptr;
    // Picks the last free header of that name before the body. With headers at 10 and 50, a body
    // starting at 60 takes the second and one starting at 20 the first. The search may stop early
    // because headers stand in text order.
    for (functionHeader& header : headers) {
        if (header.taken || header.nameUpper != function.name) continue;
        if (bodyStart != 0 && header.namePosition > bodyStart) break;
        chosen = &header;
        // Without a body start there is nothing to compare with, so the first free header is
        // taken.
        if (bodyStart == 0) break;
    }
    if (chosen != nullptr) chosen->taken = true;
    return chosen;
}

void programWalk::functionWalk(const localOperatorCompiled::localFunctionDescription& function)
{
    const localOperatorCompiled& body = *function.body;
    // Recorded before the body is walked, so even a quiet walk delivers the counts that callsCheck
    // compares with.
    functions[function.name].push_back(body.arguments.size());
    const functionHeader* header = headerFor(function);
    scope own{true, {}};
    for (size_t i = 0; i < body.arguments.size(); ++i) {
        // Falls back step by step: the parameter's own place, else the function's name, else 0
        // when no header was matched.
        unsigned int position = header == nullptr ? 0 : header->namePosition;
        if (header != nullptr && i < header->parameterPositions.size()) position = header->parameterPositions[i];
        // A copy, because reading the word moves it while the original position is still needed
        // for the finding.
        unsigned int end = position;
        own.names.push_back({body.arguments[i].name, wordAt(end), position, true});
    }
    // The parameters are in scope before the body is walked, so assigning to one of them without
    // VAR is not reported.
    scopes.push_back(std::move(own));
    blockWalk(body);
    unusedReport(scopes.back());
    scopes.pop_back();
}

void programWalk::assigned(const std::u16string& upper, const std::u16string& written, unsigned int position,
                           bool declaration)
{
    scope& current = scopes.back();
    if (declaration) {
        // Declaring a name twice adds a second entry; nameRead marks both, so neither is then
        // reported as unused.
        current.names.push_back({upper, written, position, false});
        return;
    }
    if (!current.function) return;
    // Only the function's own names count here. A name declared further out is exactly the case
    // the warning is for.
    for (const declared& name : current.names)
        if (name.upper == upper) return;
    add(position, "caller-variable",
        u"assigning " + quoted(written) + u" without VAR changes the variable " + quoted(written) +
            u" of whoever called this function; write " + quoted(u"VAR " + written + u" = ...") +
            u" for a variable of its own");
}

// A read reaches the nearest scope declaring the name (a function reads its caller's names).
void programWalk::nameRead(const std::u16string& upper)
{
    // Goes from the innermost scope outward and stops at the first that knows the name, so an
    // outer variable hidden by an inner one is not marked as read. A name no scope declares is
    // passed over.
    for (auto each = scopes.rbegin(); each != scopes.rend(); ++each) {
        bool found = false;
        for (declared& name : each->names)
            if (name.upper == upper) name.read = found = true;
        if (found) return;
    }
}

void programWalk::unusedReport(const scope& finished)
{
    for (const declared& name : finished.names) {
        if (name.read) continue;
        if (name.parameter)
            add(name.position, "unused", u"parameter " + quoted(name.written) + u" is never read");
        else
            add(name.position, "unused", quoted(name.written) + u" is declared with VAR and never read");
    }
}

// Reads the expression at the position; returns where it ends.
unsigned int programWalk::expressionAt(unsigned int position)
{
    // The parameter is a copy that the reader moves forward, which is why the new position has to
    // be returned to callers that read on.
    localExpressionParsed parsed;
    localExpression::expressionRead(text, position, parsed);
    expressionWalk(parsed);
    return position;
}

void programWalk::expressionWalk(const localExpressionParsed& parsed)
{
    // Each call looks at one level only. Parentheses, arguments and the branches of "?" are
    // expressions of their own and get their own check when the walk reaches them.
    groupingCheck(parsed);
    operandWalk(parsed.first);
    for (const localExpressionParsed::tail_t& tail : parsed.tails) {
        if (!tail.conditional) {
            operandWalk(tail.operand);
            continue;
        }
        if (tail.whenTrue) expressionWalk(*tail.whenTrue);
        if (tail.whenFalse) expressionWalk(*tail.whenFalse);
    }
}

bool isModuleLoad(const std::u16string& upper) { return upper == u"MODULELOAD" || upper == u"МОДУЛЬЗАГРУЗИТЬ"; }

void programWalk::operandWalk(const localOperandParsed& operand)
{
    // Nested expressions recurse through here, so each goes through onRoom to have enough stack
    // for deeply nested text.
    const auto walkOnRoom = [this](const localExpressionParsed& inner) { // as deep as the reader went
        localStackSegment::onRoom([&] {
            expressionWalk(inner);
            return true;
        });
    };
    if (operand.kind == localOperandParsed::kindParenthesis && operand.inner) {
        walkOnRoom(*operand.inner);
        return;
    }
    if (operand.kind != localOperandParsed::kindChain || !operand.chain) return;
    const localNameChainParsed& chain = *operand.chain;
    // In a.b the variable read is a, the first name. A single name is a variable only when it is
    // not called; otherwise it names a function and marks nothing as read.
    if (chain.names.size() > 1)
        nameRead(chain.firstUpper);
    else if (!chain.call)
        nameRead(chain.nameUpper);
    // Arguments are walked before any of the exits below, so calls nested in a method's arguments
    // are still recorded.
    for (const localExpressionParsed& argument : chain.arguments) walkOnRoom(argument);
    // A call on an object, such as a.b(), is not recorded, because its name belongs to the
    // object's class and not to the functions known here.
    if (!chain.call || chain.names.size() > 1) return;
    calls.push_back({chain.names.back(), chain.nameUpper, chain.arguments.size(), operand.positionStart});
    if (!isModuleLoad(chain.nameUpper)) return;
    // The file is known only when the sole argument is one plain string. MODULELOAD("a") can be
    // followed; MODULELOAD("a" + x) depends on the run and sets the flag.
    const bool constant = chain.arguments.size() == 1 && chain.arguments[0].tails.empty() &&
                          chain.arguments[0].prefix == localPossibleUnaryOperationNONE &&
                          chain.arguments[0].first.kind == localOperandParsed::kindString;
    if (constant)
        loads.push_back({localString::trimL(localString::trimR(chain.arguments[0].first.text)), operand.positionStart});
    else
        loadsUnknown = true;
}

// Where the expression starts: at its prefix, when it has one.
unsigned int programWalk::prefixStart(const localExpressionParsed& parsed) const
{
    const unsigned int operand = parsed.first.positionStart;
    if (parsed.prefix == localPossibleUnaryOperationNONE) return operand;
    // The prefix is looked for backwards in the text from the first operand, stepping over blanks
    // and line ends.
    unsigned int at = operand;
    while (at > 0 && (text[at - 1] == u' ' || text[at - 1] == u'\t' || text[at - 1] == u'\n' || text[at - 1] == u'\r'))
        --at;
    // For NOT a the search stands at 3 and tries "T", "OT" and then "NOT", which gives the start
    // 0. The length test keeps the unsigned subtraction from going below the start of the text.
    for (unsigned int length : {1u, 2u, 3u}) { // "-" "!", НЕ, NOT
        if (at < length) break;
        const std::u16string word = localString::wstringToUpper(text.substr(at - length, length));
        if ((length == 1 && (word == u"-" || word == u"!")) || (length == 2 && word == u"НЕ") ||
            (length == 3 && word == u"NOT"))
            return at - length;
    }
    // When nothing matches, for instance with a comment in between, the operand's own start serves
    // as the place.
    return operand;
}

// Warns where the language groups a chain otherwise than arithmetic and logic usually do.
void programWalk::groupingCheck(const localExpressionParsed& parsed)
{
    operatorChain chain;
    const std::u16string firstWritten = slice(parsed.first.positionStart, parsed.first.positionEnd);
    std::u16string first = firstWritten;
    // The prefix becomes part of the first operand because the language applies it to that operand
    // alone; the parentheses around NOT keep this meaning in the suggested text.
    if (parsed.prefix == localPossibleUnaryOperationMINUS) first = u"-" + first;
    if (parsed.prefix == localPossibleUnaryOperationNOT) first = u"(NOT " + first + u")";
    chain.operands.push_back(first);
    // Fillers for index 0, so that each operator shares its index with the operand after it.
    chain.operations.push_back(localPossibleBinaryOperationNONE);
    chain.spellings.emplace_back();
    unsigned int end = parsed.first.positionEnd;
    // Equal to the number of tails while no "?" is found, which the last check below relies on.
    size_t conditional = parsed.tails.size(); // the first "?"
    for (size_t i = 0; i < parsed.tails.size(); ++i) {
        const localExpressionParsed::tail_t& tail = parsed.tails[i];
        // The chain ends at the first "?": only what stands before it can be grouped here.
        if (tail.conditional) {
            conditional = i;
            break;
        }
        unsigned int operatorStart = end;
        skip(operatorStart);
        // The operator's spelling is cut from the text, so messages show it as the user wrote it,
        // word or sign.
        chain.spellings.push_back(slice(operatorStart, tail.positionAfterOperator));
        chain.operations.push_back(tail.operation);
        chain.operands.push_back(slice(tail.operand.positionStart, tail.operand.positionEnd));
        end = tail.operand.positionEnd;
    }
    const unsigned int start = prefixStart(parsed);
    const std::u16string written = slice(start, end);

    // Fires when the first operator binds tighter than AND in the usual sense: NOT a = b is
    // reported, NOT a AND b is not, since there both readings agree.
    if (parsed.prefix == localPossibleUnaryOperationNOT && chain.operands.size() > 1 &&
        usualPrecedence(chain.operations[1]) > usualPrecedence(localPossibleBinaryOperationAND)) {
        // In NOT a = b AND c this stays 1, so the covered part is "a = b" and the message offers
        // "(NOT a) = b" or "NOT (a = b)".
        size_t last = 1; // the operands up to the first AND or OR: what NOT usually covers
        while (last + 1 < chain.operands.size() &&
               usualPrecedence(chain.operations[last + 1]) > usualPrecedence(localPossibleBinaryOperationAND))
            ++last;
        // Tails leave out the first operand, so operand number last is tail last - 1.
        const unsigned int coveredEnd = parsed.tails[last - 1].operand.positionEnd;
        const std::u16string covered = slice(parsed.first.positionStart, coveredEnd);
        const std::u16string rest = slice(parsed.first.positionEnd, coveredEnd);
        add(start, "grouping",
            quoted(u"NOT " + covered) + u" applies NOT to " + quoted(firstWritten) + u" alone: it is read as " +
                quoted(u"(NOT " + firstWritten + u")" + rest) + u"; write that to keep this meaning, or " +
                quoted(u"NOT (" + covered + u")") + u" for the usual one");
    }

    // Two operands have one operator and so only one possible grouping.
    if (chain.operands.size() > 2) {
        const grouping language = chainGroup(chain, languagePrecedence);
        const grouping usual = chainGroup(chain, usualPrecedence);
        if (!language.sameAs(usual))
            add(start, "grouping",
                quoted(written) + u" is read as " + quoted(groupText(chain, language)) +
                    u"; write that to keep this meaning, or " + quoted(groupText(chain, usual)) +
                    u" for the usual one");
    }

    // A "?" directly after the first operand has no operators before it and leaves no doubt. In a
    // = b ? c : d the condition is b alone, which is the last operand collected.
    if (conditional < parsed.tails.size() && conditional > 0) {
        const std::u16string condition = chain.operands.back();
        add(start, "grouping",
            u"\"?\" takes only " + quoted(condition) + u" as its condition, not " + quoted(written) + u": write " +
                quoted(u"(" + written + u") ? ...") + u" for the usual meaning, or put " +
                quoted(condition + u" ? ...") + u" in parentheses to keep this one");
    }
}

// ---- calls ----

std::u16string argumentsText(size_t count)
{
    return localString::doubleToStdWString(static_cast<double>(count)) + (count == 1 ? u" argument" : u" arguments");
}

std::u16string arityText(const localBuiltinArity& arity)
{
    // The order of the tests matters: zero has to come before the test for equal bounds, or it
    // would read "0 arguments", and the open upper bound before the range. Bounds of 1 and 2 give
    // "1 to 2 arguments".
    if (arity.most == 0) return u"no arguments";
    if (arity.least == arity.most) return argumentsText(arity.least);
    if (arity.most == localBuiltinArity::any) return u"at least " + argumentsText(arity.least);
    return localString::doubleToStdWString(static_cast<double>(arity.least)) + u" to " + argumentsText(arity.most);
}

bool builtinDeclared(const std::u16string& upper)
{
    return localContextUTF8::getClassDeclaration()->getMember(upper) != nullptr;
}

// The file a load names: as named (the working folder), else beside the loading file.
bool loadRead(const std::u16string& name, const std::string& besideFile, std::u16string& program)
{
    // This state is local and dropped, since callers only need to know whether a file was read.
    localReturnStateType state = localReturnStateOk;
    if (localString::readFromFile(state, name, program, std::u16string(u"Utf8"))) return true;
    const size_t slash = besideFile.rfind('/');
    // An absolute name is not tried again, and a checked file named without a folder adds no
    // second place to look.
    if (slash == std::string::npos || (!name.empty() && name[0] == u'/')) return false;
    // The slash is kept in the folder part: "dir/main" and the name "lib" give "dir/lib".
    const std::u16string beside = localString::stdStringMultibyteToStdWstring(besideFile.substr(0, slash + 1)) + name;
    return localString::readFromFile(state, beside, program, std::u16string(u"Utf8"));
}

// The functions the loads define, loads of loads included; unknown when one cannot be followed.
void loadsFollow(const std::vector<std::pair<std::u16string, unsigned int>>& loads, const std::string& besideFile,
                 unsigned int depth, std::set<std::u16string>& visited,
                 std::map<std::u16string, std::vector<size_t>>& functions, bool& unknown)
{
    for (const auto& load : loads) {
        // Names are marked before the file is read, so files that load each other do not go round
        // for ever and a file named twice is read once.
        if (!visited.insert(load.first).second) continue;
        std::u16string program;
        // A load that cannot be followed is no finding in itself; it only makes callsCheck word
        // its unknown calls more carefully.
        if (depth >= loadDepthLimit || !loadRead(load.first, besideFile, program)) {
            unknown = true;
            continue;
        }
        // Lives until the end of this round, so trees made in the recursive call below are gone
        // before it, as the order of dropping bodies requires.
        programTree tree(program);
        if (!tree.compiled) {
            unknown = true;
            continue;
        }
        programWalk walk(program, true);
        walk.run(*tree.root);
        // Counts are appended, not replaced, so a call that fits any definition of the name is
        // accepted later.
        for (const auto& function : walk.functions)
            functions[function.first].insert(functions[function.first].end(), function.second.begin(),
                                             function.second.end());
        unknown = unknown || walk.loadsUnknown;
        loadsFollow(walk.loads, besideFile, depth + 1, visited, functions, unknown);
    }
}

void callsCheck(const programWalk& walk, const std::map<std::u16string, std::vector<size_t>>& functions,
                bool loadsUnknown, std::vector<programWalk::finding>& findings)
{
    const localBuiltinTable& builtins = localBuiltinTable::get();
    for (const callSite& call : walk.calls) {
        const auto function = functions.find(call.nameUpper);
        // The program's own and loaded functions are looked up before the built-ins, so one that
        // shares a built-in's name is judged by its own parameters.
        if (function != functions.end()) {
            const std::vector<size_t>& counts = function->second;
            if (std::find(counts.begin(), counts.end(), call.count) != counts.end()) continue;
            // With several definitions the message names the first one recorded, and those of the
            // checked file come before loaded ones.
            const size_t declared = counts.front();
            findings.push_back({call.position, "argument-count",
                                quoted(call.written) + u" takes " + argumentsText(declared) + u"; this call gives " +
                                    localString::doubleToStdWString(static_cast<double>(call.count)) +
                                    (call.count < declared ? u" and fails" : u" and the extra ones are ignored")});
            continue;
        }
        localBuiltinArity arity;
        if (builtins.arityFind(call.nameUpper, arity)) {
            // Both bounds are inclusive; a built-in with bounds 1 and 2 accepts one or two
            // arguments.
            if (call.count >= arity.least && call.count <= arity.most) continue;
            findings.push_back({call.position, "argument-count",
                                quoted(call.written) + u" takes " + arityText(arity) + u"; this call gives " +
                                    localString::doubleToStdWString(static_cast<double>(call.count))});
            continue;
        }
        // A name can be callable without a recorded argument count; it is then known, but its
        // arguments are not judged.
        if (builtins.find(call.nameUpper) != nullptr || builtinDeclared(call.nameUpper)) continue;
        if (loadsUnknown)
            findings.push_back({call.position, "unknown-call",
                                quoted(call.written) +
                                    u" may be unknown: no built-in and no function of this file or of the files it "
                                    u"loads has that name, and a file it loads could not be followed"});
        else
            findings.push_back(
                {call.position, "unknown-call",
                 quoted(call.written) + u" is no built-in and no function of this file or of the files it loads"});
    }
}

} // namespace

localCheckReport localCheck::programCheck(const std::u16string& text, const std::string& fileName)
{
    localCheckReport report;
    const placeFinder places(text);
    programTree tree(text);
    // Without a complete tree there is nothing to walk, so the report carries the one error, at
    // the place where compiling stopped, and no warnings.
    if (!tree.compiled) {
        report.compiled = false;
        report.state = tree.state;
        places.place(tree.position, report.error.line, report.error.column);
        report.error.name = "error";
        report.error.text = localString::trimR(localString::returnStateAsString(tree.state));
        return report;
    }
    programWalk walk(text, false);
    walk.run(*tree.root);
    // A copy that already holds the file's own functions; the loaded ones are added behind them.
    std::map<std::u16string, std::vector<size_t>> functions = walk.functions;
    bool loadsUnknown = walk.loadsUnknown;
    std::set<std::u16string> visited;
    loadsFollow(walk.loads, fileName, 0, visited, functions, loadsUnknown);
    std::vector<programWalk::finding> found = walk.findings;
    callsCheck(walk, functions, loadsUnknown, found);
    // Needed because function bodies are walked after their block and call findings are added
    // last. The sort is stable, so findings at the same place keep the order in which they were
    // made.
    std::stable_sort(found.begin(), found.end(), [](const programWalk::finding& a, const programWalk::finding& b) {
        return a.position < b.position;
    });
    for (const programWalk::finding& each : found) {
        localCheckFinding finding;
        places.place(each.position, finding.line, finding.column);
        finding.name = each.name;
        finding.text = each.text;
        // A finding is silenced only by a mark on the very line it is placed on, and only when the
        // mark lists its name.
        if (silencedOn(text, places.lineStart(finding.line)).count(finding.name) != 0) continue;
        report.findings.push_back(std::move(finding));
    }
    return report;
}

std::string localCheck::findingLine(const std::string& fileName, const localCheckFinding& finding, bool error)
{
    // Gives lines such as "a:3:5: warning: ... [unused]"; the bracketed name is the word to put
    // after the mark that silences it, and errors carry none.
    std::string line = fileName + ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column) +
                       (error ? ": error: " : ": warning: ") + localString::wstringToStdStringMultibyte(finding.text);
    if (!error) line += " [" + finding.name + "]";
    return line;
}

int localCheck::filesCheck(const std::vector<std::string>& fileNames, std::ostream& out)
{
    // Ends as 0 when nothing was found, 1 when there were only warnings and 2 when a file could
    // not be read or compiled.
    int status = 0;
    for (const std::string& fileName : fileNames) {
        localReturnStateType state = localReturnStateOk;
        std::u16string text;
        if (!localString::readFromFile(state, localString::stdStringMultibyteToStdWstring(fileName), text,
                                       std::u16string(u"Utf8"))) {
            out << fileName
                << ": error: " << localString::wstringToStdStringMultibyte(localString::returnStateAsString(state))
                << '\n';
            status = 2;
            // One bad file does not stop the run; the files after it are still checked.
            continue;
        }
        const localCheckReport report = programCheck(text, fileName);
        if (!report.compiled) {
            out << findingLine(fileName, report.error, true) << '\n';
            status = 2;
            continue;
        }
        for (const localCheckFinding& finding : report.findings) out << findingLine(fileName, finding, false) << '\n';
        // Tested against 0 so that warnings never lower an earlier 2 to 1.
        if (!report.findings.empty() && status == 0) status = 1;
    }
    out.flush();
    return status;
}
