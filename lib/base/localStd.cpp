// localStd: argv[0] and the program's folder, the working directory, names for the
// operating system, file checks, the standard program folders, the log and the fatal stop.
#include "base/localStd.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/localDialogSeam.h"
#include "base/localGuiThread.h"
#include "base/localString.h"

std::string localStd::pathSeparatorAsStdString = "/";
std::u16string localStd::pathSeparatorAsStdWString = u"/";
std::string localStd::argv0;
// Fixed when the process starts: a later change of folder does not move the log.
std::string localStd::logFileNameFull = localStd::cwdAsStdString() + "/current.log";

namespace {

// Function-local, so that a stop during static initialisation finds it.
void (*&fatalReport())()
{
    static void (*report)() = nullptr;
    return report;
}

} // namespace

void localStd::fatalReportSet(void (*report)()) { fatalReport() = report; }

std::string localStd::tracePos(const char* func, const char* component, int line)
{
    return std::string(" func: ") + func + " file: ../lib/" + component + " line: " + std::to_string(line);
}

// Stores argv[0]; a second call is a programming error.
void localStd::argv0set(const char* s)
{
    if (!argv0.empty()) exit_FAILURE(u"localStd::argv0 redefinition forbidden!!");
    argv0 = s != nullptr ? s : "";
}

// The folder of the running program, from /proc/self/exe; empty when unknown.
std::string localStd::binaryPathAsStdString()
{
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return std::string();
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::u16string localStd::binaryPathAsStdWString()
{
    return localString::stdStringMultibyteToStdWstring(binaryPathAsStdString());
}

// The working directory; empty when it cannot be read.
std::string localStd::cwdAsStdString()
{
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return std::string();
    std::string result(cwd);
    std::free(cwd);
    return result;
}

std::u16string localStd::cwdAsStdWString() { return localString::stdStringMultibyteToStdWstring(cwdAsStdString()); }

bool localStd::cwdSet(std::u16string path) { return chdir(fileNameAsStdStringForOsOperations(path).c_str()) == 0; }

// UTF-8, every backslash turned into '/', so scripts may use either separator.
std::string localStd::fileNameAsStdStringForOsOperations(const std::u16string& name)
{
    std::string os = localString::wstringToStdStringMultibyte(name);
    for (char& c : os)
        if (c == '\\') c = '/';
    return os;
}

// True for a regular file that can be opened for reading.
bool localStd::fileExist(const std::u16string& name)
{
    const std::string os = fileNameAsStdStringForOsOperations(name);
    struct stat st;
    if (os.empty() || stat(os.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = open(os.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// True for any existing file or folder.
bool localStd::pathExist(const std::u16string& name)
{
    if (name.empty()) return false;
    return access(fileNameAsStdStringForOsOperations(name).c_str(), F_OK) == 0;
}

// Deletes a file (never a folder).
bool localStd::fileDelete(const std::u16string& name)
{
    return unlink(fileNameAsStdStringForOsOperations(name).c_str()) == 0;
}

// The first standard folder that holds the file: the working directory, its "prgTest"
// subfolder, then the program folder's "prgTest" (what the installation ships, such as the
// help program). Returns the folder without a trailing separator, or empty.
std::u16string localStd::fileFindInStandartPath(const std::u16string& fileName)
{
    const std::u16string cwd = cwdAsStdWString();
    std::vector<std::u16string> candidates;
    if (!cwd.empty()) {
        candidates.push_back(cwd);
        candidates.push_back(cwd + pathSeparatorAsStdWString + u"prgTest");
    }
    const std::u16string runtime = runtimeFolderGet();
    if (!runtime.empty()) candidates.push_back(runtime + pathSeparatorAsStdWString + u"prgTest");
    for (const std::u16string& candidate : candidates) {
        const std::u16string folder = localString::trimL(localString::trimR(candidate));
        if (fileExist(folder + pathSeparatorAsStdWString + fileName)) return folder;
    }
    return std::u16string();
}

namespace {

bool folderIs(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The installed layout: no "prgTest" beside the program, "../share/lumra" holding it.
std::string installedRuntimeFolder(const std::string& bin)
{
    if (bin.empty() || folderIs(bin + "/prgTest")) return std::string();
    const std::string share = bin + "/../share/lumra";
    return folderIs(share + "/prgTest") ? share : std::string();
}

// mkdir -p with owner-only folders; true when the folder exists at the end.
bool folderMake(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return folderIs(path);
}

} // namespace

std::u16string localStd::runtimeFolderGet() { return runtimeFolderFor(binaryPathAsStdString()); }

std::u16string localStd::runtimeFolderFor(const std::string& bin)
{
    const std::string installed = installedRuntimeFolder(bin);
    if (installed.empty()) return localString::stdStringMultibyteToStdWstring(bin);
    char* real = realpath(installed.c_str(), nullptr);
    const std::string folder = real != nullptr ? std::string(real) : installed;
    std::free(real);
    return localString::stdStringMultibyteToStdWstring(folder);
}

std::string localStd::userFolderGet(userFileKind kind)
{
    const bool settings = kind == userFileKind::settings;
    const char* xdg = std::getenv(settings ? "XDG_CONFIG_HOME" : "XDG_STATE_HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/') { // a relative value is to be ignored
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* user = getpwuid(getuid());
            if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') return std::string();
            home = user->pw_dir;
        }
        base = std::string(home) + (settings ? "/.config" : "/.local/state");
    }
    const std::string folder = base + "/lumra";
    if (!folderMake(folder)) return std::string();
    chmod(folder.c_str(), 0700);
    return folder;
}

std::u16string localStd::userFilePathGet(const std::u16string& folder, const std::u16string& name, userFileKind kind)
{
    return userFilePathFor(folder, name, kind, !installedRuntimeFolder(binaryPathAsStdString()).empty());
}

std::u16string localStd::userFilePathFor(const std::u16string& folder, const std::u16string& name, userFileKind kind,
                                         bool installed)
{
    const std::u16string beside = folder + u'/' + name; // also used by static initialisers
    if (pathExist(beside)) return beside;
    if (!installed && access(fileNameAsStdStringForOsOperations(folder).c_str(), W_OK) == 0) return beside;
    const std::string user = userFolderGet(kind);
    if (user.empty()) return beside;
    return localString::stdStringMultibyteToStdWstring(user) + u'/' + name;
}

// Appends the line and a line end to the log file, opened and closed for each line.
void localStd::logWrite(const std::string& line)
{
    std::FILE* f = std::fopen(logFileNameFull.c_str(), "a");
    if (f == nullptr) {
        std::cout << "Logfile [" << logFileNameFull << "] open ERROR!"
                  << tracePos("logWrite", "localInterpretatorUTF8", __LINE__) << std::endl;
        return;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        std::cout << "Logfile [" << logFileNameFull << "] write ERROR!"
                  << tracePos("logWrite", "localInterpretatorUTF8", __LINE__) << std::endl;
}

// Reports a programming error and ends the process with exit code 1.
void localStd::exit_FAILURE(const std::u16string& text)
{
    static std::atomic<bool> stopping{false};
    const bool again = stopping.exchange(true); // a stop from inside a stop (exit handlers)
    const std::string text8 = localString::wstringToStdStringMultibyte(text);
    std::cout << "Error!!!  " << text8 << tracePos("exit_FAILURE", "localInterpretatorUTF8", __LINE__) << std::endl;
    if (again) {
        std::cout.flush();
        std::_Exit(1);
    }
#ifdef LOCAL_QT
    if (!localGuiThread::here()) { // a worker only prints; the GUI thread runs on meanwhile, so no exit handlers
        std::cerr << "Error!!!  " << text8 << std::endl; // standard output may be a window that is not drawn again
        std::cout.flush();
        std::_Exit(1);
    }
    localDialogSeam::critical(u"Halt!!! Runtime error.", text, true);
#else
    if (fatalReport()) fatalReport()(); // the pool report
    std::cout << "Halt!!! Runtime error. " << text8 << "Для продолжения работы программы нажмите любую клавишу..."
              << std::flush;
    if (isatty(STDIN_FILENO)) std::getchar();
#endif
    std::cout.flush();
    std::exit(1);
}
