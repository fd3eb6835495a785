// The form constructor window: building, opening and saving a form with its module, and the
// window's keys and close refusal.
#include "forms/localFormConstructor.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QDomDocument>
#include <QScrollArea>
#include <memory>
#include <sstream>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormMetadata.h"
#include "forms/localFormTrace.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVCL.h"

namespace {

// Qt widgets take QString while this program keeps its text in UTF-16 std strings; the conversion
// copies the text, so the result does not depend on the argument's lifetime.
QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

std::string addressText(const void* p)
{
    std::ostringstream text;
    text << p;
    return text.str();
}

// Only these four count in the comparison below. Qt may also report the keypad or the group switch
// as a modifier; without the mask such a bit would make Ctrl+S fail the equality test.
constexpr Qt::KeyboardModifiers modifierKeys =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

// Control is the only modifier held.
bool controlOnly(const QKeyEvent* key) { return (key->modifiers() & modifierKeys) == Qt::ControlModifier; }

bool controlS(const QKeyEvent* key) { return key->key() == Qt::Key_S && controlOnly(key); }

// Alt may come with other modifiers: Ctrl+Alt+S is taken here and not by controlS, which wants
// Control alone. The two tests therefore cannot both hold for one key.
bool altS(const QKeyEvent* key) { return key->key() == Qt::Key_S && (key->modifiers() & Qt::AltModifier); }

// A form that does not open: printed as "formOpen", shown in the user's words.
localDialogTitle formOpenTitle()
{
    return {u"formOpen", u16(QT_TRANSLATE_NOOP("localDialogSeam", "Форма не открыта"))};
}

} // namespace

localFormConstructor::fonFormSubWindow_t::fonFormSubWindow_t() : QMdiSubWindow(nullptr) {}

localFormConstructor::fonFormSubWindow_t::~fonFormSubWindow_t() = default;

localFormConstructor::localFormConstructor() : QTabWidget(nullptr)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = available.width();
    const int h = available.height();
    setTabPosition(QTabWidget::South);
    scrollArea = new QScrollArea(this);
    scrollArea->setBackgroundRole(QPalette::Light);
    scrollArea->installEventFilter(this);
    addTab(scrollArea, tr("Диалог"));
    moduleEditor = new localVclWidgetEditor();
    moduleEditor->installEventFilter(this); // after the editor's own filter, so seen first
    // Both signals are needed: textChanged follows the typing, modificationChanged also reports
    // when undo brings the text back to its saved state or setModified flips the mark.
    connect(moduleEditor, &QPlainTextEdit::textChanged, this, &localFormConstructor::changedTell);
    connect(moduleEditor->document(), &QTextDocument::modificationChanged, this, &localFormConstructor::changedTell);
    addTab(moduleEditor, tr("Модуль"));
    addTab(new QWidget(), tr("Таблица"));
    localFormMetadata empty;
    // The scroll area and the module editor must exist by now, since designerCreate fills both.
    // The model may live on the stack because it is read only during the call.
    designerCreate(&empty);
    // Comes after designerCreate, which has just sized the sub-window to the form. On a screen
    // with 1920 x 1040 available, the sub-window gets 1152 x 624 and the window 1440 x 780.
    subWindow->resize(static_cast<int>(w * 0.6), static_cast<int>(h * 0.6));
    resize(w * 75 / 100, h * 75 / 100);
}

localFormConstructor::~localFormConstructor() = default;

void localFormConstructor::designerCreate(localFormMetadata* form)
{
    designer = new localFormLayoutDesigner(form);
    designer->saveCommand = [this] { return formSave(); }; // every save here keeps the module
    connect(designer, &localFormLayoutDesigner::changed, this, &localFormConstructor::changedTell);
    designer->installEventFilter(this);
    designer->move(0, 0);
    subWindow = new fonFormSubWindow_t();
    subWindow->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::SubWindow);
    subWindow->setOption(QMdiSubWindow::RubberBandMove);
    subWindow->setOption(QMdiSubWindow::RubberBandResize);
    subWindow->setContentsMargins(0, 0, 0, 0);
    // Taken before setWidget, because the sub-window may then resize the designer to its own area;
    // the size is put back at the end. A 400 x 300 form with margins of 4, 24, 4 and 4 (left, top,
    // right, bottom) makes a sub-window of 408 x 328.
    const QSize formSize = designer->size();
    subWindow->setWidget(designer);
    scrollArea->setWidget(subWindow); // deletes the previous sub-window with its designer
    // Framed in the scroll area, the sub-window knows its frame and title bar: they come on
    // top of the form's size.
    subWindow->resize(formSize.grownBy(subWindow->contentsMargins()));
    designer->resize(formSize);
    // Loading the text emits textChanged, so the document is marked unmodified after it, and the
    // closing changedTell reports the state with all marks settled.
    moduleEditor->setPlainText(qs(form->moduleText));
    moduleEditor->document()->setModified(false);
    restoredUnsaved = false;
    setCurrentIndex(0);
    changedTell();
}

// The open dialog starts in the folder of the window's file, else in the one last used; the
// model is read before anything changes.
void localFormConstructor::formOpen(const std::u16string& path)
{
    // Asked before the path is looked at, so the question about the present form precedes the file
    // dialog.
    if (localUnsavedWork::get()->holds(this) && !localUnsavedWork::closeAsk(this)) return; // Cancel keeps all
    std::u16string name = path;
    if (!localStd::fileExist(name)) {
        if (!localDialogSeam::fileNameGet(false, u16(QT_TRANSLATE_NOOP("localDialogSeam", "Открыть форму")),
                                          localFormLayoutDesigner::dialogFolderGet(fileName), u"*.xml *.xml", name) ||
            name.empty())
            return;
        // Only a name chosen in the dialog moves the remembered folder; a path handed in by the
        // caller leaves it alone.
        localFormLayoutDesigner::dialogFolderRemember(name);
    }
    // The model lives until the end of this call, which is enough: the designer and the module
    // editor take over what they need while formModelShow runs.
    const std::unique_ptr<localFormMetadata> form(new localFormMetadata(name));
    if (!form->failure.empty()) {
        localDialogSeam::warning(formOpenTitle(), name + u": " + form->failure);
        return;
    }
    formModelShow(form.get(), name);
}

void localFormConstructor::formModelShow(localFormMetadata* form, const std::u16string& path)
{
    // designerCreate reports a change while fileName still holds the old name; titleShow reports
    // again once the new one is set, so the order ends with name, title and state in agreement.
    designerCreate(form);
    fileName = path;
    titleShow();
}

QString localFormConstructor::titleGet() const
{
    if (fileName.empty()) return tr("Новая форма");
    return QFileInfo(QString::fromStdU16String(fileName)).fileName();
}

void localFormConstructor::titleShow()
{
    QWidget* shown = localVCL::shownWindowGet(this);
    if (shown != nullptr && shown != this) shown->setWindowTitle(titleGet());
    changedTell(); // a guarded window adds "*" while it holds changes
}

bool localFormConstructor::formSave()
{
    if (fileName.empty()) return formSaveAs(localFormLayoutDesigner::dialogFolderGet());
    // One text is both checked and written. The check stands first in the condition, so a refused
    // document never reaches the file, and after either failure the window keeps its marks of
    // unsaved work.
    const std::u16string text = formToXml();
    if (!textReadable(text, fileName) || !localString::save(0, localString::possibleCodePageUtf8, text, fileName))
        return false;
    cleanSet();
    return true;
}

bool localFormConstructor::documentModified() const
{
    // Three independent sources, any of which is enough. A recovery copy needs its own flag
    // because its layout and module have just been loaded and look unchanged by themselves.
    return restoredUnsaved || moduleEditor->document()->isModified() || designer->modifiedIs();
}

void localFormConstructor::documentSettle() { designer->changeCheck(); }

void localFormConstructor::cleanSet()
{
    // Clearing the editor's mark may already call changedTell while restoredUnsaved is still set,
    // so the last call is the one that reports the final state. The module's text stays as it is,
    // also when the changes are discarded.
    designer->cleanSet();
    moduleEditor->document()->setModified(false);
    restoredUnsaved = false;
    changedTell();
}

void localFormConstructor::changedTell() { localUnsavedWork::get()->documentChanged(this); }

localFormConstructor* localFormConstructor::documentRestore(const std::u16string& name, const std::u16string& text)
{
    QDomDocument document;
    // The check also fills document, from which the model is built. It runs before a window is
    // created, so refused text leaves nothing to take down.
    const std::u16string refused = localFormMetadata::bytesRefused(QString::fromStdU16String(text).toUtf8(), document);
    if (!refused.empty()) {
        localDialogSeam::warning(formOpenTitle(), name + u": " + refused);
        return nullptr;
    }
    localFormMetadata form(document);
    localFormConstructor* constructor = new localFormConstructor();
    constructor->formModelShow(&form, name);
    localVCL::showWidgetTitled(constructor, constructor->titleGet().toStdU16String(), false);
    // Set only after formModelShow, whose designerCreate clears the flag; set earlier, the
    // recovered work would count as saved.
    constructor->restoredUnsaved = true;
    constructor->changedTell();
    return constructor;
}

bool localFormConstructor::formSaveAs(const std::u16string& folder)
{
    const std::u16string text = formToXml();
    // No name has been chosen yet, so the error box shows empty brackets for the file.
    if (!textReadable(text, u"")) return false;
    localDialogSeam::about({u"XML", u16(QT_TRANSLATE_NOOP("localDialogSeam", "Текст формы"))}, text);
    const std::u16string name =
        localVCL::saveFileNameGet(localString::possibleCodePageUtf8, text,
                                  u16(QT_TRANSLATE_NOOP("localDialogSeam", "Сохранить форму как")), folder, u"*.xml");
    // The text went into the call above, which writes the file itself. An empty name therefore
    // means that nothing was saved, and fileName and the marks stay as they were.
    if (name.empty()) return false;
    localFormLayoutDesigner::dialogFolderRemember(name);
    fileName = name;
    cleanSet();
    titleShow();
    return true;
}

bool localFormConstructor::textReadable(const std::u16string& text, const std::u16string& name) const
{
    // The text is checked in UTF-8, the encoding in which it is saved, and by the same function
    // that documentRestore uses on recovery copies.
    const std::u16string refused = localFormMetadata::bytesRefused(QString::fromStdU16String(text).toUtf8());
    if (refused.empty()) return true;
    localDialogSeam::critical({u"save", u16(QT_TRANSLATE_NOOP("localDialogSeam", "Форма не записана"))},
                              u"Ошибка записи файла [" + name + u"]\n" + refused + u"\n");
    return false;
}

std::u16string localFormConstructor::formToXml() const
{
    return designer->formToXmlWithModule(moduleEditor->toPlainText().toStdU16String());
}

// ---- keys and close requests ----

bool localFormConstructor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == moduleEditor) {
        if (event->type() != QEvent::KeyPress) return false;
        // Ctrl+O is not taken here, so it goes on to the editor like the other keys.
        return keyCommand(static_cast<QKeyEvent*>(event), false);
    }
    if (watched != scrollArea && watched != designer) return QTabWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) return keyCommand(static_cast<QKeyEvent*>(event), true);
    if (event->type() == QEvent::Close) {
        // Ignoring the event makes close() report a refusal; returning true keeps it from the
        // widget's own handler, which could accept it again.
        closeRefuse(watched, event);
        return true;
    }
    return QTabWidget::eventFilter(watched, event);
}

// Ctrl+O may replace the designer that the key was sent to: nothing touches it afterwards.
bool localFormConstructor::keyCommand(QKeyEvent* key, bool withOpen)
{
    if (controlS(key)) {
        // The result is not looked at: the key counts as taken even when saving fails or is
        // cancelled, so it does not go on to the focused widget.
        formSave();
        return true;
    }
    if (altS(key)) {
        // Starts in the folder of the current file, whereas the first save of an unnamed form
        // starts in the folder last used.
        formSaveAs(localFormLayoutDesigner::dialogFolderGet(fileName));
        return true;
    }
    if (withOpen && key->key() == Qt::Key_O && controlOnly(key)) {
        localFormTrace("QEvent::KeyPress ", "eventFilter", __LINE__);
        // The empty path makes formOpen ask for a file.
        formOpen(std::u16string());
        return true;
    }
    return false;
}

void localFormConstructor::closeRefuse(QObject* watched, QEvent* event)
{
    localFormTrace("event->type()=" + std::to_string(static_cast<int>(event->type())), "eventFilter", __LINE__);
    localFormTrace("this=" + addressText(this), "eventFilter", __LINE__);
    localFormTrace("obj=" + addressText(watched), "eventFilter", __LINE__);
    event->ignore();
}
