// Script values: construction, assignment with reference counting, conversions,
// type tests and forwarding of methods and attributes to the object's class.
#include "values/localValueDescription.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include <cmath>
#include <deque>
#include <new>

std::uint64_t localValueDescription::counterStaticTotal = 0;
static_assert(sizeof(localValueDescription) == 40, "a value is 40 bytes: its text is one pointer");

namespace {

// Deleting an object releases what it holds, which may delete further objects. Up to this
// many deletions run inside one another; past it an object waits in a work list that the
// outermost deletion empties, so a chain of any depth costs no more native stack.
const int deleteNestingDirect = 16;

struct pendingDelete {
    void* object;
    localClassDeclaration* objectClass;
};
thread_local int deleteNesting = 0;
thread_local std::deque<pendingDelete> deletesPending; // oldest first

void objectDelete(void* obj, localClassDeclaration* cls)
{
    localReturnStateType deleteState = localReturnStateOk;
    cls->objDelete(deleteState, obj);
}

struct deleteNestingGuard {
    deleteNestingGuard() { ++deleteNesting; }
    ~deleteNestingGuard() { --deleteNesting; }
    deleteNestingGuard(const deleteNestingGuard&) = delete;
    deleteNestingGuard& operator=(const deleteNestingGuard&) = delete;
};

// Releases one reference to obj: the last one deletes it through "~", at once or, deep
// inside other deletions, when the outermost one gets to it.
void referenceDrop(void* obj, localClassDeclaration* cls)
{
    if (std::uint32_t* count = cls->linkCounterIn(obj)) {
        if (*count > 1) {
            --*count;
            return;
        }
    } else {
        void* counted = obj;
        if (static_cast<unsigned>(cls->linkCounterFunction(counted, 0)) > 1) {
            counted = obj;
            cls->linkCounterFunction(counted, -1);
            return;
        }
    }
    if (deleteNesting >= deleteNestingDirect) {
        try {
            deletesPending.push_back({obj, cls});
            return;
        } catch (const std::bad_alloc&) { // no memory for the list: deleted here after all
        }
    }
    deleteNestingGuard nesting;
    objectDelete(obj, cls);
    if (deleteNesting > 1) return;
    while (!deletesPending.empty()) {
        const pendingDelete next = deletesPending.front();
        deletesPending.pop_front();
        objectDelete(next.object, next.objectClass);
    }
}

} // namespace

localValueDescription::localValueDescription(const localValueDescription& other)
    : type(other.type), objectClass(other.objectClass), num(other.num), object(other.object), wStr(other.wStr)
{
    ++counterStaticTotal;
    referenceTake();
}

localValueDescription& localValueDescription::operator=(const localValueDescription& other)
{
    setVal(&other);
    return *this;
}

localValueDescription& localValueDescription::moveReferenced(localValueDescription&& other) noexcept
{
    if (this == &other) return *this;
    // other's value (and reference) taken first: letting go of this one's object may run its "~"
    const auto takenType = other.type;
    localClassDeclaration* const takenClass = other.objectClass;
    const double takenNum = other.num;
    void* const takenObject = other.object;
    localText takenText = std::move(other.wStr);
    other.type = typeNumber;
    other.num = 0;
    linkToObjClearAndSetToNum();
    type = takenType;
    objectClass = takenClass;
    num = takenNum;
    object = takenObject;
    wStr = std::move(takenText);
    return *this;
}

bool localValueDescription::holdsReference() const
{
    return type == typeObject && object != nullptr && objectClass != nullptr &&
           objectClass->linkCounterFunction != nullptr;
}

void localValueDescription::referenceTake()
{
    if (!holdsReference()) return;
    if (objectClass->linkCountTake(object)) return;
    void* counted = object;
    objectClass->linkCounterFunction(counted, +1);
}

void localValueDescription::setValReferenced(const localValueDescription* source)
{
    if (source == this) return;
    // The copy holds its own reference first: the source may live inside the object released below.
    localValueDescription copy(*source);
    linkToObjClearAndSetToNum();
    type = copy.type;
    objectClass = copy.objectClass;
    num = copy.num;
    object = copy.object;
    wStr = std::move(copy.wStr);
    copy.type = typeNumber; // reference handed over
}

void localValueDescription::setVal(void* obj, localClassDeclaration* cls)
{
    if (type == typeObject && object == obj) {
        objectClass = cls;
        return;
    }
    bool hadReference = holdsReference();
    void* oldObject = object;
    localClassDeclaration* oldClass = objectClass;
    type = typeObject;
    object = obj;
    objectClass = cls;
    num = 0;
    referenceTake(); // before the old one goes: the new object may be held only by the old
    if (hadReference) referenceDrop(oldObject, oldClass);
}

void localValueDescription::setValString(std::u16string&& text)
{
    if (type == typeObject) {
        std::u16string kept = std::move(text); // text may live inside the object released below
        linkToObjClearAndSetToNum();
        text = std::move(kept);
    }
    type = typeString;
    wStr = std::move(text);
}

void localValueDescription::setValString(const localText& text)
{
    localText kept = text; // text may live inside the object released below
    linkToObjClearAndSetToNum();
    type = typeString;
    wStr = std::move(kept);
}

void localValueDescription::setValStringPart(const std::u16string& text, std::size_t from, std::size_t count)
{
    if (type == typeObject) return setValString(text.substr(from, count)); // text may live inside the object
    type = typeString;
    wStr.assign(text, from, count);
}

void localValueDescription::setValString(const std::u16string& text)
{
    std::u16string kept = text; // text may live inside the object released below
    linkToObjClearAndSetToNum();
    type = typeString;
    wStr = std::move(kept);
}

void localValueDescription::linkToObjClearAndSetToNum()
{
    bool hadReference = holdsReference();
    void* oldObject = object;
    localClassDeclaration* oldClass = objectClass;
    type = typeNumber; // a number before the object goes, so its "~" never sees this value as a holder
    num = 0;
    if (hadReference) referenceDrop(oldObject, oldClass);
}

void localValueDescription::linkCounterDec()
{
    if (linkCounter == 0) localStd::exit_FAILURE(u"Error!!!  linkCounter cannot be negative!");
    if (linkCounter == 1) {
        linkToObjClearAndSetToNum();
        linkCounter = 0;
        localMemoryManager::slotFreed(this);
    } else {
        --linkCounter;
    }
}

double localValueDescription::toNum() const
{
    switch (type) {
    case typeNumber: return num;
    case typeString: return localString::textToDouble(localString::wstringToStdStringMultibyte(wStr));
    case typeBoolean: return num == 0 ? 0 : 1;
    default: return 0; // objects and unknown kinds have no number
    }
}

bool localValueDescription::toIndexConverted(unsigned& index) const
{
    double d = std::trunc(toNum());
    if (!std::isfinite(d) || d < 0 || d > 4294967295.0) return false;
    index = static_cast<unsigned>(d);
    return true;
}

std::u16string localValueDescription::toString() const
{
    switch (type) {
    case typeNumber: return localString::doubleToStdWString(num);
    case typeString: return wStr;
    case typeBoolean: return num == 0 ? u"ЛОЖЬ" : u"ИСТИНА";
    case typeObject: {
        localReturnStateType state = localReturnStateOk;
        std::vector<localValueDescription*> noArgs;
        localValueDescription* result = nullptr;
        std::u16string text;
        if (methodExec(state, nullptr, u"toString", &noArgs, result) && result) text = result->wStr;
        if (result) result->linkCounterDec();
        return text;
    }
    default: return u" **** Error *** при вызове метода toString() ";
    }
}

std::u16string localValueDescription::getTypeName() const
{
    switch (type) {
    case typeNumber: return u"ЧИСЛО";
    case typeString: return u"СТРОКА";
    case typeBoolean: return u"БУЛЕВО";
    case typeObject: return objectClass ? objectClass->nameRus : u"ОБЪЕКТ";
    default: return u"неизвестный тип";
    }
}

bool localValueDescription::isValueList() const
{
    return type == typeObject && object != nullptr && objectClass != nullptr &&
           objectClass->nameLat == localValueList::getClassDeclaration()->nameLat;
}

bool localValueDescription::isValueTable() const
{
    return type == typeObject && object != nullptr && objectClass != nullptr &&
           objectClass->nameLat == localValueTable::getClassDeclaration()->nameLat;
}

localValueList* localValueDescription::valueListGet() const
{
    return isValueList() ? static_cast<localValueList*>(object) : nullptr;
}

bool localValueDescription::methodExec(localReturnStateType& state, localContextUTF8* context,
                                       const std::u16string& name, std::vector<localValueDescription*>* args,
                                       localValueDescription*& result) const
{
    if (!objectClassCheck(state)) return false;
    return objectClass->methodExec(state, context, object, localString::wstringToUpper(name), args, result);
}

bool localValueDescription::getAttr(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                                    localValueDescription*& result) const
{
    if (result) localStd::exit_FAILURE(u"localContextUTF8localValueDescription::getAttr() result must be NULL!");
    if (!objectClassCheck(state)) {
        if (type != typeObject) result = localMemoryManager::getUnusedValueValueDescription();
        return false;
    }
    return objectClass->attrGet(state, context, object, localString::wstringToUpper(name), result);
}

bool localValueDescription::setAttr(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                                    localValueDescription& value) const
{
    if (!objectClassCheck(state)) return false;
    return objectClass->attrSet(state, context, object, localString::wstringToUpper(name), value);
}
