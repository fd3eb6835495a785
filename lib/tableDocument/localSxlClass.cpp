// The script class TABLEDOCUMENT (ТАБЛИЧНЫЙДОКУМЕНТ): its declaration, built from the
// method table below, and the method function with the argument rules of each method.
#include <cmath>

#include "base/localString.h"
#include "tableDocument/localSxl.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"

using namespace localClassMethodArgs;

namespace {

typedef std::vector<localValueDescription*> args_t;

bool isBoolean(const localValueDescription* v) { return v->type == localValueDescription::typeBoolean; }

// A row or column: a number (33) truncated to a 32-bit integer (7 outside them, or below 1
// when atLeastOne), taken as unsigned, so that -1 is the last row.
bool positionArg(localReturnStateType& state, const localValueDescription* v, std::uint32_t& n, bool atLeastOne)
{
    if (!isNumber(v)) return fail(state, localReturnStateArgType);
    const double d = std::trunc(v->num);
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0 || (atLeastOne && d < 1))
        return fail(state, localReturnStateOutOfRange);
    n = static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
    return true;
}

// Row and column of the first two arguments.
bool cellArgs(localReturnStateType& state, const args_t& args, std::uint32_t& row, std::uint32_t& column,
              bool atLeastOne)
{
    return positionArg(state, args[0], row, atLeastOne) && positionArg(state, args[1], column, atLeastOne);
}

// Any other number: 33 for another type, 32 outside [low, high] (32-bit integers by default).
bool intArg(localReturnStateType& state, const localValueDescription* v, int& n, double low = -2147483648.0,
            double high = 2147483647.0)
{
    if (!isNumber(v)) return fail(state, localReturnStateArgType);
    const double d = std::trunc(v->num);
    if (!std::isfinite(d) || d < low || d > high) return fail(state, localReturnStateArgValue);
    n = static_cast<int>(d);
    return true;
}

// A colour: a number as it is, or a colour name.
bool colorArg(localReturnStateType& state, const localValueDescription* v, int& n)
{
    if (!isString(v)) return intArg(state, v, n);
    n = localVCL::colorNameToRgb(v->wStr);
    return true;
}

bool stringArg(localReturnStateType& state, const localValueDescription* v, std::u16string& s)
{
    if (!isString(v)) return fail(state, localReturnStateArgType);
    s = v->wStr;
    return true;
}

bool countIn(localReturnStateType& state, const args_t& args, std::size_t low, std::size_t high)
{
    return (args.size() >= low && args.size() <= high) || fail(state, localReturnStateArgCount);
}

typedef bool (*method_t)(localReturnStateType& state, localSxl& sheet, const args_t& args,
                         localValueDescription* result);

bool toString(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    if (!countIn(state, args, 0, 0)) return false;
    result->setValString(localSxl::getClassDeclaration()->nameRus + u" adr [" +
                         localString::pointerToStdWString(&sheet) + u"] ");
    return true;
}

// Two arguments set nothing; the horizontal alignment is the third.
bool alignmentSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0, column = 0;
    int horizontal = -1, vertical = -1;
    if (!countIn(state, args, 2, 4) || !cellArgs(state, args, row, column, true)) return false;
    if (args.size() >= 3 && !intArg(state, args[2], horizontal)) return false;
    if (args.size() == 4 && !intArg(state, args[3], vertical)) return false;
    if (args.size() >= 3) sheet.cellAlignmentSet(row, column, horizontal, vertical);
    result->setVal(1);
    return true;
}

bool colorSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0, column = 0;
    int colors[4] = {-1, -1, -1, -1}; // text, background, border, pattern
    if (!countIn(state, args, 3, 6) || !cellArgs(state, args, row, column, true)) return false;
    for (std::size_t i = 2; i < args.size(); ++i)
        if (!colorArg(state, args[i], colors[i - 2])) return false;
    sheet.cellColorSet(row, column, colors[0], colors[1], colors[2], colors[3]);
    result->setVal(1);
    return true;
}

bool fontSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0, column = 0;
    std::u16string family;
    int size = 0, flags = 0;
    if (!countIn(state, args, 3, 5) || !cellArgs(state, args, row, column, true) || !stringArg(state, args[2], family))
        return false;
    if (args.size() >= 4 && !intArg(state, args[3], size, -1)) return false;
    if (args.size() == 5 && !intArg(state, args[4], flags, -1)) return false;
    sheet.cellFontSet(row, column, family, size, flags);
    result->setVal(1);
    return true;
}

bool pixmapSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0, column = 0;
    std::u16string base64;
    if (!countIn(state, args, 3, 3) || !cellArgs(state, args, row, column, false) || !stringArg(state, args[2], base64))
        return false;
    sheet.cellPixmapSet(row, column, localVCL::pixmapFromBase64(base64));
    result->setVal(0);
    return true;
}

bool textGet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0, column = 0;
    if (!countIn(state, args, 2, 2) || !cellArgs(state, args, row, column, false)) return false;
    result->setValString(sheet.text(row, column).toStdU16String());
    return true;
}

bool textSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0, column = 0;
    std::u16string text;
    if (!countIn(state, args, 3, 3) || !cellArgs(state, args, row, column, false) || !stringArg(state, args[2], text))
        return false;
    sheet.cellTextSet(row, column, text);
    result->setVal(0);
    return true;
}

bool clear(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    if (!countIn(state, args, 0, 0)) return false;
    sheet.cellsClear();
    result->setVal(1);
    return true;
}

bool columnWidthGet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t column = 0;
    if (!countIn(state, args, 1, 1) || !positionArg(state, args[0], column, false)) return false;
    result->setVal(sheet.columnWidthGet(column));
    return true;
}

bool columnWidthSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t column = 0;
    int width = 0;
    if (!countIn(state, args, 2, 2) || !positionArg(state, args[0], column, false) ||
        !intArg(state, args[1], width, 0, 65535))
        return false;
    sheet.columnWidthSet(column, width);
    result->setVal(0);
    return true;
}

bool rowHeightGet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0;
    if (!countIn(state, args, 1, 1) || !positionArg(state, args[0], row, false)) return false;
    result->setVal(sheet.rowHeightGet(row));
    return true;
}

// The row is checked and selects nothing: the height is every row's.
bool rowHeightSet(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::uint32_t row = 0;
    int height = 0;
    if (!countIn(state, args, 2, 2) || !positionArg(state, args[0], row, false) ||
        !intArg(state, args[1], height, 0, 65535))
        return false;
    sheet.rowHeightSet(row, height);
    result->setVal(0);
    return true;
}

// FROMJSON, LOAD and SAVE: one string; failures are a false result, not a state.
template <bool (localSxl::*operation)(const std::u16string&)>
bool textOperation(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::u16string text;
    if (!countIn(state, args, 1, 1) || !stringArg(state, args[0], text)) return false;
    result->setValBool((sheet.*operation)(text));
    return true;
}

// SHOW(): " []"; SHOW(a): "a [a]"; SHOW(a, b[, modal]): "b [a]".
bool show(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    std::u16string first, second;
    if (!countIn(state, args, 0, 3)) return false;
    if (args.size() >= 1 && !stringArg(state, args[0], second)) return false;
    if (args.size() >= 2 && !stringArg(state, args[1], first)) return false;
    if (args.size() == 3 && !isBoolean(args[2])) return fail(state, localReturnStateArgType);
    if (args.size() == 1) first = second;
    sheet.show(first, second, args.size() < 3 || args[2]->num != 0);
    result->setValBool(true);
    return true;
}

bool toJson(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    if (!countIn(state, args, 0, 0)) return false;
    result->setValString(sheet.toJson());
    return true;
}

bool toValueList(localReturnStateType& state, localSxl& sheet, const args_t& args, localValueDescription* result)
{
    if (!countIn(state, args, 0, 0)) return false;
    result->setVal(sheet.toValueList(), localValueList::getClassDeclaration());
    return true;
}

// The methods in the declaration's order, each Latin name followed by its Russian twin.
const localClassMethodTable<method_t>& methods()
{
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

} // namespace

localClassDeclaration* localSxl::getClassDeclaration()
{
    static localClassDeclaration* declaration = nullptr;
    if (declaration != nullptr) return declaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"TABLEDOCUMENT";
    d->nameRus = u"ТАБЛИЧНЫЙДОКУМЕНТ";
    d->namePresentation = u"Табличный документ";
    d->description = u"класс Табличный документ";
    d->memberAdd(u"", classImplementationMethodFunction);
    methods().membersAdd(d, classImplementationMethodFunction);
    declaration = localClassDeclaration::keepForProcess(d, &declaration);
    return declaration;
}

// Without an object only the constructor (29 otherwise); a sheet that is gone is 51; no
// argument list 16; an unknown name 27. The result is a fresh pool value in every case.
bool localSxl::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8* context, void*& object,
                                                 std::u16string name, args_t* args, localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localSxl::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (object == nullptr) {
        if (!name.empty()) return fail(state, localReturnStateStaticCall);
        (new localSxl(context))->valueSet(*result);
        return true;
    }
    localSxl* sheet = fromObject(object);
    if (sheet == nullptr) return fail(state, localReturnStateNotObject);
    if (args == nullptr) return fail(state, localReturnStateCodeError);
    const method_t run = methods().find(name);
    if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
    return run(state, *sheet, *args, result);
}
