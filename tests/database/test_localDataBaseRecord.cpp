// Tests of DATABASERECORD: the column variables before any row, SELECT and NEXT through
// every cursor state, values as texts (NULL, a quote, Cyrillic), attributes by exact case,
// every argument state, a condition holding a second statement refused, and NEXT that
// never writes a variable outside the record.
#include <gtest/gtest.h>

#include "database/localDataBaseRecord.h"
#include "support/dataBaseScriptSupport.h"
#include "support/test_builtinsSupport.h"

using namespace dataBaseTest;
using builtinsTest::state;

TEST(localDataBaseRecord, selectAndNextThroughEveryCursorState)
{
    const std::string record = connected + "r = db.RECORDGET('goods'); ";
    programsExpect({
        {"fresh, selected, on a row, after the end",
         record + "? r.id; ? r.NEXT(); ? r.SELECT('qty > 5'); ? r.name; ? r.NEXT(); ? r.name + '/' + r.price + '/' +"
                  " r.qty; ? r.NEXT(); ? r.name; ? r.NEXT(); ? r.SELECT(); ? r.name; ? r.NEXT(); ? r.name;"
                  " ? r.NEXT(); ? r.name;",
         connectLines +
             "Запись таблицы [goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [goods] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "value of [id]\n"
             "ЛОЖЬ\n"
             "ИСТИНА\n"
             "value of [name]\n"
             "ИСТИНА\n"
             "Кофе/7.25/10\n"
             "ЛОЖЬ\n"
             "Кофе\n"
             "ЛОЖЬ\n"
             "ИСТИНА\n"
             "Кофе\n"
             "ИСТИНА\n"
             "Tea\n"
             "ИСТИНА\n"
             "O'Brien\n"},
        {"a failed SELECT and one without rows keep the variables",
         record + "r.SELECT('id = 2'); r.NEXT(); ? '[' + r.price + '][' + r.name + ']'; ? r.SELECT('no such');"
                  " ? r.NEXT(); ? r.name; ? r.SELECT('id = 99'); ? r.NEXT(); ? r.name;"
                  " ? r.SELECT('1 = 1; DELETE FROM goods'); ? r.NEXT(); t = CREATEOBJECT('VALUETABLE');"
                  " db.QUERYTOVALUETABLE('select count(*) from goods', t); ? t.VALUEGET(1, 1);",
         connectLines +
             "Запись таблицы [goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [goods] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "[][O'Brien]\n"
             "ЛОЖЬ\n"
             "ЛОЖЬ\n"
             "O'Brien\n"
             "ИСТИНА\n"
             "ЛОЖЬ\n"
             "O'Brien\n"
             "ЛОЖЬ\n"
             "ЛОЖЬ\n"
             "3\n"},
        {"a loop over the selected rows",
         record + "r.SELECT('price > 10 OR price IS NULL'); WHILE r.NEXT() DO ? r.name; ENDDO; ? r.name;",
         connectLines +
             "Запись таблицы [goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [goods] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "Tea\n"
             "O'Brien\n"
             "O'Brien\n"},
        {"text, DISPLAY and FIELDS",
         vtShow + record + "? r.TOSTRING(); r.SELECT('id = 3'); r.NEXT(); ? r.DISPLAY(); f = r.FIELDS(); vtShow(f);",
         connectLines +
             "Запись таблицы [goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [goods] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "Запись таблицы [goods] adr [0xADDR] \n"
             "\n"
             "СПИСОК ПЕРЕМЕННЫХ *************** \n"
             "в том числе список переменных для  регистрозависимого  контекста [0xADDR]  потомка контекста [0xADDR] \n"
             "0 [0xADDR] var [id] :  address: [0xADDR]  Type: [СТРОКА]  num: [0]  pointer: [0]  wStr: [3]  Val: [3] \n"
             "1 [0xADDR] var [name] :  address: [0xADDR]  Type: [СТРОКА]  num: [0]  pointer: [0]  wStr: [Кофе]  Val: "
             "[Кофе] \n"
             "2 [0xADDR] var [price] :  address: [0xADDR]  Type: [СТРОКА]  num: [0]  pointer: [0]  wStr: [7.25]  Val: "
             "[7.25] \n"
             "3 [0xADDR] var [qty] :  address: [0xADDR]  Type: [СТРОКА]  num: [0]  pointer: [0]  wStr: [10]  Val: [10] "
             "\n"
             "\n"
             "в том числе список переменных для  ГЛОБАЛЬНОГО  контекста [0xADDR] \n"
             "GLOBALS\n"
             "\n"
             "Accessible RAM: MEMORY func: dispMemo file: ../lib/localInterpretatorUTF8 line: N\n"
             "ИСТИНА\n"
             "NAME|TYPE|LENGTH|PRECISION|\n"
             "СТРОКА:id|СТРОКА:|ЧИСЛО:0|ЧИСЛО:0|\n"
             "СТРОКА:name|СТРОКА:VARCHAR|ЧИСЛО:50|ЧИСЛО:0|\n"
             "СТРОКА:price|СТРОКА:NUMERIC|ЧИСЛО:10|ЧИСЛО:0|\n"
             "СТРОКА:qty|СТРОКА:INTEGER|ЧИСЛО:24|ЧИСЛО:0|\n"},
    });
}

class localDataBaseRecordCalls : public connectedCalls {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(connectedCalls::SetUp());
        shellTest::coutCapture quiet;
        expressionTest::assign(context.get(), u"R", "DB.RECORDGET(' goods')");
    }
};

TEST_F(localDataBaseRecordCalls, argumentStatesAndAttributesByExactCase)
{
    expectAll({
        {"R.TOSTRING(1)", state(localReturnStateArgCount)},
        {"R.SELECT('a', 'b')", state(localReturnStateArgCount)},
        {"R.SELECT(1)", state(localReturnStateArgType)},
        {"R.NEXT(1)", state(localReturnStateArgCount)},
        {"R.DISPLAY(1)", state(localReturnStateArgCount)},
        {"R.FIELDS(1)", state(localReturnStateArgCount)},
        {"R.__TEST(-0.5)", "0"},
        {"R.__ТЕСТ(1, 2)", state(localReturnStateArgCount)},
        {"R.__TEST(R)", state(localReturnStateArgType)},
        {"R.СТРОКА()", state(localReturnStateMethodUnknown)},
        {"R.id", "\"value of [id]\""},
        {"R.ID", state(localReturnStateAttrUnknown)},
        {"R.Name", state(localReturnStateAttrUnknown)},
        {"R.NEXT", state(localReturnStateAttrNoGet)},
        {"R.SELECT('id = 1')", "TRUE"},
        {"R.NEXT()", "TRUE"},
        {"R.id", "\"1\""},
        {"R.qty", "\"3\""},
    });
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(localDataBaseRecordCalls, nextKeepsItsColumnsInTheRecordWhateverTheCallerHolds)
{
    const globalVariable extraGlobal(u"EXTRA", u"mine");
    data.file.cli("ALTER TABLE goods ADD COLUMN extra TEXT; UPDATE goods SET extra = 'new';");
    expectAll({
        {"R.SELECT('id = 1')", "TRUE"},
        {"R.NEXT()", "TRUE"},
        {"R.extra", "\"new\""}, // a column the record did not know when it was made
        {"R.EXTRA", "\"mine\""},
    });
    localVariableDescription* extra = expressionTest::global()->varGetPointerOrNULL(u"EXTRA");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->value->wStr, u"mine");
}

TEST(localDataBaseRecord, namesThatNeedQuotesAndColumnsAsWritten)
{
    dataFile data("CREATE TABLE \"price list\" (id INTEGER PRIMARY KEY, \"item name\" TEXT, Qty INTEGER);"
                  "INSERT INTO \"price list\" VALUES (1, 'Чай', 2);");
    testDialogRecorder boxes;
    const scriptOutcome o =
        programRun(connected + "r = db.RECORDGET('price list'); ? r.SELECT('Qty = 2'); ? r.NEXT(); ? r.Qty;"
                               " t = db.TABLEGET('price list'); f = t.FIELDS(); ? f.VALUEGET(2, 'Name');",
                   data);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.output.substr(o.output.rfind("line: N\n") + 8), "ИСТИНА\nИСТИНА\n2\nitem name\n");
    EXPECT_TRUE(boxes.shown.empty());
}

// Column names that Qt's driver would spoil (it drops double quotes, so "c""q" read as cq):
// NEXT writes each column to the variable named as the column is, and no two to one.
TEST(localDataBaseRecord, nextNamesEachVariableAsItsColumn)
{
    dataFile data("CREATE TABLE q (cq TEXT, \"c\"\"q\" TEXT, \"a b\" TEXT, \"it's\" TEXT, \"\"\"\" TEXT);"
                  "INSERT INTO q VALUES ('first', 'second', 'third', 'fourth', 'fifth');");
    testDialogRecorder boxes;
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    {
        shellTest::coutCapture quiet;
        expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
        ASSERT_EQ(expressionTest::evaluate("DB.CONNECT()", context.get()).shown, "TRUE");
        expressionTest::assign(context.get(), u"R", "DB.RECORDGET('q')");
    }
    ASSERT_EQ(expressionTest::evaluate("R.SELECT()", context.get()).shown, "TRUE");
    ASSERT_EQ(expressionTest::evaluate("R.NEXT()", context.get()).shown, "TRUE");
    localVariableDescription* r = context->varGetPointerOrNULL(u"R");
    ASSERT_TRUE(r != nullptr && r->value->object != nullptr);
    localContextUTF8* columns = static_cast<localDataBaseRecord*>(r->value->object)->context;
    const std::pair<std::u16string, std::u16string> expected[] = {
        {u"cq", u"first"}, {u"c\"q", u"second"}, {u"a b", u"third"}, {u"it's", u"fourth"}, {u"\"", u"fifth"}};
    for (const auto& e : expected) {
        const localVariableDescription* v = columns->varGetPointerOrNULL(e.first);
        ASSERT_NE(v, nullptr) << u8(e.first);
        EXPECT_EQ(u8(v->value->wStr), u8(e.second)) << u8(e.first);
    }
    EXPECT_EQ(columns->variables.size(), 5u);
    EXPECT_EQ(expressionTest::evaluate("R.cq", context.get()).shown, "\"first\"");
    EXPECT_TRUE(boxes.shown.empty());
}

// A BLOB of every byte value reaches a script as its bytes in hexadecimal, through a record
// and through a query, on a table named with a dot, quotes and spaces; so do its fields.
TEST(localDataBaseRecord, blobsReachScriptsWholeOnATableOfAnyName)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += "0123456789ABCDEF"[i / 16], bytes += "0123456789ABCDEF"[i % 16];
    dataFile data("CREATE TABLE \"v1.2 \"\"odd\"\" prices\" (id INTEGER PRIMARY KEY, b BLOB, p NUMERIC(10,2));"
                  "INSERT INTO \"v1.2 \"\"odd\"\" prices\" VALUES (1, X'" + bytes + "', 0.99);");
    const std::string hex = data.file.cli("SELECT hex(b) FROM \"v1.2 \"\"odd\"\" prices\";");
    ASSERT_EQ(hex, bytes + "\n");
    testDialogRecorder boxes;
    const scriptOutcome o = programRun(
        connected + "r = db.RECORDGET('v1.2 \"odd\" prices'); ? r.SELECT(); ? r.NEXT(); ? 'b=' + r.b;"
                    " t = CREATEOBJECT('VALUETABLE'); db.QUERYTOVALUETABLE('select b from \"v1.2 \"\"odd\"\" prices\"', t);"
                    " ? 'q=' + t.VALUEGET(1, 1); f = CREATEOBJECT('VALUETABLE'); db.TABLEFIELDS('v1.2 \"odd\" prices', f);"
                    " ? 'fields=' + STRING(f.ROWSCOUNT()) + f.VALUEGET(2, 1);",
        data);
    EXPECT_TRUE(o.ok) << o.output;
    EXPECT_NE(o.output.find("b=" + bytes + "\n"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("q=" + bytes + "\n"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("fields=3b\n"), std::string::npos) << o.output;
    EXPECT_TRUE(boxes.shown.empty());
}
