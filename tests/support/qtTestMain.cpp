// Main of the Qt test binary: a QApplication on the offscreen platform (an 800 x 600
// screen), every layer installed, a recorder under every test that
// fails on any dialog request the test did not script, the global context, and a
// recovery folder of the run's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "engine/localContextUTF8.h"
#include "support/dialogRecorder.h"
#include "startup/localLayersInstall.h"
#include "widgets/localUnsavedWork.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    localLayersInstall();
    QTemporaryDir recovery; // no test run leaves recovery copies beside the binary
    localUnsavedWork::recoveryFolder = (recovery.path() + QStringLiteral("/recovery")).toStdU16String();
    testDialogRecorder recorder; // beneath the recorders that tests install
    localContextUTF8* global = new localContextUTF8();
    const int result = RUN_ALL_TESTS();
    delete global;
    return result;
}
