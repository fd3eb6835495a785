// Class descriptors: member lookup, dispatch of methods and attributes to the
// class's functions, object deletion through "~", and the exit-time owner of
// declarations kept for the life of the process.
#include "values/localClassDeclaration.h"
#include "base/localGuiThread.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

// Turns a name used by a script into a call of a class's function. methodExec, attrGet and attrSet
// find the member through getMember, and reads and method calls can fall back on a class-wide
// function; when nothing fits they set state and return false. For a guiThreadOnly class each
// dispatcher first repeats itself on the GUI thread. Separately, objects kept for the process
// gather in one list, which the last localClassDeclarationKeeper to be destroyed frees.
std::uint64_t localClassDeclaration::counterStaticTotal = 0;

namespace {

// The type is erased, so deleter must match what object really points to. The holder may be null;
// otherwise it must still be valid storage at exit.
struct keptObject {
    void* object;
    void (*deleter)(void*);
    localClassDeclaration** holder;
};

// Plain pointer and counter: usable before any constructor of this unit has run.
std::vector<keptObject>* keptObjects = nullptr;
int keeperCount = 0;

// Frees the members too, because the declaration's destructor leaves them alone. Each member must
// therefore come from new and belong to one declaration only.
void declarationDelete(void* p)
{
    localClassDeclaration* declaration = static_cast<localClassDeclaration*>(p);
    for (localClassMember* member : declaration->members) delete member;
    delete declaration;
}

} // namespace

// Every unit including the header constructs its keeper before its own later statics, and so
// destroys it after them. With three such units the count reaches 3, and only the third
// destruction frees the list.
localClassDeclarationKeeper::localClassDeclarationKeeper() { ++keeperCount; }

localClassDeclarationKeeper::~localClassDeclarationKeeper()
{
    if (--keeperCount != 0 || !keptObjects) return;
    // Later kept objects may refer to earlier ones: free in reverse order.
    std::vector<keptObject>* kept = keptObjects;
    // Detached before the walk, so that a deleter which keeps another object cannot invalidate the
    // iterators.
    keptObjects = nullptr;
    for (auto it = kept->rbegin(); it != kept->rend(); ++it) {
        // Cleared before the deletion, so that code run by the deleter finds null and not a dying
        // declaration.
        if (it->holder) *it->holder = nullptr;
        it->deleter(it->object);
    }
    delete kept;
}

localClassDeclaration* localClassDeclaration::keepForProcess(localClassDeclaration* declaration,
                                                             localClassDeclaration** holder)
{
    keepObjectForProcess(declaration, declarationDelete, holder);
    return declaration;
}

// Takes ownership without looking for duplicates: an object handed over twice would be deleted
// twice.
void localClassDeclaration::keepObjectForProcess(void* object, void (*deleter)(void*), localClassDeclaration** holder)
{
    if (!keptObjects) keptObjects = new std::vector<keptObject>;
    keptObjects->push_back(keptObject{object, deleter, holder});
}

localClassMember::localClassMember(std::u16string memberName, classImplementationMethodFunction_t execFunction,
                                   classImplementationAttribSetFunction_t setFunction,
                                   classImplementationAttribGetFunction_t getFunction)
    : name(std::move(memberName)), exec(execFunction), set(setFunction), get(getFunction)
{
}

localClassDeclaration::localClassDeclaration() { ++counterStaticTotal; }

localClassDeclaration::~localClassDeclaration() { --counterStaticTotal; }

localClassMember* localClassDeclaration::memberAdd(std::u16string memberName,
                                                   classImplementationMethodFunction_t execFunction,
                                                   classImplementationAttribSetFunction_t setFunction,
                                                   classImplementationAttribGetFunction_t getFunction)
{
    // A new "" or "~" member has to be run, and the direct hook would bypass it. A class therefore
    // sets its hooks after adding these members. The tests must precede the move below, which
    // takes the name's contents.
    if (memberName.empty()) makeDirect = nullptr;
    if (memberName == u"~") releaseDirect = nullptr;
    localClassMember* member = new localClassMember(std::move(memberName), execFunction, setFunction, getFunction);
    members.push_back(member);
    return member;
}

localClassMember* localClassDeclaration::getMember(const std::u16string& name) const
{
    // Short lists are scanned from the back, so the last member added under a name wins, as it
    // does in the index.
    if (members.size() < 8) {
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            if ((*it)->name == name) return *it;
        return nullptr;
    }
    // Only a changed count triggers a rebuild: going from 8 members to 9 does, but renaming or
    // swapping a member in place goes unnoticed once the index is built.
    if (memberIndexCount != members.size()) {
        memberIndex.clear();
        for (localClassMember* member : members)
            memberIndex[member->name] = member; // a later member of the name replaces an earlier one
        memberIndexCount = members.size();
        const auto indexed = [&](const std::u16string& key) {
            const auto found = memberIndex.find(key);
            return found == memberIndex.end() ? nullptr : found->second;
        };
        // Looked up once per rebuild, so that making and deleting objects needs no hashing; null
        // when the class has no such member.
        constructorIndexed = indexed(u"");
        destructorIndexed = indexed(u"~");
    }
    if (name.empty()) return constructorIndexed;
    if (name.size() == 1 && name[0] == u'~') return destructorIndexed;
    const auto found = memberIndex.find(name);
    return found == memberIndex.end() ? nullptr : found->second;
}

bool localClassDeclaration::methodExec(localReturnStateType& state, localContextUTF8* context, void* object,
                                       const std::u16string& name, std::vector<localValueDescription*>* args,
                                       localValueDescription*& result)
{
    // On the GUI thread the repeated call finds here() true and goes on below. The captures are
    // references, so they must stay valid until the call has run.
    if (guiThreadOnly && !localGuiThread::here())
        return localGuiThread::call([&] { return methodExec(state, context, object, name, args, result); });
    std::u16string upperMade; // only for a name not in upper case already
    // A name already in upper case is used without a copy; "Show" becomes "SHOW" in upperMade,
    // which must outlive this reference. Since getMember compares exactly, methods have to be
    // registered in upper case.
    const std::u16string& upper =
        localString::equalUpper(name, name) ? name : (upperMade = localString::wstringToUpper(name));
    localMemoryManager::resultNullCheck(result, u"localClassDeclaration::methodExec");
    localClassMember* member = getMember(upper);
    classImplementationMethodFunction_t function = member ? member->exec : nullptr;
    // Without an object only a member with exec will do; the class-wide function is not tried. An
    // empty name means that a constructor was asked for.
    if (!object) {
        if (!function) {
            state = name.empty() ? localReturnStateNoConstructor : localReturnStateNoStaticMethod;
            return false;
        }
    } else if (!function) {
        // Reached also when the member exists but has no exec, as with a pure attribute. The
        // class-wide function receives the upper-case name.
        function = methodFunction;
        if (!function) {
            state = localReturnStateMethodUnknown;
            return false;
        }
    }
    void* objectCopy = object;
    return function(state, context, objectCopy, upper, args, result);
}

bool localClassDeclaration::attrGet(localReturnStateType& state, localContextUTF8* context, void const* object,
                                    std::u16string name, localValueDescription*& result)
{
    if (guiThreadOnly && !localGuiThread::here())
        return localGuiThread::call([&] { return attrGet(state, context, object, name, result); });
    localMemoryManager::resultNullCheck(result, u"localClassDeclaration::attrGet");
    classImplementationAttribGetFunction_t function = nullptr;
    // A member found settles the matter: without a getter the read fails, even if the class has
    // attribGetFunction. Names are matched as given, with no upper-casing.
    if (localClassMember* member = getMember(name)) {
        function = member->get;
        if (!function) {
            state = localReturnStateAttrNoGet;
            return false;
        }
    } else if (!object) {
        // Only a name without a member ends here; a member's getter is called even with a null
        // object.
        state = localReturnStateNoStaticAttr;
        return false;
    } else {
        function = attribGetFunction;
        if (!function) {
            state = localReturnStateAttrUnknown;
            return false;
        }
    }
    void const* objectCopy = object;
    return function(state, nullptr, objectCopy, name, result);
}

bool localClassDeclaration::attrSet(localReturnStateType& state, localContextUTF8* context, void const* object,
                                    std::u16string name, localValueDescription& value)
{
    if (guiThreadOnly && !localGuiThread::here())
        return localGuiThread::call([&] { return attrSet(state, context, object, name, value); });
    localClassMember* member = getMember(name);
    // Writing has no class-wide fallback, so a name readable only through attribGetFunction is
    // unknown here.
    if (!member) {
        state = localReturnStateAttrUnknown;
        return false;
    }
    if (!member->set) {
        state = localReturnStateAttrNoSet;
        return false;
    }
    void const* objectCopy = object;
    return member->set(state, context, objectCopy, name, value);
}

bool localClassDeclaration::objDeleteByMember(localReturnStateType& state, void* object)
{
    std::vector<localValueDescription*> noArgs;
    localValueDescription* result = nullptr;
    static const std::u16string destructorName(u"~");
    // The usual dispatch applies, so a class without a "~" member gets the name "~" in its
    // methodFunction, if it has one.
    bool ok = methodExec(state, nullptr, object, destructorName, &noArgs, result);
    // Nobody receives the destructor's result, so its reference is dropped here, whether or not
    // the call succeeded.
    if (result) result->linkCounterDec();
    return ok;
}
