// What the table-document readers share: the format and font keys in the writer's order,
// what one cell object sets, and how that applies to a sheet being built in order.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tableDocument/localSxlCells.h"

namespace localSxlJsonForm {

using cellFormat_t = localSxlCells::cellFormat_t;
typedef std::int32_t cellFormat_t::*formatField_t;

struct formatKey_t {
    const char16_t* key;
    formatField_t field;
};
extern const std::array<formatKey_t, 6> formatKeys;
extern const std::array<const char16_t*, 4> fontFlagKeys;

// What one cell object of a text sets; a later object for a position applies over an earlier.
struct cellPatch {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    std::optional<QString> text;
    std::optional<std::u16string> details;
    std::array<std::optional<std::int32_t>, formatKeys.size()> format;
    bool fontSeen = false;
    std::u16string fontFamily;
    std::int32_t fontSize = 0;
    std::int32_t fontFlags = 0;
};

// The patch onto the record at its position, made when absent.
void patchApply(localSxlCells& sheet, const cellPatch& p);
// The patch onto a record already at its position.
void patchApplyTo(localSxlCells::cell_t& cell, const cellPatch& p);

// The cells of a text in the form the writer writes, read straight into built (a new
// sheet) without a parse tree. False, with nothing printed, for anything else: a key or a
// value the writer does not write, numbers out of range, escapes other than the writer's,
// ill-formed UTF-8, cell objects out of position order. The general reader then decides.
bool directRead(const char16_t* begin, const char16_t* end, localSxlCells& built);
// The same over UTF-8 bytes as a file holds them (a leading byte-order mark skipped).
bool directRead(const char* begin, const char* end, localSxlCells& built);

} // namespace localSxlJsonForm
