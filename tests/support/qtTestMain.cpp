// Main of the Qt test binary: a QApplication on the offscreen platform (an 800 x 600
// screen), the widget set, the table document and the connectors installed, a recorder under
// every test that fails on any dialog request the test did not script, and the global context.
#include <gtest/gtest.h>

#include <QApplication>

#include "connectors/localConnectorsInstall.h"
#include "engine/localContextUTF8.h"
#include "support/dialogRecorder.h"
#include "tableDocument/localTableDocumentInstall.h"
#include "widgets/localWidgetsInstall.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    localWidgetsInstall();
    localTableDocumentInstall(); // before the global context, which registers TABLEDOCUMENT
    localConnectorsInstall();
    testDialogRecorder recorder; // beneath the recorders that tests install
    localContextUTF8* global = new localContextUTF8();
    const int result = RUN_ALL_TESTS();
    delete global;
    return result;
}
