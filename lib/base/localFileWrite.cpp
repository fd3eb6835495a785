// Writing a file's bytes: a whole file replaced through a temporary file renamed over it
// (QSaveFile in the Qt build; write, fsync and rename without Qt), and appends that never
// open a pipe or a device for writing.
#include "base/localFileWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef LOCAL_QT
#include <QSaveFile>
#endif

namespace localFileWrite {

bool bytesWriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// What a whole-file write replaces.
struct target_t {
    std::string name; // the file itself: a symbolic link resolved
    bool exists = false;
    mode_t mode = 0; // the existing file's permissions
};

// False for an existing path that is no regular file or may not be written, and for a
// path that cannot be looked at; a missing file is a new one.
bool targetGet(const std::string& osName, target_t& target)
{
    struct stat st;
    if (stat(osName.c_str(), &st) != 0) {
        target.name = osName;
        return errno == ENOENT;
    }
    if (!S_ISREG(st.st_mode) || access(osName.c_str(), W_OK) != 0) return false;
    char* real = realpath(osName.c_str(), nullptr);
    if (real == nullptr) return false;
    target.name = real;
    std::free(real);
    target.exists = true;
    target.mode = st.st_mode & 07777;
    return true;
}


#ifdef LOCAL_QT

outcome replaceWritten(const target_t& target, const std::string& bytes)
{
    QSaveFile file(QString::fromUtf8(target.name.data(), static_cast<qsizetype>(target.name.size())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return outcome::notOpened;
    const qint64 size = static_cast<qint64>(bytes.size());
    // Unbuffered, so that a short write shows here (a buffered flush may drop what did not fit).
    if (file.write(bytes.data(), size) != size || file.size() != size) {
        file.cancelWriting(); // the destructor removes the temporary file
        return outcome::writeFailed;
    }
    return file.commit() ? outcome::ok : outcome::writeFailed;
}

#else

// A new file beside the target, named after it and this process; -1 when none can be made.
// A new target gets the permissions the umask allows, an old one its own (set by fchmod).
int temporaryMake(const target_t& target, std::string& temporary)
{
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.name + "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target.exists ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

outcome replaceWritten(const target_t& target, const std::string& bytes)
{
    std::string temporary;
    const int fd = temporaryMake(target, temporary);
    if (fd < 0) return outcome::notOpened;
    bool ok = (!target.exists || fchmod(fd, target.mode) == 0) && bytesWriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), target.name.c_str()) == 0) return outcome::ok;
    unlink(temporary.c_str());
    return outcome::writeFailed;
}

#endif

} // namespace

outcome replace(const std::string& osName, const std::string& bytes)
{
    target_t target;
    if (!targetGet(osName, target)) return outcome::notOpened;
    return replaceWritten(target, bytes);
}

outcome append(const std::string& osName, const std::string& bytes)
{
    struct stat st;
    if (stat(osName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return outcome::notOpened;
    const int fd = open(osName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return outcome::notOpened;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_APPEND) != 0) { // it changed meanwhile
        close(fd);
        return outcome::notOpened;
    }
    bool ok = bytesWriteAll(fd, bytes);
    ok = close(fd) == 0 && ok;
    return ok ? outcome::ok : outcome::writeFailed;
}

} // namespace localFileWrite
