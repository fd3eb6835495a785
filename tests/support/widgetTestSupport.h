// Helpers of the widget tests: pictures kept under the build folder when a check fails,
// a published MDI area for the length of a test, posted deletions run, and a recorder
// with a script.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QVariant>
#include <initializer_list>
#include <string>

#include "support/dialogRecorder.h"

namespace widgetTest {

// Saves the picture as testImages/NAME.png under the build folder; the path.
inline std::string imageKeep(const QImage& image, const std::string& name)
{
    QDir().mkpath(QStringLiteral(LOCAL_TEST_IMAGE_DIR));
    const std::string path = std::string(LOCAL_TEST_IMAGE_DIR) + "/" + name + ".png";
    image.save(QString::fromStdString(path));
    return path;
}

// Compares a pixel with a colour; on a mismatch keeps the picture and says where.
inline void pixelExpect(const QImage& image, int x, int y, QRgb expected, bool equal, const std::string& name)
{
    const QRgb found = image.pixel(x, y) & 0xffffff;
    if ((found == (expected & 0xffffff)) != equal)
        ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << std::hex << found
                      << (equal ? ", expected " : ", must differ from ") << (expected & 0xffffff)
                      << "; picture kept in " << imageKeep(image, name);
}

// Runs the deletions that closed windows have posted.
inline void deferredDeletesRun() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// An MDI area shown at 640 x 480 and published in "localMdiArea" while the object lives.
struct publishedArea {
    QMdiArea area;
    publishedArea()
    {
        area.resize(640, 480);
        area.show();
        qApp->setProperty("localMdiArea", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(&area))));
    }
    ~publishedArea() { qApp->setProperty("localMdiArea", QVariant()); }
};

// A recorder that answers from the given script and fails the test on anything more.
struct scriptedRecorder : testDialogRecorder {
    scriptedRecorder(std::initializer_list<localDialogScripted> answers)
    {
        for (const localDialogScripted& a : answers) script.push_back(a);
    }
};

} // namespace widgetTest
