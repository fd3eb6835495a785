// localDialogSeam: routes every modal request to the handler a front end installed (the
// widget set's real dialogs), to a test recorder, or to the default that shows nothing.
#include "base/localDialogSeam.h"
#include "base/localGuiThread.h"

namespace {

localDialogAnswer defaultShow(const localDialogRequest& request)
{
    return localDialogSeam::answerDefault(request); // nothing is shown until a front end installs its handler
}

// Function-local, so that a fatal stop during static initialisation finds it.
localDialogSeam::handler_t& handler()
{
    // One handler serves the whole process; it is returned by reference so that handlerSet can
    // replace it in place.
    static localDialogSeam::handler_t h = defaultShow;
    return h;
}

localDialogRequest requestMake(localDialogRequest::kind_t kind, const std::u16string& title, const std::u16string& text)
{
    localDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.text = text;
    return request;
}

// A box's request: the printed title and the user's words.
localDialogRequest boxRequestMake(localDialogRequest::kind_t kind, const localDialogTitle& title,
                                  const std::u16string& text)
{
    localDialogRequest request = requestMake(kind, title.printed, text);
    // Only boxes carry this second title; file, integer and own dialogs are built by requestMake
    // alone and leave it unset.
    request.titleShown = title.shown;
    return request;
}

} // namespace

localDialogSeam::handler_t localDialogSeam::handlerSet(handler_t h)
{
    // The old handler goes back to the caller, who can reinstall it later, as localDialogRecorder
    // does.
    handler_t old = std::move(handler());
    // An empty handler is replaced by the default, so ask always has something to call.
    handler() = h ? std::move(h) : handler_t(defaultShow);
    return old;
}

localDialogAnswer localDialogSeam::answerDefault(const localDialogRequest& request)
{
    localDialogAnswer answer;
    switch (request.kind) {
    case localDialogRequest::kindCritical:
    case localDialogRequest::kindInformation:
    case localDialogRequest::kindWarning:
    case localDialogRequest::kindAbout: answer.button = answerOk; break;
    // With nobody to ask, a question gets its own default button; questionOkCancel passes Cancel
    // there and so returns false.
    case localDialogRequest::kindQuestion: answer.button = request.defaultButton; break;
    case localDialogRequest::kindInteger: answer.number = request.number; break;
    default: break; // file dialogs, own dialogs and the beep: cancelled, nothing
    }
    return answer;
}

// A box belongs to the GUI thread: asked elsewhere, it is shown there while the caller waits.
localDialogAnswer localDialogSeam::ask(const localDialogRequest& request)
{
    // The handler is looked up inside the call, on the thread that runs it. Capturing the request
    // by reference is sound because the caller waits for the answer.
    return localGuiThread::call([&] { return handler()(request); });
}

bool localDialogSeam::critical(const localDialogTitle& title, const std::u16string& text, bool arrowCursor)
{
    localDialogRequest request = boxRequestMake(localDialogRequest::kindCritical, title, text);
    request.arrowCursor = arrowCursor;
    // The result tells whether the handler reported the box as shown, not which button was
    // pressed.
    return ask(request).shown;
}

void localDialogSeam::information(const localDialogTitle& title, const std::u16string& text, const std::u16string& detail,
                                  int seconds)
{
    localDialogRequest request = boxRequestMake(localDialogRequest::kindInformation, title, text);
    request.detail = detail;
    request.seconds = seconds;
    ask(request);
}

void localDialogSeam::warning(const localDialogTitle& title, const std::u16string& text)
{
    ask(boxRequestMake(localDialogRequest::kindWarning, title, text));
}

void localDialogSeam::about(const localDialogTitle& title, const std::u16string& text)
{
    ask(boxRequestMake(localDialogRequest::kindAbout, title, text));
}

int localDialogSeam::question(const localDialogTitle& title, const std::u16string& text, int buttons, int defaultButton)
{
    localDialogRequest request = boxRequestMake(localDialogRequest::kindQuestion, title, text);
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return ask(request).button;
}

bool localDialogSeam::questionOkCancel(const localDialogTitle& title, const std::u16string& text)
{
    // Any answer other than OK counts as a refusal.
    return question(title, text, answerOk | answerCancel, answerCancel) == answerOk;
}

bool localDialogSeam::fileNameGet(bool save, const std::u16string& title, const std::u16string& directory,
                                  const std::u16string& filter, std::u16string& name)
{
    // For callers that don't need the chosen filter; it is dropped on return.
    std::u16string selectedFilter;
    return fileNameGet(save, title, directory, filter, name, selectedFilter);
}

bool localDialogSeam::fileNameGet(bool save, const std::u16string& title, const std::u16string& directory,
                                  const std::u16string& filter, std::u16string& name, std::u16string& selectedFilter)
{
    localDialogRequest request =
        requestMake(save ? localDialogRequest::kindFileSave : localDialogRequest::kindFileOpen, title, u"");
    request.directory = directory;
    request.filter = filter;
    // The filter goes both ways: the caller's value travels with the request and is overwritten
    // only on success.
    request.selectedFilter = selectedFilter;
    const localDialogAnswer answer = ask(request);
    // An accepted answer with an empty name counts as a cancel too; both output strings then keep
    // their old values.
    if (!answer.accepted || answer.text.empty()) return false;
    name = answer.text;
    selectedFilter = answer.filter;
    return true;
}

bool localDialogSeam::integerGet(const std::u16string& title, const std::u16string& label, int& value, int minimum,
                                 int maximum, int step)
{
    localDialogRequest request = requestMake(localDialogRequest::kindInteger, title, label);
    // The caller's value is the starting number, and it stays untouched when the dialog is
    // cancelled.
    request.number = value;
    request.minimum = minimum;
    request.maximum = maximum;
    request.step = step;
    const localDialogAnswer answer = ask(request);
    if (!answer.accepted) return false;
    value = answer.number;
    return true;
}

int localDialogSeam::exec(void* dialog, const std::u16string& title)
{
    localDialogRequest request = requestMake(localDialogRequest::kindExec, title, u"");
    // The dialog travels as an untyped pointer, so no widget type is needed here; this code
    // neither uses nor deletes it.
    request.dialog = dialog;
    return ask(request).button;
}

void localDialogSeam::beep() { ask(requestMake(localDialogRequest::kindBeep, u"", u"")); }

localDialogScripted localDialogScripted::button(int b)
{
    localDialogScripted s;
    s.answer.button = b;
    // Every button except none and Cancel counts as accepted.
    s.answer.accepted = b != localDialogSeam::answerNone && b != localDialogSeam::answerCancel;
    return s;
}

localDialogScripted localDialogScripted::name(const std::u16string& fileName, const std::u16string& filter)
{
    localDialogScripted s;
    // Meant for fileNameGet, which still reports a cancel if this name is empty.
    s.answer.text = fileName;
    s.answer.filter = filter;
    s.answer.accepted = true;
    return s;
}

localDialogScripted localDialogScripted::number(int n)
{
    localDialogScripted s;
    s.answer.number = n;
    s.answer.accepted = true;
    return s;
}

localDialogScripted localDialogScripted::cancel()
{
    localDialogScripted s;
    s.answer.button = localDialogSeam::answerCancel;
    return s;
}

localDialogScripted localDialogScripted::run(std::function<int(const localDialogRequest&)> f)
{
    localDialogScripted s;
    // The function runs when the request arrives, and its result becomes the button, which is what
    // exec returns.
    s.onDialog = std::move(f);
    return s;
}

localDialogRecorder::localDialogRecorder()
{
    // The handler captures this, so recorders must be destroyed in reverse order of creation. If A
    // were destroyed before a later B, B would then reinstall A's handler, which points to a dead
    // object.
    previous = localDialogSeam::handlerSet([this](const localDialogRequest& request) {
        // Beeps are only counted: they return before the script is touched, so a beep can't use up
        // an answer meant for a dialog.
        if (request.kind == localDialogRequest::kindBeep) {
            ++beeps;
            localDialogAnswer counted;
            counted.shown = true;
            return counted;
        }
        shown.push_back(request);
        localDialogAnswer answer;
        if (script.empty()) {
            // A critical box without a scripted answer is listed in shown but not in unscripted,
            // and does not call onUnscripted.
            if (request.kind != localDialogRequest::kindCritical) {
                unscripted.push_back(request);
                if (onUnscripted) onUnscripted(request);
            }
            answer = localDialogSeam::answerDefault(request);
        } else {
            // The entry leaves the queue before its function runs, so a dialog asked from inside
            // that function takes the next entry, not this one again.
            localDialogScripted next = std::move(script.front());
            script.pop_front();
            answer = next.answer;
            if (next.onDialog) {
                answer.button = next.onDialog(request);
                // The function's result overrides the prepared answer: 0 means rejected, and any
                // other value, such as 1, means accepted.
                answer.accepted = answer.button != 0;
            }
        }
        // Set after both branches, since each replaces the whole answer; critical therefore
        // returns true under a recorder.
        answer.shown = true;
        return answer;
    });
}

localDialogRecorder::~localDialogRecorder() { localDialogSeam::handlerSet(std::move(previous)); }
