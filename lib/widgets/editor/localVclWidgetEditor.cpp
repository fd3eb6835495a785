// localVclWidgetEditor: construction, the line-number column, the current line, the
// keyboard commands and the close refusal. Search, procedures and files are below them.
#include "widgets/editor/localVclWidgetEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "engine/check/localCheck.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localValueTable.h"
#include "widgets/editor/localDialogFindString.h"
#include "widgets/editor/localVclPrgTextHighlighter.h"
#include "widgets/localVCL.h"
#include "widgets/localValueChoosersQt.h"

namespace {

// Passed to tracePos with the console messages, so the printed traces name the same component.
const char* const component = "localVCL";

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// Decimal digits of the block count, at least 1.
int digitsOf(int blockCount)
{
    int digits = 1;
    // Counts the divisions by ten: 999 goes to 99 and 9, giving 3 digits, while 1000 goes to 100,
    // 10 and 1, giving 4. A count of 0 skips the loop and keeps 1, so the column has room for a
    // number even then.
    for (int n = blockCount; n >= 10; n /= 10) ++digits;
    return digits;
}

// The open dialog's folder: the working directory's "prgTest" when it exists, else the
// working directory.
std::u16string openFolder()
{
    const std::u16string cwd = localStd::cwdAsStdWString();
    const std::u16string prgTest = cwd + u"/prgTest";
    return QFileInfo(qs(prgTest)).isDir() ? prgTest : cwd;
}

// fromStdString reads the bytes as UTF-8, so the helper's result has to be UTF-8 for names with
// Cyrillic letters to reach Qt intact.
QString osName(const std::u16string& name)
{
    return QString::fromStdString(localStd::fileNameAsStdStringForOsOperations(name));
}

// False for a folder, a pipe, a device or a missing file; a link counts as what it points to. load
// relies on this before it reads.
bool regularFileIs(const std::u16string& name) { return QFileInfo(osName(name)).isFile(); }

// True when the file's last byte is a line feed (the same byte in all three code pages).
bool finalLineFeedHas(const std::u16string& name)
{
    QFile file(osName(name));
    // The size test comes before the seek because an empty file has no last byte and size() - 1
    // would be -1. A file that cannot be opened also gives false, so load then adds nothing.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1)) return false;
    char last = 0;
    return file.getChar(&last) && last == '\n';
}

} // namespace

// ---- the number column ----

localVclWidgetEditorLineNumberArea::localVclWidgetEditorLineNumberArea(localVclWidgetEditor* editor)
    : QWidget(editor), editor(editor)
{
}

// The height of 0 is no real wish: resizeEvent of the editor sets the column's geometry itself,
// over the full height.
QSize localVclWidgetEditorLineNumberArea::sizeHint() const { return QSize(editor->lineNumberAreaWidth(), 0); }

// The painting is handed to the editor because the block geometry it needs comes from protected
// methods of QPlainTextEdit, which this widget cannot call.
void localVclWidgetEditorLineNumberArea::paintEvent(QPaintEvent* event) { editor->lineNumberAreaPaintEvent(event); }

// ---- construction ----

localVclWidgetEditor::localVclWidgetEditor() : QPlainTextEdit(nullptr)
{
    // setup comes first: the margins computed next need the number column, the status line and the
    // final font.
    setup();
    updateLineNumberAreaWidth(0);
    connectionsMake();
}

localVclWidgetEditor::localVclWidgetEditor(const std::u16string& name, const localString::possibleCodePage& codePage)
    : QPlainTextEdit(nullptr)
{
    setup();
    const std::u16string trimmed = localString::trimL(localString::trimR(name));
    // A blank name loads nothing and raises no file dialog; the window is then shown with an empty
    // text.
    if (!trimmed.empty()) load(trimmed, codePage);
    // This is the member, not the argument: load may have taken another name from its dialog, or
    // left the member empty when nothing was read.
    localVCL::showWidgetTitled(this, fileName, false);
    // blockCountChanged is not connected until the next line, so the lines that load brought in
    // have not widened the margin yet.
    updateLineNumberAreaWidth(0);
    connectionsMake();
}

localVclWidgetEditor::~localVclWidgetEditor() = default;

localVclWidgetEditor* localVclWidgetEditor::documentShow(const std::u16string& name, const std::u16string& title,
                                                         const std::u16string& text, bool modified)
{
    localVclWidgetEditor* editor = new localVclWidgetEditor();
    editor->fileName = name;
    editor->setPlainText(qs(text));
    // Has to follow setPlainText, which resets the modified flag along with the undo history; the
    // other way round a restored copy would look unchanged.
    editor->document()->setModified(modified);
    localVCL::showWidgetTitled(editor, name.empty() ? title : name, false);
    return editor;
}

bool localVclWidgetEditor::documentModified() const { return document()->isModified(); }

// A new text is saved as: its name asked for.
bool localVclWidgetEditor::documentSave()
{
    if (!fileName.empty()) return fileSave();
    saveAsSlot();
    // saveAsSlot returns nothing, so success is read from the state it leaves: a name is set and
    // the modified flag is down. After a cancelled dialog the name is still empty and the result
    // is false.
    return !fileName.empty() && !document()->isModified();
}

// The text itself stays; with the flag down the document no longer counts as holding changes. If
// the flag was up, modificationChanged then runs textChangedSlot.
void localVclWidgetEditor::documentDiscard() { document()->setModified(false); }

std::u16string localVclWidgetEditor::documentText() const { return toPlainText().toStdU16String(); }

void localVclWidgetEditor::connectionsMake()
{
    // Edits already reach textChangedSlot through textChanged, connected in setup. This second
    // signal covers a change of the flag without an edit, as in documentDiscard.
    connect(document(), &QTextDocument::modificationChanged, this, &localVclWidgetEditor::textChangedSlot);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &localVclWidgetEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &localVclWidgetEditor::updateLineNumberArea);
}

void localVclWidgetEditor::setup()
{
    lineNumberArea = new localVclWidgetEditorLineNumberArea(this);
    statusLine = new QLabel(this);
    statusLine->setAutoFillBackground(true);
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine->hide();
    // Measured before setFont below, so the tab width comes from the font in force until then and
    // does not follow the editor font.
    setTabStopDistance(8 * fontMetrics().horizontalAdvance(QLatin1Char(' '))); // the application font's blank
    fileName.clear();
    window()->setWindowTitle(QString());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(*localVCL::fontGet(3));
    QPalette blueText = palette();
    blueText.setColor(QPalette::All, QPalette::Text, Qt::blue);
    setPalette(blueText);
    // The document becomes the highlighter's parent and deletes it; the member is a plain pointer
    // that must not be deleted here.
    highlighter = new localVclPrgTextHighlighter(document());
    // The editor filters its own events, so eventFilter sees key presses and Close before the
    // handlers of QPlainTextEdit do.
    installEventFilter(this);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &localVclWidgetEditor::highlightCurrentLine);
    connect(this, &QPlainTextEdit::textChanged, this, &localVclWidgetEditor::textChangedSlot);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The multiplication has to come first, since 95 / 100 is 0 in integers. An available area of
    // 1920 by 1040 gives 1824 by 832.
    resize(available.width() * 95 / 100, available.height() * 80 / 100);
}

// ---- line numbers and the current line ----

int localVclWidgetEditor::lineNumberAreaWidth() const
{
    // With 120 lines and a "9" that is 8 pixels wide this gives 3 * 8 + 3 = 27. The width thus
    // changes when the line count gains or loses a digit, not with each new line.
    return digitsOf(document()->blockCount()) * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 3;
}

// The argument is the block count from blockCountChanged and is not used; the width is computed
// afresh from the document, so other callers pass 0.
void localVclWidgetEditor::updateLineNumberAreaWidth(int)
{
    // isVisibleTo asks whether the status line would show together with the editor. isVisible
    // would be false while the editor itself is not on screen yet, and the space for the line
    // would be lost.
    const int status = statusLine != nullptr && statusLine->isVisibleTo(this) ? statusLine->sizeHint().height() : 0;
    // The text starts 20 pixels right of the column's width, so a 27 pixel column gives a left
    // margin of 47. An 18 pixel status line makes the bottom margin 23 instead of 5.
    setViewportMargins(lineNumberAreaWidth() + 20, 5, 5, 5 + status);
}

void localVclWidgetEditor::updateLineNumberArea(QRect rect, int dy)
{
    // On scrolling, the painted numbers are shifted along with the text and just the uncovered
    // strip is painted anew; with dy 0 the band beside the changed text is repainted.
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    // A request covering the whole viewport may follow a change of font or layout, so the margins
    // are computed again.
    if (rect.contains(viewport()->rect())) updateLineNumberAreaWidth(0);
}

void localVclWidgetEditor::resizeEvent(QResizeEvent* event)
{
    // The base class goes first to do its own layout. The handler also runs when the viewport's
    // size changes, so new margins from updateLineNumberAreaWidth lead here and the column gets
    // its new width.
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
    statusLinePlace();
}

// The status line along the bottom of the frame, under the text.
void localVclWidgetEditor::statusLinePlace()
{
    const QRect contents = contentsRect();
    const int height = statusLine->sizeHint().height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with rows 0 to 99 and a
    // height of 18 the line starts at 82 and fills 82 to 99.
    statusLine->setGeometry(contents.left(), contents.bottom() - height + 1, contents.width(), height);
}

void localVclWidgetEditor::lineNumberAreaPaintEvent(QPaintEvent* event)
{
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setPen(Qt::black);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    // blockBoundingGeometry is in document coordinates; contentOffset turns it into viewport
    // coordinates, which take account of the scrolling.
    int top = static_cast<int>(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + static_cast<int>(blockBoundingRect(block).height());
    const int lineHeight = fontMetrics().height();
    // Starts at the first visible block and stops below the area to repaint, so the cost depends
    // on the lines on screen and not on the length of the text.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, lineNumberArea->width(), lineHeight, Qt::AlignCenter, QString::number(number + 1));
        block = block.next();
        // The next block begins where this one ends, so adding up heights replaces a position
        // lookup per block. number counts from 0, hence the + 1 when it is drawn.
        top = bottom;
        bottom = top + static_cast<int>(blockBoundingRect(block).height());
        ++number;
    }
}

// Runs on cursor moves and when a check is made or cleared. setExtraSelections replaces the whole
// list, so the current line and the check marks must be built together here; setting one alone
// would erase the other.
void localVclWidgetEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(QColor(Qt::yellow).lighter(160));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.cursor = textCursor();
        // A full-width background belongs to a cursor without a selection; with the user's
        // selection kept, the colour would cover the selected text's lines instead of the
        // cursor's.
        line.cursor.clearSelection();
        selections.append(line);
    }
    for (const checkMark& mark : checkMarks) { // after the current line: a marked line stays marked
        // Marks count lines from 1 and blocks count from 0. A line number that has no block in the
        // text is skipped.
        const QTextBlock block = document()->findBlockByNumber(mark.line - 1);
        if (!block.isValid()) continue;
        QTextEdit::ExtraSelection marked;
        marked.format.setBackground(mark.error ? QColor(255, 170, 170) : QColor(255, 215, 170));
        marked.format.setProperty(QTextFormat::FullWidthSelection, true);
        marked.cursor = QTextCursor(block);
        selections.append(marked);
    }
    setExtraSelections(selections);
    // The status line depends on the cursor's line too, so it is refreshed along with the marking.
    statusLineShow();
}

// A guarded editor's frame shows "*" while the text differs from the file's; a copy is due.
// An edit clears the check's marks.
void localVclWidgetEditor::textChangedSlot()
{
    // Called for edits and also directly after loading and saving, where the flag or the file name
    // may have changed without a signal for it.
    localUnsavedWork::get()->documentChanged(this);
    checkClear();
}

// ---- the program check ----

void localVclWidgetEditor::checkRun()
{
    // Done before the engine is asked for, so a refused check does not leave the marks of the
    // previous one beside the new summary.
    checkMarks.clear();
    // The attempt does not wait for the running program, which would freeze the window. The holder
    // lives until the end of the function, past the use of the report.
    localEngineToken::tryHolder engine; // a program running meanwhile owns the engine
    if (!engine.taken) {
        checkSummary = QStringLiteral("Check: not done, a program is running");
    } else {
        const std::string name = localString::wstringToStdStringMultibyte(fileName);
        const localCheckReport report = localCheck::programCheck(toPlainText().toStdU16String(), name);
        auto text = [](const localCheckFinding& finding, bool error) {
            // ":line:column: ..." without a file name
            return QStringLiteral("Line ") + QString::fromStdString(localCheck::findingLine("", finding, error)).mid(1);
        };
        // The compile error goes in before the findings. The summary below takes it with front(),
        // and statusLineShow, which stops at the first match, prefers it on its line.
        if (!report.compiled)
            checkMarks.push_back({static_cast<int>(report.error.line), text(report.error, true), true});
        for (const localCheckFinding& finding : report.findings)
            checkMarks.push_back({static_cast<int>(finding.line), text(finding, false), false});
        if (!report.compiled)
            checkSummary = QStringLiteral("Check: does not compile: ") + checkMarks.front().text;
        else if (report.findings.empty())
            checkSummary = QStringLiteral("Check: no warnings");
        else
            checkSummary =
                QStringLiteral("Check: %1 warning(s), the lines marked (F7 checks again)").arg(report.findings.size());
    }
    // Paints the new marks and, through statusLineShow, the new summary; needed in the refused
    // case too, where the old marks must vanish.
    highlightCurrentLine();
}

// The order is that of checkMarks: a compile error first, then the findings as reported. A line
// with two findings is listed twice.
std::vector<int> localVclWidgetEditor::checkMarkedLines() const
{
    std::vector<int> lines;
    for (const checkMark& mark : checkMarks) lines.push_back(mark.line);
    return lines;
}

void localVclWidgetEditor::checkClear()
{
    // checkRun sets a summary on each of its paths, so an empty one means that no check is shown.
    // Returning here spares ordinary typing a rebuild of the selections.
    if (checkSummary.isEmpty()) return;
    checkMarks.clear();
    checkSummary.clear();
    highlightCurrentLine();
}

// The status line: the first finding of the cursor's line, else the check's summary.
void localVclWidgetEditor::statusLineShow()
{
    if (statusLine == nullptr) return;
    // The summary is the default and gives way to a mark on the cursor's line; moving off that
    // line brings it back.
    QString shown = checkSummary;
    const int line = textCursor().blockNumber() + 1;
    for (const checkMark& mark : checkMarks)
        if (mark.line == line) {
            shown = mark.text;
            break;
        }
    const bool visible = !shown.isEmpty();
    statusLine->setText(shown);
    // Cursor moves mostly change the wording alone, so the margins and the layout are touched just
    // when the line appears or disappears.
    if (visible == statusLine->isVisibleTo(this)) return;
    statusLine->setVisible(visible);
    // Must follow setVisible, since the bottom margin is computed from the line's visibility.
    // statusLinePlace then fits the line into the space gained.
    updateLineNumberAreaWidth(0);
    statusLinePlace();
}

// ---- keyboard commands and the close refusal ----

bool localVclWidgetEditor::eventFilter(QObject* watched, QEvent* event)
{
    // True from keyCommand swallows the key; false lets it go on to the text edit, which is how
    // ordinary typing gets through.
    if (event->type() == QEvent::KeyPress && watched == this) return keyCommand(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::Close && watched == this) {
        const std::string time = localVCL::timeNowText();
        std::cout << "event->type()=" << static_cast<int>(event->type()) << ' ' << time
                  << localStd::tracePos("eventFilter", component, __LINE__) << '\n';
        std::cout << "this=" << static_cast<const void*>(this) << ' ' << time
                  << localStd::tracePos("eventFilter", component, __LINE__) << '\n';
        std::cout << "obj=" << static_cast<const void*>(watched) << ' ' << time
                  << localStd::tracePos("eventFilter", component, __LINE__) << std::endl;
        // A close event arrives accepted, so returning true alone would let the close proceed.
        // ignore() makes close() on the editor fail, and true keeps the event from the normal
        // handler.
        event->ignore();
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

// One keyboard command; true when the key is consumed (Alt+F2 runs and lets it go on).
bool localVclWidgetEditor::keyCommand(QKeyEvent* event)
{
    const int key = event->key();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool keyS = key == Qt::Key_S || key == 0x042B; // Ы on the same key
    if ((key == Qt::Key_Period || key == Qt::Key_Slash) && control) {
        linesComment();
    } else if (key == Qt::Key_F2 && alt) {
        std::cout << "line number = " << textCursor().blockNumber() + 1 << ' ' << localVCL::timeNowText()
                  << localStd::tracePos("eventFilter", component, __LINE__) << std::endl;
        return false;
    } else if (key == Qt::Key_F3 && !control && !shift && !alt) {
        findTextNextSlot();
    } else if (key == Qt::Key_F3 && control && !shift && !alt) {
        findTextSlot();
    } else if (key == Qt::Key_F7 && !control && !shift && !alt) {
        checkRun();
    } else if (key == Qt::Key_F10 && alt) {
        // The top-level window around the editor is toggled: inside an MDI area that is the main
        // window, not the subwindow.
        QWidget* top = window();
        if (top->isMaximized())
            top->showNormal();
        else
            top->showMaximized();
    } else if (key == Qt::Key_F && control) {
        findTextSlot();
    } else if (key == Qt::Key_G && control) {
        lineGotoAsk();
    } else if (key == Qt::Key_O && control) {
        // The empty name makes load ask for a file with its open dialog.
        load(std::u16string(), localString::possibleCodePageUtf8);
    } else if ((key == Qt::Key_P || key == 0x0417) && alt && !shift && !control) { // З on the key of P
        gotoProcedureSlot();
    } else if (keyS && control && shift) {
        // Tested before plain Ctrl+S, whose condition does not look at Shift and would otherwise
        // take this key as well.
        saveAsSlot();
    } else if (keyS && control) {
        saveSlot();
    } else if (key == Qt::Key_Z && control && shift) {
        std::cout << "key()= " << key << ' ' << localVCL::timeNowText()
                  << localStd::tracePos("eventFilter", component, __LINE__) << std::endl;
        QWidget* top = window();
        if (top != this) top->eventFilter(this, event); // a parentless editor is its own window
        if (QMdiArea* area = localVCL::mdiAreaGet())
            if (QWidget* parent = area->parentWidget()) parent->window()->eventFilter(this, event);
    } else {
        return false;
    }
    return true;
}

void localVclWidgetEditor::lineGoto(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.isValid() ? block.position() : 0);
    setTextCursor(cursor);
    centerCursor();
}

void localVclWidgetEditor::gotoLineSlot() { lineGotoAsk(); }

void localVclWidgetEditor::lineGotoAsk()
{
    int line = 1;
    if (!localDialogSeam::integerGet(u"Введите номер строки:", u"Введите номер строки 1 :", line, 0, 65535, 1)) return;
    lineGoto(line);
}

// From the line of the selection start to the line of the selection end (also when the
// selection ends at that line's start); an empty last line is left alone.
void localVclWidgetEditor::linesComment()
{
    QTextCursor cursor = textCursor(); // a copy: the editor's own cursor only shifts
    // Read before the next statement, since setPosition drops the selection and selectionStart
    // would then give the new position.
    const int start = cursor.selectionStart();
    cursor.setPosition(cursor.selectionEnd());
    cursor.movePosition(QTextCursor::EndOfBlock);
    int end = cursor.position();
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.beginEditBlock(); // one undo step
    // In "ab", "cd" with 1 to 4 selected, end is 5. The first "//" moves the second line to
    // position 5 and end to 7; the second one leaves the cursor at 9 with end at 9, and the loop
    // stops.
    while (cursor.position() < end) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.insertText(QStringLiteral("//"));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::NextBlock);
        // The inserted "//" pushes the end two characters on. Without this the loop would stop too
        // early when many lines are selected. On the last line NextBlock does not move, and the
        // cursor meeting end exactly is what finishes the loop.
        end += 2;
    }
    cursor.endEditBlock();
}

void localVclWidgetEditor::focusTake()
{
    // Focus shows effect just in the active window, so the window is activated as well; this
    // matters after a dialog has had the focus.
    setFocus(Qt::OtherFocusReason);
    window()->activateWindow();
}

// ---- search ----

void localVclWidgetEditor::findTextSlot()
{
    localDialogFindString* dialog = new localDialogFindString(this);
    // The history is kept oldest first and added in reverse, so the latest search text heads the
    // list.
    for (auto entry = findHistory.rbegin(); entry != findHistory.rend(); ++entry)
        dialog->findTextComboBox->addItem(qs(*entry));
    const int result = localDialogSeam::exec(dialog, dialog->windowTitle().toStdU16String());
    // The text and the options are copied out before the dialog is deleted, also when it was
    // cancelled; the result is looked at afterwards.
    const std::u16string text = localString::trimR(dialog->findTextComboBox->currentText().toStdU16String());
    QTextDocument::FindFlags flags;
    if (!dialog->forwardRadioButton->isChecked()) flags |= QTextDocument::FindBackward;
    if (dialog->caseSensitiveCheckBox->checkState() == Qt::Checked) flags |= QTextDocument::FindCaseSensitively;
    delete dialog;
    // 1 is QDialog::Accepted. With another result the history and the flags for F3 stay as they
    // were.
    if (result != 1) return;
    // Compared with the latest entry alone: searching "a" twice stores it once, while "a", "b",
    // "a" stores all three.
    if (findHistory.empty() || findHistory.back() != text) findHistory.push_back(text);
    findFlags = flags;
    findText(qs(text), flags);
}

void localVclWidgetEditor::findTextNextSlot()
{
    // F3 before a first search does nothing; back() on an empty vector would be undefined.
    if (findHistory.empty()) return;
    findText(qs(findHistory.back()), findFlags);
}

// Searches from the cursor, then once more from the end (backward) or the start; without a
// hit the cursor and the scroll position come back and "String not found." is shown.
void localVclWidgetEditor::findText(QString text, QTextDocument::FindFlags flags)
{
    const QTextCursor before = textCursor();
    const int scroll = verticalScrollBar()->value();
    if (find(text, flags)) return;
    // A search backward wraps to the end and a search forward to the start, so the second try
    // covers the whole text, including the part already searched.
    moveCursor(flags & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
    if (find(text, flags)) return;
    // The cursor comes first and the scroll value second, because setting the cursor may itself
    // scroll the view.
    setTextCursor(before);
    verticalScrollBar()->setValue(scroll);
    localDialogSeam::information(u"", u"String not found.");
}

// ---- go to procedure ----

std::vector<localEditorProcedure> localEditorProceduresFind(const std::vector<std::u16string>& lines)
{
    std::vector<localEditorProcedure> found;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u16string& text = lines[l];
        // The scanning functions move pos past what they read, and the loop's own step goes on
        // from there.
        for (unsigned pos = 0; pos <= text.size(); ++pos) {
            // Upper case makes the comparison independent of how the program spells the keyword,
            // and comparing a whole word keeps longer words that contain one from matching.
            const std::u16string word = localString::wstringToUpper(localString::scanStringGetWordToken(text, pos));
            if (word != u"FUNCTION" && word != u"ФУНКЦИЯ" && word != u"PROCEDURE" && word != u"ПРОЦЕДУРА") continue;
            localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
            // The name is read from the same line as the keyword and kept in its own spelling; l
            // counts from 0, the stored line from 1.
            found.push_back({localString::scanStringGetWordToken(text, pos), static_cast<unsigned>(l + 1)});
            localInterpretatorUTF8::scanStringSkipVoidChars(text, pos);
        }
    }
    return found;
}

void localVclWidgetEditor::gotoProcedureSlot()
{
    std::vector<std::u16string> lines;
    // A block is one line of the text, so the line numbers found below are those lineGoto expects.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdU16String());
    localValueTable table;
    table.columnAdd(u"Descr");
    table.columnAdd(u"NomStr");
    // An extra column for sorting, so that names differing in case stand together while the list
    // shows them as written.
    table.columnAdd(u"DescrInUpperCaseForSort");
    for (const localEditorProcedure& p : localEditorProceduresFind(lines)) {
        // rowNew's result less one is used as the row index, which counts from 0.
        const unsigned row = table.rowNew(0) - 1;
        table.valueGetAsPointer(row, 0)->setValString(p.name);
        table.valueGetAsPointer(row, 1)->setVal(p.line);
        table.valueGetAsPointer(row, 2)->setValString(localString::wstringToUpper(p.name));
    }
    table.sort(u"DescrInUpperCaseForSort");
    const unsigned chosen =
        localValueChoosersQt::tableRowNumberChoose(table, u"Descr", u"Выберите (процедуры и функции):");
    // 0 means nothing was chosen; other results count from 1 in the sorted table. The line is
    // therefore read from the chosen row and not from the order in which the procedures were
    // found.
    if (chosen != 0) lineGoto(static_cast<int>(table.valueGetAsPointer(chosen - 1, 1)->toNum()));
    focusTake();
}

// ---- files ----

// A guarded editor holding changes asks first: Cancel keeps everything.
void localVclWidgetEditor::load(std::u16string name, const localString::possibleCodePage& codePage)
{
    // Asked before a file is chosen or read, so a refusal leaves the name, the text and the
    // changes untouched.
    if (localUnsavedWork::get()->holds(this) && !localUnsavedWork::closeAsk(this)) return;
    // A name that leads to an existing file is opened without a question; otherwise the dialog
    // supplies one, and cancelling it ends the load.
    if (!localStd::fileExist(name) &&
        !localDialogSeam::fileNameGet(
            false, QString(QT_TRANSLATE_NOOP("localDialogSeam", "Открыть программу")).toStdU16String(), openFolder(),
            u"*.prg *.prg", name))
        return;
    name = localString::trimL(localString::trimR(name));
    if (name.empty()) return;
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    const bool regular = regularFileIs(name); // a pipe or device would block the window
    // readFromFile is skipped for such a name and sets no state, so the message below gets its
    // reason here.
    if (!regular) state = localReturnStateFileNotFound;
    if (!regular || !localString::readFromFile(state, name, text, codePage)) {
        std::cout << "Error reading file  [" << u8(name) << "] " << '\n'
                  << u8(localString::returnStateAsString(state)) << localStd::tracePos("load", component, __LINE__)
                  << std::endl;
        return;
    }
    if (finalLineFeedHas(name)) text += u'\n'; // the reader drops it; saving must not
    // Set after the read has succeeded, so a failed load keeps the old name with the old text, and
    // a later save does not write that text under the new name.
    fileName = name;
    setPlainText(qs(text));
    document()->setModified(false);
    // setModified signals just when the flag flips, and the constructor loads before that signal
    // is connected. The direct call reports the new name and the unmodified state in those cases
    // too.
    textChangedSlot();
}

void localVclWidgetEditor::saveSlot()
{
    if (fileSave()) focusTake();
}

bool localVclWidgetEditor::fileSave()
{
    // On failure the modified flag stays up, so the document still counts as holding changes and
    // documentSave reports false.
    if (!localString::save(0, localString::possibleCodePageUtf8, toPlainText().toStdU16String(), fileName)) {
        std::cout << "Файл не сохранён!" << localStd::tracePos("saveSlot", component, __LINE__) << std::endl;
        return false;
    }
    document()->setModified(false);
    textChangedSlot();
    // Must come after textChangedSlot, which clears a check: in the other order the fresh marks
    // would vanish at once.
    checkAfterSave();
    return true;
}

void localVclWidgetEditor::saveAsSlot()
{
    // The helper receives the text and the code page along with the dialog's settings, and
    // fileSave is not called here. An empty name counts as not saved and leaves the editor's name
    // and flag alone.
    const std::u16string name = localVCL::saveFileNameGet(localString::possibleCodePageUtf8,
                                                          toPlainText().toStdU16String(), u"SaveAs", u"", u"*.*");
    if (name.empty()) {
        std::cout << "Файл не сохранён!" << localStd::tracePos("saveAsSlot", component, __LINE__) << std::endl;
        return;
    }
    fileName = name;
    document()->setModified(false);
    textChangedSlot();
    focusTake();
    // Last for the same reason as in fileSave. fileName is already the new one, so the new
    // extension decides whether a check runs.
    checkAfterSave();
}

// A saved program file is checked.
void localVclWidgetEditor::checkAfterSave()
{
    // ".PRG" counts as well. Other files are not checked on saving, but F7 checks them too, as
    // checkRun does not look at the extension.
    if (QString::fromStdU16String(fileName).endsWith(QStringLiteral(".prg"), Qt::CaseInsensitive)) checkRun();
}
