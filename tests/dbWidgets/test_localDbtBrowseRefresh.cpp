// The keyed browse grid's F5 on both engines: rows another connection changed, inserted and
// deleted are read again around the current key, which stays under the cursor (the next one
// when it was deleted).
#include <gtest/gtest.h>

#include <QTest>

#include "dbWidgets/dbWidgetsFixture.h"
#include "support/widgetTestSupport.h"

using namespace dbWidgetsTest;

namespace {

const std::vector<const char16_t*> expressions = {u"t.id", u"t.code", u"t.descr"};

std::string idUnderCursor(localDbtBrowseWidget200123& grid) { return cellOf(grid, grid.currentRow, 0); }

// The ids of view rows 1 .. last, joined by " ".
std::string idsShown(localDbtBrowseWidget200123& grid, unsigned last)
{
    std::string ids;
    for (unsigned row = 1; row <= last; ++row) ids += (row > 1 ? " " : "") + cellOf(grid, row, 0);
    return ids;
}

void press(QWidget& grid, Qt::Key key, int times = 1)
{
    shellTest::coutCapture quiet;
    for (int i = 0; i < times; ++i) QTest::keyClick(&grid, key);
}

using localDbtBrowseRefresh = engineTest::engines;

} // namespace

// Big in code order is id order reversed: 2000, 1999, ... The cursor on 1995 (row 6).
TEST_P(localDbtBrowseRefresh, f5ReadsOtherConnectionsChangesAndKeepsTheCurrentKey)
{
    engineFixtureData data(GetParam());
    ASSERT_TRUE(data.ready());
    testDialogRecorder boxes;
    auto grid = gridNew(u"Big", expressions, u"Big_CODE", {}, 10);
    press(*grid, Qt::Key_Down, 5);
    ASSERT_EQ(idUnderCursor(*grid), "1995");
    data.cli("UPDATE \"Big\" SET descr = 'changed' WHERE id IN (1995, 1998);"
             "INSERT INTO \"Big\" (id, code, descr) VALUES (5000, 'C00005a', 'new');"
             "DELETE FROM \"Big\" WHERE id = 1999;");
    EXPECT_EQ(idsShown(*grid, 9), "2000 1999 1998 1997 1996 1995 1994 1993 1992") << "nothing read before F5";
    press(*grid, Qt::Key_F5);
    EXPECT_EQ(idsShown(*grid, 9), "2000 1998 1997 1996 5000 1995 1994 1993 1992");
    EXPECT_EQ(idUnderCursor(*grid), "1995");
    EXPECT_EQ(grid->currentRow, 6u);
    EXPECT_EQ(cellOf(*grid, 6, 2), "changed");
    EXPECT_EQ(cellOf(*grid, 2, 2), "changed");
    EXPECT_EQ(cellOf(*grid, 5, 2), "new");

    // The current record deleted: the next one in the order comes under the cursor.
    data.cli("DELETE FROM \"Big\" WHERE id = 1995;");
    press(*grid, Qt::Key_F5);
    EXPECT_EQ(idUnderCursor(*grid), "1994");
    EXPECT_EQ(idsShown(*grid, 7), "2000 1998 1997 1996 5000 1994 1993");

    // Far down the table, past the first buffer: the same.
    press(*grid, Qt::Key_PageDown, 40);
    const std::string before = idUnderCursor(*grid);
    ASSERT_LT(std::stoll(before), 1700);
    data.cli("UPDATE \"Big\" SET descr = 'far' WHERE id = " + before + ";");
    press(*grid, Qt::Key_F5);
    EXPECT_EQ(idUnderCursor(*grid), before);
    EXPECT_EQ(cellOf(*grid, grid->currentRow, 2), "far");
    EXPECT_LE(grid->bufferSize(), 256u);
    EXPECT_TRUE(boxes.shown.empty());
}

// An empty table that another connection filled: F5 shows its rows from the first.
TEST_P(localDbtBrowseRefresh, f5OnAnEmptyTableShowsRowsAddedSince)
{
    engineFixtureData data(GetParam());
    ASSERT_TRUE(data.ready());
    testDialogRecorder boxes;
    auto grid = gridNew(u"Empty", {u"t.id", u"t.code"}, u"Empty_CODE", {}, 10);
    ASSERT_EQ(grid->bufferSize(), 0u);
    data.cli("INSERT INTO \"Empty\" (id, code) VALUES (7, 'b'), (8, 'a');");
    press(*grid, Qt::Key_F5);
    EXPECT_EQ(idsShown(*grid, 2), "8 7");
    EXPECT_EQ(grid->currentRow, 1u);
}

INSTANTIATE_TEST_SUITE_P(engine, localDbtBrowseRefresh,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);

