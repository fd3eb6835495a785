// The database-widget tests' data: dbWidgetsFixture.sql run by the sqlite3 CLI, published as
// "dataFileName" and opened as "dbMain" while the fixture lives, or the same on either engine
// (engineFixtureData); and what the tests read of a keyed browse grid.
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <memory>
#include <string>
#include <vector>

#include "database/localDb.h"
#include "dbWidgets/localDbtBrowseWidget200123.h"
#include "support/dataBaseScriptSupport.h"
#include "support/engineFixture.h"
#include "support/shellTestSupport.h"

namespace dbWidgetsTest {

inline std::string fixtureSql()
{
    QFile file(QStringLiteral(LOCAL_SOURCE_DIR "/tests/dbWidgets/dbWidgetsFixture.sql"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "dbWidgetsFixture.sql not found";
    return file.readAll().toStdString();
}

// The fixture file as the run's data file, with "dbMain" open on it.
class fixtureData : public dataBaseTest::dataFile {
public:
    explicit fixtureData(const std::string& extraSql = std::string()) : dataBaseTest::dataFile(fixtureSql() + extraSql)
    {
        shellTest::coutCapture quiet;
        EXPECT_TRUE(localDb::testDbInit(u8w(file.path)).isOpen());
    }
    ~fixtureData() { QSqlDatabase::database(QStringLiteral("dbMain"), false).close(); }

    static std::u16string u8w(const std::string& s) { return QString::fromStdString(s).toStdU16String(); }
};

// The fixture on one engine, with "dbMain" open on it while it lives.
class engineFixtureData {
public:
    explicit engineFixtureData(engineTest::engine e, const std::string& extraSql = std::string())
        : data(e, fixtureSql() + extraSql, QStringLiteral("dbWidgetsCli"))
    {
        if (!data.ready()) return;
        shellTest::coutCapture quiet;
        EXPECT_TRUE(localDb::testDbInit(fixtureData::u8w(data.source())).isOpen());
    }
    ~engineFixtureData() { QSqlDatabase::database(QStringLiteral("dbMain"), false).close(); }

    bool ready() const { return data.ready(); }
    std::string cli(const std::string& sql) const { return data.cli(sql); }

    engineTest::engineData data;
};

// Ids, one a line of the CLI's output.
inline std::vector<long long> idsOf(const std::string& out)
{
    std::vector<long long> ids;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        ids.push_back(std::stoll(out.substr(at, end - at)));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return ids;
}

// Ids of the main table (sqlite3 CLI), one a line, in the order of a query.
inline std::vector<long long> idsOf(const fixtureData& data, const std::string& sql) { return idsOf(data.file.cli(sql)); }
inline std::vector<long long> idsOf(const engineFixtureData& data, const std::string& sql) { return idsOf(data.cli(sql)); }

struct columnSpec {
    const char16_t* caption;
    int dataBuferColumn;
    const char16_t* idxName;
};

// A keyed grid over one table of "dbMain" (alias t), sized to hold rows in view (header
// included); no column specs: the grid's auto columns.
inline std::unique_ptr<localDbtBrowseWidget200123> gridNew(const std::u16string& table,
                                                           const std::vector<const char16_t*>& expressions,
                                                           const std::u16string& idxName,
                                                           const std::vector<columnSpec>& specs, int rows,
                                                           bool selectMode = false)
{
    std::vector<localDbDataSource200123::sqlExpression_t> sql;
    for (const char16_t* e : expressions) sql.push_back({e, u""});
    shellTest::coutCapture quiet;
    std::unique_ptr<localDbDataSource200123> source(
        new localDbDataSource200123(u"dbMain", {{u"t", table, u""}}, sql, {}, idxName, {}));
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (const columnSpec& c : specs) {
        auto* column = new localDbtBrowseWidget200123::column_t;
        column->caption = QString::fromStdU16String(c.caption);
        column->dataBuferColumn = c.dataBuferColumn;
        column->idxName = c.idxName;
        columns.push_back(column);
    }
    std::unique_ptr<localDbtBrowseWidget200123> grid(
        new localDbtBrowseWidget200123(std::move(source), columns, selectMode));
    grid->resize(600, rows * (grid->rowHeight + grid->lineWidth));
    return grid;
}

// The text of the cell in a view row and a column-list position, whatever the scroll.
inline std::string cellOf(localDbtBrowseWidget200123& grid, unsigned row, unsigned position)
{
    const std::uint32_t left = grid.leftColumn;
    grid.leftColumn = 0;
    const std::string text = grid.text(row, position + grid.fixedColumns).toStdString();
    grid.leftColumn = left;
    return text;
}

} // namespace dbWidgetsTest
