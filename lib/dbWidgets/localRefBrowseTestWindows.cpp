// The reference browse grid's three test windows over fixed tables of "dbMain": goods in
// folders (Ref03), price elements with their owners, analogs with their two elements.
#include <QCoreApplication>
#include <vector>

#include "dbWidgets/localRefBrowseWidget200123.h"
#include "widgets/localVCL.h"

namespace {

typedef localDbDataSource200123 source_t;

// One displayed column. dataBuferColumn is the 0-based position in the set-up's expressions, so
// changing that list means renumbering these rows; empty index names mark a column given without
// an index.
struct columnRow_t {
    const char16_t* caption;
    int dataBuferColumn;
    int width;
    const char16_t* idxName;
    const char16_t* idxAlternativeName;
};

// Holds bare pointers, which works because the set-ups are string literals that last for the whole
// run. title stays a char string, as translate looks it up by that text.
struct setUp_t {
    const char* title;
    std::vector<const char16_t*> lines;
    std::vector<source_t::alias_t> aliases;
    std::vector<const char16_t*> expressions;
    std::u16string defaultIdxName;
    std::vector<columnRow_t> columns;
};

// Prints the set-up's lines, builds source and grid and shows the window.
bool windowShow(const setUp_t& setUp)
{
    for (const char16_t* line : setUp.lines) localVCL::qStringCout(QString::fromStdU16String(line));
    std::vector<source_t::sqlExpression_t> expressions;
    for (const char16_t* e : setUp.expressions) expressions.push_back({e, u""});
    std::unique_ptr<source_t> source(
        new source_t(u"dbMain", setUp.aliases, expressions, {}, setUp.defaultIdxName, {}));
    // Checked before the columns are allocated, so this return leaves none to delete; the
    // unique_ptr frees the source.
    if (!source->indexed()) return false;
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (const columnRow_t& row : setUp.columns) {
        auto* column = new localDbtBrowseWidget200123::columnWithIdx_t;
        column->caption = QString::fromStdU16String(row.caption);
        column->dataBuferColumn = row.dataBuferColumn;
        column->width = row.width;
        column->idxName = row.idxName;
        column->idxAlternativeName = row.idxAlternativeName;
        columns.push_back(column);
    }
    // source is empty after the move. The translation context must match the one in the tests'
    // QT_TRANSLATE_NOOP, or the title stays untranslated.
    localVCL::showWidgetTitled(new localRefBrowseWidget200123(std::move(source), columns, false),
                               QCoreApplication::translate("localRefBrowseTestWindows", setUp.title).toStdU16String(), false);
    // True says that the window was handed over to be shown, nothing about what happened in it.
    return true;
}

} // namespace

bool localRefBrowseWidget200123::test11()
{
    return windowShow(
        {QT_TRANSLATE_NOOP("localRefBrowseTestWindows", "Пробный просмотр: справочник Товары"),
         {u"<b>Тестовая процедура из test11() класса localRefBrowseWidget200123 </b> ",
          u"Использует класс localRefBrowseWidget200123 с таблицей Ref03",
          u"Фактически моделирует работу справочника [Товары]"},
         {{u"tov", u"Ref03", u""}},
         {u"tov.id", u"tov.parentid", u"tov.isfolder", u"tov.code", u"tov.descr", u"tov.ismark", u"tov.CenaK",
          u"tov.Art", u"tov.KoefMin"},
         u"",
         {{u"id", 0, 50, u"", u""},
          {u"Код", 3, 50, u"Ref03_CODE", u"Ref03_PCODE"},
          {u"Наименование", 4, 250, u"Ref03_DESCR", u"Ref03_PDESCR"},
          {u"Родитель", 1, 50, u"", u""},
          {u"ЦенаК", 6, 50, u"", u""},
          {u"Арт", 7, 100, u"", u""},
          {u"Коеф Мин", 8, 50, u"", u""}}});
}

// The second alias brings its join condition. 281474976710655 is 2^48 - 1, so the & keeps the low
// 48 bits of priceEl.Owner: 2^48 + 5 matches Owner.id 5. Owner.code and Owner.id are read but not
// shown.
bool localRefBrowseWidget200123::test12()
{
    return windowShow(
        {QT_TRANSLATE_NOOP("localRefBrowseTestWindows", "Пробный просмотр: справочник ПрайсаЭлементы"),
         {u"<font color=\"green\"> <B>Тестовая процедура test12() из класса localRefBrowseWidget200123</B></font>",
          u"Использует класс localRefBrowseWidget200123 с таблицами Ref01 и Ref02",
          u"Фактически моделирует работу справочника [ПрайсаЭлементы]"},
         {{u"priceEl", u"Ref01", u""}, {u"Owner", u"Ref02", u"Owner.id=(priceEl.Owner & 281474976710655)"}},
         {u"priceEl.id", u"priceEl.code", u"priceEl.CodeInOwnerDb", u"priceEl.DescriptionFull", u"Owner.descr",
          u"Owner.code", u"Owner.id"},
         u"",
         {{u"id", 0, 50, u"", u""},
          {u"Код", 1, 50, u"Ref01_CODE", u"Ref01_PCODE"},
          {u"Арт", 2, 100, u"Ref01_CodeInOwnerDb", u"Ref01_PCodeInOwnerDb"},
          {u"Наименование полное", 3, 250, u"Ref01_DescriptionFull", u"Ref01_PDescriptionFull"},
          {u"Владелец", 4, 100, u"", u""}}});
}

// Ref01 is joined twice, so tov1 and tov2 must stay distinct: the first follows Analog.Element,
// the second Analog.Analog, each through its low 48 bits. Columns 3 and 4 show their descriptions;
// the raw Analog.Element at position 2 is not shown. Unlike the other two, this set-up names a
// default index, Ref05_ID, the one its id column carries.
bool localRefBrowseWidget200123::test13()
{
    return windowShow(
        {QT_TRANSLATE_NOOP("localRefBrowseTestWindows", "Пробный просмотр: справочник ПрайсаЭлементАналоги"),
         {u"<font color=\"green\"> <B>Тестовая процедура test13() из класса localRefBrowseWidget200123</B></font>",
          u"Использует класс localRefBrowseWidget200123 с таблицами Ref05 и Ref01",
          u"Фактически моделирует работу справочника [ПрайсаЭлементАналоги]"},
         {{u"Analog", u"Ref05", u""},
          {u"tov1", u"Ref01", u"tov1.id =(Analog.Element & 281474976710655)"},
          {u"tov2", u"Ref01", u"tov2.id=(Analog.Analog & 281474976710655)"}},
         {u"Analog.id", u"Analog.code", u"Analog.Element", u"tov1.DescriptionFull", u"tov2.DescriptionFull"},
         u"Ref05_ID",
         {{u"id", 0, 50, u"Ref05_ID", u""},
          {u"Код", 1, 50, u"Ref05_CODE", u"Ref05_PCODE"},
          {u"Элемент", 3, 250, u"", u""},
          {u"Аналог", 4, 250, u"", u""}}});
}
