// Paging benchmark of the keyed row source: a table made by the sqlite3 CLI (or by a private
// PostgreSQL server) is paged from its first fill to the end and back to the start as the
// browse grid pages; every row must come once and in order. The same statements, values
// written in, then run through one sqlite3 (psql) process. Prints the total, per-page p50 and
// p99 against the CLI's per-page mean, and the resident memory after the first page and at
// the end.
//   benchDbPaging [pg] [rows]   (default 1000000 rows; 10000000 on the server)
#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "benchDb.h"
#include "database/localDbDataSource200123.h"

namespace {

using namespace benchDb;

struct round_t {
    std::vector<double> pages; // seconds a page
    double total = 0;
    bool downComplete = false;
    bool upComplete = false;
};

long idOf(const localDbDataSource200123& source, std::size_t row)
{
    const std::vector<std::u16string> key = source.rowAsStdWStringsGet(static_cast<unsigned>(row));
    return key.size() == 3 ? std::stol(std::string(key[2].begin(), key[2].end())) : -1;
}

// True when rows from..to of the buffer carry the ids firstId, firstId + 1, ...
bool idsFollow(const localDbDataSource200123& source, std::size_t from, std::size_t to, long firstId)
{
    for (std::size_t r = from; r < to; ++r)
        if (idOf(source, r) != firstId + static_cast<long>(r - from)) return false;
    return true;
}

// From the first fill to the end, each refill from the last buffered key; then back to the
// start as PageUp does: 128 rows back from the first buffered key, then the refill.
round_t roundRun(localDbDataSource200123& source, long rows)
{
    round_t r;
    const clock_t_::time_point total = clock_t_::now();
    source.fillFromKeyVal({});
    bool ordered = idsFollow(source, 0, source.dataBufer->size(), 1);
    long seen = static_cast<long>(source.dataBufer->size());
    while (seen < rows) {
        const clock_t_::time_point start = clock_t_::now();
        source.fillFromKeyVal(source.rowAsStdWStringsGet(static_cast<unsigned>(source.dataBufer->size() - 1)));
        r.pages.push_back(secondsSince(start));
        if (source.dataBufer->size() < 2 || idOf(source, 0) != seen) break;
        ordered = ordered && idsFollow(source, 1, source.dataBufer->size(), seen + 1);
        seen += static_cast<long>(source.dataBufer->size()) - 1;
    }
    r.downComplete = seen == rows && ordered;
    long first = idOf(source, 0);
    while (first > 1) {
        const clock_t_::time_point start = clock_t_::now();
        source.fillFromKeyVal(source.rowsGetRelativelyByKey(source.rowAsStdWStringsGet(0), -128, false));
        r.pages.push_back(secondsSince(start));
        const long now = idOf(source, 0);
        if (now >= first || now < 1) break;
        ordered = ordered && idsFollow(source, 0, static_cast<std::size_t>(first - now), now);
        first = now;
    }
    r.upComplete = first == 1 && ordered;
    r.total = secondsSince(total);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const bool server = serverArgument(argc, argv);
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : server ? 10000000 : 1000000;
    benchTable table;
    if (!table.make(rows, 1000, server)) return 2;
    // Three rounds on one row source: each page is timed as its fastest round (the same page
    // runs the same statements every round; a busy machine only adds).
    const std::string& script = table.script;
    localDbDataSource200123 source(u"dbBench", {{u"t", u"goods", u""}}, {{u"t.code", u""}, {u"t.descr", u""}}, {},
                                   u"byParentCode", {});
    if (!source.indexed() || source.dataBufer->size() != 256 || source.idxCurrent->keyFields.size() != 3) {
        std::cerr << "the row source could not be set up" << std::endl;
        return 2;
    }
    const long memoryFirst = residentKb();
    round_t best;
    bool complete = true;
    for (int round = 0; round < 3; ++round) {
        statementRecorder replayed(script);
        round_t r = roundRun(source, rows);
        complete = complete && r.downComplete && r.upComplete && (round == 0 || r.pages.size() == best.pages.size());
        if (round == 0) {
            best = r;
            continue;
        }
        best.total = std::min(best.total, r.total);
        for (std::size_t i = 0; i < best.pages.size() && i < r.pages.size(); ++i)
            best.pages[i] = std::min(best.pages[i], r.pages[i]);
    }
    const long memoryEnd = residentKb();
    const replay_t cli = cliReplay(table);
    const double cliPage = cli.seconds / static_cast<double>(best.pages.size());
    const double p50 = percentile(best.pages, 0.50);
    const double p99 = percentile(best.pages, 0.99);

    std::printf("rows %ld, pages %zu a round\n", rows, best.pages.size());
    std::printf("every row once and in order, down and up, in every round: %s\n", complete ? "yes" : "NO");
    std::printf("total %.3f s (fastest of 3 rounds); per page (fastest of 3) p50 %.3f ms, p99 %.3f ms\n", best.total,
                p50 * 1e3, p99 * 1e3);
    std::printf("%s: %.3f s for the same statements (start-up %.3f s subtracted), %.3f ms a page\n",
                server ? "psql" : "sqlite3 CLI", cli.seconds, cli.startup, cliPage * 1e3);
    std::printf("ratio to the CLI: p50 %.2f, p99 %.2f (goal <= 2)\n", p50 / cliPage, p99 / cliPage);
    std::printf("resident memory: %ld kB after the first page, %ld kB at the end (%+ld kB)\n", memoryFirst, memoryEnd,
                memoryEnd - memoryFirst);
    // A server's page waits on a socket round trip that the CLI shares: its p99 is held to a
    // frame (16 ms) instead.
    const bool goal = p50 <= 2 * cliPage && (server ? p99 < 0.016 : p99 <= 2 * cliPage) &&
                      memoryEnd - memoryFirst <= 4096;
    std::printf("goal %s\n", goal ? "met" : "MISSED");
    return complete ? 0 : 1;
}
