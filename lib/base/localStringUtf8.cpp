// UTF-8 codec of localString ("Multibyte"): UTF-16 units to UTF-8 bytes and back.
// Surrogate pairs are combined; a lone surrogate is written as U+FFFD, and each
// ill-formed byte run (its maximal valid prefix) reads as one U+FFFD.
#include "base/localString.h"
#include "base/localUtf8Pieces.h"

namespace {

const char replacementBytes[] = "\xEF\xBF\xBD"; // U+FFFD

void codePointAppend(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

// One unit: 1 to 3 bytes; a surrogate alone cannot be written and gives U+FFFD.
std::string localString::wcharToStdStringMultibyte(char16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF) return replacementBytes;
    std::string out;
    codePointAppend(out, c);
    return out;
}

// The whole string, NUL units included.
std::string localString::wstringToStdStringMultibyte(std::u16string s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (isHighSurrogate(c) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            codePointAppend(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            out += replacementBytes;
        } else {
            codePointAppend(out, c);
        }
    }
    return out;
}

// Decodes all bytes (a 0 byte is U+0000). Ill-formed input: each maximal
// subpart of a sequence, or a byte that starts none, gives one U+FFFD.
std::u16string localString::stdStringMultibyteToStdWstring(std::string s)
{
    std::u16string out;
    localUtf8Pieces::decodeAppend(s.data(), s.size(), true, out);
    return out;
}

std::size_t localUtf8Pieces::decodeAppend(const char* bytes, std::size_t n, bool whole, std::u16string& out)
{
    const std::size_t start = out.size();
    out.resize(start + n); // a unit per byte at most; cut back to what was written below
    char16_t* const first = &out[0];
    char16_t* w = first + start;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *w++ = static_cast<char16_t>(b);
            ++i;
            continue;
        }
        int more;
        char32_t cp;
        unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F; // no encoded surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            *w++ = u'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < more; ++k, ++j) {
            if (j >= n) {
                if (!whole) { // the rest of the sequence comes with the next bytes
                    out.resize(static_cast<std::size_t>(w - first));
                    return i;
                }
                ok = false;
                break;
            }
            const unsigned char c = static_cast<unsigned char>(bytes[j]);
            const unsigned char min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
            if (c < min || c > max) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            *w++ = u'\uFFFD';
        } else if (cp < 0x10000) {
            *w++ = static_cast<char16_t>(cp);
        } else { // four bytes give two units
            cp -= 0x10000;
            *w++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *w++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i = j;
    }
    out.resize(static_cast<std::size_t>(w - first));
    return n;
}
