// Tests of the table-structure dialog: the dialog built from lists of descriptions (title
// marker, trace row, "primary key", type boxes with their style sheet, headers and widths,
// the empty tabs), and dbtModiStru on files made by the sqlite3 CLI: Cancel and OK without
// edits leave the file byte-identical, edits keep everything they do not change; on both
// engines, edits made in one transaction, all or none.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <regex>

#include "database/localDb.h"
#include "dbWidgets/dbViewsTestSupport.h"
#include "dbWidgets/localModiStruDialog.h"
#include "support/engineFixture.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"
#include "support/widgetTestSupport.h"

using dbViewsTest::fileSha256;
using widgetTest::scriptedRecorder;

namespace {

// dialogInspect compares this with a box's whole style sheet, so spacing counts: no space stands
// between the first closing brace and the second QComboBox, and one trails at the end.
const char* const typeBoxStyle =
    "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 15px; color: white;"
    " border-left-width: 0px; border-left-color: darkgray; border-left-style: solid; border-top-right-radius: 3px;"
    " border-bottom-right-radius: 3px; padding-left: 10px; }"
    "QComboBox::down-arrow { image: url(:/icons/down_arrow.png); width: 7px; height: 5px; } ";

// A description whose SQL side is given apart from its own side.
localDbFieldDescription described(const char16_t* name, const char16_t* type, int len, int dec, int sqlDec,
                                  const char* value)
{
    // The constructor fills the description's own side. The SQL side then gets the same name, type
    // and length, so the decimals are the one value that can differ: with dec 2 and sqlDec 0 the
    // dialog's title is expected to start with "[ * ]".
    localDbFieldDescription d(name, type, len, dec);
    d.sqlName = name;
    d.sqlType = type;
    d.sqlLen = len;
    d.sqlDec = sqlDec;
    d.valueAsStdString = value;
    return d;
}

// What the live dialog shows: its title, its tabs, then the grid, one line per row, cells
// separated by "|": an item's text, "-" for no item, "<box:current>" for a type box.
struct dialogSeen {
    std::vector<std::string> lines;
    QTableWidget* grid = nullptr;
};

std::string cellText(QTableWidget* grid, int row, int column)
{
    // The cell widget is asked first because a type box sits in the cell as a widget, not as an
    // item. "-" for a missing item stays distinct from an empty text, so "18|-|INTEGER||" means no
    // Decimal item but a NULL cell that holds an empty one.
    if (auto* box = qobject_cast<QComboBox*>(grid->cellWidget(row, column)))
        return "<box:" + box->currentText().toStdString() + ">";
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text().toStdString() : "-";
}

// The order is fixed, and tests index into it: the title at 0, the three tabs at 1 to 3, the trace
// row at 4 and the first described column at 5.
std::vector<std::string> dialogRead(QDialog* dialog)
{
    std::vector<std::string> lines{"title " + dialog->windowTitle().toStdString()};
    QTabWidget* tabs = dialog->findChild<QTabWidget*>();
    for (int t = 0; t < tabs->count(); ++t) {
        auto* area = qobject_cast<QScrollArea*>(tabs->widget(t));
        // A page counts as empty when it is a scroll area with neither a layout nor an inner
        // widget. A page of another kind is not marked, so replacing the scroll area also changes
        // the line.
        const bool empty = area != nullptr && area->layout() == nullptr && area->widget() == nullptr;
        lines.push_back("tab " + tabs->tabText(t).toStdString() + (empty ? " empty" : ""));
    }
    QTableWidget* grid = tabs->widget(0)->findChild<QTableWidget*>();
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < grid->columnCount(); ++c) line += (c ? "|" : "") + cellText(grid, r, c);
        // The trace row holds a source line number that moves with edits to the dialog's code, so
        // it becomes N. The pattern is anchored at the start and leaves rows of table columns as
        // they are.
        lines.push_back(std::regex_replace(line, std::regex("^func: getScrollAreaFields\\|line: [0-9]+\\|"),
                                           "func: getScrollAreaFields|line: N|"));
    }
    return lines;
}

// Reads the dialog, checks the frame that every case shares, and answers with code.
localDialogScripted dialogInspect(std::vector<std::string>& seen, int code)
{
    // seen is captured by reference and filled when the dialog is shown, so the caller's vector
    // must outlive the recorder that runs this script. code is copied.
    return localDialogScripted::run([&seen, code](const localDialogRequest& request) {
        auto* dialog = static_cast<QDialog*>(request.dialog);
        EXPECT_EQ(request.title, dialog->windowTitle().toStdU16String());
        EXPECT_EQ(dialog->parent(), nullptr);
        seen = dialogRead(dialog);
        QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
        EXPECT_EQ(buttons->orientation(), Qt::Vertical);
        EXPECT_EQ(dialog->layout()->indexOf(buttons), 1) << "the buttons stand right of the tabs";
        QTableWidget* grid = dialog->findChild<QTableWidget*>();
        const std::vector<std::pair<const char*, int>> columns{{"Name", 120},   {"Type", 90},        {"Width", 50},
                                                               {"Decimal", 50}, {"getMyType()", 75}, {"NULL", 90},
                                                               {"comment", 250}};
        EXPECT_EQ(grid->columnCount(), 7);
        for (int c = 0; c < grid->columnCount(); ++c) {
            EXPECT_EQ(grid->horizontalHeaderItem(c)->text().toStdString(), columns[static_cast<std::size_t>(c)].first);
            EXPECT_EQ(grid->columnWidth(c), columns[static_cast<std::size_t>(c)].second);
        }
        EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
        for (QComboBox* box : grid->findChildren<QComboBox*>()) {
            EXPECT_EQ(box->styleSheet().toStdString(), typeBoxStyle);
            EXPECT_EQ(box->count(), 3);
            // The item data must repeat the visible text, so code that reads either one gets the
            // same type name.
            for (int i = 0; i < box->count(); ++i) EXPECT_EQ(box->itemData(i).toString(), box->itemText(i));
        }
        // The real button is clicked instead of setting a result, so the button's connection to
        // the dialog is tested too. result() then holds Accepted or Rejected, and that is the
        // answer handed back.
        if (code == QDialog::Accepted)
            buttons->button(QDialogButtonBox::Ok)->click();
        else
            buttons->button(QDialogButtonBox::Cancel)->click();
        return dialog->result();
    });
}

// Grid row 0, before the described columns, in the form dialogRead gives it. Its seven cells are
// three texts, one empty item under Decimal and three cells without an item.
const std::string traceRow = "func: getScrollAreaFields|line: N|func: ../lib/localDbVcl||-|-|-";
const std::vector<std::string> tabsLines{"tab Fields", "tab Indexes empty", "tab Table empty"};

// Puts the parts in the order dialogRead produces. With no rows the result still has the title,
// the tabs and the trace row, which is what the dialog without descriptions must show.
std::vector<std::string> seenExpected(const std::string& title, std::vector<std::string> rows)
{
    std::vector<std::string> lines{"title " + title};
    lines.insert(lines.end(), tabsLines.begin(), tabsLines.end());
    lines.push_back(traceRow);
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

const char* const goodsSchema =
    "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, code CHAR(10), price NUMERIC(10,2), qty INT);"
    "INSERT INTO goods (code, price, qty) VALUES ('A', 1.5, 2), ('B', NULL, 3);"
    "CREATE INDEX byCode ON goods (code);"
    "CREATE VIEW cheap AS SELECT code FROM goods WHERE price < 10;";

} // namespace

TEST(localModiStruDialog, showsTheDescriptionsItWasGiven)
{
    struct dialogCase {
        const char* what;
        std::vector<localDbFieldDescription> descriptions;
        std::vector<std::string> expected;
    };
    // The key is recognised by the exact name: id and ID have the same type and length here, yet
    // id alone reads "primary key" and ID gets a type box. A type the box does not offer, such as
    // NUME or INTEGER, shows as CHAR there, while the getMyType() cell keeps the real type. In the
    // comment cell the value comes before " sqlName:", so an empty value leaves a leading space.
    const std::vector<dialogCase> cases{
        {"own sides equal the SQL sides",
         {described(u"id", u"INTEGER", 18, 0, 0, ""), described(u"name", u"CHAR", 20, 0, 0, "Чай")},
         seenExpected("goods", {"id|primary key|18|-|INTEGER|| sqlName: id sqlType: INTEGER sqlLen: 18",
                                "name|<box:CHAR>|20|-|CHAR|Чай|Чай sqlName: name sqlType: CHAR sqlLen: 20"})},
        {"decimals differ",
         {described(u"price", u"NUMERIC", 10, 2, 0, "1.5"), described(u"qty", u"INT", 9, 0, 0, "")},
         seenExpected("[ * ] goods", {"price|<box:NUMERIC>|10|-|NUMERIC|1.5|1.5 sqlName: price sqlType: NUMERIC sqlLen: 10",
                                      "qty|<box:INT>|9|-|INT|| sqlName: qty sqlType: INT sqlLen: 9"})},
        {"a type that is no type name; ID is not the key",
         {described(u"n", u"NUME", 5, 0, 0, ""), described(u"ID", u"INTEGER", 18, 0, 0, "")},
         seenExpected("goods", {"n|<box:CHAR>|5|-|NUME|| sqlName: n sqlType: NUME sqlLen: 5",
                                "ID|<box:CHAR>|18|-|INTEGER|| sqlName: ID sqlType: INTEGER sqlLen: 18"})},
        {"no descriptions", {}, seenExpected("goods", {})},
    };
    for (const dialogCase& c : cases)
        for (const int code : {static_cast<int>(QDialog::Accepted), static_cast<int>(QDialog::Rejected)}) {
            // Both the vector and the recorder are new for each answer, so nothing read in the OK
            // run can satisfy the Cancel run.
            std::vector<std::string> seen;
            scriptedRecorder boxes{dialogInspect(seen, code)};
            EXPECT_EQ(modiStruDialogExec(c.descriptions, u"goods"), code) << c.what;
            EXPECT_EQ(seen, c.expected) << c.what;
        }
}

TEST(localModiStruDialog, cancelLeavesTheFileByteIdentical)
{
    sqliteFixture db(goodsSchema, QStringLiteral("struTest"));
    // The hash is taken once the fixture has built the file and before the dialog opens, so any
    // write by dbtModiStru would change it.
    const std::string before = fileSha256(db.path);
    std::vector<std::string> seen;
    scriptedRecorder boxes{dialogInspect(seen, QDialog::Rejected)};
    dbtModiStru(u"struTest", u"goods");
    // This has to stop the test on failure: without a shown dialog seen stays empty and the at()
    // calls below would throw.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(seen.at(0), "title [ * ] goods") << "the key's description has no SQL side";
    EXPECT_EQ(seen.at(5).rfind("id|primary key|", 0), 0u) << seen.at(5);
    EXPECT_EQ(fileSha256(db.path), before);
}

namespace {

// Shaped as real tables are: keys named other than id, a foreign key each way, NOT NULL,
// CHECK and DEFAULT clauses, a unique and a plain index, a trigger and a view.
const char* const tracksSchema =
    "CREATE TABLE Genre (GenreId INTEGER PRIMARY KEY, Name TEXT NOT NULL);"
    "CREATE TABLE Track (TrackId INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL,"
    " GenreId INTEGER NOT NULL REFERENCES Genre (GenreId), Composer TEXT DEFAULT 'unknown'"
    " CHECK (length(Composer) < 90), Milliseconds INTEGER NOT NULL CHECK (typeof(Milliseconds) = 'integer'));"
    "CREATE INDEX Track_Genre ON Track (GenreId);"
    "CREATE UNIQUE INDEX Track_Name ON Track (Name, GenreId);"
    "CREATE TABLE PlaylistTrack (PlaylistId INTEGER NOT NULL, TrackId INTEGER NOT NULL REFERENCES Track (TrackId),"
    " PRIMARY KEY (PlaylistId, TrackId));"
    "CREATE TRIGGER Track_touch AFTER UPDATE OF Composer ON Track BEGIN"
    " UPDATE Genre SET Name = Name WHERE GenreId = new.GenreId; END;"
    "CREATE VIEW Long AS SELECT Name, Composer FROM Track WHERE Milliseconds > 1000;"
    "INSERT INTO Genre VALUES (1, 'Rock'), (2, 'Jazz');"
    "INSERT INTO Track VALUES (1, 'a', 1, 'X', 250000), (2, 'b', 2, NULL, 900), (5, 'c', 1, 'Y', 5000);"
    "DELETE FROM Track WHERE TrackId = 5;"
    "INSERT INTO PlaylistTrack VALUES (1, 1), (1, 2), (2, 2);";

// Ordering by type and name keeps the comparison independent of the order in which objects were
// created, so a table or index that is made anew can still match.
const char* const schemaQuery = "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name;";
// foreign_key_check prints a row per broken reference, so a new violation shows up as a
// difference. sqlite_sequence shows the AUTOINCREMENT counter: track 5 was inserted and deleted,
// so the counter stays at 5 although the highest id left is 2, and a change that lost it would be
// noticed.
const char* const contentQuery = "PRAGMA foreign_key_check; SELECT * FROM Track ORDER BY TrackId;"
                                 " SELECT * FROM PlaylistTrack; SELECT * FROM Long; SELECT * FROM sqlite_sequence;";

// The dialog answered with OK after edits: a column's name, type box and width.
struct columnEdit {
    const char* column;
    const char* newName; // empty: kept
    const char* type;    // empty: the box untouched
    const char* width;   // empty: kept
};

localDialogScripted editedOk(const std::vector<columnEdit>& edits)
{
    // The edits are copied into the script, so it does not depend on the caller's vector when the
    // dialog opens later.
    return localDialogScripted::run([edits](const localDialogRequest& request) {
        auto* dialog = static_cast<QDialog*>(request.dialog);
        QTableWidget* grid = dialog->findChild<QTableWidget*>();
        for (const columnEdit& e : edits)
            for (int row = 1; row < grid->rowCount(); ++row) {
                // Rows are searched from 1 because row 0 is the trace row. The match is against
                // the text now in the cell, so after a rename a later edit in the list has to use
                // the new name.
                if (grid->item(row, 0)->text() != QLatin1String(e.column)) continue;
                if (*e.newName != 0) grid->item(row, 0)->setText(QString::fromUtf8(e.newName));
                if (*e.type != 0) {
                    auto* box = qobject_cast<QComboBox*>(grid->cellWidget(row, 1));
                    // findText gives -1 for a type the box does not offer, and that would clear
                    // the selection, so edits must name an offered type. They also must not give a
                    // type for the "primary key" row, which has a text there and no box.
                    box->setCurrentIndex(box->findText(QString::fromUtf8(e.type)));
                }
                if (*e.width != 0) grid->item(row, 2)->setText(QString::fromUtf8(e.width));
            }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
}

// The search goes on after the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty: an empty string is found at every position and the loop would not
// end.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// OK with nothing edited changes nothing; a rename and a new type keep every constraint,
// default, index, trigger, view and foreign key they do not touch; a change that a CHECK
// refuses is refused with its reason and the file left byte-identical.
TEST(localModiStruDialog, okKeepsWhatItDoesNotChange)
{
    // Milliseconds is refused because CHAR(10) has text affinity: 250000 would be stored as
    // '250000', its typeof becomes 'text', and the CHECK wants 'integer'. Composer goes from TEXT
    // to CHAR(60), both of text affinity, so its values stay the same.
    const struct {
        const char* what;
        std::vector<columnEdit> edits;
        bool refused;
        // Left null for the refused case, where it must not be called: calling an empty
        // std::function throws.
        std::function<std::string(const std::string&)> schemaAfter; // from the schema before
    } cases[] = {
        {"OK unchanged", {}, false, [](const std::string& s) { return s; }},
        {"a rename", {{"Composer", "Author", "", ""}}, false,
         [](const std::string& s) { return replaced(s, "Composer", "Author"); }},
        {"a new type", {{"Composer", "", "CHAR", "60"}}, false,
         [](const std::string& s) { return replaced(s, "Composer TEXT DEFAULT", "Composer CHAR(60) DEFAULT"); }},
        {"a rename and a new type", {{"Name", "Title", "CHAR", "40"}}, false,
         [](const std::string& s) {
             // Three exact fragments are replaced instead of the word Name, because Genre has a
             // Name column too, the trigger updates that one, and the index is called Track_Name.
             // Those must stay as they are while Track's column, its index and the view follow the
             // rename.
             return replaced(replaced(replaced(s, "Track (Name, GenreId)", "Track (Title, GenreId)"),
                                      "Name TEXT NOT NULL, GenreId", "Title CHAR(40) NOT NULL, GenreId"),
                             "SELECT Name, Composer", "SELECT Title, Composer");
         }},
        {"a new type its CHECK refuses", {{"Milliseconds", "", "CHAR", "10"}}, true, nullptr},
    };
    for (const auto& c : cases) {
        sqliteFixture db(tracksSchema, QStringLiteral("struTest"));
        // SQLite keeps this setting per connection, so it is set on the connection the dialog will
        // use. PlaylistTrack rows refer to Track, so the change has to work with those references
        // enforced.
        QSqlQuery(QSqlDatabase::database(QStringLiteral("struTest"))).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        const std::string file = fileSha256(db.path);
        const std::string schema = db.cli(schemaQuery);
        const std::string content = db.cli(contentQuery);
        testDialogRecorder boxes;
        boxes.script.push_back(editedOk(c.edits));
        // Scripts are played in order: the edited dialog first, then the message box that reports
        // the refusal.
        if (c.refused) boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        shellTest::coutCapture quiet;
        dbtModiStru(u"struTest", u"Track");
        EXPECT_EQ(boxes.shown.size(), c.refused ? 2u : 1u) << c.what;
        // Byte identity is asked for just where nothing may be written. A successful edit changes
        // the file, so it is judged by schema and content below.
        if (c.refused || c.edits.empty()) {
            EXPECT_EQ(fileSha256(db.path), file) << c.what;
            if (c.refused) {
                EXPECT_NE(u8(boxes.shown.back().text).find("CHECK constraint failed"), std::string::npos)
                    << u8(boxes.shown.back().text);
            }
            // Skips the comparisons below, which need schemaAfter and expect an edited table.
            continue;
        }
        EXPECT_EQ(db.cli(schemaQuery), c.schemaAfter(schema)) << c.what;
        // The output holds values without column names, so a rename must leave it exactly as
        // before.
        EXPECT_EQ(db.cli(contentQuery), content) << c.what;
        EXPECT_EQ(db.cli("PRAGMA integrity_check;"), "ok\n") << c.what;
    }
}

namespace {

// The column names as the layer reads them, joined by " ".
std::string columnsOf(const std::u16string& connection, const std::u16string& table)
{
    // Reads through localDb, so the same call serves SQLite and PostgreSQL, and the result shows
    // what the program itself sees after the change.
    std::string names;
    for (const localDbFieldDescription& fd : localDb::dbtFieldsDescriptionsGet(connection, table))
        names += (names.empty() ? "" : " ") + u8(fd.name);
    return names;
}

using localModiStruDialogEngines = engineTest::engines;

} // namespace

// The dialog's edits on both engines: a rename and a new type keep the rows; a rename that a
// name already taken refuses, after a rename that went through, leaves the table as it was
// (one transaction) and says why.
TEST_P(localModiStruDialogEngines, editsGoThroughOneTransaction)
{
    // In the last case price to cost succeeds, then code to qty meets an existing column. Finding
    // price again afterwards shows that the first rename was undone with the second.
    const struct {
        const char* what;
        std::vector<columnEdit> edits;
        const char* columnsAfter; // null: refused, the columns unchanged
    } cases[] = {
        {"a rename", {{"code", "article", "", ""}}, "id article price qty"},
        {"a new type", {{"qty", "", "NUMERIC", "12"}}, "id code price qty"},
        {"a rename, then a rename to a name taken", {{"price", "cost", "", ""}, {"code", "qty", "", ""}}, nullptr},
    };
    for (const auto& c : cases) {
        // One schema text serves both engines, with $KEY standing where the key's definition goes.
        // Fresh data for each case keeps an earlier rename out of the next one.
        engineTest::engineData data(GetParam(),
                                    "CREATE TABLE goods (id $KEY, code CHAR(10), price NUMERIC(10,2), qty INT);"
                                    "INSERT INTO goods (code, price, qty) VALUES ('A', 1.5, 2), ('B', NULL, 3);"
                                    "CREATE INDEX byCode ON goods (code);",
                                    QStringLiteral("struTest"));
        ASSERT_TRUE(data.ready());
        // Sorted by id because SQL promises no row order otherwise, and a changed table may return
        // its rows differently.
        const std::string rows = data.cli("SELECT * FROM goods ORDER BY id;");
        testDialogRecorder boxes;
        boxes.script.push_back(editedOk(c.edits));
        if (c.columnsAfter == nullptr) boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        shellTest::coutCapture quiet;
        dbtModiStru(u"struTest", u"goods");
        // Played scripts leave the list, so a remainder means that an expected dialog or message
        // did not appear.
        EXPECT_TRUE(boxes.script.empty()) << c.what << ": a box was not shown";
        EXPECT_EQ(columnsOf(u"struTest", u"goods"), c.columnsAfter ? c.columnsAfter : "id code price qty") << c.what;
        EXPECT_EQ(data.cli("SELECT * FROM goods ORDER BY id;"), rows) << c.what;
        if (c.columnsAfter == nullptr) {
            EXPECT_NE(u8(boxes.shown.back().text).find("is left unchanged"), std::string::npos)
                << u8(boxes.shown.back().text);
        }
    }
}

// Runs the parameterised test once per engine, with engineName supplying the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(engine, localModiStruDialogEngines,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);

TEST(localModiStruDialog, theTypeBoxArrowIsOurResource)
{
    // A pixmap that fails to load has size 0 by 0, so this one comparison covers a missing
    // resource as well as a wrong picture. 7 by 5 matches the width and height that typeBoxStyle
    // gives the arrow.
    const QPixmap arrow(QStringLiteral(":/icons/down_arrow.png"));
    EXPECT_EQ(arrow.size(), QSize(7, 5));
}
