// localFormConstructor: the window in which a form file is edited whole: its layout in the
// designer (page "Диалог", framed by a sub-window in a scroll area), its module in the code
// editor (page "Модуль") and an empty page "Таблица". GUI thread.
#pragma once
#include <QMdiSubWindow>
#include <QTabWidget>
#include <string>

#include "widgets/localUnsavedWork.h"

class QKeyEvent;
class QScrollArea;
class localFormLayoutDesigner;
class localFormMetadata;
class localVclWidgetEditor;

// Shown through localVCL::showWidget, a constructor window is a guarded document: "*"
// after its title while the layout or the module holds changes, the save question on
// closing, recovery copies ("form": the document with its module).
class localFormConstructor : public QTabWidget, public localUnsavedDocument {
    Q_OBJECT
public:
    // The frame of the designer on the page "Диалог": a title bar without buttons.
    class fonFormSubWindow_t : public QMdiSubWindow {
    public:
        fonFormSubWindow_t();
        ~fonFormSubWindow_t() override;
    };

    // The window without parent, holding the empty designer of a 100 x 100 model; the
    // sub-window 60 % and the window 75 % of the default screen's available size.
    localFormConstructor();
    ~localFormConstructor() override;

    // A new designer built from the model (not kept) in a new sub-window, which replaces the
    // previous one and its designer; the sub-window is as large as the designer with its
    // frame and title bar, so the form keeps its size. The module editor gets the model's
    // module text; the page "Диалог" becomes current.
    void designerCreate(localFormMetadata* form);
    // Opens a form file, asking for one ("Открыть форму") when no file is at the path. A
    // cancelled dialog changes nothing; a file that is no readable form is shown with the
    // reason in a warning box and changes nothing either.
    void formOpen(const std::u16string& path);
    // The model read from path shown: designerCreate, then fileName is path and the window
    // titled so.
    void formModelShow(localFormMetadata* form, const std::u16string& path);
    // The window's title: the file's name without its folder, "Новая форма" without a file.
    QString titleGet() const;
    // Titles the window that shows the constructor (when shown) with titleGet().
    void titleShow();
    // Writes the form with its module to fileName (UTF-8); without a name, formSaveAs in the
    // forms folder. Every save key of the window, the designer's included, comes here. True
    // when the file was written.
    bool formSave();
    // Shows the document in the box "XML", then asks for a name in folder and writes the file
    // there; fileName becomes that name, which titles the window. True when written. Neither save writes a document
    // that the reader would refuse.
    bool formSaveAs(const std::u16string& folder);
    // The form document with Module holding the module editor's text.
    std::u16string formToXml() const;
    // A new constructor window, shown, holding the form document text (a recovery copy) as
    // changes not yet saved to name; null, after the warning box, when the text is no form.
    static localFormConstructor* documentRestore(const std::u16string& name, const std::u16string& text);

    // The guarded document (see localUnsavedWork).
    QWidget* documentWidget() override { return this; }
    std::u16string documentName() const override { return fileName; }
    std::u16string documentTitle() const override { return titleGet().toStdU16String(); }
    bool documentModified() const override;
    void documentSettle() override;
    bool documentSave() override { return formSave(); }
    void documentDiscard() override { cleanSet(); }
    std::u16string documentKind() const override { return u"form"; }
    std::u16string documentText() const override { return formToXml(); }

    QScrollArea* scrollArea = nullptr;
    fonFormSubWindow_t* subWindow = nullptr;
    localFormLayoutDesigner* designer = nullptr;
    std::u16string fileName;
    localVclWidgetEditor* moduleEditor = nullptr;

protected:
    // Keys of the scroll area and the designer (Ctrl+O, Ctrl+S, Alt+S), Ctrl+S and Alt+S of
    // the module editor (the rest goes on to the editor's own filter), and the refused close
    // of the scroll area and the designer.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool restoredUnsaved = false; // holds a recovery copy's changes
    // Saved or discarded: the layout, the module and the window count as unchanged.
    void cleanSet();
    void changedTell();
    // False, after the critical box "save" naming the file and the reason, when the reader
    // would refuse the document text; the file stays as it was.
    bool textReadable(const std::u16string& text, const std::u16string& name) const;
    // Ctrl+S, Alt+S and, when withOpen, Ctrl+O; true when the key was taken.
    bool keyCommand(QKeyEvent* key, bool withOpen);
    // The three trace lines of a refused close; the event is ignored.
    void closeRefuse(QObject* watched, QEvent* event);
};
