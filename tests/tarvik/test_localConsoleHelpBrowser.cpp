// Tests of the help browser: the pages made from a help description, byte for byte; the
// missing page and the list of all pages; Backspace; links clicked with the mouse.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "localConsoleHelpBrowser.h"
#include "support/shellTestSupport.h"
#include "values/localValueTable.h"

using shellTest::stateText;
using shellTest::w;

namespace {

// The text is compared character for character, both here through styleSheetHeader() and as the
// head of each expected page, so spacing, line ends and spelling may change only together with the
// browser's own header.
const std::string style =
    "<style type=\"text/css\">\n"
    "body {font-family: \"Arial Cyr\" ; font: 12pt ; font-weight:NONE; text-align:justyfy; margin-left: 0px; "
    "margin-top: 0px; margin-right: 0px; margin-bottom: 0px; color:None; background-color:None; }\n"
    "functionName {font-family: \"Courier\"; font: 12pt bold; display:none; font-weight:bold; color:NONE; }\n"
    "i{font-family: \"Times New Roman\" ; font-weight:NONE; font-style: italic; text-align:justyfy; margin-left: 0px; "
    "margin-top: 0px; margin-right: 0px; margin-bottom: 0px; color:blue; background-color:None; }\n"
    "a{color:green; display:inline;}\n"
    "</style>\n";
// The link leads to "#main", the one row a new browser starts with. Method pages, class pages and
// the list of pages carry it; the "main" and "console" pages do not.
const std::string mainLink = "<a href=\"#main\">Главная</a><BR/>\n";
// Indents the syntax, the return value and each parameter line of a method page.
const std::string nbsp4 = "&nbsp;&nbsp;&nbsp;&nbsp;";

// The browser keeps UTF-16 text; the tests compare narrow strings, so that expected pages can be
// joined from plain literals.
std::string u8(const std::u16string& text) { return localString::wstringToStdStringMultibyte(text); }

// The page of a method; params and links are HTML fragments as the browser writes them.
std::string methodPage(const std::string& className, const std::string& nameEn, const std::string& nameRu,
                       const std::string& syntax, const std::string& params, const std::string& returnValue,
                       const std::string& about, const std::string& example, const std::string& links)
{
    // Every heading is written even when its value is empty, so a method with names alone still
    // gives the whole skeleton. The mixture of <BR> and <BR/> belongs to the expected bytes and
    // must not be evened out.
    return style + "<body>\n" + mainLink + "<pre></pre>" + "<i>метод</i> <functionName>" + nameEn +
           "</functionName> <i>или</i> <functionName>" + nameRu + "</functionName> <BR/><BR/>\n" +
           "<i><B>Синтаксис:</B></i> <BR/><BR/>\n" + nbsp4 + syntax + "<BR/>\n<BR/>\n" +
           "<i><B>Параметры:</B></i> <BR/>\n<BR/>\n" + params + "<BR/>\n" +
           "<i><B>Возвращаемое значение:</B></i><BR/>\n<BR/>\n" + nbsp4 + returnValue + "<BR>\n<BR/>\n" +
           "<i><B>Описание:</B></i><BR/>\n<BR/>\n" + about + "<BR>\n<BR/>\n" + "<i><B>Пример:</B></i><BR>\n<BR/>\n" +
           "<pre>" + example + "<BR>\n</pre>" + "<i><B>Ссылки:</B></i><BR>\n<BR/>\n" + "<a href=\"#class:" + className +
           "\" >класс " + className + "</a>\n<BR/>\n" + links + "</body>\n";
}

// The page of a class listing its methods as (key without "#", nameEn).
std::string classPage(const std::string& className, const std::string& text,
                      const std::vector<std::pair<std::string, std::string>>& methods)
{
    // The methods heading stands even when the class has no methods, as for class "E" below, whose
    // text is empty too.
    std::string html = style + "<body>\n" + mainLink + "<BR/>\n" + "Это класс " + className + "<BR/>\n<BR/>\n" + text +
                       "<BR/>\n<BR/>\n" + "Доступные методы:<BR/>\n<BR/>\n";
    // The "#" is added here, so callers pass bare keys: {"class:A:method:m", "mA"} becomes a link
    // to "#class:A:method:m" reading "mA()".
    for (const auto& m : methods) html += "<BR/>\n<a href=\"#" + m.first + "\">" + m.second + "()</a><BR/>\n";
    return html + "<BR/>\n<BR/>\n<BR/>\n</body>\n";
}

// The list of all pages for (key without "#", nameEn) rows.
std::string allPages(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // Unlike on a class page, the names in this list carry no "()".
    std::string html = style + "<body>\n" + mainLink + "<BR/>\n" + "Это полный список страниц. <BR/>\n<BR/>\n" +
                       "Доступные страницы:<BR/>\n<BR/>\n";
    // A row without an English name still gets its link, only with nothing between the tags:
    // {"main", ""} gives <a href="#main"></a>.
    for (const auto& r : rows) html += "<BR/>\n<a href=\"#" + r.first + "\">" + r.second + "</a><BR/>\n";
    return html + "<BR/>\n<BR/>\n<BR/>\n</body>\n";
}

// Both classes call their method "m", so the pages stay apart only because the class name is part
// of the key. "B" has its members in the reverse order of "A", which shows that a class page does
// not depend on that order.
const char* const twoClasses = R"({
  "class": {
    "A": {"text": "about A", "method": {"m": {"nameEn": "mA", "nameRu": "мА"}}},
    "B": {"method": {"m": {"nameEn": "mB", "nameRu": "мБ"}}, "text": "about B"}
  }
})";

// Each test gets a fresh browser, so its table and history begin with "#main" alone. The helpers
// turn the browser's table, history and printed output into narrow strings that can be compared
// whole.
class HelpBrowser : public testing::Test {
protected:
    localConsoleHelpBrowser browser;

    // The pages as "Key|nameEn|nameRu" rows.
    std::vector<std::string> rows()
    {
        // Rows keep the table's order, so a comparison also checks the order in which pages were
        // added. Column 1 is left out; page text is read through html().
        std::vector<std::string> all;
        for (unsigned r = 0; r < browser.pages->rowsCount(); ++r)
            all.push_back(cell(r, 0) + "|" + cell(r, 2) + "|" + cell(r, 3));
        return all;
    }
    std::string cell(unsigned row, unsigned column)
    {
        // The pointer is used without a null check, so the cell must exist; rows() keeps to this
        // by stopping at rowsCount().
        return u8(browser.pages->valueGetAsPointer(row, column)->wStr.str());
    }
    std::string html(const char16_t* key) { return u8(browser.pageHtmlGet(key)); }
    std::vector<std::string> history()
    {
        // The oldest key comes first, so back() is the page shown last.
        std::vector<std::string> keys;
        for (const std::u16string& k : browser.pageHistory) keys.push_back(u8(k));
        return keys;
    }
    bool parse(const std::string& text, std::string* output = nullptr)
    {
        // The capture must stand before the parse starts, since messages are printed during it. It
        // is made even when the caller wants no output. The masked text is what the tests compare,
        // with "line: N" in place of a line number.
        shellTest::coutCapture out;
        const bool ok = browser.parseHelpFromJson(w(text));
        if (output) *output = shellTest::masked(out.str());
        return ok;
    }
};

TEST_F(HelpBrowser, StartsWithAnEmptyMainPageAndWindowIcon)
{
    // The "#main" row exists before any help is loaded, but has neither names nor text; the next
    // tests build on both facts.
    EXPECT_EQ(rows(), std::vector<std::string>{"#main||"});
    EXPECT_EQ(html(u"#main"), "");
    EXPECT_EQ(history(), std::vector<std::string>{"#main"});
    EXPECT_FALSE(browser.isVisible());
    EXPECT_FALSE(browser.windowIcon().isNull());
    EXPECT_TRUE(browser.openLinks());
    EXPECT_TRUE(browser.openExternalLinks());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The size is a share of the screen area left free by panels, cut to whole pixels: a free
    // width of 1366 gives 614.7, so 614.
    EXPECT_EQ(browser.size(), QSize(static_cast<int>(screen.width() * 0.45), static_cast<int>(screen.height() * 0.75)));
    EXPECT_EQ(u8(localConsoleHelpBrowser::styleSheetHeader()), style);
}

// A missing page (here "#main", still empty) shows "#404", then the list, which names
// "#404" and, from the second time on, "#allPages", both without text.
TEST_F(HelpBrowser, AMissingPageShows404ThenTheListOfAllPages)
{
    // One click on a missing page adds two keys to the history, "#404" and "#allPages". The key
    // asked for is not recorded, as "#nowhere" below shows as well.
    browser.onAnchorClicked(QUrl(QStringLiteral("#main")));
    EXPECT_EQ(history(), (std::vector<std::string>{"#main", "#404", "#allPages"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"#main||", "#404||", "#allPages||"}));
    EXPECT_EQ(html(u"#404"), "Страница не найдена!");
    // The list names "#404" but not itself: its text was made before its own row was in the table.
    EXPECT_EQ(html(u"#allPages"), allPages({{"main", ""}, {"404", ""}}));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Это полный список страниц.")));

    browser.pageDisplay(u"", u"<b>no key</b>"); // a row without a key is left out of the list
    browser.pageShow(u"#nowhere");
    EXPECT_EQ(history(), (std::vector<std::string>{"#main", "#404", "#allPages", "", "#404", "#allPages"}));
    EXPECT_EQ(html(u"#allPages"), allPages({{"main", ""}, {"404", ""}, {"allPages", ""}}));
    // Four rows are "#main", "#404", "#allPages" and the one with the empty key: showing the two
    // service pages again reuses their rows, although the history gets their keys a second time.
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(HelpBrowser, TwoClassesGiveMethodPagesBeforeTheirClassPage)
{
    ASSERT_TRUE(parse(twoClasses));
    // A class has one name in the description, and it fills both name columns. A method row takes
    // its two names from "nameEn" and "nameRu".
    EXPECT_EQ(rows(), (std::vector<std::string>{"#main||", "#class:A:method:m|mA|мА", "#class:A|A|A",
                                                "#class:B:method:m|mB|мБ", "#class:B|B|B"}));
    EXPECT_EQ(html(u"#class:A:method:m"), methodPage("A", "mA", "мА", "", "", "", "", "", ""));
    EXPECT_EQ(html(u"#class:A"), classPage("A", "about A", {{"class:A:method:m", "mA"}}));
    EXPECT_EQ(html(u"#class:B"), classPage("B", "about B", {{"class:B:method:m", "mB"}}));
    EXPECT_EQ(html(u"#class:B:method:m"), methodPage("B", "mB", "мБ", "", "", "", "", "", ""));
    // The list follows the table's order and shows the English names. "main" has none here because
    // this description has no "main" member.
    EXPECT_EQ(u8(browser.allPagesHtmlGet()), allPages({{"main", ""},
                                                       {"class:A:method:m", "mA"},
                                                       {"class:A", "A"},
                                                       {"class:B:method:m", "mB"},
                                                       {"class:B", "B"}}));
}

TEST_F(HelpBrowser, AMethodPageListsItsParametersAndLinks)
{
    // "s" stands before "n" so that the parameters would change places if they were sorted by
    // name; the page must keep the order of the description. The "unknown" member must leave no
    // trace on the page.
    const char* const json = "{\"class\": {\"СТРОКА\": {\"method\": {\"len\": {"
                             "\"nameEn\": \"LEN\", \"nameRu\": \"ДЛИНА\", \"syntax\": \"ДЛИНА(s)\","
                             "\"returnValue\": \"число\", \"description\": \"Длина <строки>.\","
                             "\"example\": \"? ДЛИНА('аб');\", \"parameter\": {\"s\": \"строка\", \"n\": \"число\"},"
                             "\"seeAlso\": {\"class:СТРОКА:method:sub\": \"ПОДСТРОКА\", \"main\": \"главная\"},"
                             "\"unknown\": \"ignored\"}}}}}";
    ASSERT_TRUE(parse(json));
    // The angle brackets around a parameter name are written as entities, so they show as text.
    // The description goes in as it stands: its "<строки>" reaches the page unescaped.
    const std::string params = nbsp4 + "&lt;s&gt; - строка<BR/>\n<BR/>\n" + nbsp4 + "&lt;n&gt; - число<BR/>\n<BR/>\n";
    // The keys of "seeAlso" are written without "#", which the browser adds to the link.
    const std::string links = "<a href=\"#class:СТРОКА:method:sub\" > ПОДСТРОКА</a>\n<BR/>\n"
                              "<a href=\"#main\" > главная</a>\n<BR/>\n";
    EXPECT_EQ(html(u"#class:СТРОКА:method:len"), methodPage("СТРОКА", "LEN", "ДЛИНА", "ДЛИНА(s)", params, "число",
                                                            "Длина <строки>.", "? ДЛИНА('аб');", links));
}

// Members of other types are skipped or left empty; "main", "console" and "remarks" make
// pages; "method" at the top only prints; the main page can then be shown.
TEST_F(HelpBrowser, TopLevelPagesAndMembersOfOtherTypes)
{
    std::string output;
    // "console" stands before "main" here, yet "#main" stays the first row, since its existing row
    // is filled in place. "other" gives no row at all.
    const char* const json = R"({"console": "C", "main": "Hello", "remarks": "R", "other": "x", "method": "M",
        "class": {"E": "no table", "F": {"text": {"a": "b"}, "method": "no table"},
                  "G": {"method": {"g": "no table", "h": {"parameter": "no table", "nameEn": "h"}}}}})";
    ASSERT_TRUE(parse(json, &output));
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "#main|main page|главная страница", "#console|#console lkjhlkj|#console страница",
                          "#remarks|#remarks lkjhlkj|#remarks страница", "#class:E|E|E", "#class:F|F|F",
                          "#class:G:method:g||", "#class:G:method:h|h|", "#class:G|G|G"}));
    EXPECT_EQ(html(u"#main"), style + "<body>\nHello</body>\n");
    EXPECT_EQ(html(u"#console"), style + "<body>\nC</body>\n");
    EXPECT_EQ(html(u"#class:E"), classPage("E", "", {}));
    // Method "g" is a string instead of a table, but still gets a row and a page, both with empty
    // names.
    EXPECT_EQ(html(u"#class:G:method:g"), methodPage("G", "", "", "", "", "", "", "", ""));
    EXPECT_EQ(html(u"#class:G:method:h"), methodPage("G", "h", "", "", "", "", "", "", ""));
    EXPECT_EQ(output, "M func: parseHelpFromJson file: localConsole line: N\n");

    browser.onAnchorClicked(QUrl(QStringLiteral("#main")));
    EXPECT_EQ(history().back(), "#main");
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Hello")));
}

TEST_F(HelpBrowser, AMethodListAtTheTopIsPrintedKeyByKey)
{
    std::string output;
    // A table under a top-level "method" has its keys printed, while a string there, as in the
    // test above, is printed itself.
    ASSERT_TRUE(parse(R"({"method": {"x": "1", "y": "2"}})", &output));
    const std::string at = " func: parseHelpFromJson file: localConsole line: N\n";
    const size_t first = output.find('\n');
    ASSERT_NE(first, std::string::npos);
    // The wording of the first line is not fixed here: it is taken from the output, line end
    // included, and must then appear exactly twice before the two keys.
    const std::string line = output.substr(0, first + 1);
    EXPECT_EQ(output, line + line + "x" + at + "y" + at);
    EXPECT_EQ(rows().size(), 1u);
}

// Text that is not a JSON object of strings and objects: two messages, no page.
TEST_F(HelpBrowser, MalformedJsonAddsNoPage)
{
    // The case with "class": 7 has a good "main" before the bad member. The "#main" row must still
    // have no names afterwards, so a failed parse does not keep the part that was read.
    const char* const texts[] = {"",
                                 "not json",
                                 "[\"a\"]",
                                 R"({"main": 5})",
                                 R"({"main": "Hello", "class": 7})",
                                 R"({"main": "unclosed)",
                                 R"({"class": {"A": {"method": [1]}}})"};
    // These 1100 nested objects are all closed, so the text is well formed; it is refused for its
    // depth alone.
    std::string deep;
    for (int i = 0; i < 1100; ++i) deep += "{\"a\":\n";
    deep += "\"x\"" + std::string(1100, '}');
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    all.push_back(deep);
    for (const std::string& text : all) {
        SCOPED_TRACE(text.substr(0, 40));
        std::string output;
        EXPECT_FALSE(parse(text, &output));
        const std::string message = stateText(localReturnStateJsonParse);
        // Only the end of the output is compared, because other text may stand before it. The
        // reader's message comes first, then that of the caller.
        const std::string ending = message + " func: fillFromJson file: ..//lib//localInterpretatorUTF8 line: N\n" +
                                   message + " func: parseHelpFromJson file: localConsole line: N\n";
        // Without this check a shorter output would make the unsigned subtraction below wrap
        // round, and substr would throw instead of the test failing plainly.
        ASSERT_GE(output.size(), ending.size());
        EXPECT_EQ(output.substr(output.size() - ending.size()), ending);
        // One browser takes all the texts in turn, so a page left by one of them would also show
        // in the checks that follow.
        EXPECT_EQ(rows(), std::vector<std::string>{"#main||"});
    }
}

// Backspace needs four keys: it drops the current page and shows the one before.
TEST_F(HelpBrowser, BackspaceGoesBackFromFourKeysOn)
{
    ASSERT_TRUE(parse(twoClasses));
    browser.pageShow(u"#class:A");
    browser.pageShow(u"#class:B");
    // Parsing adds rows but no history: the three keys are the starting "#main" and the two pages
    // shown. That is one too few, so the first Backspace changes nothing.
    ASSERT_EQ(history(), (std::vector<std::string>{"#main", "#class:A", "#class:B"}));
    QTest::keyClick(&browser, Qt::Key_Backspace);
    EXPECT_EQ(history(), (std::vector<std::string>{"#main", "#class:A", "#class:B"}));

    browser.pageShow(u"#class:A:method:m");
    QTest::keyClick(&browser, Qt::Key_A);
    EXPECT_EQ(history().size(), 4u);
    QTest::keyClick(&browser, Qt::Key_Backspace);
    // Going back from four keys leaves three: the page shown again is not added as a new key.
    // Another Backspace would therefore do nothing.
    EXPECT_EQ(history(), (std::vector<std::string>{"#main", "#class:A", "#class:B"}));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Это класс B")));
}

// A mouse click on a class page's method link shows that method's page.
TEST_F(HelpBrowser, ClickingAMethodLinkShowsTheMethodPage)
{
    ASSERT_TRUE(parse(twoClasses));
    browser.show();
    // The click needs a window that is really laid out, as its position is computed from the text
    // on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.pageShow(u"#class:A");
    const QTextCursor link = browser.document()->find(QStringLiteral("mA()"));
    ASSERT_FALSE(link.isNull());
    QTextCursor middle(browser.document());
    // One character past the start lies between "m" and "A", so the click falls inside the link
    // and not on its edge.
    middle.setPosition(link.selectionStart() + 1);
    const QPoint at = browser.cursorRect(middle).center();
    // cursorRect() gives viewport coordinates, so the click must go to the viewport and not to the
    // browser widget.
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(history().back(), "#class:A:method:m");
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Синтаксис:")));
    browser.hide();
}

} // namespace
