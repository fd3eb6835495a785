// localClassForTest: the TEST class's declaration, its method table and attribute functions.
// TEST objects are never counted by values; they are kept until the process ends.
#include "engine/builtins/localClassForTest.h"

#include <cmath>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

localClassDeclaration* localClassForTest::classDeclaration = nullptr;

namespace {

void testObjectDelete(void* object) { delete static_cast<localClassForTest*>(object); }

std::string attribIntText(const localClassForTest* obj) { return u8(localString::doubleToStdWString(obj->attribInt)); }

typedef std::vector<localValueDescription*> argsType;

// A method on an existing object; result already holds a slot with the number 0. Null args
// count as none, except for GETINTPLUS.
typedef bool (*testMethod_t)(localReturnStateType& state, localClassForTest* self, argsType* args,
                             localValueDescription* result);

bool noArgs(const argsType* args) { return !args || args->empty(); }

bool testToString(localReturnStateType& state, localClassForTest* self, argsType* args, localValueDescription* result)
{
    if (!noArgs(args)) {
        state = localReturnStateArgCount;
        return false;
    }
    result->setValString(u"объект тестового класса [ТЕСТ] c числом " +
                         localString::doubleToStdWString(self->attribInt));
    return true;
}

bool testGetInt(localReturnStateType& state, localClassForTest* self, argsType* args, localValueDescription* result)
{
    if (!noArgs(args)) {
        state = localReturnStateArgCount;
        return false;
    }
    result->setVal(static_cast<double>(self->attribInt));
    return true;
}

bool testGetIntPlusOne(localReturnStateType& state, localClassForTest* self, argsType* args,
                       localValueDescription* result)
{
    std::cout << " метод GETINTPLUSONE() thisObj->attribInt=" << attribIntText(self)
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    if (!noArgs(args)) {
        state = localReturnStateArgCount;
        return false;
    }
    result->setVal(static_cast<double>(self->attribInt) + 1);
    return true;
}

// GETINTPLUS(number): the attribute plus the number, with two trace lines on the way.
bool testGetIntPlus(localReturnStateType& state, localClassForTest* self, argsType* args, localValueDescription* result)
{
    std::cout << " метод GETINTPLUS() thisObj->attribInt=" << attribIntText(self)
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    if (!args) {
        state = localReturnStateArgCount;
        return false;
    }
    std::cout << " метод GETINTPLUS() количество параметров=" << args->size()
              << localStd::tracePos("classImplementationMethodFunction", "localInterpretatorUTF8", __LINE__)
              << std::endl;
    if (args->size() != 1) {
        state = localReturnStateArgCount;
        return false;
    }
    const localValueDescription* arg = (*args)[0];
    if (arg->type != localValueDescription::typeNumber) {
        state = localReturnStateArgType;
        return false;
    }
    result->setVal(static_cast<double>(self->attribInt) + arg->num);
    return true;
}

// The methods, declared by their Latin names only: the Russian ones are reached by a direct
// call of the method function.
const localClassMethodTable<testMethod_t>& testMethods()
{
    static const localClassMethodTable<testMethod_t> table{
        {u"TOSTRING", u"СТРОКА", testToString, false},
        {u"GETINT", u"ПОЛУЧИТЬЦЕЛОЕ", testGetInt, false},
        {u"GETINTPLUS", u"ПОЛУЧИТЬЦЕЛОЕПЛЮС", testGetIntPlus, false},
        {u"GETINTPLUSONE", u"ПОЛУЧИТЬЦЕЛОЕПЛЮС1", testGetIntPlusOne, false},
    };
    return table;
}

} // namespace

localClassDeclaration* localClassForTest::getClassDeclaration()
{
    if (!classDeclaration)
        classDeclaration = localClassDeclaration::keepForProcess(createClassDeclaration(), &classDeclaration);
    return classDeclaration;
}

localClassDeclaration* localClassForTest::createClassDeclaration()
{
    if (classDeclaration) {
        std::cout << localStd::tracePos("createClassDeclaration", "localInterpretatorUTF8", __LINE__) << std::endl;
        return classDeclaration;
    }
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"TEST";
    d->nameRus = u"ТЕСТ";
    d->description = u"тестовый класс для отладки объектно-ориентированного программирования";
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"SELF", nullptr, nullptr, classImplementationAttribGetFunction);
    d->memberAdd(u"ATTRIBINT", nullptr, classImplementationAttribSetFunction, classImplementationAttribGetFunction);
    testMethods().membersAdd(d, classImplementationMethodFunction);
    return d;
}

bool localClassForTest::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8*, void*& object,
                                                          std::u16string name,
                                                          std::vector<localValueDescription*>* args,
                                                          localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localClassForTest::classImplementationMethodFunction");
    state = localReturnStateOk;

    if (!object) {
        if (!name.empty()) {
            state = localReturnStateStaticCall;
            return false;
        }
        localClassForTest* obj = new localClassForTest;
        localClassDeclaration::keepObjectForProcess(obj, testObjectDelete);
        result->setVal(obj, getClassDeclaration());
        return true;
    }

    const testMethod_t run = testMethods().find(name);
    if (run == nullptr) {
        state = localReturnStateMethodUnknown;
        return false;
    }
    return run(state, static_cast<localClassForTest*>(object), args, result);
}

bool localClassForTest::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                             void const*& object, std::u16string name,
                                                             localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localClassForTest::classImplementationAttribGetFunction");
    state = localReturnStateOk;
    if (name == u"SELF") {
        result->setVal(const_cast<void*>(object), getClassDeclaration());
        return true;
    }
    if (name == u"ATTRIBINT" && object) {
        result->setVal(static_cast<double>(static_cast<const localClassForTest*>(object)->attribInt));
        return true;
    }
    state = localReturnStateAttrUnknown;
    result->setValString(u"localErrorTypeATTRIBUTEunknown");
    return false;
}

bool localClassForTest::classImplementationAttribSetFunction(localReturnStateType& state, localContextUTF8*,
                                                             void const*& object, std::u16string name,
                                                             localValueDescription& value)
{
    state = localReturnStateOk;
    if (name != u"ATTRIBINT" || !object) {
        state = localReturnStateAttrUnknown;
        return false;
    }
    const double t = std::trunc(value.num);
    if (!(t >= INT32_MIN && t <= INT32_MAX)) { // NaN and values that no 32-bit integer holds
        state = localReturnStateArgValue;
        return false;
    }
    static_cast<localClassForTest*>(const_cast<void*>(object))->attribInt = static_cast<std::int32_t>(t);
    return true;
}
