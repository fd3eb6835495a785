// Whole walks of the keyed browse grid, Down from the first row to the last and Up back, on
// tables shaped as real ones are (dbWalkFixture.sql): every row met exactly once each way in
// the order the sqlite3 CLI gives, on every index of every table; and the refusal of an
// index whose ties nothing can break.
#include <gtest/gtest.h>

#include <QTest>

#include "dbWidgets/dbWidgetsFixture.h"

using namespace dbWidgetsTest;

namespace {

std::string walkSql()
{
    QFile file(QStringLiteral(LOCAL_SOURCE_DIR "/tests/dbWidgets/dbWalkFixture.sql"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "dbWalkFixture.sql not found";
    return file.readAll().toStdString();
}

// The n column under the cursor after each of presses of key, each value once in a row.
std::vector<long long> walked(localDbtBrowseWidget200123& grid, Qt::Key key, std::size_t presses,
                              std::vector<long long> met)
{
    shellTest::coutCapture quiet;
    for (std::size_t i = 0; i < presses; ++i) {
        QTest::keyClick(&grid, key);
        const std::string cell = cellOf(grid, grid.currentRow, 0);
        if (cell.empty()) continue;
        const long long n = std::stoll(cell);
        if (met.empty() || met.back() != n) met.push_back(n);
    }
    return met;
}

struct walkCase {
    const char16_t* table;
    const char16_t* idxName;
    const char* order; // as the CLI sorts: the index's columns, then the row identity
};

} // namespace

TEST(localDbtBrowseWalk, everyRowOnceDownAndUpOnEveryIndex)
{
    fixtureData data(walkSql());
    const walkCase cases[] = {
        {u"Track", u"Track_Genre", "SELECT n FROM Track ORDER BY GenreId, TrackId"},
        {u"Track", u"Track_Name", "SELECT n FROM Track ORDER BY Name, TrackId"},
        {u"PlaylistTrack", u"PlaylistTrack_Track", "SELECT n FROM PlaylistTrack ORDER BY TrackId, rowid"},
        {u"PlaylistTrack", u"sqlite_autoindex_PlaylistTrack_1",
         "SELECT n FROM PlaylistTrack ORDER BY PlaylistId, TrackId"},
        {u"Wr", u"Wr_grp", "SELECT n FROM Wr ORDER BY grp, k, m"},
        {u"Wr", u"sqlite_autoindex_Wr_1", "SELECT n FROM Wr ORDER BY k, m"},
        {u"v1.2 \"odd\" prices", u"v1.2 price", "SELECT n FROM \"v1.2 \"\"odd\"\" prices\" ORDER BY price, rowid"},
        {u"mixIT", u"mixIT_v", "SELECT n FROM mixIT ORDER BY v, rowid"},
        {u"mixIB", u"mixIB_v", "SELECT n FROM mixIB ORDER BY v, rowid"},
        {u"mixN", u"mixN_v", "SELECT n FROM mixN ORDER BY v, rowid"},
        {u"mixR", u"mixR_v", "SELECT n FROM mixR ORDER BY v, rowid"},
        {u"mixZ", u"mixZ_v", "SELECT n FROM mixZ ORDER BY v, rowid"},
        {u"plain", u"plain_grp", "SELECT n FROM plain ORDER BY grp, rowid"},
    };
    for (const walkCase& c : cases) {
        testDialogRecorder boxes;
        const std::vector<long long> expected = idsOf(data, std::string(c.order) + ";");
        auto grid = gridNew(c.table, {u"t.n"}, c.idxName, {}, 12);
        ASSERT_TRUE(grid->dataSource->indexed()) << u8(c.table);
        const std::vector<long long> down =
            walked(*grid, Qt::Key_Down, expected.size() + 3, {std::stoll(cellOf(*grid, grid->currentRow, 0))});
        std::vector<long long> up = walked(*grid, Qt::Key_Up, expected.size() + 3, {down.back()});
        std::reverse(up.begin(), up.end());
        EXPECT_TRUE(down == expected) << u8(c.idxName) << ": down met " << down.size() << " of " << expected.size();
        EXPECT_TRUE(up == expected) << u8(c.idxName) << ": up met " << up.size() << " of " << expected.size();
        EXPECT_LE(grid->bufferSize(), 256u);
    }
}

// Every rowid name taken by a column: nothing breaks the ties of a non-unique index, and
// the grid says so instead of walking wrong.
TEST(localDbtBrowseWalk, anIndexWhoseTiesNothingBreaksIsRefused)
{
    fixtureData data(walkSql());
    localDialogRecorder boxes;
    auto grid = gridNew(u"taken", {u"t.n"}, u"taken_v", {}, 12);
    EXPECT_FALSE(grid->dataSource->indexed());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(u8(boxes.shown.front().text).find("taken_v"), std::string::npos) << u8(boxes.shown.front().text);
    EXPECT_NE(u8(boxes.shown.front().text).find("row identity"), std::string::npos) << u8(boxes.shown.front().text);
}
