// localDialogSeam: the one road of modal message boxes. The widget set installs the
// real boxes at start-up; tests install a recorder instead.
// The handler belongs to the process; set it from the main thread only.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

// What a caller asks to be shown.
struct localDialogRequest {
    enum kind_t { kindCritical };
    kind_t kind = kindCritical;
    std::u16string title;
    std::u16string text;
    bool arrowCursor = false; // the arrow as override cursor while the box is up
};

class localDialogSeam {
public:
    localDialogSeam() = delete;

    // Button values as Qt numbers them; 0 means that nothing was shown.
    static constexpr int answerNone = 0;
    static constexpr int answerOk = 0x00000400;

    // A handler shows (or records) a request and returns the button pressed.
    using handler_t = std::function<int(const localDialogRequest&)>;

    // Installs a handler (an empty one restores the default); returns the previous.
    static handler_t handlerSet(handler_t handler);

    // A critical box with its OK button; true when a box was shown or recorded.
    // The default handler shows nothing.
    static bool critical(const std::u16string& title, const std::u16string& text, bool arrowCursor = false);
};

// Test recorder: installed while it lives; keeps every request and answers from
// its queue (OK when the queue is empty). Never waits.
class localDialogRecorder {
public:
    localDialogRecorder();
    ~localDialogRecorder();
    localDialogRecorder(const localDialogRecorder&) = delete;
    localDialogRecorder& operator=(const localDialogRecorder&) = delete;

    std::vector<localDialogRequest> shown;
    std::deque<int> answers;

private:
    localDialogSeam::handler_t previous;
};
