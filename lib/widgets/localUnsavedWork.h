// localUnsavedWork: the windows that hold work not yet saved (code editors, constructor
// windows): the "*" after their title, the question "Сохранить изменения?" when they or the
// program close, and recovery copies of their text written while they hold changes and
// offered at the next start. GUI thread.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// What a window holding a document tells the guard. A widget shown through
// localVCL::showWidget that is one of these becomes a guarded document.
class localUnsavedDocument {
public:
    virtual ~localUnsavedDocument(); // leaves the guard; an unmodified one's copy goes too

    virtual QWidget* documentWidget() = 0;
    virtual std::u16string documentName() const = 0; // the file, empty for a new document
    // The frame's title without the mark; empty: the title the window was shown with.
    virtual std::u16string documentTitle() const { return std::u16string(); }
    virtual bool documentModified() const = 0;
    // Takes in a change still pending (an edit not yet compared), before a question or a copy.
    virtual void documentSettle() {}
    // Writes the document (asking for a name when it has none); true when written.
    virtual bool documentSave() = 0;
    // Forgets the changes: the document counts as unmodified (its text stays as it is).
    virtual void documentDiscard() = 0;
    // The recovery copy's kind ("text", "form") and text.
    virtual std::u16string documentKind() const = 0;
    virtual std::u16string documentText() const = 0;
};

// One recovery copy found at start.
struct localRecoveryCopy {
    std::string path; // the copy's file (OS form)
    std::u16string kind;
    std::u16string name; // the document's file, empty for a new one
    std::u16string text;
};

class localUnsavedWork : public QObject {
    Q_OBJECT
public:
    // The guard of the process, made on first use (a child of the application).
    static localUnsavedWork* get();

    // The window the user sees around a widget: its MDI sub-window, else its top-level window.
    static QWidget* frameOf(QWidget* widget);

    // Registers a shown document: its frame's close asks first; its title follows.
    void documentAdd(localUnsavedDocument* document);
    void documentRemove(localUnsavedDocument* document);
    std::vector<localUnsavedDocument*> documents() const;
    bool holds(const localUnsavedDocument* document) const;
    // The document's modified state changed (or may have): the frame's title is
    // "name" or "name*" (a new document "Новый"), and a copy is due at the next write.
    void documentChanged(localUnsavedDocument* document);

    // "Сохранить изменения?" with Save / Discard / Cancel for a modified document; true when
    // the document may close (saved, discarded, or never modified). A failed save is false.
    // Ending by a signal asks nothing: the recovery copy is written and the close goes on.
    static bool closeAsk(localUnsavedDocument* document);
    // closeAsk for every registered document in turn; the first false stops the whole close.
    bool allCloseAsk();

    // The folder of the recovery copies: "recovery" beside the program's settings when that
    // folder is writable, else the user's state folder's "recovery" (tests point it elsewhere).
    static std::u16string recoveryFolder;
    // Writes the copy of every modified document changed since its last copy, and removes
    // the copies of documents no longer modified. The timer calls it every 30 s.
    void recoveryWriteDue();
    // The copy written for the document, or empty.
    std::string recoveryPathOf(localUnsavedDocument* document) const;
    // The copies left by runs that are over (a live process's copies are skipped), oldest first.
    static std::vector<localRecoveryCopy> recoveryCopiesFind();
    // Offers each copy found ("Восстановление", Yes restores, No deletes it, a closed box
    // keeps it for the next start). restore shows the document (modified) and returns it,
    // or null when it could not; the restored document keeps the copy as its own.
    void recoveryOffer(const std::function<localUnsavedDocument*(const localRecoveryCopy&)>& restore);

private:
    explicit localUnsavedWork(QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void recoveryRemove(localUnsavedDocument* document);
    void recoveryWrite(localUnsavedDocument* document);

    struct entry {
        localUnsavedDocument* document;
        QPointer<QWidget> frame;
        std::u16string baseTitle; // the frame's title when the document was shown
        std::string copyPath;     // the recovery copy, empty while none is written
        bool modified = false;    // as last told
        bool copyDue = false;     // changed since the last copy
    };
    entry* entryOf(const localUnsavedDocument* document);
    void titleShow(entry& e);
    std::vector<entry> entries;
    unsigned copySerial = 0;
};
