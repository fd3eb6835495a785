// Console encoding: stands in for the Windows console's fixed code page 866.
// The terminal speaks code page 866 when the locale's codeset is CP866/IBM866, else UTF-8.
#pragma once
#include <string>

class localConsoleEncoding {
public:
    localConsoleEncoding() = delete;
    // True when the user's locale (LC_ALL, LC_CTYPE, LANG) names code page 866.
    static bool terminalIsCp866();
    // The same test on a codeset name such as nl_langinfo(CODESET) gives it.
    static bool codesetIsCp866(const std::string& codeset);
};
