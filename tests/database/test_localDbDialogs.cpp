// The table chooser and the record editor behind the widgets' door, without Widgets: with
// the door empty each fails with its critical box and changes nothing; with stand-in
// windows the chooser is offered the user tables and the editor the row's fields, and only
// the fields changed (never the key) are written, on a file checked with the sqlite3 CLI.
#include <gtest/gtest.h>

#include <QStringList>

#include "database/localDb.h"
#include "database/localDbWidgetsHooks.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

namespace {

const char* const schema = "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT, price NUMERIC(10,2), qty INTEGER);"
                           "INSERT INTO goods VALUES (1, 'Tea', NULL, 3);"
                           "CREATE TABLE other (id INTEGER PRIMARY KEY);"
                           "CREATE VIEW cheap AS SELECT name FROM goods;";

const char* const rowQuery = "SELECT id, quote(name), quote(price), quote(qty) FROM goods;";

// The windows of the door for the life of the object: the ones given, the others empty.
struct doorWindows {
    localDbWidgetsHooks saved = localDbWidgetsHooksGet();
    doorWindows(decltype(localDbWidgetsHooks::tableChoose) choose, decltype(localDbWidgetsHooks::recordEdit) edit)
    {
        localDbWidgetsHooksGet().tableChoose = choose;
        localDbWidgetsHooksGet().recordEdit = edit;
    }
    ~doorWindows() { localDbWidgetsHooksGet() = saved; }
};

// What the stand-ins saw, and what the editor types and answers.
QString chooserTitle;
QStringList chooserTables;
qint64 chooserAnswer = -1;
std::vector<localDb::fieldValue_t> editorFields;
std::vector<std::pair<std::size_t, QString>> editorTyping;
bool editorAnswer = false;

qint64 chooserStandIn(const QString& title, const QStringList& tables, int current)
{
    chooserTitle = title;
    chooserTables = tables;
    EXPECT_EQ(current, 0);
    return chooserAnswer;
}

bool editorStandIn(std::vector<localDb::fieldValue_t>& fields)
{
    editorFields = fields;
    for (const auto& [row, text] : editorTyping) fields.at(row).value = text;
    return editorAnswer;
}

} // namespace

TEST(localDbDialogsDoor, withoutTheWidgetsBothFailWithTheirBoxAndChangeNothing)
{
    sqliteFixture db(schema, QStringLiteral("doorEmpty"));
    const doorWindows none(nullptr, nullptr);
    testDialogRecorder boxes;
    boxes.onUnscripted = nullptr; // the two critical boxes are expected
    shellTest::coutCapture quiet;
    EXPECT_EQ(localDb::dbtChooseFromList(db.connection()), u"");
    EXPECT_FALSE(localDb::dbtRecordEditById(db.connection(), u"goods", 1));
    ASSERT_EQ(boxes.shown.size(), 2u);
    const struct {
        const char16_t* title;
        const char* text;
    } expected[] = {{u"dbtChooseFromList", "The table chooser is not available"},
                    {u"dbtRecordEditById", "The record editor is not available"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes.shown[i].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(boxes.shown[i].title, expected[i].title);
        EXPECT_NE(u8(boxes.shown[i].text).find(expected[i].text), std::string::npos) << u8(boxes.shown[i].text);
    }
    EXPECT_EQ(db.cli(rowQuery), "1|'Tea'|NULL|3\n");
}

TEST(localDbDialogsDoor, chooserIsOfferedTheUserTables)
{
    sqliteFixture db(schema, QStringLiteral("doorChooser"));
    const doorWindows windows(chooserStandIn, nullptr);
    shellTest::coutCapture quiet;
    for (const auto& [answer, chosen] :
         std::vector<std::pair<qint64, std::u16string>>{{1, u"other"}, {0, u"goods"}, {-1, u""}, {2, u""}}) {
        chooserAnswer = answer;
        EXPECT_EQ(localDb::dbtChooseFromList(db.connection()), chosen) << answer;
        EXPECT_EQ(chooserTitle, QStringLiteral("Выбор таблицы из БД doorChooser"));
        EXPECT_EQ(chooserTables, QStringList({QStringLiteral("goods"), QStringLiteral("other")}));
    }
}

TEST(localDbDialogsDoor, editorGetsTheFieldsAndOnlyChangesAreWritten)
{
    sqliteFixture db(schema, QStringLiteral("doorEditor"));
    const doorWindows windows(nullptr, editorStandIn);
    const struct {
        const char* title;
        std::vector<std::pair<std::size_t, QString>> typing;
        bool answer;
        bool result;
        const char* row;
    } cases[] = {
        {"cancelled", {{1, QStringLiteral("x")}}, false, false, "1|'Tea'|NULL|3\n"},
        {"OK without a change", {}, true, false, "1|'Tea'|NULL|3\n"},
        {"the key typed over is kept", {{0, QStringLiteral("9")}}, true, false, "1|'Tea'|NULL|3\n"},
        {"a text and a number", {{1, QStringLiteral("Чай")}, {3, QStringLiteral("4")}}, true, true, "1|'Чай'|NULL|4\n"},
    };
    shellTest::coutCapture quiet;
    for (const auto& c : cases) {
        editorTyping = c.typing;
        editorAnswer = c.answer;
        EXPECT_EQ(localDb::dbtRecordEditById(db.connection(), u"goods", 1), c.result) << c.title;
        EXPECT_EQ(db.cli(rowQuery), c.row) << c.title;
    }
    ASSERT_EQ(editorFields.size(), 4u);
    EXPECT_EQ(editorFields[0].name, u"id");
    EXPECT_EQ(editorFields[0].type, u"NUME");
    EXPECT_EQ(editorFields[1].type, u"CHAR");
    EXPECT_EQ(editorFields[1].value, QStringLiteral("Tea"));
    EXPECT_TRUE(editorFields[2].value.isNull());
}
