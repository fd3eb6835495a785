// localVclTextBrowser: a small help browser over named pages that its creator supplies,
// following links to those pages and to HTML files in code page 1251, back with
// Backspace. GUI thread.
#pragma once
#include <QTextBrowser>
#include <string>
#include <vector>

class localVclTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    struct pageRef_t {
        std::u16string name; // upper case
        std::u16string html;
    };

    localVclTextBrowser(); // without parent, no pages, no history

    // Shows the page named by the target (case aside, a leading "#" dropped), else the file
    // it names; the history is not touched. False when nothing was shown.
    bool pageOpen(const std::u16string& target);

    std::vector<pageRef_t> pages;        // filled by the creator
    std::vector<std::u16string> history; // the targets of followed links
    int historyIndex = 0;                // the current entry of history

public slots:
    void onAnchorClicked(const QUrl& url);

protected:
    // Backspace goes back; every other key is swallowed.
    void keyPressEvent(QKeyEvent* event) override;
    // Qt's own loading of a link: only an anchor in the shown page is followed; the page
    // is never replaced by what Qt would load.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};
