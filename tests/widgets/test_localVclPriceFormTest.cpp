// Tests of the demonstration price window: one sub-window of the area, not shown by
// itself, holding its line, its button and two captioned frames as painted.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>

#include "support/widgetTestSupport.h"
#include "widgets/localVCL.h"

// Builds the price window on a shown area, checks its widgets by type and text, then grabs its
// content as a picture and probes single pixels. The frames found in the first half supply the
// positions for the second. The sub-window has to be shown explicitly before the grab.
TEST(localVclPriceFormTest, twoCaptionedFramesOnTheArea)
{
    QMdiArea area;
    area.resize(640, 480);
    area.show();
    localVCL::priceFormTest(&area);
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow* sub = area.subWindowList().first();
    auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
    ASSERT_NE(scroll, nullptr);
    QWidget* content = scroll->widget();
    ASSERT_NE(content->findChild<QLineEdit*>(), nullptr);
    QPushButton* button = content->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("КОП"));
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 6.5);
    EXPECT_TRUE(button->font().bold());

    std::vector<QFrame*> frames;
    // QLabel is itself a QFrame, so the search also returns the labels; the style of a sunken box
    // picks out the two real frames.
    for (QFrame* f : content->findChildren<QFrame*>())
        if (f->frameStyle() == (QFrame::Box | QFrame::Sunken)) frames.push_back(f);
    ASSERT_EQ(frames.size(), 2u);
    QStringList captions;
    // A caption is a label under the same parent as its frame, not a child of it.
    for (QFrame* f : frames)
        for (QLabel* l : f->parentWidget()->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains(QStringLiteral(" Цены ")));
    EXPECT_TRUE(captions.contains(QStringLiteral(" посл. закуп и ценаК рек. ")));

    sub->show();
    const QImage shot = content->grab().toImage();
    // The corner two pixels in from the bottom right serves as the reference for the background.
    const QRgb background = shot.pixel(content->width() - 2, content->height() - 2);
    for (QFrame* f : frames) {
        // The frame's left line, below its caption, differs from the window's background.
        const QPoint left = f->mapTo(content, QPoint(0, f->height() / 2));
        widgetTest::pixelExpect(shot, left.x(), left.y(), background, false, "priceFrameLeft");
        // Six pixels in from the frame's corner lies past its border line.
        const QPoint inside = f->mapTo(content, QPoint(f->width() - 6, f->height() - 6));
        widgetTest::pixelExpect(shot, inside.x(), inside.y(), background, true, "priceFrameInside");
    }
}
