// Tests of VALUETABLE: its script methods as a table of cases with their error
// states, sorting, the current-row attributes and the member operations.
#include "support/test_valueHelpers.h"
#include <gtest/gtest.h>
#include <limits>

using namespace valueTest;

namespace {

// A NaN compares false with every number, so a range check made of "below 1" and "above the count"
// would let it pass. The cases that use it expect the out-of-range state for a column and for a
// row number.
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// Columns NAME, PRICE; rows (b 2) (a 10) (c 1).
struct tableFixture : ::testing::Test {
    // Owns the table under test. fill() puts a new table here, so a pointer taken from t() earlier
    // must not be used after a refill.
    localValueDescription table;
    void SetUp() override { fill(); }
    // Builds the start state from nothing. A new table is made instead of clearing the old one
    // because CLEAR keeps the current row number, which would leak from one case into the next.
    void fill()
    {
        table = tableNew();
        localValueTable* t = tableOf(table);
        // The names are given in mixed case and stored in upper case: content() shows them as NAME
        // and PRICE, and lookups by "price" or "Price" find the same column.
        t->columnAdd(u"name");
        t->columnAdd(u"Price");
        const char16_t* names[] = {u"b", u"a", u"c"};
        double prices[] = {2, 10, 1};
        for (unsigned r = 0; r < 3; ++r) {
            // Position 0 appends, so in pass r the new row has index r and the two writes below
            // hit it. Any other order of these calls would write to a row that does not exist yet.
            t->rowNew(0);
            localValueDescription n = str(names[r]), p = num(prices[r]);
            // Indexes count from zero here, while the script methods count rows and columns from
            // one: index 1, 1 is what VALUEGET reaches as 2, 2.
            t->setValueByIdx(r, 0, n);
            t->setValueByIdx(r, 1, p);
        }
    }
    // Looks the object up on each call, so it follows the table that fill() made last.
    localValueTable* t() { return tableOf(table); }
    // "COL,COL|v,v|v,v|" of the whole table.
    std::u16string content()
    {
        // A table without columns and rows gives just "|", the text expected after CLEAR; this
        // shows that CLEAR drops the columns as well as the rows.
        std::u16string s;
        for (std::size_t c = 0; c < t()->columns.size(); ++c) s += (c ? u"," : u"") + t()->columns[c].name;
        s += u"|";
        for (auto& row : t()->rows) {
            // Runs over the cells the row really has, not over the column count, so a row with too
            // few or too many cells shows up as a different text.
            for (std::size_t c = 0; c < row.size(); ++c) s += (c ? u"," : u"") + row[c].toString();
            s += u"|";
        }
        return s;
    }
};

} // namespace

// Runs the cases one after another on a freshly filled table. Latin and Russian method names are
// mixed on purpose of coverage: both must lead to the same behaviour.
TEST_F(tableFixture, MethodsAndTheirStates)
{
    // The text of the table as fill() leaves it. Cases that change the table carry their own text
    // in the last field instead.
    const char16_t* same = u"NAME,PRICE|b,2|a,10|c,1|";
    // Fields are the method, its arguments, the state, the result as text and the table text
    // afterwards. COLUMNADD returns the new column's number, 3, fills the existing rows with 0 and
    // accepts a name that is already there. COLUMNPARAMETERSGET works both ways: a name gives its
    // number, a number gives its name, and number 9 gives an empty text with an Ok state. ROWADD
    // with 1 or 2 inserts before that row. Sorting by "+price" orders 1, 2, 10, so the prices
    // compare as numbers; as text, 10 would come before 2.
    std::vector<methodCase> cases = {
        {u"COLUMNSCOUNT", {}, localReturnStateOk, u"2", nullptr},
        {u"КОЛОНКИКОЛИЧЕСТВО", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"ROWSCOUNT", {}, localReturnStateOk, u"3", nullptr},
        {u"COLUMNADD", {str(u"price")}, localReturnStateOk, u"3", u"NAME,PRICE,PRICE|b,2,0|a,10,0|c,1,0|"},
        {u"КОЛОНКАДОБАВИТЬ", {str(u"ёж")}, localReturnStateOk, u"3", u"NAME,PRICE,ЁЖ|b,2,0|a,10,0|c,1,0|"},
        {u"COLUMNADD", {num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"COLUMNADD", {}, localReturnStateArgCount, nullptr, nullptr},
        {u"COLUMNNAMEGET", {num(1)}, localReturnStateOk, u"NAME", nullptr},
        {u"COLUMNNAMEGET", {num(0)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"COLUMNNAMEGET", {num(3)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"COLUMNNAMEGET", {num(nan_)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"COLUMNNAMEGET", {str(u"1")}, localReturnStateArgType, nullptr, nullptr},
        {u"COLUMNNUMBERGET", {str(u"price")}, localReturnStateOk, u"2", nullptr},
        {u"КОЛОНКАНОМЕРПОЛУЧИТЬ", {str(u"zz")}, localReturnStateOk, u"0", nullptr},
        {u"COLUMNNUMBERGET", {num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"COLUMNPARAMETERSGET", {str(u"Price")}, localReturnStateOk, u"2", nullptr},
        {u"COLUMNPARAMETERSGET", {num(2)}, localReturnStateOk, u"PRICE", nullptr},
        {u"COLUMNPARAMETERSGET", {num(9)}, localReturnStateOk, u"", nullptr},
        {u"COLUMNPARAMETERSGET", {boo(true)}, localReturnStateArgType, nullptr, nullptr},
        {u"ROWADD", {}, localReturnStateOk, u"4", u"NAME,PRICE|b,2|a,10|c,1|0,0|"},
        {u"ROWADD", {num(1)}, localReturnStateOk, u"4", u"NAME,PRICE|0,0|b,2|a,10|c,1|"},
        {u"РЯДДОБАВИТЬ", {num(2)}, localReturnStateOk, u"4", u"NAME,PRICE|b,2|0,0|a,10|c,1|"},
        {u"ROWADD", {num(3)}, localReturnStateOk, u"4", u"NAME,PRICE|b,2|a,10|c,1|0,0|"}, // not before the last
        {u"ROWADD", {num(-1)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"ROWADD", {str(u"1")}, localReturnStateArgType, nullptr, nullptr},
        {u"ROWADD", {num(1), num(2)}, localReturnStateArgCount, nullptr, nullptr},
        {u"ROWACTUALGET", {}, localReturnStateOk, u"0", nullptr},
        {u"ROWACTUALSET", {num(3)}, localReturnStateOk, u"3", nullptr},
        {u"РЯДТЕКУЩИЙУСТАНОВИТЬ", {num(0)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"ROWACTUALSET", {num(4)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"ROWACTUALSET", {num(1e300)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"ROWCHOOSE", {str(u"NAME"), str(u"t")}, localReturnStateGuiOnly, nullptr, nullptr},
        {u"ROWCHOOSE", {str(u"NAME")}, localReturnStateArgCount, nullptr, nullptr},
        {u"РЯДВЫБРАТЬ", {num(1), str(u"t")}, localReturnStateArgType, nullptr, nullptr},
        {u"SHOW", {}, localReturnStateOk, u"1", nullptr},
        {u"ПОКАЗАТЬ", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"SORT", {str(u"+price")}, localReturnStateOk, u"ИСТИНА", u"NAME,PRICE|c,1|b,2|a,10|"},
        {u"СОРТИРОВАТЬ", {str(u"-Price")}, localReturnStateOk, u"ИСТИНА", u"NAME,PRICE|a,10|b,2|c,1|"},
        {u"SORT", {str(u"name")}, localReturnStateOk, u"ИСТИНА", u"NAME,PRICE|a,10|b,2|c,1|"},
        {u"SORT", {str(u"-name")}, localReturnStateOk, u"ИСТИНА", u"NAME,PRICE|c,1|b,2|a,10|"},
        {u"SORT", {str(u"zz")}, localReturnStateOk, u"ЛОЖЬ", nullptr},
        {u"SORT", {str(u"")}, localReturnStateOk, u"ЛОЖЬ", nullptr},
        {u"SORT", {num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEGET", {num(1), num(1)}, localReturnStateOk, u"b", nullptr},
        {u"ЗНАЧЕНИЕПОЛУЧИТЬ", {num(2), str(u"price")}, localReturnStateOk, u"10", nullptr},
        {u"VALUEGET", {num(1), str(u"zz")}, localReturnStateOutOfRange, u"0", nullptr},
        {u"VALUEGET", {num(4), num(1)}, localReturnStateOutOfRange, u"0", nullptr},
        {u"VALUEGET", {num(1), num(3)}, localReturnStateOutOfRange, u"0", nullptr},
        {u"VALUEGET", {num(nan_), num(1)}, localReturnStateOutOfRange, nullptr, nullptr},
        {u"VALUEGET",
         {num(1), num(-std::numeric_limits<double>::infinity())},
         localReturnStateOutOfRange,
         nullptr,
         nullptr},
        {u"VALUEGET", {num(1), boo(true)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEGET", {str(u"1"), num(1)}, localReturnStateArgType, nullptr, nullptr},
        {u"VALUEGET", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"VALUESET", {num(1), num(2), num(5)}, localReturnStateOk, u"ИСТИНА", u"NAME,PRICE|b,5|a,10|c,1|"},
        {u"ЗНАЧЕНИЕУСТАНОВИТЬ",
         {num(3), str(u"NAME"), str(u"z")},
         localReturnStateOk,
         u"ИСТИНА",
         u"NAME,PRICE|b,2|a,10|z,1|"},
        {u"VALUESET", {num(9), num(1), num(5)}, localReturnStateOutOfRange, u"ИСТИНА", nullptr},
        {u"VALUESET", {num(1), num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"CLEAR", {}, localReturnStateOk, u"0", u"|"},
        {u"TOSTRING", {num(1)}, localReturnStateArgCount, nullptr, nullptr},
        {u"FILLFROMJSON", {}, localReturnStateMethodUnknown, nullptr, nullptr},
        {u"NOSUCHMETHOD", {}, localReturnStateMethodUnknown, nullptr, nullptr},
    };
    for (methodCase& c : cases) {
        // Without the refill a case such as CLEAR or SORT would change the start state of the
        // cases after it.
        fill();
        // The table text is handed over as a function, because it has to be read after the method
        // has run; passing content() itself would give the text from before the call.
        methodCaseCheck(table, c, same, [this] { return content(); });
    }
}

TEST_F(tableFixture, TextsAndConsoleForms)
{
    // The brackets hold columns and rows, 2 and 3. The address differs from run to run, so it is
    // built from the live object.
    std::u16string expected = u"Таблица значений [2:3] adr [" + localString::pointerToStdWString(t()) + u"] ";
    EXPECT_EQ(u8s(call(table, u"TOSTRING").value.wStr), u8s(expected));
    EXPECT_EQ(u8s(call(table, u"СТРОКА").value.wStr), u8s(expected)); // no member, reached through the class
    // Capturing starts right before the call and ends with GetCapturedStdout, so the second method
    // below needs a capture of its own.
    testing::internal::CaptureStdout();
    call(table, u"SHOW");
    std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match at the very start alone, so this checks a prefix. The text
    // stops after "line: " to leave out the source line number, which moves with edits.
    EXPECT_EQ(out.rfind(" метод localValueTable::show() доступен только при загруженном классе localSxl, который "
                        "загружается только при наличии библиотеки VCL! func: show file: ../lib/localInterpretatorUTF8 "
                        "line: ",
                        0),
              0u);
    testing::internal::CaptureStdout();
    callResult r = call(table, u"_____LOCAL_TEST");
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.num, 0);
    // Searched anywhere in the output, as the message need not begin with this part.
    EXPECT_NE(out.find(" func: classImplementationMethodFunction file: ../lib/localInterpretatorUTF8"),
              std::string::npos);
}

// After CLEAR the table has no rows, yet the number stays 2. Code that reads the current row
// therefore has to compare it with the row count first, which the end of CurrentRowAttributes
// checks.
TEST_F(tableFixture, ClearKeepsTheCurrentRowNumber)
{
    call(table, u"ROWACTUALSET", {num(2)});
    call(table, u"CLEAR");
    EXPECT_EQ(call(table, u"ROWACTUALGET").value.num, 2);
}

// A column name can be read like an attribute of the table and gives the cell in the current row.
// The steps build on each other: each one changes the current row, the columns or the rows left by
// the step before.
TEST_F(tableFixture, CurrentRowAttributes)
{
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    EXPECT_FALSE(table.getAttr(state, nullptr, u"price", result));
    EXPECT_EQ(state, localReturnStateOutOfRange); // no current row
    // The failed read also handed out a value, and the caller holds a link to it. It is released,
    // and the pointer is set back to null so that the next call starts empty and nothing is
    // released twice.
    result->linkCounterDec();
    result = nullptr;
    // Rows count from one here, so 2 is the row (a 10) and PRICE reads 10.
    call(table, u"ROWACTUALSET", {num(2)});
    EXPECT_TRUE(table.getAttr(state, nullptr, u"price", result));
    EXPECT_EQ(result->num, 10);
    result->linkCounterDec();
    result = nullptr;
    // There is a valid current row now, so the same state as before can come from the unknown
    // column name alone.
    EXPECT_FALSE(table.getAttr(state, nullptr, u"nothing", result));
    EXPECT_EQ(state, localReturnStateOutOfRange);
    result->linkCounterDec();
    result = nullptr;
    t()->columnAdd(u"sort"); // a member name is found first and has no read function
    EXPECT_FALSE(table.getAttr(state, nullptr, u"sort", result));
    EXPECT_EQ(state, localReturnStateAttrNoGet);
    // This failure leaves the pointer null, unlike the ones above, so there is no link to release.
    EXPECT_EQ(result, nullptr);
    localValueDescription v = num(1);
    // Columns can be read as attributes but not written: the column exists, and the write is still
    // answered with an unknown attribute.
    EXPECT_FALSE(table.setAttr(state, nullptr, u"price", v));
    EXPECT_EQ(state, localReturnStateAttrUnknown);
    // CLEAR removes the columns too, so the column is added again. The name is then found, and the
    // read can fail on nothing but row 3 of an empty table.
    call(table, u"ROWACTUALSET", {num(3)});
    call(table, u"CLEAR");
    call(table, u"COLUMNADD", {str(u"price")});
    EXPECT_FALSE(table.getAttr(state, nullptr, u"price", result)); // current row beyond the rows
    EXPECT_EQ(state, localReturnStateOutOfRange);
    result->linkCounterDec();
}

TEST_F(tableFixture, SortOrdersAndKeepsEqualRows)
{
    // A number in the first row compares by toNum, strings in later rows by their leading number.
    t()->rows[1][1].setValString(u"1.5kg");
    localValueDescription v = num(2);
    // Position 0 appends the row (d 2), whose price equals that of b. The two equal rows show
    // whether sorting keeps their order.
    unsigned pos = 0;
    t()->rowNew(pos);
    t()->setValueByIdx(3, 1, v);
    v.setValString(u"d");
    t()->setValueByIdx(3, 0, v);
    // The keys are 2, 1.5, 1 and 2, giving c, a, b, d. The text "1.5kg" counts as 1.5 and so falls
    // between 1 and 2.
    EXPECT_TRUE(t()->sort(u"price"));
    EXPECT_EQ(u8s(content()), "NAME,PRICE|c,1|a,1.5kg|b,2|d,2|");
    // Descending order is not the ascending one turned round: that would put d before b. Equal
    // rows keep their order in both directions.
    EXPECT_TRUE(t()->sort(u"-PRICE"));
    EXPECT_EQ(u8s(content()), "NAME,PRICE|b,2|d,2|a,1.5kg|c,1|"); // b stays before d
    // Text order is by code unit: upper case before lower, Cyrillic after Latin, a prefix first.
    const char16_t* names[] = {u"яблоко", u"b", u"B", u"bb"};
    // The names are written over the sorted rows by index, so the prices no longer matter for what
    // follows.
    for (unsigned r = 0; r < 4; ++r) {
        v.setValString(names[r]);
        t()->setValueByIdx(r, 0, v);
    }
    EXPECT_TRUE(t()->sort(u"+name"));
    EXPECT_EQ(t()->rows[0][0].wStr, u"B");
    EXPECT_EQ(t()->rows[1][0].wStr, u"b");
    EXPECT_EQ(t()->rows[2][0].wStr, u"bb");
    EXPECT_EQ(t()->rows[3][0].wStr, u"яблоко");
    // An empty table reports success even for an empty column name, while the filled table answers
    // SORT with the same text by ЛОЖЬ.
    localValueTable empty;
    EXPECT_TRUE(empty.sort(u""));
}

TEST_F(tableFixture, ValueGetTakesNoExtraSlot)
{
    // Taken after SetUp, so the table's own slots are part of the number compared at the end.
    std::size_t used = localMemoryManager::slotsUsedCount();
    for (int i = 0; i < 100; ++i) {
        call(table, u"VALUEGET", {num(1), num(1)});
        // Row 7 does not exist. The failed read also yields a value, so both paths must give back
        // what they take; one lost slot per call would show as a difference of 100.
        call(table, u"VALUEGET", {num(7), num(1)});
    }
    EXPECT_EQ(localMemoryManager::slotsUsedCount(), used);
}

// The source ends up with A, B and the rows (1 10) (2 20) (3 30) (4 40). The target has B first,
// so a copy by position instead of by name would put the numbers in the wrong columns.
TEST(valueTable, ColumnsAndRowsCopy)
{
    localValueTable source, target;
    source.columnAdd(u"a");
    source.columnAdd(u"b");
    for (int r = 0; r < 4; ++r) {
        source.rowNew(0);
        localValueDescription v = num(r + 1);
        source.setValueByIdx(r, 0, v);
        // The same variable is reused for the second cell. The first cell keeps its number, as the
        // checks on column A below show, so a cell does not follow later changes of the variable.
        v.setVal(10 * (r + 1));
        source.setValueByIdx(r, 1, v);
    }
    target.columnAdd(u"B");
    target.columnAdd(u"c");
    // B is there already and is not added twice; the missing A goes to the end, which gives B, C,
    // A.
    target.columnsAdd(source);
    ASSERT_EQ(target.columns.size(), 3u);
    EXPECT_EQ(target.columns[2].name, u"A");
    EXPECT_TRUE(target.columnExist(u"c"));
    EXPECT_FALSE(target.columnExist(u"d"));
    EXPECT_EQ(target.getColumnParameters(u"a"), 3u);
    // This lookup expects a name already in upper case. The small "a" is not found and gives 0,
    // though column A exists and is number 3 in the check above.
    EXPECT_EQ(target.columnNumberByNameInUpperCase(u"a"), 0u);
    unsigned first = 1;
    // Rows count from one, and -1 as the last argument takes the rows up to the end, here four.
    target.rowsCopy(source, first, -1);
    ASSERT_EQ(target.rows.size(), 4u);
    EXPECT_EQ(target.rows[3][0].num, 40); // B from b
    EXPECT_EQ(target.rows[3][1].num, 0);  // c has no source
    EXPECT_EQ(target.rows[3][2].num, 4);  // A from a
    first = 2;
    // The last argument is not the number of rows copied: 1 brings two rows here, and the row
    // count goes from 4 to 6.
    target.rowsCopy(source, first, 1); // rows 2 .. 3
    ASSERT_EQ(target.rows.size(), 6u);
    EXPECT_EQ(target.rows[4][2].num, 2);
    EXPECT_EQ(target.rows[5][2].num, 3);
    first = 1;
    // Source and target share their rows here, so the end has to be fixed before the first row is
    // appended; a loop that followed the growing count would not stop. Index 11 is the copy of
    // index 5, whose A is 3.
    target.rowsCopy(target, first, -1); // a table copied onto itself doubles
    EXPECT_EQ(target.rows.size(), 12u);
    EXPECT_EQ(target.rows[11][2].num, 3);
}

TEST(valueTable, CellOperationsCheckTheirRange)
{
    localValueTable t;
    t.columnAdd(u"x");
    t.rowNew(0);
    localReturnStateType state = localReturnStateOk;
    localValueDescription v = str(u"s");
    // Positions count from one, so 1, 1 is the single cell of this table, and both 2 and 0 lie
    // outside.
    EXPECT_TRUE(t.setValue(state, 1, 1, &v));
    EXPECT_FALSE(t.setValue(state, 2, 1, &v));
    EXPECT_EQ(state, localReturnStateOutOfRange);
    EXPECT_FALSE(t.setValue(state, 1, 0, &v));
    localValueDescription* result = nullptr;
    EXPECT_TRUE(t.valueGet(state, 1, 1, result));
    EXPECT_EQ(result->wStr, u"s");
    result->linkCounterDec();
    result = nullptr;
    // A failed read still hands out a number that the caller must release, just like a good one.
    EXPECT_FALSE(t.valueGet(state, 0, 1, result));
    EXPECT_EQ(result->type, localValueDescription::typeNumber);
    result->linkCounterDec();
    // The unsigned argument selects the form that turns a number into a name. Numbers outside 1 ..
    // 1 give an empty text and no error, so a caller cannot tell them from a column without a
    // name.
    EXPECT_EQ(t.getColumnParameters(0u), u"");
    EXPECT_EQ(t.getColumnParameters(1u), u"X");
    EXPECT_EQ(t.getColumnParameters(2u), u"");
}

TEST(valueTable, DeclarationAndStaticCalls)
{
    localClassDeclaration* d = localValueTable::getClassDeclaration();
    EXPECT_EQ(d->nameLat, u"VALUETABLE");
    EXPECT_EQ(d->nameRus, u"ТАБЛИЦАЗНАЧЕНИЙ");
    EXPECT_EQ(d->description, u"класс ТаблицаЗначений");
    // Russian names follow their Latin ones where there is a pair. СТРОКА is not in the list,
    // which fits the earlier test that reaches it through the class.
    const std::vector<std::u16string> names{u"",
                                            u"~",
                                            u"TOSTRING",
                                            u"_____LOCAL_TEST",
                                            u"CLEAR",
                                            u"ОЧИСТИТЬ",
                                            u"COLUMNADD",
                                            u"КОЛОНКАДОБАВИТЬ",
                                            u"COLUMNNAMEGET",
                                            u"КОЛОНКАИМЯПОЛУЧИТЬ",
                                            u"COLUMNNUMBERGET",
                                            u"КОЛОНКАНОМЕРПОЛУЧИТЬ",
                                            u"COLUMNPARAMETERSGET",
                                            u"КОЛОНКАПАРАМЕТРЫПОЛУЧИТЬ",
                                            u"COLUMNSCOUNT",
                                            u"КОЛОНКИКОЛИЧЕСТВО",
                                            u"FILLFROMJSON",
                                            u"ROWACTUALGET",
                                            u"РЯДТЕКУЩИЙПОЛУЧИТЬ",
                                            u"ROWACTUALSET",
                                            u"РЯДТЕКУЩИЙУСТАНОВИТЬ",
                                            u"ROWADD",
                                            u"РЯДДОБАВИТЬ",
                                            u"ROWCHOOSE",
                                            u"РЯДВЫБРАТЬ",
                                            u"ROWSCOUNT",
                                            u"РЯДЫКОЛИЧЕСТВО",
                                            u"SHOW",
                                            u"ПОКАЗАТЬ",
                                            u"SORT",
                                            u"СОРТИРОВАТЬ",
                                            u"VALUEGET",
                                            u"ЗНАЧЕНИЕПОЛУЧИТЬ",
                                            u"VALUESET",
                                            u"ЗНАЧЕНИЕУСТАНОВИТЬ"};
    membersCheck(d, names, localValueTable::classImplementationMethodFunction);
    EXPECT_NE(d->methodFunction, nullptr);
    EXPECT_NE(d->attribGetFunction, nullptr);
    localReturnStateType state = localReturnStateOk;
    localValueDescription* result = nullptr;
    // A method called without an object is refused with a state of its own, and the result must be
    // released here too.
    EXPECT_FALSE(d->methodExec(state, nullptr, nullptr, u"ROWSCOUNT", nullptr, result));
    EXPECT_EQ(state, localReturnStateStaticCall);
    result->linkCounterDec();
    result = nullptr;
    localValueDescription table = tableNew();
    void* object = table.object;
    // Read after the table was made. An unchanged count after the call proves that "~" did not
    // destroy the object, which the variable still owns and releases at the end of the test.
    std::uint64_t before = localValueTable::counterStaticTotal;
    EXPECT_FALSE(localValueTable::classImplementationMethodFunction(state, nullptr, object, u"~", nullptr, result));
    EXPECT_EQ(state, localReturnStateCodeError); // also for "~"
    EXPECT_EQ(localValueTable::counterStaticTotal, before);
    result->linkCounterDec();
}

TEST(valueTable, CellsHoldingTheTableItself)
{
    localValueDescription table = tableNew();
    call(table, u"COLUMNADD", {str(u"self")});
    call(table, u"ROWADD");
    // The cell now holds a second link to its own table: the variable and the cell make 2. The
    // argument list's copy is gone by the next statement, so it does not add to the count.
    EXPECT_TRUE(call(table, u"VALUESET", {num(1), num(1), table}).ok);
    EXPECT_EQ(tableOf(table)->linkCounter, 2u);
    // While clearing, the table loses a link held by one of its own cells. The count goes from 2
    // to 1 and not to 0, so the object survives the call. Without this step the cell would keep
    // the table alive after the variable is gone.
    EXPECT_TRUE(call(table, u"CLEAR").ok); // drops the inner reference while the table lives on
    EXPECT_EQ(tableOf(table)->linkCounter, 1u);
}
