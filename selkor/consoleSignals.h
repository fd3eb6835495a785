// selkor's signals. On a terminal SIGINT stops the running statement (the interrupt request)
// or, at the prompt, writes the prompt again; elsewhere it keeps its default (the process
// ends). SIGTERM stops the running statement and ends the program once its output is out.
#pragma once

namespace consoleSignals {

// Installs the handlers; SIGINT's only when standard input is a terminal.
void install();
// After the console loop ended and the output was flushed: ends the process by SIGTERM when
// that was what ended the loop (returns otherwise).
void endIfTerminated();

} // namespace consoleSignals
