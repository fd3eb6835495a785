// Table-document file: the JSON text of the cells ("type" : "SXL"), its reader, the value
// list of TOVALUELIST, and saving and loading files. The reader builds the new content
// aside and takes it only when the whole text is a table document.
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <optional>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "tableDocument/localSxlCells.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"

namespace {

using cell_t = localSxlCells::cell_t;
using cellFormat_t = localSxlCells::cellFormat_t;
typedef std::int32_t cellFormat_t::*formatField_t;

const char* const component = "localSxl";

// The format keys in the order the writer puts them.
struct formatKey_t {
    const char16_t* key;
    formatField_t field;
};
const std::array<formatKey_t, 6> formatKeys = {{
    {u"colorBorder", &cellFormat_t::colorBorder},
    {u"colorFon", &cellFormat_t::colorFon},
    {u"colorPattern", &cellFormat_t::colorPattern},
    {u"colorText", &cellFormat_t::colorText},
    {u"alignmentH", &cellFormat_t::alignmentH},
    {u"alignmentV", &cellFormat_t::alignmentV},
}};
const std::array<const char16_t*, 4> fontFlagKeys = {u"fontBold", u"fontItalic", u"fontStrikeout", u"fontUnderline"};

std::u16string number(long long n) { return u16(std::to_string(n)); }

void traceLine(const std::string& message, const char* func, int line)
{
    std::cout << message << localStd::tracePos(func, component, line) << std::endl;
}

// cell := "{" rowNumber "," colNumber "," text "," details [format] [font] "}" LF
void cellJsonAppend(std::u16string& out, const cell_t& cell)
{
    out += u"{\"rowNumber\" : " + number(cell.row) + u",\"colNumber\" : " + number(cell.column);
    out += u",\"text\" : \"" + localString::wstringToJson(cell.text.toStdU16String()) + u"\"";
    out += u",\"details\" : \"" + localString::wstringToJson(cell.details) + u"\"";
    if (cell.format)
        for (const formatKey_t& k : formatKeys)
            out += u",\"" + std::u16string(k.key) + u"\":" + number((*cell.format).*k.field);
    if (cell.fontDescription) {
        const localSxlCells::cellFont_t& f = *cell.fontDescription;
        out += u",\"fontFamily\": \"" + localString::wstringToJson(f.family) + u"\"";
        out += u",\"fontSize\":" + number(f.size);
        for (std::size_t bit = 0; bit < fontFlagKeys.size(); ++bit)
            if ((f.flags >> bit) & 1) out += u",\"" + std::u16string(fontFlagKeys[bit]) + u"\":1";
    }
    out += u"}\n";
}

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

// A number truncated toward zero into [low, high]; false for anything else.
bool numberInRange(const localValueDescription& v, double low, double high, double& n)
{
    n = std::trunc(v.toNum());
    return std::isfinite(n) && n >= low && n <= high;
}

bool int32Read(const localValueDescription& v, std::int32_t& n)
{
    double d = 0;
    if (!numberInRange(v, -2147483648.0, 2147483647.0, d)) return false;
    n = static_cast<std::int32_t>(d);
    return true;
}

bool uint32Read(const localValueDescription& v, std::uint32_t& n)
{
    double d = 0;
    if (!numberInRange(v, 0, 4294967295.0, d)) return false;
    n = static_cast<std::uint32_t>(d);
    return true;
}

// One key of a cell object into the patch; false when its number is out of its range.
bool patchKeyRead(cellPatch& p, const std::u16string& key, const localValueDescription& v)
{
    if (key == u"rowNumber") return uint32Read(v, p.row);
    if (key == u"colNumber") return uint32Read(v, p.column);
    if (key == u"text") p.text = QString::fromStdU16String(v.toString());
    if (key == u"details") p.details = v.toString();
    for (std::size_t i = 0; i < formatKeys.size(); ++i)
        if (key == formatKeys[i].key) {
            std::int32_t n = 0;
            if (!int32Read(v, n)) return false;
            p.format[i] = n;
        }
    if (key == u"fontFamily") {
        p.fontSeen = true;
        p.fontFamily = v.toString();
    }
    if (key == u"fontSize") {
        p.fontSeen = true;
        if (!int32Read(v, p.fontSize)) return false;
    }
    for (std::size_t bit = 0; bit < fontFlagKeys.size(); ++bit)
        if (key == fontFlagKeys[bit]) {
            p.fontSeen = true;
            if (v.toNum() > 0) p.fontFlags |= 1 << bit;
        }
    return true;
}

void patchApply(localSxlCells& sheet, const cellPatch& p)
{
    cell_t& cell = sheet.cells[sheet.cellGetOrCreate(p.row, p.column)];
    if (p.text) cell.text = *p.text;
    if (p.details) cell.details = *p.details;
    for (std::size_t i = 0; i < formatKeys.size(); ++i)
        if (p.format[i]) cell.formatGetOrCreate().*formatKeys[i].field = *p.format[i];
    if (p.fontSeen) cell.fontSet(p.fontFamily, p.fontSize, p.fontFlags);
}

// Releases the parse tree however reading ends.
struct treeHolder {
    localValueDescription* tree = nullptr;
    ~treeHolder()
    {
        if (tree != nullptr) tree->linkCounterDec();
    }
};

// The top of a parsed text: a JSON object (a VALUELIST whose text opened with "{").
localValueList* documentTop(const std::u16string& json, localValueDescription* tree)
{
    if (tree->type != localValueDescription::typeObject) {
        traceLine("Парсинг ERROR! Результат - не объект ", "fromJson", __LINE__);
        return nullptr;
    }
    if (tree->object == nullptr) {
        traceLine("Парсинг ERROR! Cсылка на объект битая ", "fromJson", __LINE__);
        return nullptr;
    }
    if (!tree->isValueList()) {
        const std::string name = tree->objectClass ? u8(tree->objectClass->nameLat) : "<unknown class>";
        traceLine("Парсинг ERROR! Результат не ValueList. Это [" + name + "] ", "fromJson", __LINE__);
        return nullptr;
    }
    unsigned start = 0;
    localInterpretatorUTF8::scanStringSkipVoidChars(json, start);
    if (start >= json.size() || json[start] != u'{') {
        traceLine("Парсинг ERROR! Текст - не объект JSON ", "fromJson", __LINE__);
        return nullptr;
    }
    return tree->valueListGet();
}

// The cell objects of a document into patches; false (with a trace line) when the text
// is no table document.
bool patchesRead(const std::u16string& json, std::vector<cellPatch>& patches)
{
    treeHolder holder;
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    if (!localInterpretatorUTF8::scanStringParseJson(state, json, position, holder.tree)) {
        traceLine("Парсинг ERROR!", "fromJson", __LINE__);
        return false;
    }
    localValueList* top = documentTop(json, holder.tree);
    if (top == nullptr) return false;
    const localValueDescription* type = top->valueGetByPresentationAsPointer(u"type");
    if (type == nullptr || type->type != localValueDescription::typeString || type->wStr != u"SXL") {
        traceLine("Парсинг ERROR! Ключ \"type\" не равен \"SXL\" ", "fromJson", __LINE__);
        return false;
    }
    const localValueDescription* cellsValue = top->valueGetByPresentationAsPointer(u"cells");
    localValueList* cells = cellsValue != nullptr ? cellsValue->valueListGet() : nullptr;
    if (cells == nullptr) {
        traceLine("Парсинг ERROR! Нет списка \"cells\" ", "fromJson", __LINE__);
        return false;
    }
    for (localValueList::listElemtnt_t& element : cells->elements) {
        localValueList* object = element.valueListGet();
        if (object == nullptr) continue; // as a (0, 0) object that sets nothing
        cellPatch p;
        for (localValueList::listElemtnt_t& member : object->elements)
            if (!patchKeyRead(p, member.presentation(), member.value())) {
                traceLine("Парсинг ERROR! Число вне допустимого диапазона: \"" + u8(member.presentation()) + "\" ",
                          "fromJson", __LINE__);
                return false;
            }
        patches.push_back(std::move(p));
    }
    return true;
}

} // namespace

std::u16string localSxlCells::toJson() const
{
    std::u16string out = u"{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += u',';
        cellJsonAppend(out, cells[i]);
    }
    out += u"]\n}";
    return out;
}

bool localSxlCells::fromJson(const std::u16string& json)
{
    std::vector<cellPatch> patches;
    if (!patchesRead(json, patches)) return false;
    // In position order, so that each record is appended or found at the end.
    std::stable_sort(patches.begin(), patches.end(), [](const cellPatch& a, const cellPatch& b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
    localSxlCells built;
    for (const cellPatch& p : patches) patchApply(built, p);
    cells.swap(built.cells);
    columns.clear();
    return true;
}

localValueList* localSxlCells::toValueList() const
{
    localValueList* list = new localValueList;
    list->valueAdd(u"SXL", u"type");
    list->valueAdd(new localValueList, u"columns");
    list->valueAdd(new localValueList, u"rows");
    localValueList* cellList = new localValueList;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const cell_t& c = cells[i];
        localValueList* one = new localValueList;
        one->valueAdd(static_cast<double>(c.row), u"rowNumber");
        one->valueAdd(static_cast<double>(c.column), u"colNumber");
        one->valueAdd(c.text.toStdU16String(), u"text");
        one->valueAdd(c.details, u"details");
        if (c.format) {
            for (const formatKey_t& k : formatKeys) one->valueAdd(static_cast<double>((*c.format).*k.field), k.key);
            one->valueAdd(static_cast<double>(c.format->height), u"height");
            one->valueAdd(static_cast<double>(c.format->width), u"width");
        }
        cellList->valueAdd(one, u"cell [" + number(static_cast<long long>(i)) + u"]");
    }
    list->valueAdd(cellList, u"cells");
    return list;
}

bool localSxlCells::save(const std::u16string& name)
{
    if (!localString::save(0, localString::possibleCodePageUtf8, toJson(), name)) return false;
    fileName = name;
    return true;
}

bool localSxlCells::load(const std::u16string& name)
{
    localReturnStateType state = localReturnStateFileNotFound;
    std::u16string text;
    // Only regular files: a pipe or a device would block or never end.
    if (!localStd::fileExist(name) || !localString::readFromFile(state, name, text, u"Utf8")) {
        traceLine(u8(localString::returnStateAsString(state)), "load", __LINE__);
        return false;
    }
    if (fromJson(text)) return true;
    traceLine("Error load TABLEDOCUMENT!", "load", __LINE__);
    return false;
}
