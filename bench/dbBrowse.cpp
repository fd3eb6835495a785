// Browse benchmark of the keyed grid (offscreen): the paging table in an 800 x 600 grid,
// 1000 PageDowns, each of which must move the first row on by the same count of
// consecutive rows. A hidden pass (keys and queries) and a shown one (painting too): p50
// and p99 per page, refills apart; the hidden pass's statements replayed through the sqlite3
// CLI (psql for the table on a private PostgreSQL server); resident memory after the first
// page and at the end. Then the open: the grid alone, and the table browse window the
// workbench's "Просмотр таблицы…" opens (the first index), each until its first page is shown.
//   benchDbBrowse [pg] [rows]   (default 1000000 rows; 10000000 on the server)
#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/localDialogSeam.h"
#include "benchDb.h"
#include "dbWidgets/localDbtBrowseWidget200123.h"
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"

namespace {

using namespace benchDb;

const int pageCount = 1000;

struct pass_t {
    std::vector<double> pages;   // seconds of the pages without a refill
    std::vector<double> refills; // seconds of the pages with one
    bool steady = true;          // every page moved the first row on by the same count
    long memoryFirst = 0;
    long memoryEnd = 0;
    double open = 0; // seconds from making the grid to its first page shown
};

// The first data row's id (code order is id order here).
long firstId(localDbtBrowseWidget200123& grid) { return grid.text(grid.headerRows, 1).toLong(); }

pass_t passRun(bool shown)
{
    pass_t pass;
    const clock_t_::time_point start = clock_t_::now();
    std::unique_ptr<localDbDataSource200123> source(new localDbDataSource200123(
        u"dbBench", {{u"t", u"goods", u""}}, {{u"t.id", u""}, {u"t.code", u""}, {u"t.descr", u""}}, {},
        u"byParentCode", {}));
    std::vector<localDbtBrowseWidget200123::column_t*> none;
    localDbtBrowseWidget200123 grid(std::move(source), none, false);
    grid.resize(800, 600);
    if (shown) grid.show();
    QApplication::processEvents();
    pass.open = secondsSince(start);
    int beeps = 0;
    localDialogSeam::handler_t previous = localDialogSeam::handlerSet([&beeps](const localDialogRequest& r) {
        if (r.kind == localDialogRequest::kindBeep) ++beeps;
        return localDialogSeam::answerDefault(r);
    });
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&grid, &pageDown); // the cursor to the last row
    long before = firstId(grid);
    long step = -1;
    for (int i = 0; i < pageCount; ++i) {
        const int beepsBefore = beeps;
        const clock_t_::time_point start = clock_t_::now();
        QApplication::sendEvent(&grid, &pageDown);
        const double seconds = secondsSince(start);
        (beeps != beepsBefore ? pass.refills : pass.pages).push_back(seconds);
        const long now = firstId(grid);
        if (step < 0) step = now - before;
        pass.steady = pass.steady && step > 0 && now - before == step;
        before = now;
        if (i == 0) pass.memoryFirst = residentKb();
    }
    pass.memoryEnd = residentKb();
    localDialogSeam::handlerSet(previous);
    return pass;
}

void passPrint(const char* name, const pass_t& p)
{
    std::printf("%s: pages p50 %.3f ms, p99 %.3f ms; refills %zu, p50 %.3f ms, p99 %.3f ms; steady %s\n", name,
                percentile(p.pages, 0.5) * 1e3, percentile(p.pages, 0.99) * 1e3, p.refills.size(),
                percentile(p.refills, 0.5) * 1e3, percentile(p.refills, 0.99) * 1e3, p.steady ? "yes" : "NO");
    std::printf("%s: resident memory %ld kB after the first page, %ld kB at the end (%+ld kB)\n", name, p.memoryFirst,
                p.memoryEnd, p.memoryEnd - p.memoryFirst);
}

// The window the workbench opens over the table: seconds until its first page is shown.
double tableBrowseOpen()
{
    const QWidgetList before = QApplication::topLevelWidgets();
    const clock_t_::time_point start = clock_t_::now();
    if (!localDbtBrowseTableShow(u"dbBench", u"goods", "benchDbBrowse")) return -1;
    QApplication::processEvents();
    const double seconds = secondsSince(start);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w)) w->deleteLater();
    QApplication::processEvents();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool server = serverArgument(argc, argv);
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : server ? 10000000 : 1000000;
    benchTable table;
    if (!table.make(rows, 40000, server)) return 2;
    std::cout.setstate(std::ios::failbit); // the grid's trace lines
    pass_t hidden;
    {
        statementRecorder recorded(table.script);
        hidden = passRun(false);
    }
    const pass_t shown = passRun(true);
    const double tableOpen = tableBrowseOpen();
    std::cout.clear();

    if (tableOpen < 0) {
        std::printf("the table browse window did not open\n");
        return 1;
    }
    const replay_t cli = cliReplay(table);
    const double cliRefill = cli.seconds / static_cast<double>(std::max<std::size_t>(hidden.refills.size(), 1));
    std::printf("rows %ld, %d PageDowns a pass, 800 x 600\n", rows, pageCount);
    passPrint("hidden", hidden);
    passPrint("shown", shown);
    std::printf("open: the grid %.1f ms hidden, %.1f ms shown; the workbench's table browse window %.1f ms\n",
                hidden.open * 1e3, shown.open * 1e3, tableOpen * 1e3);
    std::printf("%s: %.3f s for the hidden pass's statements (start-up %.3f s subtracted), %.3f ms a refill\n",
                server ? "psql" : "sqlite3 CLI", cli.seconds, cli.startup, cliRefill * 1e3);
    const double ratio = percentile(hidden.refills, 0.5) / cliRefill;
    std::printf("hidden refills to the CLI: p50 %.2f (goal <= 2)\n", ratio);
    const bool goal = ratio <= 2 && percentile(shown.pages, 0.99) < 0.016 &&
                      percentile(shown.refills, 0.99) < 0.016 && hidden.memoryEnd - hidden.memoryFirst <= 4096 &&
                      shown.memoryEnd - shown.memoryFirst <= 4096;
    std::printf("goal %s\n", goal ? "met" : "MISSED");
    return hidden.steady && shown.steady ? 0 : 1;
}
