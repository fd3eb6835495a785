// localScriptClass: the protocol every script class shares, written once beside its method
// table: the declaration (names, hooks, members), the link counter and the method function
// ("" without an object constructs, "~" releases, any other name runs its row).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

class localContextUTF8;

// One method call in hand: what every method of a class receives.
template <typename objectT>
struct localMethodCall {
    localReturnStateType& state;
    localContextUTF8* context;
    objectT& self;
    const std::u16string& name; // as called: Latin or Russian, upper case
    std::vector<localValueDescription*>& args;
    localValueDescription* result; // a fresh value holding the number 0

    bool fail(localReturnStateType reason)
    {
        state = reason;
        return false;
    }
    // Between min and max arguments, else state 31.
    bool argsCount(std::size_t min, std::size_t max)
    {
        return (args.size() >= min && args.size() <= max) || fail(localReturnStateArgCount);
    }
};

// What a class says of itself. A class's description derives from this and declares what
// it has (names, methods, construct) and what differs from these defaults.
template <typename objectT>
struct localScriptClassBase {
    using object_t = objectT;
    using call_t = localMethodCall<objectT>;
    using method_t = bool (*)(call_t&);
    using table_t = localClassMethodTable<method_t>;

    static constexpr const char16_t* namePresentation = u"";
    // "~" is a member, run by release.
    static constexpr bool destructorMember = true;
    // The objects count their links in a 32-bit member linkCounter.
    static constexpr bool counted = false;
    // The method function also serves names that are no member (the declaration's catch-all).
    static constexpr bool catchAll = false;
    // Call sites may find a method once and run it directly.
    static constexpr bool directCalls = false;
    // Methods, attributes and the destructor run on the GUI thread.
    static constexpr bool guiThreadOnly = false;
    // A call without an argument list runs as one with none (else state 16).
    static constexpr bool argsMissingAreNone = false;
    // "" without an object makes the object with new (else construct says what it does).
    static constexpr bool constructsNew = false;
    // The class's attribute reading (null: none), also its catch-all when catchAll.
    static constexpr classImplementationAttribGetFunction_t attribGet = nullptr;

    // The object a value holds, or null with the state set (a handle whose object is gone).
    static objectT* resolve(localReturnStateType&, localContextUTF8*, void* object)
    {
        return static_cast<objectT*>(object);
    }
    // "" without an object when constructsNew is false: state 28, nothing made (objects
    // that come only from other classes' methods).
    static bool construct(localReturnStateType& state, localContextUTF8*, localValueDescription*)
    {
        state = localReturnStateObjectCreate;
        return false;
    }
    // Names besides a member "~" that run release on a live object.
    static bool releasedBy(const std::u16string&) { return false; }
    // Runs a method its row names ("~" is release's); a class wraps here what every one of
    // its methods runs inside.
    static bool methodRun(call_t& call, method_t method) { return method(call); }
    // "~" on a live object.
    static bool release(call_t& call)
    {
        delete &call.self;
        return true;
    }
    // Members listed after "" and "~" and before the methods (attributes).
    static void membersBefore(localClassDeclaration*, classImplementationMethodFunction_t) {}
    // For directCalls: a method that only reads its arguments (methodDirectInPlace).
    static bool readsOnly(method_t) { return false; }
};

// classT: the class's description (see localScriptClassBase). Its static members:
// nameLat, nameRus, description, slotOwner (the pool's name for a result slot) and methods()
// (the method table).
template <typename classT>
class localScriptClass {
public:
    using objectT = typename classT::object_t;
    using call_t = typename classT::call_t;
    using method_t = typename classT::method_t;
    using argsType = std::vector<localValueDescription*>;

    // The declaration, made once and kept until exit.
    static localClassDeclaration* declaration()
    {
        if (kept != nullptr) return kept;
        localClassDeclaration* d = new localClassDeclaration;
        d->nameLat = classT::nameLat;
        d->nameRus = classT::nameRus;
        d->namePresentation = classT::namePresentation;
        d->description = classT::description;
        if constexpr (classT::counted) {
            d->linkCounterFunction = linkCounter;
            if constexpr (std::is_standard_layout<objectT>::value) // else counted through the function only
                d->linkCounterOffset = offsetof(objectT, linkCounter);
        }
        if constexpr (classT::catchAll) d->methodFunction = methodFunction;
        d->attribGetFunction = classT::attribGet;
        d->guiThreadOnly = classT::guiThreadOnly;
        if constexpr (classT::directCalls) {
            d->methodDirectFor = methodFunction;
            d->methodDirectFind = [](const std::u16string& name) -> const void* {
                return classT::methods().findEntry(name);
            };
            d->methodDirectRun = directRun;
            d->methodDirectInPlace = [](const void* method) { return classT::readsOnly(entryOf(method)->second); };
        }
        d->memberAdd(u"", methodFunction);
        if (classT::destructorMember) d->memberAdd(u"~", methodFunction);
        classT::membersBefore(d, methodFunction);
        classT::methods().membersAdd(d, methodFunction);
        if constexpr (classT::constructsNew && !classT::guiThreadOnly)
            d->makeDirect = [](localValueDescription& into) { into.setVal(new objectT, declaration()); };
        if constexpr (releasesByDelete) d->releaseDirect = [](void* object) { delete static_cast<objectT*>(object); };
        kept = localClassDeclaration::keepForProcess(d, &kept);
        return kept;
    }

    // True once the declaration is made.
    static bool declared() { return kept != nullptr; }

    // The contract of every method function: result is null on entry and receives a pool
    // slot, also on failure. Without an object only "" (29 otherwise); no argument list 16
    // whatever the name (unless argsMissingAreNone); an object resolve refuses, its state; an unknown name 27.
    static bool methodFunction(localReturnStateType& state, localContextUTF8* context, void*& object,
                               const std::u16string& name, argsType* args, localValueDescription*& result)
    {
        localMemoryManager::resultSlotTake(result, classT::slotOwner);
        state = localReturnStateOk;
        if (object == nullptr) {
            if (!name.empty()) return fail(state, localReturnStateStaticCall);
            if constexpr (classT::constructsNew) {
                result->setVal(new objectT, declaration());
                return true;
            }
            return classT::construct(state, context, result);
        }
        argsType none;
        if (args == nullptr) {
            if (!classT::argsMissingAreNone) return fail(state, localReturnStateCodeError);
            args = &none;
        }
        objectT* self = classT::resolve(state, context, object);
        if (self == nullptr) return false;
        call_t call{state, context, *self, name, *args, result};
        if ((classT::destructorMember && name == u"~") || classT::releasedBy(name)) return classT::release(call);
        const method_t run = classT::methods().find(name);
        if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
        return classT::methodRun(call, run);
    }

    static int linkCounter(void*& object, int delta)
    {
        objectT* self = static_cast<objectT*>(object);
        self->linkCounter += static_cast<std::uint32_t>(delta);
        return static_cast<int>(self->linkCounter);
    }

private:
    static inline localClassDeclaration* kept = nullptr;

    using base_t = localScriptClassBase<objectT>;
    // "~" finds the object as it is and only deletes it.
    static constexpr bool releasesByDelete = classT::destructorMember && !classT::guiThreadOnly &&
                                             &classT::release == &base_t::release &&
                                             &classT::resolve == &base_t::resolve;

    using entry_t = typename classT::table_t::entry;
    static const entry_t* entryOf(const void* method) { return static_cast<const entry_t*>(method); }

    static bool directRun(const void* method, localReturnStateType& state, localContextUTF8* context, void* object,
                          argsType& args, localValueDescription* result)
    {
        const entry_t* entry = entryOf(method);
        call_t call{state, context, *static_cast<objectT*>(object), entry->first, args, result};
        return classT::methodRun(call, entry->second);
    }

    static bool fail(localReturnStateType& state, localReturnStateType reason)
    {
        state = reason;
        return false;
    }
};
