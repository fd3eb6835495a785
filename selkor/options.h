// selkor's command line: the console (no arguments), a program file with its arguments,
// one statement (-c), a check of program files (--check), or the short help and version texts.
#pragma once
#include <string>
#include <vector>

struct selkorOptions {
    enum class mode { console, program, statement, check, help, version, wrong };
    mode what = mode::console;
    std::string text;                   // the program file's name, the statement, or what is wrong
    std::vector<std::string> arguments; // after the program file's name; the files to check
};

selkorOptions selkorOptionsRead(int argc, char** argv);
// The texts of --help and --version, each ending in a line end.
std::string selkorHelpText();
std::string selkorVersionText();
