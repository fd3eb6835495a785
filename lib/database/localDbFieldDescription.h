// Column descriptions: one column as the system sees it (own name, type, length, decimals)
// and as the database declares it, with a value as UTF-8 text; the type vocabulary and the
// free functions over a vector of descriptions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class localDbFieldDescription {
public:
    std::string valueAsStdString; // UTF-8; the declared type text after the declared-type constructor
    std::u16string name;
    std::u16string myType;
    std::int32_t len = 0;
    std::int32_t dec = 0;
    std::u16string sqlName;
    std::u16string sqlType; // declared type name without its parenthesised part
    std::int32_t sqlLen = 0;
    std::int32_t sqlDec = 0;
    // The whole declared type text (VARCHAR(20), NUMERIC(10,2)); copies and rebuilds write it
    // back while the own side is what the parser made of it. Empty for other descriptions.
    std::u16string sqlDeclared;

    static std::u16string PrimaryKeyName; // "id"
    static std::u16string PrimaryKeyType; // "INTEGER"

    localDbFieldDescription(const std::u16string& name, const std::u16string& myType, std::int32_t len,
                            std::int32_t dec);
    // From one row of the table's column list: the name and the declared type text.
    localDbFieldDescription(const std::u16string& name, const std::u16string& declaredType);

    const std::u16string& getName() const { return name; }
    const std::u16string& getMyType() const { return myType; }
    const std::u16string& getSqlType() const { return sqlType; }
    std::int32_t getLen() const { return len; }
    std::int32_t getSqlLen() const { return sqlLen; }
    std::int32_t getDec() const { return dec; }
    std::int32_t getSqlDec() const { return sqlDec; }

    // 24 for the numeric type names, 255 for every other name.
    static std::uint32_t typeLenMaxGet(const std::u16string& typeName);
    // The own type of a declared type name: CHAR, INT, NUME, NUMERIC or empty.
    static std::u16string myTypeFromSqlType(const std::u16string& sqlTypeName);
    // The key column: "id", own type "INTEGER", length 18, no SQL side.
    static localDbFieldDescription primaryKeyDescriptionGet();

    // The own side equals the SQL side, field by field.
    bool equalToSql() const;
    bool isNumeric() const;
    // True when the own side is what the parser makes of sqlDeclared: the declared text
    // then still describes the column.
    bool declaredTypeHolds() const;
    // Prints the description, eight lines.
    void COUT() const;
};

typedef std::vector<localDbFieldDescription> localDbFieldDescriptions;

bool FieldsDescriptionsEqualToSql(const localDbFieldDescriptions& fds);
// Sets the value of the first description named fieldName; false, with four lines on
// standard output, when none is.
bool FieldsDescriptionsPutValue(localDbFieldDescriptions& fds, const std::u16string& fieldName,
                                const std::u16string& value);
void FieldsDescriptionsCOUT(const localDbFieldDescriptions& fds);
std::u16string FieldsDescriptionsNamesList(const localDbFieldDescriptions& fds);
std::u16string FieldsDescriptionsHtml(const localDbFieldDescriptions& fds);
