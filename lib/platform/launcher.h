// Launcher: stands in for the C runtime's system("start ...") of the shell commands.
// Starts a program from an argument vector, never through a shell of its own choosing.
#pragma once
#include <functional>
#include <string>
#include <vector>

class localLauncher {
public:
    localLauncher() = delete;

    // A replacement for the real start, used by tests; returns what launch returns.
    using hookType = std::function<bool(const std::vector<std::string>&)>;

    // Starts argv[0] with the given arguments. In the foreground (the console program)
    // it runs on the same terminal and waits; detached (the GUI programs) it returns at once.
    // With LOCAL_LAUNCH_RECORD=<file> set, the vector is appended to that file instead.
    // False when the program could not be started.
    static bool launch(const std::vector<std::string>& argv);

    // RUN: the command text through /bin/sh -c.
    static bool shellCommandRun(const std::string& command);
    // DIR: the listing of the current folder.
    static bool folderList();
    // MODIFY COMMAND: $VISUAL, else $EDITOR, else xdg-open, with the file name as one argument.
    static bool fileEdit(const std::string& fileName);

    // The argument vector fileEdit starts, from the environment as it is now.
    static std::vector<std::string> editorCommand(const std::string& fileName);

    static void hookSet(hookType hook); // an empty hook restores the real start
    static void foregroundSet(bool foreground);
    static bool foreground();

    // The line LOCAL_LAUNCH_RECORD receives for one argument vector: each argument in [ ].
    static std::string recordLine(const std::vector<std::string>& argv);
};
