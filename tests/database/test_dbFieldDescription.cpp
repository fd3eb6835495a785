// Column descriptions: the declared-type parser as a table of cases, the key description,
// and the exact printouts of COUT, FieldsDescriptionsCOUT and FieldsDescriptionsPutValue.
#include <gtest/gtest.h>

#include "base/localString.h"
#include "database/localDb.h"
#include "database/localDbFieldDescription.h"
#include "support/shellTestSupport.h"

using shellTest::coutCapture;
using shellTest::masked;

namespace {

// One row: the declared text given to the constructor and the parts it must be split into. len is
// compared with both len and sqlLen, so a row cannot describe a column whose two lengths differ.
// In each row equalToSql is true just where myType and sqlType are the same text.
struct declaredCase {
    std::u16string declared;
    std::u16string myType;
    std::u16string sqlType;
    int len;
    bool equalToSql;
    bool numeric;
};

} // namespace

TEST(localDbFieldDescription, declaredTypeParsedAsTheTypeVocabularySays)
{
    // A length of 0, whether written, missing or unreadable, becomes the type's maximum, and so
    // does one above it: VARCHAR() and VARCHAR(300) both give 255, INT(30) gives 24. Type names
    // are matched by exact case, so varchar(20) keeps its length 20 but gets an empty myType and
    // is not numeric.
    const declaredCase cases[] = {
        {u"VARCHAR(20)", u"CHAR", u"VARCHAR", 20, false, false},
        {u"INTEGER", u"INT", u"INTEGER", 24, false, true},
        {u"NUMERIC(10,2)", u"NUMERIC", u"NUMERIC", 10, true, true}, // decimals not read
        {u"VARCHAR(300)", u"CHAR", u"VARCHAR", 255, false, false},
        {u"VARCHAR(0)", u"CHAR", u"VARCHAR", 255, false, false},
        {u"VARCHAR( 20 )", u"CHAR", u"VARCHAR", 20, false, false},
        {u"VARCHAR()", u"CHAR", u"VARCHAR", 255, false, false},
        {u"VARCHAR(x)", u"CHAR", u"VARCHAR", 255, false, false},
        {u"varchar(20)", u"", u"varchar", 20, false, false},
        {u"Numeric", u"", u"Numeric", 255, false, false},
        {u"TEXT", u"", u"TEXT", 255, false, false},
        {u"", u"", u"", 255, true, false},
        {u"CHAR(10)", u"CHAR", u"CHAR", 10, true, false},
        {u"INT", u"INT", u"INT", 24, true, true},
        {u"NUMERIC(8)", u"NUMERIC", u"NUMERIC", 8, true, true},
        {u"NUME(5)", u"NUME", u"NUME", 5, true, true},
        {u"INT(30)", u"INT", u"INT", 24, true, true},
        {u"(20)", u"", u"(20)", 255, false, false}, // "(" first: the whole text is the type name
        {u"VARCHAR(99999999999999)", u"CHAR", u"VARCHAR", 255, false, false},
        {u"VARCHAR(-5)", u"CHAR", u"VARCHAR", -5, false, false}, // atoi reads the sign; only 0 and above max change
    };
    for (const declaredCase& c : cases) {
        // The expectations below do not stop the loop, so the trace tells which declared text a
        // failure belongs to.
        SCOPED_TRACE(u8(c.declared));
        const localDbFieldDescription fd(u"col", c.declared);
        EXPECT_EQ(fd.name, u"col");
        EXPECT_EQ(fd.sqlName, u"col");
        EXPECT_EQ(fd.myType, c.myType);
        EXPECT_EQ(fd.sqlType, c.sqlType);
        EXPECT_EQ(fd.len, c.len);
        EXPECT_EQ(fd.sqlLen, c.len);
        EXPECT_EQ(fd.dec, 0);
        EXPECT_EQ(fd.sqlDec, 0);
        // Until a value is put, the value field holds the declared text itself, and
        // declaredTypeHolds relies on that.
        EXPECT_EQ(fd.valueAsStdString, u8(c.declared));
        EXPECT_EQ(fd.equalToSql(), c.equalToSql);
        EXPECT_EQ(fd.isNumeric(), c.numeric);
        // For the empty declared text either answer is accepted; every other row must hold right
        // after construction.
        EXPECT_TRUE(fd.declaredTypeHolds() || c.declared.empty());
    }
}

TEST(localDbFieldDescription, keyDescriptionAndVocabulary)
{
    // The key is described on the program's side only: its sql fields stay empty or 0, so it
    // differs from its SQL side although it is numeric.
    const localDbFieldDescription key = localDbFieldDescription::primaryKeyDescriptionGet();
    EXPECT_EQ(key.name, u"id");
    EXPECT_EQ(key.myType, u"INTEGER");
    EXPECT_EQ(key.len, 18);
    EXPECT_EQ(key.dec, 0);
    EXPECT_TRUE(key.sqlName.empty() && key.sqlType.empty() && key.valueAsStdString.empty());
    EXPECT_EQ(key.sqlLen, 0);
    EXPECT_FALSE(key.equalToSql());
    EXPECT_TRUE(key.isNumeric());
    EXPECT_FALSE(key.declaredTypeHolds());

    EXPECT_EQ(localDb::fieldTypeNamesGet(), (std::vector<std::u16string>{u"CHAR", u"INT", u"NUMERIC"}));
    // NUME has its own maximum of 24, while a name outside the vocabulary, here lower-case
    // integer, falls back to 255.
    EXPECT_EQ(localDbFieldDescription::typeLenMaxGet(u"NUME"), 24u);
    EXPECT_EQ(localDbFieldDescription::typeLenMaxGet(u"integer"), 255u);
    EXPECT_EQ(localDbFieldDescription::myTypeFromSqlType(u"VARCHAR"), u"CHAR");
    EXPECT_EQ(localDbFieldDescription::myTypeFromSqlType(u"char"), u"");

    localDbFieldDescription changed(u"price", u"NUMERIC(10,2)");
    // The constructor read 10 from the text; setting len to 12 leaves the text saying 10, which is
    // enough to break the match.
    changed.len = 12;
    EXPECT_FALSE(changed.declaredTypeHolds()); // the declared text no longer describes it
}

TEST(localDbFieldDescription, listsOverVectors)
{
    // The four-argument form leaves the value empty, while the two-argument form starts with the
    // declared text as its value. The repeated name code is deliberate: it shows which entry a put
    // reaches.
    localDbFieldDescriptions fds = {localDbFieldDescription(u"code", u"CHAR", 10, 0),
                                    localDbFieldDescription(u"цена", u"NUMERIC(10,2)"),
                                    localDbFieldDescription(u"code", u"INT", 5, 0)};
    EXPECT_EQ(FieldsDescriptionsNamesList(fds), u"code, цена, code");
    EXPECT_TRUE(FieldsDescriptionsPutValue(fds, u"code", u"Чай"));
    EXPECT_EQ(fds[0].valueAsStdString, "Чай");
    EXPECT_EQ(fds[2].valueAsStdString, ""); // only the first of the same name
    // The value stands between name and type, so the untouched second column shows NUMERIC(10,2)
    // there, and the last one, with no value, shows only the separating spaces.
    EXPECT_EQ(FieldsDescriptionsHtml(fds), u"<B> список полей в Fd</B> <BR/><BR/>"
                                           u"<B>code</B>  Чай  CHAR  10<BR/>"
                                           u"<B>цена</B>  NUMERIC(10,2)  NUMERIC  10<BR/>"
                                           u"<B>code</B>    INT  5<BR/>");
    EXPECT_FALSE(FieldsDescriptionsEqualToSql(fds));
    // Dropping both code entries leaves just the NUMERIC column, whose two sides agree, so the
    // answer for the list turns true.
    fds.erase(fds.begin());
    fds.pop_back();
    EXPECT_TRUE(FieldsDescriptionsEqualToSql(fds));

    const localDbFieldDescriptions none;
    // An empty list has no column that differs, so it counts as equal; its HTML is the heading
    // alone.
    EXPECT_TRUE(FieldsDescriptionsEqualToSql(none));
    EXPECT_EQ(FieldsDescriptionsNamesList(none), u"");
    EXPECT_EQ(FieldsDescriptionsHtml(none), u"<B> список полей в Fd</B> <BR/><BR/>");
}

TEST(localDbFieldDescription, printoutsAreExact)
{
    localDbFieldDescriptions fds = {localDbFieldDescription(u"Имя", u"VARCHAR(20)")};
    // The capture has to exist before the first call, as both printouts are collected in it and
    // compared as one text.
    coutCapture out;
    FieldsDescriptionsCOUT(fds);
    // Names are compared with case, so имя does not find Имя: the put returns false and prints the
    // refused value and name.
    EXPECT_FALSE(FieldsDescriptionsPutValue(fds, u"имя", u"it's"));
    // Masking turns source line numbers into N, so edits in the library that only move lines do
    // not break this text.
    EXPECT_EQ(masked(out.str()), "список полей из parametrFdVector  func: FieldsDescriptionsCOUT file: ../lib/localDb"
                                 " line: N\n"
                                 "getName() = Имя\n"
                                 "valueAsStdString = 'VARCHAR(20)'\n"
                                 "getMyType() = CHAR\n"
                                 "getSqlType() = VARCHAR\n"
                                 "getLen() = 20\n"
                                 "getSqlLen() = 20\n"
                                 "getDec() = 0\n"
                                 "getSqlDec() = 0\n"
                                 "func: FieldsDescriptionsPutValue file: ../lib/localDb line: N"
                                 " Не удалось сохранить it's в имя\n"
                                 " localDbFieldDescription::PrimaryKeyName    = [id] \n"
                                 "                                  FieldName = [имя] \n"
                                 "\n");
    EXPECT_EQ(fds[0].valueAsStdString, "VARCHAR(20)"); // unchanged
}
