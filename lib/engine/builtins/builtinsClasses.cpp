// Built-in class functions: loading the loadable classes into the registry, testing
// for them, creating objects, and writing classes and their members.
#include <iostream>

#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localContextUTF8.h"
#include "engine/localLoadableClasses.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// The order matters: argTypeIs reads element 0 unchecked, so the count test must stop an empty
// list first. The state left is 31 for a wrong count, 33 for a wrong type.
bool oneString(localReturnStateType& state, argsType* args)
{
    return argCountIs(state, args, 1, 1) && argTypeIs(state, args, 0, localValueDescription::typeString);
}

// CLASSLOADED (name): an unregistered class is a successful false here, whereas CLASSLOAD fails
// when it cannot register one. Both pass the name through trimL alone, so they look up the same
// text.
bool classLoadedBuiltin(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*& result)
{
    if (!oneString(state, args)) return false;
    result->setValBool(localContextUTF8::classLoaded(localString::trimL((*args)[0]->wStr)));
    return true;
}

// CLASSLOAD (name): true when the class is or becomes registered; 14 otherwise.
bool classLoad(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
               localValueDescription*& result)
{
    if (!oneString(state, args)) return false;
    const std::u16string name = localString::trimL((*args)[0]->wStr);
    // A class already registered answers true at once, without its declarations being registered a
    // second time.
    if (localContextUTF8::classLoaded(name)) {
        result->setValBool(true);
        return true;
    }
    // Each declaration is registered in turn; the last registration's answer counts.
    const std::vector<localClassDeclaration*> declarations =
        name.empty() ? std::vector<localClassDeclaration*>()
                     : localLoadableClasses::find(localString::wstringToUpper(name));
    // Starts false, so an empty name or one without declarations ends in the failure below. Two
    // declarations answering false, then true, count as loaded.
    bool registered = false;
    for (localClassDeclaration* declaration : declarations) registered = localContextUTF8::classReg(declaration);
    if (!registered) {
        // The value becomes false even though the call fails, replacing the number 0 the
        // dispatcher put there.
        result->setValBool(false);
        state = localReturnStateClassUnknown;
        return false;
    }
    result->setValBool(true);
    return true;
}

// CREATEOBJECT (class): a new object of a registered class, with createObj's state.
bool createObject(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&, argsType* args,
                  localValueDescription*& result)
{
    if (!oneString(state, args)) return false;
    // The name goes on untrimmed, unlike in the other functions that take one class name.
    // objectMake fills the pool value in place, and its state and answer are handed on unchanged.
    return objectContext(object)->objectMake(state, (*args)[0]->wStr, *result);
}

// CLASSDISPLAY (class): the class line and its members; 14 for an unknown class.
bool classDisplay(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                  localValueDescription*& result)
{
    if (!oneString(state, args)) return false;
    localClassDeclaration* declaration =
        localContextUTF8::getClassDeclarationByName(localString::trimL(localString::trimR((*args)[0]->wStr)));
    if (!declaration) {
        state = localReturnStateClassUnknown;
        return false;
    }
    std::cout << u8(declaration->coutStdWString()) << std::endl;
    declaration->membersCout(u"");
    result->setVal(0.0);
    return true;
}

// CLASSESDISPLAY ([text]): the listing is left to the object context's dispClasses; the value is
// 0.
bool classesDisplay(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&,
                    argsType* args, localValueDescription*& result)
{
    // The type is tested only when an argument is there, because argTypeIs does not check the
    // index.
    if (!argCountIs(state, args, 0, 1) ||
        (args->size() == 1 && !argTypeIs(state, args, 0, localValueDescription::typeString)))
        return false;
    // No argument and an empty string reach dispClasses as the same text.
    objectContext(object)->dispClasses(args->empty() ? std::u16string() : (*args)[0]->wStr);
    result->setVal(0.0);
    return true;
}

} // namespace

// The topic list in builtins.h declares this function by its name, Classes after the prefix, so
// the two must change together. The counts given here must match what each function checks itself:
// 1 to 1 where oneString is used, 0 to 1 for classesDisplay. Names are in upper case because find
// is given upper-case names.
void builtinsRegisterClasses(localBuiltinTable& table)
{
    table.add(u"CLASSLOADED", u"КЛАССЗАГРУЖЕН", classLoadedBuiltin, 1, 1);
    table.add(u"CLASSLOAD", u"КЛАССЗАГРУЗИТЬ", classLoad, 1, 1);
    table.add(u"CREATEOBJECT", u"СОЗДАТЬОБЪЕКТ", createObject, 1, 1);
    table.add(u"CLASSDISPLAY", u"КЛАССПОКАЗАТЬ", classDisplay, 1, 1);
    table.add(u"CLASSESDISPLAY", u"КЛАССЫПОКАЗАТЬ", classesDisplay, 0, 1);
}
