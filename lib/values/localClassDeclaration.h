// Class descriptors: how every script class is plugged into the engine, with its
// names, class-wide functions and members, and the dispatch of methods and attributes.
#pragma once
#include "base/localReturnStateType.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class localContextUTF8;
class localValueDescription;

// The four function roles a script class implements.
typedef bool (*classImplementationMethodFunction_t)(localReturnStateType& state, localContextUTF8* context,
                                                    void*& object, const std::u16string& name,
                                                    std::vector<localValueDescription*>* args,
                                                    localValueDescription*& result);
typedef bool (*classImplementationAttribGetFunction_t)(localReturnStateType& state, localContextUTF8* context,
                                                       void const*& object, const std::u16string& name,
                                                       localValueDescription*& result);
typedef bool (*classImplementationAttribSetFunction_t)(localReturnStateType& state, localContextUTF8* context,
                                                       void const*& object, const std::u16string& name,
                                                       localValueDescription& value);
typedef int (*classImplementationLinkCounterFunction_t)(void*& object, int delta);
// The address of the object a value holds, for the dumps: a class whose values hold a
// handle maps it to the object, or to null when the object has gone.
typedef const void* (*classObjectAddressFunction_t)(const void* object);

// A method a class resolves once by its upper-case name for a call site (null: none such),
// and the run of it on an existing object as the class's method function would run it, with
// the state already 54 and result already a fresh value (the number 0, not always a pool slot).
typedef const void* (*classMethodDirectFind_t)(const std::u16string& nameUpper);
typedef bool (*classMethodDirectRun_t)(const void* method, localReturnStateType& state, localContextUTF8* context,
                                       void* object, std::vector<localValueDescription*>& args,
                                       localValueDescription* result);

// Hash of a name for the name indexes (FNV-1a over the UTF-16 units: names are short).
struct localNameHash {
    std::size_t operator()(const std::u16string& name) const noexcept
    {
        std::size_t hash = 14695981039346656037ull;
        for (char16_t unit : name) hash = (hash ^ unit) * 1099511628211ull;
        return hash;
    }
};

// One method or attribute: "" is the constructor, "~" the destructor.
class localClassMember {
public:
    std::u16string name;
    classImplementationMethodFunction_t exec = nullptr;   // EXEC: methods
    classImplementationAttribSetFunction_t set = nullptr; // SET: writeable attributes
    classImplementationAttribGetFunction_t get = nullptr; // GET: readable attributes

    localClassMember() = default;
    localClassMember(std::u16string memberName, classImplementationMethodFunction_t execFunction,
                     classImplementationAttribSetFunction_t setFunction = nullptr,
                     classImplementationAttribGetFunction_t getFunction = nullptr);

    std::u16string coutStdWString() const;
};

class localClassDeclaration {
public:
    std::u16string nameLat = u"новый класс";
    std::u16string nameRus = u"new class";
    std::u16string namePresentation;
    std::u16string description;
    classImplementationLinkCounterFunction_t linkCounterFunction = nullptr;
    // For a class whose link counter function only adds delta to a 32-bit count inside the
    // object and returns it: the count's offset in the object, so that it can be counted
    // without the call (-1: through the function only).
    std::ptrdiff_t linkCounterOffset = -1;
    classImplementationMethodFunction_t methodFunction = nullptr;       // names without member/EXEC, with an object
    classImplementationAttribGetFunction_t attribGetFunction = nullptr; // names without member, with an object
    classObjectAddressFunction_t objectAddressFunction = nullptr;       // null: the object pointer is the address
    // Offered by a class whose method function dispatches by name to fixed methods: a call
    // site whose call would reach methodDirectFor with an object may run the method directly.
    classImplementationMethodFunction_t methodDirectFor = nullptr;
    classMethodDirectFind_t methodDirectFind = nullptr;
    classMethodDirectRun_t methodDirectRun = nullptr;
    // True for a direct method that only reads its arguments, all before anything it does could
    // run script code (it calls none; a value it replaces may go only after they were read): a
    // call site may lend it the variables' own values and hold the object by its count alone.
    bool (*methodDirectInPlace)(const void* method) = nullptr;
    // Set by a class whose "" member only makes a new object and whose "~" member only deletes
    // it: the same done directly (the object into the value; the object deleted). Used unless
    // guiThreadOnly; a member "" or "~" added later drops its hook.
    void (*makeDirect)(localValueDescription& into) = nullptr;
    void (*releaseDirect)(void* object) = nullptr;
    std::vector<localClassMember*> members; // not owned by the destructor
    // Methods (the destructor too) and attributes of a class whose objects are widgets or
    // belong to the GUI thread run there whichever thread calls them (localGuiThread).
    bool guiThreadOnly = false;

    static std::uint64_t counterStaticTotal; // live declarations

    localClassDeclaration();
    localClassDeclaration(const localClassDeclaration&) = delete;
    localClassDeclaration& operator=(const localClassDeclaration&) = delete;
    virtual ~localClassDeclaration();

    // Appends a new member (allocated here) and returns it.
    localClassMember* memberAdd(std::u16string memberName, classImplementationMethodFunction_t execFunction,
                                classImplementationAttribSetFunction_t setFunction = nullptr,
                                classImplementationAttribGetFunction_t getFunction = nullptr);
    // The last member of exactly that name, or null.
    localClassMember* getMember(const std::u16string& name) const;

    // The object's count at linkCounterOffset, or null for a class without one.
    std::uint32_t* linkCounterIn(void* object) const
    {
        return linkCounterOffset < 0 ? nullptr
                                     : reinterpret_cast<std::uint32_t*>(static_cast<char*>(object) + linkCounterOffset);
    }
    // A reference to the object taken at its count in place; false: the class counts only
    // through its function.
    bool linkCountTake(void* object) const
    {
        std::uint32_t* count = linkCounterIn(object);
        if (count == nullptr) return false;
        ++*count;
        return true;
    }
    // One of several references to the object let go at its count in place; false: the last
    // one, or a class that counts only through its function.
    bool linkCountDropShared(void* object) const
    {
        std::uint32_t* count = linkCounterIn(object);
        if (count == nullptr || *count <= 1) return false;
        --*count;
        return true;
    }

    // Method dispatch; states 11/12 (no object), 27 (object, nothing to call).
    bool methodExec(localReturnStateType& state, localContextUTF8* context, void* object, const std::u16string& name,
                    std::vector<localValueDescription*>* args, localValueDescription*& result);
    // Attribute read (name used as given); states 8, 10, 13.
    bool attrGet(localReturnStateType& state, localContextUTF8* context, void const* object, std::u16string name,
                 localValueDescription*& result);
    // Attribute write; states 9, 10.
    bool attrSet(localReturnStateType& state, localContextUTF8* context, void const* object, std::u16string name,
                 localValueDescription& value);
    // Runs the "~" member for the object (or deletes it directly as the class says); a result it
    // leaves is released.
    bool objDelete(localReturnStateType& state, void* object)
    {
        if (releaseDirect == nullptr || guiThreadOnly) return objDeleteByMember(state, object);
        state = localReturnStateOk;
        releaseDirect(object);
        return true;
    }

    // Dumps: the class line, and the class with its sorted members on standard output.
    std::u16string coutStdWString() const;
    void membersCout(std::u16string text);

    // Hands a declaration built for the life of the process to the one owner that
    // frees it (and its members) at exit, after the statics of every unit that
    // includes this header; *holder, when given, is set to null then. Returns it.
    static localClassDeclaration* keepForProcess(localClassDeclaration* declaration,
                                                 localClassDeclaration** holder = nullptr);
    // The same for any object kept until exit (freed with deleter, newest first).
    static void keepObjectForProcess(void* object, void (*deleter)(void*), localClassDeclaration** holder = nullptr);

private:
    bool objDeleteByMember(localReturnStateType& state, void* object);

    // Members by name (the last of each name), rebuilt when the member count has changed.
    mutable std::unordered_map<std::u16string, localClassMember*, localNameHash> memberIndex;
    mutable std::size_t memberIndexCount = 0;
    // The index's "" and "~" (making and releasing an object), as it has them.
    mutable localClassMember* constructorIndexed = nullptr;
    mutable localClassMember* destructorIndexed = nullptr;
};

// Exit-time owner of kept declarations: one counter object per translation unit,
// the last one destroyed frees them.
class localClassDeclarationKeeper {
public:
    localClassDeclarationKeeper();
    ~localClassDeclarationKeeper();
};
static localClassDeclarationKeeper localClassDeclarationKeeperInstance;
