// selkor: the console program; runs the interpreter's read-eval loop on standard input, or a
// program file or one statement named on the command line (options.h).
// Its output goes through stdoutBuffer (and on a code-page-866 terminal through
// coutMainBufferClass first); output that could not be written makes the exit code 1.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>

#include "base/localStd.h"
#include "consoleSignals.h"
#include "cp866Buffer.h"
#include "options.h"
#include "platform/consoleEncoding.h"
#include "platform/launcher.h"
#include "run.h"
#include "stdoutBuffer.h"

int main(int argc, char** argv)
{
    localStd::argv0set(argv[0]);
    const selkorOptions options = selkorOptionsRead(argc, argv);
    switch (options.what) {
    case selkorOptions::mode::help: std::fputs(selkorHelpText().c_str(), stdout); return 0;
    case selkorOptions::mode::version: std::fputs(selkorVersionText().c_str(), stdout); return 0;
    case selkorOptions::mode::wrong:
        std::fprintf(stderr, "selkor: %s (selkor --help tells more)\n", options.text.c_str());
        return 2;
    default: break;
    }

    stdoutBuffer output;
    std::streambuf* old = std::cout.rdbuf(&output);
    if (options.what == selkorOptions::mode::console)
        std::cout << argc << ' ' << static_cast<const void*>(argv) << " func: main file: ../selkor/main line: " << __LINE__
                  << std::endl;

    localLauncher::foregroundSet(true);
    std::unique_ptr<coutMainBufferClass> buffer;
    if (localConsoleEncoding::terminalIsCp866()) {
        buffer = std::make_unique<coutMainBufferClass>(&output);
        std::cout.rdbuf(buffer.get());
    }
    consoleSignals::install();
    int status = 0;
    try {
        status = selkorRun(options);
    } catch (const std::bad_alloc&) { // outside any statement: going on is impossible
        localStd::exit_FAILURE(u"Недостаточно памяти: работа программы не может быть продолжена");
    }
    std::cout.flush();
    std::cout.rdbuf(old);
    if (output.pubsync() != 0) {
        std::fprintf(stderr, "selkor: write error: %s\n", std::strerror(output.error()));
        return 1;
    }
    consoleSignals::endIfTerminated();
    return status;
}
