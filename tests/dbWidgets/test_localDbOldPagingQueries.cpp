// The older browse widget's paging: its statements built without a widget, compared string
// for string with the worked examples, with their bound values and the shown text of a key
// holding a quote; then the fills on files made by the sqlite3 CLI.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "database/localDbOldPagingQueries.h"
#include "dbWidgets/oldBrowseTestSupport.h"
#include "support/widgetTestSupport.h"

using oldBrowseTest::cells;
using oldBrowseTest::numbered;
using oldBrowseTest::statementsSeen;
using oldBrowseTest::widgetOn;
using shellTest::masked;
using widgetTest::scriptedRecorder;

namespace {

// Checks a pager that reads a page from a key by running a cascade of statements. The first asks
// for rows equal to the key in every given field; each later one drops a trailing equality and
// asks for rows greater in the field before it, so the results joined together stay in index
// order. The builder tests compare the two texts of each statement, one sent with placeholders and
// one shown with values. The fill tests run the cascade on real tables and read the widget's
// buffer. Their recorders of statements and boxes see just what happens during their lifetime, so
// where they are declared matters.
typedef std::vector<std::u16string> texts;

// Two-key setup shared by the builder tests. No column descriptions are passed to keysOf, so both
// keys are bound and shown as text.
localDbOldPagingQueries goodsQueries()
{
    localDbOldPagingQueries q;
    q.table = u"goods";
    q.selectFields = {u"id", u"code", u"title"};
    q.keys = localDbOldPagingQueries::keysOf({u"code", u"title"}, {});
    return q;
}

// The sent text has ? where a value is bound, while the shown text has the values written in. Both
// are tested because a value could be right in one and wrong in the other.
std::string sentOf(const localDbStatement& s) { return s.sent().toStdString(); }
std::string shownOf(const localDbStatement& s) { return s.shown().toStdString(); }

} // namespace

TEST(localDbOldPagingQueries, statementsReadAsTheWorkedExamples)
{
    const localDbOldPagingQueries q = goodsQueries();
    EXPECT_EQ(sentOf(q.fromBottom()), "select id,code,title from goods  order by  code desc, title desc limit 100;");
    EXPECT_TRUE(q.fromBottom().boundValues().isEmpty());
    const texts key{u"A1", u"beta"};
    struct stepCase {
        // Number of leading key fields compared with =. If a value is left after them, the next
        // field is compared with >. With the key A1, beta: 2 gives two equalities, 1 gives
        // code='A1' and title>'beta', and 0 gives code>'A1' alone.
        int n;
        const char* shown;
        const char* sent;
        // Values in placeholder order. Step 0 binds one value although the key has two, because
        // title is not in its condition.
        QVariantList bound;
    };
    const stepCase steps[] = {
        {2, "select id,code,title from goods where  (code='A1')  and (title='beta')   order by  code , title  limit 100;",
         "select id,code,title from goods where  (code=?)  and (title=?)   order by  code , title  limit 100;",
         {QStringLiteral("A1"), QStringLiteral("beta")}},
        {1, "select id,code,title from goods where  (code='A1')  and (title>'beta')   order by  code , title  limit 100;",
         "select id,code,title from goods where  (code=?)  and (title>?)   order by  code , title  limit 100;",
         {QStringLiteral("A1"), QStringLiteral("beta")}},
        {0, "select id,code,title from goods where  (code>'A1')   order by  code , title  limit 100;",
         "select id,code,title from goods where  (code>?)   order by  code , title  limit 100;",
         {QStringLiteral("A1")}},
    };
    for (const stepCase& c : steps) {
        const localDbStatement s = q.fromKeysStep(key, c.n);
        EXPECT_EQ(shownOf(s), c.shown) << c.n;
        EXPECT_EQ(sentOf(s), c.sent) << c.n;
        EXPECT_EQ(s.boundValues(), c.bound) << c.n;
    }
    // No values: the first page, without a condition.
    EXPECT_EQ(shownOf(q.fromKeysStep({}, 0)), "select id,code,title from goods  order by  code , title  limit 100;");
}

TEST(localDbOldPagingQueries, keyValuesAreBoundByKindAndShownAsThePagingWritesThem)
{
    // The declared column type decides how a value is bound, while the shown form differs even
    // between two INTEGER columns: id gets a bare number with a leading 0, qty a quoted one.
    const localDbFieldDescriptions columns{{u"id", u"INTEGER"}, {u"qty", u"INTEGER"}, {u"name", u"VARCHAR(20)"}};
    struct keyCase {
        std::u16string field;
        std::u16string value;
        const char* shown;
        QVariant bound;
    };
    // The id value " 12 " is trimmed, shown as 012 and bound as 12; an empty id becomes 0.
    // 3000000000 is above the 32-bit signed limit, so it needs the 64-bit binding.
    const keyCase cases[] = {
        {u"id", u" 12 ", " (id=012) ", QVariant(qlonglong(12))},
        {u"id", u"", " (id=0) ", QVariant(qlonglong(0))},
        {u"id", u"3000000000", " (id=03000000000) ", QVariant(qlonglong(3000000000LL))},
        {u"qty", u"7", " (qty='7') ", QVariant(qlonglong(7))},
        {u"name", u"O'Brien", " (name='O''Brien') ", QVariant(QStringLiteral("O'Brien"))},
        {u"name", u"12", " (name='12') ", QVariant(QStringLiteral("12"))},
        {u"order", u"a", " (\"order\"='a') ", QVariant(QStringLiteral("a"))}, // no such column: text
    };
    for (const keyCase& c : cases) {
        localDbOldPagingQueries q;
        q.table = u"t";
        q.selectFields = {c.field};
        q.keys = localDbOldPagingQueries::keysOf({c.field}, columns);
        // With one key field, step 1 is the plain equality, so exactly one value is bound.
        const localDbStatement s = q.fromKeysStep({c.value}, 1);
        const std::string shown = shownOf(s);
        EXPECT_NE(shown.find(std::string(" where ") + c.shown + " "), std::string::npos) << shown;
        ASSERT_EQ(s.boundValues().size(), 1) << shown;
        EXPECT_EQ(s.boundValues()[0], c.bound) << shown;
        // QVariant treats equal numbers of different integer types as equal, so the type is
        // compared separately to prove the 64-bit binding.
        EXPECT_EQ(s.boundValues()[0].typeId(), c.bound.typeId()) << shown;
    }
}

TEST(localDbOldPagingQueries, olderVariantsSelectTheKeysAndEveryColumn)
{
    // In these variants the key fields come first and the full column list follows, so code and
    // title are each selected twice.
    const localDbOldPagingQueries q = goodsQueries();
    const texts all{u"id", u"code", u"title"};
    EXPECT_EQ(shownOf(q.fromKeysVersion01Step({u"A1", u"beta"}, 2, 1, all)),
              "select code , title , id, code, title from goods where (code='A1') and (title>'beta')   order by  "
              "code , title  limit 100;");
    EXPECT_EQ(shownOf(q.fromKeysVersion01Step({u"A1"}, 1, 0, all)),
              "select code , title , id, code, title from goods where (code>'A1')   order by  code , title  limit 100;");
    EXPECT_EQ(shownOf(q.firstVariant(all)),
              "select code , title , id, code, title from goods order by  code , title  limit 101;");
}

TEST(localDbOldPagingQueries, statementsRunForwardOnlyWhenAsked)
{
    sqliteFixture db("CREATE TABLE t (a);");
    for (bool forward : {true, false}) {
        // A new query for each pass, so the forward-only flag set in the first cannot carry over
        // to the second.
        QSqlQuery query;
        localDbStatement s;
        s << QStringLiteral("select a from t;");
        ASSERT_TRUE(localDbStatementExec(db.connection(), s, query, forward));
        EXPECT_EQ(query.isForwardOnly(), forward);
    }
}

TEST(localDbOldPagingFills, keyFillsReadThePageAtTheKey)
{
    sqliteFixture db(numbered);
    struct fillCase {
        const char* title;
        std::u16string index;
        texts key;
        std::size_t rows;
        const char* first; // codes of the first rows
        const char* last;
        // Statements run by the fill: one more than the key values used, including those that
        // return no rows.
        std::size_t statements;
    };
    // Trace of the key b, c021: the equality on both fields gives c021, then grp='b' with a
    // greater code gives c022, then grp>'b' gives the 100 rows c023 to c122, 102 in all. The
    // quoted key c'1 equals no row, and since the quote sorts before the digit 0, the greater-than
    // step starts at c001.
    const fillCase cases[] = {
        {"a unique key and 150 rows after it: 1 + 100", u"byCode", {u"c050"}, 101, "c050 c051", "c150", 2},
        {"rows equal to the key first", u"byGrp", {u"b"}, 103, "c020 c021 c022 c023", "c122", 2},
        {"both keys: equal row, then after", u"byGrp", {u"b", u"c021"}, 102, "c021 c022 c023", "c122", 3},
        {"extra values are ignored", u"byCode", {u"c198", u"zzz", u"q"}, 3, "c198 c199", "c200", 2},
        {"a key past the end", u"byCode", {u"d"}, 0, "", "", 2},
        {"an id key compares as a number", u"byId", {u"10"}, 101, "c010 c011", "c110", 2},
        {"an empty id key reads as 0", u"byId", {u""}, 100, "c001 c002", "c100", 2},
        {"a key with a quote", u"byCode", {u"c'1"}, 100, "c001", "c100", 2},
    };
    for (const fillCase& c : cases) {
        auto widget = widgetOn(db, c.index, {u"code"});
        // The column position depends on the index, whose fields come first in a row: code is
        // column 0 for byCode but column 1 for byGrp.
        const int code = widget->fieldNumberGetByName(u"code");
        // Created after the widget, so statements run while building it are not counted.
        statementsSeen seen;
        widget->BufferFillFromKeyVal(c.key);
        EXPECT_EQ(widget->buffer.size(), c.rows) << c.title;
        EXPECT_EQ(seen.shown.size(), c.statements) << c.title;
        const std::string codes = cells(*widget, static_cast<std::size_t>(code));
        EXPECT_EQ(codes.substr(0, std::string(c.first).size()), c.first) << c.title;
        // The min keeps the start of the substring within range when the buffer gave fewer
        // characters than expected, as with the empty result.
        EXPECT_EQ(codes.substr(codes.size() - std::min(codes.size(), std::string(c.last).size())), c.last) << c.title;
    }
}

TEST(localDbOldPagingFills, fromBottomGivesTheLastPageAscending)
{
    sqliteFixture db(numbered);
    auto widget = widgetOn(db, u"byCode", {u"id"});
    // The statement reads in descending order from c200, so the rows must be turned round to leave
    // c101 at the front.
    widget->BufferFillFromBottom();
    ASSERT_EQ(widget->buffer.size(), 100u);
    EXPECT_EQ(widget->buffer.front()[0], QStringLiteral("c101"));
    EXPECT_EQ(widget->buffer.back()[0], QStringLiteral("c200"));
    db.cli("DELETE FROM t WHERE id > 4;");
    // A second fill replaces the first page rather than adding to it, and a table shorter than a
    // page gives just its own rows.
    widget->BufferFillFromBottom();
    EXPECT_EQ(cells(*widget, 1), "1 2 3 4");
}

TEST(localDbOldPagingFills, nullReadsEmptyAndAnEmptyTableGivesNothingWithoutABox)
{
    sqliteFixture db(numbered);
    auto widget = widgetOn(db, u"byCode", {u"title"});
    widget->BufferFillFromKeyVal({u"c002"});
    ASSERT_GE(widget->buffer.size(), 2u);
    // Row 0 is the key row c002; row 1 is c003, whose title is NULL in the table.
    EXPECT_EQ(widget->buffer[1][1], QStringLiteral(""));
    // A null QString compares equal to an empty one, so the check above could not tell them apart.
    EXPECT_FALSE(widget->buffer[1][1].isNull());
    db.cli("DELETE FROM t;");
    testDialogRecorder boxes;
    widget->BufferFillFromBottom();
    EXPECT_TRUE(widget->buffer.empty());
    widget->BufferFillFromKeyVal({u"c002"});
    EXPECT_TRUE(widget->buffer.empty());
    // Finding no rows still counts as success for this fill.
    EXPECT_TRUE(widget->BufferFillFromTop());
    EXPECT_TRUE(widget->buffer.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(localDbOldPagingFills, aFailedStatementShowsTheFillsWarningAndLeavesTheBufferEmpty)
{
    sqliteFixture db(numbered);
    auto widget = widgetOn(db, u"byCode");
    // Fills the buffer first, so that finding it empty after the failure shows the old rows were
    // removed.
    widget->BufferFillFromBottom();
    db.cli("DROP TABLE t;");
    testDialogRecorder boxes;
    boxes.onUnscripted = nullptr; // the fills' warnings are expected
    shellTest::coutCapture quiet;
    widget->BufferFillFromBottom();
    EXPECT_TRUE(widget->buffer.empty());
    ASSERT_EQ(boxes.shown.size(), 2u); // the layer's own box, then the fill's
    EXPECT_EQ(boxes.shown[0].title, u"dbQueryExec");
    EXPECT_EQ(boxes.shown[1].kind, localDialogRequest::kindWarning);
    EXPECT_EQ(boxes.shown[1].title, u"BufferFillFromBottom");
    EXPECT_EQ(masked(u8(boxes.shown[1].text)),
              "func: BufferFillFromBottom\n file: ../lib/localDbVcl\n line: N\n\nОшибка при выполнении запроса: \n\n"
              "select code from t  order by  code desc limit 100;");
    // Drops the earlier boxes so the count below covers the key fill alone: code='c001' and
    // code>'c001', both failing.
    boxes.shown.clear();
    widget->BufferFillFromKeyVal({u"c001"}); // the cascade goes on after each failure
    EXPECT_EQ(failedStatementsOf(boxes).size(), 2u);
}

TEST(localDbOldPagingFills, withoutKeyFieldsTheKeyFillOnlyReports)
{
    sqliteFixture db(numbered);
    // Declared outside the block so the widget outlives the recorder that takes the box shown
    // during construction.
    std::unique_ptr<localDbtBrowseWidgetOldVersion> widget;
    {
        testDialogRecorder constructing; // its critical box
        widget = widgetOn(db, u"noSuchIndex");
    }
    // A marker row: its survival shows that the fill returns before it clears the buffer.
    widget->buffer.push_back({QStringLiteral("kept")});
    testDialogRecorder boxes;
    widget->BufferFillFromKeyVal({u"c001"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(masked(u8(boxes.shown[0].text)),
              "func: BufferFillFromKeyVal<BR/> file: ../lib/localDbVcl<BR/> line: N <BR/><BR/> Для данного виджета "
              "(таблицы) не задано ни одного индексного поля.  <BR/><BR/> Информация отображаться не будет.  "
              "<BR/><BR/>database: dbTest table: t<BR/>");
    ASSERT_EQ(widget->buffer.size(), 1u);
    EXPECT_EQ(widget->buffer[0][0], QStringLiteral("kept"));
}

TEST(localDbOldPagingFills, olderVariantsShowTheirAboutBoxes)
{
    // A three-field index makes the cascade four steps long and puts a column with a NULL, title,
    // in the middle of the order.
    sqliteFixture db(numbered + std::string("CREATE INDEX byThree ON t (grp, title, code);"));
    auto widget = widgetOn(db, u"byThree");
    {
        // The about box is answered by this script.
        scriptedRecorder boxes{localDialogScripted::button(localDialogSeam::answerOk)};
        statementsSeen seen;
        widget->BufferFillByFirstVariant();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindAbout);
        ASSERT_EQ(seen.shown.size(), 2u); // the table's columns, then the page
        EXPECT_EQ(masked(u8(boxes.shown[0].text)),
                  "func: BufferFillByFirstVariant\n file: ../lib/localDbVcl\n line: N\n\n" + seen.shown[1] + "\n\n");
        EXPECT_EQ(seen.shown[1], "select grp , title , code , id, code, grp, title from t order by  grp , title , code"
                                 "  limit 101;");
        // The statement asks for 101 rows, but the buffer takes a page of 100.
        EXPECT_EQ(widget->buffer.size(), 100u);
        EXPECT_EQ(cells(*widget, 2).substr(0, 9), "c003 c001"); // NULL title first
    }
    scriptedRecorder boxes{localDialogScripted::button(localDialogSeam::answerOk)};
    statementsSeen seen;
    // The index has three fields, so the fourth value is unused. The steps give c005 itself, then
    // c006 to c019 with the same grp and title (14 rows), then nothing with a title above x, then
    // 100 rows with grp above a: 115.
    widget->BufferFillFromKeysVersion01(u"a", u"x", u"c005", u"ignored");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(masked(u8(boxes.shown[0].text)),
              "func: BufferFillFromKeysVersion01\n file: ../lib/localDbVcl\n line: N\n\n\n\n");
    ASSERT_EQ(seen.shown.size(), 5u); // the table's columns, then four steps
    EXPECT_EQ(seen.shown[1], "select grp , title , code , id, code, grp, title from t where (grp='a') and (title='x') "
                             "and (code='c005')   order by  grp , title , code  limit 100;");
    EXPECT_EQ(seen.shown[4], "select grp , title , code , id, code, grp, title from t where (grp>'a')   order by  "
                             "grp , title , code  limit 100;");
    EXPECT_EQ(widget->buffer.size(), 115u); // 1 + 14, then a whole page
    EXPECT_EQ(cells(*widget, 2).substr(0, 9), "c005 c006");
}
