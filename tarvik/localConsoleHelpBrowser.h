// localConsoleHelpBrowser: a hypertext help window: HTML pages kept under "#" keys, made
// from a help description in JSON, followed by link and left again with Backspace.
// Nothing in the programs opens it. GUI thread.
#pragma once
#include <QTextBrowser>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

class localValueDescription;
class localValueTable;

class localConsoleHelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    // Columns of `pages`.
    enum pageColumn { pageKey = 0, pageHtml = 1, pageNameEn = 2, pageNameRu = 3 };

    std::unique_ptr<localValueTable> pages;  // "Key", "HTML", "nameEn", "nameRu"; a string each
    std::vector<std::u16string> pageHistory; // keys shown, oldest first

    // A browser without parent, not shown, holding the empty page "#main".
    localConsoleHelpBrowser();
    ~localConsoleHelpBrowser() override;

    // Adds the pages of a help description; false, with two lines printed and no page
    // added, when the text is not a JSON object of strings and objects.
    bool parseHelpFromJson(const std::u16string& text);
    // Shows the page of that key; a missing or empty one shows "#404", then the list.
    void pageShow(std::u16string key);
    // Shows the HTML, stores it under the key (replacing or adding a row), records the key.
    void pageDisplay(std::u16string key, std::u16string html);
    // The HTML of the first row with exactly that key; empty when there is none.
    std::u16string pageHtmlGet(std::u16string key);
    // The page listing every page (rows without a key left out).
    std::u16string allPagesHtmlGet();
    // The style block every generated page begins with.
    static std::u16string styleSheetHeader();

public slots:
    void onAnchorClicked(const QUrl& url);

protected:
    // Backspace with at least four keys recorded shows the page before the current one;
    // every other key is ignored.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct pageRow {
        std::u16string key, html, nameEn, nameRu;
    };
    // The first row with that key, or -1.
    int pageRowFind(const std::u16string& key);
    // Stores the row under its key: the first row so keyed is replaced, else it is appended.
    void pageRowPut(const pageRow& row);
    std::u16string cell(int row, pageColumn column);
    void cellSet(int row, pageColumn column, const std::u16string& text);
    void classPagesAdd(const std::u16string& className, const localValueDescription& description);
    pageRow methodPageMake(const std::u16string& className, const std::u16string& methodKey,
                           const localValueDescription& description);
    static void methodMemberPrint(const localValueDescription& value);
};
