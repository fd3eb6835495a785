// The keyed browse grid's test windows: test10's four set-ups over Ref01, Ref02, Ref03 and
// Ref05, and test09's grid by table name.
#include "dbWidgets/localDbtBrowseTestWindows.h"

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "database/localDb.h"
#include "database/localDbMessages.h"
#include "dbWidgets/localDbtBrowseWidget200123.h"
#include "dbWidgets/newLocalDbtBrowseWidget200123.h"
#include "widgets/localVCL.h"

namespace {

// Opens trial browse windows from set-ups kept in code. test10 takes the aliases, expressions and
// default index of a variant from setUpOf and its column rows from columnRowsOf, makes a row
// source on dbMain and passes it on with the columns and the translated title. The two functions
// must agree, because a column row points by number into the expressions of its own variant.
// test09 needs neither and goes by table name alone.
typedef localDbDataSource200123 source_t;

struct setUp_t {
    // The text as QT_TRANSLATE_NOOP marks it, still untranslated; test10 translates it when it
    // opens the window.
    const char* title;
    std::vector<source_t::alias_t> aliases;
    std::vector<const char16_t*> expressions;
    std::u16string defaultIdxName;
};

struct columnRow_t {
    const char16_t* caption;
    // Position from 0 in the expressions of the same variant, so an expression inserted earlier
    // shifts it. In variant 1 the 7 is tov.Art; in variant 2 the 3 is tov1.DescriptionFull.
    int dataBuferColumn;
    int width;
    const char16_t* idxName;
};

setUp_t setUpOf(int variant)
{
    switch (variant) {
    case 1:
        return {QT_TRANSLATE_NOOP("localDbtBrowseTestWindows", "Пробный просмотр: товары"),
                {{u"tov", u"Ref03", u""}},
                {u"tov.id", u"tov.parentid", u"tov.isfolder", u"tov.code", u"tov.descr", u"tov.ismark", u"tov.CenaK",
                 u"tov.Art", u"tov.KoefMin"},
                u""};
    // Ref01 is joined twice under two aliases, once for each side of the pair. The mask is 2^48 -
    // 1, so only the low 48 bits are compared with the id: a stored 281474976710661 (2^48 + 5)
    // joins the row with id 5.
    case 2:
        return {QT_TRANSLATE_NOOP("localDbtBrowseTestWindows", "Пробный просмотр: аналоги"),
                {{u"Analog", u"Ref05", u""},
                 {u"tov1", u"Ref01", u"tov1.id =(Analog.Element & 281474976710655)"},
                 {u"tov2", u"Ref01", u"tov2.id=(Analog.Analog & 281474976710655)"}},
                {u"Analog.id", u"Analog.code", u"Analog.Element", u"tov1.DescriptionFull", u"tov2.DescriptionFull"},
                u"Ref05_ID"};
    case 3:
        return {QT_TRANSLATE_NOOP("localDbtBrowseTestWindows", "Пробный просмотр: элементы прайса"),
                {{u"priceEl", u"Ref01", u""}, {u"Owner", u"Ref02", u"Owner.id=(priceEl.Owner & 281474976710655)"}},
                {u"priceEl.id", u"priceEl.code", u"priceEl.DescriptionFull", u"Owner.descr", u"Owner.code",
                 u"Owner.id"},
                u""};
    // Variant 4 ends here; test10 refuses every number outside 1 to 4 before calling setUpOf.
    default:
        return {QT_TRANSLATE_NOOP("localDbtBrowseTestWindows", "Пробный просмотр: товары по наименованию"),
                {{u"tov", u"Ref03", u""}},
                {u"tov.id", u"tov.code", u"tov.descr", u"tov.Art", u"tov.CenaK", u"tov.CenaO", u"tov.CenaM",
                 u"tov.CenaR", u"tov.isfolder"},
                u"Ref03_DESCR"};
    }
}

// Variants 3 and 4 leave the columns to the grid.
std::vector<columnRow_t> columnRowsOf(int variant)
{
    if (variant == 1)
        return {{u"id", 0, 50, u"Ref03_ID"},      {u"Код", 3, 50, u"Ref03_CODE"},
                {u"Наименование", 4, 250, u"Ref03_DESCR"}, {u"Родитель", 1, 50, u"Ref03_PDESCR"},
                {u"ЦенаК", 6, 50, u""},           {u"Арт", 7, 100, u""},
                {u"Коеф Мин", 8, 50, u""}};
    if (variant == 2)
        return {{u"id", 0, 50, u"Ref05_ID"},
                {u"Код", 1, 50, u"Ref05_CODE"},
                {u"Элемент", 3, 150, u""},
                {u"Аналог", 4, 150, u""}};
    return {};
}

} // namespace

bool test10(int variant)
{
    if (variant < 1 || variant > 4) return false;
    const setUp_t setUp = setUpOf(variant);
    std::vector<source_t::sqlExpression_t> expressions;
    for (const char16_t* e : setUp.expressions) expressions.push_back({e, u""});
    std::unique_ptr<source_t> source(new source_t(u"dbMain", setUp.aliases, expressions, {}, setUp.defaultIdxName, {}));
    std::vector<localDbtBrowseWidget200123::column_t*> columns;
    for (const columnRow_t& row : columnRowsOf(variant)) {
        auto* column = new localDbtBrowseWidget200123::column_t;
        column->caption = QString::fromStdU16String(row.caption);
        column->dataBuferColumn = row.dataBuferColumn;
        column->width = row.width;
        // Only the name is set here; idx stays null until the grid's columnsAttach looks the name
        // up in the row source.
        column->idxName = row.idxName;
        columns.push_back(column);
    }
    // The context has to equal the one given to QT_TRANSLATE_NOOP, or the title is not found and
    // appears untranslated.
    return localDbtBrowseWindowShow(std::move(source), columns,
                                    QCoreApplication::translate("localDbtBrowseTestWindows", setUp.title).toStdU16String());
}

bool test09()
{
    std::u16string table = localDb::dbtChooseFromList(u"dbMain");
    if (table.empty()) table = u"Ref03";
    return localDbtBrowseTableShow(u"dbMain", table, "test09");
}
