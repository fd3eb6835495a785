// localVclImage: paints the frame and the picture of a form's picture element.
#include "widgets/localVclImage.h"

#include <QPainter>

#include "engine/localContextUTF8.h"
#include "widgets/localVCL.h"

localVclImage::localVclImage(QWidget* parent, localContextUTF8* context_) : QWidget(parent), context(context_)
{
    if (context == nullptr) {
        context = new localContextUTF8(nullptr);
        contextOwned = true;
    }
    imageAsBase64 = localVCL::defaultIconAsBase64;
    setVisible(true);
}

localVclImage::~localVclImage()
{
    if (contextOwned) delete context;
}

// A frame in the text colour over the base colour, then the picture scaled over the
// whole widget; a text that is no picture leaves the frame alone.
void localVclImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.setPen(QPen(colours.brush(QPalette::Active, QPalette::WindowText).color(), 1, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    painter.setBrush(colours.brush(QPalette::Active, QPalette::Base).color());
    painter.drawRect(0, 0, width() - 2, height() - 2);
    const QPixmap picture = localVCL::pixmapFromBase64(imageAsBase64);
    if (!picture.isNull()) painter.drawPixmap(QRect(0, 0, width(), height()), picture);
}

void localVclImage::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }

void localVclImage::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }
