// localString: escaping of characters and strings for the JSON writers
// (the apostrophe and the four brackets are escaped too).
#include "base/localString.h"

namespace {

// The letter written after the backslash for c, or 0 when c goes out as it is.
inline char16_t escapeLetter(char16_t c)
{
    switch (c) {
    case u'\'':
    case u'"':
    case u'\\':
    case u'/':
    case u'[':
    case u']':
    case u'{':
    case u'}': return c;
    case u'\t': return u't';
    case u'\n': return u'n';
    case u'\r': return u'r';
    case u'\f': return u'f';
    case u'\b': return u'b';
    default: return 0;
    }
}

} // namespace

std::u16string localString::wcharToJson(char16_t c)
{
    const char16_t letter = escapeLetter(c);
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
        const char16_t letter = escapeLetter(*p);
        if (letter == 0) continue;
        out.append(run, p);
        out += u'\\';
        out += letter;
        run = p + 1;
    }
    out.append(run, end);
}
