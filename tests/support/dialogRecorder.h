// The dialog seam's recorder for tests: fails the test when a request was not scripted
// (a critical box and beeps aside).
#pragma once
#include <gtest/gtest.h>

#include "base/localDialogSeam.h"
#include "base/localString.h"

class testDialogRecorder : public localDialogRecorder {
public:
    ~testDialogRecorder() override
    {
        for (const localDialogRequest& r : unscripted)
            ADD_FAILURE() << "unscripted dialog request, kind " << r.kind << ": " << u8(r.title) << " / " << u8(r.text);
    }
};
