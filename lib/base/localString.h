// localString: static functions on engine text (UTF-16 code units in std::u16string):
// case, trimming, number text, code pages, Base64, text files, JSON escaping.
#pragma once
#include "base/localReturnStateType.h"
#include <string>
#include <vector>

#ifdef LOCAL_QT
class QByteArray;
#endif

class localString {
public:
    localString() = delete;

    enum possibleCodePage : int { // fixed type: callers may pass any value, 0 meaning UTF-8
        possibleCodePageBase64 = 1,
        possibleCodePageCp1251 = 2,
        possibleCodePageCp866 = 3,
        possibleCodePageUtf8 = 4,
    };

    static std::string base64_chars;

    // Wide-string functions.
    // Equality unit by unit (names are short: no three-way compare).
    static bool equal(const std::u16string& a, const std::u16string& b)
    {
        const std::size_t n = a.size();
        if (n != b.size()) return false;
        const char16_t* p = a.data();
        const char16_t* q = b.data();
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != q[i]) return false;
        return true;
    }
    // A unit in upper case as wstringToUpper has it (Latin and Cyrillic letters).
    static char16_t charToUpper(char16_t c)
    {
        if ((c >= u'a' && c <= u'z') || (c >= u'а' && c <= u'я')) return static_cast<char16_t>(c - 0x20);
        return c == u'ё' ? u'Ё' : c;
    }
    static std::u16string wstringToUpper(std::u16string s);
    // A blank as trimL and trimR take it: exactly tab, line feed and space.
    static bool charIsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u' '; }
    // Whether upper (in upper case) is text in upper case from unit from on, unit by unit; with
    // upperToo, upper is taken in upper case as well.
    static bool equalUpper(const std::u16string& upper, const std::u16string& text, std::size_t from = 0,
                           bool upperToo = false)
    {
        const std::size_t n = upper.size();
        if (text.size() - from != n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if ((upperToo ? charToUpper(upper[i]) : upper[i]) != charToUpper(text[from + i])) return false;
        return true;
    }
    static std::u16string trimL(const std::u16string& s);
    static std::u16string trimR(const std::u16string& s);
    static std::u16string doubleToStdWString(const double& d);
    // doubleToStdWString's text written to out (room for doubleCharsMax units); its length.
    static constexpr std::size_t doubleCharsMax = 32;
    static std::size_t doubleToChars(const double& d, char16_t* out);
    static std::u16string pointerToStdWString(const void* p);
    static int getLineNumberByPos(const std::u16string& text, const unsigned& pos, unsigned& lineStart);
    static std::u16string getLineFromPos(const std::u16string& text, unsigned pos);
    static std::u16string aboutPosInString(const std::u16string& text, unsigned pos);
    static std::u16string scanStringGetWordToken(const std::u16string& text, unsigned& pos);
    static bool keyParse(const std::u16string& key, std::vector<std::u16string>& parts);
    static std::u16string scanJsonString(const std::u16string& text, unsigned& pos);
    static std::u16string replace(const std::u16string& source, const std::u16string& search,
                                  const std::u16string& replacement, unsigned int limit);
    static std::u16string doubleToStdWStringByFormat(const double& d, const std::u16string& format);
    // The C library's atof, independent of the process locale: leading blanks, sign,
    // digits, one point, exponent; no hex, inf or nan; 0 when no number starts the text.
    static double textToDouble(const std::string& s);

    // Return-state messages.
    static std::u16string returnStateAsString(const localReturnStateType& state);

    // Code pages: UTF-8 ("Multibyte"), 1251, 866.
    static std::string wcharToStdStringMultibyte(char16_t c);
    static std::string wcharToCp1251StdString(char16_t c);
    static std::string wcharToCp866StdString(char16_t c);
    static std::string wstringToStdStringMultibyte(std::u16string s);
    static std::string wstringToStdStringCp1251(std::u16string s);
    static std::string wstringToStdStringCp866(std::u16string s);
    static std::u16string stdStringMultibyteToStdWstring(std::string s);
    static std::u16string stdStringCp1251ToStdWstring(const std::string& s);
    static std::u16string stdStringCp866ToStdWstring(const std::string& s);
#ifdef LOCAL_QT
    // Base64 (standard alphabet, "=" padding, no line breaks) and back; the reverse
    // reads the UTF-8 form of the text as QByteArray::fromBase64 does.
    static std::u16string byteArrayToBase64StdWString(const QByteArray& bytes);
    static QByteArray base64StdWStringToByteArray(const std::u16string& text);
#endif

    // Text files.
    static bool readFromFile(localReturnStateType& state, const std::u16string& fileName, std::u16string& text,
                             possibleCodePage codePage);
    static bool readFromFile(localReturnStateType& state, const std::u16string& fileName, std::u16string& text,
                             std::u16string codePageName);
    // "CP866"/"CP86" and "CP1251"/"CP125"/"CP12" in any case, blanks around allowed; else UTF-8.
    static possibleCodePage codePageByName(const std::u16string& name);
    static bool save(int append, possibleCodePage codePage, const std::u16string& text, const std::u16string& fileName);
    static bool s1ave(int append, const std::u16string& text, const std::u16string& fileName, bool inCp1251);
    // What save reports for a file it could not open: its critical box "save" (Qt build),
    // else a line on standard output; for writers of their own that fail.
    static void saveFailureReport(const std::u16string& fileName);

    // The control characters a JSON string may not hold as they are: those every writer
    // escapes (backspace, tab, line feed, form feed, carriage return).
    static bool jsonRawRefused(char16_t c) { return c < 0x0E && ((1u << c) & 0x3700u) != 0; }
    // JSON: what the writers escape (only the double quote, the backslash and control
    // characters) and how the readers read strings and numbers.
    static std::u16string wcharToJson(char16_t c);
    static std::u16string wstringToJson(const std::u16string& s);
    // wstringToJson's text appended to out.
    static void wstringToJsonAppend(const std::u16string& s, std::u16string& out);
    // The letter written after the backslash for c ('u' for \u00XX), or 0 when c goes out as it is.
    static char16_t jsonEscapeLetter(char16_t c)
    {
        if (c >= 0x20) return c == u'"' || c == u'\\' ? c : 0;
        switch (c) {
        case u'\t': return u't';
        case u'\n': return u'n';
        case u'\r': return u'r';
        case u'\f': return u'f';
        case u'\b': return u'b';
        default: return u'u';
        }
    }
    // The unit an escape letter stands for (also the older writer's \' \[ \] \{ \}), or 0.
    static char16_t jsonEscapedUnit(char16_t letter);
    // A JSON string's body from pos (just after the opening quote) appended to out, pos past
    // the closing quote. False, pos at the fault, for a bad escape, a surrogate escape that is
    // not a high one followed by a low one, a tab, line feed, carriage return, form feed or
    // backspace written as it is (the other control characters pass: older files hold them)
    // or the end of the text.
    static bool jsonStringRead(const std::u16string& text, unsigned& pos, std::u16string& out);
    // The JSON number at p (none past end) into out, correctly rounded; past the double's
    // range the infinity or zero of its sign. Where it ends, or null when no number starts at p.
    static const char16_t* jsonNumberScan(const char16_t* p, const char16_t* end, double& out);
};

// Literal helpers for narrow ASCII/UTF-8 text at the engine boundary.
inline std::u16string u16(const std::string& utf8) { return localString::stdStringMultibyteToStdWstring(utf8); }
inline std::string u8(const std::u16string& s) { return localString::wstringToStdStringMultibyte(s); }
