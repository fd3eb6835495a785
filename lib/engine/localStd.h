// localStd: the process and the file system: argv[0], folders, file checks,
// the standard program folders, the log file "current.log" and the fatal stop.
#pragma once
#include <string>

class localStd {
public:
    localStd() = delete;

    static std::string pathSeparatorAsStdString;
    static std::u16string pathSeparatorAsStdWString;
    static std::string argv0;
    static std::string logFileNameFull;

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

    // The trace suffix of error lines: " func: F file: ../lib/C line: L".
    static std::string tracePos(const char* func, const char* component, int line);
};
