// localString: JSON strings and numbers, read and written. The writer escapes only what JSON
// requires (the double quote, the backslash and control characters); the reader also takes
// the escapes \' \[ \] \{ \} of older files.
#include "base/localString.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

const char16_t hexDigits[] = u"0123456789abcdef";

// The escape of c appended to out (c needs one).
void escapeAppend(char16_t c, char16_t letter, std::u16string& out)
{
    out += u'\\';
    out += letter;
    if (letter != u'u') return;
    out += u"00";
    out += hexDigits[(c >> 4) & 0xF];
    out += hexDigits[c & 0xF];
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The four hexadecimal digits at p (p + 4 <= end checked by the caller); -1 when they are not.
long hex4(const char16_t* p)
{
    long v = 0;
    for (int k = 0; k < 4; ++k) {
        const int h = hexValue(p[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool rawRefused(char16_t c) { return localString::jsonRawRefused(c); }

} // namespace

std::u16string localString::wcharToJson(char16_t c)
{
    const char16_t letter = jsonEscapeLetter(c);
    if (letter == 0) return std::u16string(1, c);
    std::u16string out;
    escapeAppend(c, letter, out);
    return out;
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
        escapeAppend(*p, letter, out);
        run = p + 1;
    }
    out.append(run, end);
}

char16_t localString::jsonEscapedUnit(char16_t letter)
{
    switch (letter) {
    case u'"':
    case u'\\':
    case u'/':
    case u'\'': // the older writer's escapes
    case u'[':
    case u']':
    case u'{':
    case u'}': return letter;
    case u't': return u'\t';
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u'f': return u'\f';
    case u'b': return u'\b';
    default: return 0;
    }
}

// string body := { unit | "\" escape } '"'; escape := one of jsonEscapedUnit's letters |
// "u" hex4, a high surrogate only followed by "\u" and a low one.
bool localString::jsonStringRead(const std::u16string& text, unsigned& pos, std::u16string& out)
{
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin + pos;
    const char16_t* run = p; // units taken as they are, appended together
    for (;;) {
        while (p != end && *p != u'"' && *p != u'\\' && !rawRefused(*p)) ++p;
        out.append(run, p);
        if (p == end || rawRefused(*p)) break;
        if (*p == u'"') {
            pos = static_cast<unsigned>(p - begin + 1);
            return true;
        }
        if (end - p < 2) break;
        const char16_t letter = p[1];
        if (const char16_t unit = jsonEscapedUnit(letter)) {
            out += unit;
            p += 2;
        } else if (letter != u'u' || end - p < 6) {
            break;
        } else {
            const long v = hex4(p + 2);
            if (v < 0 || (v >= 0xDC00 && v <= 0xDFFF)) break; // a low surrogate alone
            if (v >= 0xD800 && v <= 0xDBFF) { // a high one: its low one follows
                const long low = end - p >= 12 && p[6] == u'\\' && p[7] == u'u' ? hex4(p + 8) : -1;
                if (low < 0xDC00 || low > 0xDFFF) break;
                out += static_cast<char16_t>(v);
                out += static_cast<char16_t>(low);
                p += 12;
            } else {
                out += static_cast<char16_t>(v);
                p += 6;
            }
        }
        run = p;
    }
    pos = static_cast<unsigned>(p - begin);
    return false;
}

// number := [ "-" ] ( "0" | digit1-9 { digit } ) [ "." digit { digit } ]
//           [ ( "e" | "E" ) [ "+" | "-" ] digit { digit } ]
const char16_t* localString::jsonNumberScan(const char16_t* p, const char16_t* end, double& out)
{
    const char16_t* const start = p;
    const bool negative = p != end && *p == u'-';
    if (negative) ++p;
    if (p == end || !isDigit(*p)) return nullptr;
    const char16_t* const first = p;
    if (*p == u'0') {
        ++p;
    } else {
        while (p != end && isDigit(*p)) ++p;
    }
    const bool integer = p == end || (*p != u'.' && *p != u'e' && *p != u'E');
    if (integer && p - first <= 15) { // exact in a double: no conversion needed
        std::uint64_t n = 0;
        for (const char16_t* d = first; d != p; ++d) n = n * 10 + static_cast<unsigned>(*d - u'0');
        out = negative ? -static_cast<double>(n) : static_cast<double>(n);
        return p;
    }
    if (p != end && *p == u'.') {
        ++p;
        if (p == end || !isDigit(*p)) return nullptr;
        while (p != end && isDigit(*p)) ++p;
    }
    if (p != end && (*p == u'e' || *p == u'E')) {
        ++p;
        if (p != end && (*p == u'+' || *p == u'-')) ++p;
        if (p == end || !isDigit(*p)) return nullptr;
        while (p != end && isDigit(*p)) ++p;
    }
    // The text as ASCII, converted correctly rounded; past the double's range strtod gives the
    // infinity or zero of the sign, which from_chars leaves to the caller.
    const std::size_t n = static_cast<std::size_t>(p - start);
    char small[64];
    std::string large;
    char* ascii = small;
    if (n >= sizeof small) {
        large.resize(n + 1);
        ascii = &large[0];
    }
    for (std::size_t i = 0; i < n; ++i) ascii[i] = static_cast<char>(start[i]);
    ascii[n] = 0;
    const std::from_chars_result r = std::from_chars(ascii, ascii + n, out);
    if (r.ec == std::errc::result_out_of_range) {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        out = strtod_l(ascii, nullptr, cLocale);
    }
    return p;
}
