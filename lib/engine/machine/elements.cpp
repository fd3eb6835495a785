// Elements of value lists and tables in register code: name.VALUEGET(...), the counts (SIZE,
// ROWSCOUNT, COLUMNSCOUNT) and a table's ROWADD() into a register and name.VALUESET(...) run
// in place, the object found through the name's variable and its member checked as a method
// call site checks it. Anything the instruction does not take gives up before it changes
// anything, and the statement is run the general way.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/localInline.h"
#include "engine/evaluatorPrivate.h"
#include "engine/machine/machinePrivate.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

using localEvaluator::elementMethod;
using localEvaluator::plainValue;

namespace localMachine {
namespace {

// A number or a boolean into the register.
bool plainTake(std::int32_t type, double num, plainValue& target)
{
    if (!plainKind(type)) return false;
    target.num = num;
    target.boolean = type == localValueDescription::typeBoolean;
    return true;
}

} // namespace

bool elementMethodNamed(const std::u16string& nameUpper, bool set)
{
    using localEvaluator::elementMethodOf;
    const elementMethod list = elementMethodOf(localValueList::getClassDeclaration()->methodDirectFind(nameUpper));
    const elementMethod table = elementMethodOf(localValueTable::getClassDeclaration()->methodDirectFind(nameUpper));
    if (set)
        return list == elementMethod::listSet || list == elementMethod::listAdd || table == elementMethod::tableSet;
    return list == elementMethod::listGet || list == elementMethod::listSize || table == elementMethod::tableGet ||
           table == elementMethod::tableRows || table == elementMethod::tableColumns ||
           table == elementMethod::tableRowAdd;
}

bool elementMethodChanges(const std::u16string& nameUpper)
{
    return localEvaluator::elementMethodOf(localValueTable::getClassDeclaration()->methodDirectFind(nameUpper)) ==
           elementMethod::tableRowAdd;
}

namespace {

// The holder's class's direct member of the op's method: false where it holds no object or its
// member is not the class's own.
LOCAL_INLINE_ALWAYS bool holderMethod(const localValueDescription& holder, const registerOp& op, elementMethod& method)
{
    if (holder.type != localValueDescription::typeObject || holder.object == nullptr || holder.objectClass == nullptr)
        return false;
    const localEvaluator::methodCache& cache =
        localEvaluator::methodCacheOf(op.caches->method, op.chain->nameUpper, holder.objectClass);
    if (cache.direct == nullptr) return false; // the class's own member, run directly
    method = cache.element;
    return true;
}

// The object of the op's name, with its class's direct member: false where the name holds no
// object or its member is not the class's own.
LOCAL_INLINE_ALWAYS bool holderFind(localContextUTF8* context, const registerOp& op,
                                    const localValueDescription*& holder, elementMethod& method)
{
    const localNameChainParsed& chain = *op.chain;
    localEvaluator::chainCaches& caches = *op.caches;
    if (!localContextUTF8::nameIsPlain(chain.names.front(), &caches.firstPlain)) return false;
    holder = context->varValueGetCached(chain.names.front(), chain.firstUpper, caches.firstVariable);
    return holder != nullptr && holderMethod(*holder, op, method);
}

// An element or a variable (cell) written in a frame, with what it held (or a value added to a
// list), to be put back where the run gives up.
struct elementUndo {
    // written: old holds the old plain value; text: old.num numbers the old text in undoTexts.
    enum what_t : std::uint8_t { written, added, text };
    void* object;
    bool table;
    what_t what;
    std::size_t row, column;
    plainValue old;
    localValueDescription* cell = nullptr;
};
std::vector<elementUndo>& undoLog()
{
    static thread_local std::vector<elementUndo> log;
    return log;
}
// The old texts of the log's entries, in the log's order.
std::vector<localText>& undoTexts()
{
    static thread_local std::vector<localText> texts;
    return texts;
}
// The entry's old value, a text or a plain one, into a fresh cell.
void undoOldInto(const elementUndo& undo, localValueDescription& value)
{
    if (undo.what == elementUndo::text)
        value.setValString(undoTexts()[static_cast<std::size_t>(undo.old.num)]);
    else
        localEvaluator::plainValueStore(value, undo.old);
}

// Past its first entries, only an element's or a variable's first write in a run is noted
// (putting it back gives what it held before the run), so the log grows with what a run writes,
// not with how often it writes it (a tree recursion counting in a global); each entry is then
// found by its place in the log.
struct undoTarget {
    const void* at; // the list, the table or the variable's cell
    std::size_t row, column;
    bool operator==(const undoTarget& other) const
    {
        return at == other.at && row == other.row && column == other.column;
    }
    static undoTarget of(const elementUndo& undo)
    {
        return undo.cell != nullptr ? undoTarget{undo.cell, 0, 0} : undoTarget{undo.object, undo.row, undo.column};
    }
};
// The targets a run noted, each in the first free place from its hash on (at null: free).
class undoTargets {
public:
    bool contains(const undoTarget& target) const
    {
        if (used == 0) return false;
        for (std::size_t at = placeOf(target);; at = (at + 1) & mask())
            if (places[at].at == nullptr || places[at] == target) return places[at].at != nullptr;
    }
    void insert(const undoTarget& target)
    {
        if ((used + 1) * 2 > places.size()) grow();
        std::size_t at = placeOf(target);
        while (places[at].at != nullptr && !(places[at] == target)) at = (at + 1) & mask();
        if (places[at].at == nullptr) ++used;
        places[at] = target;
    }
    void clear()
    {
        if (places.size() > 4096) { // a large run's room let go of
            places = std::vector<undoTarget>();
            shift = 58;
        } else
            std::fill(places.begin(), places.end(), undoTarget{nullptr, 0, 0});
        used = 0;
    }

private:
    std::vector<undoTarget> places;
    std::size_t used = 0;
    unsigned int shift = 58; // 64 less the bits of the places' count

    std::size_t mask() const { return places.size() - 1; }
    std::size_t placeOf(const undoTarget& target) const // Fibonacci hashing: the product's top bits
    {
        const std::uint64_t key = reinterpret_cast<std::uintptr_t>(target.at) ^ (target.row << 24) ^ target.column;
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> shift);
    }
    void grow()
    {
        std::vector<undoTarget> old(places.empty() ? 64 : places.size() * 2, undoTarget{nullptr, 0, 0});
        old.swap(places);
        shift = 64 - static_cast<unsigned int>(__builtin_ctzll(places.size()));
        used = 0;
        for (const undoTarget& target : old)
            if (target.at != nullptr) insert(target);
    }
};
struct undoRun {
    std::size_t from = 0; // the run's first entry
    bool indexed = false; // its entries are in places
    undoTargets places;
};
undoRun& undoRunOf()
{
    static thread_local undoRun run;
    return run;
}
constexpr std::size_t undoPlainMost = 1024; // entries of a run noted without looking for the target

LOCAL_OUT_OF_LINE bool undoLookedFor(const std::vector<elementUndo>& log, const undoTarget& target)
{
    undoRun& run = undoRunOf();
    if (log.back().what != elementUndo::added && undoTarget::of(log.back()) == target) return true; // again at once
    if (!run.indexed) {
        run.places.clear();
        for (std::size_t i = run.from; i < log.size(); ++i)
            if (log[i].what != elementUndo::added) run.places.insert(undoTarget::of(log[i]));
        run.indexed = true;
    }
    return run.places.contains(target);
}
// Whether the run has noted the target's first write (looked for past its first entries only).
LOCAL_INLINE_ALWAYS bool undoNoted(const std::vector<elementUndo>& log, const undoTarget& target)
{
    return log.size() - undoRunOf().from >= undoPlainMost && undoLookedFor(log, target);
}

// The target's old value noted, where the run has not noted its first write (undoNoted).
LOCAL_INLINE_ALWAYS void undoAdd(std::vector<elementUndo>& log, const elementUndo& undo)
{
    if (log.size() == log.capacity()) log.reserve(log.size() * 2 + 16);
    undoRun& run = undoRunOf();
    if (run.indexed) run.places.insert(undoTarget::of(undo));
    log.push_back(undo);
}
LOCAL_INLINE_ALWAYS void undoPush(std::vector<elementUndo>& log, const elementUndo& undo)
{
    if (!undoNoted(log, undoTarget::of(undo))) undoAdd(log, undo);
}

// The element's old value noted in undo (where given): declined where it is no number or boolean.
LOCAL_INLINE_ALWAYS bool undoNote(std::vector<elementUndo>* undo, void* object, bool table, std::size_t row,
                                  std::size_t column, std::int32_t type, double num)
{
    if (undo == nullptr) return true;
    plainValue old{0, false};
    if (!plainTake(type, num, old)) return false;
    undoPush(*undo, {object, table, elementUndo::written, row, column, old, nullptr});
    return true;
}

// The op by method on object, in place: false (nothing changed) where the method, the count, an
// argument or the element it writes (one holding an object) is not what the op takes.
// undo: where given, an element is written only where it holds a number or a boolean, its old
// value noted there.
LOCAL_INLINE_ALWAYS bool elementApply(elementMethod method, void* object, const registerOp& op, plainValue* registers,
                                      elementText* text, std::vector<elementUndo>* undo = nullptr)
{
    const std::size_t count = op.chain->arguments.size();
    std::size_t row = 0, column = 0;
    using localEvaluator::numberIn;
    if (op.kind == registerOp::opElementSet) {
        // A value read where it stands (written), copied in: the element's old value, no object, let go of.
        const localValueDescription* const written = text != nullptr ? text->written : nullptr;
        if (method == elementMethod::listSet && count == 2) {
            localValueList& list = *static_cast<localValueList*>(object);
            if (!numberIn(registers[op.left], list.size(), row)) return false;
            localValueList::listElemtnt_t& element = list.elements[row - 1];
            if (element.valueType() == localValueDescription::typeObject) return false;
            if (written != nullptr) {
                element.valueSet(written);
                return true;
            }
            if (!undoNote(undo, object, false, row, 0, element.valueType(), element.valueNum())) return false;
            if (element.plainSet(registers[op.right].num, registers[op.right].boolean)) return true;
            localValueTemporary value; // no holder to let go of
            localEvaluator::plainValueStore(value, registers[op.right]);
            element.valueSet(&value);
            return true;
        }
        if (method == elementMethod::tableSet && count == 3) {
            localValueTable& table = *static_cast<localValueTable*>(object);
            if (!numberIn(registers[op.left], table.rowsCount(), row) ||
                !localEvaluator::columnIn(table, registers[op.right], op.text, column))
                return false;
            localValueDescription& cell = *table.valueGetAsPointer(row - 1, column - 1);
            if (cell.type == localValueDescription::typeObject) return false;
            if (written != nullptr) {
                cell.setVal(written);
                return true;
            }
            if (!undoNote(undo, object, true, row, column, cell.type, cell.num)) return false;
            localEvaluator::plainValueStore(cell, registers[op.third]); // no holder to let go of
            return true;
        }
        if (method == elementMethod::listAdd && count == 1 && written != nullptr) {
            static_cast<localValueList*>(object)->elements.emplace_back(written, localText());
            return true;
        }
        if (method == elementMethod::listAdd && count == 1) {
            localValueTemporary value; // a number or a boolean: nothing of the list's is let go of
            localEvaluator::plainValueStore(value, registers[op.left]);
            if (undo != nullptr && undo->size() == undo->capacity()) // noted below without a throw
                undo->reserve(undo->size() * 2 + 16);
            static_cast<localValueList*>(object)->valueAdd(&value, localText());
            if (undo != nullptr)
                undo->push_back({object, false, elementUndo::added, 0, 0, plainValue{0, false}, nullptr});
            return true;
        }
        return false;
    }
    if (method == elementMethod::tableRowAdd && count == 0) { // a row added at the end: nothing let go of
        localValueTable& table = *static_cast<localValueTable*>(object);
        table.rowNew(0);
        registers[op.target] = plainValue{static_cast<double>(table.rowsCount()), false};
        return true;
    }
    localEvaluator::elementFound found;
    if (!localEvaluator::elementFind(method, object, count, registers[op.left], registers[op.right], found, op.text))
        return false;
    if (found.element != nullptr) {
        if (text == nullptr || found.element->valueType() != localValueDescription::typeString)
            return plainTake(found.element->valueType(), found.element->valueNum(), registers[op.target]);
        text->element = found.element;
    } else if (found.cell != nullptr) {
        if (text == nullptr || found.cell->type != localValueDescription::typeString)
            return plainTake(found.cell->type, found.cell->num, registers[op.target]);
        text->cell = found.cell;
    }
    // A count, as the class's method gives it, or 0 beside a text noted.
    registers[op.target] = plainValue{found.element != nullptr || found.cell != nullptr ? 0 : found.count, false};
    return true;
}

} // namespace

bool elementRun(localContextUTF8* context, const registerOp& op, plainValue* registers, elementText* text)
{
    const localValueDescription* holder = nullptr;
    elementMethod method{};
    return holderFind(context, op, holder, method) && elementApply(method, holder->object, op, registers, text);
}

namespace {

// What holder's read (elementCellRead) finds, into found: false where it finds nothing.
LOCAL_INLINE_ALWAYS bool elementReadFind(const localValueDescription& holder, const localNameChainParsed& chain,
                                         localEvaluator::chainCaches& caches, unsigned int count,
                                         const plainValue* index, const std::u16string* column,
                                         localEvaluator::elementFound& found)
{
    if (holder.type != localValueDescription::typeObject || holder.object == nullptr || holder.objectClass == nullptr)
        return false;
    const localEvaluator::methodCache& method =
        localEvaluator::methodCacheOf(caches.method, chain.nameUpper, holder.objectClass);
    if (method.direct == nullptr || !localEvaluator::elementMethodReads(method.element)) return false;
    if (column == nullptr)
        return localEvaluator::elementFind(method.element, holder.object, count, index[0], index[1], found);
    if (method.element != elementMethod::tableGet) return false;
    const plainValue named{
        static_cast<double>(static_cast<localValueTable*>(holder.object)->getColumnParameters(*column)),
        false}; // 0 where no column has the name: found nowhere
    return localEvaluator::elementFind(method.element, holder.object, count, index[0], named, found);
}

} // namespace

bool elementCellRead(const localValueDescription& holder, const localNameChainParsed& chain,
                     localEvaluator::chainCaches& caches, unsigned int count, const plainValue* index,
                     const std::u16string* column, localValueDescription& target)
{
    localEvaluator::elementFound found;
    if (!elementReadFind(holder, chain, caches, count, index, column, found)) return false;
    if (found.element != nullptr) {
        if (found.element->valueType() == localValueDescription::typeObject) return false;
        found.element->valueCopyTo(target); // as the class's VALUEGET copies it into its value
    } else if (found.cell != nullptr) {
        if (found.cell->type == localValueDescription::typeObject) return false;
        target.setVal(found.cell);
    } else {
        target.num = found.count;
    }
    return true;
}

bool elementCellWrite(const localValueDescription& holder, const localNameChainParsed& chain,
                      localEvaluator::chainCaches& caches, unsigned int count, const plainValue* index,
                      const std::u16string* column, const localValueDescription* value, plainValue& result)
{
    if (holder.type != localValueDescription::typeObject || holder.object == nullptr || holder.objectClass == nullptr ||
        (value != nullptr && value->type == localValueDescription::typeObject))
        return false;
    const localEvaluator::methodCache& method =
        localEvaluator::methodCacheOf(caches.method, chain.nameUpper, holder.objectClass);
    if (method.direct == nullptr || (value == nullptr) != (method.element == elementMethod::tableRowAdd)) return false;
    std::vector<elementUndo>& undo = undoLog();
    if (undo.size() == undo.capacity()) undo.reserve(undo.size() * 2 + 16); // an addition noted without a throw
    std::size_t row = 0, at = 0;                                            // at: a table's column
    // The old value noted, where the run has not noted the element's first write.
    const auto note = [&](bool table, const auto& old) {
        if (undoNoted(undo, undoTarget{holder.object, row, at})) return;
        localValueTemporary scratch;
        const localValueDescription& was = old(scratch);
        elementUndo noted{holder.object, table, elementUndo::written, row, at, {was.num, false}, nullptr};
        noted.old.boolean = was.type == localValueDescription::typeBoolean;
        if (was.type == localValueDescription::typeString) {
            std::vector<localText>& texts = undoTexts();
            noted.what = elementUndo::text;
            noted.old = plainValue{static_cast<double>(texts.size()), false};
            texts.push_back(was.wStr);
        }
        undoAdd(undo, noted);
    };
    switch (method.element) {
    case elementMethod::listSet: {
        localValueList& list = *static_cast<localValueList*>(holder.object);
        if (count != 1 || !localEvaluator::numberIn(index[0], list.size(), row)) return false;
        localValueList::listElemtnt_t& element = list.elements[row - 1];
        if (element.valueType() == localValueDescription::typeObject) return false;
        note(false, [&](localValueDescription& scratch) -> const localValueDescription& {
            return element.valueRead(scratch);
        });
        element.valueSet(value);
        result = plainValue{1, true};
        return true;
    }
    case elementMethod::tableSet: {
        localValueTable& table = *static_cast<localValueTable*>(holder.object);
        if (count != 2 || !localEvaluator::numberIn(index[0], table.rowsCount(), row) ||
            !localEvaluator::columnIn(table, index[1], column, at))
            return false;
        localValueDescription& cell = *table.valueGetAsPointer(row - 1, at - 1);
        if (cell.type == localValueDescription::typeObject) return false;
        note(true, [&](localValueDescription&) -> const localValueDescription& { return cell; });
        cell.setVal(value);
        result = plainValue{1, true};
        return true;
    }
    case elementMethod::listAdd: {
        if (count != 0) return false;
        localValueList& list = *static_cast<localValueList*>(holder.object);
        list.elements.emplace_back(value, localText()); // as the class's VALUEADD adds it
        undo.push_back({holder.object, false, elementUndo::added, 0, 0, plainValue{0, false}, nullptr});
        result = plainValue{static_cast<double>(list.size()), false};
        return true;
    }
    case elementMethod::tableRowAdd: {
        if (count != 0) return false;
        localValueTable& table = *static_cast<localValueTable*>(holder.object);
        table.rowNew(0);
        undo.push_back({holder.object, true, elementUndo::added, 0, 0, plainValue{0, false}, nullptr});
        result = plainValue{static_cast<double>(table.rowsCount()), false};
        return true;
    }
    default: return false;
    }
}

bool elementFrameRun(localContextUTF8* context, const localValueDescription* holder, const registerOp& op,
                     plainValue* registers)
{
    elementMethod method{};
    if (holder != nullptr ? !holderMethod(*holder, op, method) : !holderFind(context, op, holder, method)) return false;
    return elementApply(method, holder->object, op, registers, nullptr, &undoLog());
}

bool variableFrameSet(localValueDescription& cell, const plainValue& value)
{
    plainValue old{0, false};
    if (!plainTake(cell.type, cell.num, old)) return false;
    undoPush(undoLog(), {nullptr, false, elementUndo::written, 0, 0, old, &cell});
    localEvaluator::plainValueStore(cell, value);
    ++variablesFrameWritten();
    return true;
}

namespace {

// The entry's target put back as it was.
LOCAL_INLINE_ALWAYS void undoOne(const elementUndo& undo)
{
    if (undo.cell != nullptr) {
        localEvaluator::plainValueStore(*undo.cell, undo.old);
    } else if (undo.what == elementUndo::added && undo.table) {
        static_cast<localValueTable*>(undo.object)->rows.pop_back();
    } else if (undo.what == elementUndo::added) {
        auto& list = *static_cast<localValueList*>(undo.object);
        list.valueRemove(static_cast<unsigned>(list.size()));
    } else if (undo.table) {
        localValueDescription& cell =
            *static_cast<localValueTable*>(undo.object)->valueGetAsPointer(undo.row - 1, undo.column - 1);
        cellFresh(cell); // a text or a plain value: no object
        undoOldInto(undo, cell);
    } else {
        localValueList::listElemtnt_t& element = static_cast<localValueList*>(undo.object)->elements[undo.row - 1];
        if (undo.what == elementUndo::text || !element.plainSet(undo.old.num, undo.old.boolean)) {
            localValueTemporary value;
            undoOldInto(undo, value);
            element.valueSet(&value);
        }
    }
}

} // namespace

std::size_t elementUndoMark()
{
    undoRun& run = undoRunOf(); // a run inside another notes its own first writes
    run.from = undoLog().size();
    run.indexed = false;
    return run.from;
}

void elementUndoEnd(std::size_t mark, bool keep)
{
    std::vector<elementUndo>& log = undoLog();
    std::vector<localText>& texts = undoTexts();
    if (!texts.empty()) // the entries' own from mark on go with them
        for (std::size_t i = mark; i < log.size(); ++i)
            if (log[i].what == elementUndo::text) {
                const std::size_t from = static_cast<std::size_t>(log[i].old.num);
                for (; !keep && log.size() > i; log.pop_back()) undoOne(log.back());
                texts.resize(from);
                break;
            }
    for (; !keep && log.size() > mark; log.pop_back()) undoOne(log.back());
    log.resize(mark);
    undoRun& run = undoRunOf();
    if (run.indexed) run.places.clear();
    run.indexed = false;
}

bool elementBind(localContextUTF8* context, const registerOp& op, elementBound& bound)
{
    const localValueDescription* holder = nullptr;
    bound.object = nullptr;
    if (!holderFind(context, op, holder, bound.method)) return false;
    bound.object = holder->object;
    bound.holder = holder;
    bound.members = holder->objectClass->members.size();
    return true;
}

bool elementBoundRun(const elementBound& bound, const registerOp& op, plainValue* registers)
{
    return elementApply(bound.method, bound.object, op, registers, nullptr);
}

bool elementBoundRun(const elementBound& bound, const registerOp& op, plainValue* registers, elementText* text)
{
    return elementApply(bound.method, bound.object, op, registers, text);
}

void elementWriteResult(localContextUTF8* context, const localNameChainParsed& chain, localValueDescription& result)
{
    localContextUTF8::localVariableCache cache{};
    const localValueDescription* holder = context->varValueGetCached(chain.names.front(), chain.firstUpper, cache);
    if (localEvaluator::elementMethodOf(localValueList::getClassDeclaration()->methodDirectFind(chain.nameUpper)) ==
            elementMethod::listAdd &&
        holder != nullptr && holder->type == localValueDescription::typeObject &&
        holder->objectClass == localValueList::getClassDeclaration())
        result.setVal(static_cast<double>(static_cast<const localValueList*>(holder->object)->size()));
    else
        result.setValBool(true);
}

bool elementTextAssign(localContextUTF8* context, const std::u16string& name,
                       localContextUTF8::localVariableCache& cache, const elementText& text)
{
    localValueDescription* target = localEvaluator::plainTargetOf(context, name, cache);
    if (target == nullptr) return false;
    elementTextInto(*target, text);
    return true;
}

void elementTextInto(localValueDescription& target, const elementText& text)
{
    if (text.element != nullptr)
        text.element->valueCopyTo(target); // as the class's VALUEGET copies it into its value
    else
        target.setVal(text.cell);
}

} // namespace localMachine
