// Table-document file: the JSON text of the cells ("type" : "SXL"), its reader, the value
// list of TOVALUELIST, and saving and loading files. The reader builds the new content
// aside and takes it only when the whole text is a table document; texts in the writer's
// form go the direct way (localSxlJsonDirect.cpp), any other through the parse tree.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>

#include "base/localFileBytes.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "tableDocument/localSxlJsonForm.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"

const std::array<localSxlJsonForm::formatKey_t, 6> localSxlJsonForm::formatKeys = {{
    {u"colorBorder", &cellFormat_t::colorBorder},
    {u"colorFon", &cellFormat_t::colorFon},
    {u"colorPattern", &cellFormat_t::colorPattern},
    {u"colorText", &cellFormat_t::colorText},
    {u"alignmentH", &cellFormat_t::alignmentH},
    {u"alignmentV", &cellFormat_t::alignmentV},
}};
const std::array<const char16_t*, 4> localSxlJsonForm::fontFlagKeys = {u"fontBold", u"fontItalic", u"fontStrikeout",
                                                                      u"fontUnderline"};

void localSxlJsonForm::patchApply(localSxlCells& sheet, const cellPatch& p)
{
    patchApplyTo(sheet.cellGetOrCreate(p.row, p.column), p);
}

void localSxlJsonForm::patchApplyTo(localSxlCells::cell_t& cell, const cellPatch& p)
{
    if (p.text) cell.text = *p.text;
    if (p.details) cell.detailsSet(*p.details);
    for (std::size_t i = 0; i < formatKeys.size(); ++i)
        if (p.format[i]) cell.formatGetOrCreate().*formatKeys[i].field = *p.format[i];
    if (p.fontSeen) cell.fontSet(p.fontFamily, p.fontSize, p.fontFlags);
}

namespace {

using cell_t = localSxlCells::cell_t;
using cellFormat_t = localSxlCells::cellFormat_t;
using localSxlJsonForm::cellPatch;
using localSxlJsonForm::fontFlagKeys;
using localSxlJsonForm::formatKey_t;
using localSxlJsonForm::formatKeys;

const char* const component = "localSxl";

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
    out += u",\"details\" : \"" + localString::wstringToJson(cell.detailsGet()) + u"\"";
    if (cell.format)
        for (const formatKey_t& k : formatKeys)
            out += u",\"" + std::u16string(k.key) + u"\":" + number((*cell.format).*k.field);
    if (const localSxlCells::cellFont_t* description = cell.fontDescriptionGet()) {
        const localSxlCells::cellFont_t& f = *description;
        out += u",\"fontFamily\": \"" + localString::wstringToJson(f.family) + u"\"";
        out += u",\"fontSize\":" + number(f.size);
        for (std::size_t bit = 0; bit < fontFlagKeys.size(); ++bit)
            if ((f.flags >> bit) & 1) out += u",\"" + std::u16string(fontFlagKeys[bit]) + u"\":1";
    }
    out += u"}\n";
}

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

// One key of a cell object into the patch; false when its number is out of its range, or its
// text is a list (whose presentation names its address, another on each reading).
bool patchKeyRead(cellPatch& p, const std::u16string& key, const localValueDescription& v)
{
    if ((key == u"text" || key == u"details" || key == u"fontFamily") && v.type == localValueDescription::typeObject)
        return false;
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
                const bool list = member.value().type == localValueDescription::typeObject;
                traceLine(std::string(list ? "Парсинг ERROR! Значение не текст: \""
                                           : "Парсинг ERROR! Число вне допустимого диапазона: \"") +
                              u8(member.presentation()) + "\" ",
                          "fromJson", __LINE__);
                return false;
            }
        patches.push_back(std::move(p));
    }
    return true;
}

// The document's text in pieces, each ending between two cell objects.
void documentWrite(const localSxlCells& sheet, const std::function<void(const std::u16string&)>& put)
{
    put(u"{\"type\" : \"SXL\",\n\"cloumns\" : [],\n\"rows\" : [],\n\"cells\" : [");
    std::u16string piece;
    for (std::size_t i = 0; i < sheet.cells.size(); ++i) {
        piece.clear();
        if (i > 0) piece += u',';
        cellJsonAppend(piece, sheet.cells[i]);
        put(piece);
    }
    put(u"]\n}");
}

// At least the length of the document's text, in UTF-16 units or UTF-8 bytes (a unit is
// at most three bytes, or two units escaped): room taken at once, never copied on growth.
std::size_t documentSizeBound(const localSxlCells& sheet)
{
    std::size_t bound = 64;
    for (const cell_t& cell : sheet.cells) {
        bound += 96 + 3 * (static_cast<std::size_t>(cell.text.size()) + cell.detailsGet().size());
        if (cell.format) bound += 168;
        if (const localSxlCells::cellFont_t* f = cell.fontDescriptionGet()) bound += 128 + 3 * f->family.size();
    }
    return bound;
}

// The cells of a table-document text through the parse tree, in position order.
bool generalRead(const std::u16string& json, localSxlCells& built)
{
    std::vector<cellPatch> patches;
    if (!patchesRead(json, patches)) return false;
    // In position order, so that each record is appended or found at the end.
    std::stable_sort(patches.begin(), patches.end(), [](const cellPatch& a, const cellPatch& b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
    for (const cellPatch& p : patches) localSxlJsonForm::patchApply(built, p);
    return true;
}

// A file in the writer's form straight from its bytes into built; false for any other.
bool directLoad(const std::u16string& name, localSxlCells& built)
{
    std::string bytes;
    return localStd::fileExist(name) && localFileBytes::read(name, bytes) &&
           localSxlJsonForm::directRead(bytes.data(), bytes.data() + bytes.size(), built);
}

} // namespace

std::u16string localSxlCells::toJson() const
{
    std::u16string out;
    out.reserve(documentSizeBound(*this));
    documentWrite(*this, [&out](const std::u16string& piece) { out += piece; });
    return out;
}

bool localSxlCells::directReading = true;

void localSxlCells::contentTake(localSxlCells& built)
{
    cells.swap(built.cells);
    columns.clear();
}

bool localSxlCells::fromJson(const std::u16string& json)
{
    localSxlCells built;
    if (!directReading || !localSxlJsonForm::directRead(json.data(), json.data() + json.size(), built)) {
        built = localSxlCells(); // and its room
        if (!generalRead(json, built)) return false;
    }
    contentTake(built);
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
        one->valueAdd(c.detailsGet(), u"details");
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
    std::string bytes; // UTF-8 cell by cell: no wide copy of the whole text
    bytes.reserve(documentSizeBound(*this));
    documentWrite(*this, [&bytes](const std::u16string& piece) {
        if (std::all_of(piece.begin(), piece.end(), [](char16_t c) { return c < 0x80; }))
            bytes.append(piece.begin(), piece.end()); // ASCII is its own UTF-8
        else
            bytes += localString::wstringToStdStringMultibyte(piece);
    });
    if (!localFileBytes::save(0, bytes, name)) return false;
    fileName = name;
    return true;
}

bool localSxlCells::load(const std::u16string& name)
{
    localSxlCells built;
    if (directReading && directLoad(name, built)) {
        contentTake(built);
        return true;
    }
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
