// Tests of the table chooser and the record editor through the dialog seam, on files made
// and checked with the sqlite3 CLI: preselection, Cancel, user tables only; the editor's
// rows (caption cut at a whole character, key and type), a Cyrillic edit, an untouched
// NULL, an emptied number and text, an id of 2^40, OK without a change, a vanished row.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstring>

#include "database/localDb.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"
#include "support/widgetTestSupport.h"
#include "widgets/DemoDialogForListOfValuesChange.h"
#include "widgets/localVclQStringListGetItemDialog.h"

using widgetTest::scriptedRecorder;
using editor = DemoDialogForListOfValuesChange;

namespace {

// Fixture data picked for edge cases. Id 1099511627776 is 2^40, so an id squeezed into 32 bits
// would miss its row. Row 1 holds a NULL price, to tell an untouched NULL from an emptied field.
// AUTOINCREMENT makes SQLite add its own table sqlite_sequence, which the chooser must leave out
// along with the view. The two long column names differ by one leading ASCII letter, which shifts
// the byte position at which a caption is cut.
const char* const schema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, price NUMERIC(10,2), qty INTEGER);"
    "INSERT INTO goods VALUES (1, 'Tea', NULL, 3), (1099511627776, 'Кофе', 7.25, 10);"
    "CREATE TABLE \"наименования товаров\" (id INTEGER PRIMARY KEY, \"наименование_товара\" TEXT,"
    " \"aнаименование_товара\" TEXT);"
    "INSERT INTO \"наименования товаров\" VALUES (5, 'x', 'y');"
    "CREATE VIEW cheap AS SELECT name FROM goods;";

// quote() keeps apart values that the CLI would print alike: NULL prints as NULL, an empty text as
// '', and text gets quotes while numbers do not.
const char* const rowsQuery = "SELECT id, quote(name), quote(price), quote(qty) FROM goods ORDER BY id;";

// Answers one "NUME" box. The editor shows these before its dialog, so a script needs as many as
// the table brings: two for goods (id and qty, none for price) and one for a table where id is the
// sole number.
localDialogScripted numberBox() { return localDialogScripted::button(localDialogSeam::answerOk); }

// Finds a button by its exact visible text. Callers click the result at once, so the text has to
// be one the dialog really shows.
QPushButton* button(QDialog* dialog, const char* text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QLatin1String(text)) return b;
    // Names the missing button in the test log before the null goes back to the caller.
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// The editor's dialog answered by edits: (row, new text) pairs typed over the line edits,
// then the button pressed.
localDialogScripted edits(std::vector<std::pair<int, QString>> changes, const char* pressed = "OK",
                          std::function<void()> meanwhile = nullptr)
{
    // Captures by value, because the function runs later, when the editor opens its dialog and the
    // arguments of this call are gone. Whatever meanwhile itself refers to must still be alive
    // then.
    return localDialogScripted::run([=](const localDialogRequest& request) {
        auto* dialog = static_cast<editor*>(static_cast<QDialog*>(request.dialog));
        // Row numbers count the editor's lines from 0 in column order: for goods 0 is id, 1 name,
        // 2 price and 3 qty. at() throws on a row the dialog does not have.
        for (const auto& change : changes)
            dialog->lineEdits.at(static_cast<std::size_t>(change.first))->setText(change.second);
        // Runs after the record was read into the dialog and before the button is pressed, so a
        // change made here falls between the editor's read and its write.
        if (meanwhile) meanwhile();
        button(dialog, pressed)->click();
        // The click has already finished the dialog, so its result code is what the editor gets as
        // the answer.
        return dialog->result();
    });
}

// Text of a fixed-size field. strnlen stops at the field's size, so a field filled to its last
// byte without a terminating NUL is not read past its end.
std::string text8(const char* bytes, std::size_t size) { return std::string(bytes, strnlen(bytes, size)); }

} // namespace

// Four answers to the chooser: accepting the preselected row, accepting another row, cancelling
// with a row selected, and accepting with no current row. The last two both give an empty name.
TEST(localDbDialogs, chooserOffersTheUserTablesFirstPreselected)
{
    sqliteFixture db(schema, QStringLiteral("chooserTest"));
    struct chooseCase {
        // Row to make current. -2 leaves the preselection alone; -1 cannot serve for that, since
        // setCurrentRow(-1) clears the current row and is a case of its own.
        int pick;
        // What the dialog returns: 1 is QDialog::Accepted, 0 is QDialog::Rejected.
        int code;
        std::u16string chosen;
    };
    for (const chooseCase& c : {chooseCase{-2, 1, u"goods"}, chooseCase{1, 1, u"наименования товаров"},
                                chooseCase{1, 0, u""}, chooseCase{-1, 1, u""}}) {
        QStringList offered;
        scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
            auto* chooser = static_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog));
            EXPECT_EQ(request.title, u"Выбор таблицы из БД chooserTest");
            for (int i = 0; i < chooser->list->count(); ++i) offered << chooser->list->item(i)->text();
            // Checked before the pick moves the row. The first case relies on it: it touches
            // nothing and expects "goods", the table in row 0.
            EXPECT_EQ(chooser->list->currentRow(), 0);
            if (c.pick != -2) chooser->list->setCurrentRow(c.pick);
            // No button is pressed; the code alone stands for the user's answer, and the row is
            // left as set above.
            return c.code;
        })};
        shellTest::coutCapture quiet;
        EXPECT_EQ(localDb::dbtChooseFromList(db.connection()), c.chosen) << c.pick << " " << c.code;
        // Neither the view cheap nor sqlite_sequence may appear, though both are in the file's
        // catalogue.
        EXPECT_EQ(offered, QStringList({QStringLiteral("goods"), QStringLiteral("наименования товаров")}));
    }
}

// Two ways to have no table: a database holding just a view, and a connection name that was never
// registered. In both the dialog still opens, with an empty list, and accepting it gives an empty
// name.
TEST(localDbDialogs, chooserWithoutTablesGivesNothing)
{
    sqliteFixture empty("CREATE VIEW v AS SELECT 1;", QStringLiteral("chooserEmpty"));
    for (const std::u16string& connection : {std::u16string(u"chooserEmpty"), std::u16string(u"noSuchConnection")}) {
        // -1 tells a dialog that never ran from one that ran with an empty list, which sets 0.
        int offered = -1;
        scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
            offered =
                static_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog))->list->count();
            return 1;
        })};
        shellTest::coutCapture quiet;
        EXPECT_EQ(localDb::dbtChooseFromList(connection), u"");
        EXPECT_EQ(offered, 0);
    }
}

TEST(localDbDialogs, editorRowsCarryCaptionKeyTypeAndValue)
{
    sqliteFixture db(schema, QStringLiteral("editorTest"));
    std::vector<std::string> seen;
    // One number box, for id; the two text columns bring none.
    scriptedRecorder recorder{numberBox(), localDialogScripted::run([&](const localDialogRequest& request) {
                                  auto* dialog = static_cast<editor*>(static_cast<QDialog*>(request.dialog));
                                  // Caption, key and type go through text8 with sizeof, which
                                  // gives the full size of the array and not the length of its
                                  // text.
                                  for (const editor::rowBinding_t* b : dialog->bindings)
                                      seen.push_back(text8(b->row->caption, sizeof b->row->caption) + "|" +
                                                     text8(b->row->key, sizeof b->row->key) + "|" +
                                                     text8(b->row->type, sizeof b->row->type) + "|" + b->row->value);
                                  button(dialog, "Cancel")->click();
                                  return dialog->result();
                              })};
    shellTest::coutCapture quiet;
    EXPECT_FALSE(localDb::dbtRecordEditById(u"editorTest", u"наименования товаров", 5));
    // The names are cut to at most 24 bytes without splitting a character. Twelve Cyrillic letters
    // of 2 bytes fill 24 exactly, so the first name loses "_товара". With the leading "a" eleven
    // letters make 1 + 22 = 23 bytes, and a twelfth would need 25, so it is dropped whole.
    EXPECT_EQ(seen, std::vector<std::string>(
                        {"id|id|NUME|5", "наименование|наименование|CHAR|x", "aнаименовани|aнаименовани|CHAR|y"}));
}

// Runs the editor once per case and compares the whole table through the CLI, so a write to a
// wrong column or a wrong row shows as well.
TEST(localDbDialogs, editorWritesOnlyWhatChanged)
{
    sqliteFixture db(schema, QStringLiteral("editorTest"));
    struct editCase {
        const char* title;
        std::int64_t id;
        std::vector<std::pair<int, QString>> changes;
        const char* pressed;
        // True when something was written. OK alone is not enough: with no change, or with a
        // change to the key alone, the editor returns false.
        bool result;
        std::string rows;
    };
    const std::string before = "1|'Tea'|NULL|3\n1099511627776|'Кофе'|7.25|10\n";
    const editCase cases[] = {
        {"Cancel writes nothing", 1, {{1, QStringLiteral("x")}}, "Cancel", false, before},
        {"OK without a change writes nothing", 1, {}, "OK", false, before},
        {"a Cyrillic edit leaves the untouched NULL",
         1,
         {{1, QStringLiteral("Чай «зелёный» 🍵")}},
         "OK",
         true,
         "1|'Чай «зелёный» 🍵'|NULL|3\n1099511627776|'Кофе'|7.25|10\n"},
        {"an emptied number becomes NULL, an emptied text ''",
         1099511627776,
         {{3, QString()}, {1, QString()}},
         "OK",
         true,
         "1|'Tea'|NULL|3\n1099511627776|''|7.25|NULL\n"},
        {"a number written into a NULL",
         1,
         {{2, QStringLiteral("2.5")}, {3, QStringLiteral("4")}},
         "OK",
         true,
         "1|'Tea'|2.5|4\n1099511627776|'Кофе'|7.25|10\n"},
        {"the key column is never written", 1, {{0, QStringLiteral("9")}}, "OK", false, before},
    };
    for (const editCase& c : cases) {
        // The cases share one database file, so the rows are put back first; otherwise an edit of
        // one case would show in the next one's result.
        db.cli("DELETE FROM goods; INSERT INTO goods VALUES (1, 'Tea', NULL, 3), (1099511627776, 'Кофе', 7.25, 10);");
        scriptedRecorder recorder{numberBox(), numberBox(), edits(c.changes, c.pressed)};
        shellTest::coutCapture quiet;
        EXPECT_EQ(localDb::dbtRecordEditById(db.connectionQt(), QStringLiteral("goods"), c.id), c.result) << c.title;
        EXPECT_EQ(db.cli(rowsQuery), c.rows) << c.title;
        // Holds for the cases that write nothing too: they end without a further message.
        EXPECT_EQ(recorder.shown.size(), 3u) << c.title; // two NUME boxes and the dialog
    }
}

// The row disappears while its dialog is open, so the update finds nothing to change. The editor
// must report that and return false, not count the OK as a success.
TEST(localDbDialogs, editorOfAVanishedRowGivesFalseAfterTheUpdateBox)
{
    sqliteFixture db(schema, QStringLiteral("editorTest"));
    // Four answers in the order of the dialogs: two number boxes, the editor, then the error box
    // that follows the failed update.
    scriptedRecorder recorder{
        numberBox(), numberBox(),
        edits({{1, QStringLiteral("Green tea")}}, "OK", [&] { db.cli("DELETE FROM goods WHERE id = 1;"); }),
        localDialogScripted::button(localDialogSeam::answerOk)};
    shellTest::coutCapture quiet;
    EXPECT_FALSE(localDb::dbtRecordEditById(u"editorTest", u"goods", 1));
    // Stops the test here if the error box never came, because the next lines index shown[3].
    ASSERT_EQ(recorder.shown.size(), 4u);
    EXPECT_EQ(recorder.shown[3].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(recorder.shown[3].title, u"d1btRecordUpdate");
    // The deleted row is not brought back by the edit, and the other row is as before.
    EXPECT_EQ(db.cli(rowsQuery), "1099511627776|'Кофе'|7.25|10\n");
}

TEST(localDbDialogs, editorOfNoRowShowsAnEmptyDialogAndWritesNothing)
{
    sqliteFixture db(schema, QStringLiteral("editorTest"));
    // Starts at a value the dialog cannot plausibly give, so the final 0 proves that the dialog
    // was opened and looked at.
    std::size_t rows = 99;
    // The script has no number boxes: no record 77 means no fields, hence none of their boxes.
    scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
        auto* dialog = static_cast<editor*>(static_cast<QDialog*>(request.dialog));
        rows = dialog->lineEdits.size();
        button(dialog, "OK")->click();
        return dialog->result();
    })};
    shellTest::coutCapture quiet;
    EXPECT_FALSE(localDb::dbtRecordEditById(u"editorTest", u"goods", 77));
    EXPECT_EQ(rows, 0u);
}

// Without a column id the editor finds the record by the row identity (the INTEGER PRIMARY
// KEY of any name, else the rowid); a BLOB shows as its size and is never written back, even
// when its text was edited; a table whose key is no whole number is refused with a box.
TEST(localDbDialogs, editorWithoutIdUsesTheRowIdentityAndNeverWritesABlob)
{
    // Three kinds of key. Track has an INTEGER PRIMARY KEY, which SQLite makes an alias of the
    // rowid. "v1.2 plain" declares no key and is found by rowid, 1 and 2 in order of insertion;
    // its dot and blank also require quoting. wr has a text key and no rowid at all.
    sqliteFixture db("CREATE TABLE Track (TrackId INTEGER PRIMARY KEY, Name TEXT, pic BLOB);"
                     "INSERT INTO Track VALUES (7, 'a', x'00ff'), (8, 'b', NULL);"
                     "CREATE TABLE \"v1.2 plain\" (Name TEXT, pic BLOB);"
                     "INSERT INTO \"v1.2 plain\" VALUES ('p', x'0102'), ('q', x'0304');"
                     "CREATE TABLE wr (k TEXT PRIMARY KEY, Name TEXT) WITHOUT ROWID;"
                     "INSERT INTO wr VALUES ('x', 'w');",
                     QStringLiteral("editorTest"));
    const struct {
        const char* table;
        std::int64_t id;
        // One for TrackId, none for the plain table: its rowid finds the record but is not among
        // the fields shown.
        int numberBoxes;
        std::vector<std::string> shown;
        const char* rows; // the CLI's reading afterwards
    } cases[] = {
        {"Track", 7, 1, {"7", "a", "[BLOB: 2 bytes]"}, "7|A|00FF\n8|b|\n"},
        {"v1.2 plain", 2, 0, {"q", "[BLOB: 2 bytes]"}, "1|p|0102\n2|A|0304\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        std::vector<localDialogScripted> script(static_cast<std::size_t>(c.numberBoxes), numberBox());
        script.push_back(localDialogScripted::run([&](const localDialogRequest& request) {
            auto* dialog = static_cast<editor*>(static_cast<QDialog*>(request.dialog));
            for (const editor::rowBinding_t* b : dialog->bindings) shown.push_back(b->row->value);
            // Name and pic are the last two fields in both tables, so counting from the end works
            // with and without a key field: 3 - 2 = 1 for Track, 2 - 2 = 0 for the plain table.
            const std::size_t name = shown.size() - 2;
            dialog->lineEdits.at(name)->setText(QStringLiteral("A"));
            // Typed over the size text of the BLOB. The edit of Name is written and makes the call
            // return true, while this text must not reach the column.
            dialog->lineEdits.at(name + 1)->setText(QStringLiteral("zz"));
            button(dialog, "OK")->click();
            return dialog->result();
        }));
        testDialogRecorder recorder;
        for (const localDialogScripted& s : script) recorder.script.push_back(s);
        shellTest::coutCapture quiet;
        EXPECT_TRUE(localDb::dbtRecordEditById(db.connectionQt(), QString::fromUtf8(c.table), c.id)) << c.table;
        EXPECT_EQ(shown, c.shown) << c.table;
        const std::string name = std::string("\"") + c.table + "\"";
        // For Track rowid reads TrackId, hence 7 and 8. hex() of row 8's NULL is an empty text, so
        // its line ends in "|".
        EXPECT_EQ(db.cli("SELECT rowid, Name, hex(pic) FROM " + name + " ORDER BY rowid;"), c.rows) << c.table;
    }
    // Declared after the loop, when the recorders of the cases are gone, so the box it holds can
    // come from nothing but the refusal below.
    localDialogRecorder refused;
    shellTest::coutCapture quiet;
    EXPECT_FALSE(localDb::dbtRecordEditById(db.connectionQt(), QStringLiteral("wr"), 1));
    ASSERT_EQ(refused.shown.size(), 1u);
    EXPECT_EQ(refused.shown[0].kind, localDialogRequest::kindWarning);
    // The box must name the table it refuses.
    EXPECT_NE(u8(refused.shown[0].text).find("wr"), std::string::npos);
}
