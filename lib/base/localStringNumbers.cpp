// Number text of localString: %.20g output, FORMAT's "N" pictures and atof-style
// reading. None of them looks at the process locale.
#include "base/localString.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

std::u16string widen(const char* s, size_t n) { return std::u16string(s, s + n); }

std::u16string digitsOf(std::uint64_t v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return widen(buf, static_cast<size_t>(r.ptr - buf));
}

const std::u16string formatError = u"#FORMAT ERROR";

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Widths and precisions beyond this are refused, so a picture cannot ask for
// a text of gigabytes.
const long long pictureNumberMax = 65535;

// Reads a run of digits at i into v; false when the value exceeds pictureNumberMax.
bool readDigits(const std::u16string& f, size_t& i, long long& v)
{
    v = 0;
    for (; i < f.size() && isDigit(f[i]); ++i) {
        v = v * 10 + (f[i] - u'0');
        if (v > pictureNumberMax) return false;
    }
    return true;
}

struct numberPicture {
    bool zeroPad = false;
    long long width = 0;
    long long precision = 0;
    char16_t decimalSeparator = u'.';
    char16_t groupSeparator = 0; // 0: no grouping
};

// picture := ("N" | "Ч") ["(0)"] width ["." precision] [decimalSep] [groupSep]
bool pictureParse(const std::u16string& f, numberPicture& pic)
{
    size_t i = 0;
    if (f[i] != u'N' && f[i] != u'Ч') return false;
    ++i;
    if (i < f.size() && f[i] == u'(') {
        if (f.compare(i, 3, u"(0)") != 0) return false;
        pic.zeroPad = true;
        i += 3;
    }
    if (i >= f.size()) return false;
    if (!readDigits(f, i, pic.width)) return false;
    if (i < f.size() && f[i] == u'.') {
        ++i;
        if (!readDigits(f, i, pic.precision)) return false;
    }
    if (i < f.size()) {
        if (f[i] != u' ' && !isDigit(f[i])) pic.decimalSeparator = f[i];
        ++i;
    }
    if (i < f.size()) {
        if (f[i] == u' ' || isDigit(f[i])) return false;
        pic.groupSeparator = f[i];
        ++i;
    }
    if (i < f.size()) return false;
    return pic.decimalSeparator != pic.groupSeparator;
}

// The integer digits of |d| (already truncated) and its scaled, rounded fraction.
// Below 2^63 the integer part is a 64-bit integer; above, its exact decimal digits.
void numberSplit(double a, long long precision, std::u16string& intText, std::u16string& fracText)
{
    std::int64_t pow10 = 1;
    for (long long k = 0; k < precision; ++k) pow10 *= 10;
    const double whole = std::trunc(a);
    std::int64_t fraction = 0;
    if (whole < 9223372036854775808.0) {
        std::uint64_t i = static_cast<std::uint64_t>(whole);
        fraction = static_cast<std::int64_t>(std::round((a - whole) * static_cast<double>(pow10)));
        if (precision != 0 && fraction >= pow10) { // the fraction rounded up to a whole unit
            ++i;
            fraction -= pow10;
        }
        intText = digitsOf(i);
    } else {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
        intText = widen(buf, static_cast<size_t>(r.ptr - buf));
    }
    if (precision != 0) {
        fracText = digitsOf(static_cast<std::uint64_t>(fraction));
        fracText.insert(0, static_cast<size_t>(precision) - fracText.size(), u'0');
    }
}

std::u16string groupInsert(const std::u16string& digits, char16_t separator)
{
    std::u16string out;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k != 0 && (digits.size() - k) % 3 == 0) out += separator;
        out += digits[k];
    }
    return out;
}

} // namespace

// %.20g: 20 significant digits, the shorter of fixed and exponent form.
std::u16string localString::doubleToStdWString(const double& d)
{
    char16_t text[doubleCharsMax];
    return std::u16string(text, doubleToChars(d, text));
}

std::size_t localString::doubleToChars(const double& d, char16_t* out)
{
    if (d > -1e15 && d < 1e15 && static_cast<double>(static_cast<std::int64_t>(d)) == d &&
        !(d == 0 && std::signbit(d))) {
        // an integer: its digits, as %.20g writes them
        std::uint64_t n = static_cast<std::uint64_t>(d < 0 ? -d : d);
        char16_t digits[24]; // written from the end, two digits a step
        char16_t* end = digits + sizeof digits / sizeof digits[0];
        char16_t* p = end;
        for (; n >= 100; n /= 100) {
            const unsigned pair = static_cast<unsigned>(n % 100);
            *--p = static_cast<char16_t>(u'0' + pair % 10);
            *--p = static_cast<char16_t>(u'0' + pair / 10);
        }
        if (n >= 10) *--p = static_cast<char16_t>(u'0' + n % 10);
        *--p = static_cast<char16_t>(u'0' + (n >= 10 ? n / 10 : n));
        if (d < 0) *--p = u'-';
        const std::size_t length = static_cast<std::size_t>(end - p);
        std::memcpy(out, p, length * sizeof(char16_t));
        return length;
    }
    char buf[doubleCharsMax];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 20);
    const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(static_cast<unsigned char>(buf[i]));
    return n;
}

// Formats d by a picture such as "N10.2", "N(0)12.2,." or "Ч25.0.,"; an empty
// picture is the plain number text. Bad pictures, widths above 65535, precisions
// above 18, NaN and infinities give "#FORMAT ERROR"; an integer part wider than
// its room gives nines.
std::u16string localString::doubleToStdWStringByFormat(const double& d, const std::u16string& format)
{
    if (format.empty()) return doubleToStdWString(d);
    numberPicture pic;
    if (!pictureParse(format, pic)) return formatError;
    if (pic.precision > 18 || !std::isfinite(d)) return formatError;

    const bool negative = d < 0;
    long long w = pic.width;
    const long long p = pic.precision;
    if (negative) {
        if (w == 1) return formatError;
        --w;
    }
    if (p > w - 1) return formatError;

    std::u16string intText, fracText;
    numberSplit(std::fabs(d), p, intText, fracText);

    const long long room = p != 0 ? w - 1 - p : w;
    if (static_cast<long long>(intText.size()) > room) {
        std::u16string nines(static_cast<size_t>(pic.width), u'9');
        if (p != 0) nines[static_cast<size_t>(pic.width - p)] = u'.';
        return nines;
    }
    if (pic.groupSeparator != 0) intText = groupInsert(intText, pic.groupSeparator);

    const size_t pad = static_cast<long long>(intText.size()) < room ? static_cast<size_t>(room) - intText.size() : 0;
    std::u16string result;
    if (pic.zeroPad) {
        if (negative) result += u'-';
        result.append(pad, u'0');
    } else {
        result.append(pad, u' ');
        if (negative) result += u'-';
    }
    result += intText;
    if (p != 0) {
        result += pic.decimalSeparator;
        result += fracText;
    }
    return result;
}

// number := blanks [sign] digits ["." digits] [("e"|"E") [sign] digits]
// Only this pattern is read (no hex, inf or nan); the rest of the text is ignored.
double localString::textToDouble(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number = s.substr(start, i - start);
    return strtod_l(number.c_str(), nullptr, cLocale);
}
