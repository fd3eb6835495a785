// Tests of the picture widget: the frame and the picture scaled over it, a text that is
// no picture, and the context it makes (and frees) for itself.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "engine/localContextUTF8.h"
#include "support/widgetTestSupport.h"
#include "widgets/localVCL.h"
#include "widgets/localVclImage.h"

using widgetTest::pixelExpect;

namespace {

// A 10 x 10 picture: the left half transparent, the right half red.
std::u16string halfRedPicture()
{
    // A format with alpha is needed for the transparent half, and the fill is needed because a new
    // QImage has undefined pixels.
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so the image is no longer being
    // painted on when it is converted.
    QPainter(&image).fillRect(5, 0, 5, 10, Qt::red);
    return localVCL::pixmapToBase64(QPixmap::fromImage(image), u"PNG");
}

} // namespace

TEST(localVclImage, frameAndScaledPicture)
{
    // Declared before the image, so the image is destroyed first and leaves its parent's list; in
    // the other order the parent would delete an object on the stack.
    QWidget parent;
    localVclImage image(&parent, nullptr);
    // The parent is not shown, so isVisible would be false; this asks whether the image would
    // appear along with it.
    EXPECT_TRUE(image.isVisibleTo(&parent));
    EXPECT_EQ(image.imageAsBase64, localVCL::defaultIconAsBase64);
    image.resize(100, 60);
    // Painting reads this field, so setting it before the grab is enough.
    image.imageAsBase64 = halfRedPicture();
    const QImage shot = image.grab().toImage();
    const QRgb frame = image.palette().color(QPalette::Active, QPalette::WindowText).rgb();
    const QRgb base = image.palette().color(QPalette::Active, QPalette::Base).rgb();
    pixelExpect(shot, 0, 30, frame, true, "imageFrameLeft");
    pixelExpect(shot, 20, 0, frame, true, "imageFrameTop");
    // The lower edge is expected at y = 58 in a height of 60, not in the last row.
    pixelExpect(shot, 20, 58, frame, true, "imageFrameBottom");
    pixelExpect(shot, 25, 30, base, true, "imageInside");
    // Ten columns stretched to 100 put the red from x = 50 on, and there it covers the frame as
    // well. To the left the transparent half lets frame and base show through.
    pixelExpect(shot, 75, 30, qRgb(255, 0, 0), true, "imagePictureRight"); // the right half, scaled
    pixelExpect(shot, 99, 59, qRgb(255, 0, 0), true, "imagePictureCorner");
}

TEST(localVclImage, aTextThatIsNoPictureLeavesTheFrame)
{
    QWidget parent;
    localVclImage image(&parent, nullptr);
    image.resize(40, 30);
    image.imageAsBase64 = u"this is no picture";
    const QImage shot = image.grab().toImage();
    const QRgb frame = image.palette().color(QPalette::Active, QPalette::WindowText).rgb();
    const QRgb base = image.palette().color(QPalette::Active, QPalette::Base).rgb();
    pixelExpect(shot, 0, 0, frame, true, "noPictureCorner");
    pixelExpect(shot, 38, 28, frame, true, "noPictureFarCorner");
    // The frame's columns are 0 and 38, so x runs from 1 to 37 and must find the base colour
    // throughout.
    for (int x = 1; x < 38; ++x) pixelExpect(shot, x, 15, base, true, "noPictureInside");
}

TEST(localVclImage, ownContextIsAChildOfTheGlobalOneAndGoesWithTheWidget)
{
    // The counter is shared by the whole program, so the test compares with its value at the start
    // instead of a fixed number.
    const std::uint64_t before = localContextUTF8::counterStaticTotal;
    {
        // The block ends the widget's life before the counter is read again.
        QWidget parent;
        localVclImage image(&parent, nullptr);
        ASSERT_NE(image.context, nullptr);
        EXPECT_EQ(image.context->parent, localContextUTF8::globalContext);
        EXPECT_EQ(localContextUTF8::counterStaticTotal, before + 1);
    }
    EXPECT_EQ(localContextUTF8::counterStaticTotal, before);
    localContextUTF8 given(nullptr);
    {
        QWidget parent;
        localVclImage image(&parent, &given);
        EXPECT_EQ(image.context, &given);
    }
    // The one extra is the context made here, still alive: the widget neither added its own nor
    // freed this one.
    EXPECT_EQ(localContextUTF8::counterStaticTotal, before + 1); // a given context is the caller's
}
