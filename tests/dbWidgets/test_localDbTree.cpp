// Tests of the database tree through TREESHOW: on both engines the items' texts and types (no
// system tables, no views); on files made by the sqlite3 CLI a table whose fields cannot be
// read, the pictures swapping on expand and collapse by keyboard while field items keep
// theirs, no tables, the argument count and the empty hook.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "database/localDbWidgetsHooks.h"
#include "dbWidgets/localDbTree.h"
#include "support/dataBaseScriptSupport.h"
#include "support/engineFixture.h"
#include "support/widgetTestSupport.h"
#include "dbWidgets/dbViewsTestSupport.h"
#include "widgets/localVCL.h"

using dataBaseTest::dataFile;
using dataBaseTest::programRun;
using dbViewsTest::widgetsFind;
using dbViewsTest::windowsOpened;

namespace {

// goods (AUTOINCREMENT: sqlite_sequence exists), a table of one column, a view, and a
// table of a module the program's SQLite lacks, whose fields cannot be read.
const char* const schema = "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, price NUMERIC(10,2));"
                           "INSERT INTO goods (name, price) VALUES ('Tea', 1);"
                           "CREATE TABLE \"a b\" (\"поле\" TEXT);"
                           "CREATE VIEW cheap AS SELECT name FROM goods;"
                           "CREATE VIRTUAL TABLE archive USING zipfile('none.zip');";

// Each item as "depth type text", depth first, children in order.
std::vector<std::string> itemsList(QTreeWidgetItem* item, int depth = 0)
{
    // The item itself comes first, so the list is never empty and its front line belongs to the
    // item passed in. A field two levels under a table reads like "3 1005 id": depth, type number,
    // text of column 0.
    std::vector<std::string> lines{std::to_string(depth) + " " + std::to_string(item->type()) + " " +
                                   item->text(0).toStdString()};
    // Each child's whole subtree is appended before the next sibling, which keeps a parent's line
    // directly above its children's and lets one vector comparison check nesting as well as order.
    for (int i = 0; i < item->childCount(); ++i)
        for (const std::string& line : itemsList(item->child(i), depth + 1)) lines.push_back(line);
    return lines;
}

// Takes the icon at the first size it offers; an icon without sizes gives a null image. Both
// overloads convert to ARGB32 because QImage's == also compares the format, so equal pixels stored
// differently would otherwise count as different.
QImage imageOf(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QImage() : icon.pixmap(sizes.first()).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage imageOf(const std::u16string& picture)
{
    return localVCL::pixmapFromBase64(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The picture of the item is exactly that one.
void pictureExpect(QTreeWidgetItem* item, const std::u16string& picture, const std::string& when)
{
    // Compares pixels, so an icon set anew with the same picture still passes; where that matters
    // the cache key is compared instead.
    EXPECT_TRUE(imageOf(item->icon(0)) == imageOf(picture)) << item->text(0).toStdString() << " " << when;
}

// The tree that TREESHOW showed in its window, titled with the database; null when there is none.
localDbTree* shownTree()
{
    // Exactly one tree may exist: two give null just as none does, so a tree left over from an
    // earlier run makes the caller's ASSERT_NE fail.
    const std::vector<localDbTree*> trees = widgetsFind<localDbTree>();
    if (trees.size() != 1) return nullptr;
    // The prefix is 12 characters long, both spaces included; what follows it in the title is not
    // checked.
    EXPECT_EQ(trees[0]->window()->windowTitle().left(12), QStringLiteral("База данных "));
    return trees[0];
}

// The two boxes of the table whose fields cannot be read, answered.
widgetTest::scriptedRecorder archiveBoxes()
{
    return {localDialogScripted::button(localDialogSeam::answerOk), localDialogScripted::button(localDialogSeam::answerOk)};
}

const std::string treeShown = "db = CREATEOBJECT('DATABASE'); db.CONNECT(); ? db.TREESHOW();";

using localDbTreeEngines = engineTest::engines;

} // namespace

// On SQLite the schema's virtual table, whose fields cannot be read, is listed without fields.
TEST_P(localDbTreeEngines, treeShowListsTheTablesAndTheirFields)
{
    // The engine decides three things below: whether the schema has the archive table, how many
    // boxes are answered, and whether archive is among the expected items.
    const bool sqlite = GetParam() == engineTest::engine::sqlite;
    engineTest::engineData data(GetParam(),
                                "CREATE TABLE goods (id $KEY, name TEXT, price NUMERIC(10,2));"
                                "INSERT INTO goods (name, price) VALUES ('Tea', 1);"
                                "CREATE TABLE \"a b\" (\"поле\" TEXT);"
                                "CREATE VIEW cheap AS SELECT name FROM goods;" +
                                    std::string(sqlite ? "CREATE VIRTUAL TABLE archive USING zipfile('none.zip');" : ""));
    ASSERT_TRUE(data.ready());
    dataBaseTest::classesLoad();
    windowsOpened windows;
    testDialogRecorder boxes;
    // The answers have to be in place before the program runs, since the boxes come up while
    // TREESHOW reads the fields.
    if (sqlite) boxes.script.assign(2, localDialogScripted::button(localDialogSeam::answerOk));
    const dataBaseTest::scriptOutcome o = dataBaseTest::programRunMasking(
        "db = CREATEOBJECT('DATABASE'); db.CONNECT('" + data.source() + "'); ? db.TREESHOW();", data.source());
    ASSERT_TRUE(o.ok) << o.output;
    // The closing 1 is TREESHOW's own result, printed by the "?" in the program.
    EXPECT_EQ(o.output, dataBaseTest::connectLines + "1\n");
    ASSERT_EQ(boxes.shown.size(), sqlite ? 2u : 0u) << "the statement's failure and the reader's warning";
    for (const localDialogRequest& r : boxes.shown)
        EXPECT_NE(u8(r.text).find("PRAGMA  table_info(archive)"), std::string::npos) << u8(r.text);

    localDbTree* tree = shownTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // The root's text carries digits that differ from run to run, so only its form is matched.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^db-[0-9]{8}:[0-9]{2}:[0-9]{2}:[0-9]{2}$"))
                    .match(root->text(0))
                    .hasMatch())
        << root->text(0).toStdString();
    std::vector<std::string> items = itemsList(root);
    // With its changing text already matched, the root's line is replaced by a fixed one so that
    // the whole list can be compared at once.
    items[0] = "0 1002 CONNECTION";
    // Tables stand in the order of their creation, goods before "a b", not by alphabet. Each has a
    // single child, the folder of type 1004, and the fields hang under that folder in column
    // order. The view appears nowhere.
    std::vector<std::string> expected{"0 1002 CONNECTION", "1 1003 goods", "2 1004 Поля", "3 1005 id",
                                      "3 1005 name",       "3 1005 price", "1 1003 a b",  "2 1004 Поля",
                                      "3 1005 поле"};
    if (sqlite) expected.insert(expected.end(), {"1 1003 archive", "2 1004 Поля"});
    EXPECT_EQ(items, expected);
    EXPECT_EQ(tree->columnCount(), 1);
    // Past this point child(2) is archive, the third table, which exists only on SQLite; elsewhere
    // child(2) would be null.
    if (!sqlite) return;
    QTreeWidgetItem* archiveFields = root->child(2)->child(0);
    EXPECT_EQ(archiveFields->childCount(), 0);
    // With this policy a folder without fields shows no expand mark.
    EXPECT_EQ(archiveFields->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The test treats an engine other than SQLite as one without the archive table, which matters when
// a value is added here.
INSTANTIATE_TEST_SUITE_P(engine, localDbTreeEngines,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);

TEST(localDbTree, picturesFollowExpandAndCollapseAndFieldsKeepTheirs)
{
    dataFile data(schema);
    windowsOpened windows;
    widgetTest::scriptedRecorder boxes{archiveBoxes()};
    ASSERT_TRUE(programRun(treeShown, data).ok);
    localDbTree* tree = shownTree();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* goods = root->child(0);
    QTreeWidgetItem* fields = goods->child(0);
    // Index 1 is the name column; id is at 0.
    QTreeWidgetItem* field = fields->child(1);
    // The key changes when another icon is set, even one with the same pixels, so it reveals a
    // needless reset that comparing images would miss.
    const qint64 fieldKey = field->icon(0).cacheKey();
    pictureExpect(field, localDbTree::pictureField, "made");

    struct level_t {
        QTreeWidgetItem* item;
        const std::u16string& closed;
        const std::u16string& open;
    };
    // Ordered from the outside in: the forward walk expands a parent before its child is made
    // current, and the reverse walk collapses the innermost first, while its parents are still
    // open.
    const std::vector<level_t> path{{root, localDbTree::pictureDatabaseClosed, localDbTree::pictureDatabaseOpen},
                                    {goods, localDbTree::pictureTableClosed, localDbTree::pictureTableOpen},
                                    {fields, localDbTree::pictureFolderClosed, localDbTree::pictureFolderOpen}};
    for (const level_t& l : path) pictureExpect(l.item, l.closed, "made");
    // The second round starts from items that have already been open once, so it proves that the
    // pictures swap repeatedly.
    for (int round = 1; round <= 2; ++round) {
        for (const level_t& l : path) { // Right expands the current item
            tree->setCurrentItem(l.item);
            // Right expands only a collapsed item; on an expanded one it would move to the first
            // child. Left likewise collapses an expanded item but moves to the parent from a
            // collapsed one.
            QTest::keyClick(tree, Qt::Key_Right);
            ASSERT_TRUE(l.item->isExpanded());
            pictureExpect(l.item, l.open, "expanded, round " + std::to_string(round));
        }
        for (auto l = path.rbegin(); l != path.rend(); ++l) { // Left collapses it
            tree->setCurrentItem(l->item);
            QTest::keyClick(tree, Qt::Key_Left);
            ASSERT_FALSE(l->item->isExpanded());
            pictureExpect(l->item, l->closed, "collapsed, round " + std::to_string(round));
        }
    }
    EXPECT_EQ(field->icon(0).cacheKey(), fieldKey) << "a field item's picture is never set again";
    pictureExpect(field, localDbTree::pictureField, "after the rounds");
}

TEST(localDbTree, picturesAreOursInTheirSizes)
{
    struct pictureCase {
        const std::u16string& picture;
        int size;
        bool alpha;
    };
    for (const pictureCase& c : {pictureCase{localDbTree::pictureDatabaseClosed, 56, true},
                                 pictureCase{localDbTree::pictureDatabaseOpen, 56, true},
                                 pictureCase{localDbTree::pictureTableClosed, 16, false},
                                 pictureCase{localDbTree::pictureTableOpen, 16, false},
                                 pictureCase{localDbTree::pictureFolderClosed, 56, true},
                                 pictureCase{localDbTree::pictureFolderOpen, 56, true},
                                 pictureCase{localDbTree::pictureField, 16, false}}) {
        const QImage image = imageOf(c.picture);
        EXPECT_EQ(image.size(), QSize(c.size, c.size));
        // Asked of the decoded pixmap, not of the image above, because the conversion to ARGB32
        // gives every image an alpha channel.
        EXPECT_EQ(localVCL::pixmapFromBase64(c.picture).hasAlphaChannel(), c.alpha);
    }
}

TEST(localDbTree, withoutTablesTheRootStandsAlone)
{
    // sqlite_sequence outlives its table; a view is no table
    dataFile data("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO t VALUES (1); DROP TABLE t;"
                  "CREATE VIEW v AS SELECT 1;");
    // The second program never connects, and still gets a tree with a bare root.
    for (const std::string& program : {treeShown, std::string("db = CREATEOBJECT('DATABASE'); ? db.TREESHOW();")}) {
        // Declared inside the loop so that each program starts with its own; shownTree accepts one
        // tree only, so the first program's must be gone by the second round.
        windowsOpened windows;
        testDialogRecorder boxes;
        const dataBaseTest::scriptOutcome o = programRun(program, data);
        EXPECT_TRUE(o.ok) << program;
        localDbTree* tree = shownTree();
        ASSERT_NE(tree, nullptr) << program;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0) << program;
    }
}

TEST(localDbTree, anArgumentOrNoHookOpensNothing)
{
    dataFile data(schema);
    windowsOpened windows;
    testDialogRecorder boxes;
    const dataBaseTest::scriptOutcome withArgument =
        programRun("db = CREATEOBJECT('DATABASE'); db.CONNECT(); db.TREESHOW(1);", data);
    EXPECT_FALSE(withArgument.ok);
    EXPECT_EQ(withArgument.state, localReturnStateArgCount);

    localDbWidgetsHooks& hooks = localDbWidgetsHooksGet();
    // The hooks object is shared by the whole process, so the installed function is kept and put
    // back right after the run, before the checks.
    const auto installed = hooks.treeShow;
    hooks.treeShow = nullptr;
    const dataBaseTest::scriptOutcome withoutHook = programRun(treeShown, data);
    hooks.treeShow = installed;
    EXPECT_FALSE(withoutHook.ok);
    // With the hook empty, TREESHOW is reported as an unknown method, a different state from the
    // wrong argument count above.
    EXPECT_EQ(withoutHook.state, localReturnStateMethodUnknown);
    // Checked once at the end, this covers both failed runs.
    EXPECT_TRUE(widgetsFind<localDbTree>().empty());
    EXPECT_TRUE(windows.windows().empty());
}
