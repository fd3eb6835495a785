// localConsole history: "console_history.log" read once at construction, each new command
// appended as one whole line, Up and Down walking the list, and Return taking the input line.
#include <QTextBlock>
#include <fstream>

#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "localConsole.h"
#include "widgets/localVCL.h"

namespace {

const char16_t* const historyName = u"console_history.log";

} // namespace

// The history file is found in the standard folders; when none holds it a box says so and
// new commands go to a file of that name in the working directory of this moment.
void localConsole::historyLoad()
{
    history.clear();
    historyIndex = 0;
    const std::u16string folder = localStd::fileFindInStandartPath(historyName);
    if (folder.empty()) {
        historyFileName =
            localStd::userFilePathGet(localStd::cwdAsStdWString(), historyName, localStd::userFileKind::state);
        if (!localStd::fileExist(historyFileName)) {
            localVCL::messageBoxTimed(u"Файл " + std::u16string(historyName) + u" не найден!", std::u16string(), 0);
            return;
        }
    } else {
        historyFileName = folder + localStd::pathSeparatorAsStdWString + historyName;
    }
    std::ifstream in(localStd::fileNameAsStdStringForOsOperations(historyFileName), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const QString entry = QString::fromStdU16String(localString::stdStringMultibyteToStdWstring(line)).trimmed();
        if (!entry.isEmpty()) history.append(entry);
    }
    historyIndex = static_cast<int>(history.size());
}

// One write on a descriptor opened for appending, so that two consoles never split or lose
// each other's lines; opening never waits.
void localConsole::regularFileAppend(const std::u16string& fileName, const std::string& bytes)
{
    localFileWrite::append(localStd::fileNameAsStdStringForOsOperations(fileName), bytes);
}

void localConsole::historyFileAppend(const QString& command)
{
    regularFileAppend(historyFileName, localString::wstringToStdStringMultibyte(command.toStdU16String()) + '\n');
}

// Replaces the input line by the prompt and the entry.
void localConsole::historyLineShow(const QString& entry)
{
    lineUnderCursorRemove();
    QTextCursor cursor = textCursor();
    cursor.insertText(prompt + entry, cursor.block().charFormat());
    setTextCursor(cursor);
}

void localConsole::historyBack()
{
    if (historyIndex == 0) return;
    historyLineShow(history.at(historyIndex - 1));
    --historyIndex;
}

void localConsole::historyForward()
{
    const int count = static_cast<int>(history.size());
    if (historyIndex >= count) return;
    historyLineShow(historyIndex == count - 1 ? QString() : history.at(historyIndex + 1));
    ++historyIndex;
}

// Return: an empty input gives a new prompt line; otherwise the trimmed input is recorded
// (unless it repeats the last entry) and run busy.
void localConsole::commandFromCurrentLine()
{
    const QTextCursor cursor = textCursor();
    if (cursor.positionInBlock() == promptLength) {
        promptInsert(true, std::u16string());
        return;
    }
    const QString command = cursor.block().text().mid(promptLength).trimmed();
    if (history.isEmpty() || history.last() != command) {
        history.append(command);
        historyFileAppend(command);
    }
    historyIndex = static_cast<int>(history.size());
    commandRunBusy(command);
}
