// Table-document file benchmark: a sheet of `cells` cells (ten columns; every tenth cell
// with colours, every hundredth with a font) is built and saved, then loaded and saved again
// by fresh processes of this program. Prints each step's wall time, the peak resident memory
// after building and after loading and that of the whole process (with its save), the
// file's size, and whether the second save equals the first.
//   benchSheetLoad [cells]            (default 1000000)
//   benchSheetLoad make|load FILE [cells]   (one step, run by the first form)
//   benchSheetLoad fill CELLS         (a sheet filled in descending row order, timed: "T=seconds")
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tableDocument/localSxlCells.h"

namespace {

typedef std::chrono::steady_clock clock_t_;

double secondsSince(clock_t_::time_point start)
{
    return std::chrono::duration<double>(clock_t_::now() - start).count();
}

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The process's peak resident memory so far, in MB.
double peakMb()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// make: builds the sheet in order and saves it; prints "build S save S".
int makeStep(const std::string& file, long count)
{
    const clock_t_::time_point start = clock_t_::now();
    localSxlCells sheet;
    for (long i = 0; i < count; ++i) {
        const std::uint32_t row = static_cast<std::uint32_t>(i / 10 + 1), column = static_cast<std::uint32_t>(i % 10 + 1);
        sheet.cellTextSet(row, column, wide("item " + std::to_string(i)));
        if (i % 10 == 3) sheet.cellColorSet(row, column, 0x102030, 0xFFEEDD, -1, -1);
        if (i % 100 == 7) sheet.cellFontSet(row, column, u"Serif", 10, 1);
    }
    const double built = secondsSince(start);
    const double builtPeak = peakMb();
    const clock_t_::time_point saving = clock_t_::now();
    if (!sheet.save(wide(file))) return 1;
    std::printf("build %.3f s (peak %.1f MB), save %.3f s\n", built, builtPeak, secondsSince(saving));
    return 0;
}

// load: loads the file and saves it as FILE.again; prints "load S save S".
int loadStep(const std::string& file)
{
    localSxlCells sheet;
    const clock_t_::time_point start = clock_t_::now();
    if (!sheet.load(wide(file))) return 1;
    const double loaded = secondsSince(start);
    const double loadedPeak = peakMb();
    const clock_t_::time_point saving = clock_t_::now();
    if (!sheet.save(wide(file + ".again"))) return 1;
    std::printf("load %.3f s (%zu records, peak %.1f MB), save %.3f s\n", loaded, sheet.cells.size(), loadedPeak,
                secondsSince(saving));
    return 0;
}

// fill: sets the text of `count` cells (ten columns) from the last row up to the first.
int fillStep(long count)
{
    const clock_t_::time_point start = clock_t_::now();
    localSxlCells sheet;
    for (long i = count - 1; i >= 0; --i)
        sheet.cellTextSet(static_cast<std::uint32_t>(i / 10 + 1), static_cast<std::uint32_t>(i % 10 + 1),
                          wide("item " + std::to_string(i)));
    std::printf("T=%.6f\n", secondsSince(start));
    return 0;
}

// Runs this program with the arguments; prints its line and its peak resident memory.
bool stepRun(const char* self, const char* step, const std::string& file, const std::string& count)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, step, file.c_str(), count.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("%s failed\n", step);
        return false;
    }
    std::printf("  %s: peak resident %.1f MB\n", step, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return true;
}

std::string fileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "fill" && argc > 2) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return fillStep(std::strtol(argv[2], nullptr, 10));
    }
    if (mode == "make" || mode == "load") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        if (argc < 3) return 2;
        return mode == "make" ? makeStep(argv[2], argc > 3 ? std::strtol(argv[3], nullptr, 10) : 1000000)
                              : loadStep(argv[2]);
    }
    const std::string count = argc > 1 ? argv[1] : "1000000";
    char folder[] = "/tmp/benchSheetLoadXXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const std::string file = std::string(folder) + "/sheet.sxl";
    bool ok = stepRun(argv[0], "make", file, count);
    struct stat st = {};
    if (ok && stat(file.c_str(), &st) == 0) std::printf("  file: %.1f MB\n", static_cast<double>(st.st_size) / 1e6);
    ok = ok && stepRun(argv[0], "load", file, count);
    if (ok) std::printf("  second save %s the first\n", fileBytes(file) == fileBytes(file + ".again") ? "equals" : "DIFFERS FROM");
    std::remove((file + ".again").c_str());
    std::remove(file.c_str());
    rmdir(folder);
    return ok ? 0 : 1;
}
