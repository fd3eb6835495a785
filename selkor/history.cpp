// selkor's history file (history.h).
#include "history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/localFileWrite.h"

namespace {

// Opens a regular file for the flags without following a link or waiting on a pipe; -1 with
// errno set otherwise. A file made here or found wider is made owner-only.
int regularFileOpen(const std::string& name, int flags)
{
    // The mode 0600 counts only when the call creates the file. Without O_NONBLOCK, opening a pipe
    // could wait for its other end.
    const int fd = ::open(name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat status;
    // The check is made on the open descriptor, so it concerns the very file that is then read or
    // written.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Rights are changed only when opening for writing: 0644 becomes 0600, while a file opened for
    // reading keeps what it has.
    if ((flags & O_WRONLY) && (status.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0) {
        // close may overwrite errno, which the caller reads for its warning.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Adds the line to the list as add() says; true when lines before it changed.
bool entryAdd(std::vector<std::string>& entries, const std::string& line)
{
    bool changed = false;
    const auto earlier = std::find(entries.begin(), entries.end(), line);
    if (earlier != entries.end()) {
        // Must be worked out before erase makes the iterator invalid. Adding a to a, b, c gives b,
        // c, a and true; adding c leaves the list as it was and gives false.
        changed = earlier + 1 != entries.end();
        entries.erase(earlier);
    }
    entries.push_back(line);
    if (entries.size() > selkorHistory::limit) {
        // Keeps the newest lines: with 1,001 entries the first one goes.
        entries.erase(entries.begin(), entries.end() - selkorHistory::limit);
        changed = true;
    }
    return changed;
}

} // namespace

std::string selkorHistory::fileNameDefault()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string folder;
    // A relative path is passed over and HOME is tried instead. HOME=/home/u gives
    // /home/u/.local/state/lumra/selkor_history.
    if (state != nullptr && state[0] == '/') {
        folder = state;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return std::string();
        folder = std::string(home) + "/.local/state";
    }
    return folder + "/lumra/selkor_history";
}

selkorHistory::selkorHistory(const std::string& name) : fileName(name)
{
    // The warning also sets broken, so the empty name is never opened later; lines are then kept
    // in memory only.
    if (fileName.empty()) {
        warn("neither XDG_STATE_HOME nor HOME names a folder", 0);
        return;
    }
    if (folderMake()) read();
}

// Makes every missing folder of the file's name (owner-only) and takes the last one's rights
// away from group and others.
bool selkorHistory::folderMake()
{
    const std::string folder = fileName.substr(0, fileName.rfind('/'));
    // The search starts at 1 to skip the root's slash. "/home/u/x" makes "/home", "/home/u" and,
    // when no slash is left, the whole path. Folders that exist already are no failure.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            warn(part, errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0) {
        warn(folder, errno);
        return false;
    }
    // Only the last folder is narrowed, for example from 0755 to 0700; those above it keep their
    // rights.
    if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), status.st_mode & 0700) != 0) {
        warn(folder, errno);
        return false;
    }
    return true;
}

void selkorHistory::read()
{
    const int fd = regularFileOpen(fileName, O_RDONLY);
    if (fd < 0) {
        // A missing file is normal on a first run and gives no warning.
        if (errno != ENOENT) warn(fileName, errno);
        return;
    }
    std::string text;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    bool changed = false;
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without a line end still counts.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!line.empty()) {
            // entryAdd stands on the left of || so that it runs for every line; the other way
            // round, lines after the first change would be lost.
            changed = entryAdd(entries, line) || changed;
            ++count;
        }
        start = end + 1;
    }
    // A repeat of the newest line leaves changed false but shows in the count: a, b, b reads three
    // lines into two entries. add() leaves such repeats behind when it appends a line equal to the
    // last one.
    if (changed || count != entries.size()) rewrite(); // bound and without repeats on disk too
}

// The list in memory is updated even when the file is no longer written. On true, lineEditor
// refills libedit's list instead of entering one line.
bool selkorHistory::add(const std::string& line)
{
    if (line.empty()) return false;
    const bool changed = entryAdd(entries, line);
    if (changed)
        rewrite();
    else
        append(line);
    return changed;
}

void selkorHistory::append(const std::string& line)
{
    if (broken) return;
    const int fd = regularFileOpen(fileName, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0) return warn(fileName, errno);
    const bool written = localFileWrite::bytesWriteAll(fd, line + '\n');
    const int error = errno;
    ::close(fd);
    if (!written) warn(fileName, error);
}

// The whole list into a new file that then takes the old one's place.
void selkorHistory::rewrite()
{
    if (broken) return;
    // The new file lies in the same folder, so rename can replace the old one in one step. Until
    // then the old history stays whole, whatever fails.
    const std::string temporary = fileName + ".new";
    const int fd = regularFileOpen(temporary, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return warn(temporary, errno);
    std::string text;
    for (const std::string& line : entries) text += line + '\n';
    bool written = localFileWrite::bytesWriteAll(fd, text);
    int error = errno;
    // close can report a write error too. It runs in any case, but its error is taken only when
    // the writing itself went well, so the first error is the one shown.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), fileName.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        warn(fileName, error);
    }
}

void selkorHistory::warn(const std::string& what, int error)
{
    if (broken) return;
    // From here on append and rewrite return at once, so there is one warning in a run. An error
    // of 0 leaves out the colon and the system's text.
    broken = true;
    std::fprintf(stderr, "selkor: the history is not kept: %s%s%s\n", what.c_str(), error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
}
