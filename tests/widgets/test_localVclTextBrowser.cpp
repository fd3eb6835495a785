// Tests of the help browser: pages by name, files in code page 1251, the history with
// Backspace, links to nothing (through a real mouse click) and unreadable targets.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>
#include <sys/stat.h>

#include "base/localString.h"
#include "support/test_stringSupport.h"
#include "widgets/localVclTextBrowser.h"

namespace {

// A browser with the pages INTRO, SYNTAX, A, B and C.
struct pagedBrowser {
    localVclTextBrowser browser;
    pagedBrowser()
    {
        for (const char16_t* name : {u"INTRO", u"SYNTAX", u"A", u"B", u"C"})
            browser.pages.push_back({name, std::u16string(u"<p>page ") + name + u"</p>"});
    }
    std::string shown() const { return browser.toPlainText().toStdString(); }
    // Calls the handler of a clicked link directly, so no layout or mouse position is needed.
    void follow(const char* target) { browser.onAnchorClicked(QUrl(QString::fromUtf8(target))); }
    void backspace() { QTest::keyClick(&browser, Qt::Key_Backspace); }
};

} // namespace

TEST(localVclTextBrowser, pageOpenByNameOrFile)
{
    pagedBrowser b;
    // The leading # and the case of the name do not matter: "#syntax" finds SYNTAX.
    EXPECT_TRUE(b.browser.pageOpen(u"#syntax"));
    EXPECT_EQ(b.shown(), "page SYNTAX");
    EXPECT_TRUE(b.browser.pageOpen(u"Intro"));
    EXPECT_EQ(b.shown(), "page INTRO");
    EXPECT_FALSE(b.browser.pageOpen(u"/nonexistent/nothing.htm"));
    EXPECT_FALSE(b.browser.pageOpen(u"unknown"));
    EXPECT_EQ(b.shown(), "page INTRO");
    // pageOpen leaves the history alone; only followed links enter it.
    EXPECT_TRUE(b.browser.history.empty());
    EXPECT_FALSE(b.browser.openExternalLinks());
    EXPECT_TRUE(b.browser.openLinks());
}

TEST(localVclTextBrowser, historyWithBackspace)
{
    pagedBrowser b;
    b.browser.pageOpen(u"INTRO");
    b.backspace(); // nothing to go back to
    EXPECT_EQ(b.shown(), "page INTRO");
    b.follow("A");
    b.follow("b");
    // The history keeps the target as it was written in the link: "b", although the page is named
    // B.
    EXPECT_EQ(b.browser.history, (std::vector<std::u16string>{u"A", u"b"}));
    EXPECT_EQ(b.browser.historyIndex, 1);
    b.backspace();
    EXPECT_EQ(b.shown(), "page A");
    EXPECT_EQ(b.browser.historyIndex, 0);
    b.backspace(); // the start page is not in the history
    EXPECT_EQ(b.shown(), "page A");
    // Following a link from index 0 drops what lay after it: A, b becomes A, C, and the index
    // moves to 1.
    b.follow("C");
    EXPECT_EQ(b.browser.history, (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(b.browser.historyIndex, 1);
    b.follow("nowhere"); // nothing shown: the history stays
    EXPECT_EQ(b.browser.history, (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(b.shown(), "page C");
}

TEST(localVclTextBrowser, otherKeysAreSwallowed)
{
    pagedBrowser b;
    // An editable browser would normally insert typed letters, so an unchanged page shows that the
    // keys were stopped.
    b.browser.setReadOnly(false);
    b.browser.pageOpen(u"A");
    QTest::keyClicks(&b.browser, QStringLiteral("xyz"));
    EXPECT_EQ(b.shown(), "page A");
}

TEST(localVclTextBrowser, filesInCodePage1251)
{
    textTest::tempFolder folder;
    textTest::fileBytesPut(folder / "utf8.htm", "<p>Справка по языку</p>");
    int status = -1;
    textTest::commandRun("iconv -f UTF-8 -t CP1251 " + folder / "utf8.htm" + " > " + folder / "help.htm", "", &status);
    ASSERT_EQ(status, 0);
    // Makes sure that the conversion changed the bytes; otherwise a browser reading UTF-8 would
    // pass as well.
    ASSERT_NE(textTest::fileBytesGet(folder / "help.htm"), textTest::fileBytesGet(folder / "utf8.htm"));
    pagedBrowser b;
    b.browser.pageOpen(u"A");
    b.follow((folder / "help.htm").c_str());
    EXPECT_EQ(b.shown(), "Справка по языку");
    EXPECT_EQ(b.browser.history.size(), 1u);
}

TEST(localVclTextBrowser, unreadableTargetsShowTheReadingError)
{
    textTest::tempFolder folder;
    textTest::fileBytesPut(folder / "locked.htm", "<p>secret</p>");
    std::filesystem::permissions(folder / "locked.htm", std::filesystem::perms::none);
    const bool lockWorks = !std::ifstream(folder / "locked.htm").good(); // root reads anyway
    // Opening a pipe without a writer for reading normally blocks, and /dev/zero has no end. A
    // browser that simply read its target would hang here instead of failing.
    mkfifo((folder / "pipe").c_str(), 0600);
    std::vector<std::string> targets = {folder.path, folder / "pipe", "/dev/zero"};
    if (lockWorks) targets.push_back(folder / "locked.htm");
    for (const std::string& target : targets) {
        pagedBrowser b;
        b.browser.pageOpen(u"A");
        // A target that exists but cannot be read counts as opened and replaces the page with the
        // error text, while a missing one returns false and keeps the page.
        EXPECT_TRUE(b.browser.pageOpen(u16(target))) << target;
        EXPECT_EQ(b.shown(), "Ошибка чтения файла!") << target;
    }
}

TEST(localVclTextBrowser, aClickedLinkToNothingKeepsThePage)
{
    pagedBrowser b;
    b.browser.pages.push_back({u"START", u"<p><a href=\"nowhere.htm\">nowhere</a> and <a href=\"#b\">bee</a></p>"});
    b.browser.resize(300, 200);
    // The clicks need a shown browser of a fixed size, since the position of the text comes from
    // its layout.
    b.browser.show();
    b.browser.pageOpen(u"start");
    // Clicks the middle of the first character of the link text that starts at position.
    auto click = [&](int position) {
        // Turns a text position into a point of the viewport: three pixels right of the cursor's
        // place and at half the height of the line.
        QTextCursor cursor(b.browser.document());
        cursor.setPosition(position);
        const QRect r = b.browser.cursorRect(cursor);
        const QPoint at(r.x() + 3, r.center().y());
        QTest::mouseClick(b.browser.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    click(0);
    EXPECT_EQ(b.shown(), "nowhere and bee");
    EXPECT_TRUE(b.browser.history.empty());
    // "nowhere and " has 12 characters, so position 12 is the first letter of the second link.
    click(static_cast<int>(QStringLiteral("nowhere and ").size()));
    EXPECT_EQ(b.shown(), "page B");
    // The dead link left no entry, and the second one is stored with its #.
    EXPECT_EQ(b.browser.history, std::vector<std::u16string>{u"#b"});
}
