// localString: escaping of characters and strings for the JSON writers
// (the apostrophe and the four brackets are escaped too).
#include "base/localString.h"

std::u16string localString::wcharToJson(char16_t c)
{
    const char16_t letter = jsonEscapeLetter(c);
    return letter == 0 ? std::u16string(1, c) : std::u16string{u'\\', letter};
}

std::u16string localString::wstringToJson(const std::u16string& s)
{
    std::u16string out;
    out.reserve(s.size() + s.size() / 8);
    wstringToJsonAppend(s, out);
    return out;
}

void localString::wstringToJsonAppend(const std::u16string& s, std::u16string& out)
{
    const char16_t* run = s.data(); // units that go out as they are, appended together
    const char16_t* end = run + s.size();
    for (const char16_t* p = run; p != end; ++p) {
        const char16_t letter = jsonEscapeLetter(*p);
        if (letter == 0) continue;
        out.append(run, p);
        out += u'\\';
        out += letter;
        run = p + 1;
    }
    out.append(run, end);
}
