// selkor: the console program; runs the interpreter's read-eval loop on standard input.
// On a code-page-866 terminal its output goes through coutMainBufferClass.
#include <iostream>
#include <memory>
#include <new>

#include "base/localStd.h"
#include "cp866Buffer.h"
#include "engine/localInterpretatorUTF8.h"
#include "platform/consoleEncoding.h"
#include "platform/launcher.h"

int main(int argc, char** argv)
{
    localStd::argv0set(argv[0]);
    std::cout << argc << ' ' << static_cast<const void*>(argv) << " func: main file: ../selkor/main line: " << __LINE__
              << std::endl;

    localLauncher::foregroundSet(true);
    std::unique_ptr<coutMainBufferClass> buffer;
    std::streambuf* old = std::cout.rdbuf();
    if (localConsoleEncoding::terminalIsCp866()) {
        buffer = std::make_unique<coutMainBufferClass>(old);
        std::cout.rdbuf(buffer.get());
    }
    try {
        localInterpretatorUTF8::console();
    } catch (const std::bad_alloc&) { // outside any statement: going on is impossible
        localStd::exit_FAILURE(u"Недостаточно памяти: работа программы не может быть продолжена");
    }
    std::cout.flush();
    std::cout.rdbuf(old);
    return 0;
}
