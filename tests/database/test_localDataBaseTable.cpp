// Tests of DATABASETABLE: its text, FIELDS of a table that is gone, the argument states,
// and CREATEOBJECT refused.
#include <gtest/gtest.h>

#include "support/dataBaseScriptSupport.h"
#include "support/test_builtinsSupport.h"

using namespace dataBaseTest;
using builtinsTest::state;

TEST(localDataBaseTable, textAndFieldsOfATableThatIsGone)
{
    programsExpect({
        {"a table dropped after TABLEGET",
         vtShow + connected +
             "t = db.TABLEGET('numbers'); ? t.TOSTRING(); v = CREATEOBJECT('VALUETABLE');"
             " ? db.QUERYTOVALUETABLE('drop table numbers', v); f = t.FIELDS(); vtShow(f);"
             " ? f.ROWSCOUNT();",
         connectLines + "Таблица базы данных [numbers] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"
                        "ИСТИНА\n"
                        "NAME|TYPE|LENGTH|PRECISION|\n"
                        "0\n"},
    });
}

class localDataBaseTableCalls : public connectedCalls {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(connectedCalls::SetUp());
        expressionTest::assign(context.get(), u"T", "DB.goods");
    }
};

TEST_F(localDataBaseTableCalls, argumentStates)
{
    expectAll({
        {"T.TOSTRING(1)", state(localReturnStateArgCount)},
        {"T.FIELDS(1)", state(localReturnStateArgCount)},
        {"T.FIELDS()", "<VALUETABLE>"},
        {"T.__TEST(0)", "0"},
        {"T.__ТЕСТ()", state(localReturnStateArgCount)},
        {"T.__TEST('1')", state(localReturnStateArgType)},
        {"T.SELECT()", state(localReturnStateMethodUnknown)},
        {"T.name", state(localReturnStateAttrUnknown)},
        {"T.FIELDS", state(localReturnStateAttrNoGet)},
        {"CREATEOBJECT('DATABASETABLE')", state(localReturnStateObjectCreate)},
    });
    EXPECT_TRUE(boxes.shown.empty());
}
