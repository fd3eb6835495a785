// localConsoleReader: where the console loop gets its typed lines. The loop's own reader
// takes them from a stream (standard input); a program may pass a line editor instead.
// Used on the thread that runs the engine.
#pragma once
#include <iosfwd>
#include <string>

class localConsoleReader {
public:
    enum class outcome {
        line,        // a line was read
        tooLong,     // a line longer than the console takes was read and dropped
        interrupted, // the user abandoned the line (Ctrl+C at the prompt)
        end          // no more input, or standard output failed
    };
    virtual ~localConsoleReader() = default;
    // Shows the prompt and reads one line into `line`, without its line end.
    virtual outcome lineRead(const char* prompt, std::string& line) = 0;
    // True at a terminal: statements over several lines and program text at the prompt.
    virtual bool interactive() const { return false; }
};

// The console's reader of a stream: the prompt written and flushed on standard output, lines
// of at most 65531 characters.
class localConsoleStreamReader : public localConsoleReader {
public:
    explicit localConsoleStreamReader(std::istream& in) : in(in) {}
    outcome lineRead(const char* prompt, std::string& line) override;

private:
    std::istream& in;
    std::string buffer;
};
