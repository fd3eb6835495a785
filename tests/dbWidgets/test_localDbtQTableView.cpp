// Tests of the query table view on files made by the sqlite3 CLI: fetching every row, the
// function-key box, Delete by the result column "id" wherever it stands (confirmed and
// refused, with the two statement boxes), F4 on the right record, a table named like a
// keyword, no "id" column, no current index, activation replacing the model, and the
// failures of dbTableBrowse.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTest>
#include <memory>

#include "dbWidgets/dbViewsTestSupport.h"
#include "dbWidgets/localDbtQTableView.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"
#include "support/widgetTestSupport.h"
#include "widgets/DemoDialogForListOfValuesChange.h"

using dbViewsTest::fileSha256;
using shellTest::coutCapture;
using widgetTest::scriptedRecorder;

namespace {

// goods: 1,000 rows, id first; coded: id last, its code naming other rows' ids; "order":
// a keyword as name; plain: no id column.
const char* const schema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);"
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000)"
    " INSERT INTO goods (name) SELECT 'n' || x FROM c;"
    "CREATE TABLE coded (code INTEGER, name TEXT, id INTEGER PRIMARY KEY);"
    "INSERT INTO coded VALUES (3, 'first', 1), (1, 'second', 2), (2, 'third', 3);"
    "CREATE TABLE \"order\" (id INTEGER PRIMARY KEY, what TEXT);"
    "INSERT INTO \"order\" VALUES (7, 'x');"
    "CREATE TABLE plain (code INTEGER, name TEXT);"
    "INSERT INTO plain VALUES (1, 'a'), (2, 'b');";

const QString connection = QStringLiteral("queryViewTest");

// One line per box with the kind as a number, the title and the text, so that a single comparison
// checks number, order and content. A box without a title reads like "2 : text".
std::string boxesText(const testDialogRecorder& boxes)
{
    std::string text;
    for (const localDialogRequest& r : boxes.shown)
        text += std::to_string(r.kind) + " " + u8(r.title) + ": " + u8(r.text) + "\n";
    return text;
}

localDialogScripted ok() { return localDialogScripted::button(localDialogSeam::answerOk); }
localDialogScripted cancel() { return localDialogScripted::button(localDialogSeam::answerCancel); }

// Takes ownership of the view that dbTableBrowse returns. The pointer is null when the connection
// is unknown, but not when the table is missing.
std::unique_ptr<localDbtQTableView> browse(const char* table)
{
    return std::unique_ptr<localDbtQTableView>(dbTableBrowse(connection, QString::fromUtf8(table)));
}

// Column 1 is not the id column in any table used with this helper, so a handler that took the
// current cell for the id would be caught.
void currentSet(localDbtQTableView* view, int row) { view->setCurrentIndex(view->model()->index(row, 1)); }

// The record editor's dialog: the value of the row named "id" kept, then Cancel.
localDialogScripted editorIdRead(std::string& id)
{
    return localDialogScripted::run([&id](const localDialogRequest& request) {
        // static_cast checks nothing at run time, so this entry must stand in the script exactly
        // where the record editor opens. Any other dialog at that place would be read as the wrong
        // type.
        auto* editor = static_cast<DemoDialogForListOfValuesChange*>(static_cast<QDialog*>(request.dialog));
        for (const DemoDialogForListOfValuesChange::rowBinding_t* b : editor->bindings)
            if (std::string(b->row->key) == "id") id = b->row->value;
        // Rejected is what Cancel returns, so the caller writes nothing to the table.
        return static_cast<int>(QDialog::Rejected);
    });
}

// Already in the form that boxesText gives, with the kind in front and the line break at the end,
// so it can be joined with the lines of the statement boxes.
const std::string question = "4 localDb::dbtRecordDelete(): Record will be deleted. <BR/> Are you sure? \n";

} // namespace

TEST(localDbtQTableView, controlEndAndPageDownFetchEveryRow)
{
    sqliteFixture db(schema, connection);
    // A new view for each key, because the first key leaves its model with all the rows and
    // nothing more to fetch.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown}) {
        testDialogRecorder boxes;
        std::unique_ptr<localDbtQTableView> view = browse("goods");
        ASSERT_TRUE(view);
        // SQLite does not report the size of a result, so Qt's query model loads it in batches.
        // With 1,000 rows the first batch is not the whole table, which the test needs as its
        // starting point.
        EXPECT_LT(view->model()->rowCount(), 1000) << "rows come as the view needs them";
        currentSet(view.get(), 0);
        QTest::keyClick(view.get(), key, Qt::ControlModifier);
        EXPECT_EQ(view->model()->rowCount(), 1000) << key;
        // The right number of rows alone would not show that the model knows it has reached the
        // end.
        EXPECT_FALSE(view->model()->canFetchMore(QModelIndex()));
        EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
    }
}

TEST(localDbtQTableView, functionKeysShowTheirBoxAndNothingElse)
{
    sqliteFixture db(schema, connection);
    // The hash of the file shows a write of whatever kind, also one in a table that the view does
    // not display.
    const std::string before = fileSha256(db.path);
    struct keyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    // F4 with Shift or Alt belongs to the keys that just show their box. With no modifier or with
    // Ctrl it goes on to the editor, as f4EditsTheRecordOfTheIdColumn shows.
    for (const keyCase& c : {keyCase{Qt::Key_F1, Qt::NoModifier, "keyPress код F1"},
                             keyCase{Qt::Key_F5, Qt::NoModifier, "keyPress код F5"},
                             keyCase{Qt::Key_F12, Qt::NoModifier, "keyPress код F12"},
                             keyCase{Qt::Key_F4, Qt::ShiftModifier, "keyPress код F4"},
                             keyCase{Qt::Key_F4, Qt::AltModifier, "keyPress код F4"}}) {
        std::unique_ptr<localDbtQTableView> view = browse("coded");
        currentSet(view.get(), 1);
        // One answer is scripted because one box is expected; a second box would also appear in
        // boxesText and break the comparison.
        scriptedRecorder boxes{ok()};
        QTest::keyClick(view.get(), c.key, c.modifiers);
        EXPECT_EQ(boxesText(boxes), std::string("2 localDbTableView::keyPressEvent: ") + c.text + "\n");
        EXPECT_EQ(view->model()->rowCount(), 3);
    }
    EXPECT_EQ(fileSha256(db.path), before);
}

TEST(localDbtQTableView, deleteRemovesTheRowOfTheIdColumnAfterTheQuestion)
{
    struct deleteCase {
        const char* table;
        int row;
        bool confirmed;
        const char* statement;
        const char* rowsAfter; // the CLI's ids
    };
    // In coded, row 1 is code 1, name second, id 2. Deleting by the first column would remove id 1
    // and leave 2 and 3 instead of 1 and 3. In goods, row 4 is id 5, so 999 rows stay and none has
    // id 5.
    for (const deleteCase& c : {
             deleteCase{"coded", 1, true, "select * from coded;", "1\n3\n"}, // id 2; its code 1 is another row's id
             deleteCase{"coded", 0, false, "select * from coded;", "1\n2\n3\n"},
             deleteCase{"goods", 4, true, "select * from goods;", "999|0\n"},
             deleteCase{"order", 0, true, "select * from \"order\";", ""},
         }) {
        // A new file for each case, since the second one expects the row that the first one
        // deletes.
        sqliteFixture db(schema, connection);
        std::unique_ptr<localDbtQTableView> view = browse(c.table);
        currentSet(view.get(), c.row);
        // The first answer is for the question, the other two for the statement boxes. Those two
        // come after a refusal as well, so the expected text is the same in both cases.
        scriptedRecorder boxes{c.confirmed ? ok() : cancel(), ok(), ok()};
        QTest::keyClick(view.get(), Qt::Key_Delete);
        EXPECT_EQ(boxesText(boxes), question + "2 : " + c.statement + "\n2 : " + c.statement + "\n") << c.table;
        // For goods a list of 999 ids would be unwieldy, so the query returns the number of rows
        // and how often id 5 is left; the CLI joins the two with a bar.
        const std::string ids =
            std::string(c.table) == "goods"
                ? db.cli("SELECT count(*), count(CASE WHEN id = 5 THEN 1 END) FROM goods;")
                : db.cli(std::string("SELECT id FROM \"") + c.table + "\" ORDER BY id;");
        EXPECT_EQ(ids, c.rowsAfter) << c.table << " row " << c.row;
        QSqlQueryModel* model = qobject_cast<QSqlQueryModel*>(view->model());
        ASSERT_NE(model, nullptr);
        // After the key the model still has to hold the plain select, with the keyword order in
        // quotes, and not a statement of the deletion.
        EXPECT_EQ(model->query().executedQuery().toStdString(), c.statement);
    }
}

TEST(localDbtQTableView, f4EditsTheRecordOfTheIdColumn)
{
    sqliteFixture db(schema, connection);
    std::unique_ptr<localDbtQTableView> view = browse("coded");
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        currentSet(view.get(), 1); // id 2, code 1
        // Declared inside the loop, so the id read in the first pass cannot satisfy the check of
        // the second.
        std::string id;
        // coded has two number columns, code and id, so two boxes follow F4's own: three answers
        // before the editor.
        scriptedRecorder boxes{ok(), ok(), ok(), editorIdRead(id)}; // F4's box, a "NUME" box per number column
        QTest::keyClick(view.get(), Qt::Key_F4, modifiers);
        EXPECT_EQ(id, "2");
        EXPECT_EQ(u8(boxes.shown.at(0).text), "keyPress код F4");
    }
}

TEST(localDbtQTableView, withoutAnIdColumnTheKeysWriteALineAndDoNothing)
{
    sqliteFixture db(schema, connection);
    std::unique_ptr<localDbtQTableView> view = browse("plain");
    currentSet(view.get(), 0);
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_F4}) {
        scriptedRecorder boxes{ok()};
        // Delete stops at the missing column before it asks its question, so it needs no answer;
        // F4 shows its own box first and needs one.
        if (key == Qt::Key_Delete) boxes.script.clear();
        coutCapture out;
        QTest::keyClick(view.get(), key);
        EXPECT_EQ(boxes.shown.size(), key == Qt::Key_F4 ? 1u : 0u);
        const std::string line = shellTest::masked(out.str());
        EXPECT_NE(line.find("no column \"id\""), std::string::npos) << line;
        // Exactly one line break: the message must be written once and on one line. It names
        // rowIdTextGet for both keys, so both look for the id in the same place.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_NE(line.find(" func: rowIdTextGet file: ../lib/localDbVcl line: N\n"), std::string::npos) << line;
    }
    EXPECT_EQ(db.cli("SELECT count(*) FROM plain;"), "2\n");
}

TEST(localDbtQTableView, withoutACurrentIndexDeleteAndF4ReadNoRow)
{
    sqliteFixture db(schema, connection);
    std::unique_ptr<localDbtQTableView> view = browse("coded");
    // A new view has no current index until one is set, and that state is what this test is about.
    ASSERT_FALSE(view->currentIndex().isValid());
    scriptedRecorder boxes{ok()}; // F4's own box only
    coutCapture out;
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_F4);
    EXPECT_EQ(boxesText(boxes), "2 localDbTableView::keyPressEvent: keyPress код F4\n");
    // Unlike a missing id column, a missing current row is passed over without a message.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(db.cli("SELECT count(*) FROM coded;"), "3\n");
}

TEST(localDbtQTableView, activationWrittenReadsTheTableIntoANewModel)
{
    sqliteFixture db(schema, connection);
    std::unique_ptr<localDbtQTableView> view = browse("coded");
    // QPointer becomes null when its object is deleted, so it can tell later whether the old model
    // is gone. A plain pointer would dangle and say nothing.
    QPointer<QAbstractItemModel> first = view->model();
    // Activation has no key box of its own, so the two number boxes come first and the editor
    // third. Changing the line edit and clicking OK takes the path of a user, through the dialog's
    // own handling of OK, where returning Accepted would skip it.
    scriptedRecorder boxes{ok(), ok(), localDialogScripted::run([](const localDialogRequest& request) {
                               auto* editor =
                                   static_cast<DemoDialogForListOfValuesChange*>(static_cast<QDialog*>(request.dialog));
                               editor->lineEdits.at(1)->setText(QStringLiteral("renamed"));
                               for (QPushButton* b : editor->findChildren<QPushButton*>())
                                   if (b->text() == QLatin1String("OK")) b->click();
                               return editor->result();
                           })};
    // Belongs to the model that the slot replaces, so it must not be used after the call. The
    // checks below ask the new model for its own index.
    const QModelIndex activated = view->model()->index(2, 1); // id 3
    // Called by name through Qt's meta-object system, which returns false if the name or the
    // argument type does not match.
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "activatedSlot", Q_ARG(QModelIndex, activated)));
    EXPECT_EQ(db.cli("SELECT name FROM coded WHERE id = 3;"), "renamed\n");
    EXPECT_TRUE(first.isNull()) << "the replaced model is deleted";
    EXPECT_EQ(view->model()->index(2, 1).data().toString(), QStringLiteral("renamed"));
    // A new model starts without a current index, so the view has to put the cursor and the
    // selection back on the activated row.
    EXPECT_EQ(view->currentIndex(), view->model()->index(2, 1));
    EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(2, 1)));
}

TEST(localDbtQTableView, activationCancelledChangesNothing)
{
    sqliteFixture db(schema, connection);
    std::unique_ptr<localDbtQTableView> view = browse("coded");
    QAbstractItemModel* first = view->model();
    {
        // In a block of its own, so that this recorder is gone before the scripted one takes over.
        testDialogRecorder boxes; // not connected: Return activates nothing
        currentSet(view.get(), 0);
        QTest::keyClick(view.get(), Qt::Key_Return);
    }
    // From here on Return leads to the editor; the same key on the same row did nothing in the
    // block above.
    ASSERT_TRUE(view->activatedConnect());
    std::string id;
    scriptedRecorder boxes{ok(), ok(), editorIdRead(id)};
    currentSet(view.get(), 0);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(id, "1");
    // The same pointer as before: after Cancel the table is not read again and the model is not
    // replaced.
    EXPECT_EQ(view->model(), first);
}

TEST(localDbtQTableView, e4xampleSlotShowsTheFirstSelectedCell)
{
    sqliteFixture db(schema, connection);
    std::unique_ptr<localDbtQTableView> view = browse("coded");
    scriptedRecorder boxes{ok()};
    // A block of rows 1 and 2 by columns 1 and 2. The box shows its top left cell, the name
    // second.
    const QItemSelection selected(view->model()->index(1, 1), view->model()->index(2, 2));
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "e4xampleSlot", Q_ARG(QItemSelection, selected),
                                          Q_ARG(QItemSelection, QItemSelection())));
    // Here nothing is selected and the block is the deselected part. The slot must stay silent, so
    // the text below still has just one box.
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "e4xampleSlot", Q_ARG(QItemSelection, QItemSelection()),
                                          Q_ARG(QItemSelection, selected)));
    EXPECT_EQ(boxesText(boxes), "1 : localDbTableView::e4xampleSlot second\n");
}

TEST(localDbtQTableView, unknownConnectionAndMissingTable)
{
    sqliteFixture db(schema, connection);
    {
        scriptedRecorder boxes{ok()};
        // An unknown connection gives a box and a null pointer, so a caller has to check the
        // result.
        EXPECT_EQ(dbTableBrowse(QStringLiteral("noSuchConnection"), QStringLiteral("goods")), nullptr);
        EXPECT_EQ(boxesText(boxes), "2 localDb::dbTableBrowse(): noSuchConnectionnot found!\n");
    }
    scriptedRecorder boxes{ok()};
    // A missing table still gives a view, with an empty model and one critical box.
    std::unique_ptr<localDbtQTableView> view = browse("nothing");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->model()->rowCount(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(u8(boxes.shown[0].title), "Warning");
    // rfind with position 0 tests the beginning of the text. The rest of the message is not
    // compared, but is printed if the check fails.
    EXPECT_EQ(u8(boxes.shown[0].text).rfind("dbManagelocalDb::dbTableBrowse() no such table: nothing/n", 0), 0u)
        << u8(boxes.shown[0].text);
}

// A text of exactly the display limit shows whole, one more character is cut with "…"; a
// BLOB shows as its size whatever its length, never its bytes as text. A table named with a
// dot, quotes and spaces reads like any other.
TEST(localDbtQTableView, cellsShownWithinTheDisplayLimitAndBlobsBySize)
{
    // Inside a quoted SQL name a doubled quote stands for one, so the table is called v1.2 "odd"
    // cells. The format repeats a character as often as the number says, which gives texts of 4096
    // and 4097 characters.
    sqliteFixture db("CREATE TABLE \"v1.2 \"\"odd\"\" cells\" (id INTEGER PRIMARY KEY, t TEXT, b BLOB);"
                     "INSERT INTO \"v1.2 \"\"odd\"\" cells\" VALUES (1, printf('%.*c', 4096, 'x'), zeroblob(4096)),"
                     " (2, printf('%.*c', 4097, 'y'), zeroblob(4097)), (3, 'short', x'00ff41');",
                     connection);
    testDialogRecorder boxes;
    std::unique_ptr<localDbtQTableView> view = browse("v1.2 \"odd\" cells");
    ASSERT_TRUE(view);
    ASSERT_EQ(view->model()->rowCount(), 3);
    auto shown = [&](int row, int column) { return view->model()->index(row, column).data().toString(); };
    EXPECT_EQ(shown(0, 1), QString(4096, QLatin1Char('x')));
    // The cut text is 4096 characters plus the ellipsis, 4097 in all and as long as the stored
    // one, so comparing lengths would not show the cut.
    EXPECT_EQ(shown(1, 1), QString(4096, QLatin1Char('y')) + QChar(0x2026));
    EXPECT_EQ(shown(0, 2), QStringLiteral("[BLOB: 4096 bytes]"));
    EXPECT_EQ(shown(1, 2), QStringLiteral("[BLOB: 4097 bytes]"));
    // These three bytes include a zero byte and the letter A. Shown as text they would give a
    // broken string, but the cell gives their number.
    EXPECT_EQ(shown(2, 2), QStringLiteral("[BLOB: 3 bytes]"));
}
