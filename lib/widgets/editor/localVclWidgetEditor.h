// localVclWidgetEditor: the code editor for Lumra program text and other plain text, with
// a line-number column, the current line marked, the syntax highlighter, search, go to line
// or procedure, comment lines, open and save, and the program check's findings marked with a
// status line under the text. GUI thread only.
#pragma once
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <string>
#include <vector>

#include "base/localString.h"
#include "widgets/localUnsavedWork.h"

class localVclPrgTextHighlighter;
class localVclWidgetEditor;

// The number column on the editor's left; painted by the editor.
class localVclWidgetEditorLineNumberArea : public QWidget {
public:
    explicit localVclWidgetEditorLineNumberArea(localVclWidgetEditor* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    localVclWidgetEditor* editor;
};

// Shown through localVCL::showWidget, an editor is a guarded document: "*" after its file
// name while it holds changes, the save question on closing, recovery copies ("text").
class localVclWidgetEditor : public QPlainTextEdit, public localUnsavedDocument {
    Q_OBJECT
public:
    // An editor without parent, not shown, empty.
    localVclWidgetEditor();
    // The same, loading the file in the code page, shown as a window of its own that owns
    // it (delete on close); the caller does not keep the pointer.
    localVclWidgetEditor(const std::u16string& fileName, const localString::possibleCodePage& codePage);
    ~localVclWidgetEditor() override;
    // A new editor shown titled with the file name (or title when it has none) holding the
    // text; modified marks it as holding changes (a restored copy). The caller does not keep it.
    static localVclWidgetEditor* documentShow(const std::u16string& name, const std::u16string& title,
                                              const std::u16string& text, bool modified);

    // The guarded document (see localUnsavedWork).
    QWidget* documentWidget() override { return this; }
    std::u16string documentName() const override { return fileName; }
    std::u16string documentTitle() const override { return fileName; }
    bool documentModified() const override;
    bool documentSave() override;
    void documentDiscard() override;
    std::u16string documentKind() const override { return u"text"; }
    std::u16string documentText() const override;
    // Writes the text to fileName in UTF-8; true when written (never without a name).
    bool fileSave();

    // Number column, font, colours, highlighter, filter and size (both constructors).
    void setup();
    // Paints the numbers of the visible lines on the number column.
    void lineNumberAreaPaintEvent(QPaintEvent* event);
    // The number column's width: digits of the block count times the width of "9", plus 3.
    int lineNumberAreaWidth() const;
    // Moves the cursor (no selection) to the start of the line (from 1) and centres it; a
    // line 0 or past the end goes to the start of the text.
    void lineGoto(int line);
    // Comments out every line from the selection start's to the selection end's ("//").
    void linesComment();
    // The program check (localCheck.h) of the text: the lines of its findings (or of the compile
    // error) are marked, and the status line under the text shows the finding of the cursor's
    // line, or else how many there are. Done on saving a ".prg" file and on F7; an edit clears it.
    // While a program holds the engine the check is not done and the status line says so.
    void checkRun();
    // The lines (from 1) the last check marked, in order.
    std::vector<int> checkMarkedLines() const;

    localVclWidgetEditorLineNumberArea* lineNumberArea = nullptr;
    localVclPrgTextHighlighter* highlighter = nullptr;
    QLabel* statusLine = nullptr; // hidden until a check is shown
    std::u16string fileName;
    QTextDocument::FindFlags findFlags;
    std::vector<std::u16string> findHistory; // oldest first

public slots:
    void highlightCurrentLine();
    void findText(QString text, QTextDocument::FindFlags flags);
    void findTextSlot();
    void findTextNextSlot();
    void gotoProcedureSlot();
    void gotoLineSlot(); // asks for a line number and goes there (Ctrl+G)
    void load(std::u16string name, const localString::possibleCodePage& codePage);
    void saveAsSlot();
    void saveSlot();
    void textChangedSlot();
    void updateLineNumberAreaWidth(int);
    void updateLineNumberArea(QRect rect, int dy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct checkMark {
        int line;     // from 1
        QString text; // as the status line shows it
        bool error;   // the compile error, not a warning
    };
    std::vector<checkMark> checkMarks;
    QString checkSummary; // the status line off the marked lines; empty: no check shown

    void connectionsMake();
    void checkClear();
    void checkAfterSave();
    void statusLineShow();
    void statusLinePlace();
    bool keyCommand(QKeyEvent* key);
    void lineGotoAsk();
    void focusTake();
};

// The procedures and functions that a program text declares: one (name, line from 1) per
// PROCEDURE/ПРОЦЕДУРА/FUNCTION/ФУНКЦИЯ word followed by a name, in text order.
struct localEditorProcedure {
    std::u16string name;
    unsigned line;
};
std::vector<localEditorProcedure> localEditorProceduresFind(const std::vector<std::u16string>& lines);
