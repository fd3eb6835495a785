// Tests of the database widgets on hostile tables: cells of tens of megabytes (text and
// blob) in the query table view. Run in a child process that an alarm ends, with its peak
// resident size read by getrusage.
#include <gtest/gtest.h>

#include <QSqlQueryModel>
#include <chrono>
#include <iostream>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "dbWidgets/localDbtQTableView.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"

namespace {

long long peakResidentBytes()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024LL;
}

// The text of the table's first row cut to the display limit, its BLOB shown by its size,
// and the view measured and painted with the process growing by less than 400 MB; 0 when
// all holds.
int hugeCellsChild(const QString& connection)
{
    alarm(30);
    std::thread([] {
        while (peakResidentBytes() < 1536LL * 1024 * 1024) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::cerr << "past 1.5 GB";
        std::_Exit(3);
    }).detach();
    const long long before = peakResidentBytes();
    shellTest::coutCapture quiet;
    const std::unique_ptr<localDbtQTableView> view(dbTableBrowse(connection, QStringLiteral("big")));
    if (!view) return 4;
    view->resize(400, 300);
    view->show();
    view->grab();
    int result = 0;
    const QString text = view->model()->index(0, 1).data().toString();
    if (text.size() != localDbtQueryModel::displayLimit + 1 || !text.endsWith(QChar(0x2026))) {
        std::cerr << "the text shows " << text.size() << " characters\n";
        result = 1;
    }
    if (view->model()->index(0, 2).data().toString() != QStringLiteral("[BLOB: 30000000 bytes]")) {
        std::cerr << "the blob shows " << view->model()->index(0, 2).data().toString().left(80).toStdString() << "\n";
        result = 1;
    }
    if (view->model()->index(1, 1).data().toString() != QStringLiteral("short")) result = 1;
    const long long grown = peakResidentBytes() - before;
    if (grown >= 400LL * 1024 * 1024) {
        std::cerr << "grown by " << grown;
        result = 2;
    }
    return result;
}

} // namespace

// A 30 MB text and a 30 MB blob took a minute and 1.8 GB to measure and paint whole.
TEST(localDbtQTableViewHostile, hugeCellsAreShownCut)
{
    sqliteFixture db("CREATE TABLE big (id INTEGER PRIMARY KEY, t TEXT, b BLOB);"
                     "INSERT INTO big VALUES (1, hex(zeroblob(15000000)), zeroblob(30000000)), (2, 'short', x'41');",
                     QStringLiteral("dbHostile"));
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(hugeCellsChild(db.connectionQt())), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
