// Wide-string functions of localString: case, trimming, pointer text, line and
// position lookup, the word and JSON-string readers, key splitting and replacement.
#include "base/localString.h"

#include <cstdint>
#include <initializer_list>

namespace {

// Word units: digits, Latin letters, underscore, Ё, А-я and ё.
bool isWordUnit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'Ё' ||
           (c >= u'А' && c <= u'я') || c == u'ё';
}

bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

unsigned hexValue(char16_t c)
{
    if (c <= u'9') return c - u'0';
    if (c <= u'F') return c - u'A' + 10;
    return c - u'a' + 10;
}

} // namespace

// Raises a-z and а-я by 0x20 and ё to Ё; every other unit stays.
std::u16string localString::wstringToUpper(std::u16string s)
{
    for (char16_t& c : s) c = charToUpper(c);
    return s;
}

std::u16string localString::trimL(const std::u16string& s)
{
    size_t i = 0;
    while (i < s.size() && charIsBlank(s[i])) ++i;
    return s.substr(i);
}

std::u16string localString::trimR(const std::u16string& s)
{
    size_t n = s.size();
    while (n > 0 && charIsBlank(s[n - 1])) --n;
    return s.substr(0, n);
}

// Lower-case hexadecimal with "0x"; a null pointer is "0".
std::u16string localString::pointerToStdWString(const void* p)
{
    auto v = reinterpret_cast<std::uintptr_t>(p);
    if (v == 0) return u"0";
    std::u16string digits;
    for (; v != 0; v >>= 4) digits.insert(digits.begin(), u"0123456789abcdef"[v & 0xF]);
    return u"0x" + digits;
}

// Line number (from 1) of pos; lineStart receives the index where that line
// begins. A line feed belongs to the line that follows it.
int localString::getLineNumberByPos(const std::u16string& text, const unsigned& pos, unsigned& lineStart)
{
    lineStart = 0;
    if (text.empty()) return 1;
    const size_t p = pos < text.size() ? pos : text.size() - 1;
    int line = 1;
    for (size_t i = 0; i <= p; ++i) // the text past the position is never read
        if (text[i] == u'\n') {
            lineStart = static_cast<unsigned>(i + 1);
            ++line;
        }
    return line;
}

// The units from pos up to the next line feed; empty when pos is past the end.
std::u16string localString::getLineFromPos(const std::u16string& text, unsigned pos)
{
    if (pos >= text.size()) return std::u16string();
    const size_t lf = text.find(u'\n', pos);
    return text.substr(pos, lf == std::u16string::npos ? std::u16string::npos : lf - pos);
}

// "pos :P( line:L, pos: C)" for a position inside the text.
std::u16string localString::aboutPosInString(const std::u16string& text, unsigned pos)
{
    if (pos >= text.size())
        return u"Unabel resolve pos " + doubleToStdWString(pos) + u" in line with length " +
               doubleToStdWString(static_cast<double>(text.size()));
    unsigned lineStart = 0;
    const int line = getLineNumberByPos(text, pos, lineStart);
    return u"pos :" + doubleToStdWString(pos) + u"( line:" + doubleToStdWString(line) + u", pos: " +
           doubleToStdWString(pos - lineStart) + u")";
}

// word := { wordUnit }, after blanks (tab, space, LF, FF, CR) and "//" comments.
std::u16string localString::scanStringGetWordToken(const std::u16string& text, unsigned& pos)
{
    const size_t n = text.size();
    while (pos < n) {
        const char16_t c = text[pos];
        if (c == u'\t' || c == u' ' || c == u'\n' || c == u'\f' || c == u'\r') {
            ++pos;
        } else if (c == u'/' && pos + 1 < n && text[pos + 1] == u'/') {
            const size_t lf = text.find(u'\n', pos);
            pos = static_cast<unsigned>(lf == std::u16string::npos ? n : lf);
        } else {
            break;
        }
    }
    const unsigned start = pos;
    while (pos < n && isWordUnit(text[pos])) ++pos;
    return text.substr(start < n ? start : n, pos - start);
}

// key := word { ":" word } [ ":" ]; false on an empty word or any other separator.
bool localString::keyParse(const std::u16string& key, std::vector<std::u16string>& parts)
{
    parts.clear();
    unsigned pos = 0;
    while (pos < key.size()) {
        std::u16string word = scanStringGetWordToken(key, pos);
        if (word.empty()) return false;
        parts.push_back(std::move(word));
        if (pos < key.size()) {
            if (key[pos] != u':') return false;
            ++pos;
        }
    }
    return true;
}

// Reads the inside of a JSON string; pos starts after the opening quote and is
// left on the closing quote (or at the end of the text when there is none).
std::u16string localString::scanJsonString(const std::u16string& text, unsigned& pos)
{
    std::u16string result;
    const size_t n = text.size();
    while (pos < n) {
        const char16_t c = text[pos];
        if (c == u'"') return result;
        if (c != u'\\') {
            result += c;
            ++pos;
            continue;
        }
        const char16_t e = pos + 1 < n ? text[pos + 1] : 0;
        if (const char16_t unit = jsonEscapedUnit(e)) {
            result += unit;
            pos += 2;
        } else if (e == u'u' && pos + 5 < n && isHexDigit(text[pos + 2]) && isHexDigit(text[pos + 3]) &&
                   isHexDigit(text[pos + 4]) && isHexDigit(text[pos + 5])) {
            unsigned v = 0;
            for (unsigned k = 2; k < 6; ++k) v = v * 16 + hexValue(text[pos + k]);
            result += static_cast<char16_t>(v);
            pos += 6;
        } else { // the backslash alone (also at the end); the unit after it is read as ordinary
            result += u'\\';
            ++pos;
        }
    }
    return result;
}

// Replaces non-overlapping occurrences of search, at most limit of them (0: all).
// An empty search text replaces nothing.
std::u16string localString::replace(const std::u16string& source, const std::u16string& search,
                                    const std::u16string& replacement, unsigned int limit)
{
    if (search.empty() || source.size() < search.size()) return source;
    std::u16string result;
    size_t start = 0;
    unsigned count = 0;
    for (;;) {
        const size_t at = source.find(search, start);
        if (at == std::u16string::npos) break;
        result.append(source, start, at - start);
        result += replacement;
        ++count;
        start = at + search.size();
        if (source.size() - start < search.size()) break;
        if (limit != 0 && count >= limit) break;
    }
    result.append(source, start, std::u16string::npos);
    return result;
}
