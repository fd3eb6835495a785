// The script class TABLEDOCUMENT (ТАБЛИЧНЫЙДОКУМЕНТ): its declaration, built from the
// method table below, and the method function with the argument rules of each method.
#include <cmath>

#include "base/localString.h"
#include "tableDocument/localSxl.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localScriptClass.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"

using namespace localClassMethodArgs;

namespace {

using args_t = std::vector<localValueDescription*>;
using call_t = localScriptClassBase<localSxl>::call_t;
using method_t = localScriptClassBase<localSxl>::method_t;

// Only the type tag is tested; show reads the value itself from num, where anything but 0 counts
// as true.
bool isBoolean(const localValueDescription* v) { return v->type == localValueDescription::typeBoolean; }

// A row or column: a number (33) truncated to a 32-bit integer (7 outside them, or below 1
// when atLeastOne), taken as unsigned, so that -1 is the last row.
bool positionArg(localReturnStateType& state, const localValueDescription* v, std::uint32_t& n, bool atLeastOne)
{
    // The type goes first because num is read only for a number; on failure n keeps what the
    // caller put there.
    if (!isNumber(v)) return fail(state, localReturnStateArgType);
    // Truncating before the range test decides the edge values: 2147483647.9 becomes 2147483647
    // and passes, -0.5 becomes 0, and 0.9 becomes 0 too, which fails when atLeastOne is set.
    const double d = std::trunc(v->num);
    // isfinite has to be asked separately: a NaN compares false with both bounds and would
    // otherwise reach the cast.
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0 || (atLeastOne && d < 1))
        return fail(state, localReturnStateOutOfRange);
    // The detour through the signed type matters, since converting a negative double straight to
    // unsigned is undefined; this way -1 becomes 4294967295.
    n = static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
    return true;
}

// Row and column of the first two arguments.
bool cellArgs(localReturnStateType& state, const args_t& args, std::uint32_t& row, std::uint32_t& column,
              bool atLeastOne)
{
    // The first two arguments are indexed without a check, so callers put argsCount earlier in the
    // same condition. A bad row stops the test, and the state is then the row's, with column
    // untouched.
    return positionArg(state, args[0], row, atLeastOne) && positionArg(state, args[1], column, atLeastOne);
}

// Any other number: 33 for another type, 32 outside [low, high] (32-bit integers by default).
bool intArg(localReturnStateType& state, const localValueDescription* v, int& n, double low = -2147483648.0,
            double high = 2147483647.0)
{
    if (!isNumber(v)) return fail(state, localReturnStateArgType);
    const double d = std::trunc(v->num);
    // The bounds apply to the truncated number: with low = -1, -1.9 passes as -1 while -2 fails. n
    // is written only on success, so a caller's preset default survives a failure.
    if (!std::isfinite(d) || d < low || d > high) return fail(state, localReturnStateArgValue);
    n = static_cast<int>(d);
    return true;
}

// A colour: a number as it is, or a colour name.
bool colorArg(localReturnStateType& state, const localValueDescription* v, int& n)
{
    // A number is held only to the 32-bit range, not to 24 bits, and a negative one passes as
    // well.
    if (!isString(v)) return intArg(state, v, n);
    // This branch has no failure of its own: whatever colorNameToRgb gives for the text is taken
    // as the colour.
    n = localVCL::colorNameToRgb(v->wStr);
    return true;
}

bool stringArg(localReturnStateType& state, const localValueDescription* v, std::u16string& s)
{
    // Nothing is converted: a number given where text is expected fails instead of being turned
    // into digits.
    if (!isString(v)) return fail(state, localReturnStateArgType);
    s = v->wStr;
    return true;
}

bool toString(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    // The address is that of the sheet object, so two script values that refer to one sheet give
    // the same text. The blank after the closing bracket is part of the result.
    c.result->setValString(localSxl::getClassDeclaration()->nameRus + u" adr [" +
                         localString::pointerToStdWString(&c.self) + u"] ");
    return true;
}

// Two arguments set nothing; the horizontal alignment is the third.
bool alignmentSet(call_t& c)
{
    std::uint32_t row = 0, column = 0;
    // -1 stands for an argument that was not given; the model replaces only with values of 0 or
    // more, so three arguments leave the vertical alignment as it is.
    int horizontal = -1, vertical = -1;
    if (!c.argsCount(2, 4) || !cellArgs(c.state, c.args, row, column, true)) return false;
    // Both numbers are converted before the sheet is touched, so a bad fourth argument does not
    // leave a half-applied alignment.
    if (c.args.size() >= 3 && !intArg(c.state, c.args[2], horizontal)) return false;
    if (c.args.size() == 4 && !intArg(c.state, c.args[3], vertical)) return false;
    if (c.args.size() >= 3) c.self.cellAlignmentSet(row, column, horizontal, vertical);
    c.result->setVal(1);
    return true;
}

bool colorSet(call_t& c)
{
    std::uint32_t row = 0, column = 0;
    int colors[4] = {-1, -1, -1, -1}; // text, background, border, pattern
    if (!c.argsCount(3, 6) || !cellArgs(c.state, c.args, row, column, true)) return false;
    // Argument i fills colors[i - 2], and the limit of six arguments keeps that index at 3 or
    // below. With four arguments, text and background are set while border and pattern stay -1.
    for (std::size_t i = 2; i < c.args.size(); ++i)
        if (!colorArg(c.state, c.args[i], colors[i - 2])) return false;
    c.self.cellColorSet(row, column, colors[0], colors[1], colors[2], colors[3]);
    c.result->setVal(1);
    return true;
}

bool fontSet(call_t& c)
{
    std::uint32_t row = 0, column = 0;
    std::u16string family;
    // The defaults differ in effect under the rule of cell_t::fontSet: size 0 is not above 0 and
    // keeps the size, but flags 0 is a value and replaces. A call without flags thus asks for a
    // font with no bold, italic, strike-out or underline.
    int size = 0, flags = 0;
    if (!c.argsCount(3, 5) || !cellArgs(c.state, c.args, row, column, true) || !stringArg(c.state, c.args[2], family))
        return false;
    // The lower bound -1 lets a script pass "leave as it is" for the size, and likewise for the
    // flags below, while anything smaller fails.
    if (c.args.size() >= 4 && !intArg(c.state, c.args[3], size, -1)) return false;
    if (c.args.size() == 5 && !intArg(c.state, c.args[4], flags, -1)) return false;
    c.self.cellFontSet(row, column, family, size, flags);
    c.result->setVal(1);
    return true;
}

bool pixmapSet(call_t& c)
{
    std::uint32_t row = 0, column = 0;
    std::u16string base64;
    // Unlike alignment, colour and font, the position may be 0 or negative here, as it may for the
    // cell texts.
    if (!c.argsCount(3, 3) || !cellArgs(c.state, c.args, row, column, false) || !stringArg(c.state, c.args[2], base64))
        return false;
    c.self.cellPixmapSet(row, column, localVCL::pixmapFromBase64(base64));
    // 0 is the answer of a call that went through; a failure is told by returning false with a
    // state, not by this number.
    c.result->setVal(0);
    return true;
}

bool textGet(call_t& c)
{
    std::uint32_t row = 0, column = 0;
    // Row 0 and column 0 are let through on purpose of the reading: they give the column and row
    // numbers of the headings.
    if (!c.argsCount(2, 2) || !cellArgs(c.state, c.args, row, column, false)) return false;
    c.result->setValString(c.self.text(row, column).toStdU16String());
    return true;
}

bool textSet(call_t& c)
{
    std::uint32_t row = 0, column = 0;
    std::u16string text;
    if (!c.argsCount(3, 3) || !cellArgs(c.state, c.args, row, column, false) || !stringArg(c.state, c.args[2], text))
        return false;
    c.self.cellTextSet(row, column, text);
    c.result->setVal(0);
    return true;
}

bool clear(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.self.cellsClear();
    c.result->setVal(1);
    return true;
}

bool columnWidthGet(call_t& c)
{
    std::uint32_t column = 0;
    if (!c.argsCount(1, 1) || !positionArg(c.state, c.args[0], column, false)) return false;
    c.result->setVal(c.self.columnWidthGet(column));
    return true;
}

bool columnWidthSet(call_t& c)
{
    std::uint32_t column = 0;
    int width = 0;
    // The width is tested after truncation, so 65535.9 is stored as 65535 and -0.5 as 0, while -1
    // and 65536 fail. The width dialog of the sheet uses the same range.
    if (!c.argsCount(2, 2) || !positionArg(c.state, c.args[0], column, false) ||
        !intArg(c.state, c.args[1], width, 0, 65535))
        return false;
    c.self.columnWidthSet(column, width);
    c.result->setVal(0);
    return true;
}

bool rowHeightGet(call_t& c)
{
    std::uint32_t row = 0;
    // The row does not influence the height, but a wrong type or a number outside 32 bits still
    // fails the call.
    if (!c.argsCount(1, 1) || !positionArg(c.state, c.args[0], row, false)) return false;
    c.result->setVal(c.self.rowHeightGet(row));
    return true;
}

// The row is checked and selects nothing: the height is every row's.
bool rowHeightSet(call_t& c)
{
    std::uint32_t row = 0;
    int height = 0;
    if (!c.argsCount(2, 2) || !positionArg(c.state, c.args[0], row, false) ||
        !intArg(c.state, c.args[1], height, 0, 65535))
        return false;
    c.self.rowHeightSet(row, height);
    c.result->setVal(0);
    return true;
}

// FROMJSON, LOAD and SAVE: one string; failures are a false result, not a state.
template <bool (localSxl::*operation)(const std::u16string&)>
bool textOperation(call_t& c)
{
    std::u16string text;
    if (!c.argsCount(1, 1) || !stringArg(c.state, c.args[0], text)) return false;
    // The operation is a template argument, so each instantiation is an ordinary function that
    // fits a table row. A false result still returns true here, because the call itself was well
    // formed.
    c.result->setValBool((c.self.*operation)(text));
    return true;
}

// SHOW(): " []"; SHOW(a): "a [a]"; SHOW(a, b[, modal]): "b [a]".
bool show(call_t& c)
{
    // The names give the place in the caption, not the argument order: the first argument lands in
    // second. SHOW(a, b) therefore has first = b and second = a, and both stay empty without
    // arguments.
    std::u16string first, second;
    if (!c.argsCount(0, 3)) return false;
    if (c.args.size() >= 1 && !stringArg(c.state, c.args[0], second)) return false;
    if (c.args.size() >= 2 && !stringArg(c.state, c.args[1], first)) return false;
    if (c.args.size() == 3 && !isBoolean(c.args[2])) return c.fail(localReturnStateArgType);
    if (c.args.size() == 1) first = second;
    // The count is tested before args[2] is read, which guards the index; without a third argument
    // the flag passed is true.
    c.self.show(first, second, c.args.size() < 3 || c.args[2]->num != 0);
    c.result->setValBool(true);
    return true;
}

bool toJson(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    c.result->setValString(c.self.toJson());
    return true;
}

bool toValueList(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    // The list is made for this call and nothing here keeps it; the result receives the pointer
    // together with the declaration that says which class it is.
    c.result->setVal(c.self.toValueList(), localValueList::getClassDeclaration());
    return true;
}

// The methods in the declaration's order, each Latin name followed by its Russian twin.
const localClassMethodTable<method_t>& sheetMethods()
{
    // Built once, on the first call, and handed out by reference afterwards. A null second name
    // means that the method has no Russian twin. Name pair and function share a row, so a new
    // method needs one entry here.
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", nullptr, toString},
        {u"CELLALIGMENTSET", u"ЯЧЕЙКАВЫРАВНИВАНИЕУСТАНОВИТЬ", alignmentSet},
        {u"CELLCOLORSET", u"ЯЧЕЙКАЦВЕТУСТАНОВИТЬ", colorSet},
        {u"CELLPIXMAPASBASE64SET", nullptr, pixmapSet},
        {u"CELLTEXTGET", u"ЯЧЕЙКАТЕКСТПОЛУЧИТЬ", textGet},
        {u"CELLTEXTSET", u"ЯЧЕЙКАТЕКСТУСТАНОВИТЬ", textSet},
        {u"CELLFONTSET", u"ЯЧЕЙКАШРИФТУСТАНОВИТЬ", fontSet},
        {u"CLEAR", u"ОЧИСТИТЬ", clear},
        {u"COLUMNWIDTHGET", u"КОЛОНКАШИРИНАПОЛУЧИТЬ", columnWidthGet},
        {u"COLUMNWIDTHSET", u"КОЛОНКАШИРИНАУСТАНОВИТЬ", columnWidthSet},
        {u"FROMJSON", nullptr, textOperation<&localSxl::fromJson>},
        {u"LOAD", u"ЗАГРУЗИТЬ", textOperation<&localSxl::load>},
        {u"ROWHEIGHTGET", u"РЯДВЫСОТАПОЛУЧИТЬ", rowHeightGet},
        {u"ROWHEIGHTSET", u"РЯДВЫСОТАУСТАНОВИТЬ", rowHeightSet},
        {u"SAVE", u"ЗАПИСАТЬ", textOperation<&localSxl::save>},
        {u"SHOW", u"ПОКАЗАТЬ", show},
        {u"TOJSON", nullptr, toJson},
        {u"TOVALUELIST", nullptr, toValueList},
    };
    return table;
}

// Sheets are handles: one that is gone is state 51.
struct sheetClass : localScriptClassBase<localSxl> {
    static constexpr const char16_t* nameLat = u"TABLEDOCUMENT";
    static constexpr const char16_t* nameRus = u"ТАБЛИЧНЫЙДОКУМЕНТ";
    static constexpr const char16_t* namePresentation = u"Табличный документ";
    static constexpr const char16_t* description = u"класс Табличный документ";
    static constexpr const char16_t* slotOwner = u"localSxl::classImplementationMethodFunction";
    static constexpr bool destructorMember = false;
    static const table_t& methods() { return sheetMethods(); }
    // The object pointer is not cast directly but looked up through fromObject, and a null answer
    // becomes the state that the caller sees. Methods can therefore use c.self as a reference.
    static localSxl* resolve(localReturnStateType& state, localContextUTF8*, void* object)
    {
        localSxl* sheet = localSxl::fromObject(object);
        if (sheet == nullptr) state = localReturnStateNotObject;
        return sheet;
    }
    // The new sheet gets the calling context as its creator, the one whose procedure cell
    // activation looks up. No pointer is kept here: valueSet places the sheet in the result.
    static bool construct(localReturnStateType&, localContextUTF8* context, localValueDescription* result)
    {
        (new localSxl(context))->valueSet(*result);
        return true;
    }
};

} // namespace

localClassDeclaration* localSxl::getClassDeclaration() { return localScriptClass<sheetClass>::declaration(); }

const classImplementationMethodFunction_t localSxl::classImplementationMethodFunction =
    localScriptClass<sheetClass>::methodFunction;
