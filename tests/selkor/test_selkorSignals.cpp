// selkor and its signals, black box: under a pseudo-terminal Ctrl+C stops the running
// statement and the prompt comes back with the variables; at the prompt it writes a new
// prompt. With a pipe for input SIGINT ends the process; SIGTERM ends it with its output out.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "base/localString.h"

namespace {

const std::string prompt = "localInterpretatorUTF8::console # ";
const std::string interrupted =
    localString::wstringToStdStringMultibyte(localString::returnStateAsString(localReturnStateInterrupted));
constexpr int waitMilliseconds = 20000; // a bound only: a hang fails instead of blocking the suite

class SelkorSignals : public testing::Test {
protected:
    std::string folder;
    pid_t child = -1;
    int terminal = -1;  // the pseudo-terminal's master side, or the write end of the input pipe
    int output = -1;    // where selkor's output is read
    std::string seen;   // everything read so far

    void SetUp() override
    {
        char pattern[] = "/tmp/lumraSelkorSignalsXXXXXX";
        folder = mkdtemp(pattern);
        // counts x up for ever; the marker file says the loop has started
        std::ofstream(folder + "/spin.prg") << "x = 1; STRINGAPPENDTOFILE('go', 'started.txt');\n"
                                               "WHILE TRUE DO x = x + 1; ENDDO;\n";
    }
    void TearDown() override
    {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (terminal >= 0) close(terminal);
        if (output >= 0 && output != terminal) close(output);
        std::filesystem::remove_all(folder);
    }

    [[noreturn]] void selkorExec()
    {
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::signal(SIGINT, SIG_DFL); // as a shell starts a program in the foreground
        std::signal(SIGTERM, SIG_DFL);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(LOCAL_SELKOR_PATH, "selkor", static_cast<char*>(nullptr));
        _exit(127);
    }

    void terminalStart()
    {
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) selkorExec();
        output = terminal;
    }

    void pipeStart()
    {
        int in[2], out[2];
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setsid(); // no terminal: SIGINT has its default meaning
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            selkorExec();
        }
        close(in[0]);
        close(out[1]);
        terminal = in[1];
        output = out[0];
    }

    void send(const std::string& text) { ASSERT_EQ(write(terminal, text.data(), text.size()), ssize_t(text.size())); }

    // Reads until `text` has appeared `count` times in all that was read; false at the bound
    // or the end of the output.
    bool readUntil(const std::string& text, std::size_t count = 1)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
        while (occurrences(text) < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd ready{output, POLLIN, 0};
            if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(output, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    std::size_t occurrences(const std::string& text) const
    {
        std::size_t count = 0;
        for (std::size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1)) ++count;
        return count;
    }

    // Polls the condition every 10 ms until it holds; false at the bound.
    static bool waitUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < waitMilliseconds / 10; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The loop of spin.prg has started.
    bool startedWait() const
    {
        return waitUntil([this] { return std::filesystem::exists(folder + "/started.txt"); });
    }

    // selkor's wait status once it has ended, -1 when it has not.
    int statusWait()
    {
        int status = -1;
        if (!waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; })) return -1;
        child = -1;
        return status;
    }
};

TEST_F(SelkorSignals, ctrlCOnATerminalStopsTheStatementAndKeepsTheVariables)
{
    terminalStart();
    ASSERT_TRUE(readUntil(prompt)) << seen;
    send("do spin.prg\n");
    ASSERT_TRUE(startedWait());
    send("\x03");
    ASSERT_TRUE(readUntil(interrupted)) << seen;
    ASSERT_TRUE(readUntil(prompt, 2)) << seen;
    send("? x\n");
    ASSERT_TRUE(readUntil(prompt, 3)) << seen;
    const std::size_t answer = seen.find("? x");
    ASSERT_NE(answer, std::string::npos) << seen;
    const std::string after = seen.substr(seen.find('\n', answer) + 1);
    EXPECT_GT(std::stod(after), 0) << seen;

    send("\x03"); // at the prompt: a new prompt, nothing else
    ASSERT_TRUE(readUntil(prompt, 4)) << seen;
    send("? x > 0\nquit\n");
    ASSERT_TRUE(readUntil("Good bye!")) << seen;
    const int status = statusWait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(SelkorSignals, sigintWithAPipeEndsTheProcessAs130)
{
    pipeStart();
    send("do spin.prg\n");
    ASSERT_TRUE(startedWait());
    kill(child, SIGINT);
    const int status = statusWait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(128 + WTERMSIG(status), 130);
}

TEST_F(SelkorSignals, sigtermFlushesTheOutputAndEnds)
{
    pipeStart();
    send("? 'before the loop'\ndo spin.prg\n");
    ASSERT_TRUE(startedWait());
    kill(child, SIGTERM);
    const int status = statusWait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    readUntil("never written");
    EXPECT_NE(seen.find("before the loop"), std::string::npos) << seen;
}

} // namespace
