// Column descriptions: the declared-type parser, the type vocabulary, the listings and the
// value store over a vector of descriptions.
#include "database/localDbFieldDescription.h"

#include <QString>
#include <climits>
#include <iostream>

#include "base/localString.h"
#include "database/localDb.h"
#include "database/localDbMessages.h"

// Turns the type text a table declares for a column into the system's own type and length, and
// keeps both sides in one description so that they can be compared later. The declared-type
// constructor parses through myTypeFromSqlType, typeLenMaxGet and two text helpers; equalToSql and
// declaredTypeHolds then tell whether the own side has moved away from the declared one. The free
// functions walk a vector of descriptions in order, to set a value by column name or to list the
// columns as text or HTML. Type names are matched exactly, upper case included.
std::u16string localDbFieldDescription::PrimaryKeyName = u"id";
std::u16string localDbFieldDescription::PrimaryKeyType = u"INTEGER";

namespace {

// The C library's atoi on UTF-16 text: blanks skipped, a sign, digits up to the first
// other character; 0 without digits. Saturates instead of overflowing.
std::int32_t atoiText(const std::u16string& s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i] - u'0');
        if (value > INT_MAX) {
            // One past INT_MAX stands for any larger number: it still fits long long, so the loop
            // stops before value can overflow, and the sign then picks INT_MIN or INT_MAX.
            value = static_cast<long long>(INT_MAX) + 1;
            break;
        }
    }
    if (negative) return value > INT_MAX ? INT_MIN : static_cast<std::int32_t>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<std::int32_t>(value);
}

// The text after "(": cut before the first character that is neither digit nor blank,
// unless it is the first one or there is none.
std::u16string lengthTextCut(const std::u16string& afterParen)
{
    for (std::size_t i = 0; i < afterParen.size(); ++i) {
        const char16_t c = afterParen[i];
        if ((c >= u'0' && c <= u'9') || c == u' ') continue;
        // "10,2)" gives "10" and "20)" gives "20". A text that starts with another character, such
        // as ")", comes back whole, and atoiText reads it as 0.
        return i == 0 ? afterParen : afterParen.substr(0, i);
    }
    return afterParen;
}

void linePrint(const std::string& text) { std::cout << text << std::endl; }

} // namespace

localDbFieldDescription::localDbFieldDescription(const std::u16string& name_, const std::u16string& myType_,
                                                 std::int32_t len_, std::int32_t dec_)
    : name(name_), myType(myType_), len(len_), dec(dec_)
{
}

// Declared type "NAME" or "NAME(len...)": own type from NAME, length from the digits after
// "(", decimals never read; a length of 0 or above the type's maximum becomes the maximum.
localDbFieldDescription::localDbFieldDescription(const std::u16string& name_, const std::u16string& declaredType)
    : valueAsStdString(localString::wstringToStdStringMultibyte(declaredType)), name(name_), sqlName(name_),
      sqlDeclared(declaredType)
{
    const std::size_t paren = declaredType.find(u'(');
    // A parenthesis at position 0 leaves no type name before it, so the whole text is then taken
    // as the name.
    const bool hasLength = paren != std::u16string::npos && paren > 0;
    sqlType = hasLength ? declaredType.substr(0, paren) : declaredType;
    myType = myTypeFromSqlType(sqlType);
    if (hasLength) len = atoiText(lengthTextCut(declaredType.substr(paren + 1)));
    const std::uint32_t maximum = typeLenMaxGet(sqlType);
    // VARCHAR(20) keeps 20, VARCHAR(1000) becomes 255, and a plain INTEGER, whose len is still 0
    // here, becomes 24.
    if (len == 0 || (len > 0 && static_cast<std::uint32_t>(len) > maximum)) len = static_cast<std::int32_t>(maximum);
    sqlLen = len;
    sqlDec = dec;
}

std::uint32_t localDbFieldDescription::typeLenMaxGet(const std::u16string& typeName)
{
    if (typeName == u"INT" || typeName == u"INTEGER" || typeName == u"NUME" || typeName == u"NUMERIC") return 24;
    return 255;
}

std::u16string localDbFieldDescription::myTypeFromSqlType(const std::u16string& t)
{
    if (t == u"CHAR" || t == u"VARCHAR") return u"CHAR";
    if (t == u"INT" || t == u"INTEGER") return u"INT";
    // NUME and NUMERIC keep their own spelling, while VARCHAR and INTEGER are folded into CHAR and
    // INT.
    if (t == u"NUME" || t == u"NUMERIC") return t;
    return std::u16string();
}

localDbFieldDescription localDbFieldDescription::primaryKeyDescriptionGet()
{
    // The SQL fields stay empty, which makes equalToSql and declaredTypeHolds false and lets
    // localDbKeyKindOf recognise the key by its own numeric type.
    return localDbFieldDescription(PrimaryKeyName, PrimaryKeyType, 18, 0);
}

bool localDbFieldDescription::equalToSql() const
{
    // The type names are compared as text, so a column just parsed from VARCHAR(20) is unequal
    // (CHAR against VARCHAR), while one from CHAR(20) is equal.
    return name == sqlName && myType == sqlType && len == sqlLen && dec == sqlDec;
}

bool localDbFieldDescription::isNumeric() const
{
    // INTEGER is listed although the parser turns it into INT: the key description carries it as
    // its own type.
    return myType == u"INT" || myType == u"INTEGER" || myType == u"NUME" || myType == u"NUMERIC";
}

bool localDbFieldDescription::declaredTypeHolds() const
{
    if (sqlDeclared.empty()) return false;
    // Parsing the kept text again catches a change of type, length or decimals made since. The
    // parser leaves dec at 0, so a description with other decimals does not hold; the name plays
    // no part in the comparison.
    const localDbFieldDescription parsed(name, sqlDeclared);
    return parsed.myType == myType && parsed.len == len && parsed.dec == dec;
}

void localDbFieldDescription::COUT() const
{
    linePrint("getName() = " + u8(name));
    linePrint("valueAsStdString = '" + valueAsStdString + "'");
    linePrint("getMyType() = " + u8(myType));
    linePrint("getSqlType() = " + u8(sqlType));
    linePrint("getLen() = " + std::to_string(len));
    linePrint("getSqlLen() = " + std::to_string(sqlLen));
    linePrint("getDec() = " + std::to_string(dec));
    linePrint("getSqlDec() = " + std::to_string(sqlDec));
}

bool FieldsDescriptionsEqualToSql(const localDbFieldDescriptions& fds)
{
    // An empty vector counts as equal.
    for (const localDbFieldDescription& fd : fds)
        if (!fd.equalToSql()) return false;
    return true;
}

bool FieldsDescriptionsPutValue(localDbFieldDescriptions& fds, const std::u16string& fieldName,
                                const std::u16string& value)
{
    for (localDbFieldDescription& fd : fds) {
        if (fd.name != fieldName) continue;
        // The value replaces whatever was there, including the declared type text left by the
        // parsing constructor; a second description of the same name is not touched.
        fd.valueAsStdString = u8(value);
        return true;
    }
    localDbMessage::linePrint(localDbMessage::location("FieldsDescriptionsPutValue", __LINE__) +
                              QStringLiteral(" Не удалось сохранить ") + QString::fromStdU16String(value) +
                              QStringLiteral(" в ") + QString::fromStdU16String(fieldName));
    linePrint(" localDbFieldDescription::PrimaryKeyName    = [" + u8(localDbFieldDescription::PrimaryKeyName) + "] ");
    linePrint(std::string(34, ' ') + "FieldName = [" + u8(fieldName) + "] ");
    linePrint("");
    return false;
}

void FieldsDescriptionsCOUT(const localDbFieldDescriptions& fds)
{
    localDbMessage::linePrint(QStringLiteral("список полей из parametrFdVector ") +
                              localDbMessage::traceSuffix("FieldsDescriptionsCOUT", __LINE__));
    for (const localDbFieldDescription& fd : fds) fd.COUT();
}

std::u16string FieldsDescriptionsNamesList(const localDbFieldDescriptions& fds)
{
    std::u16string list;
    for (std::size_t i = 0; i < fds.size(); ++i) list += (i == 0 ? u"" : u", ") + fds[i].name;
    return list;
}

std::u16string FieldsDescriptionsHtml(const localDbFieldDescriptions& fds)
{
    std::u16string html = u"<B> список полей в Fd</B> <BR/><BR/>";
    for (const localDbFieldDescription& fd : fds)
        html += u"<B>" + fd.name + u"</B>  " + localString::stdStringMultibyteToStdWstring(fd.valueAsStdString) +
                u"  " + fd.myType + u"  " + u16(std::to_string(fd.len)) + u"<BR/>";
    return html;
}

// myTypeFromSqlType returns each of these names unchanged, so a column declared with one has the
// same own and declared type name.
std::vector<std::u16string> localDb::fieldTypeNamesGet() { return {u"CHAR", u"INT", u"NUMERIC"}; }
