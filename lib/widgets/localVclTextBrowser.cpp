// localVclTextBrowser: pages, files, links and the history of the help browser.
#include "widgets/localVclTextBrowser.h"

#include <QIcon>
#include <QKeyEvent>
#include <algorithm>

#include "base/localStd.h"
#include "base/localString.h"

// Shows help pages by name or from files and remembers the links followed. A click leads to
// onAnchorClicked, which calls pageOpen and records the target only if something was shown.
// Backspace reopens the previous entry through pageOpen without recording it. doSetSource loads
// nothing, so pageOpen alone replaces the text.
localVclTextBrowser::localVclTextBrowser() : QTextBrowser(nullptr)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/logoMarn_3232.png")));
    setOpenLinks(true);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &localVclTextBrowser::onAnchorClicked);
}

bool localVclTextBrowser::pageOpen(const std::u16string& target)
{
    std::u16string key = localString::wstringToUpper(target);
    // The target "#prices" is looked up as "PRICES". The file test below uses the target
    // unchanged, as file names may depend on case.
    if (!key.empty() && key[0] == u'#') key.erase(0, 1);
    for (const pageRef_t& page : pages) {
        if (page.name != key) continue;
        setText(QString::fromStdU16String(page.html));
        return true;
    }
    if (!localStd::pathExist(target)) return false;
    std::u16string text;
    localReturnStateType state = localReturnStateOk;
    // Only a readable regular file is read: a folder, a pipe or a device is an error.
    if (!localStd::fileExist(target) || !localString::readFromFile(state, target, text, u"CP1251"))
        text = u"Ошибка чтения файла!";
    setText(QString::fromStdU16String(text));
    return true;
}

void localVclTextBrowser::onAnchorClicked(const QUrl& url)
{
    const std::u16string target = url.toString().toStdU16String();
    if (!pageOpen(target)) return;
    // Entries after the current one are dropped: with A, B, C and index 0, following D keeps one
    // entry and gives A, D with index 1.
    const std::size_t kept = static_cast<std::size_t>(std::max(historyIndex, 0)) + 1;
    if (kept < history.size()) history.resize(kept);
    history.push_back(target);
    historyIndex = static_cast<int>(history.size()) - 1;
}

void localVclTextBrowser::keyPressEvent(QKeyEvent* event)
{
    // Entry 0 is the first followed link, so there is nothing to go back to from it.
    if (event->key() != Qt::Key_Backspace || historyIndex <= 0) return;
    if (static_cast<std::size_t>(historyIndex) > history.size()) return;
    // The index moves only when the page was shown, so it keeps matching the text on screen.
    if (pageOpen(history[static_cast<std::size_t>(historyIndex) - 1])) --historyIndex;
}

void localVclTextBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType)
{
    if (name.hasFragment()) scrollToAnchor(name.fragment());
}
