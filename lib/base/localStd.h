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
