// Test helpers for script values: plain values of each kind, method calls made the
// way scripts make them (methodExec, null context), and a class that counts "~".
#pragma once
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace valueTest {

inline localValueDescription num(double d)
{
    localValueDescription v;
    v.setVal(d);
    return v;
}

inline localValueDescription str(const std::u16string& s)
{
    localValueDescription v;
    v.setValString(s);
    return v;
}

inline localValueDescription boo(bool b)
{
    localValueDescription v;
    v.setValBool(b);
    return v;
}

struct callResult {
    bool ok = false;
    localReturnStateType state = localReturnStateOk;
    localValueDescription value;
};

// Calls a method as the evaluator does and hands back a copy of the result; the
// pool slot is released here.
inline callResult call(const localValueDescription& target, const std::u16string& name,
                       std::vector<localValueDescription> args = {})
{
    callResult r;
    std::vector<localValueDescription*> pointers;
    for (localValueDescription& a : args) pointers.push_back(&a);
    localValueDescription* result = nullptr;
    r.ok = target.methodExec(r.state, nullptr, name, &pointers, result);
    if (result) {
        r.value.setVal(result);
        result->linkCounterDec();
    }
    return r;
}

// A new object of a class through its constructor member.
inline localValueDescription objectNew(localClassDeclaration* declaration)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    bool ok = declaration->methodExec(state, nullptr, nullptr, u"", nullptr, result);
    EXPECT_TRUE(ok);
    localValueDescription v(*result);
    result->linkCounterDec();
    return v;
}

inline localValueDescription listNew() { return objectNew(localValueList::getClassDeclaration()); }
inline localValueDescription tableNew() { return objectNew(localValueTable::getClassDeclaration()); }
inline localValueList* listOf(const localValueDescription& v) { return static_cast<localValueList*>(v.object); }
inline localValueTable* tableOf(const localValueDescription& v) { return static_cast<localValueTable*>(v.object); }

inline std::string u8s(const std::u16string& s) { return localString::wstringToStdStringMultibyte(s); }

// A script class whose objects count their references and their "~" calls.
struct countedObject {
    int links = 0;
    static int deletes;
};
inline int countedObject::deletes = 0;

inline int countedLinks(void*& object, int delta)
{
    countedObject* o = static_cast<countedObject*>(object);
    o->links += delta;
    return o->links;
}

inline bool countedMethods(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string& name,
                           std::vector<localValueDescription*>*, localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"countedMethods");
    state = localReturnStateOk;
    if (name == u"~") {
        ++countedObject::deletes;
        delete static_cast<countedObject*>(object);
        return true;
    }
    if (name == u"TOSTRING") {
        result->setValString(u"counted");
        return true;
    }
    state = localReturnStateMethodUnknown;
    return false;
}

inline localClassDeclaration* countedClass()
{
    static localClassDeclaration* declaration = nullptr;
    if (!declaration) {
        localClassDeclaration* d = new localClassDeclaration;
        d->nameLat = u"COUNTED";
        d->nameRus = u"СЧЁТНЫЙ";
        d->linkCounterFunction = countedLinks;
        d->memberAdd(u"~", countedMethods);
        d->memberAdd(u"TOSTRING", countedMethods);
        declaration = localClassDeclaration::keepForProcess(d, &declaration);
    }
    return declaration;
}

// One row of a method table: the call, the state it must leave, the text of its result
// (when given) and the container's text afterwards (null: unchanged).
struct methodCase {
    const char16_t* name;
    std::vector<localValueDescription> args;
    localReturnStateType state; // 54: success
    const char16_t* result;
    const char16_t* after;
};

// Runs one row on the target and checks it; `before` is the container's text before the call.
template <typename contentFunction>
void methodCaseCheck(const localValueDescription& target, methodCase& c, const std::u16string& before,
                     contentFunction content)
{
    testing::internal::CaptureStdout();
    callResult r = call(target, c.name, c.args);
    testing::internal::GetCapturedStdout();
    SCOPED_TRACE(u8s(c.name) + " with " + std::to_string(c.args.size()) + " arguments");
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.ok, c.state == localReturnStateOk);
    if (c.result) {
        EXPECT_EQ(u8s(r.value.toString()), u8s(c.result));
    }
    EXPECT_EQ(u8s(content()), u8s(c.after ? std::u16string(c.after) : before));
}

// The declaration's members are exactly names, in that order, each run by exec.
inline void membersCheck(const localClassDeclaration* d, const std::vector<std::u16string>& names,
                         classImplementationMethodFunction_t exec)
{
    ASSERT_EQ(d->members.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(u8s(d->members[i]->name), u8s(names[i])) << "member " << i;
        EXPECT_EQ(d->members[i]->exec, exec) << u8s(names[i]);
    }
}

} // namespace valueTest
