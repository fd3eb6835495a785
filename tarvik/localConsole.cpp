// localConsole: construction, colours, the prompt and output lines, and the slots through
// which standard output and the step debugger reach the console.
#include "localConsole.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "coutBufferClass.h"
#include "engine/localContextUTF8.h"
#include "engine/localOperatorCompiled.h"
#include "widgets/localProgramRun.h"

namespace {

QTextCharFormat colourFormat(Qt::GlobalColor colour)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour, Qt::SolidPattern));
    return format;
}

} // namespace

localConsole::localConsole(QWidget* parent) : QPlainTextEdit(parent), context(new localContextUTF8())
{
    normalPrompt = QStringLiteral("localInterpretatorUTF8> ");
    busyPrompt = QStringLiteral("Wait!!!") + QString(92, QLatin1Char(' '));
    promptLength = static_cast<int>(normalPrompt.size());
    busyPrompt.truncate(promptLength);
    prompt = normalPrompt;
    promptInsert(false, std::u16string());
    promptModeSet(false);
    historyLoad();
    coutBuffer = std::make_unique<coutBufferClass>(this);

    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Base, Qt::black);
    colours.setColor(QPalette::All, QPalette::Text, Qt::green);
    setPalette(colours);
    QFont typeface = font();
    typeface.setPointSize(12);
    setFont(typeface);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);                          // text enters only by typing into the input line
    setAttribute(Qt::WA_InputMethodEnabled, false); // so every character passes the key filter
    fKeyCommandsFill();
    localProgramRun::escapeStopsSet(true); // Esc at the busy prompt is a Stop too

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    resize(screen.width() / 2, screen.height() * 3 / 4);
    iniFileName =
        localStd::userFilePathGet(localStd::cwdAsStdWString(), u"localConsole.ini", localStd::userFileKind::settings);
    initFromFile();
}

// The debug run ends first. The context goes with the console unless it is the process's
// global one, which the rest of the program (MANUAL's context, windows the scripts opened)
// still stands on, or a worker that did not end still runs in it.
localConsole::~localConsole()
{
    if (debugThreadEnd() && context != localContextUTF8::globalContext) delete context;
}

// F4 lists the program folder's "prgTest" through RUN: the folder quoted for the shell, the
// command a Lumra string (a double quote in the path joined in as '"').
void localConsole::fKeyCommandsFill()
{
    const std::u16string folder = localStd::binaryPathAsStdWString() + u"/prgTest";
    std::u16string shellQuoted = u"'";
    for (char16_t c : folder) shellQuoted += c == u'\'' ? std::u16string(u"'\\''") : std::u16string(1, c);
    shellQuoted += u"'";
    std::u16string literal = u"\"ls -la ";
    for (char16_t c : shellQuoted) literal += c == u'"' ? std::u16string(u"\" + '\"' + \"") : std::u16string(1, c);
    literal += u"\"";
    fKeyCommands = {u"help", u"trying", u"", u"run " + literal, u"", u"", u"display memory", u"clear memory", u"",
                    u"",     u"",       u""};
    altF1Command = ctrlF1Command = shiftF1Command = u"manual";
}

void localConsole::scrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

// Removing the input line takes its whole block: a wrapped line leaves no fragment.
void localConsole::lineUnderCursorRemove()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void localConsole::promptInsert(bool newLine, std::u16string text)
{
    QTextCursor cursor = textCursor();
    if (newLine) cursor.insertBlock();
    const QTextCharFormat green = colourFormat(Qt::green);
    cursor.setBlockCharFormat(green);
    cursor.insertText(text.empty() ? prompt : QString::fromStdU16String(text), green);
    setTextCursor(cursor);
    scrollToEnd();
}

void localConsole::promptModeSet(bool busyNow)
{
    if (busyNow) {
        prompt = busyPrompt;
        busy = true;
        return;
    }
    if (busy) lineUnderCursorRemove();
    prompt = normalPrompt;
    busy = false;
}

void localConsole::outputAppend(QString text)
{
    QTextCursor cursor = textCursor();
    cursor.insertBlock();
    const QTextCharFormat gray = colourFormat(Qt::gray);
    cursor.setBlockCharFormat(gray);
    cursor.insertText(text, gray);
    setTextCursor(cursor);
}

void localConsole::messageOut(QString text)
{
    promptModeSet(false);
    outputAppend(text);
    promptInsert(true, std::u16string());
}

// The output line takes the input line's place; the prompt with what was typed so far
// (trimmed) moves below it.
void localConsole::COUT(QString text)
{
    QTextCursor cursor = textCursor();
    const QTextCharFormat remembered = cursor.block().charFormat();
    const QString pending = cursor.block().text().mid(promptLength).trimmed();
    lineUnderCursorRemove();
    cursor = textCursor();
    const QTextCharFormat gray = colourFormat(Qt::gray);
    cursor.setBlockCharFormat(gray);
    cursor.insertText(text, gray);
    cursor.insertBlock();
    cursor.setBlockCharFormat(remembered);
    cursor.insertText(prompt + pending, remembered);
    setTextCursor(cursor);
    scrollToEnd();
}

void localConsole::fromThread(std::u16string* text)
{
    const std::u16string shown = text != nullptr ? *text : std::u16string();
    std::cout << localString::wstringToStdStringMultibyte(shown) << " fromThread file: localConsole line: " << __LINE__
              << std::endl;
    scrollToEnd();
    promptInsert(true, std::u16string());
}

void localConsole::fromThreadAsQString(QString text)
{
    std::cout << text.toStdString() << " fromThreadAsQString file: localConsole line: " << __LINE__ << std::endl;
    scrollToEnd();
    promptInsert(true, std::u16string());
}

// Moves the debug editor's cursor to the node's statement; ignored once that editor is gone.
void localConsole::operChangedSlot(const localOperatorCompiled* node)
{
    if (debugEditor.isNull() || node == nullptr) return;
    QTextCursor cursor = debugEditor->textCursor();
    cursor.setPosition(static_cast<int>(node->position));
    debugEditor->setTextCursor(cursor);
}
