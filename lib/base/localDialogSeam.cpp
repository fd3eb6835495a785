// localDialogSeam: routes modal message boxes to the handler a front end installed
// (the widget set's real boxes), or to a test recorder.
#include "base/localDialogSeam.h"


namespace {

int defaultShow(const localDialogRequest&)
{
    return localDialogSeam::answerNone; // nothing is shown until a front end installs its handler
}

// Function-local, so that a fatal stop during static initialisation finds it.
localDialogSeam::handler_t& handler()
{
    static localDialogSeam::handler_t h = defaultShow;
    return h;
}

} // namespace

localDialogSeam::handler_t localDialogSeam::handlerSet(handler_t h)
{
    handler_t old = std::move(handler());
    handler() = h ? std::move(h) : handler_t(defaultShow);
    return old;
}

bool localDialogSeam::critical(const std::u16string& title, const std::u16string& text, bool arrowCursor)
{
    localDialogRequest request;
    request.kind = localDialogRequest::kindCritical;
    request.title = title;
    request.text = text;
    request.arrowCursor = arrowCursor;
    return handler()(request) != answerNone;
}

localDialogRecorder::localDialogRecorder()
{
    previous = localDialogSeam::handlerSet([this](const localDialogRequest& request) {
        shown.push_back(request);
        if (answers.empty()) return localDialogSeam::answerOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

localDialogRecorder::~localDialogRecorder()
{
    localDialogSeam::handlerSet(std::move(previous));
}
