// Launcher: stands in for the C runtime's system("start ...") of the shell commands.
// fork and execvp; waits in the foreground, double-forks when detached.
#include "platform/launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Turns an argument vector into a running program and tells whether it started. The shell, listing
// and editor commands each build a vector and pass it to launch, which tries the installed hook
// first, then the record file named by the environment, and only then forks. The hook and the
// foreground flag are shared by the whole process and read at each launch, so setting them affects
// later launches.
localLauncher::hookType& hookSlot()
{
    static localLauncher::hookType hook;
    return hook;
}

#ifdef LOCAL_QT
bool foregroundFlag = false;
#else
bool foregroundFlag = true;
#endif

std::vector<std::string> wordsSplit(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// In the child: replace the process image; on failure report and leave without cleanup.
[[noreturn]] void childExec(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which must outlive the exec; the closing null marks
    // the end for execvp.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::fprintf(stderr, "%s: %s\n", args[0], std::strerror(errno));
    // Reached only when execvp has failed. _exit skips the exit handlers and stream buffers copied
    // from the parent, and 127 is the status launch looks for.
    _exit(127);
}

bool recordAppend(const char* fileName, const std::vector<std::string>& argv)
{
    std::ofstream out(fileName, std::ios::app | std::ios::binary);
    out << localLauncher::recordLine(argv) << '\n';
    return static_cast<bool>(out);
}

} // namespace

std::string localLauncher::recordLine(const std::vector<std::string>& argv)
{
    std::string line;
    for (size_t i = 0; i < argv.size(); ++i) {
        if (i) line += ' ';
        line += '[' + argv[i] + ']';
    }
    return line;
}

bool localLauncher::launch(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty()) return false;
    if (hookSlot()) return hookSlot()(argv);
    if (const char* record = std::getenv("LOCAL_LAUNCH_RECORD"); record && *record) return recordAppend(record, argv);

    // Text still buffered here would otherwise appear after the output of the started program.
    std::cout.flush();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (!foregroundFlag) {
            setsid();
            // The middle process leaves at once, so the waitpid below returns without waiting for
            // the program itself.
            if (fork() != 0) _exit(0); // the grandchild is adopted by init, so no zombie stays behind
        }
        childExec(argv);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry, status would be read before the child
    // has ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!foregroundFlag) return true;
    // Any other end counts as started: exit status 1 gives true. A shell that does not find its
    // command also exits with 127, so that reads as false.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

bool localLauncher::shellCommandRun(const std::string& command) { return launch({"/bin/sh", "-c", command}); }

bool localLauncher::folderList() { return launch({"ls", "-la"}); }

std::vector<std::string> localLauncher::editorCommand(const std::string& fileName)
{
    std::vector<std::string> argv;
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            // A value of "vi -R" becomes two arguments, and one of blanks only gives no words, so
            // the next variable is tried. The file name is added after the split and keeps its
            // blanks.
            argv = wordsSplit(value);
            if (!argv.empty()) break;
        }
    }
    if (argv.empty()) argv.push_back("xdg-open");
    argv.push_back(fileName);
    return argv;
}

bool localLauncher::fileEdit(const std::string& fileName) { return launch(editorCommand(fileName)); }

void localLauncher::hookSet(hookType hook) { hookSlot() = std::move(hook); }

void localLauncher::foregroundSet(bool foreground) { foregroundFlag = foreground; }

bool localLauncher::foreground() { return foregroundFlag; }
