// Main of the Qt test binary: a QApplication on the offscreen platform (an 800 x 600
// screen), every layer installed, a recorder under every test that
// fails on any dialog request the test did not script, and the global context.
#include <gtest/gtest.h>

#include <QApplication>

#include "engine/localContextUTF8.h"
#include "support/dialogRecorder.h"
#include "startup/localLayersInstall.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    localLayersInstall();
    testDialogRecorder recorder; // beneath the recorders that tests install
    localContextUTF8* global = new localContextUTF8();
    const int result = RUN_ALL_TESTS();
    delete global;
    return result;
}
