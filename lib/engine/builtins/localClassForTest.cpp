// localClassForTest: the TEST class's declaration, its method table and attribute functions.
// TEST objects are never counted by values; they are kept until the process ends.
#include "engine/builtins/localClassForTest.h"

#include <cmath>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localScriptClass.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

// The deleter receives an untyped pointer, and deleting through void would be undefined, so the
// class is restored first.
void testObjectDelete(void* object) { delete static_cast<localClassForTest*>(object); }

// Uses the same number formatter as TOSTRING, so traces and script text show the attribute alike.
std::string attribIntText(const localClassForTest* obj) { return u8(localString::doubleToStdWString(obj->attribInt)); }

using call_t = localScriptClassBase<localClassForTest>::call_t;
using method_t = localScriptClassBase<localClassForTest>::method_t;

// The function name in the trace is fixed, whichever method writes it; only the line number tells
// the callers apart. Ending with std::endl flushes, so the trace is out before the method goes on.
void traceLine(const std::string& text, int line)
{
    std::cout << text << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", line)
              << std::endl;
}

bool testToString(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    // The text is a fixed Russian phrase followed by the attribute's number.
    c.result->setValString(u"объект тестового класса [ТЕСТ] c числом " + localString::doubleToStdWString(c.self.attribInt));
    return true;
}

bool testGetInt(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    // Script numbers are doubles, which hold every 32-bit integer exactly.
    c.result->setVal(static_cast<double>(c.self.attribInt));
    return true;
}

bool testGetIntPlusOne(call_t& c)
{
    // The trace comes before the count check, so a call with wrong arguments leaves its line too.
    traceLine(" метод GETINTPLUSONE() thisObj->attribInt=" + attribIntText(&c.self), __LINE__);
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    // The addition is done in double: 2147483647 gives 2147483648 where a 32-bit sum would
    // overflow.
    c.result->setVal(static_cast<double>(c.self.attribInt) + 1);
    return true;
}

// GETINTPLUS(number): the attribute plus the number, with two trace lines on the way.
bool testGetIntPlus(call_t& c)
{
    // Both trace lines print their own source line, so adding or removing lines above them changes
    // the output.
    traceLine(" метод GETINTPLUS() thisObj->attribInt=" + attribIntText(&c.self), __LINE__);
    traceLine(" метод GETINTPLUS() количество параметров=" + std::to_string(c.args.size()), __LINE__);
    // This check must precede the next line, which takes the first argument without looking at the
    // count.
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    const localValueDescription* arg = c.args[0];
    if (arg->type != localValueDescription::typeNumber) return c.fail(localReturnStateArgType);
    // The fraction is kept: 12121212 plus 0.5 gives 12121212.5.
    c.result->setVal(static_cast<double>(c.self.attribInt) + arg->num);
    return true;
}

// The methods, declared by their Latin names only: the Russian ones are reached by a direct
// call of the method function.
const localClassMethodTable<method_t>& testMethods()
{
    // A function-local static is built on the first call, so it does not depend on the order in
    // which other static objects are initialised.
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", u"СТРОКА", testToString, false},
        {u"GETINT", u"ПОЛУЧИТЬЦЕЛОЕ", testGetInt, false},
        {u"GETINTPLUS", u"ПОЛУЧИТЬЦЕЛОЕПЛЮС", testGetIntPlus, false},
        {u"GETINTPLUSONE", u"ПОЛУЧИТЬЦЕЛОЕПЛЮС1", testGetIntPlusOne, false},
    };
    return table;
}

// TEST objects are never counted by values: each is kept until exit.
struct testClass : localScriptClassBase<localClassForTest> {
    static constexpr const char16_t* nameLat = u"TEST";
    static constexpr const char16_t* nameRus = u"ТЕСТ";
    static constexpr const char16_t* description =
        u"тестовый класс для отладки объектно-ориентированного программирования";
    static constexpr const char16_t* slotOwner = u"localClassForTest::classImplementationMethodFunction";
    static constexpr bool destructorMember = false;
    static constexpr bool argsMissingAreNone = true;
    static const table_t& methods() { return testMethods(); }
    static void membersBefore(localClassDeclaration* d, classImplementationMethodFunction_t)
    {
        // SELF gets no setter, which leaves it read-only, while ATTRIBINT gets both a setter and a
        // getter.
        d->memberAdd(u"SELF", nullptr, nullptr, localClassForTest::classImplementationAttribGetFunction);
        d->memberAdd(u"ATTRIBINT", nullptr, localClassForTest::classImplementationAttribSetFunction,
                     localClassForTest::classImplementationAttribGetFunction);
    }
    static bool construct(localReturnStateType&, localContextUTF8*, localValueDescription* result)
    {
        // The object is handed over with its deleter before the result refers to it, so the script
        // value holds a plain pointer and does not own it.
        localClassForTest* made = new localClassForTest;
        localClassDeclaration::keepObjectForProcess(made, testObjectDelete);
        result->setVal(made, localClassForTest::getClassDeclaration());
        return true;
    }
};

} // namespace

localClassDeclaration* localClassForTest::getClassDeclaration() { return localScriptClass<testClass>::declaration(); }

localClassDeclaration* localClassForTest::createClassDeclaration()
{
    // Asked before declaration() is called, because that call builds a missing declaration and the
    // answer would then always be yes.
    if (localScriptClass<testClass>::declared())
        std::cout << localStd::tracePos("createClassDeclaration", "localInterpretatorUTF8", __LINE__) << std::endl;
    return localScriptClass<testClass>::declaration();
}

// This is a constant pointer, not a function body: calls by this name go to the dispatcher the
// template makes for testClass.
const classImplementationMethodFunction_t localClassForTest::classImplementationMethodFunction =
    localScriptClass<testClass>::methodFunction;

bool localClassForTest::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                             void const*& object, const std::u16string& name,
                                                             localValueDescription*& result)
{
    // Comes first because each path below writes to the result, the failing one included.
    localMemoryManager::resultSlotTake(result, u"localClassForTest::classImplementationAttribGetFunction");
    state = localReturnStateOk;
    if (name == u"SELF") {
        // The new value points to the same object, not to a copy, so a change made through SELF
        // shows in the original.
        result->setVal(const_cast<void*>(object), getClassDeclaration());
        return true;
    }
    // Without an object there is no attribute to read, so ATTRIBINT then ends as an unknown
    // attribute.
    if (name == u"ATTRIBINT" && object) {
        result->setVal(static_cast<double>(static_cast<const localClassForTest*>(object)->attribInt));
        return true;
    }
    state = localReturnStateAttrUnknown;
    // A failed read still leaves text in the result besides setting the state.
    result->setValString(u"localErrorTypeATTRIBUTEunknown");
    return false;
}

bool localClassForTest::classImplementationAttribSetFunction(localReturnStateType& state, localContextUTF8*,
                                                             void const*& object, const std::u16string& name,
                                                             localValueDescription& value)
{
    state = localReturnStateOk;
    // The name is compared exactly, so it has to arrive in upper case.
    if (name != u"ATTRIBINT" || !object) {
        state = localReturnStateAttrUnknown;
        return false;
    }
    // Truncating before the range test lets 2147483647.9 pass as 2147483647, and -0.5 becomes 0.
    const double t = std::trunc(value.num);
    // The range has to be proved before the cast further down, since converting a double that does
    // not fit is undefined behaviour.
    if (!(t >= INT32_MIN && t <= INT32_MAX)) { // NaN and values that no 32-bit integer holds
        state = localReturnStateArgValue;
        return false;
    }
    // Written only after all checks, so a refused value leaves the attribute as it was.
    static_cast<localClassForTest*>(const_cast<void*>(object))->attribInt = static_cast<std::int32_t>(t);
    return true;
}
