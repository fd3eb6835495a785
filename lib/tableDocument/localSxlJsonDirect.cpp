// Direct reader of table-document texts in the writer's form: cell objects go straight
// into records, one at a time, over the UTF-16 text or the file's UTF-8 bytes, so a big
// file costs its records and not a parse tree. Whatever it is not sure of, it gives back.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/localString.h"
#include "tableDocument/localSxlJsonForm.h"

namespace {

using localSxlJsonForm::cellPatch;

// Keys of a cell object the writer writes, in the writer's order; a bit each.
const std::array<std::string_view, 16> cellKeys = {"rowNumber",   "colNumber",     "text",         "details",
                                              "colorBorder", "colorFon",      "colorPattern", "colorText",
                                              "alignmentH",  "alignmentV",    "fontFamily",   "fontSize",
                                              "fontBold",    "fontItalic",    "fontStrikeout", "fontUnderline"};
const std::size_t formatKeyFirst = 4, fontFamilyKey = 10, fontSizeKey = 11, fontFlagKeyFirst = 12;

bool isBlank(unsigned c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; } // JSON's four

// The unit a writer's escape letter stands for (older writers' letters too), or 0.
char16_t unescaped(unsigned letter)
{
    return letter > 0x7F ? 0 : localString::jsonEscapedUnit(static_cast<char16_t>(letter));
}

unsigned hexValue(unsigned c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 16;
}

template <typename unit_t>
class directReader {
public:
    directReader(const unit_t* begin, const unit_t* end, localSxlCells& built) : p(begin), end(end), built(built) {}

    // document := "{" member { "," member } "}", members "type" : "SXL", "cloumns" : [],
    // "rows" : [] and "cells" : [ cell { "," cell } ], each at most once, type and cells there.
    bool documentRead()
    {
        if (!take('{')) return false;
        // Room for a record per opening brace (a cell object is over 48 units long): no list
        // growth on the way.
        const std::size_t braces = static_cast<std::size_t>(std::count(p, end, static_cast<unit_t>('{')));
        built.cells.reserve(std::min(braces, static_cast<std::size_t>(end - p) / 48) + 1);
        unsigned seen = 0;
        do {
            std::string key;
            if (!keyRead(key)) return false;
            const unsigned bit = key == "type" ? 1 : key == "cells" ? 2 : key == "cloumns" ? 4 : key == "rows" ? 8 : 0;
            if (bit == 0 || (seen & bit) != 0) return false;
            seen |= bit;
            std::u16string type;
            if (bit == 1 ? !stringRead(type) || type != u"SXL" : bit == 2 ? !cellsRead() : !take('[') || !take(']'))
                return false;
        } while (take(','));
        return take('}') && (seen & 3) == 3;
    }

private:
    const unit_t* p;
    const unit_t* end;
    localSxlCells& built;
    std::u16string buffer; // a string's units

    static unsigned unitOf(unit_t c) { return static_cast<std::make_unsigned_t<unit_t>>(c); }

    // The unit after blanks; 0 at the end.
    unsigned peek()
    {
        while (p != end && isBlank(unitOf(*p))) ++p;
        return p != end ? unitOf(*p) : 0;
    }
    bool take(char c)
    {
        if (peek() != static_cast<unsigned>(c)) return false;
        ++p;
        return true;
    }

    // "[" [ cell { "," cell } ] "]"
    bool cellsRead()
    {
        if (!take('[')) return false;
        if (take(']')) return true;
        do
            if (!cellRead()) return false;
        while (take(','));
        return take(']');
    }

    // cell := "{" [ key ":" value { "," key ":" value } ] "}", each key once, applied in
    // position order: a later position appends, the same position applies over.
    bool cellRead()
    {
        if (!take('{')) return false;
        cellPatch patch;
        if (!take('}')) {
            unsigned seen = 0;
            do {
                std::string key;
                if (!keyRead(key)) return false;
                std::size_t k = 0;
                while (k < cellKeys.size() && key != cellKeys[k]) ++k;
                if (k == cellKeys.size() || (seen & (1u << k)) != 0 || !memberRead(patch, k)) return false;
                seen |= 1u << k;
            } while (take(','));
            if (!take('}')) return false;
        }
        const localSxlCells::cell_t& last = built.cells.back();
        if (patch.row < last.row || (patch.row == last.row && patch.column < last.column)) return false;
        if (patch.row != last.row || patch.column != last.column) built.cells.emplace_back(patch.row, patch.column);
        localSxlJsonForm::patchApplyTo(built.cells.back(), patch);
        return true;
    }

    // The value of cell key k into the patch.
    bool memberRead(cellPatch& patch, std::size_t k)
    {
        long long n = 0;
        if (k == 2 || k == 3 || k == fontFamilyKey) {
            if (!stringRead(buffer)) return false;
            if (k == 2) patch.text = QString::fromStdU16String(buffer);
            if (k == 3) patch.details = buffer;
            if (k == fontFamilyKey) patch.fontFamily = buffer;
            patch.fontSeen = patch.fontSeen || k == fontFamilyKey;
            return true;
        }
        if (!numberRead(n)) return false;
        if (k < 2) {
            if (n < 0 || n > 4294967295LL) return false;
            (k == 0 ? patch.row : patch.column) = static_cast<std::uint32_t>(n);
            return true;
        }
        if (k < fontFlagKeyFirst && (n < -2147483648LL || n > 2147483647LL)) return false;
        if (k < fontFamilyKey) patch.format[k - formatKeyFirst] = static_cast<std::int32_t>(n);
        if (k == fontSizeKey) patch.fontSize = static_cast<std::int32_t>(n);
        if (k >= fontFlagKeyFirst && n > 0) patch.fontFlags |= 1 << (k - fontFlagKeyFirst);
        patch.fontSeen = patch.fontSeen || k >= fontSizeKey;
        return true;
    }

    // key ":" with a key of plain ASCII letters.
    bool keyRead(std::string& key)
    {
        if (!take('"')) return false;
        for (; p != end && unitOf(*p) != '"'; ++p) {
            const unsigned c = unitOf(*p);
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
            key += static_cast<char>(c);
        }
        if (p == end) return false;
        ++p;
        return take(':');
    }

    // [-] 1 to 15 digits without a leading zero, neither a point nor a further digit after them.
    bool numberRead(long long& n)
    {
        const bool negative = peek() == '-';
        if (negative) ++p;
        const unit_t* first = p;
        for (n = 0; p != end && p - first < 16 && unitOf(*p) >= '0' && unitOf(*p) <= '9'; ++p)
            n = n * 10 + (unitOf(*p) - '0');
        if (p == first || p - first > 15 || (p != end && unitOf(*p) == '.')) return false;
        if (p - first > 1 && unitOf(*first) == '0') return false; // JSON writes no leading zero
        if (negative) n = -n;
        return true;
    }

    // A string value: the writer's escapes and \uXXXX; other units as they are.
    bool stringRead(std::u16string& out)
    {
        out.clear();
        if (!take('"')) return false;
        while (p != end) {
            const unsigned c = unitOf(*p);
            if (c == '"') {
                ++p;
                return true;
            }
            if (c == '\\' ? !escapeRead(out) : !runRead(out)) return false;
        }
        return false;
    }
    bool escapeRead(std::u16string& out)
    {
        if (end - p < 2) return false;
        if (const char16_t unit = unescaped(unitOf(p[1]))) {
            out += unit;
            p += 2;
            return true;
        }
        if (unitOf(p[1]) != 'u' || end - p < 6) return false;
        unsigned v = 0;
        for (int k = 2; k < 6; ++k) {
            const unsigned h = hexValue(unitOf(p[k]));
            if (h > 15) return false;
            v = v * 16 + h;
        }
        out += static_cast<char16_t>(v);
        p += 6;
        return true;
    }
    // The units up to the next quote or backslash.
    bool runRead(std::u16string& out);
};

// UTF-16: every unit as it is.
template <>
bool directReader<char16_t>::runRead(std::u16string& out)
{
    const char16_t* start = p;
    while (p != end && *p != u'"' && *p != u'\\' && !localString::jsonRawRefused(*p)) ++p;
    out.append(start, p);
    return p == end || !localString::jsonRawRefused(*p);
}

// UTF-8: well-formed (as many U+FFFD out as EF BF BD in), none of the control characters a
// writer escapes (a carriage return would be dropped before a line feed by reading lines).
template <>
bool directReader<char>::runRead(std::u16string& out)
{
    const char* start = p;
    bool ascii = true;
    for (; p != end && *p != '"' && *p != '\\'; ++p) {
        if (localString::jsonRawRefused(static_cast<char16_t>(unitOf(*p)))) return false; // as the general reader
        ascii = ascii && unitOf(*p) < 0x80;
    }
    if (ascii) {
        out.append(start, p);
        return true;
    }
    const std::string bytes(start, p);
    const std::u16string decoded = localString::stdStringMultibyteToStdWstring(bytes);
    std::size_t marksIn = 0;
    for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string::npos; at = bytes.find("\xEF\xBF\xBD", at + 3))
        ++marksIn;
    if (static_cast<std::size_t>(std::count(decoded.begin(), decoded.end(), u'\uFFFD')) != marksIn) return false;
    out += decoded;
    return true;
}

} // namespace

bool localSxlJsonForm::directRead(const char16_t* begin, const char16_t* end, localSxlCells& built)
{
    return directReader<char16_t>(begin, end, built).documentRead();
}

bool localSxlJsonForm::directRead(const char* begin, const char* end, localSxlCells& built)
{
    if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) begin += 3;
    return directReader<char>(begin, end, built).documentRead();
}
