// selkor's signal handlers: only lock-free atomics and write(2) inside them.
#include "consoleSignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "base/localInterrupt.h"

namespace {

void promptWrite(const char* prompt)
{
    const char lineEnd = '\n';
    ssize_t written = write(STDOUT_FILENO, &lineEnd, 1);
    written = write(STDOUT_FILENO, prompt, std::strlen(prompt));
    (void)written; // nothing to do about a terminal that takes no output
}

void interruptHandle(int)
{
    const int saved = errno;
    if (const char* prompt = localInterrupt::promptWaiting.load())
        promptWrite(prompt);
    else
        localInterrupt::request();
    errno = saved;
}

// While the console waits for a line its output is out: the default action ends the process.
// Otherwise the statement stops and the console leaves before its next prompt.
void terminateHandle(int signal)
{
    localInterrupt::endRequested = true;
    if (localInterrupt::promptWaiting.load() != nullptr) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    localInterrupt::request();
}

void handlerSet(int signal, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the prompt's read goes on
    sigaction(signal, &action, nullptr);
}

} // namespace

void consoleSignals::install()
{
    if (isatty(STDIN_FILENO)) handlerSet(SIGINT, interruptHandle);
    handlerSet(SIGTERM, terminateHandle);
}

void consoleSignals::endIfTerminated()
{
    if (!localInterrupt::endRequested) return;
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
}
