// localString: escaping of characters and strings for the JSON writers
// (the apostrophe and the four brackets are escaped too).
#include "base/localString.h"

std::u16string localString::wcharToJson(char16_t c)
{
    switch (c) {
    case u'\'': return u"\\'";
    case u'"': return u"\\\"";
    case u'\\': return u"\\\\";
    case u'/': return u"\\/";
    case u'\t': return u"\\t";
    case u'\n': return u"\\n";
    case u'\r': return u"\\r";
    case u'\f': return u"\\f";
    case u'\b': return u"\\b";
    case u'[': return u"\\[";
    case u']': return u"\\]";
    case u'{': return u"\\{";
    case u'}': return u"\\}";
    default: return std::u16string(1, c);
    }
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
        char16_t escaped = 0;
        switch (*p) {
        case u'\'':
        case u'"':
        case u'\\':
        case u'/':
        case u'[':
        case u']':
        case u'{':
        case u'}': escaped = *p; break;
        case u'\t': escaped = u't'; break;
        case u'\n': escaped = u'n'; break;
        case u'\r': escaped = u'r'; break;
        case u'\f': escaped = u'f'; break;
        case u'\b': escaped = u'b'; break;
        default: continue;
        }
        out.append(run, p);
        out += u'\\';
        out += escaped;
        run = p + 1;
    }
    out.append(run, end);
}
