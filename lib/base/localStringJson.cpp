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
    for (char16_t c : s) out += wcharToJson(c);
    return out;
}
