// selkor's command line (options.h).
#include "options.h"


// The first argument alone chooses the mode; without one the options keep their initial values.
// Mistakes are not printed here: they come back as mode wrong with the message in text, which main
// writes before it exits with 2.
selkorOptions selkorOptionsRead(int argc, char** argv)
{
    selkorOptions options;
    if (argc < 2) return options;
    const std::string first = argv[1];
    // The index of the first argument not yet used. Options that take a value move it to 3.
    int next = 2;
    if (first == "--help" || first == "-h") {
        options.what = selkorOptions::mode::help;
    } else if (first == "--version") {
        options.what = selkorOptions::mode::version;
    } else if (first == "-c") {
        if (argc < 3) {
            options.what = selkorOptions::mode::wrong;
            options.text = "-c needs a statement";
            return options;
        }
        options.what = selkorOptions::mode::statement;
        options.text = argv[2];
        next = 3;
    } else if (first == "--check") {
        if (argc < 3) {
            options.what = selkorOptions::mode::wrong;
            options.text = "--check needs a file";
            return options;
        }
        options.what = selkorOptions::mode::check;
        // Everything after --check is a file name, even with a leading dash, so this returns
        // before the test for leftover arguments.
        options.arguments.assign(argv + 2, argv + argc);
        return options;
    } else if (first == "--" && argc > 2) {
        // Lets a program's name begin with a dash: "-- -x.prg a" runs "-x.prg" with the argument
        // "a". A lone "--" falls through and is reported as an unknown option.
        options.what = selkorOptions::mode::program;
        options.text = argv[2];
        next = 3;
    } else if (first.size() > 1 && first[0] == '-') {
        options.what = selkorOptions::mode::wrong;
        options.text = "unknown option " + first;
        return options;
    } else {
        options.what = selkorOptions::mode::program;
        options.text = first;
    }
    if (options.what == selkorOptions::mode::program) {
        // The program gets all the rest unexamined; the list is empty when nothing follows.
        options.arguments.assign(argv + next, argv + argc);
    } else if (next < argc) {
        // Reached by help, version and -c: "-c QUIT x" has next at 3 and argc at 4, so "x" is
        // refused and the statement does not run.
        options.what = selkorOptions::mode::wrong;
        options.text = std::string("unexpected argument ") + argv[next];
    }
    return options;
}

std::string selkorHelpText()
{
    return "Usage: selkor                     the console: type statements after the prompt\n"
           "       selkor FILE.prg [ARGS...]  run the program; exit code 0 on success, 1 on failure\n"
           "       selkor -c STATEMENT        run one statement (or program text); exit code 0 or 1\n"
           "       selkor --check FILE...     check programs without running them: one line per warning,\n"
           "                                  FILE:LINE:COLUMN: warning: TEXT [NAME]; exit code 0 when\n"
           "                                  clean, 1 with warnings, 2 when a file does not compile;\n"
           "                                  \"// check: off NAME\" on a line silences NAME there\n"
           "       selkor --help | --version\n"
           "At a terminal the console edits the line, keeps a history (Up, Down, Ctrl+R), completes\n"
           "names with Tab and continues an open IF, WHILE, FOR, FUNCTION or bracket on the next\n"
           "line; Ctrl+C abandons the line, QUIT or Ctrl+D leaves.\n";
}

// LUMRA_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
std::string selkorVersionText() { return "selkor (Lumra) " LUMRA_VERSION "\n"; }
