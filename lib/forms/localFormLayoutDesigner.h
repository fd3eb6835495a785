// localFormLayoutDesigner: the canvas on which a form's elements are laid out: one element
// widget per element of a form model, selected, dragged, nudged, aligned, sized, added,
// deleted and edited by mouse, keys and its context menu; the writers of the form file from
// those widgets and its own save without module. GUI thread.
#pragma once
#include <QDomDocument>
#include <QDomElement>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "forms/localFormMetadata.h"

class QMenu;
class QUndoStack;
class localForm;
class localFormLayoutDesignerElementWidget;

class localFormLayoutDesigner : public QWidget {
    Q_OBJECT
public:
    // The element whose drag was started last; null before any drag and once it is deleted.
    QPointer<QWidget> dragWidget;
    QPoint dragHotSpot; // where it was grabbed, from its frame's top-left corner
    // The selection in joining order, each element once; the first anchors align, size and
    // properties. Not owned.
    std::vector<QWidget*> selectedWidgets;

    // An empty canvas.
    localFormLayoutDesigner();
    // A canvas built from the model (not kept).
    explicit localFormLayoutDesigner(localFormMetadata* form);
    // A canvas built from the form file; an unreadable file gives the empty model's canvas.
    explicit localFormLayoutDesigner(const std::u16string& fileName);
    // The stack and the release watch go first: neither reaches the canvas half destroyed.
    ~localFormLayoutDesigner() override;

    // 200 x 200, filled background, drops accepted, custom context menu, strong focus.
    void init();
    // One element widget per record, in model order, with the properties its type carries;
    // then the form's size (localFormMetadata::formSizeGet).
    void formBuild(localFormMetadata* form);

    // Selection: select gives the element black, enabled grips and appends it (once);
    // unselect hides its grips and removes it; clear unselects from the last to the first.
    void widgetSelect(QWidget* element);
    void widgetUnselect(QWidget* element);
    void selectionClear();
    bool widgetIsSelected(QWidget* element) const;

    // Moves the other selected frames onto the first one's edge: Qt::AlignLeft, AlignRight,
    // AlignTop or AlignBottom; any other value moves nothing.
    void selectionAlign(int alignment);
    // Gives the other selected frames the first one's width ('W'), height ('H') or both ('S').
    void selectionSizeEqual(char16_t mode);

    // Element factories: the control's top-left corner at x, y in designer coordinates, its
    // size w x h. The new element is neither shown nor selected.
    localFormLayoutDesignerElementWidget* addButton(const std::u16string& caption, int x, int y, int w, int h);
    localFormLayoutDesignerElementWidget* addEdit(const std::u16string& identifier, int x, int y, int w, int h);
    localFormLayoutDesignerElementWidget* addFrame(const std::u16string& caption, int x, int y, int w, int h);
    localFormLayoutDesignerElementWidget* addImage(int x, int y, int w, int h);
    localFormLayoutDesignerElementWidget* addLabel(const std::u16string& caption, int x, int y, int w, int h);
    localFormLayoutDesignerElementWidget* addTable(int x, int y, int w, int h);

    // What the save keys run (Ctrl+S on the canvas or on an element's control); empty: the
    // designer's own formSave. A holder that keeps the module sets its own save here.
    std::function<bool()> saveCommand;
    // Asks for a file name ("Save Md-form ") and replaces that file with the form document
    // without module, UTF-8. A document the reader would refuse is not written; a file that
    // holds a module is replaced only when the user says so (default No); a failed write
    // keeps the old file. Reports the outcome in a "formSave" box; a cancelled dialog or a
    // No writes and shows nothing more. True when written.
    bool formSave();
    // ---- edits, undo and redo ----
    // Every edit (move, resize, add, delete, property change) is one step of this stack,
    // kept as the form document before and after it; clean when last saved.
    QUndoStack* undoStack = nullptr;
    // Compares the layout with the last one known; a difference becomes an undo step and
    // changed() is emitted. Run after each mouse release, key, drop and dialog.
    void changeCheck();
    // changeCheck once the events under way are done (several requests run it once).
    void changeCheckLater();
    // Undo and redo of the last step, the layout's pending change taken first.
    void undo();
    void redo();
    // The elements rebuilt from a form document without module (an undo step's layout); the
    // designer keeps its size, which its frame holds, and the selection is emptied. A
    // document the reader refuses changes nothing. A change of the size alone before the
    // first edit (the frame settling) is taken as the start, not as an edit.
    void xmlRestore(const std::string& xml);
    // Holds changes since the last save (or since it was built), as far as compared.
    bool modifiedIs() const;
    void cleanSet();
    // The selected elements as a form document (the clipboard's text), and elements pasted
    // from one: added 10 px right and down of where they stood, selected. False when the
    // text is no form document with elements.
    std::string selectionToXml() const;
    bool elementsPaste(const std::string& xml);

    // A running form built from the current layout without module, or null.
    localForm* runningFormCreate();
    // Where form files are looked for and saved: "prgTest/forms" beside the program when it
    // exists, else the working directory.
    static std::u16string formsFolderGet();
    // The folder a form file dialog starts in: the file's own when one is named, else the
    // folder of the form file last chosen in a dialog, else formsFolderGet().
    static std::u16string dialogFolderGet(const std::u16string& fileName = std::u16string());
    // Remembers the folder of a form file chosen in a dialog; an empty name forgets it.
    static void dialogFolderRemember(const std::u16string& fileName);

    // The context menu for a selection of count elements (parent: this designer).
    QMenu* contextMenuBuild(std::size_t count);
    // Runs a menu entry's "Mnemonic" with the right-clicked point at (designer coordinates);
    // false for a name that is no command.
    bool mnemonicRun(const QString& mnemonic, const QPoint& at);

    // A new Widget element describing the element widget, not inserted anywhere.
    QDomElement widgetToDomElement(localFormLayoutDesignerElementWidget* element, QDomDocument& document) const;
    // The Form element with its Widgets list, the element widgets in child (stacking) order.
    QDomElement formToDomElement(QDomDocument& document) const;
    // The form document without Module, as UTF-8 text.
    std::string formToXml() const;
    // The form document with Module holding moduleText (the constructor window's save).
    std::u16string formToXmlWithModule(const std::u16string& moduleText) const;

signals:
    // The layout changed, or an undo or redo moved through the steps.
    void changed();

public slots:
    // Builds the menu, shows it at the global position pos, runs the entry chosen.
    void contextMenuPrepare(QPoint pos);
    // Destroys the selected elements, the last selected first, and empties the selection.
    void actDeleteProc();
    // Edits the first selected element: a lone Table's grid layout, else the properties
    // dialog. Nothing selected: nothing.
    void actPropertiesProc();

protected:
    // Presses, keys and focus of the elements and their controls.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::string xmlKnown;            // the layout as last compared
    bool changeCheckPending = false; // a changeCheckLater is queued
    QObject* releaseWatcher = nullptr; // the application's filter of mouse releases
    // The stack, and a watch of the mouse releases inside the canvas (the size grips').
    void undoStackMake();
    std::string xmlCompared() const; // formToXml without its trace lines
    // The direct child of the designer that holds w, or null.
    QWidget* elementOf(QWidget* w) const;
    // Starts the modal drag of element grabbed at the global point.
    void dragStart(QWidget* element, const QPoint& globalPos);
    void selectionMove(int dx, int dy);
    // Runs change on every selected element after the first, with the first's frame; repaints.
    void selectionFollowFirst(const std::function<void(const QRect&, QWidget*)>& change);
    // The document text; Module only when moduleText is given.
    // Only the elements that `which` takes, when given (the clipboard's selection).
    QString formDocumentText(const std::u16string* moduleText,
                             const std::function<bool(QWidget*)>& which = nullptr) const;
    QDomElement formToDomElement(QDomDocument& document, const std::function<bool(QWidget*)>& which) const;
    // The record's properties copied into its new element widget.
    localFormLayoutDesignerElementWidget* elementBuild(const localFormMetadata::widget_t& record);
};
