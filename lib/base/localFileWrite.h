// Writing a file's bytes without ever losing the old ones: a whole file is replaced through a
// temporary file in its folder, renamed over it once written and flushed; an append stays
// one append. Neither writes to, nor waits on, anything but a regular file.
#pragma once
#include <string>

namespace localFileWrite {

enum class outcome {
    ok,
    notOpened,  // the path is no regular file, or could not be opened or made
    writeFailed // opened, but the bytes did not all reach the disk
};

// Replaces the whole file osName (OS form, UTF-8) with bytes: written to a temporary file
// in the same folder, flushed to disk and renamed over the old file, whose permissions it
// keeps; a symbolic link is written through to its file. On failure the old file keeps its
// bytes and no temporary file is left. The Qt build writes with QSaveFile, the Qt-free one
// with write, fsync and rename.
outcome replace(const std::string& osName, const std::string& bytes);

// Appends bytes to osName (made when missing) with one write on a descriptor opened for
// appending; an existing path that is no regular file (a pipe, a device) is refused
// without opening it for writing, and opening never waits.
outcome append(const std::string& osName, const std::string& bytes);

// Writes every byte to fd, going on after short writes and EINTR; false on the first failure.
bool bytesWriteAll(int fd, const std::string& bytes);

} // namespace localFileWrite
