// Tests of the reference browse grid on the fixture's three folder levels, on both engines:
// construction, Ctrl+H into and out of folder mode with its parent rows, Ctrl+Down and
// Ctrl+Up and an empty folder; on SQLite, parentids kept as text read as numbers, a parentid
// cycle, and the three test windows (their expressions name columns unquoted) with unpaired
// column indexes. Row pictures are read from
// grab() pixels of the fixed column.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTest>

#include "dbWidgets/dbWidgetsFixture.h"
#include "dbWidgets/localDbWidgetsInstall.h"
#include "dbWidgets/localRefBrowseWidget200123.h"
#include "support/widgetTestSupport.h"

using namespace dbWidgetsTest;

namespace {

struct refColumn {
    const char16_t* caption;
    int dataBuferColumn;
    const char16_t* idxName;
    const char16_t* idxAlternativeName;
};

const std::vector<const char16_t*> goodsExpressions = {u"tov.id", u"tov.parentid", u"tov.isfolder", u"tov.code",
                                                       u"tov.descr"};
const std::vector<refColumn> goodsColumns = {{u"id", 0, u"", u""},
                                             {u"Код", 3, u"Ref03_CODE", u"Ref03_PCODE"},
                                             {u"Наименование", 4, u"Ref03_DESCR", u"Ref03_PDESCR"}};
const unsigned descrColumn = 2; // list position of "Наименование"

// A reference grid over one table of "dbMain" (alias tov) with 12 rows in view.
std::unique_ptr<localRefBrowseWidget200123> refGridNew(const std::u16string& table,
                                                       const std::vector<const char16_t*>& expressions,
                                                       const std::vector<refColumn>& specs)
{
    localDbWidgetsInstall();
    std::vector<localDbDataSource200123::sqlExpression_t> sql;
    for (const char16_t* e : expressions) sql.push_back({e, u""});
    std::unique_ptr<localDbDataSource200123> source(
        new localDbDataSource200123(u"dbMain", {{u"tov", table, u""}}, sql, {}, u"", {}));
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (const refColumn& c : specs) {
        auto* column = new localDbtBrowseWidget200123::columnWithIdx_t;
        column->caption = QString::fromStdU16String(c.caption);
        column->dataBuferColumn = c.dataBuferColumn;
        column->idxName = c.idxName;
        column->idxAlternativeName = c.idxAlternativeName;
        columns.push_back(column);
    }
    std::unique_ptr<localRefBrowseWidget200123> grid(new localRefBrowseWidget200123(std::move(source), columns, false));
    grid->resize(600, 12 * (grid->rowHeight + grid->lineWidth));
    return grid;
}

// The descr texts of view rows 1 .. last, joined by "|".
std::string descrRows(localRefBrowseWidget200123& grid, unsigned last)
{
    std::string rows;
    for (unsigned row = 1; row <= last; ++row) rows += (row > 1 ? "|" : "") + cellOf(grid, row, descrColumn);
    return rows;
}

// True when every opaque pixel of the picture shows at the centre of the cell.
bool pictureAt(const QImage& shot, const QRect& cell, const QPixmap& picture)
{
    const QImage wanted = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint at(cell.center().x() - 8, cell.center().y() - 8);
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (qAlpha(wanted.pixel(x, y)) != 255) continue;
            ++opaque;
            if ((shot.pixel(at.x() + x, at.y() + y) & 0xffffff) != (wanted.pixel(x, y) & 0xffffff)) return false;
        }
    return opaque > 0;
}

// The fixed column's pictures of view rows 1 .. last: "O" open folder, "F" folder, "E"
// element, "-" none.
std::string picturesOf(localRefBrowseWidget200123& grid, unsigned last)
{
    const QImage shot = grid.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    std::string shown;
    for (unsigned row = 1; row <= last; ++row) {
        const QRect cell = grid.cellRect(row, 0);
        shown += pictureAt(shot, cell, grid.pixmapFolderOpen) ? "O"
                 : pictureAt(shot, cell, grid.pixmapFolder) ? "F"
                 : pictureAt(shot, cell, grid.pixmapElement) ? "E"
                                                               : "-";
    }
    return shown;
}

using localRefBrowseEngines = engineTest::engines;

void ctrl(QWidget& w, Qt::Key key) { QTest::keyClick(&w, key, Qt::ControlModifier); }

std::string fixedValues(localRefBrowseWidget200123& grid)
{
    std::string values;
    for (const std::u16string& v : grid.dataSource->keyValuesFixed) values += "[" + u8(v) + "]";
    return values;
}

} // namespace

// Flat mode over "_DESCR" from the first row, "_PDESCR" kept as the alternative, the two
// expressions found; the pictures are three distinct regions of the strip.
TEST_P(localRefBrowseEngines, constructionSortsFlatByDescr)
{
    engineFixtureData data(GetParam());
    ASSERT_TRUE(data.ready());
    shellTest::coutCapture out;
    std::unique_ptr<localRefBrowseWidget200123> grid = refGridNew(u"Ref03", goodsExpressions, goodsColumns);
    EXPECT_EQ(u8(grid->dataSource->idxCurrent->idxName), "Ref03_DESCR");
    ASSERT_NE(grid->idxAlternative, nullptr);
    EXPECT_EQ(u8(grid->idxAlternative->idxName), "Ref03_PDESCR");
    EXPECT_EQ(grid->isFolderColumn, 2u);
    EXPECT_EQ(grid->parentIdColumn, 1u);
    EXPECT_FALSE(grid->folderMode());
    EXPECT_EQ(grid->headerRows, 1u);
    EXPECT_EQ(descrRows(*grid, 3), "Aa|Ab|Abcd");
    EXPECT_EQ(picturesOf(*grid, 11), "EEEEEEFEFF-");
    EXPECT_NE(out.str().find("Устанавлен альтернативный индекс для сортировки по умолчанию  [Ref03_PDESCR] "),
              std::string::npos);
    EXPECT_NE(out.str().find("func: localRefBrowseWidget200123"), std::string::npos);
    EXPECT_FALSE(grid->pixmapFolder.isNull());
    EXPECT_NE(grid->pixmapFolder.toImage(), grid->pixmapFolderOpen.toImage());
    EXPECT_NE(grid->pixmapFolderOpen.toImage(), grid->pixmapElement.toImage());
}

// Ctrl+H on "Ab" (three levels deep): its ancestors outermost first as open-folder rows,
// the record under the cursor; Ctrl+Up one level up, Ctrl+Down back in.
TEST_P(localRefBrowseEngines, folderModeShowsParentsAndMovesBetweenLevels)
{
    engineFixtureData data(GetParam());
    ASSERT_TRUE(data.ready());
    shellTest::coutCapture out;
    std::unique_ptr<localRefBrowseWidget200123> grid = refGridNew(u"Ref03", goodsExpressions, goodsColumns);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    ASSERT_EQ(cellOf(*grid, grid->currentRow, descrColumn), "Ab");
    ctrl(*grid, Qt::Key_H);
    EXPECT_TRUE(grid->folderMode());
    EXPECT_EQ(u8(grid->dataSource->idxCurrent->idxName), "Ref03_PDESCR");
    EXPECT_EQ(fixedValues(*grid), "[3]");
    EXPECT_EQ(grid->headerRows, 4u);
    EXPECT_EQ(descrRows(*grid, 6), "Напитки|Чай|Зелёный чай|Ab|Abcd|");
    EXPECT_EQ(cellOf(*grid, 2, 1), "F02"); // a parent row's own cells
    EXPECT_EQ(picturesOf(*grid, 6), "OOOEE-");
    EXPECT_EQ(grid->currentRow, 4u);
    EXPECT_NE(out.str().find("N2EW idxName= Ref03_PDESCR "), std::string::npos);
    EXPECT_NE(out.str().find("It was NOT Hierarchical regim!  "), std::string::npos);
    EXPECT_NE(out.str().find("will be  parentId=3 "), std::string::npos);
    EXPECT_NE(out.str().find("newStartBuferKey[0] = [3] "), std::string::npos);
    EXPECT_NE(out.str().find("befor REPAINT()"), std::string::npos);
    EXPECT_NE(out.str().find("func: setHierarchical"), std::string::npos);

    ctrl(*grid, Qt::Key_Up); // the level of "Зелёный чай": parentid 2
    EXPECT_EQ(fixedValues(*grid), "[2]");
    EXPECT_EQ(grid->headerRows, 3u);
    EXPECT_EQ(descrRows(*grid, 5), "Напитки|Чай|Aa|Зелёный чай|");
    EXPECT_EQ(picturesOf(*grid, 5), "OOEF-");
    EXPECT_EQ(grid->currentRow, 3u);

    ctrl(*grid, Qt::Key_Down); // on an element: the keyed grid's Down
    EXPECT_EQ(grid->headerRows, 3u);
    EXPECT_EQ(grid->currentRow, 4u);
    ctrl(*grid, Qt::Key_Down); // into "Зелёный чай"
    EXPECT_EQ(fixedValues(*grid), "[3]");
    EXPECT_EQ(grid->headerRows, 4u);
    EXPECT_EQ(descrRows(*grid, 6), "Напитки|Чай|Зелёный чай|Ab|Abcd|");
    EXPECT_EQ(grid->currentRow, 4u);
}

// A top-level record: no parent rows, fixed value "0"; an empty folder keeps the cursor
// on the first data row, Ctrl+Down there changes nothing; Ctrl+H twice restores the index.
TEST_P(localRefBrowseEngines, topLevelEmptyFolderAndSwitchingBack)
{
    engineFixtureData data(GetParam(),
                           "INSERT INTO \"Ref03\" (id, parentid, isfolder, code, descr) VALUES (11, 1, 1, 'F11', 'Пусто');");
    ASSERT_TRUE(data.ready());
    shellTest::coutCapture out;
    std::unique_ptr<localRefBrowseWidget200123> grid = refGridNew(u"Ref03", goodsExpressions, goodsColumns);
    while (cellOf(*grid, grid->currentRow, descrColumn) != "Напитки" && grid->currentRow < 11)
        QTest::keyClick(grid.get(), Qt::Key_Down);
    ctrl(*grid, Qt::Key_H);
    EXPECT_EQ(fixedValues(*grid), "[0]");
    EXPECT_EQ(grid->headerRows, 1u);
    EXPECT_TRUE(grid->parentStack.empty());
    EXPECT_EQ(descrRows(*grid, 4), "O'Brien|Кофе|Напитки|");
    EXPECT_EQ(cellOf(*grid, grid->currentRow, descrColumn), "Напитки");
    EXPECT_EQ(picturesOf(*grid, 4), "EEF-");

    ctrl(*grid, Qt::Key_Down);
    EXPECT_EQ(descrRows(*grid, 6), "Напитки|Ac|B|Пусто|Чай|");
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    ASSERT_EQ(cellOf(*grid, grid->currentRow, descrColumn), "Пусто");
    ctrl(*grid, Qt::Key_Down);
    EXPECT_EQ(fixedValues(*grid), "[11]");
    EXPECT_EQ(grid->bufferSize(), 0u);
    EXPECT_EQ(grid->headerRows, 3u);
    EXPECT_EQ(grid->currentRow, 3u);
    EXPECT_EQ(picturesOf(*grid, 3), "OO-");
    ctrl(*grid, Qt::Key_Down); // no record under the cursor: a trace line only
    EXPECT_EQ(grid->headerRows, 3u);
    EXPECT_NE(out.str().find("no record under the cursor"), std::string::npos);
    ctrl(*grid, Qt::Key_Up);
    EXPECT_EQ(fixedValues(*grid), "[1]");
    EXPECT_EQ(grid->headerRows, 2u);
    EXPECT_EQ(grid->currentRow, 2u);

    ctrl(*grid, Qt::Key_H);
    EXPECT_FALSE(grid->folderMode());
    EXPECT_EQ(u8(grid->dataSource->idxCurrent->idxName), "Ref03_DESCR");
    EXPECT_EQ(u8(grid->idxAlternative->idxName), "Ref03_PDESCR");
    EXPECT_EQ(fixedValues(*grid), "");
    EXPECT_EQ(grid->headerRows, 1u);
    EXPECT_EQ(cellOf(*grid, grid->currentRow, descrColumn), "Ac");
    EXPECT_NE(out.str().find("------------------------------------------------- It was Hierarchical regim!  "),
              std::string::npos);
    ctrl(*grid, Qt::Key_Up); // flat mode: the keyed grid's Up
    EXPECT_EQ(grid->headerRows, 1u);
}

// A parentid kept as text: "007" names id 7. A chain that comes back to an id stops there.
TEST(localRefBrowseWidget200123, parentIdsReadAsNumbersAndCyclesStop)
{
    fixtureData data("CREATE TABLE RefS (id INTEGER PRIMARY KEY, parentid, isfolder INTEGER, descr VARCHAR(20));"
                     "INSERT INTO RefS VALUES (7, '0', 1, 'Folder'), (8, '007', 0, 'Elem');"
                     "CREATE INDEX RefS_DESCR ON RefS (descr);"
                     "CREATE INDEX RefS_PDESCR ON RefS (parentid, isfolder, descr);"
                     "CREATE TABLE RefC (id INTEGER PRIMARY KEY, parentid INTEGER, isfolder INTEGER, descr VARCHAR(20));"
                     "INSERT INTO RefC VALUES (1, 2, 1, 'Loop A'), (2, 1, 1, 'Loop B'), (3, 1, 0, 'Loop C');"
                     "CREATE INDEX RefC_DESCR ON RefC (descr);"
                     "CREATE INDEX RefC_PDESCR ON RefC (parentid, isfolder, descr);");
    const std::vector<const char16_t*> expressions = {u"tov.id", u"tov.parentid", u"tov.isfolder", u"tov.descr"};
    const std::vector<refColumn> columns = {{u"id", 0, u"", u""}, {u"p", 1, u"", u""}, {u"d", 3, u"", u""}};
    shellTest::coutCapture out;
    std::unique_ptr<localRefBrowseWidget200123> grid = refGridNew(u"RefS", expressions, columns);
    ASSERT_EQ(cellOf(*grid, 1, 2), "Elem");
    ctrl(*grid, Qt::Key_H);
    EXPECT_EQ(fixedValues(*grid), "[7]");
    ASSERT_EQ(grid->parentStack.size(), 1u);
    EXPECT_EQ(cellOf(*grid, 1, 2), "Folder");

    std::unique_ptr<localRefBrowseWidget200123> loop = refGridNew(u"RefC", expressions, columns);
    while (cellOf(*loop, loop->currentRow, 2) != "Loop C" && loop->currentRow < 11)
        QTest::keyClick(loop.get(), Qt::Key_Down);
    ctrl(*loop, Qt::Key_H);
    EXPECT_EQ(fixedValues(*loop), "[1]");
    EXPECT_EQ(loop->headerRows, 3u);
    EXPECT_EQ(cellOf(*loop, 1, 2) + "|" + cellOf(*loop, 2, 2), "Loop B|Loop A");
    EXPECT_NE(out.str().find("parentid chain comes back to id=1 "), std::string::npos);
}

// test11 to test13: their lines and windows; test13's "id" column has an index without an
// alternative one, so both are cleared with a trace line naming column 0.
TEST(localRefBrowseWidget200123, testWindowsOpenOverTheFixture)
{
    fixtureData data;
    widgetTest::publishedArea area;
    localDbWidgetsInstall();
    const struct {
        bool (*open)();
        const char* title;
        const char* firstLine;
        const char* firstCell;
    } cases[] = {
        {localRefBrowseWidget200123::test11, "Пробный просмотр: справочник Товары",
         "<b>Тестовая процедура из test11() класса localRefBrowseWidget200123 </b> \n"
         "Использует класс localRefBrowseWidget200123 с таблицей Ref03\n"
         "Фактически моделирует работу справочника [Товары]\n",
         "6"},
        {localRefBrowseWidget200123::test12, "Пробный просмотр: справочник ПрайсаЭлементы",
         "<font color=\"green\"> <B>Тестовая процедура test12() из класса localRefBrowseWidget200123</B></font>\n"
         "Использует класс localRefBrowseWidget200123 с таблицами Ref01 и Ref02\n"
         "Фактически моделирует работу справочника [ПрайсаЭлементы]\n",
         "1"},
        {localRefBrowseWidget200123::test13, "Пробный просмотр: справочник ПрайсаЭлементАналоги",
         "<font color=\"green\"> <B>Тестовая процедура test13() из класса localRefBrowseWidget200123</B></font>\n"
         "Использует класс localRefBrowseWidget200123 с таблицами Ref05 и Ref01\n"
         "Фактически моделирует работу справочника [ПрайсаЭлементАналоги]\n",
         "1"},
    };
    for (const auto& c : cases) {
        shellTest::coutCapture out;
        ASSERT_TRUE(c.open()) << c.title;
        EXPECT_EQ(out.str().rfind(c.firstLine, 0), 0u) << c.title << "\n" << out.str();
        const QList<QMdiSubWindow*> windows = area.area.subWindowList();
        ASSERT_EQ(windows.size(), 1) << c.title;
        EXPECT_EQ(windows[0]->windowTitle().toStdString(), c.title);
        auto* grid = windows[0]->findChild<localRefBrowseWidget200123*>();
        ASSERT_NE(grid, nullptr) << c.title;
        EXPECT_EQ(cellOf(*grid, 1, 0), c.firstCell) << c.title;
        if (c.open == localRefBrowseWidget200123::test13) {
            EXPECT_NE(out.str().find("Непарные индексы для колонки 0 Очищены!!!"), std::string::npos);
            auto* id = dynamic_cast<localDbtBrowseWidget200123::columnWithIdx_t*>((*grid->columns)[0]);
            auto* code = dynamic_cast<localDbtBrowseWidget200123::columnWithIdx_t*>((*grid->columns)[1]);
            ASSERT_TRUE(id != nullptr && code != nullptr);
            EXPECT_TRUE(id->idxName.empty() && id->idx == nullptr);
            EXPECT_TRUE(code->idx != nullptr && code->idxAlternative != nullptr);
            EXPECT_TRUE(grid->idxNameOfColumn(0).empty());
        } else {
            EXPECT_EQ(out.str().find("Непарные"), std::string::npos) << c.title;
        }
        area.area.closeAllSubWindows();
        widgetTest::deferredDeletesRun();
    }
}

INSTANTIATE_TEST_SUITE_P(engine, localRefBrowseEngines,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);
