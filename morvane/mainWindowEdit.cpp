// mainWindow's "&New" submenu, its Edit menu acting on the focused widget (a text field or
// editor, the form designer), and the commands on the active window (Save, Run).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QUndoStack>

#include "dbWidgets/localDbSqlWindow.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "mainWindow.h"
#include "engine/localInterpretatorUTF8.h"
#include "startup/localProgramContext.h"
#include "widgets/editor/localVclPrgTextHighlighter.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localProgramRun.h"
#include "widgets/localUnsavedWork.h"
#include "widgets/localVCL.h"

namespace {

// What the Edit menu acts on: the designer holding the focus, else the focused text widget.
struct editTarget {
    // Set alone: once a designer is found the other three pointers stay null, so a command never
    // reaches both a form and a text widget.
    localFormLayoutDesigner* designer = nullptr;
    // At most one of plain, rich and line is set, since none of the three Qt classes derives from
    // another.
    QPlainTextEdit* plain = nullptr; // the code editor among them
    QTextEdit* rich = nullptr;
    QLineEdit* line = nullptr;
};

// Climbs from the focused widget through its parents, so focus on an element inside a designer
// still gives the designer, even if that element is a text field. The text kinds are looked for on
// the focused widget alone. Without a focus every pointer stays null and the commands do nothing.
editTarget editTargetGet()
{
    editTarget target;
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget())
        if (auto* designer = qobject_cast<localFormLayoutDesigner*>(w)) {
            target.designer = designer;
            return target;
        }
    target.plain = qobject_cast<QPlainTextEdit*>(focus);
    target.rich = qobject_cast<QTextEdit*>(focus);
    target.line = qobject_cast<QLineEdit*>(focus);
    return target;
}

// Runs the command of that name on the focused text widget, whatever its kind.
template <typename lineCommand>
void textCommand(const editTarget& t, void (QPlainTextEdit::*plain)(), void (QTextEdit::*rich)(), lineCommand line)
{
    // For a designer target all three pointers are null, so callers run this after their designer
    // branch with no else.
    if (t.plain) (t.plain->*plain)();
    if (t.rich) (t.rich->*rich)();
    // The type of line is a template parameter because QLineEdit::copy is a const member and undo,
    // cut and paste are not: one pointer type would not take them all.
    if (t.line) (t.line->*line)();
}

bool clipboardHasText() { return !QApplication::clipboard()->text().isEmpty(); }

// The designer's clipboard text: a form document.
bool clipboardHasForm() { return QApplication::clipboard()->text().startsWith(QStringLiteral("<?xml")); }

void designerCopy(localFormLayoutDesigner* designer)
{
    QApplication::clipboard()->setText(QString::fromStdString(designer->selectionToXml()));
}

void designerSelectAll(localFormLayoutDesigner* designer)
{
    // Only direct children are tried, so widgets nested in an element are not selected on their
    // own; inherits compares class names through the meta-object and accepts derived classes as
    // well.
    for (QWidget* element : designer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (element->inherits("localFormLayoutDesignerElementWidget")) designer->widgetSelect(element);
}

QAction* commandMake(QWidget* window, const QString& text, const QString& tip, const QKeySequence& key)
{
    QAction* action = new QAction(text, window);
    action->setStatusTip(tip);
    if (!key.isEmpty()) action->setShortcut(key);
    window->addAction(action); // the shortcut works with the menus never opened
    return action;
}

} // namespace

// ---- "&New" ----

void mainWindow::newMenuMake()
{
    menuNew = new QMenu(tr("&Создать"), this);
    newProgramAct = commandMake(this, tr("Программа"), tr("Новая программа в редакторе кода (Ctrl+N)"),
                                QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newProgramAct, &QAction::triggered, this, [] {
        // Empty name and text with a false flag make a new document; recoveryOffer passes a name,
        // a text and true to the same function.
        localVclWidgetEditor::documentShow(u"", tr("Новая программа").toStdU16String(), u"", false);
    });
    newFormAct = commandMake(this, tr("Форма"), tr("Новая форма в окне конструктора (Ctrl+Alt+N)"),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    connect(newFormAct, &QAction::triggered, this,
            [] { localVCL::showWidgetTitled(new localFormConstructor(), tr("Новая форма").toStdU16String(), false); });
    newTextAct = commandMake(this, tr("Текст"), tr("Новый текст без подсветки (Ctrl+Shift+N)"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(newTextAct, &QAction::triggered, this, [] {
        localVclWidgetEditor* editor =
            localVclWidgetEditor::documentShow(u"", tr("Новый текст").toStdU16String(), u"", false);
        editor->highlighter->setDocument(nullptr); // plain text
    });
    menuNew->addAction(newProgramAct);
    menuNew->addAction(newFormAct);
    menuNew->addAction(newTextAct);
}

// ---- Edit ----

void mainWindow::editMenuFill()
{
    // All nine actions are made before the first connect, because editActionsUpdate dereferences
    // each of them.
    undoAct = commandMake(this, tr("&Отменить"), tr("Отменить последнее действие (Ctrl+Z)"), QKeySequence::Undo);
    // QKeySequence::Redo stands for different keys on different platforms; the fixed sequence
    // keeps to the one the tip names.
    redoAct = commandMake(this, tr("&Повторить"), tr("Повторить отменённое действие (Ctrl+Y)"),
                          QKeySequence(Qt::CTRL | Qt::Key_Y));
    cutAct = commandMake(this, tr("&Вырезать"), tr("Вырезать выделенное (Ctrl+X)"), QKeySequence::Cut);
    copyAct = commandMake(this, tr("&Копировать"), tr("Копировать выделенное (Ctrl+C)"), QKeySequence::Copy);
    pasteAct = commandMake(this, tr("Вст&авить"), tr("Вставить из буфера обмена (Ctrl+V)"), QKeySequence::Paste);
    deleteAct = commandMake(this, tr("&Удалить"), tr("Удалить выделенные элементы формы (Delete)"), QKeySequence());
    selectAllAct =
        commandMake(this, tr("Выделить &всё"), tr("Выделить всё (Ctrl+A)"), QKeySequence::SelectAll);
    findAct = commandMake(this, tr("&Найти…"), tr("Найти строку в тексте (Ctrl+F)"), QKeySequence(Qt::CTRL | Qt::Key_F));
    gotoLineAct = commandMake(this, tr("Перейти к &строке…"), tr("Перейти к строке по номеру (Ctrl+G)"),
                              QKeySequence(Qt::CTRL | Qt::Key_G));
    for (QAction* a : {undoAct, redoAct}) menuEdit->addAction(a);
    menuEdit->addSeparator();
    for (QAction* a : {cutAct, copyAct, pasteAct, deleteAct}) menuEdit->addAction(a);
    menuEdit->addSeparator();
    menuEdit->addAction(selectAllAct);
    menuEdit->addSeparator();
    for (QAction* a : {findAct, gotoLineAct}) menuEdit->addAction(a);
    connect(undoAct, &QAction::triggered, this, [] {
        const editTarget t = editTargetGet();
        if (t.designer) t.designer->undo();
        textCommand(t, &QPlainTextEdit::undo, &QTextEdit::undo, &QLineEdit::undo);
    });
    connect(redoAct, &QAction::triggered, this, [] {
        const editTarget t = editTargetGet();
        if (t.designer) t.designer->redo();
        textCommand(t, &QPlainTextEdit::redo, &QTextEdit::redo, &QLineEdit::redo);
    });
    connect(cutAct, &QAction::triggered, this, [] {
        const editTarget t = editTargetGet();
        if (t.designer) {
            // The copy has to come first: it is made from the selection that the deletion removes.
            designerCopy(t.designer);
            t.designer->actDeleteProc();
        }
        textCommand(t, &QPlainTextEdit::cut, &QTextEdit::cut, &QLineEdit::cut);
    });
    connect(copyAct, &QAction::triggered, this, [] {
        const editTarget t = editTargetGet();
        if (t.designer) designerCopy(t.designer);
        textCommand(t, &QPlainTextEdit::copy, &QTextEdit::copy, &QLineEdit::copy);
    });
    connect(pasteAct, &QAction::triggered, this, [] {
        const editTarget t = editTargetGet();
        if (t.designer) t.designer->elementsPaste(QApplication::clipboard()->text().toStdString());
        textCommand(t, &QPlainTextEdit::paste, &QTextEdit::paste, &QLineEdit::paste);
    });
    connect(deleteAct, &QAction::triggered, this, [] {
        if (localFormLayoutDesigner* designer = editTargetGet().designer) designer->actDeleteProc();
    });
    connect(selectAllAct, &QAction::triggered, this, [] {
        const editTarget t = editTargetGet();
        if (t.designer) designerSelectAll(t.designer);
        textCommand(t, &QPlainTextEdit::selectAll, &QTextEdit::selectAll, &QLineEdit::selectAll);
    });
    connect(findAct, &QAction::triggered, this, [] {
        if (auto* editor = qobject_cast<localVclWidgetEditor*>(editTargetGet().plain)) editor->findTextSlot();
    });
    connect(gotoLineAct, &QAction::triggered, this, [] {
        if (auto* editor = qobject_cast<localVclWidgetEditor*>(editTargetGet().plain)) editor->gotoLineSlot();
    });
    // Focus, clipboard and the opening of the menu each lead to editActionsUpdate; the last
    // catches changes that none of the watched signals reports.
    connect(qApp, &QApplication::focusChanged, this, &mainWindow::editTargetWatch);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &mainWindow::editActionsUpdate);
    connect(menuEdit, &QMenu::aboutToShow, this, &mainWindow::editActionsUpdate);
    editActionsUpdate();
}

// The focused widget's signals that change what the commands can do keep them current, so
// that a shortcut of a command that became possible works at once.
void mainWindow::editTargetWatch()
{
    // Without this the widgets that lost the focus would go on calling, and each return of the
    // focus would add one more connection. A connection whose sender is already deleted only makes
    // disconnect return false.
    for (const QMetaObject::Connection& c : editConnections) disconnect(c);
    editConnections.clear();
    const editTarget t = editTargetGet();
    // Signals with different arguments can share this slot, as Qt lets a slot take fewer than the
    // signal brings. Each handle is kept for the next focus change.
    auto watch = [this](auto* sender, auto signal) {
        editConnections.push_back(connect(sender, signal, this, &mainWindow::editActionsUpdate));
    };
    if (t.designer) {
        watch(t.designer, &localFormLayoutDesigner::changed);
        watch(t.designer->undoStack, &QUndoStack::indexChanged);
    }
    if (t.plain) {
        watch(t.plain, &QPlainTextEdit::undoAvailable);
        watch(t.plain, &QPlainTextEdit::redoAvailable);
        watch(t.plain, &QPlainTextEdit::copyAvailable);
    }
    if (t.rich) {
        watch(t.rich, &QTextEdit::undoAvailable);
        watch(t.rich, &QTextEdit::redoAvailable);
        watch(t.rich, &QTextEdit::copyAvailable);
    }
    if (t.line) {
        // QLineEdit has no undoAvailable or copyAvailable, so its text and selection are watched
        // instead.
        watch(t.line, &QLineEdit::textChanged);
        watch(t.line, &QLineEdit::selectionChanged);
    }
    // The signals tell only of later changes; the state the widget has now must be read here.
    editActionsUpdate();
}

namespace {

// What the focused widget can do now.
struct editAbilities {
    // All false at first, so with no target every command is disabled. remove is set for a
    // designer alone.
    bool undo = false, redo = false, cut = false, copy = false, paste = false, all = false, remove = false;
};

// A plain or rich text edit's abilities.
template <typename textEdit>
editAbilities textAbilities(const textEdit* edit)
{
    editAbilities a;
    // A read-only text still gives Copy and Select all: with a selection in it, cut is false and
    // copy true.
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->textCursor().hasSelection();
    a.undo = writable && edit->document()->isUndoAvailable();
    a.redo = writable && edit->document()->isRedoAvailable();
    a.cut = writable && selected;
    a.copy = selected;
    a.paste = writable && edit->canPaste();
    a.all = true;
    return a;
}

editAbilities editAbilitiesGet(const editTarget& t)
{
    editAbilities a;
    if (t.designer) {
        const bool selected = !t.designer->selectedWidgets.empty();
        // A modified designer offers Undo even with nothing to undo on the stack, so undo() may be
        // called while canUndo() is false.
        a.undo = t.designer->undoStack->canUndo() || t.designer->modifiedIs();
        a.redo = t.designer->undoStack->canRedo();
        a.cut = a.copy = a.remove = selected;
        // Text such as "abc" leaves Paste off over a designer but on over a writable line edit.
        a.paste = clipboardHasForm();
        a.all = true;
    } else if (t.plain) {
        a = textAbilities(t.plain);
    } else if (t.rich) {
        a = textAbilities(t.rich);
    } else if (t.line) {
        const bool writable = !t.line->isReadOnly();
        const bool shown = t.line->echoMode() == QLineEdit::Normal; // no copy of a password
        a.undo = writable && t.line->isUndoAvailable();
        a.redo = writable && t.line->isRedoAvailable();
        // In a writable field with the echo mode Password and text selected, Cut and Copy are off
        // while Paste follows the clipboard.
        a.cut = writable && shown && t.line->hasSelectedText();
        a.copy = shown && t.line->hasSelectedText();
        a.paste = writable && clipboardHasText();
        a.all = true;
    }
    return a;
}

} // namespace

// Works from the present focus and clipboard, not from the signal that called, so any signal may
// be connected to it. A disabled action ignores its shortcut too, which is why the state has to be
// right with the menu closed.
void mainWindow::editActionsUpdate()
{
    const editTarget t = editTargetGet();
    const editAbilities a = editAbilitiesGet(t);
    const bool editor = qobject_cast<localVclWidgetEditor*>(t.plain) != nullptr;
    undoAct->setEnabled(a.undo);
    redoAct->setEnabled(a.redo);
    cutAct->setEnabled(a.cut);
    copyAct->setEnabled(a.copy);
    pasteAct->setEnabled(a.paste);
    deleteAct->setEnabled(a.remove);
    selectAllAct->setEnabled(a.all);
    findAct->setEnabled(editor);
    gotoLineAct->setEnabled(editor);
}

// ---- the active window's document ----

localUnsavedDocument* mainWindow::activeDocumentGet() const
{
    // currentSubWindow, unlike activeSubWindow, keeps its answer while the application is not the
    // active one.
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    if (sub == nullptr) return nullptr;
    QWidget* shown = sub->widget();
    // When a widget is shown inside a scroll area, the widget is the document and not the area, so
    // one level is unwrapped. QPlainTextEdit is not a QScrollArea, and a code editor shown
    // directly passes unchanged.
    if (auto* scroll = qobject_cast<QScrollArea*>(shown)) shown = scroll->widget();
    return dynamic_cast<localUnsavedDocument*>(shown);
}

void mainWindow::activeSaveSlot()
{
    // A save that returned false is not reported, so localUnsavedWork hears from here only of
    // saves that succeeded.
    if (localUnsavedDocument* document = activeDocumentGet())
        if (document->documentSave()) localUnsavedWork::get()->documentChanged(document);
}

// The active code editor's text runs as a program in morvane's context, saved or not; the
// active SQL window runs its statement.
void mainWindow::activeRunSlot()
{
    localUnsavedDocument* document = activeDocumentGet();
    if (auto* sql = dynamic_cast<localDbSqlWindow*>(document)) {
        sql->statementRun();
        return;
    }
    auto* editor = document != nullptr ? dynamic_cast<localVclWidgetEditor*>(document->documentWidget()) : nullptr;
    // No second program starts while one runs. The SQL window has returned above and is not held
    // back by this.
    if (editor == nullptr || localProgramRun::active()) return;
    localReturnStateType state = localReturnStateOk;
    // No later line names it, yet it must live until textExec returns, because its lifetime marks
    // the run.
    localProgramRun running;
    localInterpretatorUTF8::textExec(state, editor->toPlainText().toStdU16String(), programContextGet());
}

void mainWindow::activeActionsUpdate()
{
    localUnsavedDocument* document = activeDocumentGet();
    saveAct->setEnabled(document != nullptr);
    // Save takes any document, Run only two kinds: a constructor window can be saved but not run.
    // With no document the casts give null and both are off.
    runAct->setEnabled(dynamic_cast<localVclWidgetEditor*>(document) != nullptr ||
                       dynamic_cast<localDbSqlWindow*>(document) != nullptr);
}
