// selkor's modes of running (run.h).
#include "run.h"

#include <iostream>
#include <memory>
#include <unistd.h>

#include "base/localString.h"
#include "engine/check/localCheck.h"
#include "engine/localConsoleReader.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "lineEditor.h"
#include "platform/consoleEncoding.h"

namespace {

// The line editor needs both ends at a terminal and a terminal that is not CP866; piped,
// redirected or CP866 input is read as a plain stream. The exit code is 0 however the console
// session went.
int consoleRun(localContextUTF8* context)
{
    const bool cp866 = localConsoleEncoding::terminalIsCp866();
    std::unique_ptr<localConsoleReader> reader;
    if (!cp866 && ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
        reader = std::make_unique<lineEditor>(context, selkorHistory::fileNameDefault());
    else
        reader = std::make_unique<localConsoleStreamReader>(std::cin);
    localInterpretatorUTF8::consoleRun(*reader, context, cp866);
    return 0;
}

int programRun(const selkorOptions& options, localContextUTF8* context)
{
    localReturnStateType state = localReturnStateOk;
    std::u16string program;
    // The && keeps an unread program from being run: a failed read goes straight to exit code 1.
    const bool ran =
        localInterpretatorUTF8::programFileRead(state, localString::stdStringMultibyteToStdWstring(options.text),
                                                program) &&
        localInterpretatorUTF8::programTextRun(state, program, context);
    return ran ? 0 : 1;
}

int statementRun(const selkorOptions& options, localContextUTF8* context)
{
    // The statement's bytes came from the command line in the terminal's encoding, so they are
    // decoded by the same test that the console uses.
    const std::u16string text = localConsoleEncoding::terminalIsCp866()
                                    ? localString::stdStringCp866ToStdWstring(options.text)
                                    : localString::stdStringMultibyteToStdWstring(options.text);
    localReturnStateType state = localReturnStateOk;
    if (localInterpretatorUTF8::consoleTextRun(state, text, context)) return 0;
    std::cout << localString::wstringToStdStringMultibyte(u"Error " + localString::returnStateAsString(state)) << '\n';
    return 1;
}

} // namespace

int selkorRun(const selkorOptions& options)
{
    // It is made before the mode is chosen, so a check makes one too, although it does not use it.
    localContextUTF8* context = new localContextUTF8(); // lives until the process ends
    switch (options.what) {
    case selkorOptions::mode::program: return programRun(options, context);
    case selkorOptions::mode::statement: return statementRun(options, context);
    case selkorOptions::mode::check: return localCheck::filesCheck(options.arguments, std::cout);
    // Any mode without a case of its own, help, version and wrong included, would also start the
    // console here.
    default: return consoleRun(context);
    }
}
