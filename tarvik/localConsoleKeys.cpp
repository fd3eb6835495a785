// localConsole keys and mouse: function-key commands, Ctrl+C, history keys, the editing
// keys bounded by the prompt, and typing decided by the key's text; the mouse only focuses.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "MyThread.h"
#include "base/localInterrupt.h"
#include "localConsole.h"
#include "widgets/localProgramRun.h"

namespace {

// What may be typed: printable ASCII, the Russian letters А to я, Ё and ё.
bool printable(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7E) || (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

bool typingModifiers(Qt::KeyboardModifiers m)
{
    return m == Qt::NoModifier || m == Qt::ShiftModifier || m == Qt::KeypadModifier;
}

} // namespace

// Typed or function-key command: busy, then the dispatcher, held as a program run: the window
// paints, Stop stops it, and what was typed or clicked meanwhile is dropped, never run after
// it. A console still busy (a debugged program runs on its worker while the event loop turns
// and refuses keys) has nothing queued; a window the command closed (QUIT) is left alone: the
// drain would delete it, and this console with it, under the running key handler.
void localConsole::commandRunBusy(const QString& command)
{
    promptModeSet(true);
    localProgramRun running;
    cmdExec(command);
    if (busy || !window()->isVisible()) running.drainSkip();
}

// The Stop command: the command running on the GUI thread stops at its next statement; a
// debugged program at its next statement, or now when it waits for a step.
void localConsole::stopCommand()
{
    if (!debugRunning()) {
        localProgramRun::stop();
        return;
    }
    if (debugThread->waiting())
        debugThread->stop();
    else
        localInterrupt::request();
}

// A function-key command, neither echoed nor recorded. The cursor goes to the end first, so
// the new line never splits what was typed.
void localConsole::functionKeyCommandRun(const std::u16string& command)
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::EndOfBlock);
    setTextCursor(cursor);
    commandRunBusy(QString::fromStdU16String(command));
}

// F1 to F12 with their modifiers; true when the key ran a command or toggled the window.
bool localConsole::functionKeyHandled(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers m = event->modifiers();
    if (key < Qt::Key_F1 || key > Qt::Key_F12) return false;
    const std::u16string& plain = fKeyCommands[static_cast<size_t>(key - Qt::Key_F1)];
    const std::u16string* command = nullptr;
    if (m == Qt::NoModifier)
        command = &plain;
    else if (key == Qt::Key_F1 && (m & Qt::AltModifier))
        command = &altF1Command;
    else if (key == Qt::Key_F1 && m == Qt::ControlModifier)
        command = &ctrlF1Command;
    else if (key == Qt::Key_F1 && m == Qt::ShiftModifier)
        command = &shiftF1Command;
    if (command != nullptr && !command->empty()) {
        functionKeyCommandRun(*command);
        return true;
    }
    if (key == Qt::Key_F10 && (m & Qt::AltModifier)) {
        QWidget* top = window();
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
        return true;
    }
    return false;
}

// The editing keys; true when the key was dealt with (passed on to the editor or refused).
bool localConsole::editKeyHandled(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers m = event->modifiers();
    const bool plainOrCtrl = m == Qt::NoModifier || m == Qt::ControlModifier;
    QTextCursor cursor = textCursor();
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_End: QPlainTextEdit::keyPressEvent(event); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m != Qt::NoModifier) return false;
        key == Qt::Key_Up ? historyBack() : historyForward();
        return true;
    case Qt::Key_Home:
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, promptLength);
        setTextCursor(cursor);
        return true;
    case Qt::Key_Right:
        if (!plainOrCtrl) return false;
        if (!cursor.atBlockEnd()) QPlainTextEdit::keyPressEvent(event);
        return true;
    case Qt::Key_Left:
        if (!plainOrCtrl) return false;
        if (cursor.positionInBlock() > promptLength) {
            QPlainTextEdit::keyPressEvent(event);
            cursor = textCursor(); // a word step may land inside the prompt: back to its end
            if (cursor.positionInBlock() < promptLength) {
                cursor.setPosition(cursor.block().position() + promptLength);
                setTextCursor(cursor);
            }
        }
        return true;
    case Qt::Key_Backspace:
        if (m != Qt::NoModifier) return false;
        if (cursor.positionInBlock() > promptLength) QPlainTextEdit::keyPressEvent(event);
        return true;
    case Qt::Key_Delete:
        if (m != Qt::NoModifier) return false;
        QPlainTextEdit::keyPressEvent(event);
        return true;
    case Qt::Key_Return:
        if (m != Qt::NoModifier) return false;
        cursor.movePosition(QTextCursor::EndOfBlock);
        setTextCursor(cursor);
        commandFromCurrentLine();
        return true;
    default: return false;
    }
}

// Every key is refused while a command runs; otherwise the rows above, then typing.
void localConsole::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Stop: at the busy prompt (Esc too), or while a debugged program waits for a step
    if (localProgramRun::stopKey(event) && (busy || (debugRunning() && event->key() != Qt::Key_Escape))) {
        stopCommand();
        return;
    }
    if (busy) return;
    if (functionKeyHandled(event)) return;
    const Qt::KeyboardModifiers m = event->modifiers();
    if ((event->key() == Qt::Key_C || event->key() == Qt::Key_Stop) && m == Qt::ControlModifier) {
        messageOut(QString());
        return;
    }
    if (editKeyHandled(event)) return;
    const QString text = event->text();
    if (text.size() == 1 && printable(text[0]) && typingModifiers(m)) QPlainTextEdit::keyPressEvent(event);
}

// A paste (Shift+Insert) goes into the input line as one line.
void localConsole::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !source->hasText()) return;
    QString text = source->text();
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
            c == QChar::LineSeparator)
            c = QLatin1Char(' ');
    textCursor().insertText(text);
}

void localConsole::mousePressEvent(QMouseEvent*) { setFocus(Qt::OtherFocusReason); }

// Neither a release (the middle button's paste) nor a drag may move the cursor.
void localConsole::mouseReleaseEvent(QMouseEvent*) {}

void localConsole::mouseMoveEvent(QMouseEvent*) {}

void localConsole::mouseDoubleClickEvent(QMouseEvent*) {}

void localConsole::contextMenuEvent(QContextMenuEvent*) {}
