// The script classes side by side: what their one protocol promises every class (members
// listed once, the same states for a static call, an unknown name and a missing argument
// list, a result slot handed back on every failure, the object released once).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "connectors/localClassV77.h"
#include "database/localDataBase.h"
#include "database/localDataBaseRecord.h"
#include "database/localDataBaseTable.h"
#include "engine/builtins/localClassForTest.h"
#include "forms/localForm.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"
#include "values/localDateTime.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"

namespace {

using args_t = std::vector<localValueDescription*>;

struct scriptClass {
    const char* title;
    localClassDeclaration* (*declaration)();
    classImplementationMethodFunction_t method;
    bool constructs;                         // "" without an object gives an object
    localReturnStateType missingArgs;        // an object's method called without an argument list
    std::function<std::uint64_t()> liveObjects; // null: not counted here
    std::function<void*()> make = nullptr;      // an object made without "" (null: only "" makes one)
};

// A table of a DATABASE that is gone at once: tables and records outlive their owner.
void* dataBaseTableMake()
{
    const std::unique_ptr<localDataBase> owner(new localDataBase);
    return new localDataBaseTable(owner.get(), u"goods");
}

const std::vector<scriptClass>& classes()
{
    static const std::vector<scriptClass> all{
        {"VALUELIST", localValueList::getClassDeclaration, localValueList::classImplementationMethodFunction, true,
         localReturnStateCodeError, [] { return localValueList::counterStaticTotal; }},
        {"VALUETABLE", localValueTable::getClassDeclaration, localValueTable::classImplementationMethodFunction, true,
         localReturnStateCodeError, [] { return localValueTable::counterStaticTotal; }},
        {"TEST", localClassForTest::getClassDeclaration, localClassForTest::classImplementationMethodFunction, true,
         localReturnStateMethodUnknown, nullptr},
        {"DATE", localDateTime::getClassDeclaration, localDateTime::classImplementationMethodFunction, true,
         localReturnStateCodeError, nullptr},
        {"TABLEDOCUMENT", localSxl::getClassDeclaration, localSxl::classImplementationMethodFunction, true,
         localReturnStateCodeError, nullptr},
        {"V77", localClassV77::getClassDeclaration, localClassV77::classImplementationMethodFunction, false,
         localReturnStateCodeError, nullptr},
        {"FORM", localForm::getClassDeclaration, localForm::classImplementationMethodFunction, false,
         localReturnStateCodeError, nullptr},
        {"DATABASE", localDataBase::getClassDeclaration, localDataBase::classImplementationMethodFunction, true,
         localReturnStateCodeError, [] { return localDataBase::counterStaticTotal; }},
        {"DATABASETABLE", localDataBaseTable::getClassDeclaration, localDataBaseTable::classImplementationMethodFunction,
         false, localReturnStateCodeError, [] { return localDataBaseTable::counterStaticTotal; }, dataBaseTableMake},
        {"DATABASERECORD", localDataBaseRecord::getClassDeclaration,
         localDataBaseRecord::classImplementationMethodFunction, false, localReturnStateCodeError,
         [] { return localDataBaseRecord::counterStaticTotal; },
         [] { return static_cast<void*>(new localDataBaseRecord(static_cast<localDataBaseTable*>(dataBaseTableMake()))); }},
    };
    return all;
}

// One call of a class's method function; the result slot it hands back is released.
localReturnStateType call(const scriptClass& c, void* object, const std::u16string& name, args_t* args,
                          bool* made = nullptr, localValueDescription* keep = nullptr)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    const bool ok = c.method(state, nullptr, object, name, args, result);
    EXPECT_NE(result, nullptr) << c.title << " handed back no result slot for " << std::string(name.begin(), name.end());
    if (result == nullptr) return state;
    if (keep != nullptr) keep->setVal(result);
    result->linkCounterDec();
    if (made != nullptr) *made = ok;
    return ok ? localReturnStateOk : state;
}

// A new object of the class, held: from "" when the class constructs, else made directly.
bool objectNew(const scriptClass& c, localValueDescription& held)
{
    if (c.make) {
        held.setVal(c.make(), c.declaration());
        return true;
    }
    bool made = false;
    call(c, nullptr, u"", nullptr, &made, &held);
    return made;
}

void PrintTo(const scriptClass& c, std::ostream* out) { *out << c.title; }

class ScriptClasses : public testing::TestWithParam<scriptClass> {};

} // namespace

TEST_P(ScriptClasses, DeclarationIsMadeOnceAndListsEveryMemberOnce)
{
    const scriptClass& c = GetParam();
    localClassDeclaration* d = c.declaration();
    EXPECT_EQ(d, c.declaration());
    EXPECT_EQ(d->getMember(u"")->exec, c.method);
    std::set<std::u16string> seen;
    for (const localClassMember* m : d->members)
        EXPECT_TRUE(seen.insert(m->name).second) << c.title << " lists a member twice";
}

TEST_P(ScriptClasses, EveryClassAnswersAStaticCallAndAnUnknownNameAlike)
{
    const scriptClass& c = GetParam();
    args_t none;
    EXPECT_EQ(call(c, nullptr, u"NOSUCHMETHOD", &none), localReturnStateStaticCall);
    EXPECT_EQ(call(c, nullptr, u"NOSUCHMETHOD", nullptr), localReturnStateStaticCall);
    if (c.make) { // its objects come from elsewhere: "" makes none
        bool made = true;
        EXPECT_EQ(call(c, nullptr, u"", &none, &made), localReturnStateObjectCreate);
        EXPECT_FALSE(made);
    }
    if (!c.constructs && !c.make) return; // no object to ask
    localValueDescription held;
    ASSERT_TRUE(objectNew(c, held));
    ASSERT_EQ(held.type, localValueDescription::typeObject);
    EXPECT_EQ(held.objectClass, c.declaration()) << "every object of a class shares its declaration";
    EXPECT_EQ(call(c, held.object, u"NOSUCHMETHOD", &none), localReturnStateMethodUnknown);
    EXPECT_EQ(call(c, held.object, u"NOSUCHMETHOD", nullptr), c.missingArgs);
    if (c.declaration()->getMember(u"~") == nullptr) { // no destructor member: "~" is no name either
        EXPECT_EQ(call(c, held.object, u"~", &none), localReturnStateMethodUnknown);
    }
    if (c.title == std::string("TABLEDOCUMENT")) delete localSxl::fromObject(held.object);
}

// A counted object goes when its last link goes, once; "~" deletes a live one at once.
TEST_P(ScriptClasses, CountedObjectsAreReleasedOnceAtTheLastLink)
{
    const scriptClass& c = GetParam();
    if (!c.liveObjects) GTEST_SKIP() << c.title << " objects are kept until exit, not counted";
    const std::uint64_t before = c.liveObjects();
    {
        localValueDescription first, second;
        ASSERT_TRUE(objectNew(c, first));
        second.setVal(&first);
        EXPECT_EQ(c.liveObjects(), before + 1);
        first.setVal(0);
        EXPECT_EQ(c.liveObjects(), before + 1) << "released while a link was left";
    }
    EXPECT_EQ(c.liveObjects(), before);

    void* object = c.make ? c.make() : nullptr;
    if (object == nullptr) {
        localReturnStateType state = localReturnStateOk;
        localValueDescription* result = nullptr;
        void* none0 = nullptr;
        ASSERT_TRUE(c.method(state, nullptr, none0, u"", nullptr, result));
        object = result->object;
        result->object = nullptr; // the value lets go of the object without counting
        result->type = localValueDescription::typeNumber;
        result->linkCounterDec();
    }
    EXPECT_EQ(c.liveObjects(), before + 1);
    args_t none;
    EXPECT_EQ(call(c, object, u"~", &none), localReturnStateOk);
    EXPECT_EQ(c.liveObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(everyClass, ScriptClasses, testing::ValuesIn(classes()),
                         [](const testing::TestParamInfo<scriptClass>& info) { return std::string(info.param.title); });
