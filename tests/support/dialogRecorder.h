// The dialog seam's recorder for tests: a request that was not scripted (a critical box
// and beeps aside) fails the running test at once.
#pragma once
#include <gtest/gtest.h>

#include "base/localDialogSeam.h"
#include "base/localString.h"

class testDialogRecorder : public localDialogRecorder {
public:
    testDialogRecorder()
    {
        onUnscripted = [](const localDialogRequest& r) {
            ADD_FAILURE() << "unscripted dialog request, kind " << r.kind << ": " << u8(r.title) << " / "
                          << u8(r.text);
        };
    }
};
