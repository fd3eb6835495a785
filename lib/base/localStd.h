// localStd: the process and the file system: argv[0], folders, file checks,
// the standard program folders, the log file "current.log" and the fatal stop.
#pragma once
#include <string>

class localStd {
public:
    localStd() = delete;

    static std::string pathSeparatorAsStdString;     // "/"
    static std::u16string pathSeparatorAsStdWString; // u"/"
    static std::string argv0;                        // set once by argv0set
    static std::string logFileNameFull;              // start-up working directory + "/current.log"

    static void argv0set(const char* s);
    static std::string binaryPathAsStdString();
    static std::u16string binaryPathAsStdWString();
    static std::string cwdAsStdString();
    static std::u16string cwdAsStdWString();
    static bool cwdSet(std::u16string path);
    static std::string fileNameAsStdStringForOsOperations(const std::u16string& name);
    static bool fileExist(const std::u16string& name);
    static bool pathExist(const std::u16string& name);
    static bool fileDelete(const std::u16string& name);
    static std::u16string fileFindInStandartPath(const std::u16string& fileName);

    // The folder of the shipped run-time files ("prgTest", its forms, the "localDb.ini"
    // template): the program's folder when it holds "prgTest" (the build folder, a portable
    // folder), else "../share/lumra" beside it (an installed program), else the program's
    // folder.
    static std::u16string runtimeFolderGet();
    // Where a program keeps a file it writes: folder/name when that file is there already or
    // the folder is writable; otherwise the user's folder of its kind, made owner-only:
    // $XDG_CONFIG_HOME/lumra (default ~/.config/lumra) for settings, $XDG_STATE_HOME/lumra
    // (default ~/.local/state/lumra) for history and recovery copies. Falls back to
    // folder/name when no user folder can be made.
    enum class userFileKind { settings, state };
    static std::u16string userFilePathGet(const std::u16string& folder, const std::u16string& name, userFileKind kind);
    // The user's folder of that kind ($XDG_..._HOME/lumra), made owner-only when missing;
    // empty when it cannot be made.
    static std::string userFolderGet(userFileKind kind);
    // The two rules for a given program folder, and for an installed program or not.
    static std::u16string runtimeFolderFor(const std::string& binFolder);
    static std::u16string userFilePathFor(const std::u16string& folder, const std::u16string& name, userFileKind kind,
                                          bool installed);
    static void logWrite(const std::string& line);
    [[noreturn]] static void exit_FAILURE(const std::u16string& text);
    // What the console build's fatal stop prints before its last line (the pool report,
    // installed by the value pool when it is made); null prints nothing.
    static void fatalReportSet(void (*report)());

    // The trace suffix of trace and error lines, without a line end:
    // " func: F file: ../lib/C line: L", C being the component
    // ("localInterpretatorUTF8", "localVCL" and the like).
    static std::string tracePos(const char* func, const char* component, int line);
};
