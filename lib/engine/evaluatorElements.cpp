// Elements of value lists and tables found without a call of their classes' methods, for the
// value code and the register code alike, and the method caches of call sites.
#include "engine/evaluatorPrivate.h"
#include "values/localValueTable.h"

namespace localEvaluator {
namespace {

// Recognises the value list and table methods that need no call of the class, and fills the method
// cache of a call site. The addresses of the direct entries are looked up by name and kept in one
// shared set. When a cache is filled, the direct entry found for its method is compared with that
// set and becomes an elementMethod, so later code can branch on an enum instead of a name.
struct elementEntries {
    const void* listGet;
    const void* listSet;
    const void* listAdd;
    const void* listSize;
    const void* tableGet;
    const void* tableSet;
    const void* tableRows;
    const void* tableColumns;
    const void* tableRowAdd;
};

const elementEntries& elementEntriesOf()
{
    // A function static, so the nine lookups run once, on the first call, and later calls only
    // read the addresses.
    static const elementEntries entries = [] {
        const localClassDeclaration* list = localValueList::getClassDeclaration();
        const localClassDeclaration* table = localValueTable::getClassDeclaration();
        return elementEntries{list->methodDirectFind(u"VALUEGET"),   list->methodDirectFind(u"VALUESET"),
                              list->methodDirectFind(u"VALUEADD"),   list->methodDirectFind(u"SIZE"),
                              table->methodDirectFind(u"VALUEGET"),  table->methodDirectFind(u"VALUESET"),
                              table->methodDirectFind(u"ROWSCOUNT"), table->methodDirectFind(u"COLUMNSCOUNT"),
                              table->methodDirectFind(u"ROWADD")};
    }();
    return entries;
}

} // namespace

elementMethod elementMethodOf(const void* direct)
{
    const elementEntries& e = elementEntriesOf();
    // Null is answered before the comparisons: an entry whose lookup gave null would otherwise
    // equal it, and a method without a direct entry would pass for an element access.
    if (direct == nullptr) return elementMethod::other;
    if (direct == e.listGet) return elementMethod::listGet;
    if (direct == e.tableGet) return elementMethod::tableGet;
    if (direct == e.listSet) return elementMethod::listSet;
    if (direct == e.tableSet) return elementMethod::tableSet;
    if (direct == e.listAdd) return elementMethod::listAdd;
    if (direct == e.listSize) return elementMethod::listSize;
    if (direct == e.tableRows) return elementMethod::tableRows;
    if (direct == e.tableColumns) return elementMethod::tableColumns;
    if (direct == e.tableRowAdd) return elementMethod::tableRowAdd;
    return elementMethod::other;
}

void methodCacheFill(methodCache& cache, const std::u16string& nameUpper, const localClassDeclaration* declaration)
{
    const localClassMember* member = declaration->getMember(nameUpper);
    // The member count at the time of the lookup is stored beside the declaration, since the found
    // member depends on both.
    cache = {declaration, declaration->members.size(), member != nullptr ? member->exec : nullptr, nullptr,
             false,       elementMethod::other};
    // A member's own function goes before the function of the whole class.
    const classImplementationMethodFunction_t reached =
        cache.function != nullptr ? cache.function : declaration->methodFunction;
    // Direct entries stand in for one function only, methodDirectFor. A member that reaches
    // another function keeps a null direct entry, and so gets no in-place call and no element
    // kind.
    if (reached != nullptr && reached == declaration->methodDirectFor && declaration->methodDirectFind)
        cache.direct = declaration->methodDirectFind(nameUpper);
    cache.inPlace = cache.direct != nullptr && declaration->methodDirectInPlace != nullptr &&
                    declaration->methodDirectInPlace(cache.direct) && declaration->linkCounterOffset >= 0 &&
                    !declaration->guiThreadOnly;
    cache.element = elementMethodOf(cache.direct);
}

} // namespace localEvaluator
