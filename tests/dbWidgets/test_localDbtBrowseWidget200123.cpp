// Tests of the keyed browse grid itself on the fixture database: columns made by each
// constructor with their widths and indexes, cell texts, the missing table, the cap of rows
// in view (128 with a buffer of 256) with its painting, and columns that F12 rebuilt.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>

#include "dbWidgets/dbWidgetsFixture.h"
#include "support/widgetTestSupport.h"
#include "widgets/editor/localVclWidgetEditor.h"

using namespace dbWidgetsTest;

namespace {

struct columnShape {
    std::string caption;
    int width;
    std::u16string idxName;
    bool idxBound;
};

std::vector<columnShape> shapesOf(localDbtBrowseWidget200123& grid)
{
    std::vector<columnShape> shapes;
    for (localVclGrid200123::column_t* c : *grid.columns) {
        auto* own = dynamic_cast<localDbtBrowseWidget200123::column_t*>(c);
        shapes.push_back({c->caption.toStdString(), c->width, own ? own->idxName : u"?", own && own->idx != nullptr});
    }
    return shapes;
}

void shapesExpect(localDbtBrowseWidget200123& grid, const std::vector<columnShape>& expected, const char* name)
{
    const std::vector<columnShape> found = shapesOf(grid);
    ASSERT_EQ(found.size(), expected.size()) << name;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].caption, expected[i].caption) << name << " " << i;
        EXPECT_EQ(found[i].width, expected[i].width) << name << " " << i;
        EXPECT_EQ(u8(found[i].idxName), u8(expected[i].idxName)) << name << " " << i;
        EXPECT_EQ(found[i].idxBound, expected[i].idxBound) << name << " " << i;
        EXPECT_EQ(u8(grid.idxNameOfColumn(static_cast<unsigned>(i))), u8(expected[i].idxName)) << name << " " << i;
    }
    EXPECT_TRUE(grid.idxNameOfColumn(static_cast<unsigned>(found.size())).empty()) << name;
}

// The grid that tells which rows painting asked texts for.
class paintedRowsGrid : public localDbtBrowseWidget200123 {
public:
    using localDbtBrowseWidget200123::localDbtBrowseWidget200123;
    unsigned lastRowAsked = 0;
    QString text(unsigned row, unsigned column) override
    {
        lastRowAsked = std::max(lastRowAsked, row);
        return localDbtBrowseWidget200123::text(row, column);
    }
};

std::unique_ptr<localDbDataSource200123> bigSource()
{
    return std::unique_ptr<localDbDataSource200123>(new localDbDataSource200123(
        u"dbMain", {{u"t", u"Big", u""}}, {{u"t.id", u""}, {u"t.code", u""}}, {}, u"Big_CODE", {}));
}

} // namespace

// No records: one column per expression, "tov.descr" 250 wide, the fixed index table; the
// constructor's two trace lines.
TEST(localDbtBrowseWidget200123, autoColumnsTakeTheFixedWidthsAndIndexes)
{
    fixtureData data;
    testDialogRecorder boxes;
    shellTest::coutCapture capture;
    std::unique_ptr<localDbDataSource200123> source(new localDbDataSource200123(
        u"dbMain", {{u"tov", u"Ref03", u""}},
        {{u"tov.id", u""}, {u"tov.code", u""}, {u"tov.descr", u""}, {u"tov.Art", u""}}, {}, u"", {}));
    std::vector<localDbtBrowseWidget200123::column_t*> none;
    localDbtBrowseWidget200123 grid(std::move(source), none, false);
    const std::string printed = capture.str();
    EXPECT_NE(printed.find(" 0 "), std::string::npos) << printed;
    EXPECT_NE(printed.find(" dataBufer->size()= 10 "), std::string::npos) << printed;
    EXPECT_NE(printed.find(" func: localDbtBrowseWidget200123 file: ../lib/localDb line: "), std::string::npos);
    shapesExpect(grid,
                 {{"tov.id", 50, u"Ref03_ID", true},
                  {"tov.code", 50, u"Ref03_CODE", true},
                  {"tov.descr", 250, u"Ref03_DESCR", true},
                  {"tov.Art", 50, u"", false}},
                 "auto");
    EXPECT_EQ(grid.mRec1, 0u);
    EXPECT_FALSE(grid.selectMode);
}

// By names: a column per field, 4 x length within 50..300; only the first eleven fields get
// the index whose first key is theirs, the last such index winning.
TEST(localDbtBrowseWidget200123, byNamesMakesAColumnPerField)
{
    fixtureData data("CREATE TABLE Wide (id INTEGER PRIMARY KEY, a VARCHAR(10), b VARCHAR(20), c VARCHAR(100),"
                     " d4 CHAR(1), d5 CHAR(1), d6 CHAR(1), d7 CHAR(1), d8 CHAR(1), d9 CHAR(1), d10 CHAR(1),"
                     " e VARCHAR(5));"
                     "CREATE INDEX Wide_A1 ON Wide (a); CREATE INDEX Wide_A2 ON Wide (a, b);"
                     "CREATE INDEX Wide_C ON Wide (c); CREATE INDEX Wide_E ON Wide (e);"
                     "INSERT INTO Wide (a, e) VALUES ('x', 'y');");
    testDialogRecorder boxes;
    shellTest::coutCapture capture;
    localDbtBrowseWidget200123 grid(u"dbMain", u"Wide", true);
    EXPECT_NE(capture.str().find("alias->aliasName=Wide "), std::string::npos) << capture.str();
    EXPECT_TRUE(grid.selectMode);
    const std::vector<columnShape> shapes = shapesOf(grid);
    ASSERT_EQ(shapes.size(), 12u);
    const struct {
        std::size_t position;
        int width;
        const char16_t* idxName;
    } expected[] = {{1, 50, u"Wide_A2"}, {2, 80, u""}, {3, 300, u"Wide_C"}, {4, 50, u""}, {11, 50, u""}};
    for (const auto& e : expected) {
        EXPECT_EQ(shapes[e.position].width, e.width) << e.position;
        EXPECT_EQ(u8(shapes[e.position].idxName), u8(e.idxName)) << e.position;
        EXPECT_EQ(shapes[e.position].idxBound, *e.idxName != 0) << e.position;
    }
    EXPECT_EQ(cellOf(grid, 1, 1), "x");
    EXPECT_EQ(cellOf(grid, 1, 11), "y");
}

// A missing table: the box, then a grid without rows that answers the grid's own keys.
TEST(localDbtBrowseWidget200123, byNamesOverAMissingTableShowsTheBoxAndAnEmptyGrid)
{
    fixtureData data;
    widgetTest::scriptedRecorder boxes{localDialogScripted::button(localDialogSeam::answerOk)};
    shellTest::coutCapture quiet;
    localDbtBrowseWidget200123 grid(u"dbMain", u"Nope", false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindWarning);
    EXPECT_EQ(u8(boxes.shown[0].title), "localDbtBrowseWidget200123");
    const std::string text = shellTest::masked(u8(boxes.shown[0].text));
    EXPECT_EQ(text, "func: localDbtBrowseWidget200123<BR/> file: ../lib/localDb<BR/> line: N<BR/><BR/>"
                    "Table [Nope] not found in [dbMain]!");
    EXPECT_FALSE(grid.dataSource);
    EXPECT_TRUE(grid.columns->empty());
    grid.resize(300, 200);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(grid.currentRow, 8u); // the grid's own PageDown: the last row in view
    EXPECT_TRUE(grid.text(1, 1).isEmpty());
    EXPECT_FALSE(grid.findFast(QStringLiteral("a")));
    grid.show();
    EXPECT_FALSE(grid.grab().isNull());
}

// Texts: nothing in the fixed column and past the buffer; " illegal column!" for an
// expression the source lacks.
TEST(localDbtBrowseWidget200123, cellTexts)
{
    fixtureData data;
    testDialogRecorder boxes;
    auto grid = gridNew(u"Ref03", {u"t.id", u"t.descr"}, u"Ref03_ID",
                        {{u"id", 0, u""}, {u"descr", 1, u""}, {u"beyond", 2, u""}}, 20);
    const struct {
        unsigned row, slot;
        const char* text;
    } cells[] = {{1, 0, ""}, {1, 1, "1"}, {1, 2, "Напитки"}, {8, 2, "O'Brien"}, {10, 1, "10"},
                 {11, 1, ""}, {1, 3, " illegal column!"}, {11, 3, ""}, {1, 4, ""}};
    for (const auto& c : cells) EXPECT_EQ(grid->text(c.row, c.slot).toStdString(), c.text) << c.row << "," << c.slot;
    grid->mRec1 = 9;
    EXPECT_EQ(grid->text(1, 1).toStdString(), "10");
    EXPECT_EQ(grid->text(2, 1).toStdString(), "");
}

TEST(localDbtBrowseWidget200123, cellEditWritesItsLineThenTheGrids)
{
    fixtureData data;
    testDialogRecorder boxes;
    auto grid = gridNew(u"Ref03", {u"t.id"}, u"Ref03_ID", {}, 10);
    shellTest::coutCapture capture;
    grid->cellEdit(2, 3);
    const std::string printed = shellTest::masked(capture.str());
    EXPECT_EQ(printed.rfind("cellEdit(2, 3) from func: cellEdit file: ../lib/localDb line: N\ncellEdit(2, 3) from", 0),
              0u)
        << printed;
}

// A window taller than half the buffer: the process lives and 128 rows (header included)
// are painted and reached by keys; a window of exactly 128 rows is the same.
TEST(localDbtBrowseWidget200123, atMostHalfTheBufferOfRowsIsShown)
{
    fixtureData data;
    for (int rows : {128, 129, 300}) {
        testDialogRecorder boxes;
        std::vector<localDbtBrowseWidget200123::column_t*> none;
        shellTest::coutCapture quiet;
        paintedRowsGrid grid(bigSource(), none, false);
        grid.resize(300, rows * 21);
        grid.show();
        grid.grab();
        EXPECT_EQ(grid.rowsVisibleCount(), 128) << rows;
        EXPECT_EQ(grid.lastRowAsked, 127u) << rows;
        QTest::keyClick(&grid, Qt::Key_PageDown);
        EXPECT_EQ(grid.currentRow, 127u) << rows;
        QTest::keyClick(&grid, Qt::Key_PageDown);
        EXPECT_EQ(grid.mRec1, 126u) << rows;
        EXPECT_LE(grid.bufferSize(), 256u);
        EXPECT_EQ(cellOf(grid, 1, 0), "1874") << rows; // ids fall in code order: 2000 - 126
    }
}

// The cursor's highlight follows Down one row lower in the picture.
TEST(localDbtBrowseWidget200123, downMovesTheHighlightInThePicture)
{
    fixtureData data;
    testDialogRecorder boxes;
    auto grid = gridNew(u"Big", {u"t.id", u"t.code"}, u"Big_CODE", {}, 8);
    grid->show();
    const QRgb highlight = grid->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const auto probe = [&grid](unsigned row) {
        const QRect cell = grid->cellRect(row, 1);
        return QPoint(cell.right() - 4, cell.center().y());
    };
    shellTest::coutCapture quiet;
    QImage before = grid->grab().toImage();
    widgetTest::pixelExpect(before, probe(1).x(), probe(1).y(), highlight, true, "dbBrowseHighlightRow1");
    widgetTest::pixelExpect(before, probe(2).x(), probe(2).y(), highlight, false, "dbBrowseHighlightRow2Before");
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QImage after = grid->grab().toImage();
    widgetTest::pixelExpect(after, probe(2).x(), probe(2).y(), highlight, true, "dbBrowseHighlightRow2");
    widgetTest::pixelExpect(after, probe(1).x(), probe(1).y(), highlight, false, "dbBrowseHighlightRow1After");
}

// F12 rebuilds the columns as plain grid records: they show " illegal column!", have no
// index, and neither sort nor search; painting reads nothing past them.
TEST(localDbtBrowseWidget200123, columnsRebuiltByF12HaveNoDataColumnOrIndex)
{
    fixtureData data;
    auto grid = gridNew(u"Ref03", {u"t.id", u"t.descr"}, u"Ref03_ID", {{u"id", 0, u"Ref03_ID"}, {u"d", 1, u"Ref03_DESCR"}},
                        10);
    grid->show();
    widgetTest::scriptedRecorder recorder{localDialogScripted::run([](const localDialogRequest& r) {
        auto* dialog = static_cast<QDialog*>(r.dialog);
        dialog->findChild<localVclWidgetEditor*>()->setPlainText(
            QStringLiteral(R"({"grid":{"columns":[{"caption":"a"},{"caption":"b"},{"caption":"c"}]}})"));
        return 1;
    })};
    shellTest::coutCapture quiet;
    QTest::keyClick(grid.get(), Qt::Key_F12);
    ASSERT_EQ(grid->columns->size(), 3u);
    EXPECT_EQ(cellOf(*grid, 1, 0), " illegal column!");
    EXPECT_EQ(cellOf(*grid, 11, 2), "");
    EXPECT_TRUE(grid->idxNameOfColumn(0).empty());
    QTest::keyClick(grid.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(grid->dataSource->idxCurrent->idxName, u"Ref03_ID");
    EXPECT_FALSE(grid->findFast(QStringLiteral("1")));
    EXPECT_FALSE(grid->grab().isNull());
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->currentRow, 2u);
}

// F12 with the layout accepted unchanged shows the same cells with the same indexes; an
// edited layout keeps each column whose "field" still names an SQL expression of the grid.
TEST(localDbtBrowseWidget200123, f12KeepsTheColumnsThatNameAField)
{
    fixtureData data;
    const std::vector<columnSpec> specs = {{u"id", 0, u"Ref03_ID"}, {u"d", 1, u"Ref03_DESCR"}};
    const struct {
        const char* name;
        QString layout; // empty: accepted unchanged
        std::vector<std::string> row1;
        std::vector<std::u16string> idxNames;
    } cases[] = {
        {"unchanged", QString(), {"1", "Напитки"}, {u"Ref03_ID", u"Ref03_DESCR"}},
        {"edited",
         QStringLiteral(R"({"grid":{"columns":[{"caption":"D","field":"t.descr"},{"caption":"x","field":"t.nope"},)"
                        R"({"caption":"I","field":"t.id"}]}})"),
         {"Напитки", " illegal column!", "1"},
         {u"Ref03_DESCR", u"", u"Ref03_ID"}},
    };
    for (const auto& c : cases) {
        auto grid = gridNew(u"Ref03", {u"t.id", u"t.descr"}, u"Ref03_ID", specs, 10);
        const QString layout = c.layout;
        widgetTest::scriptedRecorder recorder{localDialogScripted::run([layout](const localDialogRequest& r) {
            if (!layout.isEmpty())
                static_cast<QDialog*>(r.dialog)->findChild<localVclWidgetEditor*>()->setPlainText(layout);
            return 1;
        })};
        shellTest::coutCapture quiet;
        QTest::keyClick(grid.get(), Qt::Key_F12);
        ASSERT_EQ(grid->columns->size(), c.row1.size()) << c.name;
        for (std::size_t i = 0; i < c.row1.size(); ++i) {
            EXPECT_EQ(cellOf(*grid, 1, static_cast<unsigned>(i)), c.row1[i]) << c.name << " " << i;
            EXPECT_EQ(grid->idxNameOfColumn(static_cast<unsigned>(i)), c.idxNames[i]) << c.name << " " << i;
        }
        grid->currentCellSet(1, grid->fixedColumns);
        EXPECT_TRUE(grid->findFast(QString::fromUtf8(c.row1[0].c_str()))) << c.name << ": the column's index searches";
    }
}
