// Console encoding: stands in for the Windows console's fixed code page 866.
// Asks the user's locale for its codeset without changing the process locale.
#include "platform/consoleEncoding.h"

#include <cctype>
#include <langinfo.h>
#include <locale.h>

bool localConsoleEncoding::codesetIsCp866(const std::string& codeset)
{
    std::string name;
    for (char c : codeset)
        if (c != '-' && c != '_') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "CP866" || name == "IBM866";
}

bool localConsoleEncoding::terminalIsCp866()
{
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return false; // a locale the machine lacks: the terminal is taken as UTF-8
    bool cp866 = codesetIsCp866(nl_langinfo_l(CODESET, user));
    freelocale(user);
    return cp866;
}
