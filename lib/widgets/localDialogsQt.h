// The widget set's handler of the dialog seam: the real Qt dialog of each request on a
// real display; headless (offscreen, minimal, no display, or off the GUI thread) no
// window: the title and the text on standard output and the request's default answer.
// Requests carry their texts as written (Russian); a shown dialog reads its title (the
// request's user's words when it has them) and an input dialog's label through the
// translations, context "localDialogSeam", so what the console prints never changes with
// the locale.
#pragma once
#include "base/localDialogSeam.h"

namespace localDialogsQt {

// True on the GUI thread of a QApplication on a platform with a real display.
bool displayAvailable();
// The seam's handler: show() or headless() as the display allows.
localDialogAnswer handle(const localDialogRequest& request);
// Shows the real dialog whatever the platform (tests call it under offscreen); an own
// dialog run by exec gets the request's title, translated, when the request has one.
localDialogAnswer show(const localDialogRequest& request);
// Writes the title and the text, one line each, and gives the default answer (not shown).
localDialogAnswer headless(const localDialogRequest& request);

} // namespace localDialogsQt
