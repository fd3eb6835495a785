// The keyed browse grid's F5 on both engines: rows another connection changed, inserted and
// deleted are read again around the current key, which stays under the cursor (the next one
// when it was deleted); and a server stopped while a grid browses it: one box, no crash, and
// the grid reads rows again once the server is back.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <iostream>
#include <unistd.h>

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

std::string boxesText(const localDialogRecorder& boxes)
{
    std::string text;
    for (const localDialogRequest& r : boxes.shown) text += u8(r.title) + ": " + u8(r.text) + "\n";
    return text;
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

// An empty table that another connection filled with more rows than half a buffer: F5
// shows them from the first.
TEST_P(localDbtBrowseRefresh, f5OnAnEmptyTableShowsRowsAddedSinceFromTheFirst)
{
    engineFixtureData data(GetParam());
    ASSERT_TRUE(data.ready());
    testDialogRecorder boxes;
    auto grid = gridNew(u"Empty", {u"t.id", u"t.code"}, u"Empty_CODE", {}, 10);
    ASSERT_EQ(grid->bufferSize(), 0u);
    data.cli("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
             " INSERT INTO \"Empty\" (id, code) SELECT i, 'c' || CAST(1000 + i AS TEXT) FROM n;");
    press(*grid, Qt::Key_F5);
    EXPECT_EQ(idsShown(*grid, 3), "1 2 3");
    EXPECT_EQ(grid->currentRow, 1u);
}

INSTANTIATE_TEST_SUITE_P(engine, localDbtBrowseRefresh,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);

namespace {

// A cluster of the test's own (tests/database/pgCluster.sh), made the test cluster of the
// engine fixtures while it lives; halt and resume stop and restart its server.
class privateCluster {
public:
    privateCluster() : dir("/tmp/lumra-pgstop-" + std::to_string(getpid())), previous(qgetenv("LOCAL_PG_HOST"))
    {
        started = run("start");
        qputenv("LOCAL_PG_HOST", QByteArray::fromStdString(dir));
    }
    // A failed test shows the server's log: when its server came back, what it refused.
    ~privateCluster()
    {
        qputenv("LOCAL_PG_HOST", previous);
        QFile log(QString::fromStdString(dir + "/server.log"));
        if (testing::Test::HasFailure() && log.open(QIODevice::ReadOnly))
            std::cerr << "The server's log:\n" << log.readAll().toStdString();
        run("stop");
    }
    privateCluster(const privateCluster&) = delete;
    privateCluster& operator=(const privateCluster&) = delete;

    bool run(const std::string& mode) const
    {
        int status = -1;
        textTest::commandRun("bash " LOCAL_SOURCE_DIR "/tests/database/pgCluster.sh " + mode + " " + dir, "", &status);
        return status == 0;
    }

    const std::string dir;
    bool started = false;

private:
    const QByteArray previous;
};

} // namespace

// The server stopped under a grid that browses it: the refresh that meets it shows one box
// and leaves a grid that paints and takes keys; once the server is back, F5 reads the rows
// again.
TEST(localDbtBrowseServer, aServerStoppedWhileBrowsingShowsOneBoxAndIsBrowsedAgainOnceBack)
{
    if (engineTest::serverHost().empty()) GTEST_SKIP() << "no PostgreSQL (LOCAL_PG_HOST unset: run through ctest)";
    privateCluster cluster;
    ASSERT_TRUE(cluster.started);
    {
        engineFixtureData data(engineTest::engine::postgresqlServer);
        ASSERT_TRUE(data.ready());
        testDialogRecorder boxes;
        auto grid = gridNew(u"Big", expressions, u"Big_CODE", {}, 10);
        grid->show();
        press(*grid, Qt::Key_Down, 3);
        ASSERT_EQ(idUnderCursor(*grid), "1997");

        ASSERT_TRUE(cluster.run("halt"));
        boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        press(*grid, Qt::Key_F5);
        EXPECT_EQ(boxes.shown.size(), 1u) << boxesText(boxes);
        EXPECT_TRUE(boxes.script.empty()) << "the box was not shown";
        press(*grid, Qt::Key_Down);
        press(*grid, Qt::Key_Up);
        EXPECT_FALSE(grid->grab().isNull());

        ASSERT_TRUE(cluster.run("resume"));
        const std::size_t shownBefore = boxes.shown.size();
        press(*grid, Qt::Key_F5);
        EXPECT_EQ(boxes.shown.size(), shownBefore) << boxesText(boxes);
        EXPECT_EQ(idsShown(*grid, 3), "2000 1999 1998");
        press(*grid, Qt::Key_PageDown, 30);
        EXPECT_LT(std::stoll(idUnderCursor(*grid)), 1800) << "pages are read after the server came back";
        EXPECT_EQ(boxes.shown.size(), shownBefore);
    }
}
