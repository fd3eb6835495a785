// localConsoleHelpBrowser: the page table, the pages generated from a help description
// (main, console, remarks, classes and their methods), links and Backspace.
#include "localConsoleHelpBrowser.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <iostream>

#include "base/localString.h"
#include "engine/localInterpretatorUTF8.h"
#include "localConsoleTrace.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueTable.h"

namespace {

std::string u8text(const std::u16string& text) { return localString::wstringToStdStringMultibyte(text); }

// The table a value holds, or null when it holds none.
localValueTable* tableOf(const localValueDescription& value)
{
    // The type check must come before the cast, because object is read as a table on that check
    // alone. Null is an ordinary result here: membersVisit takes it as a table without members.
    return value.isValueTable() ? static_cast<localValueTable*>(value.object) : nullptr;
}

// Calls visit(key, value) for each member (row) of a key/value table, in order.
template <typename visitor>
void membersVisit(localValueTable* table, visitor visit)
{
    // Callers hand over tableOf(...) unchecked, so a member of the description that is a plain
    // string where an object is expected adds nothing and stops nothing.
    if (table == nullptr) return;
    for (unsigned row = 0; row < table->rowsCount(); ++row)
        visit(table->valueGetAsPointer(row, 0)->toString(), *table->valueGetAsPointer(row, 1));
}

// Put at the top of class pages, method pages and the page list, so that each leads back to
// "#main". The main, console and remarks pages are made without it.
const std::u16string mainLink = u"<a href=\"#main\">Главная</a><BR/>\n";
const std::u16string indent = u"&nbsp;&nbsp;&nbsp;&nbsp;";

} // namespace

localConsoleHelpBrowser::localConsoleHelpBrowser() : QTextBrowser(nullptr), pages(new localValueTable)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/logoMarn_3232.png")));
    setOpenLinks(true);
    setOpenExternalLinks(true);
    // The order of the names must match pageColumn, since cells are addressed by the enum's
    // numbers. The columns have to exist before pageDisplay below stores the first row.
    for (const char16_t* name : {u"Key", u"HTML", u"nameEn", u"nameRu"}) pages->columnAdd(name);
    pageHistory.clear();
    connect(this, &QTextBrowser::anchorClicked, this, &localConsoleHelpBrowser::onAnchorClicked);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen an area of 800 by 600 is assumed, which gives a window of 360 by
    // 450.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    resize(static_cast<int>(available.width() * 0.45), static_cast<int>(available.height() * 0.75));
    // No row exists yet, so pageHtmlGet gives an empty string and pageDisplay appends the "#main"
    // row and records the key. parseHelpFromJson later replaces that row but not the text on the
    // screen; pageShow(u"#main") is needed to see it.
    pageDisplay(u"#main", pageHtmlGet(u"#main"));
    activateWindow();
}

// Defined here, where localValueTable is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
localConsoleHelpBrowser::~localConsoleHelpBrowser() = default;

std::u16string localConsoleHelpBrowser::styleSheetHeader()
{
    return u"<style type=\"text/css\">\n"
           u"body {font-family: \"Arial Cyr\" ; font: 12pt ; font-weight:NONE; text-align:justyfy; margin-left: 0px; "
           u"margin-top: 0px; margin-right: 0px; margin-bottom: 0px; color:None; background-color:None; }\n"
           u"functionName {font-family: \"Courier\"; font: 12pt bold; display:none; font-weight:bold; color:NONE; }\n"
           u"i{font-family: \"Times New Roman\" ; font-weight:NONE; font-style: italic; text-align:justyfy; "
           u"margin-left: 0px; margin-top: 0px; margin-right: 0px; margin-bottom: 0px; color:blue; "
           u"background-color:None; }\n"
           u"a{color:green; display:inline;}\n"
           u"</style>\n";
}

std::u16string localConsoleHelpBrowser::cell(int row, pageColumn column)
{
    // The row is not checked: a -1 from pageRowFind would turn into a huge unsigned index, so
    // callers test for it first.
    return pages->valueGetAsPointer(static_cast<unsigned>(row), column)->wStr;
}

int localConsoleHelpBrowser::pageRowFind(const std::u16string& key)
{
    // A linear search by exact, case-sensitive match, "#" included. pageRowPut and pageDisplay
    // both search before they append, which keeps each key in one row.
    for (unsigned row = 0; row < pages->rowsCount(); ++row)
        if (pages->valueGetAsPointer(row, pageKey)->wStr == key) return static_cast<int>(row);
    return -1;
}

void localConsoleHelpBrowser::cellSet(int row, pageColumn column, const std::u16string& text)
{
    localValueDescription value;
    value.setValString(text);
    pages->setValueByIdx(static_cast<unsigned>(row), column, value);
}

void localConsoleHelpBrowser::pageRowPut(const pageRow& row)
{
    int found = pageRowFind(row.key);
    // The result of rowNew is taken as one more than the new row's index: 1 means row 0.
    if (found < 0) found = static_cast<int>(pages->rowNew(0)) - 1;
    // All four cells are overwritten, so nothing of a replaced page remains. Pages of an earlier
    // description whose keys do not come again stay in the table.
    cellSet(found, pageKey, row.key);
    cellSet(found, pageHtml, row.html);
    cellSet(found, pageNameEn, row.nameEn);
    cellSet(found, pageNameRu, row.nameRu);
}

std::u16string localConsoleHelpBrowser::pageHtmlGet(std::u16string key)
{
    const int row = pageRowFind(key);
    return row < 0 ? std::u16string() : cell(row, pageHtml);
}

void localConsoleHelpBrowser::pageDisplay(std::u16string key, std::u16string html)
{
    setHtml(QString::fromStdU16String(html));
    // A key shown for the first time gets a row with empty names; for a known key only the HTML
    // changes and its names are kept.
    const int row = pageRowFind(key);
    if (row < 0)
        pageRowPut({key, html, std::u16string(), std::u16string()});
    else
        cellSet(row, pageHtml, html);
    // Recorded at every display, repeats included, so the last entry is the page on the screen.
    // keyPressEvent relies on this.
    pageHistory.push_back(key);
}

void localConsoleHelpBrowser::pageShow(std::u16string key)
{
    const std::u16string html = pageHtmlGet(key);
    // An empty page counts as missing, because pageHtmlGet returns the same empty string for both.
    if (!html.empty()) {
        pageDisplay(key, html);
        return;
    }
    // Both calls record a key, and the second replaces the first on the screen at once. After
    // "#main", "#console" and a missing key the history is #main, #console, #404, #allPages, so
    // Backspace leads to the "#404" text. The list is built after "#404" is stored and therefore
    // contains it.
    pageDisplay(u"#404", u"Страница не найдена!");
    pageDisplay(u"#allPages", allPagesHtmlGet());
    activateWindow();
}

std::u16string localConsoleHelpBrowser::allPagesHtmlGet()
{
    std::u16string html = styleSheetHeader() + u"<body>\n" + mainLink + u"<BR/>\n" +
                          u"Это полный список страниц. <BR/>\n" + u"<BR/>\n" + u"Доступные страницы:<BR/>\n" +
                          u"<BR/>\n";
    for (unsigned row = 0; row < pages->rowsCount(); ++row) {
        const std::u16string key = cell(static_cast<int>(row), pageKey);
        if (key.empty()) continue; // nothing to link to
        // substr(1) drops the key's own "#" and the literal puts it back, so keys must begin with
        // that character. On an empty key substr(1) would throw, which the test above prevents.
        html +=
            u"<BR/>\n<a href=\"#" + key.substr(1) + u"\">" + cell(static_cast<int>(row), pageNameEn) + u"</a><BR/>\n";
    }
    return html + u"<BR/>\n<BR/>\n<BR/>\n</body>\n";
}

// The link's text is used as the key unchanged, so an href finds a page only when it equals a
// stored key, "#" included.
void localConsoleHelpBrowser::onAnchorClicked(const QUrl& url) { pageShow(url.toString().toStdU16String()); }

void localConsoleHelpBrowser::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Backspace) {
        // The base class handler is not called for any key; an ignored event goes on to the parent
        // widget, if there is one.
        event->ignore();
        return;
    }
    // With #main, #main, #console, #remarks recorded, Backspace removes the last two and pageShow
    // records #console again. Three entries remain, so the next Backspace does nothing.
    if (pageHistory.size() < 4) return;
    pageHistory.pop_back(); // the page on the screen
    const std::u16string previous = pageHistory.back();
    pageHistory.pop_back(); // pageShow records it again
    pageShow(previous);
}

// Reads the description into a key/value table, then makes a page of each known member.
bool localConsoleHelpBrowser::parseHelpFromJson(const std::u16string& text)
{
    localReturnStateType state = localReturnStateOk;
    // Held by a plain pointer: both ways out call linkCounterDec, and a new return would need it
    // too.
    localValueDescription* description = localMemoryManager::getUnusedValueValueDescription();
    description->setVal(new localValueTable, localValueTable::getClassDeclaration());
    unsigned int position = 0;
    // The whole text is parsed before the first page is made, so a failure leaves the existing
    // pages as they were.
    if (!localInterpretatorUTF8::scanStringGetValueTableFromJson(state, text, position, description)) {
        const std::string message = u8text(localString::returnStateAsString(state));
        std::cout << message << localConsoleTrace("fillFromJson", __LINE__, "..//lib//localInterpretatorUTF8")
                  << std::endl;
        std::cout << message << localConsoleTrace("parseHelpFromJson", __LINE__) << std::endl;
        description->linkCounterDec();
        return false;
    }
    membersVisit(tableOf(*description), [this](const std::u16string& key, const localValueDescription& value) {
        // Used only by the main, console and remarks branches; the class branch builds its own
        // pages from the member's table.
        const std::u16string body = styleSheetHeader() + u"<body>\n" + value.toString() + u"</body>\n";
        if (key == u"main")
            pageRowPut({u"#main", body, u"main page", u"главная страница"});
        else if (key == u"console" || key == u"remarks")
            pageRowPut({u"#" + key, body, u"#" + key + u" lkjhlkj", u"#" + key + u" страница"});
        else if (key == u"class")
            membersVisit(tableOf(value), [this](const std::u16string& name, const localValueDescription& about) {
                classPagesAdd(name, about);
            });
        else if (key == u"method")
            methodMemberPrint(value);
    });
    // Must stay after the visit, whose callbacks work on references and table pointers into the
    // description.
    description->linkCounterDec();
    return true;
}

// The pages of one class: each method's page, then the class page listing them.
void localConsoleHelpBrowser::classPagesAdd(const std::u16string& className, const localValueDescription& description)
{
    std::u16string classText;
    std::vector<pageRow> methods;
    // "text" and "method" may come in either order, since the class page is put together only
    // after the visit. A class without methods still gets a page, with an empty list.
    membersVisit(tableOf(description), [&](const std::u16string& key, const localValueDescription& value) {
        if (key == u"text") classText = value.toString();
        if (key != u"method") return;
        membersVisit(tableOf(value), [&](const std::u16string& methodKey, const localValueDescription& about) {
            methods.push_back(methodPageMake(className, methodKey, about));
            pageRowPut(methods.back());
        });
    });
    std::u16string html = styleSheetHeader() + u"<body>\n" + mainLink + u"<BR/>\n" + u"Это класс " + className +
                          u"<BR/>\n" + u"<BR/>\n" + classText + u"<BR/>\n" + u"<BR/>\n" + u"Доступные методы:<BR/>\n" +
                          u"<BR/>\n";
    for (const pageRow& method : methods)
        html += u"<BR/>\n<a href=\"#" + method.key.substr(1) + u"\">" + method.nameEn + u"()</a><BR/>\n";
    html += u"<BR/>\n<BR/>\n<BR/>\n</body>\n";
    // Stored after the methods' pages, so on a first load a class follows its methods in the page
    // list. The class name serves as both names.
    pageRowPut({u"#class:" + className, html, className, className});
}

// One method's page, keyed "#class:" + class + ":method:" + method key.
localConsoleHelpBrowser::pageRow localConsoleHelpBrowser::methodPageMake(const std::u16string& className,
                                                                         const std::u16string& methodKey,
                                                                         const localValueDescription& description)
{
    // A member the description lacks leaves its string empty; the section's heading is still
    // written.
    std::u16string nameEn, nameRu, syntax, returnValue, about, example;
    // Both pointers are borrowed from the description and are used only within this call. They
    // stay null when the member is absent or is not a table, which membersVisit accepts.
    localValueTable* parameters = nullptr;
    localValueTable* seeAlso = nullptr;
    membersVisit(tableOf(description), [&](const std::u16string& key, const localValueDescription& value) {
        if (key == u"nameEn") nameEn = value.toString();
        if (key == u"nameRu") nameRu = value.toString();
        if (key == u"syntax") syntax = value.toString();
        if (key == u"returnValue") returnValue = value.toString();
        if (key == u"description") about = value.toString();
        if (key == u"example") example = value.toString();
        if (key == u"parameter" && tableOf(value)) parameters = tableOf(value);
        if (key == u"seeAlso" && tableOf(value)) seeAlso = tableOf(value);
    });
    // Texts from the description are inserted unescaped: tags in them take effect, and a literal
    // "<" has to be written there as an entity.
    std::u16string html = styleSheetHeader() + u"<body>\n" + mainLink + u"<pre>" + u"</pre>";
    html += u"<i>метод</i> <functionName>" + nameEn + u"</functionName> <i>или</i> <functionName>" + nameRu +
            u"</functionName> <BR/><BR/>\n";
    html += u"<i><B>Синтаксис:</B></i> <BR/><BR/>\n" + indent + syntax + u"<BR/>\n" + u"<BR/>\n";
    html += u"<i><B>Параметры:</B></i> <BR/>\n<BR/>\n";
    membersVisit(parameters, [&](const std::u16string& key, const localValueDescription& value) {
        html += indent + u"&lt;" + key + u"&gt; - " + value.wStr + u"<BR/>\n" + u"<BR/>\n";
    });
    html += u"<BR/>\n";
    html += u"<i><B>Возвращаемое значение:</B></i><BR/>\n<BR/>\n" + indent + returnValue + u"<BR>\n" + u"<BR/>\n";
    html += u"<i><B>Описание:</B></i><BR/>\n<BR/>\n" + about + u"<BR>\n" + u"<BR/>\n";
    html += u"<i><B>Пример:</B></i><BR>\n<BR/>\n<pre>" + example + u"<BR>\n" + u"</pre>";
    html += u"<i><B>Ссылки:</B></i><BR>\n<BR/>\n<a href=\"#class:" + className + u"\" >класс " + className + u"</a>\n" +
            u"<BR/>\n";
    membersVisit(seeAlso, [&](const std::u16string& key, const localValueDescription& value) {
        // The member's key is the target page's key without "#", and its value is the link's text:
        // "class:A:method:b" leads to method b of class A.
        html += u"<a href=\"#" + key + u"\" > " + value.wStr + u"</a>\n" + u"<BR/>\n";
    });
    html += u"</body>\n";
    // For class "A" and method key "b" the key is "#class:A:method:b". classPagesAdd builds its
    // links from this key, so the format is decided here alone.
    return {u"#class:" + className + u":method:" + methodKey, html, nameEn, nameRu};
}

// The top-level member "method" makes no page; it is only reported.
void localConsoleHelpBrowser::methodMemberPrint(const localValueDescription& value)
{
    const std::string text = u8text(value.toString());
    std::cout << text << localConsoleTrace("parseHelpFromJson", __LINE__) << std::endl;
    // A value that is not an object ends after one line. An object is printed a second time,
    // followed by its keys if it is a table, or by the same text once more if it is not.
    if (value.type != localValueDescription::typeObject) return;
    std::cout << text << localConsoleTrace("parseHelpFromJson", __LINE__) << std::endl;
    if (localValueTable* table = tableOf(value)) {
        membersVisit(table, [](const std::u16string& key, const localValueDescription&) {
            std::cout << u8text(key) << localConsoleTrace("parseHelpFromJson", __LINE__) << std::endl;
        });
        return;
    }
    std::cout << text << localConsoleTrace("parseHelpFromJson", __LINE__) << std::endl;
}
