// The database widgets' start-up: the row picture strip is a resource of the layer, which
// a static library only holds once localDbWidgetsInstall has initialised it.
#include <gtest/gtest.h>

#include <QImage>

TEST(localDbWidgetsInstall, rowPictureStripIsAResource)
{
    const QImage strip(QStringLiteral(":/icons/IMAGECOL.png"));
    ASSERT_EQ(strip.size(), QSize(48, 480));
    int drawnAbove = 0;
    for (int y = 0; y < 464; ++y)
        for (int x = 0; x < 48; ++x) drawnAbove += qAlpha(strip.pixel(x, y)) != 0 ? 1 : 0;
    EXPECT_EQ(drawnAbove, 0);
    std::vector<QImage> pictures;
    for (int x : {0, 16, 32}) {
        pictures.push_back(strip.copy(x, 464, 16, 16));
        int drawn = 0;
        for (int py = 0; py < 16; ++py)
            for (int px = 0; px < 16; ++px) drawn += qAlpha(pictures.back().pixel(px, py)) == 255 ? 1 : 0;
        EXPECT_GT(drawn, 100) << x; // closed folder, open folder, element
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
}
