// localDialogSeam: the one road of every modal box, question, file dialog, input dialog,
// our own dialogs' exec and the beep. The widget set installs the real dialogs at
// start-up; without it nothing is shown and each request gets its default answer; tests
// install a recorder. The handler belongs to the process; set it from the main thread.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What a caller asks to be shown.
struct localDialogRequest {
    enum kind_t {
        kindCritical,
        kindInformation, // title, text, detail; closes itself after seconds when above 0
        kindWarning,
        kindAbout,
        kindQuestion, // buttons offered, defaultButton
        kindFileOpen, // title, directory, filter
        kindFileSave,
        kindInteger, // title, text (the label), number, minimum, maximum, step
        kindExec,    // dialog: the live QDialog, title its window title
        kindBeep,
    };
    kind_t kind = kindCritical;
    std::u16string title;      // as written: what the headless handler prints
    std::u16string titleShown; // a box's title in the user's words, when the printed one is no such
    std::u16string text;
    std::u16string detail;
    int seconds = 0;
    int buttons = 0;
    int defaultButton = 0;
    std::u16string directory;
    std::u16string filter;
    std::u16string selectedFilter; // file dialogs: the filter selected at first
    int number = 0;
    int minimum = 0;
    int maximum = 0;
    int step = 1;
    void* dialog = nullptr;
    bool arrowCursor = false; // the arrow as override cursor while the box is up
};

// What the handler gives back.
struct localDialogAnswer {
    bool shown = false;    // a box was shown or recorded
    int button = 0;        // the button pressed (Qt's numbers), or exec's result code
    std::u16string text;   // the file name chosen
    std::u16string filter; // file dialogs: the filter selected when the name was chosen
    int number = 0;        // the integer entered
    bool accepted = false; // file and integer dialogs: confirmed
};

// A box's title: the one the console prints headless (its bytes stay, scripts read them)
// and, where that is a name from the code, the user's words a shown box takes instead.
struct localDialogTitle {
    std::u16string printed;
    std::u16string shown;
    localDialogTitle(const char16_t* title) : printed(title) {}
    localDialogTitle(std::u16string title) : printed(std::move(title)) {}
    localDialogTitle(std::u16string printedTitle, std::u16string shownTitle)
        : printed(std::move(printedTitle)), shown(std::move(shownTitle))
    {
    }
};

class localDialogSeam {
public:
    localDialogSeam() = delete;

    // Button values as Qt numbers them; 0 means that nothing was pressed.
    static constexpr int answerNone = 0;
    static constexpr int answerOk = 0x00000400;
    static constexpr int answerSave = 0x00000800;
    static constexpr int answerYes = 0x00004000;
    static constexpr int answerNo = 0x00010000;
    static constexpr int answerCancel = 0x00400000;
    static constexpr int answerDiscard = 0x00800000;

    // A handler shows (or records) a request and answers it.
    using handler_t = std::function<localDialogAnswer(const localDialogRequest&)>;

    // Installs a handler (an empty one restores the default); returns the previous.
    static handler_t handlerSet(handler_t handler);
    // What a request gets when nobody answers it: OK for boxes, the default button of a
    // question, cancel for file, input and own dialogs.
    static localDialogAnswer answerDefault(const localDialogRequest& request);
    // Passes a request to the installed handler.
    static localDialogAnswer ask(const localDialogRequest& request);

    // A critical box with its OK button; true when a box was shown or recorded.
    static bool critical(const localDialogTitle& title, const std::u16string& text, bool arrowCursor = false);
    // An information box with an optional detail text; seconds above 0 close it by itself.
    static void information(const localDialogTitle& title, const std::u16string& text,
                            const std::u16string& detail = std::u16string(), int seconds = 0);
    static void warning(const localDialogTitle& title, const std::u16string& text);
    static void about(const localDialogTitle& title, const std::u16string& text);
    // A question with the given buttons (answerYes | answerNo, ...); the button pressed.
    static int question(const localDialogTitle& title, const std::u16string& text, int buttons, int defaultButton);
    // OK and Cancel, Cancel the default; true only when OK was pressed.
    static bool questionOkCancel(const localDialogTitle& title, const std::u16string& text);
    // A file name to open or save; false and name untouched when cancelled.
    static bool fileNameGet(bool save, const std::u16string& title, const std::u16string& directory,
                            const std::u16string& filter, std::u16string& name);
    // The same with a filter selected at first; selectedFilter then holds the one chosen.
    static bool fileNameGet(bool save, const std::u16string& title, const std::u16string& directory,
                            const std::u16string& filter, std::u16string& name, std::u16string& selectedFilter);
    // An integer from the user; false and value untouched when cancelled.
    static bool integerGet(const std::u16string& title, const std::u16string& label, int& value, int minimum,
                           int maximum, int step = 1);
    // Runs one of our own modal dialogs (a QDialog*); its result code, 0 when not shown.
    static int exec(void* dialog, const std::u16string& title = std::u16string());
    static void beep();
};

// One scripted answer of a recorder: a button, a text (a file name), a number, a cancel,
// or a function run on the live request (for exec: on the dialog) giving the code.
struct localDialogScripted {
    localDialogAnswer answer;
    std::function<int(const localDialogRequest&)> onDialog;

    static localDialogScripted button(int b);
    static localDialogScripted name(const std::u16string& fileName, const std::u16string& filter = u"");
    static localDialogScripted number(int n);
    static localDialogScripted cancel();
    static localDialogScripted run(std::function<int(const localDialogRequest&)> f);
};

// Test recorder: installed while it lives; keeps every request and answers each from its
// script in order. Unscripted, a critical box answers OK and a beep is only counted;
// any other request is kept in unscripted and gets its default answer. Never waits.
class localDialogRecorder {
public:
    localDialogRecorder();
    virtual ~localDialogRecorder();
    localDialogRecorder(const localDialogRecorder&) = delete;
    localDialogRecorder& operator=(const localDialogRecorder&) = delete;

    std::vector<localDialogRequest> shown; // every request but beeps
    std::deque<localDialogScripted> script;
    std::vector<localDialogRequest> unscripted;
    std::function<void(const localDialogRequest&)> onUnscripted; // called for each, when set
    int beeps = 0;

private:
    localDialogSeam::handler_t previous;
};
