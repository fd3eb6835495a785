// Faults that every writer of whole files must survive, run over any writer: a file-size
// limit in a child process (the old file keeps its bytes, no temporary file is left), and a
// pipe with a reader or /dev/full as the target (refused at once, nothing written).
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_stringSupport.h"

namespace fileWriteFaults {

// Writes text whole to path; true when it reports success.
using writer = std::function<bool(const std::string& path, const std::string& text)>;

// What is wrong after a failed write over folder/old.txt that held "old bytes": a reported
// success, changed bytes, other files left in the folder; empty when nothing is.
inline std::string oldFileWrongs(bool written, const std::string& folder)
{
    std::string wrong;
    if (written) wrong += "the write reported success; ";
    const std::string bytes = textTest::fileBytesGet(folder + "/old.txt");
    if (bytes != "old bytes") wrong += "the old file now holds " + std::to_string(bytes.size()) + " bytes; ";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "old.txt") wrong += "left behind: " + entry.path().filename().string() + "; ";
    return wrong;
}

// The child's part of sizeLimitCheck: its exit code, 0 when all went well.
inline int sizeLimitChild(const writer& write)
{
    textTest::tempFolder folder;
    textTest::fileBytesPut(folder / "old.txt", "old bytes");
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string wrong = oldFileWrongs(write(folder / "old.txt", std::string(5000, 'n')), folder.path);
    std::cerr << wrong;
    return wrong.empty() ? 0 : 1;
}

// In a child process (a fresh one: the Qt tests cannot fork), under a 1000-byte file-size
// limit with SIGXFSZ ignored, the writer puts 5000 bytes over a file holding "old bytes".
inline void sizeLimitCheck(const writer& write)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(sizeLimitChild(write)), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// A named pipe that a reader holds open and /dev/full: the writer fails, the pipe receives
// nothing, and both stay what they were.
inline void pipeAndDeviceCheck(const writer& write)
{
    textTest::tempFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(write(pipe, "into the pipe"));
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0) << "the pipe received bytes";
    close(reader);
    struct stat st;
    EXPECT_TRUE(stat(pipe.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_FALSE(write("/dev/full", "x"));
    EXPECT_TRUE(stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));
}

} // namespace fileWriteFaults
