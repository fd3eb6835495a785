// Tests of the pictures: Base64 round trip, texts that are no picture, the built-in
// pictures and tiles of a picture file.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "base/localString.h"
#include "support/test_stringSupport.h"
#include "widgets/localVCL.h"

namespace {

// An opaque picture with a different colour in each pixel, so that any shift shows.
QImage patternMake(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7, y * 5, (x * y) % 256));
    return image;
}

} // namespace

TEST(localVclPictures, base64RoundTripGivesAnEqualPicture)
{
    const QImage original = patternMake(37, 21);
    const std::u16string text = localVCL::pixmapToBase64(QPixmap::fromImage(original), u"PNG");
    ASSERT_FALSE(text.empty());
    const QImage back = localVCL::pixmapFromBase64(text).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(back, original);
}

TEST(localVclPictures, textsThatAreNoPicture)
{
    for (const std::u16string& text :
         {std::u16string(), std::u16string(u"abc"), std::u16string(u"!!!не base64"), std::u16string(u"SGVsbG8=")})
        EXPECT_TRUE(localVCL::pixmapFromBase64(text).isNull()) << u8(text);
    EXPECT_EQ(localVCL::pixmapToBase64(QPixmap(), u"PNG"), u"");
}

TEST(localVclPictures, builtInPictures)
{
    EXPECT_EQ(localVCL::pixmapFromBase64(localVCL::defaultIconAsBase64).size(), QSize(32, 32));
    EXPECT_EQ(localVCL::pixmapFromBase64(localVCL::pictureAsBase64).size(), QSize(33, 33));
}

TEST(localVclPictures, tileOfAPictureFile)
{
    textTest::tempFolder folder;
    const QImage strip = patternMake(48, 32);
    ASSERT_TRUE(strip.save(QString::fromStdString(folder / "strip.png")));
    const QImage tile =
        localVCL::pixmapTileGet(1, 2, folder / "strip.png").toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tile, strip.copy(32, 16, 16, 16));
    EXPECT_TRUE(localVCL::pixmapTileGet(0, 0, folder / "none.png").isNull());
}
